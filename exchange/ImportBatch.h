#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/SettingsStore.h"
#include "exchange/Exchange.h"
#include "exchange/StoredTasks.h"

namespace brindlemark {

// One level of a category's path in a file: its name and, where the file
// carries one, the key it had.
struct IncomingLevel {
    std::string key;
    std::string name;
    bool operator==(const IncomingLevel&) const = default;
};
using IncomingPath = std::vector<IncomingLevel>;

struct IncomingTask {
    int position = 0;
    IncomingPath path;
    StoredTask task;  // due date already in the store's date format
};

// What a file asks to add, read but not yet checked against the store.
struct ImportBatch {
    // Categories asked for in their own right, in order (a calendar's tree).
    std::vector<IncomingPath> categories;
    std::vector<IncomingTask> tasks;
    // Problems of the file's format; the tasks they name are not in tasks.
    std::vector<ImportProblem> problems;
    // Values read only after a correction; their tasks are in tasks.
    std::vector<ImportProblem> notices;
};

// The category of a task the file names none for.
inline constexpr const char* ImportedCategoryName = "Imported";

// Why the task cannot be stored as it is: a category name or a field that
// is not UTF-8 text or holds a stored separator, or an empty category name.
std::optional<std::string> incomingTaskProblem(const IncomingTask& task);

// Checks the batch's texts, finds or plans every category and, unless
// there are problems and !applyDespiteProblems, writes the tasks, then the
// date format, then the tree. New rows of a list with UIDs in step get
// UIDs from `random`.
ImportResult applyBatch(SettingsStore& store, const ImportBatch& batch, const std::string& dateFormat,
    bool applyDespiteProblems, const UidRandom& random);

}  // namespace brindlemark
