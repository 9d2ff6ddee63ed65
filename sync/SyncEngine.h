#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/SettingsStore.h"
#include "core/TaskUids.h"
#include "exchange/ICalendarFormat.h"
#include "sync/CalDavClient.h"
#include "sync/CollectionReads.h"
#include "sync/SyncOutcome.h"
#include "sync/SyncState.h"

class QNetworkAccessManager;

namespace brindlemark {

struct DavEntry;
struct LocalTasks;
class LocalEdit;

// The collection and who may use it.
struct SyncAccount {
    QUrl url;
    QString user;
    QString password;
};

// What the engine takes from outside: where fresh UIDs draw their random
// bits, and the time written into each object sent. The program's own
// unless a caller sets them.
struct SyncSeams {
    UidRandom uidRandom = systemUidRandom();
    std::function<std::time_t()> now = [] { return std::time(nullptr); };
};

// One two-way sync of every task with a CalDAV collection, run on the
// event loop: start() returns at once and finished() follows.
//
// A round lists the collection (by its sync-token where it has one, else
// the ETag of each member), fetches the objects that changed, decides each
// UID's step, makes the changes here in one store transaction together
// with "Sync State", then sends and deletes on the server, recording each
// answer in "Sync State". A version is marked as being sent before it is,
// so an answer lost to a kill is recognised by content the next time. A
// change the server refuses with 412 starts another round, which fetches
// and merges it. Nothing here is changed over a value another program
// wrote since it was read: the transaction is made again from a fresh read.
class SyncEngine : public QObject {
    Q_OBJECT
public:
    SyncEngine(SettingsStore& store, QNetworkAccessManager& network, const SyncAccount& account,
        std::string dateFormat, SyncSeams seams = {}, QObject* parent = nullptr);
    ~SyncEngine() override;

    // How many requests run at once while sending.
    void setParallelRequests(int count) { parallel_ = count < 1 ? 1 : count; }
    // How long a request may take from start to end; 30 seconds unless set.
    void setTimeout(std::chrono::milliseconds timeout) { client_->setTimeout(timeout); }

    // Asked before the tasks here are changed; while it says no (a dialog
    // is writing into the list on screen), the change waits and asks again.
    void setMayChangeHere(std::function<bool()> mayChange) { mayChangeHere_ = std::move(mayChange); }

    void start();

    // Before an account is kept: asks the collection whether it exists,
    // takes tasks and accepts the password, and calls `done` once with what
    // is wrong, or an empty text when nothing is. The request ends with
    // `context`, and `done` is then never called.
    static void checkCollection(QNetworkAccessManager& network, const SyncAccount& account, QObject* context,
        std::function<void(const QString& problem)> done);

    // What a person is told of a sync's notices: each of them, and how
    // many tasks in all were left on the server where more were than are
    // named.
    static QStringList noticesToTell(const SyncOutcome& outcome);

signals:
    // The tasks here were changed and stored; `keys` names the values.
    void changedHere(const QStringList& keys);
    void finished(const brindlemark::SyncOutcome& outcome);

private:
    struct Upload {
        std::string uid;
        QString href;
        std::vector<NodeRecord> path;
        StoredTask task;
        std::string hash;
        std::optional<QByteArray> ifMatch;
        QByteArray body;  // written on the worker before sending
    };
    struct Removal {
        std::string uid;
        QString href;
        QByteArray etag;
    };
    struct ServerTask;
    using ServerView = std::map<std::string, ServerTask>;
    struct RoundPlan;
    struct Planned;

    // What one round learns and plans; every round starts from a fresh one.
    struct Round {
        int number = 0;
        CollectionListing listing;
        std::map<QString, FetchedObject> fetched;
        // The objects the server holds now, by decoded path: a task sent
        // over one keeps what another program put in it.
        std::map<QString, std::string> bases;
        std::deque<Upload> uploads;
        std::deque<Removal> removals;
        // A change sent was refused as made on the server meanwhile.
        bool changedThere = false;
    };

    void beginRound();
    void inspectCollection();
    void listBySyncToken(const QString& token);
    void listByPropfind();
    void fetchChanged(CollectionListing listing);
    void decide();
    // Everything a round does that grows with the collection (reading the
    // tasks here, matching them with the server's, planning) runs on the
    // worker, over a copy of the store taken on the event loop; the event
    // loop waits for nothing meanwhile, and the engine touches none of
    // what the worker reads until its result is in.
    void planOnWorker(int attempt);
    Planned plan(const SettingsStore& here);
    void apply(Planned planned, int attempt);
    // A round's plan in its named steps: how each UID stands on the server,
    // the guard against a collection replaced wholesale, the step each UID
    // takes, and what is sent.
    RoundPlan planRound(const LocalTasks& local, const SettingsStore& here);
    ServerView serverView(const LocalTasks& local, RoundPlan& plan) const;
    void guardReplacedCollection(ServerView& server, std::map<std::string, SyncEntry>& known, RoundPlan& plan) const;
    std::vector<std::string> decideSteps(const LocalTasks& local, const ServerView& server,
        const std::map<std::string, SyncEntry>& known, LocalEdit& edit, RoundPlan& plan, const SettingsStore& here);
    void planUploads(const LocalEdit& edit, const ServerView& server, const std::vector<std::string>& sendUids,
        RoundPlan& plan) const;
    void fetchBases();
    void writeBodies();
    void sendNext();
    void sent(const Upload& upload, const DavReply& reply);
    void removed(const Removal& removal, const DavReply& reply);
    // A task request that failed: `refusal` is what the user is told when
    // the server refused this one; `what` names it in a failure.
    void notSent(const DavReply& reply, const QString& refusal, const QString& what);
    bool flushState();
    void endRound();

    QString pathOf(const QString& href) const;
    std::string newUid() const;
    // What is wrong with a collection as it describes itself; nothing when
    // it takes tasks.
    static std::optional<QString> collectionProblem(const DavEntry& collection, const QUrl& url);
    // How a request that did not succeed ends the sync, and why.
    static std::pair<SyncOutcome::Result, QString> failureOf(const DavReply& reply, const QUrl& url, const QString& what);
    // The first failure wins: it ends the sync and is what the user is told;
    // any later one (a request still running, the state written at the end)
    // only stops the sending.
    void fail(SyncOutcome::Result result, const QString& status);
    void failOn(const DavReply& reply, const QString& what);
    // A read of the collection that gave nothing: a request that failed, or
    // a 207 whose answer could not be read (`unreadable` says what).
    void failRead(const DavReply& reply, const QString& what, const QString& unreadable);
    bool failed() const { return !outcome_.status.isEmpty(); }
    void finish();

    // Set up once.
    SettingsStore& store_;
    std::unique_ptr<CalDavClient> client_;
    SyncAccount account_;
    std::string dateFormat_;
    SyncSeams seams_;
    int parallel_ = 4;
    std::function<bool()> mayChangeHere_;

    // The whole sync, across its rounds.
    SyncState state_;
    std::optional<std::string> stateValue_;  // as stored, what every write of it expects
    bool firstSync_ = false;
    bool declaresComponents_ = false;  // the collection names the components it takes
    bool resynced_ = false;
    // Paths whose change was refused, fetched by the next round whether
    // listed or not.
    QSet<QString> refetch_;
    // Objects were made on the server since the token in state_ was listed.
    bool createdThere_ = false;
    int running_ = 0;
    int sinceFlush_ = 0;
    bool stateDirty_ = false;
    bool stopSending_ = false;
    SyncOutcome outcome_;
    // The notices told so far, and the tasks left on the server, which
    // only the first few notices name.
    QSet<QString> told_;
    std::set<std::string> leftThere_;
    bool done_ = false;

    Round round_;
};

}  // namespace brindlemark
