#include "exchange/ImportBatch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>

#include "core/AppError.h"
#include "core/TaskListFormat.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "core/Utf8.h"
#include "exchange/CategoryPlan.h"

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

std::size_t storedTaskCount(std::string_view value)
{
    const std::vector<std::string_view> records = splitTaskRecordViews(value);
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [](std::string_view r) { return !r.empty(); }));
}

// Writes a category's list with the tasks appended to it (`stored` is what
// was read, nothing for a new category). Rows of a list whose UIDs are in
// step with it get fresh UIDs in the same write; a list without them gets
// none, and its UIDs key is left as it is. Both keys must still be as read.
void storeList(SettingsStore& store, const PlannedCategory& category, const std::optional<std::string>& stored,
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

std::optional<std::string> incomingTaskProblem(const IncomingTask& task)
{
    if (auto problem = pathProblem(task.path))
        return problem;
    return taskProblem(task.task);
}

ImportResult applyBatch(SettingsStore& store, const ImportBatch& batch, const std::string& dateFormat,
    bool applyDespiteProblems, const UidRandom& random)
{
    ImportResult result;
    result.problems = batch.problems;
    result.notices = batch.notices;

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
        if (const auto problem = incomingTaskProblem(task)) {
            result.problems.push_back({task.position, *problem});
            continue;
        }
        added[plan.find(task.path)].push_back(&task);
    }

    // A category holds at most as many tasks as a 16-bit row count allows.
    std::map<int, std::optional<std::string>> storedLists;
    for (auto& [index, tasks] : added) {
        const PlannedCategory& category = plan.all()[static_cast<std::size_t>(index)];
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
    if (plan.newCount() > 0)
        store.SaveSetting(TreeNodesKey, plan.treeValue(tree));
    return result;
}

}  // namespace brindlemark
