// Sync with a CalDAV collection, as the window runs it: set up from the
// list's menu, the password kept in the desktop's secret store, syncs on
// timers that never make the window wait, and the title and the icon's tip
// saying how the last one went. Without "Sync URL" none of it shows.
#include <QApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QUndoStack>

#include "core/AppError.h"
#include "shell/cSysTray.h"
#include "sync/SyncState.h"
#include "ui/controls/TreeView.h"
#include "ui/main/FindWindow.h"
#include "ui/main/Form1.h"
#include "ui/session/SyncControl.h"
#include "ui/main/SyncDialog.h"
#include "ui/seams/WindowKit.h"

using namespace brindlemark;

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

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

QString Form1::noSecretStore() const
{
    return tr("This desktop has no secret store, so Brindlemark cannot keep the password; it asks for it at each "
              "start.");
}

SyncControl& Form1::syncControlMade()
{
    if (!sync_) {
        sync_ = new SyncControl(
            ctx_.store, [this] { return dateFormat_.toStdString(); },
            // A dialog writing into the rows on screen finishes first.
            [this] { return !editorOpen_ && !QApplication::activeModalWidget(); }, this);
        connect(sync_, &SyncControl::finished, this, &Form1::syncFinished);
        connect(sync_, &SyncControl::changedHere, this, &Form1::syncChangedHere);
        // Undo and redo change the store too. Received by the control, not
        // the window: the stack also says so while the window is destroyed.
        connect(undoStack_, &QUndoStack::indexChanged, sync_, &SyncControl::changed);
    }
    return *sync_;
}

void Form1::startSync()
{
    const std::optional<std::string> url = readOr(ctx_.store, SyncUrlKey);
    if (!url || readOnly_)
        return;
    const QString user = qs(readOr(ctx_.store, SyncUserKey).value_or(std::string()));
    syncControlMade();
    const auto answered = [this, url = qs(*url), user](const SecretStore::Answer& answer) {
        switch (answer.status) {
        case SecretStore::Status::Done:
            sync_->setAccount(SyncAccount{QUrl(url), user, answer.secret});
            sync_->syncNow();
            return;
        case SecretStore::Status::NoStore:
            syncNoStoreTold_ = true;
            askSyncAccount(noSecretStore());
            return;
        case SecretStore::Status::NotFound:
            askSyncAccount(tr("The password for sync is not in the secret store."));
            return;
        case SecretStore::Status::Failed:
            askSyncAccount(tr("The secret store did not give the password for sync: %1").arg(answer.problem));
            return;
        }
    };
    if (ctx_.secrets)
        ctx_.secrets->read(syncPasswordKey(qs(*url), user), answered);
    else
        answered(SecretStore::Answer{SecretStore::Status::NoStore, {}, {}});
}

void Form1::openSync()
{
    if (refuseWhileReadOnly())
        return;
    askSyncAccount({});
}

void Form1::syncNow()
{
    if (sync_ && sync_->hasAccount())
        sync_->syncNow();
}

void Form1::askSyncAccount(const QString& reason)
{
    // A refused password met by several syncs asks once.
    if (syncAsking_)
        return;
    syncAsking_ = true;
    // Outlives the dialog, which ends a check still running.
    QNetworkAccessManager network;
    SyncDialog dialog(this);
    dialog.setCheck([&network, &dialog](const QString& url, const QString& user, const QString& password,
                        std::function<void(const QString&)> done) {
        SyncEngine::checkCollection(network, SyncAccount{QUrl(url), user, password}, &dialog, std::move(done));
    });
    dialog.setAccount(qs(readOr(ctx_.store, SyncUrlKey).value_or(std::string())),
        qs(readOr(ctx_.store, SyncUserKey).value_or(std::string())));
    dialog.setReason(reason);
    const bool accepted = ctx_.prompts.runModal(dialog) == QDialog::Accepted;
    syncAsking_ = false;
    // Without an answer sync waits until the user sets it up again.
    if (!accepted)
        return;
    keepSyncAccount(dialog.url(), dialog.user(), dialog.password());
}

void Form1::keepSyncAccount(const QString& url, const QString& user, const QString& password)
{
    std::vector<SettingChange> changes;
    try {
        const std::optional<std::string> keptUrl = ctx_.store.read(SyncUrlKey);
        const std::optional<std::string> keptUser = ctx_.store.read(SyncUserKey);
        const auto value = [](const QString& text) {
            return text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
        };
        // An empty address stops syncing; the user name goes with it.
        changes = {{SyncUrlKey, keptUrl, value(url)}, {SyncUserKey, keptUser, url.isEmpty() ? std::nullopt : value(user)}};
        if (!ctx_.store.SaveSettingsIf(changes)) {
            ctx_.prompts.message(ProductName, tr("The sync settings were changed by another program meanwhile; "
                                                 "nothing was changed."));
            return;
        }
    } catch (const AppError& e) {
        reportStoreFailure(ctx_.prompts, tr("The sync settings could not be stored."), e);
        return;
    }
    if (url.isEmpty()) {
        // Later: this may run inside the control's own report of a sync.
        if (sync_) {
            sync_->disconnect(this);
            sync_->deleteLater();
            sync_ = nullptr;
        }
        syncToldStatus_.clear();
        cSysTray1->setText(ProductName);
        updateTitle();
        return;
    }
    syncControlMade().setAccount(SyncAccount{QUrl(url), user, password});
    sync_->syncNow();
    updateTitle();
    // Said once a run: the dialog at start already says it.
    const auto tellNoStore = [this] {
        if (!syncNoStoreTold_)
            ctx_.prompts.message(ProductName, noSecretStore());
        syncNoStoreTold_ = true;
    };
    if (!ctx_.secrets)
        return tellNoStore();
    ctx_.secrets->write(syncPasswordKey(url, user), password, [this, tellNoStore](const SecretStore::Answer& answer) {
        if (answer.status == SecretStore::Status::NoStore)
            tellNoStore();
        else if (answer.status != SecretStore::Status::Done)
            ctx_.prompts.message(ProductName,
                tr("The secret store did not keep the password: %1\n\nBrindlemark asks for it at the next start.")
                    .arg(answer.problem));
    });
}

void Form1::changedForSync()
{
    // Every change to the store passes here: a value stored, an undo or
    // redo, a tree reloaded after an import or another program's change.
    // The Find window lists from the store, so it must read it again; a
    // sync's own changes are shown once it has made them all.
    if (syncRefreshing_)
        return;
    if (findWindow_)
        findWindow_->refresh();
    if (sync_)
        sync_->changed();
}

void Form1::syncFinished(const SyncOutcome& outcome)
{
    if (outcome.result == SyncOutcome::Result::Synced) {
        syncedAt_ = ctx_.clock.now();
        syncToldStatus_.clear();
    }
    updateTitle();
    // What the user must know of the tasks is told once, when it happens.
    if (!outcome.notices.isEmpty())
        ctx_.prompts.message(ProductName, tr("Sync:\n\n%1").arg(outcome.notices.join(QLatin1Char('\n'))));
    switch (outcome.result) {
    case SyncOutcome::Result::Synced:
    case SyncOutcome::Result::Offline:
        return;
    case SyncOutcome::Result::AuthRefused:
        sync_->pause();
        askSyncAccount(outcome.status);
        return;
    case SyncOutcome::Result::Failed:
        if (outcome.status != syncToldStatus_) {
            syncToldStatus_ = outcome.status;
            ctx_.prompts.message(ProductName, tr("Sync did not finish: %1").arg(outcome.status));
        }
        return;
    }
}

void Form1::syncChangedHere(const QStringList& keys)
{
    // What sync stored is shown, and guarded, from the store as it is now;
    // showing it is no change of the user's to sync again.
    syncRefreshing_ = true;
    const std::string selected = selectedCategoryKey();
    for (const QString& key : keys)
        known_.erase(key.toStdString());
    if (keys.contains(QLatin1String(TreeNodesKey)))
        reloadTree();
    if (TreeView::Node* node = tvFolders->find(QString::fromStdString(selected))) {
        showNode(node);
    }
    if (keys.contains(QLatin1String(DateFormatKey)))
        readDateFormat();
    if (findWindow_)
        findWindow_->refresh();
    updateCommands();
    syncRefreshing_ = false;
}

QString Form1::syncTitle() const
{
    if (!sync_)
        return {};
    const std::optional<SyncOutcome>& last = sync_->lastOutcome();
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
