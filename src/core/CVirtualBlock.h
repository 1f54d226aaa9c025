#pragma once

#include "core/CLink.h"

namespace Dravon {

class CVirtualAllocator;
class CVirtualHeap;
class CVirtualTile;

// One block of resident memory of the virtual heap: 256 << class bytes. A
// block lies either in the heap's in-use list, lent to the tile whose content
// it holds, or in the heap's free list of its class; the heap owns it in both.
class CVirtualBlock : public CLink<CVirtualBlock> {
public:
    // Memory of the class from the installed allocator, else from the process
    // heap. Throws CSystemError -108 when there is none.
    explicit CVirtualBlock(unsigned char sizeClass);
    // Gives the memory back; never throws.
    ~CVirtualBlock();
    CVirtualBlock(CVirtualBlock const&) = delete;
    CVirtualBlock& operator=(CVirtualBlock const&) = delete;

    unsigned char* Data() const { return mData; }
    unsigned char GetClass() const { return mClass; }
    unsigned long GetBytes() const { return ClassBytes(mClass); }
    CVirtualTile* GetTile() const { return mTile; }

    static unsigned long ClassBytes(unsigned char sizeClass) { return 256ul << sizeClass; }

    // Deletes the allocator installed so far and installs `allocator` (null:
    // the process heap). A block frees its memory through the allocator in
    // force when it goes, so the allocator is changed only while no block
    // made from it is alive.
    static void SetAllocator(CVirtualAllocator* allocator);

private:
    friend class CVirtualHeap;

    CVirtualTile* mTile = nullptr;
    unsigned char* mData = nullptr;
    unsigned char mClass;
    bool mFromHeap = false;

    static CVirtualAllocator* sAllocator;
};

} // namespace Dravon
