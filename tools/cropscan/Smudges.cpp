#include "Smudges.h"

#include "MaskRuns.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace cropscan {

namespace {

// What a sample of the faint parts' plane is.
enum : std::uint8_t { kPaper = 0, kFaint = 1, kOther = 2, kTaken = 3 };

// One row of the faint parts' plane (`width` samples) spread along: a
// sample of `line` is 1 where one of `in` within `radius` of it is kOther,
// else 0. Each run of them is widened by the radius both ways; what the run
// before set already is not set again. `marks` is room for a row.
void SpreadAlong(std::uint8_t const* __restrict in, std::int32_t width, std::size_t radius,
                 std::uint8_t* __restrict marks, std::uint8_t* __restrict line)
{
    std::size_t const w = std::size_t(width);
    for (std::size_t x = 0; x < w; ++x)
        marks[x] = in[x] == kOther ? 1 : 0;
    std::fill_n(line, w, std::uint8_t(0));
    std::size_t set = 0;
    EachRunInRow(marks, width, [&](Run run) {
        std::size_t const first = std::size_t(run.first);
        std::size_t const from = std::max(first - std::min(first, radius), set);
        std::size_t const to = std::min(std::size_t(run.last) + 1 + radius, w);
        std::fill(line + from, line + to, std::uint8_t(1));
        set = to;
    });
}

// Adds the row `in` (`width` samples of 0 or 1) to `counts`, or takes it
// away when `sign` is -1.
void AddRow(std::uint8_t const* __restrict in, std::size_t width, std::uint32_t sign,
            std::uint32_t* __restrict counts)
{
    for (std::size_t x = 0; x < width; ++x)
        counts[x] += sign * in[x];
}

// The faint samples of a row of the faint parts' plane (`width` samples)
// with a mark near (a count not 0) become kOther.
void TakeNear(std::uint32_t const* __restrict counts, std::size_t width, std::uint8_t* __restrict out)
{
    for (std::size_t x = 0; x < width; ++x)
        out[x] = std::uint8_t(out[x] + ((out[x] == kFaint) & (counts[x] != 0)));
}

// The faint samples of `parts` within `radius` samples (a square) of one
// that is kOther become kOther: the others' marks spread along the rows
// (SpreadAlong), then down the columns, by a count of the marks within the
// radius kept as the window slides, so that the cost does not grow with
// it. The rows spread along are kept only while the window holds them: a
// row is spread as it comes into the window, below the rows already
// changed.
void TakeBlur(std::uint8_t* parts, std::int32_t width, std::int32_t height, std::int32_t radius)
{
    std::size_t const w = std::size_t(width);
    std::size_t const r = std::size_t(std::max(radius, 0));
    std::size_t const kept = std::min(2 * r + 2, std::size_t(std::max(height, 0)));
    std::vector<std::uint8_t> across(kept * w);
    std::vector<std::uint8_t> marks(w);
    auto line = [&](std::int32_t k) { return across.data() + (std::size_t(k) % kept) * w; };
    // Each column's count of marked rows within the radius.
    std::vector<std::uint32_t> counts(w, 0);
    auto enter = [&](std::int32_t k) {
        SpreadAlong(parts + std::size_t(k) * w, width, r, marks.data(), line(k));
        AddRow(line(k), w, 1u, counts.data());
    };
    for (std::int32_t k = 0; k < height && k <= radius; ++k)
        enter(k);
    for (std::int32_t y = 0; y < height; ++y) {
        TakeNear(counts.data(), w, parts + std::size_t(y) * w);
        if (y + radius + 1 < height)
            enter(y + radius + 1);
        if (y - radius >= 0)
            AddRow(line(y - radius), w, std::uint32_t(-1), counts.data());
    }
}

} // namespace

void ClearWhereLighter(std::uint8_t const* smooth, std::int32_t width, std::int32_t height, PaperLevel const& paper,
                       std::uint8_t* marks)
{
    auto const noise = float(std::max(1.0, 2.0 * paper.Spread()));
    std::vector<float> xs(std::size_t(std::max(width, 0)));
    for (std::int32_t x = 0; x < width; ++x)
        xs[std::size_t(x)] = float(x);
    for (std::int32_t y = 0; y < height; ++y) {
        double first, slope, curve;
        paper.Row(y, first, slope, curve);
        float const a = float(first) + noise;
        float const b = float(slope);
        float const c = float(curve);
        std::uint8_t const* const in = smooth + std::ptrdiff_t(y) * width;
        std::uint8_t* const out = marks + std::ptrdiff_t(y) * width;
        for (std::int32_t x = 0; x < width; ++x) {
            float const at = xs[std::size_t(x)];
            out[x] &= float(in[x]) <= a + (b + c * at) * at ? 1 : 0;
        }
    }
}

void ClearSmudges(std::uint8_t* mask, std::uint8_t const* deviation, std::uint8_t const* notLighter,
                  std::int32_t width, std::int32_t height, std::uint8_t faint, std::int32_t clear,
                  std::int32_t widest, std::int64_t least)
{
    if (width <= 0 || height <= 0)
        return;
    std::size_t const w = std::size_t(width);
    std::size_t const samples = w * std::size_t(height);
    // The paper, the faint samples of the mask and the others, which stand
    // off the paper plainly; then the faint ones within the others' blur
    // are taken as theirs.
    // Every sample is set below: the plane is not cleared first.
    std::unique_ptr<std::uint8_t[]> const parts(new std::uint8_t[samples]);
    std::uint8_t* __restrict const kinds = parts.get();
    for (std::size_t i = 0; i < samples; ++i) {
        auto const other = std::uint8_t((deviation[i] > faint) | (notLighter[i] == 0));
        kinds[i] = std::uint8_t((mask[i] != 0) * (kFaint + other));
    }
    TakeBlur(parts.get(), width, height, clear);

    // The faint parts, one at a time, by a fill from each faint sample not
    // yet taken: their extent, and whether they touch the paper. A part's
    // samples are kept only while its box is narrow enough to be cleared: a
    // faded print's are not.
    // The fill's samples with their place, no division for each.
    struct Place {
        std::size_t i;
        std::int32_t x;
        std::int32_t y;
    };
    std::vector<std::size_t> part;
    std::vector<Place> stack;
    for (std::size_t start = 0; start < samples; ++start) {
        // Long stretches hold none: passed over as memchr passes them.
        auto const* const next
            = static_cast<std::uint8_t const*>(std::memchr(parts.get() + start, kFaint, samples - start));
        if (next == nullptr)
            break;
        start = std::size_t(next - parts.get());
        part.clear();
        stack.assign(1, Place {start, std::int32_t(start % w), std::int32_t(start / w)});
        parts[start] = kTaken;
        std::int32_t left = width, right = -1, top = height, bottom = -1;
        bool onPaper = false;
        std::int64_t size = 0;
        bool narrow = true;
        while (!stack.empty()) {
            auto const [i, x, y] = stack.back();
            stack.pop_back();
            ++size;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            narrow = narrow && right - left < widest && bottom - top < widest;
            if (narrow)
                part.push_back(i);
            auto visit = [&](std::size_t j, std::int32_t jx, std::int32_t jy) {
                if (parts[j] == kPaper) {
                    onPaper = true;
                } else if (parts[j] == kFaint) {
                    parts[j] = kTaken;
                    stack.push_back(Place {j, jx, jy});
                }
            };
            if (x > 0)
                visit(i - 1, x - 1, y);
            if (x + 1 < width)
                visit(i + 1, x + 1, y);
            if (y > 0)
                visit(i - w, x, y - 1);
            if (y + 1 < height)
                visit(i + w, x, y + 1);
        }
        if (onPaper && narrow && size >= least)
            for (std::size_t i : part)
                mask[i] = 0;
    }
}

} // namespace cropscan
