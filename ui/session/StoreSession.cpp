#include "ui/session/StoreSession.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <iterator>

// Header only: the hash is inlined where it is used.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/AppError.h"
#include "core/StoreRules.h"
#include "core/StringSplit.h"
#include "core/TaskListFormat.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "core/Utf8.h"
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

StoreSession::Keys keysOf(const StoreSession::Values& values)
{
    StoreSession::Keys keys;
    for (const auto& value : values)
        keys.push_back(value.first);
    return keys;
}

}  // namespace

StoreSession::StoreSession(SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store), retryTimer_(new QTimer(this))
{
    retryTimer_->setObjectName(QStringLiteral("retryTimer"));
    connect(retryTimer_, &QTimer::timeout, this, &StoreSession::retryPending);
}

std::optional<std::string> StoreSession::checkWritable()
{
    std::optional<std::string> problem = store_.writeProblem();
    readOnly_ = problem.has_value();
    return problem;
}

std::size_t StoreSession::hashOf(const std::optional<std::string>& value)
{
    // An absent key and an empty value must not look alike.
    return value ? XXH3_64bits(value->data(), value->size()) ^ 0x9e3779b97f4a7c15ULL : 0;
}

std::optional<std::string> StoreSession::read(const std::string& key)
{
    return readKnown(key);
}

std::optional<std::string> StoreSession::readKnown(const std::string& key)
{
    const auto known = known_.find(key);
    if (freshKeys_.erase(key) && known != known_.end())
        return known->second;
    freshKeys_.clear();
    std::optional<std::string> value = store_.read(key);
    known_[key] = value;
    return value;
}

StoreSession::ListText StoreSession::readTaskList(const std::string& key)
{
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
    if (!isText && notTextTold_.insert(key).second) {
        // Shown as text the value would be written back changed: the bytes
        // are kept first, exactly as they are.
        const std::optional<std::string> kept = readOnly_ ? std::nullopt : keepUnreadableValue(store_, key, *value);
        emit notText(key, kept);
    }
    return {std::move(value).value_or(std::string()), isText};
}

std::optional<std::string> StoreSession::readTaskUids(const std::string& key)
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

std::optional<std::string> StoreSession::readTaskRepeats(const std::string& key)
{
    const std::string repeats = repeatsKey(key);
    if (const auto waiting = pending_.find(repeats); waiting != pending_.end())
        return waiting->second;
    return readKnown(repeats);
}

StoreSession::Outcome StoreSession::storeTaskList(const std::string& key, std::string value,
    std::optional<std::string> uidsInStep, std::optional<std::string> repeats)
{
    std::string uids = uidsKey(key);
    // A list that was never synced gets no UIDs from a command, and a value
    // out of step is left as it is; either must still be as it was read, or
    // the list is not written.
    std::optional<std::string> uidsValue = uidsInStep ? std::move(uidsInStep) : intendedValue(uids);
    Values values;
    values.emplace_back(key, std::move(value));
    values.emplace_back(std::move(uids), std::move(uidsValue));
    values.emplace_back(repeatsKey(key), std::move(repeats));
    return store(std::move(values));
}

// The values are moved, not copied, on their way to the store and into
// what the window knows: a full category is megabytes.
StoreSession::Outcome StoreSession::store(Values values)
{
    if (readOnly_)
        return Outcome::ReadOnly;
    const bool unchanged = std::all_of(values.begin(), values.end(), [&](const auto& v) {
        const auto known = known_.find(v.first);
        return known != known_.end() && known->second == v.second && !pending_.count(v.first);
    });
    if (unchanged)
        return Outcome::Unchanged;  // nothing changed, and nothing another program wrote is replaced
    const Keys keys = keysOf(values);
    Outcome outcome = Outcome::Stored;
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
            store_.SaveSetting(values.front().first, *values.front().second);
            pending_.erase(values.front().first);
        } else {
            changes.reserve(values.size());
            for (auto& [key, value] : values) {
                const auto known = known_.find(key);
                changes.push_back(
                    {key, known != known_.end() ? std::move(known->second) : store_.read(key), std::move(value)});
                lent.push_back(known != known_.end());
            }
            const bool stored = store_.SaveSettingsIf(changes);
            for (const SettingChange& change : changes)
                pending_.erase(change.key);
            forgetStoredGroups();
            if (stored) {
                for (SettingChange& change : changes)
                    if (const auto known = known_.find(change.key); known != known_.end())
                        known->second = std::move(change.value);
            } else {
                takeBack();
                storedElsewhere(values);
                outcome = Outcome::Conflict;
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
        // Keys written together wait together, and are tried again as one
        // write.
        for (auto& [key, value] : values)
            pending_[key] = std::move(value);
        if (values.size() > 1 && std::find(pendingTogether_.begin(), pendingTogether_.end(), keys) == pendingTogether_.end())
            pendingTogether_.push_back(keys);
        if (!retryTimer_->isActive())
            retryTimer_->start(RetryIntervalMs);
        pendingReason_ = QString::fromUtf8(e.what());
        emit keptPending(pendingReason_, !std::exchange(pendingTold_, true));
        return Outcome::Pending;
    }
    settle();
    emit changed(keys);
    return outcome;
}

void StoreSession::storedElsewhere(const Values& values)
{
    // Another program changed the value, or a value written with it, since
    // it was read. Nothing is overwritten: the window shows what is stored
    // now, and says what the user changed so it can be made again.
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
    const QString lost = key == TreeNodesKey
        ? recordsMissingFrom(ours, before, theirs, std::string(TreeRecordSeparator),
              [](const std::string& record) {
                  auto fields = splitAll(record, TreeFieldSeparator);
                  fields.resize(std::min<std::size_t>(fields.size(), 1));
                  return fields;
              })
        : recordsMissingFrom(ours, before, theirs, std::string(RecordSeparator),
              [](const std::string& record) { return splitTaskFields(record); });
    emit conflict(keysOf(values), lost);
}

std::optional<std::string> StoreSession::intendedValue(const std::string& key)
{
    std::optional<std::string> value;
    withIntendedValue(key, [&](const std::optional<std::string>& intended) { value = intended; });
    return value;
}

void StoreSession::withIntendedValue(
    const std::string& key, const std::function<void(const std::optional<std::string>&)>& use)
{
    if (const auto waiting = pending_.find(key); waiting != pending_.end())
        return use(waiting->second);
    if (const auto known = known_.find(key); known != known_.end())
        return use(known->second);
    use(store_.read(key));
}

std::optional<std::string> StoreSession::guardedValue(const std::string& key)
{
    return known_.count(key) || pending_.count(key) ? intendedValue(key) : readKnown(key);
}

const std::optional<std::string>* StoreSession::waiting(const std::string& key) const
{
    const auto found = pending_.find(key);
    return found != pending_.end() ? &found->second : nullptr;
}

bool StoreSession::putBack(std::vector<StepValue>& values)
{
    // What this window last wrote is what the store holds, unless another
    // program wrote since; the conditional write below tells. A change that
    // still waits for the store is the window's own, and is what the step
    // expects.
    std::vector<SettingChange> changes;
    bool waits = false;
    for (const StepValue& v : values) {
        std::optional<std::string> current;
        const auto known = known_.find(v.key);
        if (const auto waiting = pending_.find(v.key); waiting != pending_.end()) {
            if (hashOf(waiting->second) != v.storedHash)
                break;
            current = waiting->second;
            waits = true;
        } else if (known != known_.end() && hashOf(known->second) == v.storedHash) {
            current = known->second;
        } else {
            current = store_.read(v.key);
            if (hashOf(current) != v.storedHash)
                break;
            known_[v.key] = current;
        }
        changes.push_back({v.key, std::move(current), v.putBack});
    }
    const auto forget = [&] {
        for (const StepValue& v : values)
            if (!pending_.count(v.key))
                known_.erase(v.key);
    };
    if (changes.size() != values.size()) {
        forget();
        return false;
    }
    // Every key of the step goes back together, or none does.
    bool stored = false;
    if (!waits) {
        try {
            stored = store_.SaveSettingsIf(changes);
        } catch (const AppError& e) {
            if (e.code() != ErrorCode::StoreUnavailable && e.code() != ErrorCode::StoreFailure)
                throw;
            waits = true;  // the step waits, as any change the store refuses
        }
        if (!stored && !waits) {
            forget();
            return false;
        }
    }
    Keys keys;
    if (waits) {
        // The step's values wait in place of what waited; values that are
        // what the store holds already wait no more.
        Values back;
        for (const StepValue& v : values) {
            pending_.erase(v.key);
            if (!holdsAlready(v.key, v.putBack))
                back.emplace_back(v.key, v.putBack);
        }
        forgetStoredGroups();
        if (!back.empty() && store(std::move(back)) == Outcome::Conflict)
            return false;
        settle();
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        StepValue& v = values[i];
        if (stored) {
            known_[v.key] = v.putBack;
            pending_.erase(v.key);
            forgetStoredGroups();
            // Shown from what was just written, without reading it back.
            freshKeys_.insert(v.key);
        }
        v.storedHash = hashOf(v.putBack);
        v.putBack = std::move(changes[i].expected);
        keys.push_back(v.key);
    }
    emit changed(keys);
    return true;
}

bool StoreSession::holdsAlready(const std::string& key, const std::optional<std::string>& value)
{
    if (const auto known = known_.find(key); known != known_.end())
        return known->second == value;
    try {
        return readKnown(key) == value;
    } catch (const AppError&) {
        return false;  // written, or waiting, with the rest
    }
}

void StoreSession::settle()
{
    if (pending_.empty()) {
        retryTimer_->stop();
        pendingTold_ = false;
    }
}

void StoreSession::changedElsewhere(const Keys& keys)
{
    if (keys.empty()) {
        known_.clear();
        freshKeys_.clear();
    }
    for (const std::string& key : keys) {
        known_.erase(key);
        freshKeys_.erase(key);
    }
    emit changed(keys);
}

void StoreSession::wroteHere(std::vector<SettingChange>& written)
{
    Keys keys;
    for (SettingChange& change : written) {
        known_[change.key] = std::move(change.value);
        // Shown from what was just written, without reading it back.
        freshKeys_.insert(change.key);
        keys.push_back(change.key);
    }
    emit changed(keys);
}

void StoreSession::forgetStoredGroups()
{
    std::erase_if(pendingTogether_, [this](const Keys& keys) {
        return std::none_of(keys.begin(), keys.end(), [this](const std::string& key) { return pending_.count(key) > 0; });
    });
}

std::vector<StoreSession::Values> StoreSession::pendingGroups() const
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
    for (const Keys& keys : pendingTogether_) {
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

void StoreSession::retryPending()
{
    for (Values& group : pendingGroups()) {
        try {
            store(std::move(group));
        } catch (const AppError&) {
            // Kept pending: a store that fails now may take it later.
        }
    }
}
