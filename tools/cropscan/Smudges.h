#pragma once

#include "PaperLevel.h"

#include <cstdint>

namespace cropscan {

// A fingerprint on the glass darkens whatever lies under it by a few levels
// to a few tens, most in its middle, in an oval an inch across or less:
// over a print's side it stands off the paper beside the print as plainly as
// a faint part of the print does, and over a gap it joins two prints into
// one component of the mask. What of the mask (its non-zero samples) lies
// darker than the paper by `faint` levels or less in every channel
// (`notLighter` non-zero where no channel is lighter than the paper; the
// deviation is the largest over the channels), farther than `clear` samples
// from any other sample of the mask (one farther off the paper, or lighter:
// a print's own edge blurs into the paper within that), is a faint part; one that lies on
// the paper (touches samples off the mask), spans no more than `widest`
// samples either way and holds `least` samples or more is such a smudge,
// not a print's part: a print's faint part runs along its side, at least a
// print's side long. It leaves the mask. Smaller parts are left as they are
// (a speck, a sliver of a gap blurred short of the paper's tone).
// Over a gap between two prints narrower than twice `clear`, the prints'
// blurred edges meet and the smudge darkens the floor between them: no
// part of it is past the blur. Such a floor, a faint sample with a sample
// farther off the paper within 2 `clear` samples on both sides across or
// down, that reaches the lid's open paper (off the mask, joined to the
// plane's border) and spans less than `widest` samples either way, as a
// smudge does, is marked in `gap` (1; others are left as they are) for
// the gap steps to open where it parts prints; the mask keeps it. So is
// one of `least` samples or more that reaches the lid only through such
// a floor: a gap whose narrow end the blur closes, a smudge over it
// farther along, the paper between the two walled in. A
// picture's pale part between its darker ones reaches no paper but the
// picture's own. The planes are width x height samples, rows top down;
// parts are 4-connected, as the component search's are.
void ClearSmudges(std::uint8_t* mask, std::uint8_t const* deviation, std::uint8_t const* notLighter,
                  std::int32_t width, std::int32_t height, std::uint8_t faint, std::int32_t clear,
                  std::int32_t widest, std::int64_t least, std::uint8_t* gap = nullptr);

} // namespace cropscan
