/*
 * Derives backup keys and keeps unreadable values under the first one that is free, picks category
 * keys no stored task list uses, and gathers due dates from every stored task list.
 */
#include "core/StoreRules.h"

#include "core/AppError.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"

namespace brindlemark {

std::string backupKey(const std::string& key, int n)
{
    const std::string base = key + " Backup";
    // For example, n = 1 gives "Tree Nodes Backup" and n = 2 gives "Tree Nodes Backup 2".
    return n == 1 ? base : base + " " + std::to_string(n);
}

std::string treeBackupKey(int n)
{
    return backupKey(TreeNodesKey, n);
}

std::optional<std::string> keepUnreadableTree(SettingsStore& store, const std::string& value)
{
    return keepUnreadableValue(store, TreeNodesKey, value);
}

std::optional<std::string> keepUnreadableValue(SettingsStore& store, const std::string& original, const std::string& value)
{
    try {
        // Keys holding other values are skipped. The loop stops at the first key already holding
        // this value, or at the first absent key, which is then written.
        for (int n = 1;; ++n) {
            const std::string key = backupKey(original, n);
            const std::optional<std::string> kept = store.read(key);
            if (kept == value)
                return key;
            if (!kept) {
                store.SaveSetting(key, value);
                return key;
            }
        }
    } catch (const AppError&) {
        // Any AppError from a read or the save ends here.
        return std::nullopt;
    }
}

std::string unusedCategoryKey(const SettingsStore& store, Int16& nextNodeId,
    const std::function<std::string(int id)>& keyFor)
{
    // nextNodeId is left at the returned id, so the caller's counter moves past it.
    while (store.read(keyFor(nextNodeId)).has_value())
        nextNodeId.increment();
    return keyFor(nextNodeId);
}

std::vector<std::string> storedDueDates(const SettingsStore& store)
{
    std::vector<std::string> dates;
    for (const std::string& key : store.keys()) {
        if (!isCategoryListKey(key))
            continue;
        const std::optional<std::string> value = store.read(key);
        if (!value)
            continue;
        for (const std::string_view record : splitTaskRecordViews(*value)) {
            const std::vector<std::string_view> fields = splitTaskFieldViews(record);
            // Records with too few fields or an empty due date add nothing.
            if (fields.size() > FieldDueDate && !fields[FieldDueDate].empty())
                dates.emplace_back(fields[FieldDueDate]);
        }
    }
    return dates;
}

}  // namespace brindlemark
