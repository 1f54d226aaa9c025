/*
 * Serves heap blocks from the host's buffer suite, handing each suite procedure the address of a
 * local variable.
 */
#include "host/CBufferSuiteAllocator.h"

#include <cstdint>

namespace Dravon {

void* CBufferSuiteAllocator::Allocate(unsigned int size)
{
    std::uint32_t requested = size;
    return mSuite->New(&requested, size);
}

void CBufferSuiteAllocator::Free(void* memory)
{
    void* local = memory;
    mSuite->Dispose(&local);
}

} // namespace Dravon
