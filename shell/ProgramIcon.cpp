#include "shell/ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <vector>

#include "ui/seams/Pictures.h"

QIcon programIcon()
{
    // Decoded once: the main window, its notification-area icon and every
    // editor show the same pictures. Kept as images, which outlive the
    // window system without harm at exit, unlike pixmaps.
    static const std::vector<QImage> pictures = [] {
        // The pictures are compiled into this static library; the linker
        // keeps them only when someone asks for them by name.
        Q_INIT_RESOURCE(brindlemark);
        std::vector<QImage> decoded;
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            decoded.push_back(readPicture(QStringLiteral(":/icons/brindlemark-%1.png").arg(size), "png"));
        return decoded;
    }();
    QIcon icon;
    for (const QImage& picture : pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}
