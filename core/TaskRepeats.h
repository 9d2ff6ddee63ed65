#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlemark {

// How each row of a category repeats is kept beside its list under
// "<CategoryKey> Repeats": one iCalendar RRULE value (or nothing) per row,
// in row order. A rule holds ";" between its parts, so the rules are
// joined by a line break, which no rule can hold. A list without the key
// repeats nothing.
inline constexpr std::string_view RepeatsKeySuffix = " Repeats";
inline constexpr char RepeatSeparator = '\n';

std::string repeatsKey(std::string_view categoryKey);

// The category key a Repeats key belongs to, or nothing for any other key.
std::optional<std::string> categoryKeyOfRepeats(std::string_view key);

// The rules of a stored value when it holds one per row of a list of
// `rowCount` rows; empty rules are rows that do not repeat. The empty value
// is in step with no rows and with one row that does not repeat. Anything
// else says nothing about which row repeats how.
std::optional<std::vector<std::string>> repeatsInStep(std::string_view value, std::size_t rowCount);

std::string joinRepeats(const std::vector<std::string>& rules);

// The Repeats value of a list of `rows` rows once rows with these rules
// (empty: not repeating) are appended: in step where it was, made for a
// first rule where the key was absent, left as it was where it was out of
// step or nothing repeats.
std::optional<std::string> appendedRepeats(
    const std::optional<std::string>& stored, std::size_t rows, const std::vector<std::string>& added);

// True when the rule could be stored: a stored rule never holds a line break.
bool storableRule(std::string_view rule);

}  // namespace brindlemark
