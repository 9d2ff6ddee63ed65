// The main window without the mouse and with a screen reader: a shortcut
// for every command (named in its button's tooltip), context menus on the
// list and the tree that offer the same commands and the history, and
// accessible names for every control.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>

#include "core/TaskListFormat.h"
#include "ui/controls/ListView.h"
#include "ui/controls/PushButton.h"
#include "ui/controls/ScratchPad.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"

QAction* Form1::addCommand(const char* name, const QString& text, const QKeySequence& keys, void (Form1::*handler)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    actions_[name] = action;
    return action;
}

void Form1::createActions()
{
    undoStack_ = new QUndoStack(this);
    undoStack_->setObjectName(QStringLiteral("undoStack"));
    // Each step keeps one copy of the value it changed; a hundred steps
    // are enough to walk back through a working session.
    undoStack_->setUndoLimit(100);

    addCommand("actAddTask", tr("Add Task"), QKeySequence(QStringLiteral("Ctrl+N")), &Form1::PushButton8_Click);
    addCommand("actEditTask", tr("Edit Task"), QKeySequence(), &Form1::PushButton1_Click);
    addCommand("actDeleteTask", tr("Delete Task"), QKeySequence(), &Form1::PushButton9_Click);
    addCommand("actMoveUp", tr("Move Up"), QKeySequence(QStringLiteral("Alt+Up")), &Form1::PushButton5_Click);
    addCommand("actMoveDown", tr("Move Down"), QKeySequence(QStringLiteral("Alt+Down")),
        &Form1::PushButton6_Click);
    // The list answers Enter and Delete itself, so the menu only names them:
    // as shortcuts they would also fire inside the open menu.
    for (const auto& [name, key] : {std::pair{"actEditTask", Qt::Key_Enter}, std::pair{"actDeleteTask", Qt::Key_Delete}})
        actions_[name]->setText(actions_[name]->text() + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText));
    addCommand("actClearAll", tr("Clear All Tasks"), QKeySequence(), &Form1::PushButton7_Click);
    addCommand("actAddCategory", tr("Add To Do Category"), QKeySequence(QStringLiteral("Ctrl+Shift+N")),
        &Form1::PushButton2_Click);
    addCommand("actAddSubcategory", tr("Add To Do Subcategory"),
        QKeySequence(QStringLiteral("Ctrl+Alt+N")), &Form1::PushButton3_Click);
    addCommand("actFind", tr("Find..."), QKeySequence(QStringLiteral("Ctrl+F")), &Form1::openFind);
    addCommand("actExport", tr("Export..."), QKeySequence(), &Form1::exportFile);
    addCommand("actImport", tr("Import..."), QKeySequence(), &Form1::chooseImportFile);
    addCommand("actSync", tr("Sync..."), QKeySequence(), &Form1::openSync);
    addCommand("actDeleteCategory", tr("Delete Selected Category (or Sub)"), QKeySequence(),
        &Form1::PushButton4_Click);
    // Shift+Delete deletes a category only where the categories are.
    auto* deleteCategoryKey = new QAction(this);
    deleteCategoryKey->setObjectName(QStringLiteral("actDeleteCategoryKey"));
    deleteCategoryKey->setShortcut(QKeySequence(QStringLiteral("Shift+Del")));
    deleteCategoryKey->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteCategoryKey, &QAction::triggered, this, &Form1::PushButton4_Click);
    tvFolders->addAction(deleteCategoryKey);
    actions_["actDeleteCategoryKey"] = deleteCategoryKey;

    QAction* undoAction = undoStack_->createUndoAction(this, tr("Undo"));
    undoAction->setObjectName(QStringLiteral("actUndo"));
    undoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    QAction* redoAction = undoStack_->createRedoAction(this, tr("Redo"));
    redoAction->setObjectName(QStringLiteral("actRedo"));
    redoAction->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    for (QAction* action : {undoAction, redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // The stack's own actions would undo even while a text field has
        // the focus; ours hand the keys to the field instead.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        addAction(action);
    }
    const auto historyKey = [this](bool back) {
        if (auto* field = qobject_cast<QPlainTextEdit*>(focusWidget()))
            back ? field->undo() : field->redo();
        else if (auto* line = qobject_cast<QLineEdit*>(focusWidget()))
            back ? line->undo() : line->redo();
        else
            back ? undo() : redo();
    };
    connect(undoAction, &QAction::triggered, this, [historyKey] { historyKey(true); });
    connect(redoAction, &QAction::triggered, this, [historyKey] { historyKey(false); });
    actions_["actUndo"] = undoAction;
    actions_["actRedo"] = redoAction;

    auto* nextPane = new QAction(this);
    nextPane->setObjectName(QStringLiteral("actNextPane"));
    nextPane->setShortcut(QKeySequence(Qt::Key_F6));
    nextPane->setShortcutContext(Qt::WindowShortcut);
    connect(nextPane, &QAction::triggered, this, &Form1::moveFocusToNextPane);
    addAction(nextPane);

    const auto tip = [](PushButton* button, const QString& keys) {
        button->setToolTip(button->text().simplified() + QStringLiteral(" (") + keys + QStringLiteral(")"));
    };
    tip(PushButton8, tr("Ctrl+N"));
    tip(PushButton1, tr("Enter or F2 on a task"));
    tip(PushButton9, tr("Delete"));
    tip(PushButton5, tr("Alt+Up"));
    tip(PushButton6, tr("Alt+Down"));
    tip(PushButton2, tr("Ctrl+Shift+N"));
    tip(PushButton3, tr("Ctrl+Alt+N"));
    tip(PushButton4, tr("Shift+Delete in the categories"));

    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("ListView1Menu"));
    for (const char* name : {"actAddTask", "actEditTask", "actDeleteTask", "actMoveUp", "actMoveDown", "actClearAll"})
        listMenu_->addAction(actions_[name]);
    listMenu_->addSeparator();
    createOrganiseCommands();
    listMenu_->addSeparator();
    listMenu_->addAction(undoAction);
    listMenu_->addAction(redoAction);
    listMenu_->addSeparator();
    for (const char* name : {"actFind", "actExport", "actImport", "actSync"})
        listMenu_->addAction(actions_[name]);

    treeMenu_ = new QMenu(this);
    treeMenu_->setObjectName(QStringLiteral("tvFoldersMenu"));
    for (const char* name : {"actAddCategory", "actAddSubcategory", "actDeleteCategory"})
        treeMenu_->addAction(actions_[name]);
    treeMenu_->addSeparator();
    treeMenu_->addAction(undoAction);
    treeMenu_->addAction(redoAction);

    for (auto [view, menu] : {std::pair<QWidget*, QMenu*>{ListView1, listMenu_}, {tvFolders, treeMenu_}}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view = view, menu = menu](const QPoint& at) {
            updateCommands();
            menu->popup(view->mapToGlobal(at));
        });
    }
    // Shortcuts of commands that cannot act are off, as their menu entries are.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Form1::updateCommands);
    connect(&ListView1->rows(), &QAbstractItemModel::modelReset, this, &Form1::updateCommands);
    connect(&ListView1->rows(), &QAbstractItemModel::rowsInserted, this, &Form1::updateCommands);
    connect(&ListView1->rows(), &QAbstractItemModel::rowsRemoved, this, &Form1::updateCommands);
    connect(tvFolders, &QTreeWidget::itemSelectionChanged, this, &Form1::updateCommands);
}

void Form1::updateCommands()
{
    const int rows = ListView1->count();
    const int row = ListView1->selectedIndex();
    const bool category = tvFolders->selectedItem() != nullptr;
    const bool writable = !readOnly_;
    actions_["actAddTask"]->setEnabled(writable && category && rows < brindlemark::MaxTasksPerCategory);
    actions_["actEditTask"]->setEnabled(writable && row > 0);
    actions_["actDeleteTask"]->setEnabled(writable && row > 0);
    actions_["actMoveUp"]->setEnabled(writable && row > 1);
    actions_["actMoveDown"]->setEnabled(writable && row > 0 && row < rows);
    actions_["actClearAll"]->setEnabled(writable && category && rows > 0);
    actions_["actAddCategory"]->setEnabled(writable);
    actions_["actAddSubcategory"]->setEnabled(writable && category);
    actions_["actDeleteCategory"]->setEnabled(writable && category);
    actions_["actDeleteCategoryKey"]->setEnabled(writable && category);
    actions_["actImport"]->setEnabled(writable);
    actions_["actSync"]->setEnabled(writable);
    actions_["actUndo"]->setEnabled(writable && undoStack_->canUndo());
    actions_["actRedo"]->setEnabled(writable && undoStack_->canRedo());
    updateOrganiseCommands(row);
}

void Form1::moveFocusToNextPane()
{
    QWidget* const panes[] = {tvFolders, ListView1, Text1};
    int next = 0;
    for (int i = 0; i < 3; ++i)
        if (panes[i] == focusWidget() || panes[i]->isAncestorOf(focusWidget()))
            next = (i + 1) % 3;
    panes[next]->setFocus(Qt::ShortcutFocusReason);
}

void Form1::describeForAssistiveTools()
{
    tvFolders->setAccessibleName(tr("Categories"));
    tvFolders->setAccessibleDescription(tr("The categories and subcategories of your tasks"));
    ListView1->setAccessibleName(tr("Tasks of the selected category"));
    ListView1->setAccessibleDescription(
        tr("Each task with its priority, type, due date, notes and whether it is done"));
    Text1->setAccessibleName(tr("Temporary Scratch Pad"));
    Text1->setAccessibleDescription(tr("The notes of the task clicked last; nothing here is stored"));
    const std::pair<PushButton*, const char*> buttons[] = {
        {PushButton8, QT_TR_NOOP("Adds a task to the selected category")},
        {PushButton1, QT_TR_NOOP("Edits the selected task")},
        {PushButton9, QT_TR_NOOP("Deletes the selected task")},
        {PushButton5, QT_TR_NOOP("Moves the selected task up")},
        {PushButton6, QT_TR_NOOP("Moves the selected task down")},
        {PushButton7, QT_TR_NOOP("Deletes every task of the selected category")},
        {PushButton2, QT_TR_NOOP("Adds a category")},
        {PushButton3, QT_TR_NOOP("Adds a subcategory below the selected category")},
        {PushButton4, QT_TR_NOOP("Deletes the selected category with its subcategories")},
    };
    for (const auto& [button, description] : buttons) {
        button->setAccessibleName(button->text().simplified());
        button->setAccessibleDescription(tr(description));
    }
}
