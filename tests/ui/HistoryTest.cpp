// Undo and redo, and the shortcuts that run the commands.
#include <QAction>
#include <QTest>
#include <QUndoStack>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"

using namespace brindlemark;

namespace {

using Values = std::map<std::string, std::string>;

const std::string Tree = "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Deep;3_Sublist_3;2_Sublist_2^Home;1_Root_4;^";

}  // namespace

class HistoryTest : public Form1Test {
protected:
    Form1& startFilled()
    {
        world.store.SaveSetting("Tree Nodes", Tree);
        world.store.SaveSetting("Task Types", "General;Idea;Personal;Work;");
        world.store.SaveSetting("1_Root_1", storedTasks({"Alpha", "Bravo", "Charlie"}));
        world.store.SaveSetting("2_Sublist_2", storedTasks({"Call Bob"}));
        world.store.SaveSetting("3_Sublist_3", storedTasks({"Deep down"}));
        return start();
    }

    void answerEditor(const QString& text)
    {
        world.prompts.onModal([text](QDialog& dialog) {
            auto& editor = static_cast<Form2&>(dialog);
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
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    QAction* action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
};

// Every command, undone then redone: the store is exactly as it was before
// the command, then exactly as the command left it.
TEST_F(HistoryTest, EveryCommandIsUndoneAndRedoneByteForByte)
{
    struct Case {
        const char* name;
        std::function<void(Form1&)> command;
    };
    const Case cases[] = {
        {"Add Task", [this](Form1& f) { answerEditor("Delta"); f.PushButton8_Click(); }},
        {"Edit Task", [this](Form1& f) { ListView1(f)->select(2); answerEditor("Bravo, edited"); f.PushButton1_Click(); }},
        {"Delete Task", [](Form1& f) { ListView1(f)->select(2); f.PushButton9_Click(); }},
        {"Delete Task", [](Form1& f) { ListView1(f)->select(3); QTest::keyClick(ListView1(f), Qt::Key_Delete); }},
        {"Move Up", [](Form1& f) { ListView1(f)->select(3); f.PushButton5_Click(); }},
        {"Move Down", [](Form1& f) { ListView1(f)->select(1); f.PushButton6_Click(); }},
        {"Clear All Tasks", [](Form1& f) { f.PushButton7_Click(); }},
        {"Add To Do Category", [this](Form1& f) { world.prompts.answerInput("Garden"); f.PushButton2_Click(); }},
        {"Add To Do Subcategory", [this](Form1& f) { world.prompts.answerInput("Roses"); f.PushButton3_Click(); }},
        {"Delete Selected Category (or Sub)", [](Form1& f) { f.PushButton4_Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        world.store = MemorySettingsStore();
        Form1& f = startFilled();
        const Values before = world.store.values();
        c.command(f);
        const Values after = world.store.values();
        ASSERT_NE(after, before);
        ASSERT_EQ(f.undoStack()->count(), 1);
        EXPECT_EQ(action("actUndo")->text(), QStringLiteral("Undo ") + c.name);

        f.undo();
        EXPECT_EQ(world.store.values(), before);
        f.redo();
        EXPECT_EQ(world.store.values(), after);
        f.undo();
        EXPECT_EQ(world.store.values(), before);
        EXPECT_TRUE(world.prompts.reports.empty());
    }
}

// After an undo or a redo the row it put back or changed is selected, so
// the next Enter edits the task the user just saw come back.
TEST_F(HistoryTest, UndoAndRedoSelectTheRowTheyPutBackOrChanged)
{
    struct Case {
        const char* name;
        std::function<void(Form1&)> command;
        int afterUndo;
        QString taskAfterUndo;
        int afterRedo;
        QString taskAfterRedo;
    };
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
    f.PushButton4_Click();  // Work, with Calls and Deep below it
    EXPECT_EQ(nodes(), (QStringList{"Home|1_Root_4|"}));
    EXPECT_EQ(world.stored("Tree Nodes"), "Home;1_Root_4;^");

    f.undo();
    EXPECT_EQ(world.stored("Tree Nodes"), Tree);
    EXPECT_EQ(nodes(), treeBefore);
    EXPECT_EQ(tvFolders(f)->selectedItem(), tvFolders(f)->find("1_Root_1"));
    EXPECT_EQ(rows().size(), 3u);
    select("3_Sublist_3");
    f.tvFolders_NodeClick(tvFolders(f)->find("3_Sublist_3"));
    EXPECT_EQ(rows()[0][0], "Deep down");

    // A category added now takes a key that is still free.
    world.prompts.answerInput("Garden");
    f.PushButton2_Click();
    EXPECT_EQ(nodes().last(), "Garden|1_Root_5|");
}

TEST_F(HistoryTest, UndoAfterSwitchingCategoriesShowsTheCategoryItChanges)
{
    Form1& f = startFilled();
    f.PushButton7_Click();
    select("1_Root_4");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_4"));

    f.undo();
    EXPECT_EQ(tvFolders(f)->selectedItem(), tvFolders(f)->find("1_Root_1"));
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Alpha", "Bravo", "Charlie"}));
}

TEST_F(HistoryTest, AnUndoTheStoreRefusesWaitsAsEveryChangeDoesAndIsStoredLater)
{
    Form1& f = startFilled();
    f.PushButton7_Click();
    world.store.failWrites = true;
    f.undo();
    QCoreApplication::processEvents();

    // The undo is shown and waits, said as any change the store refuses;
    // no error is reported.
    EXPECT_TRUE(world.prompts.reports.empty());
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.contains("could not be stored yet"));
    EXPECT_EQ(world.stored("1_Root_1"), "");
    EXPECT_EQ(ListView1(f)->count(), 3);
    EXPECT_EQ(f.windowTitle(), "Brindlemark (changes not yet stored)");
    EXPECT_EQ(f.undoStack()->index(), 0);

    // The store works again: the retry stores it.
    world.store.failWrites = false;
    f.retryPending();
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(f.windowTitle(), "Brindlemark");
}

TEST_F(HistoryTest, AnotherProgramsChangeIsNeverUndoneOver)
{
    Form1& f = startFilled();
    f.PushButton7_Click();
    world.store.SaveSetting("1_Root_1", storedTasks({"Theirs"}));
    f.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Theirs"}));
    EXPECT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_EQ(f.undoStack()->index(), 1);
}

TEST_F(HistoryTest, AnEditThatChangedNothingLeavesNoStepAndAnOpenEditorBlocksUndo)
{
    Form1& f = startFilled();
    answerEditor(QString());
    f.PushButton1_Click();
    EXPECT_EQ(f.undoStack()->count(), 0);

    f.PushButton7_Click();
    world.prompts.onModal([&](QDialog& dialog) {
        f.undo();  // from anywhere while the editor is open
        EXPECT_EQ(ListView1(f)->count(), 0);
        static_cast<Form2&>(dialog).reject();
    });
    f.PushButton8_Click();
    EXPECT_EQ(world.stored("1_Root_1"), "");
}

TEST_F(HistoryTest, TheHistoryHoldsAtLeastAHundredStepsAndEndsWithTheRun)
{
    Form1& f = startFilled();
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
    EXPECT_EQ(tvFolders(f)->count(), 4 + 120 - undone);

    form.reset();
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

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_F2}) {
        ListView1(f)->select(1);
        answerEditor(QString("Edited with %1").arg(key));
        QTest::keyClick(ListView1(f), key);
        EXPECT_EQ(ListView1(f)->rows().text(1), QString("Edited with %1").arg(key));
    }

    ListView1(f)->select(2);
    QTest::keyClick(ListView1(f), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(ListView1(f)->selectedIndex(), 1);
    EXPECT_EQ(ListView1(f)->rows().text(1), "Bravo");
    QTest::keyClick(ListView1(f), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(ListView1(f)->rows().text(2), "Bravo");

    QTest::keyClick(ListView1(f), Qt::Key_Delete);
    EXPECT_EQ(ListView1(f)->count(), 3);

    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListView1(f)->count(), 4);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ListView1(f)->count(), 3);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ListView1(f)->count(), 3);

    world.prompts.answerInput("Garden");
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(nodes().last(), "Garden|1_Root_5|");
    world.prompts.answerInput("Roses");
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(nodes().last(), "Roses|2_Sublist_6|1_Root_5");

    tvFolders(f)->setFocus();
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
    f.PushButton7_Click();
    Text1(f)->setFocus();
    QTest::keyClicks(Text1(f), "note");
    QTest::keyClick(Text1(f), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text1(f)->toPlainText(), "");
    QTest::keyClick(Text1(f), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text1(f)->toPlainText(), "note");
    EXPECT_EQ(world.stored("1_Root_1"), "");  // the task history was not touched
    EXPECT_EQ(f.undoStack()->index(), 1);
}
