/*
 * Runs the shared contract against the SQLite store and adds SQLite-specific cases. These cover
 * when folders and file are made, sections kept apart, errors for an unusable place, and the
 * default path built from XDG_DATA_HOME or HOME. Further cases check conditional writes against
 * other connections and racing threads, and behaviour while another program holds a lock or the
 * disk is full. Contract stores live in one shared temporary folder with a subfolder per test
 * name, so the factory called twice within a test opens the same file.
 */
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sqlite3.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/Skip.h"
#include "core/AppError.h"
#include "core/SqliteSettingsStore.h"
#include "tests/core/SettingsStoreContract.h"
#include "tests/core/SqliteTestSupport.h"
#include "tests/core/TempDir.h"

using namespace brindlemark;

namespace {

TempDir& sharedDir()
{
    // A function-local static is made on first use and shared by every contract test.
    static TempDir dir;
    return dir;
}

std::filesystem::path freshDatabase()
{
    // Each test of the table gets a database of its own; reopen finds the same one.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The current test's name picks the subfolder, so both factory calls within one test give the
    // same path and different tests get different paths.
    return sharedDir().path() / test->name() / "Tallowick" / "settings.sqlite3";
}

}  // namespace

// The factory builds a new store object on each call, on the path of the running test.
const StoreBackend sqliteBackend{"Sqlite", [] { return std::make_unique<SqliteSettingsStore>(freshDatabase()); }};
INSTANTIATE_TEST_SUITE_P(Sqlite, SettingsStoreContract, testing::Values(sqliteBackend), backendName);
INSTANTIATE_TEST_SUITE_P(Sqlite, PersistentSettingsStoreContract, testing::Values(sqliteBackend), backendName);

TEST(SqliteSettingsStore, ReadingCreatesNothingAndTheFirstWriteMakesTheFolders)
{
    TempDir dir;
    const auto db = dir.path() / "a" / "b" / "Tallowick" / "settings.sqlite3";
    SqliteSettingsStore store(db);
    EXPECT_EQ(store.GetSetting("Tree Nodes", "Work;Home;Other"), "Work;Home;Other");
    // Reading a missing database gives the default and creates neither the file nor any folder on
    // its path.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a"));

    store.SaveSetting("Tree Nodes", "");
    // The first write creates every missing folder and the file, and stores the empty value as a
    // row.
    EXPECT_EQ(rowsOf(db), "Brindlemark|Tree Nodes|\n");
}

TEST(SqliteSettingsStore, EveryWriteIsVisibleToAnotherConnectionAtOnce)
{
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    SqliteSettingsStore store(db);
    store.SaveSetting("1_Root_1", "one");
    store.SaveSetting("1_Root_1", "two");
    // rowsOf reads through a connection of its own, so seeing only the second value shows that
    // each write was committed and replaced the row rather than adding one.
    EXPECT_EQ(rowsOf(db), "Brindlemark|1_Root_1|two\n");
}

TEST(SqliteSettingsStore, SectionsKeepTheirValuesApart)
{
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    SqliteSettingsStore ours(db);
    // Both stores share one file under different sections, so a key saved in one is absent in the
    // other.
    SqliteSettingsStore other(db, "Other Program");
    other.SaveSetting("Tree Nodes", "x");
    EXPECT_EQ(ours.GetSetting("Tree Nodes", "absent"), "absent");
}

TEST(SqliteSettingsStore, UnusablePlaceRaisesAStoreErrorInsteadOfCrashing)
{
    TempDir dir;
    std::ofstream(dir.path() / "file") << "not a folder";
    // No folder can be created below a regular file, so the first write has to fail.
    SqliteSettingsStore store(dir.path() / "file" / "Tallowick" / "settings.sqlite3");
    try {
        store.SaveSetting("Tree Nodes", "");
        FAIL() << "writing below a file succeeded";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::StoreFailure);
        EXPECT_NE(std::string(e.what()).find("could not"), std::string::npos) << e.what();
    }

    // A text file long enough to hold a header is not a SQLite database, and even a read must
    // raise.
    std::ofstream(dir.path() / "garbage.sqlite3") << "this is not a database, just text long enough to be read";
    SqliteSettingsStore garbage(dir.path() / "garbage.sqlite3");
    EXPECT_THROW(garbage.GetSetting("Tree Nodes", ""), AppError);
}

TEST(SqliteSettingsStore, DefaultPathFollowsXdgDataHome)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The saved variables are put back at the end, so later tests see the same environment.
    const std::string restore = saved ? saved : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
    EXPECT_EQ(SqliteSettingsStore::defaultPath(), std::filesystem::path("/tmp/xdg-here/Tallowick/settings.sqlite3"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    // With XDG_DATA_HOME unset, the path falls back to .local/share under HOME.
    EXPECT_EQ(SqliteSettingsStore::defaultPath(), std::filesystem::path("/home/someone/.local/share/Tallowick/settings.sqlite3"));
    setenv("HOME", home.c_str(), 1);
    if (saved)
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
}

TEST(SqliteSettingsStore, SaveSettingIfLeavesAValueAnotherWriterStoredAfterTheRead)
{
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    SqliteSettingsStore ours(db);
    ours.SaveSetting("Tree Nodes", "Work;Home;Other");
    // seen is taken before the other connection writes, so it is stale by the time of the
    // conditional write.
    const auto seen = ours.read("Tree Nodes");

    SqliteSettingsStore theirs(db);
    theirs.SaveSetting("Tree Nodes", "Theirs");
    EXPECT_FALSE(ours.SaveSettingIf("Tree Nodes", seen, "Ours"));
    EXPECT_EQ(rowsOf(db), "Brindlemark|Tree Nodes|Theirs\n");

    // Expecting the value that is now stored makes the same write succeed.
    EXPECT_TRUE(ours.SaveSettingIf("Tree Nodes", "Theirs", "Ours"));
    EXPECT_EQ(rowsOf(db), "Brindlemark|Tree Nodes|Ours\n");
}

// Writers that each read a counter and store it plus one lose an update as
// soon as another can write between one's comparison and its write.
TEST(SqliteSettingsStore, ConditionalWritesRacingEachOtherLoseNoUpdate)
{
    // Four writers of 25 successful increments each must leave the counter at exactly 100.
    constexpr int Writers = 4;
    constexpr int Increments = 25;
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    SqliteSettingsStore(db).SaveSetting("Counter", "0");

    std::atomic<int> errors{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&] {
            try {
                // Each thread opens its own store, so the writers compete as separate connections
                // on one file.
                SqliteSettingsStore store(db);
                for (int done = 0; done < Increments;) {
                    const auto seen = store.read("Counter");
                    // A refused write means another thread changed the counter after the read. The
                    // loop then reads again and does not count the attempt.
                    if (store.SaveSettingIf("Counter", seen, std::to_string(std::stoi(seen.value()) + 1)))
                        ++done;
                }
            } catch (...) {
                ++errors;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(SqliteSettingsStore(db).GetSetting("Counter", ""), std::to_string(Writers * Increments));
}

TEST(SqliteSettingsStore, ALockedDatabaseRaisesStoreUnavailableWithinTheWaitAndIsNoWriteProblem)
{
    struct Case {
        const char* name;
        const char* journal;
        const char* otherProgram;
        bool storeOpenBefore;
        bool readsGoOn;
    };
    // In WAL mode readers never wait for a writer; with a rollback journal
    // an exclusive lock shuts readers out as well.
    const Case cases[] = {
        {"WAL, immediate", "WAL", "BEGIN IMMEDIATE", true, true},
        {"WAL, exclusive", "WAL", "BEGIN EXCLUSIVE", false, true},
        {"rollback journal, exclusive", "DELETE", "BEGIN EXCLUSIVE", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto db = dir.path() / "settings.sqlite3";
        SqliteSettingsStore(db).SaveSetting("Tree Nodes", "old");
        {
            // The journal mode is set through a separate connection that is closed before the
            // store and the lock holder open the file.
            sqlite3* raw = nullptr;
            sqlite3_open(db.c_str(), &raw);
            const std::string journal = std::string("PRAGMA journal_mode=") + c.journal;
            EXPECT_EQ(sqlite3_exec(raw, journal.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
        }

        SqliteSettingsStore store(db, SettingsSection, SqliteSettingsStore::InteractiveBusyTimeoutMs);
        // In the first case the store has already read before another program takes the lock.
        if (c.storeOpenBefore) {
            EXPECT_EQ(store.GetSetting("Tree Nodes", ""), "old");
        }
        {
            LockHolder otherProgram(db, c.otherProgram);
            // A lock held by another program is not reported as a write problem.
            EXPECT_EQ(store.writeProblem(), std::nullopt);

            const auto start = std::chrono::steady_clock::now();
            try {
                store.SaveSetting("Tree Nodes", "new");
                ADD_FAILURE() << "wrote into a locked database";
            } catch (const AppError& e) {
                EXPECT_EQ(e.code(), ErrorCode::StoreUnavailable) << e.what();
                EXPECT_EQ(std::string(e.what()).rfind("The settings store is busy or full: ", 0), 0u) << e.what();
            }
            const auto waited = std::chrono::steady_clock::now() - start;
            // The write must wait at least 150 ms for the lock and give up within two seconds,
            // which bounds the busy timeout from both sides.
            EXPECT_GE(waited, std::chrono::milliseconds(150));
            EXPECT_LT(waited, std::chrono::milliseconds(2000));

            try {
                store.SaveSettingIf("Tree Nodes", "old", "new");
                ADD_FAILURE() << "wrote into a locked database";
            } catch (const AppError& e) {
                EXPECT_EQ(e.code(), ErrorCode::StoreUnavailable) << e.what();
            }
            // Under WAL readers go on during the lock; under a rollback journal with an exclusive
            // lock the read fails as unavailable.
            if (c.readsGoOn) {
                EXPECT_EQ(store.GetSetting("Tree Nodes", ""), "old");
            } else {
                try {
                    store.GetSetting("Tree Nodes", "");
                    ADD_FAILURE() << "read a database locked for readers";
                } catch (const AppError& e) {
                    EXPECT_EQ(e.code(), ErrorCode::StoreUnavailable) << e.what();
                }
            }
        }
        // The holder's scope has ended and its lock is released, so the same conditional write now
        // succeeds.
        EXPECT_TRUE(store.SaveSettingIf("Tree Nodes", "old", "new"));
        EXPECT_EQ(rowsOf(db), "Brindlemark|Tree Nodes|new\n");
    }
}

TEST(SqliteSettingsStore, AFullDiskRaisesStoreUnavailableAndKeepsTheStoredValues)
{
    if (geteuid() != 0)
        BRINDLEMARK_SKIP() << "mounting a small file system to fill needs root";
    TempDir dir;
    // A 1 MiB tmpfs is mounted over the temporary folder so it can be filled quickly; without
    // mount rights the test is skipped.
    if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=1m") != 0)
        BRINDLEMARK_SKIP() << "no small file system to fill: mount failed: " << std::strerror(errno);
    // Unmount detaches the tmpfs on every exit from the test, failed assertions included.
    struct Unmount {
        const std::filesystem::path& folder;
        ~Unmount() { umount2(folder.c_str(), MNT_DETACH); }
    } unmount{dir.path()};

    const auto filler = dir.path() / "filler";
    SqliteSettingsStore store(dir.path() / "Tallowick" / "settings.sqlite3");
    store.SaveSetting("Tree Nodes", "Work;Home;Other");
    {
        std::ofstream fill(filler, std::ios::binary);
        const std::string block(64 * 1024, 'f');
        // 64 KiB blocks are written until a write or flush fails, leaving the small file system
        // full.
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
        }
    }
    const std::string big(200'000, 'x');
    try {
        // A 200,000-byte value needs new space that the full file system cannot give.
        store.SaveSetting("1_Root_1", big);
        ADD_FAILURE() << "wrote onto a full disk";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::StoreUnavailable) << e.what();
    }
    // The failed save leaves earlier values readable and adds no row for the new key.
    EXPECT_EQ(store.GetSetting("Tree Nodes", ""), "Work;Home;Other");
    EXPECT_EQ(store.GetSetting("1_Root_1", "absent"), "absent");

    std::filesystem::remove(filler);
    // Once the filler is removed the same save succeeds on the same store object, with no
    // reopening.
    store.SaveSetting("1_Root_1", big);
    EXPECT_EQ(store.GetSetting("1_Root_1", ""), big);
}
