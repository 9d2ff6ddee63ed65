#include "tests/core/SettingsStoreContract.h"

using brindlemark::SettingsStore;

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
