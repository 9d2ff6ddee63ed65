#include "core/SqliteFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/AppError.h"

namespace brindlemark::sqlitefiles {

namespace fs = std::filesystem;

void ConnectionDeleter::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

// Refuses `path` when it is a link owned by someone else.
void refuseForeignLink(const fs::path& path, const std::string& what)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != ::geteuid())
        throw errors::storeFailure(what + " " + path.string() + " is a link made by another user, so it is not followed");
}

// Takes the access of others away from a folder (or a file) of this user's
// that an earlier version made open to them. Only their bits go: a mode is
// never given a bit it lacks, so one the user made read-only (no write bit
// for its owner) stays as it is, as does one that cannot be changed.
void keepPrivate(const fs::path& path, mode_t mode)
{
    struct stat st {};
    const bool folder = mode == PrivateFolder;
    if (::lstat(path.c_str(), &st) == 0 && (folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
        && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 && (st.st_mode & S_IWUSR) != 0)
        ::chmod(path.c_str(), st.st_mode & S_IRWXU);
}

// Makes `folder` and every missing folder above it, each open to this user
// only.
void makePrivateFolders(const fs::path& folder, const std::string& what)
{
    std::vector<fs::path> missing;
    struct stat st {};
    for (fs::path at = folder; !at.empty() && ::lstat(at.c_str(), &st) != 0 && errno == ENOENT; at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), PrivateFolder) == 0 || errno == EEXIST)
            continue;
        const std::error_code ec = lastError();
        const std::string detail = what + " " + folder.string() + " could not be made: " + ec.message();
        if (ec == std::errc::no_space_on_device)
            throw errors::storeUnavailable(detail);
        throw errors::storeFailure(detail);
    }
    refuseForeignLink(folder, what);
}

// Creates `path` as a new empty file of this user's alone; a file, or a
// link, already there under that name makes it fail with EEXIST.
std::error_code createPrivateFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateFile);
    if (fd < 0)
        return lastError();
    ::close(fd);
    return {};
}

}  // namespace brindlemark::sqlitefiles
