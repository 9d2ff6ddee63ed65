/*
 * Builds the main window's commands as actions owned by `owner`, each with an object name, a text
 * and a shortcut, and decides when each can act. The constructor makes them through two helpers,
 * puts the repeat choices in one exclusive group, writes into the menu texts the keys the list and
 * tree answer themselves, and cuts the undo and redo actions loose from the stack. `enableFor` is
 * called with what the window shows and with the undo stack; it enables each command from those,
 * then makes the sort and repeat choices follow their parent actions. The three list methods hand
 * out fixed sets of the same actions.
 */
#include "ui/session/MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QUndoStack>

#include "core/TaskListFormat.h"

namespace {

// A command action whose shortcut by default works anywhere in the window; an empty QKeySequence
// leaves it with no shortcut at all.
QAction* command(QObject& owner, const char* name, const QString& text, const QKeySequence& keys,
    Qt::ShortcutContext context = Qt::WindowShortcut)
{
    auto* action = new QAction(text, &owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(context);
    return action;
}

// A menu choice with no shortcut; only the repeat choices are made checkable here.
QAction* choice(QObject& owner, const char* name, const QString& text, bool checkable)
{
    auto* action = new QAction(text, &owner);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(checkable);
    return action;
}

// The list answers Enter, F2, Space and Delete itself, and the tree
// Shift+Delete, so the menu only names them: as shortcuts they would also
// fire inside the open menu.
void nameKeys(QAction* action, const QList<QKeySequence>& keys)
{
    // Keeps the text up to the first tab and appends a tab and the keys in the platform's
    // notation. A second call therefore replaces the keys rather than adding to them: "Edit Task"
    // becomes "Edit Task", a tab, then Enter and F2.
    action->setText(action->text().section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t')
        + QKeySequence::listToString(keys, QKeySequence::NativeText));
}

}  // namespace

MainActions::MainActions(QObject& owner, const QUndoStack& history)
    : addTask(command(owner, "actAddTask", tr("Add Task"), QKeySequence(QStringLiteral("Ctrl+N")))),
      editTask(command(owner, "actEditTask", tr("Edit Task"), QKeySequence())),
      deleteTask(command(owner, "actDeleteTask", tr("Delete Task"), QKeySequence())),
      moveUp(command(owner, "actMoveUp", tr("Move Up"), QKeySequence(QStringLiteral("Alt+Up")))),
      moveDown(command(owner, "actMoveDown", tr("Move Down"), QKeySequence(QStringLiteral("Alt+Down")))),
      clearAll(command(owner, "actClearAll", tr("Clear All Tasks"), QKeySequence())),
      markDone(command(owner, "actMarkDone", tr("Mark Done"), QKeySequence())),
      addCategory(
          command(owner, "actAddCategory", tr("Add To Do Category"), QKeySequence(QStringLiteral("Ctrl+Shift+N")))),
      addSubcategory(command(
          owner, "actAddSubcategory", tr("Add To Do Subcategory"), QKeySequence(QStringLiteral("Ctrl+Alt+N")))),
      deleteCategory(command(owner, "actDeleteCategory", tr("Delete Selected Category (or Sub)"), QKeySequence())),
      deleteCategoryKey(
          command(owner, "actDeleteCategoryKey", QString(), QKeySequence(QStringLiteral("Shift+Del")), Qt::WidgetShortcut)),
      find(command(owner, "actFind", tr("Find..."), QKeySequence(QStringLiteral("Ctrl+F")))),
      exportFile(command(owner, "actExport", tr("Export..."), QKeySequence())),
      importFile(command(owner, "actImport", tr("Import..."), QKeySequence())),
      sync(command(owner, "actSync", tr("Sync..."), QKeySequence())),
      about(command(owner, "actAbout", tr("About Brindlemark"), QKeySequence(Qt::Key_F1))),
      undo(history.createUndoAction(&owner, tr("Undo"))),
      redo(history.createRedoAction(&owner, tr("Redo"))),
      nextPane(command(owner, "actNextPane", QString(), QKeySequence(Qt::Key_F6))),
      moveToCategory(
          command(owner, "actMoveToCategory", tr("Move to Category"), QKeySequence(QStringLiteral("Ctrl+Shift+M")))),
      sortTasks(choice(owner, "actSortTasks", tr("Sort Tasks"), false)),
      sortDueDate(choice(owner, "actSortDueDate", tr("Due Date"), false)),
      sortPriority(choice(owner, "actSortPriority", tr("Priority"), false)),
      sortText(choice(owner, "actSortText", tr("Text"), false)),
      sortType(choice(owner, "actSortType", tr("Type"), false)),
      repeat(choice(owner, "actRepeat", tr("Repeat"), false)),
      repeatNone(choice(owner, "actRepeatNone", tr("None"), true)),
      repeatDaily(choice(owner, "actRepeatDaily", tr("Daily"), true)),
      repeatWeekly(choice(owner, "actRepeatWeekly", tr("Weekly"), true)),
      repeatMonthly(choice(owner, "actRepeatMonthly", tr("Monthly"), true)),
      repeatYearly(choice(owner, "actRepeatYearly", tr("Yearly"), true)),
      repeatEvery(choice(owner, "actRepeatEvery", tr("Every..."), true)),
      repeatElsewhere(choice(owner, "actRepeatElsewhere", tr("Repeats (set elsewhere)"), true)),
      hideDone(command(owner, "actHideDone", tr("Hide Done Tasks"), QKeySequence(QStringLiteral("Ctrl+H"))))
{
    // `hideDone` is made through `command` to get its Ctrl+H shortcut, so it becomes checkable
    // only here.
    hideDone->setCheckable(true);
    // It only names a rule the choices cannot show; the user never picks it.
    repeatElsewhere->setEnabled(false);
    // A QActionGroup is exclusive by default, so checking one repeat choice unchecks the one
    // checked before, `repeatElsewhere` included.
    auto* repeats = new QActionGroup(&owner);
    for (QAction* action : {repeatNone, repeatDaily, repeatWeekly, repeatMonthly, repeatYearly, repeatEvery, repeatElsewhere})
        repeats->addAction(action);
    nameKeys(editTask, {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_F2)});
    nameKeys(deleteTask, {QKeySequence(Qt::Key_Delete)});
    nameKeys(markDone, {QKeySequence(Qt::Key_Space)});
    // The Shift+Del shortcut itself is on `deleteCategoryKey`, a text-less widget shortcut, so
    // only the widget it is added to answers it.
    nameKeys(deleteCategory, {QKeySequence(QStringLiteral("Shift+Del"))});
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    for (QAction* action : {undo, redo}) {
        // The stack's actions get the window context here so their keys act from anywhere in the
        // window, as the other commands do.
        action->setShortcutContext(Qt::WindowShortcut);
        // The stack's own actions would undo even while a text field has
        // the focus; the window hands the keys to the field instead.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    }
}

QList<QAction*> MainActions::windowShortcuts() const
{
    // `markDone`, `deleteCategoryKey` and the sort and repeat choices are not among these.
    return {addTask, editTask, deleteTask, moveUp, moveDown, clearAll, addCategory, addSubcategory, find, exportFile,
        importFile, sync, deleteCategory, undo, redo, nextPane, moveToCategory, hideDone, about};
}

QList<QAction*> MainActions::sortChoices() const
{
    return {sortDueDate, sortPriority, sortText, sortType};
}

QList<QAction*> MainActions::repeatChoices() const
{
    // Only the one-unit rules; `enableFor` adds None and Every... itself, and `repeatElsewhere`
    // stays out so it stays disabled.
    return {repeatDaily, repeatWeekly, repeatMonthly, repeatYearly};
}

void MainActions::enableFor(const Shown& shown, const QUndoStack& history) const
{
    const bool writable = shown.writable;
    // A category with room: at `MaxTasksPerCategory` rows Add turns off.
    addTask->setEnabled(writable && shown.category && shown.rows < brindlemark::MaxTasksPerCategory);
    editTask->setEnabled(writable && shown.row > 0);
    deleteTask->setEnabled(writable && shown.row > 0);
    // Needs a shown row above: with row 3 selected and rows 1 and 2 hidden as done, `shownAbove`
    // is 0 and Move Up is off.
    moveUp->setEnabled(writable && shown.row > 0 && shown.shownAbove > 0);
    moveDown->setEnabled(writable && shown.row > 0 && shown.shownBelow > 0);
    clearAll->setEnabled(writable && shown.category && shown.rows > 0);
    markDone->setEnabled(writable && shown.row > 0);
    // Setting the text drops the keys `nameKeys` appended, so the next line names Space again.
    markDone->setText(shown.rowDone ? tr("Mark Not Done") : tr("Mark Done"));
    nameKeys(markDone, {QKeySequence(Qt::Key_Space)});
    addCategory->setEnabled(writable);
    addSubcategory->setEnabled(writable && shown.category);
    deleteCategory->setEnabled(writable && shown.category);
    deleteCategoryKey->setEnabled(writable && shown.category);
    importFile->setEnabled(writable);
    sync->setEnabled(writable);
    // A read-only store disables Undo and Redo even with steps on the stack.
    undo->setEnabled(writable && history.canUndo());
    redo->setEnabled(writable && history.canRedo());
    moveToCategory->setEnabled(writable && shown.row > 0 && shown.categories > 1);
    sortTasks->setEnabled(writable && shown.rows > 1);
    repeat->setEnabled(writable && shown.row > 0);
    // The choices act only through their menus, and as those can.
    for (QAction* choice : sortChoices())
        choice->setEnabled(sortTasks->isEnabled());
    for (QAction* choice : repeatChoices() + QList<QAction*>{repeatNone, repeatEvery})
        choice->setEnabled(repeat->isEnabled());
    hideDone->setEnabled(writable);
}
