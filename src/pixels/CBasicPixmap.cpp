/*
 * Turns a size, depth, plane count and row alignment into row bytes, offsets and plane addresses,
 * and writes these into CPixels descriptors. A new size passes CheckedRowBytes before it is
 * stored. MakeSubPixels clips a rectangle and hands it to MakePixels relative to the origin;
 * MakePixels and Pixels both end in AimPlanes, which sets the plane pointers. The memory itself
 * comes from the derived class through Base(), and a null base leaves a descriptor with its
 * geometry but no pointers set here.
 */
#include "pixels/CBasicPixmap.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>

#include "core/CException.h"
#include "pixels/CPixels.h"

namespace Dravon {
namespace {

constexpr int kMemFullErr = -108;

[[noreturn]] void ThrowMemFull() { throw CSystemError(kMemFullErr); }

} // namespace

CBasicPixmap::CBasicPixmap(int pixelBits, int width, int height, int planes, int rowAlignment)
    : mPixelBits(pixelBits), mWidth(width), mHeight(height), mPlanes(planes), mRowAlignment(rowAlignment),
      mRowBytes(CheckedRowBytes(width, height))
{
}

int CBasicPixmap::CalcRowBytes(int width, int pixelBits, int rowAlignment)
{
    assert(rowAlignment >= 1);
    // Bits round up to whole bytes, then bytes round up to the alignment. Five pixels of 24 bits
    // are 120 bits, so 15 bytes; with alignment 4, padded is 18 and 18 - 18 % 4 gives 16.
    long const bytes = (static_cast<long>(width) * pixelBits + 7) / 8;
    long const padded = rowAlignment + bytes - 1;
    long const rowBytes = padded - padded % rowAlignment;
    if (rowBytes < 0 || rowBytes > INT_MAX)
        ThrowMemFull();
    return static_cast<int>(rowBytes);
}

unsigned long CBasicPixmap::GeometryBytes(int planes, int height, int rowBytes)
{
    long bytes = 0;
    // Negative factors are refused first, so what is left to catch is a product too large for a
    // long, which the builtins report. A zero factor gives 0 bytes and no error.
    if (planes < 0 || height < 0 || rowBytes < 0 || __builtin_mul_overflow(static_cast<long>(planes), height, &bytes) ||
        __builtin_mul_overflow(bytes, static_cast<long>(rowBytes), &bytes))
        ThrowMemFull();
    return static_cast<unsigned long>(bytes);
}

// Reads only the fields fixed at construction, so the constructor may call
// it for its last field.
int CBasicPixmap::CheckedRowBytes(int width, int height) const
{
    if (width < 0 || height < 0)
        ThrowMemFull();
    int const rowBytes = CalcRowBytes(width, mPixelBits, mRowAlignment);
    // Called for its throw alone: one row may fit an int while the planes together exceed a long.
    GeometryBytes(mPlanes, height, rowBytes);
    return rowBytes;
}

void CBasicPixmap::GetOrigin(CPointL& origin) const { origin = CPointL(mOriginX, mOriginY); }

void CBasicPixmap::SetOrigin(CPointL const& origin) { SetOriginXY(origin.x, origin.y); }

void CBasicPixmap::SetOriginXY(int x, int y)
{
    mOriginX = x;
    mOriginY = y;
}

void CBasicPixmap::GetBounds(CRectL& bounds) const { bounds = BoundsAt(mOriginX, mOriginY, mWidth, mHeight); }

void CBasicPixmap::GetSize(CPointL& size) const { size = CPointL(mWidth, mHeight); }

long CBasicPixmap::GetPlaneBytes() const { return mPlanes < 2 ? 0 : static_cast<long>(mHeight) * mRowBytes; }

long CBasicPixmap::GetOffsetBits(int x, int y) const
{
    return static_cast<long>(x) * mPixelBits + static_cast<long>(y) * mRowBytes * 8;
}

long CBasicPixmap::GetOffsetBytes(int x, int y) const
{
    // The x term counts whole bytes per pixel, so at 1 bit per pixel it is 0; GetOffsetBits gives
    // the position to the bit.
    return static_cast<long>(mPixelBits / 8) * x + static_cast<long>(y) * mRowBytes;
}

void CBasicPixmap::SetDimensions(int width, int height)
{
    if (width == mWidth && height == mHeight)
        return;
    int const rowBytes = CheckedRowBytes(width, height);
    mWidth = width;
    mHeight = height;
    mRowBytes = rowBytes;
}

long CBasicPixmap::Area() const { return static_cast<long>(mWidth) * mHeight; }

void CBasicPixmap::Pixels(CPixels& pixels) const
{
    pixels.SetBitOffset(0);
    pixels.SetBounds(BoundsAt(mOriginX, mOriginY, mWidth, mHeight));
    pixels.SetRowBytes(mRowBytes);
    pixels.SetColumnBits(mPixelBits);
    pixels.SetPlanes(0, mPlanes);
    AimPlanes(pixels, Base(), 0);
}

void CBasicPixmap::MakePixels(CPixels& pixels, int x, int y, int width, int height, int firstPlane,
                              int planeCount) const
{
    if (mPlanes < 1) {
        pixels.SetEmpty();
        return;
    }
    // With 4 planes, first 1 and count -1 select planes 1 to 3, while first 9 is pulled back to
    // plane 3 and leaves a count of at most 1. A count of 0 ends in an empty descriptor.
    int const first = firstPlane < 0 ? 0 : std::min(firstPlane, mPlanes - 1);
    int const count = planeCount >= 0 && mPlanes - first > planeCount ? planeCount : mPlanes - first;
    if (count < 1) {
        pixels.SetEmpty();
        return;
    }
    // Shifts of a signed number round towards minus infinity, so a bit
    // position splits into its byte and the bit inside it (0 to 7).
    long const bits = static_cast<long>(mPixelBits) * x;
    int const left = mOriginX + x;
    int const top = mOriginY + y;
    // At 1 bit per pixel, x = -3 gives bit offset 5 here and byte offset -1 below, and -8 + 5 is
    // -3 again.
    pixels.SetBitOffset(static_cast<unsigned int>(bits & 7));
    pixels.SetBounds(
        CRectL(left, top, left + (width < 1 ? mWidth - x : width), top + (height < 1 ? mHeight - y : height)));
    pixels.SetRowBytes(mRowBytes);
    pixels.SetColumnBits(mPixelBits);
    pixels.SetPlanes(first, count);
    unsigned char* const base = Base();
    if (!base)
        return;
    AimPlanes(pixels, base + (bits >> 3) + static_cast<std::ptrdiff_t>(mRowBytes) * y, first);
}

void CBasicPixmap::MakeSubPixels(CPixels& pixels, CRectL const& bounds, int firstPlane, int planeCount) const
{
    CRectL const area = ClipRect(bounds);
    if (area.IsEmpty()) {
        pixels.SetEmpty();
        return;
    }
    // The clipped area is not empty, so its width and height are at least 1 and MakePixels does
    // not take them as a request to reach the edge.
    MakePixels(pixels, area.left - mOriginX, area.top - mOriginY, area.Width(), area.Height(), firstPlane, planeCount);
}

// Entry i addresses plane first + i at the same row and column as `origin`
// does in plane 0.
void CBasicPixmap::AimPlanes(CPixels& pixels, unsigned char* origin, int first) const
{
    if (!origin)
        return;
    // GetPlaneBytes would not do here, as it reports 0 for a single plane. The loop below takes
    // its count from the descriptor, so callers set the planes before aiming them.
    std::ptrdiff_t const planeStride = static_cast<std::ptrdiff_t>(mHeight) * mRowBytes;
    for (int i = 0; i < pixels.GetPlaneCount(); ++i)
        pixels.SetPtr(i, origin + (first + i) * planeStride);
}

} // namespace Dravon
