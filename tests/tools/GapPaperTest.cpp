// A mask's row with the gap's samples cleared, and how many the gap marks,
// as the row is opened in counted blocks: the same as a sample-by-sample
// pass over every length about the blocks' ends, with the count running
// past what one block's count can hold.

#include "GapPaper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Opened {
    std::vector<std::uint8_t> open;
    std::uint32_t marked = 0;
};

Opened PlainOpen(std::vector<std::uint8_t> const& mask, std::vector<std::uint8_t> const& gap)
{
    Opened opened;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        opened.open.push_back(gap[i] != 0 ? 0 : mask[i]);
        opened.marked += gap[i] != 0 ? 1 : 0;
    }
    return opened;
}

// The row opened into a plane that holds `beside` past the row's end: none
// of it may be written.
Opened OpenedRow(std::vector<std::uint8_t> const& mask, std::vector<std::uint8_t> const& gap, std::uint8_t beside)
{
    std::size_t const past = 64;
    std::vector<std::uint8_t> open(mask.size() + past, beside);
    Opened opened;
    opened.marked = cropscan::OpenGaps(mask.data(), gap.data(), std::uint32_t(mask.size()), open.data());
    for (std::size_t i = mask.size(); i < open.size(); ++i)
        EXPECT_EQ(open[i], beside) << "written " << i - mask.size() << " past the row";
    open.resize(mask.size());
    opened.open = open;
    return opened;
}

TEST(GapPaper, OpenGapsClearsAndCountsAsASampleBySamplePass)
{
    struct Row {
        char const* name;
        // The share of the gap's samples in 256ths, and of the mask's.
        std::uint32_t gapShare;
        std::uint32_t maskShare;
    };
    Row const rows[] = {
        {"no gap", 0, 128},
        // Every sample marked: the count passes any one block's.
        {"all gap", 256, 128},
        {"all gap over an empty mask", 256, 0},
        {"gap and mask mixed", 100, 160},
        {"sparse gap over a full mask", 8, 256},
    };
    std::mt19937 random(7);
    for (Row const& row : rows)
        for (std::size_t length : {0, 1, 15, 16, 17, 239, 240, 241, 255, 256, 257, 479, 480, 481, 1000, 1241}) {
            std::vector<std::uint8_t> mask(length), gap(length);
            for (std::size_t i = 0; i < length; ++i) {
                // Any non-zero value marks or is print, not only 1 or 255.
                gap[i] = random() % 256 < row.gapShare ? std::uint8_t(1 + random() % 255) : 0;
                mask[i] = random() % 256 < row.maskShare ? std::uint8_t(1 + random() % 255) : 0;
            }
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(length) + " samples");
            Opened const plain = PlainOpen(mask, gap);
            for (std::uint8_t beside : {std::uint8_t(0), std::uint8_t(0xab)}) {
                Opened const opened = OpenedRow(mask, gap, beside);
                EXPECT_EQ(opened.marked, plain.marked);
                EXPECT_EQ(opened.open, plain.open);
            }
        }
}

} // namespace
