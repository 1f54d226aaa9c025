// End to end: every widget skin under colour themes 0 to 3, in the states
// enabled, pressed, focused and disabled, painted by Cairo into one sheet
// and compared with the reviewed picture of it (inputs/skin-sheet.png). The
// sheet drawn by this run is written to the build folder, to look at when
// the comparison fails.
//
//   columns: theme 0 [enabled pressed focused disabled] ... theme 3 [...]
//   rows:    one skin each (the table below)
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "graphics/CWidgetSkin.h"
#include "graphics/DrawToolsFixture.h"
#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"
#include "support/ApprovedPicture.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::CanvasPort;
using test::DrawToolsTest;

constexpr int kCellWidth = 72;
constexpr int kCellHeight = 30;
constexpr int kStates = 4;
constexpr int kThemes = 4;

struct State {
    bool pressed;
    bool enabled;
    bool focused;
};
constexpr State kStateFlags[kStates] = {
    {false, true, false}, // enabled
    {true, true, false},  // pressed
    {false, true, true},  // focused
    {false, false, false} // disabled
};

// One row of the sheet: a skin drawn into a cell (its rectangle) in a state.
struct Row {
    char const* name;
    void (*draw)(CWidgetSkin&, CRectL const& cell, State const&);
};

CRectL Inset(CRectL const& cell, int dx, int dy)
{
    return CRectL(cell.left + dx, cell.top + dy, cell.right - dx, cell.bottom - dy);
}

Row const kRows[] = {
    {"capsule", [](CWidgetSkin& s, CRectL const& c, State const& f) {
         s.DrawCapsuleButton(Inset(c, 4, 4), false, f.pressed, f.enabled, f.focused, false);
     }},
    {"default capsule", [](CWidgetSkin& s, CRectL const& c, State const& f) {
         s.DrawCapsuleButton(Inset(c, 4, 4), true, f.pressed, f.enabled, f.focused, false);
     }},
    {"rounded rectangle", [](CWidgetSkin& s, CRectL const& c, State const& f) {
         s.DrawRoundedRectButton(Inset(c, 4, 4), false, f.pressed, f.enabled, f.focused, false);
     }},
    {"check boxes", [](CWidgetSkin& s, CRectL const& c, State const& f) {
         CRectL const box(c.left + 4, c.top + 3, c.left + 28, c.bottom - 3);
         s.DrawCheckButton(box, kCB_Unchecked, f.pressed, f.enabled, f.focused);
         s.DrawCheckButton(CRectL(box.right, box.top, box.right + 20, box.bottom), kCB_Mixed, f.pressed, f.enabled,
                           f.focused);
         s.DrawCheckButton(CRectL(box.right + 20, box.top, box.right + 40, box.bottom), kCB_Checked, f.pressed,
                           f.enabled, f.focused);
     }},
    {"radio buttons", [](CWidgetSkin& s, CRectL const& c, State const& f) {
         s.DrawRadioButton(CRectL(c.left + 4, c.top + 3, c.left + 28, c.bottom - 3), false, f.pressed, f.enabled,
                           f.focused);
         s.DrawRadioButton(CRectL(c.left + 28, c.top + 3, c.left + 52, c.bottom - 3), true, f.pressed, f.enabled,
                           f.focused);
     }},
    {"drop-down", [](CWidgetSkin& s, CRectL const& c, State const& f) {
         s.DrawDropDown(Inset(c, 4, 4), f.pressed, f.enabled, f.focused);
     }},
    {"pop-down with frame", [](CWidgetSkin& s, CRectL const& c, State const& f) {
         s.DrawPopDownWithFrame(Inset(c, 4, 4), 18, f.pressed, f.enabled, f.focused);
     }},
    {"slider tracks and thumbs", [](CWidgetSkin& s, CRectL const& c, State const&) {
         s.DrawSliderTrack(CRectL(c.left + 4, c.top + 6, c.left + 44, c.top + 9));
         s.DrawSliderIndicator(CRectL(c.left + 18, c.top + 12, c.left + 29, c.top + 24), true, false);
         s.DrawSliderTrack(CRectL(c.left + 48, c.top + 3, c.left + 51, c.bottom - 3));
         s.DrawSliderIndicator(CRectL(c.left + 53, c.top + 10, c.left + 65, c.top + 20), false, false);
     }},
    {"angle and thumb pointing down", [](CWidgetSkin& s, CRectL const& c, State const&) {
         s.DrawAngleControl(CRectL(c.left + 4, c.top + 2, c.left + 30, c.bottom - 2), CPointL(c.left + 25, c.top + 9));
         s.DrawSliderIndicator(CRectL(c.left + 40, c.top + 4, c.left + 51, c.top + 16), true, true);
     }},
    {"progress", [](CWidgetSkin& s, CRectL const& c, State const&) {
         s.DrawProgressBar(Inset(c, 2, 6), 0.4f);
     }},
};
constexpr int kRowCount = int(std::size(kRows));

TEST_F(DrawToolsTest, SkinSheetMatchesTheReviewedPicture)
{
    pt::ResetGraphics();
    int const width = kThemes * kStates * kCellWidth;
    int const height = kRowCount * kCellHeight;
    CanvasPort port(width, height);
    for (int theme = 0; theme < kThemes; ++theme) {
        process.SetColorTheme(theme);
        CColor const face = Tools().Color_3DFace();
        port.canvas->SetRGBFillColor(((face.Get() >> 16) & 255) / 255.0, ((face.Get() >> 8) & 255) / 255.0,
                                     (face.Get() & 255) / 255.0, 1);
        double const columnWidth = kStates * kCellWidth;
        port.canvas->FillRect({{theme * columnWidth, 0}, columnWidth, double(height)});
        for (int state = 0; state < kStates; ++state)
            for (int row = 0; row < kRowCount; ++row) {
                int const left = (theme * kStates + state) * kCellWidth;
                CRectL const cell(left, row * kCellHeight, left + kCellWidth, (row + 1) * kCellHeight);
                CWidgetSkin skin(nullptr, cell, &port);
                kRows[row].draw(skin, cell, kStateFlags[state]);
                EXPECT_EQ(skin.GetDepth(), 0u) << kRows[row].name;
            }
    }
    // Anti-aliased edges may shift a little between versions of the
    // rasteriser; a progress bar 3 pixels longer in every cell is far more
    // than the tolerance lets through.
    EXPECT_TRUE(test::MatchesApprovedPicture(test::RasterOf(*port.canvas),
                                             std::string(DRAVON_TEST_INPUTS) + "/skin-sheet.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/skin-sheet.png"));
}

} // namespace
} // namespace Dravon
