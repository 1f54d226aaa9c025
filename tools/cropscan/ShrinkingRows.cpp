#include "ShrinkingRows.h"

#include <algorithm>
#include <cstddef>

namespace cropscan {

ShrinkingRows::ShrinkingRows(std::int32_t width, std::int32_t height, std::int32_t factor, std::uint8_t* small)
    : mFactor(std::max(factor, 1))
    , mSmallWidth(std::max(width, 0) / mFactor)
    , mSmallHeight(std::max(height, 0) / mFactor)
    , mSmall(small)
    , mSums(std::size_t(mSmallWidth) * std::size_t(mFactor))
{
}

void ShrinkingRows::Add(std::uint8_t const* row)
{
    if (mBlocksDone >= mSmallHeight || mSmallWidth == 0)
        return;
    std::size_t const n = mSums.size();
    std::uint32_t* __restrict const sums = mSums.data();
    if (mRowInBlock == 0)
        for (std::size_t x = 0; x < n; ++x)
            sums[x] = row[x];
    else
        for (std::size_t x = 0; x < n; ++x)
            sums[x] += row[x];
    if (++mRowInBlock < mFactor)
        return;
    // The block's columns across.
    mRowInBlock = 0;
    std::uint8_t* __restrict const out = mSmall + std::ptrdiff_t(mBlocksDone++) * mSmallWidth;
    std::size_t const f = std::size_t(mFactor);
    std::uint32_t const area = std::uint32_t(mFactor) * std::uint32_t(mFactor);
    if (mFactor == 2) {
        for (std::int32_t x = 0; x < mSmallWidth; ++x)
            out[x] = std::uint8_t((sums[2 * std::size_t(x)] + sums[2 * std::size_t(x) + 1] + 2) >> 2);
        return;
    }
    for (std::int32_t x = 0; x < mSmallWidth; ++x) {
        std::uint32_t total = 0;
        for (std::size_t c = 0; c < f; ++c)
            total += sums[std::size_t(x) * f + c];
        out[x] = std::uint8_t((total + area / 2) / area);
    }
}

} // namespace cropscan
