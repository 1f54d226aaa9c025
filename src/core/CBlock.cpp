/*
 * Implements a resizable byte buffer whose storage grows in granule steps. Size changes end in
 * BaseAlloc or BaseFree, which call the allocator hooks of the derived kind; the editing
 * operations combine those with overlapping-tolerant moves. BaseAlloc may move the storage, so
 * pointers from Data must be fetched again after a size change.
 */
#include "core/CBlock.h"

#include <cassert>
#include <cstring>

namespace Dravon {

unsigned long CBlock::Pad(unsigned long value, unsigned long granule)
{
    if (granule < 2)
        return value;
    // Rounds up to a multiple of the granule: 10 with granule 8 gives 17 - 1 = 16, while 16 gives
    // 23 - 7 = 16. Granules 0 and 1 return early, which also avoids a division by zero.
    unsigned long const padded = value + granule - 1;
    return padded - padded % granule;
}

// Copies the bytes only; the target keeps its own granule.
CBlock& CBlock::operator=(CBlock const& source)
{
    if (this != &source)
        Assign(source, 0, source.mSize);
    return *this;
}

// Every size change goes through here: the allocator is called only when the
// capacity changes, and the size is written only after it succeeded, so a
// failed growth leaves the block as it was.
void CBlock::BaseAlloc(unsigned long size, bool keep)
{
    if (size == 0) {
        BaseFree();
        return;
    }
    if (size == mSize)
        return;
    unsigned long const oldCapacity = mSize == 0 ? 0 : Pad(mSize, mGranule);
    unsigned long const capacity = Pad(size, mGranule);
    // With granule 16, going from 10 to 14 bytes stays at capacity 16 and skips the allocator;
    // going on to 20 asks for 32.
    if (capacity != oldCapacity)
        BlockAlloc(capacity, oldCapacity, keep);
    mSize = size;
}

void CBlock::BaseFree()
{
    if (mSize != 0 || mData) {
        // The capacity is derived from the size, so the size is cleared only after the storage is
        // given back.
        BlockFree(Pad(mSize, mGranule));
        mSize = 0;
    }
}

void CBlock::Allocate(unsigned long size, unsigned char fill)
{
    BaseAlloc(size, false);
    Fill(0, size, fill);
}

void CBlock::Resize(unsigned long size, unsigned char fill)
{
    // Taken before BaseAlloc rewrites the size, so that only the added bytes are filled.
    unsigned long const oldSize = mSize;
    BaseAlloc(size, true);
    if (size > oldSize)
        Fill(oldSize, size - oldSize, fill);
}

void CBlock::Assign(CBlock const& source, unsigned long offset, unsigned long count)
{
    if (&source == this) {
        // Keep the range before the storage is replaced.
        Remove(0, offset);
        // Remove has already moved the range to the front. For size 10, offset 3 and count 4, it
        // leaves 7 bytes and this drops the last 3.
        Shrink(mSize - count);
        return;
    }
    assert(count == 0 || offset + count <= source.mSize);
    BaseAlloc(count, false);
    if (source.mData)
        MoveData(source.mData + offset, mData, count);
}

// The source must not point into this block, since BaseAlloc may release that storage before the
// copy. A null source sets the size but writes no bytes.
void CBlock::Assign(void const* source, unsigned long offset, unsigned long count)
{
    BaseAlloc(count, false);
    if (source)
        MoveData(static_cast<unsigned char const*>(source) + offset, mData, count);
}

void CBlock::Shrink(unsigned long count)
{
    if (count == 0)
        return;
    // A count beyond the size empties the block instead of wrapping below zero.
    BaseAlloc(count >= mSize ? 0 : mSize - count, true);
}

void CBlock::Get(unsigned long offset, unsigned long count, CBlock& target, unsigned long targetOffset) const
{
    assert(targetOffset + count <= target.mSize);
    Get(offset, count, target.mData, targetOffset);
}

void CBlock::Get(unsigned long offset, unsigned long count, void* target, unsigned long targetOffset) const
{
    if (count == 0 || !target)
        return;
    assert(offset + count <= mSize);
    MoveData(mData + offset, static_cast<unsigned char*>(target) + targetOffset, count);
}

void CBlock::Set(unsigned long offset, unsigned long count, CBlock const& source, unsigned long sourceOffset)
{
    assert(count == 0 || sourceOffset + count <= source.mSize);
    Set(offset, count, source.mData, sourceOffset);
}

void CBlock::Set(unsigned long offset, unsigned long count, void const* source, unsigned long sourceOffset)
{
    // A null source leaves the range as it was.
    if (count == 0 || !source)
        return;
    assert(offset + count <= mSize);
    MoveData(static_cast<unsigned char const*>(source) + sourceOffset, mData + offset, count);
}

void CBlock::Fill(unsigned long offset, unsigned long count, unsigned char value)
{
    if (count == 0)
        return;
    assert(offset + count <= mSize);
    std::memset(mData + offset, value, count);
}

void CBlock::Add(unsigned long offset, unsigned long count)
{
    if (count == 0)
        return;
    assert(offset <= mSize);
    unsigned long const oldSize = mSize;
    BaseAlloc(oldSize + count, true);
    // Opens the gap from the end: size 10, offset 4 and count 3 grows to 13 and moves 6 bytes from
    // 4 to 7. The gap is not cleared.
    MoveData(mData + offset, mData + offset + count, oldSize - offset);
}

void CBlock::Add(unsigned long offset, unsigned long count, unsigned char fill)
{
    Add(offset, count);
    Fill(offset, count, fill);
}

void CBlock::Remove(unsigned long offset, unsigned long count)
{
    if (count == 0)
        return;
    assert(offset + count <= mSize);
    // The tail moves down before the size shrinks, or its last bytes could be lost.
    MoveData(mData + offset + count, mData + offset, mSize - offset - count);
    BaseAlloc(mSize - count, true);
}

void CBlock::Insert(unsigned long offset, CBlock const& source, unsigned long sourceOffset, unsigned long count)
{
    if (count == 0)
        return;
    if (&source == this) {
        // The gap moves the source bytes; copy them out first.
        CObjectBlock copy(source, sourceOffset, count);
        Insert(offset, copy.Data(), 0, count);
        return;
    }
    Insert(offset, source.mData, sourceOffset, count);
}

void CBlock::Insert(unsigned long offset, void const* source, unsigned long sourceOffset, unsigned long count)
{
    // Growing may move the storage, so a raw source must lie outside this block.
    Add(offset, count);
    Set(offset, count, source, sourceOffset);
}

void CBlock::Extract(unsigned long offset, unsigned long count, CBlock& target)
{
    if (count == 0) {
        target.BaseFree();
        return;
    }
    // The target must be another block; otherwise Assign would already have changed the bytes
    // Remove works on.
    target.Assign(*this, offset, count);
    Remove(offset, count);
}

void CBlock::Extract(unsigned long offset, unsigned long count, CBlock& target, unsigned long targetOffset)
{
    Get(offset, count, target, targetOffset);
    Remove(offset, count);
}

void CBlock::Extract(unsigned long offset, unsigned long count, void* target, unsigned long targetOffset)
{
    // With a null target nothing is copied, but the range is still removed.
    Get(offset, count, target, targetOffset);
    Remove(offset, count);
}

// Granule and capacity play no part; two empty blocks are equal.
bool CBlock::Equals(CBlock const& other) const
{
    if (mSize != other.mSize)
        return false;
    for (unsigned long i = 0; i < mSize; ++i)
        if (mData[i] != other.mData[i])
            return false;
    return true;
}

} // namespace Dravon
