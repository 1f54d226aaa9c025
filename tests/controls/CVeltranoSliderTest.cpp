/*
 * Checks a slider control at three levels: the rectangles and position limits it derives from its
 * frame, look and orientation, the fill colours it calculates, and the pixels left once the root
 * window has drawn. The tests put sliders under a 240 by 160 root made by the fixture, and
 * geometry and colours are asked of the slider directly, without a draw. The fill strip exists
 * only after a draw, so those tests set a fill, call Display on the root, and then read the strip
 * or a raster of the window. Sliders are also built from layout text, which must lead to the
 * expected sizes, styles and colours.
 */
#include "controls/CVeltranoSlider.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/SliderFixtures.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/ColourConversion.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

using test::RecordingRoot;

// Channels are held as int so that bytes from the slider widen without loss and a failed
// comparison prints them as numbers, not as characters. GoogleTest finds PrintTo through the
// type's namespace.
struct RGB {
    int red;
    int green;
    int blue;
    friend bool operator==(RGB const&, RGB const&) = default;
    friend void PrintTo(RGB const& c, std::ostream* out) { *out << "(" << c.red << ", " << c.green << ", " << c.blue << ")"; }
};

class CVeltranoSliderTest : public test::SliderTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the root is made. The 240 by 160 size matters later:
        // the huge slider test uses these two numbers as the upper limits for a strip's length.
        test::SliderTest::SetUp();
        MakeRoot(240, 160);
    }

    // Asks the slider for the colour at t, where 0 is the start of the fill and 1 its end. No draw
    // is needed, so this tests the colour arithmetic apart from the strip.
    RGB FillAt(CVeltranoSlider const& slider, double t)
    {
        unsigned char r = 0;
        unsigned char g = 0;
        unsigned char b = 0;
        slider.CalculateFillColor(t, r, g, b);
        return {r, g, b};
    }

    // Reads pixel i along the strip's length from three separate planes, taken as red, green and
    // blue. It works for both strip shapes, one row or one column, and i must be below the strip's
    // length.
    static RGB StripPixel(CMemoryPixmap const& strip, int i)
    {
        CPixels pixels;
        strip.MakePixels(pixels, 0, 0, strip.Size().x, strip.Size().y, 0, 3);
        // In a column the next pixel is a whole row further on, so the step is the row's byte
        // count, which may exceed the width. In a single row, neighbours are one byte apart.
        long const step = strip.Size().y > 1 ? pixels.GetRowBytes() : 1;
        return {pixels.GetPtr(0)[i * step], pixels.GetPtr(1)[i * step], pixels.GetPtr(2)[i * step]};
    }

};

// The Part's geometry for a horizontal slider standing against the bottom
// of the bounds (0, 0, 120, 20), with the indicator at position 50.
struct GeometryRow {
    char const* name;
    ESliderStyle style;
    EControlSize size;
    // The first and last positions, both inclusive. A normal standard slider 120 long runs from 6
    // to 113, which is 108 positions, so 12 pixels of the length are not positions.
    int low;
    int high;
    CRectL track;
    CRectL indicator;
    CRectL tick;
    CRectL trackFill;
    // Whether this look has a fill inside its indicator. When false, the rectangle after it is
    // left empty and is not compared.
    bool indicatorFill;
    CRectL indicatorFillRect;
    int bandTop; // InTrack: y from here to the bottom
};

// The limits follow from the indicator's reach around its position. The standard one covers 45 to
// 56 for position 50, so 5 before and 6 after; at 6 it starts at 1 and at 113 it ends at 119, one
// pixel inside each end. The block covers 46 to 55, so its limits 4 and 115 let it touch 0 and 120
// exactly.
GeometryRow const kGeometry[] = {
    {"standard", kSlider_Standard, kControlSize_Normal, 6, 113, {2, 13, 118, 18}, {45, 11, 56, 20}, {50, 8, 51, 20},
     {4, 14, 116, 17}, false, {}, 6},
    {"standard small", kSlider_Standard, kControlSize_Small, 6, 113, {2, 13, 118, 18}, {45, 11, 56, 20},
     {50, 8, 51, 20}, {4, 14, 116, 17}, false, {}, 6},
    {"standard large", kSlider_Standard, kControlSize_Large, 8, 111, {4, 11, 116, 16}, {43, 7, 58, 20},
     {50, 4, 51, 20}, {8, 12, 112, 15}, false, {}, 2},
    {"block", kSlider_Block, kControlSize_Large, 4, 115, {3, 10, 117, 14}, {46, 4, 55, 20}, {50, 4, 51, 20},
     {4, 11, 116, 13}, true, {49, 6, 52, 16}, 2},
    {"third look", kSlider_Dunmere, kControlSize_Normal, 6, 113, {4, 11, 116, 17}, {44, 8, 57, 20}, {50, 8, 51, 20},
     {6, 12, 114, 14}, false, {}, 6},
};

// How the horizontal, unflipped rectangle looks in another orientation:
// flipped mirrors it across (top and bottom swap places), vertical turns x
// into y.
CRectL Oriented(CRectL r, bool vertical, bool flipped)
{
    // The flip has to come before the turn, because 20 is the thickness and applies to y only
    // while the rectangle is still horizontal. The indicator (45, 11, 56, 20) flips to (45, 0, 56,
    // 9), and the turn then makes it (0, 45, 9, 56).
    if (flipped)
        r = CRectL(r.left, 20 - r.bottom, r.right, 20 - r.top);
    if (vertical)
        r = CRectL(r.top, r.left, r.bottom, r.right);
    return r;
}

// Runs each look through four orientations, with one table of horizontal rectangles as the source
// of all expected values. Nothing is drawn here, so it does not matter that the sliders pile up in
// the same place under the root.
TEST_F(CVeltranoSliderTest, GeometryOfEveryLookInEveryOrientation)
{
    struct Orientation {
        EControlOrient orient;
        bool vertical;
        bool flipped;
    } const orientations[] = {
        {kControlOrient_Horizontal, false, false},
        {kControlOrient_Down, false, true},
        {kControlOrient_Left, true, false},
        {kControlOrient_Right, true, true},
    };
    for (GeometryRow const& row : kGeometry) {
        for (Orientation const& o : orientations) {
            SCOPED_TRACE(testing::Message() << row.name << ", orientation " << o.orient);
            CRectL const frame = o.vertical ? CRectL(0, 0, 20, 120) : CRectL(0, 0, 120, 20);
            auto* const slider = new CVeltranoSlider(*root, frame, 0, 0, CObjID(), row.style, row.size, o.orient,
                                                     kTicks_None, 0, 0, 0, 100);
            int low = 0;
            int high = 0;
            slider->GetPositionRange(low, high);
            EXPECT_EQ(low, row.low);
            EXPECT_EQ(high, row.high);
            CRegion region;
            // One region serves for track, indicator and tick in turn. Each call must replace what
            // the region held, or the bounds would also take in the previous shape.
            slider->GetTrackRegion(region);
            EXPECT_EQ(region.GetBounds(), Oriented(row.track, o.vertical, o.flipped)) << "track";
            slider->GetIndicatorRegion(region, 50);
            EXPECT_EQ(region.GetBounds(), Oriented(row.indicator, o.vertical, o.flipped)) << "indicator";
            slider->GetTickRegion(region, 50);
            EXPECT_EQ(region.GetBounds(), Oriented(row.tick, o.vertical, o.flipped)) << "tick";
            CRectL rect;
            EXPECT_TRUE(slider->GetTrackFillRect(rect));
            EXPECT_EQ(rect, Oriented(row.trackFill, o.vertical, o.flipped)) << "track fill";
            // The return value is checked for all looks, but the rectangle only where a fill is
            // expected.
            EXPECT_EQ(slider->GetIndicatorFillRect(rect, 50), row.indicatorFill);
            if (row.indicatorFill)
                EXPECT_EQ(rect, Oriented(row.indicatorFillRect, o.vertical, o.flipped)) << "indicator fill";
            // The hit band at the slider's side, the whole length along.
            CRectL const band = Oriented(CRectL(0, row.bandTop, 120, 20), o.vertical, o.flipped);
            // Builds a point from a distance along the slider and one across it, so the same
            // checks serve both directions. The added half puts the point in the middle of a
            // pixel, away from the edges where rounding would decide.
            auto at = [&](int along, int across) {
                return o.vertical ? CPointD(across + 0.5, along + 0.5) : CPointD(along + 0.5, across + 0.5);
            };
            int const inside = o.vertical ? band.left : band.top;
            int const end = o.vertical ? band.right : band.bottom;
            EXPECT_TRUE(slider->InTrack(at(0, inside)));
            EXPECT_TRUE(slider->InTrack(at(119, end - 1)));
            EXPECT_FALSE(slider->InTrack(at(120, inside)));
            // Tests the side of the band that faces into the frame, since the other side coincides
            // with the frame's edge. With a band top of 6, that is 5 when unflipped; flipped, the
            // band is 0 to 14 and the first unit outside is 14.
            EXPECT_FALSE(slider->InTrack(at(60, o.flipped ? end : inside - 1)));
        }
    }
}

TEST_F(CVeltranoSliderTest, TheHitBandStaysInsideAThinSlider)
{
    // In a slider 20 thick the normal band is 14 deep, more than the 10 available here. It must be
    // cut to the frame, so y 0 is inside while -1 and 10 are outside.
    auto* const slider = new CVeltranoSlider(*root, CRectL(0, 0, 60, 10), 0, 0, CObjID(), 0, 0, 10);
    EXPECT_TRUE(slider->InTrack(CPointD(30, 0)));
    EXPECT_FALSE(slider->InTrack(CPointD(30, -1)));
    EXPECT_FALSE(slider->InTrack(CPointD(30, 10)));
    // Half-open along, truncated toward zero.
    EXPECT_TRUE(slider->InTrack(CPointD(-0.5, 5)));
    EXPECT_FALSE(slider->InTrack(CPointD(-1, 5)));
    // Infinity has no integer value to truncate to, so it must be turned down as a coordinate and
    // not reach an ordinary conversion.
    EXPECT_FALSE(slider->InTrack(CPointD(std::numeric_limits<double>::infinity(), 5)));
    // A position range never turns over.
    auto* const tiny = new CVeltranoSlider(*root, CRectL(0, 20, 8, 32), 0, 0, CObjID(), 0, 0, 10);
    int low = 0;
    int high = 0;
    // At 8 long, the usual margins would give a last position of 8 - 7 = 1, below the first one at
    // 6. The upper limit is raised to 6, leaving a single position.
    tiny->GetPositionRange(low, high);
    EXPECT_EQ(low, 6);
    EXPECT_EQ(high, 6);
}

// A custom fill function whose result shows what it was handed: red carries t, as 0.5 gives 100,
// green carries the byte behind the data pointer, and blue is a constant.
void Ramp(double t, unsigned char& r, unsigned char& g, unsigned char& b, CVeltranoSlider const&, void* data)
{
    r = static_cast<unsigned char>(t * 200);
    g = *static_cast<unsigned char*>(data);
    b = 7;
}

TEST_F(CVeltranoSliderTest, EveryFillAtTheStartTheMiddleAndTheEnd)
{
    auto* const slider = new CVeltranoSlider(*root, CRectL(0, 0, 113, 12), 0, 0, CObjID(), 0, 0, 100);
    CColor const one = 0x00204080;
    CColor const two = 0x00E0A000;
    // Converts with the same 8-bit routine the library offers, so the HSV rows test which
    // components are blended and when, not the conversion itself.
    auto hsv = [](int h, int s, int v) {
        unsigned char r = h, g = s, b = v;
        HSVToRGB_8(r, g, b);
        return RGB {r, g, b};
    };
    unsigned char green = 99;
    // Colour one is (32, 64, 128) and colour two (224, 160, 0), so the RGB middle is (128, 112,
    // 64). CMY expects the complement of each channel, for example 255 - 32 = 223. For HSV the
    // three bytes are blended as hue, saturation and value first and converted afterwards, which
    // is why its middle is hsv(128, 112, 64).
    struct Row {
        char const* name;
        ESliderFill fill;
        bool function;
        RGB start;
        RGB middle;
        RGB end;
    } const rows[] = {
        {"none", kSliderFill_None, false, {128, 128, 128}, {128, 128, 128}, {128, 128, 128}},
        {"custom without a function: grey", kSliderFill_Custom, false, {128, 128, 128}, {128, 128, 128},
         {128, 128, 128}},
        {"custom", kSliderFill_Custom, true, {0, 99, 7}, {100, 99, 7}, {200, 99, 7}},
        {"solid RGB", kSliderFill_SolidRGB, false, {32, 64, 128}, {32, 64, 128}, {32, 64, 128}},
        {"solid CMY", kSliderFill_SolidCMY, false, {223, 191, 127}, {223, 191, 127}, {223, 191, 127}},
        {"solid HSV", kSliderFill_SolidHSV, false, hsv(32, 64, 128), hsv(32, 64, 128), hsv(32, 64, 128)},
        {"gradient RGB", kSliderFill_GradientRGB, false, {32, 64, 128}, {128, 112, 64}, {224, 160, 0}},
        {"gradient CMY", kSliderFill_GradientCMY, false, {223, 191, 127}, {127, 143, 191}, {31, 95, 255}},
        {"gradient HSV", kSliderFill_GradientHSV, false, hsv(32, 64, 128), hsv(128, 112, 64), hsv(224, 160, 0)},
        {"unknown: grey", ESliderFill(12), false, {128, 128, 128}, {128, 128, 128}, {128, 128, 128}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The data pointer is passed for all rows, but only the custom row with a function has
        // anything that reads it. The custom row without one must fall back to grey.
        slider->SetFill(row.fill, one, two, row.function ? &Ramp : nullptr, &green, true);
        EXPECT_EQ(FillAt(*slider, 0.0), row.start);
        EXPECT_EQ(FillAt(*slider, 0.5), row.middle);
        EXPECT_EQ(FillAt(*slider, 1.0), row.end);
    }
    // Halves of a gradient step round away from zero: 0 .. 1 at 0.5 is 1.
    slider->SetFill(kSliderFill_GradientRGB, 0x00000000, 0x00010101, nullptr, nullptr, true);
    EXPECT_EQ(FillAt(*slider, 0.5), (RGB {1, 1, 1}));
}

TEST_F(CVeltranoSliderTest, TheFillStripIsCachedRebuiltAndRecomputed)
{
    test::BundleArtwork const artwork;
    auto* const slider = new CVeltranoSlider(*root, CRectL(10, 10, 123, 22), 0, 0, CObjID(), 30, 0, 100);
    slider->SetFill(kSliderFill_GradientRGB, 0x00204080, 0x00E0A000, nullptr, nullptr, true);
    EXPECT_EQ(slider->GetFillStrip(), nullptr) << "made when drawn";
    root->Display();
    CMemoryPixmap const* const strip = slider->GetFillStrip();
    ASSERT_NE(strip, nullptr);
    // The track fill keeps 4 pixels free at each end, so a slider 113 long has a strip of 113 - 8
    // = 105.
    EXPECT_EQ(strip->Size(), CPointL(105, 1)) << "the track fill's length, one pixel thick";
    EXPECT_EQ(strip->GetPlanes(), 3);
    EXPECT_TRUE(slider->IsFillValid());
    EXPECT_EQ(StripPixel(*strip, 0), (RGB {32, 64, 128})) << "colour 1 exactly at the start";
    EXPECT_EQ(StripPixel(*strip, 104), (RGB {224, 160, 0})) << "colour 2 exactly at the end";
    // Pixel 52 of 0 to 104 lies exactly halfway, 52 / 104 = 0.5. Dividing by the last index and
    // not by the length is what lets both end pixels have the pure colours.
    EXPECT_EQ(StripPixel(*strip, 52), (RGB {128, 112, 64}));

    // New colours keep the strip but recompute every pixel at the next draw.
    slider->SetFill(kSliderFill_GradientRGB, 0x00FF0000, 0x000000FF, nullptr, nullptr, true);
    // Setting colours only marks the strip as out of date; the pixels stay old until Display. Code
    // that reads the strip in between must check IsFillValid.
    EXPECT_EQ(slider->GetFillStrip(), strip);
    EXPECT_FALSE(slider->IsFillValid());
    root->Display();
    EXPECT_TRUE(slider->IsFillValid());
    EXPECT_EQ(StripPixel(*slider->GetFillStrip(), 0), (RGB {255, 0, 0}));
    EXPECT_EQ(StripPixel(*slider->GetFillStrip(), 104), (RGB {0, 0, 255}));

    // The same fill again changes nothing.
    slider->SetFill(kSliderFill_GradientRGB, 0x00FF0000, 0x000000FF, nullptr, nullptr, true);
    EXPECT_TRUE(slider->IsFillValid());

    // A resized slider gets a strip of its new length.
    slider->SetEnclosureView(CRectL(10, 10, 163, 22));
    root->Display();
    ASSERT_NE(slider->GetFillStrip(), nullptr);
    // The new frame is 153 wide, and 153 - 8 = 145. The strip is fetched again here because the
    // earlier pointer belongs to the old length.
    EXPECT_EQ(slider->GetFillStrip()->Size(), CPointL(145, 1));
    EXPECT_EQ(StripPixel(*slider->GetFillStrip(), 144), (RGB {0, 0, 255}));

    // A vertical slider's strip is one column.
    auto* const upright = new CVeltranoSlider(*root, CRectL(200, 10, 212, 123), 0, 0, CObjID(), kControlSize_Normal,
                                              kControlOrient_Vertical, 30, 0, 100);
    upright->SetFill(kSliderFill_GradientRGB, 0x00000000, 0x00FFFFFF, nullptr, nullptr, true);
    root->Display();
    ASSERT_NE(upright->GetFillStrip(), nullptr);
    EXPECT_EQ(upright->GetFillStrip()->Size(), CPointL(1, 105));
    EXPECT_EQ(StripPixel(*upright->GetFillStrip(), 0), (RGB {0, 0, 0})) << "colour 1 at the top";
    EXPECT_EQ(StripPixel(*upright->GetFillStrip(), 104), (RGB {255, 255, 255}));

    // No fill, no strip.
    slider->RemoveFill(true);
    EXPECT_EQ(slider->GetFillStrip(), nullptr);
    EXPECT_EQ(slider->GetFill(), kSliderFill_None);
}

// A slider far longer than its window draws in time bounded by what the
// window shows: its strip is as long as the visible part of the fill, and
// each visible pixel has the colour it has in a strip of the whole fill.
TEST_F(CVeltranoSliderTest, AHugeSliderFillsOnlyWhatShows)
{
    test::BundleArtwork const artwork;
    // The field left is the start along the slider's length, so for the vertical row it is a y
    // coordinate. The third row ends at 230, inside the window, and the fourth ends at INT_MAX
    // exactly, the largest right edge an int can hold.
    struct Row {
        char const* name;
        int left;
        int length;
        bool vertical;
    } const rows[] = {
        {"two million wide, its start in view", 10, 2000000, false},
        {"two hundred million wide, its start in view", 10, 200000000, false},
        {"twenty million wide, its end in view", 230 - 20000000, 20000000, false},
        {"as wide as the integers reach", 10, INT_MAX - 10, false},
        {"two hundred million high, its start in view", 10, 200000000, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CRectL const frame = row.vertical ? CRectL(10, row.left, 22, row.left + row.length)
                                          : CRectL(row.left, 10, row.left + row.length, 22);
        auto* const slider = new CVeltranoSlider(*root, frame, 0, 0, CObjID(), kControlSize_Normal,
                                                 row.vertical ? kControlOrient_Vertical : kControlOrient_Default, 30,
                                                 0, 100);
        // Black to white along the whole fill, 4 in from each end.
        slider->SetFill(kSliderFill_GradientRGB, 0x00000000, 0x00FFFFFF, nullptr, nullptr, true);
        // The whole window is marked for drawing, so the strip has to cover all of the slider that
        // shows and not just a small changed area.
        root->InvalidateAll();
        root->Display();
        CMemoryPixmap const* const strip = slider->GetFillStrip();
        ASSERT_NE(strip, nullptr);
        EXPECT_LE(row.vertical ? strip->Size().y : strip->Size().x, row.vertical ? 160 : 240)
            << "no longer than the window";
        test::ArgbRaster const raster = root->Raster();
        // Where the fill starts it is black, where it ends white; the fill
        // stands 3 to 6 in from the bottom (or the right).
        if (row.left > 0) {
            EXPECT_EQ(row.vertical ? raster.At(10 + 12 - 4, row.left + 4) : raster.At(row.left + 4, 10 + 12 - 4),
                      0xFF000000u);
        } else {
            // The fill ends 4 before the slider's end, so its last pixel is at length - 5. In the
            // third row that is x 225, which must be pure white even though the strip covers only
            // a tiny part of the gradient.
            EXPECT_EQ(raster.At(row.left + row.length - 5, 10 + 12 - 4), 0xFFFFFFFFu);
        }
        // The slider leaves the root before it is deleted, so the root holds no pointer to it, and
        // the next row's slider has the window to itself.
        root->RemoveChild(slider);
        delete slider;
    }
}

TEST_F(CVeltranoSliderTest, ADisabledOrInactiveSliderDrawsNoFillStrip)
{
    test::BundleArtwork const artwork;
    auto* const disabled = new CVeltranoSlider(*root, CRectL(10, 10, 123, 22), 0, 0, CObjID(), 30, 0, 100);
    disabled->SetFill(kSliderFill_SolidRGB, 0x00FF0000, 0, nullptr, nullptr, true);
    disabled->Disable();
    root->Display();
    EXPECT_EQ(disabled->GetFillStrip(), nullptr);
    test::ArgbRaster const raster = root->Raster();
    // The point is 90 along and 7 down, within the fill's rows 6 to 8. Value 30 puts the indicator
    // at position 36, covering 31 to 41, so it cannot hide the pixel being tested.
    EXPECT_NE(raster.At(10 + 90, 10 + 7), 0xFFFF0000u) << "the groove shows, not the red fill";

    // Enabling the slider before the window is deactivated leaves inactivity as the only reason
    // for the missing strip. Once the root is active again, one draw creates it.
    disabled->Enable();
    root->Deactivate();
    root->Display();
    EXPECT_EQ(disabled->GetFillStrip(), nullptr);
    root->Activate();
    root->Display();
    ASSERT_NE(disabled->GetFillStrip(), nullptr);
    EXPECT_EQ(root->Raster().At(10 + 90, 10 + 7), 0xFFFF0000u) << "the red fill";
}

TEST_F(CVeltranoSliderTest, TheTickStandsWhereTheMappingPutsItsValue)
{
    // The tick at 20 of 0 ... 100: position 26, x 26, y 0 ... 12.
    auto* const slider = new CVeltranoSlider(*root, CRectL(10, 10, 123, 22), 0, 0, CObjID(), kControlSize_Normal,
                                             kControlOrient_Default, kTicks_OneLoc, 20, 90, 0, 100);
    root->Display();
    // The raster holds opaque ARGB pixels, so the colour's own top byte is replaced by full alpha
    // before comparing.
    std::uint32_t const shadow = 0xFF000000u | (CDrawTools::Get(true)->Color_3DShadow().Get() & 0xFFFFFF);
    // Row 1 lies above the track, which begins at row 5, so only a tick or the indicator can
    // colour it. The value 90 keeps the indicator around position 96, well away from the ticks at
    // 26 and 46.
    EXPECT_EQ(root->Raster().At(10 + 26, 10 + 1), shadow);
    EXPECT_NE(root->Raster().At(10 + 27, 10 + 1), shadow);

    // A map procedure moves it.
    slider->SetMapProc([](int& p, CNumber&, bool toValue, CSliderControl const&, int, void*) {
        if (!toValue)
            p = p * 2;
    }, nullptr);
    root->Display();
    EXPECT_EQ(root->Raster().At(10 + 46, 10 + 1), shadow);
    EXPECT_NE(root->Raster().At(10 + 26, 10 + 1), shadow);

    // Disabled: no tick.
    slider->Disable();
    root->Display();
    EXPECT_NE(root->Raster().At(10 + 46, 10 + 1), shadow);
}

// Covers two separate size rules: the frame a layout gets when it leaves out the size, and the
// minimum and default sizes a slider reports. They differ for the same range, as 0 to 10 gives 45
// in a layout but a default size of 63.
TEST_F(CVeltranoSliderTest, SizesFollowTheRangeAndTheLayout)
{
    struct Row {
        char const* name;
        char const* parameters;
        CPointL size;
    } const rows[] = {
        {"0 to 100: one pixel a unit", "slider_minimum: 0, slider_maximum: 100", {113, 12}},
        {"a short range: 33 positions", "slider_minimum: 0, slider_maximum: 10", {45, 12}},
        {"a long range: 303 positions", "slider_minimum: -500, slider_maximum: 500", {315, 12}},
        {"reversed limits count the same", "slider_minimum: 100, slider_maximum: 0", {113, 12}},
        {"huge limits", "slider_minimum: -1000000000 * 1000000000 * 100, slider_maximum: 1000000000 * 1000000000 * 100",
         {315, 12}},
        {"positions given", "slider_maximum: 100, slider_positions: 50", {62, 12}},
        {"large", "slider_maximum: 100, control_size: kControlSize_Large", {117, 16}},
        {"block", "slider_maximum: 100, slider_style: kSlider_Block", {109, 16}},
        {"third look", "slider_maximum: 100, slider_style: kSlider_Dunmere", {113, 12}},
        {"vertical", "slider_maximum: 100, control_orient: kControlOrient_Vertical", {12, 113}},
        {"a width given", "slider_maximum: 100, width: 70", {70, 12}},
        {"a height given", "slider_maximum: 100, control_orient: kControlOrient_Right, height: 40", {12, 40}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::string const text = std::string("CVeltranoSlider(") + row.parameters + ");";
        CPane* const pane = MakeLyxaPane(text.c_str(), *root, nullptr);
        // The assertion stops the test before the pane is used if the layout text produced nothing
        // or another type.
        ASSERT_NE(dynamic_cast<CVeltranoSlider*>(pane), nullptr);
        CRectL frame;
        pane->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.right - frame.left, frame.bottom - frame.top), row.size);
    }

    struct Range {
        double minimum;
        double maximum;
        int minimumLength;
        int defaultLength;
    } const ranges[] = {
        {0, 100, 113, 113}, {0, 10, 23, 63}, {0, 1000, 113, 213}, {-1e308, 1e308, 113, 213}, {3, 3, 13, 63},
    };
    for (Range const& range : ranges) {
        SCOPED_TRACE(testing::Message() << range.minimum << " ... " << range.maximum);
        // The 10 by 10 frame is smaller than any expected result, which shows that the reported
        // sizes depend on the range and not on the frame.
        auto* const slider = new CVeltranoSlider(*root, CRectL(0, 0, 10, 10), 0, 0, CObjID(), range.minimum,
                                                 range.minimum, range.maximum);
        EXPECT_EQ(slider->GetMinSize(), CPointL(range.minimumLength, 12));
        EXPECT_EQ(slider->GetDefaultSize(), CPointL(range.defaultLength, 12));
    }
    EXPECT_EQ(CVeltranoSlider::DefaultThickness(kSlider_Standard, kControlSize_Small), 12);
    // The default length without a range is the margins plus one position: 16 + 1 = 17 for large
    // and 8 + 1 = 9 for block.
    EXPECT_EQ(CVeltranoSlider::DefaultLength(kSlider_Standard, kControlSize_Large), 17);
    EXPECT_EQ(CVeltranoSlider::DefaultLength(kSlider_Block, kControlSize_Normal), 9);
    EXPECT_EQ(CVeltranoSlider::DefaultThickness(kSlider_Dunmere, kControlSize_Large), 12);
}

TEST_F(CVeltranoSliderTest, TheLayoutGivesStyleTickFillAndColours)
{
    auto* const slider = dynamic_cast<CVeltranoSlider*>(MakeLyxaPane(
        "CVeltranoSlider(width: 120, height: 16, slider_maximum: 360, slider_style: kSlider_Block, "
        "slider_ticks: kTicks_OneLoc, slider_tick_loc: 90, slider_fill: kSliderFill_GradientHSV, "
        "color1_h: 0, color1_s: 255, color1_v: 255, color2_h: 255, color2_s: 255, color2_v: 255);",
        *root, nullptr));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetStyle(), kSlider_Block);
    EXPECT_EQ(slider->GetTicks(), kTicks_OneLoc);
    EXPECT_EQ(double(slider->GetTickLocation()), 90);
    EXPECT_EQ(slider->GetFill(), kSliderFill_GradientHSV);
    // The h, s and v values are stored unconverted in the red, green and blue bytes, so (0, 255,
    // 255) reads back as 0x00FFFF. Converted to RGB it would be 0xFF0000. The mask leaves the top
    // byte out of the comparison.
    EXPECT_EQ(slider->GetColor1().Get() & 0xFFFFFF, 0x00FFFFu);
    EXPECT_EQ(slider->GetColor2().Get() & 0xFFFFFF, 0xFFFFFFu);

    auto* const plain = dynamic_cast<CVeltranoSlider*>(MakeLyxaPane("CVeltranoSlider(width: 40, height: 12);", *root, nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetFill(), kSliderFill_None);
    // The defaults are compared with all 32 bits, so here the opaque top byte counts too: black
    // for the first colour and white for the second.
    EXPECT_EQ(plain->GetColor1().Get(), 0xFF000000u);
    EXPECT_EQ(plain->GetColor2().Get(), 0xFFFFFFFFu);
}

} // namespace
} // namespace Dravon
