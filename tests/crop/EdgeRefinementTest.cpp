/*
 * Runs RefinePhotos over small synthetic edge planes and compares the corners of the photos it
 * rewrites in place. One test draws whole photos and allows a tolerance; the others paint single
 * bright rows and columns, so the expected side can be given exactly. Refinement holds what a run
 * needs, and Run passes it on together with the image and the photo list. A failing read leaves
 * that photo alone and the run still succeeds, whereas cancelling ends the run and keeps the
 * photos already refined.
 */
#include <gtest/gtest.h>

#include "crop/CropPrint.h"
#include "crop/CropResult.h"
#include "crop/CropShapes.h"
#include "crop/EdgeRefinement.h"
#include "crop/OffsetArrays.h"
#include "crop/PhotoConstraints.h"
#include "crop/RotatedFRectangle.h"
#include "support/CancellingProgress.h"
#include "support/DrawnScan.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace CropPhotos {
namespace {

using dravon_test::CancellingProgress;
using dravon_test::MakeRawBuffer;
using dravon_test::MemoryImage;

constexpr double kPi = 3.14159265358979323846;

// The trial angles and offsets of a refinement, its matrix and buffer, and
// constraints that take any photo.
struct Refinement {
    std::vector<double> angles;
    std::vector<double> offsets;
    // Owned: made in the constructor and freed in the destructor, one row an angle and one column
    // an offset.
    double** matrix;
    dravon_test::RawBuffer buffer = MakeRawBuffer(64, 64);
    PhotoConstraints constraints {0, 150, 20, 0, 100};
    double minMean = 20;
    double inset = 2;

    Refinement(double angleFrom, double angleTo, double angleStep, int offsetFrom, int offsetTo)
    {
        // Each angle comes from its index and not from a running sum, so the steps gather no
        // error. The 1e-9 keeps the last angle when the product lands just above the bound: -2 to
        // 2 by 0.1 gives 41 angles.
        for (int i = 0; angleFrom + i * angleStep <= angleTo + 1e-9; ++i)
            angles.push_back(std::round((angleFrom + i * angleStep) * 1e6) / 1e6);
        for (int o = offsetFrom; o <= offsetTo; ++o)
            offsets.push_back(o);
        matrix = dmatrix_contiguous(0, int(angles.size()) - 1, 0, int(offsets.size()) - 1);
    }
    // The bounds are inclusive and must be those used for the allocation, so a test may reorder
    // the two vectors but not resize them.
    ~Refinement() { free_dmatrix_contiguous(matrix, 0, int(angles.size()) - 1, 0, int(offsets.size()) - 1); }

    std::int32_t Run(MemoryImage& image, std::list<RotatedFRectangle>& photos, GenProgress* progress = nullptr)
    {
        return RefinePhotos(&image, buffer.get(), 0, 0, image.Width(), image.Height(), 64, 64, photos,
                            angles.data(), int(angles.size()), offsets.data(), int(offsets.size()), matrix, minMean,
                            inset, 0.9, constraints, progress);
    }
};

// The distance of p from the line through a and b.
double Off(FPoint p, FPoint a, FPoint b)
{
    // Twice the area of the triangle p, a, b divided by its base. The line is unbounded, so a
    // point past either end still measures its perpendicular distance; a and b must differ.
    return std::fabs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / std::hypot(b.x - a.x, b.y - a.y);
}

TEST(EdgeRefinement, ASideOffByThreePixelsAndADegreeLandsOnTheEdge)
{
    for (double degrees : {2.0, -6.0}) {
        SCOPED_TRACE(degrees);
        dravon_test::DrawnPhoto const photo {
            .centreX = 200, .centreY = 170, .width = 250, .height = 170, .degrees = degrees, .content = true};
        dravon_test::DrawnScan scan(400, 340, 21);
        scan.Add(photo);
        MemoryImage image(400, 340);
        dravon_test::DrawnScan::Fill(image, 0, scan.EdgePlane());
        RotatedFRectangle const truth = photo.Corners();
        // The right side turned by a degree about its middle and moved 3
        // outwards.
        RotatedFRectangle start = truth;
        // Half the side is 85 long, so a turn of one degree shifts its ends by 85 sin 1 = 1.5
        // across the side. With the 3 outwards one end starts about 4.5 off and the other 1.5,
        // well within the trial range of 10 pixels and 2 degrees.
        double const t = kPi / 180;
        FPoint const m {(truth.p1.x + truth.p2.x) / 2, (truth.p1.y + truth.p2.y) / 2};
        auto move = [&](FPoint p) {
            FPoint const turned {m.x + (p.x - m.x) * std::cos(t) - (p.y - m.y) * std::sin(t),
                                 m.y + (p.x - m.x) * std::sin(t) + (p.y - m.y) * std::cos(t)};
            double const r = degrees * kPi / 180;
            return FPoint {turned.x + 3 * std::cos(r), turned.y + 3 * std::sin(r)};
        };
        start.p1 = move(truth.p1);
        start.p2 = move(truth.p2);
        std::list<RotatedFRectangle> photos {start};
        Refinement refinement(-2, 2, 0.1, -10, 10);
        ASSERT_EQ(refinement.Run(image, photos), kCropSuccess);
        RotatedFRectangle const refined = photos.front();
        FPoint const found[4] = {refined.p0, refined.p1, refined.p2, refined.p3};
        FPoint const drawn[4] = {truth.p0, truth.p1, truth.p2, truth.p3};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            // Both drawn ends must lie near the line found for their side, which bounds its
            // position and its tilt together. Comparing corners would mix in the error of the
            // neighbouring side.
            EXPECT_LE(Off(drawn[k], found[k], found[(k + 1) % 4]), 0.75);
            EXPECT_LE(Off(drawn[(k + 1) % 4], found[k], found[(k + 1) % 4]), 0.75);
        }
    }
}

// An edge plane of 200 x 150 with strong lines: rows and columns of a value.
MemoryImage Lines(std::vector<std::pair<int, int>> const& rows, std::vector<std::pair<int, int>> const& columns)
{
    // Columns are painted after rows, so a column's value wins where they cross.
    MemoryImage image(200, 150);
    for (auto const& [y, value] : rows)
        for (int x = 0; x < 200; ++x)
            image.At(0, x, y) = std::uint8_t(value);
    for (auto const& [x, value] : columns)
        for (int y = 0; y < 150; ++y)
            image.At(0, x, y) = std::uint8_t(value);
    return image;
}

TEST(EdgeRefinement, TheOutermostStrongMaximumWins)
{
    // The top side at y 50; lines at 47 (offset +3, away from the photo) and
    // 54 (offset -4). A line counts when it reaches half the strongest.
    struct Case {
        char const* name;
        // With the strongest line at 200 the bar is 100: 120 passes and 90 does not. The least
        // mean is a second bar, which 150 fails at 160.
        int outer;
        int inner;
        double minMean;
        double top;
    } const cases[] = {
        {"both strong: the outer one", 200, 200, 20, 47},
        {"the outer one weaker but above half", 120, 200, 20, 47},
        {"the outer one below half", 90, 200, 20, 54},
        {"the outer one below the least mean", 150, 200, 160, 54},
        {"nothing reaches the least mean", 200, 200, 220, 50},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows run the full width, so the upright sides cross them in only a pixel or two and
        // average far below even a least mean of 20. Only the top side can move.
        MemoryImage image = Lines({{47, c.outer}, {54, c.inner}}, {});
        std::list<RotatedFRectangle> photos {Upright(20, 50, 120, 110)};
        Refinement refinement(-1, 1, 1, -10, 10);
        refinement.minMean = c.minMean;
        ASSERT_EQ(refinement.Run(image, photos), kCropSuccess);
        EXPECT_TRUE(SameCorners(photos.front(), Upright(20, c.top, 120, 110), 1e-9))
            << ::testing::PrintToString(photos.front());
    }
}

TEST(EdgeRefinement, ASideOnTheScansEdgeStays)
{
    // A strong edge 5 to the right of the left side, and the other sides on
    // edges of their own.
    MemoryImage image = Lines({{30, 200}, {100, 200}}, {{6, 250}, {120, 200}, {8, 250}});
    struct Case {
        char const* name;
        double left;
        double expectedLeft;
    } const cases[] = {
        // With an inset of 2, x <= 2 lies on the scan's left edge.
        {"within the inset", 1, 1},
        {"on the inset's bound", 2, 2},
        {"just inside it", 3, 6},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::list<RotatedFRectangle> photos {Upright(c.left, 30, 120, 100)};
        Refinement refinement(-1, 1, 1, -10, 10);
        ASSERT_EQ(refinement.Run(image, photos), kCropSuccess);
        EXPECT_TRUE(SameCorners(photos.front(), Upright(c.expectedLeft, 30, 120, 100), 1e-9))
            << ::testing::PrintToString(photos.front());
    }
}

TEST(EdgeRefinement, PhotosThatCannotBeRefinedStayAsTheyWere)
{
    RotatedFRectangle const photo = Upright(20, 50, 120, 110);
    struct Case {
        char const* name;
        bool descendingAngles;
        bool descendingOffsets;
        // 1e9 exceeds any area the 200 x 150 plane can hold, so each refined result is turned down
        // and the old corners are kept.
        double minArea;
        int failRead;
    } const cases[] = {
        {"angles not ascending", true, false, 100, 0},
        {"offsets not ascending", false, true, 100, 0},
        {"the result too small to be a photo", false, false, 1e9, 0},
        {"a read failing", false, false, 100, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage image = Lines({{47, 200}}, {});
        // Two photos: the failure is the first's; the second, 20 to the
        // right of the same line, is refined all the same (but for the
        // order of the trials, which both share).
        std::list<RotatedFRectangle> photos {photo, Upright(40, 50, 140, 110)};
        Refinement refinement(-1, 1, 1, -10, 10);
        if (c.descendingAngles)
            std::reverse(refinement.angles.begin(), refinement.angles.end());
        if (c.descendingOffsets)
            std::reverse(refinement.offsets.begin(), refinement.offsets.end());
        refinement.constraints.minArea = c.minArea;
        // The second call falls among the first photo's reads. Its code -9 must not come back from
        // Run.
        if (c.failRead > 0)
            image.FailCall(c.failRead, -9);
        EXPECT_EQ(refinement.Run(image, photos), kCropSuccess);
        EXPECT_TRUE(SameCorners(photos.front(), photo)) << ::testing::PrintToString(photos.front());
        bool const secondRefined = c.failRead > 0;
        EXPECT_TRUE(SameCorners(photos.back(), secondRefined ? Upright(40, 47, 140, 110) : Upright(40, 50, 140, 110),
                                1e-9))
            << ::testing::PrintToString(photos.back());
    }
    // No photos, nothing to do.
    MemoryImage image(10, 10);
    std::list<RotatedFRectangle> none;
    Refinement refinement(-1, 1, 1, -1, 1);
    EXPECT_EQ(refinement.Run(image, none), kCropSuccess);
}

TEST(EdgeRefinement, CancellingKeepsThePhotosRefinedSoFar)
{
    MemoryImage image = Lines({{47, 200}}, {});
    // How many polls the first photo takes.
    CancellingProgress counting;
    std::list<RotatedFRectangle> one {Upright(20, 50, 120, 110)};
    Refinement refinement(-1, 1, 1, -10, 10);
    ASSERT_EQ(refinement.Run(image, one, &counting), kCropSuccess);
    // The poll after the last one of a one-photo run is the first made for the second photo, so
    // the first is finished by then and the second has not been changed.
    CancellingProgress cancelling(counting.Tests() + 1);
    std::list<RotatedFRectangle> photos {Upright(20, 50, 120, 110), Upright(40, 50, 140, 110)};
    EXPECT_EQ(refinement.Run(image, photos, &cancelling), kCropCancelled);
    EXPECT_TRUE(SameCorners(photos.front(), Upright(20, 47, 120, 110), 1e-9));
    EXPECT_TRUE(SameCorners(photos.back(), Upright(40, 50, 140, 110)));
}

} // namespace
} // namespace CropPhotos
