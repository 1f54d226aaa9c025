/*
 * Checks the fixed-point table behind an integer vector length, entry by entry against its
 * formula, then the lengths that Hypot derives from it, both for chosen vectors and over a dense
 * grid.
 */
#include "pixels/HypotTable.h"

#include <array>
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace Dravon {
namespace {

std::array<unsigned short, 257> Table()
{
    // The slope runs from 0 to 1 with both ends included, hence 257 entries and not 256. The
    // initialiser gets a bare pointer and cannot check the size.
    std::array<unsigned short, 257> table{};
    InitHypotTable(table.data());
    return table;
}

TEST(HypotTable, EntriesAreTheRoundedLengthsOfOneAndASlope)
{
    auto const table = Table();
    for (int i = 0; i <= 256; ++i) {
        double const slope = i / 256.0;
        EXPECT_EQ(table[i], std::lround(16384 * std::sqrt(1 + slope * slope))) << "entry " << i;
    }
    EXPECT_EQ(table[0], 16384);
    EXPECT_EQ(table[1], 16384);
    EXPECT_EQ(table[3], 16385);
    EXPECT_EQ(table[128], 18318);
    EXPECT_EQ(table[256], 23170);
}

TEST(HypotTable, KnownLengths)
{
    auto table = Table();
    struct Case {
        int dx, dy;
        unsigned int length;
    };
    // Results may fall below the true length: (5, 12) gives 12, not 13. INT_MIN has the magnitude
    // 2^31, which fits only the unsigned result.
    Case const cases[] = {
        {3, 4, 5},      {0, 0, 0},     {-7, 0, 7},   {0, -7, 7},    {100, 100, 141},
        {1, 1, 1},      {5, 12, 12},   {-5, -12, 12}, {12, -5, 12},
        // Beyond 2^23, where small × 256 would not fit 32 bits.
        {1 << 24, 1 << 24, 23170u << 10}, {INT_MIN, 0, 1u << 31}, {0, INT_MIN, 1u << 31},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Hypot(table.data(), c.dx, c.dy), c.length) << "(" << c.dx << ", " << c.dy << ")";
}

// Over every vector with both magnitudes below 2^12: never more than 1
// above the true length, never more than 1 + big / 256 below it.
TEST(HypotTable, StaysCloseToTheTrueLength)
{
    auto table = Table();
    for (int dx = 0; dx < 4096; ++dx)
        for (int dy = 0; dy < 4096; ++dy) {
            double const truth = std::hypot(dx, dy);
            double const ours = Hypot(table.data(), dx, dy);
            double const big = dx > dy ? dx : dy;
            // A plain comparison over 16.7 million vectors; FAIL stops at the first bad one.
            if (ours > truth + 1 || ours < truth - 1 - big / 256)
                FAIL() << "(" << dx << ", " << dy << ") gives " << ours << ", the true length is " << truth;
        }
    // Signs do not count.
    for (int d : {1, 77, 4095})
        EXPECT_EQ(Hypot(table.data(), -d, 3 - d), Hypot(table.data(), d, d - 3));
}

} // namespace
} // namespace Dravon
