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
//
// A server may send any text as a UID, ";" included. When some UID holds
// ";" or a control character, the value starts with ";" and each UID in it
// is percent-encoded ("%" as "%25", ";" as "%3B"). Every other value keeps
// the plain form, so values stored before read as they always did, and a
// plain value never starts with ";" (its first UID would be empty).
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

// The stored value of UIDs in row order; any non-empty UID reads back.
std::string joinUids(const std::vector<std::string>& uids);

// Every UID a value names, whatever the rows: what a value that is out of
// step still says about which UIDs the list held. A piece that cannot be
// decoded is left out.
std::vector<std::string> uidsOf(std::string_view value);

// Where fresh UIDs draw their random bits: the program uses the system's
// random source, tests a sequence they choose.
using UidRandom = std::function<std::uint64_t()>;
UidRandom systemUidRandom();

// A fresh UID: a random (version 4) UUID as 36 lower-case characters,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", from two draws of `random`.
std::string freshUid(const UidRandom& random);

}  // namespace brindlemark
