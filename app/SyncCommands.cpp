/*
 * Runs the command line's sync set-up and one-off sync without a window, turning callback-style
 * calls into blocking ones by running a local event loop until the answer arrives. syncSetup
 * checks the address and user name and reads a hidden password. It has the server check the
 * collection, stores the address and user only if the settings still hold what was read just
 * before, and only then writes the password to the secret store. syncOnce reads the kept address,
 * user and date format, takes the password from the secret store or the environment, and runs one
 * SyncEngine until it signals finished. syncIsSetUp only checks for a kept address.
 */
#include "app/SyncCommands.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QUrl>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

#include "app/CommandLine.h"
#include "core/AppError.h"
#include "sync/SyncEngine.h"
#include "sync/SyncState.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/SecretStore.h"

using brindlemark::SyncOutcome;

namespace {

// An answer given to a callback, waited for on a local event loop.
template <typename Answer>
Answer wait(const std::function<void(std::function<void(const Answer&)>)>& ask)
{
    Answer answer{};
    bool answered = false;
    QEventLoop loop;
    // The callback may answer before ask returns; answered then skips the loop, because a quit on
    // a loop that is not yet running would not end a later exec.
    ask([&](const Answer& a) {
        answer = a;
        answered = true;
        loop.quit();
    });
    if (!answered)
        loop.exec();
    return answer;
}

// Keeps what is typed at the terminal from showing while it lives; nothing
// when the input is no terminal. The terminal is the one thing here each
// platform reaches differently.
class HiddenTyping {
public:
    HiddenTyping()
    {
#ifdef _WIN32
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        // GetConsoleMode fails when standard input is no console, which leaves terminal_ false and
        // the mode untouched.
        terminal_ = GetConsoleMode(input_, &before_) != 0;
        if (terminal_)
            SetConsoleMode(input_, before_ & ~DWORD(ENABLE_ECHO_INPUT));
#else
        terminal_ = isatty(STDIN_FILENO);
        if (terminal_) {
            tcgetattr(STDIN_FILENO, &before_);
            termios quiet = before_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH also discards input typed but not yet read, so nothing typed before the
            // prompt ends up in the password.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
#endif
    }
    ~HiddenTyping()
    {
        // Only settings this object changed are put back; before_ holds what was there on
        // construction.
        if (!terminal_)
            return;
#ifdef _WIN32
        SetConsoleMode(input_, before_);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before_);
#endif
    }
    // A copy would restore the terminal a second time, possibly after a later change.
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;
    bool terminal() const { return terminal_; }

private:
    bool terminal_ = false;
#ifdef _WIN32
    HANDLE input_ = nullptr;
    DWORD before_ = 0;
#else
    termios before_{};
#endif
};

// A line from the terminal without showing it, or, when the input is no
// terminal, the first line of the input: `echo secret | brindlemark ...`.
std::optional<QString> readPassword(const QString& prompt)
{
    // Held in an optional so echo comes back right after the line is read, before the newline
    // below and before any return.
    std::optional<HiddenTyping> hidden(std::in_place);
    const bool terminal = hidden->terminal();
    if (terminal) {
        std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    std::string line;
    // getline fails at end of input, such as Ctrl-D or an empty pipe; that gives nullopt, not an
    // empty password.
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    hidden.reset();
    // The user's Enter was not echoed, so the cursor is moved on here.
    if (terminal)
        std::fprintf(stderr, "\n");
    if (!read)
        return std::nullopt;
    // Drops a carriage return from CRLF input: the bytes "pw\r" become "pw".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line);
}

std::optional<QUrl> collectionUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Accepts only a strictly parsed http or https URL that names a host; any other scheme, or no
    // host, gives nullopt.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty())
        return std::nullopt;
    return url;
}

}  // namespace

int syncSetup(brindlemark::SettingsStore& store, SecretStore& secrets, const QString& url, const QString& user)
{
    if (!collectionUrl(url)) {
        say(stderr, CommandLine::tr("%1 is no http or https address of a CalDAV collection.").arg(url));
        return ExitNothingDone;
    }
    if (user.isEmpty()) {
        say(stderr, CommandLine::tr("Give the user name after the address: --sync-setup URL USER."));
        return ExitNothingDone;
    }
    const auto password = readPassword(CommandLine::tr("Password for %1 at %2: ").arg(user, url));
    if (!password) {
        say(stderr, CommandLine::tr("No password was given; nothing was changed."));
        return ExitNothingDone;
    }
    // The server is asked first, as the set-up dialog asks it: an address
    // that holds no tasks, or a refused password, is never kept.
    QNetworkAccessManager network;
    // A local object handed to the check; it and the network manager outlive the wait below, which
    // ends only once done has been called.
    QObject checking;
    const auto problem = wait<QString>([&](std::function<void(const QString&)> done) {
        brindlemark::SyncEngine::checkCollection(
            network, brindlemark::SyncAccount{QUrl(url), user, *password}, &checking, std::move(done));
    });
    // An empty text means the server accepted the collection and the password.
    if (!problem.isEmpty()) {
        say(stderr, CommandLine::tr("Sync with %1 was not set up; nothing was changed. %2").arg(url, problem));
        return ExitFailed;
    }
    try {
        // The values read here are passed as the expected old ones, so SaveSettingsIf stores
        // nothing if another program changed either key in between.
        const std::optional<std::string> keptUrl = store.read(brindlemark::SyncUrlKey);
        const std::optional<std::string> keptUser = store.read(brindlemark::SyncUserKey);
        if (!store.SaveSettingsIf({{brindlemark::SyncUrlKey, keptUrl, url.toStdString()},
                {brindlemark::SyncUserKey, keptUser, user.toStdString()}})) {
            say(stderr, CommandLine::tr("The settings changed meanwhile; nothing was changed. Try again."));
            return ExitNothingDone;
        }
    } catch (const brindlemark::AppError& e) {
        say(stderr, CommandLine::tr("The settings could not be stored: %1").arg(QString::fromStdString(e.what())));
        return ExitNothingDone;
    }
    // The password is written after the settings, so a refusal by the secret store leaves the
    // address and user kept, as the messages below say.
    const auto answer = wait<SecretStore::Answer>([&](SecretStore::Done done) {
        secrets.write(syncPasswordKey(url, user), *password, std::move(done));
    });
    switch (answer.status) {
    case SecretStore::Status::Done:
        say(stdout, CommandLine::tr("Sync with %1 is set up; the password is in the desktop's secret store.").arg(url));
        return ExitDone;
    // Still a success: --sync can take the password from the environment variable instead.
    case SecretStore::Status::NoStore:
        say(stderr, CommandLine::tr("Sync with %1 is set up, but this desktop has no secret store (%2), so the password "
                                   "was not kept. Give it in the environment variable %3 for --sync.")
                        .arg(url, answer.problem, QLatin1String(SyncPasswordVariable)));
        return ExitDone;
    case SecretStore::Status::NotFound:
    // Both fall through to the refusal message and ExitFailed.
    case SecretStore::Status::Failed:
        break;
    }
    say(stderr, CommandLine::tr("Sync with %1 is set up, but the secret store refused the password: %2")
                    .arg(url, answer.problem));
    return ExitFailed;
}

bool syncIsSetUp(const brindlemark::SettingsStore& store)
{
    try {
        // Only the address is checked; a missing user reads as empty in syncOnce.
        if (store.read(brindlemark::SyncUrlKey))
            return true;
        say(stderr, CommandLine::tr("Sync is not set up: run brindlemark --sync-setup URL USER first."));
    } catch (const brindlemark::AppError& e) {
        say(stderr, CommandLine::tr("The settings could not be read: %1").arg(QString::fromStdString(e.what())));
    }
    return false;
}

int syncOnce(brindlemark::SettingsStore& store, SecretStore& secrets)
{
    std::optional<std::string> url;
    std::string user;
    std::string dateFormat;
    try {
        url = store.read(brindlemark::SyncUrlKey);
        // A missing user key reads as "".
        user = store.GetSetting(brindlemark::SyncUserKey, "");
        dateFormat = RegionalDate::formatOf(store).toStdString();
    } catch (const brindlemark::AppError& e) {
        say(stderr, CommandLine::tr("The settings could not be read: %1").arg(QString::fromStdString(e.what())));
        return ExitNothingDone;
    }
    if (!url) {
        say(stderr, CommandLine::tr("Sync is not set up: run brindlemark --sync-setup URL USER first."));
        return ExitNothingDone;
    }
    const QString account = QString::fromStdString(user);
    const auto answer = wait<SecretStore::Answer>([&](SecretStore::Done done) {
        secrets.read(syncPasswordKey(QString::fromStdString(*url), account), std::move(done));
    });
    QString password;
    if (answer.status == SecretStore::Status::Done) {
        password = answer.secret;
    } else if (answer.status != SecretStore::Status::Failed && qEnvironmentVariableIsSet(SyncPasswordVariable)) {
        say(stderr, CommandLine::tr("The secret store holds no password for %1 (%2); the password is taken from %3.")
                        .arg(QString::fromStdString(*url),
                            answer.status == SecretStore::Status::NoStore ? CommandLine::tr("there is no secret store")
                                                                          : CommandLine::tr("none was kept"),
                            QLatin1String(SyncPasswordVariable)));
        password = qEnvironmentVariable(SyncPasswordVariable);
    } else {
        say(stderr, CommandLine::tr("The password for %1 cannot be read from the secret store (%2). Run --sync-setup "
                                   "again, or, on a desktop without a secret store, give it in %3.")
                        .arg(QString::fromStdString(*url),
                            answer.problem.isEmpty() ? CommandLine::tr("none was kept") : answer.problem,
                            QLatin1String(SyncPasswordVariable)));
        return ExitNothingDone;
    }

    QNetworkAccessManager network;
    brindlemark::SyncEngine engine(store, network,
        brindlemark::SyncAccount{QUrl(QString::fromStdString(*url)), account, password}, dateFormat);
    SyncOutcome outcome;
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&engine, &brindlemark::SyncEngine::finished, &loop, [&](const SyncOutcome& o) {
        outcome = o;
        ended = true;
        loop.quit();
    });
    engine.start();
    // As in wait, finished could be emitted inside start itself; ended then skips a loop that
    // nothing would quit.
    if (!ended)
        loop.exec();

    // Notices are printed whatever the result, before success or failure is reported.
    for (const QString& notice : brindlemark::SyncEngine::noticesToTell(outcome))
        say(stdout, notice);
    // Any result other than Synced ends with ExitFailed, and a positive waiting count adds a line
    // about changes left for later.
    if (outcome.result != SyncOutcome::Result::Synced) {
        say(stderr, outcome.status);
        if (outcome.waiting > 0)
            say(stderr, CommandLine::tr("%1 changes here wait for the next sync.").arg(outcome.waiting));
        return ExitFailed;
    }
    // Each count fills its placeholder in order: %1 sent through %5 conflicts.
    say(stdout, CommandLine::tr("Synced: %1 sent, %2 received, %3 deleted here, %4 deleted on the server, %5 conflicts.")
                    .arg(outcome.sent)
                    .arg(outcome.received)
                    .arg(outcome.removedHere)
                    .arg(outcome.removedThere)
                    .arg(outcome.conflicts));
    return ExitDone;
}
