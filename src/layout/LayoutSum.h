#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Dravon {

// Layout and size arithmetic saturates, and never reaches the value that
// marks a layout size as undefined (0x80000000).
inline int LayoutSum(std::int64_t a, std::int64_t b)
{
    return static_cast<int>(std::clamp<std::int64_t>(a + b, std::int64_t(INT_MIN) + 1, INT_MAX));
}

// A size and what lies on both sides of it (an interior and its two bands).
inline int LayoutSum(std::int64_t a, std::int64_t b, std::int64_t c) { return LayoutSum(LayoutSum(a, b), c); }

} // namespace Dravon
