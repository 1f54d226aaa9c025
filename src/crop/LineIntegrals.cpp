#include "crop/LineIntegrals.h"

#include "crop/CropNumeric.h"
#include "crop/CropResult.h"
#include "crop/EdgeLines.h"
#include "crop/EdgeNeighborhood.h"
#include "crop/IRect32.h"
#include "crop/RawImageStruct.h"
#include "crop/TilePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

namespace CropPhotos {

namespace {

int Region(double x, double y, double xmin, double ymin, double xmax, double ymax)
{
    return (y > ymax ? 8 : 0) | (y < ymin ? 4 : 0) | (x > xmax ? 2 : 0) | (x < xmin ? 1 : 0);
}

// More clipping rounds than a segment can need (two per end); rounding can
// only add a round or two.
constexpr int kMostClipRounds = 8;

} // namespace

bool ClipLineToWindow(double* x0out, double* y0out, double* x1out, double* y1out, double x0, double y0, double x1,
                      double y1, double xmin, double ymin, double xmax, double ymax)
{
    for (double v : {x0, y0, x1, y1, xmin, ymin, xmax, ymax})
        if (!std::isfinite(v))
            return false;
    if (xmin > xmax || ymin > ymax)
        return false;
    int code0 = Region(x0, y0, xmin, ymin, xmax, ymax);
    int code1 = Region(x1, y1, xmin, ymin, xmax, ymax);
    for (int round = 0; round < kMostClipRounds; ++round) {
        if ((code0 | code1) == 0) {
            *x0out = x0;
            *y0out = y0;
            *x1out = x1;
            *y1out = y1;
            return true;
        }
        if ((code0 & code1) != 0)
            return false;
        // Move an end that lies outside onto the edge it lies beyond; the
        // other end lies on the near side of that edge, so the divisor is
        // not 0.
        int const outside = code0 != 0 ? code0 : code1;
        double x;
        double y;
        if (outside & 8) {
            x = x0 + (x1 - x0) * (ymax - y0) / (y1 - y0);
            y = ymax;
        } else if (outside & 4) {
            x = x0 + (x1 - x0) * (ymin - y0) / (y1 - y0);
            y = ymin;
        } else if (outside & 2) {
            y = y0 + (y1 - y0) * (xmax - x0) / (x1 - x0);
            x = xmax;
        } else {
            y = y0 + (y1 - y0) * (xmin - x0) / (x1 - x0);
            x = xmin;
        }
        // Ends near the ends of the double range overflow the arithmetic.
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        if (outside == code0) {
            x0 = x;
            y0 = y;
            code0 = Region(x0, y0, xmin, ymin, xmax, ymax);
        } else {
            x1 = x;
            y1 = y;
            code1 = Region(x1, y1, xmin, ymin, xmax, ymax);
        }
    }
    return false;
}

namespace {

// The nearest integer, halves away from zero, held far enough inside int64
// that no walk's arithmetic overflows (such ends lie outside every plane).
std::int64_t Nearest(double v)
{
    constexpr double kFar = 4611686018427387904.0; // 2^62
    v = std::clamp(v, -kFar, kFar);
    return v > 0.0 ? std::int64_t(v + 0.5) : std::int64_t(v - 0.5);
}

// The n samples from `sample` on, `along` bytes apart.
std::uint64_t SumRun(unsigned char const* sample, std::ptrdiff_t along, std::int64_t n)
{
    std::uint64_t total = 0;
    if (along == 1 || along == -1) {
        unsigned char const* const first = along > 0 ? sample : sample - (n - 1);
        for (std::int64_t i = 0; i < n; ++i)
            total += first[i];
    } else {
        for (std::int64_t i = 0; i < n; ++i, sample += along)
            total += *sample;
    }
    return total;
}

// The walk of SumAlongLine from `sample`, run by run: `along` bytes a step
// of the major coordinate, `across` more on a step of the minor one, which
// is taken after sample k, minor steps j having been taken, when
// moves(k, j). For a fixed j that test only turns from false to true as k
// grows (the ideal line moves away from the minor coordinate), so the first
// k where it holds is sought near guess(k, j), where the ideal line lies
// halfway to the next minor coordinate, and the samples before it are added
// as one run. Stops after sample `steps`, or at a minor step past
// `minorRoom`. Answers the last step's k.
template <class Moves, class Guess>
std::int64_t WalkByRuns(unsigned char const* sample, std::ptrdiff_t along, std::ptrdiff_t across,
                        std::int64_t steps, std::int64_t minorRoom, Moves moves, Guess guess, std::uint64_t& total)
{
    std::int64_t k = 0;
    for (std::int64_t j = 0;; ++j) {
        std::int64_t next = k;
        if (!moves(k, j)) {
            double const at = std::ceil(guess(k, j));
            next = at > double(k + 1) ? (at < double(steps + 1) ? std::int64_t(at) : steps + 1) : k + 1;
            while (next > k + 1 && moves(next - 1, j))
                --next;
            while (next <= steps && !moves(next, j))
                ++next;
        }
        std::int64_t const last = std::min(next, steps);
        total += SumRun(sample, along, last - k + 1);
        sample += std::ptrdiff_t(last - k) * along;
        k = last;
        if (k == steps || j == minorRoom)
            return k;
        sample += along + across;
        ++k;
    }
}

} // namespace

void SumAlongLine(unsigned char const* plane, int top, int left, int height, int width, int stride, double* sum,
                  int* count, double ax, double ay, double bx, double by)
{
    *sum = 0.0;
    *count = 0;
    if (plane == nullptr || height <= 0 || width <= 0)
        return;
    for (double v : {ax, ay, bx, by})
        if (!std::isfinite(v))
            return;
    // P is the end with the smaller y, the first given on a level.
    double const px = by < ay ? bx : ax;
    double const py = by < ay ? by : ay;
    double const qx = by < ay ? ax : bx;
    double const qy = by < ay ? ay : by;
    double const dx = qx - px;
    double const dy = qy - py;
    std::int64_t const x = Nearest(px);
    std::int64_t const y = Nearest(py);
    std::int64_t const right = std::int64_t(left) + width - 1;
    std::int64_t const bottom = std::int64_t(top) + height - 1;
    if (x < left || x > right || y < top || y > bottom)
        return;
    // The walk runs over the samples from the start, one a step; the steps
    // the plane leaves room for are counted instead of testing the
    // coordinates against the plane's edges.
    unsigned char const* const sample = plane + std::ptrdiff_t(y - top) * stride + std::ptrdiff_t(x - left);
    std::uint64_t total = 0;
    std::int64_t taken;
    if (std::fabs(dx) > dy) {
        // x-major: x moves every step, to the end or to the plane's edge; y
        // follows the ideal line where it lies at this x: it grows unless
        // that takes it farther away.
        int const step = dx > 0.0 ? 1 : -1;
        std::int64_t const xEnd = Nearest(qx);
        std::int64_t const steps = step > 0 ? std::min(xEnd, right) - x : x - std::max(xEnd, std::int64_t(left));
        double const slope = dy / dx;
        auto const moves = [&](std::int64_t k, std::int64_t j) {
            double const fx = double(x + k * step);
            double const fy = double(y + j);
            double const ye = py + (fx - px) * slope;
            return !(std::fabs(fy + 1.0 - ye) > std::fabs(fy - ye));
        };
        auto const guess = [&](std::int64_t, std::int64_t j) {
            return ((double(y + j) + 0.5 - py) / slope + px - double(x)) * step;
        };
        taken = WalkByRuns(sample, step, stride, steps, bottom - y, moves, guess, total);
    } else {
        // y-major: y moves every step, to the end or to the plane's bottom;
        // x follows the ideal line where it lies at this y: it moves unless
        // that takes it farther away.
        int const step = dx > 0.0 ? 1 : dx < 0.0 ? -1 : 0;
        std::int64_t const yEnd = Nearest(qy);
        std::int64_t const steps = std::min(yEnd, bottom) - y;
        double const slope = dy != 0.0 ? dx / dy : 0.0;
        if (step == 0) {
            // Straight down: x never moves.
            total = SumRun(sample, stride, steps + 1);
            taken = steps;
        } else {
            auto const moves = [&](std::int64_t k, std::int64_t j) {
                double const fx = double(x + j * step);
                double const fy = double(y + k);
                double const xe = px + (fy - py) * slope;
                return !(std::fabs(fx + step - xe) > std::fabs(fx - xe));
            };
            auto const guess = [&](std::int64_t, std::int64_t j) {
                return (double(x + j * step) + 0.5 * step - px) / slope + py - double(y);
            };
            taken = WalkByRuns(sample, stride, step, steps, step > 0 ? right - x : x - left, moves, guess, total);
        }
    }
    int const samples = int(taken + 1);
    *sum = double(total);
    *count = samples;
}

namespace {

// The trial lines of one side over the tiles of the area they reach;
// entry(i, j) is the matrix entry of angle i and offset j.
template <class Entry>
std::int32_t Integrate(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width, int height,
                       int tileA, int tileB, PtVec2 const& a, PtVec2 const& b, double const* angles, int nAngles,
                       double const* offsets, int nOffsets, Entry entry, GenProgress* progress)
{
    for (int i = 0; i < nAngles; ++i)
        for (int j = 0; j < nOffsets; ++j)
            entry(i, j) = 0.0;
    IRect32 scan;
    GeomSetIRect32(scan, left, top, detail::Saturated(std::int64_t(left) + width),
                   detail::Saturated(std::int64_t(top) + height));
    IRect32 area;
    if (!ComputeEdgeNeighborhood(a.x, a.y, b.x, b.y, angles, nAngles, offsets, nOffsets, scan, area))
        return kCropSuccess;
    std::int64_t const entries = std::int64_t(nAngles) * nOffsets;
    if (entries > detail::kInt32Max)
        return kCropMemoryExhausted;
    std::unique_ptr<std::int32_t[]> const counts(new (std::nothrow) std::int32_t[std::size_t(entries)]());
    if (counts == nullptr)
        return kCropMemoryExhausted;
    detail::TilePass pass;
    if (std::int32_t const code = pass.Lay(area.left, area.top, GeomIRect32Width(area), GeomIRect32Height(area),
                                           tileA, tileB, 0, {buffer}))
        return code;
    for (std::int32_t t = 0; t < pass.Count(); ++t) {
        Tile const& tile = pass[t];
        if (std::int32_t const code = detail::ReadTileAndPoll(image, 0, tile, buffer, progress))
            return code;
        double const xmin = tile.left;
        double const ymin = tile.top;
        double const xmax = double(tile.left) + tile.width - 1;
        double const ymax = double(tile.top) + tile.height - 1;
        for (int i = 0; i < nAngles; ++i) {
            detail::TurnedSide const side = detail::TurnSide(a, b, angles[i]);
            for (int j = 0; j < nOffsets; ++j) {
                detail::EdgeLine const line = side.Shifted(offsets[j]);
                double x0, y0, x1, y1;
                if (!ClipLineToWindow(&x0, &y0, &x1, &y1, line.a.x, line.a.y, line.b.x, line.b.y, xmin, ymin, xmax,
                                      ymax))
                    continue;
                double sum = 0.0;
                int samples = 0;
                SumAlongLine(buffer->data, tile.top, tile.left, tile.height, tile.width, buffer->width, &sum,
                             &samples, x0, y0, x1, y1);
                entry(i, j) += sum;
                counts[std::size_t(i) * nOffsets + j] += samples;
            }
        }
    }
    for (int i = 0; i < nAngles; ++i)
        for (int j = 0; j < nOffsets; ++j)
            if (std::int32_t const samples = counts[std::size_t(i) * nOffsets + j])
                entry(i, j) /= samples;
    return kCropSuccess;
}

} // namespace

std::int32_t ComputeLineIntegrals(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width,
                                  int height, int tileA, int tileB, double ax, double ay, double bx, double by,
                                  double const* angles, int nAngles, double const* offsets, int nOffsets,
                                  double** matrix, GenProgress* progress)
{
    if (image == nullptr || matrix == nullptr)
        return kCropNothingUsable;
    if (nAngles < 1 || nOffsets < 1 || angles == nullptr || offsets == nullptr) {
        for (int i = 0; i < nAngles && nOffsets > 0; ++i)
            std::fill_n(matrix[i], nOffsets, 0.0);
        return kCropSuccess;
    }
    return Integrate(image, buffer, left, top, width, height, tileA, tileB, PtVec2 {ax, ay}, PtVec2 {bx, by},
                     angles, nAngles, offsets, nOffsets, [matrix](int i, int j) -> double& { return matrix[i][j]; },
                     progress);
}

std::int32_t ComputeLineIntegrals(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width,
                                  int height, int tileA, int tileB, double ax, double ay, double bx, double by,
                                  int offsetFirst, int offsetLast, int angleFirst, int angleLast, double** matrix,
                                  GenProgress* progress)
{
    if (image == nullptr || matrix == nullptr)
        return kCropNothingUsable;
    std::int64_t const nAngles = std::max<std::int64_t>(0, std::int64_t(angleLast) - angleFirst + 1);
    std::int64_t const nOffsets = std::max<std::int64_t>(0, std::int64_t(offsetLast) - offsetFirst + 1);
    if (nAngles == 0 || nOffsets == 0)
        return kCropSuccess;
    auto entry = [=](std::int64_t i, std::int64_t j) -> double& { return matrix[angleFirst + i][offsetFirst + j]; };
    if (nAngles > detail::kInt32Max / nOffsets) {
        for (std::int64_t i = 0; i < nAngles; ++i)
            for (std::int64_t j = 0; j < nOffsets; ++j)
                entry(i, j) = 0.0;
        return kCropMemoryExhausted;
    }
    // The trial values as the array form takes them.
    std::unique_ptr<double[]> const angles(new (std::nothrow) double[std::size_t(nAngles)]);
    std::unique_ptr<double[]> const offsets(new (std::nothrow) double[std::size_t(nOffsets)]);
    if (angles == nullptr || offsets == nullptr)
        return kCropMemoryExhausted;
    for (std::int64_t i = 0; i < nAngles; ++i)
        angles[i] = double(angleFirst + i);
    for (std::int64_t j = 0; j < nOffsets; ++j)
        offsets[j] = double(offsetFirst + j);
    return Integrate(image, buffer, left, top, width, height, tileA, tileB, PtVec2 {ax, ay}, PtVec2 {bx, by},
                     angles.get(), int(nAngles), offsets.get(), int(nOffsets), entry, progress);
}

} // namespace CropPhotos
