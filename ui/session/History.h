#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorTrap.h"
#include "core/TreeNodesFormat.h"
#include "ui/session/StoreSession.h"

class Prompts;
class QUndoStack;

// The history of this run's changes: each command that changes tasks or
// categories leaves one step that puts the stored values back exactly as
// they were, and forward again, through the store session alone. The
// history lives as long as the run.
class History : public QObject {
    Q_OBJECT
public:
    // `trap` runs the numbered statements of an undo or redo and reports
    // their failures; `selected` is the key of the category on show and
    // `selectedRow` its selected row, counted from 1 (0 for none).
    History(StoreSession& session, Prompts& prompts, std::function<brindlemark::ErrorTrap(const char* procedure)> trap,
        std::function<std::string()> selected, std::function<int()> selectedRow = {}, QObject* parent = nullptr);

    QUndoStack& stack() const { return *stack_; }
    void undo();
    void redo();

    // The keys a task command changes: the list, its UIDs and its Repeats.
    static std::vector<std::string> taskListKeys(const std::string& key);

    // Records a step the window wrote around the session (an import):
    // `written` holds each key's value before and after. Call it before the
    // session is told of the write, while `written` still holds both.
    void recordWritten(const QString& text, const std::vector<brindlemark::SettingChange>& written,
        const std::string& selectBefore);

    // A node as a tree this run's history holds it (its text, and its
    // parent's key, empty at the top level); nothing when no step knew it.
    std::optional<brindlemark::NodeRecord> nodeOf(const std::string& key) const;

    // Records one step around a command: the values of `keys` before the
    // command and, when the recorder ends, after it. A command that changed
    // none of them, or met another program's change, leaves no step.
    class Recorder {
    public:
        Recorder(History& history, const QString& text, std::vector<std::string> keys);
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;

    private:
        History& history_;
        QString text_;
        std::vector<std::string> keys_;
        std::vector<std::optional<std::string>> before_;
        std::string selectBefore_;
        int rowBefore_;
        int conflictsBefore_;
        bool recording_ = false;
    };

signals:
    // A step went back or forward, or could not: the window shows `keys`
    // as stored now, with the category `select` selected and in it the row
    // `row` (counted from 1; 0 leaves the choice to the window).
    void showRequested(const StoreSession::Keys& keys, const std::string& select, int row);

private:
    // One step of the stack.
    class Step;
    // Where a step leaves the selection: a category and a row in it.
    struct Place {
        std::string category;
        int row = 0;
    };
    Place selectedPlace() const;
    bool putBack(const char* procedure, std::vector<StoreSession::StepValue>& values, const Place& select);
    // `replaced` is what the step's list held before it was put back, when it was.
    void show(const std::vector<StoreSession::StepValue>& values, const Place& select,
        const std::optional<std::string>* replaced = nullptr);

    StoreSession& session_;
    Prompts& prompts_;
    std::function<brindlemark::ErrorTrap(const char*)> trap_;
    std::function<std::string()> selected_;
    std::function<int()> selectedRow_;
    QUndoStack* stack_;
};
