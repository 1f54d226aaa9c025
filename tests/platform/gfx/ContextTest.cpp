/*
 * Checks the graphics state behind the drawing calls: what is saved and restored, when transforms
 * apply, which arguments are refused and what the recording says. Tests start recording on a
 * context, make their calls and compare the log with literal text or read back a copy of the
 * current state; a few look at pixels as well. Shapes are logged in raster coordinates, with y
 * counted down from the first row, so on an unscaled canvas of height H a user y becomes H - y.
 * Transform calls are logged with the arguments as given.
 */
#include <cmath>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/Context.h"

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using namespace plat_gfx_test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using ContextTest = GraphicsTest;

// Walks through one scene that touches most of the state, then checks that the single restore
// undid it.
TEST_F(ContextTest, SceneIsRecordedInRasterCoordinates)
{
    Canvas canvas(20, 10);
    gfx::Context& c = *canvas;
    pt::StartRecording(c);

    c.SaveGState();
    c.TranslateCTM(5, 2);
    // Given after the translate, the clip lands 5 right and 2 up (y up, so
    // rows 4 to 7 of a 10-row raster).
    c.ClipToRect({ { 0, 0 }, 10, 4 });
    {
        std::vector<double> lengths { 2, 1 };
        c.SetLineDash(0.5, lengths.data(), lengths.size());
        lengths.assign(lengths.size(), 99); // the context keeps its own copy
    }
    c.SetBlendMode(gfx::kBlendModeCopy);
    c.SetRGBFillColor(1, 0, 0, 1);
    // With the origin at (5, 2) on a 10-row raster, (0, 0) is logged as 5 8, (4, 0) as 9 8 and (4,
    // 2) as 9 6.
    c.MoveToPoint(0, 0);
    c.AddLineToPoint(4, 0);
    c.AddLineToPoint(4, 2);
    c.ClosePath();
    c.FillPath();
    c.StrokePath(); // the fill consumed the path: nothing to stroke
    c.SetBlendMode(gfx::kBlendModeXOR);
    c.SetShouldAntialias(false);
    c.MoveToPoint(0, 1);
    c.AddLineToPoint(6, 1);
    c.StrokePath();
    c.RestoreGState();
    // The restore has already brought normal mode back, yet the call is logged: a setter records
    // even when it changes nothing.
    c.SetBlendMode(gfx::kBlendModeNormal);
    c.FillRect({ { 0, 0 }, 2, 2 });

    EXPECT_THAT(pt::RecordedLog(c),
                ElementsAre("save", "translate 5 2", "clip rect 5 4 10 4", "line-dash 0.5 2 1", "blend-mode 17",
                            "fill-color 1 0 0 1", "fill M 5 8 L 9 8 L 9 6 Z color 1 0 0 1 blend 17 aa on",
                            "blend-mode 25", "antialias off",
                            "stroke M 5 7 L 11 7 color 0 0 0 1 width 1 dash 0.5 2 1 blend 25 aa off",
                            "restore", "blend-mode 0", "fill rect 0 8 2 2 color 0 0 0 1 blend 0 aa on"));
    EXPECT_EQ(pt::UnbalancedRestores(c), 0u);

    // The restore brought back the whole state.
    pt::GraphicsState const s = pt::CurrentGraphicsState(c);
    // These are the values of a new context: no transform, no dash, the whole raster as clip and
    // no saved state left over.
    EXPECT_EQ(s.ctm, gfx::AffineTransform {});
    EXPECT_THAT(s.dash, IsEmpty());
    EXPECT_EQ(s.clipBox, (std::array<int, 4> { 0, 0, 20, 10 }));
    EXPECT_EQ(s.savedStates, 0u);
}

TEST_F(ContextTest, DashKeepsItsLengthsAfterTheCallersBufferIsGone)
{
    Canvas canvas(30, 3);
    gfx::Context& c = *canvas;
    {
        // The array is freed before the stroke, so a context that kept only the pointer would read
        // released memory when it draws.
        auto* lengths = new double[2] { 3, 2 };
        c.SetLineDash(0, lengths, 2);
        delete[] lengths;
    }
    EXPECT_EQ(pt::CurrentGraphicsState(c).dash, (std::vector<double> { 3, 2 }));
    c.SetShouldAntialias(false);
    c.MoveToPoint(0, 1);
    // The pattern is 3 + 2 = 5 units long, so 30 units show it exactly six times.
    c.AddLineToPoint(30, 1);
    c.StrokePath();
    // Three on, two off, along the row above y = 1 (raster row 1).
    EXPECT_EQ(canvas.Rows(kBlack)[1], "###..###..###..###..###..###..");
}

TEST_F(ContextTest, UnbalancedRestoreIsRefusedAndCounted)
{
    Canvas canvas(4, 4);
    gfx::Context& c = *canvas;
    pt::StartRecording(c);
    // A value other than the default, so that a refused restore which reset the state would be
    // noticed.
    c.SetLineWidth(3);
    // Nothing has been saved yet, so this one is refused. The restore right after the save is
    // matched, and the one after that finds the stack empty again, which makes two refusals.
    c.RestoreGState();
    c.SaveGState();
    c.RestoreGState();
    c.RestoreGState();
    EXPECT_EQ(pt::UnbalancedRestores(c), 2u);
    EXPECT_EQ(pt::CurrentGraphicsState(c).lineWidth, 3.0); // the state stayed
    EXPECT_THAT(pt::RecordedLog(c), ElementsAre("line-width 3", "restore refused", "save", "restore", "restore refused"));
}

TEST_F(ContextTest, PathPointsAreTakenThroughTheTransformWhenAdded)
{
    Canvas canvas(20, 20);
    gfx::Context& c = *canvas;
    pt::StartRecording(c);
    // Points are fixed as they are added. This one is logged as 1 19, and the same (1, 1) after
    // the translate as 11 19, while the first stays where it was.
    c.MoveToPoint(1, 1);
    c.TranslateCTM(10, 0);
    c.AddLineToPoint(1, 1);
    c.AddQuadCurveToPoint(2, 4, 3, 1);
    c.AddCurveToPoint(4, 2, 5, 2, 6, 1);
    c.ScaleCTM(2, 2);
    // The scale now applies inside the translate: the rectangle covers x from 10 to 12 and y from
    // 0 to 4, logged as 10 16 2 4.
    c.AddRect({ { 0, 0 }, 1, 2 });
    c.AddEllipseInRect({ { 1, 1 }, 2, 1 });
    c.SetLineWidth(1.5);
    c.StrokePath();
    std::vector<std::string> const log = pt::RecordedLog(c);
    // The translate, the scale, the line width and the stroke make four entries. Adding to the
    // path logs nothing, so the stroke's entry is where the whole path appears.
    ASSERT_EQ(log.size(), 4u);
    // The stroke's width is measured in the user space of the stroke: 1.5
    // units scaled by 2.
    EXPECT_EQ(log[3],
              "stroke M 1 19 L 11 19 Q 12 16 13 19 C 14 18 15 18 16 19 rect 10 16 2 4 ellipse 12 16 4 2 "
              "color 0 0 0 1 width 3 dash none blend 0 aa on");
}

// The rectangle and ellipse calls must work beside the current path, so that a caller can paint
// them while it is still building one.
TEST_F(ContextTest, FillAndStrokeConsumeThePathRectanglesAndEllipsesLeaveIt)
{
    Canvas canvas(8, 8);
    gfx::Context& c = *canvas;
    struct Row {
        char const* name;
        void (*paint)(gfx::Context&);
        bool pathLeft;
    } const rows[] = {
        { "fill path", [](gfx::Context& c) { c.FillPath(); }, false },
        { "stroke path", [](gfx::Context& c) { c.StrokePath(); }, false },
        { "fill rect", [](gfx::Context& c) { c.FillRect({ { 0, 0 }, 2, 2 }); }, true },
        { "stroke rect", [](gfx::Context& c) { c.StrokeRect({ { 0, 0 }, 2, 2 }); }, true },
        { "fill ellipse", [](gfx::Context& c) { c.FillEllipseInRect({ { 0, 0 }, 2, 2 }); }, true },
        { "stroke ellipse", [](gfx::Context& c) { c.StrokeEllipseInRect({ { 0, 0 }, 2, 2 }); }, true },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Four of the rows leave the path in place, so each row has to begin by discarding what
        // the one before left.
        c.BeginPath();
        c.MoveToPoint(1, 1);
        c.AddLineToPoint(5, 5);
        row.paint(c);
        EXPECT_EQ(!c.IsPathEmpty(), row.pathLeft);
    }
}

TEST_F(ContextTest, LinesAndCurvesWithoutACurrentPointAreIgnored)
{
    Canvas canvas(8, 8);
    gfx::Context& c = *canvas;
    // There has been no MoveToPoint, so there is nowhere to draw from. The path has to stay empty,
    // not start at the origin or at the first point given.
    c.AddLineToPoint(1, 1);
    c.AddQuadCurveToPoint(1, 1, 2, 2);
    c.AddCurveToPoint(1, 1, 2, 2, 3, 3);
    c.ClosePath();
    EXPECT_TRUE(c.IsPathEmpty());
    pt::StartRecording(c);
    c.FillPath();
    EXPECT_THAT(pt::RecordedLog(c), IsEmpty()) << "an empty path paints and records nothing";
}

TEST_F(ContextTest, InvalidWidthsAndDashesLeaveTheStateAlone)
{
    // Each array breaks one rule: no negative length, not all lengths zero, no length that is not
    // a number. The phase row brings valid lengths of its own, so only its phase can be refused.
    double const negative[] { 2, -1 };
    double const zeros[] { 0, 0 };
    double const notANumber[] { 2, NAN };
    struct Row {
        char const* name;
        void (*call)(gfx::Context&, double const*);
        double const* lengths;
    } const rows[] = {
        { "negative width", [](gfx::Context& c, double const*) { c.SetLineWidth(-1); }, nullptr },
        { "width not a number", [](gfx::Context& c, double const*) { c.SetLineWidth(NAN); }, nullptr },
        { "infinite width", [](gfx::Context& c, double const*) { c.SetLineWidth(INFINITY); }, nullptr },
        { "negative length", [](gfx::Context& c, double const* l) { c.SetLineDash(0, l, 2); }, negative },
        { "all lengths zero", [](gfx::Context& c, double const* l) { c.SetLineDash(0, l, 2); }, zeros },
        { "length not a number", [](gfx::Context& c, double const* l) { c.SetLineDash(0, l, 2); }, notANumber },
        { "phase not a number", [](gfx::Context& c, double const*) { double const l[] { 1, 1 }; c.SetLineDash(NAN, l, 2); }, nullptr },
    };
    Canvas canvas(4, 4);
    gfx::Context& c = *canvas;
    double const dash[] { 4, 2 };
    // Valid settings that differ from the defaults, made before recording starts. A bad call that
    // reset the state would show, and the log must still be empty after the last row.
    c.SetLineWidth(2);
    c.SetLineDash(1, dash, 2);
    pt::StartRecording(c);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        row.call(c, row.lengths);
        pt::GraphicsState const s = pt::CurrentGraphicsState(c);
        EXPECT_EQ(s.lineWidth, 2.0);
        EXPECT_EQ(s.dash, (std::vector<double> { 4, 2 }));
        EXPECT_EQ(s.dashPhase, 1.0);
    }
    EXPECT_THAT(pt::RecordedLog(c), IsEmpty());
    // No lengths at all is a valid request, unlike the rows above: it removes the dash.
    c.SetLineDash(0, nullptr, 0);
    EXPECT_THAT(pt::CurrentGraphicsState(c).dash, IsEmpty());
}

TEST_F(ContextTest, ColoursAreTakenIntoRange)
{
    Canvas canvas(1, 1);
    // Red, green, blue, alpha: -1 is raised to 0, 2 is lowered to 1, and a value that is not a
    // number becomes 0, here making the colour transparent.
    canvas->SetRGBFillColor(-1, 0.25, 2, NAN);
    canvas->SetRGBStrokeColor(0.5, 1.5, -0.5, 0.75);
    pt::GraphicsState const s = pt::CurrentGraphicsState(*canvas);
    EXPECT_EQ(s.fill, (std::array<double, 4> { 0, 0.25, 1, 0 }));
    EXPECT_EQ(s.stroke, (std::array<double, 4> { 0.5, 1, 0, 0.75 }));
}

// What the state holds can be read back, quietly, and follows save and
// restore.
TEST_F(ContextTest, ColoursAndBlendModeReadBackFromTheCurrentState)
{
    Canvas canvas(1, 1);
    EXPECT_EQ(canvas->GetRGBFillColor(), (std::array<double, 4> { 0, 0, 0, 1 }));
    EXPECT_EQ(canvas->GetRGBStrokeColor(), (std::array<double, 4> { 0, 0, 0, 1 }));
    EXPECT_EQ(canvas->GetBlendMode(), plat::gfx::kBlendModeNormal);
    canvas->SaveGState();
    // The green of 2 is brought to 1 when it is set, so the getter below returns 1.
    canvas->SetRGBFillColor(0.25, 2, 0.5, 1);
    canvas->SetRGBStrokeColor(1, 0.5, 0, 0.5);
    canvas->SetBlendMode(plat::gfx::kBlendModeXOR);
    // Started after the setters, so an entry in the log could only come from the getters, which
    // must leave none.
    pt::StartRecording(*canvas);
    EXPECT_EQ(canvas->GetRGBFillColor(), (std::array<double, 4> { 0.25, 1, 0.5, 1 }));
    EXPECT_EQ(canvas->GetRGBStrokeColor(), (std::array<double, 4> { 1, 0.5, 0, 0.5 }));
    EXPECT_EQ(canvas->GetBlendMode(), plat::gfx::kBlendModeXOR);
    EXPECT_THAT(pt::RecordedLog(*canvas), IsEmpty());
    canvas->RestoreGState();
    EXPECT_EQ(canvas->GetRGBFillColor(), (std::array<double, 4> { 0, 0, 0, 1 }));
    EXPECT_EQ(canvas->GetBlendMode(), plat::gfx::kBlendModeNormal);
}

TEST_F(ContextTest, FlippedContextDrawsFromTheTopRow)
{
    // An owner that wants y down flips the context; its first row is then
    // y = 0.
    Canvas canvas(10, 4);
    gfx::Context& c = *canvas;
    // Moves the origin to the top edge, then turns y over. User y then equals the raster row,
    // which is why the rectangle is logged with the numbers it was given.
    c.TranslateCTM(0, 4);
    c.ScaleCTM(1, -1);
    pt::StartRecording(c);
    c.FillRect({ { 0, 0 }, 10, 1 });
    EXPECT_THAT(pt::RecordedLog(c), ElementsAre("fill rect 0 0 10 1 color 0 0 0 1 blend 0 aa on"));
    EXPECT_EQ(canvas.Rows(kBlack), (std::vector<std::string> { "##########", "..........", "..........", ".........." }));
}

TEST_F(ContextTest, ClipsNarrowAndRestoreWidens)
{
    Canvas canvas(10, 10);
    gfx::Context& c = *canvas;
    pt::StartRecording(c);
    c.SaveGState();
    gfx::Rect const two[] { { { 0, 0 }, 2, 2 }, { { 6, 6 }, 2, 2 } };
    c.ClipToRects(two, 2);
    // The box is x, y, width and height in the raster. The rectangles lie at 0 8 2 2 and 6 2 2 2,
    // so their common bounds start at (0, 2) and measure 8 by 8, gap included.
    EXPECT_EQ(pt::CurrentGraphicsState(c).clipBox, (std::array<int, 4> { 0, 2, 8, 8 }));
    // An empty list means a clip that lets nothing through, not the absence of a clip. Later clips
    // could only narrow it, so the restore is what brings the raster back.
    c.ClipToRects(nullptr, 0);
    EXPECT_EQ(pt::CurrentGraphicsState(c).clipBox, (std::array<int, 4> { 0, 0, 0, 0 }));
    c.FillRect({ { 0, 0 }, 10, 10 }); // recorded, paints nothing
    c.RestoreGState();
    EXPECT_EQ(pt::CurrentGraphicsState(c).clipBox, (std::array<int, 4> { 0, 0, 10, 10 }));
    EXPECT_THAT(pt::RecordedLog(c),
                ElementsAre("save", "clip rects 0 8 2 2, 6 2 2 2", "clip empty",
                            "fill rect 0 0 10 10 color 0 0 0 1 blend 0 aa on", "restore"));
    // This pixel lies inside the first of the two rectangles, so its white shows that the empty
    // clip held during the fill.
    EXPECT_EQ(canvas.At(0, 9), kWhite);
}

TEST_F(ContextTest, TransformOffTheAxesRecordsQuadrilaterals)
{
    Canvas canvas(10, 10);
    gfx::Context& c = *canvas;
    pt::StartRecording(c);
    // Sends (x, y) to (5 - y, x). The 2 by 1 clip therefore stands upright, with x from 4 to 5 and
    // y from 0 to 2, and is still logged as a plain rectangle: 4 8 1 2.
    c.ConcatCTM({ 0, 1, -1, 0, 5, 0 }); // a quarter turn
    c.ClipToRect({ { 0, 0 }, 2, 1 });
    // The shear is applied before the turn and adds x to y. The corner (1, 1) becomes (1, 2), then
    // (3, 1), logged as 3 9, so the square needs its four corners written out.
    c.ConcatCTM({ 1, 1, 0, 1, 0, 0 }); // a shear
    c.FillRect({ { 0, 0 }, 1, 1 });
    EXPECT_THAT(pt::RecordedLog(c),
                ElementsAre("concat 0 1 -1 0 5 0", "clip rect 4 8 1 2", "concat 1 1 0 1 0 0",
                            "fill rect quad 5 10 4 9 3 9 4 10 color 0 0 0 1 blend 0 aa on"));
}

TEST_F(ContextTest, ContextsRecordFromTheStartWhenAsked)
{
    // The switch affects contexts made while it is on, so it goes off again before the second
    // canvas; the first one keeps recording.
    pt::SetRecordNewContexts(true);
    Canvas canvas(4, 4);
    pt::SetRecordNewContexts(false);
    Canvas quiet(4, 4);
    canvas->Flush();
    quiet->Flush();
    EXPECT_THAT(pt::RecordedLog(*canvas), ElementsAre("flush"));
    EXPECT_THAT(pt::RecordedLog(*quiet), IsEmpty());
    // Stopping also discards what was recorded: the flush logged earlier is gone and the next one
    // is not added.
    pt::StopRecording(*canvas);
    canvas->Flush();
    EXPECT_THAT(pt::RecordedLog(*canvas), IsEmpty());
}

} // namespace
