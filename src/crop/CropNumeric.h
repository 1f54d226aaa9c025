#pragma once

#include "crop/IRect32.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// Integer helpers the analysis shares. Its coordinates are int32, but sums
// and products of them are formed in 64 bits and brought back saturated, so
// that no coordinate near the ends of the range overflows.
namespace CropPhotos::detail {

// The analysis converts degrees with these constants, not with pi / 180.
constexpr double kRadiansPerDegree = 0.017453293;
constexpr double kDegreesPerRadian = 57.29577951;

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// ceil(a / b) as the analysis counts: the quotient, plus 1 when the remainder
// is positive (so a non-positive a gives 0 or less). b must be positive.
constexpr std::int64_t CeilQuotient(std::int64_t a, std::int64_t b)
{
    return a / b + (a % b > 0 ? 1 : 0);
}

constexpr std::int32_t Saturated(std::int64_t value)
{
    return value < kInt32Min ? std::int32_t(kInt32Min)
        : value > kInt32Max  ? std::int32_t(kInt32Max)
                             : std::int32_t(value);
}

// A finite double as an int32, saturated at the type's ends. Non-finite
// values have no integer: callers test std::isfinite first.
inline std::int32_t SaturatedFromDouble(double value)
{
    if (value <= double(kInt32Min))
        return std::int32_t(kInt32Min);
    if (value >= double(kInt32Max))
        return std::int32_t(kInt32Max);
    return std::int32_t(value);
}

// The integer rectangle that covers the points: left floor(min x), top
// floor(min y), right ceil(max x) + 1, bottom ceil(max y) + 1, saturated.
// False, leaving box alone, when a coordinate is not finite.
template <class Point, std::size_t N>
bool CoveringRect(Point const (&points)[N], IRect32& box)
{
    for (Point const& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (Point const& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    GeomSetIRect32(box, SaturatedFromDouble(std::floor(minX)), SaturatedFromDouble(std::floor(minY)),
                   SaturatedFromDouble(std::ceil(maxX) + 1.0), SaturatedFromDouble(std::ceil(maxY) + 1.0));
    return true;
}

} // namespace CropPhotos::detail
