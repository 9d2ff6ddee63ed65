/*
 * Writes and reads the stored task list format and the column widths value. A record is its fields
 * joined by FieldSeparator and is ended by RecordSeparator. The writers append to a caller's
 * string. The readers split with StringSplit, so empty and trailing pieces follow its rules, and
 * the view variants avoid copying field text.
 */
#include "core/TaskListFormat.h"

#include <charconv>

#include "core/StringSplit.h"

namespace brindlemark {

void appendTaskRecord(std::string& value, const TaskRecord& record, const std::vector<std::string>& extraFields)
{
    for (std::size_t i = 0; i < record.size(); ++i) {
        value += record[i];
        // The separator goes only between fields, so the six fields get five field separators
        // before any extras.
        value += i + 1 < record.size() ? FieldSeparator : "";
    }
    for (const std::string& extra : extraFields) {
        // Each extra field gets its own leading separator, so it reads back at the same position
        // after the sixth field.
        value += FieldSeparator;
        value += extra;
    }
    value += RecordSeparator;
}

void appendStoredTaskRecord(std::string& value, std::string_view record)
{
    value += record;
    value += RecordSeparator;
}

std::string joinTaskList(const std::vector<TaskRecord>& records)
{
    std::string value;
    for (const TaskRecord& record : records)
        appendTaskRecord(value, record);
    return value;
}

std::vector<std::string> splitTaskRecords(std::string_view value)
{
    return splitAll(value, RecordSeparator);
}

std::vector<std::string> splitTaskFields(std::string_view record)
{
    return splitAll(record, FieldSeparator);
}

std::optional<std::string_view> taskSeparatorIn(std::string_view text)
{
    // FieldSeparator is checked first, so a text holding both separators reports the field
    // separator.
    for (const std::string_view separator : {FieldSeparator, RecordSeparator})
        if (text.find(separator) != std::string_view::npos)
            return separator;
    return std::nullopt;
}

std::vector<std::string_view> splitTaskRecordViews(std::string_view value)
{
    return splitViews(value, RecordSeparator);
}

std::vector<std::string_view> splitTaskFieldViews(std::string_view record)
{
    return splitViews(record, FieldSeparator);
}

bool containsTaskSeparator(std::string_view text)
{
    return taskSeparatorIn(text).has_value();
}

std::optional<ColumnWidths> readColumnWidths(std::string_view value)
{
    // Accepts exactly six integers with a single ';' between them and nothing before or after.
    // "100;200;300;400;500;600" reads. A trailing ';', a space, a leading '+' (which from_chars
    // does not accept), a width of 0 or a width above MaxColumnTwips gives nothing.
    ColumnWidths widths{};
    const char* at = value.data();
    const char* const end = value.data() + value.size();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) {
            if (at == end || *at != ';')
                return std::nullopt;
            ++at;
        }
        // from_chars reports a number too large for int as an error, so an overlong number also
        // gives nothing.
        const auto [next, error] = std::from_chars(at, end, widths[i]);
        if (error != std::errc() || widths[i] < 1 || widths[i] > MaxColumnTwips)
            return std::nullopt;
        at = next;
    }
    if (at != end)
        return std::nullopt;
    return widths;
}

std::string columnWidthsValue(const ColumnWidths& widths)
{
    std::string value;
    for (const int width : widths) {
        if (!value.empty())
            value += ';';
        value += std::to_string(width);
    }
    return value;
}

}  // namespace brindlemark
