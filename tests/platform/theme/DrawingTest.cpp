/*
 * Checks theme drawing by its return code, by sampled pixels and by the line it records. Most
 * tests draw on a BusyCanvas, whose graphics state is set to unusual values beforehand and
 * compared afterwards, so a drawing call that leaks a state change is noticed. Recording starts
 * after that setup, which leaves just the theme call in the log. An unknown background or frame
 * kind paints nothing and returns an error, yet is still recorded.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/theme/Drawing.h"

namespace gfx = plat::gfx;
namespace theme = plat::theme;
namespace pt = plat::testing;
using namespace plat_gfx_test;
using testing::ElementsAre;

namespace {

using ThemeDrawingTest = GraphicsTest;

// A flipped canvas with a state of its own to disturb: a dash, a blend mode,
// colours and a path.
struct BusyCanvas : Canvas {
    // The translation and the negative scale together turn y into height - y, so user y runs down
    // from the top: with height 4, y 1 lands at 3. The snapshot has to follow the state changes,
    // and recording has to start last, or the setup calls would join the single log line the tests
    // expect.
    BusyCanvas(int width, int height) : Canvas(width, height)
    {
        context->TranslateCTM(0, height);
        context->ScaleCTM(1, -1);
        double const dash[] { 2, 2 };
        context->SetLineDash(1, dash, 2);
        context->SetBlendMode(gfx::kBlendModeXOR);
        context->SetRGBFillColor(0.25, 0.5, 0.75, 1);
        context->SetRGBStrokeColor(1, 0, 1, 1);
        context->MoveToPoint(0, 0);
        context->AddLineToPoint(1, 1);
        before = pt::CurrentGraphicsState(*context);
        pt::StartRecording(*context);
    }
    // Compares the state with the snapshot taken in the constructor. No saved state may be left
    // over, so saves and restores must balance, and the path begun by the caller must still exist.
    void ExpectUndisturbed() const
    {
        pt::GraphicsState const after = pt::CurrentGraphicsState(*context);
        EXPECT_EQ(after.fill, before.fill);
        EXPECT_EQ(after.stroke, before.stroke);
        EXPECT_EQ(after.blendMode, before.blendMode);
        EXPECT_EQ(after.dash, before.dash);
        EXPECT_EQ(after.dashPhase, before.dashPhase);
        EXPECT_EQ(after.savedStates, 0u);
        EXPECT_FALSE(context->IsPathEmpty());
    }
    pt::GraphicsState before;
};

TEST_F(ThemeDrawingTest, BackgroundsFillInTheirKindsColour)
{
    struct Row {
        std::uint32_t kind;
        int result;
        std::uint32_t pixel;
    } const rows[] = {
        { 1, theme::kNoErr, 0xFFECECEC }, { 2, theme::kNoErr, 0xFFECECEC }, { 5, theme::kNoErr, 0xFFECECEC },
        { 3, theme::kNoErr, 0xFFAAAAAA }, { 4, theme::kNoErr, 0xFFAAAAAA }, { 6, theme::kNoErr, 0xFFAAAAAA },
        { 0, theme::kParamErr, kWhite },  { 7, theme::kParamErr, kWhite },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.kind);
        BusyCanvas canvas(6, 4);
        // The rectangle covers x 1 to 4 and y 1 to 2, so (1, 1) and (4, 2) are its opposite
        // corners, while (0, 0) and (5, 3) are canvas corners outside it.
        int const result = theme::ApplyBackground({ { 1, 1 }, 4, 2 }, { 0, 1, row.kind }, canvas.context.Get(),
                                                  theme::kOrientationNormal);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(canvas.At(1, 1), row.pixel);
        EXPECT_EQ(canvas.At(4, 2), row.pixel);
        EXPECT_EQ(canvas.At(0, 0), kWhite);
        EXPECT_EQ(canvas.At(5, 3), kWhite);
        // After the state, 1, come the origin 1 1 and the size 4 2.
        EXPECT_THAT(pt::RecordedLog(*canvas),
                    ElementsAre("theme-background kind " + std::to_string(row.kind) + " state 1 1 1 4 2"));
        canvas.ExpectUndisturbed();
    }
}

TEST_F(ThemeDrawingTest, ButtonsAreAPlainBevel)
{
    std::uint32_t const light = 0xFFFCFCFC, shadow = 0xFF808080;
    // Pressing swaps the light and shadow bands and darkens the face; inverting swaps the bands
    // but keeps the face.
    struct Row {
        char const* name;
        std::uint32_t state;
        std::uint32_t orientation;
        std::uint32_t top, bottom, face;
    } const rows[] = {
        { "normal", theme::kStateActive, theme::kOrientationNormal, light, shadow, 0xFFF7F7F7 },
        { "pressed", theme::kStatePressed, theme::kOrientationNormal, shadow, light, 0xFFD4D4D4 },
        // Drawn as if y ran up: the top band lands at the largest y.
        { "inverted", theme::kStateActive, theme::kOrientationInverted, shadow, light, 0xFFF7F7F7 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        BusyCanvas canvas(8, 6);
        gfx::Rect label;
        // The button covers y 1 to 4, so rows 1 and 4 are its bands and row 2 its face. Column 3
        // is clear of the side edges. The label rectangle is the button's inset by one on each
        // side: origin 2 2, size 4 2.
        int const result = theme::DrawButton({ { 1, 1 }, 6, 4 }, { 0, row.state, 5, 0, 0 }, canvas.context.Get(),
                                             row.orientation, &label);
        EXPECT_EQ(result, theme::kNoErr);
        EXPECT_EQ(canvas.At(3, 1), row.top);
        EXPECT_EQ(canvas.At(3, 4), row.bottom);
        EXPECT_EQ(canvas.At(3, 2), row.face);
        EXPECT_EQ(canvas.At(0, 0), kWhite);
        EXPECT_EQ(label, (gfx::Rect { { 2, 2 }, 4, 2 }));
        EXPECT_THAT(pt::RecordedLog(*canvas), ElementsAre("theme-button kind 5 value 0 state " + std::to_string(row.state)
                                                          + " adornment 0 1 1 6 4"));
        canvas.ExpectUndisturbed();
    }
}

TEST_F(ThemeDrawingTest, NoContextIsAParameterError)
{
    EXPECT_EQ(theme::ApplyBackground({}, { 0, 1, 1 }, nullptr, 0), theme::kParamErr);
    EXPECT_EQ(theme::DrawButton({}, {}, nullptr, 0, nullptr), theme::kParamErr);
    EXPECT_EQ(theme::DrawFrame({}, theme::kFrameWell, 0, nullptr, 0), theme::kParamErr);
    theme::IconRef icon = nullptr;
    // A real icon is needed so that the missing context is what fails in the next call. The second
    // plot turns this round, with a real context and a null icon.
    ASSERT_EQ(theme::GetIconRef(0, 'abcd', 'efgh', &icon), theme::kNoErr);
    EXPECT_EQ(theme::PlotIconRefInContext(nullptr, {}, 0, 0, nullptr, 0, icon), theme::kParamErr);
    BusyCanvas canvas(4, 4);
    EXPECT_EQ(theme::PlotIconRefInContext(canvas.context.Get(), {}, 0, 0, nullptr, 0, nullptr), theme::kParamErr);
    theme::ReleaseIconRef(icon);
}

// Frames are an outline around the outside of the rectangle they frame; the
// separator (only its top edge) and the window frame lie along its inside.
// Each is recorded as one line whatever it paints.
TEST_F(ThemeDrawingTest, FramesAreOutlinesOfTheirKind)
{
    std::uint32_t const shadow = 0xFF808080, focus = 0xFF3B99FC;
    struct Row {
        std::uint32_t kind;
        int result;
        std::uint32_t outside; // the pixel above and left of the rectangle
        std::uint32_t edge;    // the rectangle's top left pixel
        std::uint32_t bottom;  // the bottom edge's pixel inside the rectangle
        std::uint32_t below;   // and the one below it
    } const rows[] = {
        { theme::kFrameFocusRing, theme::kNoErr, focus, kWhite, kWhite, focus },
        { theme::kFrameEditText, theme::kNoErr, shadow, kWhite, kWhite, shadow },
        { theme::kFramePlacard, theme::kNoErr, shadow, kWhite, kWhite, shadow },
        { theme::kFrameSecondaryGroup, theme::kNoErr, shadow, kWhite, kWhite, shadow },
        { theme::kFrameSeparator, theme::kNoErr, kWhite, shadow, kWhite, kWhite },
        { theme::kFrameWindow, theme::kNoErr, kWhite, shadow, shadow, kWhite },
        { 0, theme::kParamErr, kWhite, kWhite, kWhite, kWhite },
        { 10, theme::kParamErr, kWhite, kWhite, kWhite, kWhite },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.kind);
        BusyCanvas canvas(8, 7);
        // The rectangle covers x 1 to 5 and y 1 to 4. An outline around it passes through (0, 0)
        // and (3, 5); one along its inside passes through (1, 1) and (3, 4).
        EXPECT_EQ(theme::DrawFrame({ { 1, 1 }, 5, 4 }, row.kind, 2, canvas.context.Get(), theme::kOrientationNormal),
                  row.result);
        EXPECT_EQ(canvas.At(0, 0), row.outside);
        EXPECT_EQ(canvas.At(1, 1), row.edge);
        EXPECT_EQ(canvas.At(3, 4), row.bottom);
        EXPECT_EQ(canvas.At(3, 5), row.below);
        EXPECT_EQ(canvas.At(3, 2), kWhite) << "the inside stays";
        EXPECT_EQ(canvas.At(7, 6), kWhite);
        EXPECT_THAT(pt::RecordedLog(*canvas),
                    ElementsAre("theme-frame kind " + std::to_string(row.kind) + " state 2 1 1 5 4"));
        canvas.ExpectUndisturbed();
    }
}

TEST_F(ThemeDrawingTest, IconReferencesFillTheirRectangleRecordedWithTheirCodes)
{
    theme::IconRef icon = nullptr;
    ASSERT_EQ(theme::GetIconRef(0, 1, 2, &icon), theme::kNoErr);
    BusyCanvas canvas(10, 10);
    // The fill covers 2 to 7 on both axes, so (4, 4) is inside and (0, 5) is left of it.
    EXPECT_EQ(theme::PlotIconRefInContext(canvas.context.Get(), { { 2, 2 }, 6, 6 }, theme::kAlignAbsoluteCenter,
                                          theme::kTransformNone, nullptr, 3, icon),
              theme::kNoErr);
    EXPECT_THAT(pt::RecordedLog(*canvas),
                ElementsAre("theme-icon creator 1 type 2 align 5 transform 0 flags 3 2 2 6 6"));
    EXPECT_EQ(canvas.At(4, 4), 0xFF808080u);
    EXPECT_EQ(canvas.At(0, 5), kWhite);
    canvas.ExpectUndisturbed();
    // GetIconRef handed over a reference, which the test gives back itself.
    theme::ReleaseIconRef(icon);
}

} // namespace
