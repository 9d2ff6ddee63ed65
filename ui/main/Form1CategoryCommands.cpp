// The three category commands of the main window.

#include <QLabel>

#include "core/AppError.h"
#include "core/StoreRules.h"
#include "core/TreeNodesFormat.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/History.h"

using namespace brindlemark;

namespace {

TreeView::Node* needed(TreeView::Node* node)
{
    if (!node)
        throw errors::noSelection();
    return node;
}

bool isBlank(const QString& name)
{
    return name.trimmed().isEmpty();
}

}  // namespace

void Form1::PushButton2_Click()
{
    if (refuseWhileReadOnly())
        return;
    History::Recorder step(*history_, tr("Add To Do Category"), {TreeNodesKey});
    ErrorTrap t = trap("PushButton2_Click");
    QString name;
    TreeView::Node* node = nullptr;
    // 100: a new category sits at level 1, the level rootKey gives its key.
    t.step(102, [&] { name = ctx_.prompts.inputBox(tr("Enter Category Name:"), ProductName); });
    if (t.test(104, [&] { return isBlank(name); }))
        return;
    if (refuseTreeSeparators(name))
        return;
    t.step(106, [&] {
        node = tvFolders->add(QString::fromStdString(unusedNodeKey([](int id) { return rootKey(id); })), name);
    });
    t.step(108, [&] { NextNodeId.increment(); });
    t.step(110, [&] { tvFolders->select(needed(node)); });
    t.step(112, [&] { showCategory(TreeView::text(needed(node))); });

    if (node)
        afterTreeChange(t, 114);
}

void Form1::PushButton3_Click()
{
    if (refuseWhileReadOnly())
        return;
    History::Recorder step(*history_, tr("Add To Do Subcategory"), {TreeNodesKey});
    ErrorTrap t = trap("PushButton3_Click");
    QString name;
    long long level = 0;
    TreeView::Node* node = nullptr;
    if (t.test(100, [&] { return tvFolders->count() == 0; }))
        return;
    if (t.test(102, [&] { return tvFolders->selectedItem() == nullptr; }))
        return;
    t.step(106, [&] { name = ctx_.prompts.inputBox(tr("Enter Subcategory Name:"), ProductName); });
    if (t.test(108, [&] { return isBlank(name); }))
        return;
    if (refuseTreeSeparators(name))
        return;
    t.step(110, [&] { level = keyLevel(selectedKey()) + 1; });
    t.step(112, [&] {
        const auto childLevel = static_cast<int>(level);
        const std::string key = unusedNodeKey([childLevel](int id) { return sublistKey(childLevel, id); });
        node = tvFolders->addChild(TreeView::key(tvFolders->selectedItem()), QString::fromStdString(key), name);
    });
    t.step(114, [&] { NextNodeId.increment(); });
    t.step(116, [&] { tvFolders->select(needed(node)); });
    t.step(118, [&] { tvFolders->ensureVisible(needed(node)); });
    t.step(120, [&] { showCategory(TreeView::text(needed(node))); });

    if (node)
        afterTreeChange(t, 122);
}

void Form1::PushButton4_Click()
{
    if (refuseWhileReadOnly())
        return;
    History::Recorder step(*history_, tr("Delete Selected Category (or Sub)"), {TreeNodesKey});
    ErrorTrap t = trap("PushButton4_Click");
    if (t.test(106, [&] { return tvFolders->count() == 0; }))
        return;
    bool removed = false;
    t.step(108, [&] {
        tvFolders->remove(tvFolders->indexOf(needed(tvFolders->selectedItem())));
        removed = true;
    });

    if (removed)
        afterTreeChange(t, 110);
}

bool Form1::refuseTreeSeparators(const QString& name)
{
    // The stored tree separates records with "^" and fields with ";"; a
    // name holding either would split into records of its own at the next
    // start.
    if (!containsTreeSeparator(name.toStdString()))
        return false;
    ctx_.prompts.message(ProductName,
        tr("The name \"%1\" cannot be used: a category name must not contain \";\" or \"^\".").arg(name));
    return true;
}

std::string Form1::unusedNodeKey(const std::function<std::string(int id)>& keyFor)
{
    return unusedCategoryKey(ctx_.store, NextNodeId, keyFor);
}

// Run only when the tree did change: a command that changed nothing leaves
// the rows on show, and the store, alone. The tree's writer goes on with
// the command's statement numbers, so a failure names the command.
void Form1::afterTreeChange(ErrorTrap& t, int firstLine)
{
    showSelectedCategory();
    storeTree(t, firstLine);
}

void Form1::showSelectedCategory()
{
    // The task commands store the rows on show under the selected key, so
    // the rows must always be those of the selected category, or none.
    if (TreeView::Node* node = tvFolders->selectedItem()) {
        // Selecting the node listed it already.
        if (TreeView::key(node).toStdString() != listedKey_)
            tvFolders_NodeClick(node);
        return;
    }
    ListView1->clear();
    listUids_ = false;
    listedKey_.clear();
    showCategory(QString());
}
