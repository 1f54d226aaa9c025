#pragma once

#include "core/CBlock.h"
#include "pixels/CBasicPixmap.h"

namespace Dravon {

// A contiguous pixmap whose planes live in a memory block of its own.
//
// The granularity says how the block follows changes of size. 0 fits the
// block exactly to every size. 1 or more never shrinks it, and grows it to
// the new size rounded up to a multiple of the granularity (a buffer pool
// uses 4096, so a buffer that shrinks keeps its memory and one that grows
// takes whole pages).
//
// Storage the block gains is zero-filled, so a pixmap nothing has written
// reads as zeros. What a change of size keeps of the pixels is otherwise
// undefined: rows are not re-laid.
class CMemoryPixmap : public CBasicPixmap {
public:
    // 0 x 0 at (0, 0), nothing allocated.
    CMemoryPixmap(int pixelBits, int planes, int rowAlignment, unsigned int granularity);
    CMemoryPixmap(int pixelBits, int width, int height, int planes, int rowAlignment, unsigned int granularity);
    CMemoryPixmap(int pixelBits, int x, int y, int width, int height, int planes, int rowAlignment,
                  unsigned int granularity);
    CMemoryPixmap(CRectL const& bounds, int pixelBits, int planes, int rowAlignment, unsigned int granularity);
    // Same geometry and granularity, a copy of the pixels.
    CMemoryPixmap(CMemoryPixmap const& source);
    // The geometry and pixels of the source; the granularity stays.
    CMemoryPixmap& operator=(CMemoryPixmap const& source);
    ~CMemoryPixmap() override = default;

    unsigned char* Base() const override;
    // Resizes, then makes the block hold the new size by the granularity
    // rule. When the block cannot grow the pixmap keeps its old size.
    void SetDimensions(int width, int height) override;
    // 0 x 0 at (0, 0), holding no memory whatever the granularity.
    void SetEmpty() override;

    // Makes the block hold `bytes` bytes by the granularity rule.
    virtual void AllocatePixels(unsigned long bytes);
    virtual void FreePixels();

    unsigned int GetGranularity() const { return mGranularity; }
    // The bytes the block holds, which may exceed what the planes use.
    unsigned long GetBlockSize() const { return mPixels.Size(); }

private:
    CMemoryBlock mPixels;
    unsigned int mGranularity;
};

} // namespace Dravon
