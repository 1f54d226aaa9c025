#pragma once

#include <cstdint>

#include "core/CPointD.h"
#include "core/CPointL.h"
#include "core/CRectD.h"
#include "core/CRectL.h"
#include "core/CoordinateCast.h"
#include "graphics/CRegion.h"

// Moving between a port's coordinate spaces: points, rectangles (whole,
// size kept) and regions moved by an offset taken once (sign 1) or negated
// (sign -1). Integer coordinates stop at the ends of their range; doubles
// take the offset as doubles.
namespace Dravon::port_offsets {

inline int Moved(int value, int by, int sign)
{
    return SaturateToInt32(std::int64_t(value) + sign * std::int64_t(by));
}

inline void Move(CPointL& point, CPointL const& by, int sign)
{
    point = CPointL(Moved(point.x, by.x, sign), Moved(point.y, by.y, sign));
}

inline void Move(CPointD& point, CPointL const& by, int sign)
{
    point = CPointD(point.x + sign * double(by.x), point.y + sign * double(by.y));
}

inline void Move(CRectL& rect, CPointL const& by, int sign)
{
    rect = CRectL(Moved(rect.left, by.x, sign), Moved(rect.top, by.y, sign), Moved(rect.right, by.x, sign),
                  Moved(rect.bottom, by.y, sign));
}

inline void Move(CRectD& rect, CPointL const& by, int sign)
{
    double const dx = sign * double(by.x), dy = sign * double(by.y);
    rect = CRectD(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

inline void Move(CRegion& region, CPointL const& by, int sign)
{
    region.Offset(Moved(0, by.x, sign), Moved(0, by.y, sign));
}

} // namespace Dravon::port_offsets
