#include <gtest/gtest.h>

#include "exchange/CsvFormat.h"
#include "exchange/Exchange.h"
#include "tests/exchange/ExchangeFixtures.h"

using namespace brindlemark;
using namespace brindlemark::testing;

TEST(CsvRows, QuotedFieldsKeepCommasQuotesAndLineBreaksAsWritten)
{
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
    const ImportResult result = importFile(store,
        "category,task,priority,type,due date,notes,done\n"
        "Work › Reports,\"Q1, \"\"final\"\"\",High,Office,2027-03-31,\"first line\nsecond line\",Done\n"
        "Work,Plain,Low,,3/4/2027,,\n",
        "M/d/yyyy", false);

    ASSERT_TRUE(result.applied) << (result.failure ? *result.failure : result.problemLines().front());
    EXPECT_EQ(tasksByPath(store),
        (std::vector<std::pair<std::vector<std::string>, std::vector<StoredTask>>>{
            {{"Work"}, {{{"Plain", "Low", "", "3/4/2027", "", ""}, {}}}},
            {{"Work", "Reports"},
                {{{"Q1, \"final\"", "High", "Office", "3/31/2027", "first line\nsecond line", "Done"}, {}}}},
        }));
}
