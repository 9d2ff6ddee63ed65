#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/MemorySettingsStore.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "exchange/StoredTasks.h"
#include "tests/support/TaskLists.h"

namespace brindlemark::testing {

inline constexpr auto taskList = testsupport::storedTaskList;

// A store as the window and older versions leave it, with every oddity the
// stored formats allow: nested, empty and same-named categories, names with
// commas and percent signs, texts with carriage returns, backslashes and
// non-ASCII letters, a priority and a Done text of no known kind, a due date
// that is no date, dates with leading zeros and two-digit years, an empty
// task text and fields after the sixth.
inline MemorySettingsStore everyOddityStore()
{
    MemorySettingsStore store;
    store.SaveSetting(TreeNodesKey, writeTreeNodes({
        {"Work", "1_Root_1", ""},
        {"100% Clients, Ltd.", "2_Sublist_4", "1_Root_1"},
        {"Home", "1_Root_2", ""},
        {"Garden", "2_Sublist_5", "1_Root_2"},
        {"Tools & Seeds", "3_Sublist_6", "2_Sublist_5"},
        {"Empty", "1_Root_3", ""},
        {"Work", "1_Root_7", ""},
        {"Ünïcödé ✓", "1_Root_8", ""},
    }));
    store.SaveSetting(DateFormatKey, "M/d/yyyy");
    store.SaveSetting("1_Root_1", taskList({
        {{"Call Bob", "High", "Work", "12/10/2026", "line 1\r\nline 2", "Done"}, {}},
        {{"Write, \"quoted\"; report", "Highest", "Office, Admin", "01/05/2027", "", ""}, {}},
        {{"Odd", "Urgent", "", "not a date", "tab\there\\n", "x"}, {}},
        {{" blank around ", "", "", "", "\r", ""}, {}},
    }));
    store.SaveSetting("2_Sublist_4", taskList({
        {{"Invoice", "Low", "Billing", "2/29/2028", "back\\slash, 100% ; semi", ""}, {"seven", ""}},
    }));
    store.SaveSetting("2_Sublist_5", taskList({
        {{"Water plants", "Lowest", "Chores", "1/5/27", "\n", "Done"}, {}},
    }));
    store.SaveSetting("1_Root_7", taskList({
        {{"", "Medium", "General", "", "a task with no text", ""}, {}},
    }));
    store.SaveSetting("1_Root_8", taskList({
        {{"Grüße an Zoë — 日本語のタスク", "Medium", "Ünï", "7/4/2027",
             "Eine sehr lange Notiz mit Umlauten: äöüß ÄÖÜ, Emoji 🌱🌻🌳 und Japanisch 日本語のテキスト, "
             "lang genug, dass jede Zeile der Datei gefaltet werden muss, mitten in den Buchstaben.",
             ""},
            {}},
    }));
    return store;
}

// A store holding only what CSV carries: known priorities, Done or not,
// readable dates in the kept format, tasks only in leaf and inner
// categories, no category without tasks below it.
inline MemorySettingsStore plainStore()
{
    MemorySettingsStore store;
    store.SaveSetting(TreeNodesKey, writeTreeNodes({
        {"Work", "1_Root_1", ""},
        {"Clients, Ltd.", "2_Sublist_4", "1_Root_1"},
        {"Home", "1_Root_2", ""},
        {"Garden", "2_Sublist_5", "1_Root_2"},
        {"Tools & Seeds", "3_Sublist_6", "2_Sublist_5"},
    }));
    store.SaveSetting(DateFormatKey, "dd.MM.yyyy");
    store.SaveSetting("1_Root_1", taskList({
        {{"Call Bob", "High", "Work", "10.12.2026", "line 1\r\nline 2", "Done"}, {}},
        {{"Write, \"quoted\" report", "Highest", "", "", "", ""}, {}},
    }));
    store.SaveSetting("2_Sublist_4", taskList({
        {{"Invoice", "Low", "Billing", "29.02.2028", "a\nb", ""}, {}},
    }));
    store.SaveSetting("3_Sublist_6", taskList({
        {{"Sow", "Lowest", "Chores", "05.01.2027", "", "Done"}, {}},
        {{"Grüße 日本語", "Medium", "Ünï", "", "", ""}, {}},
    }));
    return store;
}

// The categories holding tasks, by their names from the top down, with
// their tasks: what a CSV file carries of a store.
inline std::vector<std::pair<std::vector<std::string>, std::vector<StoredTask>>> tasksByPath(
    const SettingsStore& store)
{
    std::vector<std::pair<std::vector<std::string>, std::vector<StoredTask>>> out;
    for (const StoredCategory& category : readStoredCategories(store)) {
        if (category.tasks.empty())
            continue;
        std::vector<std::string> path;
        for (const NodeRecord& node : category.path)
            path.push_back(node.text);
        out.emplace_back(std::move(path), category.tasks);
    }
    return out;
}

}  // namespace brindlemark::testing
