/*
 * Draws a grid of small test squares into one offscreen image, each with a different pen, brush or
 * eraser, and checks the resulting pixels. A table pairs each drawing routine with the pixels it
 * should leave. The loop moves the port's origin and clip to one square, snapshots the whole
 * image, runs the routine, then checks the listed pixels and compares everything outside the
 * square with the snapshot. The image is shared by the squares and filled with opaque white first,
 * so later squares are drawn beside the finished ones.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CBrush.h"
#include "graphics/CImage.h"
#include "graphics/CPen.h"
#include "graphics/CTemporaryClipContext.h"
#include "pixels/CDisplayPixmap.h"
#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/Context.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace gfx = plat::gfx;
namespace pt = plat::testing;

using PenBrushEndToEndTest = plat_gfx_test::GraphicsTest;

// The shapes and probes in the table use literal coordinates for a side of 60, so a different side
// needs them reworked. The column count only reflows the grid.
constexpr int kSide = 60;
constexpr int kColumns = 4;

// A pixel of a square (x, y from its top left) and its colour as
// premultiplied ARGB; 0 is a pixel left clear.
struct Probe {
    int x, y;
    // Alpha is the top byte: 0xFFFF0000 is opaque red and 0xFFFFFFFF the untouched white ground.
    std::uint32_t pixel;
};

// One swatch: what it applies and draws inside its own square (the port's
// clip and drawing space are the square's), and pixels that show the tool
// worked.
struct Swatch {
    // Serves both as the failure trace and as the square's line in the legend.
    char const* name;
    // The port receives the tool and the context does the drawing.
    std::function<void(CImage&, gfx::Context&)> draw;
    std::vector<Probe> probes;
};

gfx::Rect Box(double x, double y, double width, double height) { return {{x, y}, width, height}; }

// A red stripe across the square, under the tools that blend.
void Stripe(gfx::Context& context)
{
    context.SetRGBFillColor(1, 0, 0, 1);
    // Covers rows 24 to 35, so a probe at y 30 lies on the stripe and one at y 10 on the white
    // ground.
    context.FillRect(Box(0, 24, kSide, 12));
}

// Each kind of pen and brush applied through an offscreen image's port and a
// shape drawn with it, in a square of its own; the squares' pixels show the
// colours, dashes and widths, and the picture and its legend are written as
// pen-brush-end-to-end.png and .txt in the test's build folder for a person
// to see.
TEST_F(PenBrushEndToEndTest, EveryKindThroughAnImagePort)
{
    Swatch const swatches[] = {
        {"pen: red, 1 x 1, copy; a line across at y 30 (0.5 wide: the one row above it, aliased)",
         [](CImage& port, gfx::Context& c) {
             port.SetPen(CPen(CColor(0xFF0000), 1, 1, kDrawMode_Normal), true, 1.0f);
             c.SetShouldAntialias(false);
             c.MoveToPoint(5, 30);
             c.AddLineToPoint(55, 30);
             c.StrokePath();
         },
         {{30, 29, 0xFFFF0000}, {30, 28, 0xFFFFFFFF}, {30, 30, 0xFFFFFFFF}}},
        {"pen: blue, 12 x -1 (12 x 12), copy; a line 6 wide",
         [](CImage& port, gfx::Context& c) {
             // The stroke is half the pen's size: 12 gives 6, spanning y 27 to 33, so rows 27 and
             // 32 are its edges and rows 26 and 33 stay white.
             port.SetPen(CPen(CColor(0x0000FF), 12, -1, kDrawMode_Normal), true, 1.0f);
             c.SetShouldAntialias(false);
             c.MoveToPoint(5, 30);
             c.AddLineToPoint(55, 30);
             c.StrokePath();
         },
         {{30, 27, 0xFF0000FF}, {30, 32, 0xFF0000FF}, {30, 26, 0xFFFFFFFF}, {30, 33, 0xFFFFFFFF}}},
        {"pen: green, 8 x 8, dashed 8 on 8 off; a dashed line 4 wide, green then a gap",
         [](CImage& port, gfx::Context& c) {
             port.SetPen(CPen(CTexture(0, 0, 0.0, {8, 8}), 0x00A000, 0xFFFFFF, 8, 8, kDrawMode_Normal), true, 1.0f);
             c.SetShouldAntialias(false);
             // Starting at x 0 puts the first dash on x 0 to 7 and the first gap on 8 to 15, which
             // the probes at 4 and 12 rely on.
             c.MoveToPoint(0, 30);
             c.AddLineToPoint(60, 30);
             c.StrokePath();
         },
         {{4, 30, 0xFF00A000}, {12, 30, 0xFFFFFFFF}}},
        {"pen: theme stroke brush 19 (keyboardFocusIndicatorColor 3B99FC), 6 x 6; a square outline 3 wide",
         [](CImage& port, gfx::Context& c) {
             port.SetPen(CPen(kDrawTheme_OSTheme, 19, 0, 6, 6, kDrawMode_Normal), true, 1.0f);
             c.SetShouldAntialias(false);
             c.StrokeRect(Box(10, 10, 40, 40));
         },
         {{10, 30, 0xFF3B99FC}, {30, 30, 0xFFFFFFFF}}},
        {"pen: black, 8 x 8, exclusive or; a line 4 wide over a red stripe clears it (opaque over opaque)",
         [](CImage& port, gfx::Context& c) {
             // The stripe comes before the pen so that it is painted by plain copy. Exclusive or
             // keeps each side only where the other is transparent, so opaque over opaque gives 0,
             // on the white ground at y 10 as well as on the red.
             Stripe(c);
             port.SetPen(CPen(CColor(0), 8, 8, kDrawMode_Invert), true, 1.0f);
             c.SetShouldAntialias(false);
             c.MoveToPoint(30, 0);
             c.AddLineToPoint(30, 60);
             c.StrokePath();
         },
         {{30, 30, 0x00000000}, {20, 30, 0xFFFF0000}, {30, 10, 0}}},
        {"brush: orange FF8000, copy; a filled square",
         [](CImage& port, gfx::Context& c) {
             port.SetBrush(CBrush(CColor(0xFF8000), kDrawMode_Normal), true);
             c.FillRect(Box(10, 10, 40, 40));
         },
         {{30, 30, 0xFFFF8000}, {5, 30, 0xFFFFFFFF}}},
        {"brush: black, exclusive or; a square over a red stripe clears the stripe",
         [](CImage& port, gfx::Context& c) {
             // Must precede the brush, because the stripe sets its own fill colour and would
             // replace the brush's.
             Stripe(c);
             port.SetBrush(CBrush(CColor(0), kDrawMode_Invert), true);
             c.FillRect(Box(10, 10, 40, 40));
         },
         {{30, 30, 0x00000000}}},
        {"brush: theme brush 55 (selectedMenuItemColor 2D68D8); an oval",
         [](CImage& port, gfx::Context& c) {
             // The theme brushes here differ in which argument carries the number: 55 as a brush,
             // 3 as a background kind further down, 7 as a text colour for the eraser.
             port.SetBrush(CBrush(kDrawTheme_OSTheme, 55, 0, 0, 0, kDrawMode_Normal), true);
             c.FillEllipseInRect(Box(5, 10, 50, 40));
         },
         {{30, 30, 0xFF2D68D8}}},
        {"brush: theme background kind 3 (windowFrameColor AAAAAA) over the draw bounds, cut to the square",
         [](CImage& port, gfx::Context&) {
             // No shape follows: setting this brush is itself expected to paint, so the corner
             // pixel must already be grey.
             port.SetBrush(CBrush(kDrawTheme_OSTheme, 0, 0, 3, 1, kDrawMode_Normal), true);
         },
         {{2, 2, 0xFFAAAAAA}}},
        {"eraser: theme text colour 7 (windowFrameTextColor 262626); an erased square",
         [](CImage& port, gfx::Context& c) {
             port.SetEraser(CBrush(kDrawTheme_OSTheme, 0, 7, 0, 0, kDrawMode_Normal), true);
             c.FillRect(Box(10, 10, 40, 40));
         },
         {{30, 30, 0xFF262626}}},
        {"brush with pen: yellow fill, the purple 8 x 8 pen's colour and width 4; a filled and outlined square",
         [](CImage& port, gfx::Context& c) {
             CPen const purple(CColor(0x800080), 8, 8, kDrawMode_Normal);
             port.SetPen(purple, true, 1.0f);
             port.SetBrushWithPen(CBrush(CColor(0xFFFF00), kDrawMode_Normal), purple, true);
             c.SetShouldAntialias(false);
             // The fill goes first because the outline, 4 wide and centred on the edge, overlaps
             // it: pixel 12 is covered by both and must end up purple.
             c.FillRect(Box(12, 12, 36, 36));
             c.StrokeRect(Box(12, 12, 36, 36));
         },
         {{12, 30, 0xFF800080}, {30, 30, 0xFFFFFF00}}},
    };
    int const count = static_cast<int>(std::size(swatches));
    // Rounds up so that a partly filled last row gets its space: 11 swatches give (11 + 3) / 4 = 3
    // rows, an image of 240 by 180.
    int const rows = (count + kColumns - 1) / kColumns;
    CImage image(kImageFormatRGB, 32, kColumns * kSide, rows * kSide);
    CRectL bounds;
    image.GetBounds(bounds);
    image.SetClipRegion(CRegion(bounds));
    {
        CTemporaryClipContext scope(image);
        image.SetEraser(CBrush(CColor(0xFFFFFF), kDrawMode_Normal), true);
        scope.GetContext()->FillRect(Box(0, 0, bounds.Width(), bounds.Height()));
    }

    std::ofstream legend(plat_gfx_test::OutputPath("pen-brush-end-to-end.txt"));
    for (int i = 0; i < count; ++i) {
        Swatch const& s = swatches[i];
        SCOPED_TRACE(s.name);
        int const left = i % kColumns * kSide;
        int const top = i / kColumns * kSide;
        legend << "square " << i + 1 << " at (" << left << ", " << top << "): " << s.name << "\n";
        // The square is the port's whole drawing space and clip.
        image.SetOrigin(CPointL(-left, -top));
        // The same rectangle serves each square because it is relative to the origin set just
        // above.
        image.SetClipRegion(CRegion(CRectL(0, 0, kSide, kSide)));
        // Taken afresh for each swatch, so the comparison also shows that the squares drawn
        // earlier are left intact.
        std::vector<unsigned char> const before(
            image.GetPixmap()->Base(),
            image.GetPixmap()->Base() + static_cast<std::ptrdiff_t>(rows * kSide) * image.GetPixmap()->GetRowBytes());
        {
            CTemporaryClipContext scope(image);
            s.draw(image, *scope.GetContext());
        }
        // Probes are local to the square but pixels are read in image coordinates: for i = 6 the
        // square starts at (120, 60), so probe (30, 30) reads (150, 90).
        for (Probe const& probe : s.probes)
            EXPECT_EQ(pt::PixelAt(*image.GetOSPort()->GraphicsPort(), left + probe.x, top + probe.y), probe.pixel)
                << "(" << probe.x << ", " << probe.y << ")";
        // Nothing strays out of the square.
        CDisplayPixmap const& pixmap = *image.GetPixmap();
        for (int y = 0; y < rows * kSide; ++y) {
            unsigned char const* const row = pixmap.Base() + static_cast<std::ptrdiff_t>(y) * pixmap.GetRowBytes();
            unsigned char const* const was = before.data() + static_cast<std::ptrdiff_t>(y) * pixmap.GetRowBytes();
            bool const inside = y >= top && y < top + kSide;
            // Bytes to compare from the row's start, at 4 per pixel: up to the square's left edge
            // in its own rows, otherwise the full 960. Row padding beyond that is not compared.
            int const cut = inside ? 4 * left : 4 * kColumns * kSide;
            EXPECT_TRUE(std::equal(row, row + cut, was)) << "row " << y;
            // The part right of the square; it is empty in the last column, where left + kSide is
            // the image's width.
            if (inside)
                EXPECT_TRUE(std::equal(row + 4 * (left + kSide), row + 4 * kColumns * kSide,
                                       was + 4 * (left + kSide)))
                    << "row " << y;
        }
    }
    // The checks above do not stop the test when they fail, so the picture is still written for
    // looking into a mismatch.
    EXPECT_TRUE(
        pt::WritePNG(*image.GetOSPort()->GraphicsPort(), plat_gfx_test::OutputPath("pen-brush-end-to-end.png")));
}

} // namespace
} // namespace Dravon
