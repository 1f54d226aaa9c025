/*
 * Checks the arithmetic of the point and rectangle types: conversion between their 16-bit, 32-bit,
 * float and double forms, then emptiness, sizes, intersection, union and rounding. Conversions
 * from floating point to integers pass through TruncToInt32, which saturates, and a 16-bit target
 * then keeps only the low half of that result. Rectangles convert by the same rules as points, one
 * field at a time. Expected values sit at the edges of each type, where a plain cast would be
 * undefined or would lose the value.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/CPointD.h"
#include "core/CPointF.h"
#include "core/CPointL.h"
#include "core/CPointS.h"
#include "core/CRectD.h"
#include "core/CRectF.h"
#include "core/CRectL.h"
#include "core/CRectS.h"

namespace {

using namespace Dravon;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CoordinateCast, FloatsTruncateTowardZeroAndSaturate)
{
    struct Row {
        char const* name;
        double value;
        int expected;
    };
    // 2147483647.9 and -2147483648.9 lie outside the int range as doubles yet truncate to kMax and
    // kMin exactly, so a range check made before truncation has to give the same answers as one
    // made after it.
    Row const rows[] = {
        { "positive fraction", 1.9, 1 },
        { "negative fraction", -1.9, -1 },
        { "just below the top", 2147483647.9, kMax },
        { "past the top", 1e10, kMax },
        { "just above the bottom", -2147483648.9, kMin },
        { "past the bottom", -1e10, kMin },
        { "infinity", std::numeric_limits<double>::infinity(), kMax },
        { "minus infinity", -std::numeric_limits<double>::infinity(), kMin },
        { "NaN", kNaN, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TruncToInt32(row.value), row.expected);
        // The y value is computed, not written as -row.expected: for 1e10 the negated input gives
        // kMin, while -kMax is one above it, and negating kMin would overflow.
        EXPECT_EQ(CPointL(CPointD(row.value, -row.value)), CPointL(row.expected, TruncToInt32(-row.value)));
    }
}

// Worked values: 70000 - 65536 = 4464. 16777217 lies halfway between two floats, and the tie goes
// to the even neighbour 16777216; -16777219 goes to -16777220 the same way.
TEST(CoordinateCast, PointsConvertFieldByField)
{
    // 32 to 16 bits keeps the low 16 bits.
    EXPECT_EQ(CPointS(CPointL(70000, -70000)), CPointS(4464, -4464));
    // Floats go through a saturated 32-bit integer first.
    EXPECT_EQ(CPointS(CPointF(-70000.9f, 3.99f)), CPointS(-4464, 3));
    // 1e10 saturates to 0x7FFFFFFF, whose low 16 bits are 0xFFFF, hence -1 and not 32767.
    EXPECT_EQ(CPointS(CPointD(1e10, kNaN)), CPointS(-1, 0));
    // 16 to 32 bits extends the sign.
    EXPECT_EQ(CPointL(CPointS(-5, 32767)), CPointL(-5, 32767));
    // To float rounds to nearest; to double is exact.
    EXPECT_EQ(CPointF(CPointL(16777217, -16777219)), CPointF(16777216.0f, -16777220.0f));
    EXPECT_EQ(CPointD(CPointL(kMax, kMin)), CPointD(2147483647.0, -2147483648.0));
    // Narrowing double to float does not saturate at the largest finite float: 1e300 becomes
    // infinity.
    EXPECT_EQ(CPointF(CPointD(0.1, 1e300)), CPointF(0.1f, std::numeric_limits<float>::infinity()));

    // Assignment converts the same way.
    CPointS point;
    point = CPointD(-2.7, 65537.0);
    EXPECT_EQ(point, CPointS(-2, 1));
}

TEST(CoordinateCast, RectanglesConvertFieldByField)
{
    // Truncation takes -0.7 to 0 and -1.9 to -1, where flooring would give -1 and -2.
    EXPECT_EQ(CRectL(CRectD(-0.7, 0.7, 1.9, -1.9)), CRectL(0, 0, 1, -1));
    EXPECT_EQ(CRectS(CRectL(70000, -70000, 65535, 32768)), CRectS(4464, -4464, -1, -32768));
    EXPECT_EQ(CRectF(CRectS(-1, 2, 3, 4)), CRectF(-1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(CRectD(CRectF(0.5f, 1.5f, 2.5f, 3.5f)), CRectD(0.5, 1.5, 2.5, 3.5));
    EXPECT_EQ(CRectL(CRectF(1e20f, -1e20f, 0.0f, 0.0f)), CRectL(kMax, kMin, 0, 0));

    CRectD rect;
    rect = CRectL(1, 2, 3, 4);
    EXPECT_EQ(rect, CRectD(1, 2, 3, 4));
}

TEST(CoordinateCast, ConstantsHoldTheLargestValueInEveryField)
{
    // These are checked at compile time, so the constants, constructors and comparisons must stay
    // constexpr.
    static_assert(CPointS::kInfinite == CPointS(32767, 32767));
    static_assert(CPointL::kInfinite == CPointL(kMax, kMax));
    static_assert(CRectS::kInfinite == CRectS(32767, 32767, 32767, 32767));
    static_assert(CRectL::kInfinite == CRectL(kMax, kMax, kMax, kMax));
    static_assert(CPointS::kZero == CPointS() && CPointL::kZero == CPointL() && CPointF::kZero == CPointF()
                  && CPointD::kZero == CPointD());
    static_assert(CRectS::kZero == CRectS() && CRectL::kZero == CRectL() && CRectF::kZero == CRectF()
                  && CRectD::kZero == CRectD());
    // An infinite rectangle is not a span over everything: it is empty.
    EXPECT_TRUE(CRectL::kInfinite.IsEmpty());
}

TEST(CRectT, EmptinessAndSizes)
{
    struct Row {
        char const* name;
        CRectL rect;
        bool empty;
        int width;
        int height;
    };
    // Emptiness compares the edges and must not be derived from the width. Over the whole range
    // kMax - kMin is 2^32 - 1, which wraps to -1, yet the rectangle is not empty.
    Row const rows[] = {
        { "a plain rectangle", CRectL(1, 2, 11, 7), false, 10, 5 },
        { "zero width", CRectL(5, 0, 5, 10), true, 0, 10 },
        { "inverted", CRectL(10, 10, 0, 0), true, -10, -10 },
        { "the whole range wraps instead of overflowing", CRectL(kMin, kMin, kMax, kMax), false, -1, -1 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.rect.IsEmpty(), row.empty);
        EXPECT_EQ(row.rect.Width(), row.width);
        EXPECT_EQ(row.rect.Height(), row.height);
    }
    // Comparisons with NaN are false, so the test has to be "not left < right"; "left >= right"
    // would call this rectangle non-empty.
    EXPECT_TRUE(CRectD(0.0, 0.0, kNaN, 1.0).IsEmpty());
    EXPECT_FALSE(CRectF(0.0f, 0.0f, 0.5f, 0.5f).IsEmpty());
}

TEST(CRectT, IntersectionAndUnion)
{
    // Intersection takes the larger left and top and the smaller right and bottom, with no
    // clean-up: for the rectangles apart, max(0, 5) = 5 and min(2, 6) = 2 leave an inverted {5, 5,
    // 2, 2}, which reads as empty. Union does the opposite and covers the gap between them.
    struct Row {
        char const* name;
        CRectL a, b, both, either;
    } const rows[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 2, 20, 8}, {5, 2, 10, 8}, {0, 0, 20, 10}},
        {"one inside the other", {0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, {0, 0, 10, 10}},
        {"apart", {0, 0, 2, 2}, {5, 5, 6, 6}, {5, 5, 2, 2}, {0, 0, 6, 6}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Intersection(row.a, row.b), row.both);
        EXPECT_EQ(Intersection(row.a, row.b).IsEmpty(), row.both.IsEmpty());
        EXPECT_EQ(Union(row.a, row.b), row.either);
    }
    EXPECT_EQ(Union(CRectD(0.5, 0, 1, 1), CRectD(-1, 0.25, 0, 2)), CRectD(-1, 0, 1, 2));
}

TEST(CPointD, RoundingConversions)
{
    struct Row {
        char const* name;
        CPointD point;
        CPointL containing;
        CPointL rounded;
    };
    // Containment floors, so -2.5 gives -3. Rounding sends halves upward, not away from zero: -2.5
    // gives -2 and -0.5 gives 0, where std::round would give -3 and -1.
    Row const rows[] = {
        { "halves", CPointD(-2.5, 2.5), CPointL(-3, 2), CPointL(-2, 3) },
        { "just inside a pixel", CPointD(-0.5, 0.5), CPointL(-1, 0), CPointL(0, 1) },
        { "whole values", CPointD(-4.0, 7.0), CPointL(-4, 7), CPointL(-4, 7) },
        { "out of range", CPointD(1e12, -1e12), CPointL(kMax, kMin), CPointL(kMax, kMin) },
        { "NaN", CPointD(kNaN, 1.2), CPointL(0, 1), CPointL(0, 1) },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.point.ToLPointForRectContainment(), row.containing);
        EXPECT_EQ(row.point.RoundLPoint(), row.rounded);
    }
}

} // namespace
