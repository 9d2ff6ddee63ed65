#include "ui/session/History.h"

#include <QTimer>
#include <algorithm>
#include <QUndoStack>

#include "core/AppError.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "ui/seams/Prompts.h"
#include "ui/seams/WindowKit.h"

using namespace brindlemark;

// One step: the keys it changed (a task list and its UIDs, or the tree)
// and the values it would put back. The values on the other side stay in
// the store, so a step holds one copy; a hash of each tells whether another
// program changed it since.
class History::Step : public QUndoCommand {
public:
    Step(History& history, const QString& text, std::vector<StoreSession::StepValue> values,
        std::string selectBefore, std::string selectAfter)
        : QUndoCommand(text),
          history_(history),
          values_(std::move(values)),
          selectBefore_(std::move(selectBefore)),
          selectAfter_(std::move(selectAfter))
    {
    }

    // The tree this step would put back, when it is a step of the tree.
    const std::optional<std::string>* treePutBack() const
    {
        return values_.front().key == TreeNodesKey ? &values_.front().putBack : nullptr;
    }

    void undo() override { swap("Undo", selectBefore_); }
    void redo() override
    {
        // Pushed after the command itself stored its change.
        if (std::exchange(done_, true))
            swap("Redo", selectAfter_);
    }

private:
    void swap(const char* procedure, const std::string& select)
    {
        if (std::exchange(skipNext_, false)) {
            history_.show(values_, select);
            return;
        }
        if (!history_.putBack(procedure, values_, select)) {
            // Nothing was changed: the history goes back to where it was
            // (the stack moves its index once this returns), and the step
            // passed over on the way only shows the store again.
            skipNext_ = true;
            QUndoStack* stack = &history_.stack();
            const int back = stack->index();
            QTimer::singleShot(0, stack, [stack, back] { stack->setIndex(back); });
        }
    }

    History& history_;
    std::vector<StoreSession::StepValue> values_;
    std::string selectBefore_;
    std::string selectAfter_;
    bool done_ = false;
    bool skipNext_ = false;
};

History::History(StoreSession& session, Prompts& prompts, std::function<ErrorTrap(const char*)> trap,
    std::function<std::string()> selected, QObject* parent)
    : QObject(parent),
      session_(session),
      prompts_(prompts),
      trap_(std::move(trap)),
      selected_(std::move(selected)),
      stack_(new QUndoStack(this))
{
    stack_->setObjectName(QStringLiteral("undoStack"));
    // Each step keeps one copy of the value it changed; a hundred steps
    // are enough to walk back through a working session.
    stack_->setUndoLimit(100);
}

void History::undo()
{
    stack_->undo();
}

void History::redo()
{
    stack_->redo();
}

std::vector<std::string> History::taskListKeys(const std::string& key)
{
    return {key, uidsKey(key), repeatsKey(key)};
}

History::Recorder::Recorder(History& history, const QString& text, std::vector<std::string> keys)
    : history_(history),
      text_(text),
      keys_(std::move(keys)),
      selectBefore_(history.selected_()),
      conflictsBefore_(history.session_.conflicts())
{
    try {
        for (const std::string& key : keys_)
            before_.push_back(history_.session_.intendedValue(key));
        recording_ = !history_.session_.readOnly();
    } catch (const AppError&) {
        recording_ = false;  // what was there is not known, so it could not be put back
    }
}

History::Recorder::~Recorder()
{
    StoreSession& session = history_.session_;
    // After another program's change the window shows that change; there
    // is nothing of this command's to put back.
    if (!recording_ || session.conflicts() != conflictsBefore_)
        return;
    // What the window holds now is looked at where it is: a full category
    // is megabytes.
    bool changed = false;
    std::vector<std::size_t> afterHashes;
    try {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            session.withIntendedValue(keys_[i], [&](const std::optional<std::string>& after) {
                changed = changed || after != before_[i];
                afterHashes.push_back(StoreSession::hashOf(after));
            });
    } catch (const AppError&) {
        return;
    }
    // A command that changed nothing (an Edit left as it was, a store that
    // failed) leaves no step.
    if (!changed)
        return;
    std::vector<StoreSession::StepValue> values;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        values.push_back({keys_[i], std::move(before_[i]), afterHashes[i]});
    history_.stack_->push(
        new Step(history_, text_, std::move(values), selectBefore_, history_.selected_()));
}

void History::recordWritten(const QString& text, const std::vector<SettingChange>& written,
    const std::string& selectBefore)
{
    if (written.empty())
        return;
    std::vector<StoreSession::StepValue> values;
    for (const SettingChange& change : written)
        values.push_back({change.key, change.expected, StoreSession::hashOf(change.value)});
    // A step that holds the tree has it first: it then shows the category
    // that was selected, and tells where the nodes it held sat.
    std::stable_partition(values.begin(), values.end(),
        [](const StoreSession::StepValue& v) { return v.key == TreeNodesKey; });
    stack_->push(new Step(*this, text, std::move(values), selectBefore, selected_()));
}

std::optional<std::string> History::parentOf(const std::string& key) const
{
    // The store keeps no trace of a deleted node's place; the trees this
    // run's history holds are the only record of it, newest first.
    for (int i = stack_->count() - 1; i >= 0; --i) {
        const auto* step = dynamic_cast<const Step*>(stack_->command(i));
        const std::optional<std::string>* tree = step ? step->treePutBack() : nullptr;
        if (!tree || !*tree)
            continue;
        for (const NodeRecord& node : readTreeNodes(**tree).nodes)
            if (node.key == key)
                return node.parentKey;
    }
    return std::nullopt;
}

bool History::putBack(const char* procedure, std::vector<StoreSession::StepValue>& values, const std::string& select)
{
    ErrorTrap t = trap_(procedure);
    bool changed = false;
    t.step(100, [&] {
        changed = session_.putBack(values);
        if (!changed)
            prompts_.message(ProductName,
                tr("Another program changed this since; nothing was undone or redone, so its change is kept."));
    });
    t.step(102, [&] { show(values, select); });
    return changed;
}

void History::show(const std::vector<StoreSession::StepValue>& values, const std::string& select)
{
    StoreSession::Keys keys;
    for (const StoreSession::StepValue& v : values)
        keys.push_back(v.key);
    // The category the step changed is shown, so the user sees what came
    // back; a list step selects its own category.
    emit showRequested(keys, keys.front() == TreeNodesKey ? select : keys.front());
}
