#pragma once

#include <iosfwd>

#include "core/Forward.h"

// Band-structured regions: a set of integer points of the plane held as a
// list of rectangles ("boxes") in one canonical form, with free functions
// that create regions, combine them, move, shrink and grow them, test points
// and rectangles against them and convert polygons into them. The library
// knows nothing of pixels or scale (the region handle, Dravon::CRegion, keeps
// hundredths of a pixel in it); all functions take and return raw records,
// and the caller owns every record it creates.
//
// The banded form. Boxes are sorted by y1, then x1. A band is the run of
// boxes with one y1; they share their y2 too, and bands never overlap
// vertically. Inside a band boxes neither overlap nor touch. Two bands that
// touch vertically never hold the same x-spans: such bands are merged
// (coalesced). A region
//
//      ┌────┐
//      │    │          band 1: (0, 4, 0, 2)
//      │    └────┐     band 2: (0, 8, 2, 3)
//      └──┐      │     band 3: (3, 8, 3, 5)
//         │      │
//         └──────┘
//
// has one box per band here; a band with a hole holds two boxes side by side.
// Every set operation, shrinking and offsetting produce this form, so two
// regions covering the same points have identical box lists and equality is
// a comparison of lists. Polygons are banded but not coalesced.
//
// Coordinates saturate: a box pushed past the 32-bit range is cut at its
// limit (and disappears when nothing of it is left), so no arithmetic here
// overflows. When a box array cannot grow in the middle of an operation the
// operation throws Dravon::CSystemError (-108) and leaves its destination as
// it was.

// A box covers x1 <= x < x2 and y1 <= y < y2.
struct BRVRegionBox {
    int x1;
    int x2;
    int y1;
    int y2;

    friend bool operator==(BRVRegionBox const&, BRVRegionBox const&) = default;
};

// "(x1, x2, y1, y2)".
void PrintTo(BRVRegionBox const& box, std::ostream* out);

// The rectangle form at the edges of the library: the box
// (x, x + width, y, y + height).
struct BRVRegionRect {
    int x;
    int y;
    unsigned int width;
    unsigned int height;

    friend bool operator==(BRVRegionRect const&, BRVRegionRect const&) = default;
};

// "(x, y, width, height)".
void PrintTo(BRVRegionRect const& rect, std::ostream* out);

struct BRVRegion {
    int capacity;       // boxes the array holds; at least 1
    int count;          // boxes in use; 0 is the empty region
    BRVRegionBox* boxes; // owned by the record
    BRVRegionBox bounds; // the smallest box around all boxes; zero once an operation empties the region
};

// A new empty region (capacity 1), or null when memory runs out.
BRVRegion* BRVCreateRegion();
// Frees the record and its boxes; answers 1.
int BRVDestroyRegion(BRVRegion* region);

// Writes the bounds as a rectangle; answers 1.
int BRVClipBox(BRVRegion const* region, BRVRegionRect* rect);
// 1 when the region has no box.
int BRVEmptyRegion(BRVRegion const* region);
// 1 when both are empty, or both have the same bounds and boxes in order.
int BRVEqualRegion(BRVRegion const* a, BRVRegion const* b);
// 1 when some box covers the point.
int BRVPointInRegion(BRVRegion const* region, int x, int y);
// 0 when the rectangle misses the region, 1 when the region covers all of
// it, 2 when it covers part of it.
int BRVRectInRegion(BRVRegion const* region, int x, int y, unsigned int width, unsigned int height);

// Moves every box and the bounds; answers 1.
int BRVOffsetRegion(BRVRegion* region, int dx, int dy);
// Moves every left and right edge inwards by dx and every top and bottom
// edge by dy; negative amounts grow the region outwards, and what comes to
// touch merges. Boxes narrower than twice the amount vanish. Answers 0.
int BRVShrinkRegion(BRVRegion* region, int dx, int dy);

// In the set operations the destination may be either source or both.
//
// dst = src united with the rectangle; answers 1, or 0 without touching dst
// when the rectangle's width or height is 0.
int BRVUnionRectWithRegion(BRVRegionRect const* rect, BRVRegion const* src, BRVRegion* dst);
// dst = a united with b; answers 1.
int BRVUnionRegion(BRVRegion const* a, BRVRegion const* b, BRVRegion* dst);
// dst = the points in both; answers 1.
int BRVIntersectRegion(BRVRegion const* a, BRVRegion const* b, BRVRegion* dst);
// dst = the points of m not in s; answers 1.
int BRVSubtractRegion(BRVRegion const* m, BRVRegion const* s, BRVRegion* dst);
// dst = the points in exactly one of a and b; answers 0.
int BRVXorRegion(BRVRegion const* a, BRVRegion const* b, BRVRegion* dst);

// Calls fn(pointer to box, data) for each box in order until a call answers
// 0. The pointer is to a copy of the box, valid only during the call.
// Answers 1.
template <class Callback>
int BRVRegionIterateRects(BRVRegion const* region, Callback fn, void* data)
{
    for (int i = 0; i < region->count; ++i) {
        BRVRegionBox box = region->boxes[i];
        if (!fn(&box, data))
            break;
    }
    return 1;
}

// The fill rules of BRVPolygonRegion.
enum : int {
    kBRVEvenOddRule = 1,
    kBRVWindingRule = 2, // every value but 1 fills by the non-zero winding rule
};

// A new region covering the inside of the closed polygon through count
// points (the last joins the first), or null when memory runs out.
BRVRegion* BRVPolygonRegion(Dravon::CPointL const* points, int count, int rule);

// Beyond the set above, for the region handle and for tests.
//
// dst = a copy of src (dst's array never shrinks on a copy); answers 1.
int BRVCopyRegion(BRVRegion const* src, BRVRegion* dst);
// Appends a box, doubling the array when it is full. The caller keeps the
// boxes in band order and calls BRVNormalizeRegion when done.
void BRVAppendBox(BRVRegion* region, BRVRegionBox const& box);
// Brings boxes that are in band order (bands sorted and apart, boxes sorted
// by x inside a band) into the banded form: empty boxes are dropped, boxes
// that touch or overlap in a band join, bands that touch with the same spans
// coalesce, and the bounds are set. Needs no memory.
void BRVNormalizeRegion(BRVRegion* region);
// Null when the region is in the banded form (coalesced as well when asked),
// with tight bounds and a sound array; otherwise which rule it breaks.
char const* BRVCheckInvariants(BRVRegion const* region, bool coalesced = true);
