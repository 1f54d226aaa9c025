/*
 * Does the position and length bookkeeping that concrete containers share. Public calls check or
 * grow the length, pass the storage work to the virtual operations, and update mPosition or
 * mLength only after the storage call concerned has returned. Read and Write receive no offset, so
 * they must run while mPosition still holds the start of the transfer. The block helpers serve
 * containers whose bytes live in a CBlock.
 */
#include "core/CContainer.h"

#include "core/CBlock.h"
#include "core/CException.h"

namespace Dravon {

void ThrowEndOfData()
{
    throw CError("$$$/Dravon/Container/Error/EndOfData=The end of data was reached while reading from a container.",
                 false, true);
}

void CContainer::Get(void* target, unsigned long count)
{
    if (count == 0)
        return;
    CheckGet(count);
    Read(target, count);
    mPosition += count;
}

void CContainer::Put(void const* source, unsigned long count)
{
    if (count == 0)
        return;
    // Must come before the position moves. At length 10, putting 4 bytes at position 8 makes
    // position and length 12; at position 2 the length stays 10.
    Write(source, count);
    mPosition += count;
    if (mPosition > mLength)
        mLength = mPosition;
}

void CContainer::Skip(unsigned long count)
{
    if (count == 0)
        return;
    CheckGet(count);
    AdjustPosition(mPosition + count);
    mPosition += count;
}

void CContainer::Pad(unsigned long count)
{
    if (count == 0)
        return;
    unsigned long const target = mPosition + count;
    // Growth comes first, so the storage already reaches the target when its cursor moves there.
    // Padding inside the current length writes nothing over the bytes it passes.
    if (target > mLength) {
        AdjustLength(target);
        mLength = target;
    }
    AdjustPosition(target);
    mPosition = target;
}

// Compared as a difference, so that no count, however large, wraps around.
void CContainer::CheckGet(unsigned long count)
{
    if (count > mLength - mPosition)
        ThrowEndOfData();
}

void CContainer::SetReadPosition(unsigned long position)
{
    if (position == mPosition)
        return;
    // Standing exactly at the end is allowed: with length 10, position 10 is accepted and 11
    // throws.
    if (position > mLength)
        ThrowEndOfData();
    AdjustPosition(position);
    mPosition = position;
}

void CContainer::SetWritePosition(unsigned long position)
{
    if (position == mPosition)
        return;
    if (position > mLength) {
        AdjustLength(position);
        mLength = position;
    }
    AdjustPosition(position);
    mPosition = position;
}

void CContainer::GetAt(void* target, unsigned long count, unsigned long offset)
{
    SetReadPosition(offset);
    Get(target, count);
}

void CContainer::PutAt(void const* source, unsigned long count, unsigned long offset)
{
    SetWritePosition(offset);
    Put(source, count);
}

void CContainer::SetLength(unsigned long length)
{
    if (length == mLength)
        return;
    AdjustLength(length);
    mLength = length;
    if (mPosition > length)
        mPosition = length;
}

unsigned long CContainer::AlignGap(unsigned long alignment) const
{
    // Rejecting alignments below 2 first also keeps 0 out of the modulo. At position 10, an
    // alignment of 4 gives 4 - 2 = 2.
    if (alignment < 2 || mPosition % alignment == 0)
        return 0;
    return alignment - mPosition % alignment;
}

void CContainer::SkipAlign(unsigned long alignment) { Skip(AlignGap(alignment)); }
void CContainer::PadAlign(unsigned long alignment) { Pad(AlignGap(alignment)); }
void CContainer::FillAlign(unsigned long alignment, unsigned char value) { Fill(AlignGap(alignment), value); }

void CContainer::Flush() {}

void CContainer::SyncLength(unsigned long length)
{
    mLength = length;
    mPosition = 0;
}

// A block may have shrunk behind the container: what it no longer holds is
// past the end of the data, never read.
void CContainer::ReadBlock(CBlock const* block, void* target, unsigned long count) const
{
    // The position is tested first, because Size() - mPosition would wrap for a position past the
    // block's end.
    if (!block || mPosition > block->Size() || count > block->Size() - mPosition)
        ThrowEndOfData();
    block->Get(mPosition, count, target, 0);
}

void CContainer::WriteBlock(CBlock* block, void const* source, unsigned long count) const
{
    if (!block)
        return;
    if (mPosition > block->Size() || count > block->Size() - mPosition)
        block->Resize(mPosition + count, 0);
    block->Set(mPosition, count, source, 0);
}

void CContainer::AdjustBlock(CBlock* block, unsigned long length)
{
    if (block)
        block->Resize(length, 0);
}

void Copy(CContainer& target, CContainer& source)
{
    constexpr unsigned long kBuffer = 0x100000;
    CMemoryBlock buffer(kBuffer, 0, 1);
    // Taken before the target is emptied; the two must be distinct containers. A length of
    // 0x280000 copies 0x80000 bytes, then two full buffers.
    unsigned long const length = source.GetLength();
    target.SetLength(0);
    if (unsigned long const rest = length % kBuffer) {
        source.Get(buffer.Data(), rest);
        target.Put(buffer.Data(), rest);
    }
    for (unsigned long n = length / kBuffer; n > 0; --n) {
        source.Get(buffer.Data(), kBuffer);
        target.Put(buffer.Data(), kBuffer);
    }
}

} // namespace Dravon
