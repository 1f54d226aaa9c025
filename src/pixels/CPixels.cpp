/*
 * Keeps a small heap array of plane pointers next to the geometry that locates samples, and
 * re-aims both at another rectangle by arithmetic alone, without reading any pixels. The array's
 * size is not stored but recomputed from mPlaneCount, so the count and the array have to change
 * together. SetPlanes leaves the entries null, so pointers are set after it, as assignment does.
 * Copies get their own array but point at the same pixels.
 */
#include "pixels/CPixels.h"

#include <cstddef>
#include <ostream>

#include "core/Allocation.h"
#include "core/CRectL.h"

namespace Dravon {
namespace {

constexpr unsigned long kPointerBytes = sizeof(unsigned char*);

unsigned long Capacity(unsigned long arrayBytes) { return arrayBytes / kPointerBytes; }

unsigned char** AllocateArray(int count)
{
    unsigned long const bytes = CPixels::PlanesToArraySize(count);
    if (bytes == 0)
        return nullptr;
    auto** const planes = static_cast<unsigned char**>(ObjAlloc(bytes));
    for (unsigned long i = 0; i < Capacity(bytes); ++i)
        planes[i] = nullptr;
    return planes;
}

// The byte count is rebuilt from `count`, which must therefore fall in the same step of four as
// the count the array was allocated for.
void FreeArray(unsigned char** planes, int count)
{
    if (planes)
        ObjFree(planes, CPixels::PlanesToArraySize(count));
}

// Bits to whole bytes, rounded towards minus infinity.
long FloorBytes(long bits) { return bits >= 0 ? bits / 8 : -((-bits + 7) / 8); }

} // namespace

unsigned long CPixels::PlanesToArraySize(int count)
{
    if (count <= 0)
        return 0;
    // Adding 3 and masking rounds up to a multiple of four pointers. With 8-byte pointers, 4
    // planes give 7 * 8 = 56, masked to 32; 5 planes give 64.
    return ((static_cast<unsigned long>(count) + 3) * kPointerBytes) & ~(4 * kPointerBytes - 1);
}

CPixels::CPixels(CPixels const& source)
    : mBitOffset(source.mBitOffset), mLeft(source.mLeft), mTop(source.mTop), mWidth(source.mWidth),
      mHeight(source.mHeight), mRowBits(source.mRowBits), mRowBytes(source.mRowBytes), mColumnBits(source.mColumnBits),
      mColumnBytes(source.mColumnBytes)
{
    mPlanes = AllocateArray(source.mPlaneCount);
    mFirstPlane = source.mFirstPlane;
    mPlaneCount = source.mPlaneCount;
    for (int i = 0; mPlanes && i < mPlaneCount; ++i)
        mPlanes[i] = source.mPlanes[i];
}

CPixels::CPixels(CPixels const& source, CRectL const& bounds) : CPixels(source) { Readjust(bounds); }

CPixels::~CPixels() { FreeArray(mPlanes, mPlaneCount); }

CPixels& CPixels::operator=(CPixels const& source)
{
    // Without this check SetPlanes would null the very pointers about to be copied.
    if (this == &source)
        return *this;
    mBitOffset = source.mBitOffset;
    mLeft = source.mLeft;
    mTop = source.mTop;
    mWidth = source.mWidth;
    mHeight = source.mHeight;
    mRowBits = source.mRowBits;
    mRowBytes = source.mRowBytes;
    mColumnBits = source.mColumnBits;
    mColumnBytes = source.mColumnBytes;
    SetPlanes(source.mFirstPlane, source.mPlaneCount);
    if (mPlanes && source.mPlanes)
        for (int i = 0; i < mPlaneCount; ++i)
            mPlanes[i] = source.mPlanes[i];
    return *this;
}

void CPixels::SetPlanes(int first, int count)
{
    if (count < 0)
        count = 0;
    // Going from 1 to 4 planes compares 32 with 32 bytes and keeps the array; going from 4 to 5
    // replaces it.
    if (PlanesToArraySize(count) != PlanesToArraySize(mPlaneCount)) {
        // Drop the old array first: when the new one cannot be had, the
        // descriptor is left with no planes rather than a stale range.
        FreeArray(mPlanes, mPlaneCount);
        mPlanes = nullptr;
        mFirstPlane = 0;
        mPlaneCount = 0;
        mPlanes = AllocateArray(count);
    }
    mFirstPlane = first;
    mPlaneCount = count;
    // A kept array still holds the pointers of the previous range.
    ClearPointers();
}

void CPixels::SetPtr(int index, unsigned char* pointer)
{
    if (mPlanes)
        mPlanes[index] = pointer;
}

void CPixels::ClearPointers()
{
    if (!mPlanes)
        return;
    // Clears the spare entries too: 2 planes still have 4 slots.
    for (unsigned long i = 0; i < Capacity(PlanesToArraySize(mPlaneCount)); ++i)
        mPlanes[i] = nullptr;
}

void CPixels::SetEmpty()
{
    // Must come before mPlaneCount is zeroed, since the size to free derives from it.
    FreeArray(mPlanes, mPlaneCount);
    mPlanes = nullptr;
    mBitOffset = 0;
    mLeft = mTop = mWidth = mHeight = 0;
    mFirstPlane = mPlaneCount = 0;
    mRowBits = 0;
    mRowBytes = mColumnBits = mColumnBytes = 0;
}

void CPixels::GetBounds(CRectL& bounds) const { bounds = CRectL(mLeft, mTop, mLeft + mWidth, mTop + mHeight); }

void CPixels::SetBounds(CRectL const& bounds)
{
    mLeft = bounds.left;
    mTop = bounds.top;
    mWidth = bounds.right - bounds.left;
    mHeight = bounds.bottom - bounds.top;
}

void CPixels::SetRowBits(int bits)
{
    mRowBits = bits;
    mRowBytes = bits / 8;
}

void CPixels::SetRowBytes(int bytes)
{
    mRowBytes = bytes;
    mRowBits = 8L * bytes;
}

void CPixels::SetColumnBits(int bits)
{
    mColumnBits = bits;
    // Becomes 0 for columns narrower than a byte, which is why Readjust steps columns in bits.
    mColumnBytes = bits / 8;
}

void CPixels::SetColumnBytes(int bytes)
{
    mColumnBytes = bytes;
    mColumnBits = static_cast<int>(8L * bytes);
}

// The steps are taken in 64 bits: a far-off rectangle of a wide pixmap moves
// the pointers by more than an int holds.
void CPixels::Readjust(CRectL const& bounds)
{
    // Both distances are measured from the old corner, so they are taken before SetBounds
    // overwrites mLeft and mTop.
    long const bits = (static_cast<long>(bounds.left) - mLeft) * mColumnBits + mBitOffset;
    std::ptrdiff_t const rowStep = (static_cast<std::ptrdiff_t>(bounds.top) - mTop) * mRowBytes;
    SetBounds(bounds);
    // Rounding down keeps the bit offset within 0 to 7 when moving left. With 1-bit columns and
    // offset 0, moving 3 left gives bits -3, byte step -1 and new offset 5.
    long const byteStep = FloorBytes(bits);
    mBitOffset = static_cast<unsigned int>(bits - byteStep * 8);
    if (!mPlanes)
        return;
    std::ptrdiff_t const step = rowStep + byteStep;
    // Null entries stay null; adding the step would make them look like usable pointers.
    for (int i = 0; i < mPlaneCount; ++i)
        if (mPlanes[i])
            mPlanes[i] += step;
}

// Leaves out the plane pointers, so descriptors of different memory can print alike.
void PrintTo(CPixels const& pixels, std::ostream* out)
{
    CRectL bounds;
    pixels.GetBounds(bounds);
    *out << "CPixels{bounds (" << bounds.left << ", " << bounds.top << ", " << bounds.right << ", " << bounds.bottom
         << "), planes " << pixels.GetFirstPlane() << "+" << pixels.GetPlaneCount() << ", bit offset "
         << pixels.GetBitOffset() << ", row bytes " << pixels.GetRowBytes() << ", column bits "
         << pixels.GetColumnBits() << "}";
}

} // namespace Dravon
