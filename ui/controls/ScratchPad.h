#pragma once

#include <QPlainTextEdit>

// The scratch pad: the notes of the task clicked last, or a change that
// could not be stored, rescued there. Rescued text stays until the user
// empties the pad, whatever rows are clicked meanwhile: the user may be
// making the change again from it, or copying only a part of it, and
// nothing rescued is ever lost to a click. New rescued text comes after
// what still waits.
class ScratchPad : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScratchPad(QWidget* parent = nullptr);

    // A row's notes; left unshown while rescued text waits.
    void showNotes(const QString& notes);
    void holdRescued(const QString& text);
    bool holdsRescued() const { return holding_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool holding_ = false;
};
