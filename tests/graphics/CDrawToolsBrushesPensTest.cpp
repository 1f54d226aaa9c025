// The themed brushes and pens of the drawing tools.
#include <functional>

#include <gtest/gtest.h>

#include "graphics/CDrawTools.h"
#include "graphics/DrawToolChecks.h"
#include "graphics/DrawToolsFixture.h"
#include "graphics/PortFixture.h"

namespace Dravon {
namespace {

using dravon_graphics_test::CanvasPort;
using dravon_graphics_test::ExpectToolValue;
using test::DrawToolsTest;

// 0x55 is 01010101 and 0xAA is 10101010, so half the bits of each word are set: the texture of the
// Invert50 brush and pen.
CTexture const kHalf(0x55AA55AA, 0x55AA55AA);
CTexture const kSolid;

// The values that are not plain theme colours, under theme 2.
TEST_F(DrawToolsTest, BrushesAndPensOfTheirOwnMaking)
{
    // The lambdas in the rows spell out their reference return type. Without it each would return
    // a copy of the data, and the std::function would hand back a reference to a temporary already
    // gone.
    struct Row {
        char const* name;
        std::function<CDrawToolData const&(CDrawTools&)> value;
        CColor foreground;
        CTexture texture;
        EDrawMode mode;
        EDrawTheme theme;
    } const rows[] = {
        {"brush Black", [](CDrawTools& t) -> CDrawToolData const& { return t.Brush_Black().GetData(); }, 0x000000,
         kSolid, kDrawMode_Normal, kDrawTheme_Color},
        {"brush White", [](CDrawTools& t) -> CDrawToolData const& { return t.Brush_White().GetData(); }, 0xFFFFFF,
         kSolid, kDrawMode_Normal, kDrawTheme_Color},
        {"brush Invert", [](CDrawTools& t) -> CDrawToolData const& { return t.Brush_Invert().GetData(); }, 0x000000,
         kSolid, kDrawMode_Invert, kDrawTheme_Color},
        {"brush Invert50", [](CDrawTools& t) -> CDrawToolData const& { return t.Brush_Invert50().GetData(); },
         0x000000, kHalf, kDrawMode_Invert, kDrawTheme_Color},
        {"brush TabFaceFront", [](CDrawTools& t) -> CDrawToolData const& { return t.Brush_TabFaceFront().GetData(); },
         0x535353, kSolid, kDrawMode_Normal, kDrawTheme_Color},
        {"brush TabFaceBackClicked",
         [](CDrawTools& t) -> CDrawToolData const& { return t.Brush_TabFaceBackClicked().GetData(); }, 0x424242,
         kSolid, kDrawMode_Normal, kDrawTheme_Color},
        {"brush TabBehind", [](CDrawTools& t) -> CDrawToolData const& { return t.Brush_TabBehind().GetData(); },
         0x424242, kSolid, kDrawMode_Normal, kDrawTheme_Color},
        {"brush DimBorder", [](CDrawTools& t) -> CDrawToolData const& { return t.Brush_DimBorder().GetData(); },
         0xFFB9B9B9, kSolid, kDrawMode_Normal, kDrawTheme_Color},
        {"pen Black", [](CDrawTools& t) -> CDrawToolData const& { return t.Pen_Black().GetData(); }, 0x000000,
         kSolid, kDrawMode_Normal, kDrawTheme_Color},
        {"pen Invert", [](CDrawTools& t) -> CDrawToolData const& { return t.Pen_Invert().GetData(); }, 0x000000,
         kSolid, kDrawMode_Invert, kDrawTheme_Color},
        {"pen Invert50", [](CDrawTools& t) -> CDrawToolData const& { return t.Pen_Invert50().GetData(); }, 0x000000,
         kHalf, kDrawMode_Invert, kDrawTheme_Color},
        {"pen WindowFace, a platform theme pen",
         [](CDrawTools& t) -> CDrawToolData const& { return t.Pen_WindowFace().GetData(); }, 0x000000, kSolid,
         kDrawMode_Normal, kDrawTheme_OSTheme},
        {"pen TabBorderFront", [](CDrawTools& t) -> CDrawToolData const& { return t.Pen_TabBorderFront().GetData(); },
         0x383838, kSolid, kDrawMode_Normal, kDrawTheme_Color},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The 0xFFFFFF and the final 0 are the same for each row; what varies is in the row's own
        // columns.
        ExpectToolValue(row.value(Tools()), row.foreground, 0xFFFFFF, row.texture, row.mode, row.theme, 0);
    }
    // The table has no column for the theme stroke, so it is checked apart. It belongs to the one
    // row whose theme is kDrawTheme_OSTheme.
    EXPECT_EQ(Tools().Pen_WindowFace().GetData().themeStroke, 5);
}

// Every pen is one pixel square, made 1 x -1 or 1 x 1.
TEST_F(DrawToolsTest, PensAreOnePixelSquare)
{
    CDrawTools& tools = Tools();
// The tools' own list of pens expands this once for each entry, so a pen added there is checked
// here too. The dots take up whatever else an entry carries, and #name puts the pen's name in the
// failure message.
#define DRAVON_TEST_PEN(name, ...)                                                                                   \
    EXPECT_EQ(tools.Pen_##name().GetWidth(), 1) << #name;                                                            \
    EXPECT_EQ(tools.Pen_##name().GetHeight(), 1) << #name;
    DRAVON_DRAW_TOOLS_PENS(DRAVON_TEST_PEN)
#undef DRAVON_TEST_PEN
}

// Values that copy another share its data; the tab body's shadow is the
// light pen, not the shadow pen.
TEST_F(DrawToolsTest, CopiesShareTheirSourcesData)
{
    // Chosen before the tools are first asked, because the white expected of the light pen below
    // is its colour under theme 0.
    process.SetColorTheme(0);
    CDrawTools& tools = Tools();
    EXPECT_TRUE(tools.Brush_WindowContent().SharesDataWith(tools.Brush_3DContent()));
    EXPECT_TRUE(tools.Brush_Workspace().SharesDataWith(tools.Brush_3DWorkspace()));
    EXPECT_TRUE(tools.Pen_WindowContent().SharesDataWith(tools.Pen_3DContent()));
    EXPECT_TRUE(tools.Pen_Workspace().SharesDataWith(tools.Pen_3DWorkspace()));
    EXPECT_TRUE(tools.Pen_TabBorderBack().SharesDataWith(tools.Pen_TabBorderFront()));
    EXPECT_TRUE(tools.Pen_TabBorderLight().SharesDataWith(tools.Pen_3DLight()));
    EXPECT_TRUE(tools.Pen_TabBorderShadow().SharesDataWith(tools.Pen_3DShadow()));
    EXPECT_TRUE(tools.Pen_TabBodyLight().SharesDataWith(tools.Pen_3DLight()));
    // Compare the tab border's shadow two lines up, which does share with the shadow pen. Sharing
    // is the stronger check here, since two pens made apart could still have equal colours.
    EXPECT_TRUE(tools.Pen_TabBodyShadow().SharesDataWith(tools.Pen_3DLight()));
    EXPECT_EQ(tools.Pen_TabBodyShadow().GetData().foreground, CColor(0xFFFFFF));
    // Unlike the window face brush, which shares the 3DFace brush's data, this pen is a platform
    // theme pen with a stroke number and a black foreground.
    EXPECT_FALSE(tools.Pen_WindowFace().Equals(tools.Pen_3DFace())) << "not made from colour 3DFace";
}

// Tools that count how often brush and colour 3DFace are made.
class CountingTools : public CDrawTools {
public:
    // The comma operator counts the call first, then returns the base class's pointer untouched,
    // so the values are those of plain tools.
    CColor* Make_Color_3DFace() override { return ++colors, CDrawTools::Make_Color_3DFace(); }
    CBrush* Make_Brush_3DFace() override { return ++brushes, CDrawTools::Make_Brush_3DFace(); }

    int colors = 0;
    int brushes = 0;
};

// The window face brush is asked for first, so the counts show what that one request sets off: one
// face brush and, through it, one face colour.
TEST_F(DrawToolsTest, WindowFaceMakesTheFaceBrushAndColourWithIt)
{
    process.SetColorTheme(0);
    // A local object, since the overridden makers count only on this class.
    CountingTools tools;
    CBrush& window = tools.Brush_WindowFace();
    EXPECT_EQ(tools.brushes, 1);
    EXPECT_EQ(tools.colors, 1);
    EXPECT_TRUE(window.SharesDataWith(tools.Brush_3DFace()));
    EXPECT_EQ(window.GetData().foreground, CColor(0xF0F0F0));
    // The face brush was itself asked for two lines up. Had the window brush not gone through the
    // kept one, that request would have made a second and the count would be 2.
    EXPECT_EQ(tools.brushes, 1) << "the face brush was kept";

    process.SetColorTheme(3);
    EXPECT_EQ(tools.Brush_WindowFace().GetData().foreground, CColor(0x323232));
    // One request under the changed theme remakes the pair, so each count goes from 1 to 2 while
    // the colour goes from 0xF0F0F0 to 0x323232. The later requests in this test add nothing that
    // is counted.
    EXPECT_EQ(tools.brushes, 2);
    EXPECT_EQ(tools.colors, 2);
    EXPECT_TRUE(tools.Brush_WindowFace().SharesDataWith(tools.Brush_3DFace()));
}

// The pen's colour reaches the platform without its transparency byte.
TEST_F(DrawToolsTest, DimBorderPenDrawsItsColourOpaque)
{
    CanvasPort port(6, 6);
    // With smoothing off a covered pixel takes the pen's full colour, so the exact comparison
    // below holds.
    port.canvas->SetShouldAntialias(false);
    port.SetPen(Tools().Pen_DimBorder(), true, 1.0f);
    port.canvas->BeginPath();
    // At 3.5 a line one unit wide covers 3 to 4, exactly one row of pixels; at 3 it would straddle
    // two. It runs from 0 to 6, the full width, so the pixel read at 2 is well clear of both ends.
    port.canvas->MoveToPoint(0, 3.5);
    port.canvas->AddLineToPoint(6, 3.5);
    port.canvas->StrokePath();
    // The leading FF is the pixel's opacity. It does not come from the pen's top byte, which the
    // platform's three-channel colour cannot hold.
    EXPECT_EQ(port.canvas.At(2, 3), 0xFFB9B9B9u);
}

} // namespace
} // namespace Dravon
