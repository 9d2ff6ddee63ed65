#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "ui/main/Form1.h"

// Records one step of the history around a command: the values of `keys`
// before the command and, when the recorder ends, after it. A command that
// changed none of them leaves no step.
class Form1::StepRecorder {
public:
    StepRecorder(Form1& window, const QString& text, std::vector<std::string> keys);
    ~StepRecorder();
    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;

private:
    Form1& window_;
    QString text_;
    std::vector<std::string> keys_;
    std::vector<std::optional<std::string>> before_;
    std::string selectBefore_;
    int conflictsBefore_;
    bool recording_ = false;
};
