#include "graphics/CSystemPort.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CDrawState.h"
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
    EXPECT_FALSE(port.GetOffscreenImage(true, nullptr));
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
