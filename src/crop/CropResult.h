#pragma once

#include <cstdint>

namespace CropPhotos {

// The analysis throws nothing: every routine answers one of these codes, or
// a non-zero code of the caller's An8BitImage, which is passed up unchanged.
enum : std::int32_t {
    kCropSuccess = 0,
    // A component too small to analyse, no boundary points, a failure of the
    // seed fill other than memory, or arguments nothing can be done with.
    kCropNothingUsable = 1,
    // A read from, or a write to, a host channel port failed.
    kCropPortReadFailed = 3,
    kCropPortWriteFailed = 4,
    kCropMemoryExhausted = 5,
    // The caller's progress object asked to stop.
    kCropCancelled = 6,
    // A caller's buffer cannot hold what has to be laid into it.
    kCropBufferTooSmall = 10,
};

} // namespace CropPhotos
