#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/SettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"

namespace brindlemark {

// One task as stored: its six fields and any fields found after them.
struct StoredTask {
    TaskRecord record;
    std::vector<std::string> extraFields;
    // How it repeats (an RRULE value, empty for not at all); nothing where
    // its list keeps no Repeats in step, so nothing is known of it.
    std::optional<std::string> rule = std::nullopt;
    bool operator==(const StoredTask&) const = default;
};

// One category of the tree, in collection order, with the names from the
// top-level category down to it and the tasks stored under its key.
struct StoredCategory {
    NodeRecord node;
    std::vector<NodeRecord> path;  // the top-level category first, this one last
    std::vector<StoredTask> tasks;
    // The tasks' UIDs, where the stored ones are in step with them.
    std::optional<std::vector<std::string>> uids;
};

// The categories the window shows: the stored tree, or Work, Home and Other
// while no tree is stored. Raises AppError when the store cannot be read.
std::vector<StoredCategory> readStoredCategories(const SettingsStore& store);

// The tasks of one stored task list; empty records are skipped, as the
// window skips them, and short ones are filled with empty fields.
std::vector<StoredTask> readStoredTasks(std::string_view value);

// Gives each task its rule from the list's Repeats value, where that is in
// step with them.
void setRules(std::vector<StoredTask>& tasks, const std::optional<std::string>& repeats);

// The tree shown while none is stored.
std::vector<NodeRecord> defaultTree();

}  // namespace brindlemark
