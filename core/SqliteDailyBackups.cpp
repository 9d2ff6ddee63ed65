#include "core/SqliteDailyBackups.h"

#include <algorithm>
#include <cerrno>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/AppError.h"
#include "core/SqliteFiles.h"

namespace brindlemark {

namespace fs = std::filesystem;
using namespace sqlitefiles;

namespace {

bool isIsoDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

const std::string BackupPrefix = "settings-";
const std::string BackupSuffix = ".sqlite3";

std::string backupName(const std::string& isoDate)
{
    return BackupPrefix + isoDate + BackupSuffix;
}

// The date in a daily backup's file name, or nothing for any other file.
std::optional<std::string> backupDate(const std::string& fileName)
{
    if (fileName.size() != BackupPrefix.size() + 10 + BackupSuffix.size() || !fileName.starts_with(BackupPrefix)
        || !fileName.ends_with(BackupSuffix))
        return std::nullopt;
    std::string date = fileName.substr(BackupPrefix.size(), 10);
    if (!isIsoDate(date))
        return std::nullopt;
    return date;
}

// The daily backups in a folder, newest first; an unreadable folder has none.
std::vector<std::pair<std::string, fs::path>> datedBackups(const fs::path& folder)
{
    std::vector<std::pair<std::string, fs::path>> backups;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (auto date = backupDate(it->path().filename().string()); date && it->is_regular_file(ec) && !it->is_symlink(ec))
            backups.emplace_back(std::move(*date), it->path());
    std::sort(backups.begin(), backups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return backups;
}

// What a daily backup is made under until it is complete: the backup's name,
// the process that makes it, and SQLite's own files beside it.
const std::string PartSuffix = ".part";
const std::string SqliteSideFiles[] = {"", "-journal", "-wal", "-shm"};

// The process named in a half-made copy's file name, or nothing for any
// other file.
std::optional<pid_t> partMaker(const std::string& fileName)
{
    for (const std::string& side : SqliteSideFiles) {
        const std::string tail = PartSuffix + side;
        if (!fileName.ends_with(tail))
            continue;
        const std::string head = fileName.substr(0, fileName.size() - tail.size());
        const std::size_t dot = head.rfind('.');
        if (dot == std::string::npos || !backupDate(head.substr(0, dot)))
            continue;
        const std::string pid = head.substr(dot + 1);
        if (pid.empty() || pid.size() > 9 || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        return static_cast<pid_t>(std::stol(pid));
    }
    return std::nullopt;
}

// A backup killed half-way leaves its copy, as large as the store, and
// SQLite's journal of it; nothing ever finishes them. Those of a process
// still running are its own work in progress and stay.
void removeHalfMadeCopies(const fs::path& folder)
{
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> maker = partMaker(it->path().filename().string());
        if (maker && (*maker == ::getpid() || (::kill(*maker, 0) != 0 && errno == ESRCH)))
            leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers)
        fs::remove(leftover, ec);
}

// Copied page by page by SQLite, which reads a consistent snapshot even while
// another program writes, into a file that takes the final name only once
// it is complete.
void copyDatabase(const fs::path& from, const fs::path& to, int busyTimeoutMs)
{
    const fs::path part = to.string() + "." + std::to_string(::getpid()) + ".part";
    const auto fail = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return errors::storeFailure("the backup " + to.string() + " could not be made: " + why);
    };

    // A name taken already, even by a link, is not written through.
    if (const std::error_code ec = createPrivateFile(part))
        throw errors::storeFailure("the backup " + to.string() + " could not be made: " + part.string() + ": " + ec.message());
    sqlite3* raw = nullptr;
    const int sourceRc = sqlite3_open_v2(from.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Connection source(raw);
    if (sourceRc != SQLITE_OK)
        throw fail(sqlite3_errstr(sourceRc));
    sqlite3_busy_timeout(source.get(), busyTimeoutMs);

    raw = nullptr;
    const int copyRc = sqlite3_open_v2(part.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    Connection copy(raw);
    if (copyRc != SQLITE_OK)
        throw fail(sqlite3_errstr(copyRc));
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    if (!backup)
        throw fail(sqlite3_errmsg(copy.get()));
    const int stepRc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepRc != SQLITE_DONE)
        throw fail(sqlite3_errstr(stepRc));
    // The copy keeps the WAL mark of its source; a plain journal makes it one
    // self-contained file that opens even from a read-only place.
    if (sqlite3_exec(copy.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw fail(sqlite3_errmsg(copy.get()));
    if (const int closeRc = sqlite3_close(copy.release()); closeRc != SQLITE_OK)
        throw fail(sqlite3_errstr(closeRc));

    std::error_code ec;
    fs::rename(part, to, ec);
    if (ec)
        throw fail(ec.message());
}

}  // namespace

void makeDailySqliteBackup(const fs::path& database, const fs::path& folder, const std::string& isoDate,
    int busyTimeoutMs, std::size_t kept)
{
    if (!isIsoDate(isoDate))
        throw errors::storeFailure("no backup was made: \"" + isoDate + "\" is not a date written YYYY-MM-DD.");
    std::error_code ec;
    if (!fs::exists(database, ec))
        return;
    refuseForeignLink(folder, "the backup folder");
    removeHalfMadeCopies(folder);
    const fs::path target = folder / backupName(isoDate);
    // Only a file of its own counts as the day's backup: a link under its
    // name is replaced, never followed.
    if (!fs::is_regular_file(fs::symlink_status(target, ec))) {
        makePrivateFolders(folder, "the backup folder");
        keepPrivate(folder, PrivateFolder);
        copyDatabase(database, target, busyTimeoutMs);
    }
    const auto backups = datedBackups(folder);
    for (std::size_t i = kept; i < backups.size(); ++i) {
        fs::remove(backups[i].second, ec);
        if (ec)
            throw errors::storeFailure("the old backup " + backups[i].second.string() + " could not be removed: " + ec.message());
    }
}

std::optional<std::string> newestSqliteBackup(const fs::path& folder)
{
    const auto backups = datedBackups(folder);
    if (backups.empty())
        return std::nullopt;
    return backups.front().second.string();
}

}  // namespace brindlemark
