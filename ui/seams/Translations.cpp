/*
 * Installs the program's own translation from the resources, then Qt's base texts, both for the
 * system locale. A file that does not load is deleted, and the texts stay as written.
 */
#include "ui/seams/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void loadTranslations(QCoreApplication& app)
{
    const QLocale locale;
    auto* own = new QTranslator(&app);
    // The "_" joins name and locale, so "de_DE" tries "brindlemark_de_DE", then "brindlemark_de".
    if (own->load(locale, QStringLiteral("brindlemark"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(own);
    else
        delete own;
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}
