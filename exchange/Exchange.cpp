/*
 * Chooses between the iCalendar and CSV readers by looking at a file's start, and runs an import
 * through an ImportApplier. importFile rejects oversized or unrecognised files before the applier
 * is made, hands every task to it through the chosen reader, and calls finish only when the reader
 * reported no failure.
 */
#include "exchange/Exchange.h"

#include <cctype>

#include "exchange/CsvFormat.h"
#include "exchange/ICalendarFile.h"
#include "exchange/ImportApplier.h"

namespace brindlemark {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool beginsICalendar(std::string_view text)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    // Leading blanks and line breaks are passed over and the keyword compares case-insensitively,
    // so " begin:vcalendar" counts.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    constexpr std::string_view Begin = "BEGIN:VCALENDAR";
    if (text.size() < Begin.size())
        return false;
    for (std::size_t i = 0; i < Begin.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != Begin[i])
            return false;
    return true;
}

}  // namespace

std::optional<ExchangeFormat> detectFormat(std::string_view contents)
{
    // iCalendar is tried first; a CSV header is looked for only when that fails.
    if (beginsICalendar(contents))
        return ExchangeFormat::ICalendar;
    if (startsWithCsvHeader(contents))
        return ExchangeFormat::Csv;
    return std::nullopt;
}

ImportResult importFile(SettingsStore& store, const std::string& contents, const std::string& dateFormat,
    bool applyDespiteProblems, const UidRandom& random)
{
    ImportResult result;
    if (contents.size() > MaxImportBytes) {
        // Shifting right by 20 gives whole mebibytes, rounded down.
        result.failure = "The file is larger than " + std::to_string(MaxImportBytes >> 20)
            + " MB, the most an import reads.";
        return result;
    }
    const std::optional<ExchangeFormat> format = detectFormat(contents);
    if (!format) {
        result.failure = "The file is not iCalendar or CSV: it neither begins with BEGIN:VCALENDAR nor with the "
                         "header row Category,Task,Priority,Type,Due Date,Notes,Done.";
        return result;
    }
    ImportApplier applier(store, dateFormat, random);
    std::optional<std::string> failure;
    if (*format == ExchangeFormat::ICalendar)
        failure = readICalendar(contents, dateFormat, applier);
    else
        readCsv(contents, dateFormat, applier);
    // After a reader's failure, finish is never called. The format is set after finish because
    // finish replaces the whole result.
    if (failure)
        result.failure = failure;
    else
        result = applier.finish(applyDespiteProblems);
    result.format = format;
    return result;
}

std::optional<ExchangeFormat> formatOfFileName(std::string_view name)
{
    const auto endsWith = [name](std::string_view ending) {
        if (name.size() < ending.size())
            return false;
        for (std::size_t i = 0; i < ending.size(); ++i) {
            char c = name[name.size() - ending.size() + i];
            // Only ASCII letters are folded, which is enough for the two endings compared.
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != ending[i])
                return false;
        }
        return true;
    };
    if (endsWith(".ics"))
        return ExchangeFormat::ICalendar;
    if (endsWith(".csv"))
        return ExchangeFormat::Csv;
    return std::nullopt;
}

}  // namespace brindlemark
