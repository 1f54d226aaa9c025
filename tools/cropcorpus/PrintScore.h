#pragma once

#include "PageRendering.h"
#include "ScanAnalysis.h"
#include "crop/RotatedFRectangle.h"

#include <vector>

namespace cropcorpus {

// A rectangle a photo finder answered. The pieces of one photo it marked
// split share a group (-1: a photo of its own).
struct Candidate {
    CropPhotos::RotatedFRectangle rect {};
    int splitGroup = -1;
};

// What became of one print of the truth.
struct PrintOutcome {
    // The best rectangle's intersection over union with the print (0 when
    // none touches it), the error of its turn in degrees and the largest
    // distance between its corners and the print's, in samples.
    double iou = 0.0;
    double turnError = 0.0;
    double cornerError = 0.0;
    bool found = false;
};

// A page's score.
struct PageScore {
    // Prints on the page and those found, apart from prints with a faint
    // margin, which are counted on their own.
    int prints = 0;
    int found = 0;
    int faintPrints = 0;
    int faintFound = 0;
    // Rectangles that found no print and lie on no print with a faint margin.
    int extras = 0;
    // Splits whose pieces both lie on one print.
    int falseSplits = 0;
    // The worst errors of the prints found (0 when none was).
    double worstCornerError = 0.0;
    double worstTurnError = 0.0;
    std::vector<PrintOutcome> outcomes;

    // Every print found (but faint margins), nothing else, no print split.
    bool Perfect() const { return found == prints && extras == 0 && falseSplits == 0; }
};

// A print is found by a rectangle this close to it.
constexpr double kFoundIoU = 0.95;
constexpr double kFoundTurn = 0.5;

// The page as cropscan's analysis takes it: a grey page's samples, or a
// colour page's red, green and blue planes.
cropscan::Scan ScanOf(RenderedPage const& page);

// cropscan's photos as candidates: a photo marked split stands for its
// pieces, which is what the mark means.
std::vector<Candidate> Candidates(std::vector<cropscan::FoundPhoto> const& photos);

// Each print takes the best rectangle left for it, the closest pairs first;
// it is found when that rectangle is within kFoundIoU and kFoundTurn.
PageScore Score(std::vector<TruthPrint> const& truth, std::vector<Candidate> const& candidates);

// The turn between two rectangles, in degrees from 0 to 45: their sides'
// directions compared modulo 90 degrees.
double TurnBetween(CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b);

// The largest distance between a corner of `a` and the matching corner of
// `b`, corners matched in whichever cyclic order, either way round, fits best.
double CornerDistance(CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b);

} // namespace cropcorpus
