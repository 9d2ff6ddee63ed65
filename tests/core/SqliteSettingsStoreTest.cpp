#include <cstdlib>
#include <fstream>
#include <sqlite3.h>

#include "core/AppError.h"
#include "core/SqliteSettingsStore.h"
#include "tests/core/SettingsStoreContract.h"
#include "tests/core/TempDir.h"

using namespace brindlemark;

namespace {

TempDir& sharedDir()
{
    static TempDir dir;
    return dir;
}

std::filesystem::path freshDatabase()
{
    // Each test of the table gets a database of its own; reopen finds the same one.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    return sharedDir().path() / test->name() / "Tallowick" / "settings.sqlite3";
}

// What another process sees, through the sqlite3 library alone.
std::string rowsOf(const std::filesystem::path& db)
{
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string out;
    sqlite3_exec(raw, "SELECT section || '|' || key || '|' || value FROM settings ORDER BY key",
        [](void* sink, int, char** values, char**) {
            *static_cast<std::string*>(sink) += std::string(values[0]) + "\n";
            return 0;
        },
        &out, nullptr);
    sqlite3_close(raw);
    return out;
}

}  // namespace

const StoreBackend sqliteBackend{"Sqlite", [] { return std::make_unique<SqliteSettingsStore>(freshDatabase()); }};
INSTANTIATE_TEST_SUITE_P(Sqlite, SettingsStoreContract, testing::Values(sqliteBackend), backendName);
INSTANTIATE_TEST_SUITE_P(Sqlite, PersistentSettingsStoreContract, testing::Values(sqliteBackend), backendName);

TEST(SqliteSettingsStore, ReadingCreatesNothingAndTheFirstWriteMakesTheFolders)
{
    TempDir dir;
    const auto db = dir.path() / "a" / "b" / "Tallowick" / "settings.sqlite3";
    SqliteSettingsStore store(db);
    EXPECT_EQ(store.GetSetting("Tree Nodes", "Work;Home;Other"), "Work;Home;Other");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a"));

    store.SaveSetting("Tree Nodes", "");
    EXPECT_EQ(rowsOf(db), "Brindlemark|Tree Nodes|\n");
}

TEST(SqliteSettingsStore, EveryWriteIsVisibleToAnotherConnectionAtOnce)
{
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    SqliteSettingsStore store(db);
    store.SaveSetting("1_Root_1", "one");
    store.SaveSetting("1_Root_1", "two");
    EXPECT_EQ(rowsOf(db), "Brindlemark|1_Root_1|two\n");
}

TEST(SqliteSettingsStore, SectionsKeepTheirValuesApart)
{
    TempDir dir;
    const auto db = dir.path() / "settings.sqlite3";
    SqliteSettingsStore ours(db);
    SqliteSettingsStore other(db, "Other Program");
    other.SaveSetting("Tree Nodes", "x");
    EXPECT_EQ(ours.GetSetting("Tree Nodes", "absent"), "absent");
}

TEST(SqliteSettingsStore, UnusablePlaceRaisesAStoreErrorInsteadOfCrashing)
{
    TempDir dir;
    std::ofstream(dir.path() / "file") << "not a folder";
    SqliteSettingsStore store(dir.path() / "file" / "Tallowick" / "settings.sqlite3");
    try {
        store.SaveSetting("Tree Nodes", "");
        FAIL() << "writing below a file succeeded";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::StoreFailure);
        EXPECT_NE(std::string(e.what()).find("could not"), std::string::npos) << e.what();
    }

    std::ofstream(dir.path() / "garbage.sqlite3") << "this is not a database, just text long enough to be read";
    SqliteSettingsStore garbage(dir.path() / "garbage.sqlite3");
    EXPECT_THROW(garbage.GetSetting("Tree Nodes", ""), AppError);
}

TEST(SqliteSettingsStore, DefaultPathFollowsXdgDataHome)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string restore = saved ? saved : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
    EXPECT_EQ(SqliteSettingsStore::defaultPath(), std::filesystem::path("/tmp/xdg-here/Tallowick/settings.sqlite3"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SqliteSettingsStore::defaultPath(), std::filesystem::path("/home/someone/.local/share/Tallowick/settings.sqlite3"));
    setenv("HOME", home.c_str(), 1);
    if (saved)
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
}
