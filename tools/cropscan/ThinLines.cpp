#include "ThinLines.h"

#include "MaskRuns.h"
#include "RunParts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace cropscan {

namespace {

// The samples of one row every window of 2 radius + 1 samples about them
// (clamped to the row) lies on: each run shrunk, but at the row's ends.
void ErodeRow(RunRows const& in, std::int32_t y, std::int32_t width, std::int32_t radius, std::vector<Run>& out)
{
    out.clear();
    for (std::size_t i = in.Begin(y); i < in.End(y); ++i) {
        Run const run = in.runs[i];
        std::int32_t const first = run.first == 0 ? 0 : run.first + radius;
        std::int32_t const last = run.last == width - 1 ? width - 1 : run.last - radius;
        if (first <= last)
            out.push_back(Run {first, last});
    }
}

// What both lists of runs hold; what either does.
void Intersect(std::vector<Run> const& a, std::vector<Run> const& b, std::vector<Run>& out)
{
    out.clear();
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        std::int32_t const first = std::max(a[i].first, b[j].first);
        std::int32_t const last = std::min(a[i].last, b[j].last);
        if (first <= last)
            out.push_back(Run {first, last});
        (a[i].last < b[j].last ? i : j) += 1;
    }
}

void Join(std::vector<Run> const& a, std::vector<Run> const& b, std::vector<Run>& out)
{
    out.clear();
    for (std::size_t i = 0, j = 0; i < a.size() || j < b.size();) {
        Run const next = j == b.size() || (i < a.size() && a[i].first <= b[j].first) ? a[i++] : b[j++];
        if (!out.empty() && next.first <= out.back().last + 1)
            out.back().last = std::max(out.back().last, next.last);
        else
            out.push_back(next);
    }
}

// The opening of the mask's runs by a square of 2 radius + 1 samples,
// clamped to the plane: the erosion along the rows and down the columns,
// then the dilation of what stayed down the columns and along the rows.
RunRows Open(RunRows const& mask, std::int32_t width, std::int32_t height, std::int32_t radius)
{
    std::vector<std::vector<Run>> alongRows(static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        ErodeRow(mask, y, width, radius, alongRows[std::size_t(y)]);
    std::vector<std::vector<Run>> eroded(static_cast<std::size_t>(height));
    std::vector<Run> scratch;
    for (std::int32_t y = 0; y < height; ++y) {
        std::vector<Run>& out = eroded[std::size_t(y)];
        out = alongRows[std::size_t(std::max(0, y - radius))];
        for (std::int32_t k = std::max(0, y - radius) + 1; k <= std::min(height - 1, y + radius) && !out.empty(); ++k) {
            Intersect(out, alongRows[std::size_t(k)], scratch);
            out.swap(scratch);
        }
    }
    RunRows opened;
    opened.start.reserve(std::size_t(height) + 1);
    opened.start.push_back(0);
    std::vector<Run> down;
    for (std::int32_t y = 0; y < height; ++y) {
        down.clear();
        for (std::int32_t k = std::max(0, y - radius); k <= std::min(height - 1, y + radius); ++k) {
            Join(down, eroded[std::size_t(k)], scratch);
            down.swap(scratch);
        }
        for (Run const run : down) {
            Run const grown {std::max(0, run.first - radius), std::min(width - 1, run.last + radius)};
            if (opened.runs.size() > opened.start.back() && grown.first <= opened.runs.back().last + 1)
                opened.runs.back().last = std::max(opened.runs.back().last, grown.last);
            else
                opened.runs.push_back(grown);
        }
        opened.EndRow();
    }
    return opened;
}

// The mask's runs less the opened ones (which lie within them).
RunRows Less(RunRows const& mask, RunRows const& opened, std::int32_t height)
{
    RunRows rest;
    rest.start.reserve(std::size_t(height) + 1);
    rest.start.push_back(0);
    for (std::int32_t y = 0; y < height; ++y) {
        std::size_t j = opened.Begin(y);
        for (std::size_t i = mask.Begin(y); i < mask.End(y); ++i) {
            std::int32_t from = mask.runs[i].first;
            for (; j < opened.End(y) && opened.runs[j].first <= mask.runs[i].last; ++j) {
                if (opened.runs[j].first > from)
                    rest.runs.push_back(Run {from, opened.runs[j].first - 1});
                from = opened.runs[j].last + 1;
            }
            if (from <= mask.runs[i].last)
                rest.runs.push_back(Run {from, mask.runs[i].last});
        }
        rest.EndRow();
    }
    return rest;
}

} // namespace

void ClearThinLines(std::uint8_t* mask, std::uint8_t* edges, std::uint8_t* deviation, std::int32_t width,
                    std::int32_t height, std::int32_t radius, std::int64_t large, double faint,
                    std::uint8_t* faintDeviation)
{
    if (radius <= 0 || width <= 0 || height <= 0)
        return;
    RunRows const all = FromPlane(mask, width, height);
    RunRows const opened = Open(all, width, height, radius);
    RunRows const thin = Less(all, opened, height);
    if (thin.runs.empty())
        return;

    // The parts the opening kept, and which are large.
    RunParts kept(opened.runs.size());
    EachTouchingAbove(opened, opened, height, [&](std::size_t i, std::size_t j) { kept.Unite(i, j); });
    std::vector<std::int64_t> size(opened.runs.size(), 0);
    for (std::size_t i = 0; i < opened.runs.size(); ++i)
        size[kept.Find(i)] += opened.runs[i].last - opened.runs[i].first + 1;
    auto largePart = [&](std::size_t i) {
        std::size_t const part = kept.Find(i);
        return size[part] >= large ? part : opened.runs.size();
    };

    // The thin parts, and the large parts each touches: beside it in its
    // row (the two lie in one run of the mask), above it or below it.
    RunParts thinParts(thin.runs.size());
    EachTouchingAbove(thin, thin, height, [&](std::size_t i, std::size_t j) { thinParts.Unite(i, j); });
    std::size_t const none = opened.runs.size();
    std::vector<std::size_t> first(thin.runs.size(), none);
    std::vector<bool> second(thin.runs.size(), false);
    auto touch = [&](std::size_t thinRun, std::size_t openedRun) {
        std::size_t const part = largePart(openedRun);
        if (part == none)
            return;
        std::size_t const t = thinParts.Find(thinRun);
        if (first[t] == none)
            first[t] = part;
        else if (first[t] != part)
            second[t] = true;
    };
    for (std::int32_t y = 0; y < height; ++y)
        for (std::size_t i = thin.Begin(y), j = opened.Begin(y); i < thin.End(y) && j < opened.End(y);) {
            Run const& t = thin.runs[i];
            Run const& o = opened.runs[j];
            if (t.last + 1 == o.first || o.last + 1 == t.first)
                touch(i, j);
            (t.last < o.last ? i : j) += 1;
        }
    EachTouchingAbove(thin, opened, height, touch);
    EachTouchingBelow(thin, opened, height, touch);

    // Each thin part's deviation, summed, and its size: a part the noise
    // parted out of a faint expanse stands off the paper by little more
    // than the mask's level on the whole.
    std::vector<std::int64_t> parted(faintDeviation != nullptr ? thin.runs.size() : 0, 0);
    std::vector<std::int64_t> samples(parted.size(), 0);
    if (faintDeviation != nullptr)
        for (std::int32_t y = 0; y < height; ++y)
            for (std::size_t i = thin.Begin(y); i < thin.End(y); ++i) {
                std::size_t const t = thinParts.Find(i);
                std::uint8_t const* const row = faintDeviation + std::size_t(y) * std::size_t(width);
                for (std::int32_t x = thin.runs[i].first; x <= thin.runs[i].last; ++x)
                    parted[t] += row[x];
                samples[t] += thin.runs[i].last - thin.runs[i].first + 1;
            }

    // A print's fringe (the tips of its corners, the teeth of a deckled
    // edge, the strands a pale picture leaves along its own edge) lies
    // within twice the square's side of what the opening kept. A thin part
    // of one large part that reaches farther off it, and stands off the
    // paper three times as far as a faint part's mottle does on average,
    // dark as hair is, is a hair or a scratch lying on the paper with its
    // end over the print: left, it would stretch the print's component and
    // its edge points would draw the print's side out to it. Each end and
    // the middle of each of its runs is looked at: whether a kept run lies
    // within the reach of it, in the rows about it.
    std::int32_t const reach = 2 * (2 * radius + 1);
    auto nearKept = [&](std::int32_t x, std::int32_t y) {
        for (std::int32_t v = std::max(0, y - reach); v <= std::min(height - 1, y + reach); ++v) {
            auto const begin = opened.runs.begin() + std::ptrdiff_t(opened.Begin(v));
            auto const end = opened.runs.begin() + std::ptrdiff_t(opened.End(v));
            auto const run =
                std::lower_bound(begin, end, x - reach, [](Run const& r, std::int32_t at) { return r.last < at; });
            if (run != end && run->first <= x + reach)
                return true;
        }
        return false;
    };
    std::vector<bool> far(thin.runs.size(), false);
    if (faintDeviation != nullptr)
        for (std::int32_t y = 0; y < height; ++y)
            for (std::size_t i = thin.Begin(y); i < thin.End(y); ++i) {
                std::size_t const t = thinParts.Find(i);
                if (first[t] == none || second[t] || far[t] || double(parted[t]) < 3.0 * faint * double(samples[t]))
                    continue;
                Run const run = thin.runs[i];
                far[t] = !nearKept(run.first, y) || !nearKept(run.last, y) || !nearKept((run.first + run.last) / 2, y);
            }

    // A thin part of one large part alone stays, unless it reaches far off
    // it; the others are paper.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::size_t i = thin.Begin(y); i < thin.End(y); ++i) {
            std::size_t const t = thinParts.Find(i);
            if (first[t] != none && !second[t] && !far[t])
                continue;
            std::size_t const at = std::size_t(y) * std::size_t(width) + std::size_t(thin.runs[i].first);
            std::size_t const length = std::size_t(thin.runs[i].last - thin.runs[i].first + 1);
            std::memset(mask + at, 0, length);
            if (edges != nullptr)
                std::memset(edges + at, 0, length);
            if (deviation != nullptr)
                std::memset(deviation + at, 0, length);
            if (faintDeviation != nullptr && double(parted[t]) >= faint * double(samples[t]))
                std::memset(faintDeviation + at, 0, length);
        }
}

} // namespace cropscan
