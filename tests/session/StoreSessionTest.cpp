// The store as the main window knows it: what each store comes to, what is
// said about it, and that nothing another program wrote is overwritten.
#include <QSignalSpy>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "core/TaskListFormat.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "tests/session/SessionWorld.h"
#include "ui/session/StoreSession.h"

using namespace brindlemark;
using Outcome = StoreSession::Outcome;

namespace {

// One task-list key; uidsKey and repeatsKey derive its companion keys from it.
const std::string Key = "1_Root_1";

// Each case sets up the store and what the session read, stores values once, then checks the
// outcome, what Key holds afterwards and how many changed signals were sent.
struct StoreCase {
    const char* name;
    // Before the store: what the store holds and the session read.
    std::function<void(SessionWorld&, StoreSession&)> given;
    // A nullopt value asks for the key to be absent, as the fourth case does for the uids key.
    StoreSession::Values values;
    Outcome outcome;
    std::string storedAfter;
    // Stored and Conflict each send one changed signal; Unchanged, Pending and ReadOnly send none.
    int changedSignals;
};

// Leaves "a" in the store and in the session's reading, so "a" is what the session expects to find
// before its next write.
void readA(SessionWorld& w, StoreSession& s)
{
    w.store.SaveSetting(Key, "a");
    s.read(Key);
}

// Values are checked against what was read: after reading "a", storing "a" is Unchanged and writes
// nothing, a store holding "theirs" gives Conflict and keeps "theirs", and a key never read is
// written as given.
const StoreCase StoreCases[] = {
    {"AValueReadAndChangedIsStored", readA, {{Key, "b"}}, Outcome::Stored, "b", 1},
    {"TheValueReadIsNoWriteAtAll", readA, {{Key, "a"}}, Outcome::Unchanged, "a", 0},
    {"AnotherProgramsValueIsNotOverwritten",
        [](SessionWorld& w, StoreSession& s) {
            readA(w, s);
            w.store.SaveSetting(Key, "theirs");
        },
        {{Key, "ours"}}, Outcome::Conflict, "theirs", 1},
    {"AKeyTheWindowDeletedMustStillBeAbsent",
        [](SessionWorld& w, StoreSession& s) {
            // The key is read while absent, so absence is what the session expects, and a value
            // another program writes afterwards is a conflict.
            s.read(Key);
            w.store.SaveSetting(Key, "theirs");
        },
        {{Key, "ours"}, {uidsKey(Key), std::nullopt}}, Outcome::Conflict, "theirs", 1},
    {"ABusyStoreKeepsTheChange",
        [](SessionWorld& w, StoreSession& s) {
            readA(w, s);
            // A busy store refuses the write, and the change waits in the session instead of being
            // lost.
            w.store.busyWrites = true;
        },
        {{Key, "b"}}, Outcome::Pending, "a", 0},
    {"AFailingStoreKeepsTheChangeToo",
        [](SessionWorld& w, StoreSession& s) {
            readA(w, s);
            w.store.failWrites = true;
        },
        {{Key, "b"}}, Outcome::Pending, "a", 0},
    {"AReadOnlyStoreTakesNothing",
        [](SessionWorld& w, StoreSession& s) {
            readA(w, s);
            w.store.writeProblemText = "the folder cannot be written";
            // checkWritable takes up the problem text before the store call, which then reports
            // ReadOnly and writes nothing.
            ASSERT_TRUE(s.checkWritable());
        },
        {{Key, "b"}}, Outcome::ReadOnly, "a", 0},
    {"AKeyNeverReadIsWrittenAsGiven", [](SessionWorld& w, StoreSession&) { w.store.SaveSetting(Key, "a"); },
        {{Key, "b"}}, Outcome::Stored, "b", 1},
};

class StoreOutcome : public testing::TestWithParam<StoreCase> {};

}  // namespace

TEST_P(StoreOutcome, IsAsTheStoreAndTheSessionStand)
{
    const StoreCase& c = GetParam();
    SessionWorld world;
    StoreSession session(world.store);
    c.given(world, session);
    QSignalSpy changed(&session, &StoreSession::changed);

    EXPECT_EQ(session.store(c.values), c.outcome);

    EXPECT_EQ(world.stored(Key), c.storedAfter);
    EXPECT_EQ(changed.count(), c.changedSignals);
    // Across the cases, a change waits only after Pending, and a conflict is counted only after
    // Conflict.
    EXPECT_EQ(session.hasPending(), c.outcome == Outcome::Pending);
    EXPECT_EQ(session.conflicts(), c.outcome == Outcome::Conflict ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(StoreSession, StoreOutcome, testing::ValuesIn(StoreCases),
    [](const testing::TestParamInfo<StoreCase>& param) { return std::string(param.param.name); });

TEST(StoreSession, APendingListWithItsUidsIsToldOnceRetriedAsOneAndStoredTogether)
{
    // GIVEN a synced list read, and a store that is busy
    SessionWorld world;
    world.store.SaveSetting(Key, "a");
    world.store.SaveSetting(uidsKey(Key), "u1");
    StoreSession session(world.store);
    session.readTaskList(Key);
    session.readTaskUids(Key);
    QSignalSpy kept(&session, &StoreSession::keptPending);
    QSignalSpy changed(&session, &StoreSession::changed);
    world.store.busyWrites = true;

    // WHEN two changes cannot be stored
    EXPECT_EQ(session.storeTaskList(Key, "b", "u1", std::nullopt), Outcome::Pending);
    // The second change replaces the first in the queue instead of joining it, so pendingCount
    // below is 1.
    EXPECT_EQ(session.storeTaskList(Key, "c", "u1|u2", std::nullopt), Outcome::Pending);

    // THEN the user is told once, the window lists what waits, and one
    // change waits
    ASSERT_EQ(kept.count(), 2);
    // The second argument of keptPending is true for the first change of a wait, when the user is
    // told, and false for the change that follows it.
    EXPECT_TRUE(kept[0][1].toBool());
    EXPECT_FALSE(kept[1][1].toBool());
    EXPECT_EQ(session.readTaskList(Key).value, "c");
    EXPECT_EQ(session.readTaskUids(Key), "u1|u2");
    EXPECT_EQ(session.pendingCount(), 1u);
    // The retry timer runs while a change waits and stops once nothing waits.
    EXPECT_TRUE(session.findChild<QTimer*>("retryTimer")->isActive());

    // AND once the store takes it, both keys are stored by the retry
    world.store.busyWrites = false;
    session.retryPending();
    EXPECT_EQ(world.stored(Key), "c");
    EXPECT_EQ(world.stored(uidsKey(Key)), "u1|u2");
    EXPECT_FALSE(session.hasPending());
    EXPECT_FALSE(session.findChild<QTimer*>("retryTimer")->isActive());
    ASSERT_EQ(changed.count(), 1);
    // The one changed signal names all three keys of the list, the repeats key included, though it
    // was never given a value here.
    EXPECT_EQ(changed[0][0].value<StoreSession::Keys>(), (StoreSession::Keys{Key, uidsKey(Key), repeatsKey(Key)}));

    // AND the next wait is told again
    world.store.busyWrites = true;
    session.store({{Key, "d"}});
    // After a retry emptied the queue, the next wait is new, so it is told again.
    EXPECT_TRUE(kept.back()[1].toBool());
}

TEST(StoreSession, AListWhoseUidsAnotherProgramChangedIsNotWrittenAndTheLostTasksAreNamed)
{
    // The fields follow the order of the stored record: text, priority, type, then three empty
    // fields.
    const TaskRecord alpha{"Alpha", "High", "Work", "", "", ""};
    const TaskRecord call{"Call the bank", "Medium", "General", "", "", ""};
    SessionWorld world;
    world.store.SaveSetting(Key, joinTaskList({alpha}));
    StoreSession session(world.store);
    session.readTaskList(Key);
    session.readTaskUids(Key);
    // Sync elsewhere gave the list its UIDs meanwhile.
    world.store.SaveSetting(uidsKey(Key), "u1");
    QSignalSpy conflict(&session, &StoreSession::conflict);

    EXPECT_EQ(session.storeTaskList(Key, joinTaskList({alpha, call}), std::nullopt, std::nullopt), Outcome::Conflict);

    EXPECT_EQ(world.stored(Key), joinTaskList({alpha}));
    ASSERT_EQ(conflict.count(), 1);
    EXPECT_EQ(conflict[0][0].value<StoreSession::Keys>(), (StoreSession::Keys{Key, uidsKey(Key), repeatsKey(Key)}));
    const QString lost = conflict[0][1].toString();
    // The conflict text names the tasks that would be lost, fields joined by " | "; Alpha is in
    // the store too and is not named.
    EXPECT_TRUE(lost.contains("Call the bank | Medium | General")) << lost.toStdString();
    EXPECT_FALSE(lost.contains("Alpha"));
    // What is stored now is what the next store is guarded against.
    EXPECT_EQ(session.storeTaskList(Key, joinTaskList({call}), std::nullopt, std::nullopt), Outcome::Stored);
    EXPECT_EQ(world.stored(uidsKey(Key)), "u1");
}

TEST(StoreSession, AStepIsPutBackWholeOnlyWhileTheStoreHoldsWhatItExpects)
{
    // The loop body is a lambda called at once, so the ASSERT_TRUE inside ends only the current
    // pass and the other pass still runs.
    for (const bool otherProgramWrote : {false, true}) [&] {
        SCOPED_TRACE(otherProgramWrote ? "another program wrote since" : "nothing else wrote");
        SessionWorld world;
        world.store.SaveSetting(Key, "after");
        StoreSession session(world.store);
        session.read(Key);
        // Each StepValue holds a key, the value to put back and the hash of the value the store
        // must hold now; hashOf(nullopt) stands for an absent key.
        std::vector<StoreSession::StepValue> step{{Key, "before", StoreSession::hashOf("after")},
            {uidsKey(Key), std::nullopt, StoreSession::hashOf(std::nullopt)}};
        if (otherProgramWrote)
            world.store.SaveSetting(uidsKey(Key), "theirs");
        QSignalSpy changed(&session, &StoreSession::changed);

        // Every key's hash is checked before any key is written, so a changed uids key also stops
        // Key from being put back.
        const bool putBack = session.putBack(step);

        EXPECT_EQ(putBack, !otherProgramWrote);
        EXPECT_EQ(world.stored(Key), otherProgramWrote ? "after" : "before");
        EXPECT_EQ(changed.count(), otherProgramWrote ? 0 : 1);
        if (!otherProgramWrote) {
            // The step now holds the other side, and goes forward again.
            EXPECT_EQ(session.intendedValue(Key), "before");
            ASSERT_TRUE(session.putBack(step));
            EXPECT_EQ(world.stored(Key), "after");
            // The uids key was absent when the step was made, so putting the step forward leaves
            // it absent.
            EXPECT_EQ(world.stored(uidsKey(Key)), "<absent>");
        }
    }();
}

TEST(StoreSession, AChangeMadeHereByAnotherWriterIsReadAfreshAndSaidToAll)
{
    for (const bool everyKey : {false, true}) {
        SCOPED_TRACE(everyKey ? "every key" : "the key named");
        SessionWorld world;
        world.store.SaveSetting(Key, "a");
        StoreSession session(world.store);
        session.read(Key);
        world.store.SaveSetting(Key, "synced");
        QSignalSpy changed(&session, &StoreSession::changed);

        // An empty Keys means every key; both passes must re-read Key and signal one change.
        session.changedElsewhere(everyKey ? StoreSession::Keys{} : StoreSession::Keys{Key});

        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(session.intendedValue(Key), "synced");
        // After the re-read, "synced" is the expected value, so storing "b" is Stored and not
        // Conflict.
        EXPECT_EQ(session.store({{Key, "b"}}), Outcome::Stored);
    }
}

TEST(StoreSession, AListThatIsNotTextIsKeptAsItIsAndSaidOnce)
{
    SessionWorld world;
    const std::string bytes = "Caf\xe9|High|Work|||";
    world.store.SaveSetting(Key, bytes);
    StoreSession session(world.store);
    QSignalSpy notText(&session, &StoreSession::notText);

    const StoreSession::ListText listed = session.readTaskList(Key);
    // The second read of the same bytes sends no second notText signal.
    session.readTaskList(Key);

    EXPECT_FALSE(listed.isText);
    EXPECT_EQ(listed.value, bytes);
    ASSERT_EQ(notText.count(), 1);
    // The second argument of notText names a key where the original bytes were kept; that key
    // holds exactly the bytes the list had.
    const auto kept = notText[0][1].value<std::optional<std::string>>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(world.stored(*kept), bytes);
}

TEST(StoreSession, KeysWrittenTogetherWaitAndAreRetriedAsOneWrite)
{
    // GIVEN two lists read, and a busy store
    SessionWorld world;
    const std::string other = "2_Root_2";
    world.store.SaveSetting(Key, "a^b");
    world.store.SaveSetting(other, "c");
    StoreSession session(world.store);
    session.readTaskList(Key);
    session.readTaskList(other);
    world.store.busyWrites = true;

    // WHEN a task moved from one to the other cannot be stored, and the
    // first list is then changed again, alone
    const StoreSession::Values move{{Key, "a"}, {uidsKey(Key), std::nullopt}, {repeatsKey(Key), std::nullopt},
        {other, "c^b"}, {uidsKey(other), std::nullopt}, {repeatsKey(other), std::nullopt}};
    // The move is six keys in one store call, so it waits as a single change.
    EXPECT_EQ(session.store(move), StoreSession::Outcome::Pending);
    // Changing Key alone, while the move waits, joins the waiting change instead of waiting apart,
    // so pendingCount stays 1.
    EXPECT_EQ(session.storeTaskList(Key, "a2", std::nullopt, std::nullopt), StoreSession::Outcome::Pending);

    // THEN both lists wait as one change, and nothing is stored meanwhile
    EXPECT_EQ(session.pendingCount(), 1u);
    EXPECT_EQ(world.stored(Key), "a^b");
    EXPECT_EQ(world.stored(other), "c");

    // AND the retry stores both lists, the moved task in the other only
    world.store.busyWrites = false;
    session.retryPending();
    EXPECT_FALSE(session.hasPending());
    // The retry writes Key's latest value, "a2", and the other list's "c^b" from the move in one
    // write.
    EXPECT_EQ(world.stored(Key), "a2");
    EXPECT_EQ(world.stored(other), "c^b");
}
