// How the main window stores: never over another program's change, never
// with error reports for a store known to be read-only, never losing a
// change a busy store could not take.
#include <QLocale>
#include <QTest>
#include <QTimer>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/seams/RegionalDate.h"
#include "tests/ui/Widgets.h"

using namespace brindlemark;

namespace {

const TaskRecord Alpha{"Alpha", "High", "Work", "", "first", ""};
const TaskRecord Bravo{"Bravo", "Low", "Idea", "", "", "Done"};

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
    for (const QLocale& later : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Germany)}) [&] {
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
    }();
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(StoringTest, ADueDateOnlyReadAndWrittenBackKeepsNoFormat)
{
    // GIVEN a store without "Date Format", read under British settings,
    // whose only due date reads one way
    LocaleFor british(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const std::string list = taskList({{"Dentist", "High", "Work", "25/12/2027", "", ""}, Bravo});
    world.store.SaveSetting("1_Root_1", list);
    Form1& f = start();
    QCoreApplication::processEvents();  // once the window is up: nothing is asked

    // WHEN the user edits the task and presses OK without touching its
    // date, and moves it
    ListView1(f)->select(1);
    QString pickerText;
    world.prompts.onModal([&](QDialog& dialog) {
        auto& editor = static_cast<Form2&>(dialog);
        pickerText = DTPicker1(editor)->text();
        Text1(editor)->setText("Dentist at nine");
        PushButton5(editor)->click();
    });
    f.PushButton1_Click();
    f.PushButton6_Click();

    // THEN the date is stored as it was, and no format is kept for it
    EXPECT_EQ(world.stored("1_Root_1"), taskList({Bravo, {"Dentist at nine", "High", "Work", "25/12/2027", "", ""}}));
    EXPECT_EQ(world.stored("Date Format"), "<absent>");
    // The list shows the date as the editor does.
    const TaskListModel& model = ListView1(f)->rows();
    EXPECT_EQ(pickerText, "25/12/2027");
    EXPECT_EQ(model.data(model.index(1, FieldDueDate), Qt::DisplayRole).toString(), pickerText);

    // AND a date the user enters keeps the format it is written in
    addTask(f, "Passport", QDate(2027, 3, 4));
    EXPECT_EQ(world.stored("Date Format"), "dd/MM/yyyy");
    EXPECT_NE(world.stored("1_Root_1").find("04/03/2027"), std::string::npos);
    EXPECT_TRUE(world.prompts.questions.empty());
    EXPECT_TRUE(world.prompts.reports.empty());
}

// Dates the regional format cannot read, or dates of which some read only
// one way: the format that reads them all is kept without a question, and
// the list shows them as days, overdue ones red.
TEST_F(StoringTest, StoredDatesAreReadInTheFormatThatReadsThemAllWithoutAQuestion)
{
    const struct {
        const char* what;
        QLocale regional;
        const char* first;
        const char* second;
        const char* kept;
        QDate secondDay;  // before 10 December 2026 is red
    } cases[] = {
        {"American dates under German settings", QLocale(QLocale::German, QLocale::Germany), "1/31/2027", "11/30/2026",
            "M/d/yyyy", QDate(2026, 11, 30)},
        {"American dates with no regional settings", QLocale::c(), "1/31/2027", "11/30/2026", "M/d/yyyy",
            QDate(2026, 11, 30)},
        {"one date reads only day first", QLocale(QLocale::English, QLocale::UnitedStates), "25/12/2027", "1/5/2026",
            "d/M/yyyy", QDate(2026, 5, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        world.store = MemorySettingsStore();
        world.prompts.questions.clear();
        LocaleFor regional(c.regional);
        const std::string list = taskList({{"Monthly", "High", "Work", c.first, "", ""}, {"Rent", "High", "Work", c.second, "", ""}});
        world.store.SaveSetting("1_Root_1", list);
        Form1& f = start();
        QCoreApplication::processEvents();  // once the window is up

        EXPECT_TRUE(world.prompts.questions.empty());
        EXPECT_EQ(world.stored("Date Format"), c.kept);
        EXPECT_EQ(world.stored("1_Root_1"), list);
        const TaskListModel& model = ListView1(f)->rows();
        EXPECT_EQ(model.data(model.index(1, FieldDueDate), Qt::DisplayRole).toString(), RegionalDate::toText(c.secondDay));
        EXPECT_EQ(model.dueDateColor(2), QColor(Qt::red));
        EXPECT_EQ(model.dueDateColor(1), QColor(Qt::black));
    }
}

// The format kept at the first due date entered is stored as every other
// value: never over a format another program kept since the window read
// the store, and kept waiting, then stored, while the store is busy.
TEST_F(StoringTest, TheDateFormatIsWrittenOnlyOverWhatTheWindowReadAndWaitsForABusyStore)
{
    {
        SCOPED_TRACE("another program kept a format meanwhile");
        Form1& f = start();
        world.store.SaveSetting("Date Format", "dd.MM.yyyy");
        addTask(f, "Dentist", QDate(2026, 12, 11));
        EXPECT_EQ(world.stored("Date Format"), "dd.MM.yyyy");
        EXPECT_TRUE(world.prompts.reports.empty());
        closeWindow();
    }
    {
        SCOPED_TRACE("a busy store");
        form.reset();
        world.store = MemorySettingsStore();
        Form1& f = start();
        world.store.busyWrites = true;
        addTask(f, "Dentist", QDate(2026, 12, 11));
        EXPECT_EQ(world.stored("Date Format"), "<absent>");
        EXPECT_TRUE(f.hasPendingChanges());
        world.store.busyWrites = false;
        f.retryPending();
        EXPECT_FALSE(f.hasPendingChanges());
        EXPECT_EQ(world.stored("Date Format"), "M/d/yyyy");
        EXPECT_TRUE(world.prompts.reports.empty());
    }
}

// "11/12/2026" is 11 December (still to come on 10 December 2026) or 12
// November (past, red).
struct DateOrderCase {
    QLocale::Language language;
    QLocale::Territory territory;
    bool firstAnswer;  // the order the regional settings read in
    const char* kept;
    const char* shown;  // in the list and the editor alike
    QDate day;
};

void PrintTo(const DateOrderCase& c, std::ostream* os)
{
    *os << "kept " << c.kept;
}

class DateOrderTest : public StoringTest, public testing::WithParamInterface<DateOrderCase> {};

const DateOrderCase DateOrderCases[] = {
    {QLocale::English, QLocale::UnitedKingdom, true, "dd/MM/yyyy", "11/12/2026", QDate(2026, 12, 11)},
    {QLocale::English, QLocale::UnitedKingdom, false, "M/d/yyyy", "12/11/2026", QDate(2026, 11, 12)},
    {QLocale::English, QLocale::UnitedStates, true, "M/d/yyyy", "11/12/2026", QDate(2026, 11, 12)},
    {QLocale::English, QLocale::UnitedStates, false, "d/M/yyyy", "12/11/2026", QDate(2026, 12, 11)},
    // The German format reads no slashes: the format kept is the dates' own.
    {QLocale::German, QLocale::Germany, true, "d/M/yyyy", "11.12.2026", QDate(2026, 12, 11)},
    {QLocale::French, QLocale::France, false, "M/d/yyyy", "12/11/2026", QDate(2026, 11, 12)},
};

INSTANTIATE_TEST_SUITE_P(Answers, DateOrderTest, testing::ValuesIn(DateOrderCases),
    [](const testing::TestParamInfo<DateOrderCase>& answer) {
        return QLocale(answer.param.language, answer.param.territory).name().toStdString()
            + (answer.param.firstAnswer ? "_FirstAnswer" : "_SecondAnswer");
    });

TEST_P(DateOrderTest, DatesThatReadTwoWaysAskOnceWhichOrderTheyAreIn)
{
    const DateOrderCase& c = GetParam();
    const QLocale regional(c.language, c.territory);
    const std::string list = taskList({{"Dentist", "High", "Work", "11/12/2026", "", ""}, Bravo});
    world.store.SaveSetting("1_Root_1", list);
    {
        // GIVEN a store without "Date Format" holding such a date
        LocaleFor locale(regional);
        Form1& f = start();
        world.prompts.askAnswers.push_back(c.firstAnswer);
        QCoreApplication::processEvents();  // once the window is up

        // THEN the user is asked, with both days named, and the answer kept
        ASSERT_EQ(world.prompts.questions.size(), 1u);
        const QString asked = world.prompts.questions[0].text;
        EXPECT_TRUE(asked.contains("\"11/12/2026\"")) << asked.toStdString();
        EXPECT_TRUE(asked.contains(regional.toString(QDate(2026, 12, 11), QLocale::LongFormat))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(regional.toString(QDate(2026, 11, 12), QLocale::LongFormat))) << asked.toStdString();
        EXPECT_EQ(world.stored("Date Format"), c.kept);

        // AND the list and the editor show that day, in one format
        const TaskListModel& model = ListView1(f)->rows();
        EXPECT_EQ(model.data(model.index(0, FieldDueDate), Qt::DisplayRole).toString(), c.shown);
        EXPECT_EQ(model.dueDateColor(1), c.day < world.clock.today() ? QColor(Qt::red) : QColor(Qt::black));
        ListView1(f)->select(1);
        world.prompts.onModal([&](QDialog& dialog) {
            auto& editor = static_cast<Form2&>(dialog);
            EXPECT_EQ(DTPicker1(editor)->value(), c.day);
            EXPECT_EQ(DTPicker1(editor)->text(), c.shown);
            PushButton5(editor)->click();
        });
        f.PushButton1_Click();
        EXPECT_EQ(world.stored("1_Root_1"), list);
        closeWindow();
    }

    // WHEN the program starts again under other settings, nothing is asked
    // and the date stays that day
    const bool american = regional.territory() == QLocale::UnitedStates;
    LocaleFor later(QLocale(QLocale::English, american ? QLocale::UnitedKingdom : QLocale::UnitedStates));
    Form1& f = start();
    QCoreApplication::processEvents();
    EXPECT_EQ(world.prompts.questions.size(), 1u);
    ListView1(f)->select(1);
    world.prompts.onModal([&](QDialog& dialog) {
        EXPECT_EQ(DTPicker1(static_cast<Form2&>(dialog))->value(), c.day);
        PushButton5(static_cast<Form2&>(dialog))->click();
    });
    f.PushButton1_Click();
    EXPECT_EQ(world.stored("1_Root_1"), list);
    EXPECT_EQ(world.stored("Date Format"), c.kept);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(StoringTest, TheRescuedChangeStaysInTheScratchPadUntilTheUserClearsIt)
{
    // GIVEN a change rescued to the scratch pad: another program changed the list
    const TaskRecord charlie{"Charlie", "Low", "Idea", "", "charlie's notes", ""};
    world.store.SaveSetting("1_Root_1", taskList({Alpha}));
    Form1& f = start();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    world.store.SaveSetting("1_Root_1", taskList({Alpha, charlie}));
    addTask(f, "Call the bank");
    const QString rescued = Text1(f)->toPlainText();
    ASSERT_TRUE(rescued.contains("Call the bank"));
    ASSERT_EQ(ListView1(f)->count(), 2);

    const auto clickRow = [&](int row) {
        const QRect r = ListView1(f)->visualRect(ListView1(f)->rows().index(row - 1, 0));
        QTest::mouseClick(ListView1(f)->viewport(), Qt::LeftButton, {}, r.center());
    };
    // WHEN the user clicks the rows, and edits one
    clickRow(2);
    clickRow(1);
    world.prompts.onModal([](QDialog& dialog) { PushButton5(static_cast<Form2&>(dialog))->click(); });
    f.PushButton1_Click();
    // THEN the rescued change is still there
    EXPECT_EQ(Text1(f)->toPlainText(), rescued);

    // WHEN the user cuts its first line, to paste it elsewhere
    Text1(f)->setFocus();
    QTest::keyClick(Text1(f), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Text1(f), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Text1(f), Qt::Key_X, Qt::ControlModifier);
    const QString rest = Text1(f)->toPlainText();
    ASSERT_NE(rest, rescued);
    ASSERT_TRUE(rest.contains("Call the bank"));
    clickRow(2);
    // THEN the rest stays through a click too
    EXPECT_EQ(Text1(f)->toPlainText(), rest);

    // WHEN another change is rescued, it comes after what still waits
    world.store.SaveSetting("1_Root_1", taskList({charlie, Alpha}));
    addTask(f, "Water the plants");
    EXPECT_TRUE(Text1(f)->toPlainText().startsWith(rest));
    EXPECT_TRUE(Text1(f)->toPlainText().contains("Water the plants"));
    EXPECT_EQ(messagesSaying("It stays there until you clear it."), 2);

    // WHEN the user clears the scratch pad, a click shows a row's notes again
    Text1(f)->setFocus();
    QTest::keyClick(Text1(f), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Text1(f), Qt::Key_Delete);
    clickRow(1);
    EXPECT_EQ(Text1(f)->toPlainText(), "charlie's notes");
    clickRow(2);
    EXPECT_EQ(Text1(f)->toPlainText(), "first");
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
