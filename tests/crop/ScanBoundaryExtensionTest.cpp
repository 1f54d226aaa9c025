/*
 * Checks how a component's rectangle is carried out to the borders of a 300 x 200 scan. Cases draw
 * edges of value 200 into an image, build a component whose window and rectangle are chosen
 * separately, and call ExtendToScanBoundaryIfNecessary through Extension::Run. The window decides
 * which borders are candidates; the drawn edges or the margin decide whether a side may move
 * there. The image also counts its reads, which shows the segments that were settled without
 * looking at it. The last test calls ExtensionEdgesPresent directly.
 */
#include <gtest/gtest.h>

#include "crop/CropPrint.h"
#include "crop/CropResult.h"
#include "crop/CropShapes.h"
#include "crop/GsComponent.h"
#include "crop/PtVec2.h"
#include "crop/RotatedFRectangle.h"
#include "crop/ScanBoundaryExtension.h"
#include "support/CancellingProgress.h"
#include "support/DrawnScan.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

#include <cmath>
#include <limits>

namespace CropPhotos {
namespace {

using dravon_test::CancellingProgress;
using dravon_test::MakeRawBuffer;
using dravon_test::MemoryImage;

// The scan: 300 x 200, its border lines x = 0, y = 0, x = 299, y = 199.
IRect32 const kScan {0, 0, 200, 300};

// The edge plane: every sample of `value` on the segment from a to b.
void Rule(MemoryImage& image, FPoint a, FPoint b, int value)
{
    // Steps of at most half a pixel leave no gap after rounding, and the + 1 keeps the divisor
    // above zero when a equals b. From (0, 60) to (40, 60) this gives 81 steps.
    int const steps = int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) * 2)) + 1;
    for (int i = 0; i <= steps; ++i) {
        int const x = int(std::lround(a.x + (b.x - a.x) * i / steps));
        int const y = int(std::lround(a.y + (b.y - a.y) * i / steps));
        // Samples off the image are skipped, so a segment may run past its border.
        if (x >= 0 && x < image.Width() && y >= 0 && y < image.Height())
            image.At(0, x, y) = std::uint8_t(value);
    }
}

// The inputs of one call, with defaults a case can override. The threshold of 50 lies well below
// the 200 the tests draw, and with a margin of 0 only segments on a border line itself pass
// without an edge. Each case needs a new one, since drawn edges, the read count and an injected
// failure stay with the image.
struct Extension {
    MemoryImage image {300, 200};
    dravon_test::RawBuffer buffer = MakeRawBuffer(64, 64);
    double threshold = 50;
    double margin = 0;

    std::int32_t Run(GsComponent& component, GenProgress* progress = nullptr)
    {
        return ExtendToScanBoundaryIfNecessary(component, &image, buffer.get(), kScan, 64, 64, threshold, margin,
                                               progress);
    }
};

// The window is given apart from the rectangle, so that a component can reach a border its
// rectangle stops short of; that gap is what the extension closes.
GsComponent Component(RotatedFRectangle const& rect, int x0, int y0, int x1, int y1)
{
    GsComponent component;
    SetIntWindow(component.window, x0, y0, x1, y1);
    component.rect = rect;
    return component;
}

TEST(ScanBoundaryExtension, AnUprightPhotoIsCarriedToEachBorderItsComponentReaches)
{
    RotatedFRectangle const photo = Upright(40, 30, 250, 160);
    struct Case {
        char const* name;
        int x0, y0, x1, y1; // the component's window
        RotatedFRectangle expected;
    } const cases[] = {
        {"left", 0, 30, 250, 160, Upright(0, 30, 250, 160)},
        {"top", 40, 0, 250, 160, Upright(40, 0, 250, 160)},
        {"right", 40, 30, 299, 160, Upright(40, 30, 299, 160)},
        {"bottom", 40, 30, 250, 199, Upright(40, 30, 250, 199)},
        {"past the border counts", -5, 30, 250, 160, Upright(0, 30, 250, 160)},
        {"every side", 0, 0, 299, 199, Upright(0, 0, 299, 199)},
        {"one pixel short of the left", 1, 30, 250, 160, photo},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The photo's sides go on as edges to every border.
        Extension extension;
        Rule(extension.image, {0, 30}, {299, 30}, 200);
        Rule(extension.image, {0, 160}, {299, 160}, 200);
        Rule(extension.image, {40, 0}, {40, 199}, 200);
        Rule(extension.image, {250, 0}, {250, 199}, 200);
        // The edges are the same in each case, so the window alone tells the cases apart: x0 = 0
        // moves the left side from 40 to 0, x0 = 1 leaves it at 40, and x0 = -5 still stops at the
        // border line, 0.
        GsComponent component = Component(photo, c.x0, c.y0, c.x1, c.y1);
        ASSERT_EQ(extension.Run(component), kCropSuccess);
        EXPECT_EQ(component.rect, c.expected) << ::testing::PrintToString(component.rect);
    }
}

TEST(ScanBoundaryExtension, OnlySidesThatGoOnAsEdgesMove)
{
    RotatedFRectangle const photo = Upright(40, 60, 250, 130);
    struct Case {
        char const* name;
        bool topEdge;    // the top side goes on to the left border
        bool bottomEdge; // the bottom side too
        double margin;
        RotatedFRectangle expected;
    } const cases[] = {
        {"both neighbours go on", true, true, 0, Upright(0, 60, 250, 130)},
        {"only the top one", true, false, 0, photo},
        {"only the bottom one", false, true, 0, photo},
        // Both segments lie within the margin of the left border line: no
        // integral is needed.
        {"within the margin", false, false, 40, Upright(0, 60, 250, 130)},
        {"just beyond the margin", false, false, 39, photo},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Extension extension;
        // The segments run from x = 40 to the border line x = 0, so a margin of 40 takes in their
        // farthest point and 39 just misses it.
        extension.margin = c.margin;
        if (c.topEdge)
            Rule(extension.image, {0, 60}, {40, 60}, 200);
        if (c.bottomEdge)
            Rule(extension.image, {0, 130}, {40, 130}, 200);
        // Only the left border is reached; the window's other sides, 60, 250 and 130, stay inside
        // the scan.
        GsComponent component = Component(photo, 0, 60, 250, 130);
        ASSERT_EQ(extension.Run(component), kCropSuccess);
        EXPECT_EQ(component.rect, c.expected) << ::testing::PrintToString(component.rect);
        if (c.margin >= 40)
            EXPECT_EQ(extension.image.Reads(), 0);
    }
}

// Of the turns tried only +4 is refused. A limit on the absolute value that refuses +4 would
// refuse -4 and -30 as well, so those two cases pin down the sign.
TEST(ScanBoundaryExtension, TheTurnTestIsSigned)
{
    struct Case {
        char const* name;
        double degrees;
        bool extended;
    } const cases[] = {
        {"-4 degrees, as a small turn", -4, true},
        {"+4 degrees", 4, false},
        {"+3 degrees", 3, true},
        {"-30 degrees", -30, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RotatedFRectangle const photo =
            dravon_test::DrawnPhoto {.centreX = 150, .centreY = 100, .width = 180, .height = 100, .degrees = c.degrees}
                .Corners();
        Extension extension;
        extension.margin = 300; // every segment counts as lying on the border
        // The window touches the left border alone, so p1 and p2 on the right must stay exactly
        // where they were.
        GsComponent component = Component(photo, 0, 20, 250, 180);
        ASSERT_EQ(extension.Run(component), kCropSuccess);
        if (!c.extended) {
            EXPECT_EQ(component.rect, photo);
            continue;
        }
        // The side carried on meets the left border; the rectangle stays a
        // rectangle with the other two corners where they were.
        RotatedFRectangle const r = component.rect;
        // The sign of the turn decides which left corner ends on the border: p0 up to 0 degrees,
        // p3 above. The other left corner is held by the right angle and the turn checked below.
        FPoint const moved = c.degrees <= 0 ? r.p0 : r.p3;
        EXPECT_NEAR(moved.x, 0.0, 1e-9);
        EXPECT_EQ(r.p1, photo.p1);
        EXPECT_EQ(r.p2, photo.p2);
        // Zero when the two sides leaving p0 are perpendicular. The tolerance is wider than for a
        // coordinate because lengths of a hundred pixels and more are multiplied here.
        double const dot = (r.p1.x - r.p0.x) * (r.p3.x - r.p0.x) + (r.p1.y - r.p0.y) * (r.p3.y - r.p0.y);
        EXPECT_NEAR(dot, 0.0, 1e-6);
        EXPECT_NEAR(RotatedFRectangleAngleInDegrees(r), c.degrees, 1e-7);
    }
}

TEST(ScanBoundaryExtension, ARectangleAlreadyAtTheBorderStays)
{
    // One corner on (or past) the top border line: no extension at the top
    // though the component reaches it; the left is still extended.
    RotatedFRectangle photo = Upright(40, 30, 250, 160);
    photo.p1.y = 0;
    Extension extension;
    // 300 is as wide as the scan, so segments pass without a drawn edge and a missing edge cannot
    // be what keeps the top in place.
    extension.margin = 300;
    GsComponent component = Component(photo, 0, 0, 250, 160);
    ASSERT_EQ(extension.Run(component), kCropSuccess);
    EXPECT_EQ(component.rect.p1, photo.p1);
    EXPECT_NEAR(component.rect.p0.x, 0.0, 1e-9);
    EXPECT_NEAR(component.rect.p3.x, 0.0, 1e-9);
}

TEST(ScanBoundaryExtension, FailuresLeaveTheRectangleAsItWas)
{
    RotatedFRectangle const photo = Upright(40, 30, 250, 160);
    // A 0 in failRead or cancelAt turns that failure off. Each segment takes one read, so reads 1
    // and 2 serve the left border and read 3 is the first for the right. The injected -31 must
    // come back unchanged.
    struct Case {
        char const* name;
        int failRead;
        int cancelAt;
        std::int32_t code;
    } const cases[] = {
        {"the first read fails", 1, 0, -31},
        {"a later read fails", 3, 0, -31},
        {"cancelled", 0, 1, kCropCancelled},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Extension extension;
        Rule(extension.image, {0, 30}, {299, 30}, 200);
        Rule(extension.image, {0, 160}, {299, 160}, 200);
        if (c.failRead > 0)
            extension.image.FailCall(c.failRead, -31);
        CancellingProgress progress(c.cancelAt);
        // Left and right both reached: the left is done before the failure
        // of a later read, yet nothing is written.
        GsComponent component = Component(photo, 0, 30, 299, 160);
        EXPECT_EQ(extension.Run(component, c.cancelAt > 0 ? &progress : nullptr), c.code);
        // Had the finished left side been stored at once, this would be Upright(0, 30, 250, 160).
        EXPECT_EQ(component.rect, photo);
    }
    // Corners that are not numbers are left alone.
    RotatedFRectangle broken = photo;
    broken.p3.x = std::numeric_limits<double>::quiet_NaN();
    Extension extension;
    // This window reaches all four borders, so it gives no reason of its own to leave the
    // rectangle alone.
    GsComponent component = Component(broken, 0, 0, 299, 199);
    EXPECT_EQ(extension.Run(component), kCropSuccess);
    // NaN is not equal to itself, so EXPECT_EQ on this coordinate would fail even if it was
    // untouched.
    EXPECT_TRUE(std::isnan(component.rect.p3.x));
    EXPECT_EQ(extension.image.Reads(), 0);
}

TEST(ScanBoundaryExtension, EdgesPresentTestsTheFirstSegmentFirst)
{
    struct Case {
        char const* name;
        bool firstEdge, secondEdge;
        bool present;
        int reads;
    } const cases[] = {
        {"both edges", true, true, true, 2},
        {"the first is no edge: the second is never read", false, true, false, 1},
        {"the second is no edge", true, false, false, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Extension extension;
        if (c.firstEdge)
            Rule(extension.image, {10, 50}, {40, 50}, 200);
        if (c.secondEdge)
            Rule(extension.image, {10, 120}, {40, 120}, 200);
        // Starts as the opposite of the expected answer, so a call that does not write it fails
        // the test.
        bool present = !c.present;
        EXPECT_EQ(ExtensionEdgesPresent(&extension.image, extension.buffer.get(), kScan, 64, 64, PtVec2 {40, 50},
                                        PtVec2 {10, 50}, PtVec2 {40, 120}, PtVec2 {10, 120}, present, nullptr, 50, 0),
                  kCropSuccess);
        EXPECT_EQ(present, c.present);
        EXPECT_EQ(extension.image.Reads(), c.reads);
    }
    // A second segment along the bottom border needs no integral.
    Extension extension;
    // Nothing is drawn for the second segment: at y = 199 its distance from the border line is 0,
    // within the margin of 0. The one read left is for the first.
    Rule(extension.image, {10, 50}, {40, 50}, 200);
    bool present = false;
    EXPECT_EQ(ExtensionEdgesPresent(&extension.image, extension.buffer.get(), kScan, 64, 64, PtVec2 {40, 50},
                                    PtVec2 {10, 50}, PtVec2 {40, 199}, PtVec2 {10, 199}, present, nullptr, 50, 0),
              kCropSuccess);
    EXPECT_TRUE(present);
    EXPECT_EQ(extension.image.Reads(), 1);
}

} // namespace
} // namespace CropPhotos
