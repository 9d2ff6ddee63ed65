#pragma once

#include <QRect>
#include <QtMath>

// The windows are laid out in twips, 15 to a logical pixel at 96 dpi.
inline constexpr int TwipsPerPixel = 15;

inline int twips(int value)
{
    return qRound(value / double(TwipsPerPixel));
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}
