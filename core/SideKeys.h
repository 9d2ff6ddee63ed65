#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brindlemark {

// A category's list can have values kept beside it under its own key and a
// suffix ("<CategoryKey> UIDs", "<CategoryKey> Repeats").
inline std::string sideKey(std::string_view categoryKey, std::string_view suffix)
{
    std::string key(categoryKey);
    key += suffix;
    return key;
}

// The category key a side key with `suffix` belongs to, or nothing for any
// other key.
inline std::optional<std::string> categoryKeyOfSideKey(std::string_view key, std::string_view suffix)
{
    if (key.size() <= suffix.size() || !key.ends_with(suffix))
        return std::nullopt;
    return std::string(key.substr(0, key.size() - suffix.size()));
}

}  // namespace brindlemark
