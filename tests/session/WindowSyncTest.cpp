// Sync as the window runs it, without a window: the account kept, and the
// one route by which a change reaches sync.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "sync/SyncState.h"
#include "tests/session/SessionWorld.h"
#include "ui/session/SyncControl.h"
#include "ui/session/WindowSync.h"

using namespace brindlemark;

namespace {

// Nothing listens there: a sync ends at once, offline.
const QString Url = QStringLiteral("http://127.0.0.1:9/tasks/");

// Each test gets a WindowSync built on a SessionWorld's context and session, a fixed date format
// and a callback that returns true. Its last callback stands for the account dialog: it records
// each reason it is asked with and returns `answer`, so setting `answer` before setUp picks what
// the user enters, and leaving it empty is a cancel.
struct WindowSyncFixture : testing::Test {
    SessionWorld world;
    StoreSession session{world.store};
    std::optional<WindowSync::Account> answer;
    std::vector<QString> asked;
    WindowSync sync{world.context, session, [] { return std::string("M/d/yyyy"); }, [] { return true; },
        [this](const QString& reason) {
            asked.push_back(reason);
            return answer;
        }};

    // After setUp this waits up to 10 s until the control reports no sync running, so later checks
    // never race a sync still in flight.
    void setUpAccount()
    {
        answer = WindowSync::Account{Url, QStringLiteral("ann"), QStringLiteral("secret")};
        sync.setUp();
        ASSERT_NE(sync.control(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.control()->running(); }, 10000));
    }

    // A change counts as handed to sync when the control's child timer named "syncAfterChange" is
    // active.
    bool syncWaitsForAChange() const
    {
        return sync.control()->findChild<QTimer*>("syncAfterChange")->isActive();
    }
};

}  // namespace

TEST_F(WindowSyncFixture, AnAccountSetUpIsKeptWithItsPasswordInTheSecretStore)
{
    // The spy is attached before setUp so that statusChanged emitted during it is counted.
    QSignalSpy status(&sync, &WindowSync::statusChanged);

    setUpAccount();

    EXPECT_EQ(world.stored(SyncUrlKey), Url.toStdString());
    EXPECT_EQ(world.stored(SyncUserKey), "ann");
    // The password is looked up in the secret store under the key syncPasswordKey builds from
    // address and user, not among the settings.
    EXPECT_EQ(world.secrets.kept[syncPasswordKey(Url, QStringLiteral("ann"))], "secret");
    EXPECT_GE(status.count(), 1);

    // An empty address stops syncing and forgets the user.
    answer = WindowSync::Account{};
    sync.setUp();
    EXPECT_EQ(sync.control(), nullptr);
    EXPECT_EQ(world.stored(SyncUrlKey), "<absent>");
    EXPECT_EQ(world.stored(SyncUserKey), "<absent>");
}

TEST_F(WindowSyncFixture, ACancelledSetUpKeepsNothing)
{
    // With no account answered, setUp asks once and stores nothing.
    answer.reset();
    sync.setUp();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(sync.control(), nullptr);
    EXPECT_EQ(world.stored(SyncUrlKey), "<absent>");
}

TEST_F(WindowSyncFixture, EveryChangeToTheStoreReachesSyncButSyncsOwnChangesDoNot)
{
    setUpAccount();
    const std::string key = "1_Root_1";
    world.store.SaveSetting(key, "a");
    // Reading the key first gives the session the stored value "a" before any of the changes
    // below.
    session.read(key);

    struct Case {
        const char* name;
        std::function<void()> change;
        bool synced;
    };
    const Case cases[] = {
        {"a command's store", [&] { session.store({{key, "b"}}); }, true},
        {"an import", [&] { session.changedElsewhere({}); }, true},
        {"sync's own change",
            [&] {
                world.store.SaveSetting(key, "from the server");
                // This is how the control announces what it wrote from the server: the store
                // already holds the value, and only the key is named.
                emit sync.control()->changedHere({QString::fromStdString(key)});
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The timer is stopped before each case so that isActive reflects only that case's change.
        sync.control()->findChild<QTimer*>("syncAfterChange")->stop();
        QSignalSpy shown(&sync, &WindowSync::storeChanged);
        c.change();
        EXPECT_EQ(syncWaitsForAChange(), c.synced);
        // Only sync's own change is expected to raise storeChanged, so that the window shows it;
        // the two changes that go through the session raise none here.
        EXPECT_EQ(shown.count(), c.synced ? 0 : 1);
    }
    // What sync stored is what the next store is guarded against.
    EXPECT_EQ(session.store({{key, "c"}}), StoreSession::Outcome::Stored);
}
