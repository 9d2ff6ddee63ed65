#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ICalendarFormat.h"
#include "sync/CalDavClient.h"

namespace brindlemark {

// The reads a sync round makes of the collection, one class per request
// kind: the list of changes since a sync-token (RFC 6578), the list of
// every member (PROPFIND, where the server keeps no token) and the fetch
// of objects (calendar-multiget). Each calls `done` once: with what it
// read, or with nothing and the reply that says why; a 207 that gave
// nothing is an answer that could not be read. What the user is told is
// the engine's to say.

// A member as listed: the href the server wrote and its ETag.
struct ListedMember {
    QString href;
    QByteArray etag;
};

// What a list of the collection gave, by decoded path.
struct CollectionListing {
    // Every member is named, not only those changed since a token.
    bool complete = false;
    // The server gave the changes in parts (RFC 6578, 507): more follow
    // from the token this part ends at.
    bool moreParts = false;
    std::optional<QString> token;
    std::map<QString, ListedMember> members;
    QSet<QString> gone;  // removed since the token
};

// An object fetched, read on the worker.
struct FetchedObject {
    QString href;
    QByteArray etag;
    TodoObject object;
    std::string data;
};

// A member's href as the decoded path the listings are keyed by.
QString memberPath(const CalDavClient& client, const QString& href);

class SyncTokenListing {
public:
    using Done = std::function<void(std::optional<CollectionListing>, const DavReply&)>;
    // The changes since `token`; an empty token lists every member.
    static void run(CalDavClient& client, const QString& token, Done done);
};

class PropfindListing {
public:
    using Done = std::function<void(std::optional<CollectionListing>, const DavReply&)>;
    static void run(CalDavClient& client, Done done);
};

class MultigetFetch {
public:
    // Bodies fetched per request: large enough to take a thousand tasks in a
    // few requests, small enough for any server's request limit.
    static constexpr int Batch = 200;

    // One request for up to Batch hrefs, its objects as the server sent them.
    using RawDone = std::function<void(const Multistatus*, const DavReply&)>;
    static void raw(CalDavClient& client, const QStringList& hrefs, RawDone done);

    // The objects at `paths` of the listing, Batch at a time, each read on
    // the worker. A path the listing does not hold is asked for at its href
    // in `unlisted`: its answer adds it to the listing, or a 404 marks it
    // gone. The listing comes back with what the fetch learnt.
    struct Result {
        CollectionListing listing;
        std::map<QString, FetchedObject> objects;
    };
    using Done = std::function<void(std::optional<Result>, const DavReply&)>;
    static void run(CalDavClient& client, std::vector<QString> paths, CollectionListing listing,
        std::map<QString, QString> unlisted, std::string dateFormat, Done done);
};

}  // namespace brindlemark
