#include "core/CVirtualTile.h"

#include <cassert>

#include "core/CFilePort.h"
#include "core/CVirtualBlock.h"
#include "core/CVirtualHeap.h"

namespace Dravon {
namespace {

// A tile exists only inside a heap's pool or a registered data object, so a
// heap is there whenever a tile is used.
CVirtualHeap& TheHeap()
{
    CVirtualHeap* heap = CVirtualHeap::Get(false);
    assert(heap);
    return *heap;
}

} // namespace

CVirtualTile::CVirtualTile(unsigned char slotClass, std::uint32_t location)
    : mLocation(location), mClasses(static_cast<std::uint8_t>(slotClass << 4 | slotClass))
{
}

void CVirtualTile::CheckOut(CVirtualBlock*& block, bool touch)
{
    Load();
    ++mCheckOuts;
    block = mBlock;
    if (touch)
        TheHeap().TouchTileBlock(this);
}

void CVirtualTile::CheckIn(CVirtualBlock*& block, bool changed, bool touch)
{
    if (!block)
        return;
    assert(mCheckOuts > 0);
    --mCheckOuts;
    block = nullptr;
    if (changed)
        mFlags |= kChanged;
    if (changed || touch)
        TheHeap().TouchTileBlock(this);
}

void CVirtualTile::Touch()
{
    if (mBlock)
        TheHeap().TouchTileBlock(this);
}

void CVirtualTile::Changed()
{
    if (mBlock) {
        mFlags |= kChanged;
        Touch();
    }
}

// A packed tile's slot is too small for its content, which therefore stays
// in its block: it is marked stored without a write, and it is never
// unloaded, so its slot is never read back.
void CVirtualTile::Flush()
{
    if (!mBlock || !(mFlags & kChanged))
        return;
    if (!(mFlags & kPacked))
        TransferSlot(true);
    mFlags = static_cast<std::uint8_t>((mFlags & ~kChanged) | kStored);
}

void CVirtualTile::Load()
{
    if (mBlock)
        return;
    TheHeap().AllocateTileBlock(this);
    if ((mFlags & (kStored | kPacked)) == kStored)
        TransferSlot(false);
}

void CVirtualTile::Unload()
{
    if (!mBlock)
        return;
    Flush();
    if (!(mFlags & kPacked))
        TheHeap().FreeTileBlock(this);
}

bool CVirtualTile::IsUnloadable() const { return mBlock && mCheckOuts == 0 && !(mFlags & kPacked); }

void CVirtualTile::TransferSlot(bool write)
{
    ++mCheckOuts;
    try {
        CFilePort* port = nullptr;
        unsigned long offset = 0;
        TheHeap().GetSwapIndexInfo(mLocation, port, offset);
        unsigned long const bytes = CVirtualBlock::ClassBytes(GetSlotClass());
        if (write)
            port->WriteAt(mBlock->Data(), bytes, offset);
        else
            port->ReadAt(mBlock->Data(), bytes, offset);
    } catch (...) {
        --mCheckOuts;
        throw;
    }
    --mCheckOuts;
}

} // namespace Dravon
