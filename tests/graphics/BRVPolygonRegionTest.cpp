#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "core/CPointL.h"
#include "graphics/BRVRegion.h"
#include "graphics/BRVTesting.h"

namespace {

using namespace BRVTesting;
using Dravon::CPointL;
using Points = std::vector<CPointL>;

OwnedRegion Polygon(Points const& points, int rule)
{
    return OwnedRegion(BRVPolygonRegion(points.data(), int(points.size()), rule));
}

// The staircase the triangle (x, y), (x + 10, y + 10), (x, y + 10) fills: its
// row 0 is an empty span and its row 10 is not scanned.
Boxes Staircase(int x, int y)
{
    Boxes boxes;
    for (int row = 1; row <= 9; ++row)
        boxes.push_back(BRVRegionBox { x, x + row, y + row, y + row + 1 });
    return boxes;
}

TEST(BRVPolygonRegion, BoxesOfEachRule)
{
    struct Row {
        char const* name;
        Points points;
        Boxes expected;
        BRVRegionBox bounds;
    };
    Row const rows[] = {
        { "a square takes the rectangle shortcut", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } },
          { { 0, 10, 0, 10 } }, { 0, 10, 0, 10 } },
        { "closed by a fifth point", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } }, { { 0, 10, 0, 10 } },
          { 0, 10, 0, 10 } },
        { "the other way round", { { 10, 10 }, { 10, 0 }, { 0, 0 }, { 0, 10 } }, { { 0, 10, 0, 10 } },
          { 0, 10, 0, 10 } },
        { "a flat rectangle is empty but keeps its bounds", { { 0, 0 }, { 10, 0 }, { 10, 0 }, { 0, 0 } }, {},
          { 0, 10, 0, 0 } },
        { "a triangle", { { 0, 0 }, { 10, 10 }, { 0, 10 } }, Staircase(0, 0), { 0, 9, 1, 10 } },
        // Rows with one span grow the box above, all but the last row.
        { "a rectangle of five corners", { { 0, 0 }, { 5, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } },
          { { 0, 10, 0, 9 }, { 0, 10, 9, 10 } }, { 0, 10, 0, 10 } },
        { "a row of two spans makes bands of its own",
          { { 0, 0 }, { 4, 0 }, { 4, 2 }, { 6, 2 }, { 6, 0 }, { 10, 0 }, { 10, 4 }, { 0, 4 } },
          { { 0, 4, 0, 1 }, { 6, 10, 0, 1 }, { 0, 4, 1, 2 }, { 6, 10, 1, 2 }, { 0, 10, 2, 3 }, { 0, 10, 3, 4 } },
          { 0, 10, 0, 4 } },
        // Where the edges of a bow tie cross, the row's two spans touch and
        // join.
        { "a bow tie", { { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } },
          { { 0, 1, 1, 2 }, { 9, 10, 1, 2 }, { 0, 2, 2, 3 }, { 8, 10, 2, 3 }, { 0, 3, 3, 4 }, { 7, 10, 3, 4 },
            { 0, 4, 4, 5 }, { 6, 10, 4, 5 }, { 0, 10, 5, 6 }, { 0, 4, 6, 7 }, { 6, 10, 6, 7 }, { 0, 3, 7, 8 },
            { 7, 10, 7, 8 }, { 0, 2, 8, 9 }, { 8, 10, 8, 9 }, { 0, 1, 9, 10 }, { 9, 10, 9, 10 } },
          { 0, 10, 1, 10 } },
        { "no area at all", { { 0, 0 }, { 5, 5 }, { 10, 10 } }, {}, { 0, 0, 0, 0 } },
        { "a single point", { { 3, 3 } }, {}, { 0, 0, 0, 0 } },
    };
    for (Row const& row : rows) {
        for (int rule : { kBRVEvenOddRule, kBRVWindingRule }) {
            SCOPED_TRACE(testing::Message() << row.name << ", rule " << rule);
            OwnedRegion const region = Polygon(row.points, rule);
            ASSERT_NE(region, nullptr);
            EXPECT_EQ(BoxesOf(region.get()), row.expected);
            EXPECT_EQ(region->bounds, row.bounds);
            EXPECT_GE(region->capacity, 1);
            EXPECT_EQ(BRVCheckInvariants(region.get(), false), nullptr);
        }
    }
}

TEST(BRVPolygonRegion, TheRulesDifferWhereEdgesWindTwice)
{
    Points const star { { 50, 0 }, { 79, 90 }, { 2, 35 }, { 98, 35 }, { 21, 90 } };
    OwnedRegion const evenOdd = Polygon(star, kBRVEvenOddRule);
    OwnedRegion const winding = Polygon(star, 0);
    EXPECT_EQ(BRVPointInRegion(evenOdd.get(), 50, 50), 0);
    EXPECT_EQ(BRVPointInRegion(winding.get(), 50, 50), 1);
    // The points only rounded once are in both.
    EXPECT_EQ(BRVPointInRegion(evenOdd.get(), 50, 10), 1);
    EXPECT_EQ(BRVPointInRegion(winding.get(), 50, 10), 1);
}

TEST(BRVPolygonRegion, SetOperationsTakePolygonsAsTheyAre)
{
    // A polygon's rows are not coalesced; combined with other regions they
    // still give the right points in the banded form.
    OwnedRegion const polygon = Polygon({ { 0, 0 }, { 5, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 5 } }, kBRVWindingRule);
    OwnedRegion const bar = Region({ { 3, 20, 4, 6 } });
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        OwnedRegion const result = Empty();
        if (which == 0)
            BRVUnionRegion(polygon.get(), bar.get(), result.get());
        else if (which == 1)
            BRVIntersectRegion(bar.get(), polygon.get(), result.get());
        else
            BRVSubtractRegion(polygon.get(), bar.get(), result.get());
        EXPECT_EQ(BRVCheckInvariants(result.get(), false), nullptr);
        for (int y = -1; y < 12; ++y) {
            for (int x = -1; x < 22; ++x) {
                bool const inPolygon = x >= 0 && x < 10 && y >= 0 && y < 10;
                bool const inBar = x >= 3 && x < 20 && y >= 4 && y < 6;
                bool const expected = which == 0 ? inPolygon || inBar : which == 1 ? inPolygon && inBar : inPolygon && !inBar;
                ASSERT_EQ(BRVPointInRegion(result.get(), x, y), int(expected)) << x << ", " << y;
            }
        }
    }
}

TEST(BRVPolygonRegion, CoordinatesFarOutAreSafe)
{
    // Edges left of every sentinel value: the sort of active edges stops at
    // the head of its list.
    OwnedRegion const left = Polygon({ { INT_MIN, 0 }, { INT_MIN + 10, 10 }, { INT_MIN, 10 } }, kBRVEvenOddRule);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(BoxesOf(left.get()), Staircase(INT_MIN, 0));

    // Rows far down are scanned from the polygon's own top, not from a
    // fixed one.
    OwnedRegion const low = Polygon({ { 0, 2000000000 }, { 10, 2000000010 }, { 0, 2000000010 } }, kBRVWindingRule);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(BoxesOf(low.get()), Staircase(0, 2000000000));

    // Edges across the whole range step without overflowing.
    OwnedRegion const wide = Polygon({ { INT_MIN, 0 }, { INT_MAX, 0 }, { INT_MAX, 3 }, { INT_MIN, 4 } }, kBRVWindingRule);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(BRVCheckInvariants(wide.get(), false), nullptr);
    EXPECT_EQ(wide->bounds.x1, INT_MIN);
    EXPECT_EQ(wide->bounds.x2, INT_MAX);
}

TEST(BRVPolygonRegion, RunningOutOfMemoryAnswersNull)
{
    Points points;
    for (int i = 0; i < 150; ++i)
        points.push_back(i % 2 ? CPointL(i, 100) : CPointL(i, 0));
    points.push_back(CPointL(0, 200));
    ExpectEveryAllocationFailureHandled([&](auto fail) {
        fail();
        return Polygon(points, kBRVEvenOddRule) != nullptr;
    });
}

} // namespace
