/*
 * Chooses the store at build time: the registry on Windows, elsewhere SQLite at its default path
 * with the interactive busy timeout.
 */
#include "core/SettingsStoreFactory.h"

#ifdef _WIN32
#include "core/RegistrySettingsStore.h"
#else
#include "core/SqliteSettingsStore.h"
#endif

namespace brindlemark {

std::unique_ptr<SettingsStore> openUserSettingsStore()
{
#ifdef _WIN32
    return std::make_unique<RegistrySettingsStore>();
#else
    return std::make_unique<SqliteSettingsStore>(
        SqliteSettingsStore::defaultPath(), SettingsSection, SqliteSettingsStore::InteractiveBusyTimeoutMs);
#endif
}

}  // namespace brindlemark
