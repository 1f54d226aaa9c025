#pragma once

#include "crop/RawImageStruct.h"

#include <cstdint>
#include <memory>

namespace dravon_test {

// A raw buffer of the photo-crop analysis from its default allocator, freed
// with it.
struct RawBufferDelete {
    void operator()(CropPhotos::RawImageStruct* buffer) const { CropPhotos::DefaultBufferDelete(buffer, nullptr); }
};
using RawBuffer = std::unique_ptr<CropPhotos::RawImageStruct, RawBufferDelete>;

inline RawBuffer MakeRawBuffer(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel = 8)
{
    return RawBuffer(CropPhotos::DefaultBufferCreate(width, height, bitsPerPixel, nullptr));
}

} // namespace dravon_test
