#include "core/TaskListFormat.h"

#include "core/StringSplit.h"

namespace brindlemark {

void appendTaskRecord(std::string& value, const TaskRecord& record, const std::vector<std::string>& extraFields)
{
    for (std::size_t i = 0; i < record.size(); ++i) {
        value += record[i];
        value += i + 1 < record.size() ? FieldSeparator : "";
    }
    for (const std::string& extra : extraFields) {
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

}  // namespace brindlemark
