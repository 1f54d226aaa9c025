/*
 * Checks what a widget skin draws, mostly by reading back the canvas's log of graphics calls and
 * in places by sampling painted pixels. A test starts recording on the port's canvas, runs a skin
 * operation, then picks lines out of the log by prefix; their order is the paint order, so the
 * first, second or last line stands for a certain part of the control. The Draw methods open and
 * close a drawing bracket of their own, while the Create...Path methods only add a path and need
 * BeginDrawing around them. The theme belongs to the process, so tests that name another one set
 * it before they draw.
 */
#include "graphics/CWidgetSkin.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/DrawToolsFixture.h"
#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::BarePort;
using dravon_graphics_test::CanvasPort;

// Skins on a canvas port under theme 2 (the process's); the canvas is
// white until a skin paints it.
class CWidgetSkinTest : public test::DrawToolsTest {
protected:
    // The port member is constructed with the fixture, so the canvas already exists here; the
    // reset comes after the base fixture's own set-up.
    void SetUp() override
    {
        DrawToolsTest::SetUp();
        pt::ResetGraphics();
    }

    // The recorded lines that begin with `prefix`.
    std::vector<std::string> Recorded(char const* prefix) const
    {
        // Log order is kept, so callers can index the result or take its front or back. The prefix
        // is matched literally: "fill " with its space matches only that word, while "clip" also
        // takes longer words that begin with it.
        std::vector<std::string> lines;
        for (std::string const& line : pt::RecordedLog(*port.canvas))
            if (line.starts_with(prefix))
                lines.push_back(line);
        return lines;
    }

    // 64 x 48 is also the rectangle most skins below are given, so there the skin's own bounds cut
    // nothing off.
    CanvasPort port {64, 48};
};

// Pixels read back hold alpha in the top byte, then red, green and blue.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The alpha of a recorded paint: the fourth number after "color".
double PaintAlpha(std::string const& line)
{
    // " color " is 7 characters long, so the text that is parsed starts at the red value. The line
    // has to be a paint that records a colour.
    std::istringstream words(line.substr(line.find(" color ") + 7));
    // If the line ends before a fourth number, alpha keeps -1, which equals neither of the values
    // the tests expect.
    double red = 0, green = 0, blue = 0, alpha = -1;
    words >> red >> green >> blue >> alpha;
    return alpha;
}

// Whether two opaque pixels differ by at most one step in each channel.
bool Near(std::uint32_t pixel, std::uint32_t expected)
{
    // The channels are compared as int because an unsigned difference would wrap: 0xD9 against
    // 0xDA must count as 1, not as a huge number. Shift 24 includes alpha.
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((pixel >> shift) & 255) - int((expected >> shift) & 255)) > 1)
            return false;
    return true;
}

// Only the outermost bracket touches the canvas, with one save, one clip and one restore; inner
// ones change the depth and the current rectangle. The context stays set until the depth is back
// at 0.
TEST_F(CWidgetSkinTest, NestedBracketsRestoreOnceAtTheOutermostEnd)
{
    CWidgetSkin skin(nullptr, CRectL(0, 0, 40, 30), &port);
    pt::StartRecording(*port.canvas);
    // Reaches past the skin's right edge at 40, so the clip expected below is 40 - 5 = 35 wide and
    // 20 - 6 = 14 high.
    skin.BeginDrawing(CRectL(5, 6, 50, 20), nullptr, &port);
    EXPECT_EQ(skin.GetContext(), port.canvas.context.Get());
    skin.BeginDrawing(CRectL(1, 2, 3, 4), nullptr, &port);
    EXPECT_EQ(skin.GetDepth(), 2u);
    EXPECT_EQ(skin.GetCurrentRect(), CRectL(1, 2, 3, 4));
    // Draws while two brackets are open; the bracket of the operation itself must not add a save
    // or a clip to the log either.
    skin.DrawSliderTrack(CRectL(10, 10, 30, 14));
    skin.EndDrawing(nullptr, &port);
    EXPECT_EQ(skin.GetContext(), port.canvas.context.Get());
    skin.EndDrawing(nullptr, &port);
    EXPECT_EQ(skin.GetDepth(), 0u);
    EXPECT_EQ(skin.GetContext(), nullptr);
    skin.EndDrawing(nullptr, &port);
    EXPECT_EQ(skin.GetDepth(), 0u) << "an end without a begin does nothing";

    std::vector<std::string> const log = pt::RecordedLog(*port.canvas);
    // Stops the test here if the log is too short for the indexing that follows.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "save");
    EXPECT_EQ(log[1], "clip rect 5 6 35 14") << "the first rectangle within the skin's";
    EXPECT_EQ(log.back(), "restore");
    EXPECT_EQ(Recorded("save").size(), 1u);
    EXPECT_EQ(Recorded("restore").size(), 1u);
    EXPECT_EQ(Recorded("clip").size(), 1u) << "the inner brackets share the outer clip";
    // The third EndDrawing above would show up here if it reached the canvas as a restore.
    EXPECT_EQ(pt::UnbalancedRestores(*port.canvas), 0u);
}

// A rectangle outside the skin's clips to nothing, and nothing is painted.
TEST_F(CWidgetSkinTest, ARectangleOutsideTheSkinPaintsNothing)
{
    CWidgetSkin skin(nullptr, CRectL(0, 0, 20, 20), &port);
    pt::StartRecording(*port.canvas);
    // Starts at x = 30, beyond the skin's right edge at 20, so the two rectangles share no pixel.
    skin.DrawRoundedRectButton(CRectL(30, 10, 60, 40), false, true, true, true, false);
    skin.DrawProgressBar(CRectL(25, 0, 64, 48), 0.5f);
    // An empty intersection is given as all zeros, not as a rectangle with its left beyond its
    // right.
    EXPECT_EQ(Recorded("clip").front(), "clip rect 0 0 0 0");
    EXPECT_FALSE(Recorded("fill ").empty()) << "the skin still draws, into an empty clip";
    for (int y = 0; y < port.canvas.height; ++y)
        for (int x = 0; x < port.canvas.width; ++x)
            ASSERT_EQ(port.canvas.At(x, y), kWhite) << x << ", " << y;
}

TEST_F(CWidgetSkinTest, WithoutAContextNothingIsDrawn)
{
    BarePort bare;
    // Two ways to have no context: a port that has none, and no port at all. The casts give both
    // list elements one type, which the deduced initializer list needs.
    for (CSystemPort const* const noContext : {static_cast<CSystemPort const*>(&bare), (CSystemPort const*)nullptr}) {
        CWidgetSkin skin(nullptr, CRectL(0, 0, 50, 50), noContext);
        skin.DrawCheckButton(CRectL(0, 0, 20, 20), kCB_Checked, false, true, false);
        skin.DrawAngleControl(CRectL(0, 0, 20, 20), CPointL(5, 5));
        // Called outside a bracket, where there is no context to add the path to; it must return
        // without using one.
        skin.CreateRoundedRectPath(CRectL(0, 0, 5, 5));
        EXPECT_EQ(skin.GetDepth(), 0u);
        EXPECT_EQ(skin.GetContext(), nullptr);
    }
}

TEST_F(CWidgetSkinTest, ReleasingForgetsTheContextWithoutRestoring)
{
    CWidgetSkin skin(nullptr, CRectL(0, 0, 50, 50), &port);
    // Leaves one saved state on the canvas, which the rest of the test follows.
    skin.BeginDrawing(CRectL(0, 0, 10, 10), nullptr, &port);
    skin.ReleaseResources();
    EXPECT_EQ(skin.GetContext(), nullptr);
    // The skin no longer holds the context, so this end cannot restore it, and the saved state is
    // still counted below.
    skin.EndDrawing(nullptr, &port);
    EXPECT_EQ(pt::CurrentGraphicsState(*port.canvas).savedStates, 1u);
    // Takes back the state that BeginDrawing saved, since the skin no longer will.
    port.canvas->RestoreGState();
}

// Where the box of a check box and the cell of a radio button start: at the
// top of a rectangle under 17 high, else centred on 16 rows.
TEST_F(CWidgetSkinTest, CheckBoxAndRadioCellTop)
{
    // Worked for the first row: the height is 44 - 20 = 24, so y = 20 + (24 - 16) / 2 = 24 and the
    // mark starts at y + 2 = 26. The framed path begins 1.5 right of the box's left edge, 12, and
    // 0.5 below its top, hence 13.5 26.5. At 19 high, 3 / 2 is cut to 1.
    struct Row {
        char const* name;
        CRectL rect;
        char const* boxPath; // the framed box of L + 2, y + 2, L + 14, y + 14
        char const* ellipse;
    } const rows[] = {
        {"24 high: T + 4", {10, 20, 40, 44}, "fill M 13.5 26.5 L 22.5 26.5 C", "ellipse 12 26 12 12"},
        {"16 high: T", {10, 20, 40, 36}, "fill M 13.5 22.5 L 22.5 22.5 C", "ellipse 12 22 12 12"},
        {"17 high: T", {0, 0, 20, 17}, "fill M 3.5 2.5", "ellipse 2 2 12 12"},
        {"19 high: T + 1", {0, 0, 20, 19}, "fill M 3.5 3.5", "ellipse 2 3 12 12"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CWidgetSkin skin(nullptr, CRectL(0, 0, 64, 48), &port);
        pt::StartRecording(*port.canvas);
        skin.DrawCheckButton(row.rect, kCB_Unchecked, false, true, false);
        std::vector<std::string> const fills = Recorded("fill ");
        ASSERT_EQ(fills.size(), 2u) << "the background, then the box";
        EXPECT_TRUE(fills[1].starts_with(row.boxPath)) << fills[1];
        // Recording starts again so that the second fill read below is the radio button's and not
        // the check box's.
        pt::StartRecording(*port.canvas);
        skin.DrawRadioButton(row.rect, false, false, true, false);
        EXPECT_NE(Recorded("fill ")[1].find(row.ellipse), std::string::npos) << Recorded("fill ")[1];
    }
}

// The straight edges run from x = 15 to x = 45, and the control points of the ends lie 14 further
// out, at 1 and 59. The outline is 19 high, from y = 1 to y = 20, and three quarters of that is
// 14.25.
TEST_F(CWidgetSkinTest, CapsuleEndsAreThreeQuartersOfItsHeight)
{
    CWidgetSkin skin(nullptr, CRectL(0, 0, 64, 48), &port);
    pt::StartRecording(*port.canvas);
    skin.DrawCapsuleButton(CRectL(0, 0, 60, 21), false, false, true, false, false);
    std::vector<std::string> const strokes = Recorded("stroke ");
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_TRUE(strokes[0].starts_with("stroke M 15 1 L 45 1 C 59 1 59 20 45 20 L 15 20 C 1 20 1 1 15 1 Z"))
        << strokes[0];
    EXPECT_TRUE(Recorded("blend-mode").empty()) << "the capsule leaves the blend mode";
}

// The done part of a progress bar ends at x0 + trunc((x3 - x0) * fraction),
// with the fraction limited to 0 ... 1 and NaN taken as 0.
TEST_F(CWidgetSkinTest, ProgressBarFilledEnd)
{
    // For the rectangle 10 ... 21 the bar has x0 = 11 and x3 = 20. A fraction of 0.5 gives 9 * 0.5
    // = 4.5, cut to 4, so the done part ends at 15. Limiting the fraction before multiplying is
    // what makes 7 and infinity end at 20; NaN compares false with every bound, so it needs its
    // own row.
    struct Row {
        char const* name;
        float fraction;
        char const* done; // the done part's corners at the filled end
    } const rows[] = {
        {"none", 0.0f, "L 11 10 L 11 18"},      {"all", 1.0f, "L 20 10 L 20 18"},
        {"half of 9 is 4", 0.5f, "L 15 10 L 15 18"}, {"not a number", std::nanf(""), "L 11 10 L 11 18"},
        {"above 1", 7.0f, "L 20 10 L 20 18"},    {"below 0", -3.0f, "L 11 10 L 11 18"},
        {"infinite", INFINITY, "L 20 10 L 20 18"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CWidgetSkin skin(nullptr, CRectL(0, 0, 64, 48), &port);
        pt::StartRecording(*port.canvas);
        skin.DrawProgressBar(CRectL(10, 10, 21, 19), row.fraction);
        std::vector<std::string> const fills = Recorded("fill ");
        // The count is 3 even for fractions 0 and 1, where one of the two parts has no width, so
        // index 1 is the done part in every row.
        ASSERT_EQ(fills.size(), 3u) << "the background, the done part, the rest";
        // m = (19 + 10 - 1) / 2 = 14; the bar runs from row 10 to row 18.
        EXPECT_TRUE(fills[1].starts_with(std::string("fill M 17 10 ") + row.done)) << fills[1];
    }
}

// Marks on a disabled control are half opaque.
TEST_F(CWidgetSkinTest, DisabledMarksAreHalfOpaque)
{
    // The lambdas capture nothing, so they convert to plain function pointers and each row can
    // carry its own draw call.
    struct Row {
        char const* name;
        void (*draw)(CWidgetSkin&, bool enabled);
        char const* kind; // the recorded paint of the mark: the last one
    } const rows[] = {
        {"drop-down arrow",
         [](CWidgetSkin& skin, bool enabled) { skin.DrawDropDown(CRectL(0, 0, 60, 20), false, enabled, false); },
         "stroke "},
        {"pop-down arrow",
         [](CWidgetSkin& skin, bool enabled) {
             skin.DrawPopDownWithFrame(CRectL(0, 0, 60, 20), 16, false, enabled, false);
         },
         "stroke "},
        {"check mark",
         [](CWidgetSkin& skin, bool enabled) {
             skin.DrawCheckButton(CRectL(0, 0, 20, 20), kCB_Checked, false, enabled, false);
         },
         "stroke "},
        {"radio dot",
         [](CWidgetSkin& skin, bool enabled) {
             skin.DrawRadioButton(CRectL(0, 0, 20, 20), true, false, enabled, false);
         },
         "fill "},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The enabled run is the control case: it shows that the half opacity comes from the
        // disabled state and not from the mark's colour.
        for (bool const enabled : {true, false}) {
            CWidgetSkin skin(nullptr, CRectL(0, 0, 64, 48), &port);
            pt::StartRecording(*port.canvas);
            row.draw(skin, enabled);
            // Marks are painted after the background and the box, so the last paint of the kind is
            // the mark. It is copied, as the vector Recorded returns is gone after this statement.
            std::string const mark = Recorded(row.kind).back();
            // Comparing doubles exactly works here because 1 and 0.5 have exact binary values.
            EXPECT_EQ(PaintAlpha(mark), enabled ? 1.0 : 0.5) << mark;
        }
    }
}

// Under a theme outside 0 ... 3 the select colour carries a transparency
// byte of 0xFF: the progress bar's done part is not seen.
TEST_F(CWidgetSkinTest, ATransparencyByteOfFFPaintsNothing)
{
    process.SetColorTheme(9);
    CWidgetSkin skin(nullptr, CRectL(0, 0, 64, 48), &port);
    pt::StartRecording(*port.canvas);
    skin.DrawProgressBar(CRectL(0, 0, 60, 20), 1.0f);
    std::vector<std::string> const fills = Recorded("fill ");
    ASSERT_EQ(fills.size(), 3u);
    // The fill is still recorded, but with alpha 0: a transparency of 0xFF means 1 - 255 / 255.
    // The space after the 0 keeps a value such as 0.5 from matching.
    EXPECT_NE(fills[1].find("color 0.313726 0.458824 0.831373 0 "), std::string::npos) << fills[1];
    // (30, 9) lies within the done part, which at fraction 1 spans the whole bar, so an opaque
    // select colour would show here.
    EXPECT_EQ(port.canvas.At(30, 9), 0xFFDDDDDDu) << "the background shows through";
}

// A few pixels of what Cairo paints, under theme 0.
TEST_F(CWidgetSkinTest, PaintedPixels)
{
    process.SetColorTheme(0);
    CWidgetSkin skin(nullptr, CRectL(0, 0, 64, 48), &port);
    skin.DrawCheckButton(CRectL(0, 0, 20, 20), kCB_Checked, false, true, false);
    EXPECT_EQ(port.canvas.At(18, 18), 0xFFF0F0F0u) << "background 3DFace";
    // At 20 high the cell starts at row 2, so the box covers x 2 ... 14 and y 4 ... 16; row 14 is
    // inside it and below the check mark.
    EXPECT_EQ(port.canvas.At(8, 14), 0xFF6C6C6Cu) << "inside the box, RadioCheckONFill";
    EXPECT_EQ(port.canvas.At(8, 10), 0xFFFFFFFFu) << "on the check mark, RadioCheckDotCheckFill";
    skin.DrawRadioButton(CRectL(20, 0, 40, 20), true, false, false, false);
    EXPECT_EQ(port.canvas.At(24, 6), 0xFFB5B5B5u) << "the disabled fill, RadioCheckONFillDisabled";
    // Half white over 0xB5 is (181 + 255) / 2 = 218 = 0xDA. Blending may round either way, so one
    // step of difference is allowed.
    EXPECT_TRUE(Near(port.canvas.At(27, 9), 0xFFDADADA)) << "white at half opacity over it: "
                                                          << std::hex << port.canvas.At(27, 9);
    skin.DrawSliderTrack(CRectL(40, 0, 64, 4));
    EXPECT_EQ(port.canvas.At(52, 2), 0xFFCCCCCCu) << "SliderBackground";
    // The bar runs from x = 1 to x = 63, so half of it ends at 1 + 31 = 32: x = 20 is in the done
    // part and x = 45 in the rest. Row 31 is the bar's middle, (40 + 24 - 1) / 2.
    skin.DrawProgressBar(CRectL(0, 24, 64, 40), 0.5f);
    EXPECT_EQ(port.canvas.At(20, 31), 0xFF1E76E3u) << "the done part, 3DSelect";
    EXPECT_EQ(port.canvas.At(45, 31), 0xFFE8E8E8u) << "the rest, 3DContent";
    EXPECT_EQ(port.canvas.At(45, 24), 0xFFF0F0F0u) << "the background above the bar";
}

// Every operation but the capsule, the track and the progress bar sets
// the normal blend mode first.
TEST_F(CWidgetSkinTest, BlendModeIsNormalExceptForThree)
{
    struct Row {
        char const* name;
        void (*draw)(CWidgetSkin&);
        bool sets;
    } const rows[] = {
        {"capsule", [](CWidgetSkin& s) { s.DrawCapsuleButton(CRectL(0, 0, 40, 20), true, true, true, true, false); },
         false},
        {"rounded",
         [](CWidgetSkin& s) { s.DrawRoundedRectButton(CRectL(0, 0, 40, 20), false, false, true, true, false); }, true},
        {"check", [](CWidgetSkin& s) { s.DrawCheckButton(CRectL(0, 0, 40, 20), kCB_Mixed, true, true, true); }, true},
        {"radio", [](CWidgetSkin& s) { s.DrawRadioButton(CRectL(0, 0, 40, 20), false, true, true, true); }, true},
        {"drop-down", [](CWidgetSkin& s) { s.DrawDropDown(CRectL(0, 0, 40, 20), true, true, true); }, true},
        {"pop-down", [](CWidgetSkin& s) { s.DrawPopDownWithFrame(CRectL(0, 0, 40, 20), 12, true, true, true); }, true},
        {"track", [](CWidgetSkin& s) { s.DrawSliderTrack(CRectL(0, 0, 40, 4)); }, false},
        {"thumb", [](CWidgetSkin& s) { s.DrawSliderIndicator(CRectL(0, 0, 10, 14), true, true); }, true},
        {"angle", [](CWidgetSkin& s) { s.DrawAngleControl(CRectL(0, 0, 20, 20), CPointL(10, 3)); }, true},
        {"progress", [](CWidgetSkin& s) { s.DrawProgressBar(CRectL(0, 0, 40, 20), 0.25f); }, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CWidgetSkin skin(nullptr, CRectL(0, 0, 64, 48), &port);
        // Starting from a mode other than normal makes the restored state distinguishable from a
        // leftover normal mode. It is set before recording starts, so it is not in the log that is
        // counted.
        port.canvas->SetBlendMode(plat::gfx::kBlendModeCopy);
        pt::StartRecording(*port.canvas);
        row.draw(skin);
        // Mode 0 is normal; an operation that sets it does so exactly once, whatever number of
        // parts it paints.
        EXPECT_EQ(Recorded("blend-mode 0").size(), row.sets ? 1u : 0u);
        EXPECT_EQ(pt::CurrentGraphicsState(*port.canvas).blendMode, plat::gfx::kBlendModeCopy)
            << "the bracket restores the state";
    }
}

// The thumb's outline for each direction, and the framed box's corners.
TEST_F(CWidgetSkinTest, Paths)
{
    // The flags are vertical and then direction: true, true points down and true, false points up.
    // For the rectangle 10, 0, 21, 11 the vertical thumb uses the last pixel column and row, 20
    // and 10, and its tip is at x = (10 + 20) / 2 = 15.
    struct Row {
        char const* name;
        void (*draw)(CWidgetSkin&);
        char const* path;
    } const rows[] = {
        {"thumb pointing down", [](CWidgetSkin& s) { s.CreateSliderIndicatorPath(CRectL(10, 0, 21, 11), true, true); },
         "M 15 10 L 10 4 L 10 0 L 20 0 L 20 4 Z"},
        {"thumb pointing up", [](CWidgetSkin& s) { s.CreateSliderIndicatorPath(CRectL(10, 0, 21, 11), true, false); },
         "M 15 0 L 10 6 L 10 10 L 20 10 L 20 6 Z"},
        {"thumb pointing left", [](CWidgetSkin& s) { s.CreateSliderIndicatorPath(CRectL(0, 0, 10, 9), false, true); },
         "M 0 4 L 6 8 L 10 8 L 10 0 L 6 0 Z"},
        {"framed box", [](CWidgetSkin& s) { s.CreateRoundedRectPath(CRectL(2, 3, 12, 9)); },
         "M 3.5 3.5 L 10.5 3.5 C 10.5 3.5 11.5 4.5 11.5 4.5 L 11.5 7.5 C 11.5 7.5 10.5 8.5 10.5 8.5 L 3.5 8.5 "
         "C 3.5 8.5 2.5 7.5 2.5 7.5 L 2.5 4.5 Z"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CWidgetSkin skin(nullptr, CRectL(0, 0, 64, 48), &port);
        pt::StartRecording(*port.canvas);
        // The path methods do not bracket themselves, so without this there would be no context to
        // take the path.
        skin.BeginDrawing(CRectL(0, 0, 64, 48), nullptr, &port);
        row.draw(skin);
        // A path alone is not found in the log; filling it makes its segments part of a "fill "
        // line.
        port.canvas->FillPath();
        skin.EndDrawing(nullptr, &port);
        // at() throws when nothing was filled, which fails the test instead of reading past the
        // end.
        std::string const fill = Recorded("fill ").at(0);
        // The " color" after the path makes the comparison cover the whole path: an extra segment
        // before it would not match.
        EXPECT_TRUE(fill.starts_with(std::string("fill ") + row.path + " color")) << fill;
    }
}

} // namespace
} // namespace Dravon
