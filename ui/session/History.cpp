#include "ui/session/History.h"

#include <QTimer>
#include <algorithm>
#include <QUndoStack>

#include "core/AppError.h"
#include "core/TaskListFormat.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "ui/seams/Prompts.h"
#include "ui/seams/WindowKit.h"

using namespace brindlemark;

namespace {

// The row a step leaves selected in the list it changed, counted from 1:
// the row selected around the command where the step changed it (the task
// a Move Up moved, an Edit edited, a Delete put back), else the first row
// the step changed (the task an Add added), else that selected row, as an
// undone Add leaves no row of its own.
int rowToSelect(std::string_view before, std::string_view after, int selected)
{
    const std::vector<std::string_view> was = splitTaskRecordViews(before);
    const std::vector<std::string_view> is = splitTaskRecordViews(after);
    // A record ends in the separator: an empty last piece is no row.
    const std::size_t rows = !is.empty() && is.back().empty() ? is.size() - 1 : is.size();
    const auto changed = [&](std::size_t i) { return i < rows && (i >= was.size() || is[i] != was[i]); };
    if (selected > 0 && changed(static_cast<std::size_t>(selected - 1)))
        return selected;
    for (std::size_t i = 0; i < rows; ++i)
        if (changed(i))
            return static_cast<int>(i) + 1;
    return selected;
}

}  // namespace

// One step: the keys it changed (a task list and its UIDs, or the tree)
// and the values it would put back. The values on the other side stay in
// the store, so a step holds one copy; a hash of each tells whether another
// program changed it since.
class History::Step : public QUndoCommand {
public:
    Step(History& history, const QString& text, std::vector<StoreSession::StepValue> values, Place selectBefore,
        Place selectAfter)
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
    void swap(const char* procedure, const Place& select)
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
    Place selectBefore_;
    Place selectAfter_;
    bool done_ = false;
    bool skipNext_ = false;
};

History::History(StoreSession& session, Prompts& prompts, std::function<ErrorTrap(const char*)> trap,
    std::function<std::string()> selected, std::function<int()> selectedRow, QObject* parent)
    : QObject(parent),
      session_(session),
      prompts_(prompts),
      trap_(std::move(trap)),
      selected_(std::move(selected)),
      selectedRow_(std::move(selectedRow)),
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
      rowBefore_(history.selectedRow_ ? history.selectedRow_() : 0),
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
    history_.stack_->push(new Step(history_, text_, std::move(values), {selectBefore_, rowBefore_}, history_.selectedPlace()));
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
    stack_->push(new Step(*this, text, std::move(values), {selectBefore, selectedRow_ ? selectedRow_() : 0}, selectedPlace()));
}

std::optional<NodeRecord> History::nodeOf(const std::string& key) const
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
                return node;
    }
    return std::nullopt;
}

History::Place History::selectedPlace() const
{
    return {selected_(), selectedRow_ ? selectedRow_() : 0};
}

bool History::putBack(const char* procedure, std::vector<StoreSession::StepValue>& values, const Place& select)
{
    ErrorTrap t = trap_(procedure);
    bool changed = false;
    t.step(100, [&] {
        changed = session_.putBack(values);
        if (!changed)
            prompts_.message(ProductName,
                tr("Another program changed this since; nothing was undone or redone, so its change is kept."));
    });
    // Each value now holds what it replaced.
    t.step(102, [&] { show(values, select, changed ? &values.front().putBack : nullptr); });
    return changed;
}

void History::show(const std::vector<StoreSession::StepValue>& values, const Place& select,
    const std::optional<std::string>* replaced)
{
    StoreSession::Keys keys;
    for (const StoreSession::StepValue& v : values)
        keys.push_back(v.key);
    // The category the step changed is shown, so the user sees what came
    // back; a list step selects its own category, and in it the row it
    // put back or changed.
    if (keys.front() == TreeNodesKey) {
        emit showRequested(keys, select.category, 0);
        return;
    }
    const int selectedThere = select.category == keys.front() ? select.row : 0;
    int row = selectedThere;
    if (replaced)
        session_.withIntendedValue(keys.front(), [&](const std::optional<std::string>& now) {
            row = rowToSelect(replaced->value_or(std::string()), now.value_or(std::string()), selectedThere);
        });
    emit showRequested(keys, keys.front(), row);
}
