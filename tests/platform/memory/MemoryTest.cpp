/*
 * Exercises the memory layer's pointers, handles and heap wrappers: sizes, moving and locking,
 * injected failures, a byte budget and call counters. The tests share a fixture that records the
 * number of live blocks at the start and compares it at the end, so a test has to dispose what it
 * makes. Memory calls report through MemError, which a later call overwrites, so the error is read
 * straight after the call it belongs to. The switches in plat::testing change how later calls
 * behave, so a test sets them just before the step they are meant for.
 */
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "plat/memory/Memory.h"
#include "plat/testing/Memory.h"

namespace mem = plat::mem;
namespace pt = plat::testing;

namespace {

class MemoryTest : public testing::Test {
protected:
    // Declared before liveAtStart, so it is constructed first and the block count is taken with it
    // in place. Both members outlive TearDown, so the leak check still runs under the test's own
    // settings.
    pt::ScopedMemoryControls controls;
    std::size_t const liveAtStart = pt::LiveMemoryBlocks();

    // Runs even when an ASSERT has left the test body early, so a failed ASSERT ahead of a dispose
    // can show up here as a second failure.
    void TearDown() override { EXPECT_EQ(pt::LiveMemoryBlocks(), liveAtStart) << "a block leaked"; }
};

TEST_F(MemoryTest, PointerKeepsItsSizeAndClearsOnRequest)
{
    char* p = mem::NewPtrClear(100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    EXPECT_EQ(mem::GetPtrSize(p), 100u);
    // Stops at the first byte that is not zero, instead of reporting up to 100 failures.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(pt::LiveMemoryBlocks(), liveAtStart + 1);
    mem::DisposePtr(p);
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
}

TEST_F(MemoryTest, PointerResizesOnlyInPlace)
{
    char* p = mem::NewPtr(64);
    // The limit is the original storage, not the current size: from 64 bytes, 10 and then 64 again
    // are accepted, and 65 is refused.
    mem::SetPtrSize(p, 10);
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    EXPECT_EQ(mem::GetPtrSize(p), 10u);
    // Back up to the storage it was made with: still in place.
    mem::SetPtrSize(p, 64);
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    // Beyond it a pointer would have to move: refused, size unchanged.
    mem::SetPtrSize(p, 65);
    EXPECT_EQ(mem::MemError(), mem::kMemFullErr);
    EXPECT_EQ(mem::GetPtrSize(p), 64u);
    mem::DisposePtr(p);
}

TEST_F(MemoryTest, NullAndUnknownBlocksAreErrorsNotCrashes)
{
    // Stack memory that did not come from the memory calls. It is left uninitialised, so a block
    // must be recognised as unknown by its address, without following what it holds.
    char local[16];
    // The calls take a void* and capture nothing, so lambdas fit a plain function pointer; rows
    // about null ignore the argument. Disposing null counts as success, while sizing, resizing or
    // locking null is an error.
    struct Case {
        char const* name;
        void (*call)(void*);
        int error;
    } const cases[] = {
        {"dispose null pointer", [](void*) { mem::DisposePtr(nullptr); }, mem::kNoErr},
        {"dispose null handle", [](void*) { mem::DisposeHandle(nullptr); }, mem::kNoErr},
        {"dispose unknown pointer", [](void* p) { mem::DisposePtr(p); }, mem::kNilHandleErr},
        {"dispose unknown handle", [](void* p) { mem::DisposeHandle(static_cast<char**>(p)); }, mem::kNilHandleErr},
        {"size of null pointer", [](void*) { EXPECT_EQ(mem::GetPtrSize(nullptr), 0u); }, mem::kNilHandleErr},
        {"size of unknown handle", [](void* p) { EXPECT_EQ(mem::GetHandleSize(static_cast<char**>(p)), 0u); }, mem::kNilHandleErr},
        {"resize null handle", [](void*) { mem::SetHandleSize(nullptr, 4); }, mem::kNilHandleErr},
        {"resize unknown pointer", [](void* p) { mem::SetPtrSize(p, 4); }, mem::kNilHandleErr},
        {"lock null handle", [](void*) { mem::HLock(nullptr); }, mem::kNilHandleErr},
        {"recover unknown block", [](void* p) { EXPECT_EQ(mem::RecoverHandle(p), nullptr); }, mem::kNilHandleErr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(local);
        EXPECT_EQ(mem::MemError(), c.error);
    }
}

TEST_F(MemoryTest, UnlockedHandleMovesAndKeepsContents)
{
    char** h = mem::NewHandle(4);
    std::memcpy(*h, "abcd", 4);
    // Growing from 4 bytes to 1,048,576 may move the block, so the contents are read through *h
    // again and not through a saved pointer.
    mem::SetHandleSize(h, 1 << 20);
    ASSERT_EQ(mem::MemError(), mem::kNoErr);
    EXPECT_EQ(mem::GetHandleSize(h), size_t{1} << 20);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    // Shrinking keeps the front of the block: of "abcd" the first two bytes remain.
    mem::SetHandleSize(h, 2);
    EXPECT_EQ(mem::GetHandleSize(h), 2u);
    EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);
    mem::DisposeHandle(h);
}

TEST_F(MemoryTest, LockedHandleCannotMove)
{
    char** h = mem::NewHandle(8);
    char* const block = *h;
    mem::HLock(h);
    EXPECT_EQ(mem::HGetState(h) & mem::kHandleLocked, mem::kHandleLocked);
    // Growing from 8 to 9 bytes would need another block, which the lock forbids. The refusal must
    // leave the size at 8.
    mem::SetHandleSize(h, 9);
    EXPECT_EQ(mem::MemError(), mem::kMemFullErr);
    EXPECT_EQ(mem::GetHandleSize(h), 8u);
    mem::SetHandleSize(h, 3); // shrinking stays in place
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    EXPECT_EQ(*h, block);
    mem::HUnlock(h);
    EXPECT_EQ(mem::HGetState(h), 0);
    // The same request for 9 bytes that failed above now succeeds, which shows that the lock was
    // the reason.
    mem::SetHandleSize(h, 9);
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    mem::DisposeHandle(h);
}

TEST_F(MemoryTest, StateByteKeepsOtherBits)
{
    char** h = mem::NewHandle(1);
    // The resource and lock flags share one state byte. Locking has to add its bit and unlocking
    // has to clear just that bit; storing a whole new value would lose the resource flag.
    mem::HSetState(h, mem::kHandleResource);
    mem::HLock(h);
    EXPECT_EQ(mem::HGetState(h), mem::kHandleResource | mem::kHandleLocked);
    mem::HUnlock(h);
    EXPECT_EQ(mem::HGetState(h), mem::kHandleResource);
    mem::DisposeHandle(h);
}

TEST_F(MemoryTest, RecoverHandleFollowsTheBlock)
{
    // Without this switch a resize to the same size need not move the block, and the old and new
    // addresses could not be told apart.
    pt::SetAlwaysMoveHandles(true);
    char** h = mem::NewHandle(16);
    char* const before = *h;
    EXPECT_EQ(mem::RecoverHandle(before), h);
    mem::SetHandleSize(h, 16); // same size, but forced to move
    ASSERT_NE(*h, before);
    EXPECT_EQ(mem::RecoverHandle(*h), h);
    // The old address serves as a lookup key and is not read, because the handle's block is
    // elsewhere by now.
    EXPECT_EQ(mem::RecoverHandle(before), nullptr);
    char* p = mem::NewPtr(4);
    EXPECT_EQ(mem::RecoverHandle(p), nullptr) << "a pointer has no handle";
    mem::DisposePtr(p);
    mem::DisposeHandle(h);
}

TEST_F(MemoryTest, HandToHandCopiesIntoANewHandle)
{
    char** original = mem::NewHandle(5);
    std::memcpy(*original, "bytes", 5);
    // Locked on purpose, so that a state of 0 on the copy proves the flags were not copied along.
    mem::HLock(original);
    // HandToHand replaces the handle variable it is given. The first handle is kept in original,
    // since both must be disposed.
    char** h = original;
    ASSERT_EQ(mem::HandToHand(&h), mem::kNoErr);
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    ASSERT_NE(h, original);
    EXPECT_EQ(mem::GetHandleSize(h), 5u);
    EXPECT_EQ(std::memcmp(*h, "bytes", 5), 0);
    EXPECT_EQ(mem::HGetState(h), 0) << "the copy starts unlocked";
    EXPECT_EQ(std::memcmp(*original, "bytes", 5), 0);
    EXPECT_EQ(mem::RecoverHandle(*h), h);
    mem::DisposeHandle(h);
    mem::DisposeHandle(original);
}

TEST_F(MemoryTest, HandToHandFailureLeavesTheHandle)
{
    char** original = mem::NewHandle(8);
    char** h = original;
    // Counting starts at the next allocation, so 1 makes the copy itself fail. The caller's
    // variable must then still hold the original handle.
    pt::FailAllocation(1);
    EXPECT_EQ(mem::HandToHand(&h), mem::kMemFullErr);
    EXPECT_EQ(mem::MemError(), mem::kMemFullErr);
    EXPECT_EQ(h, original);
    char** none = nullptr;
    EXPECT_EQ(mem::HandToHand(&none), mem::kNilHandleErr);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(mem::HandToHand(nullptr), mem::kNilHandleErr);
    char local[8];
    // Has the shape of a handle, a pointer to a pointer, but was not made by NewHandle.
    char* fake = local;
    char** unknown = &fake;
    EXPECT_EQ(mem::HandToHand(&unknown), mem::kNilHandleErr);
    EXPECT_EQ(unknown, &fake);
    mem::DisposeHandle(original);
}

TEST_F(MemoryTest, AlwaysMoveSparesLockedHandles)
{
    pt::SetAlwaysMoveHandles(true);
    char** h = mem::NewHandle(16);
    char* const before = *h;
    mem::HLock(h);
    // Shrinking from 16 to 8 would move an unlocked handle under this switch; the lock takes
    // precedence. The handle is then disposed while still locked, and the leak check confirms that
    // this frees it.
    mem::SetHandleSize(h, 8);
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    EXPECT_EQ(*h, before);
    mem::DisposeHandle(h);
}

TEST_F(MemoryTest, ZeroSizedBlocksStillHaveAnAddress)
{
    // A null result means failure, so an empty block needs a real address to be told apart from
    // one.
    char* p = mem::NewPtr(0);
    char** h = mem::NewHandle(0);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(*h, nullptr);
    EXPECT_EQ(mem::GetPtrSize(p), 0u);
    EXPECT_EQ(mem::GetHandleSize(h), 0u);
    mem::DisposePtr(p);
    mem::DisposeHandle(h);
}

TEST_F(MemoryTest, KthAllocationFailsAcrossKinds)
{
    // One counter covers Malloc, NewPtr and NewHandle, and it fires once: the third allocation
    // fails and the fourth succeeds.
    pt::FailAllocation(3);
    void* a = mem::Malloc(8);         // 1
    char* b = mem::NewPtr(8);         // 2
    char** c = mem::NewHandle(8);     // 3: fails
    EXPECT_EQ(mem::MemError(), mem::kMemFullErr);
    char** d = mem::NewHandle(8);     // 4
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);
    mem::Free(a);
    mem::DisposePtr(b);
    mem::DisposeHandle(d);
}

TEST_F(MemoryTest, HandleGrowthCountsAsAnAllocation)
{
    char** h = mem::NewHandle(8);
    // Set after the handle exists, so its creation is not counted. The shrink to 4 passes without
    // using up the count, and the growth to 100 is the allocation that fails.
    pt::FailAllocation(1);
    mem::SetHandleSize(h, 4); // no new storage needed: does not count
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    mem::SetHandleSize(h, 100);
    EXPECT_EQ(mem::MemError(), mem::kMemFullErr);
    EXPECT_EQ(mem::GetHandleSize(h), 4u);
    mem::DisposeHandle(h);
}

TEST_F(MemoryTest, BudgetRefusesWhatWouldExceedIt)
{
    // The budget is a total that includes bytes already live, so the 100 bytes for this test are
    // added to the starting figure.
    std::size_t const base = pt::LiveMemoryBytes();
    pt::SetMemoryBudget(base + 100);
    char* a = mem::NewPtr(60);
    ASSERT_NE(a, nullptr);
    // 60 + 41 = 101 goes over the 100 bytes, while 60 + 40 below fills them exactly.
    EXPECT_EQ(mem::NewPtr(41), nullptr);
    EXPECT_EQ(mem::MemError(), mem::kMemFullErr);
    char** h = mem::NewHandle(40);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(pt::LiveMemoryBytes(), base + 100);
    // Leaves the handle's 40 bytes live. Growing to 61 would need 40 + 61 = 101 bytes and is
    // refused; growing to 60 needs 40 + 60 = 100 and fits.
    mem::DisposePtr(a);
    // Growing a handle needs the old and the new block for a moment.
    mem::SetHandleSize(h, 61);
    EXPECT_EQ(mem::MemError(), mem::kMemFullErr);
    mem::SetHandleSize(h, 60);
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
    EXPECT_EQ(pt::LiveMemoryBytes(), base + 60);
    mem::DisposeHandle(h);
    EXPECT_EQ(pt::LiveMemoryBytes(), base);
}

TEST_F(MemoryTest, HeapWrappersCountCalls)
{
    void* a = mem::Malloc(10);
    void* b = mem::Calloc(10);
    EXPECT_EQ(static_cast<char*>(b)[9], 0);
    a = mem::Realloc(a, 100);
    void* c = mem::Realloc(nullptr, 5);
    EXPECT_EQ(mem::Realloc(c, 0), nullptr) << "resizing to 0 frees";
    mem::Free(a);
    mem::Free(b);
    mem::Free(nullptr);
    // Allocations are the Malloc and the Calloc. The three Realloc calls count as resizes,
    // including the one from null and the one to 0. Frees are those of a and b, so freeing null
    // does not count.
    pt::HeapCalls const calls = pt::GetHeapCalls();
    EXPECT_EQ(calls.allocs, 2u);
    EXPECT_EQ(calls.resizes, 3u);
    EXPECT_EQ(calls.frees, 2u);
}

TEST_F(MemoryTest, PhysicalMemoryIsTheMachinesUnlessOverridden)
{
    // 1 << 24 is 16 MiB, a low bound for a real machine. The override of 16 << 30 is 16 GiB, which
    // needs the 64-bit type before the shift.
    EXPECT_GT(mem::PhysicalMemorySize(), std::uint64_t{1} << 24);
    pt::SetPhysicalMemorySize(std::uint64_t{16} << 30);
    EXPECT_EQ(mem::PhysicalMemorySize(), std::uint64_t{16} << 30);
}

TEST_F(MemoryTest, LastErrorBelongsToTheCallingThread)
{
    // Leaves kNoErr on this thread. The other thread then provokes an error and is joined before
    // the last check, so an error shared between threads would show there.
    mem::DisposePtr(nullptr);
    std::thread([] { mem::GetPtrSize(nullptr); EXPECT_EQ(mem::MemError(), mem::kNilHandleErr); }).join();
    EXPECT_EQ(mem::MemError(), mem::kNoErr);
}

} // namespace
