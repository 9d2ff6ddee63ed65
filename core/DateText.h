#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlemark {

// A day of the proleptic Gregorian calendar, years 1 to 9999.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const CalendarDate&) const = default;
};

bool isValidDate(const CalendarDate& date);

// Due-date text in a Qt-style date format: d, dd, M, MM, yy and yyyy, the
// English day and month names ddd, dddd, MMM and MMMM (as the C locale
// writes them), 'quoted' literals and any other character as itself. These
// read and write the same texts the window does, without Qt.
std::string writeDate(const CalendarDate& date, std::string_view format);
std::optional<CalendarDate> readDate(std::string_view text, std::string_view format);

// yyyy-MM-dd.
std::string isoDate(const CalendarDate& date);
std::optional<CalendarDate> readIsoDate(std::string_view text);

// A stored due date as the window reads it: in the format, in the format
// with a two-digit year as older versions wrote it, or in ISO form.
std::optional<CalendarDate> readDueDate(std::string_view text, std::string_view format);

// Which of day and month a numeric due date names first.
enum class DayMonthOrder { DayFirst, MonthFirst };

// The order a date format names day and month in; year-first formats
// ("yyyy-MM-dd") name the month first.
DayMonthOrder dayMonthOrderOf(std::string_view format);

// The format, day or month first, that reads a due date written as two
// numbers and a year with one separator between them ("1/5/2027",
// "01.05.27", "1-5-2027"): the text's separator, day and month with a
// leading zero where the text has one, and a four-digit year. Nothing for
// any other text.
std::optional<std::string> numericDateFormat(std::string_view text, DayMonthOrder order);

// The format for due dates stored without one (by an older version, or by
// another program), chosen among the regional format and the numeric ones
// the dates themselves are written in (day or month first, with their own
// separator): the one that reads the most of them, the regional one when
// it reads as many. Dates in ISO form or as written with no regional
// settings ("5 Jan 2027") are read whatever the format, and count for none.
struct DueDateFormatChoice {
    std::string format;
    // A date that formats reading as many dates read as two different
    // days, one day first and one month first: the user must say which.
    // `dayFirst` and `monthFirst` are then those formats.
    std::optional<std::string> twoWays;
    std::string dayFirst;
    std::string monthFirst;
};
DueDateFormatChoice chooseDueDateFormat(const std::vector<std::string>& dueDates, const std::string& regional);

}  // namespace brindlemark
