/*
 * Checks how the system port puts pixmaps, icons, other ports' contents, theme parts, graphics and
 * pictures into its context. Tests that care about colours draw into an image and compare its A,
 * R, G, B bytes pixel by pixel; tests that care about placement or parameters draw through a
 * wrapped canvas and compare the lines it recorded. Several tests also run the same call on a port
 * without a context, which has to do nothing and must not crash. Source pixmaps hold their
 * channels in separate planes while the images interleave them, so the helpers address the two
 * layouts differently.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/CGraphic.h"
#include "graphics/CIcon.h"
#include "graphics/CImage.h"
#include "graphics/CPicture.h"
#include "graphics/PortFixture.h"
#include "graphics/ThemeMetrics.h"
#include "pixels/CBlendTable.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "plat/memory/Memory.h"
#include "plat/testing/Theme.h"
#include "plat/theme/IconRef.h"

namespace Dravon {
namespace {

using dravon_graphics_test::BarePort;
using dravon_graphics_test::CanvasPort;
using dravon_graphics_test::PortTest;
using dravon_graphics_test::WrappedCanvas;
using testing::ElementsAre;
using testing::HasSubstr;
using Byte = unsigned char;

// A pixmap of 8-bit planes filled from a seed.
std::unique_ptr<CMemoryPixmap> Planes(int planes, int width, int height, unsigned seed)
{
    // The planes hold arbitrary bytes, so a test can tell which plane and which pixel a result
    // came from.
    auto pixmap = std::make_unique<CMemoryPixmap>(8, width, height, planes, 4, 0);
    std::mt19937 random(seed);
    // The loop runs over whole planes, so padding at the end of a row is filled too. The output of
    // std::mt19937 is fixed by the C++ standard, so a seed gives the same pixmap on every
    // platform.
    for (long i = 0; i < pixmap->GetPlaneBytes() * planes; ++i)
        pixmap->Base()[i] = static_cast<Byte>(random());
    return pixmap;
}

// Planes lie one after another, each with its own rows: pixel (3, 2) of plane 1 is one plane, two
// rows and three bytes from the base. The coordinates are not checked against the size.
Byte Sample(CMemoryPixmap const& pixmap, int plane, int x, int y)
{
    return pixmap.Base()[plane * pixmap.GetPlaneBytes() + y * pixmap.GetRowBytes() + x];
}

// Points at the four bytes A, R, G, B of one pixel. It fits only 32-bit images, and the pointer
// leads into the image's own pixmap, so it must not outlive the image.
Byte const* PixelOf(CImage const& image, int x, int y)
{
    CDisplayPixmap const& pixmap = *image.GetPixmap();
    return pixmap.Base() + y * pixmap.GetRowBytes() + 4 * x;
}

// The image's pixels that differ from what `expected` (A, R, G, B of each
// pixel) says, at most five reported.
void ExpectPixels(CImage const& image, auto expected)
{
    // The loops start at 0 and use only the right and bottom edges, which covers the whole image
    // because its port bounds begin at (0, 0).
    CRectL bounds;
    image.GetPortBounds(bounds);
    int wrong = 0;
    for (int y = 0; y < bounds.bottom; ++y)
        for (int x = 0; x < bounds.right; ++x) {
            std::array<Byte, 4> const want = expected(x, y);
            Byte const* const got = PixelOf(image, x, y);
            // The counter is raised only for a differing pixel, and goes on counting after the
            // fifth report, so the final check shows the full number.
            if (!std::equal(want.begin(), want.end(), got) && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << int {got[0]} << " " << int {got[1]} << " "
                              << int {got[2]} << " " << int {got[3]} << ", expected " << int {want[0]} << " "
                              << int {want[1]} << " " << int {want[2]} << " " << int {want[3]};
        }
    EXPECT_EQ(wrong, 0);
}

using CSystemPortImagesTest = PortTest;

// Each plane count becomes its display pixels, drawn over a clear image:
// grey opaque, grey and alpha premultiplied, RGB opaque, RGBA premultiplied
// (T[a, c] is the blend table's rounded product).
TEST_F(CSystemPortImagesTest, DrawPixmapOfOneToFourPlanes)
{
    // The table has a row of 256 entries for each alpha, so T(128, 255) reads entry 128 * 256 +
    // 255 = 33023. Taking the expected values from the table avoids a second rounding rule in the
    // test.
    Byte const* const table = CBlendTable::Get(true)->Data();
    auto const T = [&](Byte a, Byte c) { return table[a << 8 | c]; };
    // Both rectangles are 8 by 6, so no scaling blurs the comparison, and neither starts at (0,
    // 0), so a forgotten offset on either side shows up.
    CRectL const source(3, 2, 11, 8);
    CRectL const dest(5, 4, 13, 10);
    for (int planes = 1; planes <= 4; ++planes) {
        SCOPED_TRACE(planes);
        std::unique_ptr<CMemoryPixmap> const pixmap = Planes(planes, 12, 9, 40 + planes);
        // At 16 by 12 the image is larger than the destination on all sides, so the border that
        // must stay clear is checked as well.
        CImage image(kImageFormatRGB, 32, 16, 12);
        image.DrawPixmap(*pixmap, source, dest, nullptr);
        ExpectPixels(image, [&](int x, int y) -> std::array<Byte, 4> {
            if (x < dest.left || x >= dest.right || y < dest.top || y >= dest.bottom)
                return {0, 0, 0, 0};
            // Maps a destination pixel back to its source: (5, 4) comes from (3, 2), and (12, 9)
            // from (10, 7).
            int const sx = x - dest.left + source.left, sy = y - dest.top + source.top;
            auto s = [&](int p) { return Sample(*pixmap, p, sx, sy); };
            // The last plane is alpha when there are two or four planes; with one or three there
            // is none and alpha is 255.
            switch (planes) {
            case 1:
                return {255, s(0), s(0), s(0)};
            case 2:
                return {s(1), T(s(1), s(0)), T(s(1), s(0)), T(s(1), s(0))};
            case 3:
                return {255, s(0), s(1), s(2)};
            default:
                return {s(3), T(s(3), s(0)), T(s(3), s(1)), T(s(3), s(2))};
            }
        });
    }
}

TEST_F(CSystemPortImagesTest, DrawPixmapDrawsNothing)
{
    struct Row {
        char const* name;
        int planes;
        CRectL source, dest;
        EImageFormat format;
        int depth;
    } const rows[] = {
        {"empty source", 3, CRectL(0, 0, 0, 4), CRectL(0, 0, 4, 4), kImageFormatRGB, 32},
        {"empty destination", 3, CRectL(0, 0, 4, 4), CRectL(2, 2, 2, 6), kImageFormatRGB, 32},
        {"five planes", 5, CRectL(0, 0, 4, 4), CRectL(0, 0, 4, 4), kImageFormatRGB, 32},
        {"format 0 at depth 8 has no context", 3, CRectL(0, 0, 4, 4), CRectL(0, 0, 4, 4), kImageFormatRGB, 8},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CMemoryPixmap> const pixmap = Planes(row.planes, 4, 4, 7);
        CImage image(row.format, row.depth, 4, 4);
        // A reference to the live pixels, which is why the bytes are copied into a vector before
        // anything is drawn.
        CDisplayPixmap const& pixels = *image.GetPixmap();
        std::vector<Byte> const before(pixels.Base(), pixels.Base() + pixels.GetRowBytes() * 4);
        image.DrawPixmap(*pixmap, row.source, row.dest, nullptr);
        image.FillRect(CRectL(0, 0, 4, 4), CBrush(CColor(0x123456), kDrawMode_Normal));
        // Without a context the ordinary fill has no effect either, so the bytes must equal the
        // copy taken before both calls, and no offscreen image can be made.
        if (row.depth == 8) {
            EXPECT_TRUE(std::equal(before.begin(), before.end(), pixels.Base()));
            EXPECT_FALSE(image.GetOffscreenImage(true, nullptr));
            EXPECT_FALSE(image.GetOffscreenImage(false, nullptr));
        }
    }
    BarePort bare;
    std::unique_ptr<CMemoryPixmap> const pixmap = Planes(4, 4, 4, 8);
    bare.DrawPixmap(*pixmap, CRectL(0, 0, 4, 4), CRectL(0, 0, 4, 4), nullptr); // no context: no crash, nothing
}

// The system port's fill lands on the top row of the pixmap: y runs down.
TEST_F(CSystemPortImagesTest, FillOfTheTopRow)
{
    // The fill stops short of the right edge and of the second row, so the pixels at x 10 and 11
    // show that the right edge is exclusive.
    CImage image(kImageFormatRGB, 32, 12, 4);
    image.FillRect(CRectL(0, 0, 10, 1), CBrush(CColor(0xFF0000), kDrawMode_Normal));
    ExpectPixels(image, [](int x, int y) -> std::array<Byte, 4> {
        return y == 0 && x < 10 ? std::array<Byte, 4> {255, 255, 0, 0} : std::array<Byte, 4> {0, 0, 0, 0};
    });
}

TEST_F(CSystemPortImagesTest, BackingScaleFactor)
{
    CanvasPort doubled(8, 8);
    // The factor is read from the context's transform, so scaling the canvas by hand is enough to
    // imitate a double-density display; a port with no context answers 1.
    doubled.canvas->ScaleCTM(2, 2);
    EXPECT_EQ(doubled.GetBackingScaleFactor(), 2.0);
    CanvasPort plain(8, 8);
    EXPECT_EQ(plain.GetBackingScaleFactor(), 1.0);
    BarePort bare;
    EXPECT_EQ(bare.GetBackingScaleFactor(), 1.0);
}

// The image line of the recording: where an icon landed and which pixmap.
std::vector<std::string> Images(WrappedCanvas const& wrapped)
{
    std::vector<std::string> images;
    // Keeps lines that begin with the word and cuts them before the blend part. A line without
    // that part stays whole, since substr then takes npos as its length.
    for (std::string const& line : plat::testing::RecordedLog(*wrapped.canvas))
        if (line.rfind("image ", 0) == 0)
            images.push_back(line.substr(0, line.find(" blend")));
    return images;
}

// The fractions say which point of the icon sits on the anchor. For the 32 by 32 icon, 0.5 gives
// 50 - 16 = 34 on both axes; 0.25 and 1.0 give 50 - 8 = 42 and 50 - 32 = 18. The offsets are whole
// numbers, so floor changes nothing here.
TEST_F(CSystemPortImagesTest, PlotAtAPointCentresWithTheRounding)
{
    WrappedCanvas wrapped(100, 100);
    CIcon const icon(Planes(4, 32, 32, 1), Planes(4, 64, 64, 2));
    wrapped.port.Plot(icon, CPointL(50, 50), 0.5, 0.5, std::floor);
    wrapped.port.Plot(icon, CPointL(50, 50), 0.25, 1.0, std::floor);
    EXPECT_THAT(Images(wrapped), ElementsAre("image 34 34 32 32 size 32x32", "image 42 18 32 32 size 32x32"));
}

// Anchors at the ends of the range with fractions far beyond any icon:
// the icon lands far outside the port, never on it, whatever the anchor
// and offset would give cut to 32 bits.
TEST_F(CSystemPortImagesTest, PlotWithAnAbsurdFractionDrawsNothing)
{
    // Each fraction pushes the icon back across the range from its anchor: INT32_MIN - (-1e10 *
    // 32) is about 3.2e11, far to the right and beyond what 32 bits hold. HUGE_VAL makes the
    // offset infinite.
    struct Row {
        CPointL anchor;
        double fx, fy;
    } const rows[] = {
        {CPointL(INT32_MIN, 10), -1e10, 0.0},
        {CPointL(INT32_MAX, 10), 1e10, 0.0},
        {CPointL(10, INT32_MIN), 0.0, -1e10},
        {CPointL(10, INT32_MAX), 0.0, 1e10},
        {CPointL(INT32_MIN, INT32_MIN), -HUGE_VAL, -HUGE_VAL},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(std::to_string(row.anchor.x) + ", " + std::to_string(row.anchor.y));
        CImage image(kImageFormatRGB, 32, 100, 100);
        image.Plot(CIcon(Planes(4, 32, 32, 1), nullptr), row.anchor, row.fx, row.fy, std::floor);
        ExpectPixels(image, [](int, int) { return std::array<Byte, 4> {0, 0, 0, 0}; });
    }
}

// The high-resolution pixmap on a double-density context, else the
// standard one; a missing one falls back only on a standard display.
TEST_F(CSystemPortImagesTest, PlotChoosesTheDensity)
{
    struct Row {
        char const* name;
        bool standard, high;
        double scale;
        // The recorded rectangle is in device pixels, so the 8 by 8 destination reads 16 by 16 at
        // scale 2. The size at the end tells which pixmap was used: 8x8 is the standard one, 16x16
        // the high one.
        std::vector<std::string> images;
    } const rows[] = {
        {"standard display", true, true, 1, {"image 0 0 8 8 size 8x8"}},
        {"double density", true, true, 2, {"image 0 0 16 16 size 16x16"}},
        {"standard display without a standard pixmap", false, true, 1, {"image 0 0 8 8 size 16x16"}},
        {"double density without a high pixmap", true, false, 2, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        WrappedCanvas wrapped(16, 16);
        // User space is 16 / scale units high.
        wrapped.canvas->ScaleCTM(row.scale, row.scale);
        int const side = static_cast<int>(16 / row.scale);
        // The context is handed over again with a rectangle in user units: at scale 2 the side is
        // 16 / 2 = 8, which still spans the whole 16 by 16 canvas.
        wrapped.port.SetPortContext(wrapped.osPort.Get(), CRectL(0, 0, side, side));
        // A null pixmap stands for a density the icon does not have.
        CIcon const icon(row.standard ? Planes(4, 8, 8, 3) : nullptr, row.high ? Planes(4, 16, 16, 4) : nullptr);
        wrapped.port.Plot(icon, CRectL(0, 0, 8, 8));
        EXPECT_EQ(Images(wrapped), row.images);
    }
}

// The brush fills where the last plane, scaled to the destination, says;
// inverted, where it does not. The port's brush is kept. The mask's
// quadrants are whole, so shrinking them by half averages exactly.
TEST_F(CSystemPortImagesTest, FillPixmapThroughTheLastPlane)
{
    // Only the second plane is written, because the fill reads its coverage from the last plane
    // and takes its colour from the brush.
    CMemoryPixmap mask(8, 4, 4, 2, 4, 0);
    Byte* const alpha = mask.Base() + mask.GetPlaneBytes();
    // Top left and bottom right quadrants become 255, the other two 0. Being uneven in both
    // directions, the pattern would reveal a mirrored mask.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            alpha[y * mask.GetRowBytes() + x] = (x < 2) == (y < 2) ? 255 : 0;
    struct Row {
        char const* name;
        CRectL dest;
        bool invert;
    } const rows[] = {
        {"same size", CRectL(2, 2, 6, 6), false},
        {"same size, inverted", CRectL(2, 2, 6, 6), true},
        {"shrunk by half", CRectL(3, 3, 5, 5), false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CImage image(kImageFormatRGB, 32, 8, 8);
        CBrush const before = image.GetBrush();
        image.FillPixmap(mask, CRectL(0, 0, 4, 4), row.dest, CBrush(CColor(0x0000FF), kDrawMode_Normal),
                         row.invert);
        // Both destinations are centred on (4, 4), so the quadrant borders fall between whole
        // pixels even in the one shrunk to 2 by 2.
        int const midX = (row.dest.left + row.dest.right) / 2, midY = (row.dest.top + row.dest.bottom) / 2;
        ExpectPixels(image, [&](int x, int y) -> std::array<Byte, 4> {
            bool const inside = x >= row.dest.left && x < row.dest.right && y >= row.dest.top && y < row.dest.bottom;
            // The comparison with invert flips the quadrants but not the outside: beyond the
            // destination nothing is painted in either case.
            bool const on = inside && ((x < midX) == (y < midY)) != row.invert;
            return on ? std::array<Byte, 4> {255, 0, 0, 255} : std::array<Byte, 4> {0, 0, 0, 0};
        });
        // Compares addresses, not values: the port must hold the very data it had before, not an
        // equal brush set again afterwards.
        EXPECT_EQ(&image.GetBrush().GetData(), &before.GetData()) << "the port keeps its brush";
    }
}

TEST_F(CSystemPortImagesTest, StampFillsThroughTheIconsPixmap)
{
    // The icon is two pixels wide and only the left one gets alpha, so the stamp should paint (2,
    // 2) and leave (3, 2) alone.
    auto pixmap = std::make_unique<CMemoryPixmap>(8, 2, 1, 2, 4, 0);
    pixmap->Base()[pixmap->GetPlaneBytes()] = 255; // alpha of (0, 0)
    CIcon const icon(std::move(pixmap), nullptr);
    CImage image(kImageFormatRGB, 32, 4, 4);
    image.Stamp(icon, CPointL(2, 2), CBrush(CColor(0x00FF00), kDrawMode_Normal), false, 0.0, 0.0, std::floor);
    // Index 2 is the green byte and index 0 the alpha byte of a pixel.
    EXPECT_EQ(PixelOf(image, 2, 2)[2], 255);
    EXPECT_EQ(PixelOf(image, 3, 2)[0], 0);
    // An icon without pixmaps stamps nothing, so alpha at (0, 0) stays 0.
    CIcon const empty;
    image.Stamp(empty, CRectL(0, 0, 4, 4), CBrush(CColor(0x00FF00), kDrawMode_Normal), false);
    EXPECT_EQ(PixelOf(image, 0, 0)[0], 0);
}

TEST_F(CSystemPortImagesTest, CopyBetweenPorts)
{
    CImage source(kImageFormatRGB, 32, 8, 8);
    source.FillRect(CRectL(0, 0, 8, 8), CBrush(CColor(0x00FF00), kDrawMode_Normal));
    source.FillRect(CRectL(2, 2, 4, 4), CBrush(CColor(0xFF0000), kDrawMode_Normal));
    // The copied square starts on the red block, which is 2 by 2, so red lands on x 5 to 6 and y 1
    // to 2; the other pixels of the 4 by 4 destination are green.
    auto expected = [](int x, int y) -> std::array<Byte, 4> {
        if (x < 5 || x >= 9 || y < 1 || y >= 5)
            return {0, 0, 0, 0};
        return x < 7 && y < 3 ? std::array<Byte, 4> {255, 255, 0, 0} : std::array<Byte, 4> {255, 0, 255, 0};
    };
    CImage direct(kImageFormatRGB, 32, 10, 6);
    direct.Copy(source, CRectL(2, 2, 6, 6), CRectL(5, 1, 9, 5));
    ExpectPixels(direct, expected);
    CImage buffered(kImageFormatRGB, 32, 10, 6);
    // The detour through the shared copy image must give the same pixels as the direct copy.
    buffered.CopyBuffered(source, CRectL(2, 2, 6, 6), CRectL(5, 1, 9, 5));
    ExpectPixels(buffered, expected);

    // The source rectangle is in the source's drawing coordinates.
    source.SetOrigin(CPointL(10, 10));
    CImage moved(kImageFormatRGB, 32, 10, 6);
    // With origin (10, 10) the pixel (2, 2) is addressed as (12, 12), so this rectangle names the
    // same pixels as before.
    moved.Copy(source, CRectL(12, 12, 16, 16), CRectL(5, 1, 9, 5));
    ExpectPixels(moved, expected);

    // A source without an offscreen image copies nothing, also through the
    // shared copy image, which still holds the copy above.
    BarePort bare;
    CImage none(kImageFormatRGB, 32, 10, 6);
    none.Copy(bare, CRectL(2, 2, 6, 6), CRectL(5, 1, 9, 5));
    ExpectPixels(none, [](int, int) { return std::array<Byte, 4> {0, 0, 0, 0}; });
    none.CopyBuffered(bare, CRectL(2, 2, 6, 6), CRectL(5, 1, 9, 5));
    ExpectPixels(none, [](int, int) { return std::array<Byte, 4> {0, 0, 0, 0}; });
}

// Frames are drawn inset by their kind's size unless asked to keep the
// rectangle; separators and window frames always keep it.
TEST_F(CSystemPortImagesTest, ThemeFramesAreRecordedWithTheirInsetRectangle)
{
    // The metrics have to stay in place for the whole test, since the expected insets depend on
    // them.
    plat::testing::ScopedThemeMetrics const metrics;
    struct Row {
        EThemeFrame kind;
        bool asGiven;
        // Written as x, y, width and height. The given frame is 40 by 30 at (10, 10); an inset of
        // 4 for the focus ring leaves 14, 14 and 40 - 8 = 32 by 30 - 8 = 22.
        char const* rect;
    } const rows[] = {
        {kThemeFrame_FocusRing, false, "14 14 32 22"},
        {kThemeFrame_EditText, false, "11 11 38 28"},
        {kThemeFrame_Well, false, "13 13 34 24"},
        {kThemeFrame_SecondaryGroup, false, "11 11 38 28"},
        {kThemeFrame_FocusRing, true, "10 10 40 30"},
        {kThemeFrame_Separator, false, "10 10 40 30"},
        {kThemeFrame_Window, false, "10 10 40 30"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.kind);
        WrappedCanvas wrapped(60, 50);
        wrapped.port.DrawThemeFrame(CRectL(10, 10, 50, 40), row.kind, 1, row.asGiven);
        std::vector<std::string> frames;
        for (std::string const& line : plat::testing::RecordedLog(*wrapped.canvas))
            if (line.rfind("theme-", 0) == 0)
                frames.push_back(line);
        // ElementsAre also demands that there is exactly one theme line, so a frame drawn twice
        // would fail.
        EXPECT_THAT(frames, ElementsAre("theme-frame kind " + std::to_string(row.kind) + " state 1 " + row.rect));
    }
    BarePort bare;
    bare.DrawThemeFrame(CRectL(0, 0, 10, 10), kThemeFrame_Well, 0, false);
}

TEST_F(CSystemPortImagesTest, IconReferencesAndButtonsInTheRectangle)
{
    plat::theme::IconRef icon = nullptr;
    // An assertion rather than an expectation: without a reference the rest of the test has
    // nothing to plot.
    ASSERT_EQ(plat::theme::GetIconRef(0, 'ab  ', 'cd  ', &icon), plat::theme::kNoErr);
    WrappedCanvas wrapped(40, 40);
    wrapped.port.SetOrigin(CPointL(5, 5));
    // Set after the origin and in drawing coordinates, so that it covers the 40 by 40 canvas
    // exactly. Set before, it would move along with the origin.
    wrapped.port.SetClipRegion(CRegion(CRectL(5, 5, 45, 45)));
    // The short form stands for alignment 5, transform 0 and flags 0, as the first expected line
    // shows; the long form below passes its own values through.
    wrapped.port.Plot(icon, CRectL(10, 10, 30, 20));
    wrapped.port.Plot(icon, CRectL(10, 10, 30, 20), 0, 0, 7);
    wrapped.port.DrawThemeButton(CRectL(5, 5, 25, 15), 3, 1, 2, 0);
    std::vector<std::string> theme;
    for (std::string const& line : plat::testing::RecordedLog(*wrapped.canvas))
        if (line.rfind("theme-", 0) == 0)
            theme.push_back(line);
    // The value of a character constant with several characters is up to the compiler, so the
    // expected text is built from the same constants instead of fixed numbers.
    std::string const codes = "creator " + std::to_string('ab  ') + " type " + std::to_string('cd  ');
    EXPECT_THAT(theme, ElementsAre("theme-icon " + codes + " align 5 transform 0 flags 0 5 5 20 10",
                                   "theme-icon " + codes + " align 0 transform 0 flags 7 5 5 20 10",
                                   "theme-button kind 3 value 1 state 2 adornment 0 0 0 20 10"));
    // The test acquired the reference and gives it back once the last plot is done.
    plat::theme::ReleaseIconRef(icon);
}

// A port that counts its device calls and resets of the drawing state.
class CountingPort : public BarePort {
public:
    // Returns null, so no real device is needed; restoring has to be called all the same.
    GDevice** PrepareDevice() override
    {
        ++prepared;
        return nullptr;
    }
    void RestoreDevice(GDevice**) override { ++restored; }
    void DefaultDrawState() override { ++defaults; }
    int prepared = 0, restored = 0, defaults = 0;
};

class Graphic : public CGraphic {
public:
    explicit Graphic(bool fail) : mFail(fail) {}
    void Draw(CSystemPort&) const override
    {
        // Counted before the throw, so a failing graphic also shows that it was reached. The
        // member is mutable because Draw is const.
        ++drawn;
        if (mFail)
            throw std::runtime_error("graphic");
    }
    mutable int drawn = 0;

private:
    bool mFail;
};

TEST_F(CSystemPortImagesTest, GraphicsDrawBetweenPrepareAndRestoreEvenWhenTheyThrow)
{
    CountingPort port;
    Graphic const good(false);
    port.DrawGraphic(good);
    EXPECT_EQ(good.drawn, 1);
    EXPECT_EQ(port.prepared, 1);
    EXPECT_EQ(port.restored, 1);
    Graphic const bad(true);
    EXPECT_THROW(port.DrawGraphic(bad), std::runtime_error);
    // The second restore came while the exception passed through: the device is put back and the
    // error still reaches the caller.
    EXPECT_EQ(port.restored, 2);
}

TEST_F(CSystemPortImagesTest, PicturesOnlyResetTheDrawingState)
{
    CountingPort port;
    port.DrawPicture(CPicture(), CRectL(0, 0, 10, 10));
    // An empty picture returns before the drawing state is touched.
    EXPECT_EQ(port.defaults, 0);
    char** const bytes = plat::mem::NewHandle(4);
    CPicture const picture(reinterpret_cast<PicHandle>(bytes), CRectL(0, 0, 8, 6));
    port.DrawPicture(picture, CPointL(20, 20), 0.5, 0.5, std::floor);
    EXPECT_EQ(port.defaults, 1);
    CPicture const copy(picture);
    EXPECT_FALSE(copy.IsEmpty());
    // A copy gets a handle of its own, so the two pictures do not share one.
    EXPECT_NE(copy.GetPicHandle(), picture.GetPicHandle());
}

TEST_F(CSystemPortImagesTest, FlushAsksTheContext)
{
    WrappedCanvas wrapped(4, 4);
    wrapped.port.FlushPortBuffer();
    EXPECT_THAT(plat::testing::RecordedLog(*wrapped.canvas), ElementsAre("flush"));
    BarePort bare;
    bare.FlushPortBuffer();
}

} // namespace
} // namespace Dravon
