/*
 * Pairs a memory pixmap with a CPixels descriptor that points into it. Operations that change the
 * pixmap rebuild the descriptor afterwards, because its bounds, row bytes or pointers may be out
 * of date. Reset and Readjust narrow or widen the buffer's own descriptor without touching the
 * pixels, while Make fills a caller's descriptor and leaves the buffer's alone.
 */
#include "pixels/CPixBuffer.h"

#include <cassert>
#include <cstdint>

namespace Dravon {

CPixBuffer::CPixBuffer(int pixelBits, int planes, int rowAlignment, unsigned int granularity)
    : mPixmap(pixelBits, planes, rowAlignment, granularity)
{
    mPixmap.Pixels(mPixels);
}

CPixBuffer::CPixBuffer(int pixelBits, int width, int height, int planes, int rowAlignment, unsigned int granularity)
    : mPixmap(pixelBits, width, height, planes, rowAlignment, granularity)
{
    mPixmap.Pixels(mPixels);
}

CPixBuffer::CPixBuffer(int pixelBits, int x, int y, int width, int height, int planes, int rowAlignment,
                       unsigned int granularity)
    : mPixmap(pixelBits, x, y, width, height, planes, rowAlignment, granularity)
{
    mPixmap.Pixels(mPixels);
}

CPixBuffer::CPixBuffer(CRectL const& bounds, int pixelBits, int planes, int rowAlignment, unsigned int granularity)
    : mPixmap(bounds, pixelBits, planes, rowAlignment, granularity)
{
    mPixmap.Pixels(mPixels);
}

CPixBuffer::CPixBuffer(CPixBuffer const& source) : mPixmap(source.mPixmap) { DescribeLike(source); }

CPixBuffer& CPixBuffer::operator=(CPixBuffer const& source)
{
    if (this != &source) {
        // The pixmap is copied first because DescribeLike needs its final base address. The list
        // links are left as they are: they belong to the target's place in a pool, not to its
        // contents.
        mPixmap = source.mPixmap;
        DescribeLike(source);
    }
    return *this;
}

CPixBuffer::~CPixBuffer() { assert(!mPrevious && !mNext); }

// A plain copy of the descriptor would address the source's memory; each
// pointer keeps its offset from the source's pixels instead.
void CPixBuffer::DescribeLike(CPixBuffer const& source)
{
    mPixels = source.mPixels;
    auto const from = reinterpret_cast<std::uintptr_t>(source.mPixmap.Base());
    unsigned char* const to = mPixmap.Base();
    for (int i = 0; i < mPixels.GetPlaneCount(); ++i) {
        auto const at = reinterpret_cast<std::uintptr_t>(mPixels.GetPtr(i));
        // A pointer 640 bytes into the source's pixels becomes one 640 bytes into this buffer's. A
        // null pointer stays null, and so does each one when this pixmap has no memory.
        mPixels.SetPtr(i, at && to ? to + (at - from) : nullptr);
    }
}

void CPixBuffer::SetOrigin(CPointL const& origin)
{
    mPixmap.SetOrigin(origin);
    // The memory does not move, but the descriptor's bounds carry the origin. Rebuilding also
    // brings back the full area and plane range after an earlier Reset or Readjust.
    mPixmap.Pixels(mPixels);
}

void CPixBuffer::SetBounds(CRectL const& bounds)
{
    mPixmap.SetBounds(bounds);
    mPixmap.Pixels(mPixels);
}

void CPixBuffer::SetSize(CPointL const& size)
{
    mPixmap.SetDimensions(size.x, size.y);
    // The resize may have moved the block, so the old plane pointers must not be used after it.
    mPixmap.Pixels(mPixels);
}

void CPixBuffer::SetEmpty()
{
    mPixmap.SetEmpty();
    mPixels.SetEmpty();
}

// A plane count of -1 takes the planes from the first one to the last.
void CPixBuffer::Reset(CRectL const& rect) { mPixmap.MakeSubPixels(mPixels, rect, 0, -1); }

void CPixBuffer::Reset(int firstPlane, int planeCount)
{
    mPixmap.MakeSubPixels(mPixels, mPixmap.Bounds(), firstPlane, planeCount);
}

void CPixBuffer::Readjust(int firstPlane, int planeCount)
{
    CRectL bounds;
    // The current area is copied out first, since MakeSubPixels overwrites the descriptor it comes
    // from. The area stays and the planes change, whereas Reset with a plane range goes back to
    // the whole pixmap.
    mPixels.GetBounds(bounds);
    mPixmap.MakeSubPixels(mPixels, bounds, firstPlane, planeCount);
}

void CPixBuffer::Readjust(CRectL const& rect, int firstPlane, int planeCount)
{
    mPixmap.MakeSubPixels(mPixels, rect, firstPlane, planeCount);
}

void CPixBuffer::Make(CPixels& pixels, CRectL const& rect) const { mPixmap.MakeSubPixels(pixels, rect, 0, -1); }

void CPixBuffer::Make(CPixels& pixels, int firstPlane, int planeCount) const
{
    mPixmap.MakeSubPixels(pixels, mPixmap.Bounds(), firstPlane, planeCount);
}

void CPixBuffer::Make(CPixels& pixels, CRectL const& rect, int firstPlane, int planeCount) const
{
    // The pointers written here address this buffer's memory, so the caller's descriptor must not
    // be used once the buffer is resized, emptied or destroyed.
    mPixmap.MakeSubPixels(pixels, rect, firstPlane, planeCount);
}

} // namespace Dravon
