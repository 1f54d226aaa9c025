#pragma once

#include "MarginSides.h"
#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace cropscan {

// How a seam of paper is looked for across a rectangle, in samples, levels
// and degrees.
struct SeamReach {
    // The least a piece on either side spans across the seam.
    double leastPiece;
    // The least a print found by its picture alone spans, its margin the
    // lid's tone: the smallest print's picture.
    double leastPicture;
    // Seams turned up to `turn` degrees off the rectangle's sides, in steps
    // of `step`.
    double turn;
    double step;
    // A seam is paper (PaperPlane) along `along` of its length.
    double along;
    // The edges of the prints on both sides of a seam lie within `beside`
    // samples of where the paper beside it ends, at most `widest` samples
    // off, along `edged` of its length each.
    double beside;
    double edged;
    double widest;
    // That edge runs along the side of each piece fitted beside it, within
    // `square` degrees, where it is straight.
    double square;
};

// Prints laid a few samples apart, a shoebox emptied onto the glass, come
// out of the search as one component where the gaps between them close as
// the scan is made smaller and smoothed. A rectangle holding several is cut
// along a straight seam running across it from side to side, turned a little
// off its sides (the prints are turned by hand, the gaps are wedges): paper
// along nearly all of its length in the grey as read, not smoothed (`paper`,
// PaperPlane's; at the sample on the line or at one beside it across, or
// halfway from it to one, `between`, PaperBetween's),
// and on both sides of it a print's edge running along it (edge points of
// `planes` within a few samples), which a pale stretch of a picture seldom
// has on both sides (the mortar between pale bricks has them, but running
// where the picture takes it, off the print's sides). Of the seams, the one
// with the most paper; each piece, its sides across the seam and its side
// at the cut first moved in past the paper beyond its own print, is then
// fitted to its own sides (`fit`, on the planes with the edges past the seam
// left out; false when it finds none) and cut again where it holds a seam, up
// to `depth` cuts deep; a
// piece not cut again is one print: a print's size (`print`, `leastPiece`
// across or more), the edge beside the seam running along its side there. Where no seam leaves a print's size
// on both sides, one leaving a strip too narrow for a print on one side
// cuts it off, where the print it is a strip of runs on past the rectangle:
// the search's box reached into a neighbour found apart, and the strip is
// dropped. Where none does either, one leaving a print's picture on one
// side (`leastPicture` across or more, for the fit and `print` alike), the
// paper past the rectangle's side there, cuts it: the search's box holds only the
// picture of a print whose margin is the lid's tone, which the margin and
// lamp-line steps take out to the print's edge. The pieces, or nothing when
// no seam cuts the rectangle.
// Where the grey as read lies within `level` of the paper: 1, else 0.
std::vector<std::uint8_t> PaperPlane(MarginPlanes const& page, double level);
// The same into `paper` (the page's width x height samples); when `also`,
// a sample stays 1 only where it was 1: paper in this channel and those
// before it.
void PaperPlane(MarginPlanes const& page, double level, std::uint8_t* paper, bool also);

// Where the grey as read halfway from a sample to the next across
// (kPaperToNextAcross) or down (kPaperToNextDown), the mean of the two, lies
// within `level` of the paper there: a gap narrower than its blur between a
// print darker than the paper and one lighter holds no sample of paper, its
// tone passed between two. Into `between` as PaperPlane.
enum : std::uint8_t { kPaperToNextAcross = 1, kPaperToNextDown = 2 };
std::vector<std::uint8_t> PaperBetween(MarginPlanes const& page, double level);
void PaperBetween(MarginPlanes const& page, double level, std::uint8_t* between, bool also);

// The same for one sample, `value` at column `x` of a row whose paper is
// `first` + (`slope` + `curve` x) x.
inline bool IsPaper(std::uint8_t value, double first, double slope, double curve, std::int32_t x, double level)
{
    return std::fabs(value - (first + (slope + curve * x) * x)) <= level;
}

std::vector<CropPhotos::RotatedFRectangle> CutAtPaperSeams(
    std::uint8_t const* paper, std::uint8_t const* between, SidePlanes const& planes, SeamReach const& reach,
    CropPhotos::RotatedFRectangle const& rect,
    std::function<bool(SidePlanes const&, CropPhotos::RotatedFRectangle&)> const& fit,
    std::function<bool(CropPhotos::RotatedFRectangle const&, double)> const& print, int depth);

} // namespace cropscan
