#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <iterator>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include "core/SettingsStore.h"

namespace {

constexpr QByteArrayView RaiseMessage = "raise\n";
// Followed by the percent-encoded UTF-8 path, so any file name fits on the
// message's one line.
constexpr QByteArrayView ImportMessage = "import ";
constexpr QByteArrayView SyncMessage = "sync\n";
constexpr QByteArrayView Acknowledgement = "ok\n";
// What an import came to, sent once it is over, after the acknowledgement.
constexpr QByteArrayView OutcomeLines[] = {"imported\n", "some-left-out\n", "refused\n", "failed\n"};
// A holder busy with a dialog or a slow disk still answers within this.
constexpr int AnswerWithinMs = 5000;
constexpr int ConnectWithinMs = 250;
constexpr int RetryEveryMs = 50;
// No message of ours is longer, an import of the longest path Linux allows
// included; a peer sending more without a line end is not one of ours.
constexpr qint64 LongestMessage = 16 * 1024;
// A lock file is empty only between its holder creating it and writing its
// process id into it, which takes far less than this; an older one that
// names no process was left by a power loss or a full disk.
constexpr qint64 WritingALockTakesMs = 1000;
// Longer socket paths do not fit a socket address, with room for the
// temporary name the toolkit may bind before renaming.
constexpr qsizetype LongestSocketPath = 90;

// Whether a lock's host is this computer. The lock names it as the system
// does: by its computer name on Windows, by its host name elsewhere; host
// names are the same in any case.
bool isThisHost(const QString& host)
{
    return host.isEmpty() || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0
        || host.compare(qEnvironmentVariable("COMPUTERNAME"), Qt::CaseInsensitive) == 0;
}

QString describeLockError(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::PermissionError:
        return SingleInstance::tr("no permission to create it");
    default:
        return SingleInstance::tr("it could not be created");
    }
}

// The other end of a connected local socket is a process of this user's.
// A program of another user that took the channel's name first would be
// told which file to import and answer "done" without doing it.
bool peerIsThisUser(qintptr descriptor)
{
#if defined(Q_OS_LINUX)
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(static_cast<int>(descriptor), &uid, &gid) == 0 && uid == ::geteuid();
#else
    // A named pipe made with UserAccessOption admits this user only.
    static_cast<void>(descriptor);
    return true;
#endif
}

#ifdef Q_OS_UNIX
// A folder nobody but this user can enter or change.
bool isPrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    constexpr QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    return info.isDir() && info.ownerId() == ::geteuid() && !(info.permissions() & Others);
}
#endif

// Makes a folder and those missing above it, each for this user alone, as
// the store would: the lock is made before the store is first written.
void makePrivatePath(const QString& path)
{
    QStringList missing;
    for (QString at = QDir::cleanPath(path); !at.isEmpty() && !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString& folder : missing)
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Where the channel of one store listens. Only the user's runtime folder,
// or failing that a folder of the user's own beside the store, keeps other
// users from taking the name first; the hash of the store's path keeps the
// stores sharing a folder apart. A path too long for a socket address falls
// back to the system's shared place, where both ends check who is at the
// other.
struct Channel {
    QString name;
    bool shared = false;
};

Channel channelFor(const QString& canonicalLocation, const QString& lockFolder)
{
    const QByteArray hash = QCryptographicHash::hash(canonicalLocation.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString name = QStringLiteral("brindlemark-") + QString::fromLatin1(hash.left(16));
#ifdef Q_OS_UNIX
    const auto fits = [](const QString& path) { return QFile::encodeName(path).size() <= LongestSocketPath; };
    // Inherited through su or sudo, the runtime folder is another user's.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime) && fits(QDir(runtime).absoluteFilePath(name)))
        return {QDir(runtime).absoluteFilePath(name), false};
    const QString beside = QDir(lockFolder).absoluteFilePath(QStringLiteral(".channel"));
    constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Opened to others since it was made, it is closed again; another
    // user's is left to them and not used.
    if (!QDir().mkdir(beside, OwnerOnly) && QFileInfo(beside).ownerId() == ::geteuid())
        QFile::setPermissions(beside, OwnerOnly);
    if (isPrivateFolder(beside) && fits(QDir(beside).absoluteFilePath(name)))
        return {QDir(beside).absoluteFilePath(name), false};
    return {QStringLiteral("brindlemark-") + QString::fromLatin1(hash), true};
#else
    static_cast<void>(lockFolder);
    return {name, false};
#endif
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
        makePrivatePath(file.absolutePath());
        const QString folder = QDir(file.absolutePath()).canonicalPath();
        canonical = folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                                     : QDir(folder).absoluteFilePath(file.fileName());
        lockPath_ = QDir::cleanPath(file.absoluteFilePath()) + QStringLiteral(".lock");
    } else {
        canonical = location_;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QLatin1Char('/') + QLatin1String(brindlemark::SettingsApplication);
        makePrivatePath(folder);
        lockPath_ = folder + QStringLiteral("/brindlemark.lock");
    }
    const Channel channel = channelFor(canonical, QFileInfo(lockPath_).absolutePath());
    serverName_ = channel.name;
    sharedChannel_ = channel.shared;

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
            problem_ = tr("Brindlemark could not lock %1 (%2), so a second start on this store is not "
                                      "held back.")
                           .arg(QDir::toNativeSeparators(lockPath_), describeLockError(lock_->error()));
            qWarning("%s", qPrintable(problem_));
            listen(false);
            return Claim::First;
        }
        // A lock naming no process, past the moment its holder writes it,
        // has no holder to wait for. Nor has one naming this very process:
        // it was left by a holder that died, and this start drew its
        // process id again, as Windows may after a restart and wine always
        // does after its server restarts. Removing the lock fails while a
        // program holds it open, so a live holder keeps it whatever it holds.
        qint64 pid = 0;
        QString host, application;
        const qint64 age = qAbs(QFileInfo(lockPath_).lastModified().msecsTo(QDateTime::currentDateTime()));
        const bool named = lock_->getLockInfo(&pid, &host, &application);
        const bool namesThisProcess = named && pid == QCoreApplication::applicationPid() && isThisHost(host);
        if (((!named && age > WritingALockTakesMs) || namesThisProcess) && lock_->removeStaleLockFile())
            continue;
        if (handOver())
            return Claim::HandedOver;
        if (deadline.hasExpired())
            break;
        QThread::msleep(RetryEveryMs);
    }
    qint64 pid = 0;
    QString host, application;
    lock_->getLockInfo(&pid, &host, &application);
    if (foreignChannel_) {
        problem_ = tr("Brindlemark is already running on %1 (process %2, lock %3), but a program of "
                                  "another user listens under %4, so nothing was handed over; no second window was "
                                  "opened.")
                       .arg(QDir::toNativeSeparators(location_))
                       .arg(pid)
                       .arg(QDir::toNativeSeparators(lockPath_), serverName_);
        return Claim::Unreachable;
    }
    problem_ = tr("Brindlemark is already running on %1 (process %2, lock %3) but did not answer; "
                              "no second window was opened.")
                   .arg(QDir::toNativeSeparators(location_))
                   .arg(pid)
                   .arg(QDir::toNativeSeparators(lockPath_));
    return Claim::Unreachable;
}

bool SingleInstance::handOver()
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(serverName_);
    if (!socket->waitForConnected(ConnectWithinMs))
        return false;
    if (!peerIsThisUser(socket->socketDescriptor())) {
        if (!foreignChannel_)
            qWarning("Brindlemark does not hand over to %s: a program of another user listens there.",
                qPrintable(serverName_));
        foreignChannel_ = true;
        socket->abort();
        return false;
    }
    const QByteArray message = handOverMessage_.isEmpty() ? RaiseMessage.toByteArray() : handOverMessage_;
    socket->write(message);
    const QDeadlineTimer answered(AnswerWithinMs);
    if (!socket->waitForBytesWritten(static_cast<int>(answered.remainingTime())))
        return false;
    while (!socket->canReadLine()) {
        if (answered.hasExpired() || !socket->waitForReadyRead(static_cast<int>(answered.remainingTime())))
            return false;
    }
    if (socket->readLine() != Acknowledgement)
        return false;
    if (message.startsWith(ImportMessage))
        importChannel_ = std::move(socket);
    return true;
}

ImportOutcome SingleInstance::waitForImportOutcome()
{
    if (!importChannel_)
        return ImportOutcome::Failed;
    while (!importChannel_->canReadLine()) {
        if (!importChannel_->waitForReadyRead(-1))
            return ImportOutcome::Failed;
    }
    const QByteArray line = importChannel_->readLine(LongestMessage);
    importChannel_.reset();
    for (int i = 0; i < int(std::size(OutcomeLines)); ++i)
        if (line == OutcomeLines[i])
            return static_cast<ImportOutcome>(i);
    return ImportOutcome::Failed;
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
        // Only in the shared place can another user hold the name.
        if (sharedChannel_)
            notice_ = tr("Another user's program has taken %1, the name through which a second start of Brindlemark "
                         "reaches this window. A second start on these tasks will not open a window or import "
                         "anything until Brindlemark is closed.")
                          .arg(serverName_);
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptRaises);
}

void SingleInstance::acceptRaises()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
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
    if (import) {
        // One message a connection: the socket now only waits for the outcome.
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        // Out of the socket's own signal, as the import may ask the user in a
        // dialog, whose event loop can delete the socket.
        QTimer::singleShot(0, this, [this, socket = QPointer<QLocalSocket>(socket), importPath] {
            runImport(socket, importPath);
        });
        return;
    }
    socket->disconnectFromServer();
    // Last, as the window may open a dialog, whose event loop can delete
    // the socket.
    if (raise)
        emit activationRequested();
    else if (sync)
        emit syncRequested();
}

void SingleInstance::runImport(QLocalSocket* socket, const QString& path)
{
    const QPointer<QLocalSocket> waiting(socket);
    bool told = false;
    const auto tell = [&](ImportOutcome outcome) {
        if (told)
            return;
        told = true;
        if (!waiting)
            return;
        const QByteArrayView line = OutcomeLines[static_cast<int>(outcome)];
        waiting->write(line.data(), line.size());
        waiting->flush();
        waiting->disconnectFromServer();
    };
    if (importHandler_)
        importHandler_(path, tell);
    tell(ImportOutcome::Failed);
}
