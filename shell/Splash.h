#pragma once

#include <QLine>
#include <QRect>
#include <QWidget>
#include <array>

#include "ui/seams/AppContext.h"

class QCheckBox;
class QFrame;
class QLabel;

// The optional picture shown for a few seconds while the main window
// loads: the first picture in the first "Splash" folder found (beside the
// program, in the user's configuration folder, in the installed data),
// unless the user ticked "Hide this at next startup" in an earlier run.
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(AppContext& context, QWidget* parent = nullptr);

    // Shows the splash, waits with it and hides it again; returns at once
    // when there is nothing to show.
    void SplashShow();
    // Stores the check box's state in "ShowAgain" at once.
    void Check1_Click();

    // Where everything goes for a picture of that size, all in twips.
    struct Layout {
        QRect image;  // Image1: the picture with a blank strip below it
        QSize window;
        QRect check;  // Check1
        std::array<QLine, 4> lines;  // Line1 to Line4: the frame, clipped by the window
    };
    static Layout layoutFor(QSize pictureTwips);

    // A development run waits a tenth as long; a debug build is one.
    bool developmentRun;

    QLabel* Image1;
    QCheckBox* Check1;
    QFrame* Line1;
    QFrame* Line2;
    QFrame* Line3;
    QFrame* Line4;

private:
    void SplashPause(double seconds);
    bool suppressed() const;
    QImage firstPicture() const;
    void arrange(const Layout& layout);

    AppContext& ctx_;
};
