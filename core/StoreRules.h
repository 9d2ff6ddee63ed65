#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Int16.h"
#include "core/SettingsStore.h"

namespace brindlemark {

// Where a stored value that could not be read as it was is kept: "<key>
// Backup", then "<key> Backup 2", ... so no kept copy is ever replaced by a
// later one ("Tree Nodes Backup" for the tree).
std::string backupKey(const std::string& key, int n);
std::string treeBackupKey(int n);

// Keeps an unchanged copy of a stored value that could not be read as it
// was, and returns the key it is kept under. A copy already kept is not
// made twice. Nothing when the store failed: the caller must then never
// write the value, as the original is the only copy left.
std::optional<std::string> keepUnreadableValue(SettingsStore& store, const std::string& key, const std::string& value);
std::optional<std::string> keepUnreadableTree(SettingsStore& store, const std::string& value);

// The key of a new category: keyFor(nextNodeId), after moving nextNodeId
// past every id whose key still holds a stored task list. Task lists stay
// stored after their category is deleted and ids are counted afresh from
// the tree at every start, so this keeps old tasks from reappearing under a
// new category. Raises the overflow error when the ids run out.
std::string unusedCategoryKey(const SettingsStore& store, Int16& nextNodeId,
    const std::function<std::string(int id)>& keyFor);

// The due dates of every stored task list, those of deleted categories too,
// as their dates are read in the same format.
std::vector<std::string> storedDueDates(const SettingsStore& store);

}  // namespace brindlemark
