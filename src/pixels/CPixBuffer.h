#pragma once

#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"

namespace Dravon {

class CPixBufPool;

// A memory pixmap that keeps a descriptor of itself, or of a part of itself,
// up to date through every change of size or origin. The two links chain it
// into a pool's free list (CPixBufPool) and are null outside a pool.
class CPixBuffer {
public:
    // As the memory pixmap's constructors, then the descriptor describes the
    // whole pixmap.
    CPixBuffer(int pixelBits, int planes, int rowAlignment, unsigned int granularity);
    CPixBuffer(int pixelBits, int width, int height, int planes, int rowAlignment, unsigned int granularity);
    CPixBuffer(int pixelBits, int x, int y, int width, int height, int planes, int rowAlignment,
               unsigned int granularity);
    CPixBuffer(CRectL const& bounds, int pixelBits, int planes, int rowAlignment, unsigned int granularity);
    // A copy of the pixels; the descriptor describes the same part of the
    // copy's own pixels as the source's does of the source's. No links.
    CPixBuffer(CPixBuffer const& source);
    // The same, keeping the target's granularity and links.
    CPixBuffer& operator=(CPixBuffer const& source);
    ~CPixBuffer();

    CMemoryPixmap& GetPixmap() { return mPixmap; }
    CMemoryPixmap const& GetPixmap() const { return mPixmap; }
    CPixels& GetPixels() { return mPixels; }
    CPixels const& GetPixels() const { return mPixels; }

    // Each changes the pixmap, then describes the whole of it.
    void SetOrigin(CPointL const& origin);
    void SetBounds(CRectL const& bounds);
    void SetSize(CPointL const& size);
    // No pixels, no memory, an empty descriptor.
    void SetEmpty();

    // The descriptor re-aimed at a rectangle (clipped to the pixmap) and a
    // plane range; empty when nothing is left.
    void Reset(CRectL const& rect);
    void Reset(int firstPlane, int planeCount);
    void Readjust(int firstPlane, int planeCount);
    void Readjust(CRectL const& rect, int firstPlane, int planeCount);
    // A caller's descriptor, the same way.
    void Make(CPixels& pixels, CRectL const& rect) const;
    void Make(CPixels& pixels, int firstPlane, int planeCount) const;
    void Make(CPixels& pixels, CRectL const& rect, int firstPlane, int planeCount) const;

    CPixBuffer* GetPrevious() const { return mPrevious; }
    CPixBuffer* GetNext() const { return mNext; }

private:
    friend class CPixBufPool;

    // The source's descriptor, aimed at the same offsets of this pixmap.
    void DescribeLike(CPixBuffer const& source);

    CPixBuffer* mPrevious = nullptr;
    CPixBuffer* mNext = nullptr;
    CMemoryPixmap mPixmap;
    CPixels mPixels;
};

} // namespace Dravon
