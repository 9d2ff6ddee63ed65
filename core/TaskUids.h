#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlemark {

// A task row has no identity in its six-field record. Once a category's
// list is synced, the identity of each row (a UID) is kept beside the list
// under "<CategoryKey> UIDs": the UIDs in row order, joined by ";".
inline constexpr std::string_view UidsKeySuffix = " UIDs";
inline constexpr char UidSeparator = ';';

std::string uidsKey(std::string_view categoryKey);

// The category key a UIDs key belongs to, or nothing for any other key.
std::optional<std::string> categoryKeyOfUids(std::string_view key);

// The UIDs of a stored value when it is in step with a list of `rowCount`
// rows: one UID per row, none empty, no two alike. Anything else says
// nothing about which row is which, so it gives nothing and is treated as
// if the key were absent. No rows are in step with the empty value.
std::optional<std::vector<std::string>> uidsInStep(std::string_view value, std::size_t rowCount);

// The stored value of UIDs in row order. A UID never holds the separator.
std::string joinUids(const std::vector<std::string>& uids);

// Where fresh UIDs draw their random bits: the program uses the system's
// random source, tests a sequence they choose.
using UidRandom = std::function<std::uint64_t()>;
UidRandom systemUidRandom();

// A fresh UID: a random (version 4) UUID as 36 lower-case characters,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", from two draws of `random`.
std::string freshUid(const UidRandom& random);

}  // namespace brindlemark
