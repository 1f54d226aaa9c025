#pragma once

#include <cstdint>

struct VRect;

namespace CropPhotos {

// An integer rectangle: top, left, bottom, right, bottom and right exclusive,
// laid out as the host's VRect. It is empty when left >= right or
// top >= bottom; an empty rectangle's fields say nothing.
struct IRect32 {
    std::int32_t top;
    std::int32_t left;
    std::int32_t bottom;
    std::int32_t right;
};

// The arguments come in left, top, right, bottom order.
void GeomSetIRect32(IRect32& r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
void GeomSetIRect32Empty(IRect32& r);
bool GeomIRect32Empty(IRect32 const& r);
// right - left and bottom - top, 0 when negative (and at most INT32_MAX).
std::int32_t GeomIRect32Width(IRect32 const& r);
std::int32_t GeomIRect32Height(IRect32 const& r);
void GeomIRect32Dimensions(IRect32 const& r, std::int32_t& width, std::int32_t& height);
// Width times height; 0.0 when either is not positive.
double GeomIRect32Area(IRect32 const& r);
void GeomUnpackIRect32LTRB(IRect32 const& r, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                           std::int32_t& bottom);
// Left and top, then width and height clipped at 0.
void GeomUnpackIRect32LTWH(IRect32 const& r, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                           std::int32_t& height);
// out = the larger top and left and the smaller bottom and right, written
// even when empty; true only when it is not empty. out may be a or b.
bool GeomOverlapRects(IRect32 const& a, IRect32 const& b, IRect32& out);
// An empty rectangle counts as absent: both empty give all zeros, one empty
// gives the other, else the smallest rectangle holding both. out may be a
// or b.
void GeomUnionRects(IRect32 const& a, IRect32 const& b, IRect32& out);
// Two empty rectangles are equal whatever their fields.
bool GeomIRect32Equal(IRect32 const& a, IRect32 const& b);
// The eight cells that inner's edges cut from outer, the middle one left
// out, row by row:
//
//   outer.top   +-------+-------+-------+
//               |  [0]  |  [1]  |  [2]  |
//   inner.top   +-------+-------+-------+
//               |  [3]  | inner |  [4]  |
//   inner.bottom+-------+-------+-------+
//               |  [5]  |  [6]  |  [7]  |
//   outer.bottom+-------+-------+-------+
//         outer.left inner.left inner.right outer.right
//
// Cells are not clipped and may be empty.
void GeomDiffRects(IRect32 const& outer, IRect32 const& inner, IRect32 out[8]);

// Field for field, between the analysis's rectangle and the host's.
VRect IRect32ToVRect(IRect32 const& r);
IRect32 VRectToIRect32(VRect const& v);

} // namespace CropPhotos
