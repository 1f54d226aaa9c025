#include "Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace cropscan {

namespace {

// The sector of the direction (gx, gy) (image y down, so y up is -gy): 0,
// 45, 90 or 135 degrees, split at 22.5 degrees (tan 22.5 = 0.41421...).
// Without branches, so that the loop over a row runs in vectors.
inline std::uint8_t Sector(int gx, int gy)
{
    int const ax = gx < 0 ? -gx : gx;
    int const ay = gy < 0 ? -gy : gy;
    bool const across = ay * 100000 <= ax * 41421;
    bool const upright = ax * 100000 <= ay * 41421;
    // Folded into the upper half plane, the direction leans right (45)
    // when gx and -gy share a sign.
    bool const right = gy > 0 ? gx < 0 : gx > 0;
    return std::uint8_t(across ? 0 : upright ? 90 : right ? 45 : 135);
}

} // namespace

void Gradient(std::uint8_t const* plane, std::int32_t width, std::int32_t height, std::uint8_t* magnitude,
              std::uint8_t* direction)
{
    if (width <= 0 || height <= 0)
        return;
    // Each row's columns summed across the three rows first, (1, 2, 1) for
    // the x derivative and (-1, 0, 1) for the y one, with a repeated sample
    // at either end; then each sample's derivatives from its neighbours.
    std::vector<int> across(std::size_t(width) + 2);
    std::vector<int> down(std::size_t(width) + 2);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t const* const above = plane + std::ptrdiff_t(std::max(y - 1, 0)) * width;
        std::uint8_t const* const row = plane + std::ptrdiff_t(y) * width;
        std::uint8_t const* const below = plane + std::ptrdiff_t(std::min(y + 1, height - 1)) * width;
        for (std::int32_t x = 0; x < width; ++x) {
            across[std::size_t(x) + 1] = above[x] + 2 * row[x] + below[x];
            down[std::size_t(x) + 1] = below[x] - above[x];
        }
        across[0] = across[1];
        down[0] = down[1];
        across[std::size_t(width) + 1] = across[std::size_t(width)];
        down[std::size_t(width) + 1] = down[std::size_t(width)];
        std::uint8_t* const m = magnitude + std::ptrdiff_t(y) * width;
        std::uint8_t* const d = direction + std::ptrdiff_t(y) * width;
        int const* const a = across.data() + 1;
        int const* const b = down.data() + 1;
        for (std::int32_t x = 0; x < width; ++x) {
            int const gx = a[x + 1] - a[x - 1];
            int const gy = b[x - 1] + 2 * b[x] + b[x + 1];
            float const length = std::sqrt(float(gx * gx + gy * gy)) * 0.25f + 0.5f;
            m[x] = std::uint8_t(length < 255.0f ? length : 255.0f);
            d[x] = Sector(gx, gy);
        }
    }
}

} // namespace cropscan
