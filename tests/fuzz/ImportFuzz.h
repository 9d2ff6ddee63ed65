#pragma once

// What every import fuzzer checks of a file nobody here controls: read into
// an empty store and then once more into the store it made, it neither
// crashes nor trips a sanitizer, and every list it wrote has UIDs and
// Repeats keys, where it wrote them, that fit the list row for row. That
// the second import adds nothing is not checked here: a file whose
// category keys are not of the form of their level, and whose names match
// a sibling's, has those categories made apart the first time (under fresh
// keys) and found by name the second, so tasks and categories come again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/MemorySettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "exchange/Exchange.h"

namespace brindlemark::fuzz {

[[noreturn]] inline void finding(const char* what)
{
    std::fprintf(stderr, "ImportFuzz: %s\n", what);
    __builtin_trap();
}

inline std::size_t rowsOf(const std::string& list)
{
    std::size_t rows = 0;
    for (const std::string& record : splitTaskRecords(list))
        rows += record.empty() ? 0 : 1;
    return rows;
}

inline void importTwice(const std::string& contents)
{
    MemorySettingsStore store;
    std::uint64_t drawn = 0;
    const UidRandom random = [&drawn] { return ++drawn; };
    const ImportResult first = importFile(store, contents, "M/d/yyyy", true, random);
    if (first.failure || !first.applied)
        return;
    for (const SettingChange& change : first.written) {
        if (!change.value || change.key.find(' ') != std::string::npos || change.key == "Tree Nodes"
            || change.key == "Date Format")
            continue;
        const std::size_t rows = rowsOf(*change.value);
        if (const auto uids = store.read(uidsKey(change.key)); uids && !uidsInStep(*uids, rows))
            finding("a list's UIDs do not fit its rows");
        if (const auto repeats = store.read(repeatsKey(change.key)); repeats && !repeatsInStep(*repeats, rows))
            finding("a list's Repeats do not fit its rows");
    }
    if (importFile(store, contents, "M/d/yyyy", true, random).failure)
        finding("a file imported once could not be imported again");
}

}  // namespace brindlemark::fuzz
