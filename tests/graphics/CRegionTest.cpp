/*
 * Exercises CRegion, an area kept as a list of boxes in hundredths of a pixel, through its
 * constructors, set operations, moves, scalings and conversions. Results are read back in three
 * ways: Boxes gives whole pixels, Printed keeps fractions, and the raw record shows the exact
 * units at the ends of the int range. Expected lists depend on box order, which runs by band from
 * top to bottom and from left to right within a band. Several tests walk a table of named rows,
 * and the name is put in the trace of a failure. The last two tests go through failing allocations
 * and random operation sequences.
 */
#include <climits>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/NumericUtilities.h"
#include "graphics/BRVRegion.h"
#include "graphics/CRegion.h"
#include "graphics/RegionScript.h"
#include "graphics/BRVTesting.h"
#include "plat/ui/OSRect.h"
#include "plat/ui/Rect.h"

namespace {

using namespace Dravon;

// The region's boxes in pixels, written (left, top, right, bottom).
std::vector<CRectL> Boxes(CRegion const& region)
{
    // Integer division drops fractions towards zero, so an edge at 750 would come back as 7.
    // Shapes whose edges fall between pixels have to be compared through Printed instead.
    std::vector<CRectL> boxes;
    BRVRegion const* const record = region.Rgn();
    for (int i = 0; i < record->count; ++i) {
        BRVRegionBox const& box = record->boxes[i];
        boxes.push_back(CRectL(box.x1 / 100, box.y1 / 100, box.x2 / 100, box.y2 / 100));
    }
    return boxes;
}

std::string Printed(CRegion const& region)
{
    std::ostringstream out;
    PrintTo(region, &out);
    return out.str();
}

CRegion Union(CRegion const& a, CRegion const& b) { return CRegion(a, b, CRegion::UnionF); }

// Destroyed at exit, after the thread's spare box arrays: its array must be
// freed, not handed back to them (a double free under the sanitizers).
CRegion const gStaticRegion = Union(CRegion(0, 0, 10, 10), CRegion(20, 0, 30, 10));

TEST(CRegion, ARectangle)
{
    CRegion const region(0, 0, 10, 10);
    EXPECT_EQ(region.GetBounds(), CRectL(0, 0, 10, 10));
    EXPECT_TRUE(region.IsRectangle());
    EXPECT_FALSE(region.IsComplex());
    EXPECT_FALSE(region.IsEmpty());
    EXPECT_TRUE(region.Contains(CPointL(0, 0)));
    EXPECT_TRUE(region.Contains(CPointL(9, 9)));
    // Right and bottom edges are exclusive: x = 9 is the last column of a region that ends at 10.
    EXPECT_FALSE(region.Contains(CPointL(10, 9)));
    EXPECT_FALSE(region.Contains(CPointL(-1, 0)));
    // The record holds hundredths of a pixel.
    EXPECT_EQ(region.Rgn()->bounds, (BRVRegionBox { 0, 1000, 0, 1000 }));

    // An empty region counts as a rectangle and not as complex, so IsRectangle alone does not tell
    // a caller that there is anything in it.
    CRegion const empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.IsRectangle());
    EXPECT_FALSE(empty.IsComplex());
    EXPECT_EQ(empty.GetBounds(), CRectL());
}

TEST(CRegion, EmptyRectanglesGiveEmptyRegions)
{
    struct Row {
        char const* name;
        CRectL rect;
    };
    // Inverted rectangles are taken as empty, not turned round. In the last row 30000000 pixels
    // would be 3000000000 hundredths, more than INT_MAX (2147483647), so no part of the rectangle
    // lies within the range.
    Row const rows[] = {
        { "no width", CRectL(5, 0, 5, 10) },
        { "no height", CRectL(0, 5, 10, 5) },
        { "right left of left", CRectL(10, 0, 0, 10) },
        { "bottom above top", CRectL(0, 10, 10, 0) },
        { "both inverted", CRectL(10, 10, -10, -10) },
        { "past the end of the range", CRectL(30000000, 30000000, 40000000, 40000000) },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(CRegion(row.rect).IsEmpty());
        EXPECT_TRUE(CRegion(row.rect.left, row.rect.top, row.rect.right, row.rect.bottom).IsEmpty());
        // The targets start as a 5 by 5 region, so a setter that merely ignored an empty rectangle
        // would leave that area behind and fail here.
        CRegion set(0, 0, 5, 5);
        set.SetRectangle(row.rect);
        EXPECT_TRUE(set.IsEmpty());
        CRegion assigned(0, 0, 5, 5);
        assigned = row.rect;
        EXPECT_TRUE(assigned.IsEmpty());
        CRegion framed(0, 0, 5, 5);
        // The hole lies outside the empty outer rectangle and must not add any area of its own.
        framed.SetFrame(row.rect, CRectL(1, 1, 2, 2));
        EXPECT_TRUE(framed.IsEmpty());
        // An empty rectangle meets nothing.
        EXPECT_FALSE(CRegion(-100, -100, 100, 100).Contains(row.rect));
    }
}

TEST(CRegion, SetOperations)
{
    CRegion const left(0, 0, 10, 10);
    CRegion const right(20, 0, 30, 10);
    CRegion both;
    // The return value tells whether the result has any area: the union gives true, while the
    // intersection of two separate boxes gives false.
    EXPECT_TRUE(CRegion::UnionF(left, right, both));
    EXPECT_TRUE(both.IsComplex());
    EXPECT_FALSE(both.IsRectangle());
    EXPECT_EQ(both.GetBounds(), CRectL(0, 0, 30, 10));

    CRegion none;
    EXPECT_FALSE(CRegion::IntersectF(left, right, none));
    EXPECT_TRUE(none.IsEmpty());
    // Everything in left is also in both, so nothing remains. The symmetric difference after it
    // then overwrites the same result object with the one box that the two operands do not share.
    EXPECT_FALSE(CRegion::DifferenceF(left, both, none));
    EXPECT_TRUE(CRegion::XOrF(both, left, none));
    EXPECT_TRUE(none.Equals(right));

    // The result may be either operand.
    CRegion a(0, 0, 10, 10);
    // Each operation writes over b, its second operand, so b is rebuilt before the next one. The
    // operands overlap in columns 5 to 10, and the symmetric difference therefore keeps 0 to 5 and
    // 10 to 15.
    CRegion b(5, 0, 15, 10);
    CRegion::XOrF(a, b, b);
    EXPECT_EQ(Boxes(b), (std::vector<CRectL> { CRectL(0, 0, 5, 10), CRectL(10, 0, 15, 10) }));
    b = CRegion(5, 0, 15, 10);
    CRegion::UnionF(a, b, b);
    EXPECT_EQ(Boxes(b), (std::vector<CRectL> { CRectL(0, 0, 15, 10) }));
    b = CRegion(5, 0, 15, 10);
    CRegion::IntersectF(a, b, b);
    EXPECT_EQ(Boxes(b), (std::vector<CRectL> { CRectL(5, 0, 10, 10) }));
    b = CRegion(5, 0, 15, 10);
    CRegion::DifferenceF(a, b, b);
    EXPECT_EQ(Boxes(b), (std::vector<CRectL> { CRectL(0, 0, 5, 10) }));

    CRegion r = Union(CRegion(0, 0, 10, 10), CRegion(3, 5, 20, 8));
    CRegion const copy(r);
    // Here one object is both operands and the result. It has three bands (rows 0 to 5, 5 to 8 and
    // 8 to 10), so reading a band after it had been overwritten would show up in the comparison
    // with the copy.
    CRegion::IntersectF(r, r, r);
    EXPECT_TRUE(r.Equals(copy));
    CRegion::DifferenceF(r, r, r);
    EXPECT_TRUE(r.IsEmpty());
}

TEST(CRegion, TheOperationConstructor)
{
    CRegion const a(0, 0, 10, 10);
    CRegion const b(5, 5, 15, 15);
    EXPECT_EQ(Boxes(CRegion(a, b, CRegion::IntersectF)), (std::vector<CRectL> { CRectL(5, 5, 10, 10) }));
    // The order of the operands matters: b is taken out of a. Rows 0 to 5 keep their full width,
    // and rows 5 to 10 lose columns 5 to 10, which leaves two bands.
    EXPECT_EQ(Boxes(CRegion(a, b, CRegion::DifferenceF)),
              (std::vector<CRectL> { CRectL(0, 0, 10, 5), CRectL(0, 5, 5, 10) }));
}

// For a rectangle, Contains asks for overlap, not for full cover. One shared pixel at (9, 9) is
// enough, and a rectangle larger than the whole region also counts.
TEST(CRegion, ContainsARectangleWhenItMeetsTheRegion)
{
    CRegion const region = Union(CRegion(0, 0, 10, 10), CRegion(20, 0, 30, 10));
    EXPECT_TRUE(region.Contains(CRectL(2, 2, 4, 4)));
    EXPECT_TRUE(region.Contains(CRectL(9, 9, 12, 12)));
    EXPECT_TRUE(region.Contains(CRectL(-5, -5, 50, 50)));
    // This rectangle fills the gap between the two boxes exactly. Touching edges share no pixel,
    // so it does not meet the region.
    EXPECT_FALSE(region.Contains(CRectL(10, 0, 20, 10)));
    EXPECT_FALSE(region.Contains(CRectL(30, 0, 40, 10)));
}

TEST(CRegion, Inset)
{
    struct Row {
        char const* name;
        int dx;
        int dy;
        std::vector<CRectL> expected;
    };
    // Positive amounts move both opposite edges inwards, so 5 on each side of a width of 10 leaves
    // 5 to 5, which is empty. INT_MAX checks that the conversion to hundredths does not wrap round
    // and give a box back.
    Row const rows[] = {
        { "inwards", 2, 2, { CRectL(2, 2, 8, 8) } },
        { "outwards", -2, -2, { CRectL(-2, -2, 12, 12) } },
        { "by half the width", 5, 5, {} },
        { "one axis", 0, 3, { CRectL(0, 3, 10, 7) } },
        { "wider than the region", INT_MAX, 0, {} },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CRegion region(0, 0, 10, 10);
        region.Inset(row.dx, row.dy);
        EXPECT_EQ(Boxes(region), row.expected);
    }

    // Grown by more than the range holds, the region fills the range.
    CRegion huge(0, 0, 10, 10);
    huge.Inset(INT_MIN, INT_MIN);
    EXPECT_EQ(huge.Rgn()->bounds, (BRVRegionBox { INT_MIN, INT_MAX, INT_MIN, INT_MAX }));
    // INT_MAX hundredths are 21474836.47 pixels, and the whole-pixel bounds do not show the
    // fraction.
    EXPECT_EQ(huge.GetBounds(), CRectL(-21474836, -21474836, 21474836, 21474836));
    EXPECT_TRUE(huge.CheckInvariants());
}

TEST(CRegion, OffsetsSaturateAtTheRecordsRange)
{
    CRegion region(0, 0, 10, 10);
    region.Offset(-5, 7);
    EXPECT_EQ(region.GetBounds(), CRectL(-5, 7, 5, 17));

    // 30 million pixels do not fit in hundredths: the move stops at the end
    // of the range, which cuts the region, and what goes past it is gone.
    region.Offset(30000000, 0);
    EXPECT_EQ(region.GetBounds(), CRectL(21474831, 7, 21474836, 17));
    // The record lists both x edges before both y edges, unlike CRectL. The left edge was at -500,
    // so the largest possible move takes it to INT_MAX - 500, while the right edge stops at
    // INT_MAX.
    EXPECT_EQ(region.Rgn()->bounds, (BRVRegionBox { INT_MAX - 500, INT_MAX, 700, 1700 }));
    // Ten more pixels are 1000 units, but only 500 remain between the left edge and the end. Both
    // edges land on INT_MAX and the region has no width left.
    region.Offset(10, 0);
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_TRUE(region.CheckInvariants());
    CRegion wide(-20000000, 0, 20000000, 10);
    // The first move still fits, with the right edge at 2100000000 units. The second would need
    // 2200000000, so only the right edge is held back and the region becomes narrower.
    wide.Offset(1000000, 0);
    EXPECT_EQ(wide.GetBounds(), CRectL(-19000000, 0, 21000000, 10));
    wide.Offset(1000000, 0);
    EXPECT_EQ(wide.GetBounds(), CRectL(-18000000, 0, 21474836, 10));
    EXPECT_TRUE(wide.CheckInvariants());
}

TEST(CRegion, Outlines)
{
    CRegion inside(0, 0, 10, 10);
    inside.CreateOutline(true);
    // The outline replaces the region: what remains inside is a ring one pixel wide, the square
    // less itself inset by 1.
    EXPECT_TRUE(inside.Equals(CRegion(CRegion(0, 0, 10, 10), CRegion(1, 1, 9, 9), CRegion::DifferenceF)));

    // Outside, the ring has no corner pixels.
    CRegion outside(0, 0, 10, 10);
    outside.CreateOutline(false);
    EXPECT_EQ(Boxes(outside), (std::vector<CRectL> { CRectL(0, -1, 10, 0), CRectL(-1, 0, 0, 10),
                                                    CRectL(10, 0, 11, 10), CRectL(0, 10, 10, 11) }));

    CRegion empty;
    empty.CreateOutline(false);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CRegion, FramesAndGrids)
{
    CRegion frame;
    frame.SetFrame(CRectL(0, 0, 10, 10), CRectL(2, 2, 8, 8));
    // The outer rectangle less the hole gives three bands: full width above, two side pieces in
    // rows 2 to 8, and full width below.
    EXPECT_EQ(Boxes(frame), (std::vector<CRectL> { CRectL(0, 0, 10, 2), CRectL(0, 2, 2, 8), CRectL(8, 2, 10, 8),
                                                  CRectL(0, 8, 10, 10) }));

    struct Row {
        char const* name;
        CPointL origin;
        CPointL count;
        CPointL size;
        CPointL gap;
        std::vector<CRectL> expected;
    };
    // Cells start size plus gap apart. In the overlapping row the step is 4 - 2 = 2, so the cells
    // 3 to 7, 5 to 9 and 7 to 11 merge into 3 to 11. In the backwards row it is 2 - 5 = -3, giving
    // starts 10, 7 and 4, which the region still lists from left to right.
    Row const rows[] = {
        { "four squares", { 0, 0 }, { 2, 2 }, { 4, 4 }, { 1, 1 },
          { CRectL(0, 0, 4, 4), CRectL(5, 0, 9, 4), CRectL(0, 5, 4, 9), CRectL(5, 5, 9, 9) } },
        { "no gap: one square", { 0, 0 }, { 2, 2 }, { 4, 4 }, { 0, 0 }, { CRectL(0, 0, 8, 8) } },
        { "overlapping cells", { 3, 3 }, { 3, 1 }, { 4, 2 }, { -2, 0 }, { CRectL(3, 3, 11, 5) } },
        { "cells stepping backwards", { 10, 0 }, { 3, 1 }, { 2, 2 }, { -5, 0 },
          { CRectL(4, 0, 6, 2), CRectL(7, 0, 9, 2), CRectL(10, 0, 12, 2) } },
        { "no column", { 0, 0 }, { 0, 3 }, { 4, 4 }, { 1, 1 }, {} },
        { "no row", { 0, 0 }, { 3, 0 }, { 4, 4 }, { 1, 1 }, {} },
        { "cells of no size", { 0, 0 }, { 3, 3 }, { 0, 4 }, { 1, 1 }, {} },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The grid replaces the old area, so the rows with no cells must also clear this square.
        CRegion grid(50, 50, 60, 60);
        grid.SetGrid(row.origin, row.count, row.size, row.gap);
        EXPECT_EQ(Boxes(grid), row.expected);
    }

    // A grid far larger than the range ends where the range does.
    CRegion endless;
    // The step is 3, so cells start at 21474830, 21474833 and 21474836. The third is cut to 47
    // hundredths by the end of the range, and the next would start beyond it. The count of INT_MAX
    // columns must not be walked one by one or overflow.
    endless.SetGrid(CPointL(21474830, 0), CPointL(INT_MAX, 1), CPointL(2, 1), CPointL(1, 0));
    EXPECT_EQ(endless.Rgn()->count, 3);
    EXPECT_TRUE(endless.CheckInvariants());
}

TEST(CRegion, SetLocMovesTheAnchorOntoThePoint)
{
    struct Row {
        char const* name;
        CPointL point;
        double fx;
        double fy;
        double (*round)(double);
        CRectL expected;
    };
    Row const rows[] = {
        { "top left", { 0, 0 }, 0, 0, RoundF, CRectL(0, 0, 10, 20) },
        { "centre", { 50, 50 }, 0.5, 0.5, FloorF, CRectL(45, 40, 55, 60) },
        { "bottom right", { 0, 0 }, 1, 1, RoundF, CRectL(-10, -20, 0, 0) },
        // The anchor 13.3 rounds to 13 or up to 14.
        { "a third, rounded", { 0, 0 }, 1.0 / 3, 0, RoundF, CRectL(-3, 0, 7, 20) },
        { "a third, ceiling", { 0, 0 }, 1.0 / 3, 0, CeilF, CRectL(-4, 0, 6, 20) },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The fractions pick an anchor within the bounds: 0.5 and 0.5 give (15, 20) here, and
        // moving that to (50, 50) shifts the region by (35, 30). Rounding applies to the anchor
        // and not to the final edge, so the ceiling row gives 0 - 14 + 10 = -4.
        CRegion region(10, 10, 20, 30);
        region.SetLoc(row.point, row.fx, row.fy, row.round);
        EXPECT_EQ(region.GetBounds(), row.expected);
    }
}

TEST(CRegion, MapAndSetBounds)
{
    CRegion mapped(10, 10, 20, 20);
    // The scale is 50 / 100, so the edges 10 and 20 go to 5 and 10.
    mapped.Map(CRectL(0, 0, 100, 100), CRectL(0, 0, 50, 50), RoundF);
    EXPECT_EQ(Boxes(mapped), (std::vector<CRectL> { CRectL(5, 5, 10, 10) }));

    // From a rectangle with no width the scale is 0: the region collapses.
    CRegion collapsed(10, 10, 20, 20);
    collapsed.Map(CRectL(0, 0, 0, 100), CRectL(0, 0, 50, 50), RoundF);
    EXPECT_TRUE(collapsed.IsEmpty());

    // A region that is not a rectangle is scaled, box by box.
    CRegion const ell = Union(CRegion(0, 0, 10, 5), CRegion(0, 5, 5, 10));
    CRegion doubled(ell);
    doubled.SetBounds(CRectL(100, 0, 120, 20));
    EXPECT_EQ(Boxes(doubled), (std::vector<CRectL> { CRectL(100, 0, 120, 10), CRectL(100, 10, 110, 20) }));

    // Edges may land between pixels.
    CRegion half(ell);
    half.SetBounds(CRectL(0, 0, 15, 15));
    // The scale is 1.5, which puts the inner edges at 7.5. Pixel (7, 7) starts in the upper, wide
    // band, while (8, 8) is in the lower band and right of its edge at 7.5.
    EXPECT_EQ(Printed(half), "{(0, 0, 15, 7.5), (0, 7.5, 7.5, 15)}");
    EXPECT_EQ(half.GetBounds(), CRectL(0, 0, 15, 15));
    EXPECT_TRUE(half.Contains(CPointL(7, 7)));
    EXPECT_FALSE(half.Contains(CPointL(8, 8)));

    // Squeezed, boxes that come to nothing go, and bands that become alike
    // join.
    CRegion squeezed = Union(Union(CRegion(0, 0, 100000, 10), CRegion(0, 10, 99999, 20)), CRegion(0, 20, 1, 30));
    // Widths shrink by 100000. The second band's 99999 pixels round to 100 hundredths, the same as
    // the first, so the two join; the third band's single pixel rounds to 0 and vanishes. The
    // result is therefore 2 high and not the 3 asked for.
    squeezed.SetBounds(CRectL(0, 0, 1, 3));
    EXPECT_EQ(Boxes(squeezed), (std::vector<CRectL> { CRectL(0, 0, 1, 2) }));
    EXPECT_TRUE(squeezed.CheckInvariants());

    CRegion empty;
    empty.SetBounds(CRectL(0, 0, 10, 10));
    EXPECT_TRUE(empty.IsEmpty());
    CRegion emptied(ell);
    emptied.SetBounds(CRectL(5, 5, 5, 10));
    EXPECT_TRUE(emptied.IsEmpty());
}

TEST(CRegion, PlatformForms)
{
    CRegion const region = Union(Union(CRegion(0, 0, 10, 10), CRegion(20, 0, 30, 10)), CRegion(0, 10, 30, 15));
    plat::ui::Rect rects[4] = {};
    // The return value is the number of boxes in the region, whatever the capacity passed in. At
    // most that many entries are written, so rects[1] stays zero here. The platform rectangles
    // hold an origin with width and height, not right and bottom.
    EXPECT_EQ(region.GetCGRects(rects, 1), 3);
    EXPECT_EQ(rects[0], (plat::ui::Rect { { 0, 0 }, 10, 10 }));
    EXPECT_EQ(rects[1], plat::ui::Rect {});
    EXPECT_EQ(region.GetCGRects(rects, 0), 3);
    EXPECT_EQ(region.GetCGRects(rects, 4), 3);
    EXPECT_EQ(rects[2], (plat::ui::Rect { { 0, 10 }, 30, 5 }));
    EXPECT_EQ(rects[3], plat::ui::Rect {});

    // The 16-bit rectangle keeps the low 16 bits of each edge.
    Rect bounds = CRegion(1, 2, 70000, 4).GetOSBounds();
    EXPECT_EQ(bounds.top, 2);
    EXPECT_EQ(bounds.left, 1);
    EXPECT_EQ(bounds.bottom, 4);
    // 70000 - 65536 = 4464.
    EXPECT_EQ(bounds.right, 4464);
    CRegion().GetOSBounds(bounds);
    EXPECT_EQ(bounds.right, 0);
}

TEST(CRegion, HoldersOfTheBandLibrary)
{
    CRegion const region = Union(CRegion(0, 0, 10, 10), CRegion(20, 0, 30, 10));
    // Given null, GetBrvRgn allocates a holder that the caller must dispose of; given a holder, it
    // fills that one and returns it.
    CBRVRegion* holder = region.GetBrvRgn(nullptr);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(CRegion(holder).Equals(region));

    CBRVRegion* other = Rgn_Allocate();
    EXPECT_EQ(region.GetBrvRgn(other), other);
    EXPECT_TRUE(BRVEqualRegion(other->Rgn(), holder->Rgn()));
    CRegion target(1, 1, 2, 2);
    target = other;
    EXPECT_TRUE(target.Equals(region));
    // Assigning a null holder leaves the region unchanged, whereas constructing from one gives an
    // empty region.
    target = static_cast<CBRVRegion*>(nullptr);
    EXPECT_TRUE(target.Equals(region));
    EXPECT_TRUE(CRegion(static_cast<CBRVRegion*>(nullptr)).IsEmpty());

    CBRVRegion* blank = Rgn_Allocate();
    // The source comes first: blank is still empty, so the copy empties other.
    Rgn_Copy(blank, other);
    EXPECT_TRUE(BRVEmptyRegion(other->Rgn()));
    Rgn_Dispose(blank);
    // Rgn_Dispose also sets the caller's pointer to null.
    Rgn_Dispose(holder);
    EXPECT_EQ(holder, nullptr);
    Rgn_Dispose(other);

    // A polygon's record (here in region units) is banded but not
    // coalesced; the handle coalesces it, so it equals the same shape made
    // otherwise.
    CPointL const corners[] = { { 0, 0 }, { 500, 0 }, { 1000, 0 }, { 1000, 1000 }, { 0, 1000 } };
    BRVRegion* polygon = BRVPolygonRegion(corners, 5, kBRVEvenOddRule);
    // The extra corner at (500, 0) lies on the top edge and does not alter the shape, yet the
    // square comes back as two boxes.
    ASSERT_EQ(polygon->count, 2);
    CBRVRegion wrapped;
    BRVCopyRegion(polygon, wrapped.Rgn());
    BRVDestroyRegion(polygon);
    CRegion const square(&wrapped);
    EXPECT_TRUE(square.Equals(CRegion(0, 0, 10, 10)));
    EXPECT_TRUE(square.CheckInvariants());
}

TEST(CRegion, CopiesAreDeep)
{
    EXPECT_TRUE(gStaticRegion.IsComplex());
    CRegion original(0, 0, 10, 10);
    CRegion copy(original);
    CRegion assigned;
    assigned = original;
    // Moving the original after both copies were made shows that neither shares its record.
    original.Offset(5, 5);
    EXPECT_EQ(copy.GetBounds(), CRectL(0, 0, 10, 10));
    EXPECT_EQ(assigned.GetBounds(), CRectL(0, 0, 10, 10));
    EXPECT_NE(copy.Rgn(), original.Rgn());
    CRegion const& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.GetBounds(), CRectL(0, 0, 10, 10));
}

TEST(CRegion, PrintsItsBoxesInPixels)
{
    EXPECT_EQ(Printed(CRegion()), "{}");
    EXPECT_EQ(Printed(Union(CRegion(0, 0, 10, 10), CRegion(-20, 0, -10, 10))), "{(-20, 0, -10, 10), (0, 0, 10, 10)}");
}

// Every change either completes or throws the out-of-memory error and
// leaves the region as it was.
TEST(CRegion, AFailedAllocationLeavesTheRegionAsItWas)
{
    CRegion const other = Union(CRegion(5, 5, 25, 15), CRegion(0, 20, 3, 30));
    struct Row {
        char const* name;
        std::function<void(CRegion&)> change;
    };
    Row const rows[] = {
        { "union", [&](CRegion& r) { CRegion::UnionF(r, other, r); } },
        { "intersection", [&](CRegion& r) { CRegion::IntersectF(other, r, r); } },
        { "difference", [&](CRegion& r) { CRegion::DifferenceF(r, other, r); } },
        { "symmetric difference", [&](CRegion& r) { CRegion::XOrF(r, other, r); } },
        { "inset", [](CRegion& r) { r.Inset(1, -2); } },
        { "outline inside", [](CRegion& r) { r.CreateOutline(true); } },
        { "outline outside", [](CRegion& r) { r.CreateOutline(false); } },
        { "frame", [](CRegion& r) { r.SetFrame(CRectL(0, 0, 50, 50), CRectL(10, 10, 20, 20)); } },
        { "grid", [](CRegion& r) { r.SetGrid(CPointL(0, 0), CPointL(5, 5), CPointL(2, 2), CPointL(1, 1)); } },
        { "rectangle", [](CRegion& r) { r.SetRectangle(CRectL(1, 2, 3, 4)); } },
        { "assignment", [&](CRegion& r) { r = other; } },
        { "empty", [](CRegion& r) { r.SetEmpty(); } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        BRVTesting::ExpectEveryAllocationFailureHandled([&](auto fail) {
            // The region and its reference copy are built before fail() is called, so their own
            // allocations are kept apart from those of the change under test. The callback returns
            // false when the change threw and true when it ran to its end.
            CRegion region = Union(CRegion(0, 0, 10, 10), CRegion(20, 0, 30, 10));
            CRegion const before(region);
            fail();
            try {
                row.change(region);
            } catch (CSystemError const& error) {
                EXPECT_EQ(error.GetCode(), -108);
                EXPECT_TRUE(region.Equals(before)) << Printed(region);
                EXPECT_TRUE(region.CheckInvariants());
                return false;
            }
            EXPECT_TRUE(region.CheckInvariants());
            return true;
        });
    }
}

// Random operation sequences against the pixel model, from a fixed seed.
TEST(CRegion, RandomSequencesMatchThePixelModel)
{
    std::uint64_t state = 2031;
    auto const next = [&state] {
        // The unsigned product wraps modulo 2 to the 64th, which is well defined. The top byte is
        // used because the low bits of such a generator repeat after short periods.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return std::uint8_t(state >> 56);
    };
    for (int script = 0; script < 120; ++script) {
        std::vector<std::uint8_t> bytes(1500);
        for (std::uint8_t& byte : bytes)
            byte = next();
        // The flag is written over the first random byte after all 1500 have been drawn, so the
        // scripts that follow get the same bytes whatever its value. It is 1 for scripts 3, 7, 11
        // and so on.
        bytes[0] = std::uint8_t(script % 4 == 3); // every fourth in full range
        std::string const failure = RegionScript::RunScript(bytes.data(), bytes.size());
        if (!failure.empty())
            FAIL() << "script " << script << " fails:\n" << failure;
    }
}

} // namespace
