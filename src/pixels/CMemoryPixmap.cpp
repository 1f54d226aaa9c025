/*
 * Stores the planes of a contiguous pixmap in a memory block and decides when that block is
 * resized. Constructors, assignment and SetDimensions work out the bytes from the geometry and
 * pass them to AllocatePixels, which applies the granularity. Assignment and SetDimensions do so
 * before changing the geometry, so the block holds enough for the geometry if growing it throws.
 */
#include "pixels/CMemoryPixmap.h"

#include "core/Allocation.h"

namespace Dravon {

CMemoryPixmap::CMemoryPixmap(int pixelBits, int planes, int rowAlignment, unsigned int granularity)
    : CBasicPixmap(pixelBits, 0, 0, planes, rowAlignment), mPixels(0, granularity), mGranularity(granularity)
{
}

CMemoryPixmap::CMemoryPixmap(int pixelBits, int width, int height, int planes, int rowAlignment,
                             unsigned int granularity)
    : CMemoryPixmap(pixelBits, 0, 0, width, height, planes, rowAlignment, granularity)
{
}

CMemoryPixmap::CMemoryPixmap(int pixelBits, int x, int y, int width, int height, int planes, int rowAlignment,
                             unsigned int granularity)
    : CBasicPixmap(pixelBits, width, height, planes, rowAlignment), mPixels(0, granularity), mGranularity(granularity)
{
    SetOriginXY(x, y);
    // The base class has fixed the geometry by now, so PixelBytes is final. The call is virtual,
    // but during construction it runs this class's version.
    AllocatePixels(PixelBytes());
}

CMemoryPixmap::CMemoryPixmap(CRectL const& bounds, int pixelBits, int planes, int rowAlignment,
                             unsigned int granularity)
    : CMemoryPixmap(pixelBits, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, planes,
                    rowAlignment, granularity)
{
}

CMemoryPixmap::CMemoryPixmap(CMemoryPixmap const& source)
    : CBasicPixmap(source), mPixels(source.mPixels), mGranularity(source.mGranularity)
{
}

// The block is sized first, so a failure leaves the target as it was.
CMemoryPixmap& CMemoryPixmap::operator=(CMemoryPixmap const& source)
{
    if (this == &source)
        return *this;
    unsigned long const bytes = source.PixelBytes();
    AllocatePixels(bytes);
    CBasicPixmap::operator=(source);
    // Base() is read again after the allocation, which may have moved the block. The length is
    // what the planes use, so spare bytes at the end of the source's block are not copied.
    MoveData(source.Base(), Base(), bytes);
    return *this;
}

unsigned char* CMemoryPixmap::Base() const { return const_cast<unsigned char*>(mPixels.Data()); }

// The block follows first: when it cannot grow, the geometry still says
// what the block holds.
void CMemoryPixmap::SetDimensions(int width, int height)
{
    if (width == GetWidth() && height == GetHeight())
        return;
    int const rowBytes = CheckedRowBytes(width, height);
    AllocatePixels(GeometryBytes(GetPlanes(), height, rowBytes));
    CBasicPixmap::SetDimensions(width, height);
}

void CMemoryPixmap::SetEmpty()
{
    CPixmap::SetEmpty();
    // AllocatePixels does not shrink a block that has a granularity, so its memory has to be freed
    // explicitly.
    if (mGranularity != 0)
        FreePixels();
}

void CMemoryPixmap::AllocatePixels(unsigned long bytes)
{
    if (mGranularity != 0 && mPixels.Size() >= bytes)
        return;
    // With granularity 4096 and a block of 8192 bytes, a request for 5000 returned above, while
    // one for 9000 grows the block to 12288.
    unsigned long const length = mGranularity == 0 ? bytes : CBlock::Pad(bytes, mGranularity);
    // Resize keeps the bytes the block had and zeroes the ones it gains.
    mPixels.Resize(length, 0);
}

void CMemoryPixmap::FreePixels() { mPixels.BaseFree(); }

} // namespace Dravon
