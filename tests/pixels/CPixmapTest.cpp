/*
 * Exercises clearing, bounds, size, origin and emptying through a base-class reference to a pixmap
 * held in memory. One test fills the block with a marker byte and checks which bytes clearing
 * changes. The other takes a single pixmap through a chain of bounds, where each step starts from
 * the state the last one left.
 */
#include "pixels/CPixmap.h"

#include <vector>

#include <gtest/gtest.h>

#include "pixels/CMemoryPixmap.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes BlockBytes(CMemoryPixmap const& pixmap) { return Bytes(pixmap.Base(), pixmap.Base() + pixmap.GetBlockSize()); }

TEST(CPixmap, ClearZeroesTheSamplesAtWholeByteDepths)
{
    struct Case {
        char const* name;
        int pixelBits, width, planes;
        bool cleared;
    } const cases[] = {
        {"3 planes of 16 bits", 16, 5, 3, true}, {"8 bits", 8, 3, 2, true},         {"32 bits", 32, 2, 1, true},
        {"4 bits stay", 4, 6, 1, false},         {"24 bits stay", 24, 2, 1, false}, {"64 bits stay", 64, 2, 2, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryPixmap pixmap(c.pixelBits, c.width, 3, c.planes, 8, 0);
        Bytes const full(pixmap.GetBlockSize(), 0xEE);
        std::copy(full.begin(), full.end(), pixmap.Base());
        CPixmap& base = pixmap;
        base.Clear();
        Bytes expected = full;
        if (c.cleared) {
            // The samples, not the padding at the end of each row.
            int const rowLength = c.width * c.pixelBits / 8;
            // Planes lie one after another, three rows each, so one running index covers them: 3
            // planes of 16 bits make 9 rows, each with its first 10 bytes zeroed.
            for (int row = 0; row < c.planes * 3; ++row)
                std::fill_n(expected.begin() + row * pixmap.GetRowBytes(), rowLength, 0);
        }
        EXPECT_EQ(BlockBytes(pixmap), expected);
    }
}

TEST(CPixmap, BoundsSizeAndEmptyGoThroughSetDimensions)
{
    CMemoryPixmap pixmap(8, 1, 4, 0);
    CPixmap& base = pixmap;
    base.SetBounds(CRectL(-4, 6, 6, 9));
    EXPECT_EQ(base.Bounds(), CRectL(-4, 6, 6, 9));
    EXPECT_EQ(pixmap.GetBlockSize(), 3u * 12);
    base.SetSize(CPointL(2, 2));
    // The top left corner stays: -4 + 2 = -2 and 6 + 2 = 8. Rows of 2 bytes round up to 4.
    EXPECT_EQ(base.Bounds(), CRectL(-4, 6, -2, 8));
    EXPECT_EQ(pixmap.GetBlockSize(), 2u * 4);
    base.SetOrigin(CPointL(1, 1));
    EXPECT_EQ(base.Origin(), CPointL(1, 1));
    base.SetEmpty();
    EXPECT_EQ(base.Bounds(), CRectL());
    EXPECT_EQ(pixmap.GetBlockSize(), 0u);
}

} // namespace
} // namespace Dravon
