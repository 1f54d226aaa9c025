/*
 * Checks which pixels a paint reaches and what colour they end up with, across aliased and
 * antialiased edges, blend modes, rectangle and mask clips, and alpha. Tests paint on small
 * canvases that start white, then read them back either as rows of text, where # marks the colour
 * asked for, or as single ARGB words. Results that depend on rounding go through Near, the others
 * must match exactly. Reading counts rows from the top, whereas a plain Canvas draws with y up, so
 * tests that name rows often use FlippedCanvas.
 */
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/Image.h"

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using namespace plat_gfx_test;

namespace {

using ContextPaintTest = GraphicsTest;

// Pixels compared channel by channel within one step of rounding.
testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected)
{
    // Takes the four bytes from blue up to alpha. They are compared as signed integers so that a
    // difference may be negative: 0x7F against 0x80 passes, 0x7E against 0x80 does not.
    for (int shift = 0; shift < 32; shift += 8) {
        int const a = actual >> shift & 0xFF, e = expected >> shift & 0xFF;
        if (std::abs(a - e) > 1)
            return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return testing::AssertionSuccess();
}

// A canvas whose user space runs y down from its first row, as the system's
// views and image ports draw.
struct FlippedCanvas : Canvas {
    FlippedCanvas(int width, int height) : Canvas(width, height)
    {
        // The translate has to come first. Together the two calls send y to height - y, so y = 0
        // lands on the top edge; in the other order y would become -(y + height), which is off the
        // raster.
        context->TranslateCTM(0, height);
        context->ScaleCTM(1, -1);
    }
};

TEST_F(ContextPaintTest, AliasedShapesCoverThePixelsTheRuleNames)
{
    // The coordinates a port hands the context for its lines and frames: a
    // line from (0, 5) to (4, 5) is stroked a row lower and a pixel longer,
    // half a unit wide; a frame of (1, 1, 6, 5) is stroked at (1, 2, 4, 3).
    struct Row {
        // The pictures fix how edges on a pixel boundary fall: a thin vertical line takes the
        // column to its right, a thin horizontal one the row above it. The frame shows both, its
        // sides at x = 1 and 5 filling columns 1 and 5, its top and bottom at y = 2 and 5 filling
        // rows 1 and 4.
        char const* name;
        void (*draw)(gfx::Context&);
        std::vector<std::string> pixels;
    } const rows[] = {
        { "filled rectangle", [](gfx::Context& c) { c.FillRect({ { 1, 1 }, 3, 2 }); },
          { "......", ".###..", ".###..", "......", "......", "......" } },
        { "horizontal line",
          [](gfx::Context& c) {
              // The pen covers y from 5.75 to 6.25 and so holds no pixel centre, yet row 5 must be
              // painted, from x = 0 up to but not including 5.
              c.SetLineWidth(0.5);
              c.MoveToPoint(0, 6);
              c.AddLineToPoint(5, 6);
              c.StrokePath();
          },
          { "......", "......", "......", "......", "......", "#####." } },
        { "vertical line",
          [](gfx::Context& c) {
              // This pen covers x from 1.75 to 2.25, and the whole of column 2 is painted for it,
              // not column 1.
              c.SetLineWidth(0.5);
              c.MoveToPoint(2, 0);
              c.AddLineToPoint(2, 4);
              c.StrokePath();
          },
          { "..#...", "..#...", "..#...", "..#...", "......", "......" } },
        { "frame", [](gfx::Context& c) { c.SetLineWidth(0.5); c.StrokeRect({ { 1, 2 }, 4, 3 }); },
          { "......", ".#####", ".#...#", ".#...#", ".#####", "......" } },
        { "line on a half pixel", [](gfx::Context& c) { c.MoveToPoint(3.5, 1); c.AddLineToPoint(3.5, 3); c.StrokePath(); },
          { "......", "...#..", "...#..", "......", "......", "......" } },
        { "zero width", [](gfx::Context& c) { c.SetLineWidth(0); c.MoveToPoint(0, 1); c.AddLineToPoint(2, 1); c.StrokePath(); },
          { "##....", "......", "......", "......", "......", "......" } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // A new canvas for each row keeps one shape's pixels and line width from reaching the
        // next.
        FlippedCanvas canvas(6, 6);
        canvas->SetShouldAntialias(false);
        row.draw(*canvas);
        EXPECT_EQ(canvas.Rows(kBlack), row.pixels);
    }
}

TEST_F(ContextPaintTest, AntialiasedEdgesCoverByArea)
{
    FlippedCanvas canvas(4, 2);
    canvas->SetRGBFillColor(1, 0, 0, 1);
    canvas->FillRect({ { 0, 0 }, 2, 1 });       // whole pixels: exact
    // Spans x from 2.5 to 3.5, so red covers half of columns 2 and 3 and the white below keeps
    // green and blue near 128.
    canvas->FillRect({ { 2.5, 1 }, 1, 1 });     // half of two pixels each
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(1, 0), kRed);
    EXPECT_EQ(canvas.At(2, 0), kWhite);
    EXPECT_TRUE(Near(canvas.At(2, 1), 0xFFFF8080));
    EXPECT_TRUE(Near(canvas.At(3, 1), 0xFFFF8080));
    // Aliased, the same half-pixel rectangle takes the pixel whose corner it
    // holds.
    canvas->SetShouldAntialias(false);
    canvas->SetRGBFillColor(0, 0, 1, 1);
    // Row 0 is still white here beyond column 1. The corner at x = 3 lies between 2.5 and 3.5 and
    // the one at x = 2 does not, so column 3 turns fully blue and column 2 stays white.
    canvas->FillRect({ { 2.5, 0 }, 1, 1 });
    EXPECT_EQ(canvas.At(2, 0), kWhite);
    EXPECT_EQ(canvas.At(3, 0), kBlue);
}

TEST_F(ContextPaintTest, BlendModesByThePlatformsNumbers)
{
    // Half-transparent red over opaque white.
    struct Row {
        // A plain integer, so that a mode can also be given by its bare number.
        int mode;
        std::uint32_t pixel;
    } const rows[] = {
        { gfx::kBlendModeNormal, 0xFFFF8080 }, // source over
        { gfx::kBlendModeCopy, 0x80800000 },   // the source replaces the pixel
        { gfx::kBlendModeXOR, 0x80808080 },    // each where the other is not
        { 5, 0xFFFF8080 },                     // a mode the stand-in draws as normal
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.mode);
        Canvas canvas(3, 1);
        canvas->SetBlendMode(row.mode);
        canvas->SetRGBFillColor(1, 0, 0, 0.5);
        canvas->FillRect({ { 1, 0 }, 1, 1 });
        // The state reports the number it was given, even for mode 5, which paints like normal.
        EXPECT_EQ(pt::CurrentGraphicsState(*canvas).blendMode, row.mode);
        EXPECT_TRUE(Near(canvas.At(1, 0), row.pixel));
        // The neighbours matter most for copy: if it were not bounded by the shape, it would clear
        // them to transparent.
        EXPECT_EQ(canvas.At(0, 0), kWhite) << "painted outside the shape";
        EXPECT_EQ(canvas.At(2, 0), kWhite) << "painted outside the shape";
    }
}

TEST_F(ContextPaintTest, CopyOfAnAntialiasedEdgeBlendsByCoverage)
{
    Canvas canvas(2, 1);
    canvas->SetBlendMode(gfx::kBlendModeCopy);
    canvas->SetRGBFillColor(0, 0, 0, 1);
    // Each pixel is half covered, so it keeps half of the white and takes half of the black: alpha
    // stays 255 and the colour is about 128. Without the destination's share the pixel would be
    // 0x80000000.
    canvas->FillRect({ { 0.5, 0 }, 1, 1 });
    EXPECT_TRUE(Near(canvas.At(0, 0), 0xFF808080));
    EXPECT_TRUE(Near(canvas.At(1, 0), 0xFF808080));
}

TEST_F(ContextPaintTest, ClipGivenAfterATranslateLimitsPainting)
{
    FlippedCanvas canvas(6, 4);
    canvas->TranslateCTM(2, 1);
    canvas->ClipToRect({ { 0, 0 }, 3, 2 });
    // Moving the origin back must not move the clip, which was fixed when given: columns 2 to 4
    // and rows 1 to 2, although the fill covers the whole canvas.
    canvas->TranslateCTM(-2, -1);
    canvas->FillRect({ { 0, 0 }, 6, 4 });
    EXPECT_EQ(canvas.Rows(kBlack), (std::vector<std::string> { "......", "..###.", "..###.", "......" }));
}

// A grey mask one row high.
TestImage GreyRow(std::vector<std::uint8_t> samples)
{
    // Read before the vector is moved from, since its size cannot be relied on afterwards.
    std::size_t const width = samples.size();
    return TestImage(std::move(samples), width, 1, 8, gfx::kImageAlphaNone, true);
}

TEST_F(ContextPaintTest, MaskClipPaintsWhereTheMaskIsWhite)
{
    // Four samples over a rectangle of 4 by 2 give each sample one column, two rows high. The 128
    // lets about half of the blue through, leaving 255 x (1 - 128 / 255) = 127 in red and green.
    TestImage mask = GreyRow({ 255, 0, 128, 255 });
    for (int mode : { gfx::kBlendModeNormal, gfx::kBlendModeCopy }) {
        SCOPED_TRACE(mode);
        Canvas canvas(5, 2);
        // Recording has to begin before the clip is set, because the clip is expected as the first
        // entry.
        pt::StartRecording(*canvas);
        canvas->ClipToMask({ { 0, 0 }, 4, 2 }, mask.image.Get());
        canvas->SetBlendMode(mode);
        canvas->SetRGBFillColor(0, 0, 1, 1);
        // One column wider than the mask's rectangle, so column 4 shows that the mask also limits
        // painting to its own area.
        canvas->FillRect({ { 0, 0 }, 5, 2 });
        for (int y = 0; y < 2; ++y) {
            EXPECT_EQ(canvas.At(0, y), kBlue);
            EXPECT_EQ(canvas.At(1, y), kWhite);
            EXPECT_TRUE(Near(canvas.At(2, y), 0xFF7F7FFF));
            EXPECT_EQ(canvas.At(3, y), kBlue);
            EXPECT_EQ(canvas.At(4, y), kWhite) << "outside the mask's rectangle";
        }
        EXPECT_EQ(pt::RecordedLog(*canvas)[0], "clip mask 0 0 4 2");
        EXPECT_TRUE(pt::CurrentGraphicsState(*canvas).clipMask);
    }
}

TEST_F(ContextPaintTest, MaskClipsIntersectAndOnlyGreyImagesServe)
{
    TestImage left = GreyRow({ 255, 255, 0, 0 });
    TestImage middle = GreyRow({ 0, 255, 255, 0 });
    Canvas canvas(4, 1);
    // The two masks multiply: 255, 255, 0, 0 with 0, 255, 255, 0 leaves only the second column.
    canvas->ClipToMask({ { 0, 0 }, 4, 1 }, left.image.Get());
    canvas->ClipToMask({ { 0, 0 }, 4, 1 }, middle.image.Get());
    // An RGB image is no mask: refused, the clip stays.
    TestImage colour(std::vector<std::uint8_t>(12, 0), 4, 1, 24, gfx::kImageAlphaNone);
    // The samples are all 0, so if this image did serve as a mask, the fill below would paint
    // nothing and the second column would be missing.
    canvas->ClipToMask({ { 0, 0 }, 4, 1 }, colour.image.Get());
    canvas->FillRect({ { 0, 0 }, 4, 1 });
    EXPECT_EQ(canvas.Rows(kBlack), (std::vector<std::string> { ".#.." }));
}

TEST_F(ContextPaintTest, StrokeUnderAMaskFollowsThePen)
{
    // One white sample stretched over the canvas lets everything through, so the stroke must look
    // as it would without a mask: a pen one unit wide around y = 2 fills row 1, columns 1 to 4.
    TestImage mask = GreyRow({ 255 });
    FlippedCanvas canvas(6, 3);
    canvas->ClipToMask({ { 0, 0 }, 6, 3 }, mask.image.Get());
    canvas->SetShouldAntialias(false);
    canvas->MoveToPoint(1, 2);
    canvas->AddLineToPoint(5, 2);
    canvas->StrokePath();
    EXPECT_EQ(canvas.Rows(kBlack), (std::vector<std::string> { "......", ".####.", "......" }));
}

TEST_F(ContextPaintTest, NothingIsPaintedOutsideTheRaster)
{
    Canvas canvas(4, 4);
    canvas->FillRect({ { -1e6, -1e6 }, 2e6, 2e6 });
    canvas->StrokeRect({ { -100, -100 }, 50, 50 });
    canvas->StrokeRect({ { -1e12, -1e12 }, 2e12, 2e12 }); // beyond Cairo's reach: anything but a fault
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(2, 2), kBlack);
    // A flat transform paints nothing and upsets nothing.
    canvas->ScaleCTM(0, 0);
    // Red differs from the black already there, so anything the flat transform let through would
    // show.
    canvas->SetRGBFillColor(1, 0, 0, 1);
    canvas->FillRect({ { 0, 0 }, 4, 4 });
    canvas->StrokeRect({ { 0, 0 }, 4, 4 });
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(2, 2), kBlack);
}

// A paint's alpha scales its coverage; source-out paints the source where
// the destination is clear, and only within what it paints. A drag's image
// is faded into a clear image this way.
TEST_F(ContextPaintTest, AlphaAndSourceOutCompositeTheSource)
{
    // The canvas is gone when the lambda returns; the image can be used later because a snapshot
    // has its own copy of the pixels.
    gfx::Ref<gfx::Image> const red = [] {
        Canvas source(2, 2);
        source->SetRGBFillColor(1, 0, 0, 1);
        source->FillRect({ { 0, 0 }, 2, 2 });
        return source->CreateImage();
    }();
    struct Row {
        char const* what;
        bool clear;
        // Source-out gives source x (1 - destination alpha): all of the red on a clear canvas,
        // nothing on opaque white. The pixel outside keeps its value because the image does not
        // reach it.
        int blend;
        double alpha;
        std::uint32_t inside;
        std::uint32_t outside;
    } const rows[] = {
        { "half over white", false, gfx::kBlendModeNormal, 0.5, 0xFFFF8080, 0xFFFFFFFF },
        { "source-out on clear", true, gfx::kBlendModeSourceOut, 1.0, 0xFFFF0000, 0 },
        { "source-out at half on clear", true, gfx::kBlendModeSourceOut, 0.5, 0x80800000, 0 },
        { "source-out on white", false, gfx::kBlendModeSourceOut, 1.0, 0, 0xFFFFFFFF },
        { "an alpha past 1", false, gfx::kBlendModeNormal, 7.0, 0xFFFF0000, 0xFFFFFFFF },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        Canvas canvas(4, 2);
        // The canvas starts opaque white. Copy with alpha 0 makes it transparent, which normal
        // blending with the same colour would not.
        if (row.clear) {
            canvas->SetBlendMode(gfx::kBlendModeCopy);
            canvas->SetRGBFillColor(0, 0, 0, 0);
            canvas->FillRect({ { 0, 0 }, 4, 2 });
        }
        canvas->SetBlendMode(row.blend);
        canvas->SetAlpha(row.alpha);
        // An alpha that is not a number has to be ignored, so the row's own value still applies to
        // the image; the 7.0 of the last row acts as 1.
        canvas->SetAlpha(std::nan(""));
        canvas->DrawImage({ { 0, 0 }, 2, 2 }, red.Get());
        EXPECT_TRUE(Near(canvas.At(0, 0), row.inside));
        EXPECT_TRUE(Near(canvas.At(1, 1), row.inside));
        EXPECT_TRUE(Near(canvas.At(3, 0), row.outside));
    }
}

} // namespace
