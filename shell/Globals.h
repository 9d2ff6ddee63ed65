#pragma once

#include <QString>

namespace Globals {

// True for an existing file or folder; any failure to look (an empty or
// malformed path, a missing drive) is simply False.
bool FileExists(const QString& path);

}  // namespace Globals
