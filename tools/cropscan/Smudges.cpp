#include "Smudges.h"

#include "MaskRuns.h"
#include "RunParts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace cropscan {

namespace {

// What a sample of the faint parts' plane is. While the floors are
// followed, a faint sample looked at is kLooked, or kFloor where it lies on
// a floor.
enum : std::uint8_t { kPaper = 0, kFaint = 1, kOther = 2, kTaken = 3, kLooked = 4, kFloor = 5 };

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
// away when `sign` is -1 (as a Count: the sum wraps).
template <typename Count>
void AddRow(std::uint8_t const* __restrict in, std::size_t width, Count sign, Count* __restrict counts)
{
    for (std::size_t x = 0; x < width; ++x)
        counts[x] = Count(counts[x] + sign * in[x]);
}

// The faint samples of a row of the faint parts' plane (`width` samples)
// with a mark near (a count not 0) become kOther.
template <typename Count>
void TakeNear(Count const* __restrict counts, std::size_t width, std::uint8_t* __restrict out)
{
    for (std::size_t x = 0; x < width; ++x)
        out[x] = std::uint8_t(out[x] + ((out[x] == kFaint) & (counts[x] != 0)));
}

// Each of the 4 neighbours of sample `i` at (`x`, `y`) within a plane
// width x height samples, rows top down, given to `visit` with its place.
template <typename Visit>
void EachNeighbour(std::size_t i, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   Visit const& visit)
{
    std::size_t const w = std::size_t(width);
    if (x > 0)
        visit(i - 1, x - 1, y);
    if (x + 1 < width)
        visit(i + 1, x + 1, y);
    if (y > 0)
        visit(i - w, x, y - 1);
    if (y + 1 < height)
        visit(i + w, x, y + 1);
}

// The open paper: the runs of the samples off the mask (width x height
// samples, rows top down), in parts 4-connected, and which parts are the
// lid's, joined to the plane's border (or opened to it since).
class OpenPaper {
public:
    OpenPaper(std::uint8_t const* mask, std::int32_t width, std::int32_t height) : mParts(0)
    {
        RunRows const on = FromPlane(mask, width, height);
        mPaper.start.reserve(std::size_t(height) + 1);
        mPaper.start.push_back(0);
        for (std::int32_t y = 0; y < height; ++y) {
            std::int32_t from = 0;
            for (std::size_t i = on.Begin(y); i < on.End(y); ++i) {
                if (on.runs[i].first > from)
                    mPaper.runs.push_back(Run {from, on.runs[i].first - 1});
                from = on.runs[i].last + 1;
            }
            if (from < width)
                mPaper.runs.push_back(Run {from, width - 1});
            mPaper.EndRow();
        }
        mParts = RunParts(mPaper.runs.size());
        EachTouchingAbove(mPaper, mPaper, height, [&](std::size_t i, std::size_t j) { mParts.Unite(i, j); });
        mLid.assign(mPaper.runs.size(), false);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::size_t i = mPaper.Begin(y); i < mPaper.End(y); ++i)
                if (y == 0 || y + 1 == height || mPaper.runs[i].first == 0 || mPaper.runs[i].last + 1 == width)
                    mLid[mParts.Find(i)] = true;
    }

    // Each run of the lid's paper with its row, row by row, to `take`.
    template <typename Take> void EachLidRun(Take const& take)
    {
        for (std::int32_t y = 0; y + 1 < std::int32_t(mPaper.start.size()); ++y)
            for (std::size_t i = mPaper.Begin(y); i < mPaper.End(y); ++i)
                if (mLid[mParts.Find(i)])
                    take(y, mPaper.runs[i]);
    }

    // The part that holds the open sample at (`x`, `y`) joins the lid's
    // paper, a sample of the mask beside it opened: each of its runs with
    // its row to `take`, unless it was the lid's already.
    template <typename Take> void Open(std::int32_t x, std::int32_t y, Take const& take)
    {
        Run const* const row = mPaper.runs.data() + mPaper.Begin(y);
        Run const* const end = mPaper.runs.data() + mPaper.End(y);
        Run const* const at = std::upper_bound(row, end, x, [](std::int32_t v, Run const& run) { return v < run.first; });
        std::size_t const part = mParts.Find(std::size_t(at - 1 - mPaper.runs.data()));
        if (mLid[part])
            return;
        mLid[part] = true;
        // The runs of each part, listed once the first part is opened: few
        // are, as a gap's paper walled in by a smudge over its end.
        if (mByPart.empty()) {
            mByPart.reserve(mPaper.runs.size());
            for (std::int32_t y2 = 0; y2 + 1 < std::int32_t(mPaper.start.size()); ++y2)
                for (std::size_t i = mPaper.Begin(y2); i < mPaper.End(y2); ++i)
                    mByPart.push_back(PartRun {mParts.Find(i), y2, i});
            std::stable_sort(mByPart.begin(), mByPart.end(),
                             [](PartRun const& a, PartRun const& b) { return a.part < b.part; });
        }
        auto k = std::lower_bound(mByPart.begin(), mByPart.end(), part,
                                  [](PartRun const& a, std::size_t p) { return a.part < p; });
        for (; k != mByPart.end() && k->part == part; ++k)
            take(k->y, mPaper.runs[k->run]);
    }

private:
    struct PartRun {
        std::size_t part;
        std::int32_t y;
        std::size_t run;
    };
    RunRows mPaper;
    RunParts mParts;
    std::vector<bool> mLid;
    std::vector<PartRun> mByPart;
};

// Marks in `gap` (1) the floors of gaps that reach the lid's open paper:
// faint samples of `parts` with a kOther sample within `reach` samples on
// both sides of them, across or down, lie between two edges, on the floor
// of a gap whose blurred edges meet over it or that something on the glass
// darkens. They are followed from the lid's paper beside them, so that
// only the samples along the prints' outlines are looked at. A floor that
// spans `widest` samples or more either way is no smudge's: a pale strip
// along a print's whole side is left as it is. A floor marked opens its
// gap, and the paper it walls in is the lid's too: but a floor reached
// only through it is a smudge's where it holds `least` samples or more,
// where a narrow gap's sliver, closed by the blur where prints laid tight
// meet, is no smudge's. The faint samples looked at are marked in `parts`
// as they are, and are faint again when it returns.
void MarkFloors(std::uint8_t* parts, std::uint8_t const* mask, std::int32_t width,
                std::int32_t height, std::int32_t reach, std::int32_t widest, std::int64_t least, std::uint8_t* gap)
{
    std::size_t const w = std::size_t(width);
    // Whether a kOther sample lies within the reach from `i`, `at` the
    // sample's place along the line, `last` the line's last place.
    auto other = [&](std::size_t i, std::int32_t at, std::int32_t last, std::ptrdiff_t step) {
        for (std::int32_t k = 1; k <= reach && at + k <= last; ++k)
            if (parts[std::size_t(std::ptrdiff_t(i) + step * k)] == kOther)
                return true;
        return false;
    };
    std::ptrdiff_t const down = std::ptrdiff_t(w);
    auto onFloor = [&](std::size_t i, std::int32_t x, std::int32_t y) {
        return (other(i, -x, 0, -1) && other(i, x, width - 1, 1))
            || (other(i, -y, 0, -down) && other(i, y, height - 1, down));
    };
    // The faint samples looked at: few, along the prints' outlines, where a
    // plane of their own would be cleared whole for each scan.
    std::vector<std::size_t> looked;
    std::vector<std::size_t> stack;
    std::vector<std::size_t> floor;
    // The floors' samples marked; whether the paper followed from reaches
    // the lid only through them.
    std::vector<std::size_t> marked;
    bool through = false;
    auto follow = [&](std::size_t start) {
        if (parts[start] != kFaint)
            return;
        stack.assign(1, start);
        looked.push_back(start);
        parts[start] = onFloor(start, std::int32_t(start % w), std::int32_t(start / w)) ? kFloor : kLooked;
        if (parts[start] == kLooked)
            return;
        floor.clear();
        std::int32_t left = width, right = -1, top = height, bottom = -1;
        while (!stack.empty()) {
            std::size_t const i = stack.back();
            stack.pop_back();
            floor.push_back(i);
            auto const x = std::int32_t(i % w);
            auto const y = std::int32_t(i / w);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            auto visit = [&](std::size_t j, std::int32_t jx, std::int32_t jy) {
                if (parts[j] != kFaint)
                    return;
                looked.push_back(j);
                parts[j] = onFloor(j, jx, jy) ? kFloor : kLooked;
                if (parts[j] == kFloor)
                    stack.push_back(j);
            };
            EachNeighbour(i, x, y, width, height, visit);
        }
        if (right - left < widest && bottom - top < widest && (!through || std::int64_t(floor.size()) >= least))
            for (std::size_t i : floor) {
                gap[i] = 1;
                marked.push_back(i);
            }
    };
    // The faint samples beside a run of the lid's paper in row `y`: at its
    // ends, and above and below it, passed over as memchr passes stretches
    // without one.
    auto followFrom = [&](std::int32_t y, Run const run) {
        std::size_t const row = std::size_t(y) * w;
        if (run.first > 0)
            follow(row + std::size_t(run.first) - 1);
        if (run.last + 1 < width)
            follow(row + std::size_t(run.last) + 1);
        for (std::int32_t beside : {y - 1, y + 1}) {
            if (beside < 0 || beside >= height)
                continue;
            std::uint8_t const* const from = parts + std::size_t(beside) * w;
            for (std::int32_t x = run.first; x <= run.last;) {
                auto const* const next = static_cast<std::uint8_t const*>(
                    std::memchr(from + x, kFaint, std::size_t(run.last - x + 1)));
                if (next == nullptr)
                    break;
                x = std::int32_t(next - from);
                follow(std::size_t(beside) * w + std::size_t(x));
                ++x;
            }
        }
    };
    OpenPaper paper(mask, width, height);
    paper.EachLidRun(followFrom);
    // Where the blur closes a narrow gap at one end and a smudge lies over
    // it farther along, the gap's paper between the two reaches the lid
    // only through the floor marked at the end, and the smudge's floor
    // beside that paper is followed from it in turn. A floor marked joins
    // the lid's paper, and with it the paper it walls in: what lies beside
    // them is followed, while that marks more. What lay beside the lid's
    // paper before was followed already.
    through = true;
    for (std::size_t k = 0; k < marked.size(); ++k) {
        std::size_t const i = marked[k];
        EachNeighbour(i, std::int32_t(i % w), std::int32_t(i / w), width, height,
                      [&](std::size_t j, std::int32_t x, std::int32_t y) {
                          if (parts[j] == kPaper)
                              paper.Open(x, y, followFrom);
                          else
                              follow(j);
                      });
    }
    for (std::size_t i : looked)
        parts[i] = kFaint;
}

// TakeBlur with each column's count a `Count`, which must hold as many as
// the window's rows.
template <typename Count>
void TakeBlurCounting(std::uint8_t* parts, std::int32_t width, std::int32_t height, std::int32_t radius)
{
    std::size_t const w = std::size_t(width);
    std::size_t const r = std::size_t(std::max(radius, 0));
    std::size_t const kept = std::min(2 * r + 2, std::size_t(std::max(height, 0)));
    std::vector<std::uint8_t> across(kept * w);
    std::vector<std::uint8_t> marks(w);
    auto line = [&](std::int32_t k) { return across.data() + (std::size_t(k) % kept) * w; };
    // Each column's count of marked rows within the radius.
    std::vector<Count> counts(w, 0);
    auto enter = [&](std::int32_t k) {
        SpreadAlong(parts + std::size_t(k) * w, width, r, marks.data(), line(k));
        AddRow(line(k), w, Count(1), counts.data());
    };
    for (std::int32_t k = 0; k < height && k <= radius; ++k)
        enter(k);
    for (std::int32_t y = 0; y < height; ++y) {
        TakeNear(counts.data(), w, parts + std::size_t(y) * w);
        if (y + radius + 1 < height)
            enter(y + radius + 1);
        if (y - radius >= 0)
            AddRow(line(y - radius), w, Count(-1), counts.data());
    }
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
    // The window holds 2 radius + 1 rows: most often few enough for a byte
    // a count, sixteen columns to a vector.
    if (radius >= 0 && radius <= 127)
        TakeBlurCounting<std::uint8_t>(parts, width, height, radius);
    else
        TakeBlurCounting<std::uint32_t>(parts, width, height, radius);
}

} // namespace

void ClearSmudges(std::uint8_t* mask, std::uint8_t const* deviation, std::uint8_t const* notLighter,
                  std::int32_t width, std::int32_t height, std::uint8_t faint, std::int32_t clear,
                  std::int32_t widest, std::int64_t least, std::uint8_t* gap)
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
    if (gap != nullptr)
        MarkFloors(kinds, mask, width, height, 2 * clear, widest, least, gap);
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
            EachNeighbour(i, x, y, width, height, visit);
        }
        if (onPaper && narrow && size >= least)
            for (std::size_t i : part)
                mask[i] = 0;
    }
}

} // namespace cropscan
