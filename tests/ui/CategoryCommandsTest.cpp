/*
 * Drives Form1's category commands: PushButton2_Click adds a top-level category, PushButton3_Click
 * adds a subcategory under the selected node, and PushButton4_Click deletes the selected subtree.
 * Each test starts the form over a fake world, sets the text the next input prompt returns, runs a
 * command, then inspects the tree, label, list, store and reports. Keys follow the scheme
 * level_Root_id or level_Sublist_id, with one counter shared by both kinds and read back through
 * nextNodeId. The tree is stored under Tree Nodes as soon as a command changes it. A tree the
 * store refuses is held until retryPending succeeds.
 */
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/controls/PushButton.h"
#include "tests/ui/Widgets.h"

using namespace brindlemark;

namespace {

// What a first start stores at once, as closing stores it.
const std::string FirstStartTree = "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^";

// Serialises a one-task list in the stored format, for seeding a category key and comparing what
// is stored there.
std::string task(const std::string& text)
{
    return taskList({editorTask(text)});
}

}  // namespace

class CategoryCommandsTest : public Form1Test {
protected:
    QString selectedText() const
    {
        const auto* node = tvFolders(*form)->selectedItem();
        return node ? TreeView::text(node) : QString("<none>");
    }
};

// A first start holds ids 1 to 3, so the counter starts at 4 and each add takes it and moves it
// on. Garden gets 1_Root_4, then Roses, under the selected Garden, gets 2_Sublist_5 with Garden's
// key as its parent.
TEST_F(CategoryCommandsTest, AddingACategoryThenASubcategoryUsesTheKeySchemeAndStoresTheTreeAtOnce)
{
    Form1& f = start();
    ASSERT_EQ(f.nextNodeId().value(), 4);

    world.prompts.answerInput("Garden");
    f.PushButton2_Click();
    ASSERT_EQ(world.prompts.inputs.size(), 1u);
    EXPECT_EQ(world.prompts.inputs[0].prompt, "Enter Category Name:");
    EXPECT_EQ(world.prompts.inputs[0].title, "Brindlemark");
    EXPECT_EQ(world.prompts.inputs[0].defaultText, "");
    // Each nodes() entry is text|key|parent key, with an empty parent for a top-level node.
    EXPECT_EQ(nodes().last(), "Garden|1_Root_4|");
    EXPECT_EQ(f.nextNodeId().value(), 5);
    EXPECT_EQ(selectedText(), "Garden");
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Garden]");
    // The tree is stored when the command ends, not at closing: name;key;parent^ for each node in
    // tree order.
    EXPECT_EQ(world.stored("Tree Nodes"), "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^Garden;1_Root_4;^");

    world.prompts.answerInput("Roses");
    f.PushButton3_Click();
    EXPECT_EQ(world.prompts.inputs.back().prompt, "Enter Subcategory Name:");
    EXPECT_EQ(world.prompts.inputs.back().title, "Brindlemark");
    EXPECT_EQ(nodes().last(), "Roses|2_Sublist_5|1_Root_4");
    EXPECT_EQ(f.nextNodeId().value(), 6);
    EXPECT_EQ(selectedText(), "Roses");
    // The new subcategory is selected, so its parent is opened to show it.
    EXPECT_TRUE(tvFolders(f)->find("1_Root_4")->isExpanded());
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Roses]");
    EXPECT_EQ(world.stored("Tree Nodes"),
        "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^Garden;1_Root_4;^Roses;2_Sublist_5;1_Root_4^");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(CategoryCommandsTest, ASubcategoryIsOneLevelBelowItsParentWhateverTheDepth)
{
    world.store.SaveSetting("Tree Nodes",
        "Work;1_Root_1;^Calls;2_Sublist_4;1_Root_1^Urgent;3_Sublist_7;2_Sublist_4^");
    Form1& f = start();
    select("3_Sublist_7");
    world.prompts.answerInput("Today");
    f.PushButton3_Click();
    // The level is one more than the parent's, 3 to 4, and the id is one past the highest id in
    // use, 7 to 8.
    EXPECT_EQ(nodes().last(), "Today|4_Sublist_8|3_Sublist_7");

    // The level is read from the parent's key, not counted in the tree.
    world.store.SaveSetting("Tree Nodes", "Odd;7_Root_2;^");
    // Starting again reads the newly stored tree and recomputes the counter from it.
    start();
    world.prompts.answerInput("Below");
    form->PushButton3_Click();
    // Level 7 in the parent's key gives 8, and the only id in use, 2, gives the next id 3.
    EXPECT_EQ(nodes().last(), "Below|8_Sublist_3|7_Root_2");
}

// The categories a first start shows are stored at once, so an import
// before the window ever closes adds to them rather than writing a tree
// without them.
TEST_F(CategoryCommandsTest, AFirstStartStoresItsCategoriesAtOnceAndAnImportAddsToThem)
{
    Form1& f = start();
    // With nothing stored, the three default categories are written at once.
    EXPECT_EQ(world.stored("Tree Nodes"), FirstStartTree);

    QTemporaryDir folder;
    f.importFile(fileHolding(folder, "plans.csv",
        "Category,Task,Priority,Type,Due Date,Notes,Done\r\nProjects,Plan the shed,Medium,General,,,\r\n"));
    // The imported category takes the next id, 4, and is appended after the defaults.
    EXPECT_EQ(world.stored("Tree Nodes"), FirstStartTree + "Projects;1_Root_4;^");
    EXPECT_EQ(nodes(), (QStringList{"Work|1_Root_1|", "Home|1_Root_2|", "Other|1_Root_3|", "Projects|1_Root_4|"}));
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(CategoryCommandsTest, CancelEmptyOrBlankNamesChangeNothingAndShowNothing)
{
    Form1& f = start();
    // Empty and whitespace-only answers are both dropped. The prompt is still shown for each
    // answer, but nothing else changes.
    for (const QString answer : {"", "   ", " \t "}) {
        for (PushButton* button : {PushButton2(f), PushButton3(f)}) {
            world.prompts.answerInput(answer);
            button->click();
            EXPECT_EQ(tvFolders(f)->count(), 3) << answer.toStdString();
            EXPECT_EQ(f.nextNodeId().value(), 4);
            EXPECT_EQ(selectedText(), "Work");
            EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");
        }
    }
    // Three answers times two buttons make six prompts.
    EXPECT_EQ(world.prompts.inputs.size(), 6u);
    EXPECT_TRUE(world.prompts.reports.empty());
    EXPECT_TRUE(world.prompts.messages.empty());
    EXPECT_EQ(world.stored("Tree Nodes"), FirstStartTree);
}

TEST_F(CategoryCommandsTest, SurroundingBlanksAreKeptInTheNameTheLabelAndTheStore)
{
    Form1& f = start();
    // Only a blank name is refused. Blanks around a name are kept untrimmed in every place it
    // appears.
    world.prompts.answerInput("  Garden  ");
    f.PushButton2_Click();
    EXPECT_EQ(selectedText(), "  Garden  ");
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [  Garden  ]");
    // Closing stores the tree again, so the untrimmed name must survive that step too.
    closeWindow();
    EXPECT_EQ(world.stored("Tree Nodes"),
        "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^  Garden  ;1_Root_4;^");
}

TEST_F(CategoryCommandsTest, NamesWithTheStoredTreesSeparatorsAreRefusedWithAMessage)
{
    Form1& f = start();
    // Semicolon and caret split the stored tree into fields and records, so both commands refuse
    // them with a message rather than a report.
    for (const QString name : {"Work;Home", "Up^Down", ";", "^"}) {
        for (PushButton* button : {PushButton2(f), PushButton3(f)}) {
            // Cleared every round so the count covers only this click's message.
            world.prompts.messages.clear();
            world.prompts.answerInput(name);
            button->click();
            ASSERT_EQ(world.prompts.messages.size(), 1u) << name.toStdString();
            EXPECT_EQ(world.prompts.messages[0].title, "Brindlemark");
            EXPECT_TRUE(world.prompts.messages[0].text.contains("must not contain \";\" or \"^\""));
            EXPECT_EQ(tvFolders(f)->count(), 3);
            EXPECT_EQ(f.nextNodeId().value(), 4);
            EXPECT_EQ(selectedText(), "Work");
        }
    }
    EXPECT_TRUE(world.prompts.reports.empty());
    EXPECT_EQ(world.stored("Tree Nodes"), FirstStartTree);
}

TEST_F(CategoryCommandsTest, SubcategoryWithoutCategoriesOrWithoutSelectionAsksNothing)
{
    // An empty stored tree leaves no node to put a subcategory under, so no prompt is shown.
    world.store.SaveSetting("Tree Nodes", "");
    Form1& f = start();
    f.PushButton3_Click();
    EXPECT_TRUE(world.prompts.inputs.empty());

    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    start();
    // A category without a selection also has no parent to use.
    tvFolders(*form)->clearSelection();
    form->PushButton3_Click();
    EXPECT_TRUE(world.prompts.inputs.empty());
    EXPECT_EQ(tvFolders(*form)->count(), 1);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(CategoryCommandsTest, ANewCategoryListsItsOwnTasksNotThoseOfThePreviousOne)
{
    world.store.SaveSetting("1_Root_1", task("Ring the bank"));
    Form1& f = start();
    ASSERT_EQ(ListView1(f)->count(), 1);

    world.prompts.answerInput("Garden");
    f.PushButton2_Click();
    // The new category is selected, so the list shows its own key's tasks, which are none.
    EXPECT_EQ(ListView1(f)->count(), 0);
    // A task command now stores under the new key and leaves Work's tasks alone.
    ListView1(f)->add("Mow");
    // updateRegistry stores the rows on show under the selected category's key, here 1_Root_4.
    f.updateRegistry();
    EXPECT_EQ(world.stored("1_Root_1"), task("Ring the bank"));
    EXPECT_NE(world.stored("1_Root_4"), "<absent>");

    select("1_Root_1");
    // Work is clicked so its task is listed again before the subcategory is added. The subcategory
    // must then list nothing.
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_1"));
    world.prompts.answerInput("Calls");
    f.PushButton3_Click();
    EXPECT_EQ(ListView1(f)->count(), 0);
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Calls]");
}

TEST_F(CategoryCommandsTest, DeletingRemovesTheWholeSubtreeStoresTheTreeAndListsWhatIsSelectedThen)
{
    world.store.SaveSetting("Tree Nodes",
        "Work;1_Root_1;^Home;1_Root_2;^Calls;2_Sublist_4;1_Root_1^Urgent;3_Sublist_5;2_Sublist_4^");
    world.store.SaveSetting("1_Root_1", task("Ring the bank"));
    world.store.SaveSetting("1_Root_2", task("Paint the fence"));
    Form1& f = start();
    select("1_Root_1");

    // Calls and Urgent descend from Work, so deleting Work removes all three.
    f.PushButton4_Click();
    EXPECT_EQ(nodes(), (QStringList{"Home|1_Root_2|"}));
    EXPECT_EQ(world.stored("Tree Nodes"), "Home;1_Root_2;^");
    // Nothing stored is deleted.
    EXPECT_EQ(world.stored("1_Root_1"), task("Ring the bank"));
    // The tree selects a neighbour; the label and the list follow it.
    EXPECT_EQ(selectedText(), "Home");
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Home]");
    ASSERT_EQ(ListView1(f)->count(), 1);
    EXPECT_EQ(ListView1(f)->rows().text(1), "Paint the fence");

    select("1_Root_2");
    f.PushButton4_Click();
    // Deleting the last category leaves an empty label bracket and an empty list, and stores an
    // empty tree.
    EXPECT_EQ(tvFolders(f)->count(), 0);
    EXPECT_EQ(Label1(f)->text(), "Task(s) for []");
    EXPECT_EQ(ListView1(f)->count(), 0);
    EXPECT_EQ(world.stored("Tree Nodes"), "");

    // Nothing left to delete: nothing happens.
    f.PushButton4_Click();
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(CategoryCommandsTest, DeletingWithNothingSelectedReportsLine108AndRemovesNothing)
{
    Form1& f = start();
    tvFolders(f)->clearSelection();
    f.PushButton4_Click();
    // The delete fails once, reported as 108 under PushButton4_Click, and the tree keeps its three
    // nodes.
    EXPECT_EQ(reportedLines(world.prompts.reports, "PushButton4_Click"), (std::vector<int>{108}));
    EXPECT_EQ(tvFolders(f)->count(), 3);
}

TEST_F(CategoryCommandsTest, AtTheLastIdTheCounterOverflowsAndARepeatedKeyIsReportedStepByStep)
{
    world.store.SaveSetting("Tree Nodes", "Big;1_Root_32766;^");
    Form1& f = start();
    // 32767 is the largest 16-bit signed value, so the node added next uses the last id the
    // counter can hold.
    ASSERT_EQ(f.nextNodeId().value(), 32767);

    world.prompts.answerInput("Last");
    // The node takes 32767, but moving the counter past it overflows. The report starts with
    // Overflow and the counter stays at 32767.
    f.PushButton2_Click();
    EXPECT_EQ(nodes().last(), "Last|1_Root_32767|");
    EXPECT_EQ(reportedLines(world.prompts.reports, "PushButton2_Click"), (std::vector<int>{108}));
    EXPECT_TRUE(world.prompts.reports[0].startsWith("Overflow"));
    EXPECT_EQ(f.nextNodeId().value(), 32767);
    EXPECT_EQ(selectedText(), "Last");

    world.prompts.reports.clear();
    const std::string treeBefore = world.stored("Tree Nodes");
    ListView1(f)->add("moved, not yet stored");
    world.prompts.answerInput("One more");
    // The counter still gives 32767, so this add repeats key 1_Root_32767. It is reported at four
    // steps and no node is made.
    f.PushButton2_Click();
    EXPECT_EQ(tvFolders(f)->count(), 2);
    // No node was made: the rows on show and the stored tree are left alone.
    EXPECT_EQ(ListView1(f)->count(), 1);
    EXPECT_EQ(world.stored("Tree Nodes"), treeBefore);
    EXPECT_EQ(reportedLines(world.prompts.reports, "PushButton2_Click"), (std::vector<int>{106, 108, 110, 112}));
    EXPECT_EQ(selectedText(), "Last");

    world.prompts.reports.clear();
    world.prompts.answerInput("Sub");
    f.PushButton3_Click();
    // A subcategory may reuse id 32767 because its level and Sublist make its key new. Moving the
    // counter is still reported as 114.
    EXPECT_EQ(nodes().last(), "Sub|2_Sublist_32767|1_Root_32767");
    EXPECT_EQ(reportedLines(world.prompts.reports, "PushButton3_Click"), (std::vector<int>{114}));

    world.prompts.reports.clear();
    world.prompts.answerInput("Sub again");
    select("1_Root_32767");
    f.PushButton3_Click();
    // The same subcategory key is now repeated, so five steps are reported and the tree keeps
    // three nodes.
    EXPECT_EQ(reportedLines(world.prompts.reports, "PushButton3_Click"), (std::vector<int>{112, 114, 116, 118, 120}));
    EXPECT_EQ(tvFolders(f)->count(), 3);
}

TEST_F(CategoryCommandsTest, ANewCategoryNeverTakesAKeyThatStillHoldsStoredTasks)
{
    // Garden (id 4) was removed in an earlier run; its tasks stay stored.
    world.store.SaveSetting("1_Root_4", task("Old tasks"));
    world.store.SaveSetting("1_Root_5", "");
    Form1& f = start();
    // Stored task keys do not move the counter; only the tree's ids do.
    ASSERT_EQ(f.nextNodeId().value(), 4);

    world.prompts.answerInput("Fresh");
    f.PushButton2_Click();
    // 1_Root_4 holds tasks, and 1_Root_5 exists although it is empty, so both are passed over and
    // the category takes id 6.
    EXPECT_EQ(nodes().last(), "Fresh|1_Root_6|");
    EXPECT_EQ(f.nextNodeId().value(), 7);
    EXPECT_EQ(ListView1(f)->count(), 0);
    EXPECT_EQ(world.stored("1_Root_4"), task("Old tasks"));

    // Only the exact key counts: a subcategory may take an id whose root key is used.
    world.store.SaveSetting("2_Sublist_8", task("Older still"));
    world.store.SaveSetting("1_Root_7", task("Unrelated"));
    world.prompts.answerInput("Sub");
    f.PushButton3_Click();
    // 2_Sublist_7 is free even though 1_Root_7 holds tasks. The counter then reaches 8, whose
    // 2_Sublist_8 is taken, so the next subcategory gets 9.
    EXPECT_EQ(nodes().last(), "Sub|2_Sublist_7|1_Root_6");
    world.prompts.answerInput("Sub two");
    select("1_Root_6");
    f.PushButton3_Click();
    EXPECT_EQ(nodes().last(), "Sub two|2_Sublist_9|1_Root_6");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(CategoryCommandsTest, CategoriesAddedInARunSurviveAnAbnormalEnd)
{
    Form1& f = start();
    world.prompts.answerInput("Garden");
    f.PushButton2_Click();
    world.prompts.answerInput("Roses");
    f.PushButton3_Click();
    // Dropping the form skips closing, so only what each command stored itself remains.
    form.reset();  // the program is killed: no closing step

    start();
    EXPECT_EQ(nodes(), (QStringList{"Work|1_Root_1|", "Home|1_Root_2|", "Other|1_Root_3|", "Garden|1_Root_4|",
                           "Roses|2_Sublist_5|1_Root_4"}));
    // The counter is rebuilt from the stored ids: the highest is 5, so the next is 6.
    EXPECT_EQ(form->nextNodeId().value(), 6);
}

// A category command whose tree cannot be stored: the tree's writer is
// numbered on from the command's own statements, so the report names the
// command and the statement that failed.
struct StoreFailureCase {
    // Also names each instantiated test.
    const char* procedure;
    void (Form1::*command)();
    // Nodes on screen after the refused store.
    QStringList nodesAfter;
    // Tree Nodes text once retryPending succeeds.
    std::string storedAfter;
};

class CategoryStoreFailureTest : public CategoryCommandsTest, public testing::WithParamInterface<StoreFailureCase> {};

// A tree the store refuses stays on screen and waits, whatever the failure,
// until the store takes it.
TEST_P(CategoryStoreFailureTest, KeepsTheTreeOnScreenAndStoresItOnceTheStoreWorks)
{
    const StoreFailureCase& c = GetParam();
    Form1& f = start();
    const std::string before = world.stored("Tree Nodes");
    // Every write now fails, so the command's store of the tree fails without any report.
    world.store.failWrites = true;
    world.prompts.answerInput("Garden");
    (f.*c.command)();
    EXPECT_TRUE(world.prompts.reports.empty());
    EXPECT_EQ(nodes(), c.nodesAfter);
    EXPECT_EQ(world.stored("Tree Nodes"), before);
    // The refused tree is held for a later retry.
    EXPECT_TRUE(f.hasPendingChanges());

    world.store.failWrites = false;
    // Writes succeed again, so the held tree is written.
    f.retryPending();
    EXPECT_FALSE(f.hasPendingChanges());
    EXPECT_EQ(world.stored("Tree Nodes"), c.storedAfter);
}

// Work is selected after start, so the subcategory case puts Garden under Work with id 4, and the
// delete case removes Work.
INSTANTIATE_TEST_SUITE_P(Commands, CategoryStoreFailureTest,
    testing::Values(StoreFailureCase{"PushButton2_Click", &Form1::PushButton2_Click,
                        {"Work|1_Root_1|", "Home|1_Root_2|", "Other|1_Root_3|", "Garden|1_Root_4|"},
                        "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^Garden;1_Root_4;^"},
        StoreFailureCase{"PushButton3_Click", &Form1::PushButton3_Click,
            {"Work|1_Root_1|", "Home|1_Root_2|", "Other|1_Root_3|", "Garden|2_Sublist_4|1_Root_1"},
            "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^Garden;2_Sublist_4;1_Root_1^"},
        StoreFailureCase{"PushButton4_Click", &Form1::PushButton4_Click, {"Home|1_Root_2|", "Other|1_Root_3|"},
            "Home;1_Root_2;^Other;1_Root_3;^"}),
    [](const testing::TestParamInfo<StoreFailureCase>& param) { return std::string(param.param.procedure); });

TEST_F(CategoryCommandsTest, TheButtonsRunTheCommands)
{
    Form1& f = start();
    f.show();
    // Mouse clicks reach the buttons only once the window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    world.prompts.answerInput("Garden");
    QTest::mouseClick(PushButton2(f), Qt::LeftButton);
    world.prompts.answerInput("Roses");
    QTest::mouseClick(PushButton3(f), Qt::LeftButton);
    // mid(3) skips the three default categories.
    EXPECT_EQ(nodes().mid(3), (QStringList{"Garden|1_Root_4|", "Roses|2_Sublist_5|1_Root_4"}));
    QTest::mouseClick(PushButton4(f), Qt::LeftButton);
    EXPECT_EQ(nodes().mid(3), (QStringList{"Garden|1_Root_4|"}));
}
