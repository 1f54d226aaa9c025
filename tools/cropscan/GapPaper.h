#pragma once

#include <cstdint>
#include <functional>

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
    // A sample further off, up to `valley`, lying between samples `rise`
    // more off on both sides, across or down, within two samples, is the
    // floor of a gap whose edges (a lamp's line along a print's side, the
    // blur of the print's edge) darken or lighten it.
    int valley;
    int rise;
    // The smoothed deviation is no more than `spread` there: the print's
    // blurred edge, not its picture.
    int spread;
};

// Marks in `gap` (1, else 0) the samples of a gap's paper that the mask
// takes for print: the smoothed `deviation` above `levels.paper`, the
// deviation of the samples as read (`read`, the largest over the channels)
// as GapLevels says. Planes width x height, rows top down.
void MarkGapPaper(std::uint8_t const* read, std::uint8_t const* deviation, std::int32_t width, std::int32_t height,
                  GapLevels const& levels, std::uint8_t* gap);

// Opens the gaps `gap` marks (non-zero) in the mask (its non-zero samples
// print) where they part prints. With every gap open and what is thin
// then cleared from it (`clearThin` on a copy of the mask: a hair across a
// gap joins the prints on both sides no longer), each 4-connected part the
// mask would make with the gaps closed again keeps its gaps open only where
// the pieces of `significant` samples or more they leave of it are two or
// more, each `leastSide` samples across or more each way (a print's size).
// A picture's own line of the lid's tone, cutting the picture into strips,
// parts no prints, and the mask stays as it was there. Parts are
// 4-connected, as the component search's are.
void OpenGapsBetweenPrints(std::uint8_t* mask, std::uint8_t const* gap, std::int32_t width, std::int32_t height,
                           std::function<void(std::uint8_t*)> const& clearThin, double leastSide,
                           std::int64_t significant);

} // namespace cropscan
