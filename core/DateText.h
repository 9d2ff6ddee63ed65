#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace brindlemark
