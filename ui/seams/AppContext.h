#pragma once

#include <QString>

#include "core/SettingsStore.h"
#include "core/TaskUids.h"
#include "ui/seams/Clock.h"
#include "ui/seams/Prompts.h"
#include "ui/seams/RandomDraw.h"
#include "ui/seams/SecretStore.h"
#include "ui/seams/UrlLauncher.h"

// The outside world as the windows see it. The program wires the real
// store, boxes and clock; tests wire fakes.
struct AppContext {
    brindlemark::SettingsStore& store;
    Prompts& prompts;
    Clock& clock;
    QString programFolder;  // the folder that holds the executable
    RandomDraw& random;
    UrlLauncher& launcher;
    // Where the sync password is kept; none: the desktop has no secret store.
    SecretStore* secrets = nullptr;
    // The random bits of the UIDs given to new rows of synced lists.
    brindlemark::UidRandom uidRandom = brindlemark::systemUidRandom();
};
