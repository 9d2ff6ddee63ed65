/*
 * Builds an in-memory settings store with one category, Work, keyed 1_Root_1, holding two untyped
 * tasks and their UIDs in the same order.
 */
#pragma once

#include "core/MemorySettingsStore.h"
#include "core/TreeNodesFormat.h"
#include "tests/support/TaskLists.h"

namespace brindlemark::testsupport {

// Work: Report and Call, with their UIDs.
inline MemorySettingsStore workStore()
{
    MemorySettingsStore store;
    store.SaveSetting(TreeNodesKey, "Work;1_Root_1;^");
    store.SaveSetting("1_Root_1", untypedTasks({"Report", "Call"}));
    store.SaveSetting("1_Root_1 UIDs", "u-report;u-call");
    return store;
}

}  // namespace brindlemark::testsupport
