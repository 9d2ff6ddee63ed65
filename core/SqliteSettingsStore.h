#pragma once

#include <filesystem>

#include "core/SettingsStore.h"

struct sqlite3;

namespace brindlemark {

// The settings store on Linux: one SQLite database per user, one row per
// (section, key). The database and its folders are made on the first write,
// so reading a store that was never written creates nothing.
class SqliteSettingsStore : public SettingsStore {
public:
    SqliteSettingsStore(std::filesystem::path databasePath, std::string section = SettingsSection);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // ${XDG_DATA_HOME:-$HOME/.local/share}/Tallowick/settings.sqlite3
    static std::filesystem::path defaultPath();

    std::optional<std::string> read(const std::string& key) const override;
    const std::filesystem::path& path() const { return path_; }

protected:
    void write(const std::string& key, const std::string& value) override;

private:
    bool open(bool create) const;

    std::filesystem::path path_;
    std::string section_;
    mutable sqlite3* db_ = nullptr;
};

}  // namespace brindlemark
