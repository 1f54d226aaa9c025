/*
 * Checks a pixmap whose samples live in tiles drawn from a shared heap: how tile shapes follow
 * from depth and size class, how coordinates map to tiles, and when tiles are acquired and given
 * back. The fixture supplies the heap, which the tests reach through Heap() and ShutDown(). A tile
 * comes either with construction, when the last constructor argument is true, or with its first
 * check-out, and a check-out is paired with a check-in of the same block. The later tests cover
 * copying, resizing and a resize that fails, after which the old geometry and samples must still
 * be there.
 */
#include "pixels/CVirtualPixmap.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/VirtualHeapFixture.h"
#include "pixels/PixmapSamples.h"
#include "plat/testing/DescriptorFaults.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

class CVirtualPixmapTest : public testing_support::VirtualHeapTest { };

// Set in the size class argument, this bit asks for square tiles; the low bits then give the side
// as 64 << code, so kSquare | 1 means 128 x 128.
constexpr unsigned char kSquare = 0x80;

struct Size {
    int width, height;
};

TEST_F(CVirtualPixmapTest, TileSizesFollowTheClassAndDepth)
{
    // Width x height of a tile by size class (rows) and log2 depth 0 to 5
    // (columns): 256 << class bytes of pixels, the width the larger half.
    struct Row {
        unsigned char sizeClass;
        Size sizes[6];
    } const table[] = {
        {0, {{64, 32}, {32, 32}, {32, 16}, {16, 16}, {16, 8}, {8, 8}}},
        {1, {{64, 64}, {64, 32}, {32, 32}, {32, 16}, {16, 16}, {16, 8}}},
        {2, {{128, 64}, {64, 64}, {64, 32}, {32, 32}, {32, 16}, {16, 16}}},
        {3, {{128, 128}, {128, 64}, {64, 64}, {64, 32}, {32, 32}, {32, 16}}},
        {4, {{256, 128}, {128, 128}, {128, 64}, {64, 64}, {64, 32}, {32, 32}}},
        {5, {{256, 256}, {256, 128}, {128, 128}, {128, 64}, {64, 64}, {64, 32}}},
        {6, {{512, 256}, {256, 256}, {256, 128}, {128, 128}, {128, 64}, {64, 64}}},
        {7, {{512, 512}, {512, 256}, {256, 256}, {256, 128}, {128, 128}, {128, 64}}},
        {8, {{1024, 512}, {512, 512}, {512, 256}, {256, 256}, {256, 128}, {128, 128}}},
        {9, {{1024, 1024}, {1024, 512}, {512, 512}, {512, 256}, {256, 256}, {256, 128}}},
        {10, {{2048, 1024}, {1024, 1024}, {1024, 512}, {512, 512}, {512, 256}, {256, 256}}},
        {11, {{2048, 2048}, {2048, 1024}, {1024, 1024}, {1024, 512}, {512, 512}, {512, 256}}},
        {12, {{4096, 2048}, {2048, 2048}, {2048, 1024}, {1024, 1024}, {1024, 512}, {512, 512}}},
        {13, {{4096, 4096}, {4096, 2048}, {2048, 2048}, {2048, 1024}, {1024, 1024}, {1024, 512}}},
        {14, {{8192, 4096}, {4096, 4096}, {4096, 2048}, {2048, 2048}, {2048, 1024}, {1024, 1024}}},
        {15, {{8192, 8192}, {8192, 4096}, {4096, 4096}, {4096, 2048}, {2048, 2048}, {2048, 1024}}},
    };
    for (auto const& row : table) {
        for (unsigned char depth = 0; depth < 6; ++depth) {
            SCOPED_TRACE("class " + std::to_string(row.sizeClass) + ", log2 depth " + std::to_string(depth));
            // Even a 0 x 0 pixmap has a tile shape, since that comes from depth and class, so no
            // tiles need be acquired here.
            CVirtualPixmap pixmap(depth, 0, 0, 1, row.sizeClass, true, false);
            EXPECT_EQ(pixmap.GetSizeClass(), row.sizeClass);
            EXPECT_EQ(pixmap.GetTileWidth(), row.sizes[depth].width);
            EXPECT_EQ(pixmap.GetTileHeight(), row.sizes[depth].height);
            EXPECT_EQ(pixmap.GetRowBits(), long{row.sizes[depth].width} << depth);
            // At depth 0 and class 0 a row is 64 bits, so 8 bytes, and 32 rows of it make the 256
            // bytes of the smallest block.
            EXPECT_EQ(pixmap.GetRowBytes(), (row.sizes[depth].width << depth) / 8);
            // The tile fills its block exactly.
            EXPECT_EQ(long{pixmap.GetRowBytes()} * pixmap.GetTileHeight(), 256L << row.sizeClass);
        }
    }
}

// The table follows class = 2 * code + log2 depth + 1. Doubling the side takes four times the
// bytes, hence two classes, and doubling the depth takes one: a 128 x 128 tile of 8-bit pixels is
// 16,384 bytes, which is 256 << 6.
TEST_F(CVirtualPixmapTest, SquareCodesAskForSquareTiles)
{
    // The class each code (rows) stands for at log2 depth 0 to 5.
    struct Row {
        unsigned char code;
        unsigned char classes[6];
        int side;
    } const table[] = {
        {0, {1, 2, 3, 4, 5, 6}, 64},     {1, {3, 4, 5, 6, 7, 8}, 128},       {2, {5, 6, 7, 8, 9, 10}, 256},
        {3, {7, 8, 9, 10, 11, 12}, 512}, {4, {9, 10, 11, 12, 13, 14}, 1024},
    };
    for (auto const& row : table) {
        for (unsigned char depth = 0; depth < 6; ++depth) {
            SCOPED_TRACE("code " + std::to_string(row.code) + ", log2 depth " + std::to_string(depth));
            auto const code = static_cast<unsigned char>(kSquare | row.code);
            EXPECT_EQ(CVirtualPixmap::ResolveSizeClass(code, depth), row.classes[depth]);
            CVirtualPixmap pixmap(depth, 0, 0, 1, code, false, false);
            EXPECT_EQ(pixmap.GetSizeClass(), row.classes[depth]);
            EXPECT_EQ(pixmap.GetTileWidth(), row.side);
            EXPECT_EQ(pixmap.GetTileHeight(), row.side);
        }
    }
}

TEST_F(CVirtualPixmapTest, ArgumentsOutsideTheTablesAreRefused)
{
    struct Case {
        char const* name;
        unsigned char depth, sizeClass;
        int width, height, planes;
        // -50 answers a depth or class outside the tables; -108 answers a negative dimension or a
        // tile table too large to index. In the last case tiles are 16 wide, so 2^27 columns times
        // 64 planes gives 2^33 even with no rows.
        int code;
    } const cases[] = {
        {"log2 depth 6", 6, 4, 10, 10, 1, -50},
        {"log2 depth 255", 255, kSquare, 10, 10, 1, -50},
        {"class 16", 3, 16, 10, 10, 1, -50},
        {"class 127", 3, 127, 10, 10, 1, -50},
        {"square code 5", 3, kSquare | 5, 10, 10, 1, -50},
        {"square code 127", 0, 0xFF, 10, 10, 1, -50},
        {"negative width", 3, 4, -1, 10, 1, -108},
        {"negative planes", 3, 4, 10, 10, -2, -108},
        // 2^25 x 2^26 tiles of 64 x 32 pixels: no table holds their index.
        {"table past 2^31 entries", 0, 0, INT_MAX, INT_MAX, 1, -108},
        {"planes times columns past 2^31", 3, 0, INT_MAX, 0, 64, -108},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            test::ThrownCode([&] { CVirtualPixmap(c.depth, c.width, c.height, c.planes, c.sizeClass, true, true); }),
            c.code);
    }
    // Nothing that was refused holds a tile: the heap goes down cleanly.
    ShutDown();
}

TEST_F(CVirtualPixmapTest, GeometryOfTilesAndOffsets)
{
    // 300 pixels over tiles of 128 need 3 tiles each way, the last one only partly used.
    CVirtualPixmap pixmap(3, 300, 300, 1, kSquare | 1, true, false);
    EXPECT_EQ(pixmap.GetTileWidth(), 128);
    EXPECT_EQ(pixmap.GetTileHeight(), 128);
    EXPECT_EQ(pixmap.GetTileColumns(), 3);
    EXPECT_EQ(pixmap.GetTileRows(), 3);
    EXPECT_EQ(pixmap.GetRowBytes(), 128);
    EXPECT_EQ(pixmap.GetPixBits(), 8);
    EXPECT_EQ(pixmap.GetPixBytes(), 1);
    EXPECT_EQ(pixmap.GetPlaneBytes(), 0);
    EXPECT_EQ(pixmap.GetPlaneBits(), 0);

    pixmap.SetOriginXY(-10, 20);
    EXPECT_EQ(pixmap.Bounds(), CRectL(-10, 20, 290, 320));
    // Tile to pixel adds the origin: 2 * 128 - 10 = 246. Pixel to tile takes it off first: 118 +
    // 10 = 128 is the first column of tile 1, and 147 - 20 = 127 is the last row of tile 0.
    EXPECT_EQ(pixmap.XTileToPix(2), 246);
    EXPECT_EQ(pixmap.YTileToPix(1), 148);
    EXPECT_EQ(pixmap.XPixToTile(118), 1);
    EXPECT_EQ(pixmap.XPixToOffset(118), 0);
    EXPECT_EQ(pixmap.YPixToTile(147), 0);
    EXPECT_EQ(pixmap.YPixToOffset(147), 127);
    // One left of the origin truncates to tile 0, not -1.
    EXPECT_EQ(pixmap.XPixToTile(-11), 0);
    // In C++ -1 / 128 is 0 and -1 % 128 is -1, so a position outside the bounds can give a
    // negative offset, which is no index into the tile.
    EXPECT_EQ(pixmap.XPixToOffset(-11), -1);
    EXPECT_EQ(pixmap.GetOffsetBytes(3, 2), 3 + 2 * 128);
    EXPECT_EQ(pixmap.GetOffsetBits(3, 2), 8 * (3 + 2 * 128));

    CVirtualPixmap wide(5, 1000, 10, 3, kSquare | 2, false, false);
    EXPECT_EQ(wide.GetSizeClass(), 10);
    EXPECT_EQ(wide.GetTileWidth(), 256);
    EXPECT_EQ(wide.GetRowBytes(), 1024);
    EXPECT_EQ(wide.GetPixBytes(), 4);
    EXPECT_EQ(wide.GetPlaneBytes(), 0);
    // Pixels of 2 bits are smaller than a byte, so the byte count is 0 and only the bit count
    // tells their size.
    EXPECT_EQ(CVirtualPixmap(1, 8, 8, 1, 0, true, false).GetPixBytes(), 0);

    // Bounds reaching past 2^31 - 1 stop there.
    wide.SetOriginXY(INT_MAX - 100, INT_MIN);
    // The right edge would be INT_MAX + 900 and is held at INT_MAX; the bottom, INT_MIN + 10,
    // fits.
    EXPECT_EQ(wide.Bounds(), CRectL(INT_MAX - 100, INT_MIN, INT_MAX, INT_MIN + 10));
}

TEST_F(CVirtualPixmapTest, TileIndexByArrangement)
{
    // Three planes of 2 x 2 tiles.
    CVirtualPixmap interleaved(3, 128, 128, 3, 4, true, false);
    CVirtualPixmap separate(3, 128, 128, 3, 4, false, false);
    ASSERT_EQ(interleaved.GetTileColumns(), 2);
    ASSERT_EQ(interleaved.GetTileRows(), 2);
    struct Case {
        int x, y, z, interleaved, separate;
    } const cases[] = {
        {0, 0, 0, 0, 0}, {1, 1, 2, 11, 11}, {1, 0, 1, 4, 5}, {0, 0, 2, 2, 8}, {0, 1, 0, 6, 2}, {1, 1, 0, 9, 3},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z));
        // Interleaved keeps the planes of one position together: (y * 2 + x) * 3 + z, so (1, 0, 1)
        // is 4. Separate runs through a whole plane before the next: (z * 2 + y) * 2 + x, which
        // makes the same tile 5.
        EXPECT_EQ(interleaved.TileXYZToIndex(c.x, c.y, c.z), c.interleaved);
        EXPECT_EQ(separate.TileXYZToIndex(c.x, c.y, c.z), c.separate);
    }
}

TEST_F(CVirtualPixmapTest, TilesComeWithAllocationOrFirstCheckOut)
{
    CVirtualPixmap lazy(3, 100, 40, 2, 4, true, false);
    // Without the allocation flag the table starts with null entries; 100 x 40 pixels in 64 x 64
    // tiles give 2 columns and 1 row in each of 2 planes.
    EXPECT_EQ(lazy.GetTile(1, 0, 1), nullptr);
    // Marks on an empty entry do nothing.
    lazy.TouchTile(1, 0, 1);
    lazy.ChangedTile(1, 0, 1);
    lazy.FlushTile(1, 0, 1);
    EXPECT_EQ(lazy.GetTile(1, 0, 1), nullptr);

    CVirtualBlock* block = nullptr;
    lazy.CheckOut(1, 0, 1, block, true);
    ASSERT_NE(block, nullptr);
    CVirtualTile* const tile = lazy.GetTile(1, 0, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetCheckOutCount(), 1u);
    // Checking out one tile does not acquire its neighbour, whose entry stays null.
    EXPECT_EQ(lazy.GetTile(0, 0, 1), nullptr);
    // The check-in clears the caller's pointer and drops the tile's check-out count, while the
    // tile itself stays in the table.
    lazy.CheckIn(1, 0, 1, block, true, false);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(tile->GetCheckOutCount(), 0u);
    EXPECT_TRUE(tile->GetFlags() & CVirtualTile::kChanged);

    CVirtualPixmap eager(3, 100, 40, 2, 4, true, true);
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 2; ++x)
            EXPECT_NE(eager.GetTile(x, 0, z), nullptr);

    // Entries can be swapped between tables: the pixmaps trade a tile.
    CVirtualTile* const theirs = eager.GetTile(0, 0, 0);
    // SetTile overwrites an entry, so eager's tile had to be fetched before this call. Swapping
    // both ways leaves each of the two tiles in exactly one table, which matters because a pixmap
    // gives its tiles back to the heap.
    eager.SetTile(0, 0, 0, lazy.GetTile(1, 0, 1));
    lazy.SetTile(1, 0, 1, theirs);
    EXPECT_EQ(eager.GetTile(0, 0, 0), tile);
    EXPECT_EQ(lazy.GetTile(1, 0, 1), theirs);
}

TEST_F(CVirtualPixmapTest, ACopyHasTheGeometryButNoTiles)
{
    CVirtualPixmap source(3, 100, 100, 2, kSquare, false, true);
    source.SetOriginXY(5, 6);
    CVirtualPixmap copy(source);
    EXPECT_EQ(copy.Bounds(), source.Bounds());
    EXPECT_EQ(copy.GetTileColumns(), 2);
    EXPECT_EQ(copy.GetPlanes(), 2);
    EXPECT_FALSE(copy.IsInterleaved());
    EXPECT_EQ(copy.GetTile(1, 1, 1), nullptr);
    CVirtualBlock* block = nullptr;
    copy.CheckOut(1, 1, 1, block, false);
    // The copy's first check-out acquires a tile of its own, so the two pixmaps do not share it.
    EXPECT_NE(copy.GetTile(1, 1, 1), source.GetTile(1, 1, 1));
    copy.CheckIn(1, 1, 1, block, false, false);

    // Assignment gives the target's own tiles back to the heap first.
    CVirtualPixmap target(3, 64, 64, 1, kSquare, false, true);
    // Counted just before the assignment: target holds a single 64 x 64 tile, so exactly one more
    // must be free afterwards. Source and target have the same size class, so both counts refer to
    // the same kind of tile.
    unsigned int const free = Heap().GetFreeTileCount(target.GetSizeClass());
    target = source;
    EXPECT_EQ(Heap().GetFreeTileCount(target.GetSizeClass()), free + 1);
    EXPECT_EQ(target.Bounds(), source.Bounds());
    EXPECT_EQ(target.GetTile(0, 0, 0), nullptr);
}

TEST_F(CVirtualPixmapTest, SetDimensionsAcquiresEveryTile)
{
    CVirtualPixmap pixmap(3, 10, 10, 2, kSquare, true, false);
    pixmap.SetDimensions(10, 10);
    EXPECT_EQ(pixmap.GetTile(0, 0, 0), nullptr) << "an unchanged size does nothing";

    // A real change of size acquires the tiles at once, even though this pixmap was built without
    // them: 3 columns x 2 rows x 2 planes make 12.
    pixmap.SetDimensions(130, 70);
    EXPECT_EQ(pixmap.GetTileColumns(), 3);
    EXPECT_EQ(pixmap.GetTileRows(), 2);
    EXPECT_EQ(pixmap.Size(), CPointL(130, 70));
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_NE(pixmap.GetTile(x, y, z), nullptr);

    // Zero width leaves no tile columns, yet the height of 70 survives in the bounds.
    pixmap.SetDimensions(0, 70);
    EXPECT_EQ(pixmap.GetTileColumns(), 0);
    EXPECT_EQ(pixmap.Bounds(), CRectL(0, 0, 0, 70));
}

TEST_F(CVirtualPixmapTest, AFailedResizeRestoresTheOldGeometry)
{
    // The pixmap holds 8 tiles and would need 40; the swap file on disk
    // cannot grow for them.
    CVirtualPixmap pixmap(3, 100, 100, 2, kSquare, false, true);
    test::Samples const bytes(100 * 100, 9);
    test::SetPlaneSamples(pixmap, 1, bytes);
    // The flush comes before the failing call is set up: the swap has to be on disk already, so
    // that only its later growth fails.
    pixmap.FlushTile(1, 1, 1);
    ASSERT_TRUE(Heap().GetSwap(0).IsOnDisk());
    // Held by pointer so that the failure can be lifted in the middle of the test.
    auto faults = std::make_unique<pt::DescriptorFaults>();
    faults->add({pt::DescriptorFaults::Call::Ftruncate, ENOSPC, 0, 0, 0});

    struct Case {
        char const* name;
        int width, height;
    } const cases[] = {
        {"no room for the tiles", 300, 200},
        {"no table for the tiles", INT_MAX, INT_MAX},
    };
    // Both cases run on the same pixmap, so the second also shows that the first left it usable.
    // 300 x 200 needs 5 columns x 4 rows x 2 planes, the 40 tiles named above.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(pixmap.SetDimensions(c.width, c.height), CException);
        EXPECT_EQ(pixmap.Size(), CPointL(100, 100));
        EXPECT_EQ(pixmap.GetTileColumns(), 2);
        EXPECT_EQ(pixmap.GetTileRows(), 2);
        // With separate planes of 2 x 2 tiles this is (1 * 2 + 1) * 2 + 1 = 7; the geometry of 5 x
        // 4 tiles would give 26.
        EXPECT_EQ(pixmap.TileXYZToIndex(1, 1, 1), 7);
        // The kept tiles hold what they held; every tile can be had.
        EXPECT_EQ(test::PlaneSamples(pixmap, 1), bytes);
        // The result is dropped: reading plane 0, which the test has not written, only has to
        // succeed.
        test::PlaneSamples(pixmap, 0);
    }
    // Once growth works again the same pixmap can be resized, here to a size that still needs 2
    // columns.
    faults.reset();
    pixmap.SetDimensions(120, 120);
    EXPECT_EQ(pixmap.GetTileColumns(), 2);
}

} // namespace
} // namespace Dravon
