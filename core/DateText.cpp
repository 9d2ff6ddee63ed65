/*
 * Reads and writes calendar dates as text in a small date-format language, and picks a format for
 * stored due dates that carry none. A format string is first split by tokenize into field tokens
 * (day, month, year with a width) and literal text. writeDate and readDate both walk those tokens.
 * readDueDate tries a format, then its two-digit-year variant, then ISO form. chooseDueDateFormat
 * builds candidate numeric formats from the dates themselves, scores each by how many dates it
 * reads, and reports a date that two equally good formats read as different days.
 */
#include "core/DateText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <set>
#include <vector>

namespace brindlemark {

namespace {

// Index plus one is the month number, and the first three letters serve as the short name that MMM
// reads and writes.
constexpr std::array<std::string_view, 12> MonthNames{"January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> DayNames{
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Expects a month from 1 to 12, since it indexes the table directly. A year divisible by 100 but
// not by 400, such as 1900, gives February 28 days.
int daysInMonth(int year, int month)
{
    constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// 0 for Monday, as DayNames is ordered.
int weekday(const CalendarDate& date)
{
    // Sakamoto's method gives 0 for Sunday.
    constexpr std::array<int, 12> offsets{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the year before, which is what the offsets table
    // assumes.
    const int y = date.month < 3 ? date.year - 1 : date.year;
    const int sunday0 = (y + y / 4 - y / 100 + y / 400 + offsets[static_cast<std::size_t>(date.month - 1)] + date.day) % 7;
    // Shifts the Sunday-based result to a Monday-based one: Sunday's 0 becomes 6, and Monday's 1
    // becomes 0.
    return (sunday0 + 6) % 7;
}

// One piece of a date format: a field letter repeated `width` times, or
// literal text.
struct Token {
    // Field tokens leave literal empty, and literal tokens leave width 0.
    char field = 0;  // 'd', 'M', 'y', or 0 for literal text
    int width = 0;
    std::string literal;
};

// Adjacent literal characters merge into one token. For example, "dd/MM/yyyy" gives d width 2,
// "/", M width 2, "/", y width 4.
std::vector<Token> tokenize(std::string_view format)
{
    std::vector<Token> tokens;
    // Appends to the last token when it is already literal, so "'de' " and any run of plain
    // characters stay one token.
    auto literal = [&tokens](std::string_view text) {
        if (tokens.empty() || tokens.back().field != 0)
            tokens.push_back(Token{});
        tokens.back().literal += text;
    };
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            // '' is a quote; otherwise the text up to the next quote.
            if (i + 1 < format.size() && format[i + 1] == '\'') {
                literal("'");
                i += 2;
                continue;
            }
            // An unclosed quote takes the rest of the format as literal text; then i passes the
            // end and the loop stops.
            std::size_t end = i + 1;
            std::string text;
            while (end < format.size()) {
                if (format[end] == '\'') {
                    if (end + 1 < format.size() && format[end + 1] == '\'') {
                        text += '\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                text += format[end++];
            }
            literal(text);
            // Steps past the closing quote as well.
            i = end + 1;
            continue;
        }
        if (c != 'd' && c != 'M' && c != 'y') {
            literal(format.substr(i, 1));
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        // Longer runs are read as the longest field followed by the rest, as
        // Qt does; a lone y is no year field.
        int width = static_cast<int>(std::min<std::size_t>(run, 4));
        // Year widths fall to 4 or 2. "yyy" gives a two-digit year followed by a lone y, and five
        // y's give a four-digit year followed by a lone y.
        if (c == 'y')
            width = width >= 4 ? 4 : width >= 2 ? 2 : 0;
        // Only a lone y gets width 0 here; it is written and read as the letter itself.
        if (width == 0) {
            literal("y");
            ++i;
            continue;
        }
        tokens.push_back(Token{c, width, {}});
        // Advances by the width and not by the whole run, so leftover letters start a new run on
        // the next pass. For example, "ddddd" gives a full day name followed by a one-digit day.
        i += static_cast<std::size_t>(width);
    }
    return tokens;
}

// Zero-pads to at least `digits` characters: 7 with 2 gives "07", and with 1 it gives "7".
std::string number(int value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

// A case-insensitive prefix test on single bytes, so "MAR" matches "Mar".
bool startsWithName(std::string_view text, std::string_view name)
{
    if (text.size() < name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The index of the name the text starts with, full or cut to three letters,
// and how many characters it took.
std::optional<std::pair<int, std::size_t>> readName(std::string_view text, auto names, bool full)
{
    // The first name in array order that prefixes the text wins. With full false, only the
    // three-letter prefix is compared and consumed.
    for (std::size_t n = 0; n < names.size(); ++n) {
        const std::string_view name = full ? names[n] : names[n].substr(0, 3);
        if (startsWithName(text, name))
            return std::pair{static_cast<int>(n), name.size()};
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// Day must fall within its month, leap years included, and the year must lie in 1 to 9999. A date
// left at its zero defaults fails.
bool isValidDate(const CalendarDate& date)
{
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1
        && date.day <= daysInMonth(date.year, date.month);
}

std::string writeDate(const CalendarDate& date, std::string_view format)
{
    std::string text;
    for (const Token& token : tokenize(format)) {
        switch (token.field) {
        case 'd':
            // Width 1 or 2 writes the number; width 3 writes the first three letters of the
            // weekday name, and width 4 the full name.
            text += token.width <= 2 ? number(date.day, token.width)
                : std::string(DayNames[static_cast<std::size_t>(weekday(date))].substr(0, token.width == 3 ? 3 : std::string_view::npos));
            break;
        case 'M':
            text += token.width <= 2 ? number(date.month, token.width)
                : std::string(MonthNames[static_cast<std::size_t>(date.month - 1)].substr(0, token.width == 3 ? 3 : std::string_view::npos));
            break;
        case 'y':
            // yy writes the last two digits: 1999 gives "99", and 2005 gives "05".
            text += token.width == 4 ? number(date.year, 4) : number(date.year % 100, 2);
            break;
        default:
            text += token.literal;
        }
    }
    return text;
}

std::optional<CalendarDate> readDate(std::string_view text, std::string_view format)
{
    // Only surrounding whitespace is dropped. Literals inside must match exactly, case included.
    text = trimmed(text);
    CalendarDate date;
    std::size_t at = 0;
    // Reads up to `most` digits greedily and fails below `least`. Against "123", a one-letter day
    // field takes "12" and leaves "3" for the next token.
    auto digits = [&](std::size_t least, std::size_t most) -> std::optional<int> {
        int value = 0;
        std::size_t count = 0;
        while (count < most && at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at++] - '0');
            ++count;
        }
        return count >= least ? std::optional<int>(value) : std::nullopt;
    };
    for (const Token& token : tokenize(format)) {
        if (token.field == 0) {
            if (text.substr(at, token.literal.size()) != token.literal)
                return std::nullopt;
            at += token.literal.size();
            continue;
        }
        if (token.field == 'y') {
            // The year needs exactly as many digits as the field is wide: yyyy needs four, and yy
            // needs two.
            const auto year = digits(static_cast<std::size_t>(token.width), static_cast<std::size_t>(token.width));
            if (!year)
                return std::nullopt;
            // Two-digit years as the window reads them: 00-29 in this
            // century, 30-99 in the last.
            date.year = token.width == 4 ? *year : *year < 30 ? 2000 + *year : 1900 + *year;
        } else if (token.width <= 2) {
            // d and dd both read one or two digits, so a padded and an unpadded format accept the
            // same texts.
            const auto value = digits(1, 2);
            if (!value)
                return std::nullopt;
            (token.field == 'd' ? date.day : date.month) = *value;
        } else {
            const bool full = token.width == 4;
            // Names are matched without regard to case. MMM consumes only three letters, so
            // "March" against "MMM" leaves "ch" for the following tokens.
            const auto name = token.field == 'd' ? readName(text.substr(at), DayNames, full)
                                                 : readName(text.substr(at), MonthNames, full);
            if (!name)
                return std::nullopt;
            // A day name only decorates the date; the month name is the month.
            if (token.field == 'M')
                date.month = name->first + 1;
            // A day name is consumed but not checked against the weekday of the date read.
            at += name->second;
        }
    }
    // Rejects texts with leftovers after the format. A format with no year leaves year 0 and so
    // never yields a date.
    if (at != text.size() || !isValidDate(date))
        return std::nullopt;
    return date;
}

std::string isoDate(const CalendarDate& date)
{
    return writeDate(date, "yyyy-MM-dd");
}

std::optional<CalendarDate> readIsoDate(std::string_view text)
{
    text = trimmed(text);
    // readDate would accept one-digit month and day, so the fixed positions here keep ISO text to
    // its full ten-character form.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    return readDate(text, "yyyy-MM-dd");
}

std::optional<CalendarDate> readDueDate(std::string_view text, std::string_view format)
{
    if (const auto date = readDate(text, format))
        return date;
    // Only the first "yyyy" is shortened. A format without one skips straight to the ISO attempt.
    std::string twoDigit(format);
    if (const auto at = twoDigit.find("yyyy"); at != std::string::npos) {
        twoDigit.replace(at, 4, "yy");
        if (const auto date = readDate(text, twoDigit))
            return date;
    }
    // ISO form is tried last, so a format that also reads the text takes precedence.
    return readIsoDate(text);
}

DayMonthOrder dayMonthOrderOf(std::string_view format)
{
    // A format without a d makes find return npos, which is never smaller, so the format counts as
    // month first.
    return format.find('d') < format.find('M') ? DayMonthOrder::DayFirst : DayMonthOrder::MonthFirst;
}

std::optional<std::string> numericDateFormat(std::string_view text, DayMonthOrder order)
{
    text = trimmed(text);
    std::size_t at = 0;
    // Takes any number of digits; the lengths are checked once the whole text has been split.
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return text.substr(from, at - from);
    };
    const std::string_view first = digits();
    // The first separator must be one of / . or -, and the second must be the same character.
    if (at == text.size() || std::string_view("/.-").find(text[at]) == std::string_view::npos)
        return std::nullopt;
    const char separator = text[at++];
    const std::string_view second = digits();
    if (at == text.size() || text[at++] != separator)
        return std::nullopt;
    const std::string_view year = digits();
    if (at != text.size() || first.empty() || first.size() > 2 || second.empty() || second.size() > 2
        || (year.size() != 2 && year.size() != 4))
        return std::nullopt;
    // A leading zero in either number pads both fields. "01.5.27" gives "dd.MM.yyyy", while
    // "10/5/2027" gives "d/M/yyyy" because 10 has no leading zero. The year is always yyyy, since
    // readDueDate falls back to yy for two-digit years.
    const auto zeroPadded = [](std::string_view number) { return number.size() == 2 && number[0] == '0'; };
    const bool padded = zeroPadded(first) || zeroPadded(second);
    const std::string day = padded ? "dd" : "d";
    const std::string month = padded ? "MM" : "M";
    const std::string sep(1, separator);
    return order == DayMonthOrder::DayFirst ? day + sep + month + sep + "yyyy" : month + sep + day + sep + "yyyy";
}

namespace {

// Formats that differ only in leading zeros read the same texts.
std::string readingOf(std::string_view format)
{
    // Quotes literals and folds d or M of width 1 or 2 into one letter. "dd.MM.yyyy" and
    // "d.M.yyyy" both give "d'.'M'.'yyyy".
    std::string reading;
    for (const Token& token : tokenize(format)) {
        if (token.field == 0)
            reading += "'" + token.literal + "'";
        else
            reading += std::string(token.field == 'y' || token.width > 2 ? token.width : 1, token.field);
    }
    return reading;
}

}  // namespace

DueDateFormatChoice chooseDueDateFormat(const std::vector<std::string>& dueDates, const std::string& regional)
{
    // Dates in ISO form, or as written with no regional settings in force
    // ("5 Jan 2027"), read alike whatever format is kept: they choose none.
    std::set<std::string> texts;
    // The set drops duplicate texts and fixes one iteration order, which the parallel vectors in
    // read below rely on.
    for (const std::string& text : dueDates)
        if (!readIsoDate(text) && !readDate(text, "d MMM yyyy"))
            texts.insert(text);
    // The regional format is always at index 0, so on a tie it is picked first.
    std::vector<std::string> formats{regional};
    std::set<std::string> readings{readingOf(regional)};
    // Each text can add at most two formats, one per order, and only when its reading is new.
    for (const std::string& text : texts)
        for (const DayMonthOrder order : {DayMonthOrder::DayFirst, DayMonthOrder::MonthFirst})
            if (const auto format = numericDateFormat(text, order); format && readings.insert(readingOf(*format)).second)
                formats.push_back(*format);
    // Among formats that read as many, the regional order comes first.
    std::stable_partition(formats.begin() + 1, formats.end(),
        [&](const std::string& format) { return dayMonthOrderOf(format) == dayMonthOrderOf(regional); });

    // Each format's reading of every text, and how many it reads.
    std::vector<std::vector<std::optional<CalendarDate>>> read(formats.size());
    std::size_t most = 0;
    for (std::size_t f = 0; f < formats.size(); ++f) {
        std::size_t count = 0;
        for (const std::string& text : texts) {
            // Goes through readDueDate, so two-digit years and ISO texts count for a format just
            // as the window would read them.
            read[f].push_back(readDueDate(text, formats[f]));
            count += read[f].back() ? 1 : 0;
        }
        most = std::max(most, count);
    }
    const auto readsMost = [&](std::size_t f) {
        return static_cast<std::size_t>(std::count_if(read[f].begin(), read[f].end(), [](const auto& d) { return d.has_value(); }))
            == most;
    };

    DueDateFormatChoice choice;
    // Slot 0 holds the earliest top-scoring day-first format and slot 1 the earliest top-scoring
    // month-first one.
    std::optional<std::size_t> first[2];
    for (std::size_t f = 0; f < formats.size(); ++f) {
        if (!readsMost(f))
            continue;
        if (choice.format.empty())
            choice.format = formats[f];
        auto& ofOrder = first[dayMonthOrderOf(formats[f]) == DayMonthOrder::DayFirst ? 0 : 1];
        if (!ofOrder)
            ofOrder = f;
    }
    // When every format reads nothing, format is still the regional one, because each format ties
    // at zero and the regional format comes first.
    if (most == 0 || !first[0] || !first[1])
        return choice;
    const auto& dayFirst = read[*first[0]];
    const auto& monthFirst = read[*first[1]];
    std::size_t i = 0;
    for (const std::string& text : texts) {
        // i walks the set in the same order read was filled. "1/5/2027" read day first gives day 1
        // month 5, and month first gives day 5 month 1, so it is reported. "13/5/2027" reads only
        // day first and is skipped.
        if (dayFirst[i] && monthFirst[i] && *dayFirst[i] != *monthFirst[i]) {
            choice.twoWays = text;
            choice.dayFirst = formats[*first[0]];
            choice.monthFirst = formats[*first[1]];
            break;
        }
        ++i;
    }
    return choice;
}

}  // namespace brindlemark
