#pragma once

// What the SQLite store, its daily backups and its write-problem check
// share: a connection that closes itself, SQLite's busy codes, and files of
// the user's alone. For core's SQLite files only.
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <system_error>

struct sqlite3;

namespace brindlemark::sqlitefiles {

struct ConnectionDeleter {
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// Another connection holds the database.
bool isBusy(int rc);

// The tasks are the user's alone: folders and files made for them admit
// nobody else, and a link that another user placed where one of them goes
// is never followed, as it could lead a write into any file of ours.
inline constexpr mode_t PrivateFolder = 0700;
inline constexpr mode_t PrivateFile = 0600;

std::error_code lastError();
// Refuses `path` (a StoreFailure) when it is a link owned by someone else.
void refuseForeignLink(const std::filesystem::path& path, const std::string& what);
// Takes the access of others away from a folder (or a file) of this user's
// that an earlier version made open to them, and gives no bit: one the user
// made read-only stays so.
void keepPrivate(const std::filesystem::path& path, mode_t mode);
// Makes `folder` and every missing folder above it, each open to this user
// only; an existing one is the caller's to keepPrivate.
void makePrivateFolders(const std::filesystem::path& folder, const std::string& what);
// Creates `path` as a new empty file of this user's alone; a file, or a
// link, already there under that name makes it fail with EEXIST.
std::error_code createPrivateFile(const std::filesystem::path& path);

}  // namespace brindlemark::sqlitefiles
