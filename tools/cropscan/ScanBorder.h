#pragma once

#include "EdgePoints.h"
#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

#include <cstdint>

namespace cropscan {

// How a print that runs off the scan is told from one that ends short of
// its border, in samples and levels of the planes.
struct BorderReach {
    // A sample is print when it deviates from the paper by `level` or more.
    double level;
    // A neighbouring side goes on where an edge point lies within `across`
    // samples of its line.
    double across;
};

// How far the scan of width x height samples reaches beyond the side
// between the lines of its neighbours: the distance of its farthest point
// there (the scan's samples clipped by the neighbours' lines) beyond the
// side, negative when all of it lies inside. A side that passes through
// that point holds what of the print lies on the scan.
double ScanBeyond(RectangleSide const& side, std::int32_t width, std::int32_t height);

// Moves each side of a print that stops short of the scan's border out to
// the border, where the print runs on to it. A print laid against the
// scanner's edge, or pushed into its corner, shows no edge where it leaves
// the scan: the side found there is one of its picture's own edges, or the
// end of a part whose tone comes near the paper's (a white margin, a pale
// sky), or wherever the search left it. What the print leaves instead is
// this: both neighbouring sides go on as edges, as far as they stay on the
// scan, all the way to the border, and every line parallel to the side
// between it and the border holds print (a quarter of its samples or more
// off the paper by the level); a print that ends short of the border ends
// in a line of paper. The side then passes through the farthest point of
// the scan between the neighbouring sides: the rectangle is the smallest
// at its turn holding what of the print lies on the scan, and a side
// wholly off the scan passes through the print's last point on it; but
// where it took in the lid's dark band along the glass's edge (standing
// off the paper on along the border past the side's ends, a strip of paper
// between it and the print, which shows its own edge along the strip), it
// comes in to the strip's innermost line, no farther in than a quarter of
// the print's depth. Answers whether a side moved.
bool ReachScanBorder(SidePlanes const& planes, BorderReach const& reach, CropPhotos::RotatedFRectangle& rect);

} // namespace cropscan
