#include "exchange/Recurrence.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace brindlemark {

namespace {

// Enough steps for a counted daily rule over a lifetime; a rule whose
// occurrences all lie before `after` ends the search there.
constexpr int MostSteps = 400000;

std::optional<icalrecurrencetype> parsed(const std::string& rule)
{
    if (rule.empty())
        return std::nullopt;
    icalerror_clear_errno();
    // libical reports a bad rule by the errno and by leaving no frequency.
    icalrecurrencetype recur = icalrecurrencetype_from_string(rule.c_str());
    const bool bad = icalerrno != ICAL_NO_ERROR || recur.freq == ICAL_NO_RECURRENCE;
    icalerror_clear_errno();
    if (bad)
        return std::nullopt;
    return recur;
}

bool emptyArray(const short* values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

icaltimetype dayOf(const CalendarDate& date)
{
    // Not icaltime_null_date(): its hour of -1 makes the iterator count
    // from the day before.
    icaltimetype time = icaltime_null_time();
    time.is_date = 1;
    time.year = date.year;
    time.month = date.month;
    time.day = date.day;
    return time;
}

}  // namespace

std::string repeatRule(const SimpleRepeat& repeat)
{
    icalrecurrencetype recur;
    icalrecurrencetype_clear(&recur);
    static constexpr icalrecurrencetype_frequency ByUnit[] = {
        ICAL_DAILY_RECURRENCE, ICAL_WEEKLY_RECURRENCE, ICAL_MONTHLY_RECURRENCE, ICAL_YEARLY_RECURRENCE};
    recur.freq = ByUnit[static_cast<int>(repeat.unit)];
    recur.interval = static_cast<short>(repeat.interval);
    const std::unique_ptr<char, decltype(&std::free)> text(icalrecurrencetype_as_string_r(&recur), &std::free);
    return text ? std::string(text.get()) : std::string();
}

bool readableRule(const std::string& rule)
{
    return parsed(rule).has_value();
}

std::optional<SimpleRepeat> simpleRepeat(const std::string& rule)
{
    const std::optional<icalrecurrencetype> recur = parsed(rule);
    if (!recur || recur->count != 0 || !icaltime_is_null_time(recur->until) || recur->interval < 1
        || recur->interval > MaxRepeatInterval)
        return std::nullopt;
    for (const short* by : {recur->by_second, recur->by_minute, recur->by_hour, recur->by_day, recur->by_month_day,
             recur->by_year_day, recur->by_week_no, recur->by_month, recur->by_set_pos})
        if (!emptyArray(by))
            return std::nullopt;
    // The rule must say no more than the menu would write for it.
    SimpleRepeat simple;
    switch (recur->freq) {
    case ICAL_DAILY_RECURRENCE: simple.unit = RepeatUnit::Day; break;
    case ICAL_WEEKLY_RECURRENCE: simple.unit = RepeatUnit::Week; break;
    case ICAL_MONTHLY_RECURRENCE: simple.unit = RepeatUnit::Month; break;
    case ICAL_YEARLY_RECURRENCE: simple.unit = RepeatUnit::Year; break;
    default: return std::nullopt;
    }
    simple.interval = recur->interval;
    if (repeatRule(simple) != rule)
        return std::nullopt;
    return simple;
}

std::optional<CalendarDate> nextOccurrence(const std::string& rule, const CalendarDate& start, const CalendarDate& after)
{
    const std::optional<icalrecurrencetype> recur = parsed(rule);
    if (!recur || !isValidDate(start) || !isValidDate(after))
        return std::nullopt;
    const std::unique_ptr<icalrecur_iterator, decltype(&icalrecur_iterator_free)> it(
        icalrecur_iterator_new(*recur, dayOf(start)), &icalrecur_iterator_free);
    if (!it)
        return std::nullopt;
    const icaltimetype limit = dayOf(after);
    // The iterator starts at the day after at once, unless the rule counts
    // its occurrences, which it then has to walk from the first.
    if (recur->count == 0) {
        icaltimetype from = limit;
        icaltime_adjust(&from, 1, 0, 0, 0);
        icalrecur_iterator_set_start(it.get(), from);
    }
    for (int step = 0; step < MostSteps; ++step) {
        const icaltimetype next = icalrecur_iterator_next(it.get());
        if (icaltime_is_null_time(next))
            return std::nullopt;
        if (icaltime_compare_date_only(next, limit) > 0) {
            const CalendarDate day{next.year, next.month, next.day};
            return isValidDate(day) ? std::optional(day) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace brindlemark
