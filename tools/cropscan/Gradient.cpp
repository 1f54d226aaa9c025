#include "Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace cropscan {

namespace {

// The sector of the direction (gx, gy) (image y down, so y up is -gy): 0,
// 1, 2 or 3 for 0, 45, 90 or 135 degrees, split at 22.5 degrees (tan 22.5 =
// 0.41421...). Without branches, so that the loop over a row runs in
// vectors.
inline std::uint8_t Sector(int gx, int gy)
{
    int const ax = gx < 0 ? -gx : gx;
    int const ay = gy < 0 ? -gy : gy;
    bool const across = ay * 100000 <= ax * 41421;
    bool const upright = ax * 100000 <= ay * 41421;
    // Folded into the upper half plane, the direction leans right (45)
    // when gx and -gy share a sign.
    bool const right = gy > 0 ? gx < 0 : gx > 0;
    return std::uint8_t(across ? 0 : upright ? 2 : right ? 1 : 3);
}

// One row's magnitudes and sectors from the rows above, at and below it.
void GradientRow(std::uint8_t const* above, std::uint8_t const* row, std::uint8_t const* below, std::int32_t width,
                 int* across, int* down, std::uint8_t* magnitude, std::uint8_t* sector)
{
    // Each column summed across the three rows first, (1, 2, 1) for the x
    // derivative and (-1, 0, 1) for the y one, with a repeated sample at
    // either end; then each sample's derivatives from its neighbours.
    for (std::int32_t x = 0; x < width; ++x) {
        across[x + 1] = above[x] + 2 * row[x] + below[x];
        down[x + 1] = below[x] - above[x];
    }
    across[0] = across[1];
    down[0] = down[1];
    across[width + 1] = across[width];
    down[width + 1] = down[width];
    int const* const a = across + 1;
    int const* const b = down + 1;
    for (std::int32_t x = 0; x < width; ++x) {
        int const gx = a[x + 1] - a[x - 1];
        int const gy = b[x - 1] + 2 * b[x] + b[x + 1];
        float const length = std::sqrt(float(gx * gx + gy * gy)) * 0.25f + 0.5f;
        magnitude[x] = std::uint8_t(length < 255.0f ? length : 255.0f);
        sector[x] = Sector(gx, gy);
    }
}

} // namespace

void EdgePlane(std::uint8_t const* plane, std::int32_t width, std::int32_t height, std::uint8_t level,
               std::uint8_t* edges)
{
    if (width <= 0 || height <= 0)
        return;
    std::size_t const w = std::size_t(width);
    std::vector<int> across(w + 2);
    std::vector<int> down(w + 2);
    // Three rows of magnitudes and sectors in turn.
    std::vector<std::uint8_t> magnitudes(3 * w);
    std::vector<std::uint8_t> sectors(3 * w);
    auto compute = [&](std::int32_t y) {
        std::uint8_t const* const above = plane + std::ptrdiff_t(std::max(y - 1, 0)) * width;
        std::uint8_t const* const row = plane + std::ptrdiff_t(y) * width;
        std::uint8_t const* const below = plane + std::ptrdiff_t(std::min(y + 1, height - 1)) * width;
        std::size_t const slot = std::size_t(y % 3) * w;
        GradientRow(above, row, below, width, across.data(), down.data(), magnitudes.data() + slot,
                    sectors.data() + slot);
    };
    // The magnitudes of a row, thresholded, as they are on the border.
    auto plain = [&](std::int32_t y) {
        std::uint8_t const* const m = magnitudes.data() + std::size_t(y % 3) * w;
        std::uint8_t* const out = edges + std::ptrdiff_t(y) * width;
        for (std::size_t x = 0; x < w; ++x)
            out[x] = m[x] > level ? m[x] : 0;
    };
    compute(0);
    if (height > 1)
        compute(1);
    plain(0);
    for (std::int32_t y = 1; y + 1 < height; ++y) {
        compute(y + 1);
        std::uint8_t const* const up = magnitudes.data() + std::size_t((y - 1) % 3) * w;
        std::uint8_t const* const m = magnitudes.data() + std::size_t(y % 3) * w;
        std::uint8_t const* const dn = magnitudes.data() + std::size_t((y + 1) % 3) * w;
        std::uint8_t const* const d = sectors.data() + std::size_t(y % 3) * w;
        std::uint8_t* const out = edges + std::ptrdiff_t(y) * width;
        out[0] = m[0] > level ? m[0] : 0;
        for (std::size_t x = 1; x + 1 < w; ++x) {
            // The larger neighbour across the edge, by the sector.
            std::uint8_t const n0 = std::max(m[x - 1], m[x + 1]);
            std::uint8_t const n1 = std::max(up[x + 1], dn[x - 1]);
            std::uint8_t const n2 = std::max(up[x], dn[x]);
            std::uint8_t const n3 = std::max(up[x - 1], dn[x + 1]);
            std::uint8_t const s = d[x];
            std::uint8_t const n = s == 0 ? n0 : s == 1 ? n1 : s == 2 ? n2 : n3;
            std::uint8_t const here = m[x];
            out[x] = here > level ? (n <= here ? std::uint8_t(255) : here) : std::uint8_t(0);
        }
        if (w > 1)
            out[w - 1] = m[w - 1] > level ? m[w - 1] : 0;
    }
    if (height > 1)
        plain(height - 1);
}

} // namespace cropscan
