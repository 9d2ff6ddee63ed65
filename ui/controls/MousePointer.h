#pragma once

#include <QCursor>
#include <QObject>
#include <optional>

class QWidget;

// A window's mouse pointer by its style number: 0 default, 11
// hourglass, 99 the window's custom cursor. Moving over a push button asks
// for 99, over the window or the task list for 0; a busy hourglass is
// never replaced.
class MousePointer : public QObject {
    Q_OBJECT
public:
    enum Style { Default = 0, Hourglass = 11, Custom = 99 };

    explicit MousePointer(QWidget& window);

    int style() const { return style_; }
    void setStyle(int style);
    void setCustomCursor(const QCursor& cursor);
    bool hasCustomCursor() const { return custom_.has_value(); }

    void overButton();
    void overBackground();

    // Mouse moves over these widgets ask for the custom or the default pointer.
    void watchButton(QWidget* button);
    void watchBackground(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    int style_ = Default;
    std::optional<QCursor> custom_;
};
