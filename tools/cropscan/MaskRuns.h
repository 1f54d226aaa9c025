#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Eight samples at `at`: all 0, or none 0. Paper and print come in long
// stretches, which are passed over eight samples at a time.
inline std::uint64_t EightSamples(std::uint8_t const* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
// Not 0 where at least one of a word's eight bytes is 0, else 0.
inline std::uint64_t ZeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    return (word - kOnes) & ~word & kHighs;
}
inline bool NoneZero(std::uint64_t word) { return ZeroBytes(word) == 0; }

// Sixteen samples at `at`: all 0, or none 0. Two words are tested at once,
// so that a long stretch is passed over in half the steps.
inline bool SixteenZero(std::uint8_t const* at) { return (EightSamples(at) | EightSamples(at + 8)) == 0; }
inline bool SixteenNoneZero(std::uint8_t const* at)
{
    return (ZeroBytes(EightSamples(at)) | ZeroBytes(EightSamples(at + 8))) == 0;
}

// Each run of a row's non-zero samples (`width` of them), left to right, to
// `take`.
template <typename Take>
void EachRunInRow(std::uint8_t const* row, std::int32_t width, Take const& take)
{
    std::int32_t x = 0;
    while (x < width) {
        while (x + 16 <= width && SixteenZero(row + x))
            x += 16;
        while (x + 8 <= width && EightSamples(row + x) == 0)
            x += 8;
        while (x < width && row[x] == 0)
            ++x;
        if (x == width)
            break;
        std::int32_t const first = x;
        while (x + 16 <= width && SixteenNoneZero(row + x))
            x += 16;
        while (x + 8 <= width && NoneZero(EightSamples(row + x)))
            x += 8;
        while (x < width && row[x] != 0)
            ++x;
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
