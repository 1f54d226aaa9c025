/*
 * Lets a memory block serve as container storage by forwarding each storage operation to the block
 * helpers of CContainer; AdjustPosition has no work, since those helpers take the position from
 * the container.
 */
#include "core/CBlockContainer.h"

#include "core/CBlock.h"

namespace Dravon {

CBlockContainer::CBlockContainer(CBlock& block) : mBlock(&block) { SyncWithBlock(); }

void CBlockContainer::SyncWithBlock() { SyncLength(mBlock ? mBlock->Size() : 0); }

void CBlockContainer::AdjustLength(unsigned long length) { AdjustBlock(mBlock, length); }
void CBlockContainer::AdjustPosition(unsigned long) {}
void CBlockContainer::Read(void* target, unsigned long count) { ReadBlock(mBlock, target, count); }
void CBlockContainer::Write(void const* source, unsigned long count) { WriteBlock(mBlock, source, count); }

} // namespace Dravon
