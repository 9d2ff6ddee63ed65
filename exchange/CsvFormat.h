#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsStore.h"
#include "exchange/ImportBatch.h"

namespace brindlemark {

// Every task of the store as CSV (the format is described in Exchange.h).
// Raises AppError when the store cannot be read.
std::string exportCsv(const SettingsStore& store, const std::string& dateFormat);

// One row of a CSV text as RFC 4180 reads it, lenient about line ends: LF
// as well as CRLF ends a row, and line breaks inside quotes stay in the
// field as they are.
struct CsvRow {
    int line = 1;  // the line the row begins on
    std::vector<std::string> fields;
    std::optional<Said> problem;  // a quote not closed, text after a closing quote
};

// Every row of the text, blank lines left out; a UTF-8 byte order mark is
// passed over.
std::vector<CsvRow> readCsvRows(std::string_view text);

// True when the first row of the text is the header row.
bool startsWithCsvHeader(std::string_view text);

// Hands the tasks of a CSV file with the header row to `sink`, one row at
// a time; due dates come out in dateFormat. Stops where the sink refuses
// the file.
void readCsv(std::string_view contents, const std::string& dateFormat, ImportSink& sink);

// A cell as written: after a "'" when a spreadsheet would take it for a
// formula, or when the import would otherwise take a "'" of its own away.
std::string markedCell(std::string_view cell);
// A cell as read: without the "'" markedCell put before it.
std::string_view unmarkedCell(std::string_view cell);

}  // namespace brindlemark
