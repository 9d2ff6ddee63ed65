// The window's side of sync: the set-up dialog, and what the window does
// when sync or its status changes. WindowSync does the rest.
#include <QApplication>
#include <QNetworkAccessManager>

#include "core/AppError.h"
#include "sync/SyncEngine.h"
#include "sync/SyncState.h"
#include "ui/main/Form1.h"
#include "ui/main/SyncDialog.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/WindowSync.h"

using namespace brindlemark;

namespace {

QString storedText(SettingsStore& store, const char* key)
{
    try {
        return qs(store.read(key).value_or(std::string()));
    } catch (const AppError&) {
        return {};
    }
}

}  // namespace

void Form1::makeSync()
{
    const auto askAccount = [this](const QString& reason) -> std::optional<WindowSync::Account> {
        // Outlives the dialog, which ends a check still running.
        QNetworkAccessManager network;
        SyncDialog dialog(this);
        dialog.setCheck([&network, &dialog](const QString& url, const QString& user, const QString& password,
                            std::function<void(const QString&)> done) {
            SyncEngine::checkCollection(network, SyncAccount{QUrl(url), user, password}, &dialog, std::move(done));
        });
        dialog.setAccount(storedText(ctx_.store, SyncUrlKey), storedText(ctx_.store, SyncUserKey));
        dialog.setReason(reason);
        if (ctx_.prompts.runModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        return WindowSync::Account{dialog.url(), dialog.user(), dialog.password()};
    };
    sync_ = new WindowSync(
        ctx_, *session_, [this] { return dateFormat_.toStdString(); },
        // A dialog writing into the rows on screen finishes first.
        [this] { return !editorOpen_ && !QApplication::activeModalWidget(); }, askAccount, this);
    connect(sync_, &WindowSync::statusChanged, this, &Form1::updateTitle);
    // What sync stored is shown from the store as it is now.
    connect(sync_, &WindowSync::storeChanged, this,
        [this](const std::vector<std::string>& keys) { showStoreAsItIsNow(keys, selectedCategoryKey()); });
}

void Form1::openSync()
{
    if (refuseWhileReadOnly())
        return;
    sync_->setUp();
}

void Form1::syncNow()
{
    sync_->syncNow();
}

bool Form1::syncIsSetUp() const
{
    return !storedText(ctx_.store, SyncUrlKey).isEmpty();
}

SyncControl* Form1::syncControl() const
{
    return sync_->control();
}
