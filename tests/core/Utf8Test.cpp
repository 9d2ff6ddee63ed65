/*
 * Checks isValidUtf8 against a table of named byte strings marked valid or not. The table covers
 * well-formed text, including the smallest and largest code point of each sequence length and the
 * neighbours of the surrogate range. It also covers overlong forms, surrogates, code points above
 * U+10FFFF, bad lead and continuation bytes, and sequences cut short at the end or before another
 * byte.
 */
#include <gtest/gtest.h>
#include <string>

#include "core/Utf8.h"

using brindlemark::isValidUtf8;

TEST(Utf8, WellFormedTextPassesAndEveryKindOfMalformedSequenceFails)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with controls", std::string("Work;Home\r\n\t\0end", 16), true},
        {"two-byte letters", "Grüße", true},
        {"three-byte letters", "日本語", true},
        {"four-byte emoji", "\xF0\x9F\x98\x80", true},
        {"smallest two-byte", "\xC2\x80", true},
        {"smallest three-byte", "\xE0\xA0\x80", true},
        {"smallest four-byte", "\xF0\x90\x80\x80", true},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"first after the surrogates", "\xEE\x80\x80", true},
        {"U+FFFF", "\xEF\xBF\xBF", true},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},

        {"overlong slash, two bytes", "\xC0\xAF", false},
        {"overlong NUL", "\xC0\x80", false},
        {"overlong, C1 lead", "\xC1\xBF", false},
        {"overlong, three bytes", "\xE0\x9F\xBF", false},
        {"overlong, four bytes", "\xF0\x8F\xBF\xBF", false},
        {"high surrogate", "\xED\xA0\x80", false},
        {"low surrogate", "\xED\xBF\xBF", false},
        {"surrogate pair as CESU-8", "\xED\xA0\xBD\xED\xB8\x80", false},
        {"U+110000", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"lead FF", "\xFF", false},
        {"lone continuation", "a\x80z", false},
        {"two-byte cut short at the end", "ab\xC3", false},
        {"three-byte cut short at the end", "\xE6\x97", false},
        {"four-byte cut short at the end", "\xF0\x9F\x98", false},
        {"cut short before ASCII", "\xE6\x97" "a", false},
        {"cut short before another lead", "\xC3\xC3\xBC", false},
        {"bad third byte", "\xE6\x97\x41", false},
        {"bad fourth byte", "\xF0\x9F\x98\xC0", false},
        {"malformed after good text", "Grüße \xC3\x28", false},
    };
    // The case name goes into each failure message, since one loop checks the whole table.
    for (const Case& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}
