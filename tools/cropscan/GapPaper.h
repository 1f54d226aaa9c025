#pragma once

#include "PaperLevel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace cropscan {

// Prints laid a few samples apart, a shoebox emptied onto the glass, leave
// gaps of paper one or two samples wide at the working resolution, and the
// smoothing that takes the noise off the paper spreads the prints' edges
// over them: the mask closes the gap and the search takes the prints as
// one. A gap's paper still shows in the samples as read, unsmoothed.

// What a sample as read must show to be a gap's paper, in levels.
struct GapLevels {
    // The mask's level: a sample within it of the paper, in every channel,
    // is paper.
    int paper;
    // A line of samples further off, up to `valley` on the mean over three
    // along it, lying between lines `rise` more off on both sides, across
    // or down, within four samples, is the floor of a gap whose edges (a
    // lamp's line along a print's side, the blur of the print's edge, the
    // ringing of a compressed file about it) darken or lighten it. The
    // mean along the line takes the noise off a gap as narrow as one
    // sample.
    int valley;
    int rise;
    // The smoothed deviation is no more than `spread` there: the print's
    // blurred edge, not its picture; or it lies twice `rise` below the
    // smoothed deviation two samples off on both sides, across or down: the
    // smoothing has filled a narrow gap between two prints far off the
    // paper, and the valley shows in it still.
    int spread;
};

// Marks in `gap` (1, else 0) the samples of a gap's paper that the mask
// takes for print: the smoothed `deviation` above `levels.paper`, the
// deviation of the samples as read (`readAt(x, y)`, the largest over the
// channels) as GapLevels says. Only the samples the smoothed deviation
// puts in the blur of an edge or in a valley, and those three about them,
// are read: the samples as read are looked at there alone. Planes width x
// height, rows top down.
template <typename ReadAt>
void MarkGapPaperBy(ReadAt const& readAt, std::uint8_t const* deviation, std::int32_t width, std::int32_t height,
                    GapLevels const& levels, std::uint8_t* gap)
{
    std::size_t const w = std::size_t(width > 0 ? width : 0);
    std::size_t const h = std::size_t(height > 0 ? height : 0);
    constexpr std::int32_t kReach = 4;
    auto const least = std::uint8_t(std::clamp(levels.paper + 1, 0, 255));
    auto const span = std::uint8_t(std::clamp(levels.spread - levels.paper, 0, 255));
    int const rise = std::max(levels.rise, 1);
    // A line of three samples along the gap, `k` samples across it from
    // (x, y): the sum of their deviations.
    auto line = [&](std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t k) {
        std::int32_t const cx = x + k * dx, cy = y + k * dy;
        return readAt(cx - dy, cy - dx) + readAt(cx, cy) + readAt(cx + dy, cy + dx);
    };
    // Whether the line through (x, y) across (dx, dy) is a valley's floor.
    // The smoothed deviation rises on both sides of a floor too: where it
    // does not (the flat inside of a pale picture), the samples as read are
    // not looked at.
    auto floorAcross = [&](std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
        auto smoothed = [&](std::int32_t k) {
            return int(deviation[std::size_t(y + k * dy) * w + std::size_t(x + k * dx)]);
        };
        int const edge = smoothed(0) + rise;
        bool before = false, after = false;
        for (std::int32_t k = 1; k <= kReach; ++k) {
            before |= smoothed(-k) >= edge;
            after |= smoothed(k) >= edge;
        }
        if (!before || !after)
            return false;
        int const floor = line(x, y, dx, dy, 0);
        if (floor > 3 * levels.valley)
            return false;
        int const high = floor + 3 * rise;
        auto side = [&](std::int32_t sign) {
            for (std::int32_t k = 1; k <= kReach; ++k)
                if (line(x, y, dx, dy, sign * k) >= high)
                    return true;
            return false;
        };
        return side(-1) && side(1);
    };
    // Filled by the smoothing: off the paper, and twice the rise below its
    // neighbours two samples off on both sides, across or down, as a print's
    // edge on both sides leaves it (a picture's own shallow valleys are
    // passed over). A rise above 127 leaves no valley: no sample lies
    // twice that above another.
    bool const valleys = 2 * rise <= 255;
    auto const twoRise = std::uint8_t(valleys ? 2 * rise : 255);
    // Every sample of `gap` is written before it is read, so the plane is
    // not cleared first. Four samples in from the border, where a gap runs
    // between prints, each row of it first marks which samples lie in the
    // blur or a valley, worked out in bytes without branches so that a
    // whole row goes in vectors; those are then looked at and set 1 or 0.
    // The rest is 0: the rows about the border, and its columns, cleared
    // from past a row's last sample looked at through the next row's first
    // four before the row is marked, so that the marks are read eight at a
    // time past their end onto zeros.
    std::int32_t const end = std::max(width - kReach, kReach);
    if (width <= 2 * kReach || height <= 2 * kReach) {
        std::fill(gap, gap + w * h, std::uint8_t(0));
        return;
    }
    std::fill(gap, gap + std::size_t(kReach) * w + kReach, std::uint8_t(0));
    for (std::int32_t y = kReach; y + kReach < height; ++y) {
        std::uint8_t const* const row = deviation + std::size_t(y) * w;
        std::uint8_t const* const above = row - 2 * w;
        std::uint8_t const* const below = row + 2 * w;
        std::uint8_t* const marks = gap + std::size_t(y) * w;
        std::fill(marks + end, marks + w + kReach, std::uint8_t(0));
        for (std::int32_t x = kReach; x < end; ++x) {
            std::uint8_t const here = row[x];
            std::uint8_t const walls = std::max(std::min(row[x - 2], row[x + 2]), std::min(above[x], below[x]));
            bool const inBlur = std::uint8_t(here - least) < span;
            bool const inValley = valleys & (here >= least) & (walls >= twoRise)
                & (std::uint8_t(walls - twoRise) >= here);
            marks[std::size_t(x)] = std::uint8_t(inBlur | inValley);
        }
        // Eight samples at a time are passed over where none lies in the
        // blur or a valley: most of the page.
        for (std::int32_t x0 = kReach; x0 < end; x0 += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, marks + x0, sizeof eight);
            if (eight == 0)
                continue;
            for (std::int32_t x = x0; x < std::min(x0 + 8, end); ++x) {
                if (marks[std::size_t(x)] == 0)
                    continue;
                // A floor's own sample lies within twice the valley's level
                // however the noise falls about it: most samples in
                // pictures are passed over on it.
                int const here = readAt(x, y);
                bool const open = here <= levels.paper
                    || (here <= 2 * levels.valley && (floorAcross(x, y, 1, 0) || floorAcross(x, y, 0, 1)));
                marks[std::size_t(x)] = open ? 1 : 0;
            }
        }
    }
    std::fill(gap + (h - kReach) * w + kReach, gap + w * h, std::uint8_t(0));
}

// The same with the deviation as read in a plane, `read`.
void MarkGapPaper(std::uint8_t const* read, std::uint8_t const* deviation, std::int32_t width, std::int32_t height,
                  GapLevels const& levels, std::uint8_t* gap);

// The deviation from the paper of the samples as read, the largest over
// the channels (each width x height samples, rows top down, with its
// paper), one sample at a time: as the deviation plane of the smoothed
// channels is worked out.
class ReadDeviation {
public:
    ReadDeviation(std::vector<std::uint8_t const*> const& channels, std::vector<PaperLevel> const& papers,
                  std::int32_t width, std::int32_t height);

    int operator()(std::int32_t x, std::int32_t y) const
    {
        int most = 0;
        for (std::size_t c = 0; c < channels_.size(); ++c) {
            float const d = std::fabs(Off(c, x, y)) + 0.5f;
            most = std::max(most, int(std::uint8_t(d < 255.0f ? d : 255.0f)));
        }
        return most;
    }

    // Whether the sample at (x, y) as read is the paper's, within `reach`
    // levels in every channel. A compressed file keeps each sample's
    // brightness but shares its colour among a block of samples, and rounds
    // it coarsely: across a gap a few samples wide, the colour of the prints
    // on both sides bleeds over the paper by ten levels or more in a channel
    // while the brightness stays the paper's. So a sample whose brightness
    // (the channels weighed as such a file weighs them) lies within half the
    // reach of the paper's is paper too where its channels stray by up to
    // twice the reach. A pale sky of a colour the lid lacks stands off the
    // lid in brightness by more than that; a grey page's sample is its
    // brightness.
    bool Paper(std::int32_t x, std::int32_t y, double reach) const;

    // The brightness of the sample at (x, y) as read less the paper's, the
    // channels weighed as a compressed file weighs them (lighter positive).
    double Brightness(std::int32_t x, std::int32_t y) const;

private:
    // Channel c's weight in the brightness.
    double Weight(std::size_t c) const;

    // Channel c's sample at (x, y) less the paper's level there.
    float Off(std::size_t c, std::int32_t x, std::int32_t y) const
    {
        float const fx = float(x);
        float const* const row = rows_.data() + 3 * (c * std::size_t(height_) + std::size_t(y));
        return float(channels_[c][std::size_t(y) * std::size_t(width_) + std::size_t(x)])
            - (row[0] + (row[1] + row[2] * fx) * fx);
    }

    std::vector<std::uint8_t const*> channels_;
    std::int32_t width_;
    std::int32_t height_;
    // Each channel's paper, row by row: its level, slope and curve along it.
    std::vector<float> rows_;
};

// How a gap broken by a hair lying over it at a slant is taken to run on
// under it (OpenGapsBetweenPrints).
struct GapBreaks {
    std::int32_t widest;
    std::int32_t shortest;
    std::int32_t longest;
};

// A row of the mask (`n` samples) with the gap's cleared, into `open`; how
// many the gap marks.
std::uint32_t OpenGaps(std::uint8_t const* mask, std::uint8_t const* gap, std::uint32_t n, std::uint8_t* open);

// Opens the gaps `gap` marks (non-zero) in the mask (its non-zero samples
// print) where they part prints. With every gap open and what is thin
// then cleared from it (`clearThin` on a copy of the mask: a hair across a
// gap joins the prints on both sides no longer), a gap's sample opens where
// the nearest pieces on both sides of it, across or down, are two prints:
// pieces of `significant` samples or more, each `leastSide` samples across
// or more each way (a print's size). Whatever else the prints touch
// elsewhere (a pale print's fragments, a strip of picture) has no say
// there. A picture's own line of the lid's tone, cutting a strip narrower
// than a print off the picture, parts no prints, and the mask stays as it
// was there. Parts are 4-connected, as the component search's are.
// A gap `breaks.widest` samples wide or narrower, between print on both
// sides, that a hair slanting across it breaks for `breaks.shortest` to
// `breaks.longest` samples, running on straight for `breaks.longest`
// samples or more on one side, runs on under the hair: the break is marked
// in `gap` too, and opens as the gap does. A shorter break is a hair
// across the gap, which `clearThin` takes away.
void OpenGapsBetweenPrints(std::uint8_t* mask, std::uint8_t* gap, std::int32_t width, std::int32_t height,
                           std::function<void(std::uint8_t*)> const& clearThin, double leastSide,
                           std::int64_t significant, GapBreaks const& breaks);

} // namespace cropscan
