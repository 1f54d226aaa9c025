// The plug-in's display services through the host's pixel display and a
// drawing port: framework pixmaps in the host's image modes, with their
// transparency shown over the host's checkerboard, and the checkerboards
// themselves.

#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/Framework.h"
#include "graphics/CImage.h"
#include "host/TestPlugin.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixelPrimitives.h"

namespace Dravon {
namespace {

using test::NoEntry;
using test::TestPlugin;
using testhost::FormatHost;
using testhost::HostServices;
using Byte = unsigned char;

class PluginDisplayTest : public testing::Test {
protected:
    PluginDisplayTest()
    {
        host.Services().DrawPixelMaps(true);
        // TestPlugin starts with a null display procedure, so it has to be given the host's here.
        // Two tests below set it back to null.
        plugin.display = host.Services().PixelDisplay();
    }
    // The body runs before the members are destroyed, so the framework is disposed while the
    // plug-in and its host still exist.
    ~PluginDisplayTest() override { DravonDispose(); }

    // Declared before the plug-in, whose constructor stores the addresses of this host's tables.
    FormatHost host {NoEntry};
    TestPlugin plugin {host};
};

// The host's checkerboard at a pixel counted from where it drew.
Byte Checker(int x, int y)
{
    // The parity of column cell plus row cell picks the shade: the first cell sums to 0 and is
    // light, its right neighbour sums to 1 and is dark, and the one diagonally below sums to 2 and
    // is light again.
    return (x / HostServices::kCheckerCell + y / HostServices::kCheckerCell) % 2 ? HostServices::kCheckerDark
                                                                                  : HostServices::kCheckerLight;
}

// Adding 127 rounds to the nearest value. For value 200, alpha 128 and checker 255 the sum is
// 25600 + 32385 = 57985, which gives 227. Alpha 255 returns the value itself and alpha 0 the
// checker.
Byte Over(Byte value, Byte alpha, Byte checker) { return Byte((value * alpha + checker * (255 - alpha) + 127) / 255); }

// A pixmap of 20 x 12 whose last plane is an alpha running from clear at
// the left to opaque at the right, with a clear square at its top left.
std::unique_ptr<CMemoryPixmap> Picture(int planes)
{
    auto pixmap = std::make_unique<CMemoryPixmap>(8, 20, 12, planes, 4, 0);
    for (int p = 0; p < planes; ++p)
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                // Planes lie one after another, and rows are stepped by GetRowBytes, which need
                // not equal the width of 20.
                Byte& sample = pixmap->Base()[p * pixmap->GetPlaneBytes() + y * pixmap->GetRowBytes() + x];
                // The ramp gives 80 at x = 6 and 255 at x = 19. In a third colour plane the sum
                // can pass 255, as 288 does at the bottom right corner, and is stored as 32; the
                // expected values are read back from the same samples, so this does no harm.
                if (p == planes - 1)
                    sample = x < 6 && y < 6 ? 0 : Byte(x * 255 / 19);
                else
                    sample = Byte(40 + 60 * p + 5 * x + 3 * y);
            }
    return pixmap;
}

TEST_F(PluginDisplayTest, ModePixmapsShowTransparencyOverTheCheckerboard)
{
    struct Row {
        char const* name;
        int mode;
        int planes; // colour planes and the alpha after them
        bool mask;
    } const rows[] = {
        {"grey with its mask", 1, 2, true},
        {"RGB with its mask", 3, 4, true},
        {"RGB, the mask not asked for: opaque", 3, 4, false},
        {"RGB without a plane for a mask: opaque", 3, 3, true},
    };
    // A source of 16 x 10 pixels that starts at neither the picture's corner nor the
    // destination's, so a mix-up of source, tile and port coordinates shows. It still takes in
    // part of the clear square.
    CRectL const rect(2, 1, 18, 11);
    int const x = 5, y = 6;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The host serves all rows, and without this the second row would find two logged calls.
        host.Services().ClearLogs();
        std::unique_ptr<CMemoryPixmap> const pixmap = Picture(row.planes);
        CImage port(kImageFormatRGB, 32, 40, 30);
        plugin.DisplayModePixmap(*pixmap, rect, port, x, y, row.mask, row.mode);

        ASSERT_EQ(host.Services().DisplayCalls().size(), 1u) << "one tile";
        HostServices::DisplayCall const& call = host.Services().DisplayCalls()[0];
        EXPECT_EQ(call.version, 1);
        EXPECT_EQ(call.area.top, 1);
        EXPECT_EQ(call.area.left, 2);
        EXPECT_EQ(call.area.bottom, 11);
        EXPECT_EQ(call.area.right, 18);

        // A mask needs a plane beyond the colours: 4 > 3 holds for RGB with four planes, 3 > 3
        // does not, and then the ramp in the last plane counts as the third colour.
        bool const masked = row.mask && row.planes > (row.mode == 3 ? 3 : 1);
        int wrong = 0;
        for (int j = 0; j < rect.Height(); ++j)
            for (int i = 0; i < rect.Width(); ++i) {
                // The source position is offset by the rectangle, while the checkerboard below is
                // counted from the first drawn pixel and so takes i and j.
                int const sx = rect.left + i, sy = rect.top + j;
                auto sample = [&](int p) {
                    return pixmap->Base()[p * pixmap->GetPlaneBytes() + sy * pixmap->GetRowBytes() + sx];
                };
                Byte const alpha = masked ? sample(row.planes - 1) : 255;
                // A port pixel is four bytes, 255 and then the three colours, so colour c belongs
                // at index c + 1. Grey repeats plane 0 in all three.
                std::array<Byte, 4> expected {255, 0, 0, 0};
                for (int c = 0; c < 3; ++c)
                    expected[c + 1] = Over(sample(row.mode == 3 ? c : 0), alpha, Checker(i, j));
                Byte const* const got = port.GetPixmap()->Base() + (y + j) * port.GetPixmap()->GetRowBytes() + 4 * (x + i);
                // The counter goes up for every differing pixel, but details are printed for the
                // first three, which keeps a wholly wrong picture readable.
                if (!std::equal(expected.begin(), expected.end(), got) && ++wrong <= 3)
                    ADD_FAILURE() << "(" << i << ", " << j << "): " << int {got[1]} << " " << int {got[2]} << " "
                                  << int {got[3]} << ", expected " << int {expected[1]} << " " << int {expected[2]}
                                  << " " << int {expected[3]};
            }
        EXPECT_EQ(wrong, 0);
        // Outside the destination the port is untouched.
        EXPECT_EQ(port.GetPixmap()->Base()[0], 0);
    }
}

// Pixmaps larger than a tile go in 512 x 512 tiles, columns outside.
TEST_F(PluginDisplayTest, LargeAreasGoInTiles)
{
    // 600 is 512 + 88 and 520 is 512 + 8, so four tiles are needed, with the right ones 88 wide
    // and the bottom ones 8 high.
    CMemoryPixmap pixmap(8, 600, 520, 1, 4, 0);
    CImage port(kImageFormatRGB, 32, 600, 520);
    plugin.DisplayModePixmap(pixmap, CRectL(0, 0, 600, 520), port, 0, 0, false, 1);
    std::vector<std::array<int, 4>> areas;
    for (HostServices::DisplayCall const& call : host.Services().DisplayCalls())
        areas.push_back({call.area.top, call.area.left, call.area.bottom, call.area.right});
    EXPECT_EQ(areas, (std::vector<std::array<int, 4>> {
                         {0, 0, 512, 512}, {512, 0, 520, 512}, {0, 512, 512, 600}, {512, 512, 520, 600}}));
}

TEST_F(PluginDisplayTest, NothingWithoutTheProcedureOrAContext)
{
    std::unique_ptr<CMemoryPixmap> const pixmap = Picture(2);
    CImage none(kImageFormatRGB, 8, 10, 10); // no context
    QZPixelMap map {};
    // The area is one pixel and not empty, so an empty area cannot be the reason that nothing is
    // drawn.
    plugin.DisplayPixels(map, VRect {0, 0, 1, 1}, none, 0, 0);
    EXPECT_TRUE(host.Services().DisplayCalls().empty());
    plugin.display = nullptr;
    CImage port(kImageFormatRGB, 32, 10, 10);
    plugin.DisplayModePixmap(*pixmap, CRectL(0, 0, 10, 10), port, 0, 0, true, 1);
    EXPECT_TRUE(host.Services().DisplayCalls().empty());
}

// The checkerboards are what the host draws for wholly transparent pixels,
// made once and kept.
TEST_F(PluginDisplayTest, Checkerboards)
{
    int const size = 20;
    CVirtualPixmap* const rgb = plugin.GetRGBCheckers(size);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(plugin.GetRGBCheckers(size), rgb);
    // One plane of 32 bits, so the four bytes of a pixel lie side by side, unlike the separate
    // planes of Picture.
    CMemoryPixmap rgbPixels(32, size, size, 1, 4, 0);
    CopyPixels(rgbPixels, *rgb, 0, 1, 0, 1);
    CVirtualPixmap* const grey = plugin.GetGrayCheckers(size);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(plugin.GetGrayCheckers(size), grey);
    CMemoryPixmap greyPixels(8, size, size, 1, 4, 0);
    CopyPixels(greyPixels, *grey, 0, 1, 0, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            Byte const* const pixel = rgbPixels.Base() + y * rgbPixels.GetRowBytes() + 4 * x;
            // Fatal checks stop at the first bad pixel instead of reporting up to 400.
            ASSERT_EQ(pixel[0], 255);
            ASSERT_EQ(pixel[1], Checker(x, y));
            ASSERT_EQ(pixel[3], Checker(x, y));
            ASSERT_EQ(greyPixels.Base()[y * greyPixels.GetRowBytes() + x], Checker(x, y));
        }
}

TEST_F(PluginDisplayTest, CheckerboardsWithoutTheProcedureAreBlank)
{
    plugin.display = nullptr;
    // The getter still answers with a pixmap of the asked size, not null.
    CVirtualPixmap* const rgb = plugin.GetRGBCheckers(16);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetWidth(), 16);
    EXPECT_TRUE(host.Services().DisplayCalls().empty());
}

} // namespace
} // namespace Dravon
