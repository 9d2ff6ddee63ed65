// Sync against servers that redirect it elsewhere, trickle an answer or
// send far too much, each a Python process of its own so that nothing it
// does runs on the event loop the test watches.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>
#include <iostream>

#include "core/MemorySettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "sync/CalDavClient.h"
#include "sync/SyncEngine.h"
#include "tests/support/LoopWatch.h"
#include "tests/sync/WorkStore.h"

using namespace brindlemark;
using namespace std::chrono_literals;

namespace {

// One mode of hostile_server.py, stopped by its own PID when the test ends.
class HostileServer {
public:
    explicit HostileServer(const QStringList& args)
    {
        process_.setProgram(QStringLiteral(BRINDLEMARK_TEST_PYTHON));
        process_.setArguments(QStringList{QStringLiteral(BRINDLEMARK_HOSTILE_SERVER)} + args);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(10000))
            return;
        const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
        for (qsizetype i = 1; i < words.size(); ++i)
            ports_ << words[i].toInt();
    }
    ~HostileServer()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    QString url(int which = 0) const { return QStringLiteral("http://127.0.0.1:%1/c/").arg(ports_.value(which)); }
    int port(int which) const { return ports_.value(which); }
    bool started() const { return !ports_.isEmpty(); }

    // The requests the recording server took so far.
    std::vector<QJsonObject> requests()
    {
        process_.waitForReadyRead(200);
        log_ += process_.readAllStandardOutput();
        std::vector<QJsonObject> seen;
        for (const QByteArray& line : log_.split('\n'))
            if (!line.trimmed().isEmpty())
                seen.push_back(QJsonDocument::fromJson(line).object());
        return seen;
    }

private:
    QProcess process_;
    QList<int> ports_;
    QByteArray log_;
};

using testsupport::LoopWatch;
using testsupport::workStore;

// The most the event loop's own thread may work between two ticks: a
// tenth of a second, which a person does not notice. Sanitized code runs
// two to three times slower, so a sanitized build has three times as long;
// reading a large answer on this thread still takes far more.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 LoopBudgetMs = 300;
#else
constexpr qint64 LoopBudgetMs = 100;
#endif

struct SyncRun {
    std::optional<SyncOutcome> outcome;
    qint64 elapsedMs = 0;
    qint64 largestGapMs = 0;   // the loop's own work between two ticks
    qint64 largestWallMs = 0;  // the same on the clock, waits for a processor included
};

SyncRun sync(SettingsStore& store, const QString& url, std::chrono::milliseconds timeout = 5s)
{
    QNetworkAccessManager network;
    SyncEngine engine(store, network, SyncAccount{QUrl(url), QStringLiteral("me"), QStringLiteral("secret")}, "d MMM yyyy");
    engine.setTimeout(timeout);
    SyncRun run;
    QEventLoop loop;
    QObject::connect(&engine, &SyncEngine::finished, &loop, [&](const SyncOutcome& o) {
        run.outcome = o;
        loop.quit();
    });
    // A sync that never ends fails the test rather than hanging it.
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    LoopWatch watch;
    engine.start();
    if (!run.outcome)
        loop.exec();
    run.elapsedMs = clock.elapsed();
    run.largestGapMs = watch.largestBusyMs();
    run.largestWallMs = watch.largestWallMs();
    std::cout << "event loop: longest stretch of work " << run.largestGapMs << " ms, longest gap on the clock "
              << run.largestWallMs << " ms, sync " << run.elapsedMs << " ms\n";
    return run;
}

}  // namespace

class RedirectElsewhere : public testing::TestWithParam<int> {};

TEST_P(RedirectElsewhere, StopsTheSyncNamingTheNewAddressAndNothingGoesThere)
{
    // GIVEN a server that sends every request to a collection on another
    // port, which would take every task it is given
    HostileServer servers({QStringLiteral("redirect"), QString::number(GetParam())});
    ASSERT_TRUE(servers.started());
    MemorySettingsStore store = workStore();
    const auto before = store.values();

    // WHEN the tasks are synced with the first
    const SyncRun run = sync(store, servers.url(0));

    // THEN the sync stops with the address it was sent to, the other
    // server never heard of it, least of all the password, and the tasks
    // here are as they were
    ASSERT_TRUE(run.outcome) << "the sync never ended";
    EXPECT_EQ(run.outcome->result, SyncOutcome::Result::Failed);
    EXPECT_TRUE(run.outcome->status.contains(QStringLiteral("127.0.0.1:%1").arg(servers.port(1))))
        << run.outcome->status.toStdString();
    for (const QJsonObject& request : servers.requests()) {
        EXPECT_TRUE(request.value(QStringLiteral("authorization")).isNull())
            << "the password went to the other server with " << request.value(QStringLiteral("method")).toString().toStdString();
        EXPECT_NE(request.value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
    }
    EXPECT_EQ(run.outcome->sent, 0);
    auto after = store.values();
    after.erase(SyncStateKey);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(EveryRedirect, RedirectElsewhere, testing::Values(301, 302, 307, 308));

TEST(CalDavClient, FollowsOnlyTheSameSchemeHostAndPort)
{
    const struct {
        const char* from;
        const char* to;
        bool same;
    } cases[] = {
        {"https://dav.example.com/c/", "https://dav.example.com/other/", true},
        {"https://dav.example.com/c/", "https://DAV.example.com:443/c/", true},
        {"http://dav.example.com/c/", "http://dav.example.com:80/c/", true},
        {"https://dav.example.com/c/", "http://dav.example.com/c/", false},
        {"http://dav.example.com/c/", "https://dav.example.com/c/", false},
        {"https://dav.example.com/c/", "https://dav.example.com:8443/c/", false},
        {"https://dav.example.com/c/", "https://evil.example.com/c/", false},
        {"https://dav.example.com/c/", "https://dav.example.com.evil.example/c/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameOrigin(QUrl(QString::fromLatin1(c.from)), QUrl(QString::fromLatin1(c.to))), c.same)
            << c.from << " -> " << c.to;
}

TEST(SlowServer, ATransferStillTricklingWhenTheTimeIsUpEndsTheSyncOffline)
{
    // GIVEN a server that answers one byte every tenth of a second
    HostileServer server({QStringLiteral("drip")});
    ASSERT_TRUE(server.started());
    MemorySettingsStore store = workStore();

    // WHEN a sync may take a second per request
    const SyncRun run = sync(store, server.url(), 1s);

    // THEN it ends soon after, offline, and the window never waited
    ASSERT_TRUE(run.outcome) << "the sync never ended";
    EXPECT_EQ(run.outcome->result, SyncOutcome::Result::Offline);
    EXPECT_TRUE(run.outcome->status.contains(QStringLiteral("did not answer in time"))) << run.outcome->status.toStdString();
    EXPECT_LT(run.elapsedMs, 5000);
    EXPECT_LT(run.largestGapMs, LoopBudgetMs);
}

TEST(HugeServer, AnAnswerOverTheLimitIsRefusedUnread)
{
    // GIVEN a listing of 30 MB
    HostileServer server({QStringLiteral("huge"), QStringLiteral("30"), QStringLiteral("1")});
    ASSERT_TRUE(server.started());
    MemorySettingsStore store = workStore();

    const SyncRun run = sync(store, server.url());

    ASSERT_TRUE(run.outcome) << "the sync never ended";
    EXPECT_EQ(run.outcome->result, SyncOutcome::Result::Failed);
    EXPECT_TRUE(run.outcome->status.contains(QStringLiteral("20 MB"))) << run.outcome->status.toStdString();
    EXPECT_EQ(run.outcome->received, 0);
    EXPECT_LT(run.largestGapMs, LoopBudgetMs);
}

TEST(HugeServer, ALargeListingAndALongTaskAreReadWithoutStallingTheEventLoop)
{
    // GIVEN a listing of 15 MB holding one task of a 1 MB SUMMARY
    HostileServer server({QStringLiteral("huge"), QStringLiteral("15"), QStringLiteral("1024")});
    ASSERT_TRUE(server.started());
    MemorySettingsStore store = workStore();

    const SyncRun run = sync(store, server.url(), 20s);

    // THEN the task arrives and the event loop never went unserved
    ASSERT_TRUE(run.outcome) << "the sync never ended";
    EXPECT_EQ(run.outcome->result, SyncOutcome::Result::Synced) << run.outcome->status.toStdString();
    EXPECT_EQ(run.outcome->received, 1);
    EXPECT_LT(run.largestGapMs, LoopBudgetMs);
}
