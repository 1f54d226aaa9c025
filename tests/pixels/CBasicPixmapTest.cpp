/*
 * Checks the arithmetic of CBasicPixmap without allocating or touching a pixel: a small subclass
 * supplies a fixed base, and addresses are compared as byte offsets from it. The tests begin with
 * the row size, since plane sizes and pixel offsets are built on it, then go on to the descriptors
 * that Pixels, MakePixels and MakeSubPixels fill in. Rectangles are written left, top, right,
 * bottom, with right and bottom exclusive. A geometry that cannot be represented must throw code
 * -108 and leave an existing pixmap as it was.
 */
#include "pixels/CBasicPixmap.h"

#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "pixels/CPixels.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

// A far-off address, never dereferenced: a basic pixmap only computes
// addresses from its base.
unsigned char* const kBase = reinterpret_cast<unsigned char*>(std::uintptr_t{1} << 40);

// A contiguous pixmap over a fixed base, to see the addressing alone.
class FixedPixmap : public CBasicPixmap {
public:
    using CBasicPixmap::CBasicPixmap;
    unsigned char* Base() const override { return kBase; }
};

// Entry i belongs to the i-th plane held by the descriptor, not to plane i of the pixmap: with
// first plane 1, entry 0 already lies one plane past the base.
std::vector<long> Offsets(CPixels const& pixels)
{
    std::vector<long> offsets;
    for (int i = 0; i < pixels.GetPlaneCount(); ++i)
        offsets.push_back(pixels.GetPtr(i) - kBase);
    return offsets;
}

CRectL BoundsOf(CPixels const& pixels)
{
    CRectL bounds;
    pixels.GetBounds(bounds);
    return bounds;
}

TEST(CBasicPixmap, RowBytesRoundTheBitsUpToTheAlignment)
{
    // Bits go up to whole bytes, and those to a multiple of the alignment: 9 pixels of 4 bits are
    // 36 bits, so 5 bytes, and 6 at alignment 2.
    struct Case {
        char const* name;
        int width, pixelBits, alignment, rowBytes;
    } const cases[] = {
        {"10 at 1 bit, alignment 4", 10, 1, 4, 4},
        {"3 at 24 bits, alignment 1", 3, 24, 1, 9},
        {"3 at 24 bits, alignment 4", 3, 24, 4, 12},
        {"width 0", 0, 8, 4, 0},
        {"1 at 1 bit", 1, 1, 1, 1},
        {"9 at 4 bits, alignment 2", 9, 4, 2, 6},
        {"100 at 16 bits, alignment 8", 100, 16, 8, 200},
        // Computed in 32 bits the width's bits would wrap to 8 and give 4.
        {"2^29 + 1 at 8 bits", (1 << 29) + 1, 8, 4, (1 << 29) + 4},
        {"largest row", INT_MAX, 8, 1, INT_MAX},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CBasicPixmap::CalcRowBytes(c.width, c.pixelBits, c.alignment), c.rowBytes);
    }
}

TEST(CBasicPixmap, RowsPastTwoGigabytesAreRefused)
{
    // The largest row is 2^31 - 1 bytes. 2^30 pixels of 16 bits need 2^31, one too many. INT_MAX
    // pixels of 8 bits fit at alignment 1, as the test above shows, but rounding up to an even
    // number gives 2^31.
    struct Case {
        char const* name;
        int width, pixelBits, alignment;
    } const cases[] = {
        {"2^30 at 16 bits", 1 << 30, 16, 1},
        {"largest width at 32 bits", INT_MAX, 32, 4},
        {"alignment pushes past the limit", INT_MAX, 8, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::ThrownCode([&] { CBasicPixmap::CalcRowBytes(c.width, c.pixelBits, c.alignment); }), -108);
    }
}

TEST(CBasicPixmap, GeometryAnswers)
{
    // A row of 10 one-byte pixels takes 12 bytes and a plane 10 x 12 = 120. The padding counts in
    // the byte and bit sizes but not in Area, which is 10 x 10 pixels.
    FixedPixmap pixmap(8, 10, 10, 3, 4);
    pixmap.SetOriginXY(5, 7);
    EXPECT_EQ(pixmap.Bounds(), CRectL(5, 7, 15, 17));
    EXPECT_EQ(pixmap.Origin(), CPointL(5, 7));
    EXPECT_EQ(pixmap.Size(), CPointL(10, 10));
    EXPECT_EQ(pixmap.GetPixBits(), 8);
    EXPECT_EQ(pixmap.GetPixBytes(), 1);
    EXPECT_EQ(pixmap.GetRowBytes(), 12);
    EXPECT_EQ(pixmap.GetRowBits(), 96);
    EXPECT_EQ(pixmap.GetPlaneBytes(), 120);
    EXPECT_EQ(pixmap.GetPlaneBits(), 960);
    EXPECT_EQ(pixmap.Area(), 100);
    // Offsets count from the pixmap's first pixel, so the origin (5, 7) plays no part: (2, 3) is 2
    // + 36 = 38 bytes in, or 304 bits.
    EXPECT_EQ(pixmap.GetOffsetBits(2, 3), 2 * 8 + 3 * 96);
    EXPECT_EQ(pixmap.GetOffsetBytes(2, 3), 2 + 3 * 12);

    // The whole pixmap is one tile.
    EXPECT_EQ(pixmap.GetTileWidth(), 10);
    EXPECT_EQ(pixmap.GetTileHeight(), 10);
    EXPECT_EQ(pixmap.XTileToPix(3), 5);
    EXPECT_EQ(pixmap.YTileToPix(-1), 7);
    EXPECT_EQ(pixmap.XPixToTile(1000), 0);
    EXPECT_EQ(pixmap.YPixToTile(-1000), 0);
    // The offset in the tile is the coordinate less the origin: 8 - 5 = 3 across, 9 - 7 = 2 down.
    EXPECT_EQ(pixmap.XPixToOffset(8), 3);
    EXPECT_EQ(pixmap.YPixToOffset(9), 2);

    // Planes are one block apart only when there are several.
    EXPECT_EQ(FixedPixmap(8, 10, 10, 1, 4).GetPlaneBytes(), 0);
    EXPECT_EQ(FixedPixmap(8, 10, 10, 1, 4).GetPlaneBits(), 0);
    EXPECT_EQ(FixedPixmap(24, 1, 1, 1, 1).GetPixBytes(), 3);
    EXPECT_EQ(FixedPixmap(4, 1, 1, 1, 1).GetPixBytes(), 0);
    // A plane of more than 2^31 bytes.
    EXPECT_EQ(FixedPixmap(8, 1 << 16, 1 << 16, 2, 1).GetPlaneBytes(), 1L << 32);
}

TEST(CBasicPixmap, PixelsDescribeTheWholePixmap)
{
    FixedPixmap pixmap(16, 10, 4, 3, 4);
    pixmap.SetOriginXY(-2, 3);
    CPixels pixels;
    pixmap.Pixels(pixels);
    EXPECT_EQ(BoundsOf(pixels), CRectL(-2, 3, 8, 7));
    EXPECT_EQ(pixels.GetFirstPlane(), 0);
    EXPECT_EQ(Offsets(pixels), (std::vector<long>{0, 80, 160}));
    EXPECT_EQ(pixels.GetRowBytes(), 20);
    EXPECT_EQ(pixels.GetColumnBits(), 16);
    EXPECT_EQ(pixels.GetColumnBytes(), 2);
    EXPECT_EQ(pixels.GetBitOffset(), 0u);
}

TEST(CBasicPixmap, MakePixelsClampsPlanesAndSplitsBits)
{
    // x and y count from the pixmap's own corner, and the expected bounds add the origin: x = 2, y
    // = 3 gives left 7, top 10. The area is not cut to the pixmap: x = 13 lies past the width of
    // 10, yet its bounds begin at 18. MakeSubPixels, tested below, does clip.
    struct Case {
        char const* name;
        int pixelBits, planes;
        int x, y, width, height, firstPlane, planeCount;
        // Expected; a count of 0 means an emptied descriptor.
        int first, count;
        CRectL bounds;
        // Bits left over after the whole bytes: x = 3 at 4 bits is 12 bits in, which is byte 1 and
        // bit 4.
        unsigned int bitOffset;
        long entry0;
    };
    // Pixmaps are 10 x 10 at (5, 7), alignment 4: at 8 bits a row is 12
    // bytes and a plane 120; at 4 bits 8 and 80; at 1 bit 4 and 40.
    Case const cases[] = {
        {"everything", 8, 3, 0, 0, 0, 0, 0, -1, 0, 3, {5, 7, 15, 17}, 0, 0},
        {"first plane past the last uses the last", 8, 3, 0, 0, 0, 0, 5, -1, 2, 1, {5, 7, 15, 17}, 0, 240},
        {"negative first plane counts as 0", 8, 3, 0, 0, 0, 0, -2, 2, 0, 2, {5, 7, 15, 17}, 0, 0},
        {"count past the planes is cut", 8, 3, 0, 0, 0, 0, 1, 9, 1, 2, {5, 7, 15, 17}, 0, 120},
        {"count 0 empties", 8, 3, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0},
        {"no planes empties", 8, 0, 0, 0, 0, 0, 0, -1, 0, 0, {}, 0, 0},
        {"inner area", 8, 3, 2, 3, 4, 5, 1, 1, 1, 1, {7, 10, 11, 15}, 0, 120 + 3 * 12 + 2},
        {"width and height below 1 reach the edge", 8, 3, 2, 3, 0, -1, 0, -1, 0, 3, {7, 10, 15, 17}, 0, 38},
        {"x = 3 at 4 bits", 4, 1, 3, 0, 2, 1, 0, -1, 0, 1, {8, 7, 10, 8}, 4, 1},
        {"x = 13 at 1 bit", 1, 2, 13, 1, 1, 1, 1, 1, 1, 1, {18, 8, 19, 9}, 5, 40 + 4 + 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FixedPixmap pixmap(c.pixelBits, 10, 10, c.planes, 4);
        pixmap.SetOriginXY(5, 7);
        CPixels pixels;
        pixels.SetPlanes(0, 2); // to see it emptied
        pixmap.MakePixels(pixels, c.x, c.y, c.width, c.height, c.firstPlane, c.planeCount);
        EXPECT_EQ(pixels.GetPlaneCount(), c.count);
        if (c.count == 0) {
            EXPECT_EQ(pixels.GetPtr(0), nullptr);
            EXPECT_EQ(pixels.GetRowBytes(), 0);
            continue;
        }
        EXPECT_EQ(pixels.GetFirstPlane(), c.first);
        EXPECT_EQ(BoundsOf(pixels), c.bounds);
        EXPECT_EQ(pixels.GetBitOffset(), c.bitOffset);
        EXPECT_EQ(pixels.GetRowBytes(), pixmap.GetRowBytes());
        EXPECT_EQ(pixels.GetColumnBits(), c.pixelBits);
        std::vector<long> expected;
        for (int i = 0; i < c.count; ++i)
            expected.push_back(c.entry0 + i * 10L * pixmap.GetRowBytes());
        EXPECT_EQ(Offsets(pixels), expected);
    }
}

TEST(CBasicPixmap, MakeSubPixelsClipsToTheBounds)
{
    // The request uses the same coordinates as Bounds, origin included: (6, 8) is one column and
    // one row in from the corner (5, 7), hence 12 + 1 bytes. Right and bottom being exclusive, a
    // request starting at 15 across or 17 down shares no pixel.
    struct Case {
        char const* name;
        CRectL request;
        CRectL bounds; // empty: the descriptor is emptied
        long entry0;
    } const cases[] = {
        {"inside", {6, 8, 9, 10}, {6, 8, 9, 10}, 12 + 1},
        {"over the top-left corner", {0, 0, 8, 9}, {5, 7, 8, 9}, 0},
        {"over everything", {-100, -100, 100, 100}, {5, 7, 15, 17}, 0},
        {"touching the right edge", {15, 7, 20, 17}, {}, 0},
        {"touching the bottom edge", {5, 17, 15, 20}, {}, 0},
        {"inverted", {10, 10, 8, 12}, {}, 0},
    };
    FixedPixmap pixmap(8, 10, 10, 2, 4);
    pixmap.SetOriginXY(5, 7);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CPixels pixels;
        pixmap.MakeSubPixels(pixels, c.request, 1, -1);
        if (c.bounds.IsEmpty()) {
            EXPECT_EQ(pixels.GetPlaneCount(), 0);
            EXPECT_EQ(pixels.GetPtr(0), nullptr);
            continue;
        }
        EXPECT_EQ(BoundsOf(pixels), c.bounds);
        EXPECT_EQ(pixels.GetFirstPlane(), 1);
        EXPECT_EQ(Offsets(pixels), std::vector<long>{120 + c.entry0});
    }
}

TEST(CBasicPixmap, ImpossibleGeometriesThrowAndChangeNothing)
{
    // A multiple of 4, so alignment adds nothing and the row alone is legal. Only the total fails:
    // about 2^31 x 2^31 x 4 = 2^64 bytes, beyond a signed 64-bit count.
    int const big = INT_MAX - 7; // a row of 2^31 - 8 bytes
    struct Case {
        char const* name;
        int pixelBits, width, height, planes;
    } const cases[] = {
        {"negative width", 8, -1, 10, 1},         {"negative height", 8, 10, -1, 1},
        {"negative planes", 8, 10, 10, -1},       {"negative depth", -8, 10, 10, 1},
        {"row past 2^31 - 1", 16, 1 << 30, 1, 1}, {"bytes past 64 bits", 8, big, big, 4},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::ThrownCode([&] { FixedPixmap(c.pixelBits, c.width, c.height, c.planes, 4); }), -108);
        // SetDimensions takes only a width and a height, so a bad plane count or depth can be
        // tried on the constructor alone.
        if (c.planes < 0 || c.pixelBits < 0)
            continue;
        FixedPixmap pixmap(c.pixelBits, 3, 2, c.planes, 4);
        EXPECT_EQ(test::ThrownCode([&] { pixmap.SetDimensions(c.width, c.height); }), -108);
        EXPECT_EQ(pixmap.Size(), CPointL(3, 2));
        // The row of the 3 x 2 geometry survives the throw: 3 bytes round up to 4 at 8 bits, 6 to
        // 8 at 16 bits.
        EXPECT_EQ(pixmap.GetRowBytes(), c.pixelBits == 8 ? 4 : 8);
    }
}

TEST(CBasicPixmap, SetDimensionsRecomputesRowBytes)
{
    FixedPixmap pixmap(24, 3, 2, 3, 4);
    pixmap.SetOriginXY(4, 4);
    pixmap.SetDimensions(5, 6);
    // 5 pixels of 3 bytes are 15, rounded up to 16: the alignment given to the constructor still
    // applies after resizing.
    EXPECT_EQ(pixmap.GetRowBytes(), 16);
    EXPECT_EQ(pixmap.Bounds(), CRectL(4, 4, 9, 10));
    EXPECT_EQ(pixmap.GetPlanes(), 3);
    EXPECT_EQ(pixmap.GetPixBits(), 24);
}

} // namespace
} // namespace Dravon
