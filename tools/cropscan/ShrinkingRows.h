#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cropscan {

// A page made `factor` times smaller each way as its rows come, one at a
// time: each sample the rounded mean of a factor x factor block, a part
// block at the right or bottom left out. Only a block's sums are held, so a
// scan read row by row never needs to be whole in memory.
class ShrinkingRows {
public:
    // The most a page is made smaller: the block's column sums stay within
    // 16 bits, so that they are added eight to a vector.
    static constexpr std::int32_t kMostFactor = 256;
    // The most samples a pixel holds.
    static constexpr int kMostSamples = 4;

    // The page is width x height, `factor` 1 to kMostFactor (taken as the
    // nearer of them outside); the smaller one, (width / factor) x
    // (height / factor) samples, goes to `small`, rows top down.
    ShrinkingRows(std::int32_t width, std::int32_t height, std::int32_t factor, std::uint8_t* small);

    // As above for a page whose pixels hold `samples` samples each (1 to
    // kMostSamples) side by side, as a file's rows hold them: each made
    // smaller into its own plane, small[0] to small[samples - 1]. The sums
    // are kept as the row holds the samples, so that a row is added in
    // vectors and never split first.
    ShrinkingRows(std::int32_t width, std::int32_t height, std::int32_t factor, int samples,
                  std::uint8_t* const* small);

    // The page's next row, `width` pixels; rows past the last whole block
    // are dropped.
    void Add(std::uint8_t const* row);

private:
    std::int32_t mFactor;
    int mSamples;
    std::int32_t mSmallWidth;
    std::int32_t mSmallHeight;
    std::uint8_t* mSmall[kMostSamples] = {};
    // Rows taken of the block being summed, and blocks done.
    std::int32_t mRowInBlock = 0;
    std::int32_t mBlocksDone = 0;
    // The samples of a row the blocks use; the block's rows summed down
    // each of them, the samples of a pixel side by side, and one more, so
    // that a pixel's sums are read as a word.
    std::size_t mUsed;
    std::vector<std::uint16_t> mSums;
};

} // namespace cropscan
