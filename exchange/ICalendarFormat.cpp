#include "exchange/ICalendarFormat.h"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <variant>

#include "core/PercentEncoding.h"
#include "core/StringSplit.h"
#include "core/DateText.h"
#include "core/TaskRepeats.h"
#include "exchange/ICalendarTodo.h"
#include "exchange/Recurrence.h"
#include "exchange/StoredTasks.h"

namespace brindlemark {

// The pieces one VTODO is written and read with; those the whole-file
// export and import use are declared in ICalendarTodo.h.
namespace ical {

constexpr const char* CategoryProperty = "X-BRINDLEMARK-CATEGORY";
constexpr const char* RecordProperty = "X-BRINDLEMARK-RECORD";
constexpr char PieceSeparator = ';';

// The PRIORITY each stored priority is written as, in the order of
// PriorityNames.
constexpr std::array<int, PriorityNames.size()> PriorityValues{1, 3, 5, 7, 9};

// The PRIORITY a stored priority text is written as; 0 (none) for a text
// that is none of the five.
int priorityValue(std::string_view name)
{
    for (std::size_t i = 0; i < PriorityNames.size(); ++i)
        if (name == PriorityNames[i])
            return PriorityValues[i];
    return 0;
}

// The level a PRIORITY reads as. RFC 5545 allows 0 to 9 and other clients
// write every one of them ("high" as 4), so each takes the nearest of the
// five; 0 is undefined, which the editor's default stands for. Nothing
// outside 0 to 9.
std::optional<std::string> priorityName(int value)
{
    if (value < 0 || value > 9)
        return std::nullopt;
    // The index into PriorityNames of each value, 0 to 9.
    static constexpr std::array<std::size_t, 10> ByValue{DefaultPriorityIndex, 0, 0, 1, 1, 2, 3, 3, 4, 4};
    return std::string(PriorityNames[ByValue[static_cast<std::size_t>(value)]]);
}

struct CharFree {
    void operator()(char* text) const { std::free(text); }
};

void addX(icalcomponent* component, const char* name, const std::string& value)
{
    icalproperty* property = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(component, property);
}

std::string joinPieces(const std::vector<std::string>& pieces)
{
    std::string value;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            value += PieceSeparator;
        value += encodePiece(pieces[i]);
    }
    return value;
}

std::optional<std::vector<std::string>> splitPieces(std::string_view value)
{
    std::vector<std::string> pieces;
    for (const std::string_view piece : splitViews(value, std::string_view(&PieceSeparator, 1))) {
        auto decoded = decodePiece(piece);
        if (!decoded)
            return std::nullopt;
        pieces.push_back(std::move(*decoded));
    }
    return pieces;
}

std::string encodeCategory(const std::vector<NodeRecord>& path)
{
    std::vector<std::string> pieces;
    for (const NodeRecord& node : path) {
        pieces.push_back(node.key);
        pieces.push_back(node.text);
    }
    return joinPieces(pieces);
}

std::optional<IncomingPath> decodeCategory(std::string_view value)
{
    const auto pieces = splitPieces(value);
    if (!pieces || pieces->empty() || pieces->size() % 2 != 0)
        return std::nullopt;
    IncomingPath path;
    for (std::size_t i = 0; i < pieces->size(); i += 2)
        path.push_back(IncomingLevel{(*pieces)[i], (*pieces)[i + 1]});
    return path;
}

// RFC 4648 base64 with the URL alphabet and no padding: letters, digits,
// "-" and "_" only, which no iCalendar parser escapes, unescapes or decodes.
std::string toBase64Url(std::string_view bytes)
{
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8
            | static_cast<unsigned char>(bytes[i + 2]);
        for (const int shift : {18, 12, 6, 0})
            out += Alphabet[(n >> shift) & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        if (rest == 2)
            out += Alphabet[(n >> 6) & 63];
    }
    return out;
}

std::optional<std::string> fromBase64Url(std::string_view text)
{
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        return c == '-' ? 62 : c == '_' ? 63 : -1;
    };
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    unsigned n = 0;
    int bits = 0;
    for (const char c : text) {
        const int value = sextet(c);
        if (value < 0)
            return std::nullopt;
        n = (n << 6 | static_cast<unsigned>(value)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((n >> bits) & 0xFF);
        }
    }
    // The bits a partial group leaves over are zero in every text written here.
    if (bits > 0 && (n & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return out;
}

// The record's pieces, each in base64url, joined by ".". The percent form
// written before ("x%2C y%3B z", joined by ";") is decoded by widely used
// parsers (Python's icalendar, and Xandikos with it), which then serve
// "x\, y\; z": a ";" inside a field and the one between fields become the
// same. This form has nothing in it for any of them to change.
std::string encodeRecord(const StoredTask& task)
{
    std::string value;
    bool first = true;
    auto add = [&](const std::string& field) {
        if (!first)
            value += '.';
        first = false;
        value += toBase64Url(field);
    };
    for (const std::string& field : task.record)
        add(field);
    for (const std::string& field : task.extraFields)
        add(field);
    return value;
}

// The pieces of a record in the form written before, only while each still
// is as that form writes it: a parser that decoded its codes and escaped the
// result leaves raw commas, backslashes or blanks that the form never has.
std::optional<std::vector<std::string>> percentPieces(std::string_view value)
{
    std::vector<std::string> pieces;
    for (const std::string_view piece : splitViews(value, std::string_view(&PieceSeparator, 1))) {
        auto decoded = decodePiece(piece);
        if (!decoded || encodePiece(*decoded) != piece)
            return std::nullopt;
        pieces.push_back(std::move(*decoded));
    }
    return pieces;
}

// The stored record X-BRINDLEMARK-RECORD carries, in either form; nothing
// when it does not decode to six fields or more.
std::optional<StoredTask> decodeRecord(std::string_view value)
{
    std::optional<std::vector<std::string>> pieces;
    if (value.find(PieceSeparator) != std::string_view::npos) {
        pieces = percentPieces(value);
    } else {
        pieces.emplace();
        for (const std::string_view piece : splitViews(value, ".")) {
            auto decoded = fromBase64Url(piece);
            if (!decoded) {
                pieces.reset();
                break;
            }
            pieces->push_back(std::move(*decoded));
        }
    }
    if (!pieces || pieces->size() < TaskFieldCount)
        return std::nullopt;
    StoredTask task;
    std::copy_n(pieces->begin(), TaskFieldCount, task.record.begin());
    task.extraFields.assign(pieces->begin() + TaskFieldCount, pieces->end());
    return task;
}

// libical's own UTC date-time text, as in DTSTAMP: "20261209T101500Z".
std::string utcStamp(std::time_t now)
{
    return icaltime_as_ical_string(icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone()));
}

std::string withoutCarriageReturns(std::string_view text)
{
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '\r'; });
    return out;
}

// A text as libical gives it back: without carriage returns and without the
// blanks around it.
std::string asReadBack(std::string_view text)
{
    std::string out = withoutCarriageReturns(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!out.empty() && blank(out.back()))
        out.pop_back();
    out.erase(out.begin(), std::find_if_not(out.begin(), out.end(), blank));
    return out;
}

// The names of a type as CATEGORIES lists them: split at commas, without
// the blanks around each.
std::vector<std::string> typeNames(std::string_view type)
{
    std::vector<std::string> names;
    for (std::string_view name : splitViews(type, ",")) {
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
            name.remove_prefix(1);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
            name.remove_suffix(1);
        if (!name.empty())
            names.emplace_back(name);
    }
    return names;
}

icalcomponent* todoOf(const std::vector<NodeRecord>& path, const StoredTask& task, const std::string& uid,
    const std::string& dateFormat, std::time_t now)
{
    const TaskRecord& record = task.record;
    icalcomponent* todo = icalcomponent_new_vtodo();
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(
        todo, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone())));
    // libical writes texts without their carriage returns and cannot read
    // back an empty one, nor an empty list; the record keeps them.
    if (!asReadBack(record[FieldTask]).empty())
        icalcomponent_add_property(todo, icalproperty_new_summary(record[FieldTask].c_str()));
    if (const int priority = priorityValue(record[FieldPriority]))
        icalcomponent_add_property(todo, icalproperty_new_priority(priority));
    if (!typeNames(record[FieldType]).empty())
        icalcomponent_add_property(todo, icalproperty_new_categories(record[FieldType].c_str()));
    if (const auto due = readDueDate(record[FieldDueDate], dateFormat)) {
        icaltimetype date = icaltime_null_date();
        date.year = due->year;
        date.month = due->month;
        date.day = due->day;
        icalcomponent_add_property(todo, icalproperty_new_due(date));
    }
    if (!asReadBack(record[FieldNotes]).empty())
        icalcomponent_add_property(todo, icalproperty_new_description(record[FieldNotes].c_str()));
    if (record[FieldDone] == DoneMark)
        icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
    // A rule libical cannot read stays here and is not sent.
    if (task.rule && readableRule(*task.rule))
        icalcomponent_add_property(todo, icalproperty_new_rrule(icalrecurrencetype_from_string(task.rule->c_str())));
    addX(todo, CategoryProperty, encodeCategory(path));
    addX(todo, RecordProperty, encodeRecord(task));
    return todo;
}

// The value of the first X- property of that name, or nothing.
const char* xValue(icalcomponent* component, std::string_view name)
{
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char* xName = icalproperty_get_x_name(p);
        if (xName && name == xName)
            return icalproperty_get_x(p);
    }
    return nullptr;
}

std::string firstText(icalcomponent* todo, icalproperty_kind kind, const char* (*get)(const icalproperty*),
    bool& present)
{
    icalproperty* p = icalcomponent_get_first_property(todo, kind);
    present = p != nullptr;
    const char* text = p ? get(p) : nullptr;
    return text ? text : "";
}

// The problems libical noted while reading the component's own lines.
std::vector<std::string> parseErrors(icalcomponent* component)
{
    std::vector<std::string> errors;
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        std::string message = text ? text : "a line could not be read";
        while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
            message.pop_back();
        errors.push_back(message);
    }
    return errors;
}

// The day a DUE falls on here. A DATE is that day; a time in UTC or in its
// TZID is converted to the local time zone first, or 8 pm in New York on
// 1 March, written as 01:00 UTC on 2 March, would be due a day late. A
// floating time is local already, as is one whose TZID is known nowhere.
std::optional<CalendarDate> dueDay(icalcomponent* todo)
{
    if (!icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY))
        return std::nullopt;
    // Unlike the property's own value, the component's resolves the TZID.
    const icaltimetype time = icalcomponent_get_due(todo);
    if (icaltime_is_null_time(time))
        return CalendarDate{0, 0, 0};
    if (time.is_date || !time.zone)
        return CalendarDate{time.year, time.month, time.day};
    const std::time_t at = icaltime_as_timet_with_zone(time, time.zone);
    std::tm local{};
    localtime_r(&at, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The category names of every CATEGORIES, each without the blanks around it.
std::vector<std::string> categoryNames(icalcomponent* todo)
{
    std::vector<std::string> names;
    for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(todo, ICAL_CATEGORIES_PROPERTY))
        if (const char* text = icalproperty_get_categories(p))
            if (std::string name = asReadBack(text); !name.empty())
                names.push_back(std::move(name));
    return names;
}

// The names a type is made of, from every category CATEGORIES lists.
std::vector<std::string> typesOf(const std::vector<std::string>& categories)
{
    std::vector<std::string> names;
    for (const std::string& category : categories)
        for (std::string& name : typeNames(category))
            names.push_back(std::move(name));
    return names;
}

// What the standard properties of a VTODO say.
struct StandardFields {
    bool hasSummary = false;
    std::string summary;
    std::optional<int> priority;
    std::vector<std::string> categories;
    std::optional<CalendarDate> due;
    std::string notes;
    bool completed = false;
};

// Whether one field of the record says what the standard properties say,
// one row per field.
using Agrees = bool (*)(const std::string& kept, const StandardFields& s, const std::string& dateFormat);
constexpr std::array<std::pair<TaskField, Agrees>, TaskFieldCount> RecordFields{{
    {FieldTask, [](const std::string& kept, const StandardFields& s, const std::string&) {
         return asReadBack(kept) == asReadBack(s.summary);
     }},
    {FieldPriority, [](const std::string& kept, const StandardFields& s, const std::string&) {
         return priorityValue(kept) == 0 ? s.priority.value_or(0) == 0
                                         : s.priority && priorityName(*s.priority) == kept;
     }},
    {FieldType, [](const std::string& kept, const StandardFields& s, const std::string&) {
         return typeNames(kept) == typesOf(s.categories);
     }},
    {FieldDueDate, [](const std::string& kept, const StandardFields& s, const std::string& dateFormat) {
         return s.due.has_value() || !readDueDate(kept, dateFormat);
     }},
    {FieldNotes, [](const std::string& kept, const StandardFields& s, const std::string&) {
         return asReadBack(kept) == asReadBack(s.notes);
     }},
    {FieldDone, [](const std::string& kept, const StandardFields& s, const std::string&) {
         return (kept == DoneMark) == s.completed;
     }},
}};

// Whether the record X-BRINDLEMARK-RECORD keeps says what the standard
// properties say: texts compared as libical reads them back, the type as
// its comma-separated list, the priority by its level. Another client that
// changed the task, or a parser that rewrote the record, makes it differ.
// A due text that is not the day DUE names may come from a machine with
// another date format; the other fields decide then, and the day is DUE's.
bool recordAgrees(const StoredTask& hint, const StandardFields& s, const std::string& dateFormat)
{
    return std::all_of(RecordFields.begin(), RecordFields.end(),
        [&](const auto& field) { return field.second(hint.record[field.first], s, dateFormat); });
}

// The to-do's RRULE as libical writes it; nothing for a to-do without one.
// Only the first counts, as for every other client.
std::optional<std::string> ruleOf(icalcomponent* todo)
{
    icalproperty* p = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    const std::unique_ptr<char, CharFree> value(p ? icalproperty_get_value_as_string_r(p) : nullptr);
    if (!value || !*value || !storableRule(value.get()))
        return std::nullopt;
    return std::string(value.get());
}

// One VTODO as a task, or the problem that leaves it out. What was read
// only after a correction is added to `notices`.
std::variant<IncomingTask, Said> readTodo(icalcomponent* todo, int position, const std::string& dateFormat,
    std::vector<Said>& notices)
{
    if (const auto errors = parseErrors(todo); !errors.empty())
        return Said{QT_TRANSLATE_NOOP("ImportProblem", "a line could not be read (%1)"), {errors.front()}};

    IncomingTask task;
    task.position = position;
    // A rule whose next day is not looked for here would leave the task
    // done for good once marked done; it stays where it is, untouched.
    const std::optional<std::string> rule = ruleOf(todo);
    if (const auto why = rule ? unfollowedRule(*rule) : std::nullopt)
        return Said{QT_TRANSLATE_NOOP("ImportProblem", "its RRULE %1 is not followed here: %2"), {*rule, *why}};
    // Without one the path stays empty: the reader decides where it goes.
    if (const char* value = xValue(todo, CategoryProperty)) {
        auto path = decodeCategory(value);
        if (!path)
            return Said{QT_TRANSLATE_NOOP("ImportProblem", "%1 cannot be read"), {CategoryProperty}};
        task.path = std::move(*path);
    }

    StandardFields s;
    s.summary = firstText(todo, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary, s.hasSummary);
    if (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY))
        s.priority = icalproperty_get_priority(p);
    s.categories = categoryNames(todo);
    s.due = dueDay(todo);
    if (s.due && !isValidDate(*s.due))
        return Said{QT_TRANSLATE_NOOP("ImportProblem", "the DUE date cannot be read")};
    bool hasNotes = false;
    s.notes = firstText(todo, ICAL_DESCRIPTION_PROPERTY, icalproperty_get_description, hasNotes);
    icalproperty* status = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY);
    s.completed = (status && icalproperty_get_status(status) == ICAL_STATUS_COMPLETED)
        || icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY) != nullptr;

    // The record this program keeps is a hint for an exact round trip
    // (carriage returns, blanks, texts that are no date or priority), never
    // a source of truth over the standard properties.
    if (const char* value = xValue(todo, RecordProperty)) {
        if (auto hint = decodeRecord(value); hint && recordAgrees(*hint, s, dateFormat)) {
            task.task = std::move(*hint);
            if (s.due && readDueDate(task.task.record[FieldDueDate], dateFormat) != s.due)
                task.task.record[FieldDueDate] = writeDate(*s.due, dateFormat);
            task.task.rule = rule;
            return task;
        }
    }

    TaskRecord& record = task.task.record;
    record[FieldTask] = s.summary;
    const auto priority = priorityName(s.priority.value_or(0));
    if (!priority)
        notices.push_back(Said{QT_TRANSLATE_NOOP("ImportProblem", "PRIORITY %1 is outside 0 to 9 and was read as %2"),
            {std::to_string(*s.priority), std::string(DefaultPriority)}});
    record[FieldPriority] = priority.value_or(std::string(DefaultPriority));
    for (const std::string& name : s.categories)
        record[FieldType] += (record[FieldType].empty() ? "" : ", ") + name;
    if (s.due)
        record[FieldDueDate] = writeDate(*s.due, dateFormat);
    record[FieldNotes] = s.notes;
    record[FieldDone] = s.completed ? DoneMark : std::string_view();
    task.task.rule = rule;
    return task;
}

// A repeating to-do keeps its changed occurrences beside it under the
// same UID; the one without RECURRENCE-ID is the to-do itself.
icalcomponent* masterTodo(icalcomponent* calendar)
{
    icalcomponent* todo = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT)) {
        if (!todo || (icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY)
                         && !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)))
            todo = c;
    }
    return todo;
}

void removeAll(icalcomponent* component, icalproperty_kind kind, const char* xName = nullptr)
{
    std::vector<icalproperty*> gone;
    for (icalproperty* p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind)) {
        const char* name = xName ? icalproperty_get_x_name(p) : nullptr;
        if (!xName || (name && std::string_view(name) == xName))
            gone.push_back(p);
    }
    for (icalproperty* p : gone) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
}

// Puts what the task says into another program's to-do and keeps the rest
// of it: alarms, repetition, its own properties, its status while the task
// is not done, a due time on the task's due day, and its PRIORITY while
// that reads as the task's priority, so that sending a task changed here
// rewrites nothing of it for nothing.
void mergeInto(icalcomponent* old, icalcomponent* fresh, const std::optional<std::string>& rule)
{
    // The other program's rule stays as it was written while it reads as
    // the task's, and wherever the task's rule is not known here.
    if (rule && (rule->empty() || ruleOf(old) != rule))
        removeAll(old, ICAL_RRULE_PROPERTY);
    else
        removeAll(fresh, ICAL_RRULE_PROPERTY);
    icalproperty* freshDue = icalcomponent_get_first_property(fresh, ICAL_DUE_PROPERTY);
    const auto oldDay = dueDay(old);
    if (freshDue && oldDay && dueDay(fresh) == oldDay)
        removeAll(fresh, ICAL_DUE_PROPERTY);
    else
        removeAll(old, ICAL_DUE_PROPERTY);
    icalproperty* oldPriority = icalcomponent_get_first_property(old, ICAL_PRIORITY_PROPERTY);
    icalproperty* freshPriority = icalcomponent_get_first_property(fresh, ICAL_PRIORITY_PROPERTY);
    if (freshPriority
        && priorityName(oldPriority ? icalproperty_get_priority(oldPriority) : 0)
            == priorityName(icalproperty_get_priority(freshPriority)))
        removeAll(fresh, ICAL_PRIORITY_PROPERTY);
    else
        removeAll(old, ICAL_PRIORITY_PROPERTY);
    // The other program's categories stay as it wrote them (a list, one
    // property each) while they read as the task's type.
    if (typesOf(categoryNames(old)) == typesOf(categoryNames(fresh)))
        removeAll(fresh, ICAL_CATEGORIES_PROPERTY);
    else
        removeAll(old, ICAL_CATEGORIES_PROPERTY);
    icalproperty* oldStatus = icalcomponent_get_first_property(old, ICAL_STATUS_PROPERTY);
    const bool done = icalcomponent_get_first_property(fresh, ICAL_STATUS_PROPERTY) != nullptr;
    if (done || (oldStatus && icalproperty_get_status(oldStatus) == ICAL_STATUS_COMPLETED))
        removeAll(old, ICAL_STATUS_PROPERTY);
    if (!done) {
        // Either would read as done.
        removeAll(old, ICAL_COMPLETED_PROPERTY);
        removeAll(old, ICAL_PERCENTCOMPLETE_PROPERTY);
    }
    for (const icalproperty_kind kind :
        {ICAL_UID_PROPERTY, ICAL_DTSTAMP_PROPERTY, ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY})
        removeAll(old, kind);
    for (const char* name : {CategoryProperty, RecordProperty})
        removeAll(old, ICAL_X_PROPERTY, name);
    std::vector<icalproperty*> moved;
    for (icalproperty* p = icalcomponent_get_first_property(fresh, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(fresh, ICAL_ANY_PROPERTY))
        moved.push_back(p);
    for (icalproperty* p : moved) {
        icalcomponent_remove_property(fresh, p);
        icalcomponent_add_property(old, p);
    }
}

// A property value as RFC 5545 escapes TEXT; libical reads "\\N" too.
std::string escapedText(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == ';' || c == ',')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// A content line folded at 75 octets, never inside a UTF-8 character.
std::string folded(std::string_view line)
{
    std::string out;
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, line.size() - i);
        if (width + length > 75) {
            out += "\r\n ";
            width = 1;
        }
        out.append(line.substr(i, length));
        width += length;
        i += length;
    }
    return out;
}

// The calendar as text. libical writes a comma inside a category as it
// is, and every reader takes that for two categories ("Work, Urgent" as
// "Work" and " Urgent"); each category is written here, escaped, instead.
// libical holds one name per CATEGORIES once it has read a list.
std::string calendarText(icalcomponent* calendar)
{
    constexpr std::string_view Stand = "BrindlemarkCategory";
    std::vector<std::string> names;
    std::vector<icalcomponent*> pending{calendar};
    while (!pending.empty()) {
        icalcomponent* c = pending.back();
        pending.pop_back();
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
            const char* name = icalproperty_get_categories(p);
            names.push_back(name ? name : "");
            // A stand-in that libical writes as it is, read back below.
            icalproperty_set_categories(p, (std::string(Stand) + std::to_string(names.size() - 1)).c_str());
        }
        for (icalcomponent* inner = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); inner;
             inner = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
            pending.push_back(inner);
    }
    const std::unique_ptr<char, CharFree> written(icalcomponent_as_ical_string_r(calendar));
    std::string text = written ? std::string(written.get()) : std::string();
    if (names.empty())
        return text;
    for (std::size_t at = text.find("\r\n "); at != std::string::npos; at = text.find("\r\n ", at))
        text.erase(at, 3);
    std::string out;
    for (const std::string_view view : splitViews(text, "\r\n")) {
        if (view.empty())
            continue;
        std::string line(view);
        // The stand-in follows the name and any parameters, after the first
        // colon outside quotes.
        if (line.starts_with("CATEGORIES")) {
            bool quoted = false;
            for (std::size_t i = 0; i < line.size(); ++i) {
                quoted = quoted != (line[i] == '"');
                if (line[i] != ':' || quoted)
                    continue;
                const std::string_view value = std::string_view(line).substr(i + 1);
                std::size_t index = 0;
                if (value.starts_with(Stand)
                    && std::from_chars(value.data() + Stand.size(), value.data() + value.size(), index).ec == std::errc()
                    && index < names.size())
                    line = line.substr(0, i + 1) + escapedText(names[index]);
                break;
            }
        }
        out += folded(line) + "\r\n";
    }
    return out;
}

}  // namespace ical

using namespace ical;

std::string encodePiece(std::string_view text)
{
    return percentEncoded(text, [](std::string_view t, std::size_t i) {
        const char c = t[i];
        const auto byte = static_cast<unsigned char>(c);
        // libical drops the blanks that begin a value.
        const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == t.size());
        return byte < 0x20 || byte == 0x7F || c == ';' || c == ',' || c == '\\' || edgeBlank;
    });
}

std::optional<std::string> decodePiece(std::string_view text)
{
    return percentDecoded(text);
}

std::string writeTodoObject(const std::vector<NodeRecord>& path, const StoredTask& task, const std::string& uid,
    const std::string& dateFormat, std::time_t now, const std::string& base)
{
    Component calendar(base.empty() ? nullptr : icalparser_parse_string(base.c_str()));
    icalcomponent* old = nullptr;
    if (calendar && icalcomponent_isa(calendar.get()) == ICAL_VCALENDAR_COMPONENT)
        old = masterTodo(calendar.get());
    if (!old) {
        calendar.reset(icalcomponent_new_vcalendar());
        icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ProductId));
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_component(calendar.get(), todoOf(path, task, uid, dateFormat, now));
    } else {
        mergeInto(old, Component(todoOf(path, task, uid, dateFormat, now)).get(), task.rule);
    }
    return calendarText(calendar.get());
}

TodoObject readTodoObject(const std::string& text, const std::string& dateFormat)
{
    TodoObject object;
    const Component root(icalparser_parse_string(text.c_str()));
    icalcomponent* calendar = nullptr;
    if (root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT)
        calendar = root.get();
    else if (root)
        calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
    if (!calendar) {
        object.problem = "it holds no complete VCALENDAR";
        return object;
    }
    icalcomponent* todo = masterTodo(calendar);
    if (!todo) {
        object.kind = TodoObject::Kind::NoTask;
        return object;
    }
    const char* uid = icalcomponent_get_uid(todo);
    if (!uid || !*uid) {
        object.problem = "the to-do has no UID";
        return object;
    }
    object.uid = uid;
    std::vector<Said> notices;
    auto read = readTodo(todo, 1, dateFormat, notices);
    for (const Said& notice : notices)
        object.notices.push_back(notice.english());
    if (auto* problem = std::get_if<Said>(&read)) {
        object.problem = problem->english();
        return object;
    }
    object.kind = TodoObject::Kind::Task;
    object.task = std::move(std::get<IncomingTask>(read));
    return object;
}

}  // namespace brindlemark
