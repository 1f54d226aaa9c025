#include "PassedOver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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

// Marks what the search's rectangles hold as covered: the samples on their
// rows' spans, and those within `clearance` samples of them.
void Cover(std::list<RotatedFRectangle> const& searched, std::int32_t width, std::int32_t height,
           std::int32_t clearance, std::uint8_t* work)
{
    std::size_t const w = std::size_t(width);
    std::vector<int> lefts;
    std::vector<int> rights;
    for (RotatedFRectangle const& rect : searched) {
        double const top = std::min({rect.p0.y, rect.p1.y, rect.p2.y, rect.p3.y});
        double const bottom = std::max({rect.p0.y, rect.p1.y, rect.p2.y, rect.p3.y});
        if (!std::isfinite(top) || !std::isfinite(bottom))
            continue;
        int const first = int(std::floor(std::clamp(top, 0.0, double(height))));
        int const last = int(std::ceil(std::clamp(bottom, 0.0, double(height - 1))));
        if (first > last)
            continue;
        lefts.assign(std::size_t(last - first + 1), -1);
        rights.assign(std::size_t(last - first + 1), -1);
        for (int y = first; y <= last; ++y)
            CropPhotos::RotatedFRectangleScanlinePixels(rect, y, lefts[std::size_t(y - first)],
                                                        rights[std::size_t(y - first)]);
        // Each row takes the spans of the rows within the clearance of it,
        // each widened by the clearance.
        int const from = std::max(0, first - clearance);
        int const to = std::min(height - 1, last + clearance);
        for (int y = from; y <= to; ++y) {
            int left = width;
            int right = -1;
            for (int near = std::max(first, y - clearance); near <= std::min(last, y + clearance); ++near) {
                std::size_t const k = std::size_t(near - first);
                if (lefts[k] <= rights[k]) {
                    left = std::min(left, lefts[k]);
                    right = std::max(right, rights[k]);
                }
            }
            left = std::max(left - clearance, 0);
            right = std::min(right + clearance, width - 1);
            std::uint8_t* const row = work + std::size_t(y) * w;
            if (left <= right)
                std::fill(row + left, row + right + 1, std::uint8_t(kCovered));
        }
    }
}

// The parts of the samples that stand off the paper (`stands`) that the
// search's rectangles, covered in `work`, leave, each a whole print's size
// with the middle of its box on none of them: their upright boxes.
template <typename Stands>
std::vector<RotatedFRectangle> Parts(Stands const& stands, std::int32_t width, std::int32_t height,
                                     std::list<RotatedFRectangle> const& searched, double leastAcross,
                                     double mostAspect, std::uint8_t* work)
{
    std::vector<RotatedFRectangle> passed;
    std::size_t const w = std::size_t(width);
    // Component by component. A component as tall as a print crosses every
    // row it spans: seeds on rows closer than that find every one.
    std::vector<std::size_t> stack;
    std::size_t const samples = w * std::size_t(height);
    std::size_t const rows = std::size_t(std::clamp(leastAcross / 2.0, 1.0, double(height)));
    // Along a seed row to its end, then on to the next: no division a
    // sample.
    for (std::size_t seed = 0, rowEnd = w; seed < samples;
         seed = seed + 1 < rowEnd ? seed + 1 : (rowEnd += rows * w) - w) {
        if (work[seed] != kOpen || !stands(seed))
            continue;
        std::size_t x0 = seed % w, x1 = x0, y0 = seed / w, y1 = y0;
        work[seed] = kSeen;
        stack.push_back(seed);
        while (!stack.empty()) {
            std::size_t const i = stack.back();
            stack.pop_back();
            std::size_t const y = i / w;
            std::size_t const x = i - y * w;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            auto visit = [&](std::size_t j) {
                if (work[j] == kOpen && stands(j)) {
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

} // namespace

std::vector<RotatedFRectangle> PassedOver(std::uint8_t const* deviation, std::int32_t width, std::int32_t height,
                                          std::uint8_t level, std::list<RotatedFRectangle> const& searched,
                                          double leastAcross, double mostAspect, std::uint8_t* work,
                                          std::int32_t clearance)
{
    if (width <= 0 || height <= 0)
        return {};
    std::fill(work, work + std::size_t(width) * std::size_t(height), std::uint8_t(kOpen));
    Cover(searched, width, height, clearance, work);
    return Parts([&](std::size_t i) { return deviation[i] > level; }, width, height, searched, leastAcross,
                 mostAspect, work);
}

std::vector<RotatedFRectangle> FaintPassedOver(std::uint8_t const* deviation, std::int32_t width,
                                               std::int32_t height, double level, std::int32_t radius,
                                               std::int32_t clearance, std::list<RotatedFRectangle> const& searched,
                                               double leastAcross, double mostAspect, SidePlanes const& planes,
                                               SeamReach const& seams, std::vector<std::size_t>* partOf)
{
    if (partOf != nullptr)
        partOf->clear();
    if (width <= 0 || height <= 0)
        return {};
    // A coarse grid of samples, `clearance` apart: the deviation is smooth
    // over a few samples, a window of hundreds of them holds tens of the
    // grid's, and what is looked for is a print's size. Everything below
    // is reckoned on the grid, a cell standing for the sample at its
    // corner.
    std::int32_t const step = std::max(1, clearance);
    std::int32_t const columns = (width + step - 1) / step;
    std::int32_t const rows = (height + step - 1) / step;
    std::int32_t const reach = std::max(1, int(std::lround(double(radius) / step)));
    std::list<RotatedFRectangle> onGrid;
    for (RotatedFRectangle rect : searched) {
        for (FPoint* p : {&rect.p0, &rect.p1, &rect.p2, &rect.p3}) {
            p->x /= step;
            p->y /= step;
        }
        onGrid.push_back(rect);
    }
    std::size_t const w = std::size_t(columns);
    // A rectangle's span on a row reaches a cell past it at either end,
    // and the clearance a cell more.
    std::vector<std::uint8_t> work(w * std::size_t(rows), kOpen);
    Cover(onGrid, columns, rows, 1, work.data());
    // The grid's deviation where it is open, 0 where covered, and 1 where
    // it is open.
    std::vector<std::uint8_t> values(w * std::size_t(rows));
    std::vector<std::uint8_t> open(w * std::size_t(rows));
    for (std::int32_t y = 0; y < rows; ++y) {
        std::uint8_t const* const from = deviation + std::size_t(y) * std::size_t(step) * std::size_t(width);
        std::size_t const base = std::size_t(y) * w;
        // Held apart from the planes: a store through one may alias the
        // others, and reading them again each cell keeps the row slow.
        std::uint8_t const* const covered = work.data() + base;
        std::uint8_t* const openRow = open.data() + base;
        std::uint8_t* const valueRow = values.data() + base;
        for (std::size_t x = 0, at = 0; x < w; ++x, at += std::size_t(step)) {
            std::uint8_t const isOpen = covered[x] == kOpen ? 1 : 0;
            std::uint8_t const value = from[at];
            openRow[x] = isOpen;
            valueRow[x] = isOpen != 0 ? value : 0;
        }
    }
    // The window's sums of the deviation over the open cells, and their
    // number: down each column over the rows in the window, kept as the
    // window moves down (the columns held `reach` cells from each end of
    // a row of zeros), then along the row as differences of running sums.
    std::size_t const padded = w + 2 * std::size_t(reach);
    std::vector<std::uint32_t> columnSums(padded, 0);
    std::vector<std::uint32_t> columnCounts(padded, 0);
    auto addRow = [&](std::int32_t y) {
        if (y < 0 || y >= rows)
            return;
        std::size_t const base = std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x) {
            columnSums[x + std::size_t(reach)] += values[base + x];
            columnCounts[x + std::size_t(reach)] += open[base + x];
        }
    };
    auto takeRow = [&](std::int32_t y) {
        if (y < 0 || y >= rows)
            return;
        std::size_t const base = std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x) {
            columnSums[x + std::size_t(reach)] -= values[base + x];
            columnCounts[x + std::size_t(reach)] -= open[base + x];
        }
    };
    // A quiet scan's lid still steps a whole level off the paper's fitted
    // surface over expanses a print's size, a gradient read in whole
    // levels: the mean must stand a level and a half off however little
    // the paper's noise. The level in sixteenths, the sums compared as
    // whole numbers.
    std::uint32_t const threshold = std::uint32_t(std::clamp(std::lround(std::max(level, 1.5) * 16.0), 0L, 4095L));
    std::size_t const across = 2 * std::size_t(reach) + 1;
    std::vector<std::uint32_t> runningSums(padded + 1, 0);
    std::vector<std::uint32_t> runningCounts(padded + 1, 0);
    std::vector<std::uint8_t> standing(w * std::size_t(rows), 0);
    for (std::int32_t y = 0; y < reach; ++y)
        addRow(y);
    for (std::int32_t y = 0; y < rows; ++y) {
        addRow(y + reach);
        takeRow(y - reach - 1);
        for (std::size_t x = 0; x < padded; ++x) {
            runningSums[x + 1] = runningSums[x] + columnSums[x];
            runningCounts[x + 1] = runningCounts[x] + columnCounts[x];
        }
        std::size_t const base = std::size_t(y) * w;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t const sum = runningSums[x + across] - runningSums[x];
            std::uint32_t const count = runningCounts[x + across] - runningCounts[x];
            standing[base + x] = std::uint8_t(open[base + x] & (sum * 16u > threshold * count ? 1 : 0));
        }
    }
    std::vector<RotatedFRectangle> parts
        = Parts([&](std::size_t i) { return standing[i] != 0; }, columns, rows, onGrid, leastAcross / step,
                mostAspect, work.data());
    // Back onto the samples. A window about a sample outside a print takes
    // in part of it, the more the nearer: past a side whose offset stands
    // at twice the level, the mean passes the level up to half the
    // window's radius out, and so does the lamp's line along a side; such
    // a side of the box is moved in by that much. A side along a found
    // print's rectangle ends where the clearance does.
    double const spill = radius / 2.0;
    auto coveredAlong = [&](long x0, long y0, long x1, long y1) {
        for (long y = std::max(y0, 0L); y <= std::min(y1, long(rows) - 1); ++y)
            for (long x = std::max(x0, 0L); x <= std::min(x1, long(columns) - 1); ++x)
                if (work[std::size_t(y) * w + std::size_t(x)] == kCovered)
                    return true;
        return false;
    };
    for (RotatedFRectangle& part : parts) {
        long const x0 = std::lround(part.p0.x);
        long const y0 = std::lround(part.p0.y);
        long const x1 = std::lround(part.p2.x);
        long const y1 = std::lround(part.p2.y);
        double const left = x0 * step + (coveredAlong(x0 - 1, y0, x0 - 1, y1) ? 0.0 : spill);
        double const top = y0 * step + (coveredAlong(x0, y0 - 1, x1, y0 - 1) ? 0.0 : spill);
        double const right = std::min(double(x1 * step + step - 1), double(width - 1))
            - (coveredAlong(x1 + 1, y0, x1 + 1, y1) ? 0.0 : spill);
        double const bottom = std::min(double(y1 * step + step - 1), double(height - 1))
            - (coveredAlong(x0, y1 + 1, x1, y1 + 1) ? 0.0 : spill);
        part = RotatedFRectangle {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    }
    if (parts.empty())
        return parts;
    // The gaps between faded prints: the samples within the level of the
    // paper, as the means are read.
    std::size_t const samples = std::size_t(width) * std::size_t(height);
    std::vector<std::uint8_t> paper(samples);
    std::vector<std::uint8_t> const none(samples, 0);
    double const paperLevel = std::max(level, 1.5);
    for (std::size_t i = 0; i < samples; ++i)
        paper[i] = deviation[i] <= paperLevel ? 1 : 0;
    std::vector<RotatedFRectangle> prints;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        std::vector<RotatedFRectangle> uncut {parts[k]};
        while (!uncut.empty()) {
            RotatedFRectangle const piece = uncut.back();
            uncut.pop_back();
            RotatedFRectangle first, second;
            if (PartAtSeam(paper.data(), none.data(), planes, seams, piece, first, second)) {
                uncut.push_back(second);
                uncut.push_back(first);
                continue;
            }
            prints.push_back(piece);
            if (partOf != nullptr)
                partOf->push_back(k);
        }
    }
    return prints;
}

} // namespace cropscan
