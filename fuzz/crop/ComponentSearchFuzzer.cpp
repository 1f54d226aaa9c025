// The component search from a mask whose samples come from the input to the
// list of photos, with the strip, mask and fill buffers, the tiles, the
// photo constraints (resolutions of 0, below 0, not a number or infinite
// among them), the scan-border extension's numbers and a cancel picked by
// the input; now and then the single-component search over the same mask.
// The buffers are heap blocks of exactly their bytes, so a step past one is
// seen by the sanitizer; the in-memory images count every rectangle handed
// to them that reaches outside the buffer it came with, which must never
// happen. The search must end with one of its own codes.
//
// Input: [search][mask width][height][run length][buffers][tiles][numbers]
// [cancel][samples...]; each sample covers a run of pixels, and what runs
// out reads as zeros.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <vector>

#include "FuzzCheck.h"
#include "crop/ComponentSearch.h"
#include "crop/CropResult.h"
#include "crop/GsComponent.h"
#include "crop/IRect32.h"
#include "crop/PhotoConstraints.h"
#include "crop/RotatedFRectangle.h"
#include "support/CancellingProgress.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

namespace {

using namespace CropPhotos;

// A buffer of a picked size, mostly of bytes, or none.
dravon_test::RawBuffer PickBuffer(FuzzedDataProvider& input, std::int32_t most)
{
    std::int32_t const width = input.ConsumeIntegralInRange<std::int32_t>(-1, most);
    std::int32_t const height = input.ConsumeIntegralInRange<std::int32_t>(-1, most);
    std::int32_t const bits = input.ConsumeIntegralInRange(0, 15) != 0 ? 8 : input.ConsumeIntegralInRange(0, 40);
    return dravon_test::MakeRawBuffer(width, height, bits);
}

// A number the caller might hand over: ordinary, or one a careless caller
// passes.
double PickNumber(FuzzedDataProvider& input, double low, double high)
{
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return 0.0;
    case 1:
        return -input.ConsumeFloatingPointInRange(0.0, high);
    case 2:
        return std::numeric_limits<double>::quiet_NaN();
    case 3:
        return std::numeric_limits<double>::infinity();
    default:
        return input.ConsumeFloatingPointInRange(low, high);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    bool const single = input.ConsumeIntegralInRange(0, 7) == 0;
    std::int32_t const width = input.ConsumeIntegralInRange<std::int32_t>(1, 256);
    std::int32_t const height = input.ConsumeIntegralInRange<std::int32_t>(1, 256);
    int const run = input.ConsumeIntegralInRange(1, 64);
    dravon_test::RawBuffer const strip = PickBuffer(input, 300);
    dravon_test::RawBuffer const maskBuffer = PickBuffer(input, 140);
    dravon_test::RawBuffer const fillBuffer = PickBuffer(input, 140);
    int const tileWidth = input.ConsumeIntegralInRange(-1, 130);
    int const tileHeight = input.ConsumeIntegralInRange(-1, 130);
    PhotoConstraints constraints {};
    constraints.resolution = PickNumber(input, 1.0, 1200.0);
    constraints.maxAspect = PickNumber(input, 1.0, 20.0);
    constraints.minArea = PickNumber(input, 0.0, 5000.0);
    double const threshold = PickNumber(input, 0.0, 255.0);
    double const margin = PickNumber(input, 0.0, 8.0);
    int const cancelAt = input.ConsumeIntegralInRange(0, 12);

    dravon_test::MemoryImage mask(width, height);
    dravon_test::MemoryImage fill(width, height);
    std::vector<std::uint8_t>& samples = mask.Plane(0);
    for (std::size_t at = 0; at < samples.size() && input.remaining_bytes() > 0; at += std::size_t(run)) {
        std::uint8_t const sample = input.ConsumeIntegral<std::uint8_t>();
        for (std::size_t i = at; i < std::min(samples.size(), at + std::size_t(run)); ++i)
            samples[i] = sample;
    }
    dravon_test::CancellingProgress progress(cancelAt);
    GenProgress* const polled = cancelAt > 0 ? &progress : nullptr;

    std::list<GsComponent> components;
    std::list<RotatedFRectangle> photos;
    std::int32_t const result = single
        ? TiledFindSingleComponent(&mask, mask.bounds(), maskBuffer.get(), fillBuffer.get(), tileWidth, tileHeight,
                                   threshold, margin, constraints, components, photos, polled)
        : TiledFindConnectedComps(&mask, mask.bounds(), strip.get(), maskBuffer.get(), tileWidth, tileHeight,
                                  threshold, margin, constraints, &fill, fillBuffer.get(), components, photos,
                                  polled);
    Check(result == kCropSuccess || result == kCropNothingUsable || result == kCropMemoryExhausted
          || result == kCropCancelled || result == kCropBufferTooSmall);
    // Every accepted component is among the photos.
    Check(photos.size() >= components.size());
    Check(mask.Faults() == 0 && fill.Faults() == 0);
    return 0;
}
