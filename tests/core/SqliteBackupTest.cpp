/*
 * Tests the daily backup of the SQLite store. makeDailyBackup copies the database into a backups
 * folder beside it, under a name carrying the given day. It keeps the seven files with the latest
 * day in their names, and newestBackup reports the latest of them. The DailyBackup fixture makes a
 * store in a temporary folder whose database does not exist until a test writes to it. The failure
 * cases expect StoreFailure and no file left under a backup's name, and a reaped child process
 * supplies an id known to be gone for the leftover cleanup.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "core/AppError.h"
#include "core/SqliteSettingsStore.h"
#include "tests/core/SqliteTestSupport.h"
#include "tests/core/TempDir.h"

using namespace brindlemark;
namespace fs = std::filesystem;

namespace {

std::string journalModeOf(const fs::path& db)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::string mode;
    sqlite3_exec(raw, "PRAGMA journal_mode",
        [](void* sink, int, char** values, char**) {
            *static_cast<std::string*>(sink) = values[0];
            return 0;
        },
        &mode, nullptr);
    sqlite3_close(raw);
    return mode;
}

class DailyBackup : public testing::Test {
protected:
    TempDir dir;
    // Members are initialised in declaration order, so dir exists before db, backups and store are
    // built from its path.
    const fs::path db = dir.path() / "Tallowick" / "settings.sqlite3";
    const fs::path backups = dir.path() / "Tallowick" / "backups";
    SqliteSettingsStore store{db};
};

}  // namespace

TEST_F(DailyBackup, IsAFileOfItsOwnWithEveryRowOfTheDatabase)
{
    store.SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    store.SaveSetting("1_Root_1", "Grüße\r\nline two");
    store.SaveSetting("ShowAgain", "");
    // A row of a second section is written too, so the backup must copy the whole database and not
    // only the store's own section.
    SqliteSettingsStore(db, "Other Program").SaveSetting("Tree Nodes", "theirs");

    store.makeDailyBackup("2024-03-05");

    const fs::path backup = backups / "settings-2024-03-05.sqlite3";
    EXPECT_EQ(filesIn(backups), std::vector<std::string>{"settings-2024-03-05.sqlite3"});
    EXPECT_EQ(rowsOf(backup), rowsOf(db));
    // In delete journal mode the backup is a single file that needs no WAL side files to be read.
    EXPECT_EQ(journalModeOf(backup), "delete");
    EXPECT_EQ(store.newestBackup(), backup.string());
    EXPECT_EQ(SqliteSettingsStore(backup).GetSetting("1_Root_1", ""), "Grüße\r\nline two");
}

TEST_F(DailyBackup, ADayAlreadyBackedUpIsNotCopiedAgain)
{
    store.SaveSetting("Tree Nodes", "morning");
    store.makeDailyBackup("2024-03-05");
    store.SaveSetting("Tree Nodes", "evening");
    // A second backup on the same day is skipped, so the file still holds the value from the
    // first.
    store.makeDailyBackup("2024-03-05");
    EXPECT_EQ(rowsOf(backups / "settings-2024-03-05.sqlite3"), "Brindlemark|Tree Nodes|morning\n");

    store.makeDailyBackup("2024-03-06");
    EXPECT_EQ(rowsOf(backups / "settings-2024-03-06.sqlite3"), "Brindlemark|Tree Nodes|evening\n");
    EXPECT_EQ(store.newestBackup(), (backups / "settings-2024-03-06.sqlite3").string());
}

TEST_F(DailyBackup, TheNewestSevenByTheDateInTheNameAreKeptAndOtherFilesAreLeftAlone)
{
    store.SaveSetting("Tree Nodes", "today");
    fs::create_directories(backups);
    // Made out of date order, so neither the order of making nor the time
    // stamps can pass for the date.
    for (const char* date : {"2024-02-28", "2023-12-31", "2024-03-01", "2024-02-29", "2024-01-15", "2024-03-03",
             "2024-03-02", "2024-02-01", "2024-03-04"})
        std::ofstream(backups / ("settings-" + std::string(date) + ".sqlite3")) << "old";
    // These names only look like backups: a .part file, a word in place of a day, month 13, and a
    // -wal file. None may be counted or removed.
    const std::vector<std::string> others = {"notes.txt", "settings-2019-01-01.sqlite3.part", "settings-latest.sqlite3",
        "settings-2019-13-01.sqlite3", "settings-2019-01-01.sqlite3-wal"};
    for (const std::string& name : others)
        std::ofstream(backups / name) << "not a daily backup";

    store.makeDailyBackup("2024-03-05");

    std::vector<std::string> expected = others;
    // With the nine old days and the new one there are ten, and only the three with the earliest
    // day in their names are deleted.
    for (const char* date : {"2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04", "2024-03-05"})
        expected.push_back("settings-" + std::string(date) + ".sqlite3");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(backups), expected);
    EXPECT_EQ(rowsOf(backups / "settings-2024-03-05.sqlite3"), "Brindlemark|Tree Nodes|today\n");
    EXPECT_EQ(store.newestBackup(), (backups / "settings-2024-03-05.sqlite3").string());
}

TEST_F(DailyBackup, NoDatabaseNoBackup)
{
    // The fixture's store never wrote, so no database exists; the backup does nothing and does not
    // even create the folders.
    store.makeDailyBackup("2024-03-05");
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(store.newestBackup(), std::nullopt);
}

TEST(DailyBackupFailure, RaisesAStoreFailureAndLeavesNoFileUnderABackupsName)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& db)> arrange;
        const char* date;
    };
    const auto writeADatabase = [](const fs::path& db) { SqliteSettingsStore(db).SaveSetting("Tree Nodes", ""); };
    // The failures are a file taking the backups folder's name, a text file in place of the
    // database, a day in the wrong form, and a month that does not exist.
    const Case cases[] = {
        {"the backups folder is a file",
            [&](const fs::path& db) {
                writeADatabase(db);
                std::ofstream(db.parent_path() / "backups") << "a file";
            },
            "2024-03-05"},
        {"the database is not a database",
            [](const fs::path& db) { std::ofstream(db) << "this is a text file, long enough for SQLite to read a header from"; },
            "2024-03-05"},
        {"the date is not YYYY-MM-DD", writeADatabase, "2024-3-5"},
        {"the date has no such month", writeADatabase, "2024-13-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = dir.path() / "settings.sqlite3";
        // Each case gets a fresh folder, and arrange runs before the store object is made.
        c.arrange(db);
        SqliteSettingsStore store(db);
        try {
            store.makeDailyBackup(c.date);
            ADD_FAILURE() << "no failure";
        } catch (const AppError& e) {
            EXPECT_EQ(e.code(), ErrorCode::StoreFailure) << e.what();
        }
        // The backups folder may not exist at all when the failure comes first; when it does
        // exist, it must be empty.
        if (fs::is_directory(dir.path() / "backups")) {
            EXPECT_EQ(filesIn(dir.path() / "backups"), std::vector<std::string>{});
        }
        EXPECT_EQ(store.newestBackup(), std::nullopt);
    }
}

TEST(DailyBackupOfALockedDatabase, RaisesAStoreFailureAfterTheWait)
{
    TempDir dir;
    const fs::path db = dir.path() / "settings.sqlite3";
    SqliteSettingsStore(db).SaveSetting("Tree Nodes", "");
    {
        sqlite3* raw = nullptr;
        sqlite3_open(db.c_str(), &raw);
        // With a rollback journal an exclusive lock shuts readers out as well, so the backup
        // cannot read the database. In WAL mode it still could.
        sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    LockHolder otherProgram(db, "BEGIN EXCLUSIVE");
    // The interactive busy timeout makes the backup give up after a short wait instead of a long
    // one.
    SqliteSettingsStore store(db, SettingsSection, SqliteSettingsStore::InteractiveBusyTimeoutMs);
    try {
        store.makeDailyBackup("2024-03-05");
        ADD_FAILURE() << "backed up a database locked for readers";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::StoreFailure) << e.what();
    }
    EXPECT_EQ(filesIn(dir.path() / "backups"), std::vector<std::string>{});
}

// A backup killed half-way leaves its copy and SQLite's journal of it under
// the name of the process that made them; the next backup clears them away,
// except those of a process that still runs.
TEST(DailyBackupLeftovers, HalfMadeCopiesOfAProcessThatIsGoneAreRemovedAtTheNextBackup)
{
    TempDir dir;
    const fs::path db = dir.path() / "settings.sqlite3";
    const fs::path backups = dir.path() / "backups";
    SqliteSettingsStore store(db);
    store.SaveSetting("Tree Nodes", "today");
    fs::create_directories(backups);

    // Forking a child that exits at once and then reaping it gives a process id that belongs to no
    // running process.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    // The parent of the test process is alive while the test runs, so its id stands for a process
    // that still runs.
    const std::string running = std::to_string(getppid());

    // Each leftover is named after a backup file plus the dead process's id and a .part suffix,
    // optionally followed by SQLite's -journal, -wal or -shm ending.
    const std::vector<std::string> leftovers = {"settings-2024-03-04.sqlite3." + dead + ".part",
        "settings-2024-03-04.sqlite3." + dead + ".part-journal", "settings-2024-03-05.sqlite3." + dead + ".part-wal",
        "settings-2024-03-05.sqlite3." + dead + ".part-shm"};
    // None of these may be removed: the files of a running process, a .part name with no process
    // id, a name without the settings- prefix, and a .partial ending.
    const std::vector<std::string> kept = {"settings-2024-03-05.sqlite3." + running + ".part",
        "settings-2024-03-05.sqlite3." + running + ".part-journal", "settings-2024-03-04.sqlite3.part",
        "notes." + dead + ".part", "settings-2024-03-04.sqlite3." + dead + ".partial"};
    for (const std::string& name : leftovers)
        std::ofstream(backups / name) << std::string(4096, 'x');
    for (const std::string& name : kept)
        std::ofstream(backups / name) << "not ours to remove";

    store.makeDailyBackup("2024-03-05");

    std::vector<std::string> expected = kept;
    expected.push_back("settings-2024-03-05.sqlite3");
    std::sort(expected.begin(), expected.end());
    // Only the four leftovers of the dead process go, and the day's new backup is added.
    EXPECT_EQ(filesIn(backups), expected);
}
