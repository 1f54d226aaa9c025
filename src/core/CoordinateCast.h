#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

// How one coordinate width becomes another. Integers never round: a float
// truncates toward zero, and a 16-bit coordinate keeps the low 16 bits of the
// 32-bit value. Out-of-range floats saturate at the 32-bit limits and NaN
// gives 0, so no conversion is undefined.
namespace Dravon {

constexpr int TruncToInt32(double value)
{
    if (value != value)
        return 0;
    if (!(value > -2147483649.0))
        return std::numeric_limits<int>::min();
    if (!(value < 2147483648.0))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

constexpr int SaturateToInt32(std::int64_t value)
{
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

template <class To, class From>
constexpr To CoordinateCast(From value)
{
    if constexpr (std::same_as<To, From> || std::floating_point<To>)
        return static_cast<To>(value);
    else if constexpr (std::floating_point<From>)
        return static_cast<To>(TruncToInt32(value));
    else
        // Integer to integer: sign extension upwards, the low bits downwards.
        return static_cast<To>(value);
}

} // namespace Dravon
