#pragma once

#include <iosfwd>

#include "core/CRectL.h"
#include "plat/gfx/Geometry.h"

namespace Dravon {

// A region of whole pixels: for now one rectangle or nothing, which is all
// that image ports and their clips need. Every empty rectangle is the one
// empty region.
class CRegion {
public:
    CRegion() = default;
    CRegion(CRectL const& rect);
    CRegion& operator=(CRectL const& rect);

    bool IsEmpty() const { return mRect.IsEmpty(); }
    // (0, 0, 0, 0) for the empty region.
    void GetBounds(CRectL& bounds) const { bounds = mRect; }
    CRectL GetBounds() const { return mRect; }
    bool Equals(CRegion const& other) const { return mRect == other.mRect; }

    void Offset(int dx, int dy);

    // Writes the first `limit` boxes as platform rectangles and answers how
    // many boxes there are, which may be more than were written.
    int GetCGRects(plat::gfx::Rect* rects, int limit) const;

    // result = a intersected with b; whether it is not empty. The result may
    // be either operand.
    static bool IntersectF(CRegion const& a, CRegion const& b, CRegion& result);

private:
    CRectL mRect;
};

void PrintTo(CRegion const& region, std::ostream* out);

} // namespace Dravon
