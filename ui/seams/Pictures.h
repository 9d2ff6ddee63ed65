#pragma once

#include <QIcon>
#include <QImage>
#include <QStyle>

// A picture read by the toolkit's own reader for the format given. By
// default the toolkit first asks every image plug-in whether it reads the
// file, which loads all of them, about ten libraries, before the first
// window could show. A null image when the data is not such a picture.
QImage readPicture(const QString& path, const char* format);
QImage readPicture(const QByteArray& data, const char* format);

// The up or down arrow the style puts on push buttons. The plain style's
// arrows are the toolkit's own pictures, unless the icon theme has one: in
// that case, and for every other style, the style itself is asked.
QIcon buttonArrow(const QStyle& style, QStyle::StandardPixmap arrow);
