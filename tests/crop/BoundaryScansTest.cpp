#include <gtest/gtest.h>

#include "crop/BoundaryScans.h"
#include "crop/RotatedFRectangle.h"
#include "crop/TestCurves.h"
#include "support/DrawnScan.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace CropPhotos {
namespace {

using Points = std::vector<std::pair<double, double>>;

Points PointsOf(ScannedBoundary const& boundary, int from, int to)
{
    Points points;
    for (int i = from; i < to; ++i)
        points.emplace_back(boundary.xs[i], boundary.ys[i]);
    return points;
}

TEST(BoundaryScans, EachSideStopsWhereTheMaskFirstFalls)
{
    // A 7 x 5 window whose corner lies at (10, 20) of the image, in planes
    // with a margin of one sample (99 in the mask) round it.
    //                                      x: 0  1  2  3  4  5  6
    std::vector<std::vector<int>> const mask {{0, 3, 5, 4, 6, 2, 0},  // y 0
                                              {1, 2, 3, 4, 5, 6, 7},  // y 1: rises to the right
                                              {9, 0, 0, 8, 0, 0, 0},  // y 2
                                              {7, 7, 7, 7, 7, 7, 7},  // y 3: not the component's
                                              {5, 5, 5, 5, 5, 5, 5}}; // y 4: never falls
    std::vector<std::vector<int>> const fill {{0, 1, 1, 1, 1, 1, 0},
                                              {1, 1, 1, 1, 1, 1, 1},
                                              {1, 0, 0, 1, 0, 0, 0},
                                              {0, 0, 0, 0, 0, 0, 0},
                                              {1, 1, 1, 1, 1, 1, 1}};
    int const stride = 9;
    std::vector<std::uint8_t> maskPlane(std::size_t(stride) * 7, 99), fillPlane(std::size_t(stride) * 7, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            maskPlane[std::size_t((y + 1) * stride + x + 1)] = std::uint8_t(mask[std::size_t(y)][std::size_t(x)]);
            fillPlane[std::size_t((y + 1) * stride + x + 1)] = std::uint8_t(fill[std::size_t(y)][std::size_t(x)]);
        }
    ScannedBoundary boundary;
    boundary.xs = TestCurve::WithRoom(24);
    boundary.ys = TestCurve::WithRoom(24);
    unsigned char const* const m = maskPlane.data() + stride + 1;
    unsigned char const* const f = fillPlane.data() + stride + 1;
    FindLeftBoundaryBn(m, 10, 20, 17, 25, f, stride, stride, boundary.xs.get(), boundary.ys.get());
    boundary.counts[0] = boundary.xs.Count();
    FindBottomBoundaryBn(m, 10, 20, 17, 25, f, stride, stride, boundary.xs.get(), boundary.ys.get());
    boundary.counts[1] = boundary.xs.Count();
    FindRightBoundaryBn(m, 10, 20, 17, 25, f, stride, stride, boundary.xs.get(), boundary.ys.get());
    boundary.counts[2] = boundary.xs.Count();
    FindTopBoundaryBn(m, 10, 20, 17, 25, f, stride, stride, boundary.xs.get(), boundary.ys.get());
    boundary.counts[3] = boundary.xs.Count();

    // Left, rows down: row 0 stops at x 3 (4 < 5) and records x 2; row 2
    // skips the samples outside the component and records one of them.
    EXPECT_EQ(PointsOf(boundary, 0, boundary.counts[0]), (Points {{12, 20}, {12, 22}}));
    // Bottom, columns left to right, walking up; column 4 never falls (5, 5,
    // 6) and column 6 rises into a sample outside the component.
    EXPECT_EQ(PointsOf(boundary, boundary.counts[0], boundary.counts[1]),
              (Points {{10, 22}, {11, 22}, {12, 22}, {13, 22}, {15, 21}}));
    // Right, rows up: row 1 falls at once from its last sample.
    EXPECT_EQ(PointsOf(boundary, boundary.counts[1], boundary.counts[2]), (Points {{16, 21}, {14, 20}}));
    // Top, columns right to left, walking down.
    EXPECT_EQ(PointsOf(boundary, boundary.counts[2], boundary.counts[3]),
              (Points {{16, 23}, {15, 23}, {14, 20}, {13, 23}, {12, 20}, {11, 20}, {10, 23}}));
    EXPECT_EQ(boundary.ys.Count(), 16);

    // Empty windows add nothing.
    for (auto window : {std::vector<int> {10, 20, 10, 25}, std::vector<int> {10, 20, 17, 19}}) {
        FindLeftBoundaryBn(m, window[0], window[1], window[2], window[3], f, stride, stride, boundary.xs.get(),
                           boundary.ys.get());
        FindTopBoundaryBn(m, window[0], window[1], window[2], window[3], f, stride, stride, boundary.xs.get(),
                          boundary.ys.get());
        EXPECT_EQ(boundary.xs.Count(), 16);
    }
}

TEST(BoundaryScans, DrawnPhotosGiveOnePointPerLineOnTheirBoundary)
{
    struct Case {
        char const* name;
        double degrees;
        double width, height;
    } const cases[] = {
        {"upright", 0, 120, 80},
        {"turned a little", -4, 150, 90},
        {"turned far", 31, 100, 100},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        dravon_test::DrawnPhoto const photo {
            .centreX = 110, .centreY = 100, .width = c.width, .height = c.height, .degrees = c.degrees,
            .content = true};
        dravon_test::DrawnScan scan(220, 200, 3);
        scan.SetPaper(238, 5);
        scan.Add(photo);
        std::vector<std::uint8_t> const mask = scan.PhotoMask(40);
        // The component's box, and the lines of it that cross the photo.
        int x0 = 220, y0 = 200, x1 = 0, y1 = 0;
        std::vector<bool> rows(200, false), columns(220, false);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 220; ++x)
                if (mask[std::size_t(y * 220 + x)] != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                    rows[std::size_t(y)] = columns[std::size_t(x)] = true;
                }
        ScannedBoundary boundary = ScanBoundary(mask, mask, 220, x0, y0, x1, y1);
        int const crossingRows = int(std::count(rows.begin(), rows.end(), true));
        int const crossingColumns = int(std::count(columns.begin(), columns.end(), true));
        int const perSide[4] = {boundary.counts[0], boundary.counts[1] - boundary.counts[0],
                                boundary.counts[2] - boundary.counts[1], boundary.counts[3] - boundary.counts[2]};
        // At most one point per line; the photo's noise makes the mask
        // fall on nearly every line that crosses it.
        EXPECT_LE(perSide[0], crossingRows);
        EXPECT_GE(perSide[0], crossingRows - 2);
        EXPECT_LE(perSide[1], crossingColumns);
        EXPECT_GE(perSide[1], crossingColumns - 2);
        EXPECT_LE(perSide[2], crossingRows);
        EXPECT_GE(perSide[2], crossingRows - 2);
        EXPECT_LE(perSide[3], crossingColumns);
        EXPECT_GE(perSide[3], crossingColumns - 2);
        // Each side walks its lines in order, and every point lies on the
        // photo's boundary or just inside, where the noise first made the
        // mask fall: a sample or two in on the whole.
        RotatedFRectangle const r = photo.Corners();
        FPoint const corners[4] = {r.p0, r.p1, r.p2, r.p3};
        double total = 0;
        for (int i = 0; i < boundary.xs.Count(); ++i) {
            FPoint const p {boundary.xs[i], boundary.ys[i]};
            double nearest = 1e9;
            for (int k = 0; k < 4; ++k)
                nearest = std::min(nearest, distanceOfFPointFromLineSegment(p, corners[k], corners[(k + 1) % 4]));
            EXPECT_LE(nearest, 8.0) << "point " << i << " (" << p.x << ", " << p.y << ")";
            total += nearest;
            if (i == 0 || i == boundary.counts[0] || i == boundary.counts[1] || i == boundary.counts[2])
                continue;
            if (i < boundary.counts[0])
                EXPECT_GT(p.y, boundary.ys[i - 1]);
            else if (i < boundary.counts[1])
                EXPECT_GT(p.x, boundary.xs[i - 1]);
            else if (i < boundary.counts[2])
                EXPECT_LT(p.y, boundary.ys[i - 1]);
            else
                EXPECT_LT(p.x, boundary.xs[i - 1]);
        }
        EXPECT_LT(total / boundary.xs.Count(), 2.0);
    }
}

} // namespace
} // namespace CropPhotos
