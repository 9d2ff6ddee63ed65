#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/SyncCommands.h"
#include "core/AppError.h"
#include "core/SettingsStore.h"
#include "core/SettingsStoreFactory.h"
#include "exchange/Exchange.h"
#include "exchange/ImportLines.h"
#include "shell/SingleInstance.h"
#include "ui/main/Form1.h"
#include "ui/seams/AppContext.h"
#include "ui/seams/Translations.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/SecretStore.h"
#include "ui/seams/WindowKit.h"

using brindlemark::ExchangeFormat;
using brindlemark::ImportLines;

namespace {

QString counted(int n, const QString& one, const QString& many)
{
    return (n == 1 ? one : many).arg(n);
}

std::optional<ExchangeFormat> formatOfName(const QString& path)
{
    if (const auto format = brindlemark::formatOfFileName(path.toStdString()))
        return format;
    say(stderr, CommandLine::tr("%1: Brindlemark exports and imports iCalendar (.ics) and CSV (.csv) files only.")
                    .arg(path));
    return std::nullopt;
}

std::string dateFormatOf(const brindlemark::SettingsStore& store)
{
    return RegionalDate::formatOf(store).toStdString();
}

int exportTo(const QString& path, const brindlemark::SettingsStore& store)
{
    const auto format = formatOfName(path);
    if (!format)
        return ExitNothingDone;
    std::string text;
    try {
        text = *format == ExchangeFormat::ICalendar ? brindlemark::exportICalendar(store, dateFormatOf(store))
                                                    : brindlemark::exportCsv(store, dateFormatOf(store));
    } catch (const brindlemark::AppError& e) {
        say(stderr, CommandLine::tr("The tasks could not be read: %1").arg(QString::fromStdString(e.what())));
        return ExitNothingDone;
    }
    // Written beside the file and renamed over it, so a full disk or a kill
    // never leaves half an export in place of an earlier one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
        || !file.commit()) {
        say(stderr, CommandLine::tr("%1 could not be written: %2").arg(path, file.errorString()));
        return ExitNothingDone;
    }
    return ExitDone;
}

// The user named the file on the command line: that is the consent the
// window asks for before a file with problems is imported without the tasks it names.
int importFrom(const QString& path, const QByteArray& contents, brindlemark::SettingsStore& store)
{
    if (const auto problem = store.writeProblem()) {
        say(stderr, CommandLine::tr("Nothing was imported: the settings cannot be written (%1).")
                        .arg(QString::fromStdString(*problem)));
        return ExitNothingDone;
    }
    brindlemark::ImportResult result;
    try {
        result = brindlemark::importFile(store, contents.toStdString(), dateFormatOf(store), true);
    } catch (const brindlemark::AppError& e) {
        say(stderr, CommandLine::tr("The tasks could not be stored: %1").arg(QString::fromStdString(e.what())));
        return ExitNothingDone;
    }
    if (result.failure) {
        say(stderr, QStringLiteral("%1: %2").arg(path, QString::fromStdString(*result.failure)));
        return ExitNothingDone;
    }
    say(stdout, CommandLine::tr("Imported %1 and %2.")
                    .arg(counted(result.tasksAdded, CommandLine::tr("%1 task"), CommandLine::tr("%1 tasks")),
                        counted(result.categoriesAdded, CommandLine::tr("%1 category"), CommandLine::tr("%1 categories"))));
    if (result.tasksAlreadyThere > 0)
        say(stdout, counted(result.tasksAlreadyThere, CommandLine::tr("%1 task was already there, not added again."),
                        CommandLine::tr("%1 tasks were already there, not added again.")));
    for (const QString& line : ImportLines::of(result.notices, result.format) + ImportLines::of(result.problems, result.format))
        say(stderr, QStringLiteral("%1: %2").arg(path, line));
    return result.problems.empty() ? ExitDone : ExitSomeLeftOut;
}

// A running window imported the file: this start ends as the import did,
// so a script learns that a refused or failed import took nothing in.
int endOfHandedOverImport(const QString& path, ImportOutcome outcome)
{
    switch (outcome) {
    case ImportOutcome::Imported:
        return ExitDone;
    case ImportOutcome::SomeLeftOut:
        say(stderr, CommandLine::tr("%1: the window left out what the file's problems name.").arg(path));
        return ExitSomeLeftOut;
    case ImportOutcome::Refused:
        say(stderr, CommandLine::tr("%1 was not imported: the window refused it (its settings cannot be written, "
                                   "changes still wait to be stored, or the import was cancelled).")
                        .arg(path));
        return ExitNothingDone;
    case ImportOutcome::Failed:
        break;
    }
    say(stderr, CommandLine::tr("%1 was not imported, or not completely: the window could not read it or could not "
                               "store the tasks.")
                    .arg(path));
    return ExitNothingDone;
}

// Built once the translations are in, so --help speaks the user's language.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption exportFile{QStringLiteral("export"),
        CommandLine::tr("Write every task to FILE, iCalendar (.ics) or CSV (.csv), and end."), CommandLine::tr("FILE")};
    QCommandLineOption importFile{QStringLiteral("import"),
        CommandLine::tr("Add the tasks of FILE, iCalendar (.ics) or CSV (.csv), and end; a running Brindlemark "
                        "imports them in its window."),
        CommandLine::tr("FILE")};
    QCommandLineOption syncSetup{QStringLiteral("sync-setup"),
        CommandLine::tr("Sync the tasks with the CalDAV collection at URL as the user named after it (--sync-setup URL "
                        "USER); the password is asked for and kept in the desktop's secret store."),
        CommandLine::tr("URL")};
    QCommandLineOption sync{QStringLiteral("sync"),
        CommandLine::tr("Sync the tasks with the collection set up once, and end; a running Brindlemark syncs in its "
                        "window. Without a secret store the password is taken from BRINDLEMARK_SYNC_PASSWORD.")};
    QCommandLineOption help;
    QCommandLineOption version;

    Options() : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        parser.setApplicationDescription(CommandLine::tr("A to-do list: tasks in a tree of categories."));
        parser.addOption(exportFile);
        parser.addOption(importFile);
        parser.addOption(syncSetup);
        parser.addOption(sync);
    }

    bool wantWindow() const
    {
        return !parser.isSet(exportFile) && !parser.isSet(importFile) && !parser.isSet(syncSetup) && !parser.isSet(sync)
            && !parser.isSet(help) && !parser.isSet(version);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    // Work on the command line opens no window, so it must not need a
    // display either: it runs on a core application. Which it is comes
    // before the translations can be loaded.
    bool window = false;
    {
        Options untranslated;
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        untranslated.parser.parse(arguments);
        window = untranslated.wantWindow();
    }
    std::unique_ptr<QCoreApplication> app =
        window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(ProductName);
    QCoreApplication::setApplicationVersion(QStringLiteral(BRINDLEMARK_VERSION));
    QCoreApplication::setOrganizationName(QLatin1String(brindlemark::SettingsApplication));
    loadTranslations(*app);
    Options options;
    // Help, the version and unknown options end here.
    options.parser.process(*app);

    const auto store = brindlemark::openUserSettingsStore();
    if (options.parser.isSet(options.exportFile) && options.parser.isSet(options.importFile)) {
        say(stderr, CommandLine::tr("Give --export or --import, not both."));
        return ExitNothingDone;
    }
    const int commands = int(options.parser.isSet(options.exportFile)) + int(options.parser.isSet(options.importFile))
        + int(options.parser.isSet(options.syncSetup)) + int(options.parser.isSet(options.sync));
    if (commands > 1) {
        say(stderr, CommandLine::tr("Give --sync-setup or --sync on its own."));
        return ExitNothingDone;
    }
    // Reading the store while another Brindlemark runs on it is safe.
    if (options.parser.isSet(options.exportFile))
        return exportTo(options.parser.value(options.exportFile), *store);

    SingleInstance instance(QFile::decodeName(store->location().c_str()));
    if (options.parser.isSet(options.syncSetup) || options.parser.isSet(options.sync)) {
        // Only the program holding the store writes it; a running window
        // syncs when asked and keeps its own set-up.
        const bool setup = options.parser.isSet(options.syncSetup);
        if (!setup && !syncIsSetUp(*store))
            return ExitNothingDone;
        if (!setup)
            instance.handOverSync();
        switch (instance.claim()) {
        case SingleInstance::Claim::First:
            break;
        case SingleInstance::Claim::HandedOver:
            if (setup) {
                say(stderr, CommandLine::tr("Brindlemark is running: set up sync from its window (Sync... in the list's menu)."));
                return ExitNothingDone;
            }
            say(stdout, CommandLine::tr("Brindlemark is running; it syncs in its window."));
            return ExitDone;
        case SingleInstance::Claim::Unreachable:
            say(stderr, instance.problem());
            return ExitNothingDone;
        }
        KeychainSecretStore secrets;
        if (setup)
            return syncSetup(*store, secrets, options.parser.value(options.syncSetup),
                options.parser.positionalArguments().value(0));
        return syncOnce(*store, secrets);
    }
    if (options.parser.isSet(options.importFile)) {
        const QString path = QFileInfo(options.parser.value(options.importFile)).absoluteFilePath();
        if (!formatOfName(path))
            return ExitNothingDone;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            say(stderr, CommandLine::tr("%1 could not be read: %2").arg(path, file.errorString()));
            return ExitNothingDone;
        }
        // One byte past the limit is enough for the import to refuse the file.
        const QByteArray contents = file.read(static_cast<qint64>(brindlemark::MaxImportBytes) + 1);
        // Only the program holding the store writes it.
        instance.handOverImport(path);
        switch (instance.claim()) {
        case SingleInstance::Claim::First:
            return importFrom(path, contents, *store);
        case SingleInstance::Claim::HandedOver:
            say(stdout, CommandLine::tr("Brindlemark is running; it imports %1 in its window.").arg(path));
            return endOfHandedOverImport(path, instance.waitForImportOutcome());
        case SingleInstance::Claim::Unreachable:
            say(stderr, instance.problem());
            return ExitNothingDone;
        }
    }

    QGuiApplication::setDesktopFileName(QStringLiteral("brindlemark"));
    // A second window on one store would give new categories the keys the
    // first one gives and overwrite its tasks, so a later start only brings
    // the running window forward.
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
    if (!instance.notice().isEmpty())
        prompts.message(ProductName, instance.notice());
    SystemClock clock;
    SystemRandomDraw random;
    DesktopUrlLauncher launcher;
    KeychainSecretStore secrets;
    AppContext context{*store, prompts, clock, QCoreApplication::applicationDirPath(), random, launcher, &secrets};

    Form1 form(context);
    form.Form_Load();
    // The same way back as a click on the notification-area icon, which
    // also undoes a minimise that hid the window there.
    QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] { form.cSysTray1_MouseUp(0, 0); });
    instance.setImportHandler([&form](const QString& path, const std::function<void(ImportOutcome)>& tell) {
        form.cSysTray1_MouseUp(0, 0);
        form.importFile(path, tell);
    });
    QObject::connect(&instance, &SingleInstance::syncRequested, &form, &Form1::syncNow);
    QObject::connect(&form, &Form1::closed, app.get(), &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    return app->exec();
}
