// Undo and redo, and the shortcuts that run the commands.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/TaskListEdit.h"
#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"

using namespace brindlemark;

namespace {

using Values = std::map<std::string, std::string>;

// Four categories, each written as name;key;parent and ended by ^: Work (1_Root_1) at the top,
// Calls (2_Sublist_2) under Work, Deep (3_Sublist_3) under Calls, and Home (1_Root_4) at the top.
const std::string Tree = "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Deep;3_Sublist_3;2_Sublist_2^Home;1_Root_4;^";

}  // namespace

// Adds helpers to Form1Test that fill the store, answer the task editor and find actions by object
// name, so each test can start a window from a known store.
class HistoryTest : public Form1Test {
protected:
    // The filled store, with `changed` stored over it.
    Form1& startFilled(const Values& changed = {})
    {
        // These settings are written before start(), so the window reads them when it is built.
        world.store.SaveSetting("Tree Nodes", Tree);
        world.store.SaveSetting("Task Types", "General;Idea;Personal;Work;");
        world.store.SaveSetting("1_Root_1", storedTasks({"Alpha", "Bravo", "Charlie"}));
        world.store.SaveSetting("2_Sublist_2", storedTasks({"Call Bob"}));
        world.store.SaveSetting("3_Sublist_3", storedTasks({"Deep down"}));
        // The loop runs after the defaults, so a key in `changed` replaces a default of the same
        // name, as the Sort case does with 1_Root_1.
        for (const auto& [key, value] : changed)
            world.store.SaveSetting(key, value);
        return start();
    }

    // Registers the answer before the command that opens the editor, because the handler runs when
    // the dialog comes up modal.
    void answerEditor(const QString& text)
    {
        world.prompts.onModal([text](QDialog& dialog) {
            // The cast assumes the modal dialog is the task editor.
            auto& editor = static_cast<Form2&>(dialog);
            // An empty text keeps whatever the editor opened with, so the edit changes nothing;
            // the no-step test relies on this.
            if (!text.isEmpty())
                Text1(editor)->setText(text);
            PushButton5(editor)->click();
        });
    }

    // The window on screen and active, so its shortcuts work.
    Form1& startActive()
    {
        Form1& f = startFilled();
        f.show();
        // Window shortcuts only fire in the active window, so the test waits until the system
        // reports it active before any key is sent.
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Looks the action up by object name on the current form, giving null when no child has that
    // name.
    QAction* action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
};

// Every command, undone then redone: the store is exactly as it was before
// the command, then exactly as the command left it. Each case reports on
// its own.
class HistoryCommandTest : public HistoryTest, public testing::WithParamInterface<const char*> {
protected:
    // One undoable command as a test case: a setup on top of the filled store, and the action that
    // makes exactly one history step.
    struct Command {
        const char* name;  // the step's name in the Undo action
        // Values stored before the window starts, beside the filled store.
        Values prepared;
        // Runs against the started window; it may queue prompt answers first.
        std::function<void(Form1&)> run;
    };

    // The table is built on each call and only the requested entry is returned; at() throws for a
    // label that is not a key here.
    Command command(const std::string& label)
    {
        // The header row of every CSV file the Import case writes.
        const QByteArray csvHeader = "Category,Task,Priority,Type,Due Date,Notes,Done\r\n";
        // Builds a run function that selects row 2 and fires the named repeat action, so both
        // repeat cases act on Bravo.
        const auto repeat = [](const char* action) {
            return [action](Form1& f) {
                ListView1(f)->select(2);
                f.findChild<QAction*>(action)->trigger();
            };
        };
        // The Repeats values hold one line per task. "\nFREQ=DAILY\n" puts a daily rule on row 2
        // only, so RepeatNone, which selects row 2, has a rule to remove.
        const std::map<std::string, Command> commands{
            {"AddTask", {"Add Task", {}, [this](Form1& f) { answerEditor("Delta"); f.PushButton8_Click(); }}},
            {"EditTask", {"Edit Task", {}, [this](Form1& f) { ListView1(f)->select(2); answerEditor("Bravo, edited"); f.PushButton1_Click(); }}},
            {"DeleteTask", {"Delete Task", {}, [](Form1& f) { ListView1(f)->select(2); f.PushButton9_Click(); }}},
            {"DeleteKey", {"Delete Task", {}, [](Form1& f) { ListView1(f)->select(3); QTest::keyClick(ListView1(f), Qt::Key_Delete); }}},
            {"MoveUp", {"Move Up", {}, [](Form1& f) { ListView1(f)->select(3); f.PushButton5_Click(); }}},
            {"MoveDown", {"Move Down", {}, [](Form1& f) { ListView1(f)->select(1); f.PushButton6_Click(); }}},
            {"ClearAll", {"Clear All Tasks", {}, [](Form1& f) { f.PushButton7_Click(); }}},
            {"MoveToCategory", {"Move to Category", {{"1_Root_1 UIDs", "ua;ub;uc"}, {"1_Root_1 Repeats", "\nFREQ=DAILY\n"}},
                [](Form1& f) { ListView1(f)->select(2); f.moveTaskToCategory("1_Root_4"); }}},
            {"Sort", {"Sort Tasks", {{"1_Root_1", storedTasks({"Charlie", "alpha", "Bravo"})}, {"1_Root_1 Repeats", "FREQ=DAILY\n\n"}},
                [](Form1& f) { f.sortTaskList(SortKey::Text); }}},
            {"RepeatWeekly", {"Repeat", {}, repeat("actRepeatWeekly")}},
            {"RepeatNone", {"Repeat", {{"1_Root_1 Repeats", "\nFREQ=DAILY\n"}}, repeat("actRepeatNone")}},
            {"AddCategory", {"Add To Do Category", {}, [this](Form1& f) { world.prompts.answerInput("Garden"); f.PushButton2_Click(); }}},
            {"AddSubcategory", {"Add To Do Subcategory", {}, [this](Form1& f) { world.prompts.answerInput("Roses"); f.PushButton3_Click(); }}},
            {"DeleteCategory", {"Delete Selected Category (or Sub)", {}, [](Form1& f) { f.PushButton4_Click(); }}},
            // A deleted subcategory whose parent no run remembers comes back
            // at the top level, under a new key its tasks move to.
            {"RestoreCategory", {"Restore Category",
                {{"2_Sublist_9", storedTasks({"Old task"})}, {"2_Sublist_9 UIDs", "uo"}, {"2_Sublist_9 Repeats", "FREQ=YEARLY"}},
                [this](Form1& f) {
                    // The Find window must exist before findChild can reach it and emit its
                    // restore signal.
                    f.openFind();
                    // Queues the name answer that the restore asks for.
                    world.prompts.answerInput("Old");
                    emit f.findChild<FindWindow*>()->restoreRequested("2_Sublist_9");
                }}},
            // A synced list with rules gains a task, a new category comes,
            // and the first due date keeps the date format.
            {"Import", {"Import", {{"1_Root_4", storedTasks({"Walk"})}, {"1_Root_4 UIDs", "uw"}, {"1_Root_4 Repeats", "FREQ=DAILY"}},
                [this, csvHeader](Form1& f) {
                    // The file answer must be queued before the action fires, so the open-file
                    // prompt takes it. The Home row lands in the existing 1_Root_4 and the Garden
                    // row makes a new category.
                    world.prompts.fileAnswers.push_back(fileHolding(folder_, "import.csv",
                        csvHeader + "Home,Seeds,High,General,2027-01-02,,\r\nGarden,Rake,Low,,,,\r\n"));
                    f.findChild<QAction*>("actImport")->trigger();
                }}},
        };
        // at() throws std::out_of_range for an unknown label, which fails the case at once.
        return commands.at(label);
    }

    // A member, so the import file lives as long as the test and not only as long as command().
    QTemporaryDir folder_;
};

TEST_P(HistoryCommandTest, IsUndoneAndRedoneByteForByte)
{
    const Command c = command(GetParam());
    Form1& f = startFilled(c.prepared);
    // Snapshot of every stored value before the command.
    const Values before = world.store.values();
    c.run(f);
    const Values after = world.store.values();
    // The walk below proves nothing unless the command really changed the store.
    ASSERT_NE(after, before);
    EXPECT_EQ(action("actUndo")->text(), QStringLiteral("Undo ") + c.name);

    // Cleared so that the messages counted below come only from the undo and redo.
    world.prompts.messages.clear();
    // Walks the step back and then forward, checking the store against the two snapshots.
    expectOneStepWalked(before, after);
    EXPECT_TRUE(world.prompts.reports.empty());
    // Nothing else changed the store: no undo or redo met a conflict.
    EXPECT_EQ(messagesSaying("Another program"), 0);
}

// Each case is named by its label, so it reports on its own; every label here must be a key of the
// table in command().
INSTANTIATE_TEST_SUITE_P(EveryCommand, HistoryCommandTest,
    testing::Values("AddTask", "EditTask", "DeleteTask", "DeleteKey", "MoveUp", "MoveDown", "ClearAll", "MoveToCategory",
        "Sort", "RepeatWeekly", "RepeatNone", "AddCategory", "AddSubcategory", "DeleteCategory", "RestoreCategory",
        "Import"),
    [](const testing::TestParamInfo<const char*>& command) { return std::string(command.param); });

// A deleted subcategory whose parent no step remembers comes back at the
// top level under a new key, and its tasks keep their UIDs and rules there.
TEST_F(HistoryTest, ARestoredCategoryUnderANewKeyKeepsItsTasksUidsAndRules)
{
    Form1& f = startFilled(
        {{"2_Sublist_9", storedTasks({"Old task"})}, {"2_Sublist_9 UIDs", "uo"}, {"2_Sublist_9 Repeats", "FREQ=YEARLY"}});
    f.openFind();
    world.prompts.answerInput("Old");
    emit f.findChild<FindWindow*>()->restoreRequested("2_Sublist_9");
    // The new key is unknown ahead of time, so it is read from the category that the restore
    // selects.
    const std::string key = TreeView::key(tvFolders(f)->selectedItem()).toStdString();
    ASSERT_NE(key, "2_Sublist_9");
    EXPECT_EQ(world.stored(key), storedTasks({"Old task"}));
    EXPECT_EQ(world.stored(key + " UIDs"), "uo");
    EXPECT_EQ(world.stored(key + " Repeats"), "FREQ=YEARLY");
    // A key that is not stored reads back as "<absent>", so this checks that the old keys are
    // gone.
    for (const char* old : {"2_Sublist_9", "2_Sublist_9 UIDs", "2_Sublist_9 Repeats"})
        EXPECT_EQ(world.stored(old), "<absent>") << old;
}

// An import, chosen in the menu or handed over by a later start, is the
// last step: Ctrl+Z takes back the import, not the step before it, and the
// window never takes its own import for another program's change.
TEST_F(HistoryTest, AnImportIsOneStepOfItsOwn)
{
    QTemporaryDir folder;
    const QString file = fileHolding(folder, "import.csv", "Category,Task,Priority,Type,Due Date,Notes,Done\r\n"
        "Work,Echo,High,General,2027-01-02,,\r\nGarden,Rake,Low,,,,\r\n");
    // The body is a lambda called at once, so a failing ASSERT ends only this pass and the other
    // pass still runs.
    for (const bool handedOver : {false, true}) [&] {
        SCOPED_TRACE(handedOver ? "handed over" : "from the menu");
        // The form is dropped before the store and prompts are replaced, so each pass builds a new
        // window from a fresh store.
        form.reset();
        world.store = MemorySettingsStore();
        world.prompts = FakePrompts();
        Form1& f = startActive();
        const Values first = world.store.values();
        answerEditor("Delta");
        // Ctrl+N adds Delta through the editor answered above, which gives the import a step
        // before it.
        QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
        const Values added = world.store.values();
        if (handedOver) {
            // The callback ignores the outcome; only the store and the history are checked.
            f.importFile(file, [](ImportOutcome) {});
        } else {
            world.prompts.fileAnswers.push_back(file);
            action("actImport")->trigger();
        }
        const Values imported = world.store.values();
        ASSERT_NE(imported, added);
        // starts_with, because the import appends Echo to Work after Delta.
        EXPECT_TRUE(imported.at("1_Root_1").starts_with(storedTasks({"Alpha", "Bravo", "Charlie", "Delta"})));
        EXPECT_TRUE(imported.count("Date Format"));
        EXPECT_EQ(action("actUndo")->text(), "Undo Import");

        // The first undo takes back only the import: 4 categories and the 4 tasks Alpha to Delta
        // are left.
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(world.store.values(), added);
        EXPECT_EQ(tvFolders(f)->count(), 4);
        EXPECT_EQ(ListView1(f)->count(), 4);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(world.store.values(), first);
        // Two redos replay the add and then the import.
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(world.store.values(), imported);
        // Five rows: Alpha, Bravo, Charlie, Delta and the imported Echo.
        EXPECT_EQ(ListView1(f)->count(), 5);
        // Garden takes 1_Root_5, the next number after Home's 4.
        EXPECT_EQ(nodes().last(), "Garden|1_Root_5|");
        EXPECT_EQ(messagesSaying("Another program"), 0);
        EXPECT_TRUE(world.prompts.reports.empty());
    }();
}

// After an undo or a redo the row it put back or changed is selected, so
// the next Enter edits the task the user just saw come back.
TEST_F(HistoryTest, UndoAndRedoSelectTheRowTheyPutBackOrChanged)
{
    // Rows are counted from 1. An afterRedo of 0 means that no row is selected, as after Clear
    // All.
    struct Case {
        const char* name;
        std::function<void(Form1&)> command;
        int afterUndo;
        QString taskAfterUndo;
        int afterRedo;
        QString taskAfterRedo;
    };
    // For example, deleting row 5 (Echo): the undo selects row 5 holding Echo again, and the redo
    // selects row 4, Delta, the new last row.
    const Case cases[] = {
        {"Delete Task", [](Form1& f) { ListView1(f)->select(3); f.PushButton9_Click(); }, 3, "Charlie", 3, "Delta"},
        {"Delete Task, the last row", [](Form1& f) { ListView1(f)->select(5); f.PushButton9_Click(); }, 5, "Echo", 4,
            "Delta"},
        {"Edit Task", [this](Form1& f) { ListView1(f)->select(4); answerEditor("Delta, edited"); f.PushButton1_Click(); },
            4, "Delta", 4, "Delta, edited"},
        {"Move Up", [](Form1& f) { ListView1(f)->select(4); f.PushButton5_Click(); }, 4, "Delta", 3, "Delta"},
        {"Move Down", [](Form1& f) { ListView1(f)->select(2); f.PushButton6_Click(); }, 2, "Bravo", 3, "Bravo"},
        {"Add Task", [this](Form1& f) { ListView1(f)->select(3); answerEditor("Foxtrot"); f.PushButton8_Click(); }, 3,
            "Charlie", 6, "Foxtrot"},
        {"Move to Category", [](Form1& f) { ListView1(f)->select(4); f.moveTaskToCategory("1_Root_4"); }, 4, "Delta", 4,
            "Echo"},
        {"Clear All Tasks", [](Form1& f) { ListView1(f)->select(4); f.PushButton7_Click(); }, 4, "Delta", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        world.store = MemorySettingsStore();
        // Only the tree and five tasks in Work; the other keys stay unset.
        world.store.SaveSetting("Tree Nodes", Tree);
        world.store.SaveSetting("1_Root_1", storedTasks({"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
        Form1& f = start();
        c.command(f);
        // The user looks elsewhere in the list before undoing.
        if (ListView1(f)->count() > 0)
            ListView1(f)->select(1);

        f.undo();
        EXPECT_EQ(ListView1(f)->selectedIndex(), c.afterUndo);
        EXPECT_EQ(ListView1(f)->rows().text(c.afterUndo), c.taskAfterUndo);
        ListView1(f)->select(1);
        f.redo();
        EXPECT_EQ(ListView1(f)->selectedIndex(), c.afterRedo);
        // With nothing selected there is no row text to compare.
        if (c.afterRedo > 0) {
            EXPECT_EQ(ListView1(f)->rows().text(c.afterRedo), c.taskAfterRedo);
        }
        EXPECT_TRUE(world.prompts.reports.empty());
    }
}

TEST_F(HistoryTest, ADeletedSubtreeComesBackWithItsKeysPlaceAndTasks)
{
    Form1& f = startFilled();
    const QStringList treeBefore = nodes();
    // Deleting Work also removes Calls and Deep below it, leaving only Home.
    f.PushButton4_Click();  // Work, with Calls and Deep below it
    EXPECT_EQ(nodes(), (QStringList{"Home|1_Root_4|"}));
    EXPECT_EQ(world.stored("Tree Nodes"), "Home;1_Root_4;^");

    f.undo();
    EXPECT_EQ(world.stored("Tree Nodes"), Tree);
    EXPECT_EQ(nodes(), treeBefore);
    // The undo selects Work again and lists its three tasks.
    EXPECT_EQ(tvFolders(f)->selectedItem(), tvFolders(f)->find("1_Root_1"));
    EXPECT_EQ(rows().size(), 3u);
    select("3_Sublist_3");
    // Clicking Deep loads its tasks, which shows that the undo brought back the subcategory's
    // tasks under the same key.
    f.tvFolders_NodeClick(tvFolders(f)->find("3_Sublist_3"));
    EXPECT_EQ(rows()[0][0], "Deep down");

    // A category added now takes a key that is still free.
    world.prompts.answerInput("Garden");
    f.PushButton2_Click();
    // 1_Root_5 follows the highest number in use, 4, and clashes with none of the restored keys.
    EXPECT_EQ(nodes().last(), "Garden|1_Root_5|");
}

TEST_F(HistoryTest, UndoAfterSwitchingCategoriesShowsTheCategoryItChanges)
{
    Form1& f = startFilled();
    // Clear All empties Work; the user then moves to Home before undoing.
    f.PushButton7_Click();
    select("1_Root_4");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_4"));

    f.undo();
    // The undo switches back to Work, the category whose tasks it restores.
    EXPECT_EQ(tvFolders(f)->selectedItem(), tvFolders(f)->find("1_Root_1"));
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Alpha", "Bravo", "Charlie"}));
}

TEST_F(HistoryTest, AnUndoTheStoreRefusesWaitsAsEveryChangeDoesAndIsStoredLater)
{
    Form1& f = startFilled();
    f.PushButton7_Click();
    // From here on every write to the store fails.
    world.store.failWrites = true;
    f.undo();
    // Lets any queued work after the undo run before the checks.
    QCoreApplication::processEvents();

    // The undo is shown and waits, said as any change the store refuses;
    // no error is reported.
    EXPECT_TRUE(world.prompts.reports.empty());
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.contains("could not be stored yet"));
    // The store still holds the cleared list, but the window already shows the three tasks again.
    EXPECT_EQ(world.stored("1_Root_1"), "");
    EXPECT_EQ(ListView1(f)->count(), 3);
    EXPECT_EQ(f.windowTitle(), "Brindlemark (changes not yet stored)");
    // The undo counts as done even though it has not been stored yet.
    EXPECT_EQ(f.undoStack()->index(), 0);

    // The store works again: the retry stores it.
    world.store.failWrites = false;
    // With writes working again, the retry stores the waiting change and the title loses its note.
    f.retryPending();
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(f.windowTitle(), "Brindlemark");
}

TEST_F(HistoryTest, AnotherProgramsChangeIsNeverUndoneOver)
{
    Form1& f = startFilled();
    f.PushButton7_Click();
    // Written straight to the store, as another program would, behind the window.
    world.store.SaveSetting("1_Root_1", storedTasks({"Theirs"}));
    f.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Theirs"}));
    EXPECT_EQ(world.prompts.messages.size(), 1u);
    // The undo is refused and the step stays in the history, with one message telling the user.
    EXPECT_EQ(f.undoStack()->index(), 1);
}

TEST_F(HistoryTest, AnEditThatChangedNothingLeavesNoStepAndAnOpenEditorBlocksUndo)
{
    Form1& f = startFilled();
    // An empty answer leaves the task as it was, so no step is pushed.
    answerEditor(QString());
    f.PushButton1_Click();
    EXPECT_EQ(f.undoStack()->count(), 0);

    f.PushButton7_Click();
    // The handler runs while the Add Task editor is open; the undo inside it must leave the
    // cleared list empty.
    world.prompts.onModal([&](QDialog& dialog) {
        f.undo();  // from anywhere while the editor is open
        EXPECT_EQ(ListView1(f)->count(), 0);
        // Rejecting the editor adds nothing, so the store keeps the cleared list.
        static_cast<Form2&>(dialog).reject();
    });
    f.PushButton8_Click();
    EXPECT_EQ(world.stored("1_Root_1"), "");
}

TEST_F(HistoryTest, TheHistoryHoldsAtLeastAHundredStepsAndEndsWithTheRun)
{
    Form1& f = startFilled();
    // 120 steps, more than the 100 the history must keep.
    for (int i = 0; i < 120; ++i) {
        world.prompts.answerInput(QString("Category %1").arg(i));
        f.PushButton2_Click();
    }
    int undone = 0;
    while (f.undoStack()->canUndo()) {
        f.undo();
        ++undone;
    }
    EXPECT_GE(undone, 100);
    // The 4 original categories plus the additions that could not be undone.
    EXPECT_EQ(tvFolders(f)->count(), 4 + 120 - undone);

    form.reset();
    // A new window on the same store starts with an empty history but keeps the categories as they
    // were stored.
    Form1& again = start();
    EXPECT_FALSE(again.undoStack()->canUndo());
    EXPECT_EQ(tvFolders(again)->count(), 4 + 120 - undone);
}

TEST_F(HistoryTest, EachShortcutRunsItsCommand)
{
    Form1& f = startActive();
    ListView1(f)->setFocus();

    answerEditor("Added with Ctrl+N");
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ListView1(f)->count(), 4);

    // %1 takes the key's number, so each key writes its own text and a stale edit would not pass.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_F2}) {
        ListView1(f)->select(1);
        answerEditor(QString("Edited with %1").arg(key));
        QTest::keyClick(ListView1(f), key);
        EXPECT_EQ(ListView1(f)->rows().text(1), QString("Edited with %1").arg(key));
    }

    ListView1(f)->select(2);
    // Alt+Up moves Bravo from row 2 to row 1, and the selection follows it.
    QTest::keyClick(ListView1(f), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(ListView1(f)->selectedIndex(), 1);
    EXPECT_EQ(ListView1(f)->rows().text(1), "Bravo");
    QTest::keyClick(ListView1(f), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(ListView1(f)->rows().text(2), "Bravo");

    // Delete removes Bravo, now back on row 2.
    QTest::keyClick(ListView1(f), Qt::Key_Delete);
    EXPECT_EQ(ListView1(f)->count(), 3);

    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListView1(f)->count(), 4);
    // Ctrl+Shift+Z and, below, Ctrl+Y both redo the delete.
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ListView1(f)->count(), 3);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ListView1(f)->count(), 3);

    world.prompts.answerInput("Garden");
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(nodes().last(), "Garden|1_Root_5|");
    world.prompts.answerInput("Roses");
    // Ctrl+Alt+N adds a subcategory under the selected category, Garden, so Roses takes parent
    // 1_Root_5 and key number 6.
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(nodes().last(), "Roses|2_Sublist_6|1_Root_5");

    tvFolders(f)->setFocus();
    // Shift+Del deletes the selected category, Roses, which leaves Garden last.
    QTest::keyClick(tvFolders(f), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(nodes().last(), "Garden|1_Root_5|");

    // F6 goes round the tree, the list and the scratch pad.
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), ListView1(f));
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), Text1(f));
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), tvFolders(f));
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(HistoryTest, UndoKeysInTheScratchPadActOnItsText)
{
    Form1& f = startActive();
    // Clear All puts a step on the task history that the text keys must not touch.
    f.PushButton7_Click();
    Text1(f)->setFocus();
    QTest::keyClicks(Text1(f), "note");
    // Sent to the scratch pad itself, Ctrl+Z undoes the typing there.
    QTest::keyClick(Text1(f), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text1(f)->toPlainText(), "");
    QTest::keyClick(Text1(f), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text1(f)->toPlainText(), "note");
    EXPECT_EQ(world.stored("1_Root_1"), "");  // the task history was not touched
    // The Clear All step is still done.
    EXPECT_EQ(f.undoStack()->index(), 1);
}
