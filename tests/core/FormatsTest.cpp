/*
 * Checks the text formats the stored settings use. These are splitting on a separator, the
 * six-field task list with its field and record separators, and the six column widths. Also the
 * tree nodes text, with its keys, its next id and the mending of records that cannot be built.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "core/StringSplit.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"

using namespace brindlemark;

TEST(SplitAll, FollowsTheStoredFormatsRules)
{
    using V = std::vector<std::string>;
    // No text gives no pieces, but a trailing separator leaves a trailing empty piece and leading
    // separators give empty pieces too; a separator may be several characters long.
    EXPECT_EQ(splitAll("", "^"), V{});
    EXPECT_EQ(splitAll("a", "^"), V{"a"});
    EXPECT_EQ(splitAll("a^", "^"), (V{"a", ""}));
    EXPECT_EQ(splitAll("^^a", "^"), (V{"", "", "a"}));
    EXPECT_EQ(splitAll("xSEPySEP", "SEP"), (V{"x", "y", ""}));
}

TEST(TaskListFormat, WritesSixFieldsPerRecordWithTheSeparators)
{
    const std::vector<TaskRecord> records = {
        {"Call Bob", "High", "Work", "12/10/2026", "line 1\r\nline 2", "Done"},
        {" blank around ", "Medium", "General", "", "", ""},
    };
    // Each of the six fields is followed by the field separator, even the last and the empty ones,
    // and then the record separator closes the record. Line breaks inside a field stay as they
    // are.
    EXPECT_EQ(joinTaskList(records),
        "Call BobMy_Separatora12HighMy_Separatora12WorkMy_Separatora1212/10/2026My_Separatora12line 1\r\nline 2"
        "My_Separatora12DoneMy_Separatora08"
        " blank around My_Separatora12MediumMy_Separatora12GeneralMy_Separatora12My_Separatora12My_Separatora12"
        "My_Separatora08");
    // No records write nothing, not even a separator.
    EXPECT_EQ(joinTaskList({}), "");
}

TEST(TaskListFormat, ReadsBackWhatItWrote)
{
    const std::vector<TaskRecord> records = {
        {"a", "Low", "Idea", "", "", ""},
        {"", "", "", "", "", ""},
        {"Ünïcode", "Lowest", "", "1/2/2027", "n", "Done"},
    };
    const auto strings = splitTaskRecords(joinTaskList(records));
    ASSERT_EQ(strings.size(), 4u);  // the final separator leaves an empty record string
    EXPECT_EQ(strings.back(), "");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto fields = splitTaskFields(strings[i]);
        ASSERT_EQ(fields.size(), 6u);
        // The field strings compare one by one with the record's six members.
        EXPECT_TRUE(std::equal(fields.begin(), fields.end(), records[i].begin()));
    }
}

TEST(TaskListFormat, FieldsAfterTheSixthAreWrittenBackUnchanged)
{
    // A record with eight fields: the last two, "seven" and an empty one, lie beyond the six the
    // program reads.
    const std::string stored = "aMy_Separatora12LowMy_Separatora12IdeaMy_Separatora12My_Separatora12nMy_Separatora12"
                               "DoneMy_Separatora12sevenMy_Separatora12My_Separatora08";
    const auto fields = splitTaskFields(splitTaskRecords(stored)[0]);
    ASSERT_EQ(fields.size(), 8u);
    TaskRecord record;
    std::copy_n(fields.begin(), record.size(), record.begin());
    std::string written;
    // The extra fields are handed back after the six, so writing the record reproduces the stored
    // text exactly.
    appendTaskRecord(written, record, {fields.begin() + TaskFieldCount, fields.end()});
    EXPECT_EQ(written, stored);
}

TEST(TaskListFormat, SeparatorsInTextAreDetected)
{
    EXPECT_TRUE(containsTaskSeparator("aMy_Separatora12b"));
    EXPECT_TRUE(containsTaskSeparator("My_Separatora08"));
    // A cut-off separator is plain text.
    EXPECT_FALSE(containsTaskSeparator("My_Separatora1"));
    EXPECT_FALSE(containsTaskSeparator(""));

    // Messages name the separator found first in the field order.
    EXPECT_EQ(taskSeparatorIn("xMy_Separatora08yMy_Separatora12"), FieldSeparator);
    EXPECT_EQ(taskSeparatorIn("xMy_Separatora08y"), RecordSeparator);
    EXPECT_EQ(taskSeparatorIn("My_Separatora1"), std::nullopt);
}

TEST(TaskListFormat, ColumnWidthsAreSixWholeTwipValuesOrNothing)
{
    // Six whole positive numbers joined by ';', with nothing else around them.
    EXPECT_EQ(readColumnWidths("2200;1200;1200;1200;1;1"), (ColumnWidths{2200, 1200, 1200, 1200, 1, 1}));
    EXPECT_EQ(columnWidthsValue({3000, 15, 1200, 1800, 900, 600}), "3000;15;1200;1800;900;600");
    EXPECT_EQ(readColumnWidths(columnWidthsValue({3000, 15, 1200, 1800, 900, 600})),
        (ColumnWidths{3000, 15, 1200, 1800, 900, 600}));
    // Anything else leaves the list its own widths: a column of no width
    // could never be found again to be dragged wider.
    for (const char* unreadable : {"", "2200;1200;1200;1200;1", "2200;1200;1200;1200;1;1;1", "2200;1200;1200;1200;1;0",
             "2200;1200;1200;1200;1;-5", "2200,1200,1200,1200,1,1", "2200;1200;1200;1200;1;1;", " 2200;1200;1200;1200;1;1",
             "2200;1200;1200;1200;1;x", "2200;1200;1200;1200;1;192001", "99999999999999999999;1;1;1;1;1"})
        EXPECT_EQ(readColumnWidths(unreadable), std::nullopt) << unreadable;
}

TEST(TreeNodesFormat, KeysAndTheirParts)
{
    EXPECT_EQ(rootKey(1), "1_Root_1");
    EXPECT_EQ(sublistKey(2, 5), "2_Sublist_5");
    // The number before the first underscore is the level and the one after the last is the id. An
    // empty id reads as 0, while a key without underscores has no id.
    EXPECT_EQ(keyLevel("3_Sublist_12"), 3);
    EXPECT_EQ(keyId("3_Sublist_12"), 12);
    EXPECT_EQ(keyId("1_Root_"), 0);
    EXPECT_EQ(keyId("1Root7"), std::nullopt);
    EXPECT_TRUE(containsTreeSeparator("a;b"));
    EXPECT_TRUE(containsTreeSeparator("a^b"));
    EXPECT_FALSE(containsTreeSeparator(" Work "));
}

TEST(TreeNodesFormat, WritesRecordsInCollectionOrder)
{
    const std::vector<NodeRecord> nodes = {
        {"Work", "1_Root_1", ""}, {"Home", "1_Root_2", ""}, {"Calls", "2_Sublist_4", "1_Root_1"}};
    // Each node writes text;key;parent followed by '^', and a root has an empty parent.
    EXPECT_EQ(writeTreeNodes(nodes), "Work;1_Root_1;^Home;1_Root_2;^Calls;2_Sublist_4;1_Root_1^");
    EXPECT_EQ(writeTreeNodes({}), "");
    const TreeLoad back = readTreeNodes(writeTreeNodes(nodes));
    EXPECT_EQ(back.nodes, nodes);
    EXPECT_TRUE(back.problems.empty());
}

TEST(TreeNodesFormat, NextNodeIdIsOneMoreThanTheLargestIdInAnyOrder)
{
    struct Case {
        const char* value;
        int next;
    };
    // The next id is the largest id plus one, so ids 9, 2 and 5 give 10. It is 2 when every id is
    // below 1, and it stays at 32767 once an id reaches it.
    const Case cases[] = {
        {"A;1_Root_9;^B;1_Root_2;^C;2_Sublist_5;1_Root_9^", 10},
        {"C;1_Root_3;^A;1_Root_1;^", 4},
        {"A;1_Root_1;^", 2},
        {"A;1_Root_0;^B;1_Root_-4;^", 2},  // every id below 1
        {"A;1_Root_32766;^", 32767},
        {"A;1_Root_32767;^", 32767},  // held at the limit: the next add reports the overflow
    };
    for (const Case& c : cases) {
        const TreeLoad load = readTreeNodes(c.value);
        EXPECT_EQ(load.nextNodeId, c.next) << c.value;
        EXPECT_TRUE(load.problems.empty()) << c.value;
    }
}

TEST(TreeNodesFormat, UnbuildableRecordsAreMendedAndNamed)
{
    struct Case {
        const char* value;
        std::vector<NodeRecord> nodes;
        int next;
    };
    // Each row is mended and reported. An unknown parent is emptied, a repeated key drops the
    // later node, and records without a key are dropped. Keys with no usable id stay but do not
    // raise the next id, and a child read before its parent loses that parent.
    const Case cases[] = {
        {"Lost;1_Root_1;9_Sublist_9^", {{"Lost", "1_Root_1", ""}}, 2},
        {"A;1_Root_1;^A again;1_Root_1;^", {{"A", "1_Root_1", ""}}, 2},
        {"NoKey^Two;1_Root_2^", {{"Two", "1_Root_2", ""}}, 3},
        {"Empty;;^", {}, 2},
        {"Odd;oddkey;^", {{"Odd", "oddkey", ""}}, 2},
        {"Big;1_Root_40000;^", {{"Big", "1_Root_40000", ""}}, 2},
        // a child listed before its parent is not under a parent yet
        {"Child;2_Sublist_2;1_Root_1^Parent;1_Root_1;^", {{"Child", "2_Sublist_2", ""}, {"Parent", "1_Root_1", ""}}, 3},
    };
    for (const Case& c : cases) {
        const TreeLoad load = readTreeNodes(c.value);
        EXPECT_EQ(load.nodes, c.nodes) << c.value;
        EXPECT_EQ(load.nextNodeId, c.next) << c.value;
        // Each of these records leaves at least one problem to name.
        EXPECT_FALSE(load.problems.empty()) << c.value;
    }
}
