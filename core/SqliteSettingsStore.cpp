#include "core/SqliteSettingsStore.h"

#include <cstdlib>
#include <memory>
#include <sqlite3.h>
#include <system_error>

#include "core/AppError.h"

namespace brindlemark {

namespace {

// Another program holding the database (the sqlite3 shell, a backup) gets
// this long to finish before a read or write gives up with a store failure:
// long enough for any single statement, short enough that the user is told.
constexpr int BusyTimeoutMs = 5000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

AppError failure(sqlite3* db, const std::filesystem::path& path, const std::string& what)
{
    return errors::storeFailure(what + " in " + path.string() + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

Statement prepare(sqlite3* db, const std::filesystem::path& path, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        throw failure(db, path, "preparing a statement failed");
    return Statement(raw);
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path databasePath, std::string section)
    : path_(std::move(databasePath)), section_(std::move(section))
{
}

SqliteSettingsStore::~SqliteSettingsStore()
{
    sqlite3_close(db_);
}

std::filesystem::path SqliteSettingsStore::defaultPath()
{
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::current_path();
    return base / SettingsApplication / "settings.sqlite3";
}

bool SqliteSettingsStore::open(bool create) const
{
    if (db_)
        return true;
    std::error_code ec;
    if (!create && !std::filesystem::exists(path_, ec))
        return false;
    if (create) {
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec)
            throw errors::storeFailure("the folder " + path_.parent_path().string() + " could not be made: " + ec.message());
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
        AppError error = failure(db, path_, "opening the database failed");
        sqlite3_close(db);
        throw error;
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // WAL with FULL sync: a value is on disk when SaveSetting returns, and a
    // crash mid-write leaves the previous value, never a torn one.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings("
        " section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
        " PRIMARY KEY(section, key));";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        AppError error = failure(db, path_, "preparing the database failed");
        sqlite3_close(db);
        throw error;
    }
    db_ = db;
    return true;
}

std::optional<std::string> SqliteSettingsStore::read(const std::string& key) const
{
    if (!open(false))
        return std::nullopt;
    Statement statement = prepare(db_, path_, "SELECT value FROM settings WHERE section = ?1 AND key = ?2");
    bindText(statement.get(), 1, section_);
    bindText(statement.get(), 2, key);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        throw failure(db_, path_, "reading \"" + key + "\" failed");
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)));
}

void SqliteSettingsStore::write(const std::string& key, const std::string& value)
{
    open(true);
    Statement statement = prepare(db_, path_,
        "INSERT INTO settings(section, key, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(section, key) DO UPDATE SET value = excluded.value");
    bindText(statement.get(), 1, section_);
    bindText(statement.get(), 2, key);
    bindText(statement.get(), 3, value);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw failure(db_, path_, "writing \"" + key + "\" failed");
}

}  // namespace brindlemark
