#include "exchange/ICalendarLines.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace brindlemark {

namespace {

// The content lines of a text, unfolded: a line break followed by a blank
// or a tab continues the line before. LF alone ends a line too.
class UnfoldedLines {
public:
    explicit UnfoldedLines(std::string_view text) : text_(text) {}

    // The next line into `line`; false at the end. A line longer than
    // MaxICalendarLineBytes is read to its end but kept only that long, with
    // `tooLong` set.
    bool next(std::string& line, bool& tooLong)
    {
        line.clear();
        tooLong = false;
        if (at_ >= text_.size())
            return false;
        bool first = true;
        do {
            // A continuation's first character is the folding blank.
            const std::size_t from = first ? at_ : at_ + 1;
            first = false;
            const void* found = std::memchr(text_.data() + from, '\n', text_.size() - from);
            const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data())
                                          : text_.size();
            std::size_t stop = end;
            if (stop > from && text_[stop - 1] == '\r')
                --stop;
            if (from < stop) {
                const std::size_t room = MaxICalendarLineBytes - line.size();
                if (stop - from > room)
                    tooLong = true;
                line.append(text_, from, std::min(stop - from, room));
            }
            at_ = end < text_.size() ? end + 1 : end;
        } while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'));
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The component a BEGIN or END line names, upper case, or nothing for
// any other line.
std::optional<std::string> delimiter(std::string_view line, std::string_view word)
{
    if (line.size() <= word.size() || line[word.size()] != ':' || !equalsIgnoringCase(line.substr(0, word.size()), word))
        return std::nullopt;
    std::string name(line.substr(word.size() + 1));
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

Said tooLongProblem()
{
    return Said{QT_TRANSLATE_NOOP("ImportProblem", "a line is longer than %1 MB"), {std::to_string(MaxICalendarLineBytes >> 20)}};
}

}  // namespace

std::optional<std::string> readICalendarParts(std::string_view text, const std::function<bool(ICalendarPart&)>& take)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    UnfoldedLines lines(text);
    std::string line;
    bool tooLong = false;
    int position = 0;
    bool complete = false;

    bool inCalendar = false;
    ICalendarPart calendar;
    bool calendarGiven = false;
    std::vector<std::string> timeZones;
    std::size_t timeZoneBytes = 0;
    ICalendarPart component;
    int depth = 0;  // within the component: 1 for its own lines, more in nested ones

    const auto giveCalendar = [&] {
        if (calendarGiven)
            return true;
        calendarGiven = true;
        calendar.lines.emplace_back("END:VCALENDAR");
        return take(calendar);
    };
    while (lines.next(line, tooLong)) {
        if (!inCalendar) {
            if (delimiter(line, "BEGIN") == "VCALENDAR") {
                inCalendar = true;
                calendar = ICalendarPart{ICalendarPart::Kind::Calendar, "VCALENDAR", 0, {"BEGIN:VCALENDAR"}, {}};
                calendarGiven = false;
                timeZones.clear();
                timeZoneBytes = 0;
            }
            continue;
        }
        if (depth == 0) {
            if (const auto name = delimiter(line, "BEGIN")) {
                if (!giveCalendar())
                    return std::nullopt;
                component = ICalendarPart{ICalendarPart::Kind::Component, *name, ++position, {"BEGIN:" + *name}, {}};
                depth = 1;
            } else if (delimiter(line, "END") == "VCALENDAR") {
                if (!giveCalendar())
                    return std::nullopt;
                inCalendar = false;
                complete = true;
            } else if (tooLong) {
                calendar.problem = tooLongProblem();
            } else if (!line.empty()) {
                calendar.lines.push_back(std::move(line));
            }
            continue;
        }
        if (tooLong) {
            component.problem = tooLongProblem();
            continue;
        }
        if (delimiter(line, "BEGIN"))
            ++depth;
        else if (delimiter(line, "END"))
            --depth;
        if (!line.empty() && !component.problem)
            component.lines.push_back(std::move(line));
        if (depth > 0)
            continue;
        if (component.name == "VTIMEZONE") {
            // Kept for the components after it, which may name its TZID.
            std::size_t bytes = 0;
            for (const std::string& l : component.lines)
                bytes += l.size();
            if (!component.problem && timeZoneBytes + bytes <= MaxTimeZoneBytes) {
                timeZoneBytes += bytes;
                timeZones.insert(timeZones.end(), component.lines.begin(), component.lines.end());
            }
        }
        std::vector<std::string> wrapped;
        wrapped.reserve(component.lines.size() + timeZones.size() + 2);
        wrapped.emplace_back("BEGIN:VCALENDAR");
        if (component.name != "VTIMEZONE")
            wrapped.insert(wrapped.end(), timeZones.begin(), timeZones.end());
        std::move(component.lines.begin(), component.lines.end(), std::back_inserter(wrapped));
        wrapped.emplace_back("END:VCALENDAR");
        component.lines = std::move(wrapped);
        if (!take(component))
            return std::nullopt;
        component = ICalendarPart{};
    }
    if (!complete)
        return "The file begins as iCalendar but holds no complete VCALENDAR.";
    return std::nullopt;
}

icalcomponent* parseICalendarPart(ICalendarPart& part)
{
    // A BEGIN or END line with parameters is no line of a calendar, and
    // libical's parser, handed one, frees part of the component it builds
    // twice: such a part is not read at all.
    for (const std::string& line : part.lines) {
        const std::size_t nameEnd = line.find_first_of(";:");
        if (nameEnd == std::string::npos || line[nameEnd] != ';')
            continue;
        std::string name = line.substr(0, nameEnd);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == "BEGIN" || name == "END")
            return nullptr;
    }
    icalparser* parser = icalparser_new();
    icalcomponent* root = nullptr;
    for (std::string& line : part.lines)
        if (icalcomponent* done = icalparser_add_line(parser, line.data()))
            root = done;
    if (!root)
        root = icalparser_clean(parser);
    icalparser_free(parser);
    return root;
}

}  // namespace brindlemark
