// The commands as actions: when each can act, and that undo and redo are
// left to the window.
#include <QAction>
#include <QObject>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <set>

#include "core/TaskListFormat.h"
#include "ui/session/MainActions.h"

namespace {

// One state of the window, whether the history has a step to undo, and the exact set of action
// object names expected to be enabled.
struct EnableCase {
    const char* name;
    // In the cases, row 0 means no task is selected; shownAbove and shownBelow decide Move Up and
    // Move Down, so 0 above and 2 below gives actMoveDown alone, and 0 and 0 gives neither even
    // with three rows.
    MainActions::Shown shown;
    bool canUndo;
    std::set<std::string> enabled;  // object names
};

// Enabled in every writable case; the ReadOnly case lists its four names by hand because with()
// would add all of these back.
const std::set<std::string> Always{
    "actAddCategory", "actImport", "actSync", "actFind", "actExport", "actNextPane", "actHideDone", "actAbout"};
// Enabled whenever the category has rows, even with none selected, as in AFullCategory.
const std::set<std::string> Sort{"actSortTasks", "actSortDueDate", "actSortPriority", "actSortText", "actSortType"};
// Enabled only with a task selected: AFullCategory has rows but row 0, and gets Sort without
// Repeat.
const std::set<std::string> Repeat{"actRepeat", "actRepeatNone", "actRepeatDaily", "actRepeatWeekly",
    "actRepeatMonthly", "actRepeatYearly", "actRepeatEvery"};

// names is taken by value, so the caller's set is copied and the groups are merged into that copy
// before it is returned.
std::set<std::string> with(std::set<std::string> names, const std::set<std::string>& more = {},
    const std::set<std::string>& andMore = {})
{
    names.insert(Always.begin(), Always.end());
    names.insert(more.begin(), more.end());
    names.insert(andMore.begin(), andMore.end());
    return names;
}

// {rows, row, category, writable, categories, shownAbove, shownBelow}
const EnableCase EnableCases[] = {
    {"NoCategory", {0, 0, false, true, 0}, false, with({})},
    {"AnEmptyCategory", {0, 0, true, true, 1}, false,
        with({"actAddTask", "actAddSubcategory", "actDeleteCategory", "actDeleteCategoryKey"})},
    {"TheFirstOfTwoTasks", {2, 1, true, true, 1, 0, 2}, true,
        with({"actAddTask", "actAddSubcategory", "actDeleteCategory", "actDeleteCategoryKey", "actEditTask",
                 "actDeleteTask", "actMoveDown", "actClearAll", "actUndo", "actMarkDone"},
            Sort, Repeat)},
    {"TheLastOfTwoTasks", {2, 2, true, true, 2, 1, 0}, false,
        with({"actAddTask", "actAddSubcategory", "actDeleteCategory", "actDeleteCategoryKey", "actEditTask",
                 "actDeleteTask", "actMoveUp", "actClearAll", "actMoveToCategory", "actMarkDone"},
            Sort, Repeat)},
    // The middle row of three whose other two are hidden done tasks.
    {"OneShownBetweenHiddenRows", {3, 2, true, true, 1, 0, 0}, false,
        with({"actAddTask", "actAddSubcategory", "actDeleteCategory", "actDeleteCategoryKey", "actEditTask",
                 "actDeleteTask", "actClearAll", "actMarkDone"},
            Sort, Repeat)},
    {"AFullCategory", {brindlemark::MaxTasksPerCategory, 0, true, true, 1}, false,
        with({"actAddSubcategory", "actDeleteCategory", "actDeleteCategoryKey", "actClearAll"}, Sort)},
    {"ReadOnly", {2, 1, true, false, 2, 0, 2}, true, {"actFind", "actExport", "actNextPane", "actAbout"}},
};

// With two categories a selected task may go to another one, so actMoveToCategory appears in
// TheLastOfTwoTasks and not in the one-category cases.
class ActionsEnabled : public testing::TestWithParam<EnableCase> {};

}  // namespace

TEST_P(ActionsEnabled, AreThoseThatCanAct)
{
    const EnableCase& c = GetParam();
    // The actions are made as children of owner, so findChildren below sees each of them, enabled
    // or not.
    QObject owner;
    QUndoStack history;
    // A bare command is enough to make the stack undoable; its undo does nothing.
    if (c.canUndo)
        history.push(new QUndoCommand(QStringLiteral("Step")));
    const MainActions actions(owner, history);

    // The history is passed again so actUndo can follow it; the ReadOnly case has a step to undo
    // and still leaves actUndo off.
    actions.enableFor(c.shown, history);

    std::set<std::string> enabled;
    for (const QAction* action : owner.findChildren<QAction*>())
        if (action->isEnabled())
            enabled.insert(action->objectName().toStdString());
    EXPECT_EQ(enabled, c.enabled);
}

INSTANTIATE_TEST_SUITE_P(MainActions, ActionsEnabled, testing::ValuesIn(EnableCases),
    [](const testing::TestParamInfo<EnableCase>& param) { return std::string(param.param.name); });

TEST(MainActions, UndoAndRedoFollowTheHistoryButLeaveTheUndoingToTheWindow)
{
    QObject owner;
    QUndoStack history;
    const MainActions actions(owner, history);
    int undone = 0;
    // Counts its undo calls, so the test can see whether triggering the action undid anything.
    struct Counted : QUndoCommand {
        explicit Counted(int& n) : QUndoCommand(QStringLiteral("Add Task")), n_(n) {}
        void undo() override { ++n_; }
        int& n_;
    };
    // push runs the command's redo, which Counted leaves as the base no-op, so the count starts at
    // zero.
    history.push(new Counted(undone));

    // The action's text is built from the text of the command on top of the stack.
    EXPECT_EQ(actions.undo->text(), "Undo Add Task");
    actions.undo->trigger();
    // Zero shows that triggering the action left the undoing to the window.
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(actions.undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(actions.redo->shortcuts().size(), 2);
    // Every shortcut of the window is found under a name of its own.
    std::set<QString> names;
    for (const QAction* action : actions.windowShortcuts())
        names.insert(action->objectName());
    // Equal sizes mean no two shortcuts share an object name; the next check rules out an unnamed
    // one.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(actions.windowShortcuts().size()));
    EXPECT_FALSE(names.count(QString()));
}
