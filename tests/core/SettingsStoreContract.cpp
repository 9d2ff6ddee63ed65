#include "tests/core/SettingsStoreContract.h"

#include <algorithm>

using brindlemark::SettingsStore;
using brindlemark::SettingChange;

void SettingsStoreContract::SetUp()
{
    store = GetParam().open();
}

TEST_P(SettingsStoreContract, AbsentKeyGivesTheDefaultButAnEmptyValueDoesNot)
{
    EXPECT_EQ(store->GetSetting("Tree Nodes", "Work;Home;Other"), "Work;Home;Other");
    EXPECT_FALSE(store->read("Tree Nodes").has_value());

    store->SaveSetting("Tree Nodes", "");
    EXPECT_EQ(store->GetSetting("Tree Nodes", "Work;Home;Other"), "");
    ASSERT_TRUE(store->read("Tree Nodes").has_value());
}

TEST_P(SettingsStoreContract, ValuesAreKeptExactlyAndReplacedWhole)
{
    struct Case {
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {"1_Root_1", "first line\r\nsecond line\nthird\rend"},
        {"2_Sublist_5", "Grüße, 日本語, ü"},
        {"Task Types", "General;Idea;Personal;Work;"},
        {"ShowAgain", "1"},
        {"3_Sublist_9", std::string(300'000, 'x')},
        {"with blanks ", "  surrounded  "},
    };
    for (const Case& c : cases) {
        store->SaveSetting(c.key, "something longer that must vanish entirely");
        store->SaveSetting(c.key, c.value);
    }
    for (const Case& c : cases)
        EXPECT_EQ(store->GetSetting(c.key, "default"), c.value) << c.key;
}

TEST_P(SettingsStoreContract, KeysAreDistinct)
{
    store->SaveSetting("1_Root_1", "a");
    store->SaveSetting("1_Root_10", "b");
    EXPECT_EQ(store->GetSetting("1_Root_1", ""), "a");
    EXPECT_EQ(store->GetSetting("1_Root_10", ""), "b");
    EXPECT_EQ(store->GetSetting("1_Root_", "none"), "none");
}

TEST_P(SettingsStoreContract, SaveSettingIfWritesOnlyOverTheValueItExpects)
{
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::string> expected;
        bool writes;
    };
    const Case cases[] = {
        {"absent, expected absent", std::nullopt, std::nullopt, true},
        {"absent, expected empty", std::nullopt, "", false},
        {"empty, expected absent", "", std::nullopt, false},
        {"empty, expected empty", "", "", true},
        {"equal", "Work;1_Root_1;^", "Work;1_Root_1;^", true},
        {"equal, not ASCII", "Grüße;日本", "Grüße;日本", true},
        {"different", "Work;Home", "Work;Home;Other", false},
        {"expected is a longer text", "Work", "Work;", false},
        {"present, expected absent", "Work", std::nullopt, false},
        {"absent, expected present", std::nullopt, "Work", false},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string key = "Key " + std::to_string(++number);
        if (c.stored)
            store->SaveSetting(key, *c.stored);
        EXPECT_EQ(store->SaveSettingIf(key, c.expected, "new value"), c.writes) << c.name;
        EXPECT_EQ(store->read(key), c.writes ? std::optional<std::string>("new value") : c.stored) << c.name;
    }
}

TEST_P(SettingsStoreContract, RemoveSettingIfTakesTheKeyAwayOnlyFromTheValueItExpects)
{
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::string> expected;
        bool removes;
    };
    const Case cases[] = {
        {"equal", "Work;1_Root_1;^", "Work;1_Root_1;^", true},
        {"empty, expected empty", "", "", true},
        {"absent, expected absent", std::nullopt, std::nullopt, true},
        {"empty, expected absent", "", std::nullopt, false},
        {"different", "Work;Home", "Work", false},
        {"absent, expected present", std::nullopt, "Work", false},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string key = "Removed " + std::to_string(++number);
        if (c.stored)
            store->SaveSetting(key, *c.stored);
        EXPECT_EQ(store->RemoveSettingIf(key, c.expected), c.removes) << c.name;
        EXPECT_EQ(store->read(key), c.removes ? std::nullopt : c.stored) << c.name;
        EXPECT_EQ(store->GetSetting(key, "default"), c.removes ? "default" : c.stored.value_or("default")) << c.name;
    }
    // Other keys are untouched.
    store->SaveSetting("Kept", "value");
    store->SaveSetting("Gone", "value");
    EXPECT_TRUE(store->RemoveSettingIf("Gone", "value"));
    EXPECT_EQ(store->read("Kept"), "value");
}

TEST_P(SettingsStoreContract, SaveSettingsIfMakesEveryChangeOrNone)
{
    store->SaveSetting("1_Root_1", "a list");
    store->SaveSetting("Removed", "gone soon");
    const std::vector<SettingChange> together = {
        {"1_Root_1", "a list", "the new list"},
        {"1_Root_1 UIDs", std::nullopt, "u1;u2"},
        {"Removed", "gone soon", std::nullopt},
        {"Never there", std::nullopt, std::nullopt},
    };
    EXPECT_TRUE(store->SaveSettingsIf(together));
    EXPECT_EQ(store->read("1_Root_1"), "the new list");
    EXPECT_EQ(store->read("1_Root_1 UIDs"), "u1;u2");
    EXPECT_EQ(store->read("Removed"), std::nullopt);
    EXPECT_EQ(store->read("Never there"), std::nullopt);

    // One key another program changed keeps every key as it is, the ones
    // before it in the list included.
    store->SaveSetting("1_Root_1 UIDs", "changed elsewhere");
    const std::vector<SettingChange> stale = {
        {"1_Root_1", "the new list", "newer"},
        {"1_Root_1 UIDs", "u1;u2", "u1;u2;u3"},
    };
    EXPECT_FALSE(store->SaveSettingsIf(stale));
    EXPECT_EQ(store->read("1_Root_1"), "the new list");
    EXPECT_EQ(store->read("1_Root_1 UIDs"), "changed elsewhere");
}

TEST_P(SettingsStoreContract, KeysListsEveryStoredKeyOnce)
{
    EXPECT_TRUE(store->keys().empty());
    store->SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    store->SaveSetting("1_Root_1", "");
    store->SaveSetting("2_Sublist_7", "kept after its category went");
    store->SaveSetting("Grüße", "x");
    store->SaveSetting("1_Root_1", "again");
    std::vector<std::string> keys = store->keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"1_Root_1", "2_Sublist_7", "Grüße", "Tree Nodes"}));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PersistentSettingsStoreContract);

TEST_P(PersistentSettingsStoreContract, WritesOutliveTheStoreObject)
{
    store->SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    store->SaveSetting("1_Root_1", "");
    store.reset();
    auto again = GetParam().open();
    EXPECT_EQ(again->GetSetting("Tree Nodes", "Work;Home;Other"), "Work;1_Root_1;^");
    EXPECT_EQ(again->GetSetting("1_Root_1", "default"), "");
}
