/*
 * Checks how a memory pixmap sizes, grows, empties and copies its one block of pixel memory. The
 * expected block sizes come from one sum: the bytes of a row rounded up to the alignment, times
 * the height, times the planes, then adjusted by the granularity. The tests look at the block
 * through Base and GetBlockSize, and two of them use the memory controls to make an allocation
 * fail or to count heap calls.
 */
#include "pixels/CMemoryPixmap.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "pixels/CPixels.h"
#include "plat/testing/Memory.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

using Bytes = std::vector<unsigned char>;

// Copies the whole block, with the padding at the row ends and the slack left by a coarse
// granularity, so a comparison covers more than the visible pixels.
Bytes BlockBytes(CMemoryPixmap const& pixmap) { return Bytes(pixmap.Base(), pixmap.Base() + pixmap.GetBlockSize()); }

void Fill(CMemoryPixmap& pixmap, unsigned char value)
{
    for (unsigned long i = 0; i < pixmap.GetBlockSize(); ++i)
        pixmap.Base()[i] = value;
}

TEST(CMemoryPixmap, ConstructorsPlaceAndAllocate)
{
    struct Case {
        char const* name;
        CMemoryPixmap pixmap;
        CRectL bounds;
        int planes;
        unsigned long blockSize;
    };
    // With alignment 4, ten 8-bit pixels take 12 bytes, so 5 rows in 2 planes need 120. Seven
    // 16-bit pixels at alignment 1 stay at 14 bytes. Three 24-bit pixels are 9 bytes, padded to
    // 12, and four such rows are 48, which granularity 4096 raises to a full 4096.
    Case const cases[] = {
        {"empty", CMemoryPixmap(8, 3, 4, 0), {}, 3, 0},
        {"size", CMemoryPixmap(8, 10, 5, 2, 4, 0), {0, 0, 10, 5}, 2, 2 * 5 * 12},
        {"origin and size", CMemoryPixmap(16, -3, 4, 7, 2, 1, 1, 0), {-3, 4, 4, 6}, 1, 2 * 14},
        {"bounds", CMemoryPixmap(CRectL(1, 2, 4, 6), 24, 1, 4, 0), {1, 2, 4, 6}, 1, 4 * 12},
        {"bounds, granularity 4096", CMemoryPixmap(CRectL(1, 2, 4, 6), 24, 1, 4, 4096), {1, 2, 4, 6}, 1, 4096},
        {"zero width allocates nothing", CMemoryPixmap(8, 0, 5, 1, 4, 64), {0, 0, 0, 5}, 1, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pixmap.Bounds(), c.bounds);
        EXPECT_EQ(c.pixmap.GetPlanes(), c.planes);
        EXPECT_EQ(c.pixmap.GetBlockSize(), c.blockSize);
        // Ties the two together in both directions: the base is null exactly when the block has no
        // bytes.
        EXPECT_EQ(c.pixmap.Base() == nullptr, c.blockSize == 0);
    }
}

TEST(CMemoryPixmap, NewPixelsReadAsZeros)
{
    CMemoryPixmap pixmap(8, 10, 10, 1, 4, 0);
    EXPECT_EQ(BlockBytes(pixmap), Bytes(120, 0));
    // The bytes a growing block gains are zeroed too; those it keeps stay.
    Fill(pixmap, 0xAB);
    // The row goes from 12 to 20 bytes and the block from 120 to 200. Old bytes keep their offset
    // in the block and are not moved to match the longer rows, so the first 120 stay as one run.
    pixmap.SetDimensions(20, 10);
    Bytes expected(200, 0);
    std::fill(expected.begin(), expected.begin() + 120, 0xAB);
    EXPECT_EQ(BlockBytes(pixmap), expected);
}

TEST(CMemoryPixmap, GranularityDecidesHowTheBlockFollowsTheSize)
{
    struct Step {
        int width, height;
        unsigned long blockSize;
    };
    // The start needs 10000 bytes, which 4096 rounds up to 12288, and 130 rows need 13000, which
    // becomes 16384. With granularity 0, a 3 x 3 pixmap has rows of 4 bytes and drops to 12.
    struct Case {
        char const* name;
        unsigned int granularity;
        std::vector<Step> steps; // from 100 x 100 at 8 bits, alignment 4
    } const cases[] = {
        {"4096 grows in whole steps and never shrinks", 4096, {{10, 10, 12288}, {100, 130, 16384}, {100, 100, 16384}}},
        {"0 fits exactly", 0, {{10, 10, 120}, {100, 130, 13000}, {3, 3, 12}}},
        {"1 grows to fit and never shrinks", 1, {{10, 10, 10000}, {100, 130, 13000}, {3, 3, 13000}}},
        {"same size asks nothing", 0, {{100, 100, 10000}}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryPixmap pixmap(8, 100, 100, 1, 4, c.granularity);
        EXPECT_EQ(pixmap.GetBlockSize(), c.granularity == 4096 ? 12288u : 10000u);
        for (auto const& step : c.steps) {
            SCOPED_TRACE(testing::Message() << step.width << " x " << step.height);
            pixmap.SetDimensions(step.width, step.height);
            EXPECT_EQ(pixmap.Size(), CPointL(step.width, step.height));
            EXPECT_EQ(pixmap.GetBlockSize(), step.blockSize);
        }
    }
}

TEST(CMemoryPixmap, SetEmptyReleasesTheMemory)
{
    // Granularities 1 and 4096 keep their block when the size shrinks, so SetEmpty has to free it
    // for them as well as for 0.
    for (unsigned int granularity : {0u, 1u, 4096u}) {
        SCOPED_TRACE(granularity);
        CMemoryPixmap pixmap(8, 3, 4, 20, 30, 2, 4, granularity);
        pixmap.SetEmpty();
        EXPECT_EQ(pixmap.Bounds(), CRectL());
        EXPECT_EQ(pixmap.GetBlockSize(), 0u);
        EXPECT_EQ(pixmap.Base(), nullptr);
        // And it can grow again.
        pixmap.SetSize(CPointL(2, 2));
        EXPECT_NE(pixmap.Base(), nullptr);
    }
}

TEST(CMemoryPixmap, CopiesOwnTheirPixels)
{
    // Five 8-bit pixels make a row of 8 bytes, so 4 rows in 2 planes use 64 bytes of the 4096 in
    // the block.
    CMemoryPixmap source(8, 2, 3, 5, 4, 2, 4, 4096);
    for (unsigned long i = 0; i < source.GetBlockSize(); ++i)
        source.Base()[i] = static_cast<unsigned char>(i * 7);

    CMemoryPixmap const copy(source);
    EXPECT_EQ(copy.Bounds(), source.Bounds());
    EXPECT_EQ(copy.GetGranularity(), 4096u);
    EXPECT_NE(copy.Base(), source.Base());
    EXPECT_EQ(BlockBytes(copy), BlockBytes(source));

    // Assignment takes the geometry and the pixels, and keeps its own
    // granularity.
    CMemoryPixmap target(16, 1, 1, 0);
    target = source;
    EXPECT_EQ(target.Bounds(), CRectL(2, 3, 7, 7));
    EXPECT_EQ(target.GetPlanes(), 2);
    EXPECT_EQ(target.GetGranularity(), 0u);
    // The row length of 8 comes from the source: at the target's former alignment of 1 it would be
    // 5. The target's own granularity of 0 then makes the block exactly 64 bytes.
    EXPECT_EQ(target.GetBlockSize(), 2u * 4 * 8);
    EXPECT_EQ(BlockBytes(target), Bytes(source.Base(), source.Base() + 64));
    source.Base()[0] = 99;
    // Byte 0 was 0 * 7 when it was copied, so a 99 here would mean shared memory.
    EXPECT_EQ(target.Base()[0], 0);
}

TEST(CMemoryPixmap, FailedGrowthKeepsThePixmapAsItWas)
{
    pt::ScopedMemoryControls controls;
    CMemoryPixmap pixmap(8, 10, 10, 2, 4, 0);
    Fill(pixmap, 5);
    unsigned char* const base = pixmap.Base();
    // Armed only after the pixmap has its first block, so that the growth below is what fails.
    pt::FailAllocation(1);
    EXPECT_EQ(test::ThrownCode([&] { pixmap.SetDimensions(1000, 1000); }), -108);
    // Size, row length and base must change together or not at all. A new size over the old
    // 240-byte block would send later writes past its end.
    EXPECT_EQ(pixmap.Size(), CPointL(10, 10));
    EXPECT_EQ(pixmap.GetRowBytes(), 12);
    EXPECT_EQ(pixmap.Base(), base);
    EXPECT_EQ(BlockBytes(pixmap), Bytes(240, 5));
}

TEST(CMemoryPixmap, ImpossibleGeometriesAllocateNothing)
{
    pt::ScopedMemoryControls controls;
    // A multiple of 8, so alignment leaves the row as it is and it still fits an int. The product
    // with the height and 4 planes is what grows too large: just under 2^64, beyond a signed
    // 64-bit count. INT_MAX itself fails earlier, since its row would round up to 2^31.
    int const big = INT_MAX - 7;
    struct Case {
        char const* name;
        int width, height, planes;
    } const cases[] = {
        {"negative height", 4, -4, 1},
        {"negative planes", 4, 4, -2},
        {"row past 2^31 - 1", INT_MAX, 1, 1},
        {"bytes past 64 bits", big, big, 4},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        pt::ResetMemoryControls();
        EXPECT_EQ(test::ThrownCode([&] { CMemoryPixmap(8, c.width, c.height, c.planes, 4, 0); }), -108);
        EXPECT_EQ(pt::GetHeapCalls().allocs, 0u);
        EXPECT_EQ(pt::GetHeapCalls().resizes, 0u);
    }
}

TEST(CMemoryPixmap, PixelsFollowTheBlock)
{
    // Rows of 4 bytes times 3 rows make planes of 12 bytes, which lie one after another in the
    // block.
    CMemoryPixmap pixmap(8, 4, 3, 3, 4, 0);
    CPixels pixels;
    pixmap.Pixels(pixels);
    ASSERT_EQ(pixels.GetPlaneCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(pixels.GetPtr(p), pixmap.Base() + p * 12);
}

} // namespace
} // namespace Dravon
