#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/CLink.h"
#include "core/CString.h"

namespace Dravon {

class CFilePort;
class CVirtualBlock;
class CVirtualData;
class CVirtualSwap;
class CVirtualTile;

// The virtual heap: large data held in tiles, kept in memory blocks under a
// maximum and paged to up to sixteen swap files when memory runs short.
//
// Sizes come in sixteen classes: class c is 256 << c bytes (256 bytes to
// 8 MiB). The heap keeps
//
//   free tiles, per slot class     cut from the swap files in batches
//   free blocks, per class         kept for reuse, counted in the free total
//   the in-use list of blocks      least recently used at the head, most
//                                  recently used at the tail
//
// and the resident total (every block, in use or free). When a tile must be
// loaded and the maximum leaves no room, the heap unloads tiles from the
// head of the in-use list (writing back those that changed and are not
// checked out) and deletes free blocks, smallest classes first. It is also
// the framework's valve for memory pressure: the retrying allocation
// functions call MemoryNeeded before their second attempt.
//
// Swap files are named and placed once per heap (InitSwap), but a file is
// made on disk only when a tile is first written to it: a heap that never
// pages never touches the disk. The heap belongs to one thread.
class CVirtualHeap {
public:
    static constexpr unsigned kClassCount = 16;
    static constexpr unsigned kMaxSwapFiles = 16;
    static constexpr unsigned long kSwapReserve = 0x800000;       // left free on a volume
    static constexpr unsigned long kSwapMaximum = 0x1000000000ul; // 64 GiB per file

    CVirtualHeap();
    // Disposes; an error of Dispose is swallowed.
    virtual ~CVirtualHeap();
    CVirtualHeap(CVirtualHeap const&) = delete;
    CVirtualHeap& operator=(CVirtualHeap const&) = delete;

    // The service's instance; made when there is none and `create` is set.
    static CVirtualHeap* Get(bool create);

    // Names and places the swap files, once per heap: on the volumes of the
    // paths in `paths`, in their order, or with null on every fixed, online,
    // writable mounted volume.
    void InitSwap(std::list<CString>* paths);
    bool IsSwapSetUp() const { return mSwapSetUp; }

    void SetVirtualMaximum(unsigned long maximum);
    unsigned long GetVirtualMaximum() const { return mMaximum; }
    void MemoryNeeded(unsigned long bytes);
    // Unloads, then deletes free blocks, until `bytes` are deleted; answers
    // the bytes deleted.
    unsigned long DisposeVirtualBytes(unsigned long bytes);
    // Unloads unpinned tiles, least recently used first, until their blocks
    // hold `bytes`; answers the bytes unloaded.
    unsigned long FreeVirtualBytes(unsigned long bytes);
    // Deletes free blocks, class 0 first, until `bytes` are deleted; answers
    // the bytes deleted.
    unsigned long DeleteVirtualBytes(unsigned long bytes);

    static unsigned char MinPackSize(unsigned char sizeClass);

    CVirtualTile* AcquireTile(unsigned char dataClass, unsigned char slotClass, unsigned int count);
    // Cuts free tiles of the class until `count` are free; answers how many
    // are, which may be fewer.
    unsigned int PreAllocateTiles(unsigned char slotClass, unsigned int count);
    // Back to the free list; a resident tile's content is dropped unwritten.
    void ReleaseTile(CVirtualTile* tile);

    void AllocateTileBlock(CVirtualTile* tile);
    void FreeTileBlock(CVirtualTile* tile);
    void TouchTileBlock(CVirtualTile* tile);

    // The swap file of a tile's location, made on disk if it is not yet, and
    // the slot's byte offset in it. A location naming no swap file of this
    // heap throws -50.
    void GetSwapIndexInfo(std::uint32_t location, CFilePort*& port, unsigned long& offset);

    void AddData(CVirtualData* data);
    void RemoveData(CVirtualData* data);

    // Frees everything: blocks, free tiles, swap files (truncated and
    // removed). Live data objects are detached first: their tiles go, and
    // they make no more calls on this heap.
    void Dispose();

    // Figures for tests and for the memory configuration.
    unsigned long GetResidentBytes() const { return mResident; }
    unsigned long GetFreeBlockBytes() const { return mFreeBlockBytes; }
    unsigned int GetFreeTileCount(unsigned char slotClass) const { return mFreeTiles[slotClass].count; }
    unsigned int GetSwapCount() const { return static_cast<unsigned int>(mSwaps.size()); }
    CVirtualSwap const& GetSwap(unsigned int index) const { return *mSwaps[index]; }
    // The least recently used in-use block first.
    std::vector<CVirtualTile*> GetResidentTiles() const;

private:
    struct TileList {
        CVirtualTile* head = nullptr;
        CVirtualTile* tail = nullptr;
        std::uint32_t count = 0;
    };
    using BlockList = CLinkList<CVirtualBlock>;

    void EnsureSwap();
    // Asks the swap files in order for slots until `count` tiles are free.
    void CutTiles(unsigned char slotClass, unsigned int count);
    CVirtualBlock* TakeFreeBlock(unsigned char sizeClass);
    void PutFreeBlock(CVirtualBlock* block);
    CVirtualBlock* NewBlock(unsigned char sizeClass);

    std::vector<std::unique_ptr<CVirtualSwap>> mSwaps;
    TileList mFreeTiles[kClassCount];
    BlockList mFreeBlocks[kClassCount];
    BlockList mInUse;
    unsigned long mResident = 0;
    unsigned long mFreeBlockBytes = 0;
    unsigned long mMaximum;
    CLinkList<CVirtualData> mData;
    bool mSwapSetUp = false;
    bool mUnloading = false;
};

} // namespace Dravon
