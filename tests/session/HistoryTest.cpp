// The history through the store session alone: steps that put both keys
// of a list back, commands that leave no step, and another program's
// change that an undo never overwrites.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "tests/session/SessionWorld.h"
#include "ui/session/History.h"

using namespace brindlemark;

namespace {

const std::string Key = "1_Root_1";

struct HistoryFixture : testing::Test {
    SessionWorld world;
    StoreSession session{world.store};
    std::string selected = Key;
    History history{session, world.prompts,
        [this](const char* procedure) { return reportingTrap(world.prompts, "Form1", procedure); },
        [this] { return selected; }};

    // A command as the window runs one: recorded around its store.
    void command(const std::vector<std::string>& keys, const std::function<void()>& change)
    {
        History::Recorder step(history, QStringLiteral("Command"), keys);
        change();
    }
};

}  // namespace

TEST_F(HistoryFixture, ATaskCommandIsUndoneAndRedoneWithItsUidsAndShown)
{
    // GIVEN a synced list the user changed
    world.store.SaveSetting(Key, "a");
    world.store.SaveSetting(uidsKey(Key), "u1");
    session.readTaskList(Key);
    session.readTaskUids(Key);
    command(History::taskListKeys(Key), [&] { session.storeTaskList(Key, "a^b", "u1|u2", std::nullopt); });
    ASSERT_EQ(history.stack().count(), 1);
    QSignalSpy shown(&history, &History::showRequested);

    // WHEN it is undone, THEN both keys are back and the list is shown
    selected = "1_Root_2";
    history.undo();
    EXPECT_EQ(world.stored(Key), "a");
    EXPECT_EQ(world.stored(uidsKey(Key)), "u1");
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].value<StoreSession::Keys>(), History::taskListKeys(Key));
    EXPECT_EQ(shown[0][1].value<std::string>(), Key);

    // AND redone, both are forward again
    history.redo();
    EXPECT_EQ(world.stored(Key), "a^b");
    EXPECT_EQ(world.stored(uidsKey(Key)), "u1|u2");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(HistoryFixture, ACommandThatStoredNothingOfItsOwnLeavesNoStep)
{
    struct Case {
        const char* name;
        std::function<void(HistoryFixture&)> command;
    };
    const Case cases[] = {
        {"nothing changed", [](HistoryFixture& f) { f.session.store({{Key, "a"}}); }},
        {"another program changed the list",
            [](HistoryFixture& f) {
                f.world.store.SaveSetting(Key, "theirs");
                f.session.store({{Key, "b"}});
            }},
        {"the store is read-only", [](HistoryFixture& f) {
             f.world.store.writeProblemText = "the folder cannot be written";
             f.session.checkWritable();
             f.session.store({{Key, "b"}});
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryFixture& f = *this;
        f.world.store.SaveSetting(Key, "a");
        f.session.changedElsewhere({Key});
        f.session.read(Key);
        const int before = f.history.stack().count();
        f.command({Key}, [&] { c.command(f); });
        EXPECT_EQ(f.history.stack().count(), before);
    }
}

TEST_F(HistoryFixture, AnUndoOverAnotherProgramsChangeChangesNothingAndTheHistoryStays)
{
    world.store.SaveSetting(Key, "a");
    session.read(Key);
    command({Key}, [&] { session.store({{Key, "b"}}); });
    world.store.SaveSetting(Key, "theirs");
    QSignalSpy shown(&history, &History::showRequested);

    history.undo();

    EXPECT_EQ(world.stored(Key), "theirs");
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].contains("Another program changed this since"));
    // The store as it is now is shown, and the history is back where it was.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return history.stack().index() == 1; }, 1000));
}

TEST_F(HistoryFixture, AChangeStillWaitingForTheStoreIsUndoneFromTheWaitingChangesAndRedoneThere)
{
    // GIVEN a task added to a synced list while the store refuses every write
    world.store.SaveSetting(Key, "a");
    world.store.SaveSetting(uidsKey(Key), "u1");
    session.readTaskList(Key);
    session.readTaskUids(Key);
    world.store.failWrites = true;
    command(History::taskListKeys(Key), [&] { session.storeTaskList(Key, "a^b", "u1|u2", std::nullopt); });
    ASSERT_TRUE(session.hasPending());
    ASSERT_EQ(history.stack().count(), 1);
    const std::size_t told = world.prompts.messages.size();

    // WHEN it is undone, THEN nothing waits any more, nothing false is said
    // and the list shows what the store holds
    history.undo();
    EXPECT_FALSE(session.hasPending());
    EXPECT_FALSE(session.findChild<QTimer*>("retryTimer")->isActive());
    EXPECT_EQ(world.prompts.messages.size(), told);
    EXPECT_TRUE(world.prompts.reports.empty());
    EXPECT_EQ(session.readTaskList(Key).value, "a");
    EXPECT_EQ(history.stack().index(), 0);

    // AND redone while the store still refuses, it waits again
    history.redo();
    EXPECT_TRUE(session.hasPending());
    EXPECT_EQ(session.readTaskList(Key).value, "a^b");
    EXPECT_TRUE(world.prompts.reports.empty());

    // AND is stored once the store takes writes again
    world.store.failWrites = false;
    session.retryPending();
    EXPECT_FALSE(session.hasPending());
    EXPECT_EQ(world.stored(Key), "a^b");
    EXPECT_EQ(world.stored(uidsKey(Key)), "u1|u2");

    // AND a second undo, of a change that waited and was stored, puts the
    // list back in the store
    history.undo();
    EXPECT_EQ(world.stored(Key), "a");
    EXPECT_EQ(world.stored(uidsKey(Key)), "u1");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(HistoryFixture, ADeletedSubcategoryIsFoundWithItsNameAndParentInTheTreesOfTheHistory)
{
    const std::string withChild = "Work;1_Root_1;^R&D Calls;2_Sublist_2;1_Root_1^";
    world.store.SaveSetting(TreeNodesKey, withChild);
    session.read(TreeNodesKey);
    command({TreeNodesKey}, [&] { session.store({{TreeNodesKey, "Work;1_Root_1;^"}}); });

    EXPECT_EQ(history.nodeOf("2_Sublist_2"), (NodeRecord{"R&D Calls", "2_Sublist_2", "1_Root_1"}));
    EXPECT_EQ(history.nodeOf("1_Root_1"), (NodeRecord{"Work", "1_Root_1", ""}));
    EXPECT_EQ(history.nodeOf("3_Sublist_9"), std::nullopt);
}
