#pragma once

#include "EdgePoints.h"
#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

namespace cropscan {

// Where a print's edge lies along a side, read line by line across it
// (rows for a side running down the scan, columns for one running across
// it), short of `gap` at either end: on each line, the edge point within
// `deepest` of the side that steps down to the paper farthest (the
// deviation `probe` samples inside less that as far outside), placed to a
// fraction of a sample where the deviation crosses halfway between those
// two. Each point's x is how far along the side it lies, its y how far out;
// in order along the side. Read so, a straight edge turned off the scan's
// axes shows no steps of whole samples as it drifts across them.
EdgePoints EdgeAlong(SidePlanes const& planes, RectangleSide const& side, double deepest, double probe, double gap);

// Moves each deckled side of a print out to its scallops' tips: the paper
// reaches them, and the print's rectangle is the rectangle about its
// paper. The fit sets a side on the line its edge points crowd about, which
// on a deckled edge lies between its tips and its valleys. Each side's edge
// is read by EdgeAlong within the shape's deepest of it, short of `gap` at
// either end (the corners' blur): the lamp's thin lines along a print's
// edge and a compressed file's ringing about it step down to the paper less
// than the paper's own edge does. A side that already lies on or past the
// tips (the lamp's lit line along it), or along the scan's border, stays, as
// does one within a sample of them: the tips are read through the blur of a
// cusp, no closer than that. Answers whether a side moved.
bool ReachDeckleTips(SidePlanes const& planes, DeckleShape const& shape, double probe, double gap,
                     CropPhotos::RotatedFRectangle& rect);

} // namespace cropscan
