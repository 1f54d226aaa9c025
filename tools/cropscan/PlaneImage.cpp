/*
 * Keeps an image as planes of one byte a sample in a single buffer, and copies rectangles between
 * a plane and a caller's buffer. Both directions first go through Clip, which works out in buffer
 * coordinates which part of the rectangle lies in the buffer and which part of that on the image.
 * Reading fills whatever lies off the image with 0, and writing drops it. Reshape changes the
 * dimensions for reuse, taking new memory only when the old is too small.
 */
#include "PlaneImage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace cropscan {

using CropPhotos::IRect32;

PlaneImage::PlaneImage(std::int32_t width, std::int32_t height, int planes)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)), mPlanes(std::max(planes, 0)),
      mData(PlaneBytes() * std::size_t(mPlanes))
{
}

// Negative dimensions count as 0. Memory never shrinks here: going from 100 x 100 x 3 (30000
// bytes) to 200 x 50 x 2 (20000) keeps the buffer, and its old bytes stay, now laid out by the new
// width, so write samples before relying on them.
void PlaneImage::Reshape(std::int32_t width, std::int32_t height, int planes)
{
    std::int32_t const w = std::max(width, 0), h = std::max(height, 0);
    int const p = std::max(planes, 0);
    std::size_t const bytes = std::size_t(w) * std::size_t(h) * std::size_t(p);
    if (bytes > mData.Size()) {
        // The old memory goes first: the two are never held at once. Should
        // the new not be had, the image is left empty.
        mWidth = mHeight = mPlanes = 0;
        mData = imagefiles::LargeBuffer();
        mData = imagefiles::LargeBuffer(bytes);
    }
    mWidth = w;
    mHeight = h;
    mPlanes = p;
}

IRect32 PlaneImage::bounds() { return IRect32 {0, 0, mHeight, mWidth}; }

// True means there is buffer to fill, even where none of it meets the image. With x = -10, an
// image 100 wide covers buffer columns 10 to 109; a buffer 50 wide then gets image columns 10 to
// 50, the end excluded.
bool PlaneImage::Clip(IRect32 const* rect, std::int32_t x, std::int32_t y, unsigned char const* data,
                      std::int32_t bufferWidth, std::int32_t bufferHeight, Spans& spans) const
{
    if (rect == nullptr || data == nullptr
        || !CropPhotos::GeomOverlapRects(*rect, IRect32 {0, 0, bufferHeight, bufferWidth}, spans.buffer))
        return false;
    // The image relative to (x, y), in 64 bits: (x, y) may lie anywhere.
    auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    IRect32 const image {clamp(-std::int64_t(y)), clamp(-std::int64_t(x)), clamp(std::int64_t(mHeight) - y),
                         clamp(std::int64_t(mWidth) - x)};
    // An empty span makes the row loop in write run zero times and read clear every row.
    if (!CropPhotos::GeomOverlapRects(spans.buffer, image, spans.image))
        spans.image = IRect32 {};
    return true;
}

std::int32_t PlaneImage::read(std::int32_t plane, IRect32* rect, std::int32_t x, std::int32_t y, unsigned char* data,
                              std::int32_t bufferWidth, std::int32_t bufferHeight, std::int32_t, std::int32_t)
{
    Spans spans;
    if (!Clip(rect, x, y, data, bufferWidth, bufferHeight, spans))
        return 0;
    // An unknown plane reads as 0 throughout.
    bool const known = plane >= 0 && plane < mPlanes;
    for (std::int32_t r = spans.buffer.top; r < spans.buffer.bottom; ++r) {
        unsigned char* const row = data + std::ptrdiff_t(r) * bufferWidth;
        // The columns on the image, the rest reading 0.
        std::int32_t from = spans.buffer.right;
        // Until a row proves to meet the image, both ends sit at the right edge, so the first
        // memset clears all of it.
        std::int32_t to = spans.buffer.right;
        if (known && r >= spans.image.top && r < spans.image.bottom && spans.image.left < spans.image.right) {
            from = spans.image.left;
            to = spans.image.right;
            std::memcpy(row + from, Plane(plane) + (std::ptrdiff_t(y) + r) * mWidth + std::ptrdiff_t(x) + from,
                        std::size_t(to - from));
        }
        // Most tiles lie on the image whole: their rows have nothing to
        // clear, and the calls are left out.
        if (from > spans.buffer.left)
            std::memset(row + spans.buffer.left, 0, std::size_t(from - spans.buffer.left));
        if (spans.buffer.right > to)
            std::memset(row + to, 0, std::size_t(spans.buffer.right - to));
    }
    return 0;
}

std::int32_t PlaneImage::write(std::int32_t plane, IRect32* rect, std::int32_t x, std::int32_t y, unsigned char* data,
                               std::int32_t bufferWidth, std::int32_t bufferHeight)
{
    Spans spans;
    if (plane < 0 || plane >= mPlanes || !Clip(rect, x, y, data, bufferWidth, bufferHeight, spans))
        return 0;
    for (std::int32_t r = spans.image.top; r < spans.image.bottom; ++r) {
        std::uint8_t* const to = Plane(plane) + (std::ptrdiff_t(y) + r) * mWidth
            + std::ptrdiff_t(x) + spans.image.left;
        std::memcpy(to, data + std::ptrdiff_t(r) * bufferWidth + spans.image.left,
                    std::size_t(spans.image.right - spans.image.left));
    }
    return 0;
}

} // namespace cropscan
