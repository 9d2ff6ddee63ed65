/*
 * Passes each address to QDesktopServices as it is given.
 */
#include "ui/seams/UrlLauncher.h"

#include <QDesktopServices>

void DesktopUrlLauncher::open(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
