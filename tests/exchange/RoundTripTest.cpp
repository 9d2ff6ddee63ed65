/*
 * Checks that the exchange layer's exports import back faithfully into an empty
 * MemorySettingsStore. An iCalendar export brings back every stored value unchanged. A CSV export
 * brings back the tasks and the category tree by path, under keys handed out anew. Rows that CSV
 * cannot carry are reported as problem lines while the rest is still applied. The helper
 * importInto turns any failure, problem line or unapplied result into a test failure, so each test
 * only checks what came back.
 */
#include <gtest/gtest.h>

#include "exchange/Exchange.h"
#include "tests/exchange/ExchangeFixtures.h"

using namespace brindlemark;
using namespace brindlemark::testing;

namespace {

// Returns the result even after a failed expectation, so the caller can still compare counts and
// store contents and report every difference at once.
ImportResult importInto(MemorySettingsStore& store, const std::string& contents, const std::string& dateFormat)
{
    ImportResult result = importFile(store, contents, dateFormat, false);
    // gtest evaluates a streamed message only when the assertion fails, so result.failure is
    // dereferenced only when it holds a value.
    EXPECT_FALSE(result.failure) << *result.failure;
    for (const std::string& line : result.problemLines())
        ADD_FAILURE() << line;
    EXPECT_TRUE(result.applied);
    return result;
}

}  // namespace

TEST(RoundTrip, AnICalendarExportGivesAnEmptyStoreBackEveryStoredValueByteForByte)
{
    const MemorySettingsStore original = everyOddityStore();
    MemorySettingsStore copy;

    // The export and the import use the same date format, so no due date is rewritten and the two
    // stores can compare equal as whole key/value maps, tree and list keys included.
    const ImportResult result = importInto(copy, exportICalendar(original, "M/d/yyyy"), "M/d/yyyy");

    EXPECT_EQ(result.format, ExchangeFormat::ICalendar);
    EXPECT_EQ(result.tasksAdded, 8);
    EXPECT_EQ(result.categoriesAdded, 8);
    EXPECT_EQ(copy.values(), original.values());
}

TEST(RoundTrip, AnICalendarExportTakesTheDueDatesIntoAnotherDateFormat)
{
    const MemorySettingsStore original = everyOddityStore();
    MemorySettingsStore copy;

    // Exported as M/d/yyyy and imported as d MMM yyyy, every date is rewritten: a date written
    // 12/10/2026 comes back as 10 Dec 2026, and an empty due date stays empty.
    importInto(copy, exportICalendar(original, "M/d/yyyy"), "d MMM yyyy");

    std::vector<std::string> dueDates;
    // The order follows readStoredCategories and then each category's task order, which the
    // expected vector below mirrors.
    for (const StoredCategory& category : readStoredCategories(copy))
        for (const StoredTask& task : category.tasks)
            dueDates.push_back(task.record[FieldDueDate]);
    // A text that never was a date stays as it was.
    EXPECT_EQ(dueDates, (std::vector<std::string>{"10 Dec 2026", "5 Jan 2027", "not a date", "", "29 Feb 2028",
                            "5 Jan 2027", "", "4 Jul 2027"}));
    // The import also stores the date format it was given, so later reads interpret the rewritten
    // dates correctly.
    EXPECT_EQ(copy.GetSetting(DateFormatKey, ""), "d MMM yyyy");
}

TEST(RoundTrip, ACsvExportGivesBackTheTasksAndTheTreeByPathWithFreshKeys)
{
    const MemorySettingsStore original = plainStore();
    MemorySettingsStore copy;

    const ImportResult result = importInto(copy, exportCsv(original, "dd.MM.yyyy"), "dd.MM.yyyy");

    EXPECT_EQ(result.format, ExchangeFormat::Csv);
    EXPECT_EQ(result.tasksAdded, 5);
    EXPECT_EQ(result.categoriesAdded, 5);
    // Keys differ between the stores, so tasks are compared by category path rather than by key.
    EXPECT_EQ(tasksByPath(copy), tasksByPath(original));
    // Keys are given out afresh in the order the categories are met.
    EXPECT_EQ(copy.GetSetting(TreeNodesKey, ""),
        "Work;1_Root_1;^Clients, Ltd.;2_Sublist_2;1_Root_1^Home;1_Root_3;^Garden;2_Sublist_4;1_Root_3^"
        "Tools & Seeds;3_Sublist_5;2_Sublist_4^");
    // Work is met first in both stores and so gets 1_Root_1 in each, which is why its list can be
    // compared directly by key.
    EXPECT_EQ(copy.GetSetting("1_Root_1", ""), original.GetSetting("1_Root_1", ""));
    EXPECT_EQ(copy.GetSetting(DateFormatKey, ""), "dd.MM.yyyy");
}

TEST(RoundTrip, ACsvExportCarriesRepeatRulesAndAFileWithoutThemImportsNone)
{
    MemorySettingsStore original;
    original.SaveSetting(TreeNodesKey, "Work;1_Root_1;^");
    original.SaveSetting("1_Root_1",
        taskList({{{"Weekly", "High", "", "1/5/2027", "", ""}, {}}, {{"Once", "Low", "", "", "", ""}, {}}}));
    // The Repeats entry sits beside the list under the list key plus " Repeats", one rule per row;
    // the second task has an empty rule.
    original.SaveSetting("1_Root_1 Repeats", "FREQ=WEEKLY;BYDAY=MO,TH\n");

    MemorySettingsStore copy;
    importInto(copy, exportCsv(original, "M/d/yyyy"), "M/d/yyyy");
    EXPECT_EQ(copy.read("1_Root_1 Repeats"), std::optional<std::string>("FREQ=WEEKLY;BYDAY=MO,TH\n"));

    MemorySettingsStore before;
    // A file with only the seven basic columns carries no rule, so the import must not create a
    // Repeats entry at all.
    const ImportResult result = importInto(before,
        "Category,Task,Priority,Type,Due Date,Notes,Done\r\nWork,Weekly,High,,2027-01-05,,\r\n", "M/d/yyyy");
    EXPECT_EQ(result.tasksAdded, 1);
    EXPECT_EQ(before.read("1_Root_1 Repeats"), std::nullopt);
}

TEST(RoundTrip, ACsvExportCarriesOnlyWhatCsvCan)
{
    const MemorySettingsStore original = everyOddityStore();
    MemorySettingsStore copy;

    // importFile is called directly because problem lines are expected here and importInto would
    // report them as failures.
    const ImportResult result = importFile(copy, exportCsv(original, "M/d/yyyy"), "M/d/yyyy", true);

    // The rows CSV cannot carry are named; the rest comes back.
    std::vector<std::string> lines = result.problemLines();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Line 5: the priority \"Urgent\" is none of Highest, High, Medium, Low and Lowest.",
                         "Line 10: the row has no task.",
                     }));
    const auto paths = tasksByPath(copy);
    // Four categories come back, ordered by path; the categories that held only rejected rows are
    // not among them.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0].first, (std::vector<std::string>{"Work"}));
    ASSERT_EQ(paths[0].second.size(), 3u);
    EXPECT_EQ(paths[0].second[1].record,
        (TaskRecord{"Write, \"quoted\"; report", "Highest", "Office, Admin", "1/5/2027", "", ""}));
    // An empty priority is the editor's default.
    EXPECT_EQ(paths[0].second[2].record, (TaskRecord{" blank around ", "Medium", "", "", "\r", ""}));
    EXPECT_EQ(paths[1].first, (std::vector<std::string>{"Work", "100% Clients, Ltd."}));
    // Fields beyond the sixth are not carried by CSV, so they come back empty.
    EXPECT_EQ(paths[1].second[0].extraFields, std::vector<std::string>{});
    EXPECT_EQ(paths[3].first, (std::vector<std::string>{"Ünïcödé ✓"}));
}
