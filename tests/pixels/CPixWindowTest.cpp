/*
 * Checks CPixWindow, which shows a rectangle of a pixmap through one descriptor. The window is
 * direct when the rectangle lies inside the pixmap, and within one tile if tiled; otherwise, or
 * when forced, it works on a buffer loaded from the pixmap. Samples written to the buffer reach
 * the pixmap only after Changed, at Flush, at the next SetWindow or on destruction. The tests
 * write a known pattern, move windows over it and compare samples on both sides. The last ones
 * make swap file writes fail to see what state a window is left in.
 */
#include "pixels/CPixWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/VirtualHeapFixture.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixmapSamples.h"
#include "plat/testing/DescriptorFaults.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using test::Samples;

constexpr unsigned char kSquare64 = 0x80;

class CPixWindowTest : public testing_support::VirtualHeapTest { };

// Wraps modulo 256: Pattern(13, 23, 1) is 91 + 299 + 50 + 1 = 441, stored as 185. The final 1
// makes the sample at the origin of plane 0 differ from a zero fill.
unsigned char Pattern(int x, int y, int plane) { return static_cast<unsigned char>(x * 7 + y * 13 + plane * 50 + 1); }

// Every plane of the pixmap holds Pattern at its pixel coordinates.
void FillPattern(CPixmap& pixmap)
{
    // Samples are listed row by row without padding, using the pixmap's own coordinates, which
    // need not start at 0. Good for 8-bit pixmaps only, as each sample is one byte.
    CRectL const b = pixmap.Bounds();
    for (int p = 0; p < pixmap.GetPlanes(); ++p) {
        Samples samples;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                samples.push_back(Pattern(x, y, p));
        test::SetPlaneSamples(pixmap, p, samples);
    }
}

// Sample (x, y) of plane p of an 8-bit descriptor, in its own coordinates.
unsigned char At(CPixels const& pixels, int p, int x, int y)
{
    // Rows may be longer than the window is wide, hence GetRowBytes. Plane p counts from the first
    // plane of the descriptor, not of the pixmap.
    return pixels.GetPtr(p)[(y - pixels.GetTop()) * pixels.GetRowBytes() + (x - pixels.GetLeft())];
}

// Writes the sample only; the window does not learn of it until the test calls Changed.
void Set(CPixels const& pixels, int p, int x, int y, unsigned char value)
{
    pixels.GetPtr(p)[(y - pixels.GetTop()) * pixels.GetRowBytes() + (x - pixels.GetLeft())] = value;
}

CRectL BoundsOf(CPixels const& pixels)
{
    CRectL bounds;
    pixels.GetBounds(bounds);
    return bounds;
}

TEST_F(CPixWindowTest, AWindowInsideAMemoryPixmapIsDirect)
{
    CMemoryPixmap pixmap(8, 10, 20, 16, 12, 2, 4, 0);
    CPixWindow window(pixmap, CRectL(12, 22, 20, 30), 0, -1, kEdgeFill, false);
    EXPECT_TRUE(window.IsDirect());
    EXPECT_FALSE(window.IsBuffered());
    CPixels const& pixels = window.GetPixels();
    EXPECT_EQ(BoundsOf(pixels), CRectL(12, 22, 20, 30));
    // The window starts 2 right and 2 down from the pixmap's corner (10, 20): 2 * 16 + 2 = 34
    // bytes in. Plane 1 adds 12 rows of 16.
    EXPECT_EQ(pixels.GetPtr(0), pixmap.Base() + 2 * 16 + 2);
    EXPECT_EQ(pixels.GetPtr(1), pixmap.Base() + 12 * 16 + 2 * 16 + 2);
    window.Changed();
    window.Changed(1);
    // A direct window has no buffer to copy back, so Changed must not mark one.
    EXPECT_FALSE(window.IsBufferChanged());
    EXPECT_EQ(window.GetBuffer().GetBlockSize(), 0u);
}

TEST_F(CPixWindowTest, AForcedBufferIsCopiedBackOnlyWhenChanged)
{
    CMemoryPixmap pixmap(8, 10, 20, 16, 12, 2, 4, 0);
    FillPattern(pixmap);
    CRectL const rect(12, 22, 20, 30);
    // The rectangle lies inside the pixmap, so only the last argument makes this window buffered.
    CPixWindow window(pixmap, rect, 0, -1, kEdgeRepeat, true);
    ASSERT_TRUE(window.IsBuffered());
    CPixels const& pixels = window.GetPixels();
    EXPECT_EQ(BoundsOf(pixels), rect);
    EXPECT_EQ(pixels.GetPtr(0), window.GetBuffer().Base());
    for (int p = 0; p < 2; ++p)
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                ASSERT_EQ(At(pixels, p, x, y), Pattern(x, y, p));

    Set(pixels, 1, 13, 23, 0xEE);
    // Without a call of Changed this copies nothing, and the written sample stays in the buffer
    // alone.
    window.Flush();
    EXPECT_EQ(test::PlaneSamples(pixmap, 1)[3 * 16 + 3], Pattern(13, 23, 1)) << "not marked changed";
    window.Changed();
    EXPECT_TRUE(window.IsBufferChanged());
    window.Flush();
    EXPECT_FALSE(window.IsBufferChanged());
    // Pixel (13, 23) is 3 right and 3 down from (10, 20), hence index 3 * 16 + 3.
    EXPECT_EQ(test::PlaneSamples(pixmap, 1)[3 * 16 + 3], 0xEE);
    EXPECT_EQ(test::PlaneSamples(pixmap, 0)[3 * 16 + 3], Pattern(13, 23, 0));
}

// Windows reaching out of an 8-bit pixmap at (10, 20) of 6 x 4 pixels, two
// planes, against a model of each fill: inside the pixmap its pixels; outside
// fill values (10, 20), the nearest pixel, or what a fresh buffer holds.
TEST_F(CPixWindowTest, WindowsReachingOutAreEdgeFilled)
{
    struct Case {
        char const* name;
        CRectL window;
    } const cases[] = {
        {"two pixels past the right edge", {12, 20, 18, 24}},
        {"past the left and top", {7, 18, 12, 22}},
        {"around the whole pixmap", {8, 19, 17, 26}},
        {"wholly outside", {100, 100, 104, 103}},
        {"wholly outside, touching", {16, 20, 19, 24}},
    };
    EEdgeFill const fills[] = {kEdgeNone, kEdgeFill, kEdgeRepeat, kEdgeMirror};
    CMemoryPixmap pixmap(8, 10, 20, 6, 4, 2, 4, 0);
    FillPattern(pixmap);
    CRectL const b = pixmap.Bounds();
    // Two bytes, one fill value for each 8-bit plane, in plane order.
    CObjectBlock values(2, 0, 1);
    values.Data()[0] = 10;
    values.Data()[1] = 20;
    for (Case const& c : cases) {
        for (EEdgeFill const fill : fills) {
            SCOPED_TRACE(std::string(c.name) + ", fill " + std::to_string(fill));
            // Both constructors leave the window unset, and the conditional builds the chosen
            // object in place, with no copy or move.
            CPixWindow window = fill == kEdgeFill ? CPixWindow(pixmap, values, 0, -1, false)
                                                  : CPixWindow(pixmap, 0, -1, fill, false);
            // (The first form takes its values from the block.)
            window.SetWindow(c.window, false);
            // Nothing forces a buffer here; reaching out of the pixmap is enough to need one.
            ASSERT_TRUE(window.IsBuffered());
            CPixels const& pixels = window.GetPixels();
            ASSERT_EQ(BoundsOf(pixels), c.window);
            // Strict comparisons, because right and bottom are exclusive: the window starting at x
            // 16 only touches the pixmap's right edge of 16 and does not meet it.
            bool const meets = c.window.left < b.right && c.window.right > b.left && c.window.top < b.bottom &&
                c.window.bottom > b.top;
            for (int p = 0; p < 2; ++p) {
                for (int y = c.window.top; y < c.window.bottom; ++y) {
                    for (int x = c.window.left; x < c.window.right; ++x) {
                        bool const inside = x >= b.left && x < b.right && y >= b.top && y < b.bottom;
                        // Stays 0 outside the pixmap for kEdgeNone, and for the repeat and mirror
                        // fills when the window misses the pixmap, since there is no overlap to
                        // take pixels from. This relies on a fresh buffer holding zeros, so each
                        // case builds a new window.
                        unsigned char expected = 0;
                        if (inside)
                            expected = Pattern(x, y, p);
                        else if (fill == kEdgeFill)
                            expected = p == 0 ? 10 : 20;
                        else if ((fill == kEdgeRepeat || fill == kEdgeMirror) && meets)
                            expected = Pattern(std::clamp(x, b.left, b.right - 1), std::clamp(y, b.top, b.bottom - 1), p);
                        ASSERT_EQ(At(pixels, p, x, y), expected) << "at (" << x << ", " << y << ") plane " << p;
                    }
                }
            }
        }
    }
}

TEST_F(CPixWindowTest, NoFillLeavesTheBufferAsItWas)
{
    // A window partly outside, then one of the same size wholly outside: the
    // buffer keeps its size and memory, and nothing is written into it.
    CMemoryPixmap pixmap(8, 0, 0, 6, 4, 1, 4, 0);
    FillPattern(pixmap);
    // Columns -2 and -1 lie outside, so the pixmap's pixel (0, 0) is the third sample of the
    // buffer.
    CPixWindow window(pixmap, CRectL(-2, 0, 2, 3), 0, -1, kEdgeNone, false);
    Samples const before(window.GetBuffer().Base(), window.GetBuffer().Base() + window.GetBuffer().GetBlockSize());
    EXPECT_EQ(before[2], Pattern(0, 0, 0));
    // Again 4 x 3 pixels. Another size could change the buffer, and the comparison of the whole
    // block would mean nothing.
    window.SetWindow(CRectL(50, 50, 54, 53), false);
    EXPECT_EQ(Samples(window.GetBuffer().Base(), window.GetBuffer().Base() + window.GetBuffer().GetBlockSize()),
              before);
}

TEST_F(CPixWindowTest, FillValuesMissingFromTheBlockAreZero)
{
    CMemoryPixmap pixmap(16, 0, 0, 4, 4, 3, 4, 0);
    // Two bytes hold a single 16-bit value, enough for plane 0 only; planes 1 and 2 must get 0 and
    // not whatever follows the block.
    CObjectBlock values(2, 0, 1);
    unsigned short const first = 0x1234;
    std::memcpy(values.Data(), &first, 2);
    CPixWindow window(pixmap, CRectL(10, 10, 12, 11), values, 0, -1, false);
    for (int p = 0; p < 3; ++p) {
        unsigned short sample;
        std::memcpy(&sample, window.GetPixels().GetPtr(p), 2);
        EXPECT_EQ(sample, p == 0 ? 0x1234 : 0) << "plane " << p;
    }
}

TEST_F(CPixWindowTest, TheSameWindowIsReloadedOnlyWhenForced)
{
    CMemoryPixmap pixmap(8, 0, 0, 8, 8, 1, 4, 0);
    FillPattern(pixmap);
    CRectL const rect(2, 2, 6, 6);
    CPixWindow window(pixmap, rect, 0, -1, kEdgeFill, true);
    // Written behind the window's back, so that the buffer and the pixmap differ: 0x77 against the
    // old Pattern(3, 3, 0), which is 61.
    pixmap.Base()[3 * 8 + 3] = 0x77;
    // The rectangle is unchanged and nothing is forced, so the old sample stays in the buffer.
    window.SetWindow(rect, false);
    EXPECT_EQ(At(window.GetPixels(), 0, 3, 3), Pattern(3, 3, 0));
    window.SetWindow(rect, true);
    EXPECT_EQ(At(window.GetPixels(), 0, 3, 3), 0x77);

    // A changed buffer reaches the pixmap before the next window is loaded.
    Set(window.GetPixels(), 0, 4, 4, 0x55);
    window.Changed();
    // The buffer must be flushed before it is loaded anew, or the sample at (4, 4) would be lost.
    window.SetWindow(CRectL(0, 0, 3, 3), false);
    EXPECT_EQ(pixmap.Base()[4 * 8 + 4], 0x55);
    EXPECT_FALSE(window.IsBufferChanged());
    EXPECT_EQ(At(window.GetPixels(), 0, 1, 1), Pattern(1, 1, 0));
}

TEST_F(CPixWindowTest, APlaneRangeIsCopiedBackToItsOwnPlanes)
{
    CMemoryPixmap pixmap(8, 0, 0, 4, 4, 3, 4, 0);
    FillPattern(pixmap);
    {
        // First plane 1, one plane. The buffer's plane 0 therefore stands for the pixmap's plane
        // 1, and the copy back has to apply that offset.
        CPixWindow window(pixmap, CRectL(1, 1, 3, 3), 1, 1, kEdgeFill, true);
        ASSERT_EQ(window.GetBuffer().GetPlanes(), 1);
        EXPECT_EQ(At(window.GetPixels(), 0, 1, 1), Pattern(1, 1, 1));
        Set(window.GetPixels(), 0, 2, 2, 0xAB);
        window.Changed();
        // Copied back when the window goes.
    }
    // Planes 0 and 2 must be untouched; a copy back that forgot the offset would put 0xAB into
    // plane 0.
    EXPECT_EQ(test::PlaneSamples(pixmap, 0)[2 * 4 + 2], Pattern(2, 2, 0));
    EXPECT_EQ(test::PlaneSamples(pixmap, 1)[2 * 4 + 2], 0xAB);
    EXPECT_EQ(test::PlaneSamples(pixmap, 2)[2 * 4 + 2], Pattern(2, 2, 2));
}

TEST_F(CPixWindowTest, EmptyingCopiesBackAndLetsEverythingGo)
{
    CMemoryPixmap pixmap(8, 0, 0, 8, 8, 1, 4, 0);
    CPixWindow window(pixmap, CRectL(-1, 0, 4, 4), 0, -1, kEdgeFill, true);
    Set(window.GetPixels(), 0, 0, 0, 0x42);
    window.Changed();
    // Left and right are both 3. Setting an empty rectangle still copies the changed buffer back
    // before it is given up.
    window.SetWindow(CRectL(3, 3, 3, 9), false); // empty
    EXPECT_EQ(pixmap.Base()[0], 0x42);
    EXPECT_FALSE(window.HasWindow());
    EXPECT_EQ(window.GetWindow(), CRectL());
    EXPECT_EQ(window.GetBuffer().GetBlockSize(), 0u);
    EXPECT_EQ(window.GetPixels().GetPtr(0), nullptr);
    EXPECT_TRUE(window.IsEmpty());
    // Only the setting made at construction survives; the flags describing the former window are
    // gone.
    EXPECT_EQ(window.GetFlags(), unsigned{CPixWindow::kAlwaysBuffer});
    // With the setting still on, the next window would be buffered although it lies inside the
    // pixmap.
    window.SetAlwaysBuffer(false);
    window.SetWindow(CRectL(1, 1, 2, 2), false);
    EXPECT_TRUE(window.IsDirect());
}

TEST_F(CPixWindowTest, TiledWindowsAreDirectOnlyWithinOneTile)
{
    CVirtualPixmap pixmap(3, 192, 128, 1, kSquare64, true, true);
    FillPattern(pixmap);
    {
        CPixWindow window(pixmap, CRectL(10, 70, 50, 120), 0, -1, kEdgeFill, false);
        ASSERT_TRUE(window.IsDirect());
        // The window spans x 10 to 50 and y 70 to 120, inside the tile of column 0, row 1. That
        // tile stays checked out while the window stands, because the descriptor points into it.
        EXPECT_EQ(test::CheckedOutTiles(pixmap), (test::TileSet{{0, 1, 0}}));
        Set(window.GetPixels(), 0, 11, 71, 0x99);
        window.Changed();
        EXPECT_FALSE(window.IsBufferChanged());

        // Inside the pixmap but across a tile edge.
        window.SetWindow(CRectL(40, 10, 90, 50), false);
        ASSERT_TRUE(window.IsBuffered());
        // Moving on lets the direct window's tile go, and the buffered load keeps no tile after
        // copying.
        EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
        EXPECT_EQ(At(window.GetPixels(), 0, 70, 20), Pattern(70, 20, 0));
        // Columns 63 and 64 lie on either side of a tile edge, so the copy back has to write to
        // two tiles.
        Set(window.GetPixels(), 0, 63, 20, 0x31);
        Set(window.GetPixels(), 0, 64, 20, 0x32);
        window.Changed();
        window.Flush();
    }
    // Read after the window is destroyed, so the sample written through the direct window must
    // also have reached the pixmap.
    Samples const samples = test::PlaneSamples(pixmap, 0);
    EXPECT_EQ(samples[71 * 192 + 11], 0x99);
    EXPECT_EQ(samples[20 * 192 + 63], 0x31);
    EXPECT_EQ(samples[20 * 192 + 64], 0x32);
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
}

// A window across four 64 x 64 tiles and past the pixmap's corner, on planes
// 1 and 2 of three, at each depth: inside the pixmap the buffer holds the
// pixmap's samples byte for byte, outside the fill (zeros), and no tile
// stays checked out.
TEST_F(CPixWindowTest, ABufferAcrossTilesHoldsTheSamplesOfEachTile)
{
    // The pixmap is 100 x 90, so the window goes 10 columns past its right edge and 5 rows past
    // its bottom, and crosses the tile edges at x 64 and y 64.
    CRectL const area(40, 30, 110, 95);
    for (unsigned char const log2 : {3, 4, 5}) {
        // 3, 4 and 5 give 1, 2 and 4 bytes for each sample.
        int const bytes = 1 << (log2 - 3);
        SCOPED_TRACE(std::to_string(8 * bytes) + "-bit samples");
        CVirtualPixmap pixmap(log2, 100, 90, 3, kSquare64, true, true);
        std::vector<Samples> planes;
        for (int p = 0; p < 3; ++p) {
            Samples samples(test::RowLength(pixmap) * 90);
            // i * 7 alone would repeat after 256 bytes; i / 251 shifts the sequence so that a
            // sample taken from a wrong row or tile is more likely to show.
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<unsigned char>(i * 7 + i / 251 + p * 50 + 1);
            test::SetPlaneSamples(pixmap, p, samples);
            planes.push_back(samples);
        }
        // Planes 1 and 2, so plane p of the descriptor is compared with planes[p + 1].
        CPixWindow window(pixmap, area, 1, 2, kEdgeFill, false);
        ASSERT_TRUE(window.IsBuffered());
        EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
        CPixels const& pixels = window.GetPixels();
        ASSERT_EQ(BoundsOf(pixels), area);
        for (int p = 0; p < 2; ++p) {
            for (int y = area.top; y < area.bottom; ++y) {
                for (int x = area.left; x < area.right; ++x) {
                    for (int b = 0; b < bytes; ++b) {
                        bool const inside = x < 100 && y < 90;
                        // The pixmap's rows are 100 samples without padding: at 16 bits, pixel
                        // (40, 30) starts at byte (30 * 100 + 40) * 2 = 6080.
                        unsigned char const expected =
                            inside ? planes[p + 1][(static_cast<std::size_t>(y) * 100 + x) * bytes + b] : 0;
                        ASSERT_EQ(pixels.GetPtr(p)[(y - area.top) * pixels.GetRowBytes() + (x - area.left) * bytes + b],
                                  expected)
                            << "at (" << x << ", " << y << ") plane " << p + 1 << " byte " << b;
                    }
                }
            }
        }
    }
}

// Heap room for two 64 x 64 tiles of a 4-tile pixmap, so that copying a
// window back must page changed tiles out to the swap file.
class CopyBackTest : public CPixWindowTest {
protected:
    // An 8-bit tile of 64 x 64 takes 4096 bytes, so the limit leaves room for two.
    CopyBackTest() { Heap().SetVirtualMaximum(2 * 4096); }

    // Writes tiles 2 and 3, so that they are the changed tiles in memory.
    void WriteRightTiles()
    {
        // x from 128 to 256 covers exactly tiles 2 and 3, the ones the windows below do not touch.
        CPixIterator writer(pixmap, CRectL(128, 0, 256, 64), 0, -1);
        while (writer.Next_LRTB(true)) {
            CPixels& pixels = writer.CalcPixels(0, 0, 0, 0);
            for (int y = 0; y < pixels.GetHeight(); ++y)
                std::memset(pixels.GetPtr(0) + y * pixels.GetRowBytes(), 0x11, 64);
            // Marks the tile as changed, so it cannot simply be dropped from memory but has to be
            // written to the swap file first.
            writer.Changed();
        }
    }

    // Four tiles in one row. As a member of the derived fixture, it is destroyed before the base
    // fixture that provides the heap.
    CVirtualPixmap pixmap{3, 256, 64, 1, kSquare64, true, false};
};

TEST_F(CopyBackTest, AFailingFlushReachesTheCaller)
{
    WriteRightTiles();
    // Crosses the edge between tiles 0 and 1. Loading it needs both, which pushes tiles 2 and 3
    // out of memory.
    CPixWindow window(pixmap, CRectL(32, 0, 96, 64), 0, -1, kEdgeFill, false);
    ASSERT_TRUE(window.IsBuffered());
    Set(window.GetPixels(), 0, 40, 5, 0x66);
    window.Changed();
    // Brings tiles 2 and 3 back as changed ones, so the flush must write them out before it can
    // reach tiles 0 and 1.
    WriteRightTiles();
    pt::DescriptorFaults faults;
    // Added after the load and the second writing, so that the flush is the first to meet the
    // fault.
    faults.add({pt::DescriptorFaults::Call::Write, EIO, 0, 0, 0});
    EXPECT_THROW(window.Flush(), CSystemError);
    // The mark is cleared even though the copy failed, so the window's destructor does not try
    // again.
    EXPECT_FALSE(window.IsBufferChanged());
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
}

TEST_F(CopyBackTest, AFailingCopyBackOnDestructionIsDropped)
{
    WriteRightTiles();
    // Declared outside the block, so the fault is still in force when the window is destroyed at
    // the block's end. The destructor has to swallow the error, since an exception leaving it
    // would end the program.
    pt::DescriptorFaults faults;
    EXPECT_NO_THROW({
        CPixWindow window(pixmap, CRectL(32, 0, 96, 64), 0, -1, kEdgeFill, false);
        window.Changed();
        WriteRightTiles();
        faults.add({pt::DescriptorFaults::Call::Write, EIO, 0, 0, 0});
    });
    // Guards against a pass in which the swap file was never written to at all.
    EXPECT_GE(faults.count(pt::DescriptorFaults::Call::Write), 1u);
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
}

TEST_F(CopyBackTest, AWindowThatCannotLoadIsLeftEmpty)
{
    WriteRightTiles();
    pt::DescriptorFaults faults;
    faults.add({pt::DescriptorFaults::Call::Write, EIO, 0, 0, 0});
    // Built without a rectangle, so nothing loads yet and the exception comes from SetWindow,
    // leaving an object whose state can be checked.
    CPixWindow window(pixmap, 0, -1, kEdgeFill, false);
    EXPECT_THROW(window.SetWindow(CRectL(32, 0, 96, 64), false), CSystemError);
    EXPECT_FALSE(window.HasWindow());
    EXPECT_TRUE(window.IsEmpty());
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
    // And a direct window whose tile cannot come in.
    EXPECT_THROW(window.SetWindow(CRectL(0, 0, 10, 10), false), CSystemError);
    // The rectangle lies within tile 0 and needs no buffer, but the tile still needs room, and the
    // same fault stops the page-out. The window must not keep the rectangle it could not show.
    EXPECT_FALSE(window.HasWindow());
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
}

} // namespace
} // namespace Dravon
