/*
 * Drives the main window through its fixture against a fake store, clock and prompt recorder, and
 * checks what reaches the screen and the store. Most tests fill the store before start(), since
 * Form_Load reads the category tree and the first category's tasks. Closing the window writes the
 * tree back, and updateRegistry writes the selected category's rows. Stored task lists follow each
 * of the first five fields with "My_Separatora12" and end each record with "My_Separatora08", as
 * the expected strings show. A final group opens the real prompt boxes to check their height
 * against the screen.
 */
#include <QMessageBox>
#include <QScreen>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/controls/MousePointer.h"
#include "ui/controls/PushButton.h"
#include "tests/ui/Widgets.h"

using namespace brindlemark;

namespace {

// Each node is text, key and parent key, each followed by ";", and the node ends with "^"; a
// top-level node leaves its parent key empty. The highest key number here is 7, which is why the
// next node id is expected to be 8. Late is stored last but belongs under Work, so stored order
// and display order differ.
const std::string DeepTree =
    "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^Calls;2_Sublist_4;1_Root_1^"
    "Urgent;3_Sublist_5;2_Sublist_4^Garden;2_Sublist_6;1_Root_2^Late;2_Sublist_7;1_Root_1^";

// One stored record built from the editor's fields, so tests can join several with + to store a
// list of many tasks.
std::string task(const std::string& text, const std::string& due = "", const std::string& notes = "")
{
    return taskList({editorTask(text, due, notes)});
}

}  // namespace

TEST_F(Form1Test, FirstStartBuildsTheDefaultCategoriesAndStoresThemAtClosing)
{
    // With no stored tree, start builds Work, Home and Other, selects the first and uses node ids
    // 1 to 3, so the next is 4.
    Form1& f = start();
    EXPECT_EQ(f.windowTitle(), "Brindlemark");
    EXPECT_EQ(nodes(), (QStringList{"Work|1_Root_1|", "Home|1_Root_2|", "Other|1_Root_3|"}));
    EXPECT_EQ(TreeView::text(tvFolders(f)->selectedItem()), "Work");
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");
    EXPECT_EQ(ListView1(f)->count(), 0);
    EXPECT_EQ(f.nextNodeId().value(), 4);
    EXPECT_TRUE(world.prompts.reports.empty());

    // The tree is only written when the window closes, so the stored value is checked after
    // closeWindow.
    closeWindow();
    EXPECT_EQ(world.stored("Tree Nodes"), "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^");
}

TEST_F(Form1Test, ColumnsAndLayoutAreAsShipped)
{
    Form1& f = start();
    EXPECT_EQ(f.size(), QSize(808, 386));
    const TaskListModel& model = ListView1(f)->rows();
    const QStringList headers{"Task", "Priority", "Type", "Due Date", "Notes", "Done"};
    // The last two columns, Notes and Done, are kept one pixel wide.
    const int widths[] = {147, 80, 80, 80, 1, 1};
    ASSERT_EQ(model.columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
        EXPECT_EQ(ListView1(f)->columnWidth(c), widths[c]) << c;
    }
    struct Placed {
        const char* name;
        QRect geometry;
        QString caption;
    };
    const Placed placed[] = {
        {"tvFolders", {8, 30, 264, 250}, {}},
        {"ListView1", {280, 30, 456, 169}, {}},
        {"PushButton5", {743, 30, 57, 80}, "Move Up"},
        {"PushButton6", {743, 118, 57, 80}, "Move Down"},
        {"PushButton8", {280, 205, 256, 27}, "Add Task"},
        {"PushButton1", {544, 205, 256, 27}, "Edit Task"},
        {"PushButton9", {280, 239, 256, 27}, "Delete  Task"},
        {"PushButton7", {544, 239, 256, 27}, "Clear All Tasks"},
        {"Text1", {279, 289, 521, 91}, {}},
        {"PushButton2", {8, 288, 264, 27}, "Add To Do Category"},
        {"PushButton3", {8, 320, 264, 27}, "Add To Do Subcategory"},
        {"PushButton4", {8, 352, 264, 27}, "Delete Selected Category (or Sub)"},
    };
    for (const Placed& p : placed) {
        auto* widget = f.findChild<QWidget*>(p.name);
        ASSERT_TRUE(widget) << p.name;
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
        // Only buttons carry a caption; the tree, list and scratch pad are checked for geometry
        // alone.
        if (auto* button = qobject_cast<PushButton*>(widget)) {
            EXPECT_EQ(button->text(), p.caption) << p.name;
        }
    }
    EXPECT_EQ(f.findChild<QLabel*>("Label3")->text(), "Categories:");
    EXPECT_EQ(f.findChild<QLabel*>("Label2")->text(), "Temporary Scratch Pad:");

    // Tab order: list, tree, scratch pad, then the buttons in their order.
    QWidget* expected[] = {ListView1(f), tvFolders(f), Text1(f), PushButton8(f), PushButton1(f), PushButton9(f),
        PushButton2(f), PushButton3(f), PushButton4(f), PushButton5(f), PushButton6(f), PushButton7(f)};
    // Steps along the focus chain past any widget whose focus policy lacks Qt::TabFocus, so each
    // expected widget is compared with the next real tab stop.
    const auto nextTabStop = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // Starts at 1 so each pair compares a widget with the one before it; the wrap from the last
    // widget back to the first is not checked.
    for (std::size_t i = 1; i < std::size(expected); ++i)
        EXPECT_EQ(nextTabStop(expected[i - 1]), expected[i]) << expected[i]->objectName().toStdString();
}

TEST_F(Form1Test, AStoredTreeComesBackWithItsOrderNestingAndFirstCategoryListed)
{
    // The tree and Work's tasks are stored before start(), since loading reads both.
    world.store.SaveSetting("Tree Nodes", DeepTree);
    world.store.SaveSetting("1_Root_1", task("Ring the bank"));
    Form1& f = start();

    EXPECT_EQ(nodes(), (QStringList{"Work|1_Root_1|", "Home|1_Root_2|", "Other|1_Root_3|",
                           "Calls|2_Sublist_4|1_Root_1", "Urgent|3_Sublist_5|2_Sublist_4",
                           "Garden|2_Sublist_6|1_Root_2", "Late|2_Sublist_7|1_Root_1"}));
    // Display order differs: Late sits under Work, above Home.
    EXPECT_EQ(tvFolders(f)->topLevelItem(0)->child(1)->text(0), "Late");
    const auto* deep = tvFolders(f)->find("3_Sublist_5");
    // A node two levels down has both ancestors expanded, so the deepest stored branch is open
    // after loading.
    EXPECT_TRUE(deep->parent()->isExpanded() && deep->parent()->parent()->isExpanded());
    EXPECT_EQ(f.nextNodeId().value(), 8);
    EXPECT_EQ(TreeView::text(tvFolders(f)->selectedItem()), "Work");
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");
    ASSERT_EQ(ListView1(f)->count(), 1);
    EXPECT_EQ(ListView1(f)->rows().text(1), "Ring the bank");

    closeWindow();
    // Closing writes the tree back byte for byte, keeping the stored order rather than the display
    // order.
    EXPECT_EQ(world.stored("Tree Nodes"), DeepTree);
}

TEST_F(Form1Test, AFirstCategoryOtherThanWorkIsNamedAndListed)
{
    // Errands comes first in the stored list with key number 7, so it is selected and listed, and
    // the next id is 8 even though Work's key has 2.
    world.store.SaveSetting("Tree Nodes", "Errands;1_Root_7;^Work;1_Root_2;^");
    world.store.SaveSetting("1_Root_7", task("Post office") + task("Chemist"));
    Form1& f = start();
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Errands]");
    EXPECT_EQ(ListView1(f)->count(), 2);
    EXPECT_EQ(f.nextNodeId().value(), 8);
}

TEST_F(Form1Test, AnEmptyStoredTreeStaysEmpty)
{
    // An empty stored value differs from an absent one: no default categories are built, and
    // closing writes the empty tree back.
    world.store.SaveSetting("Tree Nodes", "");
    Form1& f = start();
    EXPECT_EQ(tvFolders(f)->count(), 0);
    EXPECT_EQ(tvFolders(f)->selectedItem(), nullptr);
    // With no category the label still shows the Work caption, and node ids start at 1.
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");
    EXPECT_EQ(f.nextNodeId().value(), 1);
    closeWindow();
    EXPECT_EQ(world.stored("Tree Nodes"), "");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(Form1Test, TasksLeftUnderTheFirstDefaultCategoryAreListedNotHidden)
{
    // A first run that ended before closing stored tasks but no tree.
    world.store.SaveSetting("1_Root_1", task("Survivor"));
    // There is no "Tree Nodes" key, so the defaults are built and Work's key 1_Root_1 matches the
    // stored tasks.
    Form1& f = start();
    ASSERT_EQ(ListView1(f)->count(), 1);
    // Writing back straight after loading keeps the survivor, so the listed rows are what
    // updateRegistry stores.
    f.updateRegistry();
    EXPECT_EQ(world.stored("1_Root_1"), task("Survivor"));
}

TEST_F(Form1Test, AnUnbuildableTreeIsBuiltAsFarAsPossibleAndTheOriginalKept)
{
    // Lost names a parent, 1_Root_9, that is not in the tree; "NoKey" has no key; "Work twice"
    // repeats 1_Root_1; Big has a key number far above the rest.
    const std::string broken = "Work;1_Root_1;^Lost;2_Sublist_2;1_Root_9^NoKey^Work twice;1_Root_1;^Big;1_Root_99999;^";
    world.store.SaveSetting("Tree Nodes", broken);
    Form1& f = start();

    // Lost is kept at the top level with no parent, the keyless and duplicate nodes are dropped,
    // and Big is kept.
    EXPECT_EQ(nodes(), (QStringList{"Work|1_Root_1|", "Lost|2_Sublist_2|", "Big|1_Root_99999|"}));
    // The next id follows Lost's 2, not Big's 99999.
    EXPECT_EQ(f.nextNodeId().value(), 3);
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.contains("Tree Nodes Backup"));
    // One message names the backup key, and the unbuildable value is saved under it unchanged.
    EXPECT_EQ(world.stored("Tree Nodes Backup"), broken);

    closeWindow();
    // Closing stores the rebuilt tree, with Lost's missing parent key now empty.
    EXPECT_EQ(world.stored("Tree Nodes"), "Work;1_Root_1;^Lost;2_Sublist_2;^Big;1_Root_99999;^");
    EXPECT_EQ(world.stored("Tree Nodes Backup"), broken);

    // A later, different bad tree never replaces the first copy.
    world.store.SaveSetting("Tree Nodes", "Only text^");
    start();
    EXPECT_EQ(world.stored("Tree Nodes Backup"), broken);
    EXPECT_EQ(world.stored("Tree Nodes Backup 2"), "Only text^");
}

TEST_F(Form1Test, AStoreThatCannotBeReadLeavesTheStoredTreeAlone)
{
    world.store.SaveSetting("Tree Nodes", DeepTree);
    // Reads fail, so loading shows one message and builds no tree, not even the defaults.
    world.store.failReads = true;
    Form1& f = start();
    EXPECT_EQ(tvFolders(f)->count(), 0);
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    world.store.failReads = false;
    // Writes work again at closing, yet the stored tree stays as it was: the empty tree from a
    // failed read is not written over it.
    closeWindow();
    EXPECT_EQ(world.stored("Tree Nodes"), DeepTree);
}

TEST_F(Form1Test, UpdateRegistryThenListTaskGivesBackTheSameRows)
{
    start();
    // These rows must survive the round trip: CR LF inside notes, leading and trailing blanks,
    // empty cells and non-ASCII text.
    const std::vector<QStringList> written = {
        {"Pay rent", "Highest", "Personal", "12/1/2026", "before\r\nthe 5th", "Done"},
        {"  blanks kept  ", "Low", "", "", "", ""},
        {"Ünïcode ✓", "Lowest", "Idea", "1/5/2027", "", ""},
    };
    TaskListModel& model = ListView1(*form)->rows();
    // Rows go into the model directly, then updateRegistry writes them under the selected
    // category, Work.
    for (const QStringList& row : written) {
        const int i = model.append(row[0]);
        for (int cell = 1; cell < 6; ++cell)
            model.setSubItem(i, cell, row[cell]);
    }
    form->updateRegistry();
    // Each of the first five fields is followed by the field separator, and every record, even one
    // of mostly empty cells, ends with the record separator.
    EXPECT_EQ(world.stored("1_Root_1"),
        "Pay rentMy_Separatora12HighestMy_Separatora12PersonalMy_Separatora1212/1/2026My_Separatora12before\r\nthe 5th"
        "My_Separatora12DoneMy_Separatora08"
        "  blanks kept  My_Separatora12LowMy_Separatora12My_Separatora12My_Separatora12My_Separatora12My_Separatora08"
        "Ünïcode ✓My_Separatora12LowestMy_Separatora12IdeaMy_Separatora121/5/2027My_Separatora12My_Separatora12"
        "My_Separatora08");
    // The list is cleared so listTask must rebuild every row from the stored value alone.
    ListView1(*form)->clear();
    form->listTask();
    EXPECT_EQ(rows(), written);

    model.clear();
    form->updateRegistry();
    EXPECT_EQ(world.stored("1_Root_1"), "");  // stored empty, not removed
}

TEST_F(Form1Test, ListingReadsWhatTheFormatAllows)
{
    struct Case {
        const char* name;
        std::string value;
        std::vector<QStringList> rows;
    };
    const QStringList a{"a", "High", "Work", "", "n", ""};
    const QStringList b{"b", "Low", "Idea", "", "", "Done"};
    // recA's sixth field is empty, so its text stops right after the fifth field separator; recB's
    // sixth field is Done.
    const std::string recA = "aMy_Separatora12HighMy_Separatora12WorkMy_Separatora12My_Separatora12nMy_Separatora12";
    const std::string recB = "bMy_Separatora12LowMy_Separatora12IdeaMy_Separatora12My_Separatora12My_Separatora12Done";
    // Each case stores a value under Home's key and expects these rows when Home is listed.
    const Case cases[] = {
        {"empty value", "", {}},
        {"last record without its closing separator", recA + "My_Separatora08" + recB, {a, b}},
        {"empty records between separators are skipped", recA + "My_Separatora08My_Separatora08My_Separatora08" + recB
                + "My_Separatora08", {a, b}},
        {"fields past the sixth are ignored", recB + "My_Separatora12extraMy_Separatora08", {b}},
    };
    start();
    for (const Case& c : cases) {
        world.store.SaveSetting("1_Root_2", c.value);
        // The click and the selection both target Home, so the listing reads Home's key in each
        // case.
        form->tvFolders_NodeClick(tvFolders(*form)->find("1_Root_2"));
        select("1_Root_2");
        form->listTask();
        EXPECT_EQ(rows(), c.rows) << c.name;
    }
    // An absent key lists nothing, like an empty value.
    select("1_Root_3");
    form->listTask();
    EXPECT_EQ(ListView1(*form)->count(), 0);
    // None of these values counts as a fault, so no error report is shown.
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(Form1Test, ACommandWritesTheRowsItDidNotChangeExactlyAsStored)
{
    // GIVEN records with an empty one between them and a field past the sixth
    const std::string sep = "My_Separatora08";
    const std::string recA = "aMy_Separatora12HighMy_Separatora12WorkMy_Separatora12My_Separatora12nMy_Separatora12";
    const std::string recB = "bMy_Separatora12LowMy_Separatora12IdeaMy_Separatora12My_Separatora12My_Separatora12Done";
    const std::string recC = recA + "My_Separatora12seventh";
    const std::string recD = recB + "My_Separatora12";
    // An empty record lies between recA and recB; recC has a seventh field, and recD has a field
    // separator after its sixth field.
    world.store.SaveSetting("1_Root_1", recA + sep + sep + recB + sep + recC + sep + recD + sep);
    start();
    // WHEN the second row is deleted
    ListView1(*form)->select(2);
    form->PushButton9_Click();
    // THEN the others go back byte for byte, the empty record dropped
    EXPECT_EQ(world.stored("1_Root_1"), recA + sep + recC + sep + recD + sep);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(Form1Test, DueDatesBeforeTodayAreRed)
{
    // At the last second of the day a task due today must still be black, so due dates are
    // compared by day, not by time.
    world.clock.current = QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59));
    world.store.SaveSetting("1_Root_1", task("yesterday", "12/9/2026") + task("today", "12/10/2026")
            + task("tomorrow", "12/11/2026") + task("none") + task("not a date", "soon")
            + task("next year", "1/5/2027") + task("old short year", "1/5/27"));
    Form1& f = start();
    const TaskListModel& model = ListView1(f)->rows();
    ASSERT_EQ(model.count(), 7);
    // Only a date before today is red; today and later are black.
    EXPECT_EQ(model.dueDateColor(1), QColor(Qt::red));
    EXPECT_EQ(model.dueDateColor(2), QColor(Qt::black));
    EXPECT_EQ(model.dueDateColor(3), QColor(Qt::black));
    // A row with no due date, or with one that does not read as a date, gets no colour at all.
    EXPECT_FALSE(model.dueDateColor(4).isValid());
    EXPECT_FALSE(model.dueDateColor(5).isValid());
    EXPECT_EQ(model.dueDateColor(6), QColor(Qt::black));
    // A two-digit year is not read as a date long past, so it stays black.
    EXPECT_EQ(model.dueDateColor(7), QColor(Qt::black));
}

TEST_F(Form1Test, AShortRecordReportsEachFailingStatementOnceAndLaterRecordsStillList)
{
    // The first record has only two fields, so reading its other fields fails; the second record
    // is complete.
    world.store.SaveSetting("1_Root_1",
        "shortMy_Separatora12HighMy_Separatora08" + task("after", "", "kept"));
    Form1& f = start();

    // One box for the listing, naming every statement that failed.
    ASSERT_EQ(world.prompts.reports.size(), 1u);
    // Each failing statement of the listing appears once in that single box.
    EXPECT_EQ(reportedLines(world.prompts.reports, "listTask"), (std::vector<int>{116, 118, 120, 122, 124, 128, 130}));
    // A due date that could not be read is the type mismatch, never the
    // text of a C++ exception.
    EXPECT_TRUE(world.prompts.reports[0].contains("Type mismatch")) << world.prompts.reports[0].toStdString();
    EXPECT_FALSE(world.prompts.reports[0].contains("optional"));
    // The short record still becomes a row holding the fields it had, and the record after it is
    // listed in full.
    ASSERT_EQ(ListView1(f)->count(), 2);
    EXPECT_EQ(ListView1(f)->rows().text(1), "short");
    EXPECT_EQ(ListView1(f)->rows().subItem(1, 1), "High");
    EXPECT_EQ(ListView1(f)->rows().subItem(2, 4), "kept");
}

TEST_F(Form1Test, FiftyShortRecordsGiveOneReport)
{
    std::string value;
    // 50 records of one field each; with eight statements failing per record that makes 400
    // failures.
    for (int i = 0; i < 50; ++i)
        value += "only a task textMy_Separatora08";
    world.store.SaveSetting("1_Root_1", value);
    Form1& f = start();
    ASSERT_EQ(world.prompts.reports.size(), 1u);
    EXPECT_EQ(ListView1(f)->count(), 50);
    // Eight statements fail for each record; the box lists the first twenty
    // and counts the rest.
    EXPECT_EQ(reportedLines(world.prompts.reports, "listTask").size(), MostFailuresListed);
    // Of the 400 failures, twenty are listed and the remaining 380 are counted in the closing
    // line.
    EXPECT_TRUE(world.prompts.reports[0].contains("... and 380 more failed statements, not listed here."))
        << world.prompts.reports[0].toStdString();
}

// The real boxes, as the user meets them: OK is always on the screen.
TEST(PromptBoxes, ABoxOfManyOrOverlongLinesIsNoTallerThanTheScreen)
{
    // 400 two-line entries would make a box far taller than a screen if shown at full length.
    QString many;
    for (int i = 1; i <= 400; ++i)
        many += QStringLiteral("Subscript out of range\r\nin Pelloran11/7/2013.Form1.listTask at line %1\r\n").arg(i);
    many += QStringLiteral("\rPlease email screenshot of this message to support");
    // One line of over 400,000 characters with only two spaces in it, a line too long to wrap
    // within the screen.
    const QString overlong = QString(200000, QLatin1Char('x')) + QStringLiteral(" y ") + QString(200000, QLatin1Char('z'))
        + QStringLiteral("\n\nPlease email screenshot of this message to support");
    const struct {
        const char* name;
        QString text;
    } texts[] = {{"many lines", many}, {"one overlong line", overlong}};
    for (const auto& c : texts) {
        SCOPED_TRACE(c.name);
        QtPrompts prompts;
        // The same text goes through each of the three box kinds the prompts offer: an error
        // report, a plain message and a two-button question.
        const std::function<void(QtPrompts&)> shows[] = {
            [&](QtPrompts& p) { p.errorReport(c.text); },
            [&](QtPrompts& p) { p.message(QStringLiteral("Brindlemark"), c.text); },
            [&](QtPrompts& p) { p.ask(QStringLiteral("Brindlemark"), c.text, QStringLiteral("Cancel"), QStringLiteral("Import")); },
        };
        for (const auto& show : shows) {
            int height = 0;
            int room = 0;
            QString shown;
            // The handler is set before the box is shown because a modal box blocks until it is
            // closed; it measures the box and then closes it so show returns.
            whenModal([&](QWidget* box) {
                height = box->frameGeometry().height();
                room = box->screen()->availableGeometry().height();
                shown = static_cast<QMessageBox*>(box)->text();
                box->close();
            });
            show(prompts);
            EXPECT_GT(height, 0);
            // The whole frame must fit the screen's available height, so the buttons stay
            // reachable.
            EXPECT_LE(height, room);
            // What the box asks or requests stays at its end.
            EXPECT_TRUE(shown.endsWith(QStringLiteral("Please email screenshot of this message to support")))
                << shown.right(200).toStdString();
        }
    }
}

TEST_F(Form1Test, UpdateRegistryWithoutASelectedCategoryReportsLine108AndStoresNothing)
{
    // With an empty tree there is no selected category for updateRegistry to write under.
    world.store.SaveSetting("Tree Nodes", "");
    Form1& f = start();
    // A row added by hand gives updateRegistry something to store.
    ListView1(f)->add("orphan row");
    f.updateRegistry();
    ASSERT_EQ(world.prompts.reports.size(), 1u);
    // The report holds the error text, then a line naming the failing statement, which ends with
    // two CRs and the request for a screenshot.
    const QStringList lines = world.prompts.reports[0].split("\r\n");
    ASSERT_EQ(lines.size(), 2) << world.prompts.reports[0].toStdString();
    EXPECT_EQ(lines[1].section('\r', 0, 0), "in Pelloran11/7/2013.Form1.updateRegistry at line 108");
    EXPECT_TRUE(lines[1].endsWith("at line 108\r\rPlease email screenshot of this message to support@tallowick.com"));
    // The row stays on screen even though nothing was stored.
    EXPECT_EQ(ListView1(f)->count(), 1);
    EXPECT_EQ(world.store.values().size(), 1u);  // only the tree
}

// A store failing for any reason (a failing disk's I/O error as much as a
// busy or full one) keeps what the window shows: told once, named in the
// title, and asked about with its reason before the window may close.
TEST_F(Form1Test, AStoreThatCannotBeWrittenKeepsTheChangeAndClosingAsksWithItsReason)
{
    Form1& f = start();
    f.show();
    // From here on every write fails.
    world.store.failWrites = true;
    form->updateRegistry();
    // A failed write is told as a plain message, not as an error report.
    EXPECT_TRUE(world.prompts.reports.empty());
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.startsWith("Your change could not be stored yet"));
    EXPECT_EQ(f.windowTitle(), "Brindlemark (changes not yet stored)");

    // The queued answer is taken by the question asked at closing.
    world.prompts.askAnswers.push_back(false);  // Quit
    closeWindow();
    ASSERT_EQ(world.prompts.questions.size(), 1u);
    // The question names the store operation that failed, so the user sees why before quitting.
    EXPECT_TRUE(world.prompts.questions[0].text.contains("could not be used: writing \"")) << world.prompts.questions[0].text.toStdString();
    EXPECT_TRUE(world.prompts.reports.empty());
    // Answering Quit lets the window close with the change still unstored.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1Test, ClickingARowShowsItsNotesInTheScratchPad)
{
    world.store.SaveSetting("1_Root_1", task("with notes", "", "line one\nline two") + task("without"));
    world.store.SaveSetting("1_Root_2", task("elsewhere", "", "other notes"));
    Form1& f = start();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    // Clicks the centre of a row's first cell; rows are counted from 1, model indexes from 0.
    const auto clickRow = [&](int row) {
        const QRect r = ListView1(f)->visualRect(ListView1(f)->rows().index(row - 1, 0));
        QTest::mouseClick(ListView1(f)->viewport(), Qt::LeftButton, {}, r.center());
    };
    clickRow(1);
    // The scratch pad shows the clicked row's notes, and a row with empty notes clears it.
    EXPECT_EQ(Text1(f)->toPlainText(), "line one\nline two");
    clickRow(2);
    EXPECT_EQ(Text1(f)->toPlainText(), "");

    // Typing in the scratch pad stores nothing and changes no row.
    Text1(f)->setPlainText("scribble");
    EXPECT_EQ(ListView1(f)->rows().subItem(2, 4), "");

    // Clicking a category names it and lists its tasks; the pad is left alone.
    auto* home = tvFolders(f)->find("1_Root_2");
    // A real mouse click on Home's item, through the tree's viewport.
    QTest::mouseClick(tvFolders(f)->viewport(), Qt::LeftButton, {}, tvFolders(f)->visualItemRect(home).center());
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Home]");
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(Text1(f)->toPlainText(), "scribble");

    // Moving to another category with the keyboard shows it as a click does,
    // so the list on screen always belongs to the selected category.
    tvFolders(f)->setFocus();
    // Up from Home reaches Work, the node above it.
    QTest::keyClick(tvFolders(f), Qt::Key_Up);
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(Form1Test, PointerIsTheHandOverButtonsAndDefaultElsewhereButNeverReplacesTheHourglass)
{
    Form1& f = start();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Sends a bare mouse-move to the widget at (5, 5), which runs its pointer handling without
    // moving a real cursor.
    const auto moveOver = [](QWidget* w) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    moveOver(PushButton8(f));
    // Custom is the style over a button; over the list or the window background it returns to
    // Default.
    EXPECT_EQ(pointer(f)->style(), MousePointer::Custom);
    moveOver(ListView1(f)->viewport());
    EXPECT_EQ(pointer(f)->style(), MousePointer::Default);
    moveOver(PushButton4(f));
    EXPECT_EQ(pointer(f)->style(), MousePointer::Custom);
    moveOver(&f);
    EXPECT_EQ(pointer(f)->style(), MousePointer::Default);

    // Set as if a long job were running; moving over a button and the list must leave it in place.
    pointer(f)->setStyle(MousePointer::Hourglass);
    moveOver(PushButton5(f));
    moveOver(ListView1(f)->viewport());
    EXPECT_EQ(pointer(f)->style(), MousePointer::Hourglass);
}
