#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlemark {

inline constexpr std::string_view FieldSeparator = "My_Separatora12";
inline constexpr std::string_view RecordSeparator = "My_Separatora08";

// The Done field of a task marked done; an open task's is empty.
inline constexpr std::string_view DoneMark = "Done";

// The priorities as stored, highest first, in English in every language.
inline constexpr std::array<std::string_view, 5> PriorityNames{"Highest", "High", "Medium", "Low", "Lowest"};
// A new task's priority, and the one a file without a usable priority gets.
inline constexpr std::size_t DefaultPriorityIndex = 2;
inline constexpr std::string_view DefaultPriority = PriorityNames[DefaultPriorityIndex];

// The fields of one task, in stored order; the same order is the task
// list's column order.
enum TaskField { FieldTask = 0, FieldPriority, FieldType, FieldDueDate, FieldNotes, FieldDone, TaskFieldCount };

// One task: Task, Priority, Type, Due Date, Notes, Done.
using TaskRecord = std::array<std::string, TaskFieldCount>;

// The date format the due dates of this store are written in, kept from
// the first due date stored on, so a later change of regional settings
// never changes which day a stored date text stands for.
inline constexpr const char* DateFormatKey = "Date Format";

// The task list's column widths in twips as the user last dragged them,
// one per field in column order, joined by ";". Without the key the list
// has its own widths.
inline constexpr const char* ColumnWidthsKey = "Column Widths";
using ColumnWidths = std::array<int, TaskFieldCount>;
// Nothing for a value that is not six whole numbers from 1 to
// MaxColumnTwips: the list then keeps its own widths.
std::optional<ColumnWidths> readColumnWidths(std::string_view value);
std::string columnWidthsValue(const ColumnWidths& widths);
// Ten screens of 1,280 pixels: a column wider than that was never dragged so.
inline constexpr int MaxColumnTwips = 192000;

// The most tasks one category can hold; rows are counted in 16 bits.
inline constexpr int MaxTasksPerCategory = 32767;

// Appends one record, ended by the record separator. Fields found after
// the sixth in a stored record are written back after it, unchanged.
void appendTaskRecord(std::string& value, const TaskRecord& record, const std::vector<std::string>& extraFields = {});
// Appends a record exactly as a stored list held it.
void appendStoredTaskRecord(std::string& value, std::string_view record);

// The TaskListValue of the records, in order.
std::string joinTaskList(const std::vector<TaskRecord>& records);

// The record strings of a TaskListValue, empty ones included (they are
// skipped by the reader, which also tolerates a missing final separator).
std::vector<std::string> splitTaskRecords(std::string_view value);

// The fields of one record string; fewer than six when the record is short.
std::vector<std::string> splitTaskFields(std::string_view record);

// The same as views into the value, for listing a large one without a copy
// of every field.
std::vector<std::string_view> splitTaskRecordViews(std::string_view value);
std::vector<std::string_view> splitTaskFieldViews(std::string_view record);

// True when the text contains a separator and so could not be stored.
bool containsTaskSeparator(std::string_view text);

// The first separator the text contains, or nothing; for messages that
// name it.
std::optional<std::string_view> taskSeparatorIn(std::string_view text);

}  // namespace brindlemark
