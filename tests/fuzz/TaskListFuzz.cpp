// libFuzzer target for the stored task list. A category's tasks are read as
// records of fields and written back whole, so the records read from any
// value, with any fields after the sixth, must come back field for field
// after writing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/TaskListFormat.h"

using namespace brindlemark;

namespace {

[[noreturn]] void mismatch(const char* what)
{
    std::fprintf(stderr, "TaskListFuzz: %s\n", what);
    __builtin_trap();
}

// The pieces joined with the separator they were split at must give back the
// text, or the splitter has lost or invented characters.
std::string rejoin(const std::vector<std::string>& pieces, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += separator;
        text += pieces[i];
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> recordStrings = splitTaskRecords(value);
    if (rejoin(recordStrings, RecordSeparator) != value)
        mismatch("the record strings do not make up the value");

    std::vector<TaskRecord> records;
    std::vector<std::vector<std::string>> fieldsOfRecords;
    for (const std::string& recordString : recordStrings) {
        std::vector<std::string> fields = splitTaskFields(recordString);
        if (rejoin(fields, FieldSeparator) != recordString)
            mismatch("the fields do not make up the record string");
        // joinTaskList writes the six stored fields; longer records are
        // checked below with their extra fields, shorter ones are the
        // reader's business.
        if (fields.size() != static_cast<std::size_t>(TaskFieldCount))
            continue;
        TaskRecord record{};
        for (int f = 0; f < TaskFieldCount; ++f)
            record[f] = fields[f];
        records.push_back(record);
        fieldsOfRecords.push_back(std::move(fields));
    }

    const std::string written = joinTaskList(records);
    std::string appended;
    for (const TaskRecord& record : records)
        appendTaskRecord(appended, record);
    if (appended != written)
        mismatch("appending record by record differs from joining the list");

    // Every record is ended by the separator, so one empty string follows
    // the records once there is any.
    const std::vector<std::string> again = splitTaskRecords(written);
    const std::size_t expected = records.empty() ? 0 : records.size() + 1;
    if (again.size() != expected || (!again.empty() && !again.back().empty()))
        mismatch("the written list splits into another number of records");
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (splitTaskFields(again[i]) != fieldsOfRecords[i])
            mismatch("a written record reads back with other fields");
    }

    // A record with fields after the sixth is written back with them, so
    // it too must read back field for field.
    for (const std::string& recordString : recordStrings) {
        const std::vector<std::string> fields = splitTaskFields(recordString);
        if (fields.size() <= static_cast<std::size_t>(TaskFieldCount))
            continue;
        TaskRecord record{};
        for (int f = 0; f < TaskFieldCount; ++f)
            record[f] = fields[f];
        const std::vector<std::string> extra(fields.begin() + TaskFieldCount, fields.end());
        std::string one;
        appendTaskRecord(one, record, extra);
        const std::vector<std::string> back = splitTaskRecords(one);
        if (back.size() != 2 || !back[1].empty() || splitTaskFields(back[0]) != fields)
            mismatch("a record with fields after the sixth reads back with other fields");
    }
    return 0;
}
