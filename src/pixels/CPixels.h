#pragma once

#include <iosfwd>

#include "core/Forward.h"

namespace Dravon {

// A descriptor of one rectangle of planar pixels; it owns no pixels. For
// each plane of its range it holds a pointer to the byte that contains the
// rectangle's top-left sample, plus the bit of that sample inside the byte,
// so every kernel addresses samples the same way:
//
//   sample (x, y) of entry p starts
//       (x - left) * column bits + bit offset   bits after the byte at
//       GetPtr(p) + (y - top) * row bytes
//
// Rows step in bytes and columns in bits; the order of bits inside a byte is
// the business of the kernels for depths below 8 bits. Descriptors are
// rebuilt for every piece of every scan, so the plane array grows in steps
// of four pointers and a change between 1 and 4 planes never reaches the
// allocator.
//
// A descriptor is valid while the memory it points into is alive and
// unmoved; pixmaps hand out fresh ones after a change of size.
class CPixels {
public:
    CPixels() = default;
    CPixels(CPixels const& source);
    // A copy aimed at `bounds` of the same pixels (Readjust).
    CPixels(CPixels const& source, CRectL const& bounds);
    ~CPixels();
    CPixels& operator=(CPixels const& source);

    // Plane range: entry 0 addresses plane `first` of the pixmap. A negative
    // count counts as 0. Every entry is null afterwards.
    void SetPlanes(int first, int count);
    int GetFirstPlane() const { return mFirstPlane; }
    int GetPlaneCount() const { return mPlaneCount; }

    // Entry i; null when there is no array. The index is not checked.
    unsigned char* GetPtr(int index) const { return mPlanes ? mPlanes[index] : nullptr; }
    void SetPtr(int index, unsigned char* pointer);
    void ClearPointers();

    // No array and every field 0.
    void SetEmpty();

    // The rectangle, in the coordinates of the pixmap it was made from.
    void GetBounds(CRectL& bounds) const;
    // Moves the rectangle without moving the pointers.
    void SetBounds(CRectL const& bounds);
    int GetLeft() const { return mLeft; }
    int GetTop() const { return mTop; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    unsigned int GetBitOffset() const { return mBitOffset; }
    void SetBitOffset(unsigned int bitOffset) { mBitOffset = bitOffset; }

    // Row and column strides; setting one unit sets the other (bits = 8 *
    // bytes, bytes = bits / 8 truncated).
    void SetRowBits(int bits);
    void SetRowBytes(int bytes);
    void SetColumnBits(int bits);
    void SetColumnBytes(int bytes);
    long GetRowBits() const { return mRowBits; }
    int GetRowBytes() const { return mRowBytes; }
    int GetColumnBits() const { return mColumnBits; }
    int GetColumnBytes() const { return mColumnBytes; }

    // Re-aims every pointer at rectangle `bounds` of the same memory. The
    // rectangle may lie outside the one described so far (a buffer's window
    // reaching past its pixmap); staying inside the memory is the caller's
    // business.
    void Readjust(CRectL const& bounds);

    // Bytes of the plane array for `count` planes: whole steps of four
    // pointers, none for no planes.
    static unsigned long PlanesToArraySize(int count);

private:
    unsigned char** mPlanes = nullptr;
    unsigned int mBitOffset = 0;
    int mLeft = 0;
    int mTop = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mFirstPlane = 0;
    int mPlaneCount = 0;
    // 64 bits: a row of more than 2^28 bytes has more bits than an int holds.
    long mRowBits = 0;
    int mRowBytes = 0;
    int mColumnBits = 0;
    int mColumnBytes = 0;
};

void PrintTo(CPixels const& pixels, std::ostream* out);

} // namespace Dravon
