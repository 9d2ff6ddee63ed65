#include <QGuiApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Actions and the undo stack need a GUI application, never a window: the
// tests run offscreen, in one fixed locale, so dates read the same on every
// machine.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
