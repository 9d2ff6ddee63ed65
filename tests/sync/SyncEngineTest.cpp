#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QNetworkAccessManager>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "core/MemorySettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "sync/LocalTasks.h"
#include "sync/SyncEngine.h"
#include "tests/sync/FakeCalDav.h"
#include "tests/sync/WorkStore.h"

using namespace brindlemark;
using namespace std::chrono_literals;

namespace {

using testsupport::workStore;
const auto listOf = testsupport::untypedTasks;

SyncOutcome sync(SettingsStore& store, const QString& url, std::chrono::milliseconds timeout = 5s, SyncSeams seams = {},
    std::chrono::seconds deadline = 15s)
{
    QNetworkAccessManager network;
    SyncEngine engine(store, network, SyncAccount{QUrl(url), QStringLiteral("me"), QStringLiteral("pw")}, "d MMM yyyy",
        std::move(seams));
    engine.setTimeout(timeout);
    SyncOutcome outcome;
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&engine, &SyncEngine::finished, &loop, [&](const SyncOutcome& o) {
        outcome = o;
        ended = true;
        loop.quit();
    });
    // A sync that never ends fails the test rather than hanging it.
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    engine.start();
    if (!ended)
        loop.exec();
    EXPECT_TRUE(ended) << "the sync never ended";
    return outcome;
}

// The object of a UID with its SUMMARY changed, as another client would.
void editOnServer(FakeCalDav& server, const QByteArray& uid, const QByteArray& from, const QByteArray& to)
{
    const QByteArray path = "/c/" + uid + ".ics";
    QByteArray body = server.objects.at(path).body;
    body.replace("SUMMARY:" + from, "SUMMARY:" + to);
    server.put(path, body);
}

std::map<std::string, std::string> withoutSyncState(const MemorySettingsStore& store)
{
    auto values = store.values();
    values.erase(SyncStateKey);
    return values;
}

}  // namespace

TEST(SyncEngine, WithoutASyncTokenTheListedEtagsFindTheChangesOnEitherSide)
{
    // GIVEN both tasks on the server after a first sync
    FakeCalDav server;
    MemorySettingsStore store = workStore();
    ASSERT_EQ(sync(store, server.url()).result, SyncOutcome::Result::Synced);
    ASSERT_EQ(server.objects.size(), 2u);

    // WHEN Report changes here and Call there
    store.SaveSetting("1_Root_1", listOf({"Report v2", "Call"}));
    editOnServer(server, "u-call", "Call", "Call Bob");
    const int fetchesBefore = server.count("REPORT");
    const SyncOutcome outcome = sync(store, server.url());

    // THEN each side has the other's change; only the object changed there
    // was fetched, and the one sent, to be changed rather than replaced
    EXPECT_EQ(outcome.result, SyncOutcome::Result::Synced) << outcome.status.toStdString();
    EXPECT_EQ(outcome.sent, 1);
    EXPECT_EQ(outcome.received, 1);
    EXPECT_EQ(outcome.conflicts, 0);
    EXPECT_EQ(store.GetSetting("1_Root_1", ""), listOf({"Report v2", "Call Bob"}));
    EXPECT_TRUE(server.objects.at("/c/u-report.ics").body.contains("SUMMARY:Report v2"));
    EXPECT_EQ(server.count("REPORT") - fetchesBefore, 2);
    EXPECT_EQ(server.requests.back().method, "PUT");
    EXPECT_EQ(outcome.waiting, 0);
}

TEST(SyncEngine, AnAnswerWithoutAnEtagIsRecognisedByItsContentNextTime)
{
    // GIVEN a server that does not say the ETag of what it stored
    FakeCalDav server;
    server.etagOnPut = false;
    MemorySettingsStore store = workStore();
    ASSERT_EQ(sync(store, server.url()).sent, 2);

    // WHEN the next sync finds two ETags it does not know
    const SyncOutcome second = sync(store, server.url());

    // THEN it takes them as its own versions, no conflict, nothing sent or taken
    EXPECT_EQ(second.result, SyncOutcome::Result::Synced);
    EXPECT_EQ(second.conflicts, 0);
    EXPECT_EQ(second.sent + second.received, 0);
    EXPECT_EQ(store.GetSetting("1_Root_1", ""), listOf({"Report", "Call"}));
    // AND the one after that fetches nothing
    const int fetches = server.count("REPORT");
    EXPECT_EQ(sync(store, server.url()).result, SyncOutcome::Result::Synced);
    EXPECT_EQ(server.count("REPORT"), fetches);
}

TEST(SyncEngine, AChangeMadeThereWhileSendingIsFetchedAndBothVersionsAreKept)
{
    // GIVEN Report changed here, and another client changes it on the
    // server just before our version arrives
    FakeCalDav server;
    MemorySettingsStore store = workStore();
    ASSERT_EQ(sync(store, server.url()).result, SyncOutcome::Result::Synced);
    store.SaveSetting("1_Root_1", listOf({"Report here", "Call"}));
    bool changed = false;
    server.before = [&](const FakeCalDav::Request& r) {
        if (r.method == "PUT" && !changed) {
            changed = true;
            editOnServer(server, "u-report", "Report", "Report there");
        }
    };

    // WHEN
    const SyncOutcome outcome = sync(store, server.url());

    // THEN the refused version (412) led to another round and a conflict
    EXPECT_EQ(outcome.result, SyncOutcome::Result::Synced) << outcome.status.toStdString();
    EXPECT_EQ(outcome.conflicts, 1);
    EXPECT_EQ(store.GetSetting("1_Root_1", ""), listOf({"Report here", "Report there (conflict)", "Call"}));
    EXPECT_TRUE(server.objects.at("/c/u-report.ics").body.contains("SUMMARY:Report here"));
    ASSERT_EQ(server.objects.size(), 3u);
    EXPECT_EQ(outcome.notices.size(), 1);
}

TEST(SyncEngine, FaultsLeaveTheTasksAsTheyWereWithAClearStatusAndTheNextSyncRecovers)
{
    const struct {
        const char* name;
        std::function<void(FakeCalDav&)> fault;
        SyncOutcome::Result result;
        const char* status;
    } cases[] = {
        {"silence", [](FakeCalDav& s) { s.silent = true; }, SyncOutcome::Result::Offline, "did not answer in time"},
        {"a refused password", [](FakeCalDav& s) { s.status = 401; }, SyncOutcome::Result::AuthRefused,
            "refused the user name or password"},
        {"a refused access", [](FakeCalDav& s) { s.status = 403; }, SyncOutcome::Result::Failed, "refused access"},
        {"no collection", [](FakeCalDav& s) { s.status = 404; }, SyncOutcome::Result::Failed, "no collection"},
        {"a server error", [](FakeCalDav& s) { s.status = 500; }, SyncOutcome::Result::Failed, "answered 500"},
        {"events only", [](FakeCalDav& s) { s.components = "<C:comp name=\"VEVENT\"/>"; }, SyncOutcome::Result::Failed,
            "holds events only"},
        {"a full disk", [](FakeCalDav& s) { s.putStatus = 507; }, SyncOutcome::Result::Failed, "no room left"},
    };
    for (const auto& c : cases) {
        // GIVEN Report changed here since the last sync, and the fault
        FakeCalDav server;
        MemorySettingsStore store = workStore();
        ASSERT_EQ(sync(store, server.url()).result, SyncOutcome::Result::Synced);
        store.SaveSetting("1_Root_1", listOf({"Report v2", "Call"}));
        const auto before = withoutSyncState(store);
        c.fault(server);

        // WHEN
        const SyncOutcome outcome = sync(store, server.url(), 300ms);

        // THEN
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_TRUE(outcome.status.contains(QLatin1String(c.status))) << c.name << ": " << outcome.status.toStdString();
        EXPECT_EQ(withoutSyncState(store), before) << c.name;
        EXPECT_EQ(outcome.waiting, 1) << c.name;

        // AND once the fault is gone
        server.silent = false;
        server.status.reset();
        server.putStatus.reset();
        server.components = "<C:comp name=\"VTODO\"/>";
        const SyncOutcome after = sync(store, server.url());
        EXPECT_EQ(after.result, SyncOutcome::Result::Synced) << c.name;
        EXPECT_EQ(after.conflicts, 0) << c.name;
        EXPECT_TRUE(server.objects.at("/c/u-report.ics").body.contains("SUMMARY:Report v2")) << c.name;
    }
}

TEST(SyncEngine, AServerThatIsDownIsOffline)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/c/").arg(closed.serverPort());
    closed.close();
    MemorySettingsStore store = workStore();

    const SyncOutcome outcome = sync(store, url);

    EXPECT_EQ(outcome.result, SyncOutcome::Result::Offline);
    EXPECT_TRUE(outcome.status.contains(QLatin1String("cannot be reached"))) << outcome.status.toStdString();
    EXPECT_FALSE(store.read(SyncStateKey));
    EXPECT_EQ(outcome.waiting, 2);
}

TEST(SyncEngine, AnotherClientsTasksGoToTheInboxAndAnObjectThatCannotBeReadIsNamed)
{
    FakeCalDav server;
    server.put("/c/phone.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:phone-1\r\n"
                               "SUMMARY:Buy milk\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    server.put("/c/odd.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:odd-1\r\n"
                             "SUMMARY:x\r\nX-BRINDLEMARK-CATEGORY:1_Root_1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    server.put("/c/eleven.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:eleven-1\r\n"
                                "SUMMARY:Eleven\r\nPRIORITY:11\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    server.put("/c/meeting.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:e-1\r\n"
                                 "DTSTART:20260101T100000Z\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    server.put("/c/separator.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:sep-1\r\n"
                                   "SUMMARY:a My_Separatora12 b\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    MemorySettingsStore store = workStore();

    const SyncOutcome outcome = sync(store, server.url());

    EXPECT_EQ(outcome.result, SyncOutcome::Result::Synced) << outcome.status.toStdString();
    EXPECT_EQ(store.GetSetting(TreeNodesKey, ""), "Work;1_Root_1;^Inbox;1_Root_2;^");
    EXPECT_EQ(store.GetSetting("1_Root_2", ""), listOf({"Eleven", "Buy milk", "a \xEF\xBF\xBD b"}));
    EXPECT_EQ(store.GetSetting("1_Root_2 UIDs", ""), "eleven-1;phone-1;sep-1");
    ASSERT_EQ(outcome.notices.size(), 3) << outcome.notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(outcome.notices.filter(QStringLiteral("odd.ics")).size() == 1);
    EXPECT_TRUE(outcome.notices.filter(QStringLiteral("stands in")).size() == 1);
    EXPECT_TRUE(outcome.notices.contains(
        QStringLiteral("\"Eleven\" on the server: PRIORITY 11 is outside 0 to 9 and was read as Medium.")));
    // Their objects stay as they are on the server; ours join them.
    EXPECT_EQ(server.objects.size(), 7u);
    EXPECT_TRUE(server.objects.at("/c/phone.ics").body.contains("SUMMARY:Buy milk\r\nEND:VTODO"));
}

TEST(SyncEngine, ACollectionThatDeclaresTasksIsTakenWhileItHoldsOnlyEvents)
{
    FakeCalDav server;
    server.components = "<C:comp name=\"VEVENT\"/><C:comp name=\"VTODO\"/>";
    server.put("/c/meeting.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:e-1\r\n"
                                 "DTSTART:20260101T100000Z\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    MemorySettingsStore store = workStore();

    const SyncOutcome outcome = sync(store, server.url());

    EXPECT_EQ(outcome.result, SyncOutcome::Result::Synced) << outcome.status.toStdString();
    EXPECT_EQ(server.objects.size(), 3u);
}

TEST(SyncEngine, ARedirectWithinTheServerIsFollowedWithTheCredentials)
{
    for (const int code : {301, 302, 307, 308}) {
        // GIVEN a collection moved within its server
        FakeCalDav server;
        server.movedFrom = "/old/";
        server.movedStatus = code;
        MemorySettingsStore store = workStore();

        // WHEN the tasks are synced with its old address
        const SyncOutcome outcome = sync(store, QString(server.url()).replace(QStringLiteral("/c/"), QStringLiteral("/old/")));

        // THEN they arrive at the new one, the password going along
        EXPECT_EQ(outcome.result, SyncOutcome::Result::Synced) << code << ": " << outcome.status.toStdString();
        EXPECT_EQ(server.objects.size(), 2u) << code;
        for (const FakeCalDav::Request& r : server.requests)
            EXPECT_TRUE(r.headers.value("authorization").startsWith("Basic ")) << code << " " << r.method.constData();
    }
}

TEST(SyncEngine, ATaskTheServerNamesOnAnotherServerIsNeverSentThere)
{
    // GIVEN another client's task that the server names by an address on
    // another server, taken here by a first sync
    FakeCalDav server;
    FakeCalDav other;
    const QByteArray there = other.url().toUtf8() + "phone.ics";
    server.put(there, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:phone-1\r\n"
                      "SUMMARY:Buy milk\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    MemorySettingsStore store = workStore();
    ASSERT_EQ(sync(store, server.url()).received, 1);
    ASSERT_EQ(store.GetSetting("1_Root_2 UIDs", ""), "phone-1");

    // WHEN it is changed here and synced again
    store.SaveSetting("1_Root_2", listOf({"Buy oat milk"}));
    const SyncOutcome outcome = sync(store, server.url());

    // THEN the sync stops naming that address, and the other server heard nothing
    EXPECT_EQ(outcome.result, SyncOutcome::Result::Failed);
    EXPECT_TRUE(outcome.status.contains(QString::fromUtf8(there))) << outcome.status.toStdString();
    EXPECT_TRUE(other.requests.empty());
    EXPECT_EQ(server.count("PUT"), 2);  // our own two of the first sync
}

TEST(SyncEngine, NothingIsSyncedWhileACategoryCannotBeRead)
{
    // GIVEN a tree record without a key: its tasks would look deleted here
    FakeCalDav server;
    MemorySettingsStore store = workStore();
    ASSERT_EQ(sync(store, server.url()).result, SyncOutcome::Result::Synced);
    store.SaveSetting(TreeNodesKey, "Broken^");
    const auto before = store.values();

    const SyncOutcome outcome = sync(store, server.url());

    EXPECT_EQ(outcome.result, SyncOutcome::Result::Failed);
    EXPECT_TRUE(outcome.status.contains(QLatin1String("cannot all be read"))) << outcome.status.toStdString();
    EXPECT_EQ(server.objects.size(), 2u);
    EXPECT_EQ(store.values(), before);
}

TEST(SyncEngine, ATaskChangedHereKeepsWhatAnotherProgramPutInItsObject)
{
    // GIVEN a phone's task with an alarm, taken in by a first sync
    FakeCalDav server;
    server.put("/c/phone.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:phone-1\r\n"
                               "SUMMARY:Buy milk\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Milk\r\n"
                               "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    MemorySettingsStore store = workStore();
    ASSERT_EQ(sync(store, server.url()).received, 1);

    // WHEN it is changed here, and the next sync sends it
    store.SaveSetting("1_Root_2", listOf({"Buy oat milk"}));
    const int fetches = server.count("REPORT");
    const SyncOutcome outcome = sync(store, server.url());

    // THEN the server's object has the new text and still its alarm
    EXPECT_EQ(outcome.sent, 1);
    const QByteArray body = server.objects.at("/c/phone.ics").body;
    EXPECT_TRUE(body.contains("SUMMARY:Buy oat milk")) << body.constData();
    EXPECT_TRUE(body.contains("TRIGGER:-PT15M")) << body.constData();
    // The object was fetched to be changed, not only listed.
    EXPECT_EQ(server.count("REPORT") - fetches, 1);
}

TEST(SyncEngine, ACollectionThatLostEveryTaskIsFilledAgainNotFollowed)
{
    // GIVEN twelve tasks synced, then the collection emptied at once
    FakeCalDav server;
    MemorySettingsStore store;
    std::vector<std::string> texts;
    for (int i = 0; i < 12; ++i)
        texts.push_back("Task " + std::to_string(i));
    store.SaveSetting(TreeNodesKey, "Work;1_Root_1;^");
    store.SaveSetting("1_Root_1", listOf(texts));
    ASSERT_EQ(sync(store, server.url()).sent, 12);
    server.objects.clear();

    const SyncOutcome outcome = sync(store, server.url());

    EXPECT_EQ(outcome.result, SyncOutcome::Result::Synced);
    EXPECT_EQ(outcome.removedHere, 0);
    EXPECT_EQ(outcome.sent, 12);
    EXPECT_EQ(store.GetSetting("1_Root_1", ""), listOf(texts));
    EXPECT_EQ(server.objects.size(), 12u);
    EXPECT_EQ(outcome.notices.filter(QStringLiteral("no longer holds any")).size(), 1);

    // AND one task deleted there is still deleted here
    server.objects.erase(server.objects.begin());
    EXPECT_EQ(sync(store, server.url()).removedHere, 1);
}

// The UIDs a sync gives tasks and the time it writes into what it sends
// come from the seams it is given, so a run can be repeated exactly.
TEST(SyncEngine, FreshUidsAndTheStampSentComeFromTheSeams)
{
    FakeCalDav server;
    MemorySettingsStore store;
    store.SaveSetting(TreeNodesKey, "Work;1_Root_1;^");
    store.SaveSetting("1_Root_1", listOf({"Fresh"}));
    const auto drawn = [] {
        return [n = std::uint64_t{0}]() mutable { return 0x0123456789abcdefULL + n++; };
    };
    // 9 December 2026, 10:15:00 UTC
    const SyncSeams seams{drawn(), [] { return std::time_t{1796811300}; }};

    ASSERT_EQ(sync(store, server.url(), 5s, seams).result, SyncOutcome::Result::Synced);

    const std::string uid = freshUid(drawn());
    EXPECT_EQ(store.GetSetting("1_Root_1 UIDs", ""), uid);
    const auto object = server.objects.find(QByteArray("/c/") + QByteArray::fromStdString(uid) + ".ics");
    ASSERT_NE(object, server.objects.end());
    EXPECT_TRUE(object->second.body.contains("DTSTAMP:20261209T101500Z")) << object->second.body.toStdString();
}

TEST(SyncEngine, TasksAreMatchedOffTheEventLoopAndTheTasksLeftOnAFullCategoryAreNamedTwentyTimesAndCounted)
{
    // GIVEN an Inbox five tasks short of full, synced before and on the
    // server as it is here, a list never synced, and 30 tasks another
    // client put on the server naming no category
    FakeCalDav server;
    MemorySettingsStore store;
    store.SaveSetting(TreeNodesKey, "Inbox;1_Root_1;^Work;1_Root_2;^");
    const int kept = MaxTasksPerCategory - 5;
    std::vector<std::string> texts;
    std::vector<std::string> uids;
    for (int i = 0; i < kept; ++i) {
        texts.push_back("Here " + std::to_string(i));
        uids.push_back("here-" + std::to_string(i));
    }
    store.SaveSetting("1_Root_1", listOf(texts));
    store.SaveSetting("1_Root_1 UIDs", joinUids(uids));
    const LocalTasks local = readLocalTasks(store, SyncState{}, [] { return std::string(); });
    SyncState synced{server.url().toStdString(), {}, {}};
    for (const std::string& uid : uids) {
        const QByteArray path = "/c/" + QByteArray::fromStdString(uid) + ".ics";
        server.objects[path] = FakeCalDav::Object{"\"1\"", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"};
        synced.entries[uid] = SyncEntry{path.toStdString(), "\"1\"", *local.hashOf(uid), std::nullopt};
    }
    store.SaveSetting(SyncStateKey, writeSyncState(synced));
    store.SaveSetting("1_Root_2", listOf({"Never synced"}));
    for (int i = 0; i < 30; ++i)
        server.put("/c/phone-" + QByteArray::number(i) + ".ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:phone-" + QByteArray::number(i)
                + "\r\nSUMMARY:There " + QByteArray::number(i) + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // Fresh UIDs are drawn where the tasks here are matched with the server's.
    std::atomic<int> drawnOnTheEventLoop = 0;
    SyncSeams seams;
    seams.uidRandom = [&drawnOnTheEventLoop, random = systemUidRandom()] {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++drawnOnTheEventLoop;
        return random();
    };

    // A full category is a lot of work for a sanitized build.
    const SyncOutcome outcome = sync(store, server.url(), 30s, seams, 120s);

    // THEN the Inbox is filled, 25 tasks stay on the server, 20 of them are
    // named and the count says how many in all
    EXPECT_EQ(outcome.result, SyncOutcome::Result::Synced) << outcome.status.toStdString();
    EXPECT_EQ(outcome.received, 5);
    EXPECT_EQ(outcome.leftThere, 25);
    EXPECT_EQ(outcome.notices.filter(QStringLiteral("was left on the server")).size(), SyncOutcome::MostLeftNamed);
    const QStringList told = SyncEngine::noticesToTell(outcome);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.back(),
        QStringLiteral("25 tasks in all were left on the server: their categories hold as many tasks as they can."));
    EXPECT_EQ(readStoredTasks(store.GetSetting("1_Root_1", "")).size(), static_cast<std::size_t>(MaxTasksPerCategory));
    // AND the list never synced got its UID, drawn off the event loop
    EXPECT_EQ(store.GetSetting("1_Root_2 UIDs", "").size(), 36u);
    EXPECT_EQ(drawnOnTheEventLoop, 0);
}
