#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// What an import handed over to the running program came to, which the
// start that handed it over reports as its own end.
enum class ImportOutcome {
    Imported,
    // Imported without what the file's problems name.
    SomeLeftOut,
    // Not imported: the store is read-only, changes are still waiting to be
    // stored, or the user cancelled.
    Refused,
    // Not imported, or not completely: the file or the store failed.
    Failed,
};

// One running program per settings store. Two programs on one store would
// each give a new category the same key and overwrite each other's tasks
// and tree, so the first start holds a lock file beside the store and
// listens for later starts, which hand over to it and end. They meet in a
// place only the user can reach, and neither end speaks to a program of
// another user: a later start hands over the path of a file to import.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This program holds the store and answers later starts.
        First,
        // Another program holds the store and has been asked to come forward.
        HandedOver,
        // Another program holds the store but did not answer in time.
        Unreachable,
    };

    // The store's location: a database file, whose lock sits beside it, or
    // a registry key (or nothing), which has no file to put a lock beside,
    // so its lock goes to the user's data folder.
    explicit SingleInstance(const QString& storeLocation, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the store, or hands over to the program holding it. A holder
    // that is starting up may not listen yet, so reaching it is tried again
    // for `reachWithin`; a lock left by a program that died is taken over.
    Claim claim(std::chrono::milliseconds reachWithin = std::chrono::seconds(2));

    // Makes the hand-over of a later claim ask the holder to import the
    // file at this absolute path, rather than only to come forward: only
    // the holder may write the store.
    void handOverImport(const QString& absolutePath);

    // Makes the hand-over of a later claim ask the holder to sync now.
    void handOverSync();

    // After an import was HandedOver: waits, as long as the holder takes
    // (it may ask the user), for what the import came to. A holder that ends
    // without saying counts as Failed.
    ImportOutcome waitForImportOutcome();

    // How the holder imports a file a later start hands over. It tells the
    // outcome through `tell` as soon as it is known, before the window says
    // so to the user, who may read it much later; a handler that returns
    // without telling, or no handler, Failed.
    using ImportHandler = std::function<void(const QString& path, const std::function<void(ImportOutcome)>& tell)>;
    void setImportHandler(ImportHandler handler) { importHandler_ = std::move(handler); }

    // Why the claim was Unreachable, or why the store is held unguarded.
    QString problem() const { return problem_; }
    // Once the claim is First: why later starts cannot reach this program,
    // for the user to read once; empty when they can.
    QString notice() const { return notice_; }
    QString lockPath() const { return lockPath_; }
    QString serverName() const { return serverName_; }

signals:
    // A later start asked for the main window.
    void activationRequested();
    // A later start asked for a sync.
    void syncRequested();

private:
    bool handOver();
    void listen(bool ownsName);
    void acceptRaises();
    void answer(QLocalSocket* socket);
    void runImport(QLocalSocket* socket, const QString& path);

    QString location_;
    QString lockPath_;
    QString serverName_;
    // The channel lies where another user's program might have taken its
    // name first.
    bool sharedChannel_ = false;
    // A later start found another user's program under the channel's name.
    bool foreignChannel_ = false;
    QString problem_;
    QString notice_;
    QByteArray handOverMessage_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    // The hand-over of an import, kept open for the holder's outcome.
    std::unique_ptr<QLocalSocket> importChannel_;
    ImportHandler importHandler_;
};
