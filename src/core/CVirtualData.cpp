/*
 * Manages a table of tile pointers whose tiles come from the virtual heap, all together through
 * Allocate or singly at the first CheckOut. Touch, change, flush and check-in calls pass to the
 * tile and do nothing for a null entry. mHeap is null while the object is detached, and Heap()
 * registers it again before a tile is acquired.
 */
#include "core/CVirtualData.h"

#include <cassert>

#include "core/CVirtualBlock.h"
#include "core/CVirtualHeap.h"
#include "core/CVirtualTile.h"

namespace Dravon {

// A packed table takes slots six classes down, or class 0 at the lowest: data class 10 means 256
// KiB of content per tile, but its slot class 4 is only 4 KiB.
CVirtualData::CVirtualData(unsigned char dataClass, bool packed)
    : mDataClass(dataClass), mSlotClass(packed ? CVirtualHeap::MinPackSize(dataClass) : dataClass)
{
    Register();
}

// Once the delegated constructor has run, a throw from Allocate runs the
// destructor, which unregisters and releases what was acquired, last first.
CVirtualData::CVirtualData(unsigned int count, unsigned char dataClass, bool packed, bool allocate)
    : CVirtualData(dataClass, packed)
{
    SetTileCount(count);
    if (allocate)
        Allocate();
}

CVirtualData::CVirtualData(CVirtualData const& source)
    : mTiles(source.mCount * sizeof(CVirtualTile*), 0, 1), mCount(source.mCount), mDataClass(source.mDataClass),
      mSlotClass(source.mSlotClass)
{
    Register();
}

CVirtualData& CVirtualData::operator=(CVirtualData const& source)
{
    if (this != &source) {
        // Emptied first, so that no tile of the old classes stays in a table whose classes are
        // about to change.
        SetTileCount(0);
        mDataClass = source.mDataClass;
        mSlotClass = source.mSlotClass;
        SetTileCount(source.mCount);
    }
    return *this;
}

CVirtualData::~CVirtualData()
{
    // Tiles go back through mHeap, so this must come before Unregister clears it.
    ReleaseFrom(0);
    Unregister();
}

void CVirtualData::Dispose() { ReleaseFrom(0); }

void CVirtualData::SetTileCount(unsigned int count)
{
    if (count == mCount)
        return;
    // The tail is released before Resize cuts it off, as its tile pointers would be lost
    // afterwards.
    if (count < mCount)
        ReleaseFrom(count);
    mTiles.Resize(static_cast<unsigned long>(count) * sizeof(CVirtualTile*), 0);
    mCount = count;
}

void CVirtualData::Allocate()
{
    CVirtualTile** tiles = mTiles.Data();
    unsigned int missing = 0;
    for (unsigned int i = 0; i < mCount; ++i)
        missing += tiles[i] == nullptr;
    CVirtualHeap& heap = Heap();
    // Asks for the missing slots in one go. The count returned can be ignored because AcquireTile
    // throws when no slot is left; tiles stored before such a throw stay owned by the table.
    heap.PreAllocateTiles(mSlotClass, missing);
    for (unsigned int i = 0; i < mCount; ++i) {
        if (!tiles[i])
            tiles[i] = heap.AcquireTile(mDataClass, mSlotClass, 1);
    }
}

void CVirtualData::Initialize()
{
    for (unsigned int i = 0; i < mCount; ++i)
        mTiles.Data()[i] = nullptr;
}

void CVirtualData::SetTile(unsigned int index, CVirtualTile* tile)
{
    assert(index < mCount);
    mTiles.Data()[index] = tile;
}

unsigned long CVirtualData::GetTileBytes() const { return CVirtualBlock::ClassBytes(mDataClass); }

void CVirtualData::TouchTile(unsigned int index)
{
    assert(index < mCount);
    if (CVirtualTile* tile = mTiles.Data()[index])
        tile->Touch();
}

void CVirtualData::ChangedTile(unsigned int index)
{
    assert(index < mCount);
    if (CVirtualTile* tile = mTiles.Data()[index])
        tile->Changed();
}

void CVirtualData::FlushTile(unsigned int index)
{
    assert(index < mCount);
    if (CVirtualTile* tile = mTiles.Data()[index])
        tile->Flush();
}

void CVirtualData::CheckOut(unsigned int index, CVirtualBlock*& block, bool touch)
{
    assert(index < mCount);
    // A reference to the entry, so a newly acquired tile is in the table, and owned, before its
    // CheckOut can fail.
    CVirtualTile*& tile = mTiles.Data()[index];
    if (!tile)
        tile = Heap().AcquireTile(mDataClass, mSlotClass, 1);
    tile->CheckOut(block, touch);
}

void CVirtualData::CheckIn(unsigned int index, CVirtualBlock*& block, bool changed, bool touch)
{
    assert(index < mCount);
    CVirtualTile* tile = mTiles.Data()[index];
    if (tile && block)
        tile->CheckIn(block, changed, touch);
}

bool CVirtualData::Define(unsigned int, CVirtualBlock*) { return false; }

CVirtualHeap& CVirtualData::Heap()
{
    if (!mHeap)
        Register();
    return *mHeap;
}

void CVirtualData::Register()
{
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    // AddData may have to set up the swap files and can throw, so mHeap is set only once the heap
    // lists this object.
    heap->AddData(this);
    mHeap = heap;
}

void CVirtualData::Unregister()
{
    if (mHeap) {
        mHeap->RemoveData(this);
        mHeap = nullptr;
    }
}

void CVirtualData::ReleaseFrom(unsigned int from)
{
    // A detached object has no tiles left.
    if (!mHeap)
        return;
    CVirtualTile** tiles = mTiles.Data();
    // The heap puts each released tile at the head of its free list, so going backwards leaves the
    // lowest entry's tile first for reuse. With mCount 3 and from 1, entry 2 goes, then entry 1.
    for (unsigned int i = mCount; i-- > from;) {
        if (CVirtualTile* tile = tiles[i]) {
            tiles[i] = nullptr;
            mHeap->ReleaseTile(tile);
        }
    }
}

// The heap has already deleted the tiles' blocks and unlinked this object, so the tiles are
// deleted outright and RemoveData is not called. Count and classes stay, so a later CheckOut can
// fill the table again.
void CVirtualData::Detach()
{
    CVirtualTile** tiles = mTiles.Data();
    for (unsigned int i = 0; i < mCount; ++i) {
        if (CVirtualTile* tile = tiles[i]) {
            tiles[i] = nullptr;
            delete tile;
        }
    }
    mHeap = nullptr;
}

} // namespace Dravon
