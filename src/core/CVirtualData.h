#pragma once

#include "core/CBlock.h"
#include "core/CLink.h"

namespace Dravon {

class CVirtualBlock;
class CVirtualHeap;
class CVirtualTile;

// One large object of the virtual heap: a table of tiles of one data class,
// each null until a tile is acquired for it. The object owns the tiles in its
// table and gives them back to the heap's free lists when it lets them go.
//
// A data object registers with the heap while it lives. When the heap is
// disposed first, the object is detached: its tiles go with the heap, its
// entries become null, and it calls the heap no more until it needs a tile
// again, when it registers with the heap of that moment.
class CVirtualData : public CLink<CVirtualData> {
public:
    // An empty table.
    CVirtualData(unsigned char dataClass, bool packed);
    // `count` null entries; with `allocate`, a tile for each.
    CVirtualData(unsigned int count, unsigned char dataClass, bool packed, bool allocate);
    // The same count and classes, with no content.
    CVirtualData(CVirtualData const& source);
    CVirtualData& operator=(CVirtualData const& source);
    virtual ~CVirtualData();

    // Releases every tile, the last first, and nulls the entries.
    void Dispose();
    void SetTileCount(unsigned int count);
    unsigned int GetTileCount() const { return mCount; }
    // A tile for every null entry.
    void Allocate();
    // Nulls every entry without releasing the tiles: for a table whose tiles
    // belong to another object.
    void Initialize();
    unsigned long GetTileBytes() const;
    unsigned char GetDataClass() const { return mDataClass; }
    unsigned char GetSlotClass() const { return mSlotClass; }
    // The tile of an entry; null when none is acquired.
    CVirtualTile* GetTile(unsigned int index) const { return mTiles.Data()[index]; }
    // Replaces the entry; what was there is neither released nor checked. The
    // caller owns both the tile it takes out and the one it puts in.
    void SetTile(unsigned int index, CVirtualTile* tile);

    void TouchTile(unsigned int index);
    void ChangedTile(unsigned int index);
    void FlushTile(unsigned int index);
    // Acquires a tile for a null entry, then checks it out.
    void CheckOut(unsigned int index, CVirtualBlock*& block, bool touch);
    void CheckIn(unsigned int index, CVirtualBlock*& block, bool changed, bool touch);
    bool Define(unsigned int index, CVirtualBlock* block);

private:
    friend class CVirtualHeap;

    // The heap this object is registered with, registering when detached.
    CVirtualHeap& Heap();
    void Register();
    void Unregister();
    // Releases the tiles of the entries [from, count), the last first.
    void ReleaseFrom(unsigned int from);
    // Called by the heap as it is disposed.
    void Detach();

    CArray<CVirtualTile*, CMemoryBlock> mTiles;
    unsigned int mCount = 0;
    unsigned char mDataClass;
    unsigned char mSlotClass;
    CVirtualHeap* mHeap = nullptr;
};

} // namespace Dravon
