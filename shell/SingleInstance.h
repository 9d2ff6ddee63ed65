#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running program per settings store. Two programs on one store would
// each give a new category the same key and overwrite each other's tasks
// and tree, so the first start holds a lock file beside the store and
// listens for later starts, which hand over to it and end.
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

    // Why the claim was Unreachable, or why the store is held unguarded.
    QString problem() const { return problem_; }
    QString lockPath() const { return lockPath_; }
    QString serverName() const { return serverName_; }

signals:
    // A later start asked for the main window.
    void activationRequested();
    // A later start asked for the tasks of the file at this absolute path
    // to be imported.
    void importRequested(const QString& path);
    // A later start asked for a sync.
    void syncRequested();

private:
    bool handOver();
    void listen(bool ownsName);
    void acceptRaises();
    void answer(QLocalSocket* socket);

    QString location_;
    QString lockPath_;
    QString serverName_;
    QString problem_;
    QByteArray handOverMessage_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
