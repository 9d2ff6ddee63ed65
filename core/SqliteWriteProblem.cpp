#include "core/SqliteWriteProblem.h"

#include <sqlite3.h>
#include <unistd.h>

#include "core/AppError.h"
#include "core/SqliteFiles.h"

namespace brindlemark {

namespace fs = std::filesystem;
using namespace sqlitefiles;

namespace {

const char* const CannotBeChanged = "the file cannot be changed (it is read-only or immutable)";

// What a write to an existing database file would run into, found with a
// connection of its own that reads and locks but writes nothing.
std::optional<std::string> databaseProblem(const fs::path& path)
{
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Connection probe(raw);
    if (openRc != SQLITE_OK)
        return "the file cannot be opened: " + std::string(sqlite3_errstr(openRc));
    // Closing the last connection would otherwise move a WAL left behind by
    // another program into the file.
    sqlite3_db_config(probe.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite opens a file it may not write read-only without a word, and as
    // root only an immutable file refuses writing.
    const bool readOnly = sqlite3_db_readonly(probe.get(), "main") == 1 || ::access(path.c_str(), W_OK) != 0;

    const int readRc = sqlite3_exec(probe.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if ((readRc & 0xff) == SQLITE_NOTADB)
        return "the file is not a database";
    if ((readRc & 0xff) == SQLITE_CORRUPT)
        return "the file is damaged";
    if (readOnly)
        return CannotBeChanged;
    if (isBusy(readRc))
        return std::nullopt;
    if (readRc != SQLITE_OK)
        return "the file cannot be read: " + std::string(sqlite3_errmsg(probe.get()));

    const int beginRc = sqlite3_exec(probe.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (beginRc == SQLITE_OK) {
        sqlite3_exec(probe.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    }
    if (isBusy(beginRc))
        return std::nullopt;
    if ((beginRc & 0xff) == SQLITE_READONLY)
        return CannotBeChanged;
    return "the file cannot be written: " + std::string(sqlite3_errmsg(probe.get()));
}

}  // namespace

std::optional<std::string> sqliteWriteProblem(const fs::path& database)
{
    std::error_code ec;
    const fs::path folder = database.has_parent_path() ? database.parent_path() : fs::path(".");
    // The first write makes the missing folders inside the nearest one that exists.
    fs::path existing = folder;
    while (!fs::exists(existing, ec)) {
        const fs::path parent = existing.parent_path().empty() ? fs::path(".") : existing.parent_path();
        if (parent == existing)
            break;
        existing = parent;
    }
    if (!fs::is_directory(existing, ec))
        return "the folder " + folder.string() + " cannot be made";
    // access() asks the kernel, which also refuses root on an immutable
    // folder or a read-only file system.
    if (::access(existing.c_str(), W_OK | X_OK) != 0)
        return "the folder " + existing.string() + " cannot be written";
    if (existing != folder)
        return std::nullopt;

    try {
        refuseForeignLink(database, "the file");
    } catch (const AppError& e) {
        return std::string(e.what());
    }
    const fs::file_status status = fs::status(database, ec);
    if (status.type() == fs::file_type::not_found)
        return std::nullopt;
    if (ec)
        return "the file cannot be looked at: " + ec.message();
    if (!fs::is_regular_file(status))
        return "the file is not a database";
    return databaseProblem(database);
}

}  // namespace brindlemark
