/*
 * Pins down the arithmetic of IRect32: building and unpacking, sizes, overlap, union, equality and
 * the eight cells around an inner rectangle. Fields are stored top, left, bottom, right, but the
 * helper LTRB builds the test values in the order left, top, right, bottom. Right and bottom are
 * exclusive, and a rectangle with no width or no height counts as empty whatever its fields hold.
 * Emptiness then decides what union and equality do.
 */
#include <gtest/gtest.h>

#include "crop/IRect32.h"
#include "crop/CropPrint.h"
#include "host/HostInterface.h"

#include <array>
#include <climits>

namespace CropPhotos {
namespace {

IRect32 LTRB(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    IRect32 r;
    GeomSetIRect32(r, left, top, right, bottom);
    return r;
}

TEST(IRect32, SetTakesLeftTopRightBottomAndStoresTopLeftBottomRight)
{
    IRect32 const r = LTRB(1, 2, 3, 4);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_EQ(r.right, 3);
    std::int32_t left, top, right, bottom;
    GeomUnpackIRect32LTRB(r, left, top, right, bottom);
    EXPECT_EQ((std::array {left, top, right, bottom}), (std::array {1, 2, 3, 4}));
    // The four values differ, so two fields swapped on the way to the host's type would show.
    VRect const host = IRect32ToVRect(r);
    EXPECT_EQ((std::array {host.top, host.left, host.bottom, host.right}), (std::array {2, 1, 4, 3}));
    EXPECT_EQ(VRectToIRect32(host), r);
}

TEST(IRect32, MeasuresClipAtZeroAndSpanTheWholeRange)
{
    struct Case {
        char const* name;
        IRect32 r;
        std::int32_t width;
        std::int32_t height;
        double area;
        bool empty;
    } const cases[] = {
        {"ordinary", LTRB(-3, 2, 7, 6), 10, 4, 40.0, false},
        {"right left of left", LTRB(5, 0, 2, 4), 0, 4, 0.0, true},
        {"bottom above top", LTRB(0, 5, 4, 1), 4, 0, 0.0, true},
        {"zero width", LTRB(3, 0, 3, 4), 0, 4, 0.0, true},
        {"all zeros", LTRB(0, 0, 0, 0), 0, 0, 0.0, true},
        // Wider than INT32_MAX: the width saturates, the area stays exact.
        {"whole range", LTRB(INT32_MIN, 0, INT32_MAX, 2), INT32_MAX, 2, 2.0 * 4294967295.0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeomIRect32Width(c.r), c.width);
        EXPECT_EQ(GeomIRect32Height(c.r), c.height);
        EXPECT_EQ(GeomIRect32Area(c.r), c.area);
        EXPECT_EQ(GeomIRect32Empty(c.r), c.empty);
        // Starting at -1 shows that a clipped size of 0 is really written.
        std::int32_t width = -1, height = -1, left = 0, top = 0;
        GeomIRect32Dimensions(c.r, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        GeomUnpackIRect32LTWH(c.r, left, top, width, height);
        EXPECT_EQ(left, c.r.left);
        EXPECT_EQ(top, c.r.top);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(IRect32, OverlapUnionAndEquality)
{
    IRect32 const a = LTRB(0, 0, 10, 10);
    IRect32 const b = LTRB(5, -5, 15, 5);
    IRect32 const far = LTRB(20, 20, 30, 30);
    // Empty because its right side 900 lies left of 1000, though it is 1000 high. Its large fields
    // would stretch a union that did not test for emptiness.
    IRect32 const emptyFar = LTRB(1000, 1000, 900, 2000);
    struct Case {
        char const* name;
        IRect32 a;
        IRect32 b;
        bool overlaps;
        IRect32 overlap;
        IRect32 both;
    } const cases[] = {
        {"crossing", a, b, true, LTRB(5, 0, 10, 5), LTRB(0, -5, 15, 10)},
        {"inside", a, LTRB(2, 3, 4, 5), true, LTRB(2, 3, 4, 5), a},
        // The overlap is written even when it is empty.
        {"apart", a, far, false, LTRB(20, 20, 10, 10), LTRB(0, 0, 30, 30)},
        {"touching edges", a, LTRB(10, 0, 20, 10), false, LTRB(10, 0, 10, 10), LTRB(0, 0, 20, 10)},
        // An empty rectangle, wherever it lies, adds nothing to a union.
        {"empty with large fields", emptyFar, LTRB(0, 0, 5, 5), false, LTRB(1000, 1000, 5, 5), LTRB(0, 0, 5, 5)},
        {"non-empty then empty", b, emptyFar, false, LTRB(1000, 1000, 15, 5), b},
        {"two empty", emptyFar, LTRB(7, 7, 7, 9), false, LTRB(1000, 1000, 7, 9), LTRB(0, 0, 0, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        IRect32 out {-1, -1, -1, -1};
        // The overlap takes the larger left and top and the smaller right and bottom: crossing
        // gives left 5, top 0, right 10, bottom 5. For rectangles apart the same rule gives an
        // inverted result, which is stored while the call returns false.
        EXPECT_EQ(GeomOverlapRects(c.a, c.b, out), c.overlaps);
        EXPECT_EQ(out, c.overlap);
        GeomUnionRects(c.a, c.b, out);
        EXPECT_EQ(out, c.both);
        // Either argument may be the result.
        IRect32 first = c.a;
        // A field written before both inputs had been read would spoil the calculation here.
        GeomUnionRects(first, c.b, first);
        EXPECT_EQ(first, c.both);
        IRect32 second = c.b;
        EXPECT_EQ(GeomOverlapRects(c.a, second, second), c.overlaps);
        EXPECT_EQ(second, c.overlap);
    }
    // Two empty rectangles are equal whatever their fields; an empty one does not equal one with
    // pixels, in either order.
    EXPECT_TRUE(GeomIRect32Equal(LTRB(5, 0, 2, 4), LTRB(1000, 1000, 0, 0)));
    EXPECT_FALSE(GeomIRect32Equal(LTRB(5, 0, 2, 4), a));
    EXPECT_FALSE(GeomIRect32Equal(a, LTRB(5, 0, 2, 4)));
    EXPECT_TRUE(GeomIRect32Equal(a, LTRB(0, 0, 10, 10)));
    EXPECT_FALSE(GeomIRect32Equal(a, LTRB(0, 0, 10, 11)));
    IRect32 cleared = a;
    GeomSetIRect32Empty(cleared);
    EXPECT_EQ(cleared, LTRB(0, 0, 0, 0));
}

TEST(IRect32, DiffRectsCutsTheEightCellsAroundTheInnerOne)
{
    IRect32 cells[8];
    // The edges 0, 2, 7, 10 across and 0, 5, 15, 20 down make nine cells. The inner one is left
    // out, so index 4 is the cell to its right and not the centre.
    GeomDiffRects(LTRB(0, 0, 10, 20), LTRB(2, 5, 7, 15), cells);
    IRect32 const expected[8] = {
        LTRB(0, 0, 2, 5),   LTRB(2, 0, 7, 5),   LTRB(7, 0, 10, 5),   // top row
        LTRB(0, 5, 2, 15),  LTRB(7, 5, 10, 15),                      // middle row
        LTRB(0, 15, 2, 20), LTRB(2, 15, 7, 20), LTRB(7, 15, 10, 20), // bottom row
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cells[i], expected[i]) << "cell " << i;

    // The cells are not clipped: an inner rectangle past the outer one gives
    // empty and inverted cells that still follow the edges.
    GeomDiffRects(LTRB(0, 0, 10, 10), LTRB(-5, 2, 4, 12), cells);
    EXPECT_EQ(cells[0], LTRB(0, 0, -5, 2));
    // The inner bottom 12 is kept although the outer rectangle ends at 10.
    EXPECT_EQ(cells[4], LTRB(4, 2, 10, 12));
    EXPECT_EQ(cells[6], LTRB(-5, 12, 4, 10));
    EXPECT_TRUE(GeomIRect32Empty(cells[6]));
}

} // namespace
} // namespace CropPhotos
