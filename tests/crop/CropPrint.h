#pragma once

#include "crop/IRect32.h"
#include "crop/RotatedFRectangle.h"

#include <algorithm>
#include <cmath>
#include <ostream>

// Field-for-field comparison and printing of the analysis's value types, for
// readable failures. (GeomIRect32Equal is the analysis's own equality, under
// which every empty rectangle is equal.)
namespace CropPhotos {

inline bool operator==(IRect32 const& a, IRect32 const& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline bool operator==(FPoint const& a, FPoint const& b) { return a.x == b.x && a.y == b.y; }

inline void PrintTo(FPoint const& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline bool operator==(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    return a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p1.x == b.p1.x && a.p1.y == b.p1.y && a.p2.x == b.p2.x
        && a.p2.y == b.p2.y && a.p3.x == b.p3.x && a.p3.y == b.p3.y;
}

// The largest distance in x or y between a corner of a and the same corner
// of b.
inline double CornerError(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    FPoint const pa[4] = {a.p0, a.p1, a.p2, a.p3};
    FPoint const pb[4] = {b.p0, b.p1, b.p2, b.p3};
    double worst = 0.0;
    for (int i = 0; i < 4; ++i)
        worst = std::max({worst, std::fabs(pa[i].x - pb[i].x), std::fabs(pa[i].y - pb[i].y)});
    return worst;
}

// Whether every corner of a lies within `tolerance` of b's in x and y.
inline bool SameCorners(RotatedFRectangle const& a, RotatedFRectangle const& b, double tolerance = 0.0)
{
    return CornerError(a, b) <= tolerance;
}

inline void PrintTo(IRect32 const& r, std::ostream* os)
{
    *os << "{top " << r.top << ", left " << r.left << ", bottom " << r.bottom << ", right " << r.right << "}";
}

inline void PrintTo(RotatedFRectangle const& r, std::ostream* os)
{
    *os << "[(" << r.p0.x << ", " << r.p0.y << ") (" << r.p1.x << ", " << r.p1.y << ") (" << r.p2.x << ", " << r.p2.y
        << ") (" << r.p3.x << ", " << r.p3.y << ")]";
}

} // namespace CropPhotos
