#include "graphics/CRegion.h"

#include <gtest/gtest.h>

namespace Dravon {
namespace {

TEST(CRegion, EveryEmptyRectangleIsTheEmptyRegion)
{
    CRectL const empties[] = {{}, {5, 5, 5, 9}, {5, 5, 9, 5}, {10, 0, 0, 10}};
    for (CRectL const& rect : empties) {
        SCOPED_TRACE(testing::PrintToString(rect));
        CRegion const region(rect);
        EXPECT_TRUE(region.IsEmpty());
        EXPECT_EQ(region.GetBounds(), CRectL());
        EXPECT_TRUE(region.Equals(CRegion()));
    }
    CRegion region(CRectL(1, 2, 3, 4));
    EXPECT_FALSE(region.IsEmpty());
    region = CRectL(4, 4, 2, 8);
    EXPECT_TRUE(region.IsEmpty());
}

TEST(CRegion, IntersectF)
{
    struct Case {
        char const* name;
        CRectL a, b, result;
    } const cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, -5, 20, 5}, {5, 0, 10, 5}},
        {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"edges only touch", {0, 0, 10, 10}, {10, 0, 20, 10}, {}},
        {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, {}},
        {"with the empty region", {0, 0, 10, 10}, {}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CRegion result(CRectL(99, 99, 100, 100));
        EXPECT_EQ(CRegion::IntersectF(c.a, c.b, result), !c.result.IsEmpty());
        EXPECT_EQ(result.GetBounds(), c.result);
        // The result may be an operand.
        CRegion a(c.a);
        CRegion::IntersectF(a, c.b, a);
        EXPECT_EQ(a.GetBounds(), c.result);
    }
}

TEST(CRegion, OffsetMovesAndKeepsEmptyEmpty)
{
    CRegion region(CRectL(0, 0, 10, 10));
    region.Offset(10, -3);
    EXPECT_EQ(region.GetBounds(), CRectL(10, -3, 20, 7));
    CRegion empty;
    empty.Offset(5, 5);
    EXPECT_EQ(empty.GetBounds(), CRectL());
}

TEST(CRegion, GetCGRectsCountsEvenWhenNothingIsWritten)
{
    CRegion const region(CRectL(2, 3, 12, 8));
    EXPECT_EQ(region.GetCGRects(nullptr, 0), 1);
    plat::gfx::Rect rect {{-1, -1}, -1, -1};
    EXPECT_EQ(region.GetCGRects(&rect, 1), 1);
    EXPECT_EQ(rect, (plat::gfx::Rect {{2, 3}, 10, 5}));
    EXPECT_EQ(CRegion().GetCGRects(&rect, 1), 0);
}

} // namespace
} // namespace Dravon
