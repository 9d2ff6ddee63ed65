// The main window's history: each command that changes tasks or categories
// leaves one step that puts the stored value back exactly as it was, and
// forward again. The history lives as long as the run.
#include <QTimer>
#include <QUndoStack>
#include <functional>

// Header only: the hash is inlined where it is used.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/AppError.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"
#include "ui/main/Form1History.h"
#include "ui/seams/WindowKit.h"

using namespace brindlemark;

namespace {

std::size_t hashOf(const std::optional<std::string>& value)
{
    // An absent key and an empty value must not look alike.
    return value ? XXH3_64bits(value->data(), value->size()) ^ 0x9e3779b97f4a7c15ULL : 0;
}

}  // namespace

// One step: the keys it changed (a task list and its UIDs, or the tree)
// and the values it would put back. The values on the other side stay in
// the store, so a step holds one copy; a hash of each tells whether another
// program changed it since.
class StoredValueStep : public QUndoCommand {
public:
    StoredValueStep(Form1& window, const QString& text, std::vector<Form1::StepValue> values, std::string selectBefore,
        std::string selectAfter)
        : QUndoCommand(text),
          window_(window),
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
            window_.showStoredValue(values_.front().key, select);
            return;
        }
        if (!window_.putBack(procedure, values_, select)) {
            // Nothing was changed: the history goes back to where it was
            // (the stack moves its index once this returns), and the step
            // passed over on the way only shows the store again.
            skipNext_ = true;
            QUndoStack* stack = window_.undoStack();
            const int back = stack->index();
            QTimer::singleShot(0, stack, [stack, back] { stack->setIndex(back); });
        }
    }

    Form1& window_;
    std::vector<Form1::StepValue> values_;
    std::string selectBefore_;
    std::string selectAfter_;
    bool done_ = false;
    bool skipNext_ = false;
};

Form1::StepRecorder::StepRecorder(Form1& window, const QString& text, std::vector<std::string> keys)
    : window_(window),
      text_(text),
      keys_(std::move(keys)),
      selectBefore_(window.selectedCategoryKey()),
      conflictsBefore_(window.conflicts_)
{
    try {
        for (const std::string& key : keys_)
            before_.push_back(window_.intendedValue(key));
        recording_ = !window_.readOnly_;
    } catch (const AppError&) {
        recording_ = false;  // what was there is not known, so it could not be put back
    }
}

Form1::StepRecorder::~StepRecorder()
{
    // After another program's change the window shows that change; there
    // is nothing of this command's to put back.
    if (!recording_ || window_.conflicts_ != conflictsBefore_)
        return;
    // What the window holds now is looked at where it is: a full category
    // is megabytes.
    bool changed = false;
    std::vector<std::size_t> afterHashes;
    try {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            window_.withIntendedValue(keys_[i], [&](const std::optional<std::string>& after) {
                changed = changed || after != before_[i];
                afterHashes.push_back(hashOf(after));
            });
    } catch (const AppError&) {
        return;
    }
    // A command that changed nothing (an Edit left as it was, a store that
    // failed) leaves no step.
    if (!changed)
        return;
    std::vector<StepValue> values;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        values.push_back({keys_[i], std::move(before_[i]), afterHashes[i]});
    window_.undoStack_->push(
        new StoredValueStep(window_, text_, std::move(values), selectBefore_, window_.selectedCategoryKey()));
}

std::optional<std::string> Form1::parentInHistory(const std::string& key) const
{
    // The store keeps no trace of a deleted node's place; the trees this
    // run's history holds are the only record of it, newest first.
    for (int i = undoStack_->count() - 1; i >= 0; --i) {
        const auto* step = dynamic_cast<const StoredValueStep*>(undoStack_->command(i));
        const std::optional<std::string>* tree = step ? step->treePutBack() : nullptr;
        if (!tree || !*tree)
            continue;
        for (const NodeRecord& node : readTreeNodes(**tree).nodes)
            if (node.key == key)
                return node.parentKey;
    }
    return std::nullopt;
}

std::vector<std::string> Form1::taskListKeys(const std::string& key)
{
    return {key, uidsKey(key), repeatsKey(key)};
}

std::optional<std::string> Form1::intendedValue(const std::string& key)
{
    std::optional<std::string> value;
    withIntendedValue(key, [&](const std::optional<std::string>& intended) { value = intended; });
    return value;
}

void Form1::withIntendedValue(const std::string& key, const std::function<void(const std::optional<std::string>&)>& use)
{
    if (const auto waiting = pending_.find(key); waiting != pending_.end())
        return use(waiting->second);
    if (const auto known = known_.find(key); known != known_.end())
        return use(known->second);
    use(ctx_.store.read(key));
}

std::string Form1::selectedCategoryKey() const
{
    const TreeView::Node* node = tvFolders->selectedItem();
    return node ? TreeView::key(node).toStdString() : std::string();
}

bool Form1::putBack(const char* procedure, std::vector<StepValue>& values, const std::string& select)
{
    ErrorTrap t = trap(procedure);
    bool changed = false;
    t.step(100, [&] {
        // What this window last wrote is what the store holds, unless
        // another program wrote since; the conditional write below tells.
        std::vector<SettingChange> changes;
        for (const StepValue& v : values) {
            std::optional<std::string> current;
            const auto known = known_.find(v.key);
            if (known != known_.end() && !pending_.count(v.key) && hashOf(known->second) == v.storedHash) {
                current = known->second;
            } else {
                current = ctx_.store.read(v.key);
                if (hashOf(current) != v.storedHash)
                    break;
            }
            changes.push_back({v.key, std::move(current), v.putBack});
        }
        // Every key of the step goes back together, or none does.
        changed = changes.size() == values.size() && ctx_.store.SaveSettingsIf(changes);
        if (!changed) {
            ctx_.prompts.message(ProductName,
                tr("Another program changed this since; nothing was undone or redone, so its change "
                               "is kept."));
            for (const StepValue& v : values)
                known_.erase(v.key);
            return;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            StepValue& v = values[i];
            known_[v.key] = v.putBack;
            pending_.erase(v.key);
            // Shown from what was just written, without reading it back.
            freshKeys_.insert(v.key);
            // The step now holds what it replaced, to put that back next.
            v.storedHash = hashOf(v.putBack);
            v.putBack = std::move(changes[i].expected);
        }
        changedForSync();
    });
    t.step(102, [&] { showStoredValue(values.front().key, select); });
    return changed;
}

void Form1::showStoredValue(const std::string& key, const std::string& select)
{
    if (key == TreeNodesKey)
        reloadTree();
    // The category the step changed is shown, so the user sees what came
    // back; a list step selects its own category.
    const std::string category = key == TreeNodesKey ? select : key;
    if (TreeView::Node* node = tvFolders->find(QString::fromStdString(category))) {
        showNode(node);
        tvFolders->ensureVisible(node);
    } else {
        showSelectedCategory();
    }
    updateCommands();
}

void Form1::undo()
{
    // The editor is modal; an undo reaching the window meanwhile would
    // change the rows it is writing into.
    if (!editorOpen_)
        undoStack_->undo();
}

void Form1::redo()
{
    if (!editorOpen_)
        undoStack_->redo();
}
