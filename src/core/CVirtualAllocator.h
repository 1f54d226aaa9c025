#pragma once

namespace Dravon {

// A source of memory for the virtual heap's blocks, installed with
// CVirtualBlock::SetAllocator in place of the process heap. A plug-in
// installs one that takes block memory from its host, so the host counts it
// against the plug-in's budget.
class CVirtualAllocator {
public:
    virtual ~CVirtualAllocator() = default;

    // `size` bytes, or null when there are none to be had.
    virtual void* Allocate(unsigned int size) = 0;
    virtual void Free(void* memory) = 0;
};

} // namespace Dravon
