/*
 * Tests importFile, which reads a CSV or iCalendar file, checks each row or component, and writes
 * new tasks, categories, UIDs and repeat rules into a SettingsStore. Helpers build calendars,
 * to-dos and a store already in use. RecordingStore logs the keys each write and each multi-key
 * change touches, and InterferingStore changes one key once between the import's read and its
 * write. The fourth argument of importFile says whether a file with problems is stored anyway;
 * without it, a file with any problem writes nothing. An optional UidRandom makes the drawn UIDs
 * known in advance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "core/AppError.h"
#include "exchange/Exchange.h"
#include "exchange/ICalendarLines.h"
#include "tests/exchange/ExchangeFixtures.h"

using namespace brindlemark;
using namespace brindlemark::testing;

namespace {

// The seven-column header with no Repeat column; every row under it must have exactly seven
// fields.
const std::string CsvHeader = "Category,Task,Priority,Type,Due Date,Notes,Done\r\n";

std::string calendar(const std::string& body)
{
    // A minimal calendar around body, with the VERSION and PRODID lines in front.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string todo(const std::string& lines, const std::string& uid = "1")
{
    // Each to-do gets a UID and a DTSTAMP, which RFC 5545 requires of a VTODO. The uid defaults to
    // "1", so to-dos built without one share it.
    return "BEGIN:VTODO\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VTODO\r\n";
}

// A store someone already uses: two categories, tasks in one of them.
MemorySettingsStore usedStore()
{
    // The tree uses keys 1_Root_1 and 1_Root_2, so a new top-level category takes 1_Root_3, as the
    // tests below expect.
    MemorySettingsStore store;
    store.SaveSetting(TreeNodesKey, "Work;1_Root_1;^Home;1_Root_2;^");
    store.SaveSetting(DateFormatKey, "M/d/yyyy");
    // Work holds one task, "kept", and Home holds none.
    store.SaveSetting("1_Root_1", taskList({{{"kept", "High", "", "1/2/2027", "", ""}, {}}}));
    return store;
}

std::vector<StoredTask> tasksOf(const SettingsStore& store, const std::string& key)
{
    // A missing key reads as "", which is parsed as a task list.
    return readStoredTasks(store.GetSetting(key, ""));
}

// Remembers the order of the writes.
class RecordingStore : public MemorySettingsStore {
public:
    std::vector<std::string> written;
    // The keys of each change of several keys.
    std::vector<std::vector<std::string>> changed;

protected:
    // Every single-key write is logged by key, in the order it happens.
    void write(const std::string& key, const std::string& value) override
    {
        written.push_back(key);
        MemorySettingsStore::write(key, value);
    }

    // changed logs every key a multi-key change covers. written gets a key only when the change
    // was stored and its new value differs from the expected one, so it lists the keys actually
    // altered.
    bool writeAllIf(const std::vector<SettingChange>& changes) override
    {
        std::vector<std::string> keys;
        for (const SettingChange& change : changes)
            keys.push_back(change.key);
        changed.push_back(keys);
        const bool stored = MemorySettingsStore::writeAllIf(changes);
        for (const SettingChange& change : changes)
            if (stored && change.value != change.expected)
                written.push_back(change.key);
        return stored;
    }
};

}  // namespace

TEST(Import, EachFaultyItemIsNamedWhereItIsAndNothingIsStoredUntilTheCallerAgrees)
{
    struct Case {
        const char* name;
        std::string contents;
        std::string problem;
    };
    const Case cases[] = {
        {"too few fields", CsvHeader + "Work,a,High\r\n", "Line 2: the row has 3 fields, not 7."},
        {"too many fields", CsvHeader + "Work,a,High,,,,,\r\n", "Line 2: the row has 8 fields, not 7."},
        {"unknown priority", CsvHeader + "Work,a,Urgent,,,,\r\n",
            "Line 2: the priority \"Urgent\" is none of Highest, High, Medium, Low and Lowest."},
        {"unreadable date", CsvHeader + "Work,a,High,,2027-13-01,,\r\n",
            "Line 2: the due date \"2027-13-01\" is neither yyyy-MM-dd nor in the format M/d/yyyy."},
        {"unknown done", CsvHeader + "Work,a,High,,,,yes\r\n", "Line 2: Done is \"yes\", not \"Done\" or empty."},
        {"no task", CsvHeader + "Work,,High,,,,\r\n", "Line 2: the row has no task."},
        {"field separator in notes", CsvHeader + "Work,a,High,,,xMy_Separatora12y,\r\n",
            "Line 2: the Notes holds \"My_Separatora12\", which the stored task list uses."},
        {"record separator in the task", CsvHeader + "Work,My_Separatora08,High,,,,\r\n",
            "Line 2: the Task holds \"My_Separatora08\", which the stored task list uses."},
        {"semicolon in a category", CsvHeader + "Wo;rk,a,High,,,,\r\n",
            "Line 2: the category name \"Wo;rk\" holds \";\" or \"^\", which the stored tree uses."},
        {"caret in a subcategory", CsvHeader + "Work › a^b,a,High,,,,\r\n",
            "Line 2: the category name \"a^b\" holds \";\" or \"^\", which the stored tree uses."},
        {"empty name in a path", CsvHeader + "Work ›  › Sub,a,High,,,,\r\n", "Line 2: a category name is empty."},
        {"not UTF-8", CsvHeader + "Work,caf\xE9,High,,,,\r\n", "Line 2: the Task is not UTF-8 text."},
        {"unclosed quote after a multi-line row", CsvHeader + "Work,\"two\nlines\",High,,,,\r\nWork,\"open,High,,,,\r\n",
            "Line 4: a quoted field is not closed."},
        {"text after a closing quote", CsvHeader + "Work,\"a\"b,High,,,,\r\n",
            "Line 2: text follows the closing quote of a field."},
        {"separator in DESCRIPTION after an event",
            calendar("BEGIN:VEVENT\r\nUID:e\r\nDTSTAMP:20260101T000000Z\r\nEND:VEVENT\r\n"
                + todo("SUMMARY:a\r\nDESCRIPTION:My_Separatora08\r\n")),
            "Component 2: the Notes holds \"My_Separatora08\", which the stored task list uses."},
        {"unreadable DUE", calendar(todo("SUMMARY:a\r\nDUE;VALUE=DATE:2027x105\r\n")),
            "Component 1: a line could not be read (Can't parse as DATE value in DUE property. Removing entire "
            "property: 2027x105)."},
        {"separator in SUMMARY", calendar(todo("SUMMARY:aMy_Separatora12b\r\n")),
            "Component 1: the Task holds \"My_Separatora12\", which the stored task list uses."},
        {"unreadable category", calendar(todo("SUMMARY:a\r\nX-BRINDLEMARK-CATEGORY:1_Root_1;W%G1\r\n")),
            "Component 1: X-BRINDLEMARK-CATEGORY cannot be read."},
        {"category without its name", calendar(todo("SUMMARY:a\r\nX-BRINDLEMARK-CATEGORY:1_Root_1\r\n")),
            "Component 1: X-BRINDLEMARK-CATEGORY cannot be read."},
        {"caret in a category", calendar(todo("SUMMARY:a\r\nX-BRINDLEMARK-CATEGORY:1_Root_1;a%5Eb\r\n")),
            "Component 1: the category name \"a^b\" holds \";\" or \"^\", which the stored tree uses."},
        // libical, handed such a line, freed part of what it built twice.
        {"BEGIN with parameters", calendar(todo("SUMMARY:a\r\nBEGIN;X=1:VALARM\r\nEND:VALARM\r\n")),
            "Component 1: it cannot be read."},
        {"unreadable node", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-BRINDLEMARK-NODE:1_Root_5\r\nEND:VCALENDAR\r\n",
            "The calendar: X-BRINDLEMARK-NODE \"1_Root_5\" cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store = usedStore();
        // A snapshot of every stored value, to show afterwards that a refused file left no trace.
        const auto before = store.values();

        const ImportResult result = importFile(store, c.contents, "M/d/yyyy", false);

        EXPECT_FALSE(result.failure);
        EXPECT_EQ(result.problemLines(), std::vector<std::string>{c.problem});
        EXPECT_FALSE(result.applied);
        // Each fault is a problem, not a failure, yet without consent nothing is applied and every
        // value stays as it was.
        EXPECT_EQ(store.values(), before);
    }
}

TEST(Import, AFileThatFailsCompletelyChangesNothingEvenWhenTheRestIsWanted)
{
    struct Case {
        const char* name;
        std::string contents;
        std::optional<ExchangeFormat> format;
    };
    // Empty text, plain text and an unknown header are recognised as no format at all. A calendar
    // cut short is known as iCalendar but still fails.
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"plain text", "Buy milk\nCall Bob\n", std::nullopt},
        {"another header", "Category,Task,Priority\r\nWork,a,High\r\n", std::nullopt},
        {"a calendar cut short", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:a\r\n",
            ExchangeFormat::ICalendar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store = usedStore();
        const auto before = store.values();

        // Consent is given here, yet a failure leaves nothing of the file to store, so no task is
        // added.
        const ImportResult result = importFile(store, c.contents, "M/d/yyyy", true);

        EXPECT_TRUE(result.failure);
        EXPECT_EQ(result.format, c.format);
        EXPECT_FALSE(result.applied);
        EXPECT_EQ(result.tasksAdded, 0);
        EXPECT_EQ(store.values(), before);
    }
}

TEST(Import, WithTheCallersConsentTheRestIsStored)
{
    MemorySettingsStore store = usedStore();
    // Row 3 holds the unknown priority "Urgent". The other two rows are good, and "New" is a
    // category the store doesn't have.
    const std::string csv = CsvHeader + "Work,good,High,,,,\r\nWork,bad,Urgent,,,,\r\nNew,also good,,,,,\r\n";

    const ImportResult asked = importFile(store, csv, "M/d/yyyy", false);
    EXPECT_FALSE(asked.applied);
    // What would be added, for the question to the user.
    EXPECT_EQ(asked.tasksAdded, 2);
    EXPECT_EQ(asked.categoriesAdded, 1);

    const ImportResult done = importFile(store, csv, "M/d/yyyy", true);
    EXPECT_TRUE(done.applied);
    // The problem names the row's task by its text.
    EXPECT_EQ(done.problems, (std::vector<ImportProblem>{{3, asked.problems[0].text, "bad"}}));
    EXPECT_EQ(done.tasksAdded, 2);
    EXPECT_EQ(done.categoriesAdded, 1);
    EXPECT_EQ(tasksOf(store, "1_Root_1").size(), 2u);
    // The empty priority becomes Medium, and New takes the first free top-level key, 1_Root_3.
    EXPECT_EQ(tasksOf(store, "1_Root_3"), (std::vector<StoredTask>{{{"also good", "Medium", "", "", "", ""}, {}}}));
}

TEST(Import, TasksAreAppendedAndNoStoredValueIsReplaced)
{
    MemorySettingsStore store = usedStore();
    // A list stored without its final separator, and the list of a deleted
    // category under the id the next new category would take.
    store.SaveSetting("1_Root_2", "homeMy_Separatora12LowMy_Separatora12My_Separatora12My_Separatora12My_Separatora12");
    store.SaveSetting("2_Sublist_3", taskList({{{"of a deleted category", "Low", "", "", "", ""}, {}}}));
    const std::string deleted = store.GetSetting("2_Sublist_3", "");

    const ImportResult result = importFile(store,
        CsvHeader + "Work,first,High,,2027-03-04,,\r\nHome,second,Low,,,,Done\r\nWork › Sub,third,,,,,\r\n", "M/d/yyyy",
        false);

    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.tasksAdded, 3);
    EXPECT_EQ(result.categoriesAdded, 1);
    // The ISO date 2027-03-04 is written in the store's own format, M/d/yyyy, as 3/4/2027, after
    // the task already there.
    EXPECT_EQ(tasksOf(store, "1_Root_1"), (std::vector<StoredTask>{{{"kept", "High", "", "1/2/2027", "", ""}, {}},
                                              {{"first", "High", "", "3/4/2027", "", ""}, {}}}));
    // The old list's missing record end is supplied before the new record is appended, so the text
    // already stored is kept as it was.
    EXPECT_EQ(store.GetSetting("1_Root_2", ""),
        "homeMy_Separatora12LowMy_Separatora12My_Separatora12My_Separatora12My_Separatora12My_Separatora08"
        "secondMy_Separatora12LowMy_Separatora12My_Separatora12My_Separatora12My_Separatora12DoneMy_Separatora08");
    // Sub is filed under Work with the key 2_Sublist_4. 2_Sublist_3 still holds the deleted
    // category's tasks, so it is left alone.
    EXPECT_EQ(store.GetSetting(TreeNodesKey, ""), "Work;1_Root_1;^Home;1_Root_2;^Sub;2_Sublist_4;1_Root_1^");
    EXPECT_EQ(store.GetSetting("2_Sublist_3", ""), deleted);
    EXPECT_EQ(tasksOf(store, "2_Sublist_4"), (std::vector<StoredTask>{{{"third", "Medium", "", "", "", ""}, {}}}));
}

TEST(Import, ACalendarsCategoryKeepsItsKeyOnlyWhereThatKeyIsFree)
{
    MemorySettingsStore store;
    store.SaveSetting(TreeNodesKey, "Home;1_Root_1;^Work;1_Root_4;^");
    store.SaveSetting("1_Root_9", "tasks of a deleted category");
    auto task = [](const std::string& category, const std::string& summary) {
        return todo("SUMMARY:" + summary + "\r\nX-BRINDLEMARK-CATEGORY:" + category + "\r\n");
    };
    const std::string contents = calendar(
        // The stored category of that key and name.
        task("1_Root_4;Work", "same key and name")
        // A name stored under another key: that category.
        + task("1_Root_2;Home", "stored name")
        // The key is taken by another name: a fresh key.
        + task("1_Root_1;Shop", "key taken")
        // The key holds stored tasks: a fresh key.
        + task("1_Root_9;Deleted", "key holds tasks")
        // The key is free and fits its level: kept.
        + task("1_Root_4;Work;2_Sublist_6;Sub", "free key")
        // A top-level key for a subcategory does not fit: a fresh key.
        + task("1_Root_4;Work;1_Root_7;Misfit", "key of another level")
        // Same name, same parent, the key already made: the same category.
        + task("1_Root_4;Work;2_Sublist_6;Sub", "again"));

    const ImportResult result = importFile(store, contents, "M/d/yyyy", false);

    EXPECT_TRUE(result.problems.empty()) << result.problemLines().front();
    // Four categories are new: Shop, Deleted, Sub and Misfit. Work and Home are matched, and the
    // second Sub matches the first.
    EXPECT_EQ(result.categoriesAdded, 4);
    EXPECT_EQ(store.GetSetting(TreeNodesKey, ""),
        "Home;1_Root_1;^Work;1_Root_4;^Shop;1_Root_7;^Deleted;1_Root_8;^Sub;2_Sublist_6;1_Root_4^"
        "Misfit;2_Sublist_9;1_Root_4^");
    // Work gets only the first to-do, Home under 1_Root_1 gets "stored name", and Sub gets both
    // "free key" and "again".
    EXPECT_EQ(tasksOf(store, "1_Root_4").size(), 1u);
    EXPECT_EQ(tasksOf(store, "1_Root_1").size(), 1u);
    EXPECT_EQ(tasksOf(store, "2_Sublist_6").size(), 2u);
    // The category named Deleted got a fresh key, so the old list under 1_Root_9 keeps its value.
    EXPECT_EQ(store.GetSetting("1_Root_9", ""), "tasks of a deleted category");
}

TEST(Import, AnExportBroughtBackIntoItsOwnStoreFindsEveryTaskAlreadyThere)
{
    MemorySettingsStore store = everyOddityStore();
    const auto before = store.values();

    // Every task must match the one it was exported from, the empty-text task and the second Work
    // included, so nothing is added or changed.
    const ImportResult result = importFile(store, exportICalendar(store, "M/d/yyyy"), "M/d/yyyy", false);

    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(result.categoriesAdded, 0);
    EXPECT_EQ(result.tasksAdded, 0);
    // The second "Work" is told from the first by its key, so each task is
    // looked for in its own category.
    EXPECT_EQ(result.tasksAlreadyThere, 8);
    EXPECT_EQ(store.values(), before);
}

TEST(Import, AFieldEditedInAnotherCalendarProgramMakesTheStandardPropertiesWinOverTheKeptRecord)
{
    MemorySettingsStore original;
    original.SaveSetting(TreeNodesKey, "Work;1_Root_1;^");
    original.SaveSetting("1_Root_1", taskList({{{"Call Bob", "High", "a, b", "01/05/2027", "x\r\ny", "Done"}, {"7th"}}}));
    std::string exported = exportICalendar(original, "M/d/yyyy");
    // Each CRLF followed by a space is erased so the edits below can find whole property lines.
    for (std::size_t at = exported.find("\r\n "); at != std::string::npos; at = exported.find("\r\n ", at))
        exported.erase(at, 3);
    // Replaces the first occurrence of from. A text that isn't there fails the check and gives the
    // export back unchanged.
    auto edited = [&exported](const std::string& from, const std::string& to) {
        std::string text = exported;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The kept record: a date with a leading zero, CRLF in the notes and a seventh field, none of
    // which the standard properties can hold.
    const StoredTask exact{{"Call Bob", "High", "a, b", "01/05/2027", "x\r\ny", "Done"}, {"7th"}};
    struct Case {
        std::string contents;
        StoredTask task;
    };
    // While the standard properties still agree with the kept record, the record is used whole.
    // Once one disagrees, the task is built from the standard properties. The date is then written
    // as 1/5/2027, the notes' CRLF becomes LF and the seventh field is gone. PRIORITY 9 maps to
    // Lowest.
    const Case cases[] = {
        {exported, exact},
        // Still the same level: the kept record says what PRIORITY says.
        {edited("PRIORITY:3", "PRIORITY:4"), exact},
        // The day may be written in another machine's date format; the
        // other fields still agree, so only the day is taken from DUE.
        {edited("DUE;VALUE=DATE:20270105", "DUE;VALUE=DATE:20270106"),
            {{"Call Bob", "High", "a, b", "1/6/2027", "x\r\ny", "Done"}, {"7th"}}},
        {edited("SUMMARY:Call Bob", "SUMMARY:Call Alice"), {{"Call Alice", "High", "a, b", "1/5/2027", "x\ny", "Done"}, {}}},
        {edited("PRIORITY:3", "PRIORITY:9"), {{"Call Bob", "Lowest", "a, b", "1/5/2027", "x\ny", "Done"}, {}}},
        {edited("CATEGORIES:a\\, b", "CATEGORIES:c"), {{"Call Bob", "High", "c", "1/5/2027", "x\ny", "Done"}, {}}},
        {edited("DUE;VALUE=DATE:20270105\r\n", ""), {{"Call Bob", "High", "a, b", "", "x\ny", "Done"}, {}}},
        {edited("DESCRIPTION:x\\ny", "DESCRIPTION:z"), {{"Call Bob", "High", "a, b", "1/5/2027", "z", "Done"}, {}}},
        {edited("STATUS:COMPLETED\r\n", ""), {{"Call Bob", "High", "a, b", "1/5/2027", "x\ny", ""}, {}}},
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        // In an empty store the category keeps the key 1_Root_1 the export wrote, so the task is
        // looked up there.
        importFile(store, c.contents, "M/d/yyyy", false);
        const auto tasks = tasksOf(store, "1_Root_1");
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_EQ(tasks[0], c.task) << c.contents;
    }
}

TEST(Import, AnotherProgramsCalendarIsReadByItsStandardProperties)
{
    // Starts with a byte order mark and holds a time zone and an event besides the to-dos; only
    // the VTODOs become tasks.
    const std::string contents = "\xEF\xBB\xBF" + calendar(
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\n"
        "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:e\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:a meeting\r\nEND:VEVENT\r\n"
        + todo("SUMMARY:Pay rent\r\nPRIORITY:0\r\nCATEGORIES:Money,Home\r\nCATEGORIES:Monthly\r\n"
               "DUE;TZID=Europe/Berlin:20270301T235900\r\nSTATUS:NEEDS-ACTION\r\n")
        + todo("SUMMARY:Renew passport\r\nDESCRIPTION:Bring a photo\\, the old one\r\nCOMPLETED:20260101T120000Z\r\n"
               "DUE:20261231T120000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"));
    MemorySettingsStore store = usedStore();

    // The caller's format here, dd.MM.yyyy, differs from the store's kept M/d/yyyy.
    const ImportResult result = importFile(store, contents, "dd.MM.yyyy", false);

    EXPECT_TRUE(result.problems.empty()) << result.problemLines().front();
    EXPECT_EQ(result.tasksAdded, 2);
    EXPECT_EQ(result.categoriesAdded, 1);
    // With no X-BRINDLEMARK-CATEGORY, both to-dos go to a new top-level category, Imported, under
    // the first free key.
    EXPECT_EQ(store.GetSetting(TreeNodesKey, ""), "Work;1_Root_1;^Home;1_Root_2;^Imported;1_Root_3;^");
    // PRIORITY 0, or none at all, gives Medium. Both CATEGORIES lines are joined with ", " into
    // the type. A DUE with a time keeps only its day, in the caller's format. COMPLETED alone
    // marks the task Done, and the escaped comma in DESCRIPTION is unescaped.
    EXPECT_EQ(tasksOf(store, "1_Root_3"),
        (std::vector<StoredTask>{{{"Pay rent", "Medium", "Money, Home, Monthly", "01.03.2027", "", ""}, {}},
            {{"Renew passport", "Medium", "", "31.12.2026", "Bring a photo, the old one", "Done"}, {}}}));
    // The kept format of the store is not changed by the caller's.
    EXPECT_EQ(store.GetSetting(DateFormatKey, ""), "M/d/yyyy");
}

TEST(Import, TheDefaultCategoriesCountOnlyOnceTasksAreStoredUnderThem)
{
    struct Case {
        const char* name;
        std::optional<std::string> homeTasks;
        std::string tree;
        std::string projectsKey;
    };
    // With no tree and no tasks under the default keys, the file's tree replaces the defaults, so
    // Projects takes 1_Root_1. Once Home holds tasks, Work, Home and Other are written into the
    // tree and Projects follows as 1_Root_4.
    const Case cases[] = {
        {"a new store takes the file's tree as it is", std::nullopt, "Projects;1_Root_1;^", "1_Root_1"},
        {"tasks stored under Home keep the categories on show", taskList({{{"h", "Low", "", "", "", ""}, {}}}),
            "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^Projects;1_Root_4;^", "1_Root_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store;
        if (c.homeTasks)
            store.SaveSetting("1_Root_2", *c.homeTasks);

        importFile(store, CsvHeader + "Projects,p,Low,,,,\r\n", "M/d/yyyy", false);

        EXPECT_EQ(store.GetSetting(TreeNodesKey, ""), c.tree);
        EXPECT_EQ(tasksOf(store, c.projectsKey).size(), 1u);
        // Home's own value is never touched: absent stays absent and stored tasks stay as they
        // were.
        EXPECT_EQ(store.GetSetting("1_Root_2", ""), c.homeTasks.value_or(""));
    }
}

TEST(Import, WritesTheListsTheirUidsTheDateFormatAndTheTreeInOneChange)
{
    RecordingStore store;
    store.SaveSetting(TreeNodesKey, "Work;1_Root_1;^");
    store.written.clear();
    store.changed.clear();

    importFile(store, CsvHeader + "Work,a,Low,,2027-01-02,,\r\nNew,b,Low,,,,\r\n", "M/d/yyyy", false);

    // One change, so a kill at any moment leaves all of it or none: never a
    // list that no category of the tree shows.
    ASSERT_EQ(store.changed.size(), 1u);
    // The one change covers the list, UIDs and Repeats keys of each category touched, then the
    // date format, then the tree.
    EXPECT_EQ(store.changed[0], (std::vector<std::string>{"1_Root_1", "1_Root_1 UIDs", "1_Root_1 Repeats", "1_Root_2",
                                    "1_Root_2 UIDs", "1_Root_2 Repeats", DateFormatKey, TreeNodesKey}));
    // Only keys whose value changes are written. The UIDs and Repeats keys stay absent, and the
    // date format is written because the store had none.
    EXPECT_EQ(store.written, (std::vector<std::string>{"1_Root_1", "1_Root_2", DateFormatKey, TreeNodesKey}));
    EXPECT_EQ(store.GetSetting(DateFormatKey, ""), "M/d/yyyy");
}

TEST(Import, AFileThatWouldOverfillACategoryIsRefusedWithNothingWritten)
{
    MemorySettingsStore store = usedStore();
    std::string full;
    // One record short of MaxTasksPerCategory, so exactly one new task fits in Home.
    for (int i = 0; i < MaxTasksPerCategory - 1; ++i)
        appendTaskRecord(full, {"t", "Low", "", "", "", ""});
    store.SaveSetting("1_Root_2", full);
    const auto before = store.values();

    // Tasks already there take no room; the last new one is one too many.
    const ImportResult result = importFile(store,
        CsvHeader + "New,elsewhere,,,,,\r\nHome,fits,,,,,\r\nHome,t,Low,,,,\r\nHome,one too many,,,,,\r\n",
        "M/d/yyyy", true);

    // The limit is checked for the whole file before anything is written, and consent doesn't
    // override it. The task for New is not stored either.
    EXPECT_EQ(result.failure, "The category \"Home\" would hold more than 32767 tasks, the most a category can hold.");
    EXPECT_FALSE(result.applied);
    EXPECT_EQ(store.values(), before);

    // Without the last row the file fits: "fits" is added and "t" is found, bringing Home to
    // exactly MaxTasksPerCategory.
    const ImportResult fits =
        importFile(store, CsvHeader + "Home,fits,,,,,\r\nHome,t,Low,,,,\r\n", "M/d/yyyy", true);
    EXPECT_FALSE(fits.failure);
    EXPECT_EQ(fits.tasksAdded, 1);
    EXPECT_EQ(fits.tasksAlreadyThere, 1);
    EXPECT_EQ(tasksOf(store, "1_Root_2").size(), static_cast<std::size_t>(MaxTasksPerCategory));
}

TEST(Import, AFileLargerThanTheLimitIsRefusedBeforeItIsRead)
{
    MemorySettingsStore store = usedStore();
    const auto before = store.values();
    std::string contents = CsvHeader + "Work,a,Low,,,,\r\n";
    // Line feeds pad the text to one byte past MaxImportBytes, so the size alone decides even
    // though the row before them is valid.
    contents.resize(MaxImportBytes + 1, '\n');

    const ImportResult result = importFile(store, contents, "M/d/yyyy", true);

    EXPECT_EQ(result.failure, "The file is larger than 64 MB, the most an import reads.");
    EXPECT_EQ(store.values(), before);
}

TEST(Import, AStoreThatCannotBeWrittenRaisesTheStoreError)
{
    MemorySettingsStore store = usedStore();
    // With the store's writes made to fail, the import must throw AppError instead of reporting a
    // result.
    store.failWrites = true;
    EXPECT_THROW(importFile(store, CsvHeader + "Work,a,Low,,,,\r\n", "M/d/yyyy", false), AppError);
}

namespace {

// Draws 1, 2, 3, ... so the UIDs an import gives are known.
UidRandom counting()
{
    // Each counter starts at 1 on its own. A test can therefore work out the UIDs an import will
    // draw by calling freshUid on a second counter.
    return [n = std::uint64_t{0}]() mutable { return ++n; };
}

}  // namespace

TEST(Import, NewRowsOfAListWithUidsInStepGetFreshUidsAndOtherListsGetNone)
{
    struct Case {
        const char* name;
        std::optional<std::string> workUids;  // "kept" is Work's one stored task
        std::optional<std::string> expected;  // Work's UIDs after two tasks are added
    };
    // The first two UIDs a fresh counter gives, which an import drawing for two new rows gives as
    // well.
    const UidRandom expectedDraws = counting();
    const std::string first = freshUid(expectedDraws);
    const std::string second = freshUid(expectedDraws);
    // Work holds one task, so "kept-uid" is in step and gets one fresh UID per added row. "a;b"
    // has two UIDs for one row, and ";" is the encoded form with an empty entry, so both are out
    // of step and left unchanged. With no UIDs key, none is made.
    const Case cases[] = {
        {"in step", "kept-uid", "kept-uid;" + first + ";" + second},
        {"never synced", std::nullopt, std::nullopt},
        {"out of step: too many", "a;b", "a;b"},
        {"out of step: an empty UID", ";", ";"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store = usedStore();
        if (c.workUids)
            store.SaveSetting("1_Root_1 UIDs", *c.workUids);

        // Rows c and d go to Home, which has no UIDs key, and to New, a category the import
        // creates.
        importFile(store, CsvHeader + "Work,a,Low,,,,\r\nWork,b,Low,,,,\r\nHome,c,Low,,,,\r\nNew,d,Low,,,,\r\n",
            "M/d/yyyy", false, counting());

        EXPECT_EQ(tasksOf(store, "1_Root_1").size(), 3u);
        EXPECT_EQ(store.read("1_Root_1 UIDs"), c.expected);
        // A stored list that was never synced, and a new category, get no key.
        EXPECT_EQ(store.read("1_Root_2 UIDs"), std::nullopt);
        EXPECT_EQ(store.read("1_Root_3 UIDs"), std::nullopt);
    }

    // An empty list in step (no rows, no UIDs) gets its first UID.
    MemorySettingsStore cleared = usedStore();
    cleared.SaveSetting("1_Root_2", "");
    cleared.SaveSetting("1_Root_2 UIDs", "");
    importFile(cleared, CsvHeader + "Home,c,Low,,,,\r\n", "M/d/yyyy", false, counting());
    // The list's first UID is the counter's first draw, so it equals first.
    EXPECT_EQ(cleared.read("1_Root_2 UIDs"), first);
}

// Another program writing between the import's read of a list and its write.
class InterferingStore : public MemorySettingsStore {
public:
    std::string key;
    std::string theirs;

    // On the first read of key the store saves theirs but returns the value it read before. The
    // import therefore works from the old value while the store already holds the new one.
    std::optional<std::string> read(const std::string& wanted) const override
    {
        std::optional<std::string> value = MemorySettingsStore::read(wanted);
        if (wanted == key && !interfered_) {
            interfered_ = true;
            // read is const, so the cast is needed to change the store from inside it.
            const_cast<InterferingStore*>(this)->SaveSetting(key, theirs);
        }
        return value;
    }

private:
    // Makes the change happen once only, so later reads see theirs and the import can notice it.
    mutable bool interfered_ = false;
};

TEST(Import, AListOrItsUidsChangedByAnotherProgramMeanwhileIsNotWrittenOver)
{
    const std::string list = taskList({{{"kept", "High", "", "", "", ""}, {}}});
    const std::map<std::string, std::string> before{
        {TreeNodesKey, "Work;1_Root_1;^"}, {"1_Root_1", list}, {"1_Root_1 UIDs", "kept-uid"}};
    const std::pair<std::string, std::string> changes[] = {
        {"1_Root_1", taskList({{{"theirs", "Low", "", "", "", ""}, {}}})},
        {"1_Root_1 UIDs", "their-uid"},
    };
    for (const auto& [key, theirs] : changes) {
        SCOPED_TRACE(key);
        InterferingStore store;
        for (const auto& [k, value] : before)
            store.SaveSetting(k, value);
        store.key = key;
        store.theirs = theirs;

        // The value found at write time no longer matches the one read, so the import must throw
        // AppError instead of writing over theirs.
        EXPECT_THROW(importFile(store, CsvHeader + "Work,a,Low,,,,\r\n", "M/d/yyyy", false, counting()), AppError);

        // Their value stays and the other key is as it was: nothing half written.
        std::map<std::string, std::string> expected = before;
        expected[key] = theirs;
        EXPECT_EQ(store.values(), expected);
    }
}

TEST(Import, APriorityOutsideZeroToNineIsNamedAndItsTaskStillArrives)
{
    MemorySettingsStore store = usedStore();

    // PRIORITY 4 reads as High; PRIORITY 10 is out of range.
    const ImportResult result = importFile(store, calendar(todo("SUMMARY:a\r\nPRIORITY:4\r\n") + todo("SUMMARY:b\r\nPRIORITY:10\r\n")),
        "M/d/yyyy", false);

    EXPECT_TRUE(result.applied);
    EXPECT_TRUE(result.problems.empty());
    // A notice names what was read differently but neither stops the task nor keeps the file from
    // being applied.
    EXPECT_EQ(result.noticeLines(), std::vector<std::string>{"Component 2: PRIORITY 10 is outside 0 to 9 and was read as Medium."});
    EXPECT_EQ(tasksOf(store, "1_Root_3"), (std::vector<StoredTask>{{{"a", "High", "", "", "", ""}, {}},
                                              {{"b", "Medium", "", "", "", ""}, {}}}));
}

TEST(Import, ATaskItsCategoryAlreadyHoldsIsNotAddedAgain)
{
    // An export of usedStore after its one task was given the UID kept-uid, so the VTODO for
    // "kept" carries that UID.
    const std::string withUid = [] {
        MemorySettingsStore synced = usedStore();
        synced.SaveSetting("1_Root_1 UIDs", "kept-uid");
        return exportICalendar(synced, "M/d/yyyy");
    }();
    struct Case {
        const char* name;
        std::optional<std::string> workUids;  // of Work's one stored task, "kept"
        std::string contents;
        int added;
        int alreadyThere;
    };
    // When the file's task and the category's list both have UIDs, the UID alone decides whether a
    // task is already there. Otherwise the six fields must match a stored task in the same
    // category. Each stored task answers for at most one task of the file, so a duplicate row is
    // added once.
    const Case cases[] = {
        {"CSV, the same six fields", std::nullopt, CsvHeader + "Work,kept,High,,2027-01-02,,\r\nWork,new,Low,,,,\r\n", 1, 1},
        {"CSV into a synced list: six fields, as CSV has no UIDs", "kept-uid",
            CsvHeader + "Work,kept,High,,2027-01-02,,\r\n", 0, 1},
        {"one field differs", std::nullopt, CsvHeader + "Work,kept,High,,2027-01-02,,Done\r\n", 1, 0},
        {"the same task in another category", std::nullopt, CsvHeader + "Home,kept,High,,2027-01-02,,\r\n", 1, 0},
        {"a stored task stands for one task of the file", std::nullopt,
            CsvHeader + "Work,kept,High,,2027-01-02,,\r\nWork,kept,High,,2027-01-02,,\r\n", 1, 1},
        {"the same UID, fields changed since", "kept-uid", [&] {
             std::string text = withUid;
             // 12 is the length of "SUMMARY:kept", so only the summary changes and the UID still
             // matches.
             text.replace(text.find("SUMMARY:kept"), 12, "SUMMARY:renamed elsewhere");
             return text;
         }(), 0, 1},
        {"another UID, the same six fields", "other-uid", withUid, 1, 0},
        {"a UID where the list has none: six fields", std::nullopt, withUid, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store = usedStore();
        if (c.workUids)
            store.SaveSetting("1_Root_1 UIDs", *c.workUids);

        const ImportResult first = importFile(store, c.contents, "M/d/yyyy", false);
        const auto afterFirst = store.values();
        const ImportResult second = importFile(store, c.contents, "M/d/yyyy", false);

        EXPECT_TRUE(first.problems.empty());
        EXPECT_EQ(first.tasksAdded, c.added);
        EXPECT_EQ(first.tasksAlreadyThere, c.alreadyThere);
        // Brought in twice, a file adds nothing the second time.
        EXPECT_EQ(second.tasksAdded, 0);
        // The second import finds everything the first one added as well as what was already
        // there.
        EXPECT_EQ(second.tasksAlreadyThere, c.added + c.alreadyThere);
        EXPECT_EQ(store.values(), afterFirst);
    }
}

TEST(Import, AFileHoldingATaskTwiceAddsItTwiceOnceOnly)
{
    MemorySettingsStore store = usedStore();
    const std::string twice = CsvHeader + "New,same,Low,,,,\r\nNew,same,Low,,,,\r\n";

    // Both rows are new, so both are added. In the second import, each row then matches one of the
    // two stored copies.
    EXPECT_EQ(importFile(store, twice, "M/d/yyyy", false).tasksAdded, 2);
    const ImportResult again = importFile(store, twice, "M/d/yyyy", false);

    EXPECT_EQ(again.tasksAdded, 0);
    EXPECT_EQ(again.tasksAlreadyThere, 2);
    EXPECT_EQ(tasksOf(store, "1_Root_3").size(), 2u);
}

TEST(Import, ANewRowOfASyncedListKeepsTheFilesUidUnlessAListUsesItAlready)
{
    const UidRandom draws = counting();
    const std::string fresh = freshUid(draws);
    struct Case {
        const char* name;
        std::string fileUid;
        std::string expected;
    };
    // A file's UID is kept unless another list already uses it, in which case a fresh one is
    // drawn. A UID holding ";" turns the whole value into the encoded form.
    const Case cases[] = {
        {"free", "from-the-file", "kept-uid;from-the-file"},
        {"used by another list", "home-uid", "kept-uid;" + fresh},
        // Stored exactly, as sync stores a server's UID.
        {"holds the UIDs' separator", "a;b", ";kept-uid;a%3Bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store = usedStore();
        store.SaveSetting("1_Root_1 UIDs", "kept-uid");
        store.SaveSetting("1_Root_2", taskList({{{"h", "Low", "", "", "", ""}, {}}}));
        store.SaveSetting("1_Root_2 UIDs", "home-uid");
        std::string uidLine = "UID:" + c.fileUid + "\r\n";
        // A ";" in a UID value is written escaped with a backslash in the iCalendar text.
        if (c.fileUid == "a;b")
            uidLine = "UID:a\\;b\r\n";
        const std::string contents = calendar("BEGIN:VTODO\r\n" + uidLine
            + "DTSTAMP:20260101T000000Z\r\nSUMMARY:new\r\nX-BRINDLEMARK-CATEGORY:1_Root_1;Work\r\nEND:VTODO\r\n");

        const ImportResult result = importFile(store, contents, "M/d/yyyy", false, counting());

        EXPECT_EQ(result.tasksAdded, 1);
        EXPECT_EQ(store.read("1_Root_1 UIDs"), c.expected);
    }
}

TEST(Import, ICalendarLinesAreUnfoldedBeforeLibicalAndAnOverlongOneLeavesOnlyItsComponentOut)
{
    // Folded as RFC 5545 allows: inside a UTF-8 letter, after CRLF or LF,
    // with a blank or a tab.
    const std::string folded = "SUMMARY:Gr\xC3\r\n \xBC\xC3\x9F" "e\r\nDESCRIPTION:one\n\t two\r\n";
    std::string huge = "SUMMARY:huge\r\nDESCRIPTION:";
    // Each step adds 74 x's and a fold, until the unfolded DESCRIPTION line is over
    // MaxICalendarLineBytes.
    for (std::size_t written = 0; written <= MaxICalendarLineBytes; written += 74)
        huge += std::string(74, 'x') + "\r\n ";
    huge += "end\r\n";
    const std::string contents =
        calendar(todo(folded) + todo(huge) + todo("SUMMARY:after\r\nX-BRINDLEMARK-CATEGORY:1_Root_2;Home\r\n"));
    MemorySettingsStore store = usedStore();

    const ImportResult result = importFile(store, contents, "M/d/yyyy", true);

    // Only the to-do with the overlong line is left out. The one before it goes to a new category,
    // and the one after it to Home.
    EXPECT_EQ(result.problemLines(), std::vector<std::string>{"Component 2: a line is longer than 8 MB."});
    EXPECT_EQ(tasksOf(store, "1_Root_3"),
        (std::vector<StoredTask>{{{"Grüße", "Medium", "", "", "one two", ""}, {}}}));
    EXPECT_EQ(tasksOf(store, "1_Root_2"), (std::vector<StoredTask>{{{"after", "Medium", "", "", "", ""}, {}}}));
}

// A to-do whose rule would never move on is left out and named, with and
// without the record this program writes; the rest of the file comes in.
TEST(Import, AToDoWhoseRuleNeverFallsOnADayAgainIsLeftOut)
{
    const auto vtodo = [](const std::string& uid, const std::string& lines) { return todo(lines, uid); };
    // r1 names no category and repeats more than daily, r2 is an ordinary weekly rule, and r3
    // carries a record and a rule asking for February 30.
    const std::string file = calendar(vtodo("r1", "SUMMARY:every second\r\nRRULE:FREQ=SECONDLY;BYSECOND=60\r\n")
        + vtodo("r2", "SUMMARY:weekly\r\nX-BRINDLEMARK-CATEGORY:1_Root_1;Work\r\nRRULE:FREQ=WEEKLY\r\n")
        + vtodo("r3", "SUMMARY:never\r\nX-BRINDLEMARK-CATEGORY:1_Root_1;Work\r\n"
                      "X-BRINDLEMARK-RECORD:never;Medium;;;;\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\r\n"));
    MemorySettingsStore store = usedStore();

    const ImportResult result = importFile(store, file, "M/d/yyyy", true);

    EXPECT_EQ(result.tasksAdded, 1);
    // The rule is echoed with its parts in a fixed order, so BYMONTHDAY comes before BYMONTH even
    // though the file wrote them the other way round.
    EXPECT_EQ(result.problemLines(),
        (std::vector<std::string>{"Component 1: its RRULE FREQ=SECONDLY;BYSECOND=60 is not followed here: it repeats "
                                  "more often than once a day.",
            "Component 3: its RRULE FREQ=DAILY;BYMONTHDAY=30;BYMONTH=2 is not followed here: none of its months has "
            "any of its BYMONTHDAY days."}));
    // Work held one task that does not repeat.
    EXPECT_EQ(store.read("1_Root_1 Repeats"), "\nFREQ=WEEKLY");
}

// A file's RRULE comes in as the rule of its task, kept beside the list as
// its UIDs are: appended where the list's Repeats are in step, a first
// rule makes the key, and a value out of step is left as it is.
TEST(Import, RepeatingTasksKeepTheirRulesBesideTheirLists)
{
    const auto vtodo = [](const std::string& uid, const std::string& lines) { return todo(lines, uid); };
    const std::string file = calendar(vtodo("r1", "SUMMARY:weekly\r\nX-BRINDLEMARK-CATEGORY:1_Root_1;Work\r\nRRULE:FREQ=WEEKLY\r\n")
        + vtodo("r2", "SUMMARY:plain\r\nX-BRINDLEMARK-CATEGORY:1_Root_1;Work\r\n")
        + vtodo("r3", "SUMMARY:last weekday\r\nX-BRINDLEMARK-CATEGORY:1_Root_2;Home\r\n"
                      "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n")
        + vtodo("r4", "SUMMARY:plain too\r\nX-BRINDLEMARK-CATEGORY:1_Root_3;Other\r\n"));
    struct Case {
        const char* name;
        std::optional<std::string> workRepeats;  // Work holds one task, "kept"
        std::optional<std::string> expected;
    };
    // Work holds "kept", so one rule is in step, and rules are joined by line feeds, one per row.
    // "plain" adds an empty rule, which leaves a final line feed. With no key, "kept" gets an
    // empty rule first, and three rules for one row are out of step and kept.
    const Case cases[] = {
        {"in step", "FREQ=DAILY", "FREQ=DAILY\nFREQ=WEEKLY\n"},
        {"no key", std::nullopt, "\nFREQ=WEEKLY\n"},
        {"out of step", "A\nB\nC", "A\nB\nC"},
    };
    // The lambda lets an ASSERT end one case without skipping the cases after it.
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store = usedStore();
        store.SaveSetting(TreeNodesKey, "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^");
        if (c.workRepeats)
            store.SaveSetting("1_Root_1 Repeats", *c.workRepeats);

        const ImportResult result = importFile(store, file, "M/d/yyyy", false);

        ASSERT_EQ(result.tasksAdded, 4) << (result.problems.empty() ? result.failure.value_or("") : result.problems[0].text.english());
        EXPECT_EQ(store.read("1_Root_1 Repeats"), c.expected);
        // Home had no key and no tasks, so its first rule makes the key, with no line feed after
        // it.
        EXPECT_EQ(store.read("1_Root_2 Repeats"), "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1");
        // Nothing repeats there: no key is made.
        EXPECT_EQ(store.read("1_Root_3 Repeats"), std::nullopt);
    }();
}
