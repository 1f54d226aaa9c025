#pragma once

#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

#include <cstdint>
#include <functional>

namespace cropscan {

// Whether two pieces a cut made of one print are two prints that meet. A
// picture can hold a long straight edge across it (a horizon, a wall, a
// dark band) as strong as a print's side; but where two prints meet, their
// sides run straight and unbroken along the whole cut, and each piece is a
// print's size. So the cut must show an edge point within two samples of
// the line at three in four places of every eighth of its length, and both
// pieces must be at least `shortest` samples across and at most `longest`
// times as long as they are wide.
bool PrintsMeet(SidePlanes const& planes, CropPhotos::RotatedFRectangle const& a,
                CropPhotos::RotatedFRectangle const& b, double shortest, double longest);

// Whether a piece a cut made is a pale, plain expanse: `share` or more of
// its samples (a grid a sample or two apart, off its sides by their blur)
// within `level` of the paper. A burnt-out sky or a field of snow,
// whose edge at a level horizon runs straight across the print, is such a
// piece, as is little else: a print of nothing but a pale expanse is rare,
// and a cut that leaves one is a horizon, not two prints that meet.
bool Pale(SidePlanes const& planes, CropPhotos::RotatedFRectangle const& piece, double level, double share);

// Whether two rectangles, each on its own print's sides, are two prints
// apart rather than pieces of one. A faded print falls apart into pieces
// where its picture nears the paper's tone, and a piece fitted to the sides
// it has may come to lie clear of the others; but two prints laid apart
// are each a print's size (as above), and paper lies between them: at three
// in four places along the middle of the gap where they face each other,
// one of the two samples about the middle deviates from the paper by less
// than `level`.
bool PrintsApart(SidePlanes const& planes, CropPhotos::RotatedFRectangle const& a,
                 CropPhotos::RotatedFRectangle const& b, double shortest, double longest, double level);

// The same where a sample of a width x height page is paper as
// `paperAt(x, y)` says: read sample by sample, the few along the gap, a
// sample further out on either side (a print fitted onto its neighbour's
// side past its own faint one).
bool PrintsApart(std::int32_t width, std::int32_t height, std::function<bool(long x, long y)> const& paperAt,
                 CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b, double shortest,
                 double longest);

// Whether a print may hold a cut at all, cheaply, before a cut is searched
// for: an edge across the print, parallel to its short sides, with edge
// points along half its width or more, that leaves `shortest` samples or
// more on either side.
bool MayHoldCut(SidePlanes const& planes, CropPhotos::RotatedFRectangle const& photo, double shortest);

} // namespace cropscan
