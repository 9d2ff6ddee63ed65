#pragma once

#include <QString>

namespace Globals {

// True while the main window is hidden because it was minimised; the
// notification-area icon is then the only way back to it.
inline bool HiddenInTray = false;

// True for an existing file or folder; any failure to look (an empty or
// malformed path, a missing drive) is simply False.
bool FileExists(const QString& path);

}  // namespace Globals
