#pragma once

#include <cstdint>

namespace Dravon {

class CVirtualBlock;
class CVirtualData;
class CVirtualHeap;
class CVirtualSwap;

// One tile of a virtual data object. A tile owns a fixed slot in one of the
// heap's swap files; while it is resident its content lives in a block that
// the heap lends it. Its life:
//
//   free (in a free list) --AcquireTile--> acquired --ReleaseTile--> free
//
// While acquired it is resident exactly while it has a block; it is changed
// while the block is newer than the slot, and stored once the slot holds its
// content. Checking a tile out pins its block: a tile with check-outs is
// never unloaded.
class CVirtualTile {
public:
    enum : std::uint8_t {
        kAcquired = 0x01, // owned by a data object
        kStored = 0x02,   // the slot holds the content
        kChanged = 0x04,  // the block is newer than the slot
        kPacked = 0x08,   // the slot class is smaller than the data class
    };

    CVirtualTile(CVirtualTile const&) = delete;
    CVirtualTile& operator=(CVirtualTile const&) = delete;

    // Makes the tile resident and hands out its block, pinned until checked
    // in; with `touch` it becomes the most recently used.
    void CheckOut(CVirtualBlock*& block, bool touch);
    // Ends a check-out and nulls `block`; nothing for a null `block`. With
    // `changed` the content counts as newer than the slot.
    void CheckIn(CVirtualBlock*& block, bool changed, bool touch);
    void Touch();
    void Changed();
    // Writes a changed resident tile to its slot.
    void Flush();
    void Load();
    // Writes back what changed and gives the block back to the heap.
    void Unload();
    bool IsUnloadable() const;

    CVirtualBlock* GetBlock() const { return mBlock; }
    std::uint8_t GetFlags() const { return mFlags; }
    unsigned int GetCheckOutCount() const { return mCheckOuts; }
    unsigned char GetDataClass() const { return mClasses & 0x0F; }
    unsigned char GetSlotClass() const { return mClasses >> 4; }
    // Bits 0-27: byte offset in the swap file / 256; bits 28-31: the file.
    std::uint32_t GetLocation() const { return mLocation; }

private:
    friend class CVirtualData;
    friend class CVirtualHeap;
    friend class CVirtualSwap;

    // A free tile for the slot of `slotClass` at `location`.
    CVirtualTile(unsigned char slotClass, std::uint32_t location);
    ~CVirtualTile() = default;

    void SetDataClass(unsigned char dataClass) { mClasses = static_cast<unsigned char>((mClasses & 0xF0) | dataClass); }
    // Reads or writes the slot with the tile pinned for the transfer.
    void TransferSlot(bool write);

    CVirtualTile* mNext = nullptr;
    CVirtualBlock* mBlock = nullptr;
    std::uint32_t mLocation;
    std::uint16_t mCheckOuts = 0;
    std::uint8_t mFlags = 0;
    std::uint8_t mClasses;
};

} // namespace Dravon
