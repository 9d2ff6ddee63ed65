/*
 * Tests CSV handling at three levels: splitting text into rows, importing rows into a store, and
 * marking cells a spreadsheet would run as formulas. readCsvRows turns text into rows of fields,
 * each with the line it starts on and a problem flag. importFile reads the header and rows and
 * writes tasks into a MemorySettingsStore. exportCsv and importFile are run back to back so each
 * marked cell must survive the round trip unchanged.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "exchange/CsvFormat.h"
#include "exchange/Exchange.h"
#include "tests/exchange/ExchangeFixtures.h"

using namespace brindlemark;
using namespace brindlemark::testing;

TEST(CsvRows, QuotedFieldsKeepCommasQuotesAndLineBreaksAsWritten)
{
    // Starts with a UTF-8 byte order mark that must not end up in the first field. It mixes CRLF
    // and LF line ends and holds a blank line, quoted fields spanning lines and a last row with no
    // line end.
    const std::string text = "\xEF\xBB\xBF"
                             "a,\"b, c\",\"say \"\"hi\"\"\"\r\n"
                             "\r\n"
                             "\"crlf\r\ninside\",\"lf\ninside\",\"\"\n"
                             "größer,日本,\n"
                             "last,row,no line end";
    const std::vector<CsvRow> rows = readCsvRows(text);

    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b, c", "say \"hi\""}));
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"crlf\r\ninside", "lf\ninside", ""}));
    EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"größer", "日本", ""}));
    EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"last", "row", "no line end"}));
    // Blank lines and line breaks inside quotes count as lines.
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[2].line, 6);
    EXPECT_EQ(rows[3].line, 7);
    for (const CsvRow& row : rows)
        EXPECT_FALSE(row.problem);
}

TEST(CsvImport, ReadsAFileWithLfLineEndsAndAHeaderInAnyCase)
{
    MemorySettingsStore store;
    // The header is lower-case and the rows end in LF only. " › " nests Reports under Work, and
    // the quoted task and notes keep their comma, doubled quotes and line break.
    const ImportResult result = importFile(store,
        "category,task,priority,type,due date,notes,done\n"
        "Work › Reports,\"Q1, \"\"final\"\"\",High,Office,2027-03-31,\"first line\nsecond line\",Done\n"
        "Work,Plain,Low,,3/4/2027,,\n",
        "M/d/yyyy", false);

    ASSERT_TRUE(result.applied) << (result.failure ? *result.failure : result.problemLines().front());
    // The ISO date 2027-03-31 is stored in the given format as 3/31/2027, while 3/4/2027, already
    // in that format, is kept as written.
    EXPECT_EQ(tasksByPath(store),
        (std::vector<std::pair<std::vector<std::string>, std::vector<StoredTask>>>{
            {{"Work"}, {{{"Plain", "Low", "", "3/4/2027", "", ""}, {}}}},
            {{"Work", "Reports"},
                {{{"Q1, \"final\"", "High", "Office", "3/31/2027", "first line\nsecond line", "Done"}, {}}}},
        }));
}

// A spreadsheet opening the export must not run a task's text as a formula,
// and the import must give back exactly what was exported.
TEST(CsvExport, ACellASpreadsheetWouldRunAsAFormulaIsMarkedAndTheImportTakesTheMarkAway)
{
    struct Case {
        const char* name;
        std::string text;
        std::string written;  // the cell as it stands in the file, before CSV quoting
    };
    // As these cases show, a cell starting with =, +, -, @, tab or carriage return gets a leading
    // apostrophe. So does one starting with an apostrophe followed by such a character or by
    // another apostrophe, so that unmarkedCell can strip exactly one. A lone apostrophe, or one
    // before plain text, is written as it stands.
    const Case cases[] = {
        {"command", "=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"plus", "+1+1", "'+1+1"},
        {"minus", "-2+3", "'-2+3"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"tab", "\t=1", "'\t=1"},
        {"carriage return", "\r=1", "'\r=1"},
        {"marked already", "'=1", "''=1"},
        {"two quotes", "''", "'''"},
        {"one quote", "'", "'"},
        {"a quote before plain text", "'tis", "'tis"},
        {"a sign inside", "a=b-c", "a=b-c"},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markedCell(c.text), c.written);
        EXPECT_EQ(unmarkedCell(c.written), c.text);

        MemorySettingsStore original;
        // The same text goes into the category name, the task, the type and the notes, so every
        // free-text column of the row is checked.
        original.SaveSetting(TreeNodesKey, writeTreeNodes({{c.text, "1_Root_1", ""}}));
        original.SaveSetting("1_Root_1", taskList({{{c.text, "High", c.text, "", c.text, ""}, {}}}));
        const std::string csv = exportCsv(original, "M/d/yyyy");
        // No cell of a task's row begins as a formula.
        for (const CsvRow& row : readCsvRows(csv))
            for (const std::string& field : row.fields)
                EXPECT_TRUE(field.empty() || std::string_view("=+-@\t\r").find(field.front()) == std::string_view::npos)
                    << field;

        MemorySettingsStore copy;
        // Importing the export into an empty store must give back the same tasks under the same
        // category names, with any mark taken away.
        const ImportResult result = importFile(copy, csv, "M/d/yyyy", false);
        EXPECT_TRUE(result.problems.empty()) << result.problemLines().front();
        EXPECT_EQ(tasksByPath(copy), tasksByPath(original));
    }
}
