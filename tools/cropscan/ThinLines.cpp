#include "ThinLines.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cropscan {

namespace {

// The bits of the work plane: the square's row, then the whole square, on
// the mask about a sample; a square on the mask over it; the sample kept by
// the opening; a thin sample already visited.
enum : std::uint8_t { kRowOn = 1, kSquareOn = 2, kUnderSquare = 4, kOpened = 8, kThinSeen = 16 };

// Down every column at once: `to` set where every sample of the column's
// window of 2 radius + 1 rows (clamped to the plane) has `from` (`all`),
// or any does.
void Columns(std::uint8_t* work, std::int32_t width, std::int32_t height, std::int32_t radius, std::uint8_t from,
             std::uint8_t to, bool all)
{
    std::size_t const w = std::size_t(width);
    std::vector<std::int32_t> counts(w, 0);
    auto add = [&](std::int32_t y, std::int32_t sign) {
        std::uint8_t const* const row = work + std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x)
            counts[x] += sign * ((row[x] & from) != 0 ? 1 : 0);
    };
    for (std::int32_t y = 0; y < std::min(radius, height); ++y)
        add(y, 1);
    for (std::int32_t y = 0; y < height; ++y) {
        if (y + radius < height)
            add(y + radius, 1);
        if (y - radius - 1 >= 0)
            add(y - radius - 1, -1);
        std::int32_t const rows = std::min(height - 1, y + radius) - std::max(0, y - radius) + 1;
        std::uint8_t* const row = work + std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x)
            if (all ? counts[x] == rows : counts[x] > 0)
                row[x] |= to;
    }
}

// Along every row: `to` set where every sample of the row's window of
// 2 radius + 1 samples (clamped) passes `test` (`all`), or any does.
template <typename Test>
void Rows(std::uint8_t* work, std::int32_t width, std::int32_t height, std::int32_t radius, Test const& test,
          std::uint8_t to, bool all)
{
    std::vector<std::int32_t> prefix(std::size_t(width) + 1, 0);
    for (std::int32_t y = 0; y < height; ++y) {
        std::size_t const start = std::size_t(y) * std::size_t(width);
        for (std::int32_t x = 0; x < width; ++x)
            prefix[std::size_t(x) + 1] = prefix[std::size_t(x)] + (test(start + std::size_t(x)) ? 1 : 0);
        for (std::int32_t x = 0; x < width; ++x) {
            std::int32_t const first = std::max(0, x - radius);
            std::int32_t const last = std::min(width - 1, x + radius);
            std::int32_t const on = prefix[std::size_t(last) + 1] - prefix[std::size_t(first)];
            if (all ? on == last - first + 1 : on > 0)
                work[start + std::size_t(x)] |= to;
        }
    }
}

} // namespace

void ClearThinLines(std::uint8_t* mask, std::uint8_t* edges, std::uint8_t* deviation, std::int32_t width,
                    std::int32_t height, std::int32_t radius, std::int64_t large, std::uint8_t* work)
{
    if (radius <= 0 || width <= 0 || height <= 0)
        return;
    std::size_t const w = std::size_t(width);
    std::size_t const n = w * std::size_t(height);
    std::fill(work, work + n, std::uint8_t(0));
    // The opening: the erosion along the rows and down the columns, then the
    // dilation of what stayed down the columns and along the rows.
    Rows(work, width, height, radius, [mask](std::size_t i) { return mask[i] != 0; }, kRowOn, true);
    Columns(work, width, height, radius, kRowOn, kSquareOn, true);
    Columns(work, width, height, radius, kSquareOn, kUnderSquare, false);
    Rows(work, width, height, radius, [work](std::size_t i) { return (work[i] & kUnderSquare) != 0; }, kOpened,
         false);

    // The parts the opening kept, numbered, and their sizes.
    std::vector<std::int32_t> part(n, 0);
    std::vector<std::int64_t> sizes(1, 0);
    std::vector<std::size_t> stack;
    auto neighbours = [&](std::size_t i, auto const& visit) {
        std::size_t const x = i % w;
        if (x > 0)
            visit(i - 1);
        if (x + 1 < w)
            visit(i + 1);
        if (i >= w)
            visit(i - w);
        if (i + w < n)
            visit(i + w);
    };
    for (std::size_t seed = 0; seed < n; ++seed) {
        if ((work[seed] & kOpened) == 0 || part[seed] != 0)
            continue;
        auto const number = std::int32_t(sizes.size());
        std::int64_t size = 0;
        part[seed] = number;
        stack.push_back(seed);
        while (!stack.empty()) {
            std::size_t const i = stack.back();
            stack.pop_back();
            ++size;
            neighbours(i, [&](std::size_t j) {
                if ((work[j] & kOpened) != 0 && part[j] == 0) {
                    part[j] = number;
                    stack.push_back(j);
                }
            });
        }
        sizes.push_back(size);
    }

    // Each thin part: the large parts it touches, and what it holds.
    std::vector<std::size_t> thin;
    for (std::size_t seed = 0; seed < n; ++seed) {
        if (mask[seed] == 0 || (work[seed] & (kOpened | kThinSeen)) != 0)
            continue;
        std::int32_t first = 0;
        bool second = false;
        thin.clear();
        work[seed] |= kThinSeen;
        stack.push_back(seed);
        while (!stack.empty()) {
            std::size_t const i = stack.back();
            stack.pop_back();
            thin.push_back(i);
            neighbours(i, [&](std::size_t j) {
                if ((work[j] & kOpened) != 0) {
                    std::int32_t const touched = part[j];
                    if (sizes[std::size_t(touched)] >= large && touched != first) {
                        second = second || first != 0;
                        first = first == 0 ? touched : first;
                    }
                } else if (mask[j] != 0 && (work[j] & kThinSeen) == 0) {
                    work[j] |= kThinSeen;
                    stack.push_back(j);
                }
            });
        }
        if (first != 0 && !second)
            continue;
        for (std::size_t i : thin) {
            mask[i] = 0;
            edges[i] = 0;
            deviation[i] = 0;
        }
    }
}

} // namespace cropscan
