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

// Where a hair crosses a gap narrower than the mask's blur at a slant, its
// darkness hides the gap's floor for a stretch as long as its slant makes
// it, and the prints on both sides stay joined there however plainly the
// gap shows above and below it; the gap is straight, as the prints' sides
// are, and runs on under the hair. Along each line of the plane (`lines`
// of them, `length` samples each; sample t of line k at `at(k, t)`), a
// break of print (`open` non-zero) `shortest` to `longest` samples long,
// with paper on both ends (on the line or on one beside it, where the gap
// slants), in a gap's line that runs on narrow (`narrow(k, t)`) for
// `longest` samples or more on one end, is the gap's paper too: set 0 in
// `open` and 1 in `gap`. Only the lines `holds` (non-zero) are walked: those
// where the gap's line runs on narrow that long.
template <typename At, typename Narrow>
void BridgeBreaks(std::uint8_t* open, std::uint8_t* gap, std::int32_t lines, std::int32_t length,
                  std::int32_t shortest, std::int32_t longest, std::uint8_t const* holds, At const& at,
                  Narrow const& narrow)
{
    auto paper = [&](std::int32_t k, std::int32_t t) { return open[at(k, t)] == 0; };
    // Paper at t on the line or on a line beside it: a slanting gap steps
    // across to the next line.
    auto paperNear = [&](std::int32_t k, std::int32_t t) {
        return paper(k, t) || (k > 0 && paper(k - 1, t)) || (k + 1 < lines && paper(k + 1, t));
    };
    for (std::int32_t k = 0; k < lines; ++k) {
        if (holds[k] == 0)
            continue;
        // The narrow gap's run ending before the break.
        std::int32_t run = 0;
        for (std::int32_t t = 0; t < length;) {
            if (paper(k, t)) {
                run = narrow(k, t) ? run + 1 : 0;
                ++t;
                continue;
            }
            std::int32_t end = t;
            while (end < length && !paper(k, end) && end - t <= longest)
                ++end;
            std::int32_t const broken = end - t;
            if (t > 0 && end < length && broken >= shortest && broken <= longest && paperNear(k, t - 1)
                && paperNear(k, end)) {
                std::int32_t after = 0;
                while (run < longest && after < longest && end + after < length && paper(k, end + after)
                       && narrow(k, end + after))
                    ++after;
                if (run >= longest || after >= longest)
                    for (std::int32_t b = t; b < end; ++b) {
                        open[at(k, b)] = 0;
                        gap[at(k, b)] = 1;
                    }
            }
            run = 0;
            while (end < length && !paper(k, end))
                ++end;
            t = end;
        }
    }
}

// The weights of red, green and blue in the brightness a compressed file
// keeps whole.
constexpr double kBrightness[3] = {0.299, 0.587, 0.114};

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

double ReadDeviation::Weight(std::size_t c) const
{
    return channels_.size() == 3 ? kBrightness[c] : 1.0 / double(channels_.size());
}

bool ReadDeviation::Paper(std::int32_t x, std::int32_t y, double reach) const
{
    double brightness = 0.0;
    double most = 0.0;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        double const d = Off(c, x, y);
        brightness += Weight(c) * d;
        most = std::max(most, std::fabs(d));
    }
    return most <= reach || (std::fabs(brightness) <= reach / 2.0 && most <= 2.0 * reach);
}

double ReadDeviation::Brightness(std::int32_t x, std::int32_t y) const
{
    double brightness = 0.0;
    for (std::size_t c = 0; c < channels_.size(); ++c)
        brightness += Weight(c) * Off(c, x, y);
    return brightness;
}

namespace {

// OpenGaps over `n` samples, n at most 255, counted in a byte. Branch-free,
// and with the count a byte wide as the samples are, so that the loop runs
// sixteen samples to a vector, where a wider count spreads four over each.
inline std::uint8_t OpenGapsCounted(std::uint8_t const* __restrict mask, std::uint8_t const* __restrict gap,
                                    std::uint32_t n, std::uint8_t* __restrict open)
{
    std::uint8_t marked = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto const paper = std::uint8_t(-std::uint8_t(gap[i] == 0));
        open[i] = std::uint8_t(mask[i] & paper);
        marked = std::uint8_t(marked + (std::uint8_t(~paper) & 1u));
    }
    return marked;
}

} // namespace

std::uint32_t OpenGaps(std::uint8_t const* mask, std::uint8_t const* gap, std::uint32_t n, std::uint8_t* open)
{
    // Blocks of a fixed length, a multiple of sixteen that a byte counts,
    // so that each runs whole in vectors; then the rest of the row.
    constexpr std::uint32_t kBlock = 240;
    std::uint32_t marked = 0;
    std::uint32_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        marked += OpenGapsCounted(mask + i, gap + i, kBlock, open + i);
    if (i < n)
        marked += OpenGapsCounted(mask + i, gap + i, n - i, open + i);
    return marked;
}

void OpenGapsBetweenPrints(std::uint8_t* mask, std::uint8_t* gap, std::int32_t width, std::int32_t height,
                           std::function<void(std::uint8_t*)> const& clearThin, double leastSide,
                           std::int64_t significant, GapBreaks const& breaks)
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
    // A line of paper `breaks.widest` samples wide or narrower, between
    // print on both sides across it. The lines that may hold a break to
    // bridge are those where such paper runs on `breaks.longest` samples or
    // more: down a column, where the paper between two runs of print in a
    // row is narrow row after row; along a row, where paper runs down the
    // columns between print end narrow, the rows they lie in marked as each
    // ends, and each row's runs of them measured once no more can end in
    // it. Both are found from the rows' runs of print: a paper run down a
    // column can end only where print starts below paper, and only there
    // is the column looked up, so that no pass goes over every sample of
    // the plane. Then the breaks are bridged down those columns, and along
    // those rows.
    std::size_t const w = std::size_t(width);
    std::int32_t const widest = std::clamp(breaks.widest, 1, 254);
    std::int32_t const longest = std::max(breaks.longest, 1);
    std::vector<std::uint8_t> rows(std::size_t(height), 0), columns(w, 0), count(w, 0),
        down(std::size_t(widest + 1) * w, 0);
    std::vector<std::int32_t> lastRow(w, -2);
    // The columns each row of the ring is marked between (none while the
    // first is past the last), so that a row is measured and cleared there
    // only: most rows hold no mark.
    std::vector<Run> spans(std::size_t(widest + 1), Run {width, -1});
    auto slot = [&](std::int32_t y) { return std::size_t(y % (widest + 1)); };
    auto measureRow = [&](std::int32_t y) {
        Run& span = spans[slot(y)];
        if (span.first > span.last)
            return;
        std::uint8_t* const marks = down.data() + slot(y) * w + std::size_t(span.first);
        std::int32_t const n = span.last - span.first + 1;
        EachRunInRow(marks, n, [&](Run run) {
            rows[std::size_t(y)] = std::uint8_t(rows[std::size_t(y)] | (run.last - run.first + 1 >= longest));
        });
        std::fill_n(marks, std::size_t(n), std::uint8_t(0));
        span = Run {width, -1};
    };
    // Where print starts at (x, y) below paper: the paper run up the
    // column, when print bounds it within `widest` samples, is marked.
    auto endsBelow = [&](std::int32_t x, std::int32_t y) {
        std::int32_t length = 1;
        while (length <= widest && y - 1 - length >= 0
               && open[std::size_t(y - 1 - length) * w + std::size_t(x)] == 0)
            ++length;
        if (length > widest || y - 1 - length < 0)
            return;
        for (std::int32_t k = 1; k <= length; ++k) {
            down[slot(y - k) * w + std::size_t(x)] = 1;
            Run& span = spans[slot(y - k)];
            span = Run {std::min(span.first, x), std::max(span.last, x)};
        }
    };
    std::vector<Run> above, runs;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t const* const row = open.get() + std::size_t(y) * w;
        runs.clear();
        EachRunInRow(row, width, [&](Run run) { runs.push_back(run); });
        std::int32_t previous = -1;
        for (Run const run : runs) {
            if (previous >= 0 && run.first - previous - 1 <= widest)
                for (std::int32_t x = previous + 1; x < run.first; ++x) {
                    count[std::size_t(x)] = std::uint8_t(
                        lastRow[std::size_t(x)] == y - 1 ? std::min(count[std::size_t(x)] + 1, 255) : 1);
                    lastRow[std::size_t(x)] = y;
                    columns[std::size_t(x)] |= std::uint8_t(count[std::size_t(x)] >= longest);
                }
            previous = run.last;
        }
        // The samples of this row's runs with paper above them: those of
        // no run of the row above.
        std::size_t j = 0;
        for (std::size_t i = 0; y > 0 && i < runs.size(); ++i) {
            std::int32_t x = runs[i].first;
            while (x <= runs[i].last) {
                while (j < above.size() && above[j].last < x)
                    ++j;
                std::int32_t const paperTo =
                    j < above.size() ? std::min(above[j].first - 1, runs[i].last) : runs[i].last;
                for (; x <= paperTo; ++x)
                    endsBelow(x, y);
                if (j < above.size())
                    x = std::max(x, above[j].last + 1);
            }
        }
        std::swap(above, runs);
        if (y - widest - 1 >= 0)
            measureRow(y - widest - 1);
    }
    for (std::int32_t y = std::max(0, height - widest - 1); y < height; ++y)
        measureRow(y);
    auto narrowAcross = [&](std::size_t i, std::ptrdiff_t step, std::int32_t before, std::int32_t after) {
        std::int32_t low = 1, high = 1;
        while (low <= before && low <= widest && open[std::size_t(std::ptrdiff_t(i) - step * low)] == 0)
            ++low;
        while (high <= after && high <= widest && open[std::size_t(std::ptrdiff_t(i) + step * high)] == 0)
            ++high;
        return low <= before && high <= after && low + high - 1 <= widest;
    };
    BridgeBreaks(
        open.get(), gap, width, height, breaks.shortest, breaks.longest, columns.data(),
        [&](std::int32_t x, std::int32_t y) { return std::size_t(y) * w + std::size_t(x); },
        [&](std::int32_t x, std::int32_t y) {
            return narrowAcross(std::size_t(y) * w + std::size_t(x), 1, x, width - 1 - x);
        });
    BridgeBreaks(
        open.get(), gap, height, width, breaks.shortest, breaks.longest, rows.data(),
        [&](std::int32_t y, std::int32_t x) { return std::size_t(y) * w + std::size_t(x); },
        [&](std::int32_t y, std::int32_t x) {
            return narrowAcross(std::size_t(y) * w + std::size_t(x), std::ptrdiff_t(w), y, height - 1 - y);
        });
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
    // The gap's samples are few: its rows are walked by their runs.
    for (std::int32_t y = 0; y < height; ++y) {
        std::size_t const row = std::size_t(y) * std::size_t(width);
        EachRunInRow(gap + row, width, [&](Run run) {
            for (std::int32_t x = run.first; x <= run.last; ++x)
                if (mask[row + std::size_t(x)] != 0 && (parts(x, y, 1, 0) || parts(x, y, 0, 1)))
                    mask[row + std::size_t(x)] = 0;
        });
    }
}

} // namespace cropscan
