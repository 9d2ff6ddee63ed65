// The whole-file iCalendar export and import: every task in one VCALENDAR,
// and such a file read a component at a time.
#include "exchange/ICalendarFile.h"

#include <ctime>
#include <string>
#include <vector>

#include "exchange/ICalendarLines.h"
#include "exchange/ICalendarTodo.h"
#include "exchange/StoredTasks.h"

namespace brindlemark {

using namespace ical;

// Adds the calendar's PRODID and VERSION, then one NodeProperty per category, then every
// category's tasks as VTODOs, and hands the calendar to calendarText.
std::string exportICalendar(const SettingsStore& store, const std::string& dateFormat)
{
    const std::vector<StoredCategory> categories = readStoredCategories(store);
    // One clock reading serves every DTSTAMP and every generated UID, so all tasks of one export
    // carry the same stamp.
    const std::time_t now = std::time(nullptr);

    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    // Every category is listed, including one with no tasks, so an import can rebuild the whole
    // tree before any task arrives.
    for (const StoredCategory& category : categories)
        addX(calendar.get(), NodeProperty, encodeCategory(category.path));
    // A task without stored UIDs gets one from the export time, its node key and its 1-based row,
    // such as "brindlemark-<stamp>-<key>-3" for the third task. When uids is present it must hold
    // an entry for every row.
    for (const StoredCategory& category : categories)
        for (std::size_t row = 0; row < category.tasks.size(); ++row) {
            // A synced task keeps its identity, so the file brought back
            // finds it already there.
            const std::string uid = category.uids ? (*category.uids)[row]
                : "brindlemark-" + utcStamp(now) + "-" + category.node.key + "-" + std::to_string(row + 1);
            icalcomponent_add_component(
                calendar.get(), todoOf(category.path, category.tasks[row], uid, dateFormat, now));
        }

    return calendarText(calendar.get());
}

std::optional<std::string> readICalendar(std::string_view contents, const std::string& dateFormat, ImportSink& sink)
{
    // One component at a time: libical never holds more of the file than
    // one task, and reads each line already unfolded.
    return readICalendarParts(contents, [&](ICalendarPart& part) {
        // A part with a problem is reported here, yet a Calendar part still goes on to be parsed
        // below.
        if (part.problem)
            sink.problem({part.position, *part.problem, {}});
        // Returning true moves on to the next part, so only VTODO components and the calendar part
        // itself are parsed.
        if (part.kind == ICalendarPart::Kind::Component && (part.problem || part.name != "VTODO"))
            return true;
        const Component root(parseICalendarPart(part));
        if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
            sink.problem({part.position, Said{QT_TRANSLATE_NOOP("ImportProblem", "it cannot be read")}, {}});
            return true;
        }
        icalcomponent* calendar = root.get();
        // The calendar part reports its own parse errors at position 0 and passes each readable
        // NodeProperty path to the sink.
        if (part.kind == ICalendarPart::Kind::Calendar) {
            for (const std::string& error : parseErrors(calendar))
                sink.problem({0, Said{QT_TRANSLATE_NOOP("ImportProblem", "a line could not be read (%1)"), {error}}, {}});
            for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
                 p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
                const char* name = icalproperty_get_x_name(p);
                if (!name || std::string_view(name) != NodeProperty)
                    continue;
                const char* value = icalproperty_get_x(p);
                if (auto path = value ? decodeCategory(value) : std::nullopt)
                    sink.category(*path);
                else
                    sink.problem({0, Said{QT_TRANSLATE_NOOP("ImportProblem", "%1 \"%2\" cannot be read"), {NodeProperty, value ? value : ""}}, {}});
            }
            return true;
        }
        icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
        std::vector<Said> notices;
        auto todo = readTodo(c, part.position, dateFormat, notices);
        // The task's SUMMARY, where it has one, names it.
        const char* summary = c ? icalcomponent_get_summary(c) : nullptr;
        const std::string named = summary ? summary : "";
        for (Said& notice : notices)
            sink.notice({part.position, std::move(notice), named});
        if (auto* problem = std::get_if<Said>(&todo)) {
            sink.problem({part.position, std::move(*problem), named});
            return true;
        }
        IncomingTask& task = std::get<IncomingTask>(todo);
        // A task without a category path is placed one level deep under ImportedCategoryName, with
        // an empty key.
        if (task.path.empty())
            task.path = {IncomingLevel{{}, ImportedCategoryName}};
        // The file's own UID goes with the task whenever libical finds one.
        if (const char* uid = icalcomponent_get_uid(c))
            task.uid = uid;
        // The sink's answer is passed back to readICalendarParts, so a refusal ends the read.
        return sink.task(std::move(task));
    });
}

}  // namespace brindlemark
