#include "crop/CurveAngles.h"

#include "crop/CropNumeric.h"
#include "crop/Curve.h"
#include "crop/RotatedFRectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace CropPhotos {

using detail::Points;

namespace {

using detail::kDegreesPerRadian;
using detail::kRadiansPerDegree;
constexpr double kVertical = 90.0;
constexpr double kLeastVariance = 1e-5;

// The boundary's points; n is 0 unless both curves hold the same count.
struct Boundary {
    explicit Boundary(Curve const* xs, Curve const* ys)
        : x(Points(xs) > 0 ? xs->values : nullptr), y(Points(ys) > 0 ? ys->values : nullptr),
          n(Points(xs) == Points(ys) ? Points(xs) : 0)
    {
    }

    // The direction of the `length` points from `from` on, wrapping; the
    // points' count must be positive.
    double Direction(std::int64_t from, std::int64_t length) const { return Summed(from, length).Direction(length); }

    // Direction(from + k, length) for k = 0 .. count - 1 in turn, to
    // `each`. Where the sums over a run are exact (whole coordinates small
    // enough that no sum is rounded), each run's follow from the last's
    // by the point it gains and the one it loses, as summing it afresh
    // gives them: the boundary's whole length is not summed again for
    // every point of it.
    template <typename Each>
    void Directions(std::int64_t from, std::int64_t count, std::int64_t length, Each const& each) const
    {
        if (count <= 0)
            return;
        if (!ExactlySummed(length)) {
            for (std::int64_t k = 0; k < count; ++k)
                each(Direction(from + k, length));
            return;
        }
        Sums sums = Summed(from, length);
        std::int64_t i = Wrapped(from + length);
        std::int64_t out = Wrapped(from);
        for (std::int64_t k = 0;;) {
            each(sums.Direction(length));
            if (++k == count)
                break;
            sums.Move(x[i], y[i], x[out], y[out]);
            if (++i == n)
                i = 0;
            if (++out == n)
                out = 0;
        }
    }

    double const* x;
    double const* y;
    std::int32_t n;

private:
    // The sums over a run of points a direction is fitted to.
    struct Sums {
        double sx = 0.0;
        double sy = 0.0;
        double sxx = 0.0;
        double sxy = 0.0;

        void Add(double px, double py)
        {
            sx += px;
            sy += py;
            sxx += px * px;
            sxy += px * py;
        }

        // The point (px, py) gained, (qx, qy) lost.
        void Move(double px, double py, double qx, double qy)
        {
            sx += px - qx;
            sy += py - qy;
            sxx += px * px - qx * qx;
            sxy += px * py - qx * qy;
        }

        double Direction(std::int64_t length) const
        {
            double const meanX = sx / double(length);
            double const meanY = sy / double(length);
            double const variance = std::max(0.0, sxx / double(length) - meanX * meanX);
            if (!(variance >= kLeastVariance))
                return kVertical;
            return std::atan2(sxy / double(length) - meanX * meanY, variance) * kDegreesPerRadian;
        }
    };

    std::int64_t Wrapped(std::int64_t i) const { return ((i % n) + n) % n; }

    // The sums over the `length` points from `from` on, wrapping, added in
    // turn.
    Sums Summed(std::int64_t from, std::int64_t length) const
    {
        Sums sums;
        std::int64_t i = Wrapped(from);
        for (std::int64_t k = 0; k < length; ++k) {
            sums.Add(x[i], y[i]);
            if (++i == n)
                i = 0;
        }
        return sums;
    }

    // Whether every sum over `length` points is exact: whole coordinates
    // within 2^20, their squares and products within 2^40, and no more
    // than 2^12 of them summed, every partial sum and every change to one
    // stays a whole number below 2^53.
    bool ExactlySummed(std::int64_t length) const
    {
        constexpr double kLargest = 1048576.0;
        if (length > 4096)
            return false;
        for (std::int32_t i = 0; i < n; ++i)
            if (!(std::fabs(x[i]) <= kLargest && std::fabs(y[i]) <= kLargest) || x[i] != std::trunc(x[i])
                || y[i] != std::trunc(y[i]))
                return false;
        return true;
    }
};

double Folded(double angle)
{
    transformAngleToBeInvariantTo90DegreeRotations(&angle);
    return angle;
}

// The votes of folded directions in nBins bins over [-45, 45).
class AngleHistogram {
public:
    explicit AngleHistogram(int nBins)
        : mBins(nBins), mCounts(nBins >= 1 ? new (std::nothrow) std::int32_t[std::size_t(nBins)]() : nullptr)
    {
    }

    bool Made() const { return mCounts != nullptr; }

    void Vote(double folded)
    {
        double const bin = std::floor((folded + 45.0) * mBins / 90.0 + 0.5);
        if (bin >= 0.0 && bin < mBins)
            ++mCounts[std::size_t(bin)];
    }

    // The first fullest bin.
    int Peak() const { return int(std::max_element(mCounts.get(), mCounts.get() + mBins) - mCounts.get()); }

    // The negated count-weighted mean angle of bins from .. to - 1, or of
    // the peak alone when they hold nothing.
    double NegatedMean(int from, int to, int peak) const
    {
        double votes = 0.0;
        double sum = 0.0;
        for (int b = from; b < to; ++b) {
            votes += mCounts[b];
            sum += mCounts[b] * BinAngle(b);
        }
        return votes > 0.0 ? -(sum / votes) : -BinAngle(peak);
    }

private:
    double BinAngle(int b) const { return b * 90.0 / mBins - 45.0; }

    int mBins;
    std::unique_ptr<std::int32_t[]> mCounts;
};

// The run length of the angle estimate.
std::int32_t RunLength(std::int32_t n) { return std::max(n >> 5, 4); }

} // namespace

void transformAngleToBeInvariantTo90DegreeRotations(double* angle)
{
    double a = std::fmod(*angle, 180.0);
    if (a > 90.0)
        a -= 180.0;
    else if (a < -90.0)
        a += 180.0;
    if (a > 45.0)
        a -= 90.0;
    else if (a < -45.0)
        a += 90.0;
    *angle = a;
}

bool findAngleFromRectangleCurves(Curve const* xs, Curve const* ys, int nBins, double& angle)
{
    angle = 0.0;
    Boundary const boundary(xs, ys);
    std::int32_t const n = boundary.n;
    if (n < 6 || nBins < 1)
        return false;
    AngleHistogram histogram(nBins);
    if (!histogram.Made())
        return false;
    std::int32_t const w = RunLength(n);
    boundary.Directions(-(w / 2), n, w, [&](double direction) { histogram.Vote(Folded(direction)); });
    int const peak = histogram.Peak();
    angle = histogram.NegatedMean(std::max(peak - 5, 0), std::min(peak + 5, nBins), peak);
    return true;
}

bool findAngleFromRectangleCurves(Curve const* xs, Curve const* ys, int const* sideEnds, int nBins, double& angle)
{
    angle = 0.0;
    Boundary const boundary(xs, ys);
    std::int32_t const n = boundary.n;
    if (n < 6 || nBins < 1 || sideEnds == nullptr)
        return false;
    AngleHistogram histogram(nBins);
    if (!histogram.Made())
        return false;
    std::int32_t const w = RunLength(n);
    for (int side = 0; side < 4; ++side) {
        std::int64_t const start = side == 0 ? 0 : std::clamp(sideEnds[side - 1], 0, n);
        std::int64_t const end = std::clamp(sideEnds[side], 0, n);
        boundary.Directions(start, end - w - start, w, [&](double direction) { histogram.Vote(Folded(direction)); });
    }
    int const peak = histogram.Peak();
    int const r = std::min({nBins - 1 - peak, int(nBins / 90.0 + 0.5), peak});
    angle = histogram.NegatedMean(peak - r, peak + r + 1, peak);
    return true;
}

double averageAngleFromCurves(Curve const* xs, Curve const* ys, int centre, int window)
{
    std::int32_t const n = std::min(Points(xs), Points(ys));
    if (window < 2 || n < 1)
        return 0.0;
    Boundary boundary(xs, ys);
    boundary.n = n;
    return boundary.Direction(std::int64_t(centre) - window / 2, window);
}

bool filterRectangleCurves(Curve const* xs, Curve const* ys, double angle, double tolerance, IntegerCurve* keep)
{
    Boundary const boundary(xs, ys);
    std::int32_t const n = boundary.n;
    if (n < 6 || !createIntegerCurve(keep, n))
        return false;
    double const target = Folded(-angle);
    for (std::int32_t i = 0; i < n; ++i)
        keep->values[i] = std::fabs(Folded(boundary.Direction(std::int64_t(i) - 1, 3)) - target) < tolerance ? 1 : 0;
    return true;
}

void rotateCurves(Curve* xs, Curve* ys, double angleDegrees, FPoint centre)
{
    std::int32_t const n = std::min(Points(xs), Points(ys));
    double const a = angleDegrees * kRadiansPerDegree;
    double const cosine = std::cos(a);
    double const sine = std::sin(a);
    for (std::int32_t i = 0; i < n; ++i) {
        double const dx = xs->values[i] - centre.x;
        double const dy = ys->values[i] - centre.y;
        xs->values[i] = centre.x + dx * cosine - dy * sine;
        ys->values[i] = centre.y + dx * sine + dy * cosine;
    }
}

} // namespace CropPhotos
