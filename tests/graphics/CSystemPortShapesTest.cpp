// The shape primitives of the system port, drawn through a wrapper port over
// a stand-in context: recorded coordinates for every family and rule, pixels
// of fills against pixman's fill of the same boxes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pixman.h>

#include "core/Framework.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"
#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::BarePort;
using dravon_graphics_test::CanvasPort;
using dravon_graphics_test::WrappedCanvas;

// The drawing tools give the inverting brush.
using CSystemPortShapesTest = dravon_graphics_test::PortTest;

// Builds the log line expected for a stroke. Width, dash and blend are fixed, so it fits only
// solid pens of size 1 in the normal mode. The size counts half units: 1 is logged as 0.5, just as
// size 4 is the two-unit pen of the scale test.
std::string Stroke(std::string const& path, std::string const& color, char const* aa)
{
    return "stroke " + path + " color " + color + " width 0.5 dash none blend 17 aa " + aa;
}

// Every line is aliased, one pixel wide, its ends moved by the one-pixel
// rules; coordinates past 16 bits stay as they are.
TEST_F(CSystemPortShapesTest, LinesFollowTheOnePixelRules)
{
    // Horizontal lines and points move down by 1 and their right end moves right by 1: (0, 5) to
    // (10, 5) becomes (0, 6) to (11, 6). Vertical lines keep x and their lower end moves down by
    // 1. Diagonals move both ends down by 1. The direction of drawing is kept, so in a leftward
    // line the first point is the one that grows. In the negative case -3 is the lower end and
    // becomes -2.
    struct Case {
        char const* name;
        int x1, y1, x2, y2;
        char const* path;
    } const cases[] = {
        {"horizontal, rightwards", 0, 5, 10, 5, "M 0 6 L 11 6"},
        {"horizontal, leftwards", 10, 5, 0, 5, "M 11 6 L 0 6"},
        {"vertical, downwards", 5, 0, 5, 10, "M 5 0 L 5 11"},
        {"vertical, upwards", 5, 10, 5, 0, "M 5 11 L 5 0"},
        {"diagonal", 0, 0, 10, 4, "M 0 1 L 10 5"},
        {"diagonal, backwards", 10, 4, 0, 0, "M 10 5 L 0 1"},
        {"a point is a pixel wide", 3, 3, 3, 3, "M 3 4 L 4 4"},
        {"past 16 bits", 0, 40000, 50000, 40000, "M 0 40001 L 50001 40001"},
        {"negative", -70000, -3, -70000, -9, "M -70000 -2 L -70000 -9"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        WrappedCanvas w(20, 20);
        w.port.DrawLine(c.x1, c.y1, c.x2, c.y2);
        // Comparing the whole list also proves that a line makes a single stroke.
        EXPECT_EQ(w.Painted(), std::vector<std::string> {Stroke(c.path, "0 0 0 1", "off")});
        // The pen rests on the end the caller gave; the one-pixel shift applies to the painted
        // path only.
        EXPECT_EQ(w.port.GetPenLocation(), CPointL(c.x2, c.y2));
    }
}

// On a screen of two or three device pixels a unit, the aliased lines and
// rectangle outlines cover the unit pixels they cover on a screen of one,
// scaled: a one-unit line is as many device pixels wide as the scale, on
// the same side of its path, and an outline meets the fill it frames. Pens
// wider than a unit and dashes scale alike.
TEST_F(CSystemPortShapesTest, PixelLinesCoverTheSameUnitPixelsAtEveryScale)
{
    CBrush const yellow(CColor(0xFFFF00), kDrawMode_Normal);
    // Sizes count half units, so 4 is two units wide and 3 is one and a half.
    CPen const black(CColor(0), 1, 1, kDrawMode_Normal), wide(CColor(0), 4, -1, kDrawMode_Normal);
    CPen const odd(CColor(0), 3, -1, kDrawMode_Normal);
    // Three units on, two off. From x 1 to 14 this inks 1 to 3, 6 to 8 and 11 to 13, which is the
    // 3 + 3 + 3 below; 14 falls in a gap.
    CPen const dashed(CTexture(0xFFFFFFFF, 0xFFFFFFFF, 0.0, {3.0, 2.0}), CColor(0), CColor(0xFFFFFF), 1, 1,
                      kDrawMode_Normal);
    // The counts are worked out by hand. The 10 by 5 outline has two rows of 10 and, between them,
    // three rows with 2 edge pixels. The two-unit pen covers 11 by 7 less a hole of 7 by 3, so 56
    // pixels. A line from 1 to 9 includes both ends, so it has 9.
    struct Case {
        char const* name;
        std::function<void(CSystemPort&)> draw;
        int inked; // unit pixels not white at one device pixel a unit
    } const cases[] = {
        {"StrokeRect: the rectangle's own edge pixels", [&](CSystemPort& p) { p.StrokeRect(CRectL(2, 3, 12, 8), black); },
         2 * 10 + 2 * 3},
        {"DrawRect: the outline over the whole edge of the fill",
         [&](CSystemPort& p) { p.DrawRect(CRectL(2, 3, 12, 8), yellow, black); }, 10 * 5},
        {"a two-unit pen", [&](CSystemPort& p) { p.StrokeRect(CRectL(4, 4, 14, 10), wide); }, 11 * 7 - 7 * 3},
        {"a pen of one and a half units", [&](CSystemPort& p) { p.StrokeRect(CRectL(2, 3, 12, 8), odd); },
         2 * 10 + 2 * 3},
        {"horizontal lines, both ways",
         [&](CSystemPort& p) {
             p.DrawLine(1, 2, 9, 2, black);
             p.DrawLine(9, 6, 1, 6, black);
         },
         2 * 9},
        {"vertical lines, both ways",
         [&](CSystemPort& p) {
             p.DrawLine(3, 1, 3, 9, black);
             p.DrawLine(7, 9, 7, 1, black);
         },
         2 * 9},
        {"a point", [&](CSystemPort& p) { p.DrawLine(5, 5, 5, 5, black); }, 1},
        {"a wide vertical line", [&](CSystemPort& p) { p.DrawLine(6, 1, 6, 9, wide); }, 2 * 9},
        {"a dashed line", [&](CSystemPort& p) { p.DrawLine(1, 4, 14, 4, dashed); }, 3 + 3 + 3},
    };
    int const width = 16, height = 12;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The drawing at scale 1 is the reference for the finer ones.
        WrappedCanvas unit(width, height);
        c.draw(unit.port);
        int inked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                inked += unit.canvas.At(x, y) != plat_gfx_test::kWhite;
        // Checked first because the comparison below is only relative: two blank canvases would
        // agree with each other.
        EXPECT_EQ(inked, c.inked);
        for (int scale : {2, 3}) {
            SCOPED_TRACE("scale " + std::to_string(scale));
            WrappedCanvas fine(width, height, scale);
            EXPECT_EQ(fine.port.GetBackingScaleFactor(), scale);
            c.draw(fine.port);
            int wrong = 0;
            for (int y = 0; y < height * scale; ++y)
                for (int x = 0; x < width * scale; ++x) {
                    // Integer division finds the unit pixel a device pixel belongs to: at scale 3,
                    // (7, 4) lies in (2, 1).
                    std::uint32_t const expected = unit.canvas.At(x / scale, y / scale);
                    // The count is raised for every differing pixel but only the first four are
                    // reported.
                    if (fine.canvas.At(x, y) != expected && wrong++ < 4)
                        ADD_FAILURE() << "device pixel (" << x << ", " << y << ") is " << std::hex
                                      << fine.canvas.At(x, y) << ", unit pixel (" << x / scale << ", "
                                      << y / scale << ") " << expected;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A pen position that is moved by points, lines and relative lines; a line
// with its own pen leaves the port's pen alone.
TEST_F(CSystemPortShapesTest, PenPositionFollowsTheLines)
{
    WrappedCanvas w(20, 20);
    CPen const red(CColor(0xFF0000), 1, 1, kDrawMode_Normal);
    w.port.MoveTo(CPointL(2, 2));
    w.port.LineTo(8, 2);
    // A relative line starts at the current position: (8, 2) plus (0, 5) is (8, 7).
    w.port.Line(0, 5);
    EXPECT_EQ(w.port.GetPenLocation(), CPointL(8, 7));
    w.port.DrawLine(CPointL(1, 1), CPointL(1, 4), red);
    EXPECT_EQ(w.port.GetPenLocation(), CPointL(1, 4));
    // Starts from (1, 4), where the red line ended: the overload with its own pen moves the
    // position too, though not the port's pen.
    w.port.Line(CPointL(3, -2));
    EXPECT_EQ(w.port.GetPenLocation(), CPointL(4, 2));
    w.port.MoveTo(2147483647, 0);
    // The sum would pass the largest 32-bit integer, so the position stays there instead of
    // wrapping to a negative x.
    w.port.Line(5, 0);
    EXPECT_EQ(w.port.GetPenLocation(), CPointL(2147483647, 0)) << "stops at the end of the range";
    EXPECT_TRUE(w.port.GetPen().Equals(CPen(CColor(0), 1, 1, kDrawMode_Normal)));
    std::vector<std::string> const painted = w.Painted();
    // The two MoveTo calls paint nothing, while the line stopped at the end of the range still
    // counts as a stroke. The assertion guards the indexing below.
    ASSERT_EQ(painted.size(), 5u);
    EXPECT_EQ(painted[0], Stroke("M 2 3 L 9 3", "0 0 0 1", "off"));
    EXPECT_EQ(painted[1], Stroke("M 8 2 L 8 8", "0 0 0 1", "off"));
    EXPECT_EQ(painted[2], Stroke("M 1 1 L 1 5", "1 0 0 1", "off"));
    // A diagonal from (1, 4) to (4, 2), both ends moved down by 1, in the port's black again after
    // the red line.
    EXPECT_EQ(painted[3], Stroke("M 1 5 L 4 3", "0 0 0 1", "off"));
}

// The nine wrappers of each family choose fill, stroke and erase; the port
// keeps red as its brush, blue as its pen and green as its eraser, and the
// given tools are yellow and cyan.
TEST_F(CSystemPortShapesTest, FamiliesChooseFillStrokeOrErase)
{
    CBrush const red(CColor(0xFF0000), kDrawMode_Normal), green(CColor(0x00FF00), kDrawMode_Normal);
    CBrush const yellow(CColor(0xFFFF00), kDrawMode_Normal);
    CPen const blue(CColor(0x0000FF), 1, 1, kDrawMode_Normal), cyan(CColor(0x00FFFF), 1, 1, kDrawMode_Normal);
    // Ten by five, the box of the rectangle and oval cases.
    CRectL const r(2, 3, 12, 8);
    // Twenty by ten, so that corner radii of 4 and 3 leave straight pieces on all sides.
    CRectL const rr(2, 3, 22, 13);
    // Builds a U: a bar 8 wide with a piece on top at each end and a gap from x 4 to 6. It cannot
    // be one rectangle, so the region cases must paint several boxes. The result is written into a
    // region that is also an operand.
    CRegion region(CRectL(0, 2, 8, 5));
    CRegion::UnionF(region, CRegion(CRectL(0, 0, 4, 2)), region);
    CRegion::UnionF(region, CRegion(CRectL(6, 0, 8, 2)), region);

    // The outline of the 10 by 5 rectangle at (2, 3) runs one unit lower and is one unit smaller
    // each way: 2, 3 + 1, 10 - 1, 5 - 1. Ovals and rounded rectangles are stroked along their
    // unmoved path.
    std::string const strokeRect = "rect 2 4 9 4";
    std::string const ellipse = "ellipse 2 3 10 5";
    // Starts at the left end of the top side and runs clockwise. With radii 4 and 3 the top side
    // goes from 2 + 4 = 6 to 22 - 4 = 18 and the right side from 3 + 3 = 6 to 13 - 3 = 10; each
    // curve has the rectangle's corner as its control point.
    std::string const round = "M 6 3 L 18 3 Q 22 3 22 6 L 22 10 Q 22 13 18 13 L 6 13 Q 2 13 2 10 L 2 6 Q 2 3 6 3";
    // Ordinary fills are logged with blend 17; the erase cases pass 0 and the invert cases 25, so
    // a wrapper that picked the wrong operation fails even where the colour matches.
    auto fill = [](std::string const& path, char const* color, char const* blend = "17") {
        return "fill " + path + " color " + color + " blend " + blend + " aa on";
    };
    // The order matters, since the logs are compared line by line: the upper band from left to
    // right, then the lower one.
    std::vector<std::string> const boxes = {"rect 0 0 4 2", "rect 6 0 2 2", "rect 0 2 8 3"};
    auto eachBox = [&](std::function<std::string(std::string const&)> const& paint) {
        std::vector<std::string> lines;
        for (std::string const& box : boxes)
            lines.push_back(paint(box));
        return lines;
    };
    // All fills come before all strokes. If each box were filled and stroked in turn, the fill of
    // a later box could cover part of an earlier outline where they touch.
    auto fillThenStroke = [&](char const* fillColor, char const* strokeColor) {
        std::vector<std::string> lines = eachBox([&](std::string const& b) { return fill(b, fillColor); });
        for (std::string const& line : eachBox([&](std::string const& b) { return Stroke(b, strokeColor, "on"); }))
            lines.push_back(line);
        return lines;
    };

    struct Case {
        char const* name;
        // Takes the port by reference and captures the shapes and tools above by reference as
        // well, so the table must not outlive them.
        std::function<void(CSystemPort&)> draw;
        std::vector<std::string> painted;
    } const cases[] = {
        {"FillRect", [&](CSystemPort& p) { p.FillRect(r); }, {fill("rect 2 3 10 5", "1 0 0 1")}},
        {"FillRect, brush", [&](CSystemPort& p) { p.FillRect(r, yellow); }, {fill("rect 2 3 10 5", "1 1 0 1")}},
        {"StrokeRect", [&](CSystemPort& p) { p.StrokeRect(r); }, {Stroke(strokeRect, "0 0 1 1", "off")}},
        {"StrokeRect, pen", [&](CSystemPort& p) { p.StrokeRect(r, cyan); }, {Stroke(strokeRect, "0 1 1 1", "off")}},
        {"DrawRect", [&](CSystemPort& p) { p.DrawRect(r); },
         {fill("rect 2 3 10 5", "1 0 0 1"), Stroke(strokeRect, "0 0 1 1", "off")}},
        {"DrawRect, brush and pen", [&](CSystemPort& p) { p.DrawRect(r, yellow, cyan); },
         {fill("rect 2 3 10 5", "1 1 0 1"), Stroke(strokeRect, "0 1 1 1", "off")}},
        {"EraseRect keeps the blend mode", [&](CSystemPort& p) { p.EraseRect(r); },
         {fill("rect 2 3 10 5", "0 1 0 1", "0")}},
        {"EraseRect, brush", [&](CSystemPort& p) { p.EraseRect(r, yellow); },
         {fill("rect 2 3 10 5", "1 1 0 1", "0")}},
        {"InvertRect", [&](CSystemPort& p) { p.InvertRect(r); }, {fill("rect 2 3 10 5", "0 0 0 1", "25")}},

        {"FillOval", [&](CSystemPort& p) { p.FillOval(r); }, {fill(ellipse, "1 0 0 1")}},
        {"FillOval, brush", [&](CSystemPort& p) { p.FillOval(r, yellow); }, {fill(ellipse, "1 1 0 1")}},
        {"StrokeOval stays anti-aliased", [&](CSystemPort& p) { p.StrokeOval(r); },
         {Stroke(ellipse, "0 0 1 1", "on")}},
        {"StrokeOval, pen", [&](CSystemPort& p) { p.StrokeOval(r, cyan); }, {Stroke(ellipse, "0 1 1 1", "on")}},
        {"DrawOval", [&](CSystemPort& p) { p.DrawOval(r); },
         {fill(ellipse, "1 0 0 1"), Stroke(ellipse, "0 0 1 1", "on")}},
        {"DrawOval, brush and pen", [&](CSystemPort& p) { p.DrawOval(r, yellow, cyan); },
         {fill(ellipse, "1 1 0 1"), Stroke(ellipse, "0 1 1 1", "on")}},
        {"EraseOval erases the whole rectangle", [&](CSystemPort& p) { p.EraseOval(r); },
         {fill("rect 2 3 10 5", "0 1 0 1", "0")}},
        {"EraseOval, brush", [&](CSystemPort& p) { p.EraseOval(r, yellow); },
         {fill("rect 2 3 10 5", "1 1 0 1", "0")}},
        {"InvertOval", [&](CSystemPort& p) { p.InvertOval(r); }, {fill(ellipse, "0 0 0 1", "25")}},

        {"FillRoundRect", [&](CSystemPort& p) { p.FillRoundRect(rr, 4, 3); }, {fill(round, "1 0 0 1")}},
        {"FillRoundRect, brush", [&](CSystemPort& p) { p.FillRoundRect(rr, 4, 3, yellow); },
         {fill(round, "1 1 0 1")}},
        {"StrokeRoundRect", [&](CSystemPort& p) { p.StrokeRoundRect(rr, 4, 3); }, {Stroke(round, "0 0 1 1", "on")}},
        {"StrokeRoundRect, pen", [&](CSystemPort& p) { p.StrokeRoundRect(rr, 4, 3, cyan); },
         {Stroke(round, "0 1 1 1", "on")}},
        {"DrawRoundRect", [&](CSystemPort& p) { p.DrawRoundRect(rr, 4, 3); },
         {fill(round, "1 0 0 1"), Stroke(round, "0 0 1 1", "on")}},
        {"DrawRoundRect, brush and pen", [&](CSystemPort& p) { p.DrawRoundRect(rr, 4, 3, yellow, cyan); },
         {fill(round, "1 1 0 1"), Stroke(round, "0 1 1 1", "on")}},
        {"EraseRoundRect erases the path", [&](CSystemPort& p) { p.EraseRoundRect(rr, 4, 3); },
         {fill(round, "0 1 0 1", "0")}},
        {"EraseRoundRect, brush", [&](CSystemPort& p) { p.EraseRoundRect(rr, 4, 3, yellow); },
         {fill(round, "1 1 0 1", "0")}},
        {"InvertRoundRect", [&](CSystemPort& p) { p.InvertRoundRect(rr, 4, 3); }, {fill(round, "0 0 0 1", "25")}},

        {"FillRegion, box by box", [&](CSystemPort& p) { p.FillRegion(region); },
         eachBox([&](std::string const& b) { return fill(b, "1 0 0 1"); })},
        {"FillRegion, brush", [&](CSystemPort& p) { p.FillRegion(region, yellow); },
         eachBox([&](std::string const& b) { return fill(b, "1 1 0 1"); })},
        {"StrokeRegion", [&](CSystemPort& p) { p.StrokeRegion(region); },
         eachBox([&](std::string const& b) { return Stroke(b, "0 0 1 1", "on"); })},
        {"StrokeRegion, pen", [&](CSystemPort& p) { p.StrokeRegion(region, cyan); },
         eachBox([&](std::string const& b) { return Stroke(b, "0 1 1 1", "on"); })},
        {"DrawRegion: every box filled, then every box stroked", [&](CSystemPort& p) { p.DrawRegion(region); },
         fillThenStroke("1 0 0 1", "0 0 1 1")},
        {"DrawRegion, brush and pen", [&](CSystemPort& p) { p.DrawRegion(region, yellow, cyan); },
         fillThenStroke("1 1 0 1", "0 1 1 1")},
        {"EraseRegion", [&](CSystemPort& p) { p.EraseRegion(region); },
         eachBox([&](std::string const& b) { return fill(b, "0 1 0 1", "0"); })},
        {"EraseRegion, brush", [&](CSystemPort& p) { p.EraseRegion(region, yellow); },
         eachBox([&](std::string const& b) { return fill(b, "1 1 0 1", "0"); })},
        {"InvertRegion", [&](CSystemPort& p) { p.InvertRegion(region); },
         eachBox([&](std::string const& b) { return fill(b, "0 0 0 1", "25"); })},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas for each case, so that the log holds only its own lines and no tool is left
        // over from the case before.
        WrappedCanvas w(30, 20);
        // The three tools have different colours, so the logged colour shows which of them a
        // wrapper without arguments took.
        w.port.SetBrush(red, false);
        w.port.SetPen(blue, false, 1.0f);
        w.port.SetEraser(green, false);
        c.draw(w.port);
        EXPECT_EQ(w.Painted(), c.painted);
        // Saves and restores of the graphics state have to pair up: no restore too many here, no
        // save left open in the next check.
        EXPECT_EQ(pt::UnbalancedRestores(*w.canvas), 0u);
        EXPECT_EQ(pt::CurrentGraphicsState(*w.canvas).savedStates, 0u) << "the context is left as it was";
    }
}

// The port keeps the tool it drew with, also when there was nothing to draw
// into (an empty clip, no platform context).
TEST_F(CSystemPortShapesTest, ThePortKeepsTheToolItDrewWith)
{
    WrappedCanvas w(10, 10), clipped(10, 10);
    // An empty region, which leaves this port nothing to draw into although it has a context.
    clipped.port.SetClipRegion(CRegion());
    BarePort bare;
    // The clip is large on purpose, so that only the missing context can stop the drawing.
    bare.SetClipRegion(CRegion(CRectL(0, 0, 100, 100)));
    // The casts give the three different port types one common pointer type, which the braced list
    // needs.
    for (CSystemPort* const port : {static_cast<CSystemPort*>(&w.port), static_cast<CSystemPort*>(&clipped.port),
                                    static_cast<CSystemPort*>(&bare)}) {
        CBrush const yellow(CColor(0xFFFF00), kDrawMode_Normal), grey(CColor(0x808080), kDrawMode_Normal);
        CPen const cyan(CColor(0x00FFFF), 2, 2, kDrawMode_Normal);
        port->FillOval(CRectL(0, 0, 5, 5), yellow);
        // Stronger than equality: the port must hold the data of the brush it was given, not a
        // look-alike. FillPixmap differs here, as it leaves the port's own brush in place.
        EXPECT_TRUE(port->GetBrush().SharesDataWith(yellow));
        port->StrokeRect(CRectL(0, 0, 5, 5), cyan);
        EXPECT_TRUE(port->GetPen().SharesDataWith(cyan));
        // The brush given to an erase ends up as the eraser, so the yellow brush set by the fill
        // is not replaced by it.
        port->EraseRegion(CRegion(CRectL(0, 0, 5, 5)), grey);
        EXPECT_TRUE(port->GetEraser().SharesDataWith(grey));
    }
    EXPECT_TRUE(pt::RecordedLog(*clipped.canvas).empty()) << "nothing is applied to an unprepared context";
}

// Drawing coordinates less the origin land on the raster, and the clip moves
// with the origin, so it keeps covering the same pixels.
TEST_F(CSystemPortShapesTest, OriginMovesDrawingAndClipTogether)
{
    WrappedCanvas w(40, 30);
    // Set before the origin, so that the origin change has a clip to carry along: (0, 0, 20, 10)
    // becomes (10, 5, 30, 15).
    w.port.SetClipRegion(CRegion(CRectL(0, 0, 20, 10)));
    w.port.SetOrigin(CPointL(10, 5));
    CRegion clip;
    w.port.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(10, 5, 30, 15));
    w.port.FillRect(CRectL(12, 6, 50, 50));
    // Less the origin, (12, 6, 50, 50) is (2, 1, 40, 45), logged as 38 wide and 44 high. The log
    // shows the rectangle before clipping; the pixels below show the cut.
    EXPECT_EQ(w.Painted(), std::vector<std::string> {"fill rect 2 1 38 44 color 0 0 0 1 blend 17 aa on"});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The fill begins at (2, 1) and the clip, still on the same pixels, ends it before x
            // 20 and y 10.
            bool const inside = x >= 2 && x < 20 && y >= 1 && y < 10;
            EXPECT_EQ(w.canvas.At(x, y), inside ? plat_gfx_test::kBlack : plat_gfx_test::kWhite)
                << "pixel (" << x << ", " << y << ")";
        }
}

// Where strips meet the later one shows: the flag says which strips come
// last. Null brushes leave their pieces out.
TEST_F(CSystemPortShapesTest, FramesFillTheirPiecesInOrder)
{
    CBrush const red(CColor(0xFF0000), kDrawMode_Normal), green(CColor(0x00FF00), kDrawMode_Normal);
    CBrush const blue(CColor(0x0000FF), kDrawMode_Normal), black(CColor(0x000000), kDrawMode_Normal);
    CBrush const white(CColor(0xFFFFFF), kDrawMode_Normal), grey(CColor(0x808080), kDrawMode_Normal);
    // The second rectangle is not a place but four widths: left 1, top 2, right 3, bottom 4. The
    // inside left free is (1, 2, 7, 4), since 10 - 3 = 7 and 8 - 4 = 4. Four different widths
    // reveal any mix-up of the sides.
    CRectL const outer(0, 0, 10, 8), widths(1, 2, 3, 4);
    auto fill = [](char const* rect, char const* color) {
        return std::string("fill rect ") + rect + " color " + color + " blend 17 aa on";
    };
    // The expected order of the lines matters as much as their content, because a strip painted
    // later hides the corner of an earlier one. In the four-strip cases the brushes are given as
    // left, top, right, bottom, and each strip runs the full length of its side.
    struct Case {
        char const* name;
        std::function<void(CSystemPort&)> draw;
        std::vector<std::string> painted;
    } const cases[] = {
        {"one brush: the region between", [&](CSystemPort& p) { p.Frame(outer, widths, red, true); },
         {fill("0 0 10 2", "1 0 0 1"), fill("0 2 1 2", "1 0 0 1"), fill("7 2 3 2", "1 0 0 1"),
          fill("0 4 10 4", "1 0 0 1")}},
        {"four strips, top and left first",
         [&](CSystemPort& p) { p.Frame(outer, widths, &red, &green, &blue, &black, false); },
         {fill("0 0 10 2", "0 1 0 1"), fill("0 0 1 8", "1 0 0 1"), fill("0 4 10 4", "0 0 0 1"),
          fill("7 0 3 8", "0 0 1 1")}},
        {"four strips, bottom and right first",
         [&](CSystemPort& p) { p.Frame(outer, widths, &red, &green, &blue, &black, true); },
         {fill("0 4 10 4", "0 0 0 1"), fill("7 0 3 8", "0 0 1 1"), fill("0 0 10 2", "0 1 0 1"),
          fill("0 0 1 8", "1 0 0 1")}},
        {"a strip without a brush", [&](CSystemPort& p) { p.Frame(outer, widths, nullptr, &green, nullptr, nullptr, false); },
         {fill("0 0 10 2", "0 1 0 1")}},
        {"sides and corners",
         [&](CSystemPort& p) {
             // The eight brushes go clockwise from the left side: left, top left, top, top right,
             // right, bottom right, bottom, bottom left. Sides stop at the corners here, so the
             // top is 1 0 6 2 rather than 0 0 10 2, and no piece overlaps another.
             p.Frame(outer, widths, &red, &green, &blue, &black, &white, &grey, &red, &green);
         },
         {fill("0 2 1 2", "1 0 0 1"), fill("0 0 1 2", "0 1 0 1"), fill("1 0 6 2", "0 0 1 1"),
          fill("7 0 3 2", "0 0 0 1"), fill("7 2 3 2", "1 1 1 1"), fill("7 4 3 4", "0.501961 0.501961 0.501961 1"),
          fill("1 4 6 4", "1 0 0 1"), fill("0 4 1 4", "0 1 0 1")}},
        {"corners only",
         [&](CSystemPort& p) {
             // Null for the four sides leaves just the corners, still in clockwise order.
             p.Frame(outer, widths, nullptr, &green, nullptr, &black, nullptr, &grey, nullptr, &green);
         },
         {fill("0 0 1 2", "0 1 0 1"), fill("7 0 3 2", "0 0 0 1"), fill("7 4 3 4", "0.501961 0.501961 0.501961 1"),
          fill("0 4 1 4", "0 1 0 1")}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        WrappedCanvas w(12, 10);
        c.draw(w.port);
        EXPECT_EQ(w.Painted(), c.painted);
    }
}

// An empty clip means nothing at all is drawn or changed, wherever the
// origin lies; so does a port without a platform context.
TEST_F(CSystemPortShapesTest, NothingForAnEmptyClipOrWithoutAContext)
{
    // One call from each family, all taking the base port, so the same list can run on ports with
    // an empty clip and on ports without a context.
    std::function<void(CSystemPort&)> const primitives[] = {
        [](CSystemPort& p) { p.DrawLine(0, 0, 5, 5); },
        [](CSystemPort& p) { p.DrawRect(CRectL(0, 0, 5, 5)); },
        [](CSystemPort& p) { p.EraseOval(CRectL(0, 0, 5, 5)); },
        [](CSystemPort& p) { p.DrawRoundRect(CRectL(0, 0, 9, 9), 2, 2); },
        [](CSystemPort& p) { p.FillRegion(CRegion(CRectL(0, 0, 5, 5))); },
        [](CSystemPort& p) { p.Frame(CRectL(0, 0, 9, 9), CRectL(1, 1, 1, 1), p.GetBrush(), false); },
    };
    // The far origin shifts the empty clip by a large amount in both directions; an empty clip
    // must stay empty wherever it is moved.
    for (CPointL const origin : {CPointL(0, 0), CPointL(-65534, -65534)}) {
        SCOPED_TRACE(testing::PrintToString(origin));
        WrappedCanvas w(10, 10);
        // The clip comes before the origin, so that SetOrigin has to move it.
        w.port.SetClipRegion(CRegion());
        w.port.SetOrigin(origin);
        for (auto const& draw : primitives)
            draw(w.port);
        EXPECT_TRUE(pt::RecordedLog(*w.canvas).empty()) << testing::PrintToString(pt::RecordedLog(*w.canvas));
        // The canvas starts with all bytes 0xFF, so this shows that no pixel was touched, in
        // addition to the empty log.
        EXPECT_EQ(w.canvas.bytes, std::vector<std::uint8_t>(w.canvas.bytes.size(), 0xFF));
    }
    BarePort bare;
    // With a roomy clip the missing context is the only reason left to draw nothing.
    bare.SetClipRegion(CRegion(CRectL(0, 0, 100, 100)));
    for (auto const& draw : primitives)
        draw(bare);
    // Stands after the loop because its canvases must be gone before the count of live objects can
    // be back at its default.
    EXPECT_EQ(pt::LiveGraphicsObjects(), pt::LiveGraphics {});
    // A wrapper around no context at all; the calls only have to return.
    CWrapperPort none(nullptr, nullptr);
    none.SetClipRegion(CRegion(CRectL(0, 0, 100, 100)));
    for (auto const& draw : primitives)
        draw(none);
}

// -- Pixels against pixman

// A small generator of its own, so the cases are the same everywhere.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : mState(seed) {}
    // Both ends can come out. The caller must keep low at or below high and the span within an
    // int. For -8 to 8 the remainder by 17 is 0 to 16, which added to -8 gives the range.
    int Next(int low, int high) // low ... high
    {
        // Unsigned arithmetic wraps at 32 bits by definition, so the overflow of the product is
        // intended.
        mState = mState * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after a few steps, so the low eight are
        // dropped before taking the remainder.
        return low + static_cast<int>((mState >> 8) % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    std::uint32_t mState;
};

// A rectangle near a raster of the size, at most `reach` of it across.
CRectL RandomRect(Lcg& random, int width, int height, double reach)
{
    // On a raster 48 wide, left lies between -10 and 44, so rectangles can start outside the
    // raster or run out of it. With a reach of 0.8 the width is 0 to 38; a width or height of 0
    // makes an empty rectangle, which the fills have to cope with.
    int const left = random.Next(-10, width - 4), top = random.Next(-10, height - 4);
    return CRectL(left, top, left + random.Next(0, static_cast<int>(width * reach)),
                  top + random.Next(0, static_cast<int>(height * reach)));
}

// The union of the rectangles, moved from drawing to raster coordinates by subtracting the shift.
// The caller owns the result and has to release it with pixman_region32_fini.
pixman_region32_t PixmanRegion(std::vector<CRectL> const& rects, CPointL const& shift)
{
    pixman_region32_t region;
    pixman_region32_init(&region);
    for (CRectL const& r : rects) {
        // Empty rectangles cover no pixel, so they are left out of the union rather than handed to
        // pixman.
        if (r.IsEmpty())
            continue;
        pixman_region32_t one;
        pixman_region32_init_rect(&one, r.left - shift.x, r.top - shift.y, static_cast<unsigned>(r.Width()),
                                  static_cast<unsigned>(r.Height()));
        // The region is both operand and result, which pixman allows. The single rectangle is
        // released in each turn, as the union keeps its own boxes.
        pixman_region32_union(&region, &region, &one);
        pixman_region32_fini(&one);
    }
    return region;
}

// Text for the failure trace, so that a failing round can be rebuilt as a case of its own.
std::string Describe(std::vector<CRectL> const& rects)
{
    std::string text;
    for (CRectL const& r : rects)
        text += testing::PrintToString(r) + " ";
    return text;
}

// Rectangles and regions filled through a port with an origin and a clip
// cover exactly the pixels pixman fills for the same boxes, moved by the
// origin and cut by the clip and the raster.
TEST_F(CSystemPortShapesTest, FillsCoverThePixelsPixmanFills)
{
    int const width = 48, height = 36;
    Lcg random(20240611);
    // Adds up what pixman filled over all rounds, so the test cannot pass merely because the
    // random shapes missed the raster.
    long pixelsFilled = 0;
    for (int round = 0; round < 60; ++round) {
        CPointL const origin(random.Next(-8, 8), random.Next(-8, 8));
        // The first rectangle can be up to 57 by 43, larger than the raster; the second at most 24
        // by 18. Their union is often not a single box, which tests the fill against a clip of
        // several parts.
        std::vector<CRectL> clipRects {RandomRect(random, width, height, 1.2), RandomRect(random, width, height, 0.5)};
        std::vector<CRectL> shape {RandomRect(random, width, height, 0.8)};
        // Even rounds fill one rectangle, odd rounds a region, 30 rounds of each.
        bool const asRegion = round % 2 == 1;
        if (asRegion) {
            // The count is drawn once, before the first turn, so a region is made of one to four
            // rectangles, which may overlap.
            for (int i = random.Next(0, 3); i > 0; --i)
                shape.push_back(RandomRect(random, width, height, 0.5));
        }
        CColor const color(static_cast<unsigned>(random.Next(0, 0xFFFFFF)));
        SCOPED_TRACE("round " + std::to_string(round) + ": origin " + testing::PrintToString(origin) + " clip "
                     + Describe(clipRects) + "shape " + Describe(shape));

        WrappedCanvas w(width, height);
        // The origin is set first, so the clip is given in the moved coordinates, as PixmanRegion
        // assumes when it subtracts the same origin. In the other order the port would shift the
        // clip a second time.
        w.port.SetOrigin(origin);
        CRegion clip;
        for (CRectL const& r : clipRects)
            CRegion::UnionF(clip, CRegion(r), clip);
        w.port.SetClipRegion(clip);
        CBrush const brush(color, kDrawMode_Normal);
        if (asRegion) {
            CRegion region;
            for (CRectL const& r : shape)
                CRegion::UnionF(region, CRegion(r), region);
            w.port.FillRegion(region, brush);
        } else {
            w.port.FillRect(shape[0], brush);
        }

        // The oracle: white, then pixman's fill of (shape ∩ clip ∩ raster).
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(width * height), 0xFFFFFFFF);
        // The image works directly on the vector's memory with a row length of width * 4 bytes, so
        // the vector must neither be resized nor freed while the image exists.
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, expected.data(), width * 4);
        pixman_region32_t filled = PixmanRegion(shape, origin);
        pixman_region32_t clipped = PixmanRegion(clipRects, origin);
        pixman_region32_t raster;
        pixman_region32_init_rect(&raster, 0, 0, width, height);
        // The port's clip, then the raster: pixman gets boxes already cut, so the expected pixels
        // do not depend on any clipping in the image.
        pixman_region32_intersect(&filled, &filled, &clipped);
        pixman_region32_intersect(&filled, &filled, &raster);
        int count = 0;
        // The boxes belong to the region, so they may be used only until it is released below.
        pixman_box32_t const* boxes = pixman_region32_rectangles(&filled, &count);
        RGBColor const os = color.GetOSColor();
        // Channels have 16 bits here, so 0xFFFF is full opacity.
        pixman_color_t const fillColor {os.red, os.green, os.blue, 0xFFFF};
        // The source operator replaces the white instead of mixing with it.
        pixman_image_fill_boxes(PIXMAN_OP_SRC, image, &fillColor, count, boxes);
        // The boxes of a region do not overlap, so the sum of their areas is the number of pixels
        // filled.
        for (int i = 0; i < count; ++i)
            pixelsFilled += long(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
        pixman_region32_fini(&filled);
        pixman_region32_fini(&clipped);
        pixman_region32_fini(&raster);
        // Releases the image alone; the pixels stay readable in the vector for the comparison.
        pixman_image_unref(image);

        // The canvas's own bytes: A, R, G, B in memory order.
        int wrong = 0;
        // Both loops stop at three differing pixels, enough to locate a fault without flooding the
        // log.
        for (int y = 0; y < height && wrong < 3; ++y)
            for (int x = 0; x < width && wrong < 3; ++x) {
                // Rows are stepped by the canvas's own row length, which need not be 4 * width.
                std::uint8_t const* p = &w.canvas.bytes[static_cast<std::size_t>(y) * w.canvas.bytesPerRow + 4 * x];
                // Puts alpha in the highest byte, as pixman's a8r8g8b8 has it within a 32-bit
                // word: the bytes FF 12 34 56 become 0xFF123456. Built by shifts, the value does
                // not depend on the byte order of the machine.
                std::uint32_t const got = std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
                std::uint32_t const want = expected[static_cast<std::size_t>(y * width + x)];
                if (got != want) {
                    ++wrong;
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << ", pixman " << want;
                }
            }
    }
    EXPECT_GT(pixelsFilled, 2000) << "the cases fill something";
}

} // namespace
} // namespace Dravon
