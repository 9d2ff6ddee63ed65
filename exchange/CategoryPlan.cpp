/*
 * Works out which category each incoming task goes to and which categories an import adds.
 * readTargetTree gives the starting tree; CategoryPlan is built from it, find runs for every
 * incoming path, giveKeys runs once all paths are known, and treeValue comes last, as it needs the
 * new keys. The first storedCount_ entries of all_ are the stored categories; new ones follow in
 * the order first met, each after its parent.
 */
#include "exchange/CategoryPlan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/Int16.h"
#include "core/StoreRules.h"
#include "exchange/StoredTasks.h"

namespace brindlemark {

namespace {

std::string keyFor(long long level, int id)
{
    return level <= 1 ? rootKey(id) : sublistKey(static_cast<int>(level), id);
}

}  // namespace

TargetTree readTargetTree(const SettingsStore& store)
{
    TargetTree tree;
    const std::optional<std::string> stored = store.read(TreeNodesKey);
    if (stored) {
        const TreeLoad load = readTreeNodes(*stored);
        tree.nodes = load.nodes;
        tree.nextNodeId = load.nextNodeId;
        tree.value = *stored;
        tree.stored = true;
        tree.storedValue = stored;
        // Ending the value with a record separator lets treeValue append records straight after
        // it; an empty stored value stays empty.
        if (!tree.value.empty() && !tree.value.ends_with(TreeRecordSeparator))
            tree.value += TreeRecordSeparator;
        return tree;
    }
    // Until it is stored the window shows the default tree; only tasks
    // stored under it make it more than a first start's suggestion.
    const std::vector<NodeRecord> defaults = defaultTree();
    if (std::any_of(defaults.begin(), defaults.end(), [&](const NodeRecord& n) { return store.read(n.key).has_value(); })) {
        tree.nodes = defaults;
        tree.value = writeTreeNodes(defaults);
        tree.nextNodeId = static_cast<int>(defaults.size()) + 1;
    }
    return tree;
}

CategoryPlan::CategoryPlan(const TargetTree& tree)
{
    std::map<std::string, int> byKey;
    for (const NodeRecord& node : tree.nodes) {
        PlannedCategory category{node.text, node.key, -1, true, {}, keyLevel(node.key)};
        // Only a parent met earlier in the list is found, so a record whose parent comes later or
        // is absent becomes top-level. With duplicate keys, byKey follows the last one while the
        // try_emplace maps keep the first.
        if (const auto parent = byKey.find(node.parentKey); parent != byKey.end())
            category.parent = parent->second;
        const int index = static_cast<int>(all_.size());
        byKey[node.key] = index;
        storedByKey_.try_emplace({category.parent, category.text, category.key}, index);
        storedByName_.try_emplace({category.parent, category.text}, index);
        all_.push_back(std::move(category));
    }
    storedCount_ = all_.size();
}

int CategoryPlan::find(const IncomingPath& path)
{
    int parent = -1;
    for (const IncomingLevel& level : path)
        parent = child(parent, level);
    return parent;
}

void CategoryPlan::giveKeys(const SettingsStore& store, int nextNodeId)
{
    std::set<std::string> keys;
    std::set<long long> ids;
    for (std::size_t i = 0; i < storedCount_; ++i) {
        keys.insert(all_[i].key);
        if (const auto id = keyId(all_[i].key))
            ids.insert(*id);
    }
    // Ids past the 16-bit range are the stored tree's own problem and
    // never given out.
    long long largest = nextNodeId - 1;
    for (const long long id : ids)
        if (id <= Int16::Max)
            largest = std::max(largest, id);
    for (std::size_t i = storedCount_; i < all_.size(); ++i) {
        PlannedCategory& category = all_[i];
        if (!category.key.empty())
            continue;
        const auto id = keyId(category.fileKey);
        // A file key is kept only with an id from 1 to Int16::Max, in exactly the form keyFor
        // gives at this level, and with its key, its id and its stored list all unused. A kept key
        // joins the sets, so a second new category with the same file key gets a fresh one.
        if (category.fileKey.empty() || !id || *id < 1 || *id > Int16::Max
            || keyFor(category.level, static_cast<int>(*id)) != category.fileKey || keys.count(category.fileKey)
            || ids.count(*id) || store.read(category.fileKey).has_value())
            continue;
        category.key = category.fileKey;
        keys.insert(category.key);
        ids.insert(*id);
        largest = std::max(largest, *id);
    }
    // Fresh ids are picked only after every kept file key has been counted into largest. Example:
    // stored ids 1 to 3, nextNodeId 4 and a kept file id 9 make the fresh ids start at 10.
    std::optional<Int16> next;
    for (std::size_t i = storedCount_; i < all_.size(); ++i) {
        PlannedCategory& category = all_[i];
        if (!category.key.empty())
            continue;
        // Past every id in use, so no key is given twice; when the ids
        // run out the overflow error is raised before anything is written.
        if (next)
            next->increment();
        else
            next = Int16(static_cast<int>(std::min<long long>(largest + 1, Int16::Max + 1LL)));
        const long long level = category.level;
        category.key = unusedCategoryKey(store, *next, [level](int id) { return keyFor(level, id); });
    }
}

std::string CategoryPlan::treeValue(const TargetTree& tree) const
{
    std::string value = tree.value;
    // Needs giveKeys first, since new categories have empty keys before it. Each appended record
    // names its parent by the parent's key, whether stored or newly given.
    for (std::size_t i = storedCount_; i < all_.size(); ++i) {
        const PlannedCategory& category = all_[i];
        appendNodeRecord(value, NodeRecord{category.text, category.key,
            category.parent < 0 ? std::string() : all_[static_cast<std::size_t>(category.parent)].key});
    }
    return value;
}

int CategoryPlan::child(int parent, const IncomingLevel& level)
{
    // CSV levels carry no key, so they skip this match, find stored categories by name, and find
    // planned ones by name with the empty key.
    if (!level.key.empty())
        if (const auto found = storedByKey_.find({parent, level.name, level.key}); found != storedByKey_.end())
            return found->second;
    if (const auto found = storedByName_.find({parent, level.name}); found != storedByName_.end())
        return found->second;
    if (const auto found = plannedByKey_.find({parent, level.name, level.key}); found != plannedByKey_.end())
        return found->second;
    const long long parentLevel = parent < 0 ? 0 : all_[static_cast<std::size_t>(parent)].level;
    const int index = static_cast<int>(all_.size());
    all_.push_back(PlannedCategory{level.name, {}, parent, false, level.key, parentLevel + 1});
    plannedByKey_.emplace(std::tuple{parent, level.name, level.key}, index);
    return index;
}

}  // namespace brindlemark
