#include "crop/BlockStack.h"

#include <atomic>

namespace CropPhotos::detail {

namespace {

// Counts down the allocations until the one that is made to fail.
std::atomic<int> gFailIn {0};

} // namespace

void* AllocateStackBlock(std::size_t bytes)
{
    int left = gFailIn.load(std::memory_order_relaxed);
    while (left > 0 && !gFailIn.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
    }
    if (left == 1)
        return nullptr;
    return ::operator new(bytes, std::nothrow);
}

void FreeStackBlock(void* block) { ::operator delete(block); }

void FailStackBlockAllocation(int k) { gFailIn.store(k > 0 ? k : 0, std::memory_order_relaxed); }

} // namespace CropPhotos::detail
