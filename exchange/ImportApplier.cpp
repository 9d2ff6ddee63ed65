#include "exchange/ImportApplier.h"

#include <algorithm>

#include "core/AppError.h"
#include "core/StringSplit.h"
#include "core/TaskListFormat.h"
#include "core/TaskRepeats.h"
#include "core/TreeNodesFormat.h"

namespace brindlemark {

namespace {

// The six fields of a record as one text, the way they are compared.
std::string sixFields(const TaskRecord& record)
{
    std::string text;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i > 0)
            text += FieldSeparator;
        text += record[i];
    }
    return text;
}

}  // namespace

ImportApplier::ImportApplier(SettingsStore& store, const std::string& dateFormat, const UidRandom& random)
    : store_(store), dateFormat_(dateFormat), random_(random), tree_(readTargetTree(store)), plan_(tree_)
{
}

void ImportApplier::category(const IncomingPath& path)
{
    if (const auto problem = incomingPathProblem(path))
        result_.problems.push_back({0, *problem, {}});
    else
        plan_.find(path);
}

void ImportApplier::problem(ImportProblem problem)
{
    result_.problems.push_back(std::move(problem));
}

void ImportApplier::notice(ImportProblem notice)
{
    result_.notices.push_back(std::move(notice));
}

bool ImportApplier::task(IncomingTask&& task)
{
    if (result_.failure)
        return false;
    if (const auto problem = incomingTaskProblem(task)) {
        result_.problems.push_back({task.position, *problem, task.task.record[FieldTask]});
        return true;
    }
    if (lastIndex_ < 0 || task.path != lastPath_) {
        lastIndex_ = plan_.find(task.path);
        lastPath_ = task.path;
    }
    Additions& into = additionsOf(lastIndex_);
    if (alreadyThere(into, task)) {
        ++result_.tasksAlreadyThere;
        return true;
    }
    // Refused as a whole rather than cut short: which tasks to leave out
    // is the user's choice, not the file's order.
    if (into.have + into.addedCount >= static_cast<std::size_t>(MaxTasksPerCategory)) {
        result_.failure = "The category \"" + plan_.all()[static_cast<std::size_t>(lastIndex_)].text
            + "\" would hold more than " + std::to_string(MaxTasksPerCategory)
            + " tasks, the most a category can hold.";
        return false;
    }
    if (into.uidsInStep)
        into.addedUids.push_back(uidFor(into, task));
    appendTaskRecord(into.added, task.task.record, task.task.extraFields);
    into.addedRules.push_back(task.task.rule.value_or(std::string()));
    ++into.addedCount;
    addedDueDate_ = addedDueDate_ || !task.task.record[FieldDueDate].empty();
    return true;
}

ImportApplier::Additions& ImportApplier::additionsOf(int index)
{
    const auto [at, fresh] = additions_.try_emplace(index);
    Additions& into = at->second;
    const PlannedCategory& category = plan_.all()[static_cast<std::size_t>(index)];
    if (!fresh || !category.stored)
        return into;
    into.stored = store_.read(category.key);
    if (!into.stored)
        return into;
    for (const std::string_view record : splitTaskRecordViews(*into.stored)) {
        if (record.empty())
            continue;
        ++into.have;
        const std::vector<std::string_view> fields = splitTaskFieldViews(record);
        std::string_view six;
        if (fields.size() >= TaskFieldCount) {
            six = std::string_view(record.data(),
                static_cast<std::size_t>(fields[TaskFieldCount - 1].data() + fields[TaskFieldCount - 1].size() - record.data()));
        } else {
            // Listed, a short record shows empty fields after its last one.
            std::string filled(record);
            for (std::size_t i = fields.size(); i < TaskFieldCount; ++i)
                filled += FieldSeparator;
            six = into.shortRecords.emplace_back(std::move(filled));
        }
        ++into.records[six];
    }
    into.storedRepeats = store_.read(repeatsKey(category.key));
    into.storedUids = store_.read(uidsKey(category.key));
    if (into.storedUids) {
        if (auto uids = uidsInStep(*into.storedUids, into.have)) {
            into.uidsInStep = true;
            into.uids.insert(uids->begin(), uids->end());
        }
    }
    return into;
}

bool ImportApplier::alreadyThere(Additions& into, const IncomingTask& task)
{
    if (into.uidsInStep && !task.uid.empty())
        return into.uids.count(task.uid) > 0;
    const auto found = into.records.find(sixFields(task.task.record));
    if (found == into.records.end() || found->second == 0)
        return false;
    --found->second;
    return true;
}

// The file's own UID keeps the task's identity from one import of the
// file to the next; a UID another list already uses would give two tasks
// one identity.
std::string ImportApplier::uidFor(Additions& into, const IncomingTask& task)
{
    if (!storeUids_) {
        storeUids_.emplace();
        for (const std::string& key : store_.keys())
            if (categoryKeyOfUids(key))
                if (const auto value = store_.read(key))
                    for (std::string& uid : uidsOf(*value))
                        storeUids_->insert(std::move(uid));
    }
    std::string uid = task.uid;
    if (uid.empty() || into.uids.count(uid) || storeUids_->count(uid))
        uid = freshUid(random_);
    storeUids_->insert(uid);
    into.uids.insert(uid);
    return uid;
}

ImportResult ImportApplier::finish(bool applyDespiteProblems)
{
    ImportResult result = std::move(result_);
    std::stable_sort(result.problems.begin(), result.problems.end(),
        [](const ImportProblem& a, const ImportProblem& b) { return a.position < b.position; });
    result.categoriesAdded = static_cast<int>(plan_.newCount());
    for (const auto& [index, into] : additions_)
        result.tasksAdded += static_cast<int>(into.addedCount);
    if (result.failure || (!result.problems.empty() && !applyDespiteProblems))
        return result;
    result.applied = true;

    plan_.giveKeys(store_, tree_.nextNodeId);
    std::vector<SettingChange> changes;
    for (auto& [index, into] : additions_) {
        if (into.addedCount == 0)
            continue;
        const PlannedCategory& category = plan_.all()[static_cast<std::size_t>(index)];
        // The new rows are moved, not copied, where nothing is stored before
        // them: a large import holds its text once.
        std::string value;
        if (into.stored && !into.stored->empty()) {
            value.reserve(into.stored->size() + RecordSeparator.size() + into.added.size());
            value = *into.stored;
            if (!value.ends_with(RecordSeparator))
                value += RecordSeparator;
            value += into.added;
            std::string().swap(into.added);
        } else {
            value = std::move(into.added);
        }
        changes.push_back({category.key, into.stored, std::move(value)});
        // A new category's UIDs key is read only now that it has a key; it
        // must stay as it is.
        const std::string uids = uidsKey(category.key);
        const std::optional<std::string> storedUids = category.stored ? into.storedUids : store_.read(uids);
        std::optional<std::string> newUids = storedUids;
        if (into.uidsInStep) {
            std::vector<std::string> all = uidsInStep(storedUids.value_or(""), into.have).value_or(std::vector<std::string>());
            all.insert(all.end(), into.addedUids.begin(), into.addedUids.end());
            newUids = joinUids(all);
        }
        changes.push_back({uids, storedUids, std::move(newUids)});
        // The rules of the new rows follow the list's own, as the UIDs do.
        const std::string repeats = repeatsKey(category.key);
        const std::optional<std::string> storedRepeats = category.stored ? into.storedRepeats : store_.read(repeats);
        changes.push_back({repeats, storedRepeats, appendedRepeats(storedRepeats, into.have, into.addedRules)});
    }
    // As the window does at the first due date it stores: the dates keep
    // reading as the days they were written for.
    if (addedDueDate_ && !dateFormat_.empty() && !store_.read(DateFormatKey))
        changes.push_back({DateFormatKey, std::nullopt, dateFormat_});
    if (plan_.newCount() > 0)
        changes.push_back({TreeNodesKey, tree_.storedValue, plan_.treeValue(tree_)});
    if (!changes.empty() && !store_.SaveSettingsIf(changes))
        throw errors::storeFailure(
            "another program changed the tasks or the categories while the file was imported; nothing was added");
    result.written = std::move(changes);
    return result;
}

}  // namespace brindlemark
