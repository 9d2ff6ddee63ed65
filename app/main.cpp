#include <QApplication>

#include "core/SettingsStore.h"
#include "core/SettingsStoreFactory.h"
#include "ui/main/Form1.h"
#include "ui/seams/AppContext.h"
#include "ui/seams/WindowKit.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductName);
    QApplication::setOrganizationName(QLatin1String(brindlemark::SettingsApplication));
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
