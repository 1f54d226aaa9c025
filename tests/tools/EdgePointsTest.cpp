// A side's edge, measured stretch by stretch, is the straight line most of
// its points lie on: a stray point or two (a speck, a line of the picture
// taken for the edge) neither bends it nor takes the points on it away.

#include "EdgePoints.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using CropPhotos::PtVec2;

TEST(EdgePoints, AnEdgeOfStretchesKeepsThePointsOnItsLine)
{
    // Six stretches along a side, 25 samples apart, their edges on a line
    // 40 samples out that turns `slope` samples out per sample along, within
    // half a sample; the points at `strays` lie `off` samples off that line.
    struct Case {
        char const* name;
        double slope;
        std::vector<std::size_t> strays;
        double off;
        bool found;
    } const cases[] = {
        {"every point on the line", 0.0, {}, 0.0, true},
        {"one stretch far inside", 0.0, {1}, -15.0, true},
        {"one stretch far outside a turned side", 0.04, {4}, 12.0, true},
        {"one stretch a little off", 0.0, {2}, 3.0, true},
        {"a stretch at each end off", 0.02, {0, 5}, -9.0, true},
        {"half the stretches off", 0.0, {0, 2, 4}, 8.0, false},
    };
    double const jitter[] = {0.3, -0.4, 0.1, 0.4, -0.2, -0.3};
    std::size_t const least = 4;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        cropscan::EdgePoints points;
        for (std::size_t j = 0; j < 6; ++j) {
            double const along = -62.5 + 25.0 * double(j);
            points.push_back(PtVec2 {along, 40.0 + c.slope * along + jitter[j]});
        }
        for (std::size_t j : c.strays)
            points[j].y += c.off;
        cropscan::EdgePoints const measured = points;
        ASSERT_EQ(cropscan::StraightEdgeOfStretches(points, 2.0, least), c.found);
        if (!c.found) {
            // The points as they were.
            ASSERT_EQ(points.size(), measured.size());
            for (std::size_t j = 0; j < measured.size(); ++j)
                EXPECT_EQ(points[j].y, measured[j].y);
            continue;
        }
        EXPECT_EQ(points.size(), measured.size() - c.strays.size());
        for (PtVec2 const& point : points)
            EXPECT_NEAR(point.y, 40.0 + c.slope * point.x, 0.5);
    }
}

} // namespace
