#include "ScanPlanes.h"

#include "PaperLevel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace cropscan {

void Smooth(std::uint8_t const* grey, std::int32_t width, std::int32_t height, std::uint8_t* smooth)
{
    if (width <= 0 || height <= 0)
        return;
    // Three sums of rows across, kept in turn; each output row adds them.
    std::size_t const w = std::size_t(width);
    std::vector<std::uint16_t> sums(3 * w);
    auto across = [&](std::int32_t y, std::uint16_t* out) {
        std::uint8_t const* const row = grey + std::ptrdiff_t(y) * width;
        if (width == 1) {
            out[0] = std::uint16_t(3 * row[0]);
            return;
        }
        out[0] = std::uint16_t(2 * row[0] + row[1]);
        for (std::size_t x = 1; x + 1 < w; ++x)
            out[x] = std::uint16_t(row[x - 1] + row[x] + row[x + 1]);
        out[w - 1] = std::uint16_t(row[w - 2] + 2 * row[w - 1]);
    };
    auto rowSums = [&](std::int32_t y) { return sums.data() + std::size_t(y % 3) * w; };
    across(0, rowSums(0));
    if (height > 1)
        across(1, rowSums(1));
    for (std::int32_t y = 0; y < height; ++y) {
        if (y + 1 < height && y >= 1)
            across(y + 1, rowSums(y + 1));
        std::uint16_t const* const above = rowSums(std::max(y - 1, 0));
        std::uint16_t const* const here = rowSums(y);
        std::uint16_t const* const below = rowSums(std::min(y + 1, height - 1));
        std::uint8_t* const out = smooth + std::ptrdiff_t(y) * width;
        // A ninth, rounded: (s * 7282 + 32768) >> 16 for s up to 9 x 255,
        // which is the high half of s * 14564 rounded by halving, in 16-bit
        // arithmetic so that the loop runs eight samples to a vector.
        for (std::size_t x = 0; x < w; ++x) {
            auto const sum = std::uint16_t(above[x] + here[x] + below[x]);
            auto const high = std::uint16_t((std::uint32_t(sum) * 14564u) >> 16);
            out[x] = std::uint8_t((high + 1u) >> 1);
        }
    }
}

void Deviation(std::uint8_t const* smooth, std::int32_t width, std::int32_t height, PaperLevel const& paper,
               std::uint8_t* deviation, bool farthest, std::uint8_t* notLighter)
{
    std::vector<float> xs(std::size_t(std::max(width, 0)));
    for (std::int32_t x = 0; x < width; ++x)
        xs[std::size_t(x)] = float(x);
    auto const noise = float(std::max(1.0, 2.0 * paper.Spread()));
    // Each row's loop on its own for either way of storing, with the marks
    // or without, so that each stays a plain loop over the samples. The
    // paper's level along the row is worked out once for both.
    auto rows = [&](auto const& store, auto const& mark, auto marks) {
        for (std::int32_t y = 0; y < height; ++y) {
            double first, slope, curve;
            paper.Row(y, first, slope, curve);
            float const a = float(first);
            float const b = float(slope);
            float const c = float(curve);
            float const lit = a + noise;
            std::uint8_t const* const in = smooth + std::ptrdiff_t(y) * width;
            std::uint8_t* const out = deviation + std::ptrdiff_t(y) * width;
            for (std::int32_t x = 0; x < width; ++x) {
                float const at = xs[std::size_t(x)];
                float const along = (b + c * at) * at;
                float const d = std::fabs(float(in[x]) - (a + along)) + 0.5f;
                store(out[x], std::uint8_t(d < 255.0f ? d : 255.0f));
                if constexpr (decltype(marks)::value)
                    mark(notLighter[std::ptrdiff_t(y) * width + x], float(in[x]) <= lit + along ? 1 : 0);
            }
        }
    };
    // The first channel sets both planes, so that neither needs a pass of
    // its own beforehand; each further one keeps the larger deviation and
    // clears the marks where it is lighter.
    auto const keep = [](std::uint8_t& out, std::uint8_t v) { out = std::max(out, v); };
    auto const clear = [](std::uint8_t& out, std::uint8_t v) { out &= v; };
    auto const set = [](std::uint8_t& out, std::uint8_t v) { out = v; };
    if (notLighter != nullptr) {
        if (farthest)
            rows(keep, clear, std::true_type {});
        else
            rows(set, set, std::true_type {});
    } else if (farthest)
        rows(keep, clear, std::false_type {});
    else
        rows(set, set, std::false_type {});
}

void Mask(std::uint8_t const* deviation, std::uint8_t const* edges, std::int32_t width, std::int32_t height,
          std::uint8_t level, std::uint8_t* mask)
{
    std::size_t const n = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t const strength = edges[i] > 0 ? edges[i] : 1;
        mask[i] = deviation[i] > level ? strength : 0;
    }
    // A print running off the scan ends at its border: there it takes the
    // crest.
    if (width <= 0 || height <= 0)
        return;
    auto crest = [mask](std::size_t i) {
        if (mask[i] != 0)
            mask[i] = 255;
    };
    std::size_t const w = std::size_t(width);
    std::size_t const last = std::size_t(height - 1) * w;
    for (std::size_t x = 0; x < w; ++x) {
        crest(x);
        crest(last + x);
    }
    for (std::size_t row = 0; row <= last; row += w) {
        crest(row);
        crest(row + w - 1);
    }
}

} // namespace cropscan
