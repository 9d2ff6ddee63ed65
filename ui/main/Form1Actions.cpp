// The main window without the mouse and with a screen reader: a shortcut
// for every command (named in its button's tooltip), context menus on the
// list and the tree that offer the same commands and the history, and
// accessible names for every control.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>

#include "core/QtStoredText.h"
#include "core/TaskListFormat.h"
#include "shell/cSysTray.h"
#include "ui/controls/ListView.h"
#include "ui/controls/PushButton.h"
#include "ui/controls/ScratchPad.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/History.h"
#include "ui/session/MainActions.h"
#include "ui/session/StoreSession.h"

using brindlemark::DoneMark;
using brindlemark::FieldDone;
using brindlemark::latin1;

// Runs once while the window is built; updateCommands reaches actions_, so it relies on this
// having run first, and the menus below need the actions it makes.
void Form1::createActions()
{
    actions_ = std::make_unique<MainActions>(*this, history_->stack());
    const MainActions& a = *actions_;
    // Each action runs the same member function as its button, so a shortcut, a menu entry and a
    // click take one path; deleteCategory and deleteCategoryKey both end in PushButton4_Click.
    const std::pair<QAction*, void (Form1::*)()> handlers[] = {{a.addTask, &Form1::PushButton8_Click},
        {a.editTask, &Form1::PushButton1_Click}, {a.deleteTask, &Form1::PushButton9_Click},
        {a.moveUp, &Form1::PushButton5_Click}, {a.moveDown, &Form1::PushButton6_Click},
        {a.clearAll, &Form1::PushButton7_Click}, {a.addCategory, &Form1::PushButton2_Click},
        {a.addSubcategory, &Form1::PushButton3_Click}, {a.find, &Form1::openFind}, {a.exportFile, &Form1::exportFile},
        {a.importFile, &Form1::chooseImportFile}, {a.sync, &Form1::openSync},
        {a.deleteCategory, &Form1::PushButton4_Click}, {a.deleteCategoryKey, &Form1::PushButton4_Click},
        {a.nextPane, &Form1::moveFocusToNextPane}, {a.markDone, &Form1::toggleDone}, {a.about, &Form1::showAbout}};
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);
    addActions(a.windowShortcuts());
    tvFolders->addAction(a.deleteCategoryKey);
    // Undo and Redo act on the focused text field's own edits when a plain-text or line editor has
    // focus; only elsewhere do they reach the window's history, through undo() and redo(), which
    // do nothing while an editor is open.
    const auto historyKey = [this](bool back) {
        if (auto* field = qobject_cast<QPlainTextEdit*>(focusWidget()))
            back ? field->undo() : field->redo();
        else if (auto* line = qobject_cast<QLineEdit*>(focusWidget()))
            back ? line->undo() : line->redo();
        else
            back ? undo() : redo();
    };
    connect(a.undo, &QAction::triggered, this, [historyKey] { historyKey(true); });
    connect(a.redo, &QAction::triggered, this, [historyKey] { historyKey(false); });

    // The tooltip is the caption with its whitespace, line breaks included, collapsed to single
    // spaces, then the keys in brackets: a caption "Add\n Task" becomes "Add Task (Ctrl+N)".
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
    listMenu_->addActions({a.addTask, a.editTask, a.deleteTask, a.moveUp, a.moveDown, a.clearAll, a.markDone});
    listMenu_->addSeparator();
    // Called between the two separators, once listMenu_ exists.
    createOrganiseCommands();
    listMenu_->addSeparator();
    listMenu_->addActions({a.undo, a.redo});
    listMenu_->addSeparator();
    listMenu_->addActions({a.find, a.exportFile, a.importFile, a.sync});
    listMenu_->addSeparator();
    listMenu_->addAction(a.about);

    createTrayMenu();

    treeMenu_ = new QMenu(this);
    treeMenu_->setObjectName(QStringLiteral("tvFoldersMenu"));
    treeMenu_->addActions({a.addCategory, a.addSubcategory, a.deleteCategory});
    treeMenu_->addSeparator();
    treeMenu_->addActions({a.undo, a.redo});

    // Both views get the same treatment; updateCommands runs before each popup, so the entries'
    // enabled state matches the selection at the moment of the right-click, and the click point is
    // mapped to screen coordinates for the popup.
    for (auto [view, menu] : {std::pair<QWidget*, QMenu*>{ListView1, listMenu_}, {tvFolders, treeMenu_}}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view = view, menu = menu](const QPoint& at) {
            updateCommands();
            menu->popup(view->mapToGlobal(at));
        });
    }
    // Shortcuts of commands that cannot act are off, as their menu entries are.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Form1::updateCommands);
    // Resets, insertions and removals of rows change the count and each row's neighbours, on which
    // Move Up, Move Down and Clear All depend, so the commands are checked again.
    connect(&ListView1->rows(), &QAbstractItemModel::modelReset, this, &Form1::updateCommands);
    connect(&ListView1->rows(), &QAbstractItemModel::rowsInserted, this, &Form1::updateCommands);
    connect(&ListView1->rows(), &QAbstractItemModel::rowsRemoved, this, &Form1::updateCommands);
    connect(tvFolders, &QTreeWidget::itemSelectionChanged, this, &Form1::updateCommands);
}

void Form1::createTrayMenu()
{
    // Each entry brings the window back first, as a click on the icon does,
    // so what it opens has the window to belong to.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("cSysTray1Menu"));
    // Each entry first calls cSysTray1_MouseUp(1, 0), the same path as a click on the icon, then
    // runs its follow-up if one was given; Show has none, so it only brings the window back.
    const auto entry = [this, menu](const char* name, const QString& text, std::function<void()> then) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, then = std::move(then)] {
            cSysTray1_MouseUp(1, 0);
            if (then)
                then();
        });
        return action;
    };
    entry("actTrayShow", tr("Show Brindlemark"), {});
    // updateCommands first: an action that is disabled ignores trigger(), so its state must
    // reflect the current category and rows before the tray asks for it.
    entry("actTrayAddTask", tr("Add Task"), [this] {
        updateCommands();
        actions_->addTask->trigger();
    });
    entry("actTrayFind", tr("Find..."), [this] { openFind(); });
    QAction* syncEntry = entry("actTraySync", tr("Sync Now"), [this] { syncNow(); });
    menu->addSeparator();
    QAction* quit = menu->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("actTrayQuit"));
    // Quit goes through close(), so it takes the same closing path as the window's own close
    // button, closeEvent included.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    // Sync is offered once it is set up; a modal box or editor on screen
    // keeps every entry but Show.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, syncEntry] {
        syncEntry->setVisible(syncIsSetUp());
        // A non-null active modal widget means a box or editor is waiting for an answer; every
        // entry but Show is disabled until it closes.
        const bool free = !QApplication::activeModalWidget();
        for (QAction* action : menu->actions())
            if (action->objectName() != QLatin1String("actTrayShow") && !action->isSeparator())
                action->setEnabled(free);
    });
    cSysTray1->setContextMenu(menu);
}

void Form1::updateCommands()
{
    const int row = ListView1->selectedIndex();
    // Rows count from 1, 0 meaning no selection, so the done field is read only for a selected
    // row; row 3 counts as done when its FieldDone text equals DoneMark.
    const bool rowDone = row > 0 && ListView1->rows().subItem(row, FieldDone) == latin1(DoneMark);
    // enableFor gets a snapshot: row count, selected row, whether a category is selected, whether
    // the store can be written, tree size, the shown neighbours above and below, and the done
    // state, plus the history stack.
    actions_->enableFor({ListView1->count(), row, tvFolders->selectedItem() != nullptr, !session_->readOnly(),
                            tvFolders->count(), shownNeighbour(row, -1), shownNeighbour(row, +1), rowDone},
        history_->stack());
    updateOrganiseCommands(row);
}

QUndoStack* Form1::undoStack() const
{
    // The stack belongs to history_; the pointer stays valid only as long as it does.
    return &history_->stack();
}

void Form1::undo()
{
    // The editor is modal; an undo reaching the window meanwhile would
    // change the rows it is writing into.
    if (!editorOpen_)
        history_->undo();
}

void Form1::redo()
{
    if (!editorOpen_)
        history_->redo();
}

void Form1::moveFocusToNextPane()
{
    // Focus cycles tree, list, scratch pad and back to the tree; focus inside a pane counts as
    // that pane, and focus in none of them sends it to the tree.
    QWidget* const panes[] = {tvFolders, ListView1, Text1};
    int next = 0;
    // With focus in the list (i = 1), next becomes 2 and the scratch pad takes focus; from the
    // scratch pad (i = 2), (2 + 1) % 3 is 0, the tree.
    for (int i = 0; i < 3; ++i)
        if (panes[i] == focusWidget() || panes[i]->isAncestorOf(focusWidget()))
            next = (i + 1) % 3;
    panes[next]->setFocus(Qt::ShortcutFocusReason);
}

void Form1::showAbout()
{
    // Installed, the README is among the package's documents; a program
    // run where it was built finds the one of its sources.
    QString readme = QDir(ctx_.programFolder).absoluteFilePath(QStringLiteral("../share/doc/brindlemark/README.md"));
    // The source README is used only when the installed one is missing and the source one exists;
    // otherwise the installed path is shown even when no file is there.
    if (!QFileInfo::exists(readme) && QFileInfo::exists(QStringLiteral(BRINDLEMARK_SOURCE_README)))
        readme = QStringLiteral(BRINDLEMARK_SOURCE_README);
    // The box also names the store's location, with native separators, so the user can find their
    // data.
    ctx_.prompts.message(tr("About Brindlemark"),
        tr("Brindlemark %1\nA to-do list: tasks in a tree of categories.\n\n"
           "Copyright 2026 Tallowick. All rights reserved. Brindlemark may be installed and used; it may not be "
           "passed on or changed without the written permission of Tallowick.\n\n"
           "Your tasks are kept in:\n%2\n\nThe README, which tells every command and setting:\n%3")
            .arg(QCoreApplication::applicationVersion(), QDir::toNativeSeparators(qs(ctx_.store.location())),
                QDir::toNativeSeparators(QDir::cleanPath(readme))));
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
    // QT_TR_NOOP only marks the texts for translation; tr() in the loop below translates them when
    // they are applied.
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
        // The accessible name is the visible caption with its whitespace collapsed, so a screen
        // reader says what the button shows.
        button->setAccessibleName(button->text().simplified());
        button->setAccessibleDescription(tr(description));
    }
}
