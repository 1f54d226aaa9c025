// A sheet of labels and push buttons in a window, as a person sees them.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CPushButton.h"
#include "controls/CStaticText.h"
#include "controls/RasterInk.h"
#include "graphics/CDrawTools.h"
#include "graphics/CPen.h"
#include "views/CFrameInsert.h"

namespace Dravon {
namespace {

using test::ArgbRaster;
using test::CommandRoot;
using test::Ink;

class LabelSheetEndToEndTest : public test::UITest {};

CStaticText* Label(CView& parent, CRectL const& frame, char const* text, ETextAlign x = kAlign_Left,
                   ETextTrim trim = kTrim_None, bool wrap = false, CObjID hotKeyID = CObjID())
{
    return new CStaticText(parent, frame, 0, 0, CObjID(), hotKeyID, CObjID(), text, GetDrawToolsFont(kFont_UI), x,
                           kAlign_Center, trim, wrap, false);
}

std::uint32_t Opaque(CColor const& colour) { return 0xFF000000u | (colour.Get() & 0xFFFFFF); }

// Labels aligned left, centred and right, trimmed at the end and in the
// middle, wrapped, with the accelerator marker hidden by a hot-key id,
// disabled, as a group title, in a frame insert and in a pen colour of
// their own; below them Cancel and the default OK button.
TEST_F(LabelSheetEndToEndTest, LabelsAndButtonsDrawIntoTheWindow)
{
    CommandRoot root(330, 220);
    Label(root, CRectL(10, 10, 110, 26), "Left");
    Label(root, CRectL(115, 10, 215, 26), "Centre", kAlign_Center);
    Label(root, CRectL(220, 10, 320, 26), "Right", kAlign_Right);
    Label(root, CRectL(10, 34, 160, 50), "A label much too long to fit", kAlign_Left, kTrim_End);
    Label(root, CRectL(170, 34, 320, 50), "A label much too long to fit", kAlign_Left, kTrim_Middle);
    Label(root, CRectL(10, 58, 160, 110), "This file contains 3 frames. Choose the one to read.", kAlign_Left,
          kTrim_None, true);
    Label(root, CRectL(170, 58, 320, 74), "&Name:", kAlign_Left, kTrim_None, false,
          CObjID("Test/Field"));
    Label(root, CRectL(170, 82, 320, 98), "&Name:");
    CStaticText* const disabled = Label(root, CRectL(10, 118, 160, 134), "Disabled");
    disabled->Disable();
    CStaticText* const title = Label(root, CRectL(170, 118, 320, 134), "Group title");
    title->SetGroupTitle(true, false);
    auto* const insert = new CFrameInsert(root, CRectL(10, 142, 160, 158), 0, 0, CObjID(), kSideTop);
    Label(*insert, CRectL(0, 0, 150, 16), "In a frame insert");
    CStaticText* const coloured = Label(root, CRectL(170, 142, 320, 158), "In its own colour");
    coloured->SetForegroundColor(CPen(CColor(0xC02020), 1, -1, kDrawMode_Normal), true);
    new CPushButton(root, CRectL(150, 180, 230, 204), 0, 0, CObjID("Test/Cancel"), test::SystemFontOf(13), "Cancel",
                    false, true);
    new CPushButton(root, CRectL(240, 180, 320, 204), 0, 0, CObjID("Test/OK"), test::SystemFontOf(13), "OK", true,
                    false);
    root.InvalidateAll();
    root.Display();
    ArgbRaster const raster = test::RasterOf(*root.ContentView().backing());

    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const face = raster.At(2, 2);
    // Each colour rule's ink, at its fullest.
    EXPECT_EQ(Ink(raster, CRectL(10, 10, 110, 26), face), Opaque(tools.Color_3DTextNormal()));
    EXPECT_EQ(Ink(raster, CRectL(10, 118, 160, 134), face), Opaque(tools.Color_3DTextDisabled()));
    EXPECT_EQ(Ink(raster, CRectL(170, 118, 320, 134), face), Opaque(tools.Color_ButtonText()));
    EXPECT_EQ(Ink(raster, CRectL(10, 142, 160, 158), face), Opaque(tools.Color_ButtonText()));
    EXPECT_EQ(Ink(raster, CRectL(170, 142, 320, 158), face), Opaque(CColor(0xC02020)));
    // Alignment: ink near the left edge of the first label, the right edge
    // of the third, neither in the middle one's margins.
    EXPECT_NE(Ink(raster, CRectL(10, 10, 16, 26), face), face);
    EXPECT_NE(Ink(raster, CRectL(314, 10, 320, 26), face), face);
    EXPECT_EQ(Ink(raster, CRectL(115, 10, 130, 26), face), face);
    EXPECT_EQ(Ink(raster, CRectL(200, 10, 215, 26), face), face);
    // The wrapped label takes three lines; the trimmed ones stay within
    // their boxes.
    EXPECT_NE(Ink(raster, CRectL(10, 86, 160, 100), face), face);
    EXPECT_EQ(Ink(raster, CRectL(10, 50, 330, 58), face), face);
    // The hidden marker leaves the text a character shorter than the shown
    // one.
    auto const lastInk = [&](int top) {
        for (int x = 319; x >= 170; --x) {
            if (Ink(raster, CRectL(x, top, x + 1, top + 16), face) != face)
                return x;
        }
        return 0;
    };
    EXPECT_LT(lastInk(58), lastInk(82));

    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/label-sheet.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/label-sheet.png"));
}

} // namespace
} // namespace Dravon
