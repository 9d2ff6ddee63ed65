#include "exchange/Recurrence.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace brindlemark {

namespace {

// Enough steps for a counted daily rule over a lifetime; a rule whose
// occurrences all lie before `after` ends the search there.
constexpr int MostSteps = 400000;

// A rule as libical reads it. libical leaves the name of an RSCALE
// calendar to its reader to free.
struct ParsedRule {
    icalrecurrencetype recur;
    explicit ParsedRule(const icalrecurrencetype& read) : recur(read) {}
    ParsedRule(const ParsedRule&) = delete;
    ParsedRule& operator=(const ParsedRule&) = delete;
    ~ParsedRule() { icalmemory_free_buffer(recur.rscale); }
};

std::unique_ptr<ParsedRule> parsed(const std::string& rule)
{
    if (rule.empty())
        return nullptr;
    icalerror_clear_errno();
    // libical reports a bad rule by the errno and by leaving no frequency.
    auto read = std::make_unique<ParsedRule>(icalrecurrencetype_from_string(rule.c_str()));
    const bool bad = icalerrno != ICAL_NO_ERROR || read->recur.freq == ICAL_NO_RECURRENCE;
    icalerror_clear_errno();
    if (bad)
        return nullptr;
    return read;
}

bool emptyArray(const short* values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// The values of one of the rule's BY lists.
std::vector<int> values(const short* list, std::size_t size)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.push_back(list[i]);
    return out;
}

template <std::size_t Size>
std::vector<int> values(const short (&list)[Size])
{
    return values(list, Size);
}

// The first value outside `low` to `high` (a negative one counting from
// the end where `signedRange`), or nothing.
std::optional<int> outside(const std::vector<int>& list, int low, int high, bool signedRange = false)
{
    for (const int value : list)
        if (signedRange ? (value == 0 || value < -high || value > high) : (value < low || value > high))
            return value;
    return std::nullopt;
}

// The most days each month has, February in a leap year.
constexpr int MostDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Whether a month of this number of days holds the BYMONTHDAY `day`.
bool holdsDay(int days, int day)
{
    return std::abs(day) <= days;
}

// The months (1 to 12) the rule lets a day fall in.
std::vector<int> monthsOf(const icalrecurrencetype& recur)
{
    std::vector<int> months;
    for (const int month : values(recur.by_month))
        months.push_back(icalrecurrencetype_month_month(static_cast<short>(month)));
    if (months.empty())
        for (int month = 1; month <= 12; ++month)
            months.push_back(month);
    return months;
}

// Whether some day of a year of `length` days is yearday `yearDay` and
// falls in one of `months` on one of `monthDays` (any day when empty).
bool yearDayFits(int length, int yearDay, const std::vector<int>& months, const std::vector<int>& monthDays)
{
    int day = yearDay > 0 ? yearDay : length + 1 + yearDay;
    if (day < 1 || day > length)
        return false;
    int month = 1;
    for (; month <= 12; ++month) {
        const int days = month == 2 ? (length == 366 ? 29 : 28) : MostDays[month - 1];
        if (day <= days)
            break;
        day -= days;
    }
    const int days = month == 2 ? (length == 366 ? 29 : 28) : MostDays[month - 1];
    const bool inMonth = std::find(months.begin(), months.end(), month) != months.end();
    const bool onDay = monthDays.empty()
        || std::any_of(monthDays.begin(), monthDays.end(),
            [&](int wanted) { return wanted > 0 ? wanted == day : days + 1 + wanted == day; });
    return inMonth && onDay;
}

// The lengths a month may have.
std::vector<int> lengthsOf(int month)
{
    return month == 2 ? std::vector<int>{28, 29} : std::vector<int>{MostDays[month - 1]};
}

// Whether the `ordinal`th weekday of a month (any weekday for 0) can fall
// on one of `monthDays` in one of `months`. The nth weekday is one of days
// 7n-6 to 7n, counted from the end for a negative n.
bool ordinalMeetsMonthDay(int ordinal, const std::vector<int>& months, const std::vector<int>& monthDays)
{
    for (const int month : months)
        for (const int length : lengthsOf(month))
            for (const int wanted : monthDays) {
                const int day = wanted > 0 ? wanted : length + 1 + wanted;
                if (day < 1 || day > length)
                    continue;
                const int first = ordinal > 0 ? 7 * ordinal - 6 : length + 1 + 7 * ordinal;
                if (ordinal == 0 || (day >= first && day <= first + 6))
                    return true;
            }
    return false;
}

// The most days of a month (or year) of `length` days that are one of
// `weekDays`: every weekday as often as whole weeks fit, and those of the
// days after them, which follow one another from whatever weekday the
// month starts on.
int weekDaysIn(int length, const std::vector<int>& weekDays)
{
    bool plain[7] = {};
    int ordinals = 0;
    for (const int weekDay : weekDays) {
        const auto day = static_cast<short>(weekDay);
        if (icalrecurrencetype_day_position(day) != 0)
            ++ordinals;
        else if (const int index = static_cast<int>(icalrecurrencetype_day_day_of_week(day)) - 1; index >= 0 && index < 7)
            plain[index] = true;
    }
    int most = 0;
    for (int start = 0; start < 7; ++start) {
        int count = 0;
        for (int day = 0; day < length; ++day)
            count += plain[(start + day) % 7] ? 1 : 0;
        most = std::max(most, count);
    }
    return most + ordinals;
}

// The most instances one period of the rule can hold, which BYSETPOS picks
// from: each list narrows the days, and the times multiply them. libical
// searches month after month up to its last year for a position beyond.
int mostPerPeriod(const icalrecurrencetype& recur, const std::vector<int>& months, const std::vector<int>& monthDays,
    const std::vector<int>& yearDays, const std::vector<int>& weekDays)
{
    const auto mostInMonth = [&](int month) {
        int most = MostDays[month - 1];
        if (!monthDays.empty())
            most = std::min(most, static_cast<int>(monthDays.size()));
        if (!weekDays.empty())
            most = std::min(most, weekDaysIn(MostDays[month - 1], weekDays));
        if (monthDays.empty() && weekDays.empty())
            most = 1;
        return most;
    };
    int days = 1;
    switch (recur.freq) {
    case ICAL_WEEKLY_RECURRENCE: days = weekDays.empty() ? 1 : std::min(7, static_cast<int>(weekDays.size())); break;
    case ICAL_MONTHLY_RECURRENCE:
        days = 0;
        for (const int month : months)
            days = std::max(days, mostInMonth(month));
        break;
    case ICAL_YEARLY_RECURRENCE:
        // Without lists a year holds the one day the series started on.
        days = emptyArray(recur.by_month) && monthDays.empty() && weekDays.empty() ? 1 : 0;
        if (days == 0)
            for (const int month : months)
                days += mostInMonth(month);
        if (emptyArray(recur.by_month) && !weekDays.empty())
            days = std::min(days, weekDaysIn(366, weekDays));
        if (!yearDays.empty())
            days = std::min(days, static_cast<int>(yearDays.size()));
        if (!emptyArray(recur.by_week_no))
            days = std::min(days, 7 * static_cast<int>(values(recur.by_week_no).size()));
        break;
    default: break;
    }
    const auto times = [](const std::vector<int>& list) { return std::max<int>(1, static_cast<int>(list.size())); };
    return days * times(values(recur.by_hour)) * times(values(recur.by_minute)) * times(values(recur.by_second));
}

// Why libical's iterator could search without end for this rule's next
// day, or nothing.
std::optional<std::string> unfollowed(const icalrecurrencetype& recur)
{
    switch (recur.freq) {
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE: return "it repeats more often than once a day";
    default: break;
    }
    if (recur.rscale && std::string_view(recur.rscale) != "GREGORIAN")
        return std::string("its calendar ") + recur.rscale + " is not the Gregorian";
    const auto named = [](const char* part, int value, const char* range) {
        return std::string(part) + "=" + std::to_string(value) + " is outside " + range;
    };
    if (const auto bad = outside(values(recur.by_second), 0, 59))
        return named("BYSECOND", *bad, "0 to 59");
    if (const auto bad = outside(values(recur.by_minute), 0, 59))
        return named("BYMINUTE", *bad, "0 to 59");
    if (const auto bad = outside(values(recur.by_hour), 0, 23))
        return named("BYHOUR", *bad, "0 to 23");
    const std::vector<int> monthDays = values(recur.by_month_day);
    if (const auto bad = outside(monthDays, 1, 31, true))
        return named("BYMONTHDAY", *bad, "1 to 31");
    const std::vector<int> yearDays = values(recur.by_year_day);
    if (const auto bad = outside(yearDays, 1, 366, true))
        return named("BYYEARDAY", *bad, "1 to 366");
    if (const auto bad = outside(values(recur.by_week_no), 1, 53, true))
        return named("BYWEEKNO", *bad, "1 to 53");
    if (const auto bad = outside(values(recur.by_set_pos), 1, 366, true))
        return named("BYSETPOS", *bad, "1 to 366");
    for (const int encoded : values(recur.by_month)) {
        const int month = icalrecurrencetype_month_month(static_cast<short>(encoded));
        if (icalrecurrencetype_month_is_leap(static_cast<short>(encoded)) || month < 1 || month > 12)
            return named("BYMONTH", month, "1 to 12");
    }
    // A weekday's ordinal counts within the month, or the year where
    // nothing narrows it to months.
    const bool withinMonth = recur.freq == ICAL_MONTHLY_RECURRENCE || !emptyArray(recur.by_month);
    for (const int day : values(recur.by_day)) {
        const int position = icalrecurrencetype_day_position(static_cast<short>(day));
        if (std::abs(position) > (withinMonth ? 5 : 53))
            return "BYDAY's ordinal " + std::to_string(position) + " is outside "
                + (withinMonth ? "-5 to 5" : "-53 to 53");
    }
    // libical's daily iterator finds no day counted from a month's end.
    if (recur.freq == ICAL_DAILY_RECURRENCE && std::any_of(monthDays.begin(), monthDays.end(), [](int day) { return day < 0; }))
        return "a daily rule's BYMONTHDAY counted from the end is never found";
    const std::vector<int> months = monthsOf(recur);
    if (!monthDays.empty() && std::none_of(months.begin(), months.end(), [&](int month) {
            return std::any_of(monthDays.begin(), monthDays.end(),
                [&](int day) { return holdsDay(MostDays[month - 1], day); });
        }))
        return "none of its months has any of its BYMONTHDAY days";
    if (!yearDays.empty() && std::none_of(yearDays.begin(), yearDays.end(), [&](int yearDay) {
            return yearDayFits(365, yearDay, months, monthDays) || yearDayFits(366, yearDay, months, monthDays);
        }))
        return "none of its BYYEARDAY days falls in its months and days";
    const std::vector<int> weekDays = values(recur.by_day);
    // RFC 5545 gives a weekday an ordinal in monthly and yearly rules only;
    // libical never finds a day for one elsewhere.
    const bool daily = recur.freq == ICAL_DAILY_RECURRENCE || recur.freq == ICAL_WEEKLY_RECURRENCE;
    if (daily && std::any_of(weekDays.begin(), weekDays.end(), [](int weekDay) {
            return icalrecurrencetype_day_position(static_cast<short>(weekDay)) != 0;
        }))
        return "a daily or weekly rule's BYDAY has an ordinal";
    if (withinMonth && !monthDays.empty() && !weekDays.empty()
        && std::none_of(weekDays.begin(), weekDays.end(), [&](int weekDay) {
               return ordinalMeetsMonthDay(icalrecurrencetype_day_position(static_cast<short>(weekDay)), months, monthDays);
           }))
        return "none of its BYDAY days falls on any of its BYMONTHDAY days";
    // Without months, a yearly rule counts its weekdays' ordinals in the
    // year, and libical finds none counted from the start on a month day.
    const bool yearOrdinals = !withinMonth && recur.freq == ICAL_YEARLY_RECURRENCE && !monthDays.empty();
    if (yearOrdinals && std::any_of(weekDays.begin(), weekDays.end(), [](int weekDay) {
            return icalrecurrencetype_day_position(static_cast<short>(weekDay)) > 0;
        }))
        return "a yearly rule's BYDAY ordinal from the start of the year is never found on a BYMONTHDAY";
    if (yearOrdinals && !weekDays.empty()
        && std::none_of(weekDays.begin(), weekDays.end(), [&](int weekDay) {
               const int ordinal = icalrecurrencetype_day_position(static_cast<short>(weekDay));
               if (ordinal == 0)
                   return true;
               for (int day = 7 * std::abs(ordinal) - 6; day <= 7 * std::abs(ordinal); ++day)
                   for (const int length : {365, 366})
                       if (yearDayFits(length, ordinal > 0 ? day : -day, months, monthDays))
                           return true;
               return false;
           }))
        return "none of its BYDAY days falls on any of its BYMONTHDAY days";
    const std::vector<int> setPositions = values(recur.by_set_pos);
    if (!setPositions.empty()) {
        const int most = mostPerPeriod(recur, months, monthDays, yearDays, weekDays);
        for (const int position : setPositions)
            if (std::abs(position) > most)
                return "BYSETPOS=" + std::to_string(position) + " is beyond the most one of its periods holds ("
                    + std::to_string(most) + ")";
    }
    return std::nullopt;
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
    return parsed(rule) != nullptr;
}

std::optional<std::string> unfollowedRule(const std::string& rule)
{
    const std::unique_ptr<ParsedRule> read = parsed(rule);
    return read ? unfollowed(read->recur) : std::nullopt;
}

std::optional<SimpleRepeat> simpleRepeat(const std::string& rule)
{
    const std::unique_ptr<ParsedRule> read = parsed(rule);
    const icalrecurrencetype* recur = read ? &read->recur : nullptr;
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
    const std::unique_ptr<ParsedRule> read = parsed(rule);
    if (!read || unfollowed(read->recur) || !isValidDate(start) || !isValidDate(after))
        return std::nullopt;
    const icalrecurrencetype* recur = &read->recur;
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
