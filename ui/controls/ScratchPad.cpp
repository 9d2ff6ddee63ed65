#include "ui/controls/ScratchPad.h"

#include <QKeyEvent>

ScratchPad::ScratchPad(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab goes on to the buttons, as in every other box of the window.
    setTabChangesFocus(true);
    // Only the user empties the pad while it holds rescued text.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (holding_ && document()->isEmpty())
            holding_ = false;
    });
}

void ScratchPad::showNotes(const QString& notes)
{
    if (!holding_)
        setPlainText(notes);
}

void ScratchPad::holdRescued(const QString& text)
{
    setPlainText(holding_ ? toPlainText() + QStringLiteral("\n\n") + text : text);
    holding_ = !text.isEmpty() || holding_;
}

void ScratchPad::keyPressEvent(QKeyEvent* event)
{
    // The one way left to type a tab into the pad.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        insertPlainText(QStringLiteral("\t"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
