#pragma once

#include <cstdint>

namespace CropPhotos {

struct Curve;
struct RotatedFRectangle;
struct Threshold;

// What a pair of profiles (a horizontal and a vertical projection of a scan)
// says about its layout.
struct PhotoAnalysis {
    std::int32_t kind;
    std::int32_t layout;
    std::int32_t detail;
};

// The statistics beside a profile's borders: the signal over the indices
// low .. high - 1, the noise over 9 .. low - 1 and high .. n - 10 (all 0
// where there are no values). Each standard deviation is sqrt(mean(c^2) -
// mean(c)^2), 0 when that is not positive.
struct SignalNoiseAnalysis {
    std::int32_t signalCount;
    double signalMean;
    double signalStandardDeviation;
    std::int32_t noiseCount;
    double noiseMean;
    double noiseStandardDeviation;
};

// The low and high border of the feature in a profile, and the statistics
// beside them (analysis may be null). The first and last nine values take no
// part: low is the first index from 9 up to n - 2 above their mean (n - 1
// when none), high the last from n - 10 down to 1 (0 when none). A profile
// of fewer than 28 values, or whose values above the mean weigh nothing or
// spread over nothing, has both borders at 0. Fewer than 3 values write
// nothing.
void findBordersOfCurve(double* low, double* high, Curve const* profile, SignalNoiseAnalysis* analysis);

// Classifies a pair of profiles by where their borders lie: each border is
// at the low end (-1, within 11 of index 0), at the high end (+1, within 11
// of the last index) or inside (0).
//   kind 2: the profiles' combined spread sqrt(sd1^2 + sd2^2) is below
//           minSpread (no structure).
//   kind 1: all four borders at their ends.
//   kind 0: a border at the wrong end; also out's start, (0, 6, 11).
//   kind 3: one to three borders at their ends; layout 4 (three: detail
//           names the one inside: low2 1, high2 0, high1 3, low1 4), 3 or 0
//           (two: 3 when both of one profile are inside; detail 5 both of
//           the first, 6 both of the second, 9 high1 and high2, 7 low1 and
//           high2, 8 low2 and high1, 10 low1 and low2), or 2 (one: detail
//           names the one at its end: low2 0, high2 1, low1 3, high1 4).
//   kind 4: no border at its end (layout 1, detail 2).
void figureOutWhatsGoingOnInProfiles(Curve const* first, Curve const* second, PhotoAnalysis* out,
                                     double minSpread);

// The share of the first min(counts) points lying strictly closer than
// tolerance to the line through at least one side of r; 0.0 for no points.
double edgenessOfCurves(Curve const* xs, Curve const* ys, RotatedFRectangle const* r, double tolerance);

// A second fitting of an aligned rectangle: the edge peaks of the x and y
// histograms of the first min(counts) points (as findEdgesOfProjection
// searches them), and where a histogram has none, the points' own range.
// A single peak is the high edge when it lies strictly nearer the largest
// value, else the low edge. Every edge stays within the points' range. out =
// (left, top), (right, top), (right, bottom), (left, bottom). The analysis
// is not written. False, leaving out alone, for no points, coordinates that
// are not finite or memory that cannot be had.
bool findCornersOfAlignedRectangleCurve(Curve const* xs, Curve const* ys, PhotoAnalysis* analysis,
                                        RotatedFRectangle* out, Threshold threshold);

} // namespace CropPhotos
