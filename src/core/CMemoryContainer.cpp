/*
 * Forwards the container's length, read and write hooks to helpers working on its own memory
 * block.
 */
#include "core/CMemoryContainer.h"

namespace Dravon {

CMemoryContainer::CMemoryContainer(unsigned long granule) : mBlock(0, granule) {}

void CMemoryContainer::AdjustLength(unsigned long length) { AdjustBlock(&mBlock, length); }
// This class stores no position, so there is nothing to update.
void CMemoryContainer::AdjustPosition(unsigned long) {}
void CMemoryContainer::Read(void* target, unsigned long count) { ReadBlock(&mBlock, target, count); }
void CMemoryContainer::Write(void const* source, unsigned long count) { WriteBlock(&mBlock, source, count); }

} // namespace Dravon
