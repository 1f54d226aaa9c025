/*
 * Checks how the boundary points of one component become one rotated rectangle, and when that
 * rectangle is kept as a photo. Most tests go through FindOnePhoto, either with a drawn photo that
 * is filled and traced first or with points laid out by hand; the last one calls
 * FindSinglePhotoRectangle directly. The rectangle is left in the component even when the
 * constraints turn it down, while the list of photos grows on acceptance alone. Failure and cancel
 * codes are expected to come back unchanged.
 */
#include <gtest/gtest.h>

#include "crop/ComponentSearch.h"
#include "crop/CropPrint.h"
#include "crop/CropResult.h"
#include "crop/CropShapes.h"
#include "crop/GsComponent.h"
#include "crop/IRect32.h"
#include "crop/PhotoConstraints.h"
#include "crop/PhotoFinding.h"
#include "crop/TestCurves.h"
#include "crop/TiledSeedFill.h"
#include "support/CancellingProgress.h"
#include "support/DrawnScan.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

#include <cmath>
#include <list>
#include <vector>

namespace CropPhotos {
namespace {

using dravon_test::DrawnPhoto;
using dravon_test::DrawnScan;
using dravon_test::MakeRawBuffer;
using dravon_test::MemoryImage;
using dravon_test::RawBuffer;

// The defaults let the 380 x 260 photos drawn below pass: their aspect is about 1.46 and their
// area 98800. Tests of smaller shapes lower minArea themselves.
PhotoConstraints Constraints(double resolution, double maxAspect = 10, double minArea = 1000)
{
    PhotoConstraints constraints {};
    constraints.resolution = resolution;
    constraints.maxAspect = maxAspect;
    constraints.minArea = minArea;
    return constraints;
}

// One drawn photo's component, filled and with its boundary points, as the
// component search hands it to photo finding.
struct OnePhoto {
    explicit OnePhoto(DrawnPhoto const& photo, int width = 560, int height = 460, unsigned seed = 1)
        : scan(width, height, seed), mask(width, height), fill(width, height), buffer(MakeRawBuffer(130, 130)),
          other(MakeRawBuffer(130, 130))
    {
        scan.Add(photo);
        mask.Plane(0) = scan.PhotoMask(40);
        IRect32 box;
        // The photo's centre is the seed, so it must lie inside the image and on the photo. The
        // fill yields both the plane and the box that the boundary tracing below depends on, so it
        // has to run first.
        TiledSeedFillMaskNotZero(&mask, buffer.get(), int(photo.centreX), int(photo.centreY), mask.bounds(), &fill,
                                 other.get(), 128, 128, nullptr, &box);
        // The box's right and bottom lie one past the last pixel, whereas the window includes its
        // last pixel: a box from 90 to 471 becomes a window from 90 to 470.
        SetIntWindow(component.window, box.left, box.top, box.right - 1, box.bottom - 1);
        std::int32_t counts[4];
        // The result is stored because gtest's ASSERT macros cannot be used in a constructor. A
        // test can assert on it before using the curves.
        code = TiledComputeBoundaryCurves(&mask, box.left, box.top, box.right, box.bottom, buffer.get(), &fill,
                                          other.get(), xs.get(), ys.get(), counts);
    }

    // Runs photo finding on the traced curves with the same tile size as the fill. The result
    // arrives in two places: component.rect and, if accepted, a new entry in photos. The second
    // buffer can serve again here because the constructor has finished with it.
    std::int32_t Find(PhotoConstraints const& constraints, bool& accepted, std::list<GsComponent>& photos)
    {
        return FindOnePhoto(component, *xs, *ys, mask.bounds(), &fill, other.get(), 128, 128, 40, 2.0, constraints,
                            accepted, photos, nullptr);
    }

    DrawnScan scan;
    MemoryImage mask;
    MemoryImage fill;
    RawBuffer buffer;
    RawBuffer other;
    GsComponent component {};
    TestCurve xs;
    TestCurve ys;
    std::int32_t code = 0;
};

// The angle comes from the boundary's local directions averaged over five
// bins below the fullest and four above it, which leans the answer by up to
// about 0.6 degrees on drawn photos; apart from that lean, the rectangle lies
// within a pixel and a half of the photo at 300 dpi (the histograms summed
// over two bins), a little more at 150 (not summed).
TEST(PhotoFinding, APhotoTurnedUpToTenDegreesIsFoundWithinAPixelAndAHalfOfItsMeasuredTurn)
{
    struct Case {
        double resolution;
        // The largest corner error allowed, in pixels.
        double corners;
    } const cases[] = {{300.0, 1.5}, {150.0, 1.75}};
    for (Case const& c : cases) {
        // Counting in whole tenths keeps the steps exact, giving 41 angles half a degree apart. It
        // also gives each angle its own seed, from 100 to 300.
        for (int tenths = -100; tenths <= 100; tenths += 5) {
            double const degrees = tenths / 10.0;
            SCOPED_TRACE(testing::Message() << degrees << " degrees at " << c.resolution << " dpi");
            DrawnPhoto const drawn {.centreX = 280, .centreY = 230, .width = 380, .height = 260, .degrees = degrees,
                                    .tone = 100};
            OnePhoto photo(drawn, 560, 460, unsigned(tenths + 200));
            ASSERT_EQ(photo.code, kCropSuccess);
            bool accepted = false;
            std::list<GsComponent> photos;
            ASSERT_EQ(photo.Find(Constraints(c.resolution), accepted, photos), kCropSuccess);
            ASSERT_TRUE(accepted);
            ASSERT_EQ(photos.size(), 1u);
            RotatedFRectangle const& found = photos.front().rect;
            EXPECT_EQ(found, photo.component.rect);
            double const lean = RotatedFRectangleAngleInDegrees(found) - degrees;
            EXPECT_LE(std::fabs(lean), 0.65);
            // The drawn photo is turned by the measured lean before its corners are compared, so
            // the angle and the position are judged apart. Without this a lean of 0.6 degrees
            // alone would move a corner, about 230 pixels from the centre, by some 2.4 pixels and
            // break the 1.5 limit.
            DrawnPhoto leaning = drawn;
            leaning.degrees += lean;
            EXPECT_LE(CornerError(found, leaning.Corners()), c.corners) << testing::PrintToString(found);
        }
    }
}

// Boundary points of an upright 15 x 60 rectangle walked round, and a tail
// of single points running on to x = 30 at half height.
void Rectangle15x60WithTail(TestCurve& xs, TestCurve& ys)
{
    // Each side starts on the point where the last one ended, so corners occur twice. The tail
    // begins at x = 16 because (15, 30) already belongs to the right side; it adds one point per
    // column, against the 61 points of a long side.
    std::vector<double> x, y;
    auto add = [&](double px, double py) {
        x.push_back(px);
        y.push_back(py);
    };
    for (int i = 0; i <= 60; ++i)
        add(0, i);
    for (int i = 0; i <= 15; ++i)
        add(i, 60);
    for (int i = 60; i >= 0; --i)
        add(15, i);
    for (int i = 15; i >= 0; --i)
        add(i, 0);
    for (int i = 16; i <= 30; ++i)
        add(i, 30);
    xs = TestCurve(x);
    ys = TestCurve(y);
}

TEST(PhotoFinding, TheResolutionSetsTheLeastSeparationOfTwoSides)
{
    // 299 dpi gives r = 1 (1.995 truncated): sides 15 apart are two; 300
    // gives r = 2, and they are one, the far side going to the tail's end.
    struct Case {
        double resolution;
        double right;
    } const cases[] = {{299.0, 15.0}, {300.0, 30.0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.resolution);
        TestCurve xs, ys;
        Rectangle15x60WithTail(xs, ys);
        GsComponent component {};
        SetIntWindow(component.window, 0, 0, 30, 60);
        bool accepted = false;
        std::list<GsComponent> photos;
        IRect32 const bounds {-100, -100, 200, 200};
        // No fill plane or buffer is given: the bounds run from -100 to 200, so the component
        // reaches no border and there is nothing to extend. The least area is 0 because 15 x 60
        // makes 900, which the default of 1000 would refuse.
        ASSERT_EQ(FindOnePhoto(component, *xs, *ys, bounds, nullptr, nullptr, 64, 64, 40, 2, Constraints(c.resolution, 10, 0),
                               accepted, photos, nullptr),
                  kCropSuccess);
        ASSERT_TRUE(accepted);
        EXPECT_TRUE(SameCorners(component.rect, Upright(0, 0, c.right, 60), 1.0)) << testing::PrintToString(component.rect);
    }
}

TEST(PhotoFinding, ASideOfLengthZeroIsAnAreaOfZeroAndAnAspectOfOne)
{
    // A component one pixel wide: s = 1, so every histogram level is 0.
    std::vector<double> x, y;
    // The walk goes down the column x = 5 and back up it, so the rectangle has a height but a
    // width of 0.
    for (int i = 0; i <= 40; ++i) {
        x.push_back(5);
        y.push_back(i);
    }
    for (int i = 40; i >= 0; --i) {
        x.push_back(5);
        y.push_back(i);
    }
    struct Case {
        // The aspect limit is 1.0 in both cases, so the zero side must count as an aspect of 1 to
        // be accepted at all. The area then decides: 0 meets a least area of 0 and misses 0.5.
        double minArea;
        bool accepted;
    } const cases[] = {{0.0, true}, {0.5, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.minArea);
        TestCurve xs(x), ys(y);
        GsComponent component {};
        SetIntWindow(component.window, 5, 0, 5, 40);
        // Starting from the opposite of the expected answer proves that the call sets the flag.
        bool accepted = !c.accepted;
        std::list<GsComponent> photos;
        ASSERT_EQ(FindOnePhoto(component, *xs, *ys, IRect32 {-10, -10, 100, 100}, nullptr, nullptr, 64, 64, 40, 2,
                               Constraints(300, 1.0, c.minArea), accepted, photos, nullptr),
                  kCropSuccess);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(photos.size(), c.accepted ? 1u : 0u);
        // p0 and p1 are the two ends of the top side, so equal x means no width.
        EXPECT_EQ(component.rect.p0.x, component.rect.p1.x);
    }
}

TEST(PhotoFinding, TheAspectAndAreaBoundsAreInclusive)
{
    DrawnPhoto const drawn {.centreX = 280, .centreY = 230, .width = 380, .height = 260, .degrees = 3, .tone = 100};
    // The first run supplies the limits. They are taken from the rectangle found, not from the
    // drawn 380 x 260, because the cases below need the exact values that the constraints are
    // compared with.
    OnePhoto first(drawn);
    bool accepted = false;
    std::list<GsComponent> photos;
    ASSERT_EQ(first.Find(Constraints(300), accepted, photos), kCropSuccess);
    ASSERT_TRUE(accepted);
    double width = 0, height = 0;
    RotatedFRectangleDims(first.component.rect, width, height);
    double const area = std::fabs(width) * std::fabs(height);
    double const aspect = std::max(std::fabs(width), std::fabs(height)) / std::min(std::fabs(width), std::fabs(height));
    struct Case {
        char const* name;
        double maxAspect;
        double minArea;
        bool accepted;
    } const cases[] = {
        {"both at the bounds", aspect, area, true},
        {"an aspect just above the bound", std::nextafter(aspect, 0.0), area, false},
        {"an area just below the bound", aspect, std::nextafter(area, 1e300), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new photo with the same default seed yields the same boundary, which the exact
        // comparison with the first rectangle relies on.
        OnePhoto photo(drawn);
        // The list starts with one entry, so a size of 2 shows that the photo was added to what
        // was there, and a size of 1 that a refusal removed nothing.
        std::list<GsComponent> kept(1);
        bool taken = !c.accepted;
        EXPECT_EQ(photo.Find(Constraints(300, c.maxAspect, c.minArea), taken, kept), kCropSuccess);
        EXPECT_EQ(taken, c.accepted);
        EXPECT_EQ(kept.size(), c.accepted ? 2u : 1u);
        EXPECT_EQ(photo.component.rect, first.component.rect) << "the rectangle is found either way";
    }
}

// Boundary points walked round an upright rectangle.
void UprightBoundary(int left, int top, int right, int bottom, TestCurve& xs, TestCurve& ys)
{
    // The walk goes down the left side, along the bottom, up the right side and back along the
    // top, ending on the point it started from. Corners are again entered twice.
    std::vector<double> x, y;
    auto add = [&](double px, double py) {
        x.push_back(px);
        y.push_back(py);
    };
    for (int i = top; i <= bottom; ++i)
        add(left, i);
    for (int i = left; i <= right; ++i)
        add(i, bottom);
    for (int i = bottom; i >= top; --i)
        add(right, i);
    for (int i = right; i >= left; --i)
        add(i, top);
    xs = TestCurve(x);
    ys = TestCurve(y);
}

TEST(PhotoFinding, TheScanBorderExtensionsFailuresPassUp)
{
    // The component reaches the left border, its rectangle stops three
    // pixels short: the extension measures the top and bottom sides' way to
    // the border on the fill plane, here solid.
    MemoryImage fill(300, 200);
    std::fill(fill.Plane(0).begin(), fill.Plane(0).end(), 90);
    RawBuffer const buffer = MakeRawBuffer(64, 64);
    struct Case {
        char const* name;
        // A 0 here or in cancelAt means that this kind of interruption does not happen in the
        // case.
        int failAt;
        int cancelAt;
        std::int32_t code;
    } const cases[] = {
        {"extended", 0, 0, kCropSuccess},
        {"a failed read", 1, 0, -71},
        {"a cancel", 0, 1, kCropCancelled},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve xs, ys;
        UprightBoundary(3, 40, 250, 160, xs, ys);
        GsComponent component {};
        // The window starts at x = 0 while the points start at x = 3. That gap is what calls for
        // the extension.
        SetIntWindow(component.window, 0, 40, 250, 160);
        // The first read from here on fails with -71, a code that must reach the caller as it is.
        if (c.failAt > 0)
            fill.FailCall(c.failAt, -71);
        dravon_test::CancellingProgress progress(c.cancelAt);
        bool accepted = c.code != kCropSuccess;
        std::list<GsComponent> photos;
        EXPECT_EQ(FindOnePhoto(component, *xs, *ys, fill.bounds(), &fill, buffer.get(), 64, 64, 40, 2.0,
                               Constraints(300), accepted, photos, &progress),
                  c.code);
        EXPECT_EQ(accepted, c.code == kCropSuccess);
        EXPECT_EQ(photos.size(), c.code == kCropSuccess ? 1u : 0u);
        // The left side moves from 3 to 0, and the other three sides must stay where the points
        // put them.
        if (c.code == kCropSuccess)
            EXPECT_TRUE(SameCorners(component.rect, Upright(0, 40, 250, 160), 1e-9))
                << testing::PrintToString(component.rect);
        // All cases share the fill plane, so a failure set for one must be cleared before the
        // next.
        fill.FailCall(0, 0);
    }
}

TEST(PhotoFinding, TheRectangleOfBoundaryPoints)
{
    DrawnPhoto const drawn {.centreX = 280, .centreY = 230, .width = 380, .height = 260, .degrees = 6, .tone = 100};
    IRect32 const bounds {0, 0, 460, 560};
    {
        // Side by side: only runs within one side vote for the angle.
        OnePhoto photo(drawn);
        // The window includes its last column and row, hence the 1 added to its right and bottom.
        ScannedBoundary boundary = ScanBoundary(photo.mask.Plane(0), photo.fill.Plane(0), 560, photo.component.window.x0,
                                                photo.component.window.y0, photo.component.window.x1 + 1,
                                                photo.component.window.y1 + 1);
        RotatedFRectangle out {};
        ASSERT_EQ(FindSinglePhotoRectangle(*boundary.xs, *boundary.ys, 180, ThresholdFor(260, 260, 300), bounds, out,
                                           boundary.counts),
                  kCropSuccess);
        // The corners are compared without taking out the lean here, so the two limits belong
        // together: half a degree moves a corner 230 pixels from the centre by about 2 pixels.
        EXPECT_NEAR(RotatedFRectangleAngleInDegrees(out), 6.0, 0.5);
        EXPECT_LE(CornerError(out, drawn.Corners()), 2.0) << testing::PrintToString(out);
    }
    {
        // Sparse points round a circle show no side: they are fitted as they
        // came, upright, and left as they came.
        std::vector<double> x, y;
        // The step is 6 degrees, which leaves neighbouring points about 10.5 pixels apart on a
        // circle of radius 100.
        for (int i = 0; i < 60; ++i) {
            x.push_back(250 + 100 * std::cos(i * 0.10471975511965977));
            y.push_back(200 + 100 * std::sin(i * 0.10471975511965977));
        }
        TestCurve xs(x), ys(y);
        RotatedFRectangle out {};
        ASSERT_EQ(FindSinglePhotoRectangle(*xs, *ys, 180, ThresholdFor(201, 201, 300), bounds, out, nullptr),
                  kCropSuccess);
        // An upright rectangle has a level top side, p0 to p1, and a plumb left side, p0 to p3.
        EXPECT_EQ(out.p0.y, out.p1.y);
        EXPECT_EQ(out.p0.x, out.p3.x);
        for (int i = 0; i < 60; ++i) {
            // The vectors x and y still hold the points as made, so any turn left behind in the
            // curves would show here. The tolerance allows for rounding.
            EXPECT_NEAR(xs[i], x[std::size_t(i)], 1e-9);
            EXPECT_NEAR(ys[i], y[std::size_t(i)], 1e-9);
        }
    }
    {
        // Too few points: no angle, and the rectangle is left alone.
        TestCurve xs({1, 2, 3, 4, 5}), ys({1, 1, 1, 1, 1});
        // The rectangle starts with corners that the points could not produce, so any write to it
        // would be noticed.
        RotatedFRectangle out = Upright(7, 7, 8, 8);
        EXPECT_EQ(FindSinglePhotoRectangle(*xs, *ys, 180, ThresholdFor(10, 10), bounds, out, nullptr),
                  kCropNothingUsable);
        EXPECT_EQ(out, Upright(7, 7, 8, 8));
    }
}

} // namespace
} // namespace CropPhotos
