#pragma once

#include "EdgePoints.h"
#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

namespace cropscan {

// Moves each deckled side of a print out to its scallops' tips: the paper
// reaches them, and the print's rectangle is the rectangle about its
// paper. The fit sets a side on the line its edge points crowd about, which
// on a deckled edge lies between its tips and its valleys. Along each side,
// short of `gap` at either end (the corners' blur), the edge point that
// steps down to the paper farthest (the deviation `probe` samples inside
// less that as far outside) within the shape's deepest of the side is the
// paper's edge there: the lamp's thin lines along a print's edge and a
// compressed file's ringing about it step down less. A side that already
// lies on or past the tips (the lamp's lit line along it), or along the
// scan's border, stays, as does one within a sample of them: the tips are
// read through the blur of a cusp, no closer than that. Answers whether a
// side moved.
bool ReachDeckleTips(SidePlanes const& planes, DeckleShape const& shape, double probe, double gap,
                     CropPhotos::RotatedFRectangle& rect);

} // namespace cropscan
