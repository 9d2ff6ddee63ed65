// How the main window writes to the settings store without losing anything:
// a store that cannot be written is said once at start and nothing is
// changed; a value is written only if the store still holds what this
// window last read or wrote there, so another program's change is never
// overwritten; a change the store does not take, for whatever reason (busy,
// full, an I/O error of a failing disk), stays pending and is tried again,
// so what the screen shows is never silently lost. A task list and its UIDs are written together, or not
// at all.
#include <QCloseEvent>
#include <QDate>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "core/AppError.h"
#include "core/StringSplit.h"
#include "core/StoreRules.h"
#include "core/TaskListFormat.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "core/Utf8.h"
#include "shell/cSysTray.h"
#include "ui/controls/ListView.h"
#include "ui/controls/ScratchPad.h"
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
    const auto known = known_.find(key);
    if (freshKeys_.erase(key) && known != known_.end())
        return known->second;
    freshKeys_.clear();
    std::optional<std::string> value = ctx_.store.read(key);
    known_[key] = value;
    return value;
}

Form1::ListText Form1::readTaskList(const std::string& key)
{
    // A change still waiting for the store is what the user last saw.
    if (const auto waiting = pending_.find(key); waiting != pending_.end()) {
        std::string value = waiting->second.value_or(std::string());
        const bool isText = isValidUtf8(value);
        return {std::move(value), isText};
    }
    std::optional<std::string> value;
    try {
        value = readKnown(key);
    } catch (const AppError&) {
        // The start already said that this store cannot be used.
        if (readOnly_)
            return {};
        throw;
    }
    const bool isText = !value || isValidUtf8(*value);
    if (!isText)
        tellNotText(key, *value);
    return {std::move(value).value_or(std::string()), isText};
}

std::optional<std::string> Form1::readTaskUids(const std::string& key)
{
    const std::string uids = uidsKey(key);
    if (const auto waiting = pending_.find(uids); waiting != pending_.end())
        return waiting->second;
    try {
        return readKnown(uids);
    } catch (const AppError&) {
        if (readOnly_)
            return std::nullopt;
        throw;
    }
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
    // Called only for a date the user entered: it is written in the format
    // in force now. Dates that were only read and written back say nothing
    // of the format they were written in.
    if (dateFormatKept_)
        return;
    try {
        ctx_.store.SaveSetting(DateFormatKey, dateFormat_.toStdString());
        dateFormatKept_ = true;
    } catch (const AppError&) {
        // Tried again with the next date entered; until then the dates
        // read as they were written.
    }
}

void Form1::storeValue(const std::string& key, const std::string& value)
{
    storeValues({{key, value}});
}

void Form1::storeTaskList(const std::string& key, std::string value)
{
    std::string uids = uidsKey(key);
    std::optional<std::string> uidsValue;
    if (listUids_) {
        TaskListModel& rows = ListView1->rows();
        uidsValue.emplace();
        for (int i = 1; i <= rows.count(); ++i) {
            // A row added since the list was read gets its identity now and
            // keeps it for every later store.
            if (rows.uid(i).empty())
                rows.setUid(i, freshUid(ctx_.uidRandom));
            if (i > 1)
                *uidsValue += UidSeparator;
            *uidsValue += rows.uid(i);
        }
    } else {
        // A list that was never synced gets no UIDs from a command, and a
        // value out of step is left as it is; either must still be as it
        // was read, or the list is not written.
        uidsValue = intendedValue(uids);
    }
    std::optional<std::string> repeats = shownRepeats(key);
    Values values;
    values.emplace_back(key, std::move(value));
    values.emplace_back(std::move(uids), std::move(uidsValue));
    values.emplace_back(repeatsKey(key), std::move(repeats));
    storeValues(std::move(values));
}

// The values are moved, not copied, on their way to the store and into
// what the window knows: a full category is megabytes.
void Form1::storeValues(Values values)
{
    if (readOnly_)
        return;
    const bool unchanged = std::all_of(values.begin(), values.end(), [&](const auto& v) {
        const auto known = known_.find(v.first);
        return known != known_.end() && known->second == v.second && !pending_.count(v.first);
    });
    if (unchanged)
        return;  // nothing changed, and nothing another program wrote is replaced
    std::vector<SettingChange> changes;
    // The value the window knows is lent to the check, not copied, and
    // given back when nothing was stored.
    std::vector<bool> lent;
    const auto giveBackKnown = [&] {
        for (std::size_t i = 0; i < lent.size(); ++i)
            if (lent[i]) {
                known_[changes[i].key] = std::move(changes[i].expected);
                lent[i] = false;
            }
    };
    const auto takeBack = [&] {
        giveBackKnown();
        for (std::size_t i = 0; i < changes.size(); ++i)
            values[i].second = std::move(changes[i].value);
    };
    try {
        // Only values the window read are guarded; the task types are
        // simply the editor's list. A key of a group that the window did
        // not read is taken as it is now, so the group is still one write.
        if (values.size() == 1 && values.front().second && !known_.count(values.front().first)) {
            ctx_.store.SaveSetting(values.front().first, *values.front().second);
            pending_.erase(values.front().first);
            changedForSync();
        } else {
            changes.reserve(values.size());
            for (auto& [key, value] : values) {
                const auto known = known_.find(key);
                changes.push_back(
                    {key, known != known_.end() ? std::move(known->second) : ctx_.store.read(key), std::move(value)});
                lent.push_back(known != known_.end());
            }
            const bool stored = ctx_.store.SaveSettingsIf(changes);
            for (const SettingChange& change : changes)
                pending_.erase(change.key);
            std::erase_if(pendingTogether_, [this](const std::vector<std::string>& keys) {
                return std::none_of(keys.begin(), keys.end(), [this](const std::string& key) { return pending_.count(key) > 0; });
            });
            if (stored) {
                for (SettingChange& change : changes)
                    if (const auto known = known_.find(change.key); known != known_.end())
                        known->second = std::move(change.value);
                changedForSync();
            } else {
                takeBack();
                storedElsewhere(values);
            }
        }
    } catch (const AppError& e) {
        if (e.code() != ErrorCode::StoreUnavailable && e.code() != ErrorCode::StoreFailure) {
            giveBackKnown();
            throw;
        }
        // The rows are on the screen already; dropping them here would lose
        // the user's change without a word.
        takeBack();
        // Keys written together wait together: a task moved to another
        // list must never land in one store without leaving the other.
        std::vector<std::string> together;
        for (auto& [key, value] : values) {
            pending_[key] = std::move(value);
            together.push_back(key);
        }
        if (together.size() > 1)
            pendingTogether_.push_back(std::move(together));
        showPending(QString::fromUtf8(e.what()));
        return;
    }
    if (pending_.empty()) {
        retryTimer_->stop();
        pendingTold_ = false;
    }
    updateTitle();
}

void Form1::storedElsewhere(const Values& values)
{
    // Another program changed the value, or a value written with it, since
    // it was read. Nothing is overwritten: the window shows what is stored
    // now, and what the user changed goes to the scratch pad so it can be
    // made again.
    ++conflicts_;
    const std::string& key = values.front().first;
    const std::string ours = values.front().second.value_or(std::string());
    const auto known = known_.find(key);
    const std::string before = known != known_.end() ? known->second.value_or(std::string()) : std::string();
    std::string theirs;
    for (const auto& [written, value] : values) {
        try {
            const std::optional<std::string> now = readKnown(written);
            if (written == key)
                theirs = now.value_or(std::string());
        } catch (const AppError&) {
            known_.erase(written);
        }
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
        Text1->holdRescued(tr("Not stored, because another program changed the same list:\n") + lost);
    ctx_.prompts.message(ProductName,
        tr("%1 changed by another program while Brindlemark showed them. They are shown as they are "
                       "stored now, and nothing was overwritten.%2")
            .arg(what, lost.isEmpty() ? QString()
                                      : tr("\n\nWhat you changed is in the scratch pad, so you can make "
                                                       "the change again. It stays there until you clear it.")));
}

void Form1::showPending(const QString& reason)
{
    pendingReason_ = reason;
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

std::vector<Form1::Values> Form1::pendingGroups() const
{
    // A task list, its UIDs and its Repeats wait together and are stored
    // together.
    std::vector<Values> groups;
    for (const auto& [key, value] : pending_) {
        if (const auto list = categoryKeyOfUids(key); list && pending_.count(*list))
            continue;
        if (const auto list = categoryKeyOfRepeats(key); list && pending_.count(*list))
            continue;
        Values group{{key, value}};
        if (const auto uids = pending_.find(uidsKey(key)); uids != pending_.end())
            group.emplace_back(uids->first, uids->second);
        if (const auto repeats = pending_.find(repeatsKey(key)); repeats != pending_.end())
            group.emplace_back(repeats->first, repeats->second);
        groups.push_back(std::move(group));
    }
    // Groups holding keys that were written together are one group again.
    for (const std::vector<std::string>& keys : pendingTogether_) {
        Values merged;
        std::erase_if(groups, [&](Values& group) {
            const bool joins = std::any_of(group.begin(), group.end(), [&](const auto& value) {
                return std::find(keys.begin(), keys.end(), value.first) != keys.end();
            });
            if (joins)
                std::move(group.begin(), group.end(), std::back_inserter(merged));
            return joins;
        });
        if (!merged.empty())
            groups.push_back(std::move(merged));
    }
    return groups;
}

void Form1::retryPending()
{
    for (Values& group : pendingGroups()) {
        try {
            storeValues(std::move(group));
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
        tr("%1 change(s) could not be stored yet: %2\n\n"
                       "If you quit now, they are lost. Wait, and Brindlemark keeps trying.")
            .arg(pendingGroups().size())
            .arg(pendingReason_),
        tr("Wait"), tr("Quit"));
    return !wait;
}
