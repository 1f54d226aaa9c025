/*
 * Checks where a block of memory gets its bytes: from an allocator installed for the whole class,
 * or from the process heap when there is none. The constructor's argument sets the size in powers
 * of two, 4 giving 4096 bytes and 5 giving 8192, and a failed allocation comes out as a
 * CSystemError.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CVirtualAllocator.h"
#include "core/CVirtualBlock.h"
#include "plat/testing/Memory.h"

namespace Dravon {
namespace {

// Hands out memory of its own and logs every call.
class LoggingAllocator : public CVirtualAllocator {
public:
    explicit LoggingAllocator(std::vector<std::string>& log) : mLog(log) {}
    ~LoggingAllocator() override { mLog.push_back("deleted"); }

    void* Allocate(unsigned int size) override
    {
        mLog.push_back("allocate " + std::to_string(size));
        // Each call hands out the same buffer, so only one block may be alive at a time. A request
        // above 4096 bytes gets null, which stands for a failed allocation.
        return size <= sizeof(mMemory) ? mMemory : nullptr;
    }
    void Free(void* memory) override { mLog.push_back(memory == mMemory ? "free" : "free other"); }

private:
    std::vector<std::string>& mLog;
    alignas(16) unsigned char mMemory[4096];
};

TEST(CVirtualBlock, MemoryComesFromTheInstalledAllocator)
{
    std::vector<std::string> log;
    // The class takes ownership: the later call with null deletes this allocator and returns to
    // the process heap.
    CVirtualBlock::SetAllocator(new LoggingAllocator(log));
    {
        CVirtualBlock block(4);
        EXPECT_EQ(block.GetBytes(), 4096u);
        block.Data()[4095] = 1;
    }
    EXPECT_THROW(CVirtualBlock(5), CSystemError);
    CVirtualBlock::SetAllocator(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"allocate 4096", "free", "allocate 8192", "deleted"}));
}

TEST(CVirtualBlock, WithoutAnAllocatorMemoryComesFromTheProcessHeap)
{
    plat::testing::ScopedMemoryControls controls;
    {
        CVirtualBlock block(15);
        EXPECT_EQ(block.GetBytes(), 8u << 20);
        EXPECT_EQ(plat::testing::GetHeapCalls().allocs, 1u);
    }
    EXPECT_EQ(plat::testing::GetHeapCalls().frees, 1u);
    plat::testing::FailAllocation(1);
    // A try block instead of EXPECT_THROW, so that the code inside the exception can be checked.
    try {
        CVirtualBlock block(0);
        ADD_FAILURE() << "no failure";
    } catch (CSystemError const& e) {
        EXPECT_EQ(e.GetCode(), -108);
    }
}

} // namespace
} // namespace Dravon
