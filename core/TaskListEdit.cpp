/*
 * Edits a category's stored task list together with its UIDs and Repeats values: it moves one row
 * to another list, sorts the rows by a key and finds the nearest shown row. Each edit splits the
 * list into its non-empty record views, works on row indices, and rebuilds the stored text with
 * joinRecords, so records are carried byte for byte, extra fields included. UIDs and rules are
 * reordered or moved only when uidsInStep or repeatsInStep confirm that they match the row count.
 * Otherwise the result keeps that value as it was, because it starts as a copy of the input. The
 * record views point into the input strings, so those strings must outlive each call.
 */
#include "core/TaskListEdit.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "core/DateText.h"
#include "core/TaskRepeats.h"

namespace brindlemark {

namespace {

// Each record is followed by its record separator, so the result ends with one. No records give
// the empty text.
std::string joinRecords(const std::vector<std::string_view>& records)
{
    std::string value;
    for (const std::string_view record : records)
        appendStoredTaskRecord(value, record);
    return value;
}

// A field past the end of a short record reads as empty. A record holding only Task and Priority
// therefore has an empty Due Date and is not done.
std::string_view fieldOf(std::string_view record, TaskField field)
{
    const std::vector<std::string_view> fields = splitTaskFieldViews(record);
    return static_cast<std::size_t>(field) < fields.size() ? fields[field] : std::string_view();
}

// The UIDs of a list with `rows` rows, when its value keeps them; an absent
// key is in step only with an empty list, which any UID may then join.
std::optional<std::vector<std::string>> uidsOf(const std::optional<std::string>& value, std::size_t rows)
{
    if (!value)
        return rows == 0 ? std::optional(std::vector<std::string>()) : std::nullopt;
    return uidsInStep(*value, rows);
}

// Unlike uidsOf, an absent Repeats key gives nothing even for an empty list. appendedRepeats
// decides whether a destination gains the key.
std::optional<std::vector<std::string>> repeatsOf(const std::optional<std::string>& value, std::size_t rows)
{
    return value ? repeatsInStep(*value, rows) : std::nullopt;
}

// Highest ranks 0 and Lowest 4. A priority that is not in PriorityNames gets find's end position,
// rank 5, after all of them.
int priorityRank(std::string_view priority)
{
    const auto at = std::find(PriorityNames.begin(), PriorityNames.end(), priority);
    return static_cast<int>(at - PriorityNames.begin());
}

}  // namespace

std::vector<std::string_view> listedRecords(std::string_view list)
{
    std::vector<std::string_view> records = splitTaskRecordViews(list);
    // Empty records come from doubled or trailing separators. Dropping them makes row numbers
    // match the rows the window lists.
    std::erase_if(records, [](std::string_view record) { return record.empty(); });
    return records;
}

bool isDoneRecord(std::string_view record)
{
    return fieldOf(record, FieldDone) == DoneMark;
}

std::optional<MovedTask> moveTask(
    const StoredTaskList& from, std::size_t row, const StoredTaskList& to, const UidRandom& random)
{
    std::vector<std::string_view> fromRecords = listedRecords(from.list);
    std::vector<std::string_view> toRecords = listedRecords(to.list);
    // Rows count from 1, so 0 and any row past the last record are refused. A destination already
    // holding MaxTasksPerCategory records is refused too.
    if (row < 1 || row > fromRecords.size() || toRecords.size() >= static_cast<std::size_t>(MaxTasksPerCategory))
        return std::nullopt;
    const std::size_t at = row - 1;
    MovedTask moved{from, to};

    std::optional<std::string> uid;
    // The moved row's UID is taken only when the source UIDs are in step. The source key is then
    // rewritten without that UID.
    if (auto uids = from.uids ? uidsInStep(*from.uids, fromRecords.size()) : std::nullopt) {
        uid = (*uids)[at];
        uids->erase(uids->begin() + static_cast<std::ptrdiff_t>(at));
        moved.from.uids = joinUids(*uids);
    }
    // The destination takes a UID when its key is in step, or when the key is absent, the list is
    // empty and a UID comes with the row. An absent key with no incoming UID stays absent.
    if (auto uids = uidsOf(to.uids, toRecords.size()); uids && (to.uids || uid)) {
        // A list that keeps UIDs keeps one per row; one already there is
        // never taken twice.
        if (!uid || std::find(uids->begin(), uids->end(), *uid) != uids->end())
            uid = freshUid(random);
        uids->push_back(*uid);
        moved.to.uids = joinUids(*uids);
    }

    // The rule stays empty, meaning the row arrives not repeating, when the source Repeats is
    // absent or out of step.
    std::string rule;
    if (auto rules = repeatsOf(from.repeats, fromRecords.size())) {
        rule = (*rules)[at];
        rules->erase(rules->begin() + static_cast<std::ptrdiff_t>(at));
        moved.from.repeats = joinRepeats(*rules);
    }
    moved.to.repeats = appendedRepeats(to.repeats, toRecords.size(), {rule});

    // The record is appended before the erase, because the erase shifts later rows down and index
    // `at` would then name the next record.
    toRecords.push_back(fromRecords[at]);
    fromRecords.erase(fromRecords.begin() + static_cast<std::ptrdiff_t>(at));
    moved.from.list = joinRecords(fromRecords);
    moved.to.list = joinRecords(toRecords);
    return moved;
}

StoredTaskList sortTasks(const StoredTaskList& list, SortKey key, const std::string& dateFormat, const TextOrder& textOrder)
{
    const std::vector<std::string_view> records = listedRecords(list.list);
    // Without a language order, texts compare byte by byte through string_view::compare.
    const TextOrder compare = textOrder ? textOrder : [](std::string_view a, std::string_view b) { return a.compare(b); };
    // Sorts row indices rather than records, so the same permutation can afterwards reorder the
    // UIDs and the rules.
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    switch (key) {
    case SortKey::DueDate: {
        // Days as numbers, read once; a task without a date is after every day.
        std::vector<long> days(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto date = readDueDate(fieldOf(records[i], FieldDueDate), dateFormat);
            // Packs a date into one comparable number. Year 100, month 3, day 5 gives
            // (1600+3)*32+5 = 51301. Months fit in 16 and days in 32, so the order goes by year,
            // then month, then day. A missing or unreadable date gets 2^30, which comes after any
            // year below 2^21.
            days[i] = date ? (date->year * 16L + date->month) * 32L + date->day : 1L << 30;
        }
        // stable_sort keeps rows with equal keys, all undated rows included, in their stored
        // order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return days[a] < days[b]; });
        break;
    }
    case SortKey::Priority:
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // The rank is recomputed from the record's fields on every comparison; rows with equal
            // ranks keep their stored order.
            return priorityRank(fieldOf(records[a], FieldPriority)) < priorityRank(fieldOf(records[b], FieldPriority));
        });
        break;
    case SortKey::Text:
    case SortKey::Type: {
        const TaskField field = key == SortKey::Text ? FieldTask : FieldType;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return compare(fieldOf(records[a], field), fieldOf(records[b], field)) < 0;
        });
        break;
    }
    }

    StoredTaskList sorted = list;
    std::vector<std::string_view> reordered;
    reordered.reserve(records.size());
    for (const std::size_t i : order)
        reordered.push_back(records[i]);
    sorted.list = joinRecords(reordered);
    // UIDs and rules follow the permutation only when each is in step. An out-of-step value stays
    // as it was in the copy.
    if (const auto uids = list.uids ? uidsInStep(*list.uids, records.size()) : std::nullopt) {
        std::vector<std::string> moved;
        for (const std::size_t i : order)
            moved.push_back((*uids)[i]);
        sorted.uids = joinUids(moved);
    }
    if (const auto rules = repeatsOf(list.repeats, records.size())) {
        std::vector<std::string> moved;
        for (const std::size_t i : order)
            moved.push_back((*rules)[i]);
        sorted.repeats = joinRepeats(moved);
    }
    return sorted;
}

// Walks one row at a time from `row` and returns the first shown row; shown[i - 1] turns the
// 1-based row into an index. Any step that is not negative walks down. With shown {true, false,
// true}, row 1 with step +1 passes row 2 and returns 3, and row 1 with step -1 returns nothing.
std::optional<std::size_t> nearestShownRow(const std::vector<bool>& shown, std::size_t row, int step)
{
    for (std::size_t i = row; ;) {
        if (step < 0 ? i <= 1 : i >= shown.size())
            return std::nullopt;
        i = step < 0 ? i - 1 : i + 1;
        if (shown[i - 1])
            return i;
    }
}

}  // namespace brindlemark
