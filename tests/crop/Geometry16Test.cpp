/*
 * Checks the geometry helpers for 16-bit points and rectangles with values worked out by hand,
 * above all at the limits of what a short can hold. Points are initialised as {v, h} and
 * rectangles as {top, left, bottom, right}, whereas setPoint takes h first. The helper Corners
 * turns a result into plain h, v pairs, so the expected arrays read the other way round from the
 * inputs.
 */
#include <gtest/gtest.h>

#include "crop/Geometry16.h"

#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace CropPhotos {
namespace {

std::array<int, 8> Corners(RotatedRectangle const& r)
{
    return {r.p0.h, r.p0.v, r.p1.h, r.p1.v, r.p2.h, r.p2.v, r.p3.h, r.p3.v};
}

// A rectangle whose sides lie the given distances inside the scan
// {0, 0, 100, 200}: left, top, right and bottom.
RotatedRectangle Inside(short left, short top, short right, short bottom)
{
    // Right and bottom are measured from the exclusive edges 200 and 100: a distance of 12 gives h
    // 188 and v 88, which snap to the last pixels 199 and 99.
    short const l = left, t = top, r = short(200 - right), b = short(100 - bottom);
    return RotatedRectangle {{t, l}, {t, r}, {b, r}, {b, l}};
}

TEST(Geometry16, SidesWithinTwelvePixelsSnapOntoTheScanBorder)
{
    Rectangle_ scan {0, 0, 100, 200};
    struct Case {
        char const* name;
        RotatedRectangle r;
        std::array<int, 8> expected;
    } const cases[] = {
        {"12 in on every side", Inside(12, 12, 12, 12), {0, 0, 199, 0, 199, 99, 0, 99}},
        {"13 in on every side", Inside(13, 13, 13, 13), Corners(Inside(13, 13, 13, 13))},
        {"already on the border", Inside(0, 0, 0, 0), Corners(Inside(0, 0, 0, 0))},
        {"1 in on the left only", Inside(1, 30, 30, 30), {0, 30, 170, 30, 170, 70, 0, 70}},
        // The right and bottom borders are the last pixels inside the scan.
        {"5 in on the right", Inside(30, 30, 5, 30), {30, 30, 199, 30, 199, 70, 30, 70}},
        {"first corner outside", Inside(-1, 30, 30, 30), Corners(Inside(-1, 30, 30, 30))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RotatedRectangle r = c.r;
        extendEdgePointsToIncludeScannerBorder(&r, &scan);
        EXPECT_EQ(Corners(r), c.expected);
    }
    // The second corner may lie anywhere up to 12 in, even outside.
    RotatedRectangle leaning {{30, 5}, {30, 150}, {70, 150}, {70, -4}};
    extendEdgePointsToIncludeScannerBorder(&leaning, &scan);
    EXPECT_EQ(Corners(leaning), (std::array<int, 8> {0, 30, 150, 30, 150, 70, 0, 70}));
    // The left side's other end is 13 in, one too many, so the first corner stays at 5 although it
    // is itself near enough.
    RotatedRectangle steep {{30, 5}, {30, 150}, {70, 150}, {70, 13}};
    extendEdgePointsToIncludeScannerBorder(&steep, &scan);
    EXPECT_EQ(Corners(steep)[0], 5);
}

TEST(Geometry16, DistanceSquaredIsExactAcrossTheWholeRange)
{
    // 2 * 65535^2 does not fit 32 bits.
    EXPECT_EQ(distanceSquared(Point_ {SHRT_MIN, SHRT_MIN}, Point_ {SHRT_MAX, SHRT_MAX}), 2.0 * 65535.0 * 65535.0);
    EXPECT_EQ(distanceSquared(Point_ {0, SHRT_MAX}, Point_ {0, SHRT_MIN}), 65535.0 * 65535.0);
    EXPECT_EQ(distanceSquared(Point_ {3, -4}, Point_ {0, 0}), 25.0);
}

TEST(Geometry16, TurnsTruncateTowardsZeroAndLeaveNonFiniteAnglesAlone)
{
    Point_ centre;
    setPoint(&centre, 10, 20);
    EXPECT_EQ(centre.h, 10);
    EXPECT_EQ(centre.v, 20);
    // (h, v) = (13, 20) turned by 30 degrees: offsets 3 cos = 2.598 and
    // -3 sin = -1.5, truncated to 2 and -1.
    Point_ p {20, 13};
    // Truncation works on the offset from the centre, so -1.5 becomes -1 and v is 19; rounding
    // down would give 18.
    rotatePoint(&p, M_PI / 6, &centre);
    EXPECT_EQ(p.h, 12);
    EXPECT_EQ(p.v, 19);
    Point_ q {25, 4};
    rotatePoint(&q, std::numeric_limits<double>::quiet_NaN(), &centre);
    EXPECT_EQ(q.h, 4);
    EXPECT_EQ(q.v, 25);
}

TEST(Geometry16, RectangleSizesTrimsCentresAndShifts)
{
    Rectangle_ r {5, -3, 14, 7};
    // Both edges count here: 7 - (-3) + 1 = 11, and 14 - 5 + 1 = 10.
    EXPECT_EQ(widthOfRectangle(&r), 11);
    EXPECT_EQ(heightOfRectangle(&r), 10);
    Rectangle_ bounds {0, 0, 10, 5};
    trimRectangle(&r, &bounds);
    EXPECT_EQ((std::array<int, 4> {r.top, r.left, r.bottom, r.right}), (std::array<int, 4> {5, 0, 10, 5}));

    RotatedRectangle rr {{0, 0}, {0, 3}, {3, 3}, {2, 0}};
    Point_ c;
    findCenterOfRotatedRectangle(&rr, &c);
    EXPECT_EQ(c.h, 2); // 6 / 4 + 0.5 = 2.0
    EXPECT_EQ(c.v, 1); // 5 / 4 + 0.5 = 1.75
    shiftRectangle(&rr, SHRT_MAX, -1);
    // 3 + 32767 = 32770 wraps round to -32766, so a shift past the range is expected to wrap and
    // not to saturate.
    EXPECT_EQ(rr.p1.h, SHRT_MIN + 2);
    EXPECT_EQ(rr.p0.v, -1);

    EXPECT_EQ(myabs(-7), 7);
    EXPECT_EQ(myabs(7), 7);
    EXPECT_EQ(myabs(0), 0);
    // The magnitude 2147483648 does not fit an int, so the value comes back unchanged.
    EXPECT_EQ(myabs(INT_MIN), INT_MIN);
    EXPECT_TRUE(PatentNoticeP223());
}

} // namespace
} // namespace CropPhotos
