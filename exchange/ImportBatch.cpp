#include "exchange/ImportBatch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "core/AppError.h"
#include "core/Int16.h"
#include "core/StoreRules.h"
#include "core/TaskListFormat.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "core/Utf8.h"

namespace brindlemark {

namespace {

constexpr std::array<const char*, TaskFieldCount> FieldNames{"Task", "Priority", "Type", "Due Date", "Notes", "Done"};

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::optional<std::string> pathProblem(const IncomingPath& path)
{
    for (const IncomingLevel& level : path) {
        if (!isValidUtf8(level.name))
            return "a category name is not UTF-8 text";
        if (isBlank(level.name))
            return "a category name is empty";
        if (containsTreeSeparator(level.name))
            return "the category name \"" + level.name + "\" holds \";\" or \"^\", which the stored tree uses";
    }
    return std::nullopt;
}

std::optional<std::string> fieldProblem(const std::string& name, const std::string& text)
{
    if (!isValidUtf8(text))
        return name + " is not UTF-8 text";
    if (const auto separator = taskSeparatorIn(text))
        return name + " holds \"" + std::string(*separator) + "\", which the stored task list uses";
    return std::nullopt;
}

std::optional<std::string> taskProblem(const StoredTask& task)
{
    for (std::size_t f = 0; f < task.record.size(); ++f)
        if (auto problem = fieldProblem(std::string("the ") + FieldNames[f], task.record[f]))
            return problem;
    for (const std::string& extra : task.extraFields)
        if (auto problem = fieldProblem("a field after the sixth", extra))
            return problem;
    return std::nullopt;
}

// The store's tree as the window shows it, and the value new categories
// are appended to, so records it could not read are kept as they are.
struct TargetTree {
    std::vector<NodeRecord> nodes;
    std::string value;
    int nextNodeId = 1;
};

TargetTree readTargetTree(const SettingsStore& store)
{
    TargetTree tree;
    const std::optional<std::string> stored = store.read(TreeNodesKey);
    if (stored) {
        const TreeLoad load = readTreeNodes(*stored);
        tree.nodes = load.nodes;
        tree.nextNodeId = load.nextNodeId;
        tree.value = *stored;
        if (!tree.value.empty() && tree.value.back() != '^')
            tree.value += '^';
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

// Every category the import sees: the stored ones, then the ones it makes.
struct Category {
    std::string text;
    std::string key;        // empty for a new one until keys are given out
    int parent = -1;        // index into the list, -1 for a top-level one
    bool stored = true;
    std::string fileKey;    // the key the file gave a new one
    long long level = 1;
};

class CategoryPlan {
public:
    explicit CategoryPlan(const TargetTree& tree)
    {
        std::map<std::string, int> byKey;
        for (const NodeRecord& node : tree.nodes) {
            Category category{node.text, node.key, -1, true, {}, keyLevel(node.key)};
            if (const auto parent = byKey.find(node.parentKey); parent != byKey.end())
                category.parent = parent->second;
            byKey[node.key] = static_cast<int>(all_.size());
            all_.push_back(std::move(category));
        }
        storedCount_ = all_.size();
    }

    int find(const IncomingPath& path)
    {
        int parent = -1;
        for (const IncomingLevel& level : path)
            parent = child(parent, level);
        return parent;
    }

    const std::vector<Category>& all() const { return all_; }
    std::size_t storedCount() const { return storedCount_; }
    std::size_t newCount() const { return all_.size() - storedCount_; }

    // Gives the new categories their keys: the file's own where it is free,
    // else a fresh one past every id in use.
    void giveKeys(const SettingsStore& store, int nextNodeId)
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
            Category& category = all_[i];
            const auto id = keyId(category.fileKey);
            if (category.fileKey.empty() || !id || *id < 1 || *id > Int16::Max
                || keyFor(category.level, static_cast<int>(*id)) != category.fileKey || keys.count(category.fileKey)
                || ids.count(*id) || store.read(category.fileKey).has_value())
                continue;
            category.key = category.fileKey;
            keys.insert(category.key);
            ids.insert(*id);
            largest = std::max(largest, *id);
        }
        std::optional<Int16> next;
        for (std::size_t i = storedCount_; i < all_.size(); ++i) {
            Category& category = all_[i];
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

private:
    static std::string keyFor(long long level, int id)
    {
        return level <= 1 ? rootKey(id) : sublistKey(static_cast<int>(level), id);
    }

    int child(int parent, const IncomingLevel& level)
    {
        auto matches = [&](const Category& c) { return c.parent == parent && c.text == level.name; };
        if (!level.key.empty())
            for (std::size_t i = 0; i < storedCount_; ++i)
                if (all_[i].key == level.key && matches(all_[i]))
                    return static_cast<int>(i);
        for (std::size_t i = 0; i < storedCount_; ++i)
            if (matches(all_[i]))
                return static_cast<int>(i);
        for (std::size_t i = storedCount_; i < all_.size(); ++i)
            if (all_[i].fileKey == level.key && matches(all_[i]))
                return static_cast<int>(i);
        const long long parentLevel = parent < 0 ? 0 : all_[static_cast<std::size_t>(parent)].level;
        all_.push_back(Category{level.name, {}, parent, false, level.key, parentLevel + 1});
        return static_cast<int>(all_.size() - 1);
    }

    std::vector<Category> all_;
    std::size_t storedCount_ = 0;
};

std::size_t storedTaskCount(std::string_view value)
{
    const std::vector<std::string_view> records = splitTaskRecordViews(value);
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [](std::string_view r) { return !r.empty(); }));
}

// Writes a category's list with the tasks appended to it (`stored` is what
// was read, nothing for a new category). Rows of a list whose UIDs are in
// step with it get fresh UIDs in the same write; a list without them gets
// none, and its UIDs key is left as it is. Both keys must still be as read.
void storeList(SettingsStore& store, const Category& category, const std::optional<std::string>& stored,
    std::string value, std::size_t added, const UidRandom& random)
{
    const std::string uids = uidsKey(category.key);
    const std::optional<std::string> storedUids = store.read(uids);
    std::optional<std::string> newUids = storedUids;
    if (stored && storedUids && uidsInStep(*storedUids, storedTaskCount(*stored))) {
        for (std::size_t i = 0; i < added; ++i) {
            if (!newUids->empty())
                *newUids += UidSeparator;
            *newUids += freshUid(random);
        }
    }
    if (!store.SaveSettingsIf({{category.key, stored, std::move(value)}, {uids, storedUids, std::move(newUids)}}))
        throw errors::storeFailure("another program changed the tasks of \"" + category.text
            + "\" while the file was imported; they were not added");
}

}  // namespace

ImportResult applyBatch(SettingsStore& store, const ImportBatch& batch, const std::string& dateFormat,
    bool applyDespiteProblems, const UidRandom& random)
{
    ImportResult result;
    result.problems = batch.problems;

    const TargetTree tree = readTargetTree(store);
    CategoryPlan plan(tree);
    for (const IncomingPath& path : batch.categories) {
        if (const auto problem = pathProblem(path))
            result.problems.push_back({0, *problem});
        else
            plan.find(path);
    }

    // The tasks of each category, in the file's order.
    std::map<int, std::vector<const IncomingTask*>> added;
    for (const IncomingTask& task : batch.tasks) {
        auto problem = pathProblem(task.path);
        if (!problem)
            problem = taskProblem(task.task);
        if (problem) {
            result.problems.push_back({task.position, *problem});
            continue;
        }
        added[plan.find(task.path)].push_back(&task);
    }

    // A category holds at most as many tasks as a 16-bit row count allows.
    std::map<int, std::optional<std::string>> storedLists;
    for (auto& [index, tasks] : added) {
        const Category& category = plan.all()[static_cast<std::size_t>(index)];
        std::size_t have = 0;
        if (category.stored) {
            storedLists[index] = store.read(category.key);
            have = storedTaskCount(storedLists[index].value_or(""));
        }
        const std::size_t room = have >= MaxTasksPerCategory ? 0 : MaxTasksPerCategory - have;
        if (tasks.size() > room) {
            result.problems.push_back({tasks[room]->position,
                "the category \"" + category.text + "\" cannot hold more than " + std::to_string(MaxTasksPerCategory)
                    + " tasks; this task and the " + std::to_string(tasks.size() - room - 1)
                    + " after it in the category were left out"});
            tasks.resize(room);
        }
        result.tasksAdded += static_cast<int>(tasks.size());
    }
    std::stable_sort(result.problems.begin(), result.problems.end(),
        [](const ImportProblem& a, const ImportProblem& b) { return a.position < b.position; });
    result.categoriesAdded = static_cast<int>(plan.newCount());
    if (!result.problems.empty() && !applyDespiteProblems)
        return result;
    result.applied = true;

    plan.giveKeys(store, tree.nextNodeId);
    bool addedDueDate = false;
    for (const auto& [index, tasks] : added) {
        if (tasks.empty())
            continue;
        const std::optional<std::string>& stored = storedLists[index];
        std::string value = stored.value_or("");
        if (!value.empty() && !value.ends_with(RecordSeparator))
            value += RecordSeparator;
        for (const IncomingTask* task : tasks) {
            appendTaskRecord(value, task->task.record, task->task.extraFields);
            addedDueDate = addedDueDate || !task->task.record[FieldDueDate].empty();
        }
        storeList(store, plan.all()[static_cast<std::size_t>(index)], stored, std::move(value), tasks.size(), random);
    }
    // As the window does at the first due date it stores: the dates keep
    // reading as the days they were written for.
    if (addedDueDate && !dateFormat.empty() && !store.read(DateFormatKey))
        store.SaveSetting(DateFormatKey, dateFormat);
    if (plan.newCount() > 0) {
        std::string value = tree.value;
        for (std::size_t i = plan.storedCount(); i < plan.all().size(); ++i) {
            const Category& category = plan.all()[i];
            appendNodeRecord(value, NodeRecord{category.text, category.key,
                category.parent < 0 ? std::string() : plan.all()[static_cast<std::size_t>(category.parent)].key});
        }
        store.SaveSetting(TreeNodesKey, value);
    }
    return result;
}

}  // namespace brindlemark
