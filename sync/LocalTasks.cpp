/*
 * Reads the stored task lists into LocalTasks, gives every row a UID, and applies a sync round's
 * server changes to a working copy that becomes setting changes. readLocalTasks settles UIDs in
 * three passes: stored ones that fit their rows, then sync-state orphans matched by task hash or
 * named in an out-of-step UIDs value, then fresh ones. LocalEdit copies the lists into working_
 * and keeps at_ mapping each UID to its category and row, re-placing the rows after every insert
 * or erase. finish turns changed lists into SettingChanges and fills index_, which find reads.
 */
#include "sync/LocalTasks.h"

#include <QCryptographicHash>
#include <algorithm>
#include <limits>
#include <set>

#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"

namespace brindlemark {

namespace {

void replaceAll(std::string& text, std::string_view what, std::string_view with, bool& replaced)
{
    // The search resumes after the inserted text, so a replacement that holds what is not scanned
    // again; replaced only ever turns true.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
        replaced = true;
    }
}

void replaceTaskSeparators(std::string& text, bool& replaced)
{
    replaceAll(text, FieldSeparator, SeparatorStandIn, replaced);
    replaceAll(text, RecordSeparator, SeparatorStandIn, replaced);
}

std::string listValueOf(const std::vector<StoredTask>& tasks)
{
    std::string value;
    // Records are appended one after another; no tasks give an empty string.
    for (const StoredTask& task : tasks)
        appendTaskRecord(value, task.record, task.extraFields);
    return value;
}

// The Repeats of a list sync rewrote: every row's rule where one repeats
// or every rule is known, else the stored value as it was.
std::optional<std::string> repeatsValueOf(const std::vector<StoredTask>& tasks, const std::optional<std::string>& stored)
{
    std::vector<std::string> rules;
    bool any = false;
    bool all = true;
    for (const StoredTask& task : tasks) {
        // An unset rule joins as "" but makes all false.
        rules.push_back(task.rule.value_or(std::string()));
        any = any || !rules.back().empty();
        all = all && task.rule.has_value();
    }
    // Rules unset and "FREQ=DAILY" give a joined value with an empty first entry; all rules unset
    // keep the stored value; all known and empty rewrite a stored value but leave a missing one
    // missing.
    return any || (stored && all) ? std::optional(joinRepeats(rules)) : stored;
}

// The UIDs among `candidates` that a stored UIDs value names, in its
// order. A plain value is searched as text too: a UID holding ";" was
// stored unencoded once.
std::vector<std::pair<std::size_t, std::string>> namedOrphans(std::string_view value,
    const std::set<std::string>& candidates)
{
    std::vector<std::pair<std::size_t, std::string>> named;
    if (value.empty() || candidates.empty())
        return named;
    const std::vector<std::string> pieces = uidsOf(value);
    // A value not starting with UidSeparator is searched as plain text.
    const bool plain = value.front() != UidSeparator;
    for (const std::string& uid : candidates) {
        std::size_t at = std::string::npos;
        if (plain) {
            // A hit counts only between separators or the value's ends: "ab" in "xab;ab" is found
            // at 4, not 1.
            for (std::size_t p = value.find(uid); p != std::string::npos && at == std::string::npos; p = value.find(uid, p + 1)) {
                const std::size_t end = p + uid.size();
                if ((p == 0 || value[p - 1] == UidSeparator) && (end == value.size() || value[end] == UidSeparator))
                    at = p;
            }
        } else if (const auto found = std::find(pieces.begin(), pieces.end(), uid); found != pieces.end()) {
            // Here the position is a piece index, above a byte offset; within one value both order
            // the UIDs as the value does.
            at = static_cast<std::size_t>(found - pieces.begin());
        }
        if (at != std::string::npos)
            named.emplace_back(at, uid);
    }
    // Pairs sort by position first, giving the value's order.
    std::sort(named.begin(), named.end());
    return named;
}

}  // namespace

std::string taskHash(const std::vector<NodeRecord>& path, const StoredTask& task)
{
    // Unit and record separators cannot be typed into a task, so the
    // joined text reads one way only.
    std::string text;
    for (const NodeRecord& node : path)
        text += node.key + '\x1f' + node.text + '\x1e';
    text += '\x1d';
    for (const std::string& field : task.record)
        text += field + '\x1f';
    for (const std::string& field : task.extraFields)
        text += '\x1e' + field;
    // Only a rule counts, so a task that does not repeat keeps the hash it
    // had before rules were kept.
    if (task.rule && !task.rule->empty())
        text += '\x1c' + *task.rule;
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
    // The first 16 of SHA-256's 32 bytes, as 32 hex characters.
    return digest.left(16).toHex().toStdString();
}

std::optional<std::string> LocalTasks::hashOf(const std::string& uid) const
{
    const auto at = byUid.find(uid);
    // A UID no row holds has no hash.
    if (at == byUid.end())
        return std::nullopt;
    const LocalCategory& category = categories[at->second.first];
    return taskHash(category.path, category.tasks[at->second.second]);
}

LocalTasks readLocalTasks(const SettingsStore& store, const SyncState& state,
    const std::function<std::string()>& newUid)
{
    LocalTasks local;
    local.tree = readTargetTree(store);
    local.treeValue = store.read(TreeNodesKey);
    // Tree problems are kept only when a stored tree value exists.
    if (local.treeValue)
        local.treeProblems = readTreeNodes(*local.treeValue).problems;
    std::map<std::string, std::size_t> byKey;
    for (const NodeRecord& node : local.tree.nodes) {
        LocalCategory category;
        // readTreeNodes puts every parent before its children.
        if (const auto parent = byKey.find(node.parentKey); !node.parentKey.empty() && parent != byKey.end())
            category.path = local.categories[parent->second].path;
        category.path.push_back(node);
        category.listValue = store.read(node.key);
        category.uidsValue = store.read(uidsKey(node.key));
        // No stored list reads as an empty one.
        category.tasks = readStoredTasks(category.listValue.value_or(""));
        category.repeatsValue = store.read(repeatsKey(node.key));
        setRules(category.tasks, category.repeatsValue);
        // The index this category is about to take in categories.
        byKey[node.key] = local.categories.size();
        local.categories.push_back(std::move(category));
    }

    // UIDs that fit their rows first, so the rest can take over those
    // that no row holds any more.
    std::set<std::string> seen;
    for (LocalCategory& category : local.categories) {
        const auto uids = uidsInStep(category.uidsValue.value_or(""), category.tasks.size());
        // A value out of step with the rows gives every row an empty UID, settled below, and marks
        // the list's UIDs as made.
        category.uids = uids.value_or(std::vector<std::string>(category.tasks.size()));
        category.uidsMade = !uids;
        for (std::string& uid : category.uids) {
            // An empty or doubled UID names no row for sure.
            if (uid.empty() || !seen.insert(uid).second) {
                uid.clear();
                category.uidsMade = true;
            }
        }
    }
    // By the hash last agreed on and by the one being sent, whichever the
    // row holds.
    std::multimap<std::string, std::string> orphans;
    std::set<std::string> free;
    for (const auto& [uid, entry] : state.entries) {
        // State entries whose UID no row kept are free and may be taken over.
        if (seen.count(uid))
            continue;
        free.insert(uid);
        orphans.emplace(entry.hash, uid);
        if (entry.pending)
            orphans.emplace(*entry.pending, uid);
    }
    // Taking a UID removes every orphan entry for it, under its agreed and its pending hash, so no
    // second row can take it.
    const auto claim = [&](std::string& slot, const std::string& uid) {
        slot = uid;
        free.erase(uid);
        std::erase_if(orphans, [&](const auto& o) { return o.second == slot; });
    };
    bool unidentified = false;
    for (std::size_t c = 0; c < local.categories.size(); ++c) {
        LocalCategory& category = local.categories[c];
        std::vector<std::size_t> left;
        for (std::size_t r = 0; r < category.uids.size(); ++r) {
            if (!category.uids[r].empty())
                continue;
            // A row unchanged since the last agreement, or matching what is being sent, finds its
            // old UID by hash; of several under one hash, one is taken.
            const auto orphan = orphans.find(taskHash(category.path, category.tasks[r]));
            if (orphan != orphans.end())
                claim(category.uids[r], orphan->second);
            else
                left.push_back(r);
        }
        // A value out of step still names the UIDs its list held; a row
        // edited here keeps its own when as many are named as rows are left.
        const auto named = left.empty() ? std::vector<std::pair<std::size_t, std::string>>()
                                        : namedOrphans(category.uidsValue.value_or(""), free);
        // Only an exact count is trusted: two rows left and two free UIDs named take them in the
        // value's order, while two left and one named both get new UIDs.
        if (!left.empty() && named.size() == left.size()) {
            for (std::size_t i = 0; i < left.size(); ++i)
                claim(category.uids[left[i]], named[i].second);
            left.clear();
        }
        for (const std::size_t r : left)
            category.uids[r] = newUid();
        // A fresh UID in any category makes the round unsure.
        unidentified = unidentified || !left.empty();
        for (std::size_t r = 0; r < category.uids.size(); ++r)
            local.byUid[category.uids[r]] = {c, r};
    }
    // A row that got a fresh UID may be one of these, changed here: none of
    // them counts as deleted here, so none is deleted on the server.
    if (unidentified)
        local.unsure = std::move(free);
    return local;
}

int changesWaiting(const LocalTasks& local, const SyncState& state)
{
    int count = 0;
    for (std::size_t c = 0; c < local.categories.size(); ++c) {
        const LocalCategory& category = local.categories[c];
        for (std::size_t r = 0; r < category.tasks.size(); ++r) {
            const auto entry = state.entries.find(category.uids[r]);
            // Counted are rows whose UID the state lacks or whose hash differs, plus state entries
            // no row holds: one edited row and one deleted here give 2.
            if (entry == state.entries.end() || entry->second.hash != taskHash(category.path, category.tasks[r]))
                ++count;
        }
    }
    for (const auto& [uid, entry] : state.entries)
        if (!local.byUid.count(uid))
            ++count;
    return count;
}

bool replaceSeparators(IncomingTask& task)
{
    bool replaced = false;
    for (std::string& field : task.task.record)
        replaceTaskSeparators(field, replaced);
    for (std::string& field : task.task.extraFields)
        replaceTaskSeparators(field, replaced);
    for (IncomingLevel& level : task.path) {
        std::string name;
        for (const char c : level.name) {
            const bool separator = containsTreeSeparator(std::string_view(&c, 1));
            replaced = replaced || separator;
            name += separator ? std::string(SeparatorStandIn) : std::string(1, c);
        }
        level.name = std::move(name);
    }
    return replaced;
}

IncomingPath landingPath(const IncomingPath& path)
{
    // A task with no path lands in the inbox category, under an empty key.
    return path.empty() ? IncomingPath{IncomingLevel{{}, InboxCategoryName}} : path;
}

std::vector<NodeRecord> plannedPath(const CategoryPlan& plan, int index)
{
    std::vector<NodeRecord> path;
    // Walks from index up to the root, whose parent is negative, inserting at the front so the
    // root comes first; each node takes its parent's key as parentKey, the root an empty one.
    for (int i = index; i >= 0; i = plan.all()[static_cast<std::size_t>(i)].parent) {
        const PlannedCategory& category = plan.all()[static_cast<std::size_t>(i)];
        const int parent = category.parent;
        path.insert(path.begin(), NodeRecord{category.text, category.key,
                                      parent < 0 ? std::string() : plan.all()[static_cast<std::size_t>(parent)].key});
    }
    return path;
}

LocalEdit::LocalEdit(const LocalTasks& local) : local_(local), plan_(local.tree)
{
    for (const LocalCategory& category : local.categories) {
        // working_ starts in the order of local.categories, so an index below their count names
        // the same category in both, as finish relies on.
        working_.push_back(Working{category.tasks, category.uids, false});
        placeFrom(working_.size() - 1, 0);
    }
}

void LocalEdit::placeFrom(std::size_t category, std::size_t from)
{
    const std::vector<std::string>& uids = working_[category].uids;
    // Every row from `from` on is mapped again, since an insert or erase before them shifted their
    // indices.
    for (std::size_t r = from; r < uids.size(); ++r)
        at_.insert_or_assign(uids[r], std::pair{category, r});
}

std::optional<std::pair<std::size_t, std::size_t>> LocalEdit::locate(const std::string& uid) const
{
    const auto at = at_.find(uid);
    if (at == at_.end())
        return std::nullopt;
    return at->second;
}

void LocalEdit::prepare(std::vector<IncomingPath> paths)
{
    auto order = [](const IncomingPath& path) {
        std::vector<long long> ids;
        for (const IncomingLevel& level : path)
            ids.push_back(keyId(level.key).value_or(std::numeric_limits<long long>::max()));
        return ids;
    };
    std::stable_sort(paths.begin(), paths.end(),
        [&](const IncomingPath& a, const IncomingPath& b) { return order(a) < order(b); });
    for (const IncomingPath& path : paths) {
        const auto index = static_cast<std::size_t>(plan_.find(landingPath(path)));
        // working_ grows to cover each index plan_.find gives, the new lists empty.
        if (working_.size() <= index)
            working_.resize(index + 1);
    }
}

void LocalEdit::remove(const std::string& uid)
{
    if (const auto at = locate(uid)) {
        Working& list = working_[at->first];
        // Erasing row 1 of 3 moves row 2 to 1, so at_ is corrected from the erased row on.
        list.tasks.erase(list.tasks.begin() + static_cast<std::ptrdiff_t>(at->second));
        list.uids.erase(list.uids.begin() + static_cast<std::ptrdiff_t>(at->second));
        list.changed = true;
        at_.erase(uid);
        placeFrom(at->first, at->second);
    }
}

bool LocalEdit::take(const std::string& uid, const IncomingPath& path, const StoredTask& task)
{
    const auto target = static_cast<std::size_t>(plan_.find(landingPath(path)));
    if (working_.size() <= target)
        working_.resize(target + 1);
    const auto at = locate(uid);
    // The server's object says whether the task repeats: without RRULE it does not.
    StoredTask taken = task;
    // An unset rule becomes "", a known rule that does not repeat.
    taken.rule = task.rule.value_or(std::string());
    // Already in the target list: replaced in place, keeping its position.
    if (at && at->first == target) {
        working_[target].tasks[at->second] = std::move(taken);
    } else {
        // The limit is checked before removal, so a full target returns false and leaves the task
        // where it was.
        if (working_[target].tasks.size() >= static_cast<std::size_t>(MaxTasksPerCategory))
            return false;
        if (at)
            remove(uid);
        working_[target].tasks.push_back(std::move(taken));
        working_[target].uids.push_back(uid);
        at_.insert_or_assign(uid, std::pair{target, working_[target].uids.size() - 1});
    }
    working_[target].changed = true;
    // Remembers whether any taken task carries a due date, for finish.
    dueDateTaken_ = dueDateTaken_ || !task.record[FieldDueDate].empty();
    return true;
}

std::string LocalEdit::addConflict(const std::string& uid, const StoredTask& theirs, const std::string& newUid)
{
    const auto at = locate(uid);
    // Without a local row there is no conflict copy, and an empty UID comes back.
    if (!at)
        return {};
    StoredTask marked = theirs;
    marked.rule = theirs.rule.value_or(std::string());
    std::string& text = marked.record[FieldTask];
    // The mark goes at the end of the text, after a space unless the text is empty.
    text += text.empty() ? ConflictMark : std::string(" ") + ConflictMark;
    Working& list = working_[at->first];
    const auto after = static_cast<std::ptrdiff_t>(at->second + 1);
    // The server's version goes right below the local row; the rows after it shift down one, so
    // they are re-placed.
    list.tasks.insert(list.tasks.begin() + after, marked);
    list.uids.insert(list.uids.begin() + after, newUid);
    list.changed = true;
    placeFrom(at->first, at->second + 1);
    dueDateTaken_ = dueDateTaken_ || !marked.record[FieldDueDate].empty();
    return newUid;
}

std::vector<SettingChange> LocalEdit::finish(const SettingsStore& store, const std::string& dateFormat)
{
    std::vector<SettingChange> changes;
    if (plan_.newCount() > 0) {
        // New categories get keys only here, from the tree's next node id, and the tree value is
        // rewritten once.
        plan_.giveKeys(store, local_.tree.nextNodeId);
        changes.push_back({TreeNodesKey, local_.treeValue, plan_.treeValue(local_.tree)});
    }
    for (std::size_t c = 0; c < working_.size(); ++c) {
        const Working& list = working_[c];
        const std::string& key = plan_.all()[c].key;
        if (c < local_.categories.size()) {
            const LocalCategory& before = local_.categories[c];
            // An existing list is written only when changed or when its UIDs were made while
            // reading.
            if (!list.changed && !before.uidsMade)
                continue;
            // A list whose UIDs are only made now is written as it was
            // read, so the UIDs cannot land on a list changed meanwhile.
            changes.push_back({key, before.listValue, list.changed ? listValueOf(list.tasks) : before.listValue});
            changes.push_back({uidsKey(key), before.uidsValue, joinUids(list.uids)});
            if (list.changed)
                changes.push_back({repeatsKey(key), before.repeatsValue, repeatsValueOf(list.tasks, before.repeatsValue)});
        } else if (list.changed) {
            // A new category's before values are read from the store now, as no category read at
            // the start holds them.
            changes.push_back({key, store.read(key), listValueOf(list.tasks)});
            changes.push_back({uidsKey(key), store.read(uidsKey(key)), joinUids(list.uids)});
            const std::optional<std::string> repeats = store.read(repeatsKey(key));
            changes.push_back({repeatsKey(key), repeats, repeatsValueOf(list.tasks, repeats)});
        }
    }
    // index_ is filled after every edit, so find sees the final positions.
    for (std::size_t c = 0; c < working_.size(); ++c)
        for (std::size_t r = 0; r < working_[c].uids.size(); ++r)
            index_[working_[c].uids[r]] = {c, r};
    // As the window does at the first due date it stores: the dates keep
    // reading as the days they were written for.
    if (dueDateTaken_ && !dateFormat.empty() && !store.read(DateFormatKey))
        changes.push_back({DateFormatKey, std::nullopt, dateFormat});
    return changes;
}

std::vector<NodeRecord> LocalEdit::pathOf(std::size_t category) const
{
    return plannedPath(plan_, static_cast<int>(category));
}

std::optional<std::pair<std::vector<NodeRecord>, StoredTask>> LocalEdit::find(const std::string& uid) const
{
    const auto at = index_.find(uid);
    // Only UIDs placed by finish are found.
    if (at == index_.end())
        return std::nullopt;
    const auto [c, r] = at->second;
    return std::pair{pathOf(c), working_[c].tasks[r]};
}

}  // namespace brindlemark
