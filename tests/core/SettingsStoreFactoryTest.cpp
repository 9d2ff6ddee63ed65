/*
 * Checks which store openUserSettingsStore returns on each platform: on Windows a registry store
 * under the current user's key, elsewhere a SQLite store at the default data path. The non-Windows
 * cases point XDG_DATA_HOME at a temporary folder through a guard object that puts the variable
 * back afterwards. They check that opening the store creates nothing, and that a database held
 * locked by another connection makes a write fail within a second with StoreUnavailable.
 */
#include <gtest/gtest.h>

#include "core/SettingsStoreFactory.h"

#ifdef _WIN32
#include "core/RegistrySettingsStore.h"
#else
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/AppError.h"
#include "core/SqliteSettingsStore.h"
#include "tests/core/SqliteTestSupport.h"
#include "tests/core/TempDir.h"
#endif

using namespace brindlemark;

#ifdef _WIN32

TEST(SettingsStoreFactory, TheUserStoreIsTheProgramsKeyInTheRegistry)
{
    // Only looked at: the key is the user's own, so nothing is written to it.
    const auto store = openUserSettingsStore();
    // The cast yields null, and the test stops, if the factory returns any other kind of store.
    const auto* registry = dynamic_cast<const RegistrySettingsStore*>(store.get());
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->keyPath(), "Software\\VB and VBA Program Settings\\Tallowick\\Brindlemark");
    EXPECT_EQ(store->location(), "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Tallowick\\Brindlemark");
}

#else

namespace {

// Points XDG_DATA_HOME somewhere else for one test and puts it back after.
class DataHomeOverride {
public:
    // Records whether the variable was set at all, so the destructor can unset it rather than
    // leave it set to an empty string.
    explicit DataHomeOverride(const std::filesystem::path& folder)
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            old_ = old;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHomeOverride()
    {
        if (old_)
            setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Copying is deleted so that exactly one object restores the variable.
    DataHomeOverride(const DataHomeOverride&) = delete;
    DataHomeOverride& operator=(const DataHomeOverride&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace

TEST(SettingsStoreFactory, TheUserStoreIsTheDatabaseInTheDataFolderAndOpeningItWritesNothing)
{
    TempDir dataHome;
    DataHomeOverride override(dataHome.path());

    const auto store = openUserSettingsStore();
    const auto* sqlite = dynamic_cast<const SqliteSettingsStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    EXPECT_EQ(sqlite->path(), SqliteSettingsStore::defaultPath());
    EXPECT_EQ(sqlite->path(), dataHome.path() / "Tallowick" / "settings.sqlite3");
    EXPECT_EQ(store->location(), sqlite->path().string());
    // Neither opening the store nor the checks above may create anything in the data folder.
    EXPECT_TRUE(std::filesystem::is_empty(dataHome.path()));
}

TEST(SettingsStoreFactory, TheUserStoreGivesUpOnALockedDatabaseWithinAMoment)
{
    TempDir dataHome;
    DataHomeOverride override(dataHome.path());
    // A first write creates the database so there is something to lock. The holder is given BEGIN
    // IMMEDIATE, the SQLite statement that takes the write lock at once.
    SqliteSettingsStore(SqliteSettingsStore::defaultPath()).SaveSetting("Tree Nodes", "");
    LockHolder otherProgram(SqliteSettingsStore::defaultPath(), "BEGIN IMMEDIATE");

    const auto store = openUserSettingsStore();
    const auto start = std::chrono::steady_clock::now();
    try {
        store->SaveSetting("Tree Nodes", "Work");
        ADD_FAILURE() << "wrote into a locked database";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::StoreUnavailable) << e.what();
    }
    // The failed write must give up in under a second, so the user store only waits briefly on a
    // busy database.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

#endif
