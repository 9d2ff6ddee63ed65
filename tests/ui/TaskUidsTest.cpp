// The identities of the rows, kept under "<CategoryKey> UIDs": every
// command that changes a list changes them with it, in the same write, and
// only where they are in step; undo and redo put both keys back; another
// program's change to either key is never written over.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/TaskUids.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"

using namespace brindlemark;

namespace {

using Values = std::map<std::string, std::string>;

const std::string Uids = "1_Root_1 UIDs";

// Draws 1, 2, 3, ...
UidRandom counting()
{
    return [n = std::uint64_t{0}]() mutable { return ++n; };
}

// The n-th UID (from 1) the window gives out.
std::string fresh(int n)
{
    const UidRandom random = counting();
    std::string uid;
    for (int i = 0; i < n; ++i)
        uid = freshUid(random);
    return uid;
}

}  // namespace

class TaskUidsTest : public Form1Test {
protected:
    // Work holds Alpha, Bravo and Charlie; its UIDs key holds `uids`.
    Form1& startWith(const std::optional<std::string>& uids)
    {
        world.context.uidRandom = counting();
        world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Home;1_Root_2;^");
        world.store.SaveSetting("Task Types", "General;Idea;Personal;Work;");
        world.store.SaveSetting("1_Root_1", storedTasks({"Alpha", "Bravo", "Charlie"}));
        if (uids)
            world.store.SaveSetting(Uids, *uids);
        return start();
    }

    void restart(const std::optional<std::string>& uids)
    {
        form.reset();
        world.store = MemorySettingsStore();
        world.prompts = FakePrompts();
        startWith(uids);
    }

    void answerEditor(const QString& text)
    {
        world.prompts.onModal([text](QDialog& dialog) {
            auto& editor = static_cast<Form2&>(dialog);
            Text1(editor)->setText(text);
            PushButton5(editor)->click();
        });
    }


    void deleteRow(Form1& f, int row)
    {
        ListView1(f)->select(row);
        f.PushButton9_Click();
    }

    std::optional<std::string> uids() const { return world.store.read(Uids); }


    struct Command {
        const char* name;
        std::function<void(TaskUidsTest&, Form1&)> run;
        std::string uidsAfter;  // from "ua;ub;uc" for Alpha, Bravo, Charlie
    };

    static std::vector<Command> taskCommands()
    {
        return {
            {"Add Task", [](TaskUidsTest& t, Form1& f) { t.addTask(f, "Delta"); }, "ua;ub;uc;" + fresh(1)},
            {"Edit Task",
                [](TaskUidsTest& t, Form1& f) {
                    ListView1(f)->select(2);
                    t.answerEditor("Bravo, edited");
                    f.PushButton1_Click();
                },
                "ua;ub;uc"},
            {"Delete Task", [](TaskUidsTest& t, Form1& f) { t.deleteRow(f, 2); }, "ua;uc"},
            {"the Delete key",
                [](TaskUidsTest&, Form1& f) {
                    ListView1(f)->select(3);
                    QTest::keyClick(ListView1(f), Qt::Key_Delete);
                },
                "ua;ub"},
            {"Move Up",
                [](TaskUidsTest&, Form1& f) {
                    ListView1(f)->select(3);
                    f.PushButton5_Click();
                },
                "ua;uc;ub"},
            {"Move Down",
                [](TaskUidsTest&, Form1& f) {
                    ListView1(f)->select(1);
                    f.PushButton6_Click();
                },
                "ub;ua;uc"},
            {"Clear All Tasks", [](TaskUidsTest&, Form1& f) { f.PushButton7_Click(); }, ""},
        };
    }
};

// Each task command from each kind of stored UIDs: a value in step follows
// the rows, any other value (or none) is left exactly as it is; undo and
// redo put both keys back byte for byte.
TEST_F(TaskUidsTest, EveryTaskCommandKeepsUidsInStepAndUndoAndRedoPutBothKeysBack)
{
    const struct {
        const char* name;
        std::optional<std::string> uids;
        bool inStep;
    } starts[] = {
        {"in step", "ua;ub;uc", true},
        {"never synced", std::nullopt, false},
        {"too few", "ua;ub", false},
        {"a UID twice", "ua;ua;uc", false},
        {"an empty UID", "ua;;uc", false},
    };
    for (const auto& s : starts) {
        for (const Command& c : taskCommands()) [&] {
            SCOPED_TRACE(std::string(s.name) + ", " + c.name);
            restart(s.uids);
            Form1& f = *form;
            const Values before = world.store.values();

            c.run(*this, f);

            const Values after = world.store.values();
            EXPECT_NE(after.at("1_Root_1"), before.at("1_Root_1"));
            EXPECT_EQ(uids(), s.inStep ? std::optional(c.uidsAfter) : s.uids);
            expectOneStepWalked(before, after);
            EXPECT_TRUE(world.prompts.reports.empty());
            EXPECT_TRUE(world.prompts.messages.empty());
        }();
    }
}

TEST_F(TaskUidsTest, AnAddedRowKeepsTheUidItWasGivenThroughLaterCommandsAndTheirUndo)
{
    Form1& f = startWith("ua;ub;uc");
    addTask(f, "Delta");
    ListView1(f)->select(4);
    f.PushButton5_Click();  // Delta above Charlie
    addTask(f, "Echo");
    const std::string twoAdded = "ua;ub;" + fresh(1) + ";uc;" + fresh(2);
    EXPECT_EQ(uids(), twoAdded);

    f.undo();
    f.undo();
    EXPECT_EQ(uids(), "ua;ub;uc;" + fresh(1));
    f.redo();
    f.redo();
    EXPECT_EQ(uids(), twoAdded);

    // Read again at the next start, the rows keep the same UIDs.
    form.reset();
    Form1& g = start();
    deleteRow(g, 1);
    EXPECT_EQ(uids(), "ub;" + fresh(1) + ";uc;" + fresh(2));
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Bravo", "Delta", "Charlie", "Echo"}));
}

// A deleted category's list stays stored, and its UIDs stay with it; the
// list comes back with them when the category is restored.
TEST_F(TaskUidsTest, CategoryCommandsLeaveEachListWithItsUids)
{
    Form1& f = startWith("ua;ub;uc");
    f.PushButton4_Click();  // Work
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(uids(), "ua;ub;uc");

    // Restored from Find under its old key, the list is in step again.
    f.openFind();
    world.prompts.answerInput("Work again");
    emit f.findChild<FindWindow*>()->restoreRequested("1_Root_1");
    ASSERT_EQ(tvFolders(f)->selectedItem(), tvFolders(f)->find("1_Root_1"));
    ASSERT_EQ(ListView1(f)->count(), 3);
    deleteRow(f, 1);
    EXPECT_EQ(uids(), "ub;uc");

    // A new category is a list never synced: its tasks get no UIDs.
    world.prompts.answerInput("Garden");
    f.PushButton2_Click();
    const std::string garden = TreeView::key(tvFolders(f)->selectedItem()).toStdString();
    addTask(f, "Roses");
    EXPECT_EQ(world.stored(garden), storedTasks({"Roses"}));
    EXPECT_EQ(world.store.read(uidsKey(garden)), std::nullopt);
    EXPECT_TRUE(world.prompts.reports.empty());
}

// A store that fails (an I/O error, not only busy or full) writes neither
// key, and the list waits with its UIDs until the store takes both.
TEST_F(TaskUidsTest, AStoreThatFailsWritesNeitherKeyAndBothAreStoredOnceItWorks)
{
    for (const Command& c : taskCommands()) {
        SCOPED_TRACE(c.name);
        restart("ua;ub;uc");
        const Values before = world.store.values();
        world.store.failWrites = true;

        c.run(*this, *form);

        EXPECT_EQ(world.store.values(), before);
        EXPECT_TRUE(world.prompts.reports.empty());
        EXPECT_TRUE(form->hasPendingChanges());

        world.store.failWrites = false;
        form->retryPending();
        EXPECT_FALSE(form->hasPendingChanges());
        EXPECT_NE(world.store.values(), before);
    }
}

TEST_F(TaskUidsTest, ABusyStoreKeepsTheListAndItsUidsPendingTogetherAndStoresThemTogether)
{
    Form1& f = startWith("ua;ub;uc");
    const Values before = world.store.values();
    world.store.busyWrites = true;
    addTask(f, "Delta");
    EXPECT_EQ(world.store.values(), before);

    // Shown again from what waits, the rows still have their UIDs: the
    // next command changes what waits.
    select("1_Root_2");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_2"));
    select("1_Root_1");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_1"));
    deleteRow(f, 1);
    EXPECT_EQ(world.store.values(), before);

    // The list with its UIDs is one change waiting; the task types the
    // editor stores when it closes are the other.
    f.show();
    world.prompts.askAnswers.push_back(true);  // Wait
    EXPECT_FALSE(f.close());
    ASSERT_EQ(world.prompts.questions.size(), 1u);
    const QString question = world.prompts.questions[0].text;
    EXPECT_TRUE(question.startsWith("2 change(s)")) << question.toStdString();

    world.store.busyWrites = false;
    f.retryPending();
    EXPECT_FALSE(f.hasPendingChanges());
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(uids(), "ub;uc;" + fresh(1));
    EXPECT_TRUE(world.prompts.reports.empty());
}

// Another program (a sync) changed the UIDs after the window read them:
// that is a change to the list, and nothing is written over it.
TEST_F(TaskUidsTest, AnotherProgramsChangeToTheUidsIsNeverOverwritten)
{
    const struct {
        const char* name;
        std::optional<std::string> ours;
        std::optional<std::string> theirs;
        std::optional<std::string> afterNextDelete;
    } cases[] = {
        {"first given", std::nullopt, "sa;sb;sc", "sa;sc"},
        {"given anew", "ua;ub;uc", "sa;sb;sc", "sa;sc"},
        {"taken away", "ua;ub;uc", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.ours);
        Form1& f = *form;
        if (c.theirs)
            world.store.SaveSetting(Uids, *c.theirs);
        else
            world.store.RemoveSettingIf(Uids, c.ours);
        const Values theirs = world.store.values();

        deleteRow(f, 2);

        EXPECT_EQ(world.store.values(), theirs);
        EXPECT_EQ(messagesSaying("changed by another program"), 1);
        EXPECT_EQ(ListView1(f)->count(), 3);  // shown as stored now
        EXPECT_EQ(f.undoStack()->count(), 0);

        // The next change is made over what is stored now.
        deleteRow(f, 2);
        EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Alpha", "Charlie"}));
        EXPECT_EQ(uids(), c.afterNextDelete);
        EXPECT_TRUE(world.prompts.reports.empty());
    }
}

TEST_F(TaskUidsTest, UndoPutsNothingBackOverAnotherProgramsChangeToEitherKey)
{
    const std::pair<std::string, std::string> changes[] = {
        {"1_Root_1", storedTasks({"Theirs"})},
        {Uids, "sa;sc"},
    };
    for (const auto& [key, theirs] : changes) {
        SCOPED_TRACE(key);
        restart("ua;ub;uc");
        deleteRow(*form, 2);
        world.store.SaveSetting(key, theirs);
        const Values changed = world.store.values();

        form->undo();
        QCoreApplication::processEvents();

        EXPECT_EQ(world.store.values(), changed);
        EXPECT_EQ(messagesSaying("Another program changed this since"), 1);
        EXPECT_EQ(form->undoStack()->index(), 1);
    }
}

TEST_F(TaskUidsTest, ImportedTasksGetFreshUidsWhereTheListHasThemInStep)
{
    QTemporaryDir folder;
    const QString file = fileHolding(folder, "more.csv", "Category,Task,Priority,Type,Due Date,Notes,Done\r\n"
        "Work,Delta,Medium,General,,,\r\n"
        "Home,Elsewhere,Medium,General,,,\r\n");

    Form1& f = startWith("ua;ub;uc");
    f.importFile(file);
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(uids(), "ua;ub;uc;" + fresh(1));
    EXPECT_EQ(world.store.read("1_Root_2 UIDs"), std::nullopt);

    // The window goes on from what the import wrote.
    deleteRow(f, 1);
    EXPECT_EQ(uids(), "ub;uc;" + fresh(1));
    EXPECT_TRUE(world.prompts.reports.empty());
}
