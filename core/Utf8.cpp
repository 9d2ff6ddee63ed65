#include "core/Utf8.h"

#include <cstdint>
#include <cstring>

namespace brindlemark {

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Stored lists are mostly ASCII, eight bytes of which are checked
        // at once: a full category is megabytes, read at every listing.
        constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
        std::uint64_t word = 0;
        while (text.size() - i >= sizeof word && (std::memcpy(&word, text.data() + i, sizeof word), !(word & HighBits)))
            i += sizeof word;
        if (i == text.size())
            break;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the length and the range the second byte may
        // take; that range is what rules out overlongs, surrogates and code
        // points past U+10FFFF (Unicode's table of well-formed sequences).
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

}  // namespace brindlemark
