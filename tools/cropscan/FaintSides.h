#pragma once

#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

namespace cropscan {

// How a faint part of a print is told from the paper beside it, in samples
// and levels of the planes.
struct FaintReach {
    // A line across the print is print when most of its samples deviate
    // from the paper by `level` or more.
    double level;
    // The bands along the neighbouring sides: `gap` samples off each side
    // (the side's own blur), `band` samples wide, inside and beyond it.
    double gap;
    double band;
    // The least depth of print lines the faint part must end in.
    double shortest;
};

// Moves each side of a print outward over the part of the print whose tone
// comes so near the paper's that the mask left it out. A print's picture
// can fade into the paper's tone, but the print is still a rectangle, and
// what it leaves is this: the side it was found to end at has no edge along
// it (a side with edge points along two thirds of it is the print's own and
// stays); beyond it, lines parallel to it deviate from the paper by a few
// levels along their whole length (far below the mask's level per sample,
// but plain over hundreds), with faint lines between where the picture's
// tone crosses the paper's; the neighbouring sides continue along their own
// lines, print just inside them and paper beyond (a speck there is passed
// over); and the print ends in at least `shortest` lines of print, then,
// past a line of blur, paper. The side moves to where the deviation falls
// to half the print's, only when all of this holds on the scan and no
// further out than the print already reaches across. Print again past
// paper (another print, or paper tone across the picture), something
// beside the sides (the lid, a neighbour) before the print has ended in
// paper, or too little print leave the side where it was. Answers whether
// a side moved.
bool ExtendFaintSides(SidePlanes const& planes, FaintReach const& reach, CropPhotos::RotatedFRectangle& rect);

} // namespace cropscan
