#pragma once

// Whether the first write to an SQLite store would fail, asked without
// writing anything: what the user is told at start instead of losing the
// first change.
#include <filesystem>
#include <optional>
#include <string>

namespace brindlemark {

// Why a write to the store at `database` (made on the first write when
// absent) would fail, or nothing when it would not. Reports, never raises.
std::optional<std::string> sqliteWriteProblem(const std::filesystem::path& database);

}  // namespace brindlemark
