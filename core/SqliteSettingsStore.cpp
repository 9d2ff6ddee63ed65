#include "core/SqliteSettingsStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/AppError.h"
#include "core/SqliteDailyBackups.h"
#include "core/SqliteFiles.h"
#include "core/SqliteWriteProblem.h"

namespace brindlemark {

namespace fs = std::filesystem;
using namespace sqlitefiles;

namespace {

// Busy and full are the failures that may pass if the user tries again later.
bool isUnavailable(sqlite3* db, int rc)
{
    if (isBusy(rc) || (rc & 0xff) == SQLITE_FULL)
        return true;
    if ((rc & 0xff) == SQLITE_IOERR) {
        const int systemError = sqlite3_system_errno(db);
        return systemError == ENOSPC || systemError == EDQUOT;
    }
    return false;
}

AppError failure(sqlite3* db, const fs::path& path, const std::string& what)
{
    const std::string detail = what + " in " + path.string() + ": " + (db ? sqlite3_errmsg(db) : "no database");
    if (db && isUnavailable(db, sqlite3_extended_errcode(db)))
        return errors::storeUnavailable(detail);
    return errors::storeFailure(detail);
}

// Where two texts of the same size differ: from the first differing byte to
// just after the last one; nothing when they are alike. Compared a block at
// a time, as a byte-by-byte walk over megabytes would cost milliseconds.
std::optional<std::pair<std::size_t, std::size_t>> differingRange(std::string_view a, std::string_view b)
{
    constexpr std::size_t Block = 4096;
    const std::size_t size = a.size();
    std::size_t from = 0;
    while (from < size) {
        const std::size_t n = std::min(Block, size - from);
        if (std::memcmp(a.data() + from, b.data() + from, n) != 0)
            break;
        from += n;
    }
    if (from == size)
        return std::nullopt;
    while (a[from] == b[from])
        ++from;
    std::size_t to = size;
    while (to - from > Block && std::memcmp(a.data() + to - Block, b.data() + to - Block, Block) == 0)
        to -= Block;
    while (a[to - 1] == b[to - 1])
        --to;
    return std::pair{from, to};
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    // Every bound text outlives the statement, so SQLite need not copy it:
    // a full task list is megabytes.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

bool ownerMayWrite(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

// The store's file before SQLite opens it, which would follow a link and
// create what it points to: made here when absent, refused when it is a
// link of another user's.
void prepareStoreFile(const fs::path& path, bool create)
{
    struct stat st {};
    if (create && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
        const std::error_code ec = createPrivateFile(path);
        if (ec && ec != std::errc::file_exists) {
            const std::string detail = "the file " + path.string() + " could not be made: " + ec.message();
            if (ec == std::errc::no_space_on_device)
                throw errors::storeUnavailable(detail);
            throw errors::storeFailure(detail);
        }
    }
    refuseForeignLink(path, "the file");
    // Closed to others before SQLite makes its log files, which take the
    // store's mode. A store the user made read-only, the file or its
    // folder, is opened read-only and left exactly as it is.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (ownerMayWrite(folder) && ownerMayWrite(path)) {
        keepPrivate(folder, PrivateFolder);
        keepPrivate(path, PrivateFile);
    }
}

AppError sharedMemoryFailure(const fs::path& file)
{
    return errors::storeFailure("the shared-memory file " + file.string() + " of the database cannot be written");
}

// A file name as an SQLite URI path: every byte that could end the path or
// start a parameter is percent-coded.
std::string uriPath(const fs::path& path)
{
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

// A connection that only reads a store this user may not write: a journal
// in DELETE mode is read as it is; a WAL whose shared-memory file cannot be
// made is read as an immutable file, which SQLite reads without one. Nothing
// when neither reads the settings.
Connection openForReading(const fs::path& path, int busyTimeoutMs,
    std::initializer_list<const char*> tried = {"?mode=ro", "?mode=ro&immutable=1"})
{
    for (const char* parameters : tried) {
        const std::string uri = "file:" + uriPath(path) + parameters;
        sqlite3* raw = nullptr;
        const int rc
            = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
        Connection db(raw);
        if (rc != SQLITE_OK)
            continue;
        sqlite3_busy_timeout(db.get(), busyTimeoutMs);
        if (sqlite3_exec(db.get(), "SELECT count(*) FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK)
            return db;
    }
    return nullptr;
}

}  // namespace

// One run of a kept statement. It is reset when the run ends, which ends
// the read it may hold open and lets go of the texts bound to it.
class SqliteSettingsStore::Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use()
    {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

SqliteSettingsStore::Use SqliteSettingsStore::use(Sql which) const
{
    static constexpr const char* Text[SqlCount] = {
        "SELECT rowid FROM settings WHERE section = ?1 AND key = ?2",
        "INSERT INTO settings(section, key, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(section, key) DO UPDATE SET value = excluded.value",
        "DELETE FROM settings WHERE section = ?1 AND key = ?2",
        "SELECT key FROM settings WHERE section = ?1",
        "SELECT key, value FROM settings WHERE section = ?1",
        "BEGIN IMMEDIATE",
        "COMMIT",
    };
    sqlite3_stmt*& kept = statements_[which];
    if (!kept && sqlite3_prepare_v3(db_, Text[which], -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK)
        throw failure(db_, path_, "preparing a statement failed");
    return Use(kept);
}

// BEGIN IMMEDIATE takes the write lock before anything is read, so no other
// writer can change a value between this connection reading and writing it.
// Anything but a commit rolls back.
class SqliteSettingsStore::WriteTransaction {
public:
    explicit WriteTransaction(const SqliteSettingsStore& store) : store_(store)
    {
        if (sqlite3_step(store_.use(Begin).get()) != SQLITE_DONE)
            throw failure(store_.db_, store_.path_, "beginning a write failed");
    }
    ~WriteTransaction()
    {
        if (!sqlite3_get_autocommit(store_.db_))
            sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit()
    {
        if (sqlite3_step(store_.use(Commit).get()) != SQLITE_DONE)
            throw failure(store_.db_, store_.path_, "committing a write failed");
    }

private:
    const SqliteSettingsStore& store_;
};

SqliteSettingsStore::SqliteSettingsStore(fs::path databasePath, std::string section, int busyTimeoutMs)
    : path_(std::move(databasePath)), section_(std::move(section)), busyTimeoutMs_(busyTimeoutMs)
{
}

SqliteSettingsStore::~SqliteSettingsStore()
{
    // The checkpoint of the last connection to close writes the shared
    // memory, too; without it the log simply stays for the next start.
    if (db_ && sharedMemoryWritable_ && !sharedMemoryWritableNow())
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
}

fs::path SqliteSettingsStore::defaultPath()
{
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::current_path();
    return base / SettingsApplication / "settings.sqlite3";
}

bool SqliteSettingsStore::open(bool create) const
{
    if (db_ && !followSharedMemory())
        return true;
    std::error_code ec;
    if (!create && !fs::exists(path_, ec))
        return false;
    if (create && path_.has_parent_path())
        makePrivateFolders(path_.parent_path(), "the folder");
    prepareStoreFile(path_, create);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr);
    Connection db(raw);
    if (openRc != SQLITE_OK)
        throw failure(db.get(), path_, "opening the database failed");
    sqlite3_busy_timeout(db.get(), busyTimeoutMs_);
    // WAL with FULL sync: a value is on disk when SaveSetting returns, and a
    // crash mid-write leaves the previous value, never a torn one.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings("
        " section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
        " PRIMARY KEY(section, key));";
    if (const int setupRc = sqlite3_exec(db.get(), setup, nullptr, nullptr, nullptr); setupRc != SQLITE_OK) {
        // The set-up writes, which a store this user may not write refuses;
        // its settings are still there to be read.
        const bool cannotWrite = (setupRc & 0xff) == SQLITE_READONLY || (setupRc & 0xff) == SQLITE_CANTOPEN
            || sqlite3_db_readonly(db.get(), "main") == 1;
        Connection reader = cannotWrite ? openForReading(path_, busyTimeoutMs_) : nullptr;
        if (!reader)
            throw failure(db.get(), path_, "preparing the database failed");
        db = std::move(reader);
    }
    db_ = db.release();
    sharedMemoryWritable_ = ::faccessat(AT_FDCWD, sharedMemoryPath().c_str(), W_OK, AT_EACCESS) == 0;
    return true;
}

std::filesystem::path SqliteSettingsStore::sharedMemoryPath() const
{
    return path_.string() + "-shm";
}

bool SqliteSettingsStore::sharedMemoryWritableNow() const
{
    return ::faccessat(AT_FDCWD, sharedMemoryPath().c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}


void SqliteSettingsStore::close() const
{
    for (sqlite3_stmt*& statement : statements_)
        sqlite3_finalize(std::exchange(statement, nullptr));
    sqlite3_close(std::exchange(db_, nullptr));
}

// SQLite maps the log's shared-memory file into the process and writes to
// it at the start of every read and write. Once that file may no longer be
// written (made immutable, a file system gone read-only), such a write is
// a SIGBUS that ends the program with whatever the window had not stored.
// Asked before each use, the file's state decides the connection: the one
// that maps the file for writing is closed, without the checkpoint that
// would write it, and one that only reads takes its place, so the window
// still reads every value while its changes wait; once the file may be
// written again, the store is opened for writing afresh. Within one process
// SQLite shares the mapping between connections, so the two never overlap.
// True when the connection was closed and must be opened again.
bool SqliteSettingsStore::followSharedMemory() const
{
    const bool writable = sharedMemoryWritableNow();
    if (readingAround_) {
        if (!writable)
            return false;
        close();
        readingAround_ = false;
        return true;
    }
    if (!sharedMemoryWritable_ || writable)
        return false;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    Connection reader = openForReading(path_, busyTimeoutMs_, {"?mode=ro"});
    if (!reader)
        throw sharedMemoryFailure(sharedMemoryPath());
    db_ = reader.release();
    sharedMemoryWritable_ = false;
    readingAround_ = true;
    return false;
}

void SqliteSettingsStore::openToWrite(bool create) const
{
    open(create);
    if (readingAround_)
        throw sharedMemoryFailure(sharedMemoryPath());
}

std::optional<std::string> SqliteSettingsStore::read(const std::string& key) const
{
    if (!open(false))
        return std::nullopt;
    return readOpen(key);
}

namespace {

using Blob = std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob*)>;

}  // namespace

// The value of `key` opened for reading (or writing in place), or nothing
// when the key is absent. The statement that found the row stays on it
// while the caller reads, so the read sees one state of the database.
template <typename Read>
auto SqliteSettingsStore::withValue(const std::string& key, Read read, bool writable) const
{
    const Use statement = use(FindRow);
    bindText(statement.get(), 1, section_);
    bindText(statement.get(), 2, key);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE)
        return read(nullptr);
    if (rc != SQLITE_ROW)
        throw failure(db_, path_, "reading \"" + key + "\" failed");
    sqlite3_blob* raw = nullptr;
    if (sqlite3_blob_open(
            db_, "main", "settings", "value", sqlite3_column_int64(statement.get(), 0), writable ? 1 : 0, &raw)
        != SQLITE_OK) {
        sqlite3_blob_close(raw);
        throw failure(db_, path_, "reading \"" + key + "\" failed");
    }
    const Blob blob(raw, sqlite3_blob_close);
    return read(blob.get());
}

std::optional<std::string> SqliteSettingsStore::readOpen(const std::string& key) const
{
    // Read straight into the string: a full task list is megabytes, which a
    // plain column read would first copy into a buffer of SQLite's own.
    return withValue(key, [&](sqlite3_blob* blob) -> std::optional<std::string> {
        if (!blob)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(sqlite3_blob_bytes(blob)), '\0');
        if (sqlite3_blob_read(blob, value.data(), static_cast<int>(value.size()), 0) != SQLITE_OK)
            throw failure(db_, path_, "reading \"" + key + "\" failed");
        return value;
    });
}

bool SqliteSettingsStore::holdsOpen(const std::string& key, const std::optional<std::string>& expected) const
{
    // Compared a piece at a time: the check before every guarded write
    // must not cost a copy of a value of megabytes.
    return withValue(key, [&](sqlite3_blob* blob) {
        if (!blob || !expected)
            return !blob && !expected;
        const std::size_t size = static_cast<std::size_t>(sqlite3_blob_bytes(blob));
        if (size != expected->size())
            return false;
        constexpr std::size_t Piece = 64 * 1024;
        char piece[Piece];
        for (std::size_t at = 0; at < size; at += Piece) {
            const std::size_t n = std::min(Piece, size - at);
            if (sqlite3_blob_read(blob, piece, static_cast<int>(n), static_cast<int>(at)) != SQLITE_OK)
                throw failure(db_, path_, "reading \"" + key + "\" failed");
            if (std::memcmp(piece, expected->data() + at, n) != 0)
                return false;
        }
        return true;
    });
}

void SqliteSettingsStore::upsertOpen(const std::string& key, const std::string& value)
{
    const Use statement = use(Upsert);
    bindText(statement.get(), 1, section_);
    bindText(statement.get(), 2, key);
    bindText(statement.get(), 3, value);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw failure(db_, path_, "writing \"" + key + "\" failed");
}

void SqliteSettingsStore::replaceOpen(
    const std::string& key, const std::optional<std::string>& stored, const std::string& value)
{
    if (!stored || stored->size() != value.size()) {
        upsertOpen(key, value);
        return;
    }
    // A value of the same size (a task moved up or down, a word changed for
    // another as long) is changed where it differs and nowhere else, so
    // only the pages holding that part are written: a full task list is
    // megabytes, and a new row would be written whole.
    const std::optional<std::pair<std::size_t, std::size_t>> differ = differingRange(*stored, value);
    if (!differ)
        return;
    const auto [from, to] = *differ;
    withValue(
        key,
        [&](sqlite3_blob* blob) {
            if (!blob || sqlite3_blob_write(blob, value.data() + from, static_cast<int>(to - from), static_cast<int>(from))
                    != SQLITE_OK)
                throw failure(db_, path_, "writing \"" + key + "\" failed");
        },
        true);
}

void SqliteSettingsStore::write(const std::string& key, const std::string& value)
{
    openToWrite(true);
    upsertOpen(key, value);
}

bool SqliteSettingsStore::writeIf(const std::string& key, const std::optional<std::string>& expected, const std::string& value)
{
    openToWrite(true);
    WriteTransaction transaction(*this);
    if (!holdsOpen(key, expected))
        return false;
    replaceOpen(key, expected, value);
    transaction.commit();
    return true;
}

std::vector<std::string> SqliteSettingsStore::keys() const
{
    std::vector<std::string> out;
    if (!open(false))
        return out;
    const Use statement = use(Keys);
    bindText(statement.get(), 1, section_);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        out.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)));
    }
    if (rc != SQLITE_DONE)
        throw failure(db_, path_, "listing the keys failed");
    return out;
}

std::map<std::string, std::string> SqliteSettingsStore::everything() const
{
    // One statement: a read per key would cost a round through SQLite for
    // each of thousands of keys.
    std::map<std::string, std::string> out;
    if (!open(false))
        return out;
    const Use statement = use(All);
    bindText(statement.get(), 1, section_);
    int rc;
    const auto text = [&](int column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement.get(), column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), column)))
                     : std::string();
    };
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        out.emplace(text(0), text(1));
    if (rc != SQLITE_DONE)
        throw failure(db_, path_, "reading the settings failed");
    return out;
}

void SqliteSettingsStore::remove(const std::string& key)
{
    if (!open(false))
        return;
    openToWrite(false);
    deleteOpen(key);
}

bool SqliteSettingsStore::removeIf(const std::string& key, const std::optional<std::string>& expected)
{
    if (!open(false))
        return !expected;
    openToWrite(false);
    WriteTransaction transaction(*this);
    if (!holdsOpen(key, expected))
        return false;
    if (expected)
        deleteOpen(key);
    transaction.commit();
    return true;
}

bool SqliteSettingsStore::writeAllIf(const std::vector<SettingChange>& changes)
{
    openToWrite(true);
    WriteTransaction transaction(*this);
    for (const SettingChange& change : changes)
        if (!holdsOpen(change.key, change.expected))
            return false;
    for (const SettingChange& change : changes) {
        if (change.value)
            replaceOpen(change.key, change.expected, *change.value);
        else if (change.expected)
            deleteOpen(change.key);
    }
    transaction.commit();
    return true;
}

void SqliteSettingsStore::deleteOpen(const std::string& key)
{
    const Use statement = use(Delete);
    bindText(statement.get(), 1, section_);
    bindText(statement.get(), 2, key);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw failure(db_, path_, "removing \"" + key + "\" failed");
}

std::optional<std::string> SqliteSettingsStore::writeProblem() const
{
    return sqliteWriteProblem(path_);
}

void SqliteSettingsStore::makeDailyBackup(const std::string& isoDate)
{
    makeDailySqliteBackup(path_, backupFolder(), isoDate, busyTimeoutMs_, KeptBackups);
}

std::optional<std::string> SqliteSettingsStore::newestBackup() const
{
    return newestSqliteBackup(backupFolder());
}

}  // namespace brindlemark
