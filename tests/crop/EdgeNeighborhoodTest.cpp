/*
 * Checks the integer box that ComputeEdgeNeighborhood puts around an edge turned by each trial
 * angle and shifted by each trial offset. A horizontal edge gives boxes that can be worked out by
 * hand, and 200 random edges are sampled point by point against a second calculation of the same
 * geometry. The other tests cover clipping, absent or non-finite input and saturation. Boxes are
 * written top, left, bottom, right, with bottom and right one past the last pixel, while the
 * edge's ends are passed as x, y.
 */
#include <gtest/gtest.h>

#include "crop/CropPrint.h"
#include "crop/EdgeNeighborhood.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace CropPhotos {
namespace {

// As a clip this removes nothing, so the tests that pass it see the full box, even one saturated
// at the coordinate limits.
IRect32 const kEverything {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

TEST(EdgeNeighborhood, AHorizontalEdgeAtNoTurnSpansItsOffsets)
{
    double const angle = 0.0;
    double const offsets[] = {-2.0, 0.0, 2.0};
    IRect32 out;
    EXPECT_TRUE(ComputeEdgeNeighborhood(10, 10, 20, 10, &angle, 1, offsets, 3, kEverything, out));
    // The normal at 0 degrees is (0, -1), so offset 2 lifts the line to y 8 and offset -2 lowers
    // it to y 12. Bottom is 12 + 1 = 13 and right is 20 + 1 = 21.
    EXPECT_EQ(out, (IRect32 {8, 10, 13, 21}));

    // Clipped: the intersection, and false when nothing is left.
    EXPECT_TRUE(ComputeEdgeNeighborhood(10, 10, 20, 10, &angle, 1, offsets, 3, IRect32 {0, 0, 11, 15}, out));
    EXPECT_EQ(out, (IRect32 {8, 10, 11, 15}));
    // This clip starts at x 30, right of the box's last column 20, so nothing is left although the
    // rows overlap.
    EXPECT_FALSE(ComputeEdgeNeighborhood(10, 10, 20, 10, &angle, 1, offsets, 3, IRect32 {0, 30, 50, 40}, out));
}

TEST(EdgeNeighborhood, NoAnglesOrNoOffsetsLeaveOutAllZeros)
{
    double const angle = 0.0;
    double const offsets[] = {-2.0, 2.0};
    IRect32 const clip {5, 5, 50, 50};
    struct Case {
        char const* name;
        double const* angles;
        int angleCount;
        double const* offsets;
        int offsetCount;
    } const cases[] = {
        {"angle count 0", &angle, 0, offsets, 2},
        {"negative angle count", &angle, -3, offsets, 2},
        {"no offsets", &angle, 1, offsets, 0},
        {"null offsets", &angle, 1, nullptr, 2},
        {"null angles", nullptr, 1, offsets, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The non-zero start values show that a refused call still writes its result.
        IRect32 out {1, 2, 3, 4};
        EXPECT_FALSE(ComputeEdgeNeighborhood(10, 10, 20, 10, c.angles, c.angleCount, c.offsets, c.offsetCount, clip, out));
        EXPECT_EQ(out, (IRect32 {0, 0, 0, 0}));
    }
}

TEST(EdgeNeighborhood, EveryTurnedOffsetLineLiesInsideAndTouchesEachSide)
{
    constexpr double kRadiansPerDegree = 0.017453293;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-500.0, 3000.0), turn(-10.0, 10.0), offset(-12.0, 12.0);
    for (int run = 0; run < 200; ++run) {
        double const ax = coordinate(random), ay = coordinate(random), bx = coordinate(random), by = coordinate(random);
        std::vector<double> angles(1 + run % 5);
        for (double& a : angles)
            a = turn(random);
        std::vector<double> offsets {offset(random), offset(random)};
        std::sort(offsets.begin(), offsets.end());
        IRect32 out;
        ASSERT_TRUE(ComputeEdgeNeighborhood(ax, ay, bx, by, angles.data(), int(angles.size()), offsets.data(), 2,
                                            kEverything, out));
        // Sample every line between the two offsets at every angle.
        double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
        double const mx = (ax + bx) / 2, my = (ay + by) / 2;
        for (double const degrees : angles) {
            double const c = std::cos(degrees * kRadiansPerDegree), s = std::sin(degrees * kRadiansPerDegree);
            double const tax = mx + (ax - mx) * c - (ay - my) * s, tay = my + (ax - mx) * s + (ay - my) * c;
            double const tbx = mx + (bx - mx) * c - (by - my) * s, tby = my + (bx - mx) * s + (by - my) * c;
            double const length = std::hypot(tbx - tax, tby - tay);
            // The normal (sin phi, -cos phi) of the direction phi of A'B'.
            double const nx = (tby - tay) / length, ny = -(tbx - tax) / length;
            for (int k = 0; k <= 8; ++k) {
                double const o = offsets[0] + (offsets[1] - offsets[0]) * k / 8;
                // k = 0 and 8 with step 0 and 50 hit the corners of the swept strip, so the
                // extremes gathered here are the true ones and not approximations.
                for (int step = 0; step <= 50; ++step) {
                    double const t = step / 50.0;
                    double const x = tax + t * (tbx - tax) + o * nx, y = tay + t * (tby - tay) + o * ny;
                    ASSERT_TRUE(x >= out.left && x < out.right && y >= out.top && y < out.bottom)
                        << "(" << x << ", " << y << ") outside, run " << run;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        // The box is the lines' integer box: right and bottom one past.
        EXPECT_LT(minX - out.left, 1.0 + 1e-6) << "run " << run;
        EXPECT_LT(minY - out.top, 1.0 + 1e-6) << "run " << run;
        // For a largest x of 20.3 the checks leave right at 21 or 22: above 20.3 by the test in
        // the loop, below 22.3 by this one.
        EXPECT_LT(out.right - 1 - maxX, 1.0 + 1e-6) << "run " << run;
        EXPECT_LT(out.bottom - 1 - maxY, 1.0 + 1e-6) << "run " << run;
    }
}

TEST(EdgeNeighborhood, AnglesThatGiveNoFinitePointsAddNothing)
{
    double const offsets[] = {-2.0, 2.0};
    double const good[] = {0.0};
    // The usable angle sits between a NaN and an infinity, so a bad angle may neither end the work
    // nor spoil the box of the others.
    double const mixed[] = {std::numeric_limits<double>::quiet_NaN(), 0.0, std::numeric_limits<double>::infinity()};
    IRect32 expected;
    ASSERT_TRUE(ComputeEdgeNeighborhood(10, 10, 20, 10, good, 1, offsets, 2, kEverything, expected));
    IRect32 out;
    EXPECT_TRUE(ComputeEdgeNeighborhood(10, 10, 20, 10, mixed, 3, offsets, 2, kEverything, out));
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(ComputeEdgeNeighborhood(10, 10, 20, 10, mixed, 1, offsets, 2, kEverything, out));
    EXPECT_EQ(out, (IRect32 {0, 0, 0, 0}));
    // Points beyond the coordinate range saturate.
    double const huge[] = {-1e300, 1e300};
    EXPECT_TRUE(ComputeEdgeNeighborhood(10, 10, 20, 10, good, 1, huge, 2, kEverything, out));
    // sin 0 is exactly 0, so even an offset of 1e300 moves the line only vertically: the columns
    // stay 10 to 20 while top and bottom stop at the limits.
    EXPECT_EQ(out, (IRect32 {INT32_MIN, 10, INT32_MAX, 21}));
}

} // namespace
} // namespace CropPhotos
