#include "ThinLines.h"

#include "MaskRuns.h"
#include "RunParts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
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

// A run of the mask that is no large part's, and its number among the
// thin runs and the opened ones (thin runs first).
struct LooseRun {
    Run run;
    std::size_t node;
};

// The loose runs of each row, left to right: row y's from start[y] to
// start[y + 1].
struct LooseRows {
    std::vector<LooseRun> runs;
    std::vector<std::size_t> start;
};

// Each pair of loose runs with `apart` samples of paper or fewer between
// them across, down or aslant, the second `down` rows (0 to `apart` + 1)
// below the first, to `pair`: within one row, `apart` samples or fewer
// between them; below, `apart` columns or fewer between theirs, and a row
// below, no common column (runs that share one touch, and are one part
// already). With one sample apart: within one row, a sample or none between
// them; a row below, beside each other without a common column; two rows
// below, with at most a sample's step between their columns across the row
// between.
template <typename Pair>
void EachNear(LooseRows const& rows, std::int32_t apart, Pair const& pair)
{
    std::int32_t const reach = apart + 1;
    std::size_t const height = rows.start.size() - 1;
    for (std::size_t y = 0; y < height; ++y) {
        std::size_t const begin = rows.start[y], end = rows.start[y + 1];
        for (std::size_t i = begin; i + 1 < end; ++i)
            if (rows.runs[i + 1].run.first - rows.runs[i].run.last <= reach)
                pair(std::int32_t(y), rows.runs[i], 0, rows.runs[i + 1]);
        for (std::int32_t down = 1; down <= reach && y + std::size_t(down) < height; ++down) {
            std::size_t j = rows.start[y + std::size_t(down)];
            std::size_t const last = rows.start[y + std::size_t(down) + 1];
            for (std::size_t i = begin; i < end; ++i) {
                LooseRun const& a = rows.runs[i];
                while (j < last && rows.runs[j].run.last + reach < a.run.first)
                    ++j;
                for (std::size_t k = j; k < last && rows.runs[k].run.first <= a.run.last + reach; ++k) {
                    LooseRun const& b = rows.runs[k];
                    bool const overlap = b.run.first <= a.run.last && a.run.first <= b.run.last;
                    if (down > 1 || !overlap)
                        pair(std::int32_t(y), a, down, b);
                }
            }
        }
    }
}

} // namespace

void ClearThinLines(std::uint8_t* mask, std::uint8_t* edges, std::uint8_t* deviation, std::int32_t width,
                    std::int32_t height, std::int32_t radius, std::int64_t large, double faint,
                    std::uint8_t* faintDeviation, std::uint8_t const* notLighter, bool coarseSamples)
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
    // The regions of the mask less its large parts: thin parts and the
    // small parts the opening kept (thin runs first, then the opened runs).
    RunParts regions(thin.runs.size() + opened.runs.size());
    for (std::size_t i = 0; i < thin.runs.size(); ++i)
        regions.Unite(i, thinParts.Find(i));
    for (std::size_t i = 0; i < opened.runs.size(); ++i)
        if (largePart(i) == none)
            regions.Unite(thin.runs.size() + i, thin.runs.size() + kept.Find(i));
    // Each contact of a thin run with a large part: the run, the part.
    std::vector<std::pair<std::size_t, std::size_t>> contacts;
    auto touch = [&](std::size_t thinRun, std::size_t openedRun) {
        std::size_t const part = largePart(openedRun);
        if (part == none) {
            regions.Unite(thinRun, thin.runs.size() + openedRun);
            return;
        }
        contacts.emplace_back(thinRun, part);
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
    // A print's white margin, lighter than the paper, meets its picture,
    // darker, across a line at the paper's tone that the mask leaves open;
    // where the margin is deckled, the opening keeps its teeth but nothing
    // between them, and they part the strip along the side into pieces
    // that touch no large part: each is joined to the print only through
    // the small parts the opening kept. Such a piece, of the one large part
    // its region (the thin parts and small ones touching) meets, is the
    // print's (below, where no hair's darkness shows).
    std::size_t const many = none + 1;
    std::vector<std::size_t> through(faintDeviation != nullptr ? thin.runs.size() : 0, none);
    if (!through.empty()) {
        std::vector<std::size_t> joins(thin.runs.size() + opened.runs.size(), none);
        for (auto const& [thinRun, part] : contacts) {
            std::size_t& j = joins[regions.Find(thinRun)];
            j = j == none || j == part ? part : many;
        }
        for (std::size_t i = 0; i < thin.runs.size(); ++i)
            if (thinParts.Find(i) == i && first[i] == none && joins[regions.Find(i)] < none)
                through[i] = joins[regions.Find(i)];
    }
    // A textured picture crosses the paper's level along seams a sample
    // wide, which part its web into pieces side by side: the regions join
    // across them. Where its tone comes nearer the paper's (a paler stretch
    // of pebbles), fewer of its samples pass the mask's level, and the web
    // thins out into pieces up to two samples apart, each stretch of them
    // less than a picture on its own: the regions join across such gaps
    // too, where hair and specks on the paper lie farther apart. Only the
    // seams a sample wide are closed (below). Where the thin parts and the
    // small ones together hold too little for a picture, no region is one.
    std::int32_t const seam = 1;
    std::int32_t const thinnedOut = 2;
    std::int64_t loosely = 0;
    for (std::size_t i = 0; i < thin.runs.size(); ++i)
        loosely += thin.runs[i].last - thin.runs[i].first + 1;
    for (std::size_t i = 0; i < opened.runs.size(); ++i)
        if (largePart(i) == none)
            loosely += opened.runs[i].last - opened.runs[i].first + 1;
    bool const mayHoldPicture = loosely >= 4 * large;
    LooseRows loose;
    loose.start.reserve(std::size_t(height) + 1);
    loose.start.push_back(0);
    for (std::int32_t y = 0; y < height && mayHoldPicture; ++y) {
        // The row's thin runs and small opened ones, merged left to right.
        std::size_t i = thin.Begin(y), j = opened.Begin(y);
        while (i < thin.End(y) || j < opened.End(y)) {
            if (j < opened.End(y) && largePart(j) != none) {
                ++j;
                continue;
            }
            if (j == opened.End(y) || (i < thin.End(y) && thin.runs[i].first < opened.runs[j].first)) {
                loose.runs.push_back(LooseRun {thin.runs[i], i});
                ++i;
            } else {
                loose.runs.push_back(LooseRun {opened.runs[j], thin.runs.size() + j});
                ++j;
            }
        }
        loose.start.push_back(loose.runs.size());
    }
    if (mayHoldPicture)
        EachNear(loose, thinnedOut, [&](std::int32_t, LooseRun const& a, std::int32_t, LooseRun const& b) {
            regions.Unite(a.node, b.node);
        });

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
    // (Within the reach of a kept run that `accept` takes, by its number.)
    auto nearRun = [&](std::int32_t x, std::int32_t y, auto const& accept) {
        for (std::int32_t v = std::max(0, y - reach); v <= std::min(height - 1, y + reach); ++v) {
            auto const begin = opened.runs.begin() + std::ptrdiff_t(opened.Begin(v));
            auto const end = opened.runs.begin() + std::ptrdiff_t(opened.End(v));
            for (auto run = std::lower_bound(begin, end, x - reach,
                                             [](Run const& r, std::int32_t at) { return r.last < at; });
                 run != end && run->first <= x + reach; ++run)
                if (accept(std::size_t(run - opened.runs.begin())))
                    return true;
        }
        return false;
    };
    auto nearKept = [&](std::int32_t x, std::int32_t y) { return nearRun(x, y, [](std::size_t) { return true; }); };
    // A piece of a margin parted from its print by the margin's teeth lies
    // along the print's large part, within a fringe's reach of it all along
    // and of no other large part's, and is lighter than the paper for the
    // most part, where a hair is darker. It stands off the paper as white
    // does, by `faint` or more on average; the pieces a pale picture at the
    // paper's tone falls into along its own side, lighter too, keep to the
    // mask's level, and would draw that side out to them. A line that runs
    // on beyond the reach (a pale print's own side, joined to a darker patch
    // of its picture) is no fringe of that patch, and one between two prints
    // may be either's.
    if (faintDeviation != nullptr && notLighter != nullptr) {
        std::vector<std::int64_t> lighter(thin.runs.size(), 0);
        std::vector<bool> along(thin.runs.size(), true);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::size_t i = thin.Begin(y); i < thin.End(y); ++i) {
                std::size_t const t = thinParts.Find(i);
                if (through[t] == none || !along[t] || double(parted[t]) < faint * double(samples[t]))
                    continue;
                auto const own = [&](std::size_t k) { return largePart(k) == through[t]; };
                auto const other = [&](std::size_t k) { return largePart(k) != none && largePart(k) != through[t]; };
                Run const run = thin.runs[i];
                for (std::int32_t const x : {run.first, run.last, (run.first + run.last) / 2})
                    along[t] = along[t] && nearRun(x, y, own) && !nearRun(x, y, other);
                std::uint8_t const* const row = notLighter + std::size_t(y) * std::size_t(width);
                lighter[t] += std::count(row + run.first, row + run.last + 1, std::uint8_t(0));
            }
        for (std::size_t t = 0; t < thin.runs.size(); ++t)
            if (through[t] != none && along[t] && 2 * lighter[t] >= samples[t]
                && double(parted[t]) >= faint * double(samples[t]))
                first[t] = through[t];
    }
    std::vector<bool> far(thin.runs.size(), false);
    // A hair's end may run into a print's pale fringe (a white margin near
    // the mask's level, which the noise parts into a mottle): the two are one
    // thin part, whose mottle, at the mask's level, hides the hair's
    // darkness on the whole. A run of it that reaches beyond a fringe's reach
    // and is dark as hair on its own is the hair, and goes.
    std::vector<bool> hair(thin.runs.size(), false);
    if (faintDeviation != nullptr)
        for (std::int32_t y = 0; y < height; ++y)
            for (std::size_t i = thin.Begin(y); i < thin.End(y); ++i) {
                std::size_t const t = thinParts.Find(i);
                if (first[t] == none || second[t] || far[t])
                    continue;
                Run const run = thin.runs[i];
                bool const dark = double(parted[t]) >= 3.0 * faint * double(samples[t]);
                if (!dark) {
                    std::uint8_t const* const row = faintDeviation + std::size_t(y) * std::size_t(width);
                    std::int64_t sum = 0;
                    for (std::int32_t x = run.first; x <= run.last; ++x)
                        sum += row[x];
                    if (double(sum) < 3.0 * faint * double(run.last - run.first + 1))
                        continue;
                }
                if (nearKept(run.first, y) && nearKept(run.last, y) && nearKept((run.first + run.last) / 2, y))
                    continue;
                (dark ? far[t] : hair[i]) = true;
            }

    // A print's picture of fine texture near the paper's tone (pebbles, sand,
    // foliage in a pale print) reaches the mask as a dense web of strands and
    // islands about the paper's level, none wide enough to be kept: it lies on
    // no large part, yet it is no hair, as hair and specks lie on the paper
    // apart from one another, and a smudge covers less than a square inch. A
    // region of the mask less its large parts that holds four times `large`
    // samples or more (`large` being a print's least area, a quarter of a
    // square inch), covers a quarter of its box or more and is thin for half of
    // it or more is such a picture: its thin parts that touch no large part
    // stay. A faded picture's web is sparser (a faded brick wall reaches the
    // mask along its lighter mortar alone), and a hair lying across it, part
    // of its region, stretches the box out over the paper: a region thin for
    // two thirds of it or more that covers a fifth or more of the stretch
    // between its ends in each row is a picture as well. On coarse samples
    // its lines a sample wide fall into pieces up to two samples apart,
    // which the seams' closing would leave apart, and a strip of them, kept,
    // would be searched as a print of its own or draw a print's side in to
    // it: such a web is closed across those gaps too. A pale
    // picture's web that the opening keeps pieces of (fur) is a picture by its
    // box alone. (A pattern of blocks the opening keeps, bricks or tiles, parted by
    // lines of the paper's tone, is found by its blocks.) Where such a region
    // meets the large parts as a hair's end does, by no more runs than 2
    // radius + 1, or all within a stretch of twice a fringe's reach (a hair
    // running on over a print's white frame, or down its side, meets it in
    // row after row), it lies on the paper on its own, and what joins it to
    // them is a strand across the paper (a hair from the picture onto a print
    // beside it): the thin parts that touch them become paper. A pale part of
    // a print lies against the rest along a side, and stays with it. The runs
    // are counted for each large part the region meets: a picture lying
    // against its own print's dark part along a side may yet be joined by a
    // hair to the print beside it, and that strand goes.
    std::size_t const regionCount = mayHoldPicture ? thin.runs.size() + opened.runs.size() : 0;
    std::vector<std::int64_t> regionSize(regionCount, 0);
    std::vector<std::int64_t> regionThin(regionCount, 0);
    std::vector<std::int32_t> regionLeft(regionCount, width), regionRight(regionCount, -1);
    std::vector<std::int32_t> regionTop(regionCount, height), regionBottom(regionCount, -1);
    // The stretch between each region's ends, row by row, summed
    // (`regionSpan`): the row a region's stretch was last taken in, and its
    // ends there.
    std::vector<std::int64_t> regionSpan(regionCount, 0);
    std::vector<std::int32_t> spanRow(regionCount, -1), spanLeft(regionCount, 0), spanRight(regionCount, 0);
    auto extend = [&](std::size_t node, std::int32_t y, Run const& run) {
        std::size_t const r = regions.Find(node);
        if (spanRow[r] != y) {
            if (spanRow[r] >= 0)
                regionSpan[r] += spanRight[r] - spanLeft[r] + 1;
            spanRow[r] = y;
            spanLeft[r] = run.first;
            spanRight[r] = run.last;
        }
        spanLeft[r] = std::min(spanLeft[r], run.first);
        spanRight[r] = std::max(spanRight[r], run.last);
        regionSize[r] += run.last - run.first + 1;
        regionLeft[r] = std::min(regionLeft[r], run.first);
        regionRight[r] = std::max(regionRight[r], run.last);
        regionTop[r] = std::min(regionTop[r], y);
        regionBottom[r] = std::max(regionBottom[r], y);
    };
    for (std::int32_t y = 0; y < height && mayHoldPicture; ++y) {
        for (std::size_t i = thin.Begin(y); i < thin.End(y); ++i) {
            extend(i, y, thin.runs[i]);
            regionThin[regions.Find(i)] += thin.runs[i].last - thin.runs[i].first + 1;
        }
        for (std::size_t i = opened.Begin(y); i < opened.End(y); ++i)
            if (largePart(i) == none)
                extend(thin.runs.size() + i, y, opened.runs[i]);
    }
    for (std::size_t r = 0; r < regionCount; ++r)
        if (spanRow[r] >= 0)
            regionSpan[r] += spanRight[r] - spanLeft[r] + 1;
    // (Each region's kind is worked out once, when first asked.)
    enum class Web : std::uint8_t { unknown, none, dense, sparse };
    std::vector<Web> regionWeb(regionCount, Web::unknown);
    auto web = [&](std::size_t thinRun) {
        if (!mayHoldPicture)
            return Web::none;
        std::size_t const r = regions.Find(thinRun);
        if (regionWeb[r] != Web::unknown)
            return regionWeb[r];
        std::int64_t const box = std::int64_t(regionRight[r] - regionLeft[r] + 1)
            * std::int64_t(regionBottom[r] - regionTop[r] + 1);
        if (regionSize[r] < 4 * large || 2 * regionThin[r] < regionSize[r])
            regionWeb[r] = Web::none;
        else if (4 * regionSize[r] >= box)
            regionWeb[r] = Web::dense;
        else
            regionWeb[r] = 3 * regionThin[r] >= 2 * regionSize[r] && 5 * regionSize[r] >= regionSpan[r] ? Web::sparse
                                                                                                      : Web::none;
        return regionWeb[r];
    };
    auto picture = [&](std::size_t thinRun) { return web(thinRun) != Web::none; };
    // The contacts by region and large part, in order, with the rows and
    // columns they span.
    struct Contacts {
        std::size_t region;
        std::size_t part;
        std::int64_t count;
        std::int32_t left, right, top, bottom;
    };
    std::vector<Contacts> regionContacts;
    if (mayHoldPicture) {
        std::vector<std::int32_t> rowOf(thin.runs.size());
        for (std::int32_t y = 0; y < height; ++y)
            std::fill(rowOf.begin() + std::ptrdiff_t(thin.Begin(y)), rowOf.begin() + std::ptrdiff_t(thin.End(y)), y);
        std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::size_t>> byRegion;
        byRegion.reserve(contacts.size());
        for (auto const& [thinRun, part] : contacts)
            byRegion.push_back({{regions.Find(thinRun), part}, thinRun});
        std::sort(byRegion.begin(), byRegion.end());
        for (auto const& [key, thinRun] : byRegion) {
            Run const run = thin.runs[thinRun];
            std::int32_t const y = rowOf[thinRun];
            if (regionContacts.empty() || regionContacts.back().region != key.first
                || regionContacts.back().part != key.second)
                regionContacts.push_back(Contacts {key.first, key.second, 0, run.first, run.last, y, y});
            Contacts& c = regionContacts.back();
            ++c.count;
            c.left = std::min(c.left, run.first);
            c.right = std::max(c.right, run.last);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    }
    std::int32_t const hairsEnd = 2 * reach;
    auto apart = [&](std::size_t thinRun, std::size_t part) {
        std::size_t const r = regions.Find(thinRun);
        auto const c = std::lower_bound(regionContacts.begin(), regionContacts.end(), std::pair {r, part},
                                        [](Contacts const& a, std::pair<std::size_t, std::size_t> const& key) {
                                            return std::pair {a.region, a.part} < key;
                                        });
        if (c == regionContacts.end() || c->region != r || c->part != part)
            return true;
        return c->count <= 2 * radius + 1 || (c->right - c->left < hairsEnd && c->bottom - c->top < hairsEnd);
    };
    // (A thin part lies in one region: whether it stays is worked out once,
    // from any of its runs.)
    std::vector<std::uint8_t> partStays(thin.runs.size(), 2);
    auto stays = [&](std::size_t thinRun, std::size_t t) {
        if (partStays[t] == 2)
            partStays[t] = first[t] == none
                ? picture(thinRun)
                : !second[t] && !far[t] && !(picture(thinRun) && apart(thinRun, first[t]));
        return partStays[t] == 1;
    };

    // A thin part of one large part alone stays, unless it reaches far off
    // it; the others are paper.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::size_t i = thin.Begin(y); i < thin.End(y); ++i) {
            std::size_t const t = thinParts.Find(i);
            if (stays(i, t) && !hair[i])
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

    // A picture's web is closed across its seams in the mask, so that the
    // search, which follows samples side by side, finds it whole; a sparse
    // web on coarse samples across the gaps its lines fall into as well (a
    // dense web's pieces two samples apart are a paler stretch of it, each
    // left a part of its own).
    auto standing = [&](LooseRun const& r) {
        return r.node >= thin.runs.size() || stays(r.node, thinParts.Find(r.node));
    };
    auto close = [&](std::int32_t y, std::int32_t from, std::int32_t to) {
        std::uint8_t* const row = mask + std::size_t(y) * std::size_t(width);
        for (std::int32_t x = std::max(0, from); x <= std::min(width - 1, to); ++x)
            if (row[x] == 0)
                row[x] = 1;
    };
    if (!mayHoldPicture)
        return;
    EachNear(loose, coarseSamples ? thinnedOut : seam, [&](std::int32_t y, LooseRun const& a, std::int32_t down,
                                                         LooseRun const& b) {
        // The columns between the two, or the first they share.
        std::int32_t const from = std::min(a.run.last, b.run.last) + 1;
        std::int32_t const to = std::max(a.run.first, b.run.first) - 1;
        bool const acrossSeam = std::max(down - 1, to - from + 1) <= seam;
        if (!(acrossSeam ? picture(a.node) : web(a.node) == Web::sparse) || !standing(a) || !standing(b))
            return;
        bool const shared = from > to + 1;
        std::int32_t const left = shared ? std::max(a.run.first, b.run.first) : from - 1;
        std::int32_t const right = shared ? left : to + 1;
        bool const rightward = a.run.last < b.run.first;
        if (down == 0)
            close(y, from, to);
        else if (down == 1)
            // a's row on to the column beside b's end.
            close(y, rightward ? from : from - 1, rightward ? to + 1 : to);
        else
            for (std::int32_t v = y + 1; v < y + down; ++v)
                close(v, left, right);
    });
}

} // namespace cropscan
