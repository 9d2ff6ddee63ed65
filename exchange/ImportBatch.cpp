/*
 * Checks whether an incoming category path or task can be stored as it is, and returns the first
 * problem found as a Said sentence, or nothing. incomingTaskProblem checks the task's path before
 * its fields, so a task with faults in both is reported for its category. The path check looks at
 * each level's name in order: UTF-8, then blank, then tree separators. Fields are checked in
 * record order, then the extra fields. Each field is checked for UTF-8 before separators, so only
 * the first failure of the first bad field is reported.
 */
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

// Each field's sentences whole, so each language can put the name where it goes.
constexpr std::array<const char*, TaskFieldCount> FieldNotText{QT_TRANSLATE_NOOP("ImportProblem", "the Task is not UTF-8 text"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Priority is not UTF-8 text"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Type is not UTF-8 text"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Due Date is not UTF-8 text"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Notes is not UTF-8 text"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Done is not UTF-8 text")};
// Indexed like FieldNotText, one sentence per task field in the same order; %1 receives the
// separator found in the field.
constexpr std::array<const char*, TaskFieldCount> FieldHoldsSeparator{
    QT_TRANSLATE_NOOP("ImportProblem", "the Task holds \"%1\", which the stored task list uses"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Priority holds \"%1\", which the stored task list uses"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Type holds \"%1\", which the stored task list uses"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Due Date holds \"%1\", which the stored task list uses"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Notes holds \"%1\", which the stored task list uses"),
    QT_TRANSLATE_NOOP("ImportProblem", "the Done holds \"%1\", which the stored task list uses")};

bool isBlank(std::string_view text)
{
    // An empty name counts as blank too, since all_of over no characters is true. The cast keeps
    // isspace defined for bytes above 127.
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::optional<Said> pathProblem(const IncomingPath& path)
{
    for (const IncomingLevel& level : path) {
        if (!isValidUtf8(level.name))
            return Said{QT_TRANSLATE_NOOP("ImportProblem", "a category name is not UTF-8 text")};
        if (isBlank(level.name))
            return Said{QT_TRANSLATE_NOOP("ImportProblem", "a category name is empty")};
        // The name becomes %1, so this check comes after the UTF-8 one, which keeps invalid bytes
        // out of the sentence.
        if (containsTreeSeparator(level.name))
            return Said{QT_TRANSLATE_NOOP("ImportProblem", "the category name \"%1\" holds \";\" or \"^\", which the stored tree uses"), {level.name}};
    }
    return std::nullopt;
}

std::optional<Said> fieldProblem(const char* notText, const char* holdsSeparator, const std::string& text)
{
    if (!isValidUtf8(text))
        return Said{notText};
    if (const auto separator = taskSeparatorIn(text))
        return Said{holdsSeparator, {std::string(*separator)}};
    return std::nullopt;
}

std::optional<Said> taskProblem(const StoredTask& task)
{
    // Each field is matched to its sentences by index, so both tables must follow the record's
    // field order.
    for (std::size_t f = 0; f < task.record.size(); ++f)
        if (auto problem = fieldProblem(FieldNotText[f], FieldHoldsSeparator[f], task.record[f]))
            return problem;
    // Fields past the six named ones have no names of their own and share one pair of sentences.
    for (const std::string& extra : task.extraFields)
        if (auto problem = fieldProblem(QT_TRANSLATE_NOOP("ImportProblem", "a field after the sixth is not UTF-8 text"),
                QT_TRANSLATE_NOOP("ImportProblem", "a field after the sixth holds \"%1\", which the stored task list uses"),
                extra))
            return problem;
    return std::nullopt;
}

}  // namespace

std::optional<Said> incomingPathProblem(const IncomingPath& path)
{
    return pathProblem(path);
}

std::optional<Said> incomingTaskProblem(const IncomingTask& task)
{
    // Path problems win over field problems.
    if (auto problem = pathProblem(task.path))
        return problem;
    return taskProblem(task.task);
}

}  // namespace brindlemark
