#include "ui/seams/Pictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

namespace {

QImage readWith(QImageReader& reader)
{
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage readPicture(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    return readWith(reader);
}

QImage readPicture(const QByteArray& data, const char* format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return readWith(reader);
}

QIcon buttonArrow(const QStyle& style, QStyle::StandardPixmap arrow)
{
    const bool up = arrow == QStyle::SP_ArrowUp;
    if ((!up && arrow != QStyle::SP_ArrowDown) || style.name() != QLatin1String("fusion"))
        return style.standardIcon(arrow);
    // The plain style looks in the icon theme first, as here. The fallback
    // theme, hicolor, is where programs put their own icons, not arrows, and
    // reading its index alone costs more than the rest of the window.
    const QString theme = QIcon::themeName();
    if (QGuiApplication::desktopSettingsAware() && !theme.isEmpty() && theme != QLatin1String("hicolor")
        && QIcon::hasThemeIcon(QLatin1String(up ? "go-up" : "go-down")))
        return style.standardIcon(arrow);
    QIcon icon;
    for (const int size : {16, 32, 128}) {
        const QImage picture = readPicture(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(QLatin1String(up ? "up" : "down")).arg(size),
            "png");
        // A toolkit that keeps its pictures elsewhere still has the style's.
        if (picture.isNull())
            return style.standardIcon(arrow);
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}
