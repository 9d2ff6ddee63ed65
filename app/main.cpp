#include <QApplication>
#include <QIcon>

#include "core/SettingsStoreFactory.h"
#include "ui/main/Form1.h"
#include "ui/seams/AppContext.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindlemark"));
    QApplication::setOrganizationName(QStringLiteral("Tallowick"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlemark"));

    const auto store = brindlemark::openUserSettingsStore();
    QtPrompts prompts;
    SystemClock clock;
    SystemRandomDraw random;
    DesktopUrlLauncher launcher;
    AppContext context{*store, prompts, clock, QCoreApplication::applicationDirPath(), random, launcher};

    Form1 form(context);
    form.Form_Load();
    form.show();
    return app.exec();
}
