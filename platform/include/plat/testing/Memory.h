#ifndef PLAT_TESTING
#error "plat/testing headers are for tests and tools only"
#endif
#pragma once

#include <cstddef>
#include <cstdint>

// Test control of the stand-in memory manager (plat/memory/Memory.h).
namespace plat::testing {

// The k-th allocation from now fails (1 = the next one); 0 cancels. Every
// request for new storage counts: Malloc, Calloc, Realloc, NewPtr,
// NewPtrClear, NewHandle, NewHandleClear, and a SetHandleSize that needs a new
// block. A failed request answers null (heap) or kMemFullErr.
void FailAllocation(unsigned k);

// Pointer and handle blocks fail when the bytes they hold together would
// exceed the budget. SIZE_MAX (the default) means no budget.
void SetMemoryBudget(std::size_t bytes);

// Every SetHandleSize of an unlocked handle moves its block, so tests see
// callers that keep a stale master pointer.
void SetAlwaysMoveHandles(bool on);

// Live pointer and handle blocks, and the bytes they hold.
std::size_t LiveMemoryBlocks();
std::size_t LiveMemoryBytes();

// Calls of the process heap since the last reset.
struct HeapCalls {
    std::size_t allocs = 0;  // Malloc and Calloc
    std::size_t resizes = 0; // Realloc
    std::size_t frees = 0;   // Free of a non-null block
};
HeapCalls GetHeapCalls();

// Replaces the physical memory size; 0 restores the machine's.
void SetPhysicalMemorySize(std::uint64_t bytes);

// Back to defaults: no failure planned, no budget, no forced moves, the real
// physical memory size, heap call counts zeroed. Live blocks stay.
void ResetMemoryControls();

// Resets the controls when it is made and when it goes away.
class ScopedMemoryControls {
public:
    ScopedMemoryControls() { ResetMemoryControls(); }
    ~ScopedMemoryControls() { ResetMemoryControls(); }
    ScopedMemoryControls(ScopedMemoryControls const&) = delete;
    ScopedMemoryControls& operator=(ScopedMemoryControls const&) = delete;
};

} // namespace plat::testing
