#pragma once

#include "crop/RotatedFRectangle.h"

#include <cstdint>
#include <vector>

namespace cropscan {

// A scan as the analysis starts from it: grey samples (0 black, 255 white),
// rows top down, and, when the image had one, its transparency.
struct Scan {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> alpha;
};

// What the caller chooses: the scan's resolution in dots per inch (it sets
// the analysis's smoothing and separations, and the sizes below scale with
// it) and the side of the tiles the planes are worked in.
struct Settings {
    double resolution = 300.0;
    std::int32_t tile = 512;
};

// The defaults the analysis runs with, at the resolution r, s = r / 300:
//
//   mask                 samples darker than 255 - 48 (after transparency
//                        is premultiplied: transparent is paper)
//   edge plane           the 3 x 3 gradient's magnitude, 10 or less set to 0,
//                        its maxima across the edge marked 255
//   photos               area at least (r / 2)^2 (a quarter of a square
//                        inch), sides at most 10 : 1
//   scan-border reach    the component continues when the mean of the
//                        filled mask along a side's extension is above 48;
//                        within 2 of the border counts as on it
//   refinement           turns -1 to 1 degree by 1 / max(4, ceil(8 s)), moves
//                        -8 s to 24 s by 1, mean edge at least 60, sides
//                        within 2 of the border stay, fitted rectangles
//                        covering 0.9
//   splitting            turns -0.5 to 0.5 degrees by 0.125, moves -40 s
//                        to 40 s by 1 across the photo, mean edge at least
//                        100
//   boundary adjustment  photos off the scan turned at most 3 degrees are
//                        made upright and clipped to it
struct Defaults {
    static constexpr std::uint8_t kMaskLevel = 48;
    static constexpr std::uint8_t kEdgeLevel = 10;
};

// One photo found, in the order the analysis leaves them: a photo cut in
// two is marked and followed by its pieces.
struct FoundPhoto {
    enum class Kind { kPhoto, kSplit, kPiece };
    Kind kind = Kind::kPhoto;
    CropPhotos::RotatedFRectangle rect {};
};

// Finds the photos on the scan: the mask and the edge plane as above, the
// component search, refinement, splitting and boundary adjustment. Throws
// imagefiles::Failure naming `name` when a step fails, std::bad_alloc when
// memory runs out.
std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name);

} // namespace cropscan
