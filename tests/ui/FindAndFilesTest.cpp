// The main window's Find, and its export and import through the context
// menu: what a user reaches from the window, on top of the Find window and
// the file formats tested on their own.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"

using namespace brindlemark;

class FindAndFilesTest : public Form1Test {
protected:
    Form1& startFilled()
    {
        world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^");
        world.store.SaveSetting("1_Root_1", storedTasks({"Alpha", "Bravo"}));
        world.store.SaveSetting("2_Sublist_2", storedTasks({"Call the café", "Call Bob"}));
        world.store.SaveSetting("1_Root_7", storedTasks({"Left behind"}));  // a deleted category's list
        return start();
    }

    FindWindow* find() const { return form->findChild<FindWindow*>("FindWindow"); }
    void search(const QString& text) { find()->findChild<QLineEdit*>("findText")->setText(text); }
    void chooseFirst()
    {
        QTest::keyClick(find()->findChild<QLineEdit*>("findText"), Qt::Key_Return);
    }
};

TEST_F(FindAndFilesTest, CtrlFOpensFindAndChoosingAResultShowsItsCategoryAndRow)
{
    Form1& f = startFilled();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(find(), nullptr);
    EXPECT_TRUE(find()->isVisible());

    search("bob");
    chooseFirst();
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Calls]");
    EXPECT_EQ(ListView1(f)->selectedIndex(), 2);
    EXPECT_EQ(ListView1(f)->rows().text(2), "Call Bob");
}

TEST_F(FindAndFilesTest, ADeletedCategoryIsRestoredUnderItsOldKey)
{
    Form1& f = startFilled();
    f.openFind();
    search("left");
    world.prompts.askAnswers.push_back(false);  // Restore
    world.prompts.answerInput("Old errands");
    chooseFirst();
    EXPECT_EQ(nodes().last(), "Old errands|1_Root_7|");
    EXPECT_EQ(world.stored("Tree Nodes"), "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^Old errands;1_Root_7;^");
    EXPECT_EQ(world.stored("1_Root_7"), storedTasks({"Left behind"}));
    // A new category after it takes a later id.
    world.prompts.answerInput("Garden");
    f.PushButton2_Click();
    EXPECT_EQ(nodes().last(), "Garden|1_Root_8|");
    // And the restore can be undone like any category command.
    f.undo();
    f.undo();
    EXPECT_EQ(world.stored("Tree Nodes"), "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^");
}

// A node's key carries its level. A deleted subcategory goes back under
// its old parent with its old key where this run's history knows the
// parent and it is still there; otherwise to the top level under a fresh
// root key, its tasks and their UIDs moved there in one step.
TEST_F(FindAndFilesTest, ADeletedSubcategoryIsRestoredUnderItsParentOrAtTheTopLevelWithARootKey)
{
    const std::string tree = "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^";
    const std::string calls = storedTasks({"Call the café", "Call Bob"});
    const struct {
        const char* how;
        const char* deleteKey;  // deleted through the window first; none: stored so by an earlier run
        std::string treeBefore;
        std::string treeAfter;
        std::string movedTo;  // the key the tasks are under afterwards
    } cases[] = {
        {"the parent is still there", "2_Sublist_2", "Work;1_Root_1;^Home;1_Root_3;^",
            "Work;1_Root_1;^Home;1_Root_3;^Calls again;2_Sublist_2;1_Root_1^", "2_Sublist_2"},
        {"the parent went with it", "1_Root_1", "Home;1_Root_3;^", "Home;1_Root_3;^Calls again;1_Root_4;^",
            "1_Root_4"},
        {"deleted in an earlier run", nullptr, "Work;1_Root_1;^Home;1_Root_3;^",
            "Work;1_Root_1;^Home;1_Root_3;^Calls again;1_Root_4;^", "1_Root_4"},
    };
    for (const auto& c : cases) [&] {
        SCOPED_TRACE(c.how);
        // GIVEN Calls, with its tasks and their UIDs, no longer in the tree
        world.store = MemorySettingsStore();
        world.store.SaveSetting("Tree Nodes", c.deleteKey ? tree : c.treeBefore);
        world.store.SaveSetting("1_Root_1", storedTasks({"Alpha"}));
        world.store.SaveSetting("2_Sublist_2", calls);
        world.store.SaveSetting("2_Sublist_2 UIDs", "u-cafe;u-bob");
        Form1& f = start();
        if (c.deleteKey) {
            select(c.deleteKey);
            f.PushButton4_Click();
        }
        ASSERT_EQ(world.stored("Tree Nodes"), c.treeBefore);
        const auto before = world.store.values();

        // WHEN the user finds one of its tasks and restores it
        f.openFind();
        search("bob");
        world.prompts.askAnswers.push_back(false);  // Restore
        world.prompts.answerInput("Calls again");
        chooseFirst();

        // THEN the node's key fits its place, and the tasks are under it
        EXPECT_EQ(world.stored("Tree Nodes"), c.treeAfter);
        EXPECT_EQ(world.stored(c.movedTo), calls);
        EXPECT_EQ(world.stored(std::string(c.movedTo) + " UIDs"), "u-cafe;u-bob");
        if (c.movedTo != std::string("2_Sublist_2")) {
            EXPECT_EQ(world.stored("2_Sublist_2"), "<absent>");
            EXPECT_EQ(world.stored("2_Sublist_2 UIDs"), "<absent>");
        }
        EXPECT_EQ(Label1(f)->text(), "Task(s) for [Calls again]");
        EXPECT_EQ(ListView1(f)->rows().text(2), "Call Bob");
        EXPECT_TRUE(world.prompts.reports.empty());

        // AND one undo puts every key back as it was
        f.undo();
        EXPECT_EQ(world.store.values(), before);
        EXPECT_FALSE(nodes().join(",").contains("Calls again"));
        form.reset();
    }();
}

// The results are read again after every change to the store, whoever
// made it, so a result never stands for a task that is gone or elsewhere.
TEST_F(FindAndFilesTest, TheResultsFollowEveryChangeToTheStore)
{
    Form1& f = startFilled();
    f.show();
    f.openFind();
    search("a");
    const auto listedTasks = [&] {
        const QAbstractItemModel& model = *find()->findChild<QTreeView*>("findResults")->model();
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, 1).data().toString();
        return out;
    };
    ASSERT_EQ(listedTasks(), (QStringList{"Alpha", "Bravo", "Call the café", "Call Bob"}));

    const struct {
        const char* change;
        std::function<void()> make;
        QStringList listed;
    } cases[] = {
        {"Clear All Tasks", [&] { f.PushButton7_Click(); }, {"Call the café", "Call Bob"}},
        {"undo", [&] { f.undo(); }, {"Alpha", "Bravo", "Call the café", "Call Bob"}},
        {"redo", [&] { f.redo(); }, {"Call the café", "Call Bob"}},
        {"another program, seen when Find is active again",
            [&] {
                world.store.SaveSetting("1_Root_3", storedTasks({"Added elsewhere"}));
                QApplication::setActiveWindow(&f);
                QApplication::setActiveWindow(find());
            },
            {"Call the café", "Call Bob", "Added elsewhere"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(listedTasks(), c.listed);
    }
}

TEST_F(FindAndFilesTest, ExportAndImportThroughTheBoxesGiveTheSameTasks)
{
    Form1& f = startFilled();
    QTemporaryDir folder;
    const QString file = folder.filePath("tasks.ics");
    world.prompts.fileAnswers.push_back(file);
    f.findChild<QAction*>("actExport")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    // Into a store of its own, through the import command.
    form.reset();
    const auto original = world.store.values();
    world.store = MemorySettingsStore();
    world.store.SaveSetting("Tree Nodes", "");
    Form1& g = start();
    world.prompts.fileAnswers.push_back(file);
    g.findChild<QAction*>("actImport")->trigger();
    EXPECT_TRUE(world.prompts.messages.back().text.startsWith("Imported 4 tasks and 3 categories."))
        << world.prompts.messages.back().text.toStdString();
    EXPECT_EQ(world.stored("1_Root_1"), original.at("1_Root_1"));
    EXPECT_EQ(world.stored("2_Sublist_2"), original.at("2_Sublist_2"));
    EXPECT_EQ(tvFolders(g)->count(), 3);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(FindAndFilesTest, AFileWithProblemsIsImportedOnlyWhenTheUserAgrees)
{
    QTemporaryDir folder;
    const QString file = fileHolding(folder, "bad.csv", "Category,Task,Priority,Type,Due Date,Notes,Done\r\n"
        "Work,Fine,Medium,General,,,\r\n"
        "Work,Odd,Urgent,General,,,\r\n");

    Form1& f = startFilled();
    const auto before = world.store.values();
    world.prompts.askAnswers.push_back(true);  // Cancel
    f.importFile(file);
    EXPECT_EQ(world.store.values(), before);
    ASSERT_EQ(world.prompts.questions.size(), 1u);
    // The problem names the task by its text, not by where it is in the file.
    EXPECT_TRUE(world.prompts.questions[0].text.contains(
        "\"Odd\": the priority \"Urgent\" is none of Highest, High, Medium, Low and Lowest."))
        << world.prompts.questions[0].text.toStdString();

    world.prompts.askAnswers.push_back(false);  // Import
    f.importFile(file);
    EXPECT_EQ(world.stored("1_Root_1"), storedTasks({"Alpha", "Bravo", "Fine"}));
    EXPECT_EQ(ListView1(f)->count(), 3);  // the list on show is read again
}

TEST_F(FindAndFilesTest, AValueReadOnlyAfterACorrectionIsNamedWithTheImportedTasks)
{
    QTemporaryDir folder;
    const QString file = fileHolding(folder, "phone.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:p\r\nSUMMARY:Call\r\n"
        "PRIORITY:12\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");

    Form1& f = startFilled();
    f.importFile(file);

    EXPECT_TRUE(world.prompts.questions.empty());
    EXPECT_EQ(world.prompts.messages.back().text, "Imported 1 tasks and 1 categories.\n"
                                                  "\"Call\": PRIORITY 12 is outside 0 to 9 and was read as Medium.");
}

TEST_F(FindAndFilesTest, AFileThatIsNeitherFormatChangesNothing)
{
    QTemporaryDir folder;
    const QString file = fileHolding(folder, "notes.txt", "just some notes\n");
    Form1& f = startFilled();
    const auto before = world.store.values();
    f.importFile(file);
    EXPECT_EQ(world.store.values(), before);
    EXPECT_TRUE(world.prompts.messages.back().text.contains("was not imported"));
}

TEST_F(FindAndFilesTest, AFileImportedTwiceAddsItsTasksOnceAndSaysTheyWereThere)
{
    QTemporaryDir folder;
    const QString file = fileHolding(folder, "twice.csv", "Category,Task,Priority,Type,Due Date,Notes,Done\r\n"
        "Work,Fine,Medium,General,,,\r\n"
        "Work,Alpha,Medium,General,,,\r\n");
    Form1& f = startFilled();

    f.importFile(file);
    const auto once = world.store.values();
    f.importFile(file);

    EXPECT_EQ(world.store.values(), once);
    EXPECT_EQ(ListView1(f)->count(), 3);
    ASSERT_EQ(world.prompts.messages.size(), 2u);
    EXPECT_EQ(world.prompts.messages[1].text,
        QStringLiteral("Imported 0 tasks and 0 categories. 2 tasks of the file were already there and were not added "
                       "again."));
}

// A later start that handed its --import over ends as the import did, and
// learns it before the window's box, which the user may read much later.
TEST_F(FindAndFilesTest, AnImportTellsHowItWentBeforeTheWindowSaysSo)
{
    QTemporaryDir folder;
    const auto write = [&](const char* name, const QByteArray& contents) { return fileHolding(folder, name, contents); };
    const QByteArray header = "Category,Task,Priority,Type,Due Date,Notes,Done\r\n";
    const QString fine = write("fine.csv", header + "Work,Fine,Medium,General,,,\r\n");
    const QString bad = write("bad.csv", header + "Work,Fine,Medium,General,,,\r\nWork,Odd,Urgent,General,,,\r\n");
    const QString notes = write("notes.txt", "just some notes\n");
    // Its task is not yet there when the store fails: one already there
    // would need no write.
    const QString fresh = write("fresh.csv", header + "Work,Fresh,Medium,General,,,\r\n");

    struct Case {
        const char* name;
        QString file;
        std::optional<bool> cancel;
        bool failWrites;
        ImportOutcome expected;
    };
    const Case cases[] = {
        {"a file without problems", fine, std::nullopt, false, ImportOutcome::Imported},
        {"a file with problems, taken in part", bad, false, false, ImportOutcome::SomeLeftOut},
        {"a file with problems, cancelled", bad, true, false, ImportOutcome::Refused},
        {"a file of neither format", notes, std::nullopt, false, ImportOutcome::Failed},
        {"a file that is not there", folder.filePath("gone.csv"), std::nullopt, false, ImportOutcome::Failed},
        {"a store that cannot be written", fresh, std::nullopt, true, ImportOutcome::Failed},
    };
    Form1& f = startFilled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.store.failWrites = c.failWrites;
        if (c.cancel)
            world.prompts.askAnswers.push_back(*c.cancel);
        world.prompts.messages.clear();
        world.prompts.reports.clear();
        std::vector<ImportOutcome> told;
        std::size_t boxesWhenTold = 0;
        f.importFile(c.file, [&](ImportOutcome outcome) {
            told.push_back(outcome);
            boxesWhenTold = world.prompts.messages.size() + world.prompts.reports.size();
        });
        EXPECT_EQ(told, std::vector<ImportOutcome>{c.expected});
        EXPECT_EQ(boxesWhenTold, 0u);
    }
}
