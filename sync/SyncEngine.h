#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingsStore.h"
#include "exchange/ICalendarFormat.h"
#include "sync/CalDavClient.h"
#include "sync/SyncOutcome.h"
#include "sync/SyncState.h"

class QNetworkAccessManager;

namespace brindlemark {

struct DavEntry;
struct Multistatus;
struct LocalTasks;

// The collection and who may use it.
struct SyncAccount {
    QUrl url;
    QString user;
    QString password;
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
        std::string dateFormat, QObject* parent = nullptr);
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

signals:
    // The tasks here were changed and stored; `keys` names the values.
    void changedHere(const QStringList& keys);
    void finished(const brindlemark::SyncOutcome& outcome);

private:
    struct Listed {
        QString href;
        QByteArray etag;
    };
    struct Fetched {
        QString href;
        QByteArray etag;
        TodoObject object;
        std::string data;
    };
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
    struct RoundPlan;

    void beginRound();
    void inspectCollection();
    void listBySyncToken(const QString& token);
    void listByPropfind();
    void takeListing(const Multistatus& listing, bool complete);
    void fetchNext();
    void decide();
    RoundPlan planRound(const LocalTasks& local);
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
    // What is wrong with a collection as it describes itself; nothing when
    // it takes tasks.
    static std::optional<QString> collectionProblem(const DavEntry& collection, const QUrl& url);
    // How a request that did not succeed ends the sync, and why.
    static std::pair<SyncOutcome::Result, QString> failureOf(const DavReply& reply, const QUrl& url, const QString& what);
    void fail(SyncOutcome::Result result, const QString& status);
    void failOn(const DavReply& reply, const QString& what);
    void finish();

    SettingsStore& store_;
    std::unique_ptr<CalDavClient> client_;
    SyncAccount account_;
    std::string dateFormat_;
    int parallel_ = 4;

    SyncState state_;
    std::optional<std::string> stateValue_;  // as stored, what every write of it expects
    bool firstSync_ = false;
    int round_ = 0;
    bool resynced_ = false;

    // The listing of this round, by decoded path.
    bool complete_ = false;
    std::map<QString, Listed> listed_;
    QSet<QString> gone_;
    std::optional<QString> newToken_;
    QSet<QString> forceFetch_;
    std::map<QString, QString> forcedHrefs_;  // fetched though not listed, by decoded path
    std::deque<QString> toFetch_;
    std::map<QString, Fetched> fetched_;

    // The objects the server holds now, by decoded path: a task sent over
    // one keeps what another program put in it.
    std::map<QString, std::string> bases_;
    std::deque<Upload> uploads_;
    std::deque<Removal> removals_;
    int running_ = 0;
    int sinceFlush_ = 0;
    bool stateDirty_ = false;
    bool stopSending_ = false;
    bool anotherRound_ = false;
    bool moreListed_ = false;
    // Objects were made on the server since the token in state_ was listed.
    bool createdThere_ = false;

    std::function<bool()> mayChangeHere_;
    SyncOutcome outcome_;
    bool done_ = false;
};

}  // namespace brindlemark
