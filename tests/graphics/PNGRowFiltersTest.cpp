#include "graphics/PNGRowFilters.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Dravon {
namespace {

using Row = std::vector<unsigned char>;

// The filters as the PNG format defines them, byte by byte; no row
// above is a row of zeros.
Row NaiveUnfilter(unsigned int filter, Row row, Row const* above, unsigned int bpp)
{
    for (std::size_t i = 0; i < row.size(); ++i) {
        int const a = i >= bpp ? row[i - bpp] : 0;
        int const b = above ? (*above)[i] : 0;
        int const c = above && i >= bpp ? (*above)[i - bpp] : 0;
        int predictor = 0;
        switch (filter) {
        case 1:
            predictor = a;
            break;
        case 2:
            predictor = b;
            break;
        case 3:
            predictor = (a + b) / 2;
            break;
        case 4: {
            int const p = a + b - c;
            int const pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            break;
        }
        default:
            break;
        }
        row[i] = static_cast<unsigned char>(row[i] + predictor);
    }
    return row;
}

// The vector forms against the plain definition: every filter type (and
// unknown ones), pixel sizes 1 to 8, lengths around the 12- and 16-byte
// blocks and not whole pixels, random rows, rows at the extremes and rows of
// few values that make Paeth's ties, and first rows.
TEST(PNGRowFilters, MatchTheDefinition)
{
    std::mt19937 random(224);
    std::size_t const lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 15, 16, 17, 24, 27, 31, 32, 33, 48, 63, 64, 100, 257};
    for (unsigned int filter : {0u, 1u, 2u, 3u, 4u, 5u, 255u}) {
        for (unsigned int bpp = 1; bpp <= 8; ++bpp) {
            for (std::size_t length : lengths) {
                for (int content = 0; content < 4; ++content) {
                    Row row(length), above(length);
                    for (std::size_t i = 0; i < length; ++i) {
                        // Random; only 0 and 255; few values (ties).
                        unsigned int const r = random();
                        row[i] = static_cast<unsigned char>(content == 0 || content == 3 ? r : content == 1 ? (r & 1) * 255 : r % 3);
                        above[i] = static_cast<unsigned char>(content == 0 ? r >> 8 : content == 1 ? (r >> 1 & 1) * 255 : r / 3 % 3);
                    }
                    // Content 3: the first row, with no row above.
                    bool const first = content == 3;
                    Row const expected = NaiveUnfilter(filter, row, first ? nullptr : &above, bpp);
                    UnfilterPNGRow(filter, row.data(), first ? nullptr : above.data(), length, bpp);
                    ASSERT_EQ(row, expected) << "filter " << filter << ", bpp " << bpp << ", length " << length
                                             << ", content " << content;
                }
            }
        }
    }
}

} // namespace
} // namespace Dravon
