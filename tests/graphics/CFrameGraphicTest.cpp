// Frame styles: their sides, transparency and fill brushes, and what each
// draws through a port.
#include "graphics/CFrameGraphic.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/GraphicFixture.h"
#include "plat/testing/Theme.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using test::GraphicTest;

using CFrameGraphicTest = GraphicTest;

// Every style the layout language names, and some it does not.
constexpr int kStyles[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 49,
                           50, 51, 52, 53, 54, 55, 56, 59, 60, 61, 62, 63, 64, -1, 1000};

// The sides and transparency of each style, with the theme's fallback
// frame sizes (no platform metric): 4 for the focus ring, 3 for the well,
// 1 for the group boxes.
TEST_F(CFrameGraphicTest, SidesAndTransparency)
{
    pt::ScopedThemeMetrics metrics;
    struct Case {
        int style;
        CRectL sides;
        bool transparent;
    } const cases[] = {
        {kFrameEmpty, {0, 0, 0, 0}, false},
        {kFramePrimaryGroup, {1, 1, 1, 1}, true},
        {kFrameSecondaryGroup, {1, 1, 1, 1}, true},
        {kFrameSolidDark, {1, 1, 1, 1}, false},
        {kFrameSolidGray, {1, 1, 1, 1}, false},
        {kFrameSolidLight, {1, 1, 1, 1}, false},
        {kFrameActiveBorder, {1, 1, 1, 1}, false},
        {kFrameDimBorder, {1, 1, 1, 1}, false},
        {kFrameOut3D, {1, 1, 1, 1}, false},
        {kFrameIn3D, {1, 1, 1, 1}, false},
        {kFrameScrollerWell, {1, 1, 1, 1}, false},
        {kFrameEtched, {1, 1, 1, 1}, false},
        {kFrameTargetRing, {4, 4, 4, 4}, true},
        {kFramePlacard, {3, 3, 3, 3}, true},
        {kDividerLeft, {1, 0, 0, 0}, false},
        {kDividerTop, {0, 1, 0, 0}, false},
        {kDividerRight, {0, 0, 1, 0}, false},
        {kDividerBottom, {0, 0, 0, 1}, false},
        {kDividerLeftRight, {1, 0, 1, 0}, false},
        {kDividerTopBottom, {0, 1, 0, 1}, false},
        {kDividerLeftUIB, {1, 0, 0, 0}, false},
        {kDividerTopUIB, {0, 1, 0, 0}, false},
        {kDividerRightUIB, {0, 0, 1, 0}, false},
        {kDividerBottomUIB, {0, 0, 0, 1}, false},
        // Styles without a name.
        {14, {0, 0, 0, 0}, false},
        {49, {0, 0, 0, 0}, false},
        {56, {0, 0, 0, 0}, false},
        {64, {0, 0, 0, 0}, false},
        {-1, {0, 0, 0, 0}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.style);
        EFrameStyle const style = EFrameStyle(c.style);
        EXPECT_EQ(CFrameGraphic::FrameSize(style), c.sides);
        CRectL sides(9, 9, 9, 9);
        CFrameGraphic::FrameSize(style, sides);
        EXPECT_EQ(sides, c.sides);
        EXPECT_EQ(CRectL(CFrameGraphic::FrameLeft(style), CFrameGraphic::FrameTop(style),
                         CFrameGraphic::FrameRight(style), CFrameGraphic::FrameBottom(style)),
                  c.sides);
        EXPECT_EQ(CFrameGraphic::FrameIsTransparent(style), c.transparent);
        EXPECT_EQ(CFrameGraphic(style).TransparentFrame(), c.transparent);
    }
}

// The theme-framed styles take the platform's frame metrics when it has
// them.
TEST_F(CFrameGraphicTest, ThemeSidesFollowThePlatform)
{
    pt::ScopedThemeMetrics metrics;
    pt::SetThemeMetric(7, 5);   // focus ring
    pt::SetThemeMetric(8, 6);   // well
    pt::SetThemeMetric(61, 2);  // primary group
    pt::SetThemeMetric(62, 7);  // secondary group
    EXPECT_EQ(CFrameGraphic::FrameSize(kFrameTargetRing), CRectL(5, 5, 5, 5));
    EXPECT_EQ(CFrameGraphic::FrameSize(kFramePlacard), CRectL(6, 6, 6, 6));
    EXPECT_EQ(CFrameGraphic::FrameSize(kFramePrimaryGroup), CRectL(2, 2, 2, 2));
    EXPECT_EQ(CFrameGraphic::FrameSize(kFrameSecondaryGroup), CRectL(7, 7, 7, 7));
    EXPECT_EQ(CFrameGraphic::FrameSize(kFrameSolidDark), CRectL(1, 1, 1, 1));
}

// Growing a rectangle by a style's sides and shrinking it again gives it
// back, in both forms; a graphic's interior is its bounds shrunk.
TEST_F(CFrameGraphicTest, OuterThenInnerGivesTheRectangleBack)
{
    CRectL const rect(10, 20, 50, 45);
    for (int s : kStyles) {
        SCOPED_TRACE(s);
        EFrameStyle const style = EFrameStyle(s);
        CRectL const sides = CFrameGraphic::FrameSize(style);
        CRectL const outer = CFrameGraphic::OuterFrame(rect, style);
        EXPECT_EQ(outer, CRectL(10 - sides.left, 20 - sides.top, 50 + sides.right, 45 + sides.bottom));
        EXPECT_EQ(CFrameGraphic::InnerFrame(outer, style), rect);

        CRectL inPlace = rect;
        CFrameGraphic::FrameOutset(inPlace, style);
        EXPECT_EQ(inPlace, outer);
        CFrameGraphic::FrameInset(inPlace, style);
        EXPECT_EQ(inPlace, rect);

        CFrameGraphic const graphic(outer, style);
        EXPECT_EQ(graphic.GetInterior(), rect);
        CRectL interior;
        graphic.GetInterior(interior);
        EXPECT_EQ(interior, rect);
    }
}

// A process of a given brightness.
class BrightProcess : public test::ThemedProcess {
public:
    explicit BrightProcess(double brightness) : mBrightness(brightness) {}
    double GetBrightness() const override { return mBrightness; }

private:
    double mBrightness;
};

// The edge fills' grey is set off from the process's brightness, lighter
// on a dark display and darker on a light one; the group box and the
// placard fill with theme backgrounds; other styles leave the brush alone.
TEST_F(CFrameGraphicTest, FillBrush)
{
    struct Grey {
        double brightness;
        unsigned int grey;
    } const greys[] = {
        {0.2, 112},  // 0.44 x 255 = 112.2
        {0.8, 142},  // 0.56 x 255 = 142.8
        {0.0, 61},   // 0.24 x 255 = 61.2
        {0.46, 178}, // 0.70 x 255 = 178.5
        {0.47, 58},  // from 0.47 on darker: 0.23 x 255 = 58.65
        {1.0, 193},  // 0.76 x 255 = 193.8
        {2.0, 192},  // 1.76 x 255 = 448.8: the low byte of 448
        {-1.0, 63},  // -0.76 x 255 = -193.8: the low byte of -193
    };
    for (Grey const& g : greys) {
        SCOPED_TRACE(g.brightness);
        BrightProcess const bright(g.brightness);
        for (int style = kDividerLeftUIB; style <= kDividerBottomUIB; ++style) {
            CBrush brush(CColor(0x123456), kDrawMode_Invert);
            EXPECT_TRUE(CFrameGraphic::FrameFillBrush(EFrameStyle(style), brush));
            EXPECT_TRUE(brush.Equals(CBrush(CColor(0xFF000000 | g.grey * 0x10101), kDrawMode_Normal)))
                << std::hex << brush.GetForeground().Get();
        }
    }

    struct Themed {
        EFrameStyle style;
        unsigned int background;
    } const themed[] = {{kFrameSecondaryGroup, 5}, {kFramePlacard, 2}};
    for (Themed const& t : themed) {
        CBrush brush(CColor(0x123456), kDrawMode_Invert);
        EXPECT_TRUE(CFrameGraphic(CRectL(), t.style).FillBrush(brush)) << t.style;
        EXPECT_TRUE(brush.Equals(CBrush(kDrawTheme_OSTheme, 0, 0, t.background, 1, kDrawMode_Normal))) << t.style;
    }

    for (int s : kStyles) {
        if (s == kFrameSecondaryGroup || s == kFramePlacard || (s >= kDividerLeftUIB && s <= kDividerBottomUIB))
            continue;
        CBrush brush(CColor(0x123456), kDrawMode_Invert);
        EXPECT_FALSE(CFrameGraphic::FrameFillBrush(EFrameStyle(s), brush)) << s;
        EXPECT_TRUE(brush.Equals(CBrush(CColor(0x123456), kDrawMode_Invert))) << s;
    }
}

// The frames' pixels on an 8 x 6 canvas for the rectangle (1, 1, 7, 5): '#'
// is the frame's colour.
TEST_F(CFrameGraphicTest, DrawnPixels)
{
    pt::ScopedThemeMetrics metrics;
    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const divider = 0xFF000000 | tools.Color_Divider().Get();
    std::uint32_t const edge = 0xFFC1C1C1; // the edge grey at brightness 1: 193
    using Rows = std::vector<std::string>;
    Rows const ring = {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"};
    Rows const left = {"........", ".#......", ".#......", ".#......", ".#......", "........"};
    Rows const top = {"........", ".######.", "........", "........", "........", "........"};
    Rows const right = {"........", "......#.", "......#.", "......#.", "......#.", "........"};
    Rows const bottom = {"........", "........", "........", "........", ".######.", "........"};
    Rows const leftRight = {"........", ".#....#.", ".#....#.", ".#....#.", ".#....#.", "........"};
    Rows const topBottom = {"........", ".######.", "........", "........", ".######.", "........"};
    struct Case {
        int style;
        std::uint32_t ink;
        Rows const& rows;
    } const cases[] = {
        {kFrameSolidDark, 0xFF000000, ring},
        {kFrameSolidGray, 0xFF000000 | tools.Color_3DShadow().Get(), ring},
        {kFrameSolidLight, 0xFFFFFFFF, ring},
        {kFrameActiveBorder, 0xFF000000 | tools.Color_ActiveBorder().Get(), ring},
        {kFrameDimBorder, 0xFF000000 | tools.Color_DimBorder().Get(), ring},
        {kFrameOut3D, 0xFF000000 | tools.Color_ActiveBorder().Get(), ring},
        {kFrameIn3D, 0xFF000000 | tools.Color_ActiveBorder().Get(), ring},
        {kFrameScrollerWell, 0xFF000000 | tools.Color_ActiveBorder().Get(), ring},
        {kFrameEtched, 0xFF000000 | tools.Color_ActiveBorder().Get(), ring},
        // The placard keeps 3 pixels a side but draws one inside its edge.
        {kFramePlacard, 0xFF000000 | tools.Color_DimBorder().Get(), ring},
        {kDividerLeft, divider, left},
        {kDividerTop, divider, top},
        {kDividerRight, divider, right},
        {kDividerBottom, divider, bottom},
        {kDividerLeftRight, divider, leftRight},
        {kDividerTopBottom, divider, topBottom},
        {kDividerLeftUIB, edge, left},
        {kDividerTopUIB, edge, top},
        {kDividerRightUIB, edge, right},
        {kDividerBottomUIB, edge, bottom},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.style);
        dravon_graphics_test::CanvasPort canvas(8, 6);
        canvas.SetDefaults();
        canvas.FillRect(CRectL(0, 0, 8, 6), CBrush(CColor(0x123456), kDrawMode_Normal));
        CFrameGraphic::DrawFrame(canvas, CRectL(1, 1, 7, 5), EFrameStyle(c.style));
        EXPECT_EQ(canvas.canvas.Rows(c.ink), c.rows);
        EXPECT_EQ(canvas.canvas.At(3, 3), 0xFF123456u) << "the inside stays";
    }
}

// The group boxes and the focus ring are the platform theme's frames, drawn
// in the rectangle inset by their theme frame sizes; the other styles draw
// through the port's fills alone, and styles without a look draw nothing.
TEST_F(CFrameGraphicTest, ThemeFramesAndNothing)
{
    pt::ScopedThemeMetrics metrics;
    struct Case {
        int style;
        char const* recorded; // the theme frame, or "" for none
        bool paints;          // whether anything else is painted
    } const cases[] = {
        {kFramePrimaryGroup, "theme-frame kind 6 state 1 11 21 38 23", false},
        {kFrameSecondaryGroup, "theme-frame kind 7 state 1 11 21 38 23", false},
        {kFrameTargetRing, "theme-frame kind 1 state 1 14 24 32 17", false},
        {kFramePlacard, "", true},
        {kFrameSolidDark, "", true},
        {kDividerTopUIB, "", true},
        {kFrameEmpty, "", false},
        {14, "", false},
        {56, "", false},
        {-1, "", false},
        {1000, "", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.style);
        pt::StartRecording(*port.canvas);
        CFrameGraphic const graphic(CRectL(10, 20, 50, 45), EFrameStyle(c.style));
        port.DrawGraphic(graphic);
        std::vector<std::string> const frames = Recorded("theme-frame ");
        EXPECT_EQ(frames, *c.recorded ? std::vector<std::string> {c.recorded} : std::vector<std::string> {});
        EXPECT_EQ(!Recorded("fill ").empty(), c.paints);
    }
}

} // namespace
} // namespace Dravon
