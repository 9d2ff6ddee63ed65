#pragma once

// What an import found and did, and the formats it reads; shared by every
// reader of exchange/ and by the callers of importFile (Exchange.h).
#include <cstddef>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsStore.h"

namespace brindlemark {

enum class ExchangeFormat { ICalendar, Csv };

// The largest file an import reads; a larger one is refused before it is
// read. The import holds the file and the lists it adds to at once.
inline constexpr std::size_t MaxImportBytes = std::size_t{64} << 20;

// Marks the words of a Said for the translators' tools, which look for
// this name; it changes nothing here.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

// A sentence about the file: English words with %1, %2, ... standing for
// values taken from the file, kept apart so a window can say it in the
// user's language, the words translated and the values as they are.
struct Said {
    Said() = default;
    explicit Said(const char* w, std::vector<std::string> v = {}) : words(w), values(std::move(v)) {}

    const char* words = "";
    std::vector<std::string> values;
    // The words with the values in place; `in` takes the words of another
    // language, which hold the same %1, %2, ...
    std::string english() const { return in(words); }
    std::string in(std::string_view translatedWords) const;
    bool operator==(const Said& other) const;
};

// Something in the file that could not be taken as it is; the task (or
// the category of the calendar's tree) it names is left out.
struct ImportProblem {
    // CSV: the line the row begins on. iCalendar: the component's number
    // among those in the calendar, counting from 1; 0 for the calendar's
    // own properties.
    int position = 0;
    Said text;
    // The task's own text, where the file gives one, which names it better
    // than any position.
    std::string task;
    bool operator==(const ImportProblem&) const = default;
};

struct ImportResult {
    // Nothing when the file is neither iCalendar nor CSV.
    std::optional<ExchangeFormat> format;
    // Set when the file could not be read at all, is too large, or would
    // give a category more tasks than it can hold; nothing was written.
    std::optional<std::string> failure;
    // What was added, or, while not applied, what would be.
    int tasksAdded = 0;
    int categoriesAdded = 0;
    // Tasks of the file the store already held, which were not added again.
    int tasksAlreadyThere = 0;
    std::vector<ImportProblem> problems;
    // Values read only after a correction ("PRIORITY 12 ... read as
    // Medium"); the tasks they name are added all the same.
    std::vector<ImportProblem> notices;
    // Whether the store was changed (or, with nothing to add, would have been).
    bool applied = false;
    // Every value the import wrote, with the one it replaced, so the caller
    // can take the change back; empty when nothing was written.
    std::vector<SettingChange> written;

    // One line per problem in English, naming where it is: "Line 4: ...",
    // "Component 2: ...", "The calendar: ...".
    std::vector<std::string> problemLines() const;
    std::vector<std::string> noticeLines() const;
};

}  // namespace brindlemark
