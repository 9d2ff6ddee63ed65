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

// The first day of the series that `rule` makes from `start` that falls
// after `after`, found by libical's recurrence iterator. Nothing when the
// rule cannot be read or the series ends before then.
std::optional<CalendarDate> nextOccurrence(const std::string& rule, const CalendarDate& start, const CalendarDate& after);

}  // namespace brindlemark
