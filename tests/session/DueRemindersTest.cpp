// What the reminder says, counted through the Find window's due-date scan,
// and when it says it.
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>

#include "core/AppError.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "tests/session/SessionWorld.h"
#include "ui/session/DueReminders.h"

using namespace brindlemark;

namespace {

// Due dates in the task records are read with this pattern, so "12/1/2026" is December 1, nine
// days before Today.
const QString Format = QStringLiteral("M/d/yyyy");
// Every text case is judged on this day: 12/10/2026 is due today, any earlier date is overdue, and
// 12/11/2026 is not yet due.
const QDate Today(2026, 12, 10);

// Work and Home, and Calls under Work added after Home: the Find window
// lists Calls before Home.
const std::string Tree = "Work;1_Root_1;^Home;1_Root_2;^Calls;2_Sublist_3;1_Root_1^";

// Builds a one-task list in the stored format; the fourth field is the due date and the sixth the
// done mark, which is empty for an open task.
std::string task(const std::string& text, const std::string& due, const std::string& done = "")
{
    return joinTaskList({{text, "Medium", "General", due, "", done}});
}

using Values = std::map<std::string, std::string>;

// Turns a fixed map into the reader that TaskSearch takes; the map is copied into the lambda so
// the reader outlives its argument, and a missing key reads as nullopt.
TaskSearch::Read readFrom(const Values& values)
{
    return [values](const std::string& key) -> std::optional<std::string> {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
}

struct TextCase {
    const char* name;
    Values values;
    QString said;
};

// Due today is named ahead of an overdue task even when the overdue one is found first, and each
// other counted task adds one to "(and N more)"; the last case gives no tree key, yet its list is
// still found.
const TextCase TextCases[] = {
    {"NothingDue", {{TreeNodesKey, Tree}, {"1_Root_1", task("Later", "12/11/2026")}}, ""},
    {"OneDueToday", {{TreeNodesKey, Tree}, {"1_Root_1", task("Call", "12/10/2026")}}, "Due today: Call"},
    {"OneOverdue", {{TreeNodesKey, Tree}, {"1_Root_2", task("Pay", "12/1/2026")}}, "Overdue: Pay"},
    {"DueTodayIsNamedBeforeAnEarlierOverdue",
        {{TreeNodesKey, Tree}, {"1_Root_1", task("Pay", "12/1/2026")}, {"1_Root_2", task("Call", "12/10/2026")}},
        "Due today: Call (and 1 more)"},
    {"DoneAndUnreadableDatesAreNotCounted",
        {{TreeNodesKey, Tree}, {"1_Root_1", task("Paid", "12/1/2026", "Done")}, {"1_Root_2", task("Odd", "soon")}}, ""},
    {"TheFirstInTheFindWindowsOrderIsNamed",
        {{TreeNodesKey, Tree}, {"1_Root_2", task("Home task", "12/10/2026")},
            {"2_Sublist_3", task("Calls task", "12/10/2026")}},
        "Due today: Calls task (and 1 more)"},
    {"ACategoryNoLongerInTheTreeIsNotCounted", {{TreeNodesKey, Tree}, {"1_Root_9", task("Gone", "12/1/2026")}}, ""},
    {"TheFirstStartsCategoriesCount", {{"1_Root_3", task("Other task", "12/9/2026")}}, "Overdue: Other task"},
};

class ReminderText : public testing::TestWithParam<TextCase> {};

}  // namespace

TEST_P(ReminderText, NamesOneTaskAndCountsTheRest)
{
    const TextCase& c = GetParam();
    // textFor is called directly with a reader and the date pattern, so no clock or signal is
    // involved; an empty text means there is nothing to say.
    EXPECT_EQ(DueReminders::textFor(TaskSearch(readFrom(c.values), Format), Today), c.said);
}

// The last argument names each instance after its case, e.g.
// DueReminders/ReminderText.NamesOneTaskAndCountsTheRest/NothingDue.
INSTANTIATE_TEST_SUITE_P(DueReminders, ReminderText, testing::ValuesIn(TextCases),
    [](const testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

TEST(DueReminders, RemindsOnceADayUnlessTurnedOffAndCountsWhatTheReadGives)
{
    // The clock starts at 9:30 on 12/10/2026, the same day the task below is due.
    SetClock clock;
    Values values{{TreeNodesKey, Tree}, {"1_Root_1", task("Call", "12/10/2026")}};
    int reads = 0;
    DueReminders reminders(
        clock,
        [&](const std::string& key) {
            // Counting reads lets the test show that, with reminders off, only the setting is
            // read.
            ++reads;
            return readFrom(values)(key);
        },
        [] { return Format; });
    QSignalSpy said(&reminders, &DueReminders::remind);

    reminders.check();
    // The second check on the same day must say nothing more, so one signal is expected.
    reminders.check();
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said[0][0].toString(), "Due today: Call");

    // The next day, with "Reminders" turned off, nothing is said or read
    // beyond the setting.
    clock.current = clock.current.addDays(1);
    // The on/off setting comes through the same reader as the lists, so turning reminders off is
    // one more key in the map.
    values["Reminders"] = "0";
    reads = 0;
    reminders.check();
    EXPECT_EQ(said.count(), 1);
    EXPECT_EQ(reads, 1);

    // A store that cannot be read reminds of nothing, and fails nothing.
    clock.current = clock.current.addDays(1);
    // This reader throws a store failure for every key; check must absorb it, since an exception
    // that escaped would fail the test.
    DueReminders failing(
        clock, [](const std::string&) -> std::optional<std::string> { throw errors::storeFailure("locked"); },
        [] { return Format; });
    QSignalSpy failingSaid(&failing, &DueReminders::remind);
    failing.check();
    EXPECT_EQ(failingSaid.count(), 0);
}
