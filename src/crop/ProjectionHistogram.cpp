/*
 * Counts coordinates into integer bins one unit wide, with empty room on both sides, and looks for
 * a low and a high edge peak in them. Build has to succeed before FindPeaks, which works on the
 * bins it left and uses the stored origin to turn bin positions back into coordinates.
 */
#include "crop/ProjectionHistogram.h"

#include "crop/AlignedRectangle.h"
#include "crop/CropNumeric.h"

#include <algorithm>
#include <cmath>

namespace CropPhotos::detail {

namespace {

// The least margin, in bins, on either side of the values.
constexpr std::int32_t kLeastMargin = 10;
// The largest spread whose histogram, margins included, can be counted in
// int32 bins.
constexpr double kLargestSpread = double(kInt32Max) - 2.0 * 32767.0 - 1.0;

} // namespace

ProjectionHistogram::~ProjectionHistogram() { deleteIntegerCurve(&mBins); }

bool ProjectionHistogram::Build(double const* values, std::int32_t n)
{
    deleteIntegerCurve(&mBins);
    if (values == nullptr || n < 1)
        return false;
    double smallest = values[0];
    double largest = values[0];
    for (std::int32_t i = 0; i < n; ++i) {
        if (!std::isfinite(values[i]))
            return false;
        smallest = std::min(smallest, values[i]);
        largest = std::max(largest, values[i]);
    }
    double const spread = largest - smallest;
    // Two finite values can still differ by infinity; the negated comparison turns that away along
    // with spreads too large for int32 bins.
    if (!(spread <= kLargestSpread))
        return false;
    // A quarter of the spread, as the 16-bit value the search has always
    // used.
    std::int32_t margin = std::int16_t(std::int32_t(spread * 0.25));
    // A spread of 100 gives a margin of 25, while a spread of 30 gives 7, raised to 10. A quarter
    // above 32767 can come out of the 16-bit cut negative, and is then raised to 10 as well.
    if (margin < kLeastMargin)
        margin = kLeastMargin;
    double const origin = smallest - margin;
    // Values from 5 to 105 have margin 25 and origin -20, so last is 150 and there are 151 bins; 5
    // falls in bin 25 and 105 in bin 125.
    std::int32_t const last = std::int32_t(margin + largest - origin);
    if (last < 0 || !createIntegerCurve(&mBins, last + 1)) {
        deleteIntegerCurve(&mBins);
        return false;
    }
    setIntegerCurveTo(&mBins, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t const bin = std::int32_t(values[i] - origin);
        if (bin >= 0 && bin <= last)
            ++mBins.values[bin];
    }
    // Stored only once the bins are filled, so a failed Build leaves the earlier numbers beside
    // deleted bins.
    mSmallest = smallest;
    mLargest = largest;
    mMargin = margin;
    mOrigin = origin;
    return true;
}

bool ProjectionHistogram::FindPeaks(Threshold const& threshold, bool& lowFound, bool& highFound, double& lowPeak,
                                    double& highPeak)
{
    // The sums replace the bins, so a second call with a width above 1 would smooth bins that are
    // already smoothed.
    if (threshold.smoothWidth > 1 && !sumTheIntegerCurve(&mBins, threshold.smoothWidth))
        return false;
    EdgePeaks peaks;
    if (!FindEdgePeaksDescending(mBins.values, Points(&mBins), threshold.levelStart, threshold.levelEnd,
                                 threshold.levelStep, threshold.minSeparation, peaks))
        return false;
    lowFound = peaks.leftFound;
    highFound = peaks.rightFound;
    lowPeak = mOrigin + peaks.leftPos;
    highPeak = mOrigin + peaks.rightPos;
    return true;
}

} // namespace CropPhotos::detail
