#include <gtest/gtest.h>

#include "crop/CurveAngles.h"
#include "crop/RotatedFRectangle.h"
#include "crop/TestCurves.h"
#include "support/DrawnScan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace CropPhotos {
namespace {

using dravon_test::DrawnPhoto;
using dravon_test::DrawnScan;

constexpr double kPi = 3.14159265358979323846;

// The boundary points of a photo drawn on a page of its own, scanned over
// the photo mask as the component search scans a component: in the box
// that holds it.
ScannedBoundary DrawnBoundary(double degrees)
{
    // Room for the photo at 40 degrees either way.
    int const width = 470;
    int const height = 455;
    DrawnPhoto const photo {
        .centreX = width / 2.0, .centreY = height / 2.0, .width = 380, .height = 260, .degrees = degrees,
        .content = true};
    DrawnScan scan(width, height, 7);
    scan.SetPaper(238, 6);
    scan.Add(photo);
    std::vector<std::uint8_t> const mask = scan.PhotoMask(40);
    RotatedFRectangle const corners = photo.Corners();
    double left = width, top = height, right = 0, bottom = 0;
    for (FPoint const& p : {corners.p0, corners.p1, corners.p2, corners.p3}) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    return ScanBoundary(mask, mask, width, int(left) - 2, int(top) - 2, int(right) + 3, int(bottom) + 3);
}

TEST(CurveAngles, TurnOfDrawnPhotosIsFound)
{
    for (int degrees = -40; degrees <= 40; ++degrees) {
        SCOPED_TRACE(degrees);
        ScannedBoundary boundary = DrawnBoundary(degrees);
        // Points are turned upright by the opposite angle.
        double perSide = 99;
        ASSERT_TRUE(
            findAngleFromRectangleCurves(boundary.xs.get(), boundary.ys.get(), boundary.counts, 180, perSide));
        EXPECT_NEAR(perSide, -degrees, 0.5);
        // Over all points, the runs across the corners vote too, and the
        // mean takes five bins below the peak but only four above: the
        // upright sides, whose x the row scans quantize, lean their votes
        // past the true angle, and that lean counts on one side only.
        double angle = 99;
        ASSERT_TRUE(findAngleFromRectangleCurves(boundary.xs.get(), boundary.ys.get(), 180, angle));
        EXPECT_NEAR(angle, -degrees, 0.75);
    }
}

// A boundary of whole samples, as the component search scans one, has each
// run's sums follow from the last run's; moved by half a sample each way,
// every run is summed afresh. Both give the same turn, with the sides'
// ends and without.
TEST(CurveAngles, RunsSummedInTurnGiveWhatRunsSummedAfreshGive)
{
    auto const moved = [](TestCurve const& curve) {
        std::vector<double> values = curve.Values();
        for (double& value : values)
            value += 0.5;
        return TestCurve(values);
    };
    for (int degrees : {-37, -12, -3, 0, 2, 7, 25, 40}) {
        SCOPED_TRACE(degrees);
        ScannedBoundary const boundary = DrawnBoundary(degrees);
        TestCurve const xs = moved(boundary.xs);
        TestCurve const ys = moved(boundary.ys);
        double whole = 99, half = 99;
        ASSERT_TRUE(findAngleFromRectangleCurves(boundary.xs.get(), boundary.ys.get(), 180, whole));
        ASSERT_TRUE(findAngleFromRectangleCurves(xs.get(), ys.get(), 180, half));
        EXPECT_NEAR(whole, half, 1e-9);
        ASSERT_TRUE(findAngleFromRectangleCurves(boundary.xs.get(), boundary.ys.get(), boundary.counts, 180, whole));
        ASSERT_TRUE(findAngleFromRectangleCurves(xs.get(), ys.get(), boundary.counts, 180, half));
        EXPECT_NEAR(whole, half, 1e-9);
    }
}

// Points one unit apart along the closed polygon through `corners`.
ScannedBoundary Polygon(std::vector<FPoint> const& corners)
{
    std::vector<double> xs, ys;
    int ends[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        FPoint const a = corners[k];
        FPoint const b = corners[(k + 1) % corners.size()];
        int const steps = int(std::lround(std::hypot(b.x - a.x, b.y - a.y)));
        for (int i = 0; i < steps; ++i) {
            xs.push_back(a.x + (b.x - a.x) * i / steps);
            ys.push_back(a.y + (b.y - a.y) * i / steps);
        }
        if (k < 4)
            ends[k] = int(xs.size());
    }
    ScannedBoundary boundary;
    boundary.xs = TestCurve(xs);
    boundary.ys = TestCurve(ys);
    std::copy(ends, ends + 4, boundary.counts);
    return boundary;
}

TEST(CurveAngles, AnUprightRectangleGivesZero)
{
    // Down the left side, along the bottom, up the right, back along the top.
    ScannedBoundary boundary = Polygon({{10, 20}, {10, 140}, {210, 140}, {210, 20}});
    double angle = 99;
    ASSERT_TRUE(findAngleFromRectangleCurves(boundary.xs.get(), boundary.ys.get(), 180, angle));
    EXPECT_NEAR(angle, 0.0, 1e-12);
    ASSERT_TRUE(findAngleFromRectangleCurves(boundary.xs.get(), boundary.ys.get(), boundary.counts, 180, angle));
    EXPECT_NEAR(angle, 0.0, 1e-12);
}

FPoint Along(FPoint from, double degrees, double length)
{
    return FPoint {from.x + length * std::cos(degrees * kPi / 180), from.y + length * std::sin(degrees * kPi / 180)};
}

// The boundary of the parallelogram from `a` along `first` degrees, then
// along `second` degrees.
ScannedBoundary Parallelogram(FPoint a, double first, double firstLength, double second, double secondLength)
{
    FPoint const b = Along(a, first, firstLength);
    return Polygon({a, b, Along(b, second, secondLength), Along(a, second, secondLength)});
}

TEST(CurveAngles, ADirectionOfExactly45DegreesDoesNotVote)
{
    // Long sides at 45 degrees, short ones at 10: were the long sides to
    // vote, their bin would win.
    ScannedBoundary parallelogram = Parallelogram({0, 0}, 10, 100, 45, 300);
    double angle = 99;
    ASSERT_TRUE(findAngleFromRectangleCurves(parallelogram.xs.get(), parallelogram.ys.get(), 180, angle));
    EXPECT_NEAR(angle, -10.0, 0.5);
    // Nothing but 45 degrees: no bin holds a vote, and the answer is that of
    // bin 0 (-45), negated.
    ScannedBoundary diagonal = Polygon({{0, 0}, {200, 200}});
    ASSERT_TRUE(findAngleFromRectangleCurves(diagonal.xs.get(), diagonal.ys.get(), 180, angle));
    EXPECT_EQ(angle, 45.0);
    // Just inside the range the votes count.
    ScannedBoundary steep = Polygon({{0, 0}, Along({0, 0}, 44.5, 300)});
    ASSERT_TRUE(findAngleFromRectangleCurves(steep.xs.get(), steep.ys.get(), 180, angle));
    EXPECT_NEAR(angle, -44.5, 1e-9);
}

TEST(CurveAngles, TooFewOrMismatchedPointsGiveNoAngle)
{
    TestCurve const five({0, 1, 2, 3, 4});
    TestCurve const six({0, 1, 2, 3, 4, 5});
    TestCurve const seven({0, 1, 2, 3, 4, 5, 6});
    int const ends[4] = {2, 3, 4, 6};
    struct Case {
        char const* name;
        Curve const* xs;
        Curve const* ys;
        int bins;
    } const cases[] = {
        {"five points", five.get(), five.get(), 180},
        {"counts differ", six.get(), seven.get(), 180},
        {"no bins", six.get(), six.get(), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        double angle = 99;
        EXPECT_FALSE(findAngleFromRectangleCurves(c.xs, c.ys, c.bins, angle));
        EXPECT_EQ(angle, 0.0);
        angle = 99;
        EXPECT_FALSE(findAngleFromRectangleCurves(c.xs, c.ys, ends, c.bins, angle));
        EXPECT_EQ(angle, 0.0);
    }
}

TEST(CurveAngles, SideEndsBeyondThePointsAreCut)
{
    ScannedBoundary boundary = Polygon({{10, 20}, Along({10, 20}, 100, 120), {0, 0}});
    int const ends[4] = {-5, 1000, 1000, 1000};
    double angle = 99;
    EXPECT_TRUE(findAngleFromRectangleCurves(boundary.xs.get(), boundary.ys.get(), ends, 180, angle));
    EXPECT_TRUE(std::isfinite(angle));
}

TEST(CurveAngles, LocalDirectionOfAWindow)
{
    ScannedBoundary line = Polygon({{0, 0}, Along({0, 0}, 30, 40), Along({0, 0}, 30, 40)});
    // Points 6, 7, 0, 1 run level, points 2 .. 5 upright.
    TestCurve const xs({3, 4, 5, 5, 5, 5, 1, 2});
    TestCurve const ys({3, 3, 3, 2, 1, 0, 3, 3});
    struct Case {
        char const* name;
        Curve const* xs;
        Curve const* ys;
        int centre;
        int window;
        double expected;
    } const cases[] = {
        {"along a line at 30 degrees", line.xs.get(), line.ys.get(), 20, 10, 30.0},
        {"upright points", xs.get(), ys.get(), 4, 4, 90.0},
        // From centre - window / 2 = -2: points 6, 7, 0, 1.
        {"level points round the end", xs.get(), ys.get(), 0, 4, 0.0},
        {"a window of one", xs.get(), ys.get(), 4, 1, 0.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(averageAngleFromCurves(c.xs, c.ys, c.centre, c.window), c.expected, 1e-6);
    }
    TestCurve const none;
    EXPECT_EQ(averageAngleFromCurves(none.get(), none.get(), 0, 4), 0.0);
}

TEST(CurveAngles, FoldingIntoPlusMinus45)
{
    struct Case {
        double angle;
        double folded;
    } const cases[] = {
        {0, 0},       {30, 30},     {45, 45},       {-45, -45},  {46, -44}, {-46, 44},     {90, 0},
        {-90, 0},     {135, -45},   {-135, 45},     {180, 0},    {200, 20}, {-200, -20},   {359, -1},
        {1000000, 10}, {-1000000, -10},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.angle);
        double angle = c.angle;
        transformAngleToBeInvariantTo90DegreeRotations(&angle);
        EXPECT_NEAR(angle, c.folded, 1e-9);
    }
    double nothing = std::numeric_limits<double>::quiet_NaN();
    transformAngleToBeInvariantTo90DegreeRotations(&nothing);
    EXPECT_TRUE(std::isnan(nothing));
}

TEST(CurveAngles, FilterKeepsThePointsAlongTheSides)
{
    // A rectangle turned by 20 degrees: its sides run at 20 and 110, both 20
    // folded; the angle that turns it upright is -20.
    ScannedBoundary boundary = Parallelogram({50, 10}, 20, 60, 110, 40);
    TestIntegerCurve keep;
    ASSERT_TRUE(filterRectangleCurves(boundary.xs.get(), boundary.ys.get(), -20, 1.0, keep.get()));
    std::vector<std::int32_t> const kept = keep.Values();
    ASSERT_EQ(int(kept.size()), boundary.xs.Count());
    // Each corner's point sees two sides; every other point sees one.
    for (int i = 0; i < int(kept.size()); ++i) {
        bool const corner = i == 0 || i == boundary.counts[0] || i == boundary.counts[1] || i == boundary.counts[2];
        EXPECT_EQ(kept[std::size_t(i)], corner ? 0 : 1) << i;
    }
    // Off by more than the tolerance, nothing is kept.
    deleteIntegerCurve(keep.get());
    ASSERT_TRUE(filterRectangleCurves(boundary.xs.get(), boundary.ys.get(), -22, 1.0, keep.get()));
    EXPECT_EQ(keep.Values(), std::vector<std::int32_t>(kept.size(), 0));

    TestCurve const five({0, 1, 2, 3, 4});
    TestIntegerCurve unused;
    EXPECT_FALSE(filterRectangleCurves(five.get(), five.get(), 0, 1, unused.get()));
    EXPECT_FALSE(filterRectangleCurves(boundary.xs.get(), five.get(), 0, 1, unused.get()));
}

TEST(CurveAngles, RotatingPointSetsUndoesRotatingPoints)
{
    TestCurve xs({2, 5, -3, 7});
    TestCurve ys({2, 1, 4, 9});
    // Only as many points as both curves hold.
    xs.get()->count = 3;
    rotateCurves(xs.get(), ys.get(), 90, FPoint {1, 2});
    EXPECT_NEAR(xs[0], 1, 1e-6);
    EXPECT_NEAR(ys[0], 3, 1e-6);
    EXPECT_NEAR(xs[1], 2, 1e-6);
    EXPECT_NEAR(ys[1], 6, 1e-6);
    EXPECT_EQ(ys[3], 9);
    // The point turn goes the other way for the same angle.
    for (int i = 0; i < 3; ++i) {
        FPoint p {xs[i], ys[i]};
        FPoint centre {1, 2};
        rotateFPoint(&p, 90 * 0.017453293, &centre);
        double const x0[3] = {2, 5, -3};
        double const y0[3] = {2, 1, 4};
        EXPECT_NEAR(p.x, x0[i], 1e-9);
        EXPECT_NEAR(p.y, y0[i], 1e-9);
    }
    xs.get()->count = 4;
}

} // namespace
} // namespace CropPhotos
