#include "ui/controls/ScratchPad.h"

ScratchPad::ScratchPad(QWidget* parent) : QPlainTextEdit(parent)
{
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
