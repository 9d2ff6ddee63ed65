#pragma once

// The one-object iCalendar code (ICalendarFormat.cpp) as the whole-file
// export and import (ICalendarFile.cpp) use it: one VTODO written or read,
// a category path as a property value, a calendar as text. For exchange/
// itself only.
#include <libical/ical.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/TreeNodesFormat.h"
#include "exchange/ImportBatch.h"
#include "exchange/StoredTasks.h"

namespace brindlemark::ical {

inline constexpr const char* ProductId = "-//Tallowick//Brindlemark//EN";
// The calendar's property naming one category, so empty ones come back too.
inline constexpr const char* NodeProperty = "X-BRINDLEMARK-NODE";

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

void addX(icalcomponent* component, const char* name, const std::string& value);
std::string encodeCategory(const std::vector<NodeRecord>& path);
std::optional<IncomingPath> decodeCategory(std::string_view value);
// libical's own UTC date-time text, as in DTSTAMP: "20261209T101500Z".
std::string utcStamp(std::time_t now);
// The VTODO of one task; the caller owns it.
icalcomponent* todoOf(const std::vector<NodeRecord>& path, const StoredTask& task, const std::string& uid,
    const std::string& dateFormat, std::time_t now);
// The problems libical noted while reading the component's own lines.
std::vector<std::string> parseErrors(icalcomponent* component);
// One VTODO as a task, or the problem that leaves it out. What was read
// only after a correction is added to `notices`.
std::variant<IncomingTask, Said> readTodo(icalcomponent* todo, int position, const std::string& dateFormat,
    std::vector<Said>& notices);
// The calendar as text, every category written so that any reader takes it
// as one.
std::string calendarText(icalcomponent* calendar);

}  // namespace brindlemark::ical
