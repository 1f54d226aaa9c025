#include "ShrinkingRows.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace cropscan {

namespace {

// The blocks' means across from their column sums `sums`, `samples`
// samples a pixel side by side, into out[0] to out[samples - 1]. The
// factor and the samples are sizes, or constants (Fixed) where they can be,
// so that the sums across a block are unrolled and the division is by a
// constant.
template <typename Factor, typename Samples>
void Means(std::uint16_t const* __restrict sums, std::size_t across, Factor factor, Samples samples,
           std::uint8_t* const* out)
{
    std::uint32_t const area = std::uint32_t(factor * factor);
    for (std::size_t c = 0; c < samples; ++c) {
        std::uint8_t* __restrict const to = out[c];
        for (std::size_t x = 0; x < across; ++x) {
            std::uint16_t const* const block = sums + x * factor * samples + c;
            std::uint32_t total = 0;
            for (std::size_t i = 0; i < factor; ++i)
                total += block[i * samples];
            to[x] = std::uint8_t((total + area / 2) / area);
        }
    }
}

template <std::size_t kValue>
using Fixed = std::integral_constant<std::size_t, kValue>;

// Means for three samples and a factor of 2 or 4, the three sums of a pixel
// added at once: read as one 64-bit word, four 16-bit lanes (the fourth the
// next pixel's red, not used) that never carry into each other, a block's
// sum being at most 16 x 255. The area, a power of two, divides by one
// shift: what a lane takes from the one above lands above its low 8 bits,
// which are the mean. The sums hold one more past the last pixel's.
template <std::size_t kFactor>
void ShiftedMeans(std::uint16_t const* sums, std::size_t across, std::uint8_t* const* out)
{
    static_assert(kFactor == 2 || kFactor == 4);
    constexpr unsigned shift = kFactor == 2 ? 2 : 4;
    constexpr std::uint64_t half = (std::uint64_t(1) << (shift - 1)) * 0x0001000100010001u;
    std::uint8_t* __restrict const red = out[0];
    std::uint8_t* __restrict const green = out[1];
    std::uint8_t* __restrict const blue = out[2];
    for (std::size_t x = 0; x < across; ++x) {
        std::uint64_t total = half;
        for (std::size_t i = 0; i < kFactor; ++i) {
            std::uint64_t word;
            std::memcpy(&word, sums + (x * kFactor + i) * 3, sizeof word);
            total += word;
        }
        total >>= shift;
        red[x] = std::uint8_t(total);
        green[x] = std::uint8_t(total >> 16);
        blue[x] = std::uint8_t(total >> 32);
    }
}

// Means with the factor and the samples fixed, for the factors a page is
// worked at; false for another factor.
template <std::size_t kSamples>
bool FixedMeans(std::uint16_t const* sums, std::size_t across, std::int32_t factor, std::uint8_t* const* out)
{
    constexpr bool shifted = kSamples == 3 && std::endian::native == std::endian::little;
    switch (factor) {
    case 2:
        if constexpr (shifted)
            ShiftedMeans<2>(sums, across, out);
        else
            Means(sums, across, Fixed<2>(), Fixed<kSamples>(), out);
        return true;
    case 3:
        Means(sums, across, Fixed<3>(), Fixed<kSamples>(), out);
        return true;
    case 4:
        if constexpr (shifted)
            ShiftedMeans<4>(sums, across, out);
        else
            Means(sums, across, Fixed<4>(), Fixed<kSamples>(), out);
        return true;
    }
    return false;
}

} // namespace

ShrinkingRows::ShrinkingRows(std::int32_t width, std::int32_t height, std::int32_t factor, std::uint8_t* small)
    : ShrinkingRows(width, height, factor, 1, &small)
{
}

ShrinkingRows::ShrinkingRows(std::int32_t width, std::int32_t height, std::int32_t factor, int samples,
                             std::uint8_t* const* small)
    : mFactor(std::clamp(factor, 1, kMostFactor))
    , mSamples(std::clamp(samples, 1, kMostSamples))
    , mSmallWidth(std::max(width, 0) / mFactor)
    , mSmallHeight(std::max(height, 0) / mFactor)
    , mUsed(std::size_t(mSmallWidth) * std::size_t(mFactor) * std::size_t(mSamples))
    , mSums(mUsed + 1)
{
    std::copy_n(small, mSamples, mSmall);
}

void ShrinkingRows::Add(std::uint8_t const* row)
{
    if (mBlocksDone >= mSmallHeight || mSmallWidth == 0)
        return;
    std::size_t const n = mUsed;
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
    std::ptrdiff_t const at = std::ptrdiff_t(mBlocksDone++) * mSmallWidth;
    std::uint8_t* out[kMostSamples] = {};
    for (int c = 0; c < mSamples; ++c)
        out[c] = mSmall[c] + at;
    std::size_t const across = std::size_t(mSmallWidth);
    bool const fixed = mSamples == 1 ? FixedMeans<1>(sums, across, mFactor, out)
        : mSamples == 3              ? FixedMeans<3>(sums, across, mFactor, out)
                                     : false;
    if (!fixed)
        Means(sums, across, std::size_t(mFactor), std::size_t(mSamples), out);
}

} // namespace cropscan
