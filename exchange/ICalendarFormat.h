#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "core/TreeNodesFormat.h"
#include "exchange/ImportBatch.h"
#include "exchange/StoredTasks.h"

// One task as one iCalendar object, the way a CalDAV server keeps it. The
// whole-file export and import are ICalendarFile.h.
namespace brindlemark {

// One task as a CalDAV server keeps it: an iCalendar object holding the
// VTODO the export writes for the task, with the given UID. `path` is the
// task's category, the top-level category first. With `base`, the object
// the server holds now, only what the task says is replaced in it: another
// program's alarms, repetition and own properties stay, as do its status
// while the task is not done, a due time on the task's due day and its
// PRIORITY while that reads as the task's priority.
std::string writeTodoObject(const std::vector<NodeRecord>& path, const StoredTask& task, const std::string& uid,
    const std::string& dateFormat, std::time_t now, const std::string& base = {});

// One iCalendar object read as the import reads each VTODO.
struct TodoObject {
    // A task; no task at all (events or journal entries only); or an object
    // that cannot be taken, which `problem` explains.
    enum class Kind { Task, NoTask, Unreadable };
    Kind kind = Kind::Unreadable;
    std::string uid;
    // Its path is empty when the object names no category.
    IncomingTask task;
    std::string problem;
    // What a task was read as only after a correction, once per reading.
    std::vector<std::string> notices;
};
TodoObject readTodoObject(const std::string& text, const std::string& dateFormat);

// Percent-encoding of one piece of an X-BRINDLEMARK-CATEGORY or -NODE value.
std::string encodePiece(std::string_view text);
std::optional<std::string> decodePiece(std::string_view text);

}  // namespace brindlemark
