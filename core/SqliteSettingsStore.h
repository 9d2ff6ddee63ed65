#pragma once

#include <array>
#include <cstddef>
#include <filesystem>

#include "core/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brindlemark {

// The settings store on Linux: one SQLite database per user, one row per
// (section, key). The database and its folders are made on the first write,
// so reading a store that was never written creates nothing. Daily backups
// go to backups/settings-YYYY-MM-DD.sqlite3 beside the database.
class SqliteSettingsStore : public SettingsStore {
public:
    // Another program holding the database (the sqlite3 shell, a backup, a
    // second copy of the program) gets this long by default to finish before
    // a read or write gives up with StoreUnavailable: long enough for any
    // single statement of theirs.
    static constexpr int BusyTimeoutMs = 5000;
    // The wait the program itself uses, so that a locked store never holds
    // its window up for longer than a moment.
    static constexpr int InteractiveBusyTimeoutMs = 250;
    static constexpr std::size_t KeptBackups = 7;

    explicit SqliteSettingsStore(
        std::filesystem::path databasePath, std::string section = SettingsSection, int busyTimeoutMs = BusyTimeoutMs);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // ${XDG_DATA_HOME:-$HOME/.local/share}/Tallowick/settings.sqlite3
    static std::filesystem::path defaultPath();

    std::optional<std::string> read(const std::string& key) const override;
    std::vector<std::string> keys() const override;
    std::map<std::string, std::string> everything() const override;
    std::string location() const override { return path_.string(); }
    std::optional<std::string> writeProblem() const override;
    void makeDailyBackup(const std::string& isoDate) override;
    std::optional<std::string> newestBackup() const override;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path backupFolder() const { return path_.parent_path() / "backups"; }

protected:
    void write(const std::string& key, const std::string& value) override;
    bool writeIf(const std::string& key, const std::optional<std::string>& expected, const std::string& value) override;
    void remove(const std::string& key) override;
    bool removeIf(const std::string& key, const std::optional<std::string>& expected) override;
    bool writeAllIf(const std::vector<SettingChange>& changes) override;

private:
    bool open(bool create) const;
    // Opens the store to write, or raises why it cannot be written now.
    void openToWrite(bool create) const;
    void close() const;
    std::filesystem::path sharedMemoryPath() const;
    bool sharedMemoryWritableNow() const;
    bool followSharedMemory() const;
    std::optional<std::string> readOpen(const std::string& key) const;
    // Whether the stored value of `key` is `expected` (nothing: absent).
    bool holdsOpen(const std::string& key, const std::optional<std::string>& expected) const;
    template <typename Read>
    auto withValue(const std::string& key, Read read, bool writable = false) const;
    void upsertOpen(const std::string& key, const std::string& value);
    // Writes `value` over `stored`, which the store holds for `key`
    // (nothing: the key is absent).
    void replaceOpen(const std::string& key, const std::optional<std::string>& stored, const std::string& value);
    void deleteOpen(const std::string& key);

    // The statements this store runs, each prepared once per connection:
    // preparing one costs about as much as a small write.
    enum Sql { FindRow, Upsert, Delete, Keys, All, Begin, Commit, SqlCount };
    class Use;
    Use use(Sql which) const;
    class WriteTransaction;

    std::filesystem::path path_;
    std::string section_;
    int busyTimeoutMs_;
    mutable sqlite3* db_ = nullptr;
    // Whether the connection could write the shared-memory file when it
    // opened; a reader that never could uses none.
    mutable bool sharedMemoryWritable_ = false;
    // The connection only reads, because the shared-memory file could not
    // be written when it was opened; writes wait until it can be again.
    mutable bool readingAround_ = false;
    mutable std::array<sqlite3_stmt*, SqlCount> statements_{};
};

}  // namespace brindlemark
