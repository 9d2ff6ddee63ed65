/*
 * Switches a window's cursor as the mouse moves: a custom pointer over widgets registered as
 * buttons, and the default over bare background. An hourglass, once set, stays until setStyle
 * replaces it. Each watched widget is tagged with a role property and filtered by this object,
 * which lives as the window's child. The window itself is watched as background from the start.
 */
#include "ui/controls/MousePointer.h"

#include <QMouseEvent>
#include <QWidget>

namespace {
const char* const Role = "brindlemarkPointerRole";
}

MousePointer::MousePointer(QWidget& window) : QObject(&window), window_(window)
{
    watchBackground(&window);
}

void MousePointer::setStyle(int style)
{
    style_ = style;
    switch (style) {
    case Hourglass:
        window_.setCursor(Qt::WaitCursor);
        break;
    case Custom:
        // Without a cursor file the custom pointer is the plain arrow.
        window_.setCursor(custom_.value_or(QCursor(Qt::ArrowCursor)));
        break;
    default:
        window_.unsetCursor();
    }
}

void MousePointer::setCustomCursor(const QCursor& cursor)
{
    custom_ = cursor;
}

void MousePointer::overButton()
{
    // The hourglass wins over movement, so a passing mouse does not reset a busy window.
    if (style_ != Hourglass)
        setStyle(Custom);
}

void MousePointer::overBackground()
{
    if (style_ != Hourglass)
        setStyle(Default);
}

void MousePointer::watchButton(QWidget* button)
{
    // Tracking makes moves arrive with no button held, which the filter depends on.
    button->setMouseTracking(true);
    button->setProperty(Role, int(Custom));
    button->installEventFilter(this);
}

void MousePointer::watchBackground(QWidget* widget)
{
    widget->setMouseTracking(true);
    widget->setProperty(Role, int(Default));
    widget->installEventFilter(this);
}

bool MousePointer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched->property(Role).toInt() == Custom) {
            overButton();
        } else {
            // A move a child did not take reaches its parent too; only a move
            // over the background itself counts as one.
            auto* widget = static_cast<QWidget*>(watched);
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!widget->childAt(move->position().toPoint()))
                overBackground();
        }
    }
    return QObject::eventFilter(watched, event);
}
