/*
 * Serves one collection over HTTP from a QTcpServer on a free localhost port, keeping its objects
 * in `objects` and every request it took in `requests` for the test to check afterwards. readFrom
 * buffers each connection's bytes until the headers and their Content-Length body have arrived,
 * records the request, runs `before`, then writes what answer chose and closes the connection.
 * answer tries the overrides first (`status`, then the move), then the two PROPFIND forms, REPORT,
 * the If-Match and If-None-Match conditions, PUT and DELETE, and 405 for anything else. put gives
 * each stored body a new ETag from one counter shared by all objects.
 */
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// A CalDAV collection at /c/ on 127.0.0.1, small enough to read: it lists
// its objects by PROPFIND (it offers no sync-token), hands them out by
// calendar-multiget, and takes PUT and DELETE with their ETag conditions.
// Tests give it the faults of real servers: no ETag in the answer to a PUT,
// a full disk, a refused password, silence.
class FakeCalDav : public QObject {
public:
    // The ETag is stored with its quote marks, exactly as it goes into headers and listings.
    struct Object {
        QByteArray etag;
        QByteArray body;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    // An ordered map, so a PROPFIND lists the objects in path order.
    std::map<QByteArray, Object> objects;  // by path
    // Holds every complete request in arrival order, including those left unanswered while
    // `silent` is set.
    std::vector<Request> requests;
    // Spliced unchanged into the supported component set of the depth-0 answer.
    QByteArray components = "<C:comp name=\"VTODO\"/>";
    // When false, a PUT still succeeds but its answer carries no ETag header.
    bool etagOnPut = true;
    bool silent = false;           // never answers
    // Checked only after the If-Match and If-None-Match conditions, so a 412 still takes
    // precedence.
    std::optional<int> putStatus;  // answers every PUT with this instead
    // Checked before anything else, the move included.
    std::optional<int> status;     // answers every request with this instead
    // Requests under this folder are redirected, with `movedStatus`, to the
    // same path under `movedTo`: a collection moved within the server, or
    // to another.
    QByteArray movedFrom;
    QByteArray movedTo = "/c/";
    int movedStatus = 308;
    // Runs before a request is answered: another client's change meanwhile.
    std::function<void(const Request&)> before;

    // Each accepted socket is parented to the server, so it lives until the server is destroyed.
    FakeCalDav()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            }
        });
    }

    // The port is the one the system picked in listen.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/c/").arg(server_.serverPort()); }

    void put(const QByteArray& path, const QByteArray& body)
    {
        // The counter is shared by all objects and PUT goes through here too, so each stored
        // version gets an ETag never used before: "1", "2", and so on.
        objects[path] = Object{"\"" + QByteArray::number(++version_) + "\"", body};
    }

    int count(const QByteArray& method) const
    {
        int n = 0;
        for (const Request& r : requests)
            n += r.method == method;
        return n;
    }

private:
    // Runs on every readyRead, so a request split over several reads is put together in the
    // socket's buffer first.
    void readFrom(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        // Lines split on '\n' keep their '\r', which the trims below drop.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // For "PUT /c/a.ics HTTP/1.1" the method is PUT and the path /c/a.ics, kept
        // percent-encoded as sent.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Lines with no colon, or one at the very start, are skipped.
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        // A request without Content-Length is taken to have no body.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // Headers ending at byte 100 with a length of 20 need 100 + 4 + 20 = 124 bytes before the
        // request is complete.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffers_.remove(socket);
        requests.push_back(request);
        // A silent server records the request but neither answers nor closes, so the client waits
        // until its own timeout.
        if (silent)
            return;
        // The hook runs after recording and before answering, so whatever it changes is already
        // seen by this request's answer.
        if (before)
            before(request);
        QByteArray extra;
        const auto [code, body] = answer(request, extra);
        // The reason phrase is always "X", and each line in `extra` brings its own CRLF.
        socket->write("HTTP/1.1 " + QByteArray::number(code) + " X\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body);
        socket->disconnectFromHost();
    }

    std::pair<int, QByteArray> answer(const Request& r, QByteArray& extra)
    {
        if (status)
            return {*status, {}};
        // With movedFrom "/old/" and movedTo "/c/", a request for /old/a.ics is sent to /c/a.ics.
        if (!movedFrom.isEmpty() && r.path.startsWith(movedFrom)) {
            extra = "Location: " + movedTo + r.path.mid(movedFrom.size()) + "\r\n";
            return {movedStatus, {}};
        }
        const QByteArray head = "<d:multistatus xmlns:d=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">";
        const QByteArray ok = "<d:status>HTTP/1.1 200 OK</d:status>";
        // Depth 0 describes only the collection: a calendar whose component set is `components`.
        if (r.method == "PROPFIND" && r.headers.value("depth") == "0")
            return {207, head + "<d:response><d:href>/c/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                             "<C:calendar/></d:resourcetype><C:supported-calendar-component-set>" + components
                    + "</C:supported-calendar-component-set></d:prop>" + ok + "</d:propstat></d:response></d:multistatus>"};
        // Any other depth lists the collection and every object with its ETag, without calendar
        // data.
        if (r.method == "PROPFIND") {
            QByteArray body = head + "<d:response><d:href>/c/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                                     "</d:resourcetype></d:prop>" + ok + "</d:propstat></d:response>";
            for (const auto& [path, object] : objects)
                body += "<d:response><d:href>" + path + "</d:href><d:propstat><d:prop><d:getetag>" + object.etag
                    + "</d:getetag><d:resourcetype/></d:prop>" + ok + "</d:propstat></d:response>";
            return {207, body + "</d:multistatus>"};
        }
        // Every REPORT is answered as a calendar-multiget: the hrefs come from the request body,
        // and only those written with the d: prefix are matched.
        if (r.method == "REPORT") {
            QByteArray body = head;
            static const QRegularExpression href(QStringLiteral("<d:href>([^<]*)</d:href>"));
            for (auto m = href.globalMatch(QString::fromUtf8(r.body)); m.hasNext();) {
                const QByteArray path = m.next().captured(1).toUtf8();
                const auto at = objects.find(path);
                // Paths it does not hold are left out of the answer instead of being reported with
                // a 404.
                if (at == objects.end())
                    continue;
                // The body is HTML-escaped so that any < or & in the iCalendar text keeps the XML
                // well formed.
                body += "<d:response><d:href>" + path + "</d:href><d:propstat><d:prop><d:getetag>" + at->second.etag
                    + "</d:getetag><C:calendar-data>" + QString::fromUtf8(at->second.body).toHtmlEscaped().toUtf8() + "</C:calendar-data></d:prop>"
                    + ok + "</d:propstat></d:response>";
            }
            return {207, body + "</d:multistatus>"};
        }
        const auto at = objects.find(r.path);
        const bool exists = at != objects.end();
        // If-Match must equal the stored ETag, quote marks included, and always fails on a missing
        // object; this applies to every method that reaches here.
        if (r.headers.contains("if-match") && (!exists || at->second.etag != r.headers.value("if-match")))
            return {412, {}};
        // If-None-Match: * allows only creating, so it fails when the object already exists.
        if (r.headers.value("if-none-match") == "*" && exists)
            return {412, {}};
        if (r.method == "PUT") {
            if (putStatus)
                return {*putStatus, {}};
            put(r.path, r.body);
            if (etagOnPut)
                extra = "ETag: " + objects[r.path].etag + "\r\n";
            // 201 when the object is new, 204 when it replaced one.
            return {exists ? 204 : 201, {}};
        }
        if (r.method == "DELETE") {
            if (!exists)
                return {404, {}};
            objects.erase(at);
            return {204, {}};
        }
        // Every method not handled above, GET included, gets 405.
        return {405, {}};
    }

    QTcpServer server_;
    // Holds each connection's partial request until it is complete.
    QMap<QTcpSocket*, QByteArray> buffers_;
    // The last number put handed out as an ETag.
    int version_ = 0;
};
