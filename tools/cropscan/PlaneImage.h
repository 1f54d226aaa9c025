#pragma once

#include "crop/An8BitImage.h"
#include "crop/IRect32.h"

#include <cstdint>
#include <vector>

namespace cropscan {

// The photo-crop analysis's image over planes of bytes held in memory, all
// of one size, rows top down, at (0, 0). Reads of pixels outside the image
// (or of a plane it does not have) give 0 and writes there are dropped; a
// rectangle is moved only as far as it lies inside the caller's buffer.
class PlaneImage : public CropPhotos::An8BitImage {
public:
    // Zeroed planes; std::bad_alloc when they cannot be had.
    PlaneImage(std::int32_t width, std::int32_t height, int planes = 1);

    std::int32_t Width() const { return mWidth; }
    std::int32_t Height() const { return mHeight; }
    std::vector<std::uint8_t>& Plane(int plane) { return mPlanes[std::size_t(plane)]; }

    std::int32_t planeCount() override { return std::int32_t(mPlanes.size()); }
    CropPhotos::IRect32 bounds() override;
    std::int32_t read(std::int32_t plane, CropPhotos::IRect32* rect, std::int32_t x, std::int32_t y,
                      unsigned char* data, std::int32_t bufferWidth, std::int32_t bufferHeight, std::int32_t,
                      std::int32_t) override;
    std::int32_t write(std::int32_t plane, CropPhotos::IRect32* rect, std::int32_t x, std::int32_t y,
                       unsigned char* data, std::int32_t bufferWidth, std::int32_t bufferHeight) override;

private:
    // The buffer positions of `rect` that lie in the buffer, and of those the
    // columns and rows that fall on the image (relative to (x, y)).
    struct Spans {
        CropPhotos::IRect32 buffer;
        CropPhotos::IRect32 image;
    };
    bool Clip(CropPhotos::IRect32 const* rect, std::int32_t x, std::int32_t y, unsigned char const* data,
              std::int32_t bufferWidth, std::int32_t bufferHeight, Spans& spans) const;

    std::int32_t mWidth;
    std::int32_t mHeight;
    std::vector<std::vector<std::uint8_t>> mPlanes;
};

} // namespace cropscan
