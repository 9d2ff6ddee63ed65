/*
 * Helpers each window calls while building itself; none of them keeps state.
 */
#include "ui/seams/WindowKit.h"

#include <QWidget>

void setTabChain(std::initializer_list<QWidget*> controls)
{
    // Each control is chained after the one before it: A, B, C gives A to B, then B to C.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void showOnlyCloseButton(QWidget& box)
{
    // These flags replace all earlier ones; CustomizeWindowHint keeps only the title bar parts
    // named here.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

QFont windowFont()
{
    QFont font(QStringLiteral("Arial"), 9, QFont::Bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
