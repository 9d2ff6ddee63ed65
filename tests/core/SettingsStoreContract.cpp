/*
 * Defines the cases every settings-store backend must pass, each run against a store that SetUp
 * opens through the backend's factory. Each case writes through SaveSetting, SaveSettingIf,
 * RemoveSettingIf or SaveSettingsIf and reads back through GetSetting, read or keys. This checks
 * absent keys, empty values, exact bytes and the compare-then-write rules the same way for every
 * backend. The persistent cases drop the store and call the factory again to show that values
 * outlive the object. Two local helpers build a long value and copies of it with single bytes
 * flipped, to exercise same-size changes.
 */
#include "tests/core/SettingsStoreContract.h"

#include <algorithm>
#include <initializer_list>
#include <string>

using brindlemark::SettingsStore;
using brindlemark::SettingChange;

// Each test gets its own store from the backend's factory; the persistent cases reset it and call
// the same factory to reopen the same place.
void SettingsStoreContract::SetUp()
{
    store = GetParam().open();
}

TEST_P(SettingsStoreContract, AbsentKeyGivesTheDefaultButAnEmptyValueDoesNot)
{
    // GetSetting falls back to the default only while read reports no value, so a stored empty
    // string must come back as empty and not as the default.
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
    // The values mix three kinds of line ending and non-ASCII text, and include a trailing
    // separator, a 300,000-byte value and blanks at both ends of key and value; each must come
    // back byte for byte.
    const Case cases[] = {
        {"1_Root_1", "first line\r\nsecond line\nthird\rend"},
        {"2_Sublist_5", "Grüße, 日本語, ü"},
        {"Task Types", "General;Idea;Personal;Work;"},
        {"ShowAgain", "1"},
        {"3_Sublist_9", std::string(300'000, 'x')},
        {"with blanks ", "  surrounded  "},
    };
    for (const Case& c : cases) {
        // A longer value goes in first, so any tail left behind by an in-place write of the
        // shorter value shows up as a mismatch.
        store->SaveSetting(c.key, "something longer that must vanish entirely");
        store->SaveSetting(c.key, c.value);
    }
    // Every key is read only after all are written, so a write that disturbed another key also
    // fails here.
    for (const Case& c : cases)
        EXPECT_EQ(store->GetSetting(c.key, "default"), c.value) << c.key;
}

// Keys sharing a prefix must not match each other: "1_Root_1" is not "1_Root_10", and the bare
// prefix finds neither.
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
    // Absent and empty are two states. Expecting nullopt matches only an absent key, and expecting
    // "" matches only a stored empty value. A text that is longer, shorter or different never
    // matches.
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
    // Each case gets its own numbered key, so one case's leftover value cannot change the next
    // case.
    int number = 0;
    for (const Case& c : cases) {
        const std::string key = "Key " + std::to_string(++number);
        if (c.stored)
            store->SaveSetting(key, *c.stored);
        EXPECT_EQ(store->SaveSettingIf(key, c.expected, "new value"), c.writes) << c.name;
        // After a refused write the key must hold exactly what it held before, so an absent key
        // stays absent.
        EXPECT_EQ(store->read(key), c.writes ? std::optional<std::string>("new value") : c.stored) << c.name;
    }
}

// Removal uses the same matching as SaveSettingIf, and expecting absence on an absent key counts
// as success.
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
        // After a removal GetSetting must give the default, which shows the key is gone rather
        // than kept as an empty value.
        EXPECT_EQ(store->GetSetting(key, "default"), c.removes ? "default" : c.stored.value_or("default")) << c.name;
    }
    // Other keys are untouched.
    store->SaveSetting("Kept", "value");
    store->SaveSetting("Gone", "value");
    // The neighbour is saved just before the removal, so a removal that touched more than its own
    // key would show up on the next read.
    EXPECT_TRUE(store->RemoveSettingIf("Gone", "value"));
    EXPECT_EQ(store->read("Kept"), "value");
}

TEST_P(SettingsStoreContract, SaveSettingsIfMakesEveryChangeOrNone)
{
    store->SaveSetting("1_Root_1", "a list");
    store->SaveSetting("Removed", "gone soon");
    // One batch can replace, add and remove keys. A change from nullopt creates its key, a change
    // to nullopt removes it, and nullopt to nullopt only requires the key to be absent.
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
    // The first change on its own would match, yet the whole batch is refused because the second
    // expected value is stale.
    EXPECT_FALSE(store->SaveSettingsIf(stale));
    EXPECT_EQ(store->read("1_Root_1"), "the new list");
    EXPECT_EQ(store->read("1_Root_1 UIDs"), "changed elsewhere");
}

namespace {

// A value of many storage pages, and the same value with its bytes changed
// at the given places: what moving a task in a long list does.
std::string longValue()
{
    // Numbered rows are appended until the text reaches 300,000 bytes, so the result ends a little
    // past that and not at a round size.
    std::string value;
    for (int i = 0; value.size() < 300000; ++i)
        value += "Task " + std::to_string(i) + "My_Separatora12High;";
    return value;
}

// Each listed byte becomes 'x', or 'y' where it already is 'x', so every place is sure to differ
// while the size stays the same. Each place must lie inside the string.
std::string changedAt(std::string value, std::initializer_list<std::size_t> places)
{
    for (const std::size_t at : places)
        value[at] = value[at] == 'x' ? 'y' : 'x';
    return value;
}

}  // namespace

// Each same-size change is written once alone and once in a batch, each time starting from the
// original. A backend that writes only the changed bytes must still end with the whole new value.
TEST_P(SettingsStoreContract, AChangeThatKeepsTheSizeIsStoredExactly)
{
    const std::string start = longValue();
    const std::size_t end = start.size() - 1;
    std::string swapped = start;
    // Bytes 150000–150019 trade places with bytes 150020–150039, like two adjacent rows swapping
    // in a list.
    std::swap_ranges(swapped.begin() + 150000, swapped.begin() + 150020, swapped.begin() + 150020);
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"first byte", changedAt(start, {0})},
        {"last byte", changedAt(start, {end})},
        {"two rows trade places", swapped},
        {"two places far apart", changedAt(start, {10, end - 10})},
        {"every byte", std::string(start.size(), 'z')},
        {"nothing", start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // When several is true the same change goes through SaveSettingsIf together with a second
        // key, so the multi-key path is covered too.
        for (const bool several : {false, true}) {
            // Both keys are reset before each attempt, so the expected values given to the
            // conditional write hold.
            store->SaveSetting("1_Root_1", start);
            store->SaveSetting("1_Root_1 UIDs", "u1");
            if (several)
                EXPECT_TRUE(store->SaveSettingsIf({{"1_Root_1", start, c.value}, {"1_Root_1 UIDs", "u1", "u2"}}));
            else
                EXPECT_TRUE(store->SaveSettingIf("1_Root_1", start, c.value));
            // Comparing with == inside EXPECT_TRUE reports a failure without printing both
            // 300,000-byte values.
            EXPECT_TRUE(store->read("1_Root_1") == c.value);
        }
    }
    // The check comes first: a same-size value over one another program
    // changed is not written, not even in part.
    const std::string elsewhere = changedAt(start, {5});
    // The stored value differs from start only at byte 5, far from byte 200000 where the new value
    // differs. The comparison must therefore cover the whole value, not only the bytes about to be
    // rewritten.
    store->SaveSetting("1_Root_1", elsewhere);
    EXPECT_FALSE(store->SaveSettingIf("1_Root_1", start, changedAt(start, {200000})));
    EXPECT_TRUE(store->read("1_Root_1") == elsewhere);
}

TEST_P(SettingsStoreContract, KeysListsEveryStoredKeyOnce)
{
    // Five saves follow, one of them to a key already saved, so the list must hold four names.
    // Order is not part of the contract, hence the sort.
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

// Backends that keep nothing beyond the object need not instantiate the persistent suite, and
// googletest then reports no error for it.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PersistentSettingsStoreContract);

TEST_P(PersistentSettingsStoreContract, WritesOutliveTheStoreObject)
{
    store->SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    store->SaveSetting("1_Root_1", "");
    // The first store is dropped before the factory is called again, so whatever the second one
    // reads must come from where the first wrote.
    store.reset();
    auto again = GetParam().open();
    EXPECT_EQ(again->GetSetting("Tree Nodes", "Work;Home;Other"), "Work;1_Root_1;^");
    // The empty value must survive reopening as empty, not turn into an absent key.
    EXPECT_EQ(again->GetSetting("1_Root_1", "default"), "");

    // A change in place lasts as a whole value does.
    const std::string before = longValue();
    const std::string after = changedAt(before, {123456});
    again->SaveSetting("1_Root_1", before);
    // A conditional same-size write changes one byte, and a third open must see exactly that byte
    // changed.
    ASSERT_TRUE(again->SaveSettingIf("1_Root_1", before, after));
    again.reset();
    EXPECT_TRUE(GetParam().open()->read("1_Root_1") == after);
}
