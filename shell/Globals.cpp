/*
 * Checks existence through QFileInfo and answers false for an empty path without looking.
 */
#include "shell/Globals.h"

#include <QFileInfo>

namespace Globals {

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

}  // namespace Globals
