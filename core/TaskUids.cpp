#include "core/TaskUids.h"

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_set>

#include "core/SideKeys.h"
#include "core/StringSplit.h"

namespace brindlemark {

std::string uidsKey(std::string_view categoryKey)
{
    return sideKey(categoryKey, UidsKeySuffix);
}

std::optional<std::string> categoryKeyOfUids(std::string_view key)
{
    return categoryKeyOfSideKey(key, UidsKeySuffix);
}

std::optional<std::vector<std::string>> uidsInStep(std::string_view value, std::size_t rowCount)
{
    if (value.empty() || rowCount == 0)
        return value.empty() && rowCount == 0 ? std::optional(std::vector<std::string>()) : std::nullopt;
    // A quick refusal before any copy: a value for another number of rows
    // has another number of separators.
    if (static_cast<std::size_t>(std::count(value.begin(), value.end(), UidSeparator)) != rowCount - 1)
        return std::nullopt;
    const std::vector<std::string_view> views = splitViews(value, std::string_view(&UidSeparator, 1));
    // Hashed rather than sorted: a full category is read in a few
    // milliseconds less.
    std::unordered_set<std::string_view> seen;
    seen.reserve(views.size());
    for (const std::string_view uid : views)
        if (uid.empty() || !seen.insert(uid).second)
            return std::nullopt;
    return std::vector<std::string>(views.begin(), views.end());
}

std::string joinUids(const std::vector<std::string>& uids)
{
    return joinAll(uids, std::string_view(&UidSeparator, 1));
}

UidRandom systemUidRandom()
{
    // One device for the program's run; each draw asks it afresh, so no
    // two runs, and no two machines, share a sequence of UIDs.
    auto device = std::make_shared<std::random_device>();
    return [device] {
        std::uniform_int_distribution<std::uint64_t> all;
        return all(*device);
    };
}

std::string freshUid(const UidRandom& random)
{
    std::uint64_t high = random();
    std::uint64_t low = random();
    high = (high & ~0xF000ULL) | 0x4000ULL;                        // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 10xx
    static constexpr char Digits[] = "0123456789abcdef";
    std::string uid;
    uid.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            uid += '-';
        const std::uint64_t half = i < 16 ? high : low;
        uid += Digits[(half >> (4 * (15 - i % 16))) & 0xF];
    }
    return uid;
}

}  // namespace brindlemark
