#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
// The tests reach QtNetwork only through shell, so the module's folder is
// named here.
#include <QtNetwork/QLocalSocket>
#include <atomic>
#include <optional>
#include <latch>
#include <unistd.h>

#include "shell/SingleInstance.h"
#include "tests/ui/TestSupport.h"

using namespace std::chrono_literals;
using Claim = SingleInstance::Claim;

namespace {

// A store location inside a folder of the test's own, in a subfolder that
// does not exist yet, as on a first start.
QString storeIn(const QTemporaryDir& dir, const char* name = "settings.sqlite3")
{
    return dir.path() + QStringLiteral("/Tallowick/") + QLatin1String(name);
}

// A later start runs on a thread of its own, as it would in a process of
// its own, while this thread's event loop lets the holder answer it. An
// import handed over waits for its outcome there.
struct LaterStart {
    Claim claim{};
    std::optional<ImportOutcome> outcome;
    QString problem;
    std::chrono::steady_clock::time_point ended;
};

LaterStart startFromElsewhere(const QString& location, std::chrono::milliseconds reachWithin = 2s,
    const QString& importPath = {})
{
    std::atomic<bool> done{false};
    LaterStart result;
    std::unique_ptr<QThread> later(QThread::create([&] {
        SingleInstance instance(location);
        if (!importPath.isEmpty())
            instance.handOverImport(importPath);
        result.claim = instance.claim(reachWithin);
        if (!importPath.isEmpty() && result.claim == Claim::HandedOver)
            result.outcome = instance.waitForImportOutcome();
        result.problem = instance.problem();
        result.ended = std::chrono::steady_clock::now();
        done = true;
    }));
    later->start();
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 20000);
    later->wait();
    EXPECT_TRUE(finished) << "the later start did not end";
    return result;
}

Claim claimFromElsewhere(const QString& location, std::chrono::milliseconds reachWithin = 2s)
{
    return startFromElsewhere(location, reachWithin).claim;
}

// Sends one message to the holder from another thread, as a program that
// is not ours might, and returns whatever came back within a second.
QByteArray sendFromElsewhere(const QString& serverName, const QByteArray& message)
{
    std::atomic<bool> done{false};
    QByteArray reply;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(1000)) {
            socket.write(message);
            socket.waitForBytesWritten(1000);
            while (socket.waitForReadyRead(1000))
                reply += socket.readAll();
        }
        done = true;
    }));
    sender->start();
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 20000);
    sender->wait();
    EXPECT_TRUE(finished) << "the sender did not end";
    return reply;
}

// A lock file naming another running process as its holder, written the
// way QLockFile writes its own: process id, program name, host name.
void writeLockOf(const QString& lockPath, qint64 pid, const QString& program)
{
    QFile file(lockPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
}

}  // namespace

TEST(SingleInstanceTest, LaterStartsOnTheSameStoreHandOverAndRaiseTheFirst)
{
    QTemporaryDir dir;
    const QString location = storeIn(dir);
    SingleInstance first(location);
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    ASSERT_EQ(first.claim(), Claim::First);
    EXPECT_EQ(first.lockPath(), location + QStringLiteral(".lock"));
    EXPECT_TRUE(QFileInfo::exists(first.lockPath())) << "the folder beside the store is made for the lock";

    // Each later start is answered, not only the first of them.
    EXPECT_EQ(claimFromElsewhere(location), Claim::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised.count() == 1; }, 2000));
    EXPECT_EQ(claimFromElsewhere(location), Claim::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised.count() == 2; }, 2000));
    EXPECT_TRUE(first.problem().isEmpty());
}

TEST(SingleInstanceTest, ALaterImportHandsItsFileToTheHolderAndEndsAsTheImportDid)
{
    QTemporaryDir dir;
    const QString location = storeIn(dir);
    SingleInstance first(location);
    QSignalSpy raised(&first, &SingleInstance::activationRequested);
    QStringList imported;
    std::optional<ImportOutcome> outcome;
    std::chrono::steady_clock::time_point handled;
    first.setImportHandler([&](const QString& path, const std::function<void(ImportOutcome)>& tell) {
        imported << path;
        // The window may ask the user first; the later start waits meanwhile.
        QTest::qWait(300);
        if (outcome)
            tell(*outcome);
        // The user reads what came of it, which the later start need not wait for.
        QTest::qWait(500);
        handled = std::chrono::steady_clock::now();
    });
    ASSERT_EQ(first.claim(), Claim::First);

    // Any file name arrives as it was given, however long.
    const QString file = QStringLiteral("/tmp/a folder/Grüße 100%\nzwei Zeilen;") + QString(3000, QLatin1Char('x'))
        + QStringLiteral(".csv");
    const std::optional<ImportOutcome> outcomes[] = {ImportOutcome::Imported, ImportOutcome::SomeLeftOut,
        ImportOutcome::Refused, ImportOutcome::Failed, std::nullopt};
    for (const std::optional<ImportOutcome> told : outcomes) {
        SCOPED_TRACE(told ? static_cast<int>(*told) : -1);
        imported.clear();
        outcome = told;
        const LaterStart later = startFromElsewhere(location, 2s, file);
        EXPECT_EQ(later.claim, Claim::HandedOver);
        // A holder that never says how it went failed.
        EXPECT_EQ(later.outcome, told.value_or(ImportOutcome::Failed));
        EXPECT_EQ(imported, QStringList{file});
        if (told) {
            EXPECT_LT(later.ended, handled) << "the later start waited for the user to read the outcome";
        }
    }
    EXPECT_EQ(raised.count(), 0);
}

TEST(SingleInstanceTest, AnImportWhoseHolderEndsBeforeSayingHowItWentFailed)
{
    QTemporaryDir dir;
    const QString location = storeIn(dir);
    SingleInstance first(location);
    // The connection goes as it would with a holder killed mid-import.
    first.setImportHandler([&](const QString&, const std::function<void(ImportOutcome)>& tell) {
        for (QLocalSocket* socket : first.findChildren<QLocalSocket*>())
            socket->abort();
        tell(ImportOutcome::Imported);
    });
    ASSERT_EQ(first.claim(), Claim::First);

    const LaterStart later = startFromElsewhere(location, 2s, QStringLiteral("/tmp/tasks.csv"));
    EXPECT_EQ(later.claim, Claim::HandedOver);
    EXPECT_EQ(later.outcome, ImportOutcome::Failed);
}

TEST(SingleInstanceTest, OnlyAMessageOfOursIsAnsweredAndActedOn)
{
    QTemporaryDir dir;
    SingleInstance first(storeIn(dir));
    QSignalSpy raised(&first, &SingleInstance::activationRequested);
    QStringList imports;
    first.setImportHandler([&](const QString& path, const std::function<void(ImportOutcome)>& tell) {
        imports << path;
        tell(ImportOutcome::SomeLeftOut);
    });
    ASSERT_EQ(first.claim(), Claim::First);

    struct Case {
        QByteArray message;
        QByteArray reply;
        int raises;
        QString imported;
    };
    const Case cases[] = {
        {"raise\n", "ok\n", 1, {}},
        {"import %2Ftmp%2Ftasks.ics\n", "ok\nsome-left-out\n", 0, QStringLiteral("/tmp/tasks.ics")},
        {"import tasks.ics\n", "", 0, {}},
        {"import \n", "", 0, {}},
        {"import /tmp/no line end", "", 0, {}},
        {"raise now\n", "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        raised.clear();
        imports.clear();
        // The sender ends once the holder has answered and closed, which it
        // does only after acting on the message, or, for a message it leaves
        // unanswered, after a second without an answer.
        EXPECT_EQ(sendFromElsewhere(first.serverName(), c.message), c.reply);
        EXPECT_EQ(raised.count(), c.raises);
        EXPECT_EQ(imports, c.imported.isEmpty() ? QStringList() : QStringList{c.imported});
    }
}

TEST(SingleInstanceTest, StoresInDifferentPlacesDoNotHoldEachOtherBack)
{
    QTemporaryDir one;
    QTemporaryDir other;
    SingleInstance first(storeIn(one));
    SingleInstance second(storeIn(other));
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    EXPECT_EQ(first.claim(), Claim::First);
    EXPECT_EQ(second.claim(), Claim::First);
    EXPECT_NE(first.serverName(), second.serverName());
    // Another file in the first store's own folder is another store too.
    EXPECT_EQ(claimFromElsewhere(storeIn(one, "other.sqlite3")), Claim::First);
    EXPECT_EQ(raised.count(), 0);
}

TEST(SingleInstanceTest, OneStoreReachedThroughALinkIsStillOneStore)
{
    QTemporaryDir dir;
    QTemporaryDir links;
    SingleInstance first(storeIn(dir));
    ASSERT_EQ(first.claim(), Claim::First);
    const QString link = links.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QFile::link(dir.path(), link));

    // The holder listens under a name taken from the resolved path.
    EXPECT_EQ(claimFromElsewhere(link + QStringLiteral("/Tallowick/settings.sqlite3")), Claim::HandedOver);
}

TEST(SingleInstanceTest, TheStoreIsFreeOnceItsHolderEnds)
{
    QTemporaryDir dir;
    const QString location = storeIn(dir);
    {
        SingleInstance first(location);
        ASSERT_EQ(first.claim(), Claim::First);
    }
    EXPECT_FALSE(QFileInfo::exists(location + QStringLiteral(".lock")));

    SingleInstance next(location);
    QSignalSpy raised(&next, &SingleInstance::activationRequested);
    EXPECT_EQ(next.claim(), Claim::First);
    // The new holder listens under the name the old one used.
    EXPECT_EQ(claimFromElsewhere(location), Claim::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised.count() == 1; }, 2000));
}

TEST(SingleInstanceTest, ALiveHolderIsNeverTakenOverAndALockOfADeadOneIs)
{
    QTemporaryDir dir;
    const QString location = storeIn(dir);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(location).absolutePath()));
    // A running process that holds the lock and answers nobody, as a holder
    // stuck before it listens would.
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    writeLockOf(location + QStringLiteral(".lock"), holder.processId(), QStringLiteral("sleep"));
    // However long ago the holder took the store, it still holds it.
    QFile lockFile(location + QStringLiteral(".lock"));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    lockFile.close();

    SingleInstance blocked(location);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(blocked.claim(400ms), Claim::Unreachable);
    EXPECT_GE(waited.elapsed(), 400);
    EXPECT_LT(waited.elapsed(), 4000) << "the wait for an unanswering holder is bounded";
    EXPECT_TRUE(blocked.problem().contains(QString::number(holder.processId()))) << blocked.problem().toStdString();
    EXPECT_TRUE(QFileInfo::exists(location + QStringLiteral(".lock")));

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    SingleInstance next(location);
    QSignalSpy raised(&next, &SingleInstance::activationRequested);
    EXPECT_EQ(next.claim(), Claim::First);
    EXPECT_EQ(claimFromElsewhere(location), Claim::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised.count() == 1; }, 2000));
}

// Two starts at the same moment, each on a thread with its own event loop:
// exactly one holds the store, the other reaches it, even when it looks
// before the winner listens.
TEST(SingleInstanceTest, OfTwoSimultaneousStartsExactlyOneHoldsTheStore)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString location = storeIn(dir);
        struct Contender {
            std::atomic<bool> claimed{false};
            std::atomic<int> raises{0};
            Claim claim{};
        };
        Contender contenders[2];
        std::latch ready(2);
        std::atomic<bool> stop{false};

        std::unique_ptr<QThread> threads[2];
        for (int i = 0; i < 2; ++i) {
            threads[i].reset(QThread::create([&, &c = contenders[i]] {
                SingleInstance instance(location);
                QObject::connect(&instance, &SingleInstance::activationRequested, [&c] { ++c.raises; });
                ready.arrive_and_wait();
                c.claim = instance.claim();
                c.claimed = true;
                if (c.claim != Claim::First)
                    return;
                QEventLoop serving;
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, &serving, [&] {
                    if (stop)
                        serving.quit();
                });
                poll.start(5);
                serving.exec();
            }));
            threads[i]->start();
        }
        const bool bothClaimed = QTest::qWaitFor(
            [&] { return contenders[0].claimed && contenders[1].claimed; }, 10000);
        int winners = 0;
        for (Contender& c : contenders)
            winners += c.claim == Claim::First ? 1 : 0;
        const bool handedOver = winners == 1 && contenders[0].claim != contenders[1].claim;
        const bool raisedOnce = handedOver
            && QTest::qWaitFor([&] { return contenders[0].raises + contenders[1].raises == 1; }, 2000);
        stop = true;
        for (auto& thread : threads)
            thread->wait();

        ASSERT_TRUE(bothClaimed);
        ASSERT_EQ(winners, 1);
        const Contender& loser = contenders[0].claim == Claim::First ? contenders[1] : contenders[0];
        const Contender& winner = contenders[0].claim == Claim::First ? contenders[0] : contenders[1];
        EXPECT_EQ(loser.claim, Claim::HandedOver);
        EXPECT_TRUE(raisedOnce);
        EXPECT_EQ(winner.raises, 1);
    }
}

// A lock file that names no process (left empty by a power loss, or
// holding garbage) or names this very process has no holder to wait for:
// the start takes it over. One that a running program holds open is its
// lock, whatever it says.
TEST(SingleInstanceTest, ALockThatNamesNoRunningProcessIsTakenOver)
{
    const QByteArray thisProcess = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
    const QByteArray thisPidElsewhere = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\nanother-computer\n";
    struct Case {
        const char* name;
        QByteArray contents;
        int ageSeconds;
        bool heldOpen;
        Claim expected;
    };
    const Case cases[] = {
        {"empty, as a power loss leaves it", "", 3600, false, Claim::First},
        {"empty, made a moment ago", "", 0, false, Claim::First},
        {"garbage", "\x7f\x01garbage\nno process here\n", 3600, false, Claim::First},
        {"process 0", "0\nbrindlemark\nhost\n", 3600, false, Claim::First},
        {"empty, held open by a running program", "", 3600, true, Claim::Unreachable},
        // A dead holder whose process id this start drew again, as wine
        // gives the same ids after each restart of its server: the lock
        // names a running program of the same name, this one.
        {"this process, left by a dead holder", thisProcess, 3600, false, Claim::First},
        {"this process, made a moment ago", thisProcess, 0, false, Claim::First},
        {"this process, held open by a running program", thisProcess, 3600, true, Claim::Unreachable},
        {"this process id, on another computer", thisPidElsewhere, 3600, false, Claim::Unreachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString location = storeIn(dir);
        const QString lockPath = location + QStringLiteral(".lock");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(location).absolutePath()));
        {
            QFile lockFile(lockPath);
            ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
            lockFile.write(c.contents);
            ASSERT_TRUE(lockFile.setFileTime(
                QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
        }
        // A program holding a lock keeps it locked, as the toolkit's own
        // holder does.
        QProcess holder;
        if (c.heldOpen) {
            holder.start(QStringLiteral("flock"), {lockPath, QStringLiteral("sleep"), QStringLiteral("60")});
            ASSERT_TRUE(holder.waitForStarted());
            // Held once another try to lock it fails at once.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), lockPath, QStringLiteral("true")}) == 1; },
                10000));
        }

        SingleInstance next(location);
        EXPECT_EQ(next.claim(1500ms), c.expected) << next.problem().toStdString();
        if (c.expected == Claim::First) {
            EXPECT_EQ(claimFromElsewhere(location), Claim::HandedOver) << "the new holder answers";
        }
        if (c.heldOpen) {
            holder.kill();
            holder.waitForFinished();
        }
    }
}

// The channel between starts lies where only the user can reach it: the
// runtime folder when it is the user's alone, else a folder of the user's
// own beside the store.
TEST(SingleInstanceTest, TheChannelLiesWhereNoOtherUserCanTakeItsName)
{
    struct Case {
        const char* name;
        QString runtime;  // below the test's folder; empty: not set
        QFile::Permissions permissions;
        bool ownedByNobody;
        bool runtimeUsed;
    };
    constexpr QFile::Permissions Private = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr QFile::Permissions Open = Private | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const Case cases[] = {
        {"no runtime folder", {}, Private, false, false},
        {"a private runtime folder", QStringLiteral("run"), Private, false, true},
        {"a runtime folder open to others", QStringLiteral("run"), Open, false, false},
        {"another user's runtime folder, as su leaves it", QStringLiteral("run"), Private, true, false},
        {"a runtime folder too deep for a socket address", QStringLiteral("run/") + QString(120, QLatin1Char('r')),
            Private, false, false},
    };
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ownedByNobody && ::geteuid() != 0)
            continue;
        QTemporaryDir dir;
        const QString runtime = c.runtime.isEmpty() ? QString() : dir.path() + QLatin1Char('/') + c.runtime;
        if (!runtime.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(runtime));
            ASSERT_TRUE(QFile::setPermissions(runtime, c.permissions));
            if (c.ownedByNobody) {
                ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), 65534, 65534), 0);
            }
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }

        const QString location = storeIn(dir);
        SingleInstance first(location);
        ASSERT_EQ(first.claim(), Claim::First);
        const QFileInfo socket(first.serverName());
        const QString beside = QFileInfo(location).absolutePath() + QStringLiteral("/.channel");
        EXPECT_EQ(socket.absolutePath(), c.runtimeUsed ? runtime : beside) << first.serverName().toStdString();
        if (!c.runtimeUsed) {
            constexpr QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
            EXPECT_EQ(QFileInfo(beside).permissions() & Others, QFile::Permissions()) << "the folder is the user's alone";
            EXPECT_EQ(QFileInfo(beside).ownerId(), ::geteuid());
        }
        EXPECT_TRUE(first.notice().isEmpty()) << first.notice().toStdString();
        EXPECT_EQ(claimFromElsewhere(location), Claim::HandedOver);
    }
    if (runtimeBefore.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}
