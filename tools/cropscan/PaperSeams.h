#pragma once

#include "MarginSides.h"
#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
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
    // A seam is paper (PaperMarks) along `along` of its length.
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
    // The samples a hair lying across a seam takes off its paper.
    double hair = 0.0;
    // A seam's first and last samples are paper: the gap it runs along
    // opens past the rectangle's sides at both ends.
    bool openEnds = false;
};

// Prints laid a few samples apart, a shoebox emptied onto the glass, come
// out of the search as one component where the gaps between them close as
// the scan is made smaller and smoothed. A rectangle holding several is cut
// along a straight seam running across it from side to side, turned a little
// off its sides (the prints are turned by hand, the gaps are wedges): paper
// along nearly all of its length in the grey as read, not smoothed (`paper`,
// at the sample on the line or at one beside it across, or halfway from it
// to one),
// and on both sides of it a print's edge running along it (edge points of
// `planes` within a few samples), which a pale stretch of a picture seldom
// has on both sides (the mortar between pale bricks has them, but running
// where the picture takes it, off the print's sides). Of the seams, the one
// with the most paper (of those with as much, the first found, and where
// the cut there does not stand, the one whose own samples are paper most,
// not only those beside it); each piece, its sides across the seam and its side
// at the cut first moved in past the paper beyond its own print, is then
// fitted to its own sides (`fit`, on the planes with the edges past the seam
// left out; false when it finds none) and cut again where it holds a seam, up
// to `depth` cuts deep; a
// piece not cut again is one print: a print's size (`print`, `leastPiece`
// across or more), the edge beside the seam running along its side there,
// or a print's picture (`leastPicture`) whose side at the cut stays on the
// seam or within a frame's width of it (half what `leastPiece` exceeds
// `leastPicture` by: the print's frame or margin at the lid's tone past
// its picture), no print past the rectangle's side beyond it. Where no seam leaves a print's size
// on both sides, one leaving a strip too narrow for a print on one side
// cuts it off, where the print it is a strip of runs on past the rectangle:
// the search's box reached into a neighbour found apart, and the strip is
// dropped. Where none does either, one leaving a print's picture on one
// side (`leastPicture` across or more, for the fit and `print` alike), the
// paper past the rectangle's side there, cuts it: the search's box holds only the
// picture of a print whose margin is the lid's tone, which the margin and
// lamp-line steps take out to the print's edge. Where none does that either,
// a rectangle two prints' size or more each way may be a block of prints
// laid by hand, whose gaps step where they meet: a seam with paper along a
// tenth less of its length parts it, its ends both paper (the gaps open
// past the rectangle's sides), and each part is cut at its own seams in
// turn. The pieces, or nothing when
// no seam cuts the rectangle; the strips cut off and dropped go to `strips`
// (as cut, not fitted), where given. The pieces keep off the prints of
// `besides` the rectangle reaches over (other prints found beside it) as
// off a seam: a box about two prints laid a little out of line has the
// side of the one that stands out, over a neighbour of the other.
// Where the grey as read lies within `level` of the paper in every channel
// of a page (`paper`: 1, else 0), and where it passes the paper's level, to
// within `level`, on the way from a sample to the next across
// (kPaperToNextAcross) or down (kPaperToNextDown), in every channel
// (`between`): a gap narrower than its blur between a print darker than the
// paper and one lighter holds no sample of paper, its tone passed between
// two. Both planes are the page's width x height samples,
// worked out only where asked for (CoverPaper, CoverBetween): the seams are
// looked for only about the rectangles that may hold several prints, not
// over the lid's paper about them.
enum : std::uint8_t { kPaperToNextAcross = 1, kPaperToNextDown = 2 };
class PaperMarks {
public:
    PaperMarks(std::vector<MarginPlanes> const& channels, double level, std::uint8_t* paper, std::uint8_t* between);

    // `paper` and `between` worked out over the columns x0 to x1 and the
    // rows y0 to y1, all held, as far as they lie on the page.
    void CoverPaper(long x0, long y0, long x1, long y1);
    void CoverBetween(long x0, long y0, long x1, long y1);

    std::uint8_t const* Paper() const { return paper_; }
    std::uint8_t const* Between() const { return between_; }

private:
    // The columns of each row worked out so far, from the first to past
    // the last.
    using Runs = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // One plane over the columns from `from` to `to` of the rows from `top`
    // to `bottom` (the ends not held).
    using Marks = void (PaperMarks::*)(std::int32_t top, std::int32_t bottom, std::int32_t from, std::int32_t to);
    // `mark` where `done` says a plane is not worked out yet.
    void Cover(Runs& done, long x0, long y0, long x1, long y1, Marks mark);
    void MarkPaper(std::int32_t top, std::int32_t bottom, std::int32_t from, std::int32_t to);
    void MarkBetween(std::int32_t top, std::int32_t bottom, std::int32_t from, std::int32_t to);

    std::vector<MarginPlanes> channels_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    double level_;
    std::uint8_t* paper_;
    std::uint8_t* between_;
    Runs paperDone_;
    Runs betweenDone_;
    // The paper's level along a row and the row below in each channel
    // (MarkBetween).
    std::vector<float> levels_;
};

// Whether one sample is paper, as PaperMarks' `paper` in one channel:
// `value` at column `x` of a row whose paper is `first` + (`slope` +
// `curve` x) x.
inline bool IsPaper(std::uint8_t value, double first, double slope, double curve, std::int32_t x, double level)
{
    return std::fabs(value - (first + (slope + curve * x) * x)) <= level;
}

std::vector<CropPhotos::RotatedFRectangle> CutAtPaperSeams(
    PaperMarks& paper, SidePlanes const& planes, SeamReach const& reach,
    CropPhotos::RotatedFRectangle const& rect,
    std::function<bool(SidePlanes const&, CropPhotos::RotatedFRectangle&)> const& fit,
    std::function<bool(CropPhotos::RotatedFRectangle const&, double)> const& print, int depth,
    std::vector<CropPhotos::RotatedFRectangle>* strips = nullptr,
    std::vector<CropPhotos::RotatedFRectangle> const& besides = {});

// Whether a seam may part the rectangle a print's sides grew to (`grown`)
// from the print as it was (`before`), as CutAtPaperSeams looks for one,
// read cheaply first: along a side of `before` that moved out by enough to
// leave a print's size (`reach.leastPiece`) beyond, a line parallel to it,
// from the side's blur inside it on, is paper (`paper`, at the sample on
// the line or at one beside it across, or its tone passed on the way to
// or from the next sample) along `reach.along` of its length,
// with an edge point within `reach.widest` and `reach.beside` samples of
// it on both sides along `reach.edged` of it each. A seam running along
// the gap between two prints, the wedge opening off the print's side, has
// such a line beside it; a pale expanse grown over (a washed-out sky, a
// faded half of a picture) reads as paper line after line, but with no
// edge beyond.
bool SeamMayPartGrowth(PaperMarks& paper, SidePlanes const& planes, SeamReach const& reach,
                       CropPhotos::RotatedFRectangle const& before, CropPhotos::RotatedFRectangle const& grown);

// A rectangle parted at the seam across it with the most paper (`paper`
// and `between` as PaperMarks has them, over the rectangle and as far about
// it as a print's edge is looked for beside a seam), a print's edge beside
// it on both sides, leaving `reach.leastPiece` or more on both sides, as
// CutAtPaperSeams looks for one: the two pieces, cut straight across where
// the seam crosses the rectangle's middle, for the fit to their own sides
// to place. False, the pieces untouched, where no seam holds.
bool PartAtSeam(std::uint8_t const* paper, std::uint8_t const* between, SidePlanes const& planes,
                SeamReach const& reach, CropPhotos::RotatedFRectangle const& rect,
                CropPhotos::RotatedFRectangle& first, CropPhotos::RotatedFRectangle& second);

} // namespace cropscan
