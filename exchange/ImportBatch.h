#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsStore.h"
#include "exchange/ImportResult.h"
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
    // The task's identity in the file (an iCalendar UID); empty where the
    // file gives it none.
    std::string uid;
};

// The category of a task the file names none for.
inline constexpr const char* ImportedCategoryName = "Imported";

// Why a category of that path cannot be stored: a name that is empty, not
// UTF-8 text, or holds a separator of the stored tree.
std::optional<Said> incomingPathProblem(const IncomingPath& path);

// Why the task cannot be stored as it is: a category name or a field that
// is not UTF-8 text or holds a stored separator, or an empty category name.
std::optional<Said> incomingTaskProblem(const IncomingTask& task);

// Where a file's reader hands what it reads, as it reads it, so that a
// file is never held as a whole list of tasks beside its text.
class ImportSink {
public:
    virtual ~ImportSink() = default;
    // A category asked for in its own right (a calendar's tree).
    virtual void category(const IncomingPath& path) = 0;
    // A task of the file. False when the file is refused and reading it
    // further is of no use.
    virtual bool task(IncomingTask&& task) = 0;
    // A problem of the file's format; the task it names is left out.
    virtual void problem(ImportProblem problem) = 0;
    // A value read only after a correction; its task is handed on all the same.
    virtual void notice(ImportProblem notice) = 0;
};

}  // namespace brindlemark
