// The Find window: what it finds as the user types, which row a result
// stands for, deleted categories, the list of tasks due and its keys.
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"

using namespace brindlemark;

namespace {

// Month and day without leading zeros, as in "12/9/2026"; the same format goes to open and
// showDue, so due dates are read and shown in it.
const QString DateFormat = QStringLiteral("M/d/yyyy");
// The category column names a subcategory by its path, parent first, so Calls under Work is
// expected as this.
const QString Calls = QStringLiteral("Work \u203A Calls");
// What the category column shows for the one task of 1_Root_7, which fillStore stores under no
// node of the tree.
const QString Deleted = QStringLiteral("a deleted category, first task \"Old café task\"");

// A task in brief: the defaults give an open task with no due date and no notes, so {"Alpha"}
// alone is a whole task.
struct Task {
    const char* text;
    const char* due = "";
    const char* notes = "";
    bool done = false;
};

TaskRecord recordOf(const Task& task)
{
    // The fields go to editorTask in the order text, due, notes, done.
    return editorTask(task.text, task.due, task.notes, task.done);
}

std::string listOf(std::initializer_list<Task> tasks)
{
    // Records keep the order given, so the stored list, and the rows listed from it, follow the
    // initializer list.
    std::vector<TaskRecord> records;
    for (const Task& task : tasks)
        records.push_back(recordOf(task));
    return taskList(records);
}

QLineEdit* findText(const FindWindow& window)
{
    // These three helpers look the controls up by object name, the same names the other tests use.
    return control<QLineEdit>(window, "findText");
}

QTreeView* findResults(const FindWindow& window)
{
    return control<QTreeView>(window, "findResults");
}

QLabel* findStatus(const FindWindow& window)
{
    return control<QLabel>(window, "findStatus");
}

// Every listed row as "Category|Task|Due Date|Done", a past due date
// marked "!".
QStringList listed(const FindWindow& window)
{
    // Read through the view's model, so the rows and columns are those on show: category, task,
    // due date, done.
    const QAbstractItemModel& model = *findResults(window)->model();
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        // A red due-date cell marks a past date; adding "!" puts that colour into the compared
        // text, e.g. "Work|Overdue|12/9/2026!|".
        if (model.index(r, 2).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red))
            cells[2] += QLatin1Char('!');
        // Empty cells keep their separators, so an open task with no date ends in "||".
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The category and task columns of the rows listed.
QStringList tasksListed(const FindWindow& window)
{
    QStringList out;
    for (const QString& row : listed(window))
        out << row.section(QLatin1Char('|'), 0, 1);
    return out;
}

}  // namespace

class FindTest : public Form1Test {
protected:
    // Two categories of the tree with a subcategory, one deleted category
    // and settings that are not task lists.
    void fillStore()
    {
        // Each node is "name;key;parent key^"; Calls names 1_Root_1 as its parent, so it is listed
        // under Work.
        world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^");
        world.store.SaveSetting("1_Root_1", listOf({{"Café au lait with Bob"}, {"Write report", "", "Résumé attached"}, {"Plan budget"}}));
        world.store.SaveSetting("2_Sublist_2", listOf({{"Call the CAFE owner"}, {"Call Bob", "", "about Tuesday"}}));
        world.store.SaveSetting("1_Root_3", listOf({{"Buy", "", "er milk"}, {"Paint fence"}}));
        // 1_Root_7 is in no node of the tree, so its task counts as one of a deleted category.
        world.store.SaveSetting("1_Root_7", listOf({{"Old café task"}}));
        // The backup copy and the task types are settings that are not task lists; the "kept copy"
        // and "general" cases show they are never searched.
        world.store.SaveSetting("1_Root_1 Backup", listOf({{"Café in a kept copy"}}));
        world.store.SaveSetting("Task Types", "General;Cafe;");
    }

    FindWindow& openWindow()
    {
        // Each call makes a new window and the old one is destroyed with the unique_ptr it was
        // held in.
        window = std::make_unique<FindWindow>(world.context);
        window->open(DateFormat);
        return *window;
    }

    // Test key clicks are ASCII only: the whole text at once, as a paste.
    void type(const QString& text) { findText(*window)->setText(text); }

    std::unique_ptr<FindWindow> window;
};

TEST_F(FindTest, FindsTaskTextAndNotesIgnoringCaseAndAccents)
{
    // GIVEN
    fillStore();
    FindWindow& w = openWindow();

    // Tree order first, Work then its subcategory, deleted categories last; "CAFE" and "Café" both
    // match, case and accents ignored.
    const QStringList cafes = {"Work|Café au lait with Bob", Calls + "|Call the CAFE owner", Deleted + "|Old café task"};
    const struct {
        const char* query;
        QStringList found;
    } cases[] = {
        {"cafe", cafes},
        {"CAFÉ", cafes},
        {"Café", cafes},
        {"cAfÉ", cafes},
        {"resume", {"Work|Write report"}},  // in the notes
        {"RÉSUMÉ", {"Work|Write report"}},
        {"tuesday", {Calls + "|Call Bob"}},
        {"bob", {"Work|Café au lait with Bob", Calls + "|Call Bob"}},
        {"paint fence", {"Home|Paint fence"}},
        // The task text and its notes do not run together.
        {"buyer", {}},
        // Only the task text and the notes are searched.
        {"medium", {}},
        {"general", {}},
        {"My_Separatora", {}},
        {"kept copy", {}},
        {"zebra", {}},
    };
    // Each query replaces the whole text at once, so the results come from the full query and not
    // from a run of keystrokes.
    for (const auto& c : cases) {
        // WHEN
        type(QString::fromUtf8(c.query));
        // THEN
        EXPECT_EQ(tasksListed(w), c.found) << c.query;
    }
}

TEST_F(FindTest, ResultsFollowEachKeystroke)
{
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    world.store.SaveSetting("1_Root_1", listOf({{"Cab"}, {"Café"}, {"Cafeteria"}, {"Decaf"}}));
    FindWindow& w = openWindow();

    const struct {
        Qt::Key key;
        QStringList found;
        const char* status;
    } steps[] = {
        {Qt::Key_C, {"Work|Cab", "Work|Café", "Work|Cafeteria", "Work|Decaf"}, "4 tasks found."},
        {Qt::Key_A, {"Work|Cab", "Work|Café", "Work|Cafeteria", "Work|Decaf"}, "4 tasks found."},
        {Qt::Key_F, {"Work|Café", "Work|Cafeteria", "Work|Decaf"}, "3 tasks found."},
        {Qt::Key_E, {"Work|Café", "Work|Cafeteria"}, "2 tasks found."},
        {Qt::Key_T, {"Work|Cafeteria"}, "1 task found."},
        {Qt::Key_S, {}, "No task found."},
        {Qt::Key_Backspace, {"Work|Cafeteria"}, "1 task found."},
    };
    for (const auto& step : steps) {
        // Each click adds to the field: "c" and "ca" match all four ("Decaf" holds both), "caf"
        // drops Cab, "cafe" leaves Café and Cafeteria, "cafet" one, "cafets" none, and Backspace
        // returns to "cafet".
        QTest::keyClick(findText(w), step.key);
        EXPECT_EQ(tasksListed(w), step.found) << findText(w)->text().toStdString();
        // The status counts in words and agrees in number: "1 task found." but "2 tasks found.".
        EXPECT_EQ(findStatus(w)->text(), QString::fromUtf8(step.status)) << findText(w)->text().toStdString();
    }
}

// Enter, Up and Down in the field, Enter in the results and a double click
// each choose a row, numbered as the main window lists the category: empty
// records have no row.
TEST_F(FindTest, ChoosingAResultGivesItsCategoryAndTheRowTheMainWindowLists)
{
    // GIVEN a category whose stored list holds empty records
    std::string work(RecordSeparator);
    // The list opens with an empty record and has a second one between Alpha and Bravo; with those
    // skipped, Alpha is row 1, Bravo row 2 and Charlie row 3.
    appendTaskRecord(work, recordOf({"Alpha"}));
    work += RecordSeparator;
    appendTaskRecord(work, recordOf({"Bravo target"}));
    appendTaskRecord(work, recordOf({"Charlie", "", "target in the notes"}));
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^");
    world.store.SaveSetting("1_Root_1", work);
    world.store.SaveSetting("2_Sublist_2", listOf({{"First"}, {"Second target"}}));
    FindWindow& w = openWindow();
    // "target" finds Bravo (text), Charlie (notes) and Second target, in that order, as results 0
    // to 2.
    type("target");

    const auto doubleClick = [&](int row) {
        QTreeView* view = findResults(w);
        // The centre of the task cell of that result row is where both clicks land.
        const QRect place = view->visualRect(view->model()->index(row, 1));
        // A real double click starts with a click; the test one does not.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place.center());
    };
    const struct {
        const char* how;
        std::function<void()> choose;
        const char* key;
        int row;
        const char* task;
    } cases[] = {
        {"Enter in the field", [&] { QTest::keyClick(findText(w), Qt::Key_Return); }, "1_Root_1", 2, "Bravo target"},
        {"Down, Enter", [&] {
             QTest::keyClick(findText(w), Qt::Key_Down);
             // Key_Enter is the keypad key; it chooses just as Return does.
             QTest::keyClick(findText(w), Qt::Key_Enter);
         }, "1_Root_1", 3, "Charlie"},
        {"Down, Down, Up, Down, Down, Enter", [&] {
             // Down stops at the last result: from the first, Down, Down, Up, Down reaches the
             // third, and the last Down leaves it there, so Second target is chosen.
             for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down})
                 QTest::keyClick(findText(w), key);
             QTest::keyClick(findText(w), Qt::Key_Return);
         }, "2_Sublist_2", 2, "Second target"},
        {"Enter in the results", [&] {
             findResults(w)->setCurrentIndex(findResults(w)->model()->index(1, 0));
             QTest::keyClick(findResults(w), Qt::Key_Return);
         }, "1_Root_1", 3, "Charlie"},
        {"double click", [&] { doubleClick(2); }, "2_Sublist_2", 2, "Second target"},
    };
    // The mouse clicks of the double-click case need the window on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Form1& main = start();
    for (const auto& c : cases) {
        type("target");
        // A new spy for each case, so a count of one means this choice alone emitted chosen, with
        // the key and the row as its arguments.
        QSignalSpy chosen(&w, &FindWindow::chosen);
        // WHEN
        c.choose();
        // THEN
        ASSERT_EQ(chosen.count(), 1) << c.how;
        EXPECT_EQ(chosen[0][0].toString(), QString::fromUtf8(c.key)) << c.how;
        EXPECT_EQ(chosen[0][1].toInt(), c.row) << c.how;
        // The main window lists that task on that row.
        select(QString::fromUtf8(c.key));
        // Showing that category in the main window proves the row given is the one the main window
        // lists the task on.
        main.tvFolders_NodeClick(tvFolders(main)->find(QString::fromUtf8(c.key)));
        EXPECT_EQ(ListView1(main)->rows().subItem(c.row, FieldTask), QString::fromUtf8(c.task)) << c.how;
    }
    // No question was asked, since none of these results lies in a deleted category.
    EXPECT_TRUE(world.prompts.questions.empty());
}

TEST_F(FindTest, ADeletedCategoryIsRestoredOnlyWhenTheUserSaysSo)
{
    fillStore();
    FindWindow& w = openWindow();
    type("old");
    // The deleted category's task has no date and is open, hence the two empty cells at the end.
    ASSERT_EQ(listed(w), QStringList{Deleted + "|Old café task||"});

    const struct {
        // True answers the restore question with Cancel: the first case restores nothing, the
        // second emits restoreRequested with 1_Root_7.
        bool firstAnswer;  // "Cancel"
        QStringList restored;
    } cases[] = {{true, {}}, {false, {"1_Root_7"}}};
    for (const auto& c : cases) {
        world.prompts.questions.clear();
        world.prompts.askAnswers = {c.firstAnswer};
        QSignalSpy chosen(&w, &FindWindow::chosen);
        QSignalSpy restore(&w, &FindWindow::restoreRequested);

        QTest::keyClick(findText(w), Qt::Key_Return);

        ASSERT_EQ(world.prompts.questions.size(), 1u);
        EXPECT_EQ(world.prompts.questions[0].text,
            QStringLiteral("This task is in a deleted category. Restore that category?"));
        QStringList restored;
        for (const QList<QVariant>& signal : restore)
            restored << signal[0].toString();
        EXPECT_EQ(restored, c.restored);
        // In neither case is a row chosen.
        EXPECT_EQ(chosen.count(), 0);
    }
}

// A deleted category has no name left: it is named for a person by its
// first task, shortened, never by the key it was stored under.
TEST_F(FindTest, ADeletedCategoryIsNamedByItsFirstTaskNeverByItsKey)
{
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    const QString longText = QStringLiteral("Ring the plumber about the leak under the kitchen sink");
    // Neither key is in the tree, so both lists are of deleted categories, a sublist key as well
    // as a root key.
    world.store.SaveSetting("2_Sublist_5", listOf({{"Buy stamps"}, {"Post the parcel"}}));
    world.store.SaveSetting("1_Root_9", listOf({{"Ring the plumber about the leak under the kitchen sink"}}));
    FindWindow& w = openWindow();

    const struct {
        const char* typed;
        QString category;
    } cases[] = {
        {"post", "a deleted category, first task \"Buy stamps\""},
        {"plumber", "a deleted category, first task \"" + longText.left(39) + QChar(0x2026) + "\""},
    };
    // The lambda runs once per case, so a failed ASSERT returns from that case only.
    for (const auto& c : cases) [&] {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        const QStringList rows = listed(w);
        ASSERT_EQ(rows.size(), 1);
        // The category is named by the first task, "Buy stamps", though "post" matched the second
        // one.
        EXPECT_EQ(rows[0].section('|', 0, 0), c.category);
        EXPECT_FALSE(rows[0].contains("_Root_") || rows[0].contains("_Sublist_")) << rows[0].toStdString();
    }();
}

// Before any tree is stored the main window shows Work, Home and Other
// under the first three keys; their tasks are not those of deleted
// categories.
TEST_F(FindTest, TheFirstStartCategoriesAreNotDeleted)
{
    // With no tree stored, the expected rows show 1_Root_1 as Work and 1_Root_3 as Other; 1_Root_4
    // is past those keys and so counts as deleted.
    world.store.SaveSetting("1_Root_1", listOf({{"Stored before the tree"}}));
    world.store.SaveSetting("1_Root_3", listOf({{"Also stored before the tree"}}));
    world.store.SaveSetting("1_Root_4", listOf({{"Stored under no category"}}));
    FindWindow& w = openWindow();

    type("stored");

    EXPECT_EQ(tasksListed(w), (QStringList{"Work|Stored before the tree", "Other|Also stored before the tree",
                                  "a deleted category, first task \"Stored under no category\"|Stored under no category"}));
}

// The reminder's list: open tasks of the tree's categories due today or
// before, past dates in red, read again on a new day.
TEST_F(FindTest, TheDueListFollowsTheDate)
{
    // GIVEN
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^");
    // Of these, on 12/10 only the open tasks dated that day or before are due: Done and overdue is
    // done, Tomorrow is later, and "No date" and "soon" have no date that is read.
    world.store.SaveSetting("1_Root_1", listOf({{"Due today", "12/10/2026"}, {"Overdue", "12/9/2026"},
                                            {"Done and overdue", "12/1/2026", "", true}, {"Tomorrow", "12/11/2026"},
                                            {"No date"}, {"Not a date", "soon"}}));
    world.store.SaveSetting("2_Sublist_2", listOf({{"Long overdue", "11/30/2026"}}));
    // Overdue, but not in the tree's categories, so never in the due list; typing a query finds
    // it.
    world.store.SaveSetting("1_Root_7", listOf({{"Deleted and overdue", "12/1/2026"}}));
    world.clock.current = QDateTime(QDate(2026, 12, 10), QTime(23, 59, 30));
    window = std::make_unique<FindWindow>(world.context);
    window->open(DateFormat);
    // Text typed before showDue, which must clear it.
    type("xyz");

    const struct {
        QDateTime now;
        QStringList listed;
        const char* status;
    } days[] = {
        {QDateTime(QDate(2026, 12, 10), QTime(23, 59, 30)),
            {"Work|Due today|12/10/2026|", "Work|Overdue|12/9/2026!|", Calls + "|Long overdue|11/30/2026!|"},
            "3 tasks are due today or overdue."},
        {QDateTime(QDate(2026, 12, 11), QTime(0, 0, 30)),
            {"Work|Due today|12/10/2026!|", "Work|Overdue|12/9/2026!|", "Work|Tomorrow|12/11/2026|",
                Calls + "|Long overdue|11/30/2026!|"},
            "4 tasks are due today or overdue."},
    };
    for (const auto& day : days) {
        // WHEN
        world.clock.current = day.now;
        // showDue reads the store and the clock again, which is why the second day's list differs
        // with nothing stored anew.
        window->showDue(DateFormat);
        // THEN
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(findText(*window)->text(), QString());
        EXPECT_EQ(listed(*window), day.listed) << day.now.toString().toStdString();
        EXPECT_EQ(findStatus(*window)->text(), QString::fromUtf8(day.status));
    }

    // Typing searches again, past dates still red.
    QTest::keyClicks(findText(*window), "overdue");
    EXPECT_EQ(listed(*window), (QStringList{"Work|Overdue|12/9/2026!|", "Work|Done and overdue|12/1/2026!|Done",
                                   Calls + "|Long overdue|11/30/2026!|",
                                   "a deleted category, first task \"Deleted and overdue\"|Deleted and overdue|12/1/2026!|"}));
}

TEST_F(FindTest, EscapeClosesTheWindow)
{
    fillStore();
    FindWindow& w = openWindow();
    for (QWidget* where : std::initializer_list<QWidget*>{findText(w), findResults(w)}) {
        // Opened again each pass, since the pass before closed it.
        w.open(DateFormat);
        ASSERT_TRUE(w.isVisible());
        QTest::keyClick(where, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible()) << where->objectName().toStdString();
    }
}

// Opening again and refreshing read the store afresh, keeping the text.
TEST_F(FindTest, ChangesStoredSinceAreFound)
{
    const struct {
        const char* how;
        std::function<void(FindWindow&)> reread;
    } cases[] = {
        {"open", [](FindWindow& w) { w.open(DateFormat); }},
        {"refresh", [](FindWindow& w) { w.refresh(); }},
    };
    // Each case opens a new window over a store reset to the one old task.
    for (const auto& c : cases) {
        world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^");
        world.store.SaveSetting("1_Root_1", listOf({{"Old task"}}));
        FindWindow& w = openWindow();
        type("task");
        ASSERT_EQ(tasksListed(w), QStringList{"Work|Old task"});

        world.store.SaveSetting("1_Root_1", listOf({{"Old task"}, {"New task"}}));
        // The store changed after the first search; the same text must now list both tasks.
        c.reread(w);

        EXPECT_EQ(tasksListed(w), (QStringList{"Work|Old task", "Work|New task"})) << c.how;
        EXPECT_EQ(findText(w)->text(), QStringLiteral("task")) << c.how;
    }
}

TEST_F(FindTest, ListsTheFirstResultsAndCountsTheRest)
{
    std::vector<TaskRecord> many;
    // 100 more matching tasks than are listed; the status text below expects MostListed to be 500.
    for (std::size_t i = 0; i < FindWindow::MostListed + 100; ++i)
        many.push_back(recordOf({"A task"}));
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    world.store.SaveSetting("1_Root_1", joinTaskList(many));
    FindWindow& w = openWindow();

    type("task");

    // The rows stop at MostListed, while the status counts every match.
    EXPECT_EQ(findResults(w)->model()->rowCount(), static_cast<int>(FindWindow::MostListed));
    EXPECT_EQ(findStatus(w)->text(), QStringLiteral("600 tasks found; the first 500 are listed."));
}

TEST_F(FindTest, AStoreThatCannotBeReadIsSaidAndFindsNothing)
{
    fillStore();
    // Every read of the store fails from here on.
    world.store.failReads = true;
    FindWindow& w = openWindow();

    type("cafe");

    // The failure is told once, through the prompts, and the search shows an empty result rather
    // than anything stale.
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.startsWith(QStringLiteral("The tasks could not be read")));
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_EQ(findStatus(w)->text(), QStringLiteral("No task found."));
}

// Where the window opens: beside the main window on the main window's
// screen, narrowed or shortened to the room beside it rather than over it.
TEST(FindWindowPlace, BesideTheMainWindowOnItsScreen)
{
    // The size asked for; 320 by 180 is the smallest the window may be made.
    const QSize size(640, 360);
    const struct {
        const char* where;
        QRect screen;
        QRect main;
        QRect placed;
    } cases[] = {
        {"room on the right", {0, 0, 1920, 1080}, {100, 100, 808, 420}, {916, 100, 640, 360}},
        {"room on the left only", {0, 0, 1920, 1080}, {1100, 100, 808, 420}, {452, 100, 640, 360}},
        {"room below only, shortened", {0, 0, 1280, 800}, {236, 190, 808, 420}, {236, 618, 640, 182}},
        {"room above only, shortened", {0, 0, 1280, 800}, {236, 300, 808, 420}, {236, 0, 640, 292}},
        {"the second screen", {1920, 0, 1920, 1080}, {2000, 100, 808, 420}, {2816, 100, 640, 360}},
        {"no room anywhere: narrowed, inside the screen", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {704, 0, 320, 360}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // With an 8-pixel gap: on the right, 100+808+8 = 916; on the left, 1100-8-640 = 452;
        // below, 190+420+8 = 618 leaves 800-618 = 182 rows of height.
        const QRect placed = FindWindow::placeBeside(c.main, size, QSize(320, 180), c.screen);
        // On the 1280 screen the room on either side is 236-8 = 228, under the 320 minimum, so the
        // window goes below or above, keeping the main window's x.
        EXPECT_EQ(placed, c.placed) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        // When the main window fills the screen, the window is narrowed to 320 and set at the
        // right edge, 1024-320 = 704, still wholly on the screen.
        EXPECT_TRUE(c.screen.contains(placed));
    }
}
