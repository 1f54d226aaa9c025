// The photo-crop analysis's curve routines over curves the input picks: 0 to
// 40,000 values (small numbers, fractions, huge ones, NaN and infinities),
// x and y curves of different counts, curves whose values are missing,
// widths and levels of any sign and size, bin counts, side ends and
// windows out of range. Nothing may read or write outside a curve; the
// boundary scans must stay inside their window.
//
// Input: [routine][counts][value kinds][seed][arguments...][values...]; what
// runs out reads as zeros.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "FuzzCheck.h"
#include "crop/AlignedRectangle.h"
#include "crop/BoundaryScans.h"
#include "crop/Curve.h"
#include "crop/CurveAngles.h"
#include "crop/PhotoConstraints.h"
#include "crop/ProfileClassification.h"
#include "crop/RotatedFRectangle.h"

namespace {

using namespace CropPhotos;

// A curve that frees its values.
struct OwnedCurve {
    Curve curve;
    ~OwnedCurve() { deleteCurve(&curve); }
};

// Mostly short curves; long ones now and then, as they cost far more.
int PickCount(FuzzedDataProvider& input, int most)
{
    int const size = input.ConsumeIntegralInRange(0, 15);
    if (size < 6)
        return input.ConsumeIntegralInRange(0, std::min(8, most));
    if (size < 11)
        return input.ConsumeIntegralInRange(0, std::min(300, most));
    if (size < 15)
        return input.ConsumeIntegralInRange(0, std::min(4000, most));
    return input.ConsumeIntegralInRange(0, most);
}

// Values of one kind, from a small generator the input seeds (so that long
// curves need few input bytes), with the input's bytes over the first ones.
// Magnitudes stay within 5,000 or go beyond 1e10: the histograms of the
// aligned fit are one bin a unit, so their cost grows with the spread, and
// spreads between would ask for gigabytes.
void Fill(FuzzedDataProvider& input, Curve& curve, int n)
{
    if (!createCurve(&curve, n) || input.ConsumeIntegralInRange(0, 15) == 0) {
        // Sometimes a curve whose values could not be made, keeping its count.
        delete[] curve.values;
        curve.values = nullptr;
        return;
    }
    int const kind = input.ConsumeIntegralInRange(0, 4);
    std::uint32_t state = input.ConsumeIntegral<std::uint32_t>() | 1u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int i = 0; i < n; ++i) {
        std::uint32_t const r = next();
        double v;
        switch (kind) {
        case 0:
            v = double(r % 64);
            break;
        case 1:
            v = double(r % 10001) - 5000.0 + double(r % 7) / 8.0;
            break;
        case 2:
            v = r % 97 == 0 ? std::numeric_limits<double>::quiet_NaN()
                : r % 89 == 0 ? std::numeric_limits<double>::infinity()
                              : double(r % 2001) - 1000.0;
            break;
        case 3:
            v = (r % 2 == 0 ? 1e10 : -1e300) * double(r % 1000 + 1);
            break;
        default:
            v = double(int(r % 5) - 2) * 1e-3;
            break;
        }
        curve.values[i] = v;
    }
    for (int i = 0; i < n && input.remaining_bytes() > 0 && input.ConsumeBool(); ++i)
        curve.values[i] = double(input.ConsumeIntegralInRange<int>(-300, 300));
}

void Measures(FuzzedDataProvider& input, Curve& c)
{
    peakValueOfCurve(&c);
    short const index = indexOfPeakValueInCurve(&c);
    Check(index >= 0 && (index < c.count || index == 0));
    centerOfCurve(&c);
    standardDeviationOfCurve(&c);
    nPointsAboveThresholdInCurve(&c, input.ConsumeFloatingPoint<double>());
    double first = 0, last = 0;
    findEndpointsAtValueOfCurve(&c, input.ConsumeFloatingPoint<double>(), &first, &last);
    lengthOfFeatureInCurve(&c, input.ConsumeIntegral<short>(), input.ConsumeIntegral<short>(),
                           input.ConsumeFloatingPoint<double>(), Direction(input.ConsumeIntegralInRange(-1, 2)));
    scaleToPeakValueOfCurve(&c);
    OwnedCurve copy;
    createCurveFromCurve(&copy.curve, &c);
}

// A window width: of any size on short curves; on longer ones (each window
// of fractions is summed afresh) narrow, or beyond the curve, or below 1.
int PickWidth(FuzzedDataProvider& input, int n)
{
    bool const narrow = n > 400;
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return input.ConsumeIntegralInRange(-3, narrow ? 64 : n + 3);
    case 1:
        return input.ConsumeIntegralInRange(std::numeric_limits<int>::min(), 0);
    case 2:
        return input.ConsumeIntegralInRange(std::max(n, 0), std::numeric_limits<int>::max());
    default:
        return narrow ? input.ConsumeIntegralInRange(1, 64) : input.ConsumeIntegral<int>();
    }
}

void Sums(FuzzedDataProvider& input, Curve& c)
{
    int const n = c.count;
    sumTheCurve(&c, PickWidth(input, n));
    smoothTheCurve(&c, PickWidth(input, n));
    IntegerCurve histogram;
    if (createIntegerCurve(&histogram, n)) {
        for (int i = 0; i < n; ++i) {
            double const v = c.values != nullptr ? c.values[i] : 0.0;
            histogram.values[i]
                = std::isfinite(v) && std::fabs(v) < 2e9 ? std::int32_t(v) : input.ConsumeIntegral<std::int32_t>();
        }
        sumTheIntegerCurve(&histogram, input.ConsumeBool() ? input.ConsumeIntegralInRange(-3, n + 3)
                                                           : input.ConsumeIntegral<int>());
        double leftPos, rightPos, leftValue = 0, rightValue = 0;
        bool leftFound, rightFound;
        findPeaksAtEdgesOfIntegerCurve(&histogram, input.ConsumeIntegral<int>(), &leftPos, &rightPos, &leftFound,
                                       &rightFound, input.ConsumeIntegral<int>(), &rightValue, &leftValue);
        findPeaksAtEdgesOfIntegerCurve(&histogram, input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                                       input.ConsumeIntegral<int>(), &leftPos, &rightPos, &leftFound, &rightFound,
                                       input.ConsumeIntegral<int>(), &rightValue, &leftValue);
        if (leftFound)
            Check(leftPos >= 0 && leftPos < n);
        if (rightFound)
            Check(rightPos >= 0 && rightPos < n);
    }
    deleteIntegerCurve(&histogram);
}

void Angles(FuzzedDataProvider& input, Curve& xs, Curve& ys)
{
    double angle = 0;
    int const bins = input.ConsumeBool() ? 180 : input.ConsumeIntegralInRange(-2, 2000);
    findAngleFromRectangleCurves(&xs, &ys, bins, angle);
    int ends[4];
    for (int& end : ends)
        end = input.ConsumeBool() ? input.ConsumeIntegralInRange(-10, xs.count + 10) : input.ConsumeIntegral<int>();
    findAngleFromRectangleCurves(&xs, &ys, ends, bins, angle);
    averageAngleFromCurves(&xs, &ys, input.ConsumeIntegral<int>(), input.ConsumeIntegralInRange(-3, 20000));
    IntegerCurve keep;
    filterRectangleCurves(&xs, &ys, input.ConsumeFloatingPoint<double>(), input.ConsumeFloatingPoint<double>(),
                          &keep);
    deleteIntegerCurve(&keep);
    double folded = input.ConsumeFloatingPoint<double>();
    transformAngleToBeInvariantTo90DegreeRotations(&folded);
    Check(std::isnan(folded) || (folded >= -45.0 && folded <= 45.0));
    rotateCurves(&xs, &ys, input.ConsumeFloatingPoint<double>(),
                 FPoint {input.ConsumeFloatingPoint<double>(), input.ConsumeFloatingPoint<double>()});
}

Threshold PickThreshold(FuzzedDataProvider& input)
{
    Threshold t {};
    PhotoConstraints constraints {};
    constraints.resolution = input.ConsumeFloatingPoint<double>();
    int bins = 0;
    SetOnEdgeParameters(input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(), constraints, t, bins);
    if (input.ConsumeBool()) {
        t.levelStart = input.ConsumeIntegral<std::int32_t>();
        t.levelEnd = input.ConsumeIntegral<std::int32_t>();
        t.levelStep = input.ConsumeIntegral<std::int32_t>();
        t.minSeparation = input.ConsumeIntegral<std::int32_t>();
        t.smoothWidth = input.ConsumeIntegralInRange<std::int32_t>(-3, 300);
    }
    return t;
}

void Projections(FuzzedDataProvider& input, Curve& xs, Curve& ys)
{
    Threshold const t = PickThreshold(input);
    ProjectionEdges edges;
    findEdgesOfProjection(xs, t, edges);
    bool touches[4];
    for (bool& touch : touches)
        touch = input.ConsumeBool();
    bool noEdge = false;
    RotatedFRectangle out {};
    FindAlignedRectangle(&xs, &ys, t, touches, noEdge, &out);
    PhotoAnalysis analysis {};
    findCornersOfAlignedRectangleCurve(&xs, &ys, &analysis, &out, t);
}

void Profiles(FuzzedDataProvider& input, Curve& xs, Curve& ys)
{
    double low = 0, high = 0;
    SignalNoiseAnalysis analysis {};
    findBordersOfCurve(&low, &high, &xs, &analysis);
    Check(analysis.signalCount >= 0 && analysis.noiseCount >= 0);
    PhotoAnalysis out {};
    figureOutWhatsGoingOnInProfiles(&xs, &ys, &out, input.ConsumeFloatingPoint<double>());
    RotatedFRectangle r;
    for (FPoint* p : {&r.p0, &r.p1, &r.p2, &r.p3})
        *p = FPoint {input.ConsumeFloatingPoint<double>(), input.ConsumeFloatingPoint<double>()};
    double const edgeness = edgenessOfCurves(&xs, &ys, &r, input.ConsumeFloatingPoint<double>());
    Check(edgeness >= 0.0 && edgeness <= 1.0);
}

// The four scans over planes of the input's bytes, in a window inside them.
void Scans(FuzzedDataProvider& input)
{
    int const width = input.ConsumeIntegralInRange(1, 48);
    int const height = input.ConsumeIntegralInRange(1, 48);
    std::vector<std::uint8_t> mask(std::size_t(width) * std::size_t(height));
    std::vector<std::uint8_t> fill(mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = input.ConsumeIntegral<std::uint8_t>();
        fill[i] = input.ConsumeBool() ? 1 : 0;
    }
    int const x0 = input.ConsumeIntegralInRange(0, width - 1);
    int const y0 = input.ConsumeIntegralInRange(0, height - 1);
    int const x1 = input.ConsumeIntegralInRange(x0 - 2, width);
    int const y1 = input.ConsumeIntegralInRange(y0 - 2, height);
    int const first = input.ConsumeIntegralInRange(0, 5);
    int const room = first + 2 * (width + height);
    OwnedCurve xs, ys;
    createCurve(&xs.curve, room);
    createCurve(&ys.curve, room);
    xs.curve.count = ys.curve.count = first;
    int const imageX = input.ConsumeIntegralInRange(-1000, 1000);
    int const imageY = input.ConsumeIntegralInRange(-1000, 1000);
    std::size_t const corner = std::size_t(y0) * std::size_t(width) + std::size_t(x0);
    for (auto scan : {FindLeftBoundaryBn, FindBottomBoundaryBn, FindRightBoundaryBn, FindTopBoundaryBn})
        scan(mask.data() + corner, imageX, imageY, imageX + x1 - x0, imageY + y1 - y0, fill.data() + corner, width,
             width, &xs.curve, &ys.curve);
    Check(xs.curve.count == ys.curve.count && xs.curve.count <= room);
    for (int i = first; i < xs.curve.count; ++i)
        Check(xs.curve.values[i] >= imageX - 1 && xs.curve.values[i] <= imageX + (x1 - x0)
              && ys.curve.values[i] >= imageY - 1 && ys.curve.values[i] <= imageY + (y1 - y0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    int const routine = input.ConsumeIntegralInRange(0, 5);
    if (routine == 5) {
        Scans(input);
        return 0;
    }
    // The angle routines measure every point's window afresh: shorter curves.
    int const most = routine == 2 ? 1500 : 40000;
    int const n = PickCount(input, most);
    int const m = input.ConsumeBool() ? n : PickCount(input, most);
    OwnedCurve xs, ys;
    Fill(input, xs.curve, n);
    Fill(input, ys.curve, m);
    switch (routine) {
    case 0:
        Measures(input, xs.curve);
        Sums(input, ys.curve);
        break;
    case 1:
        Sums(input, xs.curve);
        break;
    case 2:
        Angles(input, xs.curve, ys.curve);
        break;
    case 3:
        Projections(input, xs.curve, ys.curve);
        break;
    default:
        Profiles(input, xs.curve, ys.curve);
        break;
    }
    return 0;
}
