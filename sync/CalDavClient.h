#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

#include "sync/DavXml.h"
#include "sync/SyncWorker.h"

class QNetworkAccessManager;
class QNetworkRequest;

namespace brindlemark {

// What came back for one request.
struct DavReply {
    int status = 0;  // the HTTP status; 0 when no answer came
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
    QByteArray etag;        // the ETag header
    QStringList tlsErrors;  // why the server's certificate was refused
    bool timedOut = false;
    // An address on another origin the request was to go to, by a
    // redirect or by a member's href: nothing was sent there.
    QUrl elsewhere;
    bool tooLarge = false;  // the answer passed MostBody and was dropped
    // A 207's body as read, on the worker thread; nothing when it is none.
    std::optional<Multistatus> multistatus;

    bool answered() const { return status != 0; }
    bool succeeded() const { return status >= 200 && status < 300; }
};

// Whether two addresses are one origin: the same scheme, host and port.
bool sameOrigin(const QUrl& a, const QUrl& b);

// Requests to one CalDAV collection, all asynchronous: each calls `done`
// once, on the thread of the network manager. Credentials go only to the
// collection's own origin: a redirect elsewhere, or a member named on
// another server, ends the request unsent there. A certificate the system
// does not trust fails the request with its reasons, it is never passed
// over. An answer is read on the worker thread, so a huge or deep one
// never holds up the event loop.
class CalDavClient : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const DavReply&)>;

    CalDavClient(QNetworkAccessManager& network, const QUrl& collection, const QString& user,
        const QString& password, QObject* parent = nullptr);
    ~CalDavClient() override;

    const QUrl& collection() const { return collection_; }
    // A member's href (a path, or a whole URL) as a URL to ask.
    QUrl urlOf(const QString& href) const;

    void propfind(int depth, const QByteArray& body, Done done);
    void report(int depth, const QByteArray& body, Done done);
    // With ifMatch the member is replaced only while it still has that
    // ETag; without, it is only created, never replaced.
    void put(const QString& href, const QByteArray& body, const std::optional<QByteArray>& ifMatch, Done done);
    void remove(const QString& href, const QByteArray& etag, Done done);

    // No request may take longer than this from start to end, however
    // steadily its bytes trickle in.
    static constexpr std::chrono::milliseconds DefaultTimeout{30000};
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // An answer larger than this is dropped unread: a thousand tasks take
    // a few megabytes, so only a faulty or hostile server sends more.
    static constexpr qint64 MostBody = 20 * 1024 * 1024;

    // Where the client reads answers; its user may read more there.
    SyncWorker& worker() { return worker_; }

private:
    // `redirects` counts those followed on the way to this request, which
    // ends, like the first, by the first one's deadline.
    void send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body, Done done, int redirects = 0,
        QDeadlineTimer deadline = {});
    static constexpr int MostRedirects = 5;
    void answer(DavReply reply, Done done);

    QNetworkAccessManager& network_;
    QUrl collection_;
    QString user_;
    QString password_;
    QByteArray authorization_;
    std::chrono::milliseconds timeout_ = DefaultTimeout;
    QSet<QNetworkReply*> ours_;
    QSet<QNetworkReply*> answeredChallenge_;
    SyncWorker worker_;
};

}  // namespace brindlemark
