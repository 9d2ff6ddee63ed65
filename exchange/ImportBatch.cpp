#include "exchange/ImportBatch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "core/TaskListFormat.h"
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

}  // namespace

std::optional<std::string> incomingPathProblem(const IncomingPath& path)
{
    return pathProblem(path);
}

std::optional<std::string> incomingTaskProblem(const IncomingTask& task)
{
    if (auto problem = pathProblem(task.path))
        return problem;
    return taskProblem(task.task);
}

}  // namespace brindlemark
