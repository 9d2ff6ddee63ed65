/*
 * Pins down how dates are read and written. It covers writing a date with a Qt-style format and
 * reading it back, the looser reading of due dates, and which numeric texts read as two different
 * days. It also covers which format is kept for due dates stored without one. Each table row runs
 * under SCOPED_TRACE, so a failure names its format or text.
 */
#include <gtest/gtest.h>

#include "core/DateText.h"

using namespace brindlemark;

namespace {

// One row: a date, and the text a format must turn it into and read back from.
struct Written {
    const char* format;
    CalendarDate date;
    const char* text;
};

// The texts Qt writes for these formats in the C locale, so the window
// reads what an import writes.
const Written WrittenTexts[] = {
    {"M/d/yyyy", {2027, 1, 5}, "1/5/2027"},
    {"MM/dd/yyyy", {2027, 1, 5}, "01/05/2027"},
    {"dd.MM.yyyy", {2026, 12, 10}, "10.12.2026"},
    {"yyyy-MM-dd", {2028, 2, 29}, "2028-02-29"},
    {"d/M/yy", {2027, 7, 4}, "4/7/27"},
    {"d MMM yyyy", {2027, 1, 5}, "5 Jan 2027"},
    {"dddd, MMMM d, yyyy", {2027, 1, 5}, "Tuesday, January 5, 2027"},
    {"ddd d MMM yyyy", {2026, 12, 13}, "Sun 13 Dec 2026"},
    {"'Day' d 'of' M, yyyy ''", {2027, 3, 9}, "Day 9 of 3, 2027 '"},
    {"yyyy年M月d日", {2027, 11, 30}, "2027年11月30日"},
};

}  // namespace

TEST(DateText, WritesAsQtDoesAndReadsItsOwnTextBack)
{
    for (const Written& w : WrittenTexts) {
        SCOPED_TRACE(w.format);
        // Both directions run on the same row, so the written text must read back to the very same
        // date.
        EXPECT_EQ(writeDate(w.date, w.format), w.text);
        EXPECT_EQ(readDate(w.text, w.format), w.date);
    }
}

TEST(DateText, ReadsTheTextsTheWindowAcceptsAndNoOthers)
{
    struct Case {
        const char* text;
        const char* format;
        std::optional<CalendarDate> date;
    };
    // readDueDate is looser than readDate. It allows surrounding spaces, leading zeros, any letter
    // case in month names, two-digit years (27 reads as 2027 but 30 as 1930) and zero-padded ISO
    // text under a numeric format. It still rejects days that do not exist, such as 29 February
    // 2027 or 1900 and 31 April, and any trailing or mismatched text.
    const Case cases[] = {
        {"01/05/2027", "M/d/yyyy", CalendarDate{2027, 1, 5}},  // leading zeros
        {" 1/5/2027 ", "M/d/yyyy", CalendarDate{2027, 1, 5}},
        {"5 JAN 2027", "d MMM yyyy", CalendarDate{2027, 1, 5}},
        {"1/5/27", "M/d/yyyy", CalendarDate{2027, 1, 5}},  // written by older versions
        {"1/5/30", "M/d/yyyy", CalendarDate{1930, 1, 5}},
        {"2027-01-05", "M/d/yyyy", CalendarDate{2027, 1, 5}},
        {"2/29/2028", "M/d/yyyy", CalendarDate{2028, 2, 29}},
        {"2/29/2000", "M/d/yyyy", CalendarDate{2000, 2, 29}},
        {"2/29/2027", "M/d/yyyy", std::nullopt},
        {"2/29/1900", "M/d/yyyy", std::nullopt},
        {"13/1/2027", "M/d/yyyy", std::nullopt},
        {"4/31/2027", "M/d/yyyy", std::nullopt},
        {"1/5/2027x", "M/d/yyyy", std::nullopt},
        {"1-5-2027", "M/d/yyyy", std::nullopt},
        {"1/5/202", "M/d/yyyy", std::nullopt},
        {"", "M/d/yyyy", std::nullopt},
        {"not a date", "M/d/yyyy", std::nullopt},
        {"5 Jnu 2027", "d MMM yyyy", std::nullopt},
        {"2027-1-5", "M/d/yyyy", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.format);
        EXPECT_EQ(readDueDate(c.text, c.format), c.date);
    }
}

TEST(DateText, TellsWhichNumericDatesStandForTwoDays)
{
    struct Case {
        const char* text;
        std::optional<std::string> dayFirst;  // the format that reads it day first
        bool twoWays;
    };
    // numericDateFormat names the day-first format that reads a text, keeping its separator and
    // zero padding. twoWays is set only when the two orders give two different valid days, so
    // 13/5, 5/5 and 2/30 never ask.
    const Case cases[] = {
        {"1/5/2027", "d/M/yyyy", true},     // 1 May or 5 January
        {"01.05.27", "dd.MM.yyyy", true},   // two-digit year, as older versions wrote
        {" 1-05-2027 ", "dd-MM-yyyy", true},
        {"11/12/2026", "d/M/yyyy", true},
        {"13/5/2027", "d/M/yyyy", false},   // only 13 May
        {"5/13/2027", "d/M/yyyy", false},   // only May 13
        {"5/5/2027", "d/M/yyyy", false},    // the same day either way
        {"2/30/2027", "d/M/yyyy", false},   // a day neither way
        {"1/5.2027", std::nullopt, false},  // two separators
        {"2027-01-05", std::nullopt, false},
        {"5 Jan 2027", std::nullopt, false},
        {"1/5/202", std::nullopt, false},
        {"123/5/2027", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numericDateFormat(c.text, DayMonthOrder::DayFirst), c.dayFirst);
        // Alone in a store, under regional settings that read neither order.
        EXPECT_EQ(chooseDueDateFormat({c.text}, "d MMM yyyy").twoWays.has_value(), c.twoWays);
    }
    // With month first preferred, the same text gets the month-first format instead.
    EXPECT_EQ(numericDateFormat("1/5/2027", DayMonthOrder::MonthFirst), "M/d/yyyy");
    // A two-digit year still reads through the returned format: 01.05.27 becomes 5 January 2027.
    EXPECT_EQ(readDueDate("01.05.27", *numericDateFormat("01.05.27", DayMonthOrder::MonthFirst)), (CalendarDate{2027, 1, 5}));

    // The order is that of d and M within a format, so ISO yyyy-MM-dd counts as month first.
    EXPECT_EQ(dayMonthOrderOf("dd/MM/yyyy"), DayMonthOrder::DayFirst);
    EXPECT_EQ(dayMonthOrderOf("d. MMMM yyyy"), DayMonthOrder::DayFirst);
    EXPECT_EQ(dayMonthOrderOf("M/d/yyyy"), DayMonthOrder::MonthFirst);
    EXPECT_EQ(dayMonthOrderOf("yyyy-MM-dd"), DayMonthOrder::MonthFirst);
}

// Dates stored without their format: the format that reads the most of
// them is kept, and the user is asked only between formats that read as
// many dates, one of them as two different days.
TEST(DateText, ChoosesTheFormatThatReadsTheStoredDueDates)
{
    // One store: its regional format, the stored texts, and the format expected to win.
    struct Case {
        const char* what;
        const char* regional;
        std::vector<std::string> dates;
        const char* format;
        std::optional<std::string> twoWays;  // asked about, between the two formats below
        // Empty unless a question is expected; checked only then.
        const char* dayFirst = "";
        const char* monthFirst = "";
    };
    // Take the last row: 31/1/2027 reads only day first and 1/31/2027 only month first, a tie of
    // one each. No text reads both ways, so nobody is asked, and yyyy-MM-dd being month first
    // picks M/d/yyyy. Texts no format reads, such as someday, count for none.
    const Case cases[] = {
        {"American dates under German settings", "dd.MM.yyyy", {"1/31/2027", "11/30/2026"}, "M/d/yyyy", std::nullopt},
        {"American dates with no regional settings", "d MMM yyyy", {"1/31/2027", "5 Jan 2027"}, "M/d/yyyy", std::nullopt},
        {"a date that reads only day first decides", "M/d/yyyy", {"1/5/2027", "25/12/2027"}, "d/M/yyyy", std::nullopt},
        {"one that reads only month first, too", "dd/MM/yyyy", {"1/5/2027", "5/13/2027"}, "M/d/yyyy", std::nullopt},
        {"the regional format reads them all", "dd.MM.yyyy", {"31.01.2027", "2027-02-01", "", "someday"}, "dd.MM.yyyy",
            std::nullopt},
        {"leading zeros kept", "dd.MM.yyyy", {"01/31/2027"}, "MM/dd/yyyy", std::nullopt},
        {"two-digit years read", "dd.MM.yyyy", {"1/31/27"}, "M/d/yyyy", std::nullopt},
        {"the same day either way", "d MMM yyyy", {"5/5/2027"}, "d/M/yyyy", std::nullopt},
        {"nothing to read", "dd.MM.yyyy", {"someday", "soon"}, "dd.MM.yyyy", std::nullopt},
        {"two ways, the regional format one of them", "dd/MM/yyyy", {"1/5/2027"}, "dd/MM/yyyy", "1/5/2027",
            "dd/MM/yyyy", "M/d/yyyy"},
        {"two ways, neither regional", "dd.MM.yyyy", {"1/5/2027", "5/5/2027"}, "d/M/yyyy", "1/5/2027", "d/M/yyyy",
            "M/d/yyyy"},
        {"two ways under American settings", "M/d/yyyy", {"11/12/2026"}, "M/d/yyyy", "11/12/2026", "d/M/yyyy",
            "M/d/yyyy"},
        {"a tie without a shared date: the regional order", "yyyy-MM-dd", {"31/1/2027", "1/31/2027"}, "M/d/yyyy",
            std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DueDateFormatChoice choice = chooseDueDateFormat(c.dates, c.regional);
        EXPECT_EQ(choice.format, c.format);
        EXPECT_EQ(choice.twoWays, c.twoWays);
        // The pair of formats asked between matters only when there is a question.
        if (c.twoWays) {
            EXPECT_EQ(choice.dayFirst, c.dayFirst);
            EXPECT_EQ(choice.monthFirst, c.monthFirst);
        }
    }
}
