#pragma once

#include "core/CVirtualAllocator.h"
#include "host/HostInterface.h"

namespace Dravon {

// The virtual heap's blocks from the host's buffer suite instead of the
// process heap, so that the host counts them against the plug-in's budget
// and can take them back between calls. The filter's heap configuration
// installs one (CVirtualBlock::SetAllocator), which then owns it.
//
// The suite is not the allocator's: it is never given back here. The heap
// is disposed of before the allocator is removed, so every block has gone
// back to the host by then.
class CBufferSuiteAllocator : public CVirtualAllocator {
public:
    explicit CBufferSuiteAllocator(BufferSuite1 const* suite) : mSuite(suite) {}
    ~CBufferSuiteAllocator() override = default;

    // The host's buffer of exactly `size` bytes (asked as the size and as
    // the least size), or null.
    void* Allocate(unsigned int size) override;
    // Hands the host a copy of the pointer, which the host clears.
    void Free(void* memory) override;

private:
    BufferSuite1 const* mSuite;
};

} // namespace Dravon
