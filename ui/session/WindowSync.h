#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "ui/seams/AppContext.h"
#include "ui/session/StoreSession.h"

class SyncControl;
namespace brindlemark {
struct SyncOutcome;
}

// Sync with a CalDAV collection as the main window runs it. Without "Sync
// URL" nothing of it shows; with it, sync runs at start, a few seconds
// after each change to the store and every ten minutes, and the title and
// the icon's tip say how it went. The password is kept in the desktop's
// secret store. What sync changes here is read afresh and the window asked
// to show it.
class WindowSync : public QObject {
    Q_OBJECT
public:
    struct Account {
        QString url;
        QString user;
        QString password;
    };
    // Asks the user for the collection, user and password, saying `reason`;
    // nothing when the user cancels.
    using AskAccount = std::function<std::optional<Account>(const QString& reason)>;

    // `mayChangeHere` tells whether sync may change the store now: not
    // while a dialog writes into the rows on show.
    WindowSync(AppContext& context, StoreSession& session, std::function<std::string()> dateFormat,
        std::function<bool()> mayChangeHere, AskAccount askAccount, QObject* parent = nullptr);

    // At the end of the start: syncs when an account is kept.
    void start();
    // The user asked to set sync up.
    void setUp();
    void syncNow();

    // While an account is set, the control that runs the syncs.
    SyncControl* control() const { return control_; }
    // How the last sync went, for the title; empty before the first.
    QString title() const;

signals:
    // The title or the icon's tip would say something else now.
    void statusChanged();
    // Sync stored these keys here: the window shows them as stored now.
    void storeChanged(const StoreSession::Keys& keys);

private:
    SyncControl& controlMade();
    void askAccount(const QString& reason);
    void keepAccount(const Account& account);
    void finished(const brindlemark::SyncOutcome& outcome);
    void changedHere(const QStringList& keys);
    QString noSecretStore() const;

    AppContext& ctx_;
    StoreSession& session_;
    std::function<std::string()> dateFormat_;
    std::function<bool()> mayChangeHere_;
    AskAccount askAccount_;
    SyncControl* control_ = nullptr;
    QDateTime syncedAt_;
    // What the user was told, so that a failure met again is not.
    QString toldStatus_;
    bool noStoreTold_ = false;
    bool asking_ = false;
    // Sync's own changes are being reported: they are nothing to sync.
    bool reporting_ = false;
};
