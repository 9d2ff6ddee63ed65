#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include "core/SettingsStore.h"

namespace {

constexpr QByteArrayView RaiseMessage = "raise\n";
// Followed by the percent-encoded UTF-8 path, so any file name fits on the
// message's one line.
constexpr QByteArrayView ImportMessage = "import ";
constexpr QByteArrayView SyncMessage = "sync\n";
constexpr QByteArrayView Acknowledgement = "ok\n";
// A holder busy with a dialog or a slow disk still answers within this.
constexpr int AnswerWithinMs = 5000;
constexpr int ConnectWithinMs = 250;
constexpr int RetryEveryMs = 50;
// No message of ours is longer, an import of the longest path Linux allows
// included; a peer sending more without a line end is not one of ours.
constexpr qint64 LongestMessage = 16 * 1024;

QString describeLockError(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::PermissionError:
        return QStringLiteral("no permission to create it");
    default:
        return QStringLiteral("it could not be created");
    }
}

// Local socket names share one folder per user (or, without a runtime
// folder, /tmp for everyone); the hash of the store's path keeps them
// apart and short enough for a socket address.
QString serverNameFor(const QString& canonicalLocation)
{
    const QByteArray hash = QCryptographicHash::hash(canonicalLocation.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString name = QStringLiteral("brindlemark-") + QString::fromLatin1(hash);
#ifdef Q_OS_UNIX
    // The runtime folder is the user's own, so no other user can take the
    // name first; a socket path longer than sun_path cannot be bound.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QString path = QDir(runtime).absoluteFilePath(name);
        if (QFile::encodeName(path).size() < 100)
            return path;
    }
#endif
    return name;
}

}  // namespace

SingleInstance::SingleInstance(const QString& storeLocation, QObject* parent)
    : QObject(parent), location_(storeLocation)
{
}

void SingleInstance::handOverImport(const QString& absolutePath)
{
    handOverMessage_ = ImportMessage.toByteArray() + absolutePath.toUtf8().toPercentEncoding() + '\n';
}

void SingleInstance::handOverSync()
{
    handOverMessage_ = SyncMessage.toByteArray();
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock: once the lock is free a new holder
    // may bind the same name, and closing ours then would remove theirs.
    delete server_;
    server_ = nullptr;
    lock_.reset();
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds reachWithin)
{
    QString canonical;
    const QFileInfo file(location_);
    const bool hasFile = !location_.isEmpty() && !location_.startsWith(QLatin1String("HKEY_"));
    if (hasFile) {
        QDir().mkpath(file.absolutePath());
        const QString folder = QDir(file.absolutePath()).canonicalPath();
        canonical = folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                                     : QDir(folder).absoluteFilePath(file.fileName());
        lockPath_ = QDir::cleanPath(file.absoluteFilePath()) + QStringLiteral(".lock");
    } else {
        canonical = location_;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QLatin1Char('/') + QLatin1String(brindlemark::SettingsApplication);
        QDir().mkpath(folder);
        lockPath_ = folder + QStringLiteral("/brindlemark.lock");
    }
    serverName_ = serverNameFor(canonical);

    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Only a holder that is no longer running leaves a stale lock; a lock
    // is never stale by age alone, however long the program has been open.
    lock_->setStaleLockTime(0);

    const QDeadlineTimer deadline(reachWithin);
    for (;;) {
        if (lock_->tryLock(0)) {
            listen(true);
            return Claim::First;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            // A folder the lock cannot be made in (read-only, full) must not
            // keep the user from the store's own report of its trouble.
            if (handOver())
                return Claim::HandedOver;
            problem_ = QStringLiteral("Brindlemark could not lock %1 (%2), so a second start on this store is not "
                                      "held back.")
                           .arg(QDir::toNativeSeparators(lockPath_), describeLockError(lock_->error()));
            qWarning("%s", qPrintable(problem_));
            listen(false);
            return Claim::First;
        }
        if (handOver())
            return Claim::HandedOver;
        if (deadline.hasExpired())
            break;
        QThread::msleep(RetryEveryMs);
    }
    qint64 pid = 0;
    QString host, application;
    lock_->getLockInfo(&pid, &host, &application);
    problem_ = QStringLiteral("Brindlemark is already running on %1 (process %2, lock %3) but did not answer; "
                              "no second window was opened.")
                   .arg(QDir::toNativeSeparators(location_))
                   .arg(pid)
                   .arg(QDir::toNativeSeparators(lockPath_));
    return Claim::Unreachable;
}

bool SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(ConnectWithinMs))
        return false;
    const QByteArray message = handOverMessage_.isEmpty() ? RaiseMessage.toByteArray() : handOverMessage_;
    socket.write(message);
    const QDeadlineTimer answered(AnswerWithinMs);
    if (!socket.waitForBytesWritten(static_cast<int>(answered.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (answered.hasExpired() || !socket.waitForReadyRead(static_cast<int>(answered.remainingTime())))
            return false;
    }
    return socket.readLine() == Acknowledgement;
}

void SingleInstance::listen(bool ownsName)
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock makes the name ours: a socket left under it belongs
    // to a holder that died.
    if (ownsName)
        QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) {
        qWarning("Brindlemark cannot listen on %s (%s); a second start will not find this window.",
            qPrintable(serverName_), qPrintable(server_->errorString()));
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptRaises);
}

void SingleInstance::acceptRaises()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        answer(socket);
    }
}

void SingleInstance::answer(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > LongestMessage)
            socket->abort();
        return;
    }
    const QByteArray message = socket->readLine(LongestMessage + 1);
    QString importPath;
    if (message.startsWith(ImportMessage) && message.endsWith('\n')) {
        const QByteArray encoded = message.mid(ImportMessage.size(), message.size() - ImportMessage.size() - 1);
        importPath = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
    }
    const bool raise = message == RaiseMessage;
    const bool sync = message == SyncMessage;
    // Left unanswered, a message that names no file makes the later start
    // say that this program did not answer.
    const bool import = QDir::isAbsolutePath(importPath);
    if (raise || import || sync) {
        socket->write(Acknowledgement.data(), Acknowledgement.size());
        socket->flush();
    }
    socket->disconnectFromServer();
    // Last, as the import may ask the user in a dialog of its own, whose
    // event loop can delete the socket.
    if (raise)
        emit activationRequested();
    else if (import)
        emit importRequested(importPath);
    else if (sync)
        emit syncRequested();
}
