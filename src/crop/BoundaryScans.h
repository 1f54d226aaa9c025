#pragma once

#include <cstdint>

namespace CropPhotos {

struct Curve;

// The boundary of a component, one side at a time. Each scan walks the
// lines of the window x0 <= x < x1, y0 <= y < y1 (image coordinates) from
// the window's edge inwards, looking only at the component's own samples
// (non-zero in the fill plane). It keeps the mask value of the last such
// sample (0 before the first) and stops at the first one whose mask value
// is strictly smaller: the mask has stopped rising there, and the point one
// step back towards the edge (which may lie outside the component) is
// appended to the curves. A line on which the mask never falls adds
// nothing.
//
//   left    rows y0 .. y1-1,    x0 -> x1-1,  records (x-1, y)
//   bottom  columns x0 .. x1-1, y1-1 -> y0,  records (x, y+1)
//   right   rows y1-1 .. y0,    x1-1 -> x0,  records (x+1, y)
//   top     columns x1-1 .. x0, y0 -> y1-1,  records (x, y-1)
//
// In the order left, bottom, right, top the four walk the boundary once
// round. Both planes are 8-bit and point at the sample of (x0, y0), with
// their own row strides. Points go in at index xs->count of both curves,
// which then both hold the new count; the caller provides the room (one
// point per line at most).
void FindLeftBoundaryBn(unsigned char const* mask, int x0, int y0, int x1, int y1, unsigned char const* fill,
                        int maskStride, int fillStride, Curve* xs, Curve* ys);
void FindBottomBoundaryBn(unsigned char const* mask, int x0, int y0, int x1, int y1, unsigned char const* fill,
                          int maskStride, int fillStride, Curve* xs, Curve* ys);
void FindRightBoundaryBn(unsigned char const* mask, int x0, int y0, int x1, int y1, unsigned char const* fill,
                         int maskStride, int fillStride, Curve* xs, Curve* ys);
void FindTopBoundaryBn(unsigned char const* mask, int x0, int y0, int x1, int y1, unsigned char const* fill,
                       int maskStride, int fillStride, Curve* xs, Curve* ys);

} // namespace CropPhotos
