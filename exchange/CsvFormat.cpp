/*
 * Writes and reads the task exchange CSV. Export emits the header and one CRLF-ended row per
 * stored task, each cell marked against formulas and then quoted. Import goes through
 * forEachCsvRow, which skips a byte order mark and blank rows and splits rows with readRow. The
 * first row is the header and fixes the field count every later row must have, and readTask turns
 * each row into a task or a problem for the sink.
 */
#include "exchange/CsvFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <variant>

#include "core/StringSplit.h"
#include "core/DateText.h"
#include "core/TaskRepeats.h"
#include "exchange/StoredTasks.h"

namespace brindlemark {

namespace {

// The last column, a task's repeat rule as RRULE text, is optional: a file
// written before it existed reads as it always did.
constexpr std::array<std::string_view, 8> Header{
    "Category", "Task", "Priority", "Type", "Due Date", "Notes", "Done", "Repeat"};
constexpr std::size_t ColumnsWithoutRule = Header.size() - 1;
constexpr std::string_view PathSeparator = " \u203A ";  // " › "
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

enum Column { ColumnCategory = 0, ColumnTask, ColumnPriority, ColumnType, ColumnDueDate, ColumnNotes, ColumnDone, ColumnRule };

// A spreadsheet runs a cell that begins with one of these as a formula,
// which a task's text from a shared calendar could smuggle in.
bool formula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    return text;
}

// Reads one row from `at`, leaving `at` after its line end.
CsvRow readRow(std::string_view text, std::size_t& at, int& line)
{
    // Example: a,"b""c" followed by CRLF gives the fields a and b"c and leaves at just past the
    // CRLF; a trailing comma adds a last empty field.
    CsvRow row;
    row.line = line;
    std::string field;
    for (;;) {
        if (at < text.size() && text[at] == '"') {
            ++at;
            bool closed = false;
            while (at < text.size()) {
                const char c = text[at++];
                if (c == '"') {
                    if (at < text.size() && text[at] == '"') {
                        field += '"';
                        ++at;
                        continue;
                    }
                    closed = true;
                    break;
                }
                // A line break inside quotes stays in the field but still counts, so the next
                // row's line is the one it really starts on.
                if (c == '\n')
                    ++line;
                field += c;
            }
            // An open quote has read to the end of the text, so this is the last row.
            if (!closed) {
                row.problem = Said{QT_TRANSLATE_NOOP("ImportProblem", "a quoted field is not closed")};
                row.fields.push_back(std::move(field));
                return row;
            }
            // Only the first problem is kept; the stray text is still read into the same field by
            // the loop below.
            if (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n' && !row.problem)
                row.problem = Said{QT_TRANSLATE_NOOP("ImportProblem", "text follows the closing quote of a field")};
        }
        // Unquoted text, or what follows a closing quote, up to the field's end.
        while (at < text.size() && text[at] != ',' && text[at] != '\n'
               && !(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            field += text[at++];
        row.fields.push_back(std::move(field));
        field.clear();
        if (at >= text.size())
            return row;
        if (text[at] == ',') {
            ++at;
            continue;
        }
        // The loop above stops at a carriage return only when a line feed follows, so a CR here
        // starts a CRLF; a lone CR stays in the field.
        at += text[at] == '\r' ? 2 : 1;
        ++line;
        return row;
    }
}

std::string quoted(const std::string& field)
{
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string out = "\"";
    for (const char c : field) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

void appendRow(std::string& text, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += ',';
        // Marking comes before quoting, so the "'" sits inside any quotes and reading strips it
        // after unquoting.
        text += quoted(markedCell(fields[i]));
    }
    text += "\r\n";
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

bool isHeader(const CsvRow& row)
{
    // Eight columns or the older seven are accepted. Names match case-insensitively after
    // trimming, so " task " names the Task column.
    if (row.problem || (row.fields.size() != Header.size() && row.fields.size() != ColumnsWithoutRule))
        return false;
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        const std::string name = trimmed(row.fields[i]);
        if (!std::equal(name.begin(), name.end(), Header[i].begin(), Header[i].end(),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
            return false;
    }
    return true;
}

// The task of one row, or the problem that leaves it out.
// `columns` is the header's count.
std::variant<IncomingTask, Said> readTask(CsvRow& row, const std::string& dateFormat, std::size_t columns)
{
    if (row.problem)
        return *row.problem;
    if (row.fields.size() != columns)
        return Said{QT_TRANSLATE_NOOP("ImportProblem", "the row has %1 fields, not %2"), {std::to_string(row.fields.size()), std::to_string(columns)}};
    // Takes away the "'" that markedCell added. The row is edited in place, so a problem found
    // from here on names the task unmarked.
    for (std::string& field : row.fields)
        if (const std::string_view cell = unmarkedCell(field); cell.size() != field.size())
            field.erase(0, 1);
    const std::vector<std::string>& f = row.fields;

    IncomingTask task;
    task.position = row.line;
    // CSV levels carry no key, so categories match by name alone; an empty cell puts the task in
    // the imported category.
    if (f[ColumnCategory].empty())
        task.path = {IncomingLevel{{}, ImportedCategoryName}};
    else
        for (std::string& name : splitAll(f[ColumnCategory], PathSeparator))
            task.path.push_back(IncomingLevel{{}, std::move(name)});

    TaskRecord& record = task.task.record;
    if (f[ColumnTask].empty())
        return Said{QT_TRANSLATE_NOOP("ImportProblem", "the row has no task")};
    record[FieldTask] = f[ColumnTask];

    // The name must equal an entry of PriorityNames exactly, case included.
    if (f[ColumnPriority].empty())
        record[FieldPriority] = DefaultPriority;
    else if (std::find(PriorityNames.begin(), PriorityNames.end(), f[ColumnPriority]) != PriorityNames.end())
        record[FieldPriority] = f[ColumnPriority];
    else
        return Said{QT_TRANSLATE_NOOP("ImportProblem", "the priority \"%1\" is none of Highest, High, Medium, Low and Lowest"), {f[ColumnPriority]}};

    record[FieldType] = f[ColumnType];

    if (!f[ColumnDueDate].empty()) {
        // A readable due date is stored rewritten in dateFormat, whatever form the cell used.
        const auto due = readDueDate(f[ColumnDueDate], dateFormat);
        if (!due)
            return Said{QT_TRANSLATE_NOOP("ImportProblem", "the due date \"%1\" is neither yyyy-MM-dd nor in the format %2"), {f[ColumnDueDate], dateFormat}};
        record[FieldDueDate] = writeDate(*due, dateFormat);
    }

    record[FieldNotes] = f[ColumnNotes];

    if (!f[ColumnDone].empty() && f[ColumnDone] != DoneMark)
        return Said{QT_TRANSLATE_NOOP("ImportProblem", "Done is \"%1\", not \"Done\" or empty"), {f[ColumnDone]}};
    record[FieldDone] = f[ColumnDone];

    // A seven-column file has no Repeat cell, so the task's rule is left untouched.
    if (columns > ColumnRule) {
        if (!f[ColumnRule].empty() && !storableRule(f[ColumnRule]))
            return Said{QT_TRANSLATE_NOOP("ImportProblem", "the repeat rule \"%1\" cannot be kept"), {f[ColumnRule]}};
        task.task.rule = f[ColumnRule];
    }
    return task;
}

// Calls `take` with each row that is not blank, until it returns false.
template <typename Take>
void forEachCsvRow(std::string_view text, Take take)
{
    text = withoutByteOrderMark(text);
    std::size_t at = 0;
    int line = 1;
    while (at < text.size()) {
        CsvRow row = readRow(text, at, line);
        // A blank line reads as one empty field with no problem, and so does a line holding only
        // "", so both are skipped.
        if (row.fields.size() == 1 && row.fields.front().empty() && !row.problem)
            continue;
        if (!take(row))
            return;
    }
}

}  // namespace

std::string markedCell(std::string_view cell)
{
    // Example: =SUM(A1) becomes '=SUM(A1) and '=x becomes ''=x, while 'abc and a lone ' stay as
    // they are, since unmarkedCell leaves those alone too.
    const bool mark = (!cell.empty() && formula(cell.front()))
        || (cell.size() > 1 && cell.front() == '\'' && (formula(cell[1]) || cell[1] == '\''));
    std::string out;
    out.reserve(cell.size() + 1);
    if (mark)
        out += '\'';
    out += cell;
    return out;
}

std::string_view unmarkedCell(std::string_view cell)
{
    // At most one "'" goes, so ''=x reads back as '=x.
    if (cell.size() > 1 && cell.front() == '\'' && (formula(cell[1]) || cell[1] == '\''))
        cell.remove_prefix(1);
    return cell;
}

std::vector<CsvRow> readCsvRows(std::string_view text)
{
    std::vector<CsvRow> rows;
    forEachCsvRow(text, [&rows](CsvRow& row) {
        rows.push_back(std::move(row));
        return true;
    });
    return rows;
}

bool startsWithCsvHeader(std::string_view text)
{
    text = withoutByteOrderMark(text);
    std::size_t at = 0;
    int line = 1;
    // Only the very first row is looked at, blank or not, so text opening with a blank line is not
    // taken for CSV, although readCsv would skip that line.
    return !text.empty() && isHeader(readRow(text, at, line));
}

std::string exportCsv(const SettingsStore& store, const std::string& dateFormat)
{
    std::string text;
    appendRow(text, std::vector<std::string>(Header.begin(), Header.end()));
    for (const StoredCategory& category : readStoredCategories(store)) {
        std::string path;
        for (std::size_t i = 0; i < category.path.size(); ++i)
            path += (i > 0 ? std::string(PathSeparator) : std::string()) + category.path[i].text;
        for (const StoredTask& task : category.tasks) {
            const TaskRecord& r = task.record;
            // A due text that reads as a date is written as yyyy-MM-dd, whatever dateFormat is;
            // otherwise the stored text goes out as it is.
            const auto due = readDueDate(r[FieldDueDate], dateFormat);
            // Done text other than DoneMark goes out empty, and an absent rule goes out as an
            // empty Repeat cell, so every row has eight cells.
            appendRow(text, {path, r[FieldTask], r[FieldPriority], r[FieldType], due ? isoDate(*due) : r[FieldDueDate],
                                r[FieldNotes], r[FieldDone] == DoneMark ? std::string(DoneMark) : std::string(),
                                task.rule.value_or(std::string())});
        }
    }
    return text;
}

void readCsv(std::string_view contents, const std::string& dateFormat, ImportSink& sink)
{
    // The first row is the header, as detectFormat found.
    std::size_t columns = 0;
    forEachCsvRow(contents, [&](CsvRow& row) {
        // The header itself was checked by detectFormat and is not checked again here. Its count,
        // seven or eight, is what every later row must match, and it is never zero.
        if (columns == 0) {
            columns = row.fields.size();
            return true;
        }
        auto task = readTask(row, dateFormat, columns);
        if (auto* problem = std::get_if<Said>(&task)) {
            // The row's task, where it has one, names it.
            std::string text = row.fields.size() == columns ? row.fields[ColumnTask] : std::string();
            sink.problem({row.line, std::move(*problem), std::move(text)});
            return true;
        }
        // A problem row is reported and reading goes on; only the sink's answer to a task can stop
        // it.
        return sink.task(std::move(std::get<IncomingTask>(task)));
    });
}

}  // namespace brindlemark
