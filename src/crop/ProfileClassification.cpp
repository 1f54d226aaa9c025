/*
 * Finds where the raised part of a profile begins and ends, classifies a pair of profiles by which
 * of these borders lie near the profile ends, fits aligned rectangles to boundary points and
 * scores how closely points follow a rectangle. The classification turns the four borders into end
 * classes and picks its answer from how many and which of them are at their ends. The rectangle
 * functions work apart from it, on coordinate histograms and point distances. No state is kept
 * between calls.
 */
#include "crop/ProfileClassification.h"

#include "crop/AlignedRectangle.h"
#include "crop/Curve.h"
#include "crop/ProjectionHistogram.h"
#include "crop/RotatedFRectangle.h"

#include <algorithm>
#include <cmath>

namespace CropPhotos {

using detail::Points;

namespace {

// The values a profile's statistics leave out at either end.
constexpr std::int32_t kEndValues = 9;
// The shortest profile whose borders are searched.
constexpr std::int32_t kShortestProfile = 28;
// How near an end a border lies to count as at it.
constexpr double kNearEnd = 11.0;

// Running sums, so that separate index ranges can be added into one result. The values 1 and 3
// give a variance of 10 / 2 - 2 * 2 = 1, and so a deviation of 1.
struct Statistics {
    std::int32_t count = 0;
    double sum = 0.0;
    double squares = 0.0;

    // Takes [from, to). A negative from is raised to 0, but to must not pass the end of the array.
    void Add(double const* values, std::int32_t from, std::int32_t to)
    {
        for (std::int32_t i = std::max(from, 0); i < to; ++i) {
            ++count;
            sum += values[i];
            squares += values[i] * values[i];
        }
    }
    double Mean() const { return count > 0 ? sum / count : 0.0; }
    double StandardDeviation() const
    {
        if (count == 0)
            return 0.0;
        double const variance = squares / count - Mean() * Mean();
        return variance > 0.0 ? std::sqrt(variance) : 0.0;
    }
};

// Signal is [low, high) and noise is what lies on both sides of it, [9, low) and [high, n - 9), so
// no value enters both.
void Analyse(double const* values, std::int32_t n, std::int32_t low, std::int32_t high,
             SignalNoiseAnalysis* analysis)
{
    if (analysis == nullptr)
        return;
    Statistics signal;
    if (high > low)
        signal.Add(values, low, high);
    Statistics noise;
    noise.Add(values, kEndValues, std::min(low, n));
    noise.Add(values, high, n - kEndValues);
    *analysis = SignalNoiseAnalysis {signal.count, signal.Mean(), signal.StandardDeviation(),
                                     noise.count,  noise.Mean(),  noise.StandardDeviation()};
}

// The borders of the values (n >= 3).
void Borders(double const* c, std::int32_t n, std::int32_t& low, std::int32_t& high)
{
    low = 0;
    high = 0;
    if (n < kShortestProfile)
        return;
    std::int32_t const from = kEndValues;
    std::int32_t const to = n - kEndValues; // exclusive: the last counted index is n - 10
    double sum = 0.0;
    for (std::int32_t i = from; i < to; ++i)
        sum += c[i];
    // The mean is the level that both borders must exceed. With n = 40, 100 at indexes 15 to 24
    // and 0 elsewhere, it is 1000 / 22, about 45.5, and the borders become 15 and 24.
    double const mean = sum / (to - from);
    double weight = 0.0;
    double moment = 0.0;
    for (std::int32_t i = from; i < to; ++i)
        if (c[i] > mean) {
            weight += c[i];
            moment += i * c[i];
        }
    if (weight == 0.0)
        return;
    double const centroid = moment / weight;
    double spread = 0.0;
    for (std::int32_t i = from; i < to; ++i)
        if (c[i] > mean)
            spread += std::fabs(i - centroid) * c[i];
    if (4.0 * spread / weight == 0.0)
        return;
    // A nonzero weight means that some index in [9, n - 10] is over the mean, so both scans stop
    // inside that range and low <= high.
    low = n - 1;
    for (std::int32_t i = kEndValues; i <= n - 2; ++i)
        if (c[i] > mean) {
            low = i;
            break;
        }
    for (std::int32_t i = n - kEndValues - 1; i >= 1; --i)
        if (c[i] > mean) {
            high = i;
            break;
        }
}

int BorderClass(double border, std::int32_t n)
{
    // With n = 100, borders up to 11 give -1, 12 to 88 give 0, and 89 and up give 1. A profile
    // without borders has 0 for both and so gets -1 twice.
    if (border <= kNearEnd)
        return -1;
    if (border >= n - kNearEnd)
        return 1;
    return 0;
}

// The edges of one coordinate list: both peaks, or the range where there is
// none, or one peak and the far end of the range.
bool AlignedEdges(double const* values, std::int32_t n, Threshold const& threshold, double& low, double& high)
{
    detail::ProjectionHistogram histogram;
    bool lowFound = false;
    bool highFound = false;
    double lowPeak = 0.0;
    double highPeak = 0.0;
    if (!histogram.Build(values, n) || !histogram.FindPeaks(threshold, lowFound, highFound, lowPeak, highPeak))
        return false;
    double const smallest = histogram.Smallest();
    double const largest = histogram.Largest();
    if (lowFound && highFound) {
        low = lowPeak;
        high = highPeak;
    } else if (!lowFound && !highFound) {
        low = smallest;
        high = largest;
    } else {
        // The single peak is placed by distance, not by which flag was set. In a range from 0 to
        // 100, a peak at 80 becomes the high edge with low 0; one at 20, or exactly at 50, becomes
        // the low edge with high 100.
        double const q = lowFound ? lowPeak : highPeak;
        if (std::fabs(largest - q) < std::fabs(smallest - q)) {
            low = smallest;
            high = q;
        } else {
            low = q;
            high = largest;
        }
    }
    low = std::clamp(low, smallest, largest);
    high = std::clamp(high, smallest, largest);
    return true;
}

} // namespace

void findBordersOfCurve(double* low, double* high, Curve const* profile, SignalNoiseAnalysis* analysis)
{
    std::int32_t const n = Points(profile);
    // The outputs are left alone here, so callers set them beforehand.
    if (n < 3)
        return;
    std::int32_t lowIndex = 0;
    std::int32_t highIndex = 0;
    Borders(profile->values, n, lowIndex, highIndex);
    *low = lowIndex;
    *high = highIndex;
    Analyse(profile->values, n, lowIndex, highIndex, analysis);
}

void figureOutWhatsGoingOnInProfiles(Curve const* first, Curve const* second, PhotoAnalysis* out,
                                     double minSpread)
{
    if (out == nullptr)
        return;
    double low1 = 0.0, high1 = 0.0, low2 = 0.0, high2 = 0.0;
    SignalNoiseAnalysis analysis {};
    findBordersOfCurve(&low1, &high1, first, &analysis);
    findBordersOfCurve(&low2, &high2, second, &analysis);
    int const classLow1 = BorderClass(low1, Points(first));
    int const classHigh1 = BorderClass(high1, Points(first));
    int const classLow2 = BorderClass(low2, Points(second));
    int const classHigh2 = BorderClass(high2, Points(second));
    double const sd1 = standardDeviationOfCurve(first);
    double const sd2 = standardDeviationOfCurve(second);
    double const spread = std::sqrt(sd1 * sd1 + sd2 * sd2);

    *out = PhotoAnalysis {0, 6, 11};
    // The deviations combine as a root of squares, 3 and 4 giving 5. This test comes before the
    // border tests, so a nearly flat pair is kind 2 whatever its borders are.
    if (spread < minSpread) {
        out->kind = 2;
        return;
    }
    bool const endLow1 = classLow1 == -1;
    bool const endHigh1 = classHigh1 == 1;
    bool const endLow2 = classLow2 == -1;
    bool const endHigh2 = classHigh2 == 1;
    if (endLow1 && endHigh1 && endLow2 && endHigh2) {
        out->kind = 1;
        return;
    }
    // Catches a border lying at the opposite end from its own, and with it profiles without
    // borders, whose high is 0. Past here each border is either at its own end or inside.
    if (classLow1 == 1 || classLow2 == 1 || classHigh1 == -1 || classHigh2 == -1)
        return;
    int const atEnds = int(endLow1) + int(endHigh1) + int(endLow2) + int(endHigh2);
    switch (atEnds) {
    // The third value follows the touching end whose opposite does not touch: low2 gives 0, high2
    // gives 1, low1 gives 3 and high1 gives 4. The case of a single end uses the same numbers.
    case 3:
        *out = PhotoAnalysis {3, 4, !endLow2 ? 1 : !endHigh2 ? 0 : !endHigh1 ? 3 : 4};
        break;
    // Either both ends of one profile touch (5 or 6) or one end of each (7 to 10). The tests name
    // the ends that do not touch: when low1 and low2 touch, both highs are free, giving 9.
    case 2: {
        bool const firstInside = !endLow1 && !endHigh1;
        bool const secondInside = !endLow2 && !endHigh2;
        int detail;
        if (firstInside)
            detail = 5;
        else if (secondInside)
            detail = 6;
        else if (!endHigh1 && !endHigh2)
            detail = 9;
        else if (!endLow1 && !endHigh2)
            detail = 7;
        else if (!endLow2 && !endHigh1)
            detail = 8;
        else
            detail = 10; // low1 and low2
        *out = PhotoAnalysis {3, firstInside || secondInside ? 3 : 0, detail};
        break;
    }
    case 1:
        *out = PhotoAnalysis {3, 2, endLow2 ? 0 : endHigh2 ? 1 : endLow1 ? 3 : 4};
        break;
    // Only a count of 0 gets here, because four at the ends returned above.
    default:
        *out = PhotoAnalysis {4, 1, 2};
        break;
    }
}

double edgenessOfCurves(Curve const* xs, Curve const* ys, RotatedFRectangle const* r, double tolerance)
{
    std::int32_t const n = std::min(Points(xs), Points(ys));
    if (n == 0 || r == nullptr)
        return 0.0;
    FPoint const corners[4] = {r->p0, r->p1, r->p2, r->p3};
    std::int32_t near = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        FPoint const p {xs->values[i], ys->values[i]};
        for (int k = 0; k < 4; ++k)
            if (distanceOfFPointFromLineSegment(p, corners[k], corners[(k + 1) % 4]) < tolerance) {
                // The search stops at the first side within tolerance, so a point near a corner
                // counts once.
                ++near;
                break;
            }
    }
    return double(near) / n;
}

// The x and y edges are found independently, and out is written only after both succeed, so a
// failure leaves it unchanged.
bool findCornersOfAlignedRectangleCurve(Curve const* xs, Curve const* ys, PhotoAnalysis* /*analysis*/,
                                        RotatedFRectangle* out, Threshold threshold)
{
    std::int32_t const n = std::min(Points(xs), Points(ys));
    double left, right, top, bottom;
    if (n < 1 || out == nullptr || !AlignedEdges(xs->values, n, threshold, left, right)
        || !AlignedEdges(ys->values, n, threshold, top, bottom))
        return false;
    *out = RotatedFRectangle {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return true;
}

} // namespace CropPhotos
