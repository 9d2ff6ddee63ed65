/*
 * Turns settings-store values into categories with their tasks. readStoredCategories takes the
 * stored tree, or the three top-level categories of defaultTree when none is stored. For each node
 * it reads that node's task list through readStoredTasks, its UIDs, and its Repeats value through
 * setRules. A record's fields fill the fixed TaskRecord slots in order, and any fields past those
 * slots are kept in extraFields.
 */
#include "exchange/StoredTasks.h"

#include <map>

#include "core/TaskRepeats.h"
#include "core/TaskUids.h"

namespace brindlemark {

std::vector<NodeRecord> defaultTree()
{
    return {{"Work", rootKey(1), ""}, {"Home", rootKey(2), ""}, {"Other", rootKey(3), ""}};
}

std::vector<StoredTask> readStoredTasks(std::string_view value)
{
    std::vector<StoredTask> tasks;
    for (const std::string_view record : splitTaskRecordViews(value)) {
        if (record.empty())
            continue;
        StoredTask task;
        const std::vector<std::string_view> fields = splitTaskFieldViews(record);
        // A record with fewer fields than the TaskRecord has slots leaves the remaining slots as
        // they were default-constructed.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i < task.record.size())
                task.record[i] = fields[i];
            else
                task.extraFields.emplace_back(fields[i]);
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

void setRules(std::vector<StoredTask>& tasks, const std::optional<std::string>& repeats)
{
    // When there is no Repeats value, or repeatsInStep returns nothing, every rule stays nullopt,
    // meaning unknown rather than not repeating.
    const auto rules = repeats ? repeatsInStep(*repeats, tasks.size()) : std::nullopt;
    if (!rules)
        return;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        tasks[i].rule = (*rules)[i];
}

std::vector<StoredCategory> readStoredCategories(const SettingsStore& store)
{
    const std::optional<std::string> tree = store.read(TreeNodesKey);
    const std::vector<NodeRecord> nodes = tree ? readTreeNodes(*tree).nodes : defaultTree();

    std::vector<StoredCategory> categories;
    std::map<std::string, std::size_t> byKey;
    for (const NodeRecord& node : nodes) {
        StoredCategory category{node, {}, {}, {}};
        // readTreeNodes puts every parent before its children.
        if (const auto parent = byKey.find(node.parentKey); !node.parentKey.empty() && parent != byKey.end())
            category.path = categories[parent->second].path;
        category.path.push_back(node);
        // A node with no stored list reads as an empty string, which gives no tasks.
        category.tasks = readStoredTasks(store.read(node.key).value_or(""));
        if (const auto uids = store.read(uidsKey(node.key)))
            category.uids = uidsInStep(*uids, category.tasks.size());
        setRules(category.tasks, store.read(repeatsKey(node.key)));
        // The node is entered only after its own path is built, so a parent key not yet seen gives
        // a path of this node alone. A duplicate key overwrites the entry, so later children
        // attach to the last node with that key.
        byKey[node.key] = categories.size();
        categories.push_back(std::move(category));
    }
    return categories;
}

}  // namespace brindlemark
