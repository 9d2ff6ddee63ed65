#include <gtest/gtest.h>

#include "exchange/Recurrence.h"

using namespace brindlemark;

TEST(Recurrence, TheMenuShowsOnlyRulesItWouldWriteItself)
{
    for (const SimpleRepeat repeat : {SimpleRepeat{RepeatUnit::Day, 1}, SimpleRepeat{RepeatUnit::Week, 1},
             SimpleRepeat{RepeatUnit::Month, 3}, SimpleRepeat{RepeatUnit::Year, 2}}) {
        const std::string rule = repeatRule(repeat);
        EXPECT_EQ(simpleRepeat(rule), repeat) << rule;
        EXPECT_TRUE(readableRule(rule));
    }
    EXPECT_EQ(repeatRule({RepeatUnit::Week, 1}), "FREQ=WEEKLY");
    EXPECT_EQ(repeatRule({RepeatUnit::Day, 3}), "FREQ=DAILY;INTERVAL=3");
    // Kept, but set elsewhere: the menu could not show them.
    for (const char* rule : {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "FREQ=MONTHLY;BYDAY=1MO,3MO",
             "FREQ=WEEKLY;COUNT=4", "FREQ=WEEKLY;UNTIL=20270101", "FREQ=HOURLY", "INTERVAL=2;FREQ=DAILY"}) {
        EXPECT_EQ(simpleRepeat(rule), std::nullopt) << rule;
        EXPECT_TRUE(readableRule(rule)) << rule;
    }
    for (const char* rule : {"", "nonsense", "FREQ=SOMETIMES"}) {
        EXPECT_EQ(simpleRepeat(rule), std::nullopt) << rule;
        EXPECT_FALSE(readableRule(rule)) << rule;
    }
}

TEST(Recurrence, NextOccurrenceAfterADay)
{
    struct Case {
        const char* rule;
        CalendarDate start;
        CalendarDate after;
        std::optional<CalendarDate> next;
    };
    const Case cases[] = {
        {"FREQ=WEEKLY", {2026, 12, 10}, {2026, 12, 10}, CalendarDate{2026, 12, 17}},
        // Overdue: the first after today, on the series' weekday.
        {"FREQ=WEEKLY", {2026, 11, 5}, {2026, 12, 10}, CalendarDate{2026, 12, 17}},
        {"FREQ=DAILY;INTERVAL=3", {2026, 12, 30}, {2026, 12, 30}, CalendarDate{2027, 1, 2}},
        // The 31st of a month has no February: libical passes over it.
        {"FREQ=MONTHLY", {2027, 1, 31}, {2027, 1, 31}, CalendarDate{2027, 3, 31}},
        {"FREQ=YEARLY", {2024, 2, 29}, {2024, 2, 29}, CalendarDate{2028, 2, 29}},
        // The last weekday of each month.
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", {2026, 12, 31}, {2026, 12, 31}, CalendarDate{2027, 1, 29}},
        // A series that ended has no next day.
        {"FREQ=WEEKLY;COUNT=2", {2026, 12, 3}, {2026, 12, 10}, std::nullopt},
        {"FREQ=DAILY;UNTIL=20261211", {2026, 12, 1}, {2026, 12, 11}, std::nullopt},
        {"nonsense", {2026, 12, 1}, {2026, 12, 11}, std::nullopt},
        // A start far back still finds its next day.
        {"FREQ=DAILY", {1901, 1, 1}, {2026, 12, 10}, CalendarDate{2026, 12, 11}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextOccurrence(c.rule, c.start, c.after), c.next) << c.rule;
}

// One call of libical's iterator searched up to its last year, a second or
// an hour at a time, for these: each stalled the window for minutes. They
// are refused before the iterator is asked, each with its reason. A hang
// here is the test's own time limit.
TEST(Recurrence, RulesThatNeverFallOnADayAgainAreRefusedAtOnce)
{
    for (const char* rule : {
             "FREQ=SECONDLY;BYSECOND=60",
             "FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30",
             "FREQ=SECONDLY;BYYEARDAY=366",
             "FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30",
             "FREQ=SECONDLY",
             "FREQ=DAILY;BYSECOND=60",
             "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30",
             "FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=-30",
             "FREQ=DAILY;BYMONTH=4,6,9,11;BYMONTHDAY=31",
             "FREQ=YEARLY;BYMONTH=1;BYYEARDAY=366",
             "FREQ=YEARLY;BYYEARDAY=-1;BYMONTH=6",
             "FREQ=MONTHLY;BYDAY=6MO",
             "FREQ=YEARLY;BYDAY=54FR",
             "RSCALE=CHINESE;FREQ=YEARLY",
             // Found by the fuzzer: each took seconds.
             "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-131",
             "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-24",
             "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6",
             "FREQ=MONTHLY;BYMONTHDAY=1;BYDAY=MO;BYSETPOS=2",
             "FREQ=MONTHLY;BYMONTHDAY=1,2,3;BYDAY=2MO",
             "FREQ=DAILY;BYMONTHDAY=1;BYDAY=5MO",
             "FREQ=DAILY;BYMONTH=1;BYMONTHDAY=3000000000000000000000000000000000000000",
             "FREQ=DAILY;BYMONTHDAY=-1",
             "FREQ=DAILY;BYMONTHDAY=7;BYDAY=1MO",
             "FREQ=YEARLY;BYSETPOS=4",
             // Mondays and Fridays: at most nine in a month, as the three
             // days after the 28th never hold both.
             "FREQ=MONTHLY;BYDAY=MO,FR;BYSETPOS=-10",
             "FREQ=YEARLY;BYSETPOS=2;BYMONTHDAY=2;BYDAY=1MO",
             "FREQ=YEARLY;BYMONTHDAY=29;BYDAY=2MO",
             // libical finds no first Monday of a year on the 2nd, though
             // 2 January 2034 is one.
             "FREQ=YEARLY;BYMONTHDAY=2;BYDAY=1MO",
         }) {
        EXPECT_NE(unfollowedRule(rule), std::nullopt) << rule;
        EXPECT_EQ(nextOccurrence(rule, {2026, 12, 11}, {2026, 12, 11}), std::nullopt) << rule;
    }
    EXPECT_EQ(unfollowedRule("FREQ=SECONDLY;BYSECOND=60"), "it repeats more often than once a day");
    EXPECT_EQ(unfollowedRule("FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30"), "none of its months has any of its BYMONTHDAY days");
}

// Rules near the edges that do fall on a day again keep their next day.
TEST(Recurrence, RulesNearTheEdgesStillMoveOn)
{
    struct Case {
        const char* rule;
        CalendarDate next;
    };
    const Case cases[] = {
        {"FREQ=DAILY;BYMONTH=4,7;BYMONTHDAY=31", {2027, 7, 31}},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", {2028, 2, 29}},
        {"FREQ=YEARLY;BYYEARDAY=366", {2028, 12, 31}},
        // The fifth Friday from the end: 1 January 2027 in a January of five.
        {"FREQ=MONTHLY;BYDAY=-5FR", {2027, 1, 1}},
        {"FREQ=DAILY;BYHOUR=23;BYMINUTE=59;BYSECOND=59", {2026, 12, 12}},
        {"RSCALE=GREGORIAN;FREQ=WEEKLY", {2026, 12, 18}},
        // The last weekday of the month, Thanksgiving, a Friday the 13th.
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", {2026, 12, 31}},
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-23", {2027, 3, 1}},
        {"FREQ=YEARLY;BYMONTH=11;BYDAY=TH;BYSETPOS=4", {2027, 11, 25}},
        {"FREQ=MONTHLY;BYMONTHDAY=13;BYDAY=FR", {2027, 8, 13}},
        {"FREQ=MONTHLY;BYDAY=-1FR;BYMONTHDAY=25,26,27,28,29,30,31", {2026, 12, 25}},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", {2026, 12, 31}},
        {"FREQ=MONTHLY;BYDAY=MO,FR;BYSETPOS=-9", {2027, 1, 1}},
        {"FREQ=YEARLY;BYDAY=MO;BYSETPOS=53", {2029, 12, 31}},
        {"FREQ=YEARLY;BYMONTHDAY=31;BYDAY=-1SU", {2028, 12, 31}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unfollowedRule(c.rule), std::nullopt) << c.rule;
        EXPECT_EQ(nextOccurrence(c.rule, {2026, 12, 11}, {2026, 12, 11}), c.next) << c.rule;
    }
}
