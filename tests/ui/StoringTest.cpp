// How the main window stores: never over another program's change, never
// with error reports for a store known to be read-only, never losing a
// change a busy store could not take.
#include <QLocale>
#include <QTest>
#include <QTimer>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"

using namespace brindlemark;

namespace {


const TaskRecord Alpha{"Alpha", "High", "Work", "", "first", ""};
const TaskRecord Bravo{"Bravo", "Low", "Idea", "", "", "Done"};

// The default locale for one test, put back afterwards.
class LocaleFor {
public:
    explicit LocaleFor(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleFor() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

}  // namespace

class StoringTest : public Form1Test {};

TEST_F(StoringTest, ATaskListChangedByAnotherProgramIsNotOverwrittenAndTheChangeWaitsInTheScratchPad)
{
    // GIVEN a list on screen that another program then changes
    world.store.SaveSetting("1_Root_1", taskList({Alpha}));
    Form1& f = start();
    world.store.SaveSetting("1_Root_1", taskList({Bravo}));

    // WHEN the user adds a task
    addTask(f, "Call the bank");

    // THEN the other program's list stays, is shown, and the user's task is
    // in the scratch pad to be added again
    EXPECT_EQ(world.stored("1_Root_1"), taskList({Bravo}));
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"Bravo", "Low", "Idea", "", "", "Done"}}));
    EXPECT_TRUE(Text1(f)->toPlainText().contains("Call the bank"));
    EXPECT_FALSE(Text1(f)->toPlainText().contains("Alpha"));
    EXPECT_EQ(messagesSaying("changed by another program"), 1);
    EXPECT_TRUE(world.prompts.reports.empty());

    // AND the next change is stored over the list as it is now
    addTask(f, "Call the bank");
    EXPECT_EQ(world.stored("1_Root_1"), taskList({Bravo, {"Call the bank", "Medium", "General", "", "", ""}}));
}

TEST_F(StoringTest, ATreeChangedByAnotherProgramIsNotOverwritten)
{
    Form1& f = start();
    const std::string theirs = "Work;1_Root_1;^Elsewhere;1_Root_9;^";
    world.store.SaveSetting("Tree Nodes", theirs);

    world.prompts.answerInput("Garden");
    f.PushButton2_Click();

    EXPECT_EQ(world.stored("Tree Nodes"), theirs);
    EXPECT_EQ(nodes(), (QStringList{"Work|1_Root_1|", "Elsewhere|1_Root_9|"}));
    EXPECT_TRUE(Text1(f)->toPlainText().contains("Garden"));
    EXPECT_EQ(messagesSaying("changed by another program"), 1);
    EXPECT_TRUE(world.prompts.reports.empty());

    // Closing with nothing changed since writes nothing over it either.
    world.store.SaveSetting("Tree Nodes", "Later;1_Root_1;^");
    closeWindow();
    EXPECT_EQ(world.stored("Tree Nodes"), "Later;1_Root_1;^");
}

TEST_F(StoringTest, AReadOnlyStoreIsNamedOnceAndEveryStoringCommandIsRefusedWithoutAReport)
{
    world.store.SaveSetting("1_Root_1", taskList({Alpha, Bravo}));
    world.store.writeProblemText = "the folder /data cannot be written";
    world.store.backupPath = "/data/backups/settings-2026-12-09.sqlite3";
    Form1& f = start();

    ASSERT_EQ(world.prompts.messages.size(), 1u);
    const QString said = world.prompts.messages[0].text;
    EXPECT_TRUE(said.contains("memory")) << said.toStdString();
    EXPECT_TRUE(said.contains("the folder /data cannot be written"));
    EXPECT_TRUE(said.contains("/data/backups/settings-2026-12-09.sqlite3"));
    EXPECT_EQ(f.windowTitle(), "Brindlemark (read-only)");
    EXPECT_EQ(ListView1(f)->count(), 2);  // the tasks are still shown

    const auto before = world.store.values();
    world.prompts.messages.clear();
    const std::function<void()> commands[] = {
        [&] { f.PushButton8_Click(); },
        [&] { f.PushButton1_Click(); },
        [&] { f.PushButton9_Click(); },
        [&] { f.ListView1_KeyDown(Qt::Key_Delete, {}); },
        [&] { f.PushButton5_Click(); },
        [&] { f.PushButton6_Click(); },
        [&] { f.PushButton7_Click(); },
        [&] { f.PushButton2_Click(); },
        [&] { f.PushButton3_Click(); },
        [&] { f.PushButton4_Click(); },
    };
    for (const auto& command : commands)
        command();
    EXPECT_EQ(world.prompts.messages.size(), std::size(commands));
    for (const auto& m : world.prompts.messages)
        EXPECT_TRUE(m.text.startsWith("Brindlemark is read-only")) << m.text.toStdString();
    EXPECT_EQ(world.prompts.modalCount, 0);
    EXPECT_TRUE(world.prompts.inputs.empty());
    EXPECT_EQ(ListView1(f)->count(), 2);

    closeWindow();
    EXPECT_EQ(world.store.values(), before);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(StoringTest, AStoreThatCannotEvenBeReadShowsOneMessageAndNoErrorReport)
{
    world.store.writeProblemText = "the file is not a database";
    world.store.failReads = true;
    start();
    closeWindow();
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    // The message says nothing can be shown, and why; it never claims the
    // tasks are on show.
    const QString said = world.prompts.messages[0].text;
    EXPECT_TRUE(said.contains("cannot read")) << said.toStdString();
    EXPECT_TRUE(said.contains("No category or task can be shown")) << said.toStdString();
    EXPECT_FALSE(said.contains("Your tasks are shown")) << said.toStdString();
    EXPECT_TRUE(world.prompts.reports.empty());
    EXPECT_TRUE(world.store.values().empty());
}

TEST_F(StoringTest, ABusyStoreKeepsTheChangePendingTellsOnceAndStoresItLater)
{
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Home;1_Root_2;^");
    world.store.SaveSetting("1_Root_1", taskList({Alpha}));
    Form1& f = start();
    world.store.busyWrites = true;

    addTask(f, "Water the plants");
    addTask(f, "Feed the cat");

    EXPECT_TRUE(world.prompts.reports.empty());
    EXPECT_EQ(messagesSaying("could not be stored yet"), 1);
    EXPECT_TRUE(f.hasPendingChanges());
    EXPECT_EQ(f.windowTitle(), "Brindlemark (changes not yet stored)");
    EXPECT_TRUE(f.findChild<QTimer*>("retryTimer")->isActive());
    EXPECT_EQ(world.stored("1_Root_1"), taskList({Alpha}));

    // Going to another category and back shows the change still waiting.
    select("1_Root_2");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_2"));
    select("1_Root_1");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_1"));
    EXPECT_EQ(ListView1(f)->count(), 3);

    // Once the store takes writes again, the next retry stores it.
    world.store.busyWrites = false;
    f.retryPending();
    EXPECT_FALSE(f.hasPendingChanges());
    EXPECT_EQ(world.stored("1_Root_1"), taskList({Alpha, {"Water the plants", "Medium", "General", "", "", ""},
                                                 {"Feed the cat", "Medium", "General", "", "", ""}}));
    EXPECT_EQ(f.windowTitle(), "Brindlemark");
    EXPECT_FALSE(f.findChild<QTimer*>("retryTimer")->isActive());
}

TEST_F(StoringTest, ClosingWithPendingChangesAsksAndWaitingKeepsTheWindow)
{
    Form1& f = start();
    f.show();
    world.store.busyWrites = true;
    addTask(f, "Not yet stored");

    world.prompts.askAnswers.push_back(true);  // Wait
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(world.prompts.questions.size(), 1u);
    EXPECT_TRUE(world.prompts.questions[0].text.contains("If you quit now, they are lost"));

    // Stored at the closing retry: no question.
    world.store.busyWrites = false;
    EXPECT_TRUE(f.close());
    EXPECT_EQ(world.prompts.questions.size(), 1u);
    EXPECT_EQ(world.stored("1_Root_1"), taskList({{"Not yet stored", "Medium", "General", "", "", ""}}));
}

TEST_F(StoringTest, QuittingWithPendingChangesClosesTheWindow)
{
    Form1& f = start();
    f.show();
    world.store.busyWrites = true;
    addTask(f, "Lost on purpose");
    world.prompts.askAnswers.push_back(false);  // Quit
    EXPECT_TRUE(f.close());
    EXPECT_EQ(world.stored("1_Root_1"), "<absent>");
}

TEST_F(StoringTest, TheFirstStartOfADayAsksForADailyBackup)
{
    start();
    QCoreApplication::processEvents();  // once the window is up
    EXPECT_EQ(world.store.backupsMade, (std::vector<std::string>{"2026-12-10"}));
}

TEST_F(StoringTest, DueDatesKeepTheFormatTheyWereStoredInWhateverTheRegionalSettingsBecome)
{
    // Stored under US settings: 12/11/2026 is the 11th of December.
    {
        Form1& f = start();
        EXPECT_EQ(world.stored("Date Format"), "<absent>");
        addTask(f, "Dentist", QDate(2026, 12, 11));
        EXPECT_EQ(world.stored("Date Format"), "M/d/yyyy");
        EXPECT_TRUE(world.stored("1_Root_1").find("12/11/2026") != std::string::npos);
        closeWindow();
    }

    // Read under British and German settings: still the 11th of December,
    // not yet due, and Edit Task shows that day.
    for (const QLocale& later : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(later.name().toStdString());
        LocaleFor locale(later);
        Form1& f = start();
        ASSERT_GE(ListView1(f)->count(), 1);
        ListView1(f)->select(1);
        EXPECT_EQ(ListView1(f)->rows().dueDateColor(1), QColor(Qt::black));
        QDate shown;
        world.prompts.onModal([&](QDialog& dialog) {
            shown = DTPicker1(static_cast<Form2&>(dialog))->value();
            PushButton5(static_cast<Form2&>(dialog))->click();
        });
        f.PushButton1_Click();
        EXPECT_EQ(shown, QDate(2026, 12, 11));
        EXPECT_TRUE(world.stored("1_Root_1").find("12/11/2026") != std::string::npos);
        // A new due date is written in the kept format too.
        addTask(f, "Later", QDate(2027, 1, 5));
        EXPECT_TRUE(world.stored("1_Root_1").find("1/5/2027") != std::string::npos);
        closeWindow();
    }
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(StoringTest, FieldsAfterTheSixthSurviveListingEditingAndMoving)
{
    const std::string extra = "My_Separatora12seventhMy_Separatora12";
    const std::string sep(FieldSeparator);
    const std::string record = "Alpha" + sep + "High" + sep + "Work" + sep + sep + "first" + sep + extra
        + std::string(RecordSeparator);
    world.store.SaveSetting("1_Root_1", record + taskList({Bravo}));
    Form1& f = start();

    ListView1(f)->select(1);
    f.PushButton6_Click();  // Alpha moves below Bravo
    EXPECT_EQ(world.stored("1_Root_1"), taskList({Bravo}) + record);

    ListView1(f)->select(2);
    world.prompts.onModal([](QDialog& dialog) { PushButton5(static_cast<Form2&>(dialog))->click(); });
    f.PushButton1_Click();
    addTask(f, "Charlie");
    const std::string stored = world.stored("1_Root_1");
    EXPECT_EQ(stored.substr(0, taskList({Bravo}).size() + record.size()), taskList({Bravo}) + record);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(StoringTest, StoredBytesThatAreNotTextAreKeptByteForByteAndToldOnce)
{
    const std::string notText = "Caf\xE9My_Separatora12HighMy_Separatora12My_Separatora12My_Separatora12My_Separatora12"
                                "My_Separatora08";
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Home;1_Root_2;^");
    world.store.SaveSetting("1_Root_1", notText);
    Form1& f = start();
    EXPECT_EQ(world.stored("1_Root_1 Backup"), notText);
    EXPECT_EQ(messagesSaying("not text"), 1);

    select("1_Root_2");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_2"));
    select("1_Root_1");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_1"));
    EXPECT_EQ(messagesSaying("not text"), 1);

    // The tree: kept the same way, under the tree's backup key.
    form.reset();
    world.prompts.messages.clear();
    world.store.SaveSetting("1_Root_1", "");
    const std::string badTree = "Caf\xE9;1_Root_1;^";
    world.store.SaveSetting("Tree Nodes", badTree);
    start();
    EXPECT_EQ(world.stored("Tree Nodes Backup"), badTree);
    EXPECT_EQ(messagesSaying("not text"), 1);
}

TEST_F(StoringTest, AMessageListsAtMostTwentyBadRecords)
{
    std::string tree = "Work;1_Root_1;^";
    for (int i = 0; i < 30; ++i)
        tree += "no key " + std::to_string(i) + "^";
    world.store.SaveSetting("Tree Nodes", tree);
    start();
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    const QString text = world.prompts.messages[0].text;
    EXPECT_EQ(text.count("\n- "), 21);
    EXPECT_TRUE(text.contains("\n- and 10 more"));
}

// Rows listed as stored are written back by updateRegistry byte for byte,
// fields past the sixth and runs of unchanged rows included; a changed row
// in its new form.
TEST_F(StoringTest, UpdateRegistryWritesUnchangedRowsBackByteForByteAndAChangedOneInItsNewForm)
{
    std::string text;
    appendTaskRecord(text, {"Call Bob", "High", "Calls", "12/1/2026", "ask", ""}, {"kept"});
    appendTaskRecord(text, {"Caf\xc3\xa9", "Low", "General", "", "", "Done"});
    appendTaskRecord(text, {"Third", "Lowest", "Idea", "", "", ""}, {"x", "y"});
    appendTaskRecord(text, {"Fourth", "Medium", "General", "", "", ""});
    world.store.SaveSetting("1_Root_1", text);
    Form1& f = start();

    ListView1(f)->rows().setSubItem(2, FieldPriority, QStringLiteral("High"));
    f.updateRegistry();

    std::string expected = text;
    expected.replace(expected.find("Low"), 3, "High");
    EXPECT_EQ(world.stored("1_Root_1"), expected);
    EXPECT_TRUE(world.prompts.reports.empty());
}
