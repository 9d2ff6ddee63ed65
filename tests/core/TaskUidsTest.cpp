/*
 * Checks the helpers that keep a category's task UIDs beside its task list. It covers the key name
 * built from a category key, and reading a stored value only when it holds exactly one distinct,
 * non-empty UID per row. It covers the plain and percent-encoded forms that joinUids writes and
 * that uidsInStep and uidsOf read back, and UUIDs built from a UidRandom draw source. Each test
 * builds its own inputs and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/TaskUids.h"

using namespace brindlemark;

TEST(TaskUids, TheKeyIsTheCategoryKeyAndTheSuffix)
{
    EXPECT_EQ(uidsKey("1_Root_1"), "1_Root_1 UIDs");
    EXPECT_EQ(categoryKeyOfUids("2_Sublist_7 UIDs"), "2_Sublist_7");
    // Only a value ending in exactly " UIDs" with a non-empty category key before it maps back. A
    // bare key, another setting, a longer suffix or a different case all give nullopt.
    for (const char* other : {"1_Root_1", "Tree Nodes", " UIDs", "1_Root_1 UIDs Backup", "1_Root_1 uids"})
        EXPECT_EQ(categoryKeyOfUids(other), std::nullopt) << other;
}

TEST(TaskUids, OnlyAValueWithOneDistinctUidPerRowIsInStep)
{
    struct Case {
        const char* value;
        std::size_t rows;
        std::optional<std::vector<std::string>> uids;
    };
    // Each case pairs a stored value and a row count with the expected result, where nullopt means
    // the value is out of step and can't be matched to rows. A leading ";" marks the encoded form,
    // whose entries are percent-decoded, so ";50%25" for one row gives "50%". A bad escape such as
    // "%3" or "%zz" puts the whole value out of step.
    const Case cases[] = {
        {"a;b;c", 3, std::vector<std::string>{"a", "b", "c"}},
        {"only", 1, std::vector<std::string>{"only"}},
        {"", 0, std::vector<std::string>{}},
        // Too few or too many for the rows.
        {"a;b", 3, std::nullopt},
        {"a;b;c;d", 3, std::nullopt},
        {"a", 0, std::nullopt},
        {"", 1, std::nullopt},
        // An empty UID, at either end or between.
        {"a;;c", 3, std::nullopt},
        {";b;c", 3, std::nullopt},
        {"a;b;", 3, std::nullopt},
        // Two rows must never share an identity.
        {"a;b;a", 3, std::nullopt},
        {"x;x", 2, std::nullopt},
        // The encoded form, for UIDs a plain value cannot hold.
        {";abc%3Bdef;second", 2, std::vector<std::string>{"abc;def", "second"}},
        {";50%25", 1, std::vector<std::string>{"50%"}},
        {";abc%3Bdef;second", 3, std::nullopt},
        {";a;;c", 3, std::nullopt},
        {";a%3;b", 2, std::nullopt},
        {";a%zz;b", 2, std::nullopt},
        {";a;a", 2, std::nullopt},
        {";", 1, std::nullopt},
        // A plain value is read as it always was, "%" and all.
        {"50%3B;x", 2, std::vector<std::string>{"50%3B", "x"}},
    };
    for (const Case& c : cases) {
        // The trace names the value and the row count, since one loop runs every case.
        SCOPED_TRACE(std::string("\"") + c.value + "\" for " + std::to_string(c.rows) + " rows");
        EXPECT_EQ(uidsInStep(c.value, c.rows), c.uids);
    }
}

TEST(TaskUids, JoinedUidsReadBackInStep)
{
    struct Case {
        std::vector<std::string> uids;
        const char* stored;
    };
    // A UID holding ";" or a line break or tab turns the whole value into the encoded form, in
    // which "%" is escaped too, as "%3B" becoming "%253B" shows. The last case only checks that a
    // 5000-semicolon UID reads back, so no stored text is given.
    const Case cases[] = {
        // UIDs a plain value holds keep today's form.
        {{"4f1c", "b-2", "c"}, "4f1c;b-2;c"},
        {{"50%", "a\\b", "a,b", "Grüße-\xE2\x9C\x93"}, "50%;a\\b;a,b;Grüße-\xE2\x9C\x93"},
        {{}, ""},
        // Any other UID a server may send.
        {{"abc;def", "second-uid"}, ";abc%3Bdef;second-uid"},
        {{";", "%3B", "x"}, ";%3B;%253B;x"},
        {{"line\nbreak", "tab\there"}, ";line%0Abreak;tab%09here"},
        {{std::string(5000, ';') + "z"}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string stored = joinUids(c.uids);
        if (c.stored) {
            EXPECT_EQ(stored, c.stored);
        }
        // Both readers must give the same UIDs back: uidsInStep with the right row count, and
        // uidsOf, which takes no count.
        EXPECT_EQ(uidsInStep(stored, c.uids.size()), c.uids) << stored.substr(0, 80);
        EXPECT_EQ(uidsOf(stored), c.uids) << stored.substr(0, 80);
    }
}

TEST(TaskUids, AValueOutOfStepStillNamesItsUids)
{
    EXPECT_EQ(uidsOf("abc;def;second-uid"), (std::vector<std::string>{"abc", "def", "second-uid"}));
    // In the encoded form an entry with a bad escape is dropped instead of failing the whole
    // value, and the next check shows empty entries are dropped as well.
    EXPECT_EQ(uidsOf(";abc%3Bdef;bad%G0;x"), (std::vector<std::string>{"abc;def", "x"}));
    EXPECT_EQ(uidsOf("a;;b"), (std::vector<std::string>{"a", "b"}));
}

TEST(TaskUids, AFreshUidIsAVersion4UuidMadeOfTheDrawnBits)
{
    // The version and variant bits are set whatever is drawn; every other
    // bit is the draw's.
    std::vector<std::uint64_t> draws{0, 0, ~0ULL, ~0ULL, 0x0123456789abcdefULL, 0xfedcba9876543210ULL};
    std::size_t next = 0;
    const UidRandom fixed = [&] { return draws.at(next++); };
    // Each UID takes two draws: the first gives the first 16 hex digits and the second the last
    // 16. The version digit is forced to 4 and the top two bits of the variant digit to binary 10,
    // so all-ones gives "4fff" and "bfff", and 0xfedc… gives "bedc".
    EXPECT_EQ(freshUid(fixed), "00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(freshUid(fixed), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    EXPECT_EQ(freshUid(fixed), "01234567-89ab-4def-bedc-ba9876543210");
}

TEST(TaskUids, TheSystemSourceGivesDistinctWellFormedUids)
{
    const UidRandom random = systemUidRandom();
    // The pattern fixes the version digit to 4 and the variant digit to one of 8, 9, a or b.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string uid = freshUid(random);
        EXPECT_TRUE(std::regex_match(uid, form)) << uid;
        seen.insert(uid);
    }
    // A set of size 1000 shows no two of the 1000 UIDs were the same.
    EXPECT_EQ(seen.size(), 1000u);
}
