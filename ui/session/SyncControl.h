#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/SettingsStore.h"
#include "sync/SyncEngine.h"
#include "sync/SyncOutcome.h"

class QTimer;

// When the window syncs: at once when asked, a few seconds after a change
// here, and every few minutes; never two at a time, and a change made while
// one runs is synced right after it. All of it on the event loop: the
// window never waits for the network.
class SyncControl : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds AfterChange{3000};
    static constexpr std::chrono::milliseconds Every{10 * 60 * 1000};

    SyncControl(brindlemark::SettingsStore& store, std::function<std::string()> dateFormat,
        std::function<bool()> mayChangeHere, brindlemark::SyncSeams seams = {}, QObject* parent = nullptr);
    ~SyncControl() override;

    // The collection, user and password; automatic syncs start with it.
    void setAccount(const brindlemark::SyncAccount& account);
    bool hasAccount() const { return account_.has_value(); }
    const std::optional<brindlemark::SyncAccount>& account() const { return account_; }

    void syncNow();
    void changed();
    // No automatic sync until syncNow, as after a refused password.
    void pause() { paused_ = true; }
    bool running() const { return engine_ != nullptr; }

    const std::optional<brindlemark::SyncOutcome>& lastOutcome() const { return last_; }

    // For tests: shorter waits.
    void setDelays(std::chrono::milliseconds afterChange, std::chrono::milliseconds every);

signals:
    void changedHere(const QStringList& keys);
    void finished(const brindlemark::SyncOutcome& outcome);

private:
    void begin();

    brindlemark::SettingsStore& store_;
    std::function<std::string()> dateFormat_;
    std::function<bool()> mayChangeHere_;
    brindlemark::SyncSeams seams_;
    QNetworkAccessManager network_;
    std::unique_ptr<brindlemark::SyncEngine> engine_;
    QTimer* afterChange_;
    QTimer* every_;
    std::optional<brindlemark::SyncAccount> account_;
    std::optional<brindlemark::SyncOutcome> last_;
    bool again_ = false;
    bool paused_ = false;
};
