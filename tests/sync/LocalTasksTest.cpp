#include <gtest/gtest.h>

#include <set>

#include "core/MemorySettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "sync/LocalTasks.h"
#include "tests/support/TaskLists.h"

using namespace brindlemark;

namespace {

StoredTask task(const std::string& text, const std::string& due = "")
{
    return StoredTask{{text, "Medium", "", due, "", ""}, {}};
}

const auto listOf = testsupport::storedTaskList;

// Work with two tasks and their UIDs, Home with one and no UIDs.
MemorySettingsStore twoCategories()
{
    MemorySettingsStore store;
    store.SaveSetting(TreeNodesKey, "Work;1_Root_1;^Home;1_Root_2;^");
    store.SaveSetting("1_Root_1", listOf({task("Report"), task("Call")}));
    store.SaveSetting("1_Root_1 UIDs", "u-report;u-call");
    store.SaveSetting("1_Root_2", listOf({task("Water")}));
    return store;
}

std::function<std::string()> counter()
{
    auto n = std::make_shared<int>(0);
    return [n] { return "fresh-" + std::to_string(++*n); };
}

std::map<std::string, std::string> applied(MemorySettingsStore store, const std::vector<SettingChange>& changes)
{
    EXPECT_TRUE(store.SaveSettingsIf(changes));
    return store.values();
}

}  // namespace

TEST(LocalTasks, RowsKeepTheirUidsAndAListWithoutFittingOnesGetsThem)
{
    // GIVEN Home has no UIDs, and a third store has a UID count that no longer fits
    MemorySettingsStore store = twoCategories();
    store.SaveSetting("1_Root_2 UIDs", "u-a;u-b");

    // WHEN
    const LocalTasks local = readLocalTasks(store, SyncState{}, counter());

    // THEN
    ASSERT_EQ(local.categories.size(), 2u);
    EXPECT_EQ(local.categories[0].uids, (std::vector<std::string>{"u-report", "u-call"}));
    EXPECT_FALSE(local.categories[0].uidsMade);
    EXPECT_EQ(local.categories[1].uids, (std::vector<std::string>{"fresh-1"}));
    EXPECT_TRUE(local.categories[1].uidsMade);
    EXPECT_EQ(local.byUid.at("u-call"), (std::pair<std::size_t, std::size_t>{0, 1}));
    EXPECT_EQ(local.categories[1].path, (std::vector<NodeRecord>{{"Home", "1_Root_2", ""}}));
}

TEST(LocalTasks, ARowThatLostItsUidTakesBackTheOneTheLastSyncKnewForTheSameTask)
{
    // GIVEN Home's UIDs were lost after a sync that knew "Water" as u-water
    MemorySettingsStore store = twoCategories();
    SyncState state;
    const std::vector<NodeRecord> home{{"Home", "1_Root_2", ""}};
    state.entries["u-water"] = {"/c/u-water.ics", "\"1\"", taskHash(home, task("Water")), std::nullopt};
    state.entries["u-gone"] = {"/c/u-gone.ics", "\"2\"", taskHash(home, task("Something else")), std::nullopt};
    // and Work's UIDs hold one twice, which says nothing of which row is which
    store.SaveSetting("1_Root_1 UIDs", "u-report;u-report");

    const LocalTasks local = readLocalTasks(store, state, counter());

    EXPECT_EQ(local.categories[1].uids, (std::vector<std::string>{"u-water"}));
    EXPECT_EQ(local.categories[0].uids, (std::vector<std::string>{"fresh-1", "fresh-2"}));
    // Both of Work's rows are new to the state, u-gone is deleted here.
    EXPECT_EQ(changesWaiting(local, state), 3);
}

TEST(LocalTasks, AUidsValueOutOfStepNeverMakesAnEditedRowLookDeleted)
{
    // GIVEN Inbox's UIDs were stored when a UID holding ";" shifted them,
    // and the last sync knew both tasks as they were
    const std::vector<NodeRecord> inbox{{"Inbox", "1_Root_1", ""}};
    SyncState state;
    state.entries["abc;def"] = {"/c/a.ics", "\"1\"", taskHash(inbox, task("Odd")), std::nullopt};
    state.entries["second-uid"] = {"/c/s.ics", "\"2\"", taskHash(inbox, task("Second")), std::nullopt};
    struct Case {
        const char* name;
        std::vector<StoredTask> rows;
        std::vector<std::string> uids;  // what the rows read as
        std::set<std::string> unsure;
    };
    const Case cases[] = {
        {"unchanged", {task("Odd"), task("Second")}, {"abc;def", "second-uid"}, {}},
        // Named in the value, in its order: each keeps its own object.
        {"both edited here", {task("Odd!"), task("Second!")}, {"abc;def", "second-uid"}, {}},
        {"one edited here", {task("Odd"), task("Second!")}, {"abc;def", "second-uid"}, {}},
        // A row removed by another program: which is left cannot be told,
        // so neither object counts as deleted here.
        {"a row fewer", {task("Odd!")}, {"fresh-1"}, {"abc;def", "second-uid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store;
        store.SaveSetting(TreeNodesKey, "Inbox;1_Root_1;^");
        store.SaveSetting("1_Root_1", listOf(c.rows));
        store.SaveSetting("1_Root_1 UIDs", "abc;def;second-uid");

        const LocalTasks local = readLocalTasks(store, state, counter());

        EXPECT_EQ(local.categories[0].uids, c.uids);
        EXPECT_EQ(local.unsure, c.unsure);
    }
}

TEST(LocalTasks, TheServersTasksLandInPlaceInTheirCategoryOrInANewOne)
{
    // GIVEN
    MemorySettingsStore store = twoCategories();
    const LocalTasks local = readLocalTasks(store, SyncState{}, counter());
    LocalEdit edit(local);

    // WHEN Report changes in place, Call moves Home, a phone's task and a
    // task of a category this store lacks come in, Water is deleted
    ASSERT_TRUE(edit.take("u-report", {{"1_Root_1", "Work"}}, task("Report v2", "5 Jan 2027")));
    ASSERT_TRUE(edit.take("u-call", {{"1_Root_2", "Home"}}, task("Call")));
    ASSERT_TRUE(edit.take("phone", {}, task("From the phone")));
    ASSERT_TRUE(edit.take("other", {{"1_Root_9", "Garden"}, {"2_Sublist_10", "Beds"}}, task("Dig")));
    edit.remove("fresh-1");
    const std::vector<SettingChange> changes = edit.finish(store, "d MMM yyyy");

    // THEN every change expects what was read, and all of them apply together
    const auto values = applied(store, changes);
    EXPECT_EQ(values.at(TreeNodesKey),
        "Work;1_Root_1;^Home;1_Root_2;^Inbox;1_Root_11;^Garden;1_Root_9;^Beds;2_Sublist_10;1_Root_9^");
    EXPECT_EQ(values.at("1_Root_1"), listOf({task("Report v2", "5 Jan 2027")}));
    EXPECT_EQ(values.at("1_Root_1 UIDs"), "u-report");
    EXPECT_EQ(values.at("1_Root_2"), listOf({task("Call")}));
    EXPECT_EQ(values.at("1_Root_2 UIDs"), "u-call");
    EXPECT_EQ(values.at("1_Root_11"), listOf({task("From the phone")}));
    EXPECT_EQ(values.at("1_Root_11 UIDs"), "phone");
    EXPECT_EQ(values.at("2_Sublist_10 UIDs"), "other");
    EXPECT_EQ(values.at(DateFormatKey), "d MMM yyyy");
    const auto dig = edit.find("other");
    ASSERT_TRUE(dig);
    EXPECT_EQ(dig->first, (std::vector<NodeRecord>{{"Garden", "1_Root_9", ""}, {"Beds", "2_Sublist_10", "1_Root_9"}}));

    // AND a change another program made meanwhile keeps all of them out
    store.SaveSetting("1_Root_2", listOf({task("Water"), task("Typed meanwhile")}));
    EXPECT_FALSE(store.SaveSettingsIf(changes));
    EXPECT_EQ(store.read("1_Root_1"), listOf({task("Report"), task("Call")}));
}

TEST(LocalTasks, AConflictKeepsOursAndPutsTheServersVersionMarkedBelowIt)
{
    MemorySettingsStore store = twoCategories();
    const LocalTasks local = readLocalTasks(store, SyncState{}, counter());
    LocalEdit edit(local);

    EXPECT_EQ(edit.addConflict("u-report", task("Report, theirs"), "copy"), "copy");
    EXPECT_EQ(edit.addConflict("nobody", task("x"), "copy2"), "");
    const auto values = applied(store, edit.finish(store, ""));

    EXPECT_EQ(values.at("1_Root_1"), listOf({task("Report"), task("Report, theirs (conflict)"), task("Call")}));
    EXPECT_EQ(values.at("1_Root_1 UIDs"), "u-report;copy;u-call");
}

TEST(LocalTasks, AListOnlyGivenUidsIsWrittenAsItWasReadAndNothingElse)
{
    MemorySettingsStore store = twoCategories();
    const LocalTasks local = readLocalTasks(store, SyncState{}, counter());
    LocalEdit edit(local);

    const std::vector<SettingChange> changes = edit.finish(store, "d MMM yyyy");

    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].key, "1_Root_2");
    EXPECT_EQ(changes[0].expected, changes[0].value);
    EXPECT_EQ(changes[1].key, "1_Root_2 UIDs");
    EXPECT_EQ(changes[1].value, "fresh-1");
}

TEST(LocalTasks, StoredSeparatorsFromTheServerGetAStandIn)
{
    IncomingTask incoming;
    incoming.path = {{"1_Root_1", "A;B^C"}};
    incoming.task = task(std::string("one") + std::string(FieldSeparator) + "two" + std::string(RecordSeparator));
    incoming.task.extraFields = {"x" + std::string(FieldSeparator)};

    EXPECT_TRUE(replaceSeparators(incoming));

    const std::string s = SeparatorStandIn;
    EXPECT_EQ(incoming.task.record[FieldTask], "one" + s + "two" + s);
    EXPECT_EQ(incoming.task.extraFields[0], "x" + s);
    EXPECT_EQ(incoming.path[0].name, "A" + s + "B" + s + "C");
    EXPECT_FALSE(replaceSeparators(incoming));
}

// A list's Repeats stay in step with the rows sync takes and removes: the
// server's rule comes with its task, a task without RRULE repeats nothing,
// a list that never had a rule gets none, and a rule of a task here counts
// in its hash only where it has one.
TEST(LocalTasks, TheServersRulesLandBesideTheirRowsAndOnlyARuleChangesAHash)
{
    // GIVEN Work's Report repeats weekly; Home has no Repeats
    MemorySettingsStore store = twoCategories();
    store.SaveSetting("1_Root_1 Repeats", "FREQ=WEEKLY\n");
    const LocalTasks local = readLocalTasks(store, SyncState{}, counter());
    EXPECT_EQ(local.categories[0].tasks[0].rule, "FREQ=WEEKLY");
    EXPECT_EQ(local.categories[1].tasks[0].rule, std::nullopt);
    LocalEdit edit(local);

    // WHEN Report comes back without its rule, a repeating task joins Work,
    // one without a rule joins Home and Call moves Home with a rule
    ASSERT_TRUE(edit.take("u-report", {{"1_Root_1", "Work"}}, task("Report")));
    StoredTask daily = task("Stretch");
    daily.rule = "FREQ=DAILY";
    ASSERT_TRUE(edit.take("u-stretch", {{"1_Root_1", "Work"}}, daily));
    ASSERT_TRUE(edit.take("u-plain", {{"1_Root_2", "Home"}}, task("Plain")));
    const auto values = applied(store, edit.finish(store, "d MMM yyyy"));

    // THEN
    EXPECT_EQ(values.at("1_Root_1 Repeats"), "\n\nFREQ=DAILY");
    EXPECT_EQ(values.count("1_Root_2 Repeats"), 0u);
    StoredTask plain = task("Report");
    StoredTask unknown = plain;
    unknown.rule = "";
    EXPECT_EQ(taskHash({}, plain), taskHash({}, unknown));
    EXPECT_NE(taskHash({}, plain), taskHash({}, daily));
}
