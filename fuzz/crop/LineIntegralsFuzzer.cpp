// The photo-crop analysis's line routines with what the input picks:
// segments and windows of any size (NaN and infinities too) for the clip;
// walks over small planes from anywhere; line-integral matrices over an
// in-memory image with picked scan areas, tiles, buffers, trial angles and
// offsets (unsorted, NaN, huge, by range from any base), failing reads and
// cancellation; the refinement of picked photos; the scan-border extension;
// the rectangle fit. Buffers are heap blocks of exactly their bytes, and
// the in-memory image counts every rectangle that reaches outside the buffer
// it came with, which must never happen.
//
// Input: [routine][sizes][arguments...]; what runs out reads as zeros.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <vector>

#include "FuzzCheck.h"
#include "crop/CropResult.h"
#include "crop/EdgeRefinement.h"
#include "crop/GsComponent.h"
#include "crop/LineIntegrals.h"
#include "crop/OffsetArrays.h"
#include "crop/PhotoConstraints.h"
#include "crop/PtVec2.h"
#include "crop/RectangleFit.h"
#include "crop/ScanBoundaryExtension.h"
#include "support/CancellingProgress.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

namespace {

using namespace CropPhotos;

// A coordinate: mostly near the planes, sometimes anything at all.
double Coordinate(FuzzedDataProvider& input)
{
    // Six picks in eight land in -40 to 120; pick 0 gives a finite double of any size. Once the
    // input has run out, the pick is 0 and the value is the lowest double rather than 0.0, so
    // short inputs lean towards huge coordinates.
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return input.ConsumeFloatingPoint<double>();
    case 1:
        return std::numeric_limits<double>::quiet_NaN();
    default:
        return input.ConsumeFloatingPointInRange<double>(-40, 120);
    }
}

// Up to eight trial values, possibly none. Ascending ones are evenly spaced: a count of 4 gives
// -4.0, -2.5, -1.0 and 0.5. The others come from Coordinate, so they may be unsorted, repeated or
// NaN.
std::vector<double> Trials(FuzzedDataProvider& input)
{
    std::vector<double> values(std::size_t(input.ConsumeIntegralInRange(0, 8)));
    bool const ascending = input.ConsumeBool();
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = ascending ? -4.0 + 1.5 * double(i) : Coordinate(input);
    return values;
}

// The codes a routine over the in-memory image may answer.
bool IsCode(std::int32_t code)
{
    // -77 is the code Setting hands to the image for its failing call; the two must stay the same.
    return code == kCropSuccess || code == kCropNothingUsable || code == kCropMemoryExhausted
        || code == kCropCancelled || code == kCropBufferTooSmall || code == -77;
}

// An image, a buffer, a scan area, tiles, a failing call and cancellation.
struct Setting {
    // Members are initialized in the order they are declared, which fixes the order of the picks.
    // The picks inside one parenthesized call, such as the two image sizes, may be drawn in either
    // order, so another compiler may read the same input differently.
    explicit Setting(FuzzedDataProvider& input)
        : image(input.ConsumeIntegralInRange(1, 64), input.ConsumeIntegralInRange(1, 64)),
          buffer(dravon_test::MakeRawBuffer(input.ConsumeIntegralInRange(-1, 48),
                                            input.ConsumeIntegralInRange(-1, 48),
                                            input.ConsumeBool() ? 8 : input.ConsumeIntegralInRange(0, 40))),
          left(input.ConsumeIntegralInRange(-20, 70)), top(input.ConsumeIntegralInRange(-20, 70)),
          width(input.ConsumeIntegralInRange(-2, 90)), height(input.ConsumeIntegralInRange(-2, 90)),
          tileA(input.ConsumeIntegralInRange(-1, 40)), tileB(input.ConsumeIntegralInRange(-1, 40)),
          progress(input.ConsumeIntegralInRange(0, 12)), usesProgress(input.ConsumeBool())
    {
        // One input byte a sample: an image of 64 by 64 takes 4,096 bytes. When the input is
        // shorter, every later pick falls to its lowest value, which here means no failing call.
        for (std::uint8_t& v : image.Plane(0))
            v = input.ConsumeIntegral<std::uint8_t>();
        // 0, the value of an exhausted input, leaves the image without a failing call.
        if (int const failAt = input.ConsumeIntegralInRange(0, 12))
            image.FailCall(failAt, -77);
    }

    // Null stands for a caller that offers no cancellation, so the routines are run both with and
    // without a progress object.
    GenProgress* Progress() { return usesProgress ? &progress : nullptr; }

    dravon_test::MemoryImage image;
    dravon_test::RawBuffer buffer;
    // The scan area is picked apart from the image, so it may start outside it, reach past it, or
    // have a width or height of 0 or below.
    int left, top, width, height;
    int tileA, tileB;
    dravon_test::CancellingProgress progress;
    bool usesProgress;
};

// Owns a matrix whose index ranges include both ends and may start at any base, so that m[rl][cl]
// is its first element. It must not be copied, as both copies would free the same memory.
struct Matrix {
    int rl, rh, cl, ch;
    double** m;
    // The bounds are declared before m, so they are already set when the allocation reads them.
    Matrix(int rl_, int rh_, int cl_, int ch_)
        : rl(rl_), rh(rh_), cl(cl_), ch(ch_), m(dmatrix_contiguous(rl, rh, cl, ch))
    {
    }
    ~Matrix() { free_dmatrix_contiguous(m, rl, rh, cl, ch); }
};

// The first four coordinates are the segment's ends; the last four are the window's left, top,
// right and bottom, in no enforced order.
void Clip(FuzzedDataProvider& input)
{
    double coordinates[8];
    for (double& c : coordinates)
        c = Coordinate(input);
    double x0, y0, x1, y1;
    // The clipped ends start without values and are read only when the routine reports a segment
    // left inside the window.
    if (ClipLineToWindow(&x0, &y0, &x1, &y1, coordinates[0], coordinates[1], coordinates[2], coordinates[3],
                         coordinates[4], coordinates[5], coordinates[6], coordinates[7])) {
        // The tolerance grows with the edge: for an edge at 99 it is 0.0001. A NaN edge fails
        // every comparison, so a window that has one must be answered with false.
        for (double x : {x0, x1})
            Check(x >= coordinates[4] - 1e-6 * (1 + std::fabs(coordinates[4]))
                  && x <= coordinates[6] + 1e-6 * (1 + std::fabs(coordinates[6])));
        for (double y : {y0, y1})
            Check(y >= coordinates[5] - 1e-6 * (1 + std::fabs(coordinates[5]))
                  && y <= coordinates[7] + 1e-6 * (1 + std::fabs(coordinates[7])));
    }
}

void Walk(FuzzedDataProvider& input)
{
    int const width = input.ConsumeIntegralInRange(0, 40);
    int const height = input.ConsumeIntegralInRange(0, 40);
    // Up to three bytes of padding a row, so that a walk that mistakes the width for the stride
    // lands on other samples.
    int const stride = width + input.ConsumeIntegralInRange(0, 3);
    // The extra byte keeps the vector from being empty when the width or height is 0, so data()
    // still points at an element.
    std::vector<std::uint8_t> plane(std::size_t(stride) * std::size_t(height) + 1);
    for (std::uint8_t& v : plane)
        v = input.ConsumeIntegral<std::uint8_t>();
    int const left = input.ConsumeBool() ? input.ConsumeIntegralInRange(-50, 50) : input.ConsumeIntegral<int>();
    int const top = input.ConsumeBool() ? input.ConsumeIntegralInRange(-50, 50) : input.ConsumeIntegral<int>();
    // Both start at -1, so the check below also fails if the routine returns without setting them.
    double sum = -1;
    int count = -1;
    // The ends are placed relative to the plane's origin so that most walks come near it however
    // far off that is. The sums are made in double, so an origin near the limits of int cannot
    // overflow here.
    double const ax = left + Coordinate(input), ay = top + Coordinate(input);
    double const bx = left + Coordinate(input), by = top + Coordinate(input);
    SumAlongLine(plane.data(), top, left, height, width, stride, &sum, &count, ax, ay, bx, by);
    // A plane of 40 by 40 allows at most 80 samples and a sum of 20,400. With a count of 0 the sum
    // must be 0 too.
    Check(count >= 0 && count <= width + height && sum >= 0 && sum <= 255.0 * count);
}

void Integrals(FuzzedDataProvider& input)
{
    Setting s(input);
    bool const byRange = input.ConsumeBool();
    double const ax = Coordinate(input), ay = Coordinate(input), bx = Coordinate(input), by = Coordinate(input);
    std::int32_t code;
    if (byRange) {
        // The caller's matrix spans index 0 whatever its ranges: bases stay
        // modest.
        int const angleFirst = input.ConsumeIntegralInRange(-1000, 1000);
        // The last index may fall below the first, which makes an empty range: 10 to 8 still gets
        // a matrix row 10, but the loops below visit nothing.
        int const angleLast = angleFirst + input.ConsumeIntegralInRange(-2, 6);
        int const offsetFirst = input.ConsumeIntegralInRange(-1000, 1000);
        int const offsetLast = offsetFirst + input.ConsumeIntegralInRange(-2, 6);
        Matrix matrix(angleFirst, std::max(angleFirst, angleLast), offsetFirst, std::max(offsetFirst, offsetLast));
        code = ComputeLineIntegrals(&s.image, s.buffer.get(), s.left, s.top, s.width, s.height, s.tileA, s.tileB, ax,
                                    ay, bx, by, offsetFirst, offsetLast, angleFirst, angleLast, matrix.m,
                                    s.Progress());
        // Means of bytes, once the matrix is complete.
        for (int r = angleFirst; code == kCropSuccess && r <= angleLast; ++r)
            for (int c = offsetFirst; c <= offsetLast; ++c)
                Check(matrix.m[r][c] >= 0.0 && matrix.m[r][c] <= 255.0);
    } else {
        std::vector<double> const angles = Trials(input);
        std::vector<double> const offsets = Trials(input);
        // Without trials the matrix keeps one row and one column, while the routine is still told
        // a count of 0.
        int const rows = std::max<int>(1, int(angles.size()));
        int const columns = std::max<int>(1, int(offsets.size()));
        Matrix matrix(0, rows - 1, 0, columns - 1);
        code = ComputeLineIntegrals(&s.image, s.buffer.get(), s.left, s.top, s.width, s.height, s.tileA, s.tileB, ax,
                                    ay, bx, by, angles.data(), int(angles.size()), offsets.data(),
                                    int(offsets.size()), matrix.m, s.Progress());
        // Here rows and columns count from 0, unlike the range form above. A NaN mean fails the
        // check, even where the trial itself was NaN.
        for (std::size_t i = 0; code == kCropSuccess && i < angles.size(); ++i)
            for (std::size_t j = 0; j < offsets.size(); ++j)
                Check(matrix.m[i][j] >= 0.0 && matrix.m[i][j] <= 255.0);
    }
    Check(IsCode(code));
    Check(s.image.Faults() == 0);
}

// The corners are picked independently, so they seldom form a true rectangle and may cross,
// coincide or hold NaN.
RotatedFRectangle PickRectangle(FuzzedDataProvider& input)
{
    RotatedFRectangle r;
    for (FPoint* p : {&r.p0, &r.p1, &r.p2, &r.p3})
        *p = FPoint {Coordinate(input), Coordinate(input)};
    return r;
}

void Refine(FuzzedDataProvider& input)
{
    Setting s(input);
    std::list<RotatedFRectangle> photos;
    for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i)
        photos.push_back(PickRectangle(input));
    std::vector<double> const angles = Trials(input);
    std::vector<double> const offsets = Trials(input);
    // One row for each angle and one column for each offset, and never less than one of either, as
    // the last index must not fall below 0.
    Matrix matrix(0, std::max<int>(1, int(angles.size())) - 1, 0, std::max<int>(1, int(offsets.size())) - 1);
    // The values go to the fields in the order these are declared, so reordering the struct would
    // change what is picked here.
    PhotoConstraints constraints {0, 150, input.ConsumeFloatingPoint<double>(), 0,
                                  input.ConsumeFloatingPoint<double>()};
    std::int32_t const code
        = RefinePhotos(&s.image, s.buffer.get(), s.left, s.top, s.width, s.height, s.tileA, s.tileB, photos,
                       angles.data(), int(angles.size()), offsets.data(), int(offsets.size()), matrix.m,
                       input.ConsumeFloatingPoint<double>(), Coordinate(input), input.ConsumeFloatingPoint<double>(),
                       constraints, s.Progress());
    // Narrower than IsCode: a failing read or a buffer that is too small must not come out of the
    // refinement as a code of its own.
    Check(code == kCropSuccess || code == kCropCancelled);
    Check(s.image.Faults() == 0);
}

void Extend(FuzzedDataProvider& input)
{
    Setting s(input);
    // Given as top, left, bottom, right. A negative size turns the bounds inside out: left 10 with
    // width -2 ends at 8.
    IRect32 const bounds {s.top, s.left, s.top + s.height, s.left + s.width};
    GsComponent component;
    // The window takes any integers and has no relation to the rectangle picked next, so the two
    // may contradict each other.
    SetIntWindow(component.window, input.ConsumeIntegral<std::int32_t>(), input.ConsumeIntegral<std::int32_t>(),
                 input.ConsumeIntegral<std::int32_t>(), input.ConsumeIntegral<std::int32_t>());
    component.rect = PickRectangle(input);
    double const threshold = input.ConsumeFloatingPoint<double>();
    double const margin = Coordinate(input);
    Check(IsCode(ExtendToScanBoundaryIfNecessary(component, &s.image, s.buffer.get(), bounds, s.tileA, s.tileB,
                                                 threshold, margin, s.Progress())));
    bool present = false;
    PtVec2 ends[4];
    for (PtVec2& end : ends)
        end = PtVec2 {Coordinate(input), Coordinate(input)};
    // Runs on the same image, buffer and progress as the extension above, so any state those keep
    // carries over. The fault check at the end covers both calls.
    Check(IsCode(ExtensionEdgesPresent(&s.image, s.buffer.get(), bounds, s.tileA, s.tileB, ends[0], ends[1], ends[2],
                                       ends[3], present, s.Progress(), threshold, margin)));
    Check(s.image.Faults() == 0);
}

void Fit(FuzzedDataProvider& input)
{
    PtVec2 corners[4];
    for (PtVec2& corner : corners)
        corner = PtVec2 {Coordinate(input), Coordinate(input)};
    PtVec2 result[4];
    // The result is not checked, as corners may be NaN or huge; only a crash or a sanitizer report
    // would show here.
    FitRectangleToCorners(corners, result, input.ConsumeFloatingPoint<double>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // One routine a run. An empty input picks 0 and so goes to Clip, and the default case stands
    // for 5.
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        Clip(input);
        break;
    case 1:
        Walk(input);
        break;
    case 2:
        Integrals(input);
        break;
    case 3:
        Refine(input);
        break;
    case 4:
        Extend(input);
        break;
    default:
        Fit(input);
        break;
    }
    return 0;
}
