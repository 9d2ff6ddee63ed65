/*
 * Checks that SqliteSettingsStore::writeProblem() foretells each reason a settings database cannot
 * be written, and that each foretold reason matches what a real write then meets. Most tests build
 * a database, a blocking file or a locked-down folder in a TempDir, then run tryStore: one read,
 * then writeProblem(), then one write, all on one store object. Permission cases run as nobody in
 * a child process when the tests run as root. The chattr cases skip where the attribute is
 * refused. The support helpers then check the file on disk through their own sqlite3 connection,
 * apart from the store.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/Skip.h"
#include "core/AppError.h"
#include "core/SqliteSettingsStore.h"
#include "tests/core/SqliteTestSupport.h"
#include "tests/core/TempDir.h"

using namespace brindlemark;
namespace fs = std::filesystem;

namespace {

// The exact text writeProblem() gives when the file itself refuses writes. Both the File blocker
// cases and the chattr test expect it.
const std::string CannotBeChanged = "the file cannot be changed (it is read-only or immutable)";

// What writeProblem() foretold and what a write then met: a problem must
// come with a failing write and no problem with a working one.
struct Outcome {
    std::string problem;  // empty: no problem
    std::string writeError;  // empty: the write went through
    std::string read;  // what the store read for "Tree Nodes" first
};

// The order is read, then writeProblem(), then a write of "Tree Nodes". A read that fails is
// recorded as "<failed> " plus the message, so the later steps still run. Only AppError is caught,
// so any other exception fails the test.
Outcome tryStore(const fs::path& db)
{
    Outcome outcome;
    SqliteSettingsStore store(db);
    try {
        outcome.read = store.GetSetting("Tree Nodes", "<absent>");
    } catch (const AppError& e) {
        outcome.read = std::string("<failed> ") + e.what();
    }
    // An absent problem becomes the empty string, which Outcome reads as no problem.
    outcome.problem = store.writeProblem().value_or("");
    try {
        store.SaveSetting("Tree Nodes", "written");
    } catch (const AppError& e) {
        outcome.writeError = e.what();
    }
    return outcome;
}

// The problem text is compared exactly. Any non-empty write error counts, so the wording of the
// failed write itself is not pinned.
void expectProblem(const Outcome& outcome, const std::string& problem)
{
    EXPECT_EQ(outcome.problem, problem);
    EXPECT_NE(outcome.writeError, "") << "the write went through";
}

// Made through the store itself, so the file has whatever schema and journal mode the store sets
// up. The temporary store is gone at the end of the statement.
void makeDatabase(const fs::path& db)
{
    SqliteSettingsStore(db).SaveSetting("Tree Nodes", "Work;Home;Other");
}

// A database as the sqlite3 shell makes one: with a rollback journal.
void useRollbackJournal(const fs::path& db)
{
    // ASSERT in a void helper returns only from this helper, so the calling test goes on after a
    // failure here.
    ASSERT_EQ(std::system(("sqlite3 '" + db.string() + "' 'PRAGMA journal_mode=DELETE' >/dev/null").c_str()), 0);
}

// Runs tryStore as a user the permission bits apply to: nobody, in a child
// process, when the tests run as root, who may write anywhere.
std::optional<Outcome> tryStoreUnprivileged(const fs::path& db, std::string& whyNot)
{
    // Not root: the permission bits already bind this process, so the store is run in place.
    if (geteuid() != 0)
        return tryStore(db);
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
        whyNot = "there is no user nobody to run as";
        return std::nullopt;
    }
    // The child's Outcome comes back through this pipe as problem, write error and read, split by
    // newlines.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        whyNot = "no pipe to the child";
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::string report = "cannot become nobody";
        // Groups are dropped and the gid is set before the uid, because once the uid is nobody the
        // process may no longer change them. If any step fails, the report stays "cannot become
        // nobody", which holds no newline.
        if (setgroups(0, nullptr) == 0 && setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) == 0
            && setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) == 0) {
            const Outcome outcome = tryStore(db);
            report = outcome.problem + '\n' + outcome.writeError + '\n' + outcome.read;
        }
        [[maybe_unused]] const auto written = ::write(pipeFds[1], report.data(), report.size());
        // _exit, not exit, so the forked copy of the test runner runs no static destructors or
        // exit handlers and flushes no inherited buffers.
        _exit(0);
    }
    // The parent closes its own write end, so read returns 0 once the child has exited. Otherwise
    // the loop below would never end.
    close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Split at the first two newlines; the read comes last and takes everything after them. With
    // fewer than two newlines the child never ran tryStore, and its whole report becomes whyNot.
    const auto newline = report.find('\n');
    const auto second = newline == std::string::npos ? newline : report.find('\n', newline + 1);
    if (second == std::string::npos) {
        whyNot = "the child running as nobody said: " + report;
        return std::nullopt;
    }
    return Outcome{report.substr(0, newline), report.substr(newline + 1, second - newline - 1), report.substr(second + 1)};
}

}  // namespace

// The database lies two folders below an empty TempDir. The question must find nothing wrong and
// create nothing, yet the write that follows must make both folders and the file.
TEST(SqliteWriteProblem, NoneWhereTheFirstWriteCanMakeFolderAndDatabaseAndAskingCreatesNothing)
{
    TempDir dir;
    const auto db = dir.path() / "share" / "Tallowick" / "settings.sqlite3";
    EXPECT_EQ(SqliteSettingsStore(db).writeProblem(), std::nullopt);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(tryStore(db).writeError, "");
}

TEST(SqliteWriteProblem, NoneForAWorkingDatabaseOrAnEmptyFile)
{
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    makeDatabase(db);
    EXPECT_EQ(tryStore(db).problem, "");

    // SQLite takes an empty file for an empty database.
    const auto empty = dir.path() / "empty.sqlite3";
    // A braced temporary: it makes a zero-length file and closes it at once.
    std::ofstream{empty};
    const Outcome outcome = tryStore(empty);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.writeError, "");
}

TEST(SqliteWriteProblem, AFileWhereAFolderMustGoIsAFolderThatCannotBeMade)
{
    TempDir dir;
    // A regular file named share stands where the first folder must go. The message names the
    // innermost folder that cannot be made, not the file in the way.
    std::ofstream(dir.path() / "share") << "a file";
    const auto db = dir.path() / "share" / "Tallowick" / "settings.sqlite3";
    expectProblem(tryStore(db), "the folder " + (dir.path() / "share" / "Tallowick").string() + " cannot be made");
}

TEST(SqliteWriteProblem, AFileThatIsNoDatabaseIsNamedAndNeverTouched)
{
    const std::string text = "Tree Nodes=Work;Home;Other\nthis is a text file, long enough for SQLite to read its header\n";
    const std::string binary = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\0');
    // One text and one binary content, each past a header's length. For each, the store must
    // report the problem and fail the read, and the bytes must stay as they were.
    for (const std::string& content : {text, binary}) {
        TempDir dir;
        const auto db = dir.path() / "settings.sqlite3";
        std::ofstream(db, std::ios::binary) << content;

        expectProblem(tryStore(db), "the file is not a database");
        EXPECT_THROW(SqliteSettingsStore(db).GetSetting("Tree Nodes", ""), AppError);
        EXPECT_EQ(bytesOf(db), content);
        // Only the database's own name may remain: opening it left no side file beside it.
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"settings.sqlite3"});
    }
}

// Each case sets which folders and file exist and the mode of each, then names the blocker the
// message must mention. Where both the app folder and the file are read-only, the folder is the
// one reported.
TEST(SqliteWriteProblem, FoldersAndFilesTheUserMayNotWrite)
{
    enum class Blocker { DataFolder, AppFolder, File };
    struct Case {
        const char* name;
        bool appFolderExists;
        bool databaseExists;
        fs::perms dataFolderMode;
        fs::perms appFolderMode;
        fs::perms fileMode;
        Blocker blocker;
        bool rollbackJournal = false;
    };
    const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
        | fs::perms::others_read | fs::perms::others_exec;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms readWrite = readOnly | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const fs::perms all = fs::perms::all;
    const Case cases[] = {
        {"read-only folder holding a writable database", true, true, all, rx, readWrite, Blocker::AppFolder},
        {"read-only database in a writable folder", true, true, all, all, readOnly, Blocker::File},
        {"database yet to be made in a read-only folder", true, false, all, rx, readOnly, Blocker::AppFolder},
        {"folder yet to be made in a read-only folder", false, false, rx, rx, readOnly, Blocker::DataFolder},
        // Read all the same: a WAL whose shared memory cannot be made, and a
        // rollback journal, which the set-up of a new connection would change.
        {"read-only database in a read-only folder", true, true, all, rx, readOnly, Blocker::AppFolder},
        {"read-only database with a rollback journal in a read-only folder", true, true, all, rx, readOnly,
            Blocker::AppFolder, true},
        {"read-only database with a rollback journal", true, true, all, all, readOnly, Blocker::File, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The TempDir root stays readable and searchable to all but writable by its owner alone.
        // Nobody, running the child, can then reach the folders beneath it without writing there.
        fs::permissions(dir.path(), rx | fs::perms::owner_write);
        const auto dataFolder = dir.path() / "share";
        const auto appFolder = dataFolder / "Tallowick";
        const auto db = appFolder / "settings.sqlite3";
        // Only the data folder is made when the case has no app folder.
        fs::create_directories(c.appFolderExists ? appFolder : dataFolder);
        if (c.databaseExists) {
            makeDatabase(db);
            if (c.rollbackJournal)
                useRollbackJournal(db);
            // Modes are tightened only after the database has been made and switched to a rollback
            // journal, since both need to write.
            fs::permissions(db, c.fileMode);
        }
        if (c.appFolderExists)
            fs::permissions(appFolder, c.appFolderMode);
        fs::permissions(dataFolder, c.dataFolderMode);
        // Kept to prove afterwards that neither the question nor the refused write changed a byte.
        const std::string before = c.databaseExists ? bytesOf(db) : "";

        std::string whyNot;
        const auto outcome = tryStoreUnprivileged(db, whyNot);
        // Modes are restored before any check or skip, so TempDir can remove the tree however the
        // case ends.
        fs::permissions(dataFolder, all);
        if (c.appFolderExists)
            fs::permissions(appFolder, all);
        if (!outcome)
            BRINDLEMARK_SKIP() << whyNot;
        switch (c.blocker) {
        case Blocker::DataFolder:
            expectProblem(*outcome, "the folder " + dataFolder.string() + " cannot be written");
            break;
        case Blocker::AppFolder:
            expectProblem(*outcome, "the folder " + appFolder.string() + " cannot be written");
            break;
        case Blocker::File:
            expectProblem(*outcome, CannotBeChanged);
            break;
        }
        if (c.databaseExists) {
            // Even with nothing writable, an existing value must still be read.
            EXPECT_EQ(outcome->read, "Work;Home;Other");
            EXPECT_EQ(bytesOf(db), before);
        } else {
            EXPECT_FALSE(fs::exists(db));
        }
    }
}

// As root the permission bits do not bind, so only the immutable attribute can refuse the write.
// The test skips where chattr +i fails.
TEST(SqliteWriteProblem, AnImmutableDatabaseCannotBeChangedEvenByRoot)
{
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    makeDatabase(db);
    const std::string before = bytesOf(db);
    const std::string quoted = "'" + db.string() + "'";
    if (std::system(("chattr +i " + quoted + " 2>/dev/null").c_str()) != 0)
        BRINDLEMARK_SKIP() << "chattr +i is refused here (it needs root and a file system with attributes)";
    // Clears the attribute when the test ends by any path after it was set, so TempDir can delete
    // the file.
    struct Release {
        std::string command;
        ~Release() { static_cast<void>(std::system(command.c_str())); }
    } release{"chattr -i " + quoted};

    const Outcome outcome = tryStore(db);
    expectProblem(outcome, CannotBeChanged);
    EXPECT_EQ(outcome.read, "Work;Home;Other");
    EXPECT_EQ(bytesOf(db), before);
    // Read through a separate read-only sqlite3 connection: the value stays as makeDatabase wrote
    // it, in the store's own section.
    EXPECT_EQ(rowsOf(db), "Brindlemark|Tree Nodes|Work;Home;Other\n");
}

// A program that ends without closing the database leaves its last writes in
// the write-ahead log; whoever closes the database last moves them into the
// file, and asking must not be that.
TEST(SqliteWriteProblem, AskingLeavesTheFileOfAProgramThatEndedWithoutClosingIt)
{
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    makeDatabase(db);
    const pid_t child = fork();
    if (child == 0) {
        // The store is made with new and never deleted, and _exit ends the child, so its
        // connection is never closed. The last write stays in the -wal file, which the ASSERT
        // below checks.
        auto* store = new SqliteSettingsStore(db);
        store->SaveSetting("Tree Nodes", "written just before the end");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(db.string() + "-wal"));
    const std::string before = bytesOf(db);

    // bytesOf sees the main file only, so any checkpoint made by the question would show. rowsOf
    // still finds the child's value through the log.
    EXPECT_EQ(SqliteSettingsStore(db).writeProblem(), std::nullopt);
    EXPECT_EQ(bytesOf(db), before);
    EXPECT_EQ(rowsOf(db), "Brindlemark|Tree Nodes|written just before the end\n");
}

// A side file of the write-ahead log made immutable while the store is open:
// what a failing disk, or a user's chattr, does under a running program. The
// store must say that it failed, still read every value, the last one
// written included, and take writes again once the file may be written; a
// crash (the shared memory is mapped into the process, and a
// write to a page the kernel refuses is a SIGBUS) would lose what the window
// still holds. Run in a child process, so that a crash is seen, not suffered.
TEST(SqliteWriteProblem, ASideFileMadeImmutableWhileOpenFailsWritesAndNeverCrashes)
{
    // The body is a lambda called at once for each side file, so an ASSERT's return leaves only
    // that pass.
    for (const char* side : {"-wal", "-shm"}) [&] {
        SCOPED_TRACE(side);
        TempDir dir;
        const auto db = dir.path() / "settings.sqlite3";
        const std::string file = "'" + db.string() + side + "'";
        // Proves that chattr +i works on this side file before the real run, then clears it again
        // so the store opens normally.
        if (std::system(("touch " + file + " && chattr +i " + file + " 2>/dev/null && chattr -i " + file).c_str()) != 0)
            BRINDLEMARK_SKIP() << "chattr +i is refused here (it needs root and a file system with attributes)";
        struct Release {
            std::string command;
            ~Release() { static_cast<void>(std::system(command.c_str())); }
        } release{"chattr -i " + file + " 2>/dev/null"};

        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            std::string said;
            const auto attempt = [&](const char* what, const std::function<void()>& run) {
                try {
                    run();
                    said += std::string(what) + ":ok;";
                } catch (const AppError& e) {
                    said += std::string(what) + ":failed;";
                }
            };
            SqliteSettingsStore store(db);
            store.SaveSetting("Tree Nodes", "before");
            // Enough pages of the log and its index touched to map them.
            store.SaveSetting("1_Root_1", std::string(200000, 'x'));
            // Set while the store is open and after both side files exist. The order of writes and
            // reads below is fixed by the expected string.
            static_cast<void>(std::system(("chattr +i " + file).c_str()));
            // Builds a check that throws AppError on a mismatch, so attempt records a wrong value
            // as failed, the same as a thrown read.
            const auto readBack = [&](const char* key, const std::string& expected) {
                return [&store, key, expected] {
                    if (store.read(key) != expected)
                        throw AppError(ErrorCode::StoreFailure, "read back something else");
                };
            };
            attempt("write", [&] { store.SaveSetting("Tree Nodes", "while immutable"); });
            attempt("read", readBack("Tree Nodes", "before"));
            attempt("read a long value", readBack("1_Root_1", std::string(200000, 'x')));
            // A second kind of write, SaveSettingsIf, must fail the same way while the file is
            // immutable.
            attempt("write again", [&] {
                store.SaveSettingsIf({{"Tree Nodes", "before", "while immutable"}});
            });
            static_cast<void>(std::system(("chattr -i " + file).c_str()));
            attempt("write after", [&] { store.SaveSetting("Tree Nodes", "after"); });
            attempt("read after", readBack("Tree Nodes", "after"));
            static_cast<void>(!write(pipeFds[1], said.data(), said.size()));
            _exit(0);
        }
        close(pipeFds[1]);
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<std::size_t>(n));
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A signal such as SIGBUS ends the child before it reports. The expected string lists each
        // step's result in the order run: both writes fail while the file is immutable, and reads
        // and later writes succeed.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(said, "write:failed;read:ok;read a long value:ok;write again:failed;write after:ok;read after:ok;");
    }();
}
