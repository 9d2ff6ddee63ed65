#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace brindlemark {

// A value read from or written to the registry: nothing (empty), a string,
// a 32-bit integer or a byte array. Reads say which one they found; writes
// convert to what the value type needs and raise AppError when they cannot.
class RegistryValue {
public:
    using Bytes = std::vector<std::uint8_t>;

    RegistryValue() = default;
    RegistryValue(std::string text) : value_(std::move(text)) {}  // NOLINT: a string is a value
    RegistryValue(const char* text) : value_(std::string(text)) {}  // NOLINT
    RegistryValue(std::int32_t number) : value_(number) {}  // NOLINT
    RegistryValue(Bytes bytes) : value_(std::move(bytes)) {}  // NOLINT

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isInteger() const { return std::holds_alternative<std::int32_t>(value_); }
    bool isBytes() const { return std::holds_alternative<Bytes>(value_); }

    // Conversions for writing. Empty is "" and 0; a byte array is not a
    // number; a string is a number only when it is one decimal integer in range.
    std::string toString() const;
    std::int32_t toInteger() const;
    Bytes toBytes() const;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;

private:
    std::variant<std::monostate, std::string, std::int32_t, Bytes> value_;
};

// Readable failures in tests and reports.
std::string describe(const RegistryValue& value);
void PrintTo(const RegistryValue& value, std::ostream* os);

}  // namespace brindlemark
