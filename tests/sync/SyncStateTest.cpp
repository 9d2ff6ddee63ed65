/*
 * Checks that writeSyncState and readSyncState round-trip a SyncState, and that reading refuses a
 * malformed text as a whole rather than returning part of it. The first test uses texts full of
 * separators, escapes and non-ASCII letters. The second breaks one rule in each input.
 */
#include <gtest/gtest.h>

#include "sync/SyncState.h"

using namespace brindlemark;

TEST(SyncState, EveryEntryComesBackAsWrittenWhateverItsTextsHold)
{
    SyncState state;
    state.url = "https://dav.example.com/cal/tasks%20list/";
    state.token = "http://radicale.org/ns/sync/abc\tdef";
    // The UID holds a semicolon, tab, newline and percent sign, so equality after the round trip
    // shows that none of them is read back as a separator.
    state.entries["a;b\tc\nd%"] = {"/cal/tasks%20list/a.ics", "\"e\ttag\"", "0123abcd", std::nullopt};
    // Empty ETag and hash texts next to a set last field must come back empty, not dropped.
    state.entries["new"] = {"/cal/new.ics", "", "", std::string("feed")};
    state.entries["é"] = {"/cal/é.ics", "W/\"1\"", "beef", std::string("cafe")};

    EXPECT_EQ(readSyncState(writeSyncState(state)), state);
    EXPECT_EQ(readSyncState(writeSyncState(SyncState{})), SyncState{});
}

TEST(SyncState, AValueThatCannotBeReadGivesNothingRatherThanHalfAState)
{
    const std::string good = writeSyncState(SyncState{"u", "t", {{"uid", {"/h", "\"1\"", "ab", std::nullopt}}}});
    ASSERT_TRUE(readSyncState(good));
    const std::string header = "Brindlemark Sync State 1\nURL\tu\nToken\tt\n";
    for (const std::string& bad : {std::string(), std::string("something else"), good.substr(0, good.find('\n')),
             header + "uid\t/h\t\"1\"\n",              // too few fields
             header + "uid\t/h\t\"1\"\tab\t\tmore\n",  // too many
             header + "\t/h\t\"1\"\tab\t\n",           // no UID
             header + "uid\t/h%ZZ\t\"1\"\tab\t\n",     // not percent-encoding
             header + "uid\t/h\t1\tab\t\nuid\t/g\t2\tcd\t\n"}) {  // a UID twice
        // The failing input is printed with the failure.
        EXPECT_FALSE(readSyncState(bad)) << bad;
    }
}
