/*
 * Turns the collection's DAV answers into listings and fetched objects. SyncTokenListing and
 * PropfindListing send their request, then listOnWorker checks for a read 207, copies the
 * multistatus and builds the CollectionListing on the worker before calling done.
 * MultigetFetch::run keeps its state in one shared Fetch. fetchNext takes up to Batch paths, asks
 * for them through raw, reads their calendar data on the worker, merges it into the result and
 * then calls itself, so only one request is out at a time. A failed batch ends the fetch with
 * nothing and that batch's reply.
 */
#include "sync/CollectionReads.h"

#include <deque>
#include <memory>
#include <utility>

#include "sync/DavXml.h"

namespace brindlemark {

namespace {

CollectionListing listingOf(const CalDavClient& client, const Multistatus& answer, bool complete)
{
    CollectionListing listing;
    listing.complete = complete;
    listing.token = answer.syncToken;
    const QString self = memberPath(client, client.collection().toString());
    for (const DavEntry& entry : answer.entries) {
        const QString path = memberPath(client, entry.href);
        // The collection itself, spelled with or without its trailing slash (self "/cal/tasks/"
        // matches an entry "/cal/tasks"), and any sub-collection are never members.
        if (path == self || path + QLatin1Char('/') == self || entry.isCollection) {
            // RFC 6578: the server gives the changes in parts, this one
            // ending at the token it returns.
            if (entry.status == 507) {
                listing.complete = false;
                listing.moreParts = true;
            }
            continue;
        }
        // A 404 response is a member removed since the token; one with neither a 404 nor an ETag
        // is dropped.
        if (entry.status == 404)
            listing.gone.insert(path);
        else if (entry.etag)
            listing.members[path] = ListedMember{entry.href, *entry.etag};
    }
    return listing;
}

// One fetch in progress, shared by its requests and the worker's jobs.
struct Fetch {
    CalDavClient& client;
    std::deque<QString> paths;
    MultigetFetch::Result result;
    std::map<QString, QString> unlisted;
    std::string dateFormat;
    MultigetFetch::Done done;
};

void fetchNext(const std::shared_ptr<Fetch>& fetch)
{
    if (fetch->paths.empty())
        return fetch->done(std::move(fetch->result), DavReply{});
    QStringList hrefs;
    // At most Batch paths per request: 450 paths go out as 200, 200 and 50, and the call after the
    // last finds the queue empty and reports.
    while (!fetch->paths.empty() && hrefs.size() < MultigetFetch::Batch) {
        const QString& path = fetch->paths.front();
        const auto listed = fetch->result.listing.members.find(path);
        // A listed path is asked for at the href the server wrote, any other at its href in
        // unlisted.
        hrefs << (listed != fetch->result.listing.members.end() ? listed->second.href : fetch->unlisted[path]);
        fetch->paths.pop_front();
    }
    MultigetFetch::raw(fetch->client, hrefs, [fetch](const Multistatus* answer, const DavReply& reply) {
        // The paths not yet sent are dropped, and done gets the failing reply.
        if (!answer)
            return fetch->done(std::nullopt, reply);
        CollectionListing& listing = fetch->result.listing;
        std::vector<std::pair<QString, FetchedObject>> arrived;
        for (const DavEntry& entry : answer->entries) {
            const QString path = memberPath(fetch->client, entry.href);
            const bool unlisted = fetch->unlisted.count(path) > 0;
            // Without data, an unlisted path's 404 marks it gone; a listed path is just left out
            // of the objects.
            if (!entry.calendarData) {
                if (unlisted && entry.status == 404)
                    listing.gone.insert(path);
                continue;
            }
            // An unlisted object with an ETag joins the listing; try_emplace leaves an already
            // listed member as it was.
            if (unlisted && entry.etag)
                listing.members.try_emplace(path, ListedMember{entry.href, *entry.etag});
            const auto listed = listing.members.find(path);
            if (listed == listing.members.end())
                continue;
            // The answer's ETag wins, else the one the listing holds.
            arrived.emplace_back(path, FetchedObject{listed->second.href, entry.etag.value_or(listed->second.etag),
                                           {}, entry.calendarData->toStdString()});
        }
        // Read on the worker: one object may be megabytes of a single line.
        using Read = std::vector<std::pair<QString, FetchedObject>>;
        fetch->client.worker().run<Read>(
            [arrived = std::move(arrived), format = fetch->dateFormat]() mutable {
                for (auto& [path, item] : arrived)
                    item.object = readTodoObject(item.data, format);
                return std::move(arrived);
            },
            [fetch](Read read) {
                for (auto& [path, item] : read)
                    fetch->result.objects[path] = std::move(item);
                fetchNext(fetch);
            });
    });
}

using ListingDone = std::function<void(std::optional<CollectionListing>, const DavReply&)>;

}  // namespace

QString memberPath(const CalDavClient& client, const QString& href)
{
    return client.urlOf(href).path(QUrl::FullyDecoded);
}

namespace {

// A listing's answer as the listing, made on the worker: it names every
// member of a big collection.
void listOnWorker(CalDavClient& client, const DavReply& reply, bool complete, const ListingDone& done)
{
    // A non-207 status or an unreadable body goes to done as it came.
    if (reply.status != 207 || !reply.multistatus)
        return done(std::nullopt, reply);
    DavReply answered;
    answered.status = reply.status;
    client.worker().run<CollectionListing>(
        [&client, answer = std::make_shared<const Multistatus>(*reply.multistatus), complete] {
            return listingOf(client, *answer, complete);
        },
        [answered, done](CollectionListing listing) { done(std::move(listing), answered); });
}

}  // namespace

void SyncTokenListing::run(CalDavClient& client, const QString& token, Done done)
{
    client.report(0, syncCollectionBody(token), [&client, token, done = std::move(done)](const DavReply& reply) {
        // The listing counts as complete only for an empty token, which asks for every member.
        listOnWorker(client, reply, token.isEmpty(), done);
    });
}

void PropfindListing::run(CalDavClient& client, Done done)
{
    client.propfind(1, listingPropfindBody(), [&client, done = std::move(done)](const DavReply& reply) {
        // Depth 1 names every member, so this listing is always complete.
        listOnWorker(client, reply, true, done);
    });
}

void MultigetFetch::raw(CalDavClient& client, const QStringList& hrefs, RawDone done)
{
    client.report(1, multigetBody(hrefs), [done = std::move(done)](const DavReply& reply) {
        done(reply.status == 207 && reply.multistatus ? &*reply.multistatus : nullptr, reply);
    });
}

void MultigetFetch::run(CalDavClient& client, std::vector<QString> paths, CollectionListing listing,
    std::map<QString, QString> unlisted, std::string dateFormat, Done done)
{
    auto fetch = std::make_shared<Fetch>(Fetch{client, std::deque<QString>(paths.begin(), paths.end()),
        Result{std::move(listing), {}}, std::move(unlisted), std::move(dateFormat), std::move(done)});
    fetchNext(fetch);
}

}  // namespace brindlemark
