#include "GapPaper.h"

#include "MaskRuns.h"
#include "RunParts.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace cropscan {

namespace {

// A 4-connected part: its samples and the box about them.
struct Part {
    std::int64_t samples = 0;
    std::int32_t left = std::numeric_limits<std::int32_t>::max();
    std::int32_t top = std::numeric_limits<std::int32_t>::max();
    std::int32_t right = -1;
    std::int32_t bottom = -1;
};

// The 4-connected parts of a plane's runs: each run's part (its root in
// `parts`), and each root's samples and box.
std::vector<Part> Measure(RunRows const& rows, std::int32_t height, RunParts& parts)
{
    EachTouchingAbove(rows, rows, height, [&](std::size_t i, std::size_t j) { parts.Unite(i, j); });
    std::vector<Part> measured(rows.runs.size());
    for (std::int32_t y = 0; y < height; ++y)
        for (std::size_t i = rows.Begin(y); i < rows.End(y); ++i) {
            Run const run = rows.runs[i];
            Part& part = measured[parts.Find(i)];
            part.samples += run.last - run.first + 1;
            part.left = std::min(part.left, run.first);
            part.right = std::max(part.right, run.last);
            part.top = std::min(part.top, y);
            part.bottom = std::max(part.bottom, y);
        }
    return measured;
}

// A row of the mask (`n` samples) with the gap's cleared, into `open`; how
// many the gap marks. Branch-free, so that it runs in vectors.
std::uint32_t OpenGaps(std::uint8_t const* __restrict mask, std::uint8_t const* __restrict gap, std::uint32_t n,
                       std::uint8_t* __restrict open)
{
    std::uint32_t marked = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto const paper = std::uint8_t(-std::uint8_t(gap[i] == 0));
        open[i] = std::uint8_t(mask[i] & paper);
        marked += std::uint8_t(~paper) & 1u;
    }
    return marked;
}

} // namespace

void MarkGapPaper(std::uint8_t const* read, std::uint8_t const* deviation, std::int32_t width, std::int32_t height,
                  GapLevels const& levels, std::uint8_t* gap)
{
    std::size_t const w = std::size_t(std::max(width, 0));
    MarkGapPaperBy([&](std::int32_t x, std::int32_t y) { return int(read[std::size_t(y) * w + std::size_t(x)]); },
                   deviation, width, height, levels, gap);
}

ReadDeviation::ReadDeviation(std::vector<std::uint8_t const*> const& channels, std::vector<PaperLevel> const& papers,
                             std::int32_t width, std::int32_t height)
    : channels_(channels), width_(width), height_(height)
{
    rows_.resize(3 * channels.size() * std::size_t(std::max(height, 0)));
    for (std::size_t c = 0; c < channels.size(); ++c)
        for (std::int32_t y = 0; y < height; ++y) {
            double first, slope, curve;
            papers[c].Row(y, first, slope, curve);
            float* const row = rows_.data() + 3 * (c * std::size_t(height) + std::size_t(y));
            row[0] = float(first);
            row[1] = float(slope);
            row[2] = float(curve);
        }
}

bool ReadDeviation::Paper(std::int32_t x, std::int32_t y, double reach) const
{
    // The weights of red, green and blue in the brightness a compressed
    // file keeps whole.
    constexpr double kBrightness[3] = {0.299, 0.587, 0.114};
    double brightness = 0.0;
    double most = 0.0;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        double const d = Off(c, x, y);
        brightness += (channels_.size() == 3 ? kBrightness[c] : 1.0 / double(channels_.size())) * d;
        most = std::max(most, std::fabs(d));
    }
    return most <= reach || (std::fabs(brightness) <= reach / 2.0 && most <= 2.0 * reach);
}

void OpenGapsBetweenPrints(std::uint8_t* mask, std::uint8_t const* gap, std::int32_t width, std::int32_t height,
                           std::function<void(std::uint8_t*)> const& clearThin, double leastSide,
                           std::int64_t significant)
{
    if (width <= 0 || height <= 0)
        return;
    std::size_t const n = std::size_t(width) * std::size_t(height);
    // The mask with every gap open and what is thin then cleared: a hair
    // across a gap no longer joins the prints on both sides. A gap between
    // two prints runs along a side of theirs.
    // Every sample is set below: the plane is not cleared first.
    std::unique_ptr<std::uint8_t[]> const open(new std::uint8_t[n]);
    std::size_t marked = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        std::size_t const row = std::size_t(y) * std::size_t(width);
        marked += OpenGaps(mask + row, gap + row, std::uint32_t(width), open.get() + row);
    }
    if (double(marked) < leastSide)
        return;
    clearThin(open.get());
    RunRows const pieces = FromPlane(open.get(), width, height);
    RunParts pieceParts(pieces.runs.size());
    std::vector<Part> const piece = Measure(pieces, height, pieceParts);
    // Which pieces are prints: of note, and a print's size each way.
    std::vector<bool> print(pieces.runs.size(), false);
    for (std::size_t k = 0; k < pieces.runs.size(); ++k) {
        Part const& p = piece[k];
        print[k] = p.samples >= significant && p.right - p.left + 1 >= leastSide && p.bottom - p.top + 1 >= leastSide;
    }
    // The print whose piece holds (x, y), if any.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    auto printAt = [&](std::int32_t x, std::int32_t y) {
        auto const begin = pieces.runs.begin() + std::ptrdiff_t(pieces.Begin(y));
        auto const end = pieces.runs.begin() + std::ptrdiff_t(pieces.End(y));
        auto const after = std::upper_bound(begin, end, x, [](std::int32_t v, Run const& run) { return v < run.first; });
        if (after == begin || std::prev(after)->last < x)
            return kNone;
        std::size_t const root = pieceParts.Find(std::size_t(std::prev(after) - pieces.runs.begin()));
        return print[root] ? root : kNone;
    };
    // A gap's sample opens where the nearest pieces on both sides of it,
    // across or down, within a few samples, are two prints: a line of the
    // lid's tone between two prints with their edges on both sides. A
    // picture's own line of the lid's tone, leaving a strip narrower than a
    // print beside it or running into the picture, parts no prints, and
    // the mask stays as it was there.
    constexpr std::int32_t kReach = 8;
    auto nearest = [&](std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
        for (std::int32_t k = 1; k <= kReach; ++k) {
            std::int32_t const px = x + k * dx, py = y + k * dy;
            if (px < 0 || py < 0 || px >= width || py >= height)
                return kNone;
            if (open[std::size_t(py) * std::size_t(width) + std::size_t(px)] != 0)
                return printAt(px, py);
        }
        return kNone;
    };
    auto parts = [&](std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
        std::size_t const one = nearest(x, y, -dx, -dy);
        if (one == kNone)
            return false;
        std::size_t const other = nearest(x, y, dx, dy);
        return other != kNone && other != one;
    };
    for (std::int32_t y = 0; y < height; ++y) {
        std::size_t const row = std::size_t(y) * std::size_t(width);
        for (std::int32_t x = 0; x < width; ++x)
            if (gap[row + std::size_t(x)] != 0 && mask[row + std::size_t(x)] != 0
                && (parts(x, y, 1, 0) || parts(x, y, 0, 1)))
                mask[row + std::size_t(x)] = 0;
    }
}

} // namespace cropscan
