#pragma once

#include <QString>
#include <optional>
#include <string>

#include "ui/main/Form1.h"

// Records one step of the history around a command: the value of `key`
// before the command and, when the recorder ends, after it. A command that
// changed nothing leaves no step.
class Form1::StepRecorder {
public:
    StepRecorder(Form1& window, const QString& text, std::string key);
    ~StepRecorder();
    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;

private:
    Form1& window_;
    QString text_;
    std::string key_;
    std::optional<std::string> before_;
    std::string selectBefore_;
    int conflictsBefore_;
    bool recording_ = false;
};
