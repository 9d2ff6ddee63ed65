// Sync with a Radicale and a Xandikos server on this machine, which the
// benchmark starts on free ports with temporary folders and stops when it
// ends:
//  - the first sync of a list of tasks to an empty collection, against the
//    same objects sent by bare PUTs one after another in the same run, so
//    the ratio shows what the sync adds to what the server costs (both
//    servers);
//  - the first sync of a new machine, taking every task from the server;
//  - a sync with one task changed here, and one with nothing changed (both
//    servers).
// The tasks are spread over 20 categories. Besides, the first sync of a
// machine from a collection whose tasks name no category, served from
// memory by a server of the tests, into a store on disk as the window
// keeps it: the event loop's longest stretch of work (stall_ms), which the
// window would feel as a freeze, the same on the clock (wall_gap_ms) and
// the largest memory the process held (rss_mb).
// BRINDLEMARK_BENCH_SIZES (comma-separated task counts) picks other sizes
// than 1,000; `--benchmark_filter=BigFirstSync` with 100000 is the big one.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>

#include "core/MemorySettingsStore.h"
#include "core/SqliteSettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "exchange/ICalendarFormat.h"
#include "exchange/StoredTasks.h"
#include "sync/SyncEngine.h"
#include "tests/support/LoopWatch.h"

using namespace brindlemark;
using namespace std::chrono_literals;

namespace {

constexpr int Categories = 20;
const std::string DateFormat = "M/d/yyyy";

// Runs the event loop until the reply is in, without spinning: the server
// shares the machine's cores.
void waitFor(QNetworkReply* reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
}

enum class Kind { Radicale, Xandikos };

// A server of the benchmark's own. Any user name is taken: Radicale gives
// each user a folder of collections, Xandikos asks for no password and
// keeps the collections under the principal's calendars.
class Server {
public:
    explicit Server(Kind kind) : kind_(kind)
    {
        const QString name = kind == Kind::Radicale ? QStringLiteral("radicale") : QStringLiteral("xandikos");
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty() || !folder_.isValid()) {
            problem = name.toStdString() + " is not installed";
            return;
        }
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            port_ = probe.serverPort();
        }
        QStringList arguments;
        if (kind == Kind::Radicale) {
            QFile config(folder_.filePath(QStringLiteral("config")));
            config.open(QIODevice::WriteOnly);
            config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = none\n[rights]\ntype = owner_only\n"
                                        "[storage]\nfilesystem_folder = %2\n[web]\ntype = none\n[logging]\nlevel = warning\n")
                             .arg(port_)
                             .arg(folder_.filePath(QStringLiteral("collections")))
                             .toUtf8());
            config.close();
            arguments = {QStringLiteral("--config"), config.fileName()};
        } else {
            arguments = {QStringLiteral("-d"), folder_.filePath(QStringLiteral("data")), QStringLiteral("--autocreate"),
                QStringLiteral("--current-user-principal"), QStringLiteral("/bench/"), QStringLiteral("-l"),
                QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_)};
        }
        if (kind == Kind::Radicale) {
            process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        } else {
            // It logs every request.
            process_.setStandardOutputFile(QProcess::nullDevice());
            process_.setStandardErrorFile(QProcess::nullDevice());
        }
        process_.start(program, arguments);
        const QDeadlineTimer deadline(20s);
        while (!deadline.hasExpired()) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            if (socket.waitForConnected(200))
                return;
            if (process_.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        problem = name.toStdString() + " did not start";
    }

    ~Server()
    {
        // Stopped by its own PID, the one process this benchmark started.
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10000))
                process_.kill();
        }
    }

    // A new, empty collection of tasks.
    QUrl newCollection()
    {
        const QString home = kind_ == Kind::Radicale ? QStringLiteral("/bench/") : QStringLiteral("/bench/calendars/");
        const QUrl url(QStringLiteral("http://127.0.0.1:%1%2c%3/").arg(port_).arg(home).arg(++collections_));
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Basic " + QByteArray("bench:x").toBase64());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml"));
        const QByteArray body =
            "<?xml version=\"1.0\"?><C:mkcalendar xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
            "<D:set><D:prop><C:supported-calendar-component-set><C:comp name=\"VTODO\"/>"
            "</C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>";
        QNetworkReply* reply = network.sendCustomRequest(request, "MKCALENDAR", body);
        waitFor(reply);
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 201)
            problem = "MKCALENDAR failed: " + reply->errorString().toStdString();
        reply->deleteLater();
        return url;
    }

    std::string problem;
    QNetworkAccessManager network;

private:
    Kind kind_;
    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
    int collections_ = 0;
};

// Each started at the first benchmark that needs it, stopped before the
// application ends.
std::map<Kind, std::unique_ptr<Server>> servers;

Server& server(Kind kind)
{
    auto& started = servers[kind];
    if (!started)
        started = std::make_unique<Server>(kind);
    return *started;
}

// `tasks` tasks of about 100 bytes each in 20 top-level categories.
std::unique_ptr<MemorySettingsStore> storeOf(int tasks)
{
    auto store = std::make_unique<MemorySettingsStore>();
    std::vector<NodeRecord> tree;
    for (int c = 0; c < Categories; ++c)
        tree.push_back({"Category " + std::to_string(c + 1), rootKey(c + 1), ""});
    store->SaveSetting(TreeNodesKey, writeTreeNodes(tree));
    store->SaveSetting(DateFormatKey, DateFormat);
    for (int c = 0; c < Categories; ++c) {
        std::vector<TaskRecord> records;
        for (int i = c; i < tasks; i += Categories)
            records.push_back({"Task " + std::to_string(100000 + i) + ": ring the plumber about the kitchen tap",
                "Medium", "General", i % 3 == 0 ? "12/" + std::to_string(1 + i % 28) + "/2026" : "",
                "ask for Tuesday morning", i % 2 ? "Done" : ""});
        store->SaveSetting(rootKey(c + 1), joinTaskList(records));
    }
    return store;
}

// One sync, waited for; its time in seconds, or a problem.
double timedSync(SettingsStore& store, const QUrl& url, SyncOutcome* result = nullptr)
{
    QNetworkAccessManager network;
    SyncEngine engine(store, network, SyncAccount{url, QStringLiteral("bench"), QStringLiteral("x")}, DateFormat);
    bool ended = false;
    SyncOutcome outcome;
    QEventLoop loop;
    QObject::connect(&engine, &SyncEngine::finished, &loop, [&](const SyncOutcome& o) {
        outcome = o;
        ended = true;
        loop.quit();
    });
    const auto start = std::chrono::steady_clock::now();
    engine.start();
    if (!ended)
        loop.exec();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result)
        *result = outcome;
    return seconds;
}

bool failed(benchmark::State& state, const SyncOutcome& outcome)
{
    if (outcome.result == SyncOutcome::Result::Synced)
        return false;
    state.SkipWithError(outcome.status.toStdString().c_str());
    return true;
}

bool serverMissing(benchmark::State& state, Kind kind)
{
    if (server(kind).problem.empty())
        return false;
    state.SkipWithError(server(kind).problem.c_str());
    return true;
}

// The same objects the sync sends, by bare PUTs one after another.
double barePuts(const SettingsStore& store, const QUrl& url)
{
    std::vector<QByteArray> bodies;
    const std::time_t now = std::time(nullptr);
    int n = 0;
    for (const StoredCategory& category : readStoredCategories(store))
        for (const StoredTask& task : category.tasks)
            bodies.push_back(QByteArray::fromStdString(
                writeTodoObject(category.path, task, "bare-" + std::to_string(++n), DateFormat, now)));
    QNetworkAccessManager network;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        QNetworkRequest request(url.resolved(QUrl(QStringLiteral("bare-%1.ics").arg(i + 1))));
        request.setRawHeader("Authorization", "Basic " + QByteArray("bench:x").toBase64());
        request.setRawHeader("If-None-Match", "*");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
        QNetworkReply* reply = network.put(request, bodies[i]);
        waitFor(reply);
        reply->deleteLater();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FirstSyncSend(benchmark::State& state, Kind kind)
{
    if (serverMissing(state, kind))
        return;
    const int tasks = static_cast<int>(state.range(0));
    double synced = 0;
    double bare = 0;
    for (auto _ : state) {
        auto store = storeOf(tasks);
        SyncOutcome outcome;
        synced = timedSync(*store, server(kind).newCollection(), &outcome);
        if (failed(state, outcome))
            return;
        state.SetIterationTime(synced);
        bare = barePuts(*store, server(kind).newCollection());
    }
    state.counters["sync_s"] = synced;
    state.counters["bare_puts_s"] = bare;
    state.counters["ratio"] = bare > 0 ? synced / bare : 0.0;
}

void BM_FirstSyncTake(benchmark::State& state)
{
    if (serverMissing(state, Kind::Radicale))
        return;
    const int tasks = static_cast<int>(state.range(0));
    const QUrl url = server(Kind::Radicale).newCollection();
    SyncOutcome outcome;
    timedSync(*storeOf(tasks), url, &outcome);
    if (failed(state, outcome))
        return;
    for (auto _ : state) {
        MemorySettingsStore empty;
        const double seconds = timedSync(empty, url, &outcome);
        if (failed(state, outcome))
            return;
        state.SetIterationTime(seconds);
        state.counters["received"] = outcome.received;
    }
}

void incremental(benchmark::State& state, Kind kind, bool change)
{
    if (serverMissing(state, kind))
        return;
    const int tasks = static_cast<int>(state.range(0));
    const QUrl url = server(kind).newCollection();
    auto store = storeOf(tasks);
    SyncOutcome outcome;
    timedSync(*store, url, &outcome);
    if (failed(state, outcome))
        return;
    const std::string original = store->GetSetting(rootKey(1), "");
    int round = 0;
    for (auto _ : state) {
        if (change) {
            std::vector<StoredTask> list = readStoredTasks(original);
            list.front().record[FieldNotes] = "changed " + std::to_string(++round);
            std::string value;
            for (const StoredTask& task : list)
                appendTaskRecord(value, task.record, task.extraFields);
            store->SaveSetting(rootKey(1), value);
        }
        const double seconds = timedSync(*store, url, &outcome);
        if (failed(state, outcome))
            return;
        state.SetIterationTime(seconds);
        state.counters["sent"] = outcome.sent;
    }
}

void BM_IncrementalOneChange(benchmark::State& state, Kind kind)
{
    incremental(state, kind, true);
}

void BM_IncrementalNothing(benchmark::State& state, Kind kind)
{
    incremental(state, kind, false);
}

// The tests' server of many tasks, stopped by its own PID at the end.
class ManyTasksServer {
public:
    explicit ManyTasksServer(int tasks)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(BRINDLEMARK_BENCH_PYTHON),
            {QStringLiteral(BRINDLEMARK_TASK_SERVER), QStringLiteral("many"), QString::number(tasks)});
        if (process_.waitForStarted(5000) && process_.waitForReadyRead(120000))
            port_ = process_.readLine().trimmed().split(' ').value(1).toInt();
    }
    ~ManyTasksServer()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/c/").arg(port_)); }
    bool started() const { return port_ > 0; }

private:
    QProcess process_;
    int port_ = 0;
};

// One first sync from the server of `serverTasks` tasks into a store on
// disk as the window keeps it, which `fill` gives its tasks: the event
// loop's longest stretch of work, and the largest memory held.
void bigFirstSync(benchmark::State& state, int serverTasks, const std::function<void(SettingsStore&)>& fill)
{
    ManyTasksServer server(serverTasks);
    if (!server.started()) {
        state.SkipWithError("the server of many tasks did not start");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir folder;
        SqliteSettingsStore store(folder.filePath(QStringLiteral("settings.sqlite3")).toStdString(), SettingsSection,
            SqliteSettingsStore::InteractiveBusyTimeoutMs);
        fill(store);
        testsupport::LoopWatch watch;
        SyncOutcome outcome;
        const double seconds = timedSync(store, server.url(), &outcome);
        if (failed(state, outcome))
            return;
        state.SetIterationTime(seconds);
        state.counters["stall_ms"] = static_cast<double>(watch.largestBusyMs());
        state.counters["wall_gap_ms"] = static_cast<double>(watch.largestWallMs());
        state.counters["received"] = outcome.received;
        state.counters["sent"] = outcome.sent;
        state.counters["notices"] = outcome.notices.size();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BigFirstSyncTake(benchmark::State& state)
{
    bigFirstSync(state, static_cast<int>(state.range(0)), [](SettingsStore& store) {
        store.SaveSetting(TreeNodesKey, writeTreeNodes({{"Work", rootKey(1), ""}}));
    });
}

// The first sync of a machine whose tasks, in 20 categories, all go to an
// empty collection: every task is sent.
void BM_BigFirstSyncSend(benchmark::State& state)
{
    bigFirstSync(state, 0, [tasks = static_cast<int>(state.range(0))](SettingsStore& store) {
        const auto made = storeOf(tasks);
        for (const auto& [key, value] : made->values())
            store.SaveSetting(key, value);
    });
}

std::vector<std::int64_t> sizeList()
{
    const QByteArray chosen = qgetenv("BRINDLEMARK_BENCH_SIZES");
    if (chosen.isEmpty())
        return {1000};
    std::vector<std::int64_t> out;
    for (const QByteArray& size : chosen.split(','))
        out.push_back(size.toInt());
    return out;
}

}  // namespace

BENCHMARK_CAPTURE(BM_FirstSyncSend, radicale, Kind::Radicale)
    ->ArgsProduct({sizeList()})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigFirstSyncTake)->ArgsProduct({sizeList()})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigFirstSyncSend)->ArgsProduct({sizeList()})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSyncTake)->ArgsProduct({sizeList()})->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IncrementalOneChange, radicale, Kind::Radicale)
    ->ArgsProduct({sizeList()})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IncrementalNothing, radicale, Kind::Radicale)
    ->ArgsProduct({sizeList()})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSyncSend, xandikos, Kind::Xandikos)
    ->ArgsProduct({sizeList()})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IncrementalOneChange, xandikos, Kind::Xandikos)
    ->ArgsProduct({sizeList()})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IncrementalNothing, xandikos, Kind::Xandikos)
    ->ArgsProduct({sizeList()})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// No window is involved, so no display is needed either.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    servers.clear();
    return 0;
}
