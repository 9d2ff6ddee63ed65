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
