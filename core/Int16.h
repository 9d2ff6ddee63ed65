#pragma once

#include <cstdint>

#include "core/AppError.h"

namespace brindlemark {

// Categories, ids and rows are counted in 16-bit signed integers.
// Going past the range is an error the trapped procedures report, never a
// silent wrap-around.
class Int16 {
public:
    static constexpr int Max = 32767;
    static constexpr int Min = -32768;

    constexpr Int16() = default;
    constexpr explicit Int16(int value) : value_(checked(value)) {}

    constexpr int value() const { return value_; }
    constexpr operator int() const { return value_; }  // NOLINT: counters take part in plain arithmetic

    // Adds one; on overflow the value is left unchanged and the error raised.
    Int16& increment()
    {
        value_ = checked(value_ + 1);
        return *this;
    }

    static constexpr int checked(int value)
    {
        if (value > Max || value < Min)
            throw errors::overflow();
        return value;
    }

private:
    std::int16_t value_ = 0;
};

}  // namespace brindlemark
