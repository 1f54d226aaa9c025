/*
 * Checks the region operations against box lists worked out by hand, at ordinary sizes and at the
 * ends of the int range. Most tests build regions from boxes given as x1, x2, y1, y2, run an
 * operation and read the result back with BoxesOf; many then call BRVCheckInvariants, which
 * returns null for a sound region. Expected lists are in banded form: bands from top to bottom,
 * boxes from left to right within a band, and touching bands with the same boxes merged. Later
 * tests cover array capacity, failed allocations and the checker itself.
 */
#include <climits>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "graphics/BRVRegion.h"
#include "graphics/BRVTesting.h"
#include "plat/testing/Memory.h"

namespace {

using namespace BRVTesting;

enum class Op { Union, Intersect, Subtract, Xor };

void Apply(Op op, BRVRegion const* a, BRVRegion const* b, BRVRegion* dst)
{
    switch (op) {
    case Op::Union:
        BRVUnionRegion(a, b, dst);
        break;
    case Op::Intersect:
        BRVIntersectRegion(a, b, dst);
        break;
    case Op::Subtract:
        BRVSubtractRegion(a, b, dst);
        break;
    case Op::Xor:
        BRVXorRegion(a, b, dst);
        break;
    }
}

TEST(BRVRegion, SetOperationsGiveTheBandedForm)
{
    struct Row {
        char const* name;
        Op op;
        OwnedRegion a;
        OwnedRegion b;
        Boxes expected;
    };
    // In the three-band row, 0..10 and 5..15 on both axes are cut at y 5 and y 10, giving x 0..10,
    // then 0..15, then 5..15. In the last row the subtraction leaves 0..4 and 6..10 for y 2..4,
    // the same as the minuend's own band at y 4..6, so the two become one band 2..6.
    Row const rows[] = {
        { "side by side boxes join", Op::Union, Region({ { 0, 10, 0, 10 } }), Region({ { 10, 20, 0, 10 } }),
          { { 0, 20, 0, 10 } } },
        { "stacked boxes coalesce", Op::Union, Region({ { 0, 10, 0, 10 } }), Region({ { 0, 10, 10, 20 } }),
          { { 0, 10, 0, 20 } } },
        { "overlapping boxes make three bands", Op::Union, Region({ { 0, 10, 0, 10 } }),
          Region({ { 5, 15, 5, 15 } }), { { 0, 10, 0, 5 }, { 0, 15, 5, 10 }, { 5, 15, 10, 15 } } },
        { "a union inside a lone box is the box", Op::Union, Region({ { 0, 30, 0, 30 } }),
          Region({ { 1, 2, 1, 2 }, { 5, 6, 5, 6 } }), { { 0, 30, 0, 30 } } },
        { "a hole splits the band", Op::Subtract, Region({ { 0, 10, 0, 10 } }), Region({ { 3, 6, 0, 10 } }),
          { { 0, 3, 0, 10 }, { 6, 10, 0, 10 } } },
        { "a hole in the middle", Op::Subtract, Region({ { 0, 10, 0, 10 } }), Region({ { 2, 8, 2, 8 } }),
          { { 0, 10, 0, 2 }, { 0, 2, 2, 8 }, { 8, 10, 2, 8 }, { 0, 10, 8, 10 } } },
        { "subtracting what covers it all", Op::Subtract, Region({ { 2, 8, 2, 8 } }), Region({ { 0, 10, 0, 10 } }),
          {} },
        { "bounds that only touch meet nowhere", Op::Intersect, Region({ { 0, 10, 0, 10 } }),
          Region({ { 10, 20, 0, 10 } }), {} },
        { "an intersection of two bands", Op::Intersect, Region({ { 0, 10, 0, 10 }, { 20, 30, 0, 10 } }),
          Region({ { 5, 25, 5, 15 } }), { { 5, 10, 5, 10 }, { 20, 25, 5, 10 } } },
        { "the symmetric difference", Op::Xor, Region({ { 0, 10, 0, 10 } }), Region({ { 5, 15, 0, 10 } }),
          { { 0, 5, 0, 10 }, { 10, 15, 0, 10 } } },
        // The tail of the minuend, several bands at once, joins the band
        // before it.
        { "a tail of bands coalesces once", Op::Subtract,
          Region({ { 0, 10, 0, 4 }, { 0, 4, 4, 6 }, { 6, 10, 4, 6 }, { 0, 10, 6, 8 }, { 0, 4, 8, 10 } }),
          Region({ { 4, 6, 2, 4 } }),
          { { 0, 10, 0, 2 }, { 0, 4, 2, 6 }, { 6, 10, 2, 6 }, { 0, 10, 6, 8 }, { 0, 4, 8, 10 } } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        OwnedRegion const dst = Empty();
        Apply(row.op, row.a.get(), row.b.get(), dst.get());
        EXPECT_EQ(BoxesOf(dst.get()), row.expected);
        // The box list does not show the bounds; the checker also fails when those are not tight.
        EXPECT_EQ(BRVCheckInvariants(dst.get()), nullptr);
    }
}

TEST(BRVRegion, EveryAliasOfTheDestinationGivesTheSameResult)
{
    for (Op op : { Op::Union, Op::Intersect, Op::Subtract, Op::Xor }) {
        SCOPED_TRACE(int(op));
        // Lambdas rather than regions, because each aliased run overwrites an operand and the next
        // needs it fresh.
        auto const a = [] { return Region({ { 0, 10, 0, 10 }, { 20, 30, 5, 25 } }); };
        auto const b = [] { return Region({ { 5, 25, 5, 15 }, { 0, 3, 20, 30 } }); };
        OwnedRegion const expected = Empty();
        Apply(op, a().get(), b().get(), expected.get());

        OwnedRegion const intoA = a();
        OwnedRegion const otherB = b();
        Apply(op, intoA.get(), otherB.get(), intoA.get());
        EXPECT_EQ(BoxesOf(intoA.get()), BoxesOf(expected.get()));

        OwnedRegion const otherA = a();
        OwnedRegion const intoB = b();
        // Here the second operand is overwritten. For Subtract that is the region being taken
        // away, so its boxes must stay readable until the result is complete.
        Apply(op, otherA.get(), intoB.get(), intoB.get());
        EXPECT_EQ(BoxesOf(intoB.get()), BoxesOf(expected.get()));
    }

    // All three arguments are now one region. Union and intersection with itself must change
    // nothing; the symmetric difference comes last because it empties r.
    OwnedRegion const r = Region({ { 0, 10, 0, 10 }, { 20, 30, 5, 25 } });
    Boxes const before = BoxesOf(r.get());
    BRVIntersectRegion(r.get(), r.get(), r.get());
    EXPECT_EQ(BoxesOf(r.get()), before);
    BRVUnionRegion(r.get(), r.get(), r.get());
    EXPECT_EQ(BoxesOf(r.get()), before);
    BRVXorRegion(r.get(), r.get(), r.get());
    EXPECT_EQ(BoxesOf(r.get()), Boxes {});

    OwnedRegion const s = Region({ { 0, 10, 0, 10 } });
    BRVSubtractRegion(s.get(), s.get(), s.get());
    EXPECT_TRUE(BRVEmptyRegion(s.get()));
    EXPECT_EQ(s->bounds, (BRVRegionBox { 0, 0, 0, 0 }));
}

TEST(BRVRegion, UnionsInAnyOrderAreEqual)
{
    // The same four boxes in opposite order must end in the same region, as the banded form
    // depends on the area covered and not on how it was built up.
    OwnedRegion const one = Region({ { 0, 10, 0, 10 }, { 5, 15, 5, 15 }, { 30, 40, 0, 3 }, { 12, 31, 2, 6 } });
    OwnedRegion const two = Region({ { 12, 31, 2, 6 }, { 30, 40, 0, 3 }, { 5, 15, 5, 15 }, { 0, 10, 0, 10 } });
    EXPECT_TRUE(BRVEqualRegion(one.get(), two.get()));
    OwnedRegion const other = Region({ { 0, 10, 0, 10 } });
    EXPECT_FALSE(BRVEqualRegion(one.get(), other.get()));

    // Empty regions are equal whatever their bounds say.
    OwnedRegion const moved = Empty();
    // An empty region still has its bounds moved, so bounds that are not all zero do not mean that
    // it holds a box.
    BRVOffsetRegion(moved.get(), 5, 5);
    EXPECT_EQ(moved->bounds, (BRVRegionBox { 5, 5, 5, 5 }));
    OwnedRegion const empty = Empty();
    EXPECT_TRUE(BRVEqualRegion(moved.get(), empty.get()));
}

TEST(BRVRegion, RectangleTestsAnswerOutInOrPart)
{
    // Two boxes side by side with a hole between them, over a wide band.
    OwnedRegion const r = Region({ { 0, 10, 0, 10 }, { 20, 30, 0, 10 }, { 0, 30, 10, 20 } });
    struct Row {
        char const* name;
        BRVRegionRect rect;
        int expected;
    };
    // 0 is outside, 1 inside, 2 partly inside. The rectangle (25, 12, 6, 5) spans x 25..31, one
    // unit past the edge at 30, so 2. (1, 5, 5, 10) crosses y 10, yet both bands cover x 1..6, so
    // 1. (12, 8, 6, 6) is in the hole for y 8..10 and covered for y 10..14, so 2. In the last row
    // x plus width lies far above INT_MAX and must not wrap round.
    Row const rows[] = {
        { "wholly inside one box", { 1, 1, 5, 5 }, 1 },
        { "across two bands that cover it", { 1, 5, 5, 10 }, 1 },
        { "overhanging by one unit on the right", { 25, 12, 6, 5 }, 2 },
        { "in the hole, within the bounds", { 12, 2, 6, 6 }, 0 },
        { "from the hole into the band below", { 12, 8, 6, 6 }, 2 },
        { "outside the bounds", { 40, 0, 5, 5 }, 0 },
        { "touching the bounds only", { 30, 0, 5, 5 }, 0 },
        { "over the whole region and more", { -5, -5, 40, 40 }, 2 },
        { "wider than the range", { -10, 12, UINT_MAX, 2 }, 2 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BRVRectInRegion(r.get(), row.rect.x, row.rect.y, row.rect.width, row.rect.height), row.expected);
    }
    OwnedRegion const empty = Empty();
    EXPECT_EQ(BRVRectInRegion(empty.get(), 0, 0, 10, 10), 0);
}

TEST(BRVRegion, PointTests)
{
    OwnedRegion const r = Region({ { 0, 10, 0, 10 }, { 20, 30, 0, 10 }, { 0, 30, 10, 20 } });
    struct Row {
        int x;
        int y;
        int expected;
    };
    // Boxes hold their left and top edges but not their right and bottom ones: (20, 5) is in and
    // (10, 5) out, (29, 19) in and (30, 19) out. (15, 9) is in the hole and (15, 10) in the band
    // below it.
    Row const rows[] = {
        { 0, 0, 1 }, { 9, 9, 1 }, { 10, 5, 0 }, { 20, 5, 1 }, { 29, 19, 1 }, { 30, 19, 0 }, { 15, 10, 1 },
        { 15, 20, 0 }, { -1, 0, 0 }, { 15, 9, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "(" << row.x << ", " << row.y << ")");
        EXPECT_EQ(BRVPointInRegion(r.get(), row.x, row.y), row.expected);
    }
    OwnedRegion const empty = Empty();
    EXPECT_EQ(BRVPointInRegion(empty.get(), 0, 0), 0);
}

TEST(BRVRegion, ShrinkingAndGrowing)
{
    struct Row {
        char const* name;
        OwnedRegion region;
        int dx;
        int dy;
        Boxes expected;
    };
    // Each amount comes off both sides, so 10 wide by 4 leaves 4..6 and by 5 leaves nothing.
    // Growing by 2 turns 0..10 and 14..20 into -2..12 and 12..22, which touch and join. In the
    // notch row the gap at x 4..6 grows from y 4..6 to y 3..7, as its edges are cut back like the
    // outer ones. INT_MIN as an amount has no positive int counterpart, so it cannot simply be
    // negated.
    Row const rows[] = {
        { "a 10-wide box by 5 goes", Region({ { 0, 10, 0, 20 } }), 5, 0, {} },
        { "a 10-wide box by 4", Region({ { 0, 10, 0, 20 } }), 4, 0, { { 4, 6, 0, 20 } } },
        { "both axes", Region({ { 0, 10, 0, 20 } }), 2, 3, { { 2, 8, 3, 17 } } },
        { "growing joins boxes 4 apart by 2", Region({ { 0, 10, 0, 10 }, { 14, 20, 0, 10 } }), -2, 0,
          { { -2, 22, 0, 10 } } },
        { "growing one way, shrinking the other", Region({ { 0, 10, 0, 10 } }), -1, 4, { { -1, 11, 4, 6 } } },
        { "a notch closes as it shrinks", Region({ { 0, 10, 0, 4 }, { 0, 4, 4, 6 }, { 6, 10, 4, 6 }, { 0, 10, 6, 10 } }),
          0, 1, { { 0, 10, 1, 3 }, { 0, 4, 3, 7 }, { 6, 10, 3, 7 }, { 0, 10, 7, 9 } } },
        { "an amount wider than the range empties", Region({ { 0, 10, 0, 10 } }), INT_MAX, 0, {} },
        // At the ends of the range the region saturates.
        { "growing past the left end", Region({ { INT_MIN + 5, INT_MIN + 20, 0, 10 } }), -10, 0,
          { { INT_MIN, INT_MIN + 30, 0, 10 } } },
        { "growing past the right end", Region({ { INT_MAX - 20, INT_MAX - 5, 0, 10 } }), -10, 0,
          { { INT_MAX - 30, INT_MAX, 0, 10 } } },
        { "growing past both ends", Region({ { -10, 10, INT_MIN, INT_MAX } }), INT_MIN, INT_MIN,
          { { INT_MIN, INT_MAX, INT_MIN, INT_MAX } } },
        { "shrinking across the whole range", Region({ { INT_MIN, INT_MAX, INT_MIN, INT_MAX } }), 1 << 30, 1 << 29,
          { { INT_MIN + (1 << 30), INT_MAX - (1 << 30), INT_MIN + (1 << 29), INT_MAX - (1 << 29) } } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The return value is 0 even for rows that end empty, so the outcome has to be read from
        // the region.
        EXPECT_EQ(BRVShrinkRegion(row.region.get(), row.dx, row.dy), 0);
        EXPECT_EQ(BoxesOf(row.region.get()), row.expected);
        EXPECT_EQ(BRVCheckInvariants(row.region.get()), nullptr);
    }

    OwnedRegion const unchanged = Region({ { 0, 10, 0, 10 } });
    EXPECT_EQ(BRVShrinkRegion(unchanged.get(), 0, 0), 0);
    EXPECT_EQ(BoxesOf(unchanged.get()), (Boxes { { 0, 10, 0, 10 } }));
}

TEST(BRVRegion, OffsetsSaturateAndKeepTheBandedForm)
{
    OwnedRegion const r = Region({ { 0, 10, 0, 10 }, { 20, 30, 0, 10 }, { 0, 10, 10, 20 } });
    EXPECT_EQ(BRVOffsetRegion(r.get(), 5, -5), 1);
    EXPECT_EQ(BoxesOf(r.get()), (Boxes { { 5, 15, -5, 5 }, { 25, 35, -5, 5 }, { 5, 15, 5, 15 } }));
    EXPECT_EQ(r->bounds, (BRVRegionBox { 5, 35, -5, 15 }));

    // Pushed against the end of the range, the right box is cut down to
    // nothing and the two bands, now alike, coalesce.
    BRVOffsetRegion(r.get(), INT_MAX - 25, 0);
    // The left boxes go from 5..15 to INT_MAX - 20..INT_MAX - 10. The right one, 25..35, has its
    // left side land on INT_MAX and its right side stop there, so no width is left.
    EXPECT_EQ(BoxesOf(r.get()), (Boxes { { INT_MAX - 20, INT_MAX - 10, -5, 15 } }));
    EXPECT_EQ(BRVCheckInvariants(r.get()), nullptr);
    // The right side stops at INT_MAX while the left still moves, so the box narrows from 10 to 5;
    // moving back would not restore it.
    BRVOffsetRegion(r.get(), 15, 0);
    EXPECT_EQ(BoxesOf(r.get()), (Boxes { { INT_MAX - 5, INT_MAX, -5, 15 } }));
    EXPECT_EQ(r->bounds, (BRVRegionBox { INT_MAX - 5, INT_MAX, -5, 15 }));
    BRVOffsetRegion(r.get(), INT_MAX, INT_MIN);
    EXPECT_TRUE(BRVEmptyRegion(r.get()));
    EXPECT_EQ(BRVCheckInvariants(r.get()), nullptr);
}

TEST(BRVRegion, UnionWithARectangle)
{
    // Zero width or height changes nothing, even when dst is not src.
    OwnedRegion const src = Region({ { 0, 10, 0, 10 } });
    OwnedRegion const dst = Region({ { 50, 60, 50, 60 } });
    BRVRegionRect const flat { 0, 0, 0, 10 };
    EXPECT_EQ(BRVUnionRectWithRegion(&flat, src.get(), dst.get()), 0);
    BRVRegionRect const thin { 0, 0, 10, 0 };
    EXPECT_EQ(BRVUnionRectWithRegion(&thin, src.get(), dst.get()), 0);
    EXPECT_EQ(BoxesOf(dst.get()), (Boxes { { 50, 60, 50, 60 } }));

    BRVRegionRect const right { 10, 0, 5, 10 };
    // The box 10..15 touches 0..10 and joins it. The former box of dst at 50..60 is gone: the
    // result replaces dst and does not add to it.
    EXPECT_EQ(BRVUnionRectWithRegion(&right, src.get(), dst.get()), 1);
    EXPECT_EQ(BoxesOf(dst.get()), (Boxes { { 0, 15, 0, 10 } }));

    // A size past the range ends at its limit.
    BRVRegionRect const huge { INT_MAX - 5, INT_MAX - 5, UINT_MAX, UINT_MAX };
    EXPECT_EQ(BRVUnionRectWithRegion(&huge, src.get(), dst.get()), 1);
    EXPECT_EQ(BoxesOf(dst.get()), (Boxes { { 0, 10, 0, 10 }, { INT_MAX - 5, INT_MAX, INT_MAX - 5, INT_MAX } }));
}

TEST(BRVRegion, BoundsAndClipBox)
{
    OwnedRegion const r = Region({ { 5, 10, 0, 10 }, { -3, 2, 20, 25 } });
    BRVRegionRect clip {};
    EXPECT_EQ(BRVClipBox(r.get(), &clip), 1);
    // The bounds are x -3..10 and y 0..25, turned into a position and a size: 10 - (-3) = 13 wide
    // and 25 high.
    EXPECT_EQ(clip, (BRVRegionRect { -3, 0, 13, 25 }));

    OwnedRegion const whole = Region({ { INT_MIN, INT_MAX, 0, 1 } });
    BRVClipBox(whole.get(), &clip);
    // INT_MAX - INT_MIN is 4294967295, which fits unsigned but not int, so the width must be found
    // without signed overflow.
    EXPECT_EQ(clip, (BRVRegionRect { INT_MIN, 0, UINT_MAX, 1 }));

    // An operation that empties a region zeroes its bounds.
    OwnedRegion const between = Region({ { 3, 4, 12, 18 } });
    // between lies inside the bounds of r, x -3..10 and y 0..25, but in the gap between its boxes,
    // so comparing bounds alone cannot find the result empty.
    BRVIntersectRegion(r.get(), between.get(), r.get());
    EXPECT_TRUE(BRVEmptyRegion(r.get()));
    EXPECT_EQ(r->bounds, (BRVRegionBox { 0, 0, 0, 0 }));
}

TEST(BRVRegion, IterationVisitsBoxesInOrderUntilToldToStop)
{
    OwnedRegion const r = Region({ { 0, 10, 0, 10 }, { 20, 30, 0, 10 }, { 0, 30, 10, 20 } });
    Boxes seen;
    BRVRegionIterateRects(
        r.get(),
        [](BRVRegionBox* box, void* data) {
            static_cast<Boxes*>(data)->push_back(*box);
            box->x1 = -1; // a copy: the region keeps its box
            return 1;
        },
        &seen);
    EXPECT_EQ(seen, BoxesOf(r.get()));
    EXPECT_EQ(r->boxes[0].x1, 0);

    int calls = 0;
    // A nonzero return asks for the next box and 0 stops. The first call tests 1 < 2 and goes on;
    // the second tests 2 < 2 and stops, so the third box is not visited.
    BRVRegionIterateRects(
        r.get(), [](BRVRegionBox const*, void* data) { return int(++*static_cast<int*>(data) < 2); }, &calls);
    EXPECT_EQ(calls, 2);

    OwnedRegion const empty = Empty();
    calls = 0;
    BRVRegionIterateRects(
        empty.get(), [](BRVRegionBox const*, void* data) { return ++*static_cast<int*>(data); }, &calls);
    EXPECT_EQ(calls, 0);
}

TEST(BRVRegion, ArraysGrowAndShrinkAsTheOperationsSay)
{
    OwnedRegion const r = Empty();
    EXPECT_EQ(r->capacity, 1);
    EXPECT_EQ(r->count, 0);

    // An operation's result keeps a slot to spare.
    OwnedRegion const even = Region({ { 0, 1, 0, 1 }, { 0, 1, 2, 3 }, { 0, 1, 4, 5 }, { 0, 1, 6, 7 } });
    OwnedRegion const odd = Region({ { 0, 1, 1, 2 }, { 0, 1, 3, 4 }, { 0, 1, 5, 6 }, { 0, 1, 7, 8 } });
    OwnedRegion const joined = Empty();
    // The bands interleave without a gap, 0..1 with 1..2 and so on, so eight input boxes collapse
    // into one.
    BRVUnionRegion(even.get(), odd.get(), joined.get());
    EXPECT_EQ(BoxesOf(joined.get()), (Boxes { { 0, 1, 0, 8 } }));
    EXPECT_GT(joined->capacity, joined->count);
    OwnedRegion const more = Region({ { 0, 1, 8, 9 }, { 0, 1, 10, 11 }, { 0, 1, 12, 13 }, { 0, 1, 14, 15 } });
    OwnedRegion const both = Empty();
    BRVUnionRegion(even.get(), more.get(), both.get());
    EXPECT_EQ(both->count, 8);
    EXPECT_GT(both->capacity, 8);

    // A copy never shrinks the destination's array.
    OwnedRegion const small = Region({ { 0, 1, 0, 1 } });
    OwnedRegion const copy = Empty();
    BRVCopyRegion(both.get(), copy.get());
    EXPECT_EQ(copy->capacity, 8);
    BRVCopyRegion(small.get(), copy.get());
    EXPECT_EQ(copy->capacity, 8);
    EXPECT_EQ(BoxesOf(copy.get()), BoxesOf(small.get()));

    // An empty result keeps a one-box array.
    OwnedRegion const cover = Region({ { 0, 1, 0, 16 } });
    // both is minuend and destination at once. Its array is cut back to a single slot, so capacity
    // does not drop to 0 with the count.
    BRVSubtractRegion(both.get(), cover.get(), both.get());
    EXPECT_EQ(both->count, 0);
    EXPECT_EQ(both->capacity, 1);
}

// Each operation is run with its k-th allocation failing, for every k until
// it succeeds: each failure throws the out-of-memory error and leaves the
// destination exactly as it was.
TEST(BRVRegion, AFailedAllocationLeavesTheDestinationAsItWas)
{
    using Operation = std::function<void(BRVRegion*)>;
    auto const a = [] { return Region({ { 0, 10, 0, 10 }, { 20, 30, 5, 25 }, { 3, 7, 30, 40 } }); };
    auto const b = [] { return Region({ { 5, 25, 5, 15 }, { 0, 3, 20, 30 }, { 1, 2, 1, 2 } }); };
    OwnedRegion const other = b();
    struct Row {
        char const* name;
        Operation operation;
    };
    // Where an operation reads r, it also writes to it, so a result stored too early would show as
    // damage after a failure. The difference subtracts r from other, which puts the destination in
    // the second place.
    Row const rows[] = {
        { "union", [&](BRVRegion* r) { BRVUnionRegion(r, other.get(), r); } },
        { "intersection", [&](BRVRegion* r) { BRVIntersectRegion(r, other.get(), r); } },
        { "difference", [&](BRVRegion* r) { BRVSubtractRegion(other.get(), r, r); } },
        { "symmetric difference", [&](BRVRegion* r) { BRVXorRegion(r, other.get(), r); } },
        { "shrinking", [](BRVRegion* r) { BRVShrinkRegion(r, 1, 2); } },
        { "growing", [](BRVRegion* r) { BRVShrinkRegion(r, -3, -1); } },
        { "a copy", [&](BRVRegion* r) { BRVCopyRegion(other.get(), r); } },
        { "a rectangle", [](BRVRegion* r) {
             // x -5..-2 lies clear of the region's boxes, which start at 0, and y -5..45 runs past
             // them at both ends, so every band gains a box.
             BRVRegionRect const rect { -5, -5, 3, 50 };
             BRVUnionRectWithRegion(&rect, r, r);
         } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectEveryAllocationFailureHandled([&](auto fail) {
            // A fresh region of capacity 1 for the copy, so that it must grow.
            OwnedRegion const region = std::string(row.name) == "a copy" ? Empty() : a();
            Boxes const before = BoxesOf(region.get());
            BRVRegionBox const bounds = region->bounds;
            // Armed only now, after the region and the snapshot have made their own allocations,
            // so that the failure falls in the operation under test.
            fail();
            try {
                row.operation(region.get());
            } catch (Dravon::CSystemError const& error) {
                EXPECT_EQ(error.GetCode(), -108);
                EXPECT_EQ(BoxesOf(region.get()), before);
                EXPECT_EQ(region->bounds, bounds);
                EXPECT_EQ(BRVCheckInvariants(region.get()), nullptr);
                return false;
            }
            EXPECT_EQ(BRVCheckInvariants(region.get()), nullptr);
            return true;
        });
    }

    plat::testing::ScopedMemoryControls const controls;
    for (unsigned k = 1; k <= 2; ++k) {
        plat::testing::FailAllocation(k);
        // Null for k = 2 as well shows that creation makes at least two allocations. Failure is
        // reported by null here and not by an exception as in the operations above.
        EXPECT_EQ(BRVCreateRegion(), nullptr);
    }
}

TEST(BRVRegion, CheckInvariantsNamesTheBrokenRule)
{
    struct Row {
        char const* name;
        std::vector<BRVRegionBox> boxes;
        BRVRegionBox bounds;
        bool coalesced;
        bool sound;
    };
    // coalesced is passed to the checker and sound is the answer expected. The two rows before the
    // last hold the same boxes and differ only in that flag and the answer. The other broken rows
    // pass false, so they must be rejected even without the coalescing rule. The loose bounds
    // reach x 6 where the box ends at 5.
    Row const rows[] = {
        { "sound", { { 0, 5, 0, 2 }, { 7, 9, 0, 2 }, { 0, 9, 2, 4 } }, { 0, 9, 0, 4 }, true, true },
        { "an empty box", { { 5, 5, 0, 2 } }, { 5, 5, 0, 2 }, false, false },
        { "boxes of a band touch", { { 0, 5, 0, 2 }, { 5, 9, 0, 2 } }, { 0, 9, 0, 2 }, false, false },
        { "boxes of a band out of order", { { 7, 9, 0, 2 }, { 0, 5, 0, 2 } }, { 0, 9, 0, 2 }, false, false },
        { "a band ends unevenly", { { 0, 5, 0, 2 }, { 7, 9, 0, 3 } }, { 0, 9, 0, 3 }, false, false },
        { "bands overlap", { { 0, 5, 0, 2 }, { 0, 5, 1, 3 } }, { 0, 5, 0, 3 }, false, false },
        { "bands alike and touching", { { 0, 5, 0, 2 }, { 0, 5, 2, 3 } }, { 0, 5, 0, 3 }, true, false },
        { "... which polygons may hold", { { 0, 5, 0, 2 }, { 0, 5, 2, 3 } }, { 0, 5, 0, 3 }, false, true },
        { "loose bounds", { { 0, 5, 0, 2 } }, { 0, 6, 0, 2 }, false, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<BRVRegionBox> boxes = row.boxes;
        // The region borrows the vector's storage, so it may only be read: an operation that
        // resized or destroyed it would free memory it does not own.
        BRVRegion const region { int(boxes.size()), int(boxes.size()), boxes.data(), row.bounds };
        char const* const broken = BRVCheckInvariants(&region, row.coalesced);
        EXPECT_EQ(broken == nullptr, row.sound) << (broken ? broken : "");
    }
}

} // namespace
