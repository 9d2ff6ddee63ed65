#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <system_error>
#include <vector>

// What another process sees of a settings database, through the sqlite3
// library alone: one "section|key|value" line per row.
inline std::string rowsOf(const std::filesystem::path& db)
{
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << db;
    std::string out;
    const int rc = sqlite3_exec(raw, "SELECT section || '|' || key || '|' || value FROM settings ORDER BY section, key",
        [](void* sink, int, char** values, char**) {
            *static_cast<std::string*>(sink) += std::string(values[0]) + "\n";
            return 0;
        },
        &out, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << db << ": " << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    return out;
}

// The names in a folder, sorted; none when there is no such folder.
inline std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Another program holding the database: a connection of its own inside an
// open transaction, until the object goes.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& db, const char* begin)
    {
        EXPECT_EQ(sqlite3_open_v2(db.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK) << begin << ": " << sqlite3_errmsg(db_);
    }
    ~LockHolder()
    {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    sqlite3* db_ = nullptr;
};
