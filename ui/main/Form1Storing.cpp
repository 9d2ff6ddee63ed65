// The window's side of storing. The store session guards every value
// (written only over what the window last read or wrote, kept pending
// while the store refuses it, nothing at all while it is read-only);
// the window says what that means to the user, writes a list with its
// rows' UIDs, and keeps the title saying whether everything is stored.

#include "core/AppError.h"
#include "core/TaskListFormat.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "shell/cSysTray.h"
#include "ui/controls/ListView.h"
#include "ui/controls/ScratchPad.h"
#include "ui/controls/TreeView.h"
#include "ui/main/FindWindow.h"
#include "ui/main/Form1.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/StoreSession.h"
#include "ui/session/WindowSync.h"

using namespace brindlemark;

void Form1::checkStoreAtStart()
{
    const std::optional<std::string> problem = session_->checkWritable();
    if (!problem)
        return;
    // A store that cannot be read either shows nothing: that is said here,
    // once, with its reason, rather than an empty window without a word.
    try {
        ctx_.store.read(TreeNodesKey);
    } catch (const AppError& e) {
        ctx_.prompts.message(ProductName,
            tr("Brindlemark cannot read %1: %2\n\nNo category or task can be shown, and nothing is changed.")
                .arg(qs(ctx_.store.location()), QString::fromUtf8(e.what())));
        return;
    }
    QString backup = tr("There is no backup of your tasks yet.");
    try {
        if (const auto newest = ctx_.store.newestBackup())
            backup = tr("The newest backup of your tasks is %1.").arg(qs(*newest));
    } catch (const AppError&) {
        // Without a list of backups the message simply names none.
    }
    ctx_.prompts.message(ProductName,
        tr("Brindlemark cannot store anything in %1: %2.\n\nYour tasks are shown, but nothing can be "
                       "changed until the settings can be written again.\n\n%3")
            .arg(qs(ctx_.store.location()), qs(*problem), backup));
}

bool Form1::readOnly() const
{
    return session_->readOnly();
}

bool Form1::hasPendingChanges() const
{
    return session_->hasPending();
}

void Form1::retryPending()
{
    session_->retryPending();
}

bool Form1::refuseWhileReadOnly()
{
    if (!session_->readOnly())
        return false;
    ctx_.prompts.message(ProductName,
        tr("Brindlemark is read-only: %1 cannot be written, so this change would not be kept.")
            .arg(qs(ctx_.store.location())));
    return true;
}

void Form1::updateTitle()
{
    if (session_->readOnly())
        setWindowTitle(ProductName + tr(" (read-only)"));
    else if (session_->hasPending())
        setWindowTitle(ProductName + tr(" (changes not yet stored)"));
    else if (const QString sync = sync_->title(); !sync.isEmpty())
        setWindowTitle(sync);
    else
        setWindowTitle(ProductName);
    // The icon's tip says how sync went while there is sync, and is the
    // product name again once there is none.
    const QString tip = sync_->control() ? windowTitle() : ProductName;
    if (cSysTray1->text() != tip)
        cSysTray1->setText(tip);
}

void Form1::storeChanged()
{
    // The Find window lists from the store, so it reads it again.
    if (findWindow_)
        findWindow_->refresh();
    updateTitle();
}

void Form1::tellNotText(const std::string&, const std::optional<std::string>& keptUnder)
{
    ctx_.prompts.message(ProductName,
        tr("The stored tasks of this category hold bytes that are not text; they are shown as well as "
                       "they can be.\n\n%1")
            .arg(keptUnder ? tr("The stored value is kept, unchanged, in the settings under \"%1\".").arg(qs(*keptUnder))
                           : tr("No copy of the stored value could be kept.")));
}

void Form1::keepDateFormat()
{
    // Called only for a date the user entered: it is written in the format
    // in force now. Dates that were only read and written back say nothing
    // of the format they were written in.
    if (dateFormatKept_ || session_->readOnly())
        return;
    // Written only over the format the window read (none), and waiting
    // with every other change while the store refuses it. Another
    // program's format, kept meanwhile, is met as a conflict and read.
    if (session_->store({{DateFormatKey, dateFormat_.toStdString()}}) != StoreSession::Outcome::Conflict)
        dateFormatKept_ = true;
}

void Form1::storeValue(const std::string& key, const std::string& value)
{
    session_->store({{key, value}});
}

void Form1::storeTaskList(const std::string& key, std::string value)
{
    std::optional<std::string> uids;
    if (listUids_) {
        TaskListModel& rows = ListView1->rows();
        std::vector<std::string> rowUids;
        for (int i = 1; i <= rows.count(); ++i) {
            // A row added since the list was read gets its identity now and
            // keeps it for every later store.
            if (rows.uid(i).empty())
                rows.setUid(i, freshUid(ctx_.uidRandom));
            rowUids.push_back(rows.uid(i));
        }
        uids = joinUids(rowUids);
    }
    std::optional<std::string> repeats = shownRepeats(key);
    session_->storeTaskList(key, std::move(value), std::move(uids), std::move(repeats));
}

void Form1::showConflict(const std::vector<std::string>& keys, const QString& lost)
{
    // Another program changed the value, or a value written with it, since
    // it was read. Nothing was overwritten: the window shows what is stored
    // now, and what the user changed goes to the scratch pad so it can be
    // made again.
    if (keys.front() == DateFormatKey) {
        // Another program kept a format first: dates are read in that one,
        // and the rows on show stay as they are until they are stored.
        readDateFormat();
        return;
    }
    const bool tree = keys.front() == TreeNodesKey;
    showStoreAsItIsNow(keys, selectedCategoryKey());
    if (!lost.isEmpty())
        Text1->holdRescued(tr("Not stored, because another program changed the same list:\n") + lost);
    ctx_.prompts.message(ProductName,
        tr("%1 changed by another program while Brindlemark showed them. They are shown as they are "
                       "stored now, and nothing was overwritten.%2")
            .arg(tree ? tr("The categories were") : tr("The tasks of this category were"),
                lost.isEmpty() ? QString()
                               : tr("\n\nWhat you changed is in the scratch pad, so you can make "
                                                "the change again. It stays there until you clear it.")));
}

void Form1::tellPending(const QString& reason, bool firstTime)
{
    updateTitle();
    if (!firstTime)
        return;
    ctx_.prompts.message(ProductName,
        tr("Your change could not be stored yet: %1\n\nIt is kept, and Brindlemark keeps trying; the "
                       "title says \"changes not yet stored\" until it is stored.")
            .arg(reason));
}

bool Form1::mayCloseWithPending()
{
    session_->retryPending();
    if (!session_->hasPending())
        return true;
    const bool wait = ctx_.prompts.ask(ProductName,
        tr("%1 change(s) could not be stored yet: %2\n\n"
                       "If you quit now, they are lost. Wait, and Brindlemark keeps trying.")
            .arg(session_->pendingCount())
            .arg(session_->pendingReason()),
        tr("Wait"), tr("Quit"));
    return !wait;
}

std::string Form1::selectedCategoryKey() const
{
    const TreeView::Node* node = tvFolders->selectedItem();
    return node ? TreeView::key(node).toStdString() : std::string();
}
