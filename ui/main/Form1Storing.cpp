// How the main window writes to the settings store without losing anything:
// a store that cannot be written is said once at start and nothing is
// changed; a value is written only if the store still holds what this
// window last read or wrote there, so another program's change is never
// overwritten; a store that is busy or full keeps the change pending and
// takes it later.
#include <QCloseEvent>
#include <QDate>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>

#include "core/AppError.h"
#include "core/StringSplit.h"
#include "core/StoreRules.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "core/Utf8.h"
#include "shell/cSysTray.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/WindowKit.h"

using namespace brindlemark;

namespace {

// How often a change the store could not take is tried again.
constexpr int RetryIntervalMs = 2000;

QString recordLine(const std::vector<std::string>& fields)
{
    QStringList shown;
    for (const std::string& field : fields)
        if (!field.empty())
            shown << qs(field);
    return shown.join(QStringLiteral(" | "));
}

// The records the user made or changed (in ours, not in what was last
// read) that the stored value does not hold either, one per line.
QString recordsMissingFrom(const std::string& ours, const std::string& before, const std::string& theirs,
    const std::string& separator, const std::function<std::vector<std::string>(const std::string&)>& fieldsOf)
{
    const std::vector<std::string> stored = splitAll(theirs, separator);
    const std::vector<std::string> earlier = splitAll(before, separator);
    const auto holds = [](const std::vector<std::string>& records, const std::string& record) {
        return std::find(records.begin(), records.end(), record) != records.end();
    };
    QStringList lines;
    for (const std::string& record : splitAll(ours, separator))
        if (!record.empty() && !holds(stored, record) && !holds(earlier, record))
            lines << recordLine(fieldsOf(record));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void Form1::checkStoreAtStart()
{
    const std::optional<std::string> problem = ctx_.store.writeProblem();
    if (!problem)
        return;
    readOnly_ = true;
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

bool Form1::refuseWhileReadOnly()
{
    if (!readOnly_)
        return false;
    ctx_.prompts.message(ProductName,
        tr("Brindlemark is read-only: %1 cannot be written, so this change would not be kept.")
            .arg(qs(ctx_.store.location())));
    return true;
}

void Form1::updateTitle()
{
    if (readOnly_)
        setWindowTitle(ProductName + tr(" (read-only)"));
    else if (!pending_.empty())
        setWindowTitle(ProductName + tr(" (changes not yet stored)"));
    else if (const QString sync = syncTitle(); !sync.isEmpty())
        setWindowTitle(sync);
    else
        setWindowTitle(ProductName);
    if (sync_)
        cSysTray1->setText(windowTitle());
}

std::optional<std::string> Form1::readKnown(const std::string& key)
{
    if (freshKey_ == key) {
        freshKey_.clear();
        return known_[key];
    }
    freshKey_.clear();
    std::optional<std::string> value = ctx_.store.read(key);
    known_[key] = value;
    return value;
}

std::string Form1::readTaskList(const std::string& key)
{
    // A change still waiting for the store is what the user last saw.
    if (const auto waiting = pending_.find(key); waiting != pending_.end())
        return waiting->second;
    std::optional<std::string> value;
    try {
        value = readKnown(key);
    } catch (const AppError&) {
        // The start already said that this store cannot be used.
        if (readOnly_)
            return {};
        throw;
    }
    if (value && !isValidUtf8(*value))
        tellNotText(key, *value);
    return value.value_or(std::string());
}

void Form1::tellNotText(const std::string& key, const std::string& value)
{
    if (!notTextTold_.insert(key).second)
        return;
    // Shown as text the value would be written back changed: the bytes are
    // kept first, exactly as they are.
    const std::optional<std::string> kept = readOnly_ ? std::nullopt : keepUnreadableValue(ctx_.store, key, value);
    ctx_.prompts.message(ProductName,
        tr("The stored tasks of this category hold bytes that are not text; they are shown as well as "
                       "they can be.\n\n%1")
            .arg(kept ? tr("The stored value is kept, unchanged, in the settings under \"%1\".").arg(qs(*kept))
                      : tr("No copy of the stored value could be kept.")));
}

void Form1::keepDateFormat()
{
    if (dateFormatKept_)
        return;
    const TaskListModel& rows = ListView1->rows();
    for (int i = 1; i <= rows.count(); ++i) {
        if (rows.subItem(i, FieldDueDate).isEmpty())
            continue;
        try {
            ctx_.store.SaveSetting(DateFormatKey, dateFormat_.toStdString());
            dateFormatKept_ = true;
        } catch (const AppError&) {
            // Tried again with the next list stored; until then the dates
            // read as they were written.
        }
        return;
    }
}

void Form1::storeValue(const std::string& key, const std::string& value)
{
    if (readOnly_)
        return;
    const auto known = known_.find(key);
    if (known != known_.end() && known->second == value && !pending_.count(key))
        return;  // nothing changed, and nothing another program wrote is replaced
    try {
        const bool stored = known == known_.end() ? (ctx_.store.SaveSetting(key, value), true)
                                                  : ctx_.store.SaveSettingIf(key, known->second, value);
        pending_.erase(key);
        // Only values the window read are guarded; the task types are
        // simply the editor's list.
        if (stored && known != known_.end())
            known_[key] = value;
        else if (!stored)
            storedElsewhere(key, value);
        if (stored)
            changedForSync();
    } catch (const AppError& e) {
        if (e.code() != ErrorCode::StoreUnavailable)
            throw;
        pending_[key] = value;
        showPending(QString::fromUtf8(e.what()));
        return;
    }
    if (pending_.empty()) {
        retryTimer_->stop();
        pendingTold_ = false;
    }
    updateTitle();
}

void Form1::storedElsewhere(const std::string& key, const std::string& ours)
{
    // Another program changed the value since it was read. It is never
    // overwritten: the window shows what is stored now, and what the user
    // changed goes to the scratch pad so it can be made again.
    ++conflicts_;
    const auto known = known_.find(key);
    const std::string before = known != known_.end() ? known->second.value_or(std::string()) : std::string();
    std::string theirs;
    try {
        theirs = readKnown(key).value_or(std::string());
    } catch (const AppError&) {
        known_.erase(key);
    }
    QString lost;
    QString what;
    if (key == TreeNodesKey) {
        what = tr("The categories were");
        lost = recordsMissingFrom(ours, before, theirs, "^", [](const std::string& record) {
            auto fields = splitAll(record, ";");
            fields.resize(std::min<std::size_t>(fields.size(), 1));
            return fields;
        });
        reloadTree();
        if (!tvFolders->selectedItem())
            showSelectedCategory();
    } else {
        what = tr("The tasks of this category were");
        lost = recordsMissingFrom(ours, before, theirs, std::string(RecordSeparator), [](const std::string& record) { return splitTaskFields(record); });
        if (key == selectedKey())
            listTask();
    }
    if (!lost.isEmpty())
        Text1->setPlainText(tr("Not stored, because another program changed the same list:\n") + lost);
    ctx_.prompts.message(ProductName,
        tr("%1 changed by another program while Brindlemark showed them. They are shown as they are "
                       "stored now, and nothing was overwritten.%2")
            .arg(what, lost.isEmpty() ? QString()
                                      : tr("\n\nWhat you changed is in the scratch pad, so you can make "
                                                       "the change again.")));
}

void Form1::showPending(const QString& reason)
{
    if (!retryTimer_->isActive())
        retryTimer_->start(RetryIntervalMs);
    updateTitle();
    if (pendingTold_)
        return;
    pendingTold_ = true;
    ctx_.prompts.message(ProductName,
        tr("Your change could not be stored yet: %1\n\nIt is kept, and Brindlemark keeps trying; the "
                       "title says \"changes not yet stored\" until it is stored.")
            .arg(reason));
}

void Form1::retryPending()
{
    const std::map<std::string, std::string> waiting = pending_;
    for (const auto& [key, value] : waiting) {
        try {
            storeValue(key, value);
        } catch (const AppError&) {
            // Kept pending: a store that fails now may take it later.
        }
    }
}

bool Form1::mayCloseWithPending()
{
    retryPending();
    if (pending_.empty())
        return true;
    const bool wait = ctx_.prompts.ask(ProductName,
        tr("%1 change(s) could not be stored yet: the settings store is busy or the disk is full.\n\n"
                       "If you quit now, they are lost. Wait, and Brindlemark keeps trying.")
            .arg(pending_.size()),
        tr("Wait"), tr("Quit"));
    return !wait;
}
