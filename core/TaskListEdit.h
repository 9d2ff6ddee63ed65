#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TaskListFormat.h"
#include "core/TaskUids.h"

namespace brindlemark {

// A category's task list as stored, with the keys kept in step with its
// rows: the UIDs and the Repeats. Nothing stands for an absent key.
struct StoredTaskList {
    std::string list;
    std::optional<std::string> uids;
    std::optional<std::string> repeats;
    bool operator==(const StoredTaskList&) const = default;
};

// The rows of a stored list as the window lists them: its records that are
// not empty, each exactly as stored, extra fields and all.
std::vector<std::string_view> listedRecords(std::string_view list);

bool isDoneRecord(std::string_view record);

// Both lists after row `row` (counted from 1) of `from` left it and was
// appended to `to`, byte for byte. Its UID and its rule go with it where
// both lists keep them in step; a list whose UIDs or Repeats are out of
// step keeps that value as it was. A row arriving without a UID in a list
// that keeps UIDs gets a fresh one, so the list stays in step. A
// destination without a Repeats key gets one only for a rule that comes
// with the row. Nothing when the row does not exist, or when `to` already
// holds the most tasks a category can hold.
struct MovedTask {
    StoredTaskList from;
    StoredTaskList to;
};
std::optional<MovedTask> moveTask(
    const StoredTaskList& from, std::size_t row, const StoredTaskList& to, const UidRandom& random);

// What Sort Tasks orders by.
enum class SortKey { DueDate, Priority, Text, Type };

// Compares two texts for the Text and Type orders: less than zero when the
// first goes first. The window passes the user's language's order.
using TextOrder = std::function<int(std::string_view, std::string_view)>;

// The list in the order of `key`, its UIDs and Repeats moved with their
// rows where they are in step. The order is stable. Due dates are read as
// the store keeps them (in `dateFormat`); tasks without one, or with one
// that cannot be read, go last. Priorities run from Highest to Lowest,
// any other priority after them.
StoredTaskList sortTasks(
    const StoredTaskList& list, SortKey key, const std::string& dateFormat, const TextOrder& textOrder = {});

// The row next to `row` (counted from 1) in direction `step` (-1 up, +1
// down) that is shown, passing over hidden ones; nothing at either end.
std::optional<std::size_t> nearestShownRow(const std::vector<bool>& shown, std::size_t row, int step);

}  // namespace brindlemark
