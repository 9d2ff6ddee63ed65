/*
 * Tests the functions that edit a stored task list: repeat rules kept one per row, moving a record
 * between lists, sorting, done records and the nearest shown row. A StoredTaskList holds the
 * records, a UIDs value joined by ";" and a Repeats value joined by line breaks. Each edit must
 * keep all three in step, row for row. Where a side value does not match the record count, it is
 * left as it was.
 */
#include <gtest/gtest.h>

#include "core/TaskListEdit.h"
#include "core/TaskRepeats.h"

using namespace brindlemark;

namespace {

// One record with the given fields and an empty fifth field; appendTaskRecord adds its separator.
std::string rec(const std::string& text, const std::string& priority = "Medium", const std::string& type = "",
    const std::string& due = "", const std::string& done = "")
{
    std::string value;
    appendTaskRecord(value, {text, priority, type, due, "", done});
    return value;
}

// Fresh UIDs counted up, so a test can name the one it expects.
UidRandom counting()
{
    // Held in a shared_ptr, so every copy of the returned generator counts on from the same
    // number, starting at 1.
    auto next = std::make_shared<std::uint64_t>(0);
    return [next] { return ++*next; };
}

// The separators as strings, for building raw records by hand.
const std::string S(RecordSeparator);
const std::string F(FieldSeparator);

}  // namespace

TEST(TaskRepeats, OneRulePerRowJoinedByLineBreaks)
{
    EXPECT_EQ(repeatsKey("1_Root_1"), "1_Root_1 Repeats");
    EXPECT_EQ(categoryKeyOfRepeats("1_Root_1 Repeats"), "1_Root_1");
    EXPECT_EQ(categoryKeyOfRepeats("1_Root_1 UIDs"), std::nullopt);
    struct Case {
        const char* value;
        std::size_t rows;
        std::optional<std::vector<std::string>> rules;
    };
    // A value fits a row count only when splitting at line breaks yields exactly that many rules.
    // The empty string fits both 0 and 1 rows, "\n\n" gives three rules and not two, and a
    // trailing carriage return is refused.
    const Case cases[] = {
        {"", 0, std::vector<std::string>{}},
        {"", 1, std::vector<std::string>{""}},
        {"FREQ=WEEKLY;INTERVAL=2\n\nFREQ=DAILY", 3, std::vector<std::string>{"FREQ=WEEKLY;INTERVAL=2", "", "FREQ=DAILY"}},
        {"\n", 2, std::vector<std::string>{"", ""}},
        {"FREQ=DAILY", 0, std::nullopt},
        {"FREQ=DAILY", 2, std::nullopt},
        {"\n\n", 2, std::nullopt},
        {"FREQ=DAILY\r", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\" for " + std::to_string(c.rows));
        const auto rules = repeatsInStep(c.value, c.rows);
        EXPECT_EQ(rules, c.rules);
        // Each accepted value joins back to itself exactly, so reading and writing Repeats changes
        // nothing.
        if (rules) {
            EXPECT_EQ(joinRepeats(*rules), c.value);
        }
    }
}

TEST(TaskListEdit, MoveTakesTheRecordByteForByteWithItsUidAndRule)
{
    // An extra field after the sixth and an empty record in the source.
    const std::string a = rec("a");
    // Built by hand with a seventh field, so the move must carry the record byte for byte.
    const std::string b = "b" + F + "High" + F + "Call" + F + "12/01/2026" + F + "n" + F + F + "extra" + S;
    const std::string ch = rec("c");
    const std::string x = rec("x");
    struct Case {
        const char* name;
        StoredTaskList from;
        StoredTaskList to;
        StoredTaskList fromAfter;
        StoredTaskList toAfter;
    };
    const Case cases[] = {
        {"both keep UIDs and rules", {a + b + S + ch, "u1;u2;u3", "\nFREQ=DAILY\n"}, {x, "ux", ""},
            {a + ch, "u1;u3", "\n"}, {x + b, "ux;u2", "\nFREQ=DAILY"}},
        {"neither keeps them", {a + b + ch, {}, {}}, {x, {}, {}}, {a + ch, {}, {}}, {x + b, {}, {}}},
        {"an empty list without keys takes the UID and the rule", {a + b, "u1;u2", "\nFREQ=WEEKLY"}, {"", {}, {}},
            {a, "u1", ""}, {b, "u2", "FREQ=WEEKLY"}},
        {"a list without Repeats gets them for a rule", {b, "u2", "FREQ=WEEKLY"}, {x + x, "ux;uy", {}},
            {"", "", ""}, {x + x + b, "ux;uy;u2", "\n\nFREQ=WEEKLY"}},
        {"no rule adds no Repeats", {b, {}, ""}, {x, {}, {}}, {"", {}, ""}, {x + b, {}, {}}},
        {"a row without a UID gets a fresh one where UIDs are kept", {a + b, {}, {}}, {x, "ux", {}},
            {a, {}, {}}, {x + b, "ux;00000000-0000-4001-8000-000000000002", {}}},
        {"a UID the list already holds is not taken twice", {b, "ux", {}}, {x, "ux", {}},
            {"", "", {}}, {x + b, "ux;00000000-0000-4001-8000-000000000002", {}}},
        {"values out of step stay as they were", {a + b, "u1", "FREQ=DAILY"}, {x, "ux;uy", "\n\n"},
            {a, "u1", "FREQ=DAILY"}, {x + b, "ux;uy", "\n\n"}},
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.name);
        // Rows are 1-based: b is row 1 when it stands alone and row 2 everywhere else.
        const auto moved = moveTask(c.from, 2 - (c.from.list == b), c.to, counting());
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->from, c.fromAfter);
        EXPECT_EQ(moved->to, c.toAfter);
    }();
    // Row 2 of a one-record list and row 0 are both refused with nullopt.
    EXPECT_EQ(moveTask({a, {}, {}}, 2, {"", {}, {}}, counting()), std::nullopt);
    EXPECT_EQ(moveTask({a, {}, {}}, 0, {"", {}, {}}, counting()), std::nullopt);
    // A full category takes no more: its rows are counted in 16 bits.
    std::string full;
    // A target holding MaxTasksPerCategory records refuses one more; one record fewer takes it.
    for (int i = 0; i < MaxTasksPerCategory; ++i)
        full += x;
    EXPECT_EQ(moveTask({a, {}, {}}, 1, {full, {}, {}}, counting()), std::nullopt);
    EXPECT_TRUE(moveTask({a, {}, {}}, 1, {full.substr(x.size()), {}, {}}, counting()));
}

TEST(TaskListEdit, SortIsStableAndPutsUndatedTasksLast)
{
    const std::string format = "MM/dd/yyyy";
    const std::string late = rec("late", "Low", "Call", "01/05/2027");
    const std::string early = rec("Early", "High", "Email", "12/17/2026");
    const std::string none1 = rec("none1", "Lowest", "call");
    const std::string bad = rec("bad", "Odd", "Call", "not a date");
    const std::string same = rec("same", "High", "Email", "12/17/2026");
    // An empty record lies between early and bad and is absent from every sorted result. Each UID
    // and Repeats row follows its record.
    const StoredTaskList list{late + none1 + early + S + bad + same, "u1;u2;u3;u4;u5", "A\n\nC\n\nE"};
    struct Case {
        SortKey key;
        std::vector<std::string> order;
        const char* uids;
        const char* repeats;
    };
    const Case cases[] = {
        {SortKey::DueDate, {early, same, late, none1, bad}, "u3;u5;u1;u2;u4", "C\nE\nA\n\n"},
        {SortKey::Priority, {early, same, late, none1, bad}, "u3;u5;u1;u2;u4", "C\nE\nA\n\n"},
        // Byte order by default: capitals first.
        {SortKey::Text, {early, bad, late, none1, same}, "u3;u4;u1;u2;u5", "C\n\nA\n\nE"},
        {SortKey::Type, {late, bad, early, same, none1}, "u1;u4;u3;u5;u2", "A\n\nC\nE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        std::string expected;
        for (const std::string& r : c.order)
            expected += r;
        const StoredTaskList sorted = sortTasks(list, c.key, format);
        EXPECT_EQ(sorted.list, expected);
        EXPECT_EQ(sorted.uids, c.uids);
        EXPECT_EQ(sorted.repeats, c.repeats);
    }
    // The window's own order of texts decides where it is given.
    const auto caseless = [](std::string_view a, std::string_view b) {
        std::string x(a), y(b);
        for (char& ch : x) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (char& ch : y) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return x.compare(y);
    };
    EXPECT_EQ(sortTasks({late + none1 + early, {}, {}}, SortKey::Type, format, caseless).list, late + none1 + early);
    // Keys out of step are left as they were.
    const StoredTaskList outOfStep{late + early, "u1", "A\nB\nC"};
    const StoredTaskList sorted = sortTasks(outOfStep, SortKey::DueDate, format);
    EXPECT_EQ(sorted.list, early + late);
    EXPECT_EQ(sorted.uids, "u1");
    EXPECT_EQ(sorted.repeats, "A\nB\nC");
}

TEST(TaskListEdit, DoneRecordsAndTheNearestShownRow)
{
    // A record as the list holds it, without its separator.
    const auto record = [](const std::string& value) { return value.substr(0, value.size() - RecordSeparator.size()); };
    // Only "Done" in that exact case marks a record done. A two-field record has no done field and
    // is not done.
    EXPECT_TRUE(isDoneRecord(record(rec("a", "High", "", "", "Done"))));
    EXPECT_FALSE(isDoneRecord(record(rec("a", "High", "", "", "done"))));
    EXPECT_FALSE(isDoneRecord("short" + F + "High"));
    // Rows 1..6: shown, hidden, hidden, shown, shown, hidden.
    const std::vector<bool> shown{true, false, false, true, true, false};
    struct Case {
        std::size_t row;
        int step;
        std::optional<std::size_t> nearest;
    };
    // Rows are 1-based. A step of -1 or +1 walks past hidden rows to the nearest shown one, and
    // nullopt means no shown row lies that way. From 4 going up, rows 3 and 2 are skipped to reach
    // 1. From 6, itself hidden, the step still finds 5.
    const Case cases[] = {{4, -1, 1}, {1, -1, std::nullopt}, {1, +1, 4}, {4, +1, 5}, {5, +1, std::nullopt},
        {5, -1, 4}, {6, -1, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(nearestShownRow(shown, c.row, c.step), c.nearest) << c.row << " " << c.step;
}
