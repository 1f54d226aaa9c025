#pragma once

#include "LargeBuffer.h"
#include "crop/An8BitImage.h"
#include "crop/IRect32.h"

#include <cstddef>
#include <cstdint>

namespace cropscan {

// The photo-crop analysis's image over planes of bytes held in memory, all
// of one size, rows top down, at (0, 0). Reads of pixels outside the image
// (or of a plane it does not have) give 0 and writes there are dropped; a
// rectangle is moved only as far as it lies inside the caller's buffer.

class PlaneImage : public CropPhotos::An8BitImage {
public:
    // Planes whose samples are not set: every step writes a plane whole
    // before any reads it. std::bad_alloc when they cannot be had.
    PlaneImage(std::int32_t width, std::int32_t height, int planes = 1);
    PlaneImage(PlaneImage const&) = delete;
    PlaneImage& operator=(PlaneImage const&) = delete;

    // The image made width x height x planes over the memory it has when
    // that is enough, else over new memory; its samples are not set.
    void Reshape(std::int32_t width, std::int32_t height, int planes = 1);

    std::int32_t Width() const { return mWidth; }
    std::int32_t Height() const { return mHeight; }
    // Width x height samples, rows top down.
    std::uint8_t* Plane(int plane) { return mData.Data() + std::size_t(plane) * PlaneBytes(); }
    std::uint8_t const* Plane(int plane) const { return mData.Data() + std::size_t(plane) * PlaneBytes(); }

    std::int32_t planeCount() override { return mPlanes; }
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

    std::size_t PlaneBytes() const { return std::size_t(mWidth) * std::size_t(mHeight); }

    std::int32_t mWidth;
    std::int32_t mHeight;
    std::int32_t mPlanes;
    imagefiles::LargeBuffer mData;
};

} // namespace cropscan
