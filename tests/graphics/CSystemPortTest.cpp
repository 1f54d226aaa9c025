#include "graphics/CSystemPort.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CDrawState.h"
#include "graphics/CFont.h"
#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"
#include "plat/theme/Drawing.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::BarePort;
using dravon_graphics_test::CanvasPort;

using CSystemPortTest = plat_gfx_test::GraphicsTest;

TEST_F(CSystemPortTest, StartsAtOriginZeroWithAnEmptyClip)
{
    BarePort port;
    CRegion clip(CRectL(1, 1, 2, 2));
    port.GetClipRegion(clip);
    EXPECT_TRUE(clip.IsEmpty());
    EXPECT_EQ(port.GetOrigin(), CPointL());
    EXPECT_EQ(port.GetPenLocation(), CPointL());
    EXPECT_FALSE(port.GetOffscreenImage(true, nullptr));
    // The font of a fresh record: the system font, size 12 recorded.
    EXPECT_TRUE(port.GetFont().Equals(CFont(kTextMode_Transparent)));
    EXPECT_EQ(port.GetFont().GetSize(), 12);
    // A port of 32-bit colour on no device, never busy, at the screen's
    // origin.
    EXPECT_EQ(port.GetOSDevice(), nullptr);
    EXPECT_EQ(port.PrepareDevice(), nullptr);
    EXPECT_FALSE(port.IsBusy());
    EXPECT_EQ(port.PixelDepth(), 32);
    EXPECT_TRUE(port.IsColor());
    EXPECT_FALSE(port.IsIndexed());
    EXPECT_EQ(port.GetGlobalOrigin(), CPointL());
}

// The origin operations move the clip with the origin; the defaults bring
// back origin (0, 0) and the draw bounds as the clip.
TEST_F(CSystemPortTest, OriginOperationsAndDefaults)
{
    CanvasPort port(30, 20);
    port.SetClipRegion(CRegion(CRectL(0, 0, 10, 10)));
    port.AddOrigin(CPointL(4, 6));
    port.AddOrigin(CPointL(1, 1));
    EXPECT_EQ(port.GetOrigin(), CPointL(5, 7));
    EXPECT_EQ(port.PortToDrawOffset(), CPointL(5, 7));
    CRegion clip;
    port.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(5, 7, 15, 17));
    port.SubOrigin(CPointL(5, 0));
    EXPECT_EQ(port.GetOrigin(), CPointL(0, 7));
    port.DefaultOrigin();
    port.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 10, 10)) << "back on the same pixels";

    port.SetOrigin(CPointL(3, 3));
    port.ClipAll();
    port.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(3, 3, 33, 23)) << "the draw bounds, in drawing coordinates";
    port.SetDefaults();
    EXPECT_EQ(port.GetOrigin(), CPointL());
    port.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 30, 20));
    port.SetClipRegion(CRegion());
    port.SetOrigin(CPointL(9, 9));
    port.DefaultOriginAndClipAll();
    port.GetClipRegion(clip);
    EXPECT_EQ(port.GetOrigin(), CPointL());
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 30, 20));
}

// Port and drawing coordinates differ by the origin, whatever the kind of
// value; at the ends of the range they stop there.
TEST_F(CSystemPortTest, PortAndDrawingCoordinates)
{
    BarePort port;
    port.SetOrigin(CPointL(10, -4));
    CPointL point(1, 1);
    port.PortToDraw(point);
    EXPECT_EQ(point, CPointL(11, -3));
    port.DrawToPort(point);
    EXPECT_EQ(point, CPointL(1, 1));
    CRectL rect(0, 0, 5, 5);
    port.PortToDraw(rect);
    EXPECT_EQ(rect, CRectL(10, -4, 15, 1));
    port.DrawToPort(rect);
    EXPECT_EQ(rect, CRectL(0, 0, 5, 5));
    CRegion region(CRectL(0, 0, 5, 5));
    port.PortToDraw(region);
    EXPECT_EQ(region.GetBounds(), CRectL(10, -4, 15, 1));
    port.DrawToPort(region);
    EXPECT_EQ(region.GetBounds(), CRectL(0, 0, 5, 5));
    CPointL far(2147483640, -2147483647);
    port.PortToDraw(far);
    EXPECT_EQ(far, CPointL(2147483647, -2147483647 - 1));
}

TEST(CSystemPortStatic, ToREALPixelAligned)
{
    struct Case {
        int value;
        float scale;
        float unit;
        double expected;
    } const cases[] = {
        {3, 1.5f, 0.5f, 2.5},   // 0.5 x floor(4.5 + 0.5)
        {3, 2.0f, 1.0f, 6.0},   // whole pixels at twice the size
        {5, 1.25f, 0.75f, 4.5}, // 6.25 lands on pixel 6
        {-3, 1.5f, 1.0f, -4.0}, // floor(-4.5 + 0.5)
        {0, 3.0f, 2.0f, 0.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(CSystemPort::ToREALPixelAligned(c.value, c.scale, c.unit), c.expected);
    }
}

// The theme colours go to the current platform context: the port's own
// when it is current.
TEST_F(CSystemPortTest, ThemeColoursGoToTheCurrentContext)
{
    CanvasPort port(4, 4);
    plat::gfx::GraphicsContext::SetCurrent(port.osPort.Get());
    pt::StartRecording(*port.canvas);
    port.SetThemeBackground(-2);
    port.SetThemeForeground(-1);
    port.SetThemeTextColor(-2);
    port.SetThemeBackground(0);
    EXPECT_EQ(pt::RecordedLog(*port.canvas),
              (std::vector<std::string> {"fill-color 1 1 1 1", "stroke-color 0 0 0 1", "fill-color 1 1 1 1"}));
    plat::gfx::GraphicsContext::SetCurrent(nullptr);
}

// The font is kept; applied, the context takes its typeface, its colour
// for strokes and, for text on its background, the background as fill.
TEST_F(CSystemPortTest, SetFontKeepsTheFontAndAppliesItWhenAsked)
{
    CanvasPort port(4, 4);
    pt::StartRecording(*port.canvas);
    CFont const plain(CString("DejaVu Serif"), 14, 0, CColor(0xFF0000), kTextMode_Transparent);
    port.SetFont(plain, false, 1.0f);
    EXPECT_TRUE(port.GetFont().SharesDataWith(plain));
    EXPECT_TRUE(pt::RecordedLog(*port.canvas).empty());
    port.SetFont(plain, true, 2.0f);
    CFont const opaque(CString("DejaVu Sans"), 9, 1, CColor(0x0000FF), CColor(0x00FF00), kTextMode_Opaque);
    port.SetFont(opaque, true, 1.0f);
    EXPECT_EQ(pt::RecordedLog(*port.canvas),
              (std::vector<std::string> {"font DejaVu Serif 14 traits 0", "stroke-color 1 0 0 1",
                                         "font DejaVu Sans 9 traits 2", "stroke-color 0 0 1 1",
                                         "fill-color 0 1 0 1"}));
    EXPECT_EQ(pt::CurrentGraphicsState(*port.canvas).font, opaque.GetData().typeface);
}

// The clip is held in drawing coordinates, so it moves with the origin and
// keeps covering the same pixels of the port.
TEST_F(CSystemPortTest, OriginMovesTheClip)
{
    struct Step {
        CPointL origin;
        CRectL clip;
    };
    struct Case {
        char const* name;
        std::vector<Step> steps; // from origin (0, 0) and clip (0, 0, 100, 100)
    } const cases[] = {
        {"to the right", {{{10, 0}, {10, 0, 110, 100}}}},
        {"there and back", {{{10, 0}, {10, 0, 110, 100}}, {{0, 0}, {0, 0, 100, 100}}}},
        {"up and left", {{{-5, -7}, {-5, -7, 95, 93}}, {{-5, 3}, {-5, 3, 95, 103}}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        BarePort port;
        port.SetClipRegion(CRegion(CRectL(0, 0, 100, 100)));
        for (Step const& step : c.steps) {
            port.SetOrigin(step.origin);
            CPointL origin;
            CRegion clip;
            port.GetOriginAndClip(origin, clip);
            EXPECT_EQ(origin, step.origin);
            EXPECT_EQ(clip.GetBounds(), step.clip);
        }
    }
}

// The clip given with an origin is taken as it is, in the new drawing space.
TEST_F(CSystemPortTest, SetOriginAndClipSetsTheOriginFirst)
{
    BarePort port;
    port.SetOriginAndClip(CPointL(4, 4), CRegion(CRectL(0, 0, 10, 10)));
    CRegion clip;
    port.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 10, 10));
    EXPECT_EQ(port.GetOrigin(), CPointL(4, 4));
}

// The button lands at its rectangle less the origin, as one recorded call,
// and paints no pixel outside the clip.
TEST_F(CSystemPortTest, ThemeButtonIsDrawnInDrawingCoordinatesInsideTheClip)
{
    CanvasPort port(60, 40);
    port.SetOrigin(CPointL(5, 3));
    port.SetClipRegion(CRegion(CRectL(0, 0, 20, 15)));
    pt::StartRecording(*port.canvas);
    port.DrawThemeButton(CRectL(10, 10, 30, 20), 3, 1, plat::theme::kStatePressed, 4);
    std::vector<std::string> const log = pt::RecordedLog(*port.canvas);
    EXPECT_NE(std::find(log.begin(), log.end(), "theme-button kind 3 value 1 state 2 adornment 4 5 7 20 10"), log.end())
        << testing::PrintToString(log);
    EXPECT_EQ(pt::UnbalancedRestores(*port.canvas), 0u);

    // The clip (0, 0, 20, 15) in drawing coordinates is (-5, -3, 15, 12) on
    // the port; the button (5, 7, 25, 17). Only their overlap changes.
    int changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            if (port.canvas.At(x, y) == plat_gfx_test::kWhite)
                continue;
            ++changed;
            EXPECT_TRUE(x >= 5 && x < 15 && y >= 7 && y < 12) << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_GT(changed, 0);
}

TEST_F(CSystemPortTest, EmptyClipDrawsNothing)
{
    CanvasPort port(30, 30);
    port.DrawThemeButton(CRectL(0, 0, 30, 30), 0, 0, plat::theme::kStateActive, 0);
    EXPECT_EQ(port.canvas.bytes, std::vector<std::uint8_t>(port.canvas.bytes.size(), 0xFF));
}

TEST_F(CSystemPortTest, NoPlatformContextDrawsNothing)
{
    BarePort port;
    port.SetClipRegion(CRegion(CRectL(0, 0, 100, 100)));
    port.DrawThemeButton(CRectL(0, 0, 30, 30), 0, 0, plat::theme::kStateActive, 0);
    EXPECT_EQ(pt::LiveGraphicsObjects(), pt::LiveGraphics {});
}

// Black brush and pen (1 x 1), white eraser, all in draw mode 0.
TEST_F(CSystemPortTest, StartsWithBlackBrushAndPenAndWhiteEraser)
{
    BarePort port;
    EXPECT_TRUE(port.GetBrush().Equals(CBrush(CColor(0), kDrawMode_Normal)));
    EXPECT_TRUE(port.GetPen().Equals(CPen(CColor(0), 1, 1, kDrawMode_Normal)));
    EXPECT_TRUE(port.GetEraser().Equals(CBrush(CColor(0xFFFFFF), kDrawMode_Normal)));
}

// Each setter keeps a copy (sharing the value) and applies it only when
// asked; the brush with a pen keeps the brush and lends the pen's width.
TEST_F(CSystemPortTest, SettersKeepTheToolAndApplyItWhenAsked)
{
    CanvasPort port(10, 10);
    CBrush const red(CColor(0xFF0000), kDrawMode_Normal);
    CBrush const blue(CColor(0x0000FF), kDrawMode_Invert);
    CPen const green(CColor(0x00FF00), 4, 2, kDrawMode_Normal);
    pt::StartRecording(*port.canvas);

    port.SetBrush(red, false);
    port.SetPen(green, false, 1.0f);
    port.SetEraser(blue, false);
    EXPECT_TRUE(pt::RecordedLog(*port.canvas).empty());
    EXPECT_TRUE(port.GetBrush().SharesDataWith(red));
    EXPECT_TRUE(port.GetPen().SharesDataWith(green));
    EXPECT_TRUE(port.GetEraser().SharesDataWith(blue));

    port.SetBrush(blue, true);
    port.SetPen(green, true, 1.0f);
    port.SetEraser(red, true);
    port.SetBrushWithPen(red, green, true);
    EXPECT_EQ(pt::RecordedLog(*port.canvas),
              (std::vector<std::string> {"fill-color 0 0 1 1", "blend-mode 25", "stroke-color 0 1 0 1", "line-width 2",
                                         "blend-mode 17", "fill-color 1 0 0 1", "fill-color 1 0 0 1", "line-width 2",
                                         "blend-mode 17"}));
    EXPECT_TRUE(port.GetBrush().SharesDataWith(red));
    EXPECT_TRUE(port.GetPen().SharesDataWith(green));
    EXPECT_TRUE(port.GetEraser().SharesDataWith(red));
}

// The port's draw state is its context's: recorded by GetDrawState and put
// back by SetDrawState.
TEST_F(CSystemPortTest, DrawStateIsTheContextsState)
{
    CanvasPort port(10, 10);
    port.canvas->SetRGBStrokeColor(1, 0, 0, 1);
    port.canvas->SetRGBFillColor(0, 0, 1, 1);
    port.canvas->SetBlendMode(25);
    CDrawState state;
    port.GetDrawState(state);
    EXPECT_EQ(state.GetStrokeColor(), (RGBColor {0xFFFF, 0, 0}));
    EXPECT_EQ(state.GetFillColor(), (RGBColor {0, 0, 0xFFFF}));
    EXPECT_EQ(state.GetBlendMode(), 25);

    port.SetPen(CPen(CColor(0x00FF00), 1, 1, kDrawMode_Normal), true, 1.0f);
    port.SetDrawState(state);
    pt::GraphicsState const now = pt::CurrentGraphicsState(*port.canvas);
    EXPECT_EQ(now.stroke, (std::array<double, 4> {1, 0, 0, 1}));
    EXPECT_EQ(now.fill, (std::array<double, 4> {0, 0, 1, 1}));
    EXPECT_EQ(now.blendMode, 25);
}

} // namespace
} // namespace Dravon
