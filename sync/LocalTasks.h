#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/SettingsStore.h"
#include "exchange/CategoryPlan.h"
#include "exchange/StoredTasks.h"
#include "sync/SyncState.h"

namespace brindlemark {

// The category a task from another client, which names none, goes to.
inline constexpr const char* InboxCategoryName = "Inbox";
// What a server's task gets after its text, marking the second row of a
// task changed differently on both sides.
inline constexpr const char* ConflictMark = "(conflict)";
// Stands for a stored separator in a text that arrives from the server.
inline constexpr const char* SeparatorStandIn = "\xEF\xBF\xBD";

// A hash of a task as stored here: its fields and its category, key and
// name at every level. Equal hashes mean the same task in the same place.
std::string taskHash(const std::vector<NodeRecord>& path, const StoredTask& task);

// One category as sync found it in the store.
struct LocalCategory {
    std::vector<NodeRecord> path;           // the top-level category first
    std::optional<std::string> listValue;   // the stored task list
    std::optional<std::string> uidsValue;   // the stored UIDs
    std::optional<std::string> repeatsValue;  // the stored Repeats
    std::vector<StoredTask> tasks;
    std::vector<std::string> uids;          // one per task
    bool uidsMade = false;                  // the stored UIDs did not fit: some were made now
};

// Every task the window shows, with its UID.
struct LocalTasks {
    TargetTree tree;
    std::optional<std::string> treeValue;  // as stored
    std::vector<LocalCategory> categories; // in the tree's order, as in CategoryPlan
    std::map<std::string, std::pair<std::size_t, std::size_t>> byUid;  // category, row
    // Records of the stored tree that cannot be read. Their tasks would
    // look deleted here, so nothing is synced while there are any.
    std::vector<std::string> treeProblems;
    // UIDs the last sync knew that no row holds now, while some row's UID
    // could not be told from a stored UIDs value out of step: any of them
    // may be that row, so none is taken for deleted here.
    std::set<std::string> unsure;

    std::optional<std::string> hashOf(const std::string& uid) const;
};

// Reads the tree and the task lists of its categories. Rows without a
// fitting UID get the UID of a task the last sync knew and that no row
// has any more, where the content is the same, else a fresh one, so a list
// stored without its UIDs does not come back from the server twice.
LocalTasks readLocalTasks(const SettingsStore& store, const SyncState& state,
    const std::function<std::string()>& newUid);

// The number of tasks changed or deleted here since the last sync.
int changesWaiting(const LocalTasks& local, const SyncState& state);

// Takes a server's task as the store can keep it: stored separators in its
// texts and category names replaced by the stand-in. True when any was.
bool replaceSeparators(IncomingTask& task);

// The path of a server's task with the category it would land in here.
IncomingPath landingPath(const IncomingPath& path);

// The changes sync makes to the tasks here, collected on copies and
// written together: lists, their UIDs, new categories, the date format.
class LocalEdit {
public:
    explicit LocalEdit(const LocalTasks& local);

    // Plans the categories these paths need before any task lands, so
    // that categories made here follow the order of their keys, which is
    // the order another Brindlemark made them in.
    void prepare(std::vector<IncomingPath> paths);

    void remove(const std::string& uid);
    // The server's task in place of the one with its UID, or, in another
    // category or new, at the end of its category. False when the category
    // has no room left.
    bool take(const std::string& uid, const IncomingPath& path, const StoredTask& task);
    // The server's version as a row of its own below ours, marked, with a
    // fresh UID, which is returned.
    std::string addConflict(const std::string& uid, const StoredTask& theirs, const std::string& newUid);

    // Gives new categories their keys and returns the changes, each
    // expecting the value read. Nothing to write gives an empty list.
    std::vector<SettingChange> finish(const SettingsStore& store, const std::string& dateFormat);

    // Where a UID's task is and what it holds, after finish().
    std::optional<std::pair<std::vector<NodeRecord>, StoredTask>> find(const std::string& uid) const;

private:
    struct Working {
        std::vector<StoredTask> tasks;
        std::vector<std::string> uids;
        bool changed = false;
    };
    std::optional<std::pair<std::size_t, std::size_t>> locate(const std::string& uid) const;
    // Where each row of a list from `from` on now is, after rows before
    // it came or went.
    void placeFrom(std::size_t category, std::size_t from);
    std::vector<NodeRecord> pathOf(std::size_t category) const;

    const LocalTasks& local_;
    CategoryPlan plan_;
    std::vector<Working> working_;  // by the plan's index
    // Where each UID's row is in working_: a collection's worth of tasks
    // are taken one by one, and each must be found at once.
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> at_;
    bool dueDateTaken_ = false;
    std::map<std::string, std::pair<std::size_t, std::size_t>> index_;  // by UID, made by finish()
};

// The path a plan gives a category, with the keys it has so far.
std::vector<NodeRecord> plannedPath(const CategoryPlan& plan, int index);

}  // namespace brindlemark
