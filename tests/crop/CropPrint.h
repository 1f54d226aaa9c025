#pragma once

#include "crop/IRect32.h"
#include "crop/RotatedFRectangle.h"

#include <ostream>

// Field-for-field comparison and printing of the analysis's value types, for
// readable failures. (GeomIRect32Equal is the analysis's own equality, under
// which every empty rectangle is equal.)
namespace CropPhotos {

inline bool operator==(IRect32 const& a, IRect32 const& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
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
