#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlemark {

// The identity of each task row: "<category key> UIDs" holds the UIDs of
// the category's rows, in row order, joined by ";". A value whose count
// differs from the rows is as good as absent: it no longer says which row
// is which.
std::string uidsKeyOf(const std::string& categoryKey);
std::optional<std::vector<std::string>> readUids(std::string_view value, std::size_t rows);
std::string joinUids(const std::vector<std::string>& uids);

// A UID nobody else has: a random UUID, which needs no escaping in a
// server's path either.
std::string freshUid();

}  // namespace brindlemark
