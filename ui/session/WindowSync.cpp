#include "ui/session/WindowSync.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "core/AppError.h"
#include "sync/SyncEngine.h"
#include "sync/SyncOutcome.h"
#include "sync/SyncState.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/SyncControl.h"

using namespace brindlemark;

namespace {

std::optional<std::string> readOr(SettingsStore& store, const char* key)
{
    try {
        return store.read(key);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

// The locale's short time without its seconds: some locales, the C
// locale of a bare session among them, put seconds in the short format,
// and a title that names the second it synced reads as a clock.
QString minutesFormat()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    return format;
}

}  // namespace

WindowSync::WindowSync(AppContext& context, StoreSession& session, std::function<std::string()> dateFormat,
    std::function<bool()> mayChangeHere, AskAccount askAccount, QObject* parent)
    : QObject(parent),
      ctx_(context),
      session_(session),
      dateFormat_(std::move(dateFormat)),
      mayChangeHere_(std::move(mayChangeHere)),
      askAccount_(std::move(askAccount))
{
    // Every change to the store passes here: a command, an undo or redo, a
    // retry, an import, another program's change the window met.
    connect(&session_, &StoreSession::changed, this, [this] {
        if (control_ && !reporting_)
            control_->changed();
    });
}

QString WindowSync::noSecretStore() const
{
    return tr("This desktop has no secret store, so Brindlemark cannot keep the password; it asks for it at each "
              "start.");
}

SyncControl& WindowSync::controlMade()
{
    if (!control_) {
        // New UIDs and the time written into what is sent come from the
        // window's own seams, so a test stands sync on its clock too.
        SyncSeams seams{ctx_.uidRandom, [&clock = ctx_.clock] { return std::time_t(clock.now().toSecsSinceEpoch()); }};
        control_ = new SyncControl(ctx_.store, dateFormat_, mayChangeHere_, std::move(seams), this);
        connect(control_, &SyncControl::finished, this, &WindowSync::finished);
        connect(control_, &SyncControl::changedHere, this, &WindowSync::changedHere);
    }
    return *control_;
}

void WindowSync::start()
{
    const std::optional<std::string> url = readOr(ctx_.store, SyncUrlKey);
    if (!url || session_.readOnly())
        return;
    const QString user = qs(readOr(ctx_.store, SyncUserKey).value_or(std::string()));
    controlMade();
    const auto answered = [this, url = qs(*url), user](const SecretStore::Answer& answer) {
        switch (answer.status) {
        case SecretStore::Status::Done:
            control_->setAccount(SyncAccount{QUrl(url), user, answer.secret});
            control_->syncNow();
            return;
        case SecretStore::Status::NoStore:
            noStoreTold_ = true;
            askAccount(noSecretStore());
            return;
        case SecretStore::Status::NotFound:
            askAccount(tr("The password for sync is not in the secret store."));
            return;
        case SecretStore::Status::Failed:
            askAccount(tr("The secret store did not give the password for sync: %1").arg(answer.problem));
            return;
        }
    };
    if (ctx_.secrets)
        ctx_.secrets->read(syncPasswordKey(qs(*url), user), answered);
    else
        answered(SecretStore::Answer{SecretStore::Status::NoStore, {}, {}});
}

void WindowSync::setUp()
{
    askAccount({});
}

void WindowSync::syncNow()
{
    if (control_ && control_->hasAccount())
        control_->syncNow();
}

void WindowSync::askAccount(const QString& reason)
{
    // A refused password met by several syncs asks once.
    if (asking_)
        return;
    asking_ = true;
    const std::optional<Account> account = askAccount_(reason);
    asking_ = false;
    // Without an answer sync waits until the user sets it up again.
    if (account)
        keepAccount(*account);
}

void WindowSync::keepAccount(const Account& account)
{
    std::vector<SettingChange> changes;
    try {
        const std::optional<std::string> keptUrl = ctx_.store.read(SyncUrlKey);
        const std::optional<std::string> keptUser = ctx_.store.read(SyncUserKey);
        const auto value = [](const QString& text) {
            return text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
        };
        // An empty address stops syncing; the user name goes with it.
        changes = {{SyncUrlKey, keptUrl, value(account.url)},
            {SyncUserKey, keptUser, account.url.isEmpty() ? std::nullopt : value(account.user)}};
        if (!ctx_.store.SaveSettingsIf(changes)) {
            ctx_.prompts.message(ProductName, tr("The sync settings were changed by another program meanwhile; "
                                                 "nothing was changed."));
            return;
        }
    } catch (const AppError& e) {
        reportStoreFailure(ctx_.prompts, tr("The sync settings could not be stored."), e);
        return;
    }
    if (account.url.isEmpty()) {
        // Later: this may run inside the control's own report of a sync.
        if (control_) {
            control_->disconnect(this);
            control_->deleteLater();
            control_ = nullptr;
        }
        toldStatus_.clear();
        emit statusChanged();
        return;
    }
    controlMade().setAccount(SyncAccount{QUrl(account.url), account.user, account.password});
    control_->syncNow();
    emit statusChanged();
    // Said once a run: the dialog at start already says it.
    const auto tellNoStore = [this] {
        if (!noStoreTold_)
            ctx_.prompts.message(ProductName, noSecretStore());
        noStoreTold_ = true;
    };
    if (!ctx_.secrets)
        return tellNoStore();
    ctx_.secrets->write(syncPasswordKey(account.url, account.user), account.password,
        [this, tellNoStore](const SecretStore::Answer& answer) {
            if (answer.status == SecretStore::Status::NoStore)
                tellNoStore();
            else if (answer.status != SecretStore::Status::Done)
                ctx_.prompts.message(ProductName,
                    tr("The secret store did not keep the password: %1\n\nBrindlemark asks for it at the next start.")
                        .arg(answer.problem));
        });
}

void WindowSync::finished(const SyncOutcome& outcome)
{
    if (outcome.result == SyncOutcome::Result::Synced) {
        syncedAt_ = ctx_.clock.now();
        toldStatus_.clear();
    }
    emit statusChanged();
    // What the user must know of the tasks is told once, when it happens.
    if (!outcome.notices.isEmpty())
        ctx_.prompts.message(ProductName, tr("Sync:\n\n%1").arg(SyncEngine::noticesToTell(outcome).join(QLatin1Char('\n'))));
    switch (outcome.result) {
    case SyncOutcome::Result::Synced:
    case SyncOutcome::Result::Offline:
        return;
    case SyncOutcome::Result::AuthRefused:
        control_->pause();
        askAccount(outcome.status);
        return;
    case SyncOutcome::Result::Failed:
        if (outcome.status != toldStatus_) {
            toldStatus_ = outcome.status;
            ctx_.prompts.message(ProductName, tr("Sync did not finish: %1").arg(outcome.status));
        }
        return;
    }
}

void WindowSync::changedHere(const QStringList& keys)
{
    // What sync stored is read afresh, so a command's next store is guarded
    // against it; it is no change of the user's to sync again.
    StoreSession::Keys changed;
    for (const QString& key : keys)
        changed.push_back(key.toStdString());
    reporting_ = true;
    session_.changedElsewhere(changed);
    reporting_ = false;
    emit storeChanged(changed);
}

QString WindowSync::title() const
{
    if (!control_)
        return {};
    const std::optional<SyncOutcome>& last = control_->lastOutcome();
    if (!last)
        return {};
    if (last->result == SyncOutcome::Result::Synced)
        return tr("%1 — synced %2").arg(ProductName, QLocale().toString(syncedAt_.time(), minutesFormat()));
    const QString waiting = last->waiting == 1 ? tr("1 change waiting") : tr("%1 changes waiting").arg(last->waiting);
    switch (last->result) {
    case SyncOutcome::Result::Offline:
        return tr("%1 — offline, %2").arg(ProductName, waiting);
    case SyncOutcome::Result::AuthRefused:
        return tr("%1 — password refused, %2").arg(ProductName, waiting);
    default:
        return tr("%1 — not synced, %2").arg(ProductName, waiting);
    }
}
