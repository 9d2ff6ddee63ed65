/*
 * Keeps a category's row UIDs as one stored value. The plain form is the UIDs joined by ';'. When
 * any UID holds ';' or a control character, the value instead starts with ';' and each UID in it
 * is percent-encoded. uidsInStep checks a value against the row count and requires UIDs that are
 * not empty and all different. uidsOf reads whatever UIDs a value names without those checks.
 * joinUids chooses the form, and freshUid builds random UUIDs from a UidRandom source, which
 * systemUidRandom backs with std::random_device.
 */
#include "core/TaskUids.h"

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_set>

#include "core/PercentEncoding.h"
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

namespace {

bool needsEncoding(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Besides ';', bytes below 0x20 and 0x7F are encoded; bytes above 0x7F stay as they are.
    return c == UidSeparator || byte < 0x20 || byte == 0x7F;
}

bool encoded(std::string_view value)
{
    return !value.empty() && value.front() == UidSeparator;
}

// The pieces of a value, each still in its stored form.
std::vector<std::string_view> piecesOf(std::string_view value)
{
    if (encoded(value))
        value.remove_prefix(1);
    return splitViews(value, std::string_view(&UidSeparator, 1));
}

}  // namespace

std::optional<std::vector<std::string>> uidsInStep(std::string_view value, std::size_t rowCount)
{
    if (value.empty() || rowCount == 0)
        return value.empty() && rowCount == 0 ? std::optional(std::vector<std::string>()) : std::nullopt;
    // A quick refusal before any copy: a value for another number of rows
    // has another number of separators.
    const auto separators = static_cast<std::size_t>(std::count(value.begin(), value.end(), UidSeparator));
    // In the plain form, n UIDs have n-1 separators. In the encoded form they have n, counting the
    // leading marker: "a;b" has one separator and ";a;b" has two.
    if (separators != rowCount - (encoded(value) ? 0 : 1))
        return std::nullopt;
    std::vector<std::string> uids;
    uids.reserve(rowCount);
    for (const std::string_view piece : piecesOf(value)) {
        if (!encoded(value)) {
            uids.emplace_back(piece);
        } else if (auto uid = percentDecoded(piece)) {
            uids.push_back(std::move(*uid));
        } else {
            // A piece that does not decode makes the whole value out of step.
            return std::nullopt;
        }
    }
    // The count can still differ here. The value ";" passes the separator check for one row but
    // leaves no piece after its marker.
    if (uids.size() != rowCount)
        return std::nullopt;
    // Hashed rather than sorted: a full category is read in a few
    // milliseconds less.
    std::unordered_set<std::string_view> seen;
    seen.reserve(uids.size());
    for (const std::string& uid : uids)
        if (uid.empty() || !seen.insert(uid).second)
            return std::nullopt;
    return uids;
}

std::string joinUids(const std::vector<std::string>& uids)
{
    const bool plain = std::none_of(uids.begin(), uids.end(),
        [](const std::string& uid) { return std::any_of(uid.begin(), uid.end(), needsEncoding); });
    // The plain form is used whenever possible, so values without special characters keep their
    // plain form.
    if (plain)
        return joinAll(uids, std::string_view(&UidSeparator, 1));
    std::string value;
    for (const std::string& uid : uids) {
        value += UidSeparator;
        value += percentEncoded(uid, [](std::string_view text, std::size_t i) { return needsEncoding(text[i]); });
    }
    return value;
}

std::vector<std::string> uidsOf(std::string_view value)
{
    std::vector<std::string> uids;
    if (value.empty())
        return uids;
    for (const std::string_view piece : piecesOf(value)) {
        // Unlike uidsInStep, an undecodable or empty piece is skipped rather than refusing the
        // whole value, and repeated UIDs are kept.
        std::optional<std::string> uid = encoded(value) ? percentDecoded(piece) : std::optional(std::string(piece));
        if (uid && !uid->empty())
            uids.push_back(std::move(*uid));
    }
    return uids;
}

UidRandom systemUidRandom()
{
    // One device for the program's run; each draw asks it afresh, so no
    // two runs, and no two machines, share a sequence of UIDs.
    auto device = std::make_shared<std::random_device>();
    // Every copy of the returned function shares the same device.
    return [device] {
        // A default-constructed distribution covers the whole 64-bit range.
        std::uniform_int_distribution<std::uint64_t> all;
        return all(*device);
    };
}

std::string freshUid(const UidRandom& random)
{
    std::uint64_t high = random();
    std::uint64_t low = random();
    // Bits 12 to 15 of the high draw become 0100. They are read out as the first digit of the
    // third group, which is therefore always 4.
    high = (high & ~0xF000ULL) | 0x4000ULL;                        // version 4
    // The top two bits of the low draw become 10, so the first digit of the fourth group is 8, 9,
    // a or b.
    low = (low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 10xx
    static constexpr char Digits[] = "0123456789abcdef";
    std::string uid;
    uid.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            uid += '-';
        const std::uint64_t half = i < 16 ? high : low;
        // Digits are read most significant first. i from 0 to 15 reads high from bits 60 to 63
        // down to bits 0 to 3, then i from 16 to 31 reads low the same way, giving 32 hex digits
        // around 4 dashes.
        uid += Digits[(half >> (4 * (15 - i % 16))) & 0xF];
    }
    return uid;
}

}  // namespace brindlemark
