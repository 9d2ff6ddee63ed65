#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ImportResult.h"

typedef struct icalcomponent_impl icalcomponent;

namespace brindlemark {

// The longest content line, once unfolded, that the import reads; a longer
// one leaves its component out.
inline constexpr std::size_t MaxICalendarLineBytes = std::size_t{8} << 20;

// How much of a calendar's time zones each of its components is read with.
inline constexpr std::size_t MaxTimeZoneBytes = std::size_t{256} << 10;

// One piece of an iCalendar text, found without libical.
struct ICalendarPart {
    enum class Kind { Calendar, Component };
    Kind kind = Kind::Calendar;
    // A component's name (VTODO, VEVENT, ...) and its number among the
    // components of the text, counting from 1.
    std::string name;
    int position = 0;
    // The unfolded lines libical reads for it: the calendar's own properties
    // between BEGIN:VCALENDAR and END:VCALENDAR; or the component between
    // them, after the calendar's time zones.
    std::vector<std::string> lines;
    // Why it cannot be read as it is.
    std::optional<Said> problem;
};

// Reads an iCalendar text in one pass, unfolding its lines here, and hands
// `take` each VCALENDAR's own properties, then each of its components,
// until `take` returns false. Nothing when the text holds a complete
// VCALENDAR, else the reason.
std::optional<std::string> readICalendarParts(std::string_view text, const std::function<bool(ICalendarPart&)>& take);

// The component libical makes of a part, its lines given one at a time:
// libical's own reading of a text grows with the square of a line's length.
// The caller frees it.
icalcomponent* parseICalendarPart(ICalendarPart& part);

}  // namespace brindlemark
