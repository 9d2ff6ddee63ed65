#include "exchange/ICalendarFormat.h"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <variant>

#include "core/StringSplit.h"
#include "core/DateText.h"
#include "exchange/Exchange.h"
#include "exchange/StoredTasks.h"

namespace brindlemark {

namespace {

constexpr const char* ProductId = "-//Tallowick//Brindlemark//EN";
constexpr const char* CategoryProperty = "X-BRINDLEMARK-CATEGORY";
constexpr const char* RecordProperty = "X-BRINDLEMARK-RECORD";
constexpr const char* NodeProperty = "X-BRINDLEMARK-NODE";
constexpr char PieceSeparator = ';';

struct PriorityLevel {
    const char* name;
    int value;
};
constexpr std::array<PriorityLevel, 5> Priorities{
    {{"Highest", 1}, {"High", 3}, {"Medium", 5}, {"Low", 7}, {"Lowest", 9}}};
constexpr const char* DefaultPriority = "Medium";
constexpr const char* DoneText = "Done";

// The PRIORITY a stored priority text is written as; 0 (none) for a text
// that is none of the five.
int priorityValue(std::string_view name)
{
    for (const PriorityLevel& level : Priorities)
        if (name == level.name)
            return level.value;
    return 0;
}

std::optional<std::string> priorityName(int value)
{
    if (value == 0)
        return DefaultPriority;
    for (const PriorityLevel& level : Priorities)
        if (value == level.value)
            return level.name;
    return std::nullopt;
}

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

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

std::string encodeRecord(const StoredTask& task)
{
    std::vector<std::string> pieces(task.record.begin(), task.record.end());
    pieces.insert(pieces.end(), task.extraFields.begin(), task.extraFields.end());
    return joinPieces(pieces);
}

std::optional<StoredTask> decodeRecord(std::string_view value)
{
    const auto pieces = splitPieces(value);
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
    if (record[FieldDone] == DoneText)
        icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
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

// One VTODO as a task, or the problem that leaves it out.
std::variant<IncomingTask, std::string> readTodo(icalcomponent* todo, int position, const std::string& dateFormat)
{
    if (const auto errors = parseErrors(todo); !errors.empty())
        return "a line could not be read (" + errors.front() + ")";

    std::optional<StoredTask> exact;
    if (const char* value = xValue(todo, RecordProperty)) {
        exact = decodeRecord(value);
        if (!exact)
            return std::string(RecordProperty) + " cannot be read";
    }

    IncomingTask task;
    task.position = position;
    // Without one the path stays empty: the reader decides where it goes.
    if (const char* value = xValue(todo, CategoryProperty)) {
        auto path = decodeCategory(value);
        if (!path)
            return std::string(CategoryProperty) + " cannot be read";
        task.path = std::move(*path);
    }

    TaskRecord& record = task.task.record;
    if (exact)
        task.task.extraFields = exact->extraFields;

    bool hasSummary = false;
    const std::string summary = firstText(todo, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary, hasSummary);
    if (!hasSummary && !(exact && asReadBack(exact->record[FieldTask]).empty()))
        return "the to-do has no SUMMARY";
    record[FieldTask] = exact && asReadBack(exact->record[FieldTask]) == asReadBack(summary)
        ? exact->record[FieldTask]
        : summary;

    icalproperty* priorityProperty = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY);
    const int priority = priorityProperty ? icalproperty_get_priority(priorityProperty) : 0;
    if (exact && priorityValue(exact->record[FieldPriority]) == priority) {
        record[FieldPriority] = exact->record[FieldPriority];
    } else if (const auto name = priorityName(priority)) {
        record[FieldPriority] = *name;
    } else {
        return "PRIORITY " + std::to_string(priority)
            + " is none of 1, 3, 5, 7 and 9 (Highest, High, Medium, Low, Lowest) or 0 (Medium)";
    }

    std::vector<std::string> categories;
    for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(todo, ICAL_CATEGORIES_PROPERTY))
        if (const char* text = icalproperty_get_categories(p))
            for (std::string& name : typeNames(text))
                categories.push_back(std::move(name));
    if (exact && typeNames(exact->record[FieldType]) == categories) {
        record[FieldType] = exact->record[FieldType];
    } else {
        for (const std::string& name : categories)
            record[FieldType] += (record[FieldType].empty() ? "" : ", ") + name;
    }

    std::optional<CalendarDate> due;
    if (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)) {
        const icaltimetype time = icalproperty_get_due(p);
        // A time of day is passed over: the day it is written for is the due date.
        due = CalendarDate{time.year, time.month, time.day};
        if (icaltime_is_null_time(time) || !isValidDate(*due))
            return "the DUE date cannot be read";
    }
    const std::optional<CalendarDate> exactDue = exact ? readDueDate(exact->record[FieldDueDate], dateFormat) : std::nullopt;
    if (due)
        record[FieldDueDate] = exactDue == due ? exact->record[FieldDueDate] : writeDate(*due, dateFormat);
    else if (exact && !exactDue)
        record[FieldDueDate] = exact->record[FieldDueDate];  // a stored text that never was a date

    bool hasNotes = false;
    const std::string notes = firstText(todo, ICAL_DESCRIPTION_PROPERTY, icalproperty_get_description, hasNotes);
    record[FieldNotes] = exact && asReadBack(exact->record[FieldNotes]) == asReadBack(notes)
        ? exact->record[FieldNotes]
        : notes;

    icalproperty* status = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY);
    const bool completed = (status && icalproperty_get_status(status) == ICAL_STATUS_COMPLETED)
        || icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY) != nullptr;
    if (exact && (exact->record[FieldDone] == DoneText) == completed)
        record[FieldDone] = exact->record[FieldDone];
    else
        record[FieldDone] = completed ? DoneText : "";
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

bool sameDay(icalproperty* a, icalproperty* b)
{
    const icaltimetype x = icalproperty_get_due(a);
    const icaltimetype y = icalproperty_get_due(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

// Puts what the task says into another program's to-do and keeps the rest
// of it: alarms, repetition, its own properties, its status while the task
// is not done, and a due time on the task's due day.
void mergeInto(icalcomponent* old, icalcomponent* fresh)
{
    icalproperty* oldDue = icalcomponent_get_first_property(old, ICAL_DUE_PROPERTY);
    icalproperty* freshDue = icalcomponent_get_first_property(fresh, ICAL_DUE_PROPERTY);
    if (oldDue && freshDue && sameDay(oldDue, freshDue))
        removeAll(fresh, ICAL_DUE_PROPERTY);
    else
        removeAll(old, ICAL_DUE_PROPERTY);
    icalproperty* oldStatus = icalcomponent_get_first_property(old, ICAL_STATUS_PROPERTY);
    const bool done = icalcomponent_get_first_property(fresh, ICAL_STATUS_PROPERTY) != nullptr;
    if (done || (oldStatus && icalproperty_get_status(oldStatus) == ICAL_STATUS_COMPLETED))
        removeAll(old, ICAL_STATUS_PROPERTY);
    if (!done) {
        // Either would read as done.
        removeAll(old, ICAL_COMPLETED_PROPERTY);
        removeAll(old, ICAL_PERCENTCOMPLETE_PROPERTY);
    }
    for (const icalproperty_kind kind : {ICAL_UID_PROPERTY, ICAL_DTSTAMP_PROPERTY, ICAL_SUMMARY_PROPERTY,
             ICAL_PRIORITY_PROPERTY, ICAL_CATEGORIES_PROPERTY, ICAL_DESCRIPTION_PROPERTY})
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

}  // namespace

std::string encodePiece(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // libical drops the blanks that begin a value.
        const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == text.size());
        if (byte < 0x20 || byte == 0x7F || c == '%' || c == ';' || c == ',' || c == '\\' || edgeBlank) {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> decodePiece(std::string_view text)
{
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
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
        mergeInto(old, Component(todoOf(path, task, uid, dateFormat, now)).get());
    }
    const std::unique_ptr<char, CharFree> text(icalcomponent_as_ical_string_r(calendar.get()));
    return text ? std::string(text.get()) : std::string();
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
    auto read = readTodo(todo, 1, dateFormat);
    if (auto* problem = std::get_if<std::string>(&read)) {
        object.problem = std::move(*problem);
        return object;
    }
    object.kind = TodoObject::Kind::Task;
    object.task = std::move(std::get<IncomingTask>(read));
    return object;
}

std::string exportICalendar(const SettingsStore& store, const std::string& dateFormat)
{
    const std::vector<StoredCategory> categories = readStoredCategories(store);
    const std::time_t now = std::time(nullptr);

    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    for (const StoredCategory& category : categories)
        addX(calendar.get(), NodeProperty, encodeCategory(category.path));
    for (const StoredCategory& category : categories)
        for (std::size_t row = 0; row < category.tasks.size(); ++row) {
            const std::string uid =
                "brindlemark-" + utcStamp(now) + "-" + category.node.key + "-" + std::to_string(row + 1);
            icalcomponent_add_component(
                calendar.get(), todoOf(category.path, category.tasks[row], uid, dateFormat, now));
        }

    const std::unique_ptr<char, CharFree> text(icalcomponent_as_ical_string_r(calendar.get()));
    return text ? std::string(text.get()) : std::string();
}

std::optional<ImportBatch> readICalendar(const std::string& contents, const std::string& dateFormat,
    std::string& failure)
{
    const Component root(icalparser_parse_string(contents.c_str()));
    std::vector<icalcomponent*> calendars;
    if (root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else if (root) {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty()) {
        failure = "The file begins as iCalendar but holds no complete VCALENDAR.";
        return std::nullopt;
    }

    ImportBatch batch;
    int position = 0;
    for (icalcomponent* calendar : calendars) {
        for (const std::string& error : parseErrors(calendar))
            batch.problems.push_back({0, "a line could not be read (" + error + ")"});
        for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
            const char* name = icalproperty_get_x_name(p);
            if (!name || std::string_view(name) != NodeProperty)
                continue;
            const char* value = icalproperty_get_x(p);
            if (auto path = value ? decodeCategory(value) : std::nullopt)
                batch.categories.push_back(std::move(*path));
            else
                batch.problems.push_back({0, std::string(NodeProperty) + " \"" + (value ? value : "") + "\" cannot be read"});
        }
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            ++position;
            if (icalcomponent_isa(c) != ICAL_VTODO_COMPONENT)
                continue;
            auto todo = readTodo(c, position, dateFormat);
            if (auto* problem = std::get_if<std::string>(&todo)) {
                batch.problems.push_back({position, std::move(*problem)});
                continue;
            }
            IncomingTask& task = std::get<IncomingTask>(todo);
            if (task.path.empty())
                task.path = {IncomingLevel{{}, ImportedCategoryName}};
            batch.tasks.push_back(std::move(task));
        }
    }
    return batch;
}

}  // namespace brindlemark
