#pragma once

#include <QPushButton>

// A command button: a caption and an optional picture drawn above it.
// Its mouse moves are watched by the window's MousePointer.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& caption, QWidget* parent = nullptr);

    void setPicture(const QIcon& picture);
    // With a picture the caption wraps at its blanks below it.
    const QIcon& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon picture_;
};
