/*
 * Runs the shared store contract on the in-memory store and checks its test knobs. These are write
 * faults that throw the real store's error codes, and the location, write problem and backups a
 * test sets.
 */
#include <functional>

#include "core/AppError.h"
#include "core/MemorySettingsStore.h"
#include "tests/core/SettingsStoreContract.h"

using namespace brindlemark;

INSTANTIATE_TEST_SUITE_P(Memory, SettingsStoreContract,
    testing::Values(StoreBackend{"Memory", [] { return std::make_unique<MemorySettingsStore>(); }}),
    backendName);

// Tests of the windows lean on these faults looking like a real store's.
TEST(MemorySettingsStore, WriteFaultsRaiseTheirErrorFromEveryWriteAndStoreNothing)
{
    struct Fault {
        const char* name;
        // A member pointer to the bool knob, set on each fresh store below.
        bool MemorySettingsStore::*knob;
        ErrorCode code;
    };
    const Fault faults[] = {
        {"busyWrites", &MemorySettingsStore::busyWrites, ErrorCode::StoreUnavailable},
        {"failWrites", &MemorySettingsStore::failWrites, ErrorCode::StoreFailure},
    };
    struct Write {
        const char* name;
        std::function<void(SettingsStore&)> run;
    };
    // Every write path: the conditional one with a matching and with another expected value, and a
    // batch of two.
    const Write writes[] = {
        {"SaveSetting", [](SettingsStore& s) { s.SaveSetting("Tree Nodes", "new"); }},
        {"SaveSettingIf, expected value", [](SettingsStore& s) { s.SaveSettingIf("Tree Nodes", "old", "new"); }},
        {"SaveSettingIf, other value", [](SettingsStore& s) { s.SaveSettingIf("Tree Nodes", "other", "new"); }},
        {"SaveSettingsIf", [](SettingsStore& s) { s.SaveSettingsIf({{"Tree Nodes", "old", "new"}, {"Other", {}, "x"}}); }},
    };
    for (const Fault& fault : faults) {
        for (const Write& write : writes) {
            MemorySettingsStore store;
            store.SaveSetting("Tree Nodes", "old");
            store.*fault.knob = true;
            try {
                write.run(store);
                // Reaching this line means the write did not throw.
                ADD_FAILURE() << write.name << " succeeded with " << fault.name;
            } catch (const AppError& e) {
                EXPECT_EQ(e.code(), fault.code) << write.name << " with " << fault.name;
            }
            // A faulted write stores nothing, even a conditional one whose expected value matched.
            EXPECT_EQ(store.GetSetting("Tree Nodes", ""), "old") << write.name << " with " << fault.name;
        }
    }
}

TEST(MemorySettingsStore, AnswersWhatTheTestSetsAndRecordsTheBackupsAskedFor)
{
    MemorySettingsStore store;
    // Untouched knobs answer "memory" and nothing.
    EXPECT_EQ(store.location(), "memory");
    EXPECT_EQ(store.writeProblem(), std::nullopt);
    EXPECT_EQ(store.newestBackup(), std::nullopt);

    store.writeProblemText = "the folder /x/y cannot be written";
    store.backupPath = "/x/y/backups/settings-2024-03-05.sqlite3";
    // makeDailyBackup only records the date it is given; newestBackup answers backupPath, whatever
    // was recorded.
    store.makeDailyBackup("2024-03-05");
    store.makeDailyBackup("2024-03-06");
    EXPECT_EQ(store.writeProblem(), "the folder /x/y cannot be written");
    EXPECT_EQ(store.newestBackup(), "/x/y/backups/settings-2024-03-05.sqlite3");
    EXPECT_EQ(store.backupsMade, (std::vector<std::string>{"2024-03-05", "2024-03-06"}));
    // Backups and the write problem are not settings, so the store holds no values.
    EXPECT_TRUE(store.values().empty());
}
