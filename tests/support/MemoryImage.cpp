/*
 * Keeps each plane as packed bytes over the bounds and copies rectangles between them and a
 * caller's buffer. A read or write first counts itself and asks Scripted() for a failure, then
 * lets InBuffer() trim the rectangle to the buffer, and finally moves only the columns that also
 * lie in the image. The rectangle is in buffer coordinates, and x and y place the buffer's origin
 * in the image, so buffer sample (c, r) pairs with pixel (x + c, y + r).
 */
#include "support/MemoryImage.h"

#include <algorithm>
#include <cstring>

namespace dravon_test {

using CropPhotos::IRect32;

MemoryImage::MemoryImage(IRect32 const& bounds, int planes) : mBounds(bounds)
{
    std::size_t const pixels = CropPhotos::GeomIRect32Empty(bounds)
        ? 0
        : std::size_t(bounds.right - bounds.left) * std::size_t(bounds.bottom - bounds.top);
    mPlanes.assign(std::size_t(std::max(planes, 0)), std::vector<std::uint8_t>(pixels, 0));
}

// The rectangle's fields run top, left, bottom, right, so height comes before width.
MemoryImage::MemoryImage(std::int32_t width, std::int32_t height, int planes)
    : MemoryImage(IRect32 {0, 0, height, width}, planes)
{
}

std::uint8_t& MemoryImage::At(int plane, std::int32_t x, std::int32_t y)
{
    return mPlanes[std::size_t(plane)][std::size_t(y - mBounds.top) * std::size_t(Width())
                                       + std::size_t(x - mBounds.left)];
}

std::uint8_t MemoryImage::At(int plane, std::int32_t x, std::int32_t y) const
{
    return mPlanes[std::size_t(plane)][std::size_t(y - mBounds.top) * std::size_t(Width())
                                       + std::size_t(x - mBounds.left)];
}

void MemoryImage::FailCall(int k, std::int32_t code)
{
    // Reads and writes share one count, so after 5 calls k = 1 fails the sixth. Only that call
    // fails, and a new request replaces the old one.
    mFailAt = mCalls + k;
    mFailCode = code;
}

std::int32_t MemoryImage::Scripted()
{
    ++mCalls;
    return mCalls == mFailAt ? mFailCode : 0;
}

IRect32 MemoryImage::InBuffer(IRect32 const* rect, unsigned char const* data, std::int32_t bufferWidth,
                              std::int32_t bufferHeight)
{
    IRect32 inside {};
    if (rect == nullptr || CropPhotos::GeomIRect32Empty(*rect))
        return inside;
    // A null buffer counts as a fault only for a non-empty rectangle. A 10-wide rectangle over an
    // 8-wide buffer counts one fault and keeps 8 columns.
    if (data == nullptr || !CropPhotos::GeomOverlapRects(*rect, IRect32 {0, 0, bufferHeight, bufferWidth}, inside)
        || !CropPhotos::GeomIRect32Equal(inside, *rect))
        ++mFaults;
    if (data == nullptr || CropPhotos::GeomIRect32Empty(inside))
        return IRect32 {};
    return inside;
}

std::int32_t MemoryImage::read(std::int32_t plane, IRect32* rect, std::int32_t x, std::int32_t y,
                               unsigned char* data, std::int32_t bufferWidth, std::int32_t bufferHeight, std::int32_t,
                               std::int32_t)
{
    ++mReads;
    if (std::int32_t const code = Scripted())
        return code;
    IRect32 const inside = InBuffer(rect, data, bufferWidth, bufferHeight);
    bool const known = plane >= 0 && std::size_t(plane) < mPlanes.size();
    for (std::int32_t r = inside.top; r < inside.bottom; ++r) {
        unsigned char* const row = data + std::ptrdiff_t(r) * bufferWidth;
        std::int64_t const imageY = std::int64_t(y) + r;
        // The columns of the row that lie inside the bounds; the rest read 0.
        std::int64_t from = std::max<std::int64_t>(inside.left, std::int64_t(mBounds.left) - x);
        // Sums are 64-bit so that extreme positions cannot overflow. With image columns 0 to 100,
        // x = -3 and buffer columns 0 to 10, from is 3 and to is 10, so the first three read 0.
        std::int64_t to = std::min<std::int64_t>(inside.right, std::int64_t(mBounds.right) - x);
        // Collapsing the range at the right end makes the first memset clear the whole row and
        // skips the other two steps.
        if (!known || imageY < mBounds.top || imageY >= mBounds.bottom || from >= to)
            from = to = inside.right;
        if (from > inside.left)
            std::memset(row + inside.left, 0, std::size_t(from - inside.left));
        if (from < to)
            std::memcpy(row + from, &At(plane, std::int32_t(x + from), std::int32_t(imageY)), std::size_t(to - from));
        if (to < inside.right)
            std::memset(row + to, 0, std::size_t(inside.right - to));
    }
    return 0;
}

std::int32_t MemoryImage::write(std::int32_t plane, IRect32* rect, std::int32_t x, std::int32_t y,
                                unsigned char* data, std::int32_t bufferWidth, std::int32_t bufferHeight)
{
    ++mWrites;
    if (std::int32_t const code = Scripted())
        return code;
    IRect32 const inside = InBuffer(rect, data, bufferWidth, bufferHeight);
    // Checked after InBuffer(), so a bad rectangle is counted even when the plane does not exist.
    if (plane < 0 || std::size_t(plane) >= mPlanes.size())
        return 0;
    for (std::int32_t r = inside.top; r < inside.bottom; ++r) {
        std::int64_t const imageY = std::int64_t(y) + r;
        if (imageY < mBounds.top || imageY >= mBounds.bottom)
            continue;
        std::int64_t const from = std::max<std::int64_t>(inside.left, std::int64_t(mBounds.left) - x);
        std::int64_t const to = std::min<std::int64_t>(inside.right, std::int64_t(mBounds.right) - x);
        if (from < to)
            std::memcpy(&At(plane, std::int32_t(x + from), std::int32_t(imageY)),
                        data + std::ptrdiff_t(r) * bufferWidth + from, std::size_t(to - from));
    }
    return 0;
}

} // namespace dravon_test
