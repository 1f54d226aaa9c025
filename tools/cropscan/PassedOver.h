#pragma once

#include "crop/RotatedFRectangle.h"

#include <cstdint>
#include <list>
#include <vector>

namespace cropscan {

// The prints the component search passed over. The search reads a
// component's turn from the local directions along its boundary, and a
// print turned about a degree steps one sample every tens of rows along
// its long sides, which read there as turned by degrees more: turned that
// far, the points of a side spread wider than the search's least distance
// between two sides, and it takes one side for two, gives the print a
// rectangle a few samples wide, and drops it as no print's shape, with
// the component. What it leaves is a component of the mask (samples
// deviating from the paper by more than `level`) that none of its
// rectangles (`searched`) holds: such a component whose box is a whole
// print's size (`leastAcross` samples or more each way, at most
// `mostAspect` times as long as wide), the middle of the box on none of
// them, gives its upright box, for the fit to the print's own sides to
// turn and place. Smaller parts are left alone: pieces of a faded print,
// which its faint sides reach. `work` is a plane of width x height samples
// the step may write.
std::vector<CropPhotos::RotatedFRectangle> PassedOver(std::uint8_t const* deviation, std::int32_t width,
                                                      std::int32_t height, std::uint8_t level,
                                                      std::list<CropPhotos::RotatedFRectangle> const& searched,
                                                      double leastAcross, double mostAspect, std::uint8_t* work);

} // namespace cropscan
