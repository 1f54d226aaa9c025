#include "ShrinkingRows.h"

#include <algorithm>
#include <cstddef>

namespace cropscan {

ShrinkingRows::ShrinkingRows(std::int32_t width, std::int32_t height, std::int32_t factor, std::uint8_t* small)
    : mFactor(std::clamp(factor, 1, kMostFactor))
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
    std::uint16_t* __restrict const sums = mSums.data();
    std::uint8_t const* __restrict const in = row;
    if (mRowInBlock == 0)
        for (std::size_t x = 0; x < n; ++x)
            sums[x] = in[x];
    else
        for (std::size_t x = 0; x < n; ++x)
            sums[x] = std::uint16_t(sums[x] + in[x]);
    if (++mRowInBlock < mFactor)
        return;
    // The block's columns across.
    mRowInBlock = 0;
    std::uint8_t* __restrict const out = mSmall + std::ptrdiff_t(mBlocksDone++) * mSmallWidth;
    std::size_t const across = std::size_t(mSmallWidth);
    std::size_t const f = std::size_t(mFactor);
    std::uint32_t const area = std::uint32_t(f * f);
    if (f == 2) {
        for (std::size_t x = 0; x < across; ++x)
            out[x] = std::uint8_t((sums[2 * x] + sums[2 * x + 1] + 2) >> 2);
        return;
    }
    for (std::size_t x = 0; x < across; ++x) {
        std::uint32_t total = 0;
        for (std::size_t c = 0; c < f; ++c)
            total += sums[x * f + c];
        out[x] = std::uint8_t((total + area / 2) / area);
    }
}

} // namespace cropscan
