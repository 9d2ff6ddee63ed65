/*
 * Tests exportCsv and exportICalendar on stores filled through SaveSetting. It checks the exact
 * CSV text with its quoting, ISO dates and repeat rules, and the default categories used while no
 * tree is stored. It checks the standard iCalendar properties and the X-BRINDLEMARK ones, and that
 * a failing store read comes out as AppError.
 */
#include <gtest/gtest.h>

#include "core/AppError.h"
#include "exchange/Exchange.h"
#include "tests/exchange/ExchangeFixtures.h"

using namespace brindlemark;
using namespace brindlemark::testing;

TEST(ExportCsv, QuotesWhatNeedsItAndWritesIsoDatesWithCrlfLineEnds)
{
    MemorySettingsStore store;
    // The tree value holds "^"-ended records of name;key;parent key, so Ünï is a subcategory of
    // Work and Work's name holds a comma and quotes.
    store.SaveSetting(TreeNodesKey, "Work, \"Main\";1_Root_1;^Ünï;2_Sublist_2;1_Root_1^");
    store.SaveSetting("1_Root_1",
        taskList({{{"Say \"hi\"", "High", "a,b", "1/5/2027", "one\r\ntwo", "Done"}, {}},
            {{"plain", "Low", "", "never", "x\ny", "x"}, {}}}));
    store.SaveSetting("2_Sublist_2", taskList({{{"größer", "Lowest", "Typ", "", "", ""}, {}}}));
    // The Repeats value holds one rule per row separated by line feeds, so the first task gets the
    // weekly rule and the second an empty one.
    store.SaveSetting("1_Root_1 Repeats", "FREQ=WEEKLY;BYDAY=MO,TH\n");

    // A due date that reads in the given format becomes yyyy-MM-dd, and "never" is written as it
    // stands. A Done field other than "Done" is written empty. A subcategory's Category cell is
    // its path joined with " › ", and each cell holding a comma, quote or line break is quoted
    // with quotes doubled.
    EXPECT_EQ(exportCsv(store, "M/d/yyyy"),
        "Category,Task,Priority,Type,Due Date,Notes,Done,Repeat\r\n"
        "\"Work, \"\"Main\"\"\",\"Say \"\"hi\"\"\",High,\"a,b\",2027-01-05,\"one\r\ntwo\",Done,\"FREQ=WEEKLY;BYDAY=MO,TH\"\r\n"
        "\"Work, \"\"Main\"\"\",plain,Low,,never,\"x\ny\",,\r\n"
        "\"Work, \"\"Main\"\" › Ünï\",größer,Lowest,Typ,,,,\r\n");
}

TEST(Export, ListsTheDefaultCategoriesWhileNoTreeIsStoredAndNotTheTasksOfDeletedOnes)
{
    MemorySettingsStore store;
    // 1_Root_2 is Home among the default categories, while 1_Root_9 is in no tree, so only the
    // first list's task is exported.
    store.SaveSetting("1_Root_2", taskList({{{"at home", "Medium", "", "", "", ""}, {}}}));
    store.SaveSetting("1_Root_9", taskList({{{"of a deleted category", "Medium", "", "", "", ""}, {}}}));

    EXPECT_EQ(exportCsv(store, "M/d/yyyy"),
        "Category,Task,Priority,Type,Due Date,Notes,Done,Repeat\r\nHome,at home,Medium,,,,,\r\n");
    const std::string calendar = exportICalendar(store, "M/d/yyyy");
    EXPECT_NE(calendar.find("X-BRINDLEMARK-NODE:1_Root_1;Work\r\n"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("X-BRINDLEMARK-NODE:1_Root_3;Other\r\n"), std::string::npos) << calendar;
    EXPECT_EQ(calendar.find("deleted"), std::string::npos) << calendar;
}

TEST(ExportICalendar, WritesTheStandardPropertiesOtherProgramsRead)
{
    const MemorySettingsStore store = everyOddityStore();
    // Long lines are folded; unfolded, each property is one line.
    std::string calendar = exportICalendar(store, "M/d/yyyy");
    // Each CRLF followed by a space is erased, and the search resumes at the same position because
    // the erase shifts the rest of the text back onto it.
    for (std::size_t at = calendar.find("\r\n "); at != std::string::npos; at = calendar.find("\r\n ", at))
        calendar.erase(at, 3);

    for (const char* expected : {
             "BEGIN:VCALENDAR\r\n",
             "PRODID:-//Tallowick//Brindlemark//EN\r\n",
             "VERSION:2.0\r\n",
             "SUMMARY:Call Bob\r\n",
             "PRIORITY:3\r\n",
             "CATEGORIES:Work\r\n",
             "DUE;VALUE=DATE:20261210\r\n",
             "DESCRIPTION:line 1\\nline 2\r\n",
             "STATUS:COMPLETED\r\n",
             "SUMMARY:Write\\, \"quoted\"\\; report\r\n",
             "PRIORITY:1\r\n",
             "DUE;VALUE=DATE:20270105\r\n",
             "DUE;VALUE=DATE:20280229\r\n",
             "X-BRINDLEMARK-CATEGORY:1_Root_1;Work;2_Sublist_4;100%25 Clients%2C Ltd.\r\n",
             "X-BRINDLEMARK-NODE:1_Root_2;Home;2_Sublist_5;Garden;3_Sublist_6;Tools & Seeds\r\n",
             // One category, not two, however it is spelled.
             "CATEGORIES:Office\\, Admin\r\n",
         })
        EXPECT_NE(calendar.find(expected), std::string::npos) << "no " << expected << " in\n" << calendar;
    auto count = [&calendar](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = calendar.find(text); at != std::string::npos; at = calendar.find(text, at + 1))
            ++n;
        return n;
    };
    // The store holds eight tasks: four under Work, and one each under the clients category,
    // Garden, the second Work and the non-ASCII category, the empty-text task included.
    EXPECT_EQ(count("BEGIN:VTODO\r\n"), 8u);
    EXPECT_EQ(count("\r\nUID:"), 8u);
    EXPECT_EQ(count("\r\nDTSTAMP:"), 8u);
    // Only texts that read as a date become a DUE, only "Done" is done,
    // only the five priority names have a PRIORITY.
    EXPECT_EQ(count("\r\nDUE;VALUE=DATE:"), 5u);
    EXPECT_EQ(count("\r\nSTATUS:COMPLETED"), 2u);
    // Of the eight priorities, "Urgent" and the empty one are not among the five names, leaving
    // six.
    EXPECT_EQ(count("\r\nPRIORITY:"), 6u);
    // The record is in characters that no parser escapes or decodes, so
    // what a server built on one serves back is what was written.
    EXPECT_EQ(count("\r\nX-BRINDLEMARK-RECORD:"), 8u);
    for (std::size_t at = calendar.find("\r\nX-BRINDLEMARK-RECORD:"); at != std::string::npos;
         at = calendar.find("\r\nX-BRINDLEMARK-RECORD:", at + 1)) {
        // 23 is the length of "\r\nX-BRINDLEMARK-RECORD:", so from points at the value's first
        // character.
        const std::size_t from = at + 23;
        const std::string value = calendar.substr(from, calendar.find("\r\n", from) - from);
        EXPECT_EQ(value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
            std::string::npos) << value;
    }
}

TEST(Export, AStoreThatCannotBeReadRaisesTheStoreError)
{
    MemorySettingsStore store = plainStore();
    // With the store's reads made to fail, both exports must throw AppError.
    store.failReads = true;
    EXPECT_THROW(exportICalendar(store, "M/d/yyyy"), AppError);
    EXPECT_THROW(exportCsv(store, "M/d/yyyy"), AppError);
}
