/*
 * Measures, combines and converts integer rectangles whose right and bottom are exclusive. Lengths
 * go through Extent in 64 bits and are narrowed afterwards, while union and equality test for
 * emptiness before they look at any field. The functions share no state, and those that combine
 * two rectangles compute from the inputs before they write the result.
 */
#include "crop/IRect32.h"

#include "crop/CropNumeric.h"
#include "host/HostInterface.h"

#include <algorithm>
#include <cstddef>

namespace CropPhotos {

// The two conversions at the end fill their results by position, so a host rectangle with another
// field order would swap sides silently. These checks stop the build instead.
static_assert(sizeof(IRect32) == sizeof(VRect));
static_assert(offsetof(IRect32, top) == offsetof(VRect, top));
static_assert(offsetof(IRect32, left) == offsetof(VRect, left));
static_assert(offsetof(IRect32, bottom) == offsetof(VRect, bottom));
static_assert(offsetof(IRect32, right) == offsetof(VRect, right));

namespace {

// A side's length in 64 bits, 0 when negative: a rectangle may span more
// than INT32_MAX.
std::int64_t Extent(std::int32_t from, std::int32_t to) { return std::max<std::int64_t>(0, std::int64_t(to) - from); }

} // namespace

void GeomSetIRect32(IRect32& r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    r.top = top;
    r.left = left;
    r.bottom = bottom;
    r.right = right;
}

void GeomSetIRect32Empty(IRect32& r) { r = IRect32 {0, 0, 0, 0}; }

bool GeomIRect32Empty(IRect32 const& r) { return r.left >= r.right || r.top >= r.bottom; }

// A rectangle from -2000000000 to 2000000000 is 4000000000 wide and is reported as 2147483647.
std::int32_t GeomIRect32Width(IRect32 const& r) { return detail::Saturated(Extent(r.left, r.right)); }

std::int32_t GeomIRect32Height(IRect32 const& r) { return detail::Saturated(Extent(r.top, r.bottom)); }

void GeomIRect32Dimensions(IRect32 const& r, std::int32_t& width, std::int32_t& height)
{
    width = GeomIRect32Width(r);
    height = GeomIRect32Height(r);
}

double GeomIRect32Area(IRect32 const& r)
{
    // Uses the 64-bit extents, not the saturated width and height, and multiplies as doubles
    // because the product can exceed a signed 64-bit integer.
    return double(Extent(r.left, r.right)) * double(Extent(r.top, r.bottom));
}

void GeomUnpackIRect32LTRB(IRect32 const& r, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                           std::int32_t& bottom)
{
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
}

void GeomUnpackIRect32LTWH(IRect32 const& r, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                           std::int32_t& height)
{
    left = r.left;
    top = r.top;
    width = GeomIRect32Width(r);
    height = GeomIRect32Height(r);
}

bool GeomOverlapRects(IRect32 const& a, IRect32 const& b, IRect32& out)
{
    // Built apart from out, because out may be a or b and storing one side early would change the
    // inputs of the next.
    IRect32 const overlap {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                           std::min(a.right, b.right)};
    out = overlap;
    return out.bottom > out.top && out.right > out.left;
}

void GeomUnionRects(IRect32 const& a, IRect32 const& b, IRect32& out)
{
    // Stray fields of an empty rectangle must not stretch the result: an empty one at 5 joined
    // with 100 to 110 would otherwise reach back to 5.
    bool const aEmpty = GeomIRect32Empty(a);
    bool const bEmpty = GeomIRect32Empty(b);
    if (aEmpty && bEmpty) {
        GeomSetIRect32Empty(out);
    } else if (aEmpty) {
        out = b;
    } else if (bEmpty) {
        out = a;
    } else {
        IRect32 const both {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                            std::max(a.right, b.right)};
        out = both;
    }
}

bool GeomIRect32Equal(IRect32 const& a, IRect32 const& b)
{
    bool const aEmpty = GeomIRect32Empty(a);
    bool const bEmpty = GeomIRect32Empty(b);
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

void GeomDiffRects(IRect32 const& outer, IRect32 const& inner, IRect32 out[8])
{
    // Each cell spans two neighbouring cuts on both axes. With outer 0 to 100 and inner 20 to 60
    // on both axes, out[1] has top 0, left 20, bottom 20, right 60. Copying the cuts first also
    // lets out overlap the inputs. If inner sticks out above outer, the top row's cells come out
    // empty and the middle row starts outside outer.
    std::int32_t const rows[4] = {outer.top, inner.top, inner.bottom, outer.bottom};
    std::int32_t const columns[4] = {outer.left, inner.left, inner.right, outer.right};
    int cell = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The skipped cell does not advance the output index, so the right-hand neighbour
            // lands in slot 4.
            if (row == 1 && column == 1)
                continue;
            out[cell++] = IRect32 {rows[row], columns[column], rows[row + 1], columns[column + 1]};
        }
    }
}

VRect IRect32ToVRect(IRect32 const& r) { return VRect {r.top, r.left, r.bottom, r.right}; }

IRect32 VRectToIRect32(VRect const& v) { return IRect32 {v.top, v.left, v.bottom, v.right}; }

} // namespace CropPhotos
