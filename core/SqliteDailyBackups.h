#pragma once

// The daily backups of an SQLite store: backups/settings-YYYY-MM-DD.sqlite3
// beside the database, the newest few kept.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace brindlemark {

// Copies `database` into `folder` as the backup of `isoDate` unless that
// day has one, then removes all but the newest `kept`. Raises StoreFailure
// (or StoreUnavailable) when it cannot.
void makeDailySqliteBackup(const std::filesystem::path& database, const std::filesystem::path& folder,
    const std::string& isoDate, int busyTimeoutMs, std::size_t kept);

// The newest daily backup in `folder`, or nothing.
std::optional<std::string> newestSqliteBackup(const std::filesystem::path& folder);

}  // namespace brindlemark
