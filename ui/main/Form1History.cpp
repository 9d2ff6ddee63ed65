// The main window's history: each command that changes tasks or categories
// leaves one step that puts the stored value back exactly as it was, and
// forward again. The history lives as long as the run.
#include <QTimer>
#include <QUndoStack>
#include <functional>

#include "core/AppError.h"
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
    return value ? std::hash<std::string>{}(*value) ^ 0x9e3779b97f4a7c15ULL : 0;
}

}  // namespace

// One step: the key it changed and the one value it would put back. The
// value on the other side stays in the store, so a step holds one copy;
// a hash of it tells whether another program changed the value since.
class StoredValueStep : public QUndoCommand {
public:
    StoredValueStep(Form1& window, const QString& text, std::string key, std::optional<std::string> before,
        const std::optional<std::string>& after, std::string selectBefore, std::string selectAfter)
        : QUndoCommand(text),
          window_(window),
          key_(std::move(key)),
          putBack_(std::move(before)),
          storedHash_(hashOf(after)),
          selectBefore_(std::move(selectBefore)),
          selectAfter_(std::move(selectAfter))
    {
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
            window_.showStoredValue(key_, select);
            return;
        }
        std::optional<std::string> replaced;
        if (!window_.putBack(procedure, key_, storedHash_, putBack_, select, replaced)) {
            // Nothing was changed: the history goes back to where it was
            // (the stack moves its index once this returns), and the step
            // passed over on the way only shows the store again.
            skipNext_ = true;
            QUndoStack* stack = window_.undoStack();
            const int back = stack->index();
            QTimer::singleShot(0, stack, [stack, back] { stack->setIndex(back); });
            return;
        }
        storedHash_ = hashOf(putBack_);
        putBack_ = std::move(replaced);
    }

    Form1& window_;
    std::string key_;
    std::optional<std::string> putBack_;
    std::size_t storedHash_;
    std::string selectBefore_;
    std::string selectAfter_;
    bool done_ = false;
    bool skipNext_ = false;
};

Form1::StepRecorder::StepRecorder(Form1& window, const QString& text, std::string key)
    : window_(window),
      text_(text),
      key_(std::move(key)),
      selectBefore_(window.selectedCategoryKey()),
      conflictsBefore_(window.conflicts_)
{
    try {
        before_ = window_.intendedValue(key_);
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
    std::optional<std::string> after;
    try {
        after = window_.intendedValue(key_);
    } catch (const AppError&) {
        return;
    }
    // A command that changed nothing (an Edit left as it was, a store that
    // failed) leaves no step.
    if (after == before_)
        return;
    window_.undoStack_->push(new StoredValueStep(
        window_, text_, key_, std::move(before_), after, selectBefore_, window_.selectedCategoryKey()));
}

std::optional<std::string> Form1::intendedValue(const std::string& key)
{
    if (const auto waiting = pending_.find(key); waiting != pending_.end())
        return waiting->second;
    if (const auto known = known_.find(key); known != known_.end())
        return known->second;
    return ctx_.store.read(key);
}

std::string Form1::selectedCategoryKey() const
{
    const TreeView::Node* node = tvFolders->selectedItem();
    return node ? TreeView::key(node).toStdString() : std::string();
}

bool Form1::putBack(const char* procedure, const std::string& key, std::size_t expectedHash,
    const std::optional<std::string>& value, const std::string& select, std::optional<std::string>& replaced)
{
    ErrorTrap t = trap(procedure);
    bool changed = false;
    t.step(100, [&] {
        // What this window last wrote is what the store holds, unless
        // another program wrote since; the conditional write below tells.
        std::optional<std::string> current;
        const auto known = known_.find(key);
        if (known != known_.end() && !pending_.count(key) && hashOf(known->second) == expectedHash)
            current = known->second;
        else
            current = ctx_.store.read(key);
        if (hashOf(current) == expectedHash)
            changed = value ? ctx_.store.SaveSettingIf(key, current, *value) : ctx_.store.RemoveSettingIf(key, current);
        if (!changed) {
            ctx_.prompts.message(ProductName,
                tr("Another program changed this since; nothing was undone or redone, so its change "
                               "is kept."));
            known_.erase(key);
            return;
        }
        replaced = std::move(current);
        known_[key] = value;
        pending_.erase(key);
        // Shown from what was just written, without reading it back.
        freshKey_ = key;
    });
    t.step(102, [&] { showStoredValue(key, select); });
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
        tvFolders->select(node);
        tvFolders->ensureVisible(node);
        tvFolders_NodeClick(node);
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
