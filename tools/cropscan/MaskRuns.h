#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cropscan {

// The planes are worked as runs: each row's stretches of samples, first to
// last column, in order. A print is a few runs a row however large it is,
// so the opening and the parts cost what the outlines cost, not the area.
struct Run {
    std::int32_t first;
    std::int32_t last;
};

// Runs row by row: row y's are runs[start[y]] up to runs[start[y + 1]].
struct RunRows {
    std::vector<Run> runs;
    std::vector<std::size_t> start;

    std::size_t Begin(std::int32_t y) const { return start[std::size_t(y)]; }
    std::size_t End(std::int32_t y) const { return start[std::size_t(y) + 1]; }
    void EndRow() { start.push_back(runs.size()); }
};

// The samples among the `kBlock` at `at` that are 0, a bit each, the first
// the lowest. Paper and print come in long stretches: a stretch is passed
// over a block at a time, and where it ends within a block the block's bits
// say where at once.
#if defined(__SSE2__)
constexpr std::int32_t kBlock = 16;

inline std::uint32_t ZeroBits(std::uint8_t const* at)
{
    __m128i const samples = _mm_loadu_si128(reinterpret_cast<__m128i const*>(at));
    return std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(samples, _mm_setzero_si128())));
}
#else
constexpr std::int32_t kBlock = 8;

inline std::uint32_t ZeroBits(std::uint8_t const* at)
{
    std::uint32_t bits = 0;
    for (std::int32_t i = 0; i < kBlock; ++i)
        bits |= std::uint32_t(at[i] == 0) << i;
    return bits;
}
#endif

// The first of a row's samples (`width` of them) from `x` on that is 0
// where `Zero`, or that is not where not; `width` where none is.
template <bool Zero>
std::int32_t NextSample(std::uint8_t const* row, std::int32_t x, std::int32_t width)
{
    constexpr std::uint32_t kFlip = Zero ? 0u : (std::uint32_t(1) << kBlock) - 1u;
    for (; x + kBlock <= width; x += kBlock)
        if (std::uint32_t const bits = ZeroBits(row + x) ^ kFlip)
            return x + std::int32_t(std::countr_zero(bits));
    if (x >= width)
        return width;
    if (width < kBlock) {
        while (x < width && (row[x] == 0) != Zero)
            ++x;
        return x;
    }
    // The row's last block, which ends at its end, read from `x` on: no
    // sample past the row is read.
    std::int32_t const last = width - kBlock;
    std::uint32_t const bits = (ZeroBits(row + last) ^ kFlip) >> (x - last);
    return bits != 0 ? x + std::int32_t(std::countr_zero(bits)) : width;
}

// Each run of a row's non-zero samples (`width` of them), left to right, to
// `take`.
template <typename Take>
void EachRunInRow(std::uint8_t const* row, std::int32_t width, Take const& take)
{
    for (std::int32_t x = NextSample<false>(row, 0, width); x < width; x = NextSample<false>(row, x, width)) {
        std::int32_t const first = x;
        x = NextSample<true>(row, x, width);
        take(Run {first, x - 1});
    }
}

// The runs of a plane's non-zero samples (width x height, rows top down).
RunRows FromPlane(std::uint8_t const* plane, std::int32_t width, std::int32_t height);

// Whether two runs share a column.
inline bool Overlap(Run const& a, Run const& b) { return a.first <= b.last && b.first <= a.last; }

// Each run of `rows` with those of the row above it that it shares a
// column with (4-connected), as `pair` says.
template <typename Pair>
void EachTouchingAbove(RunRows const& rows, RunRows const& above, std::int32_t height, Pair const& pair)
{
    for (std::int32_t y = 1; y < height; ++y)
        for (std::size_t i = rows.Begin(y), j = above.Begin(y - 1); i < rows.End(y) && j < above.End(y - 1);) {
            if (Overlap(rows.runs[i], above.runs[j]))
                pair(i, j);
            (rows.runs[i].last < above.runs[j].last ? i : j) += 1;
        }
}

// The same with the row below.
template <typename Pair>
void EachTouchingBelow(RunRows const& rows, RunRows const& below, std::int32_t height, Pair const& pair)
{
    for (std::int32_t y = 0; y + 1 < height; ++y)
        for (std::size_t i = rows.Begin(y), j = below.Begin(y + 1); i < rows.End(y) && j < below.End(y + 1);) {
            if (Overlap(rows.runs[i], below.runs[j]))
                pair(i, j);
            (rows.runs[i].last < below.runs[j].last ? i : j) += 1;
        }
}

} // namespace cropscan
