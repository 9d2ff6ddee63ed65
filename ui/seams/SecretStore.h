#pragma once

#include <QString>
#include <functional>

// Where the sync password is kept: the desktop's secret store, never the
// settings store. Replaceable, so tests never touch the user's keyring.
class SecretStore {
public:
    enum class Status {
        Done,
        NotFound,  // nothing kept under the key
        NoStore,   // the desktop has no secret store (no keyring, no D-Bus session)
        Failed,    // the store refused, with a reason
    };
    struct Answer {
        Status status = Status::Failed;
        QString secret;   // what read() found
        QString problem;  // the store's own reason, where it gave one
    };
    using Done = std::function<void(const Answer&)>;

    virtual ~SecretStore() = default;
    // Each calls `done` once, later, from the event loop.
    virtual void read(const QString& key, Done done) = 0;
    virtual void write(const QString& key, const QString& secret, Done done) = 0;
};

// The desktop's secret store through QtKeychain; on Windows the user's
// Credential Manager, called directly.
class KeychainSecretStore : public SecretStore {
public:
    void read(const QString& key, Done done) override;
    void write(const QString& key, const QString& secret, Done done) override;
};

// The key the sync password of this collection and user is kept under.
QString syncPasswordKey(const QString& url, const QString& user);
