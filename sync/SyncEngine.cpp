#include "sync/SyncEngine.h"

#include <QNetworkAccessManager>
#include <QTimer>
#include <set>
#include <utility>

#include "core/AppError.h"
#include "core/MemorySettingsStore.h"
#include "core/QtStoredText.h"
#include "exchange/ImportBatch.h"
#include "exchange/ImportLines.h"
#include "sync/DavXml.h"
#include "sync/CollectionReads.h"
#include "sync/LocalTasks.h"
#include "sync/SyncDecision.h"
#include "core/TaskUids.h"

namespace brindlemark {

namespace {

// A round that meets a change made on the server meanwhile is followed by
// another; past this many the rest waits for the next sync.
constexpr int MostRounds = 3;
// Rounds that take the parts of a list of changes the server splits.
constexpr int MostParts = 100;
// At least this many tasks synced before, all gone from the collection at
// once, mean a collection replaced rather than emptied task by task.
constexpr int MostVanishedAtOnce = 10;
// Answers recorded in "Sync State" between writes of it while sending.
constexpr int FlushEvery = 100;
// How often a change here waiting for the window asks again.
constexpr std::chrono::milliseconds WaitForWindow{300};
// Attempts at the store transaction while another program changes the tasks.
constexpr int MostAttempts = 3;

QString taskName(const TodoObject& object)
{
    return qs(object.task.task.record[FieldTask]);
}

}  // namespace

// How one UID stands on the server.
struct SyncEngine::ServerTask {
    ServerSide side = ServerSide::Absent;
    QString href;
    QByteArray etag;
    IncomingTask task;
    std::string hash;
};

struct SyncEngine::RoundPlan {
    SyncState state;
    std::vector<SettingChange> changes;
    std::deque<Upload> uploads;
    std::deque<Removal> removals;
    QStringList notices;
    int received = 0;
    int removedHere = 0;
    int conflicts = 0;
};

// What the worker worked out for a round: why it cannot go on, or the plan,
// "Sync State" as the plan leaves it, and the objects the server holds now.
struct SyncEngine::Planned {
    std::optional<QString> failure;
    RoundPlan plan;
    std::string stateValue;
    std::map<QString, std::string> bases;
};

SyncEngine::SyncEngine(SettingsStore& store, QNetworkAccessManager& network, const SyncAccount& account,
    std::string dateFormat, SyncSeams seams, QObject* parent)
    : QObject(parent),
      store_(store),
      client_(std::make_unique<CalDavClient>(network, account.url, account.user, account.password)),
      account_(account),
      dateFormat_(std::move(dateFormat)),
      seams_(std::move(seams))
{
}

SyncEngine::~SyncEngine()
{
    // The worker ends first: a job it runs reads the engine's members.
    client_.reset();
}

std::string SyncEngine::newUid() const
{
    return freshUid(seams_.uidRandom);
}

void SyncEngine::start()
{
    try {
        stateValue_ = store_.read(SyncStateKey);
    } catch (const AppError& e) {
        fail(SyncOutcome::Result::Failed, tr("The tasks could not be read: %1").arg(qs(e.what())));
        return;
    }
    // An entry per task synced: read on the worker.
    client_->worker().run<std::optional<SyncState>>(
        [value = stateValue_] { return value ? readSyncState(*value) : std::nullopt; },
        [this](std::optional<SyncState> kept) {
            const std::string url = client_->collection().toString().toStdString();
            // Entries about another collection say nothing about this one.
            if (kept && kept->url == url)
                state_ = std::move(*kept);
            else
                state_ = SyncState{url, {}, {}};
            firstSync_ = state_.entries.empty() && state_.token.empty();
            beginRound();
        });
}

void SyncEngine::beginRound()
{
    Round next;
    next.number = round_.number + 1;
    round_ = std::move(next);
    if (!state_.token.empty())
        listBySyncToken(qs(state_.token));
    else
        inspectCollection();
}

void SyncEngine::inspectCollection()
{
    client_->propfind(0, collectionPropfindBody(), [this](const DavReply& reply) {
        if (reply.status != 207)
            return failOn(reply, tr("the collection"));
        const auto& answer = reply.multistatus;
        if (!answer || answer->entries.empty())
            return fail(SyncOutcome::Result::Failed, tr("The server's description of %1 could not be read.")
                                                         .arg(account_.url.toDisplayString()));
        const DavEntry& collection = answer->entries.front();
        if (const auto problem = collectionProblem(collection, account_.url))
            return fail(SyncOutcome::Result::Failed, *problem);
        declaresComponents_ = collection.components.has_value();
        if (collection.syncToken)
            listBySyncToken({});
        else
            listByPropfind();
    });
}

void SyncEngine::listBySyncToken(const QString& token)
{
    SyncTokenListing::run(*client_, token, [this, token](std::optional<CollectionListing> listing, const DavReply& reply) {
        if (listing)
            return fetchChanged(std::move(*listing));
        // A token the server no longer knows (403 or 409 by RFC 6578), or
        // no support for the report after all: the whole collection is
        // listed and compared instead, once.
        if (reply.answered() && reply.status != 401 && reply.status >= 400 && !resynced_) {
            resynced_ = true;
            state_.token.clear();
            if (token.isEmpty())
                return listByPropfind();
            return inspectCollection();
        }
        failRead(reply, tr("the list of changes"), tr("The server's list of changes could not be read."));
    });
}

void SyncEngine::listByPropfind()
{
    PropfindListing::run(*client_, [this](std::optional<CollectionListing> listing, const DavReply& reply) {
        if (listing)
            return fetchChanged(std::move(*listing));
        failRead(reply, tr("the list of tasks"), tr("The server's list of tasks could not be read."));
    });
}

QString SyncEngine::pathOf(const QString& href) const
{
    return memberPath(*client_, href);
}

void SyncEngine::fetchChanged(CollectionListing listing)
{
    // Which members to fetch is worked out on the worker: every task synced
    // and every member listed is looked at.
    struct Wanted {
        CollectionListing listing;
        std::vector<QString> paths;
        std::map<QString, QString> unlisted;
    };
    client_->worker().run<Wanted>(
        [this, listing = std::move(listing)]() mutable {
            Wanted wanted;
            std::map<QString, const SyncEntry*> known;
            for (const auto& [uid, entry] : state_.entries)
                known[pathOf(qs(entry.href))] = &entry;
            for (const auto& [path, item] : listing.members) {
                const auto at = known.find(path);
                if (at == known.end() || item.etag != QByteArray::fromStdString(at->second->etag) || refetch_.contains(path))
                    wanted.paths.push_back(path);
            }
            // A refused request names an object changed on the server, which a
            // list of changes since the kept token may not name again (its
            // change came before the token): it is fetched all the same, or
            // the same request would be made, and refused, at every sync.
            for (const QString& path : refetch_) {
                const auto at = known.find(path);
                if (!listing.members.count(path) && !listing.gone.contains(path) && at != known.end()) {
                    wanted.unlisted[path] = qs(at->second->href);
                    wanted.paths.push_back(path);
                }
            }
            wanted.listing = std::move(listing);
            return wanted;
        },
        [this](Wanted wanted) {
            refetch_.clear();
            MultigetFetch::run(*client_, std::move(wanted.paths), std::move(wanted.listing), std::move(wanted.unlisted),
                dateFormat_, [this](std::optional<MultigetFetch::Result> result, const DavReply& reply) {
                    if (!result)
                        return failRead(reply, tr("the changed tasks"), tr("The server's changed tasks could not be read."));
                    round_.listing = std::move(result->listing);
                    round_.fetched = std::move(result->objects);
                    decide();
                });
        });
}

void SyncEngine::decide()
{
    if (mayChangeHere_ && !mayChangeHere_()) {
        QTimer::singleShot(WaitForWindow, this, &SyncEngine::decide);
        return;
    }
    planOnWorker(0);
}

void SyncEngine::planOnWorker(int attempt)
{
    // Copied whole in one read, which costs far less than the planning.
    std::shared_ptr<const MemorySettingsStore> here;
    try {
        here = std::make_shared<const MemorySettingsStore>(store_.everything());
    } catch (const AppError& e) {
        return fail(SyncOutcome::Result::Failed, tr("The tasks could not be stored: %1").arg(qs(e.what())));
    }
    client_->worker().run<Planned>([this, here] { return plan(*here); },
        [this, attempt](Planned planned) { apply(std::move(planned), attempt); });
}

SyncEngine::Planned SyncEngine::plan(const SettingsStore& here)
{
    Planned planned;
    // Only a collection that does not say what it takes is judged by what
    // it holds: one that declares VTODO may hold nothing but events so far.
    if (firstSync_ && !declaresComponents_ && round_.number == 1) {
        bool tasks = false;
        bool others = false;
        for (const auto& [path, item] : round_.fetched) {
            tasks = tasks || item.object.kind != TodoObject::Kind::NoTask;
            others = others || item.object.kind == TodoObject::Kind::NoTask;
        }
        if (others && !tasks) {
            planned.failure =
                tr("%1 holds events only, no tasks: give the address of a task list.").arg(account_.url.toDisplayString());
            return planned;
        }
    }
    try {
        const LocalTasks local = readLocalTasks(here, state_, [this] { return newUid(); });
        if (!local.treeProblems.empty()) {
            planned.failure = tr("The categories cannot all be read (%1); nothing is synced until they can, so that no "
                                 "task is taken for deleted.")
                                  .arg(qs(local.treeProblems.front()));
            return planned;
        }
        planned.plan = planRound(local, here);
    } catch (const AppError& e) {
        planned.failure = tr("The tasks could not be stored: %1").arg(qs(e.what()));
        return planned;
    }
    planned.stateValue = writeSyncState(planned.plan.state);
    for (const auto& [path, item] : round_.fetched)
        if (item.object.kind == TodoObject::Kind::Task)
            planned.bases[path] = item.data;
    return planned;
}

void SyncEngine::apply(Planned planned, int attempt)
{
    if (planned.failure)
        return fail(SyncOutcome::Result::Failed, *planned.failure);
    // A dialog opened while the worker planned: the change waits for it.
    if (mayChangeHere_ && !mayChangeHere_()) {
        QTimer::singleShot(WaitForWindow, this, &SyncEngine::decide);
        return;
    }
    RoundPlan& plan = planned.plan;
    QStringList keys;
    for (const SettingChange& change : plan.changes)
        keys << qs(change.key);
    try {
        if (!plan.changes.empty() || !stateValue_ || *stateValue_ != planned.stateValue) {
            // Made again from a fresh copy when another program changed the
            // tasks since the copy was taken.
            std::vector<SettingChange> changes = std::move(plan.changes);
            changes.push_back({SyncStateKey, stateValue_, planned.stateValue});
            if (!store_.SaveSettingsIf(changes)) {
                if (attempt + 1 < MostAttempts)
                    return planOnWorker(attempt + 1);
                return fail(SyncOutcome::Result::Failed,
                    tr("The tasks kept changing while they were synced; the next sync tries again."));
            }
            stateValue_ = std::move(planned.stateValue);
        }
    } catch (const AppError& e) {
        return fail(SyncOutcome::Result::Failed, tr("The tasks could not be stored: %1").arg(qs(e.what())));
    }
    if (!keys.isEmpty())
        emit changedHere(keys);
    // The list of changes this round began with was taken after the
    // objects made by the last round, so its token covers them.
    if (round_.listing.token)
        createdThere_ = false;
    state_ = std::move(plan.state);
    outcome_.changedHere = outcome_.changedHere || !keys.isEmpty();
    outcome_.received += plan.received;
    outcome_.removedHere += plan.removedHere;
    outcome_.conflicts += plan.conflicts;
    outcome_.leftThere = static_cast<int>(leftThere_.size());
    for (QString& notice : plan.notices)
        if (!told_.contains(notice)) {
            told_.insert(notice);
            outcome_.notices << std::move(notice);
        }
    round_.uploads = std::move(plan.uploads);
    round_.removals = std::move(plan.removals);
    round_.bases = std::move(planned.bases);
    fetchBases();
}

SyncEngine::RoundPlan SyncEngine::planRound(const LocalTasks& local, const SettingsStore& here)
{
    RoundPlan plan;
    plan.state = state_;
    if (round_.listing.token)
        plan.state.token = round_.listing.token->toStdString();
    ServerView server = serverView(local, plan);
    std::map<std::string, SyncEntry> known = state_.entries;
    guardReplacedCollection(server, known, plan);
    LocalEdit edit(local);
    const std::vector<std::string> sendUids = decideSteps(local, server, known, edit, plan, here);
    planUploads(edit, server, sendUids, plan);
    return plan;
}

// How each UID stands on the server: as the state knows it, as fetched this
// round, or gone.
SyncEngine::ServerView SyncEngine::serverView(const LocalTasks& local, RoundPlan& plan) const
{
    ServerView server;
    CategoryPlan probe(local.tree);
    QSet<QString> claimed;  // fetched paths already given to a UID

    auto useFetched = [&](const std::string& uid, const FetchedObject& item) {
        ServerTask& s = server[uid];
        s.href = item.href;
        s.etag = item.etag;
        s.task = item.object.task;
        for (const std::string& notice : item.object.notices)
            plan.notices << tr("\"%1\" on the server: %2.").arg(taskName(item.object), qs(notice));
        if (replaceSeparators(s.task))
            plan.notices << tr("\"%1\" came with text that cannot be stored as it is; a %2 stands in for it.")
                                .arg(qs(s.task.task.record[FieldTask]), qs(SeparatorStandIn));
        if (const auto problem = incomingTaskProblem(s.task)) {
            plan.notices << tr("\"%1\" on the server was left out: %2.").arg(taskName(item.object), ImportLines::said(*problem));
            s.side = ServerSide::Unusable;
            return;
        }
        s.side = ServerSide::Changed;
        s.hash = taskHash(plannedPath(probe, probe.find(landingPath(s.task.path))), s.task.task);
    };
    auto nameUnusable = [&](const FetchedObject& item) {
        plan.notices << tr("%1 on the server was left out: %2.")
                            .arg(QUrl(item.href).fileName(QUrl::FullyDecoded), qs(item.object.problem));
    };

    const CollectionListing& listing = round_.listing;
    for (const auto& [uid, entry] : state_.entries) {
        const QString path = pathOf(qs(entry.href));
        ServerTask& s = server[uid];
        s.href = qs(entry.href);
        s.etag = QByteArray::fromStdString(entry.etag);
        if (const auto item = round_.fetched.find(path); item != round_.fetched.end()) {
            claimed.insert(path);
            const TodoObject& object = item->second.object;
            if (object.kind == TodoObject::Kind::Task && object.uid == uid) {
                useFetched(uid, item->second);
            } else if (object.kind == TodoObject::Kind::Task) {
                claimed.remove(path);  // another task now lives there; it is taken below
                s.side = ServerSide::Absent;
            } else {
                if (object.kind == TodoObject::Kind::Unreadable)
                    nameUnusable(item->second);
                s.side = ServerSide::Unusable;
            }
        } else if (const auto listed = listing.members.find(path); listed != listing.members.end()) {
            // Listed with the ETag the state knows, or listed changed and
            // then not handed out by the server.
            s.side = listed->second.etag == s.etag ? ServerSide::Unchanged : ServerSide::Unusable;
        } else if (listing.complete || listing.gone.contains(path)) {
            s.side = ServerSide::Absent;
        } else {
            // Unchanged since the token, so there as the state knows it,
            // unless the server never confirmed it.
            s.side = entry.etag.empty() ? ServerSide::Absent : ServerSide::Unchanged;
        }
    }
    for (const auto& [path, item] : round_.fetched) {
        if (claimed.contains(path))
            continue;
        if (item.object.kind == TodoObject::Kind::Unreadable) {
            nameUnusable(item);
            continue;
        }
        if (item.object.kind != TodoObject::Kind::Task)
            continue;
        const auto at = server.find(item.object.uid);
        if (at != server.end() && at->second.side != ServerSide::Absent) {
            plan.notices << tr("\"%1\" is on the server twice; %2 was left out.")
                                .arg(taskName(item.object), QUrl(item.href).fileName(QUrl::FullyDecoded));
            continue;
        }
        useFetched(item.object.uid, item);
    }
    return server;
}

// A collection that lost every task this machine synced was replaced or
// emptied at once (deleted and made again, a server restored from nothing),
// not cleared one task at a time by someone: the tasks here are sent to it
// again rather than deleted here.
void SyncEngine::guardReplacedCollection(ServerView& server, std::map<std::string, SyncEntry>& known,
    RoundPlan& plan) const
{
    int confirmed = 0;
    int vanished = 0;
    for (const auto& [uid, entry] : known) {
        if (entry.etag.empty())
            continue;
        ++confirmed;
        vanished += server.at(uid).side == ServerSide::Absent;
    }
    if (confirmed < MostVanishedAtOnce || vanished != confirmed)
        return;
    for (const auto& [uid, entry] : state_.entries) {
        if (server.at(uid).side == ServerSide::Absent) {
            server.erase(uid);
            known.erase(uid);
            plan.state.entries.erase(uid);
        }
    }
    plan.notices << tr("The collection no longer holds any of the %1 tasks synced before; the tasks here are "
                       "sent to it again rather than deleted.")
                        .arg(confirmed);
}

// The step of each UID here or there, made in `edit` and the plan's state;
// gives the UIDs to send.
std::vector<std::string> SyncEngine::decideSteps(const LocalTasks& local, const ServerView& server,
    const std::map<std::string, SyncEntry>& known, LocalEdit& edit, RoundPlan& plan, const SettingsStore& here)
{
    std::vector<std::string> sendUids;
    std::vector<std::string> takenUids;
    std::set<std::string> uids;
    for (const auto& [uid, where] : local.byUid)
        uids.insert(uid);
    for (const auto& [uid, s] : server)
        uids.insert(uid);
    std::vector<std::pair<std::string, UidCase>> cases;
    std::vector<IncomingPath> landing;
    for (const std::string& uid : uids) {
        const auto s = server.find(uid);
        // An unsure UID is as if never synced: the server's object comes
        // back as a row rather than being deleted; one not read this time
        // comes at the next sync, which lists the whole collection.
        const bool unsure = local.unsure.count(uid) > 0;
        if (unsure) {
            plan.state.entries.erase(uid);
            plan.state.token.clear();
            if (s == server.end() || s->second.side != ServerSide::Changed)
                continue;
        }
        const auto entry = unsure ? known.end() : known.find(uid);
        UidCase c;
        c.localHash = local.hashOf(uid);
        if (entry != known.end())
            c.entry = entry->second;
        if (s != server.end()) {
            c.server = s->second.side;
            c.serverHash = s->second.hash;
            if (decideSync(c).step == SyncStep::Take)
                landing.push_back(s->second.task.path);
        }
        cases.emplace_back(uid, std::move(c));
    }
    edit.prepare(std::move(landing));
    for (const auto& [uid, c] : cases) {
        const ServerTask* s = server.count(uid) ? &server.at(uid) : nullptr;
        const SyncDecision decision = decideSync(c);
        if (decision.adoptPending) {
            SyncEntry& e = plan.state.entries[uid];
            e.etag = s->etag.toStdString();
            e.hash = *e.pending;
            e.pending.reset();
        }
        switch (decision.step) {
        case SyncStep::Nothing:
        case SyncStep::Skip:
            break;
        case SyncStep::Send:
            sendUids.push_back(uid);
            break;
        case SyncStep::Take:
            if (edit.take(uid, s->task.path, s->task.task)) {
                plan.state.entries[uid] = SyncEntry{s->href.toStdString(), s->etag.toStdString(), {}, std::nullopt};
                takenUids.push_back(uid);
                ++plan.received;
            } else if (leftThere_.insert(uid).second && leftThere_.size() <= SyncOutcome::MostLeftNamed) {
                plan.notices << tr("\"%1\" was left on the server: its category holds as many tasks as it can.")
                                    .arg(qs(s->task.task.record[FieldTask]));
            }
            break;
        case SyncStep::RemoveHere:
            edit.remove(uid);
            plan.state.entries.erase(uid);
            ++plan.removedHere;
            break;
        case SyncStep::RemoveThere: {
            const SyncEntry& e = plan.state.entries.at(uid);
            plan.removals.push_back(Removal{uid, qs(e.href), QByteArray::fromStdString(e.etag)});
            break;
        }
        case SyncStep::Settle:
            plan.state.entries[uid] = SyncEntry{s->href.toStdString(), s->etag.toStdString(), *c.localHash, std::nullopt};
            break;
        case SyncStep::Conflict: {
            const std::string copy = edit.addConflict(uid, s->task.task, newUid());
            plan.state.entries[uid] = SyncEntry{s->href.toStdString(), s->etag.toStdString(), s->hash, std::nullopt};
            sendUids.push_back(uid);
            sendUids.push_back(copy);
            ++plan.conflicts;
            plan.notices << tr("\"%1\" was changed here and on the server; both versions are kept, the server's "
                               "marked %2.")
                                .arg(qs(s->task.task.record[FieldTask]), qs(ConflictMark));
            break;
        }
        case SyncStep::Forget:
            plan.state.entries.erase(uid);
            break;
        }
    }

    plan.changes = edit.finish(here, dateFormat_);
    for (const std::string& uid : takenUids)
        if (const auto stored = edit.find(uid))
            plan.state.entries[uid].hash = taskHash(stored->first, stored->second);
    return sendUids;
}

// Each task to send, marked pending in the state before it is sent.
void SyncEngine::planUploads(const LocalEdit& edit, const ServerView& server, const std::vector<std::string>& sendUids,
    RoundPlan& plan) const
{
    const QString folder = client_->collection().path(QUrl::FullyEncoded);
    for (const std::string& uid : sendUids) {
        const auto stored = edit.find(uid);
        if (!stored)
            continue;
        auto entry = plan.state.entries.find(uid);
        if (entry == plan.state.entries.end())
            entry = plan.state.entries.emplace(uid, SyncEntry{(folder + qs(uid) + QStringLiteral(".ics")).toStdString(), {}, {}, std::nullopt}).first;
        const std::string hash = taskHash(stored->first, stored->second);
        entry->second.pending = hash;
        const auto s = server.find(uid);
        const bool there = s != server.end() && s->second.side != ServerSide::Absent;
        Upload upload{uid, qs(entry->second.href), stored->first, stored->second, hash,
            there ? std::optional<QByteArray>(QByteArray::fromStdString(entry->second.etag)) : std::nullopt, {}};
        plan.uploads.push_back(std::move(upload));
    }
}

void SyncEngine::fetchBases()
{
    QStringList hrefs;
    for (const Upload& upload : round_.uploads)
        if (upload.ifMatch && !round_.bases.count(pathOf(upload.href)) && hrefs.size() < MultigetFetch::Batch)
            hrefs << upload.href;
    if (hrefs.isEmpty())
        return writeBodies();
    MultigetFetch::raw(*client_, hrefs, [this, hrefs](const Multistatus* answer, const DavReply& reply) {
        if (!answer)
            return failRead(reply, tr("the tasks to change"), tr("The server's tasks to change could not be read."));
        for (const DavEntry& entry : answer->entries)
            if (entry.calendarData)
                round_.bases[pathOf(entry.href)] = entry.calendarData->toStdString();
        // One gone meanwhile is sent without, and its If-Match tells.
        for (const QString& href : hrefs)
            round_.bases.try_emplace(pathOf(href));
        fetchBases();
    });
}

void SyncEngine::writeBodies()
{
    // Written on the worker, where the uploads are until they are written:
    // each keeps what the server's object holds, which may be megabytes to
    // read, and a first sync sends every task.
    client_->worker().run<bool>(
        [this, format = dateFormat_, now = seams_.now()] {
            for (Upload& upload : round_.uploads) {
                const auto base = round_.bases.find(pathOf(upload.href));
                upload.body = QByteArray::fromStdString(writeTodoObject(upload.path, upload.task, upload.uid, format,
                    now, base != round_.bases.end() ? base->second : std::string()));
            }
            return true;
        },
        [this](bool) { sendNext(); });
}

void SyncEngine::sendNext()
{
    while (!stopSending_ && running_ < parallel_ && (!round_.uploads.empty() || !round_.removals.empty())) {
        ++running_;
        if (!round_.uploads.empty()) {
            Upload upload = std::move(round_.uploads.front());
            round_.uploads.pop_front();
            const QString href = upload.href;
            const QByteArray body = std::exchange(upload.body, {});
            const std::optional<QByteArray> ifMatch = upload.ifMatch;
            client_->put(href, body, ifMatch, [this, upload = std::move(upload)](const DavReply& reply) {
                --running_;
                sent(upload, reply);
                sendNext();
            });
        } else {
            Removal removal = std::move(round_.removals.front());
            round_.removals.pop_front();
            client_->remove(removal.href, removal.etag, [this, removal](const DavReply& reply) {
                --running_;
                removed(removal, reply);
                sendNext();
            });
        }
    }
    if (running_ == 0 && !done_)
        endRound();
}

void SyncEngine::sent(const Upload& upload, const DavReply& reply)
{
    auto entry = state_.entries.find(upload.uid);
    if (reply.succeeded()) {
        createdThere_ = createdThere_ || !upload.ifMatch;
        if (entry != state_.entries.end()) {
            entry->second.hash = upload.hash;
            entry->second.etag = reply.etag.toStdString();
            // Without an ETag in the answer the next listing tells it; the
            // pending hash recognises the object as this version then.
            if (!reply.etag.isEmpty())
                entry->second.pending.reset();
            stateDirty_ = true;
        }
        ++outcome_.sent;
    } else if (reply.status == 412 || reply.status == 404 || reply.status == 409) {
        // Changed or deleted on the server since it was listed: the next
        // round fetches it and merges.
        round_.changedThere = true;
        refetch_.insert(pathOf(upload.href));
        if (reply.status == 409)
            outcome_.notices << tr("The server refused \"%1\" (409): %2").arg(QString::fromStdString(upload.uid), reply.errorText);
    } else {
        notSent(reply, tr("The server refused a task (%1): %2").arg(reply.status).arg(reply.errorText), tr("a task"));
    }
    if (++sinceFlush_ >= FlushEvery)
        flushState();
}

void SyncEngine::removed(const Removal& removal, const DavReply& reply)
{
    if (reply.succeeded() || reply.status == 404 || reply.status == 410) {
        state_.entries.erase(removal.uid);
        stateDirty_ = true;
        ++outcome_.removedThere;
    } else if (reply.status == 412) {
        round_.changedThere = true;
        refetch_.insert(pathOf(removal.href));
    } else {
        notSent(reply, tr("The server refused to delete a task (%1): %2").arg(reply.status).arg(reply.errorText),
            tr("a deletion"));
    }
    if (++sinceFlush_ >= FlushEvery)
        flushState();
}

void SyncEngine::notSent(const DavReply& reply, const QString& refusal, const QString& what)
{
    // A refusal of this one request is told and the others go on; the
    // password, a full server, a server fault or no answer stops them all.
    if (reply.answered() && reply.status != 401 && reply.status != 507 && reply.status < 500) {
        outcome_.notices << refusal;
        return;
    }
    failOn(reply, what);
}

bool SyncEngine::flushState()
{
    sinceFlush_ = 0;
    if (!stateDirty_)
        return true;
    // A server that tells changes as the difference between two states
    // (Xandikos) never names an object made after the kept token and
    // deleted before the next sync. Until a list of changes taken after
    // the objects made here gives a new token, the stored state keeps none,
    // so a sync ended meanwhile is followed by one that lists everything.
    SyncState stored = state_;
    if (createdThere_)
        stored.token.clear();
    const std::string value = writeSyncState(stored);
    try {
        if (!store_.SaveSettingsIf({{SyncStateKey, stateValue_, value}})) {
            fail(SyncOutcome::Result::Failed, tr("Another sync of these tasks ran at the same time; the next sync "
                                                  "finishes this one."));
            return false;
        }
    } catch (const AppError& e) {
        fail(SyncOutcome::Result::Failed, tr("The sync state could not be stored: %1").arg(qs(e.what())));
        return false;
    }
    stateValue_ = value;
    stateDirty_ = false;
    return true;
}

void SyncEngine::endRound()
{
    if (!flushState() || failed())
        return finish();
    if (round_.listing.moreParts && round_.number < MostParts)
        return beginRound();
    // Objects made in this round are listed once more for a token that
    // covers them; past the last round the state keeps no token instead.
    if ((round_.changedThere || (createdThere_ && !state_.token.empty())) && round_.number < MostRounds)
        return beginRound();
    if (round_.changedThere)
        outcome_.notices << tr("Some tasks kept changing on the server while they were synced; the next sync takes them.");
    outcome_.result = SyncOutcome::Result::Synced;
    finish();
}

void SyncEngine::fail(SyncOutcome::Result result, const QString& status)
{
    if (!failed()) {
        outcome_.result = result;
        outcome_.status = status;
    }
    stopSending_ = true;
    // A failure while requests still run ends once they have.
    if (running_ == 0)
        finish();
}

std::optional<QString> SyncEngine::collectionProblem(const DavEntry& collection, const QUrl& url)
{
    if (!collection.isCalendar)
        return tr("%1 is no calendar collection: give the address of a task list.").arg(url.toDisplayString());
    if (collection.components && !collection.components->contains(QStringLiteral("VTODO")))
        return tr("%1 holds events only, no tasks: give the address of a task list.").arg(url.toDisplayString());
    return std::nullopt;
}

void SyncEngine::checkCollection(QNetworkAccessManager& network, const SyncAccount& account, QObject* context,
    std::function<void(const QString& problem)> done)
{
    // Owned by the context, so a dialog closed meanwhile takes it along.
    auto* client = new CalDavClient(network, account.url, account.user, account.password, context);
    client->propfind(0, collectionPropfindBody(), [client, url = account.url, done = std::move(done)](const DavReply& reply) {
        client->deleteLater();
        if (reply.status != 207)
            return done(failureOf(reply, url, tr("the collection")).second);
        const auto& answer = reply.multistatus;
        if (!answer || answer->entries.empty())
            return done(tr("The server's description of %1 could not be read.").arg(url.toDisplayString()));
        done(collectionProblem(answer->entries.front(), url).value_or(QString()));
    });
}

std::pair<SyncOutcome::Result, QString> SyncEngine::failureOf(const DavReply& reply, const QUrl& url, const QString& what)
{
    const QString where = url.toDisplayString();
    if (!reply.elsewhere.isEmpty())
        return {SyncOutcome::Result::Failed,
            tr("%1 sent the sync on to %2, another server; it was not followed there. If the tasks have moved, "
               "set up sync with the new address.")
                .arg(where, reply.elsewhere.toDisplayString())};
    if (reply.tooLarge)
        return {SyncOutcome::Result::Failed,
            tr("%1 answered the request for %2 with more than %3 MB; the answer was not read.")
                .arg(where, what)
                .arg(CalDavClient::MostBody / (1024 * 1024))};
    if (!reply.tlsErrors.isEmpty())
        return {SyncOutcome::Result::Failed,
            tr("The certificate of %1 was refused: %2").arg(where, reply.tlsErrors.join(QStringLiteral("; ")))};
    if (reply.timedOut)
        return {SyncOutcome::Result::Offline, tr("%1 did not answer in time.").arg(where)};
    if (!reply.answered())
        return {SyncOutcome::Result::Offline, tr("%1 cannot be reached: %2").arg(where, reply.errorText)};
    switch (reply.status) {
    case 401:
        return {SyncOutcome::Result::AuthRefused, tr("%1 refused the user name or password.").arg(where)};
    case 403:
        return {SyncOutcome::Result::Failed, tr("%1 refused access to %2 (403).").arg(where, what)};
    case 404:
        return {SyncOutcome::Result::Failed, tr("There is no collection at %1 (404).").arg(where)};
    case 507:
        return {SyncOutcome::Result::Failed, tr("%1 has no room left for the tasks (507).").arg(where)};
    default:
        return {SyncOutcome::Result::Failed,
            tr("%1 answered %2 to the request for %3.").arg(where).arg(reply.status).arg(what)};
    }
}

void SyncEngine::failOn(const DavReply& reply, const QString& what)
{
    const auto [result, status] = failureOf(reply, account_.url, what);
    fail(result, status);
}

void SyncEngine::failRead(const DavReply& reply, const QString& what, const QString& unreadable)
{
    if (reply.status == 207)
        fail(SyncOutcome::Result::Failed, unreadable);
    else
        failOn(reply, what);
}

void SyncEngine::finish()
{
    if (done_)
        return;
    if (running_ > 0)
        return;
    done_ = true;
    // Whatever came back before the failure is kept for the next sync.
    if (stateDirty_)
        flushState();
    // The changes waiting are counted over every task, on the worker.
    std::shared_ptr<const MemorySettingsStore> here;
    try {
        here = std::make_shared<const MemorySettingsStore>(store_.everything());
    } catch (const AppError&) {
        outcome_.waiting = 0;
        emit finished(outcome_);
        return;
    }
    client_->worker().run<int>(
        [this, here, url = state_.url] {
            const std::optional<std::string> value = here->read(SyncStateKey);
            const auto kept = value ? readSyncState(*value) : std::nullopt;
            const SyncState state = kept && kept->url == url ? *kept : SyncState{url, {}, {}};
            return changesWaiting(readLocalTasks(*here, state, [this] { return newUid(); }), state);
        },
        [this](int waiting) {
            outcome_.waiting = waiting;
            emit finished(outcome_);
        });
}

QStringList SyncEngine::noticesToTell(const SyncOutcome& outcome)
{
    QStringList told = outcome.notices;
    if (outcome.leftThere > SyncOutcome::MostLeftNamed)
        told << tr("%1 tasks in all were left on the server: their categories hold as many tasks as they can.")
                    .arg(outcome.leftThere);
    return told;
}

}  // namespace brindlemark
