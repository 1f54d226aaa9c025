#include <gtest/gtest.h>

#include "crop/AlignedRectangle.h"
#include "crop/CropPrint.h"
#include "crop/CropShapes.h"
#include "crop/CurveAngles.h"
#include "crop/PhotoConstraints.h"
#include "crop/ProjectionHistogram.h"
#include "crop/RotatedFRectangle.h"
#include "crop/TestCurves.h"
#include "support/DrawnScan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace CropPhotos {
namespace {

TEST(AlignedRectangle, ParametersFollowTheShorterSideAndTheResolution)
{
    struct Case {
        char const* name;
        int width, height;
        double resolution;
        int level;     // start and short-side level
        int levelEnd;
        int levelStep;
        int r;         // smoothing width; separation 10 r
    } const cases[] = {
        {"300 dpi", 1000, 600, 300, 90, 60, 6, 2},
        {"299 dpi rounds down", 600, 1000, 299, 90, 60, 6, 1},
        {"a one-pixel side", 1, 50, 0, 0, 0, 1, 1},
        {"negative resolution", 40, 40, -900, 6, 4, 1, 1},
        {"no resolution at all", 40, 40, std::numeric_limits<double>::quiet_NaN(), 6, 4, 1, 1},
        {"1200 dpi", 300, 333, 1200, 45, 30, 3, 6},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoConstraints constraints {};
        constraints.resolution = c.resolution;
        Threshold t {};
        int bins = 0;
        SetOnEdgeParameters(c.width, c.height, constraints, t, bins);
        EXPECT_EQ(bins, 180);
        EXPECT_EQ(t.shortSideLevel, c.level);
        EXPECT_EQ(t.levelStart, c.level);
        EXPECT_EQ(t.levelEnd, c.levelEnd);
        EXPECT_EQ(t.levelStep, c.levelStep);
        EXPECT_EQ(t.smoothWidth, c.r);
        EXPECT_EQ(t.minSeparation, 10 * c.r);
        EXPECT_EQ(t.countLimit, 60);
        EXPECT_EQ(t.ratioLimit, 5.0);
        EXPECT_EQ(t.pairA[0], 3.0);
        EXPECT_EQ(t.pairA[1], 10.0);
        EXPECT_EQ(t.pairB[0], 0.1);
        EXPECT_EQ(t.pairB[1], 35.0);
    }
    // A resolution beyond the type saturates rather than overflowing.
    Threshold huge = ThresholdFor(100, 100, 1e300);
    EXPECT_EQ(huge.smoothWidth, INT_MAX);
    EXPECT_EQ(huge.minSeparation, INT_MAX);
}

TEST(AlignedRectangle, HistogramMarginIsAQuarterOfTheSpreadAtLeastTen)
{
    struct Case {
        char const* name;
        std::vector<double> values;
        int margin;
        int bins;
    } const cases[] = {
        {"all equal", {7, 7, 7}, 10, 21},
        {"spread 39", {0, 39}, 10, 60},
        {"spread 40", {100, 140}, 10, 61},
        {"spread 44", {-4, 40}, 11, 67},
        // The margin is taken as a 16-bit value: a quarter of this spread
        // wraps to a negative number, and the least margin stands.
        {"spread beyond 16 bits", {0, 140000}, 10, 140021},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        detail::ProjectionHistogram histogram;
        ASSERT_TRUE(histogram.Build(c.values.data(), std::int32_t(c.values.size())));
        EXPECT_EQ(histogram.Margin(), c.margin);
        EXPECT_EQ(histogram.Bins().count, c.bins);
        EXPECT_EQ(histogram.Origin(), *std::min_element(c.values.begin(), c.values.end()) - c.margin);
        // Every value lands in its bin.
        std::int32_t total = 0;
        for (int b = 0; b < histogram.Bins().count; ++b)
            total += histogram.Bins().values[b];
        EXPECT_EQ(total, std::int32_t(c.values.size()));
    }
    detail::ProjectionHistogram histogram;
    double const broken[] = {1, std::numeric_limits<double>::infinity()};
    EXPECT_FALSE(histogram.Build(broken, 2));
    EXPECT_FALSE(histogram.Build(broken, 0));
}

// n copies of a value.
void Add(std::vector<double>& values, double value, int n) { values.insert(values.end(), std::size_t(n), value); }

// One value at each whole number from..to.
void Spread(std::vector<double>& values, int from, int to)
{
    for (int v = from; v <= to; ++v)
        values.push_back(v);
}

TEST(AlignedRectangle, ProjectionEdgesFromPeaksAndExtents)
{
    // Shorter side 100 at 150 dpi: levels 15 down to 10, separation 10.
    Threshold const t = ThresholdFor(100, 100);
    struct Case {
        char const* name;
        std::vector<double> values;
        bool lowFound, highFound;
        double lowEdge, highEdge;
    };
    std::vector<Case> cases;
    {
        Case c {"both sides", {}, true, true, 10, 110};
        Add(c.values, 10, 40);
        Add(c.values, 110, 40);
        Spread(c.values, 10, 110);
        cases.push_back(c);
    }
    {
        // A peak near the low end and the extent at the other.
        Case c {"the low side only", {}, true, false, 10, 110};
        Add(c.values, 10, 40);
        Spread(c.values, 10, 110);
        cases.push_back(c);
    }
    {
        Case c {"the high side only", {}, false, true, 10, 110};
        Add(c.values, 110, 40);
        Spread(c.values, 10, 110);
        cases.push_back(c);
    }
    {
        // Two dense bins 5 apart count as one peak, on the low side since
        // its first bin lies in the histogram's lower half; the edges are
        // that peak and the farther extent.
        Case c {"a pair too close", {}, true, false, 50, 110};
        Add(c.values, 50, 40);
        Add(c.values, 55, 40);
        Spread(c.values, 10, 110);
        cases.push_back(c);
    }
    {
        Case c {"no peak", {}, false, false, 10, 110};
        Spread(c.values, 10, 110);
        cases.push_back(c);
    }
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve const values(c.values);
        ProjectionEdges edges;
        ASSERT_TRUE(findEdgesOfProjection(*values.get(), t, edges));
        EXPECT_EQ(edges.lowFound, c.lowFound);
        EXPECT_EQ(edges.highFound, c.highFound);
        EXPECT_EQ(edges.lowEdge, c.lowEdge);
        EXPECT_EQ(edges.highEdge, c.highEdge);
        EXPECT_EQ(edges.lowExtent, 10);
        EXPECT_EQ(edges.highExtent, 110);
    }
    // All values equal: the single occupied bin is both extents.
    TestCurve const same({42, 42, 42});
    ProjectionEdges edges;
    ASSERT_TRUE(findEdgesOfProjection(*same.get(), ThresholdFor(400, 400), edges));
    EXPECT_EQ(edges.lowExtent, 42);
    EXPECT_EQ(edges.highExtent, 42);
    EXPECT_FALSE(edges.lowFound || edges.highFound);
    // Nothing to project.
    TestCurve const none;
    EXPECT_FALSE(findEdgesOfProjection(*none.get(), t, edges));
    TestCurve const broken({1, std::numeric_limits<double>::quiet_NaN()});
    EXPECT_FALSE(findEdgesOfProjection(*broken.get(), t, edges));
}

TEST(AlignedRectangle, EdgesStayWithinTheValues)
{
    // Smoothing over 4 bins spreads a peak by two bins either way; the
    // edges, peaks and extents are held within the smallest and largest
    // value.
    Threshold t = ThresholdFor(100, 100);
    t.smoothWidth = 5;
    std::vector<double> values;
    Add(values, 0, 40);
    Add(values, 100, 40);
    Spread(values, 0, 100);
    TestCurve const curve(values);
    ProjectionEdges edges;
    ASSERT_TRUE(findEdgesOfProjection(*curve.get(), t, edges));
    EXPECT_TRUE(edges.lowFound && edges.highFound);
    for (double low : {edges.lowEdge, edges.lowPeak, edges.lowExtent})
        EXPECT_GE(low, 0);
    for (double high : {edges.highEdge, edges.highPeak, edges.highExtent})
        EXPECT_LE(high, 100);
}

TEST(AlignedRectangle, DrawnPhotosTurnedUprightGiveTheirRectangle)
{
    for (double degrees : {0.0, 6.0, -17.0}) {
        SCOPED_TRACE(degrees);
        dravon_test::DrawnPhoto const photo {
            .centreX = 170, .centreY = 150, .width = 240, .height = 170, .degrees = degrees, .content = true};
        dravon_test::DrawnScan scan(340, 300, 5);
        scan.Add(photo);
        std::vector<std::uint8_t> const mask = scan.PhotoMask(40);
        ScannedBoundary boundary = ScanBoundary(mask, mask, 340, 0, 0, 340, 300);
        double angle = 0;
        ASSERT_TRUE(findAngleFromRectangleCurves(boundary.xs.get(), boundary.ys.get(), boundary.counts, 180, angle));
        rotateCurves(boundary.xs.get(), boundary.ys.get(), angle, FPoint {0, 0});
        bool const touches[4] = {false, false, false, false};
        bool noEdge = true;
        RotatedFRectangle found;
        ASSERT_TRUE(FindAlignedRectangle(boundary.xs.get(), boundary.ys.get(), ThresholdFor(240, 170), touches,
                                         noEdge, &found));
        EXPECT_FALSE(noEdge);
        FPoint origin {0, 0};
        for (FPoint* corner : {&found.p0, &found.p1, &found.p2, &found.p3})
            rotateFPoint(corner, angle * 0.017453293, &origin);
        EXPECT_TRUE(SameCorners(found, photo.Corners(), 2.5)) << ::testing::PrintToString(found) << " drawn "
                                                       << ::testing::PrintToString(photo.Corners());
    }
}

TEST(AlignedRectangle, PointsWithoutStraightSidesGiveTheirExtents)
{
    // About two points a bin: no bin comes near the levels (15 down to 10).
    std::mt19937 random(42);
    std::vector<double> xs, ys;
    for (int i = 0; i < 200; ++i) {
        xs.push_back(std::uniform_real_distribution<double>(20, 220)(random));
        ys.push_back(std::uniform_real_distribution<double>(30, 130)(random));
    }
    TestCurve x(xs), y(ys);
    bool noEdge = false;
    RotatedFRectangle found;
    bool const touches[4] = {true, true, true, true};
    ASSERT_TRUE(FindAlignedRectangle(x.get(), y.get(), ThresholdFor(200, 100), touches, noEdge, &found));
    EXPECT_TRUE(noEdge);
    ProjectionEdges ex, ey;
    ASSERT_TRUE(findEdgesOfProjection(*x.get(), ThresholdFor(200, 100), ex));
    ASSERT_TRUE(findEdgesOfProjection(*y.get(), ThresholdFor(200, 100), ey));
    EXPECT_EQ(found, (RotatedFRectangle {{ex.lowExtent, ey.lowExtent},
                                         {ex.highExtent, ey.lowExtent},
                                         {ex.highExtent, ey.highExtent},
                                         {ex.lowExtent, ey.highExtent}}));
}

// Boundary points of a photo (0..40 x 0..80) whose component runs on to the
// right into something without straight sides but a top edge (x 41..160,
// y 20..60): the photo's right side is the only upright edge, the photo's
// top and bottom and the other part's top the level ones.
struct TwoParts {
    std::vector<double> xs, ys;

    void Point(double x, double y)
    {
        xs.push_back(x);
        ys.push_back(y);
    }

    TwoParts()
    {
        std::mt19937 random(9);
        for (int x = 0; x < 40; ++x) {
            Point(x, 0);
            Point(x, 80);
        }
        for (int y = 14; y <= 70; y += 14)
            Point(0, y); // a left side too faint to count
        for (int y = 0; y <= 80; ++y)
            if (y < 20 || y > 60)
                Point(40, y);
        for (int x = 41; x <= 160; ++x) {
            Point(x, 20);
            Point(x, std::uniform_int_distribution<int>(21, 60)(random));
        }
    }
};

TEST(AlignedRectangle, OnePeakSplitsOffTheHalfThatLooksLikeAPhoto)
{
    // x: one peak, at 40 (on the low side of the histogram), so the x
    // edges alone would be 40 .. 160; y: peaks at 0 and 80. Left of 40 the
    // points have both level edges (score 6, +1 touching the left); right
    // of it only a top edge (score 4, +1 for each of bottom and right
    // touched).
    RotatedFRectangle const photo {{0, 0}, {40, 0}, {40, 80}, {0, 80}};
    RotatedFRectangle const unsplit {{40, 0}, {160, 0}, {160, 80}, {40, 80}};
    struct Case {
        char const* name;
        bool touches[4]; // left, top, right, bottom
        RotatedFRectangle expected;
    } const cases[] = {
        {"touching nothing", {false, false, false, false}, photo},
        {"the photo touching the left", {true, false, false, false}, photo},
        {"the other part touching the right", {false, false, true, false}, photo},
        {"the other part touching right and bottom scores 6 too", {false, false, true, true}, unsplit},
    };
    TwoParts const parts;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool transposed : {false, true}) {
            SCOPED_TRACE(transposed ? "split along y" : "split along x");
            TestCurve xs(transposed ? parts.ys : parts.xs);
            TestCurve ys(transposed ? parts.xs : parts.ys);
            bool const touches[4] = {transposed ? c.touches[1] : c.touches[0], transposed ? c.touches[0] : c.touches[1],
                                     transposed ? c.touches[3] : c.touches[2],
                                     transposed ? c.touches[2] : c.touches[3]};
            bool noEdge = true;
            RotatedFRectangle found;
            ASSERT_TRUE(FindAlignedRectangle(xs.get(), ys.get(), ThresholdFor(161, 81), touches, noEdge, &found));
            EXPECT_FALSE(noEdge);
            RotatedFRectangle expected = c.expected;
            if (transposed) {
                auto swap = [](FPoint p) { return FPoint {p.y, p.x}; };
                // Transposed, the corners keep their places: top-left stays
                // top-left, and the other two swap.
                expected = RotatedFRectangle {swap(c.expected.p0), swap(c.expected.p3), swap(c.expected.p2),
                                              swap(c.expected.p1)};
            }
            EXPECT_EQ(found, expected) << ::testing::PrintToString(found);
        }
    }
}

TEST(AlignedRectangle, FailedSearchesLeaveTheRectangleAlone)
{
    RotatedFRectangle const untouched {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    TestCurve const none;
    TestCurve const some({1, 2, 3});
    TestCurve const broken({1, std::numeric_limits<double>::infinity(), 3});
    struct Case {
        char const* name;
        TestCurve const* xs;
        TestCurve const* ys;
    } const cases[] = {
        {"no x", &none, &some},
        {"no y", &some, &none},
        {"an infinite x", &broken, &some},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RotatedFRectangle out = untouched;
        bool noEdge = true;
        TestCurve xs(c.xs->Values()), ys(c.ys->Values());
        EXPECT_FALSE(FindAlignedRectangle(xs.get(), ys.get(), ThresholdFor(10, 10), nullptr, noEdge, &out));
        EXPECT_FALSE(noEdge);
        EXPECT_EQ(out, untouched);
    }
}

} // namespace
} // namespace CropPhotos
