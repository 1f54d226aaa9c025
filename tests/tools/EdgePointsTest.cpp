// A side's edge, measured stretch by stretch, is the straight line most of
// its points lie on: a stray point or two (a speck, a line of the picture
// taken for the edge) neither bends it nor takes the points on it away. A
// deckled edge's points swing in scallops all along it, and its tips are
// where its paper ends.

#include "EdgePoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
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

TEST(EdgePoints, ADeckledEdgesTipsLieWhereItsScallopsReach)
{
    // One point a sample along a side 300 samples long, its edge 40 out
    // but for scallops cut `depth` deep into it, their tips `spacing`
    // apart, along the stretch from `from` to `to` (none where 0), and the
    // samples' noise of up to 0.4 of a sample; `steps`, the steps of whole
    // samples a straight edge turned off the scan's axes shows, one every
    // `steps` samples along; `beside`, how far out a line beside the edge
    // lies that is read for it over three samples at each tip (none where
    // 0).
    struct Case {
        char const* name;
        double depth;
        double spacing;
        double from;
        double to;
        double steps;
        double beside;
        bool deckled;
    } const cases[] = {
        {"scallops all along", 4.0, 15.0, 0.0, 300.0, 0.0, 0.0, true},
        {"shallower scallops farther apart", 2.0, 24.0, 0.0, 300.0, 0.0, 0.0, true},
        {"scallops on a stepped edge", 3.0, 15.0, 0.0, 300.0, 20.0, 0.0, true},
        {"a straight edge", 0.0, 15.0, 0.0, 300.0, 0.0, 0.0, false},
        {"a straight edge in steps", 0.0, 15.0, 0.0, 300.0, 20.0, 0.0, false},
        {"a straight edge with a line beside it read now and then", 0.0, 15.0, 0.0, 300.0, 0.0, 4.0, false},
        {"scallops no deeper than a sample", 1.0, 15.0, 0.0, 300.0, 0.0, 0.0, false},
        {"scallops along a third of it", 4.0, 15.0, 0.0, 100.0, 0.0, 0.0, false},
        {"scallops too close", 4.0, 6.0, 0.0, 300.0, 0.0, 0.0, false},
    };
    constexpr double kPi = 3.14159265358979323846;
    double const jitter[] = {0.3, -0.4, 0.1, 0.4, -0.2, -0.3, 0.0};
    cropscan::DeckleShape const shape {1.5, 6.0, 8.0, 50.0};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        cropscan::EdgePoints points;
        for (int u = 0; u < 300; ++u) {
            double y = 40.0 + jitter[u % 7];
            if (u >= c.from && u < c.to)
                y -= c.depth * std::fabs(std::sin(kPi * u / c.spacing));
            if (c.steps > 0.0)
                y += std::round(u / c.steps) - u / c.steps;
            if (c.beside > 0.0 && std::fmod(u + 1.0, c.spacing) < 3.0)
                y = 40.0 + c.beside;
            points.push_back(PtVec2 {double(u), y});
        }
        std::optional<double> const tips = cropscan::DeckleTips(points, shape);
        ASSERT_EQ(tips.has_value(), c.deckled);
        if (c.deckled)
            EXPECT_NEAR(*tips, 40.0, 0.5);
    }
}

} // namespace
