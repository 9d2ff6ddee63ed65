/*
 * Converts the variant held by a RegistryValue into the text, integer or bytes that a write needs,
 * and raises errors::overflow or errors::typeMismatch when it cannot. It also renders a value as
 * readable text for test output through describe and PrintTo.
 */
#include "registry/RegistryValue.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "core/AppError.h"

namespace brindlemark {

std::string RegistryValue::toString() const
{
    if (const auto* text = std::get_if<std::string>(&value_))
        return *text;
    if (const auto* number = std::get_if<std::int32_t>(&value_))
        return std::to_string(*number);
    // Each byte becomes one char, so a NUL byte stays inside the string.
    if (const auto* bytes = std::get_if<Bytes>(&value_))
        return std::string(bytes->begin(), bytes->end());
    return {};
}

std::int32_t RegistryValue::toInteger() const
{
    if (const auto* number = std::get_if<std::int32_t>(&value_))
        return *number;
    if (isEmpty())
        return 0;
    if (const auto* text = std::get_if<std::string>(&value_)) {
        // Only spaces are trimmed, and an all-space string leaves first at npos and falls through
        // to typeMismatch.
        const auto first = text->find_first_not_of(' ');
        const auto last = text->find_last_not_of(' ');
        if (first != std::string::npos) {
            const char* begin = text->data() + first;
            const char* end = text->data() + last + 1;
            // from_chars does not accept a leading '+', so it is skipped here; "  +42 " gives 42.
            if (*begin == '+')
                ++begin;
            std::int64_t wide = 0;
            const auto [ptr, ec] = std::from_chars(begin, end, wide);
            if (ec == std::errc::result_out_of_range)
                throw errors::overflow();
            // ptr must reach end, so "12abc" is a type mismatch. "3000000000" parses into the
            // 64-bit value but throws overflow at the range check.
            if (ec == std::errc() && ptr == end) {
                if (wide > INT32_MAX || wide < INT32_MIN)
                    throw errors::overflow();
                return static_cast<std::int32_t>(wide);
            }
        }
        throw errors::typeMismatch(*text);
    }
    throw errors::typeMismatch("a byte array");
}

RegistryValue::Bytes RegistryValue::toBytes() const
{
    if (const auto* bytes = std::get_if<Bytes>(&value_))
        return *bytes;
    if (const auto* text = std::get_if<std::string>(&value_))
        return Bytes(text->begin(), text->end());
    // Only an integer or empty value gets here, and an integer is named in the error by its
    // decimal text.
    throw errors::typeMismatch(isEmpty() ? "an empty value" : std::to_string(std::get<std::int32_t>(value_)));
}

std::string describe(const RegistryValue& value)
{
    if (value.isEmpty())
        return "Empty";
    if (value.isInteger())
        return "Long " + value.toString();
    if (value.isString()) {
        std::string out = "String \"";
        for (char c : value.toString())
            out += c == '\0' ? std::string("\\0") : std::string(1, c);
        return out + "\"";
    }
    std::string out = "Bytes {";
    for (std::uint8_t b : value.toBytes()) {
        char hex[4];
        // Each byte is written as a space and two uppercase hex digits, so {1, 255} gives "Bytes {
        // 01 FF }". hex holds those three characters plus the terminator.
        std::snprintf(hex, sizeof hex, " %02X", b);
        out += hex;
    }
    return out + " }";
}

void PrintTo(const RegistryValue& value, std::ostream* os)
{
    *os << describe(value);
}

}  // namespace brindlemark
