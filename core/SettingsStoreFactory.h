#pragma once

#include <memory>

#include "core/SettingsStore.h"

namespace brindlemark {

// The store the program keeps the user's settings in: the registry on
// Windows, where the platform's settings facility has always put them, and
// the SQLite database elsewhere. Opening it writes nothing.
std::unique_ptr<SettingsStore> openUserSettingsStore();

}  // namespace brindlemark
