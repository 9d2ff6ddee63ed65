/*
 * Tests the store rules against a MemorySettingsStore. They cover how an unreadable tree or
 * task-list value is kept under a backup key, how a free category key is found, and which stored
 * values feed the due-date scan. Each test fills the memory store directly, then checks the
 * returned keys and the store's contents.
 */
#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/MemorySettingsStore.h"
#include "core/StoreRules.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"

using namespace brindlemark;

TEST(KeepUnreadableTree, EachDifferentValueGetsACopyOfItsOwnAndNoCopyIsReplaced)
{
    MemorySettingsStore store;
    // The first copy takes the plain backup key. A value already kept under any backup key gets
    // that key back and no new copy, so "worse^" again gives "Tree Nodes Backup 2".
    EXPECT_EQ(keepUnreadableTree(store, "bad;^"), "Tree Nodes Backup");
    // The same value again, at a later start, is already kept.
    EXPECT_EQ(keepUnreadableTree(store, "bad;^"), "Tree Nodes Backup");
    EXPECT_EQ(keepUnreadableTree(store, "worse^"), "Tree Nodes Backup 2");
    // An empty value is kept too, under the next free number.
    EXPECT_EQ(keepUnreadableTree(store, ""), "Tree Nodes Backup 3");
    EXPECT_EQ(keepUnreadableTree(store, "worse^"), "Tree Nodes Backup 2");

    const std::map<std::string, std::string> expected{
        {"Tree Nodes Backup", "bad;^"}, {"Tree Nodes Backup 2", "worse^"}, {"Tree Nodes Backup 3", ""}};
    EXPECT_EQ(store.values(), expected);
}

TEST(KeepUnreadableValue, ATaskListIsKeptUnderItsOwnKeyByteForByte)
{
    MemorySettingsStore store;
    // Built with its length given, so every byte, the high one included, is stored as written.
    const std::string notText("Caf\xE9My_Separatora08", 19);
    EXPECT_EQ(keepUnreadableValue(store, "1_Root_1", notText), "1_Root_1 Backup");
    EXPECT_EQ(keepUnreadableValue(store, "1_Root_1", notText), "1_Root_1 Backup");
    EXPECT_EQ(store.GetSetting("1_Root_1 Backup", ""), notText);
}

TEST(KeepUnreadableTree, AStoreThatFailsKeepsNothingAndSaysSo)
{
    MemorySettingsStore writesFail;
    writesFail.failWrites = true;
    // A failing write or a failing read gives nullopt, not a key, and leaves the store empty.
    EXPECT_EQ(keepUnreadableTree(writesFail, "bad;^"), std::nullopt);
    EXPECT_TRUE(writesFail.values().empty());

    MemorySettingsStore readsFail;
    readsFail.failReads = true;
    EXPECT_EQ(keepUnreadableTree(readsFail, "bad;^"), std::nullopt);
    EXPECT_TRUE(readsFail.values().empty());
}

TEST(UnusedCategoryKey, PassesOverIdsWhoseKeysStillHoldTasks)
{
    MemorySettingsStore store;
    store.SaveSetting("1_Root_4", "kept tasks");
    store.SaveSetting("1_Root_5", "");  // an empty list is still a stored list
    store.SaveSetting("2_Sublist_4", "tasks of a subcategory");

    // 1_Root_4 and 1_Root_5 hold lists, so the search passes to 6 and leaves next there. For
    // parent 2 only Sublist_4 is taken, so that search stops at 5.
    Int16 next(4);
    EXPECT_EQ(unusedCategoryKey(store, next, [](int id) { return rootKey(id); }), "1_Root_6");
    EXPECT_EQ(next.value(), 6);

    Int16 sub(4);
    EXPECT_EQ(unusedCategoryKey(store, sub, [](int id) { return sublistKey(2, id); }), "2_Sublist_5");
    EXPECT_EQ(sub.value(), 5);

    // A free id is taken as it is.
    Int16 free(7);
    EXPECT_EQ(unusedCategoryKey(store, free, [](int id) { return rootKey(id); }), "1_Root_7");
    EXPECT_EQ(free.value(), 7);
}

TEST(UnusedCategoryKey, RunningOutOfIdsIsTheOverflowError)
{
    MemorySettingsStore store;
    store.SaveSetting(rootKey(32767), "kept");
    // At the top of the 16-bit range, with that key taken, no id is left. Overflow is thrown and
    // next keeps 32767.
    Int16 next(32767);
    try {
        unusedCategoryKey(store, next, [](int id) { return rootKey(id); });
        ADD_FAILURE() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Overflow);
    }
    EXPECT_EQ(next.value(), 32767);
}

TEST(StoredDueDates, ReadsTheDueDateOfEveryStoredTaskListAndNothingElse)
{
    // Each task is one record whose fourth field is the due date.
    const auto task = [](const std::string& due) { return joinTaskList({{"Task", "Medium", "General", due, "", ""}}); };
    MemorySettingsStore store;
    store.SaveSetting("1_Root_1", task("13/5/2027") + task("") + task("5 Jan 2027"));
    store.SaveSetting("Tree Nodes", "1/5/2027");          // not a task list
    store.SaveSetting("1_Root_1 Backup", task("1/5/2027"));  // a kept copy, not a list
    // Only task-list keys count: the tree value and the backup copy are passed over, and an empty
    // due date gives no entry.
    EXPECT_EQ(storedDueDates(store), (std::vector<std::string>{"13/5/2027", "5 Jan 2027"}));

    // A category deleted from the tree still has its list read.
    store.SaveSetting("3_Sublist_12", task("2/3/27"));
    // Dates are returned as stored, with no parsing.
    EXPECT_EQ(storedDueDates(store), (std::vector<std::string>{"13/5/2027", "5 Jan 2027", "2/3/27"}));
}
