#include <QApplication>
#include <QFile>
#include <cstdio>

#include "core/SettingsStore.h"
#include "core/SettingsStoreFactory.h"
#include "shell/SingleInstance.h"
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
    // A second window on one store would give new categories the keys the
    // first one gives and overwrite its tasks, so a later start only brings
    // the running window forward.
    SingleInstance instance(QFile::decodeName(store->location().c_str()));
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::Unreachable:
        std::fprintf(stderr, "%s\n", qPrintable(instance.problem()));
        return 1;
    }

    QtPrompts prompts;
    SystemClock clock;
    SystemRandomDraw random;
    DesktopUrlLauncher launcher;
    AppContext context{*store, prompts, clock, QCoreApplication::applicationDirPath(), random, launcher};

    Form1 form(context);
    form.Form_Load();
    // The same way back as a click on the notification-area icon, which
    // also undoes a minimise that hid the window there.
    QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] { form.cSysTray1_MouseUp(0, 0); });
    form.show();
    return app.exec();
}
