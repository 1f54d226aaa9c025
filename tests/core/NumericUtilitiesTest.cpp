/*
 * Checks the rounding, 16.16 fixed-point, angle and tolerance helpers on chosen values, mostly at
 * halves, signs and overflow. The functions are independent of each other and keep no state here.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/NumericUtilities.h"

namespace Dravon {
namespace {

TEST(NumericUtilities, Rounding)
{
    // Halves round away from zero, so -2.5 gives -3, while truncation drops the fraction and gives
    // -2.
    struct Case {
        double x, trunc, round, floor, ceil;
    } const cases[] = {
        {2.5, 2, 3, 2, 3},
        {-2.5, -2, -3, -3, -2},
        {-0.4, -0.0, -0.0, -1, -0.0},
        {0.49999999999999994, 0, 1, 0, 1}, // x + 0.5 rounds up to 1.0
        {1.7, 1, 2, 1, 2},
        {-1.7, -1, -2, -2, -1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(TruncF(c.x), c.trunc);
        EXPECT_EQ(RoundF(c.x), c.round);
        EXPECT_EQ(FloorF(c.x), c.floor);
        EXPECT_EQ(CeilF(c.x), c.ceil);
    }
    // Needed because EXPECT_EQ treats 0.0 and -0.0 as equal, so the table above cannot tell them
    // apart.
    EXPECT_TRUE(std::signbit(RoundF(-0.4))) << "a negative zero from ceil";
}

TEST(NumericUtilities, FixedPoint)
{
    EXPECT_EQ(TIntToFix(3), 3 * 65536);
    EXPECT_EQ(TIntToFix(-1), -65536);
    EXPECT_EQ(TIntToFix(0x8000), static_cast<int>(0x80000000u)) << "wraps";
    EXPECT_EQ(TFloatToFix(1.5), 98304);
    EXPECT_EQ(TFloatToFix(-1.5), -98304);
    // 0.00001 * 65536 is 0.65536, which rounds to 1; cutting off the fraction would give 0.
    EXPECT_EQ(TFloatToFix(0.00001), 1);
    EXPECT_EQ(TFloatToFix(65536.0), 0) << "the low 32 bits of 2^32";
    EXPECT_EQ(TFloatToFix(std::numeric_limits<double>::quiet_NaN()), 0);
    // The largest 64-bit value has all its low 32 bits set, which is -1 as an int. The most
    // negative one has them all clear, hence the 0 below.
    EXPECT_EQ(TFloatToFix(1e300), -1) << "clamped to the largest 64-bit value first";
    EXPECT_EQ(TFloatToFix(-1e300), 0);
    EXPECT_EQ(TFixToFloat(98304), 1.5);
    EXPECT_EQ(TFixToFloat(-1), -0.0000152587890625);
}

TEST(NumericUtilities, AnglesAndTolerance)
{
    EXPECT_EQ(PI(), 3.141592653589793);
    EXPECT_EQ(RadiansToDegrees(PI()), 180.0);
    EXPECT_EQ(DegreesToRadians(180.0), PI());
    struct Case {
        double a, b, epsilon;
        bool equal;
    } const cases[] = {
        {1.5, 1.0, 0.5, true}, // bounds inclusive
        {1.2, 1.0, 0.1, false},
        {0.95, 1.0, 0.1, true},
        {0.5, 1.0, 0.5, true},
    };
    for (auto const& c : cases)
        EXPECT_EQ(CompareFloatsWithEpsilon(c.a, c.b, c.epsilon), c.equal) << c.a << " " << c.b;
}

} // namespace
} // namespace Dravon
