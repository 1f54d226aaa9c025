#pragma once

#include "crop/An8BitImage.h"
#include "crop/IRect32.h"

#include <cstdint>
#include <vector>

namespace dravon_test {

// The photo-crop analysis's image over planes of bytes in memory, for tests
// and benchmarks of every crop pass: any bounds and number of planes, rows
// top down. It behaves as a well-made caller's image does:
// - reads of pixels outside the bounds (or of a plane it does not have)
//   give 0, writes there are dropped;
// - a call can be made to fail: the kth read or write from now answers the
//   code and moves nothing;
// - a rectangle that reaches outside the caller's buffer is a caller's fault:
//   only its part inside the buffer moves, and the fault is counted.
class MemoryImage : public CropPhotos::An8BitImage {
public:
    MemoryImage(CropPhotos::IRect32 const& bounds, int planes = 1);
    MemoryImage(std::int32_t width, std::int32_t height, int planes = 1);

    std::int32_t Width() const { return mBounds.right - mBounds.left; }
    std::int32_t Height() const { return mBounds.bottom - mBounds.top; }
    // Pixel (x, y) in image coordinates, inside the bounds.
    std::uint8_t& At(int plane, std::int32_t x, std::int32_t y);
    std::uint8_t At(int plane, std::int32_t x, std::int32_t y) const;
    // A plane's bytes, row after row over the bounds.
    std::vector<std::uint8_t>& Plane(int plane) { return mPlanes[std::size_t(plane)]; }
    std::vector<std::uint8_t> const& Plane(int plane) const { return mPlanes[std::size_t(plane)]; }

    // The kth read or write from now (1 = the next) answers `code`.
    void FailCall(int k, std::int32_t code);
    int Reads() const { return mReads; }
    int Writes() const { return mWrites; }
    // Rectangles that reached outside the buffer they came with.
    int Faults() const { return mFaults; }

    std::int32_t planeCount() override { return std::int32_t(mPlanes.size()); }
    CropPhotos::IRect32 bounds() override { return mBounds; }
    std::int32_t read(std::int32_t plane, CropPhotos::IRect32* rect, std::int32_t x, std::int32_t y,
                      unsigned char* data, std::int32_t bufferWidth, std::int32_t bufferHeight, std::int32_t,
                      std::int32_t) override;
    std::int32_t write(std::int32_t plane, CropPhotos::IRect32* rect, std::int32_t x, std::int32_t y,
                       unsigned char* data, std::int32_t bufferWidth, std::int32_t bufferHeight) override;

private:
    // The scripted answer of this call, or 0.
    std::int32_t Scripted();
    // The part of rect inside the buffer; counts a fault when that is less.
    CropPhotos::IRect32 InBuffer(CropPhotos::IRect32 const* rect, unsigned char const* data, std::int32_t bufferWidth,
                                 std::int32_t bufferHeight);

    CropPhotos::IRect32 mBounds;
    std::vector<std::vector<std::uint8_t>> mPlanes;
    int mCalls = 0;
    int mFailAt = 0;
    std::int32_t mFailCode = 0;
    int mReads = 0;
    int mWrites = 0;
    int mFaults = 0;
};

} // namespace dravon_test
