#include "MaskRuns.h"

#include <cstring>

namespace cropscan {

namespace {

// Eight samples at `at`: all 0, or none 0. Paper and print come in long
// stretches, which are passed over eight samples at a time.
std::uint64_t Eight(std::uint8_t const* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
bool NoneZero(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    return ((word - kOnes) & ~word & kHighs) == 0;
}

} // namespace

RunRows FromPlane(std::uint8_t const* plane, std::int32_t width, std::int32_t height)
{
    RunRows rows;
    rows.start.reserve(std::size_t(height) + 1);
    rows.start.push_back(0);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t const* const row = plane + std::size_t(y) * std::size_t(width);
        std::int32_t x = 0;
        while (x < width) {
            while (x + 8 <= width && Eight(row + x) == 0)
                x += 8;
            while (x < width && row[x] == 0)
                ++x;
            if (x == width)
                break;
            std::int32_t const first = x;
            while (x + 8 <= width && NoneZero(Eight(row + x)))
                x += 8;
            while (x < width && row[x] != 0)
                ++x;
            rows.runs.push_back(Run {first, x - 1});
        }
        rows.EndRow();
    }
    return rows;
}

} // namespace cropscan
