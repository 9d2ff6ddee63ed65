#pragma once

// Stored task lists for the tests of every layer, written by the program's
// own format code.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/TaskListFormat.h"
#include "exchange/StoredTasks.h"

namespace brindlemark::testsupport {

// A task as the editor adds it unless told otherwise: Medium, General.
inline TaskRecord editorTask(const std::string& text, const std::string& due = "", const std::string& notes = "",
    bool done = false)
{
    return {text, std::string(DefaultPriority), "General", due, notes, done ? std::string(DoneMark) : std::string()};
}

inline std::string taskList(const std::vector<TaskRecord>& records)
{
    return joinTaskList(records);
}

// Records with the fields past the sixth that another version left.
inline std::string storedTaskList(const std::vector<StoredTask>& tasks)
{
    std::string value;
    for (const StoredTask& task : tasks)
        appendTaskRecord(value, task.record, task.extraFields);
    return value;
}

// Tasks with these texts and the editor's defaults.
inline std::string storedTasks(std::initializer_list<const char*> texts)
{
    std::vector<TaskRecord> records;
    for (const char* text : texts)
        records.push_back(editorTask(text));
    return joinTaskList(records);
}

// Tasks with these texts, Medium and of no type, as a task that came from
// another calendar without categories is stored.
inline std::string untypedTasks(const std::vector<std::string>& texts)
{
    std::vector<TaskRecord> records;
    for (const std::string& text : texts)
        records.push_back({text, std::string(DefaultPriority), "", "", "", ""});
    return joinTaskList(records);
}

}  // namespace brindlemark::testsupport
