#include "Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace cropscan {

namespace {

// One row's magnitudes and sectors from the rows above, at and below it,
// in 16-bit arithmetic so that the loops run eight samples to a vector. The
// magnitude is the larger of |gx| and |gy| plus 13/32 of the smaller, within
// 4 percent of the length; the sector of the direction (image y down, so y
// up is -gy) is 0, 1, 2 or 3 for 0, 45, 90 or 135 degrees, split at 22.5
// degrees (tan 22.5 = 0.414, taken as 22 / 53).
void GradientRow(std::uint8_t const* __restrict above, std::uint8_t const* __restrict row,
                 std::uint8_t const* __restrict below, std::int32_t width, std::int16_t* __restrict across,
                 std::int16_t* __restrict down, std::int16_t* __restrict ys, std::uint8_t* __restrict magnitude,
                 std::uint8_t* __restrict sector)
{
    // Each column summed across the three rows first, (1, 2, 1) for the x
    // derivative and (-1, 0, 1) for the y one, with a repeated sample at
    // either end; then each sample's derivatives from its neighbours.
    for (std::int32_t x = 0; x < width; ++x) {
        across[x + 1] = std::int16_t(above[x] + 2 * row[x] + below[x]);
        down[x + 1] = std::int16_t(below[x] - above[x]);
    }
    across[0] = across[1];
    down[0] = down[1];
    across[width + 1] = across[width];
    down[width + 1] = down[width];
    // The y derivative, (1, 2, 1) across, goes in two loops: the
    // neighbours two apart, then the middle twice. Neighbours one apart in
    // one loop have the compiler carry each load over to the next sample,
    // which shuffles vectors where plain loads do. The x derivative reads
    // its two sums in the loop below.
    std::int16_t const* const a = across + 1;
    std::int16_t const* const b = down + 1;
    for (std::int32_t x = 0; x < width; ++x)
        ys[x] = std::int16_t(b[x - 1] + b[x + 1]);
    for (std::int32_t x = 0; x < width; ++x)
        ys[x] = std::int16_t(ys[x] + 2 * b[x]);
    for (std::int32_t x = 0; x < width; ++x) {
        auto const gx = std::int16_t(a[x + 1] - a[x - 1]);
        std::int16_t const gy = ys[x];
        auto const ax = std::uint16_t(gx < 0 ? -gx : gx);
        auto const ay = std::uint16_t(gy < 0 ? -gy : gy);
        std::uint16_t const large = ax > ay ? ax : ay;
        std::uint16_t const small = ax > ay ? ay : ax;
        // Each step stays within 16 bits (small * 13 up to 26520).
        auto const part = std::uint16_t(std::uint16_t(small * 13u) >> 5);
        auto const length = std::uint16_t(std::uint16_t(large + part + 2u) >> 2);
        magnitude[x] = std::uint8_t(length < 255 ? length : 255);
        int const flat = std::uint16_t(ay * 53u) <= std::uint16_t(ax * 22u);
        int const upright = std::uint16_t(ax * 53u) <= std::uint16_t(ay * 22u);
        // Folded into the upper half plane, the direction leans right (45)
        // when gx and -gy share a sign.
        int const right = ((gx > 0) & (gy < 0)) | ((gx < 0) & (gy > 0));
        sector[x] = std::uint8_t((1 - flat) * (upright ? 2 : 3 - 2 * right));
    }
}

// One row of the edge plane from the magnitudes of the rows above, at and
// below it and its sectors, but for its first and last samples. Without
// branches, so that it runs in vectors: each neighbour pair is taken and the
// sector's chosen by masks.
template <typename Store>
void Maxima(std::uint8_t const* __restrict up, std::uint8_t const* __restrict m, std::uint8_t const* __restrict dn,
            std::uint8_t const* __restrict d, std::uint8_t level, std::size_t w, std::uint8_t* __restrict out,
            Store const& store)
{
    for (std::size_t x = 1; x + 1 < w; ++x) {
        std::uint8_t const n0 = std::max(m[x - 1], m[x + 1]);
        std::uint8_t const n1 = std::max(up[x + 1], dn[x - 1]);
        std::uint8_t const n2 = std::max(up[x], dn[x]);
        std::uint8_t const n3 = std::max(up[x - 1], dn[x + 1]);
        std::uint8_t const s = d[x];
        std::uint8_t const n = std::uint8_t((n0 & -std::uint8_t(s == 0)) | (n1 & -std::uint8_t(s == 1))
                                            | (n2 & -std::uint8_t(s == 2)) | (n3 & -std::uint8_t(s == 3)));
        std::uint8_t const here = m[x];
        std::uint8_t const peak = std::uint8_t(-std::uint8_t(n <= here));
        std::uint8_t const kept = std::uint8_t(-std::uint8_t(here > level));
        store(out[x], std::uint8_t((peak | here) & kept));
    }
}

template <typename Store>
void EdgeRows(std::uint8_t const* plane, std::int32_t width, std::int32_t height, std::uint8_t level,
              std::uint8_t* edges, Store const& store)
{
    if (width <= 0 || height <= 0)
        return;
    std::size_t const w = std::size_t(width);
    std::vector<std::int16_t> across(w + 2);
    std::vector<std::int16_t> down(w + 2);
    std::vector<std::int16_t> ys(w);
    // Three rows of magnitudes and sectors in turn.
    std::vector<std::uint8_t> magnitudes(3 * w);
    std::vector<std::uint8_t> sectors(3 * w);
    auto compute = [&](std::int32_t y) {
        std::uint8_t const* const above = plane + std::ptrdiff_t(std::max(y - 1, 0)) * width;
        std::uint8_t const* const row = plane + std::ptrdiff_t(y) * width;
        std::uint8_t const* const below = plane + std::ptrdiff_t(std::min(y + 1, height - 1)) * width;
        std::size_t const slot = std::size_t(y % 3) * w;
        GradientRow(above, row, below, width, across.data(), down.data(), ys.data(), magnitudes.data() + slot,
                    sectors.data() + slot);
    };
    // The magnitudes of a row, thresholded, as they are on the border.
    auto plain = [&](std::int32_t y) {
        std::uint8_t const* const m = magnitudes.data() + std::size_t(y % 3) * w;
        std::uint8_t* const out = edges + std::ptrdiff_t(y) * width;
        for (std::size_t x = 0; x < w; ++x)
            store(out[x], m[x] > level ? m[x] : std::uint8_t(0));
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
        store(out[0], m[0] > level ? m[0] : std::uint8_t(0));
        Maxima(up, m, dn, d, level, w, out, store);
        if (w > 1)
            store(out[w - 1], m[w - 1] > level ? m[w - 1] : std::uint8_t(0));
    }
    if (height > 1)
        plain(height - 1);
}

} // namespace

void EdgePlane(std::uint8_t const* plane, std::int32_t width, std::int32_t height, std::uint8_t level,
               std::uint8_t* edges, bool farthest)
{
    if (farthest)
        EdgeRows(plane, width, height, level, edges, [](std::uint8_t& out, std::uint8_t v) { out = std::max(out, v); });
    else
        EdgeRows(plane, width, height, level, edges, [](std::uint8_t& out, std::uint8_t v) { out = v; });
}

} // namespace cropscan
