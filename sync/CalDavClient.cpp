#include "sync/CalDavClient.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslError>

namespace brindlemark {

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
            if (!ours_.contains(reply) || answeredChallenge_.contains(reply))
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

void CalDavClient::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body, Done done)
{
    if (!body.isEmpty() && !request.header(QNetworkRequest::ContentTypeHeader).isValid())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    if (!authorization_.isEmpty())
        request.setRawHeader("Authorization", authorization_);
    request.setTransferTimeout(static_cast<int>(timeout_.count()));
    QNetworkReply* reply = network_.sendCustomRequest(request, verb, body);
    ours_.insert(reply);

    auto tlsErrors = std::make_shared<QStringList>();
    connect(reply, &QNetworkReply::sslErrors, this, [tlsErrors](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            *tlsErrors << error.errorString();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, tlsErrors, done = std::move(done)] {
        ours_.remove(reply);
        answeredChallenge_.remove(reply);
        DavReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.error = reply->error();
        result.errorText = reply->errorString();
        result.body = reply->readAll();
        result.etag = reply->rawHeader("ETag");
        result.tlsErrors = *tlsErrors;
        // Only a transfer timeout cancels a request: nothing else aborts one.
        result.timedOut = reply->error() == QNetworkReply::OperationCanceledError
            || reply->error() == QNetworkReply::TimeoutError;
        reply->deleteLater();
        done(result);
    });
}

}  // namespace brindlemark
