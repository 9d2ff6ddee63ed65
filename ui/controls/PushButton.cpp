/*
 * Draws a push button in one of two ways. Without a picture it is drawn the stock way; once
 * setPicture stores an icon and repaints, paintEvent draws a plain frame and then lays out the
 * picture and a wrapped caption by hand.
 */
#include "ui/controls/PushButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void PushButton::setPicture(const QIcon& picture)
{
    picture_ = picture;
    update();
}

void PushButton::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // A tall narrow button: the picture in the middle, the caption under it.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame; both are painted below at
    // places the style would not use.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
    // A caption wider than the button wraps at its blank.
    const QRect textBox = fontMetrics().boundingRect(QRect(2, 0, width() - 4, height()),
        Qt::AlignHCenter | Qt::TextWordWrap, text());
    // The picture is at most 32 pixels square, keeping 4 pixels clear on each side. For an 80×90
    // button with a one-line caption 15 pixels high, side is 32, top is (90−32−15−4)/2 = 19, and
    // the caption starts at 55.
    const int side = std::min(32, width() - 8);
    const int top = (height() - side - textBox.height() - 4) / 2;
    picture_.paint(&painter, QRect((width() - side) / 2, top, side, side), Qt::AlignCenter,
        isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.drawText(QRect(2, top + side + 4, width() - 4, textBox.height()), Qt::AlignHCenter | Qt::TextWordWrap,
        text());
}
