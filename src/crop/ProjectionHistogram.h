#pragma once

#include "crop/Curve.h"

#include <cstdint>

namespace CropPhotos {

struct Threshold;

namespace detail {

// The histogram of a list of coordinates in bins of one unit: bin b counts
// the values v with (int)(v - origin) = b, origin = the smallest value less
// a margin (a quarter of the spread as 16 bits, at least 10), and the bins
// run to the largest value plus the margin.
class ProjectionHistogram {
public:
    ProjectionHistogram() = default;
    ~ProjectionHistogram();
    ProjectionHistogram(ProjectionHistogram const&) = delete;
    ProjectionHistogram& operator=(ProjectionHistogram const&) = delete;

    // False for no values, a value that is not finite, a spread beyond the
    // coordinate range, or a histogram that cannot be made.
    bool Build(double const* values, std::int32_t n);

    double Smallest() const { return mSmallest; }
    double Largest() const { return mLargest; }
    std::int32_t Margin() const { return mMargin; }
    double Origin() const { return mOrigin; }
    IntegerCurve& Bins() { return mBins; }

    // The threshold's edge peaks, as coordinates (the origin when not
    // found), after summing the bins over windows of its smoothWidth when
    // that is above 1. False when memory cannot be had.
    bool FindPeaks(Threshold const& threshold, bool& lowFound, bool& highFound, double& lowPeak, double& highPeak);

private:
    IntegerCurve mBins;
    double mSmallest = 0.0;
    double mLargest = 0.0;
    std::int32_t mMargin = 0;
    double mOrigin = 0.0;
};

} // namespace detail

} // namespace CropPhotos
