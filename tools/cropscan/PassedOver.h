#pragma once

#include "PaperSeams.h"
#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

#include <cstddef>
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
// of `deviation`, the deviation from the paper or the search's own mask,
// above `level`) that none of its
// rectangles (`searched`) holds: such a component whose box is a whole
// print's size (`leastAcross` samples or more each way, at most
// `mostAspect` times as long as wide), the middle of the box on none of
// them, gives its upright box, for the fit to the print's own sides to
// turn and place. Smaller parts are left alone: pieces of a faded print,
// which its faint sides reach. The rectangles hold the samples within
// `clearance` of them too: rectangles fitted to a print's sides leave the
// outer half of its edge's blur about them, a ring that joins whatever
// touches the print (the lid's band along the border at a corner) into a
// part whose box has its middle on none of them. `work` is a plane of
// width x height samples the step may write.
std::vector<CropPhotos::RotatedFRectangle> PassedOver(std::uint8_t const* deviation, std::int32_t width,
                                                      std::int32_t height, std::uint8_t level,
                                                      std::list<CropPhotos::RotatedFRectangle> const& searched,
                                                      double leastAcross, double mostAspect, std::uint8_t* work,
                                                      std::int32_t clearance = 0);

// The faded prints the search passed over. A print whose picture comes
// within the mask's level of the paper over half its samples leaves only
// scattered blobs of the mask, none a print's size; yet its picture stands
// off the paper by a steady few levels, which the mean over a window
// `radius` samples about each sample shows above the paper's own, the
// noise averaged out. The means are read on a grid of samples `clearance`
// apart (the deviation is smooth over a few samples); where one exceeds
// `level`, and a level and a half at least (a quiet scan's lid, a gradient
// read in whole levels, steps a level off the paper's fitted surface over
// expanses a print's size), two cells or more off the search's rectangles (the blur of
// their edges and the lamp's lines along them, which a window beside them
// would take in), a part a whole print's size (as above) gives its upright
// box, for the fit to the print's own sides to place. A window about a
// sample just outside a print takes in part of it, as it does a lamp's
// line along a side: the box's sides that end in the paper are moved in
// by half the radius, the mean's spill past a side standing at twice the
// level. Faded prints laid closer together than the window is wide stand
// off as one part, the gap's paper averaged in with both prints; the gap
// still shows in the deviation, a seam of samples within the level of the
// paper from one side of the part to the other with a print's edge (of
// `planes`) beside it on both sides, as CutAtPaperSeams looks for one
// (`seams`), where a faded picture's pale patches end well short of that
// (the samples as read tell it no better: a faded picture lies within
// their reach of the paper over most of a line). Such a part is cut at
// the seam, and each piece again where it holds one. `partOf`, where
// given, says for each box the part it was cut from (its index among the
// parts).
std::vector<CropPhotos::RotatedFRectangle> FaintPassedOver(std::uint8_t const* deviation, std::int32_t width,
                                                           std::int32_t height, double level, std::int32_t radius,
                                                           std::int32_t clearance,
                                                           std::list<CropPhotos::RotatedFRectangle> const& searched,
                                                           double leastAcross, double mostAspect,
                                                           SidePlanes const& planes, SeamReach const& seams,
                                                           std::vector<std::size_t>* partOf = nullptr);

} // namespace cropscan
