#include "PassedOver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cropscan {

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

enum : std::uint8_t { kOpen = 0, kCovered = 1, kSeen = 2 };

// Whether p lies within the rectangle: on the inner side of all four sides,
// whichever way round its corners run.
bool Holds(RotatedFRectangle const& rect, FPoint const& p)
{
    FPoint const corners[4] = {rect.p0, rect.p1, rect.p2, rect.p3};
    int positive = 0;
    int negative = 0;
    for (int k = 0; k < 4; ++k) {
        FPoint const& a = corners[k];
        FPoint const& b = corners[(k + 1) % 4];
        double const cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive += cross > 0.0 ? 1 : 0;
        negative += cross < 0.0 ? 1 : 0;
    }
    return positive == 0 || negative == 0;
}

} // namespace

std::vector<RotatedFRectangle> PassedOver(std::uint8_t const* deviation, std::int32_t width, std::int32_t height,
                                          std::uint8_t level, std::list<RotatedFRectangle> const& searched,
                                          double leastAcross, double mostAspect, std::uint8_t* work)
{
    std::vector<RotatedFRectangle> passed;
    if (width <= 0 || height <= 0)
        return passed;
    std::size_t const w = std::size_t(width);
    std::fill(work, work + w * std::size_t(height), std::uint8_t(kOpen));
    // What the search's rectangles hold is its: the samples on their rows'
    // spans.
    for (RotatedFRectangle const& rect : searched) {
        double const top = std::min({rect.p0.y, rect.p1.y, rect.p2.y, rect.p3.y});
        double const bottom = std::max({rect.p0.y, rect.p1.y, rect.p2.y, rect.p3.y});
        if (!std::isfinite(top) || !std::isfinite(bottom))
            continue;
        int const first = int(std::floor(std::clamp(top, 0.0, double(height))));
        int const last = int(std::ceil(std::clamp(bottom, 0.0, double(height - 1))));
        for (int y = first; y <= last; ++y) {
            int left = -1;
            int right = -1;
            CropPhotos::RotatedFRectangleScanlinePixels(rect, y, left, right);
            left = std::max(left, 0);
            right = std::min(right, width - 1);
            std::uint8_t* const row = work + std::size_t(y) * w;
            if (left <= right)
                std::fill(row + left, row + right + 1, std::uint8_t(kCovered));
        }
    }
    // The rest of the mask, component by component. A component as tall as
    // a print crosses every row it spans: seeds on rows closer than that
    // find every one.
    std::vector<std::size_t> stack;
    std::size_t const samples = w * std::size_t(height);
    std::size_t const rows = std::size_t(std::clamp(leastAcross / 2.0, 1.0, double(height)));
    for (std::size_t seed = 0; seed < samples; seed = seed % w + 1 < w ? seed + 1 : seed + 1 + (rows - 1) * w) {
        if (work[seed] != kOpen || deviation[seed] <= level)
            continue;
        std::size_t x0 = seed % w, x1 = x0, y0 = seed / w, y1 = y0;
        work[seed] = kSeen;
        stack.push_back(seed);
        while (!stack.empty()) {
            std::size_t const i = stack.back();
            stack.pop_back();
            std::size_t const x = i % w;
            std::size_t const y = i / w;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            auto visit = [&](std::size_t j) {
                if (work[j] == kOpen && deviation[j] > level) {
                    work[j] = kSeen;
                    stack.push_back(j);
                }
            };
            if (x > 0)
                visit(i - 1);
            if (x + 1 < w)
                visit(i + 1);
            if (y > 0)
                visit(i - w);
            if (y + 1 < std::size_t(height))
                visit(i + w);
        }
        double const across = double(std::min(x1 - x0, y1 - y0));
        double const along = double(std::max(x1 - x0, y1 - y0));
        if (across < leastAcross || along > mostAspect * across)
            continue;
        // What stays of a found print about its rectangle, a ring or a
        // sliver, has its middle on it.
        FPoint const middle {(x0 + x1) / 2.0, (y0 + y1) / 2.0};
        if (std::none_of(searched.begin(), searched.end(),
                         [&](RotatedFRectangle const& rect) { return Holds(rect, middle); }))
            passed.push_back(RotatedFRectangle {{double(x0), double(y0)}, {double(x1), double(y0)},
                                                {double(x1), double(y1)}, {double(x0), double(y1)}});
    }
    return passed;
}

} // namespace cropscan
