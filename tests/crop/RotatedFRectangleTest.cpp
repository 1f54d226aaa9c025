/*
 * Checks the geometry of a rotated rectangle held as four corners: measuring it, levelling small
 * turns, finding scanline and bounding ranges, growing it and accepting it by size, then the point
 * and vector helpers. Turned builds rectangles of known size and angle, and SlopeAtLeast finds the
 * exact slope at which levelling stops. Some tests use quadrilaterals that are not true
 * rectangles, so that a result shows which corner each coordinate came from.
 */
#include <gtest/gtest.h>

#include "crop/CropPrint.h"
#include "crop/IntWindow.h"
#include "crop/PhotoConstraints.h"
#include "crop/PtVec2.h"
#include "crop/RotatedFRectangle.h"

#include <climits>
#include <cmath>
#include <limits>

namespace CropPhotos {
namespace {

// The ten digits matter: the full value would move the 44 degree case by about 2.4e-9, beyond the
// 1e-9 allowed there.
constexpr double kDegreesPerRadian = 57.29577951;

// A width x height photo centred on (cx, cy), turned so that its bottom side
// runs at `radians` (y down): corners clockwise from the top left.
RotatedFRectangle Turned(double cx, double cy, double width, double height, double radians)
{
    double const c = std::cos(radians), s = std::sin(radians);
    // p2 - p3 comes out as (width * c, width * s), so the bottom side has the angle asked for.
    auto corner = [&](double u, double v) { return FPoint {cx + u * c - v * s, cy + u * s + v * c}; };
    return RotatedFRectangle {corner(-width / 2, -height / 2), corner(width / 2, -height / 2),
                              corner(width / 2, height / 2), corner(-width / 2, height / 2)};
}

TEST(RotatedFRectangle, MeasuresAngleSidesAreaAndAspect)
{
    for (double const degrees : {-30.0, -3.0, 0.0, 7.5, 44.0}) {
        SCOPED_TRACE(degrees);
        RotatedFRectangle const r = Turned(100, 50, 40, 10, degrees / kDegreesPerRadian);
        EXPECT_NEAR(RotatedFRectangleAngleInDegrees(r), degrees, 1e-9);
        EXPECT_NEAR(RotatedFRectangleAngleInRadians(r), degrees / kDegreesPerRadian, 1e-12);
        double width = 0, height = 0;
        RotatedFRectangleDims(r, width, height);
        EXPECT_NEAR(width, 40, 1e-9);
        EXPECT_NEAR(height, 10, 1e-9);
        EXPECT_NEAR(RotatedFRectangleArea(r), 400, 1e-7);
        EXPECT_NEAR(RotatedFRectangleAspectRatio(r), 4, 1e-9);
        EXPECT_NEAR(widthOfRotatedFRectangle(r), 40, 1e-9);
        EXPECT_NEAR(heightOfRotatedFRectangle(r), 10, 1e-9);
    }
    // A flat rectangle has no short side: its aspect is 1.
    RotatedFRectangle const flat {{0, 5}, {10, 5}, {10, 5}, {0, 5}};
    EXPECT_EQ(RotatedFRectangleAspectRatio(flat), 1.0);
}

// The bottom side's slope dy (for dx 1) whose angle in degrees is the first
// at or above `degrees`, found ulp by ulp from the closed form.
double SlopeAtLeast(double degrees)
{
    // The tangent can miss the limit by some ulps either way. The first loop climbs until the
    // angle reaches `degrees`; the second steps down while the next lower slope still reaches it.
    // What remains is the smallest such slope, so one nextafter towards 0 falls below the limit.
    double dy = std::tan(degrees / kDegreesPerRadian);
    auto angle = [](double y) { return std::atan2(y, 1.0) * kDegreesPerRadian; };
    while (angle(dy) < degrees)
        dy = std::nextafter(dy, INFINITY);
    while (angle(std::nextafter(dy, -INFINITY)) >= degrees)
        dy = std::nextafter(dy, -INFINITY);
    return dy;
}

TEST(RotatedFRectangle, OnlyRotationsBelowThreeDegreesAreTakenForNone)
{
    struct Case {
        char const* name;
        double slope;
        bool keeps;
    } const cases[] = {
        {"3.0 degrees", SlopeAtLeast(3.0), true},
        {"-3.0 degrees", -SlopeAtLeast(3.0), true},
        {"just below 3.0", std::nextafter(SlopeAtLeast(3.0), 0.0), false},
        {"2.99 degrees", std::tan(2.99 / kDegreesPerRadian), false},
        {"-2.99 degrees", -std::tan(2.99 / kDegreesPerRadian), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The bottom side runs from p3 = (0, 0) by exactly (1, slope).
        double const s = c.slope;
        // With p3 at the origin the difference p2 - p3 has no rounding, which the cases one ulp
        // apart depend on.
        RotatedFRectangle const r {{0.2, -10}, {1.2, -10 + s}, {1, s}, {0, 0}};
        RotatedFRectangle forced = r;
        ForceSmallRotationToZeroRotation(forced);
        if (c.keeps) {
            EXPECT_TRUE(SameCorners(forced, r)) << ::testing::PrintToString(forced);
        } else {
            RotatedFRectangle inner;
            RotatedFRectangleInnerAlignedToXY(r, inner);
            EXPECT_TRUE(SameCorners(forced, inner)) << ::testing::PrintToString(forced);
            EXPECT_EQ(RotatedFRectangleAngleInDegrees(forced), 0.0);
        }
    }
}

TEST(RotatedFRectangle, InnerAlignedRectangleTakesTheCornersOfItsTurn)
{
    // A quadrilateral whose corners tell the two forms apart.
    RotatedFRectangle const level {{1, 2}, {11, 3}, {12, 20}, {2, 20}}; // theta exactly 0
    RotatedFRectangle out;
    // At an angle of 0, left comes from p3 (2), top from p0 (2) and right from p1 (11).
    RotatedFRectangleInnerAlignedToXY(level, out);
    EXPECT_TRUE(SameCorners(out, RotatedFRectangle {{2, 2}, {11, 2}, {11, 20}, {2, 20}}))
        << ::testing::PrintToString(out);
    RotatedFRectangle const rising {{1, 2}, {11, 3}, {12, 21}, {2, 20}}; // theta above 0
    // Above 0 the sides use other corners: left p0 (1), top p1 (3), right p2 (12), bottom p3 (20).
    RotatedFRectangleInnerAlignedToXY(rising, out);
    EXPECT_TRUE(SameCorners(out, RotatedFRectangle {{1, 3}, {12, 3}, {12, 20}, {1, 20}}))
        << ::testing::PrintToString(out);
    // In place.
    RotatedFRectangle same = rising;
    // Input and output are one object here, so a corner must not be overwritten while it is still
    // needed.
    RotatedFRectangleInnerAlignedToXY(same, same);
    EXPECT_TRUE(SameCorners(same, out));
}

TEST(RotatedFRectangle, ScanlinesAreBracketedByAPixelEachWay)
{
    RotatedFRectangle const diamond {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    // The range reaches one pixel past the crossings: at y 5 the sides cross at 5 and 15, giving 4
    // and 16. A row that misses gives -1 for both. first alone does not tell, since row 10 also
    // starts at -1.
    struct Case {
        char const* name;
        int y;
        int first;
        int last;
    } const cases[] = {
        {"through the top corner only", 0, 9, 11},
        {"through the side corners", 10, -1, 21},
        {"a middle row", 5, 4, 16},
        {"between integers", 3, 6, 14},
        {"above", -1, -1, -1},
        {"below", 21, -1, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int first = 7, last = 7;
        RotatedFRectangleScanlinePixels(diamond, c.y, first, last);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    // Level sides are skipped; the upright sides cross at both ends.
    RotatedFRectangle const upright {{2.5, 4}, {8.5, 4}, {8.5, 9}, {2.5, 9}};
    int first = 0, last = 0;
    // 2.5 goes down to 2 and one further to 1; 8.5 goes up to 9 and one further to 10.
    RotatedFRectangleScanlinePixels(upright, 4, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 10);
    // Non-finite corners give no crossing.
    RotatedFRectangle broken = diamond;
    // Row 5 meets just the two sides that share p0, so this one corner takes both crossings away.
    broken.p0.x = std::numeric_limits<double>::quiet_NaN();
    RotatedFRectangleScanlinePixels(broken, 5, first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

TEST(RotatedFRectangle, ClearBoundsUniteTheWindowAndThePhotoWithinTheLimit)
{
    RotatedFRectangle const photo {{10.5, 20}, {30, 18.2}, {31, 40}, {11, 42}};
    IntWindow window;
    SetIntWindow(window, 5, 25, 12, 50);
    IRect32 out;
    ComputeClearPhotoBounds(photo, window, IRect32 {0, 0, 100, 100}, out);
    // The result lists y start, x start, y end and x end, with the ends exclusive. The photo gives
    // 18 (from 18.2) and 32 (past 31), the window 5 and 51 (past 50).
    EXPECT_EQ(out, (IRect32 {18, 5, 51, 32}));
    ComputeClearPhotoBounds(photo, window, IRect32 {30, 0, 45, 100}, out);
    EXPECT_EQ(out, (IRect32 {30, 5, 45, 32}));
    RotatedFRectangle broken = photo;
    // One infinite coordinate drops the whole photo and leaves the window alone: y 25 to 51, x 5
    // to 13.
    broken.p2.y = std::numeric_limits<double>::infinity();
    ComputeClearPhotoBounds(broken, window, IRect32 {0, 0, 100, 100}, out);
    EXPECT_EQ(out, (IRect32 {25, 5, 51, 13}));
}

TEST(RotatedFRectangle, GrowingMovesEverySideOutwards)
{
    RotatedFRectangle const turned = Turned(0, 0, 40, 10, 0.3);
    RotatedFRectangle grown = turned;
    // The first amount moves the top and bottom, the second the left and right: 10 + 2 * 2 = 14
    // high, 40 + 2 * 3 = 46 wide.
    growRotatedFRectangle(grown, 2, 3);
    RotatedFRectangle const expected = Turned(0, 0, 46, 14, 0.3);
    EXPECT_TRUE(SameCorners(grown, expected, 1e-9)) << ::testing::PrintToString(grown);
    growRotatedFRectangle(grown, -2, -3);
    EXPECT_TRUE(SameCorners(grown, turned, 1e-9));

    // A change that would make a size negative is refused as a whole: 40 - 2 * 40 and 10 - 2 *
    // 10.5 are below 0. A side without length gives no direction to grow along.
    struct Case {
        char const* name;
        RotatedFRectangle r;
        double a;
        double b;
    } const unchanged[] = {
        {"shrunk past its width", turned, 0, -40},
        {"shrunk past its height", turned, -10.5, 0},
        {"no width", RotatedFRectangle {{0, 0}, {0, 0}, {0, 5}, {0, 5}}, 1, 1},
    };
    for (Case const& c : unchanged) {
        SCOPED_TRACE(c.name);
        RotatedFRectangle r = c.r;
        growRotatedFRectangle(r, c.a, c.b);
        EXPECT_TRUE(SameCorners(r, c.r));
    }
}

TEST(RotatedFRectangle, AcceptsPhotosWithinTheConstraintsInclusively)
{
    // 60 x 20 has aspect 3 and area 1200, on both limits at once; 61 / 20 = 3.05 is over and 59.9
    // * 20 = 1198 under. At angle 0 Turned keeps 60 and 20 exact, so the bounds themselves can be
    // tested.
    PhotoConstraints constraints {0, 300, 3.0, 0, 1200.0};
    struct Case {
        char const* name;
        double width;
        double height;
        bool accepted;
    } const cases[] = {
        {"aspect and area at their bounds", 60, 20, true},
        {"aspect beyond", 61, 20, false},
        {"area below", 59.9, 20, false},
        {"square", 40, 40, true},
        {"no height: aspect 1, area 0", 100, 0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AcceptPhotoByDimensions(Turned(500, 500, c.width, c.height, 0.0), constraints), c.accepted);
    }
    // Without a minimum area the flat photo passes, so its area and not its aspect had it refused.
    constraints.minArea = 0;
    EXPECT_TRUE(AcceptPhotoByDimensions(Turned(500, 500, 100, 0, 0.0), constraints));
}

TEST(FPoint, DistancesAndTurns)
{
    FPoint p;
    setFPoint(&p, 3, 4);
    EXPECT_EQ(distanceBetweenFPoints(p, FPoint {0, 0}), 5.0);
    EXPECT_EQ(distanceBetweenFPoints(p, p), 0.0);
    // The distance from the whole line, not only the segment.
    EXPECT_NEAR(distanceOfFPointFromLineSegment(FPoint {100, 7}, FPoint {0, 1}, FPoint {10, 1}), 6.0, 1e-12);
    // On the line: the square root of a rounding error.
    EXPECT_NEAR(distanceOfFPointFromLineSegment(FPoint {3, 3}, FPoint {0, 0}, FPoint {1, 1}), 0.0, 1e-6);
    // A point for a line: measured across the x axis through it.
    EXPECT_NEAR(distanceOfFPointFromLineSegment(FPoint {9, -2}, FPoint {1, 1}, FPoint {1, 1}), 3.0, 1e-12);

    // Turning by +90 degrees takes (1, 0) about the origin to (0, -1).
    FPoint q {1, 0};
    FPoint centre {0, 0};
    // This turns the opposite way to Turned, whose positive angle takes (1, 0) towards (0, 1).
    rotateFPoint(&q, M_PI / 2, &centre);
    EXPECT_NEAR(q.x, 0, 1e-12);
    EXPECT_NEAR(q.y, -1, 1e-12);
    FPoint r {12, 5};
    FPoint around {10, 5};
    // Passing the cosine and sine must give exactly the same result as passing the angle.
    rotateFPoint(&r, std::cos(0.5), std::sin(0.5), &around);
    FPoint s {12, 5};
    rotateFPoint(&s, 0.5, &around);
    EXPECT_EQ(r.x, s.x);
    EXPECT_EQ(r.y, s.y);
    EXPECT_NEAR(r.x, 10 + 2 * std::cos(0.5), 1e-12);
    EXPECT_NEAR(r.y, 5 - 2 * std::sin(0.5), 1e-12);
}

TEST(PtVec2, QuadsCarryTheRectangleAndVectorsMayAliasTheirResult)
{
    RotatedFRectangle const r {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    PtVec2 quad[4];
    PtVec2RectFromRotatedFRectangle(r, quad);
    EXPECT_EQ(quad[2].x, 5);
    EXPECT_EQ(quad[3].y, 8);
    RotatedFRectangle back {};
    PtVec2RectToRotatedFRectangle(quad, back);
    EXPECT_TRUE(SameCorners(back, r));
    // Reverses the quad in place, with its own elements as arguments. If quad[0] were written
    // before its old value was saved, quad[3] would receive x 7 and not 1.
    SetPtVec2Quad(quad, quad[3], quad[2], quad[1], quad[0]);
    EXPECT_EQ(quad[0].x, 7);
    EXPECT_EQ(quad[3].x, 1);

    PtVec2 a {3, 4};
    PtVec2 const b {1, -2};
    EXPECT_EQ(NormSquared(a), 25);
    EXPECT_EQ(Norm(a), 5);
    EXPECT_EQ(InnerProduct(a, b), -5);
    // Computes a + 2 * a over its own input: (3, 4) becomes (9, 12).
    LinearCombination(a, 2.0, a, a);
    EXPECT_EQ(a.x, 9);
    EXPECT_EQ(a.y, 12);
    Minus(a, b, a);
    EXPECT_EQ(a.x, 8);
    EXPECT_EQ(a.y, 14);
    SetComponents(a, -1, 0.5);
    EXPECT_EQ(a.x, -1);
    EXPECT_EQ(a.y, 0.5);

    RotatedFRectangle moved = r;
    RotatedFRectangleTranslate(moved, FPoint {10, -1});
    EXPECT_TRUE(SameCorners(moved, RotatedFRectangle {{11, 1}, {13, 3}, {15, 5}, {17, 7}}));
}

} // namespace
} // namespace CropPhotos
