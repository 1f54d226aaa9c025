#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/CRectL.h"

// Moving rectangles whole near the ends of the 32-bit range: an offset too
// large stops where an edge meets the end of the range, so nothing shrinks.
namespace Dravon {

// The part of an offset that moves the span between a and b (either order)
// with neither end leaving the 32-bit range: a larger offset stops where the
// span meets the end of the range, so the span keeps its length.
constexpr std::int64_t KeptOffset(int a, int b, std::int64_t by)
{
    return std::clamp<std::int64_t>(by, std::int64_t(INT_MIN) - std::min(a, b), std::int64_t(INT_MAX) - std::max(a, b));
}

// The rectangle moved whole: each axis's offset stops where an edge would
// leave the 32-bit range, so the rectangle keeps its size.
constexpr CRectL MovedWhole(CRectL const& rect, std::int64_t dx, std::int64_t dy)
{
    dx = KeptOffset(rect.left, rect.right, dx);
    dy = KeptOffset(rect.top, rect.bottom, dy);
    return CRectL(static_cast<int>(rect.left + dx), static_cast<int>(rect.top + dy), static_cast<int>(rect.right + dx),
                  static_cast<int>(rect.bottom + dy));
}

} // namespace Dravon
