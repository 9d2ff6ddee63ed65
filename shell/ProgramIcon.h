#pragma once

#include <QIcon>

// Brindlemark's own icon, in every size it is drawn in: for the window,
// the notification area and the installed program.
QIcon programIcon();
