#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/QtStoredText.h"

class QWidget;

// What every window of the program builds itself with.

// The product name: window captions, message titles, the notification-area
// tip and the application name.
inline const QString ProductName = QStringLiteral("Brindlemark");

using brindlemark::qs;

// Names a new control, so tests, skins and people find it, and puts it in
// place.
template <class Widget>
Widget* place(Widget* widget, const char* name, QRect geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// A menu entry made of the user's text ("R&D Projects") shows that text:
// a lone "&" would mark the next letter as the entry's key and vanish.
inline QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A box of fixed size can be neither minimised on its own nor maximised:
// its title bar shows the close button alone.
void showOnlyCloseButton(QWidget& box);

// Tab moves through the controls in the order given.
void setTabChain(std::initializer_list<QWidget*> controls);

// The windows' text: Arial bold at 9 points, or the metric-compatible sans
// serif the system has in its place.
QFont windowFont();
