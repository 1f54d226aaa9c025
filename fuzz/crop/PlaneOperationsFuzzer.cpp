// Every image-plane pass of the photo-crop analysis over an image whose
// bytes come from the input, with the rectangle, tile size, buffer sizes and
// depths, plane numbers, levels and a failing call picked by the input. The
// buffers are heap blocks of exactly their bytes, so a step past one is seen
// by the sanitizer; the in-memory image counts every rectangle handed to it
// that reaches outside the buffer it came with, which must never happen.
//
// Input: [pass][image width][height][rectangle][tiles][buffers][arguments]
// [failing call][samples...]; what runs out reads as zeros.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "crop/CropResult.h"
#include "crop/IRect32.h"
#include "crop/ImagePlaneOperations.h"
#include "crop/RawImageStruct.h"
#include "support/CancellingProgress.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

namespace {

using namespace CropPhotos;

// A buffer of a picked size and depth, or none.
dravon_test::RawBuffer PickBuffer(FuzzedDataProvider& input)
{
    std::int32_t const width = input.ConsumeIntegralInRange<std::int32_t>(-2, 80);
    std::int32_t const height = input.ConsumeIntegralInRange<std::int32_t>(-2, 40);
    // Mostly 8 bits; sometimes too few or more than a byte a pixel.
    std::int32_t const bits = input.ConsumeBool() ? 8 : input.ConsumeIntegralInRange<std::int32_t>(0, 40);
    return dravon_test::MakeRawBuffer(width, height, bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    int const pass = input.ConsumeIntegralInRange(0, 6);
    std::int32_t const imageWidth = input.ConsumeIntegralInRange<std::int32_t>(1, 64);
    std::int32_t const imageHeight = input.ConsumeIntegralInRange<std::int32_t>(1, 64);
    std::int32_t const left = input.ConsumeIntegralInRange<std::int32_t>(-8, 70);
    std::int32_t const top = input.ConsumeIntegralInRange<std::int32_t>(-8, 70);
    std::int32_t const width = input.ConsumeIntegralInRange<std::int32_t>(-2, 80);
    std::int32_t const height = input.ConsumeIntegralInRange<std::int32_t>(-2, 80);
    std::int32_t const tileWidth = input.ConsumeIntegralInRange<std::int32_t>(-1, 90);
    std::int32_t const tileHeight = input.ConsumeIntegralInRange<std::int32_t>(-1, 40);
    dravon_test::RawBuffer buffers[4] = {PickBuffer(input), PickBuffer(input), PickBuffer(input), PickBuffer(input)};
    std::int32_t const planeCount = input.ConsumeIntegralInRange<std::int32_t>(-1, 3);
    std::int32_t const planeA = input.ConsumeIntegralInRange<std::int32_t>(-1, 4);
    std::int32_t const planeB = input.ConsumeIntegralInRange<std::int32_t>(-1, 4);
    unsigned char const level = input.ConsumeIntegral<unsigned char>();
    int const failAt = input.ConsumeIntegralInRange(0, 20);
    int const cancelAt = input.ConsumeIntegralInRange(0, 20);

    dravon_test::MemoryImage image(imageWidth, imageHeight, 4);
    for (int plane = 0; plane < 4; ++plane)
        for (std::uint8_t& sample : image.Plane(plane))
            sample = input.ConsumeIntegral<std::uint8_t>();
    if (failAt > 0)
        image.FailCall(failAt, -77);
    dravon_test::CancellingProgress progress(cancelAt);
    GenProgress* const polled = cancelAt > 0 ? &progress : nullptr;

    RawImageStruct* planes[3] = {buffers[0].get(), buffers[1].get(), buffers[2].get()};
    std::int32_t result = 0;
    switch (pass) {
    case 0: {
        bool found = false;
        result = IsThereTransparency(&image, left, top, width, height, buffers[0].get(), tileWidth, tileHeight,
                                     found, polled);
        break;
    }
    case 1:
        result = PremultiplyAlpha(&image, planeCount, left, top, width, height, planes, &image, buffers[3].get(),
                                  &image, tileWidth, tileHeight, polled);
        break;
    case 2:
        result = ImagePlaneThreshold(&image, buffers[0].get(), left, top, width, height, level, tileWidth,
                                     tileHeight, &image, buffers[1].get(), polled);
        break;
    case 3:
        result = MarkGradientMagnitudeMaxima(&image, buffers[0].get(), left, top, width, height, &image,
                                             buffers[1].get(), tileWidth, tileHeight, polled);
        break;
    case 4:
        result = ImagePlaneCopy(&image, planeA, buffers[0].get(), left, top, width, height, tileWidth, tileHeight,
                                &image, planeB, buffers[1].get(), polled);
        break;
    case 5:
        result = ImagePlaneSetPixels(&image, planeA, buffers[0].get(), left, top, width, height, level, tileWidth,
                                     tileHeight, polled);
        break;
    default: {
        IRect32 box;
        result = ImagePlaneBoundingBox(&image, buffers[0].get(), left, top, width, height, tileWidth, tileHeight,
                                       box, polled);
        // The box lies within the rectangle.
        if (!GeomIRect32Empty(box))
            Check(box.left >= left && box.top >= top && box.right <= left + width && box.bottom <= top + height);
        break;
    }
    }
    Check(result == kCropSuccess || result == kCropNothingUsable || result == kCropBufferTooSmall
          || result == kCropCancelled || result == -77);
    Check(image.Faults() == 0);
    return 0;
}
