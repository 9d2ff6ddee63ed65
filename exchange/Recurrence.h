#pragma once

#include <optional>
#include <string>

#include "core/DateText.h"

namespace brindlemark {

// How a task repeats, as the Repeat menu offers it: every `interval` days,
// weeks, months or years.
enum class RepeatUnit { Day, Week, Month, Year };
struct SimpleRepeat {
    RepeatUnit unit = RepeatUnit::Day;
    int interval = 1;
    bool operator==(const SimpleRepeat&) const = default;
};

// The most a repeat's interval may be; larger numbers are not a repeat
// anyone keeps a to-do list for.
inline constexpr int MaxRepeatInterval = 999;

// The RRULE value (without "RRULE:") for a simple repeat, as libical writes it.
std::string repeatRule(const SimpleRepeat& repeat);

// The simple repeat a stored rule is, or nothing for a rule this program
// can keep but not show: one with parts beyond FREQ and INTERVAL (BYDAY,
// BYSETPOS, COUNT, UNTIL, ...), or one libical cannot read.
std::optional<SimpleRepeat> simpleRepeat(const std::string& rule);

// True when libical reads the rule as a repetition at all.
bool readableRule(const std::string& rule);

// Why this program does not look for the next day of a readable rule, or
// nothing when it does. One call of libical's iterator does not return
// before its last year for a rule that never falls on a day again (a 30th
// of February, a second 60), stepping a second or an hour at a time, so
// such rules are refused before it is asked: rules that repeat within a
// day (a to-do's due date is a day), values outside their range, days no
// month or year has, and calendars other than the Gregorian.
std::optional<std::string> unfollowedRule(const std::string& rule);

// The first day of the series that `rule` makes from `start` that falls
// after `after`, found by libical's recurrence iterator. Nothing when the
// rule cannot be read, is one `unfollowedRule` names, or the series ends
// before then.
std::optional<CalendarDate> nextOccurrence(const std::string& rule, const CalendarDate& start, const CalendarDate& after);

}  // namespace brindlemark
