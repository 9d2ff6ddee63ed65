#include "sync/CalDavClient.h"

#include <QAuthenticator>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <algorithm>

namespace brindlemark {

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host() == b.host() && port(a) == port(b);
}

CalDavClient::CalDavClient(QNetworkAccessManager& network, const QUrl& collection, const QString& user,
    const QString& password, QObject* parent)
    : QObject(parent), network_(network), collection_(collection), user_(user), password_(password)
{
    // Members are named relative to the collection, which is a folder.
    if (!collection_.path().endsWith(QLatin1Char('/')))
        collection_.setPath(collection_.path() + QLatin1Char('/'));
    // Sent with the first request, which saves every request the round
    // trip of a challenge; a server asking for another scheme still gets
    // its answer through authenticationRequired.
    if (!user_.isEmpty())
        authorization_ = "Basic " + (user_ + QLatin1Char(':') + password_).toUtf8().toBase64();
    // Answered once per request: a second challenge means the server
    // refused the credentials, and the request ends with its 401.
    connect(&network_, &QNetworkAccessManager::authenticationRequired, this,
        [this](QNetworkReply* reply, QAuthenticator* authenticator) {
            if (!ours_.contains(reply) || answeredChallenge_.contains(reply) || !sameOrigin(reply->url(), collection_))
                return;
            answeredChallenge_.insert(reply);
            authenticator->setUser(user_);
            authenticator->setPassword(password_);
        });
}

CalDavClient::~CalDavClient()
{
    // Replies still running end without calling back into a client that is gone.
    for (QNetworkReply* reply : std::as_const(ours_)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

QUrl CalDavClient::urlOf(const QString& href) const
{
    return collection_.resolved(QUrl(href));
}

void CalDavClient::propfind(int depth, const QByteArray& body, Done done)
{
    QNetworkRequest request(collection_);
    request.setRawHeader("Depth", QByteArray::number(depth));
    send(request, "PROPFIND", body, std::move(done));
}

void CalDavClient::report(int depth, const QByteArray& body, Done done)
{
    QNetworkRequest request(collection_);
    request.setRawHeader("Depth", QByteArray::number(depth));
    send(request, "REPORT", body, std::move(done));
}

void CalDavClient::put(const QString& href, const QByteArray& body, const std::optional<QByteArray>& ifMatch, Done done)
{
    QNetworkRequest request(urlOf(href));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
    if (ifMatch)
        request.setRawHeader("If-Match", *ifMatch);
    else
        request.setRawHeader("If-None-Match", "*");
    send(request, "PUT", body, std::move(done));
}

void CalDavClient::remove(const QString& href, const QByteArray& etag, Done done)
{
    QNetworkRequest request(urlOf(href));
    request.setRawHeader("If-Match", etag);
    send(request, "DELETE", {}, std::move(done));
}

void CalDavClient::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body, Done done, int redirects,
    QDeadlineTimer deadline)
{
    if (redirects == 0)
        deadline = QDeadlineTimer(timeout_);
    // A member the server names on another origin is never asked for: the
    // credentials would go with the request. Told later, as every answer
    // is, so a caller starting several requests is not entered meanwhile.
    if (!sameOrigin(request.url(), collection_)) {
        DavReply refused;
        refused.elsewhere = request.url();
        QTimer::singleShot(0, this, [refused, done = std::move(done)] { done(refused); });
        return;
    }
    if (!body.isEmpty() && !request.header(QNetworkRequest::ContentTypeHeader).isValid())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    if (!authorization_.isEmpty())
        request.setRawHeader("Authorization", authorization_);
    // Redirects are followed here, not by Qt: its policies would take the
    // Authorization header along to another host, and turn a PROPFIND
    // moved by 301 or 302 into a GET.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network_.sendCustomRequest(request, verb, body);
    ours_.insert(reply);

    // What this client learnt on the way, and why it ended the request
    // itself when it did.
    auto early = std::make_shared<DavReply>();
    connect(reply, &QNetworkReply::sslErrors, this, [early](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            early->tlsErrors << error.errorString();
    });
    // The body is taken as it arrives, into room made once from its
    // length: one copy of megabytes at the end would stall the event loop.
    connect(reply, &QNetworkReply::readyRead, this, [reply, early] {
        if (early->body.isEmpty()) {
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            early->body.reserve(std::clamp<qint64>(length, 0, MostBody));
        }
        early->body += reply->readAll();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, early](qint64 received, qint64 total) {
        if (received <= MostBody && total <= MostBody)
            return;
        early->tooLarge = true;
        reply->abort();
    });
    // Qt's transfer timeout starts again with every byte, so a server
    // dripping one a second would hold the sync for ever.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, early] {
        early->timedOut = true;
        reply->abort();
    });
    timer->start(std::chrono::milliseconds(deadline.remainingTime()));

    connect(reply, &QNetworkReply::finished, this, [=, this] {
        ours_.remove(reply);
        answeredChallenge_.remove(reply);
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!early->timedOut && !target.isEmpty() && (status == 301 || status == 302 || status == 307 || status == 308)) {
            const QUrl to = reply->url().resolved(target);
            if (!sameOrigin(to, collection_)) {
                DavReply moved;
                moved.elsewhere = to;
                return done(moved);
            }
            if (redirects < MostRedirects) {
                QNetworkRequest again = request;
                again.setUrl(to);
                return send(again, verb, body, done, redirects + 1, deadline);
            }
        }
        DavReply result = *early;
        result.error = reply->error();
        result.errorText = reply->errorString();
        result.timedOut = result.timedOut || reply->error() == QNetworkReply::TimeoutError;
        // A request this client cut short has no answer, whatever status
        // line came before.
        if (!result.timedOut && !result.tooLarge) {
            result.status = status;
            result.body += reply->readAll();
            result.etag = reply->rawHeader("ETag");
        } else {
            result.body.clear();
        }
        answer(std::move(result), done);
    });
}

void CalDavClient::answer(DavReply reply, Done done)
{
    if (reply.status != 207)
        return done(reply);
    const QByteArray body = reply.body;
    worker_.run<std::optional<Multistatus>>([body] { return readMultistatus(body); },
        [reply = std::move(reply), done = std::move(done)](std::optional<Multistatus> read) mutable {
            reply.multistatus = std::move(read);
            done(reply);
        });
}

}  // namespace brindlemark
