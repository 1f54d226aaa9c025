#pragma once

#include <cstddef>
#include <cstdint>

namespace cropscan {

class PaperLevel;

// The planes the analysis works on, made from the scan's grey samples
// (width x height, rows top down), one pass each.

// Each sample the mean of its 3 x 3 neighbourhood (the border repeating),
// which takes most of the scanner's noise off the paper.
void Smooth(std::uint8_t const* grey, std::int32_t width, std::int32_t height, std::uint8_t* smooth);

// How far each sample lies from the paper beneath it, in levels (at most
// 255): prints stand out of the paper whether darker or lighter than it.
// With `farthest`, each sample of `deviation` keeps the larger of its own
// and this channel's: a plane measured in every channel takes the largest.
// `notLighter`, where given, is 0 where the channel is lighter than its
// paper by more than the paper's noise (twice its spread, a level at
// least), 1 elsewhere; with `farthest` it is cleared (set 0) there and left
// as it was elsewhere, so that it ends 1 where no channel is lighter.
void Deviation(std::uint8_t const* smooth, std::int32_t width, std::int32_t height, PaperLevel const& paper,
               std::uint8_t* deviation, bool farthest = false, std::uint8_t* notLighter = nullptr);

// The mask the search for prints walks: 0 where the deviation is `level`
// or less (paper), elsewhere the edge strength there, at least 1. Across a
// print's side the mask thus rises to the edge's crest and falls behind it,
// so the search's boundary points sit on the print's edge whatever the
// picture inside. Where a print runs off the scan the border is its edge:
// the mask is 255 on the border's samples that are not paper, and the
// boundary points sit on the border, not on whatever edge of the picture
// lies first inside it. `edges` is the edge plane.
void Mask(std::uint8_t const* deviation, std::uint8_t const* edges, std::int32_t width, std::int32_t height,
          std::uint8_t level, std::uint8_t* mask);

} // namespace cropscan
