// Due reminders through the notification-area icon, driven by the clock
// seam across midnight.
#include <QCoreApplication>
#include <QTimer>
#include <QTreeView>

#include "core/TaskListFormat.h"
#include "shell/Globals.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/RecordingShell.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"

using namespace brindlemark;

namespace {


TaskRecord due(const char* text, const char* date, const char* done = "")
{
    return {text, "Medium", "General", date, "", done};
}

}  // namespace

class ReminderTest : public Form1Test {
protected:
    ReminderTest()
    {
        Globals::HiddenInTray = false;
        world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^");
        world.store.SaveSetting("Date Format", "M/d/yyyy");
        // Today is the 10th of December 2026 on the test clock.
        world.store.SaveSetting("1_Root_1",
            taskList({due("Pay rent", "12/10/2026"), due("Dentist", "12/11/2026"), due("Late", "12/1/2026"),
                due("Done already", "12/10/2026", "Done")}));
        world.store.SaveSetting("2_Sublist_2", taskList({due("Call Bob", "12/10/2026"), due("Older", "11/30/2026")}));
        world.store.SaveSetting("1_Root_3", taskList({due("No date", ""), due("Not a date", "soon")}));
        // A deleted category's tasks are not reminded of.
        world.store.SaveSetting("1_Root_9", taskList({due("Deleted", "12/10/2026")}));
    }
    // The reminder comes once the window is up, when events first run.
    Form1& start()
    {
        Form1& f = Form1Test::start();
        QCoreApplication::processEvents();
        return f;
    }

    ~ReminderTest() override
    {
        form.reset();  // before the layer goes
        Globals::HiddenInTray = false;
    }

    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const auto& b : shell.balloons)
            out.push_back(b.text);
        return out;
    }

    RecordingShell shell;
};

TEST_F(ReminderTest, TheStartNamesTheFirstTaskDueAndCountsTheOtherOpenOnesInEveryCategory)
{
    start();
    EXPECT_EQ(texts(), (std::vector<QString>{"Due today: Pay rent (and 3 more)"}));
    EXPECT_EQ(shell.balloons[0].title, "Brindlemark");
}

// Stored without "Date Format", the American dates are unreadable in the
// German format; they are read in the one format that reads them all.
TEST_F(ReminderTest, DatesTheRegionalFormatCannotReadAreRemindedOfAllTheSame)
{
    world.store.RemoveSettingIf("Date Format", "M/d/yyyy");
    {
        LocaleFor german(QLocale(QLocale::German, QLocale::Germany));
        start();
    }
    EXPECT_EQ(texts(), (std::vector<QString>{"Due today: Pay rent (and 3 more)"}));
    EXPECT_EQ(world.stored("Date Format"), "M/d/yyyy");
}

TEST_F(ReminderTest, ANewDayRemindsOnceAndTheSameDayNeverAgain)
{
    Form1& f = start();
    world.clock.current = QDateTime(QDate(2026, 12, 10), QTime(23, 59, 30));
    f.checkReminders();
    EXPECT_EQ(shell.balloons.size(), 1u);

    world.clock.current = QDateTime(QDate(2026, 12, 11), QTime(0, 0, 30));
    f.checkReminders();
    f.checkReminders();
    EXPECT_EQ(texts(), (std::vector<QString>{"Due today: Pay rent (and 3 more)", "Due today: Dentist (and 4 more)"}));
}

// The window looks at the clock every minute: the first look after
// midnight reminds of the new day's tasks, without anything else happening.
TEST_F(ReminderTest, TheFirstLookAfterMidnightRemindsOfTheNewDay)
{
    world.clock.current = QDateTime(QDate(2026, 12, 10), QTime(23, 59, 30));
    Form1& f = start();
    auto* timer = f.findChild<QTimer*>("reminderTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->interval(), 60 * 1000);

    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(shell.balloons.size(), 1u);

    world.clock.current = QDateTime(QDate(2026, 12, 11), QTime(0, 0, 30));
    QMetaObject::invokeMethod(timer, "timeout");
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(texts(), (std::vector<QString>{"Due today: Pay rent (and 3 more)", "Due today: Dentist (and 4 more)"}));
}

TEST_F(ReminderTest, TheTextSaysWhatIsDueWhateverTheMix)
{
    // GIVEN one category holding the tasks, WHEN the window starts on the
    // 10th, THEN the balloon names the first task due today, or else the
    // first overdue one, and counts the rest.
    const struct {
        std::vector<TaskRecord> tasks;
        const char* text;
    } cases[] = {
        {{due("Ring the plumber", "12/10/2026")}, "Due today: Ring the plumber"},
        {{due("Late", "12/1/2026"), due("Ring the plumber", "12/10/2026"), due("Later", "12/9/2026")},
            "Due today: Ring the plumber (and 2 more)"},
        {{due("Late", "12/1/2026"), due("Later", "12/9/2026"), due("Tomorrow", "12/11/2026")}, "Overdue: Late (and 1 more)"},
        {{due("Only late", "11/1/2026"), due("Done late", "11/1/2026", "Done")}, "Overdue: Only late"},
    };
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        world.store.SaveSetting("1_Root_1", taskList(c.tasks));
        shell.balloons.clear();
        start();
        EXPECT_EQ(texts(), (std::vector<QString>{c.text}));
        form.reset();
    }
}

TEST_F(ReminderTest, NothingIsShownWithNothingDueTurnedOffOrWithoutANotificationArea)
{
    // Nothing due.
    world.clock.current = QDateTime(QDate(2026, 11, 1), QTime(9, 0));
    start();
    EXPECT_TRUE(shell.balloons.empty());
    form.reset();

    // Turned off.
    world.clock.current = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    world.store.SaveSetting("Reminders", "0");
    start();
    EXPECT_TRUE(shell.balloons.empty());
    form.reset();

    // No notification area.
    world.store.SaveSetting("Reminders", "1");
    shell.available = false;
    start();
    EXPECT_TRUE(shell.balloons.empty());
    EXPECT_TRUE(world.prompts.reports.empty());
    EXPECT_TRUE(world.prompts.messages.empty());
}

TEST_F(ReminderTest, RemindingWritesNothing)
{
    const auto before = world.store.values();
    start();
    EXPECT_EQ(world.store.values(), before);
    EXPECT_EQ(world.stored("Reminders"), "<absent>");
}

// The message's click brings the window back and lists in Find exactly
// the tasks it counted: open, due today or overdue, in the tree.
TEST_F(ReminderTest, ClickingTheNotificationListsTheDueTasksInFind)
{
    Form1& f = start();
    f.show();
    f.hide();
    Globals::HiddenInTray = true;
    shell.SendMessageA(cSysTray1(f)->hWnd(), 1125, 0, NIN_BALLOONUSERCLICK);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(Globals::HiddenInTray);

    const auto* find = f.findChild<FindWindow*>();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    const QAbstractItemModel& model = *find->findChild<QTreeView*>("findResults")->model();
    QStringList listed;
    for (int r = 0; r < model.rowCount(); ++r)
        listed << model.index(r, 1).data().toString() + "|" + model.index(r, 2).data().toString();
    EXPECT_EQ(listed, (QStringList{"Pay rent|12/10/2026", "Late|12/1/2026", "Call Bob|12/10/2026", "Older|11/30/2026"}));
}
