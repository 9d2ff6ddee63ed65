#include "shell/ProgramIcon.h"

QIcon programIcon()
{
    // The pictures are compiled into this static library; the linker keeps
    // them only when someone asks for them by name.
    Q_INIT_RESOURCE(brindlemark);
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/brindlemark-%1.png").arg(size), QSize(size, size));
    return icon;
}
