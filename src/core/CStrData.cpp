/*
 * Manages the byte storage of a string in 16-byte granules. Assign, Reallocate, Resize and Adjust
 * all change the size through SetSize, which calls the allocator only when the rounded size
 * changes.
 */
#include "core/CStrData.h"

#include <cassert>

#include "core/Allocation.h"

namespace Dravon {

// The reference count is not copied: the new storage starts at 0.
CStrData::CStrData(CStrData const& source)
{
    if (source.mBytes == 0)
        return;
    mData = static_cast<unsigned char*>(ObjAlloc(Rounded(source.mBytes)));
    MoveData(source.mData, mData, source.mBytes);
    mBytes = source.mBytes;
    mChars = source.mChars;
}

CStrData::~CStrData()
{
    if (mData)
        ObjFree(mData, Rounded(mBytes));
}

CStrData& CStrData::operator=(CStrData const& source)
{
    Assign(source);
    return *this;
}

void CStrData::Assign(CStrData const& source)
{
    if (this == &source)
        return;
    SetSize(source.mBytes, false);
    mChars = source.mChars;
    MoveData(source.mData, mData, source.mBytes);
}

void CStrData::SetSize(unsigned int bytes, bool keep)
{
    // The allocator is told the old size, so it must be derived from mBytes before that changes.
    // Going from 17 to 30 bytes stays at 32 and allocates nothing.
    unsigned long const oldSize = Rounded(mBytes);
    unsigned long const newSize = Rounded(bytes);
    if (oldSize != newSize) {
        if (bytes == 0) {
            unsigned char* old = mData;
            mData = nullptr;
            ObjFree(old, oldSize);
        } else {
            void* data = keep ? ObjResize(mData, oldSize, newSize) : ObjReallocate(mData, oldSize, newSize);
            mData = static_cast<unsigned char*>(data);
        }
    }
    mBytes = bytes;
}

void CStrData::Reallocate(unsigned int bytes) { SetSize(bytes, false); }
void CStrData::Resize(unsigned int bytes) { SetSize(bytes, true); }

void CStrData::Adjust(unsigned int offset, unsigned int oldLength, unsigned int newLength)
{
    assert(offset <= mBytes && oldLength <= mBytes - offset);
    unsigned int const tail = mBytes - offset - oldLength;
    // Growing makes room before the tail moves; shrinking moves the tail before Resize can cut it
    // off. With 10 bytes, offset 2 and length 3 becoming 5, the size becomes 12 and 5 bytes move
    // from 5 to 7.
    if (newLength > oldLength) {
        Resize(mBytes + (newLength - oldLength));
        if (tail)
            MoveData(mData + offset + oldLength, mData + offset + newLength, tail);
    } else if (newLength < oldLength) {
        if (tail)
            MoveData(mData + offset + oldLength, mData + offset + newLength, tail);
        Resize(mBytes - (oldLength - newLength));
    }
}

} // namespace Dravon
