#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brindlemark {

inline constexpr const char* TaskTypesKey = "Task Types";
// Used while "Task Types" has never been stored.
inline constexpr const char* DefaultTaskTypes = "General;Idea;Personal;Work";
inline constexpr char TaskTypeSeparator = ';';

// The type names of a TaskTypesValue in order, exactly as stored; empty
// pieces are skipped.
std::vector<std::string> readTaskTypes(std::string_view value);

// Every name followed by ";"; no names give the empty value.
std::string writeTaskTypes(const std::vector<std::string>& types);

}  // namespace brindlemark
