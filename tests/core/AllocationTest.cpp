/*
 * Drives the program's allocation functions for heap blocks, pointers and handles through refused
 * requests, resizes, locks and null arguments. FailAllocation(1) makes the next request fail, and
 * ThrownCode gives the error code that the call throws. The first fixture works without a virtual
 * heap, where a refusal goes straight to the caller as an exception. The second has one: the heap
 * gives back cached blocks and the request is made again, or the error met while making room is
 * thrown.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "VirtualHeapFixture.h"
#include "core/Allocation.h"
#include "core/CException.h"
#include "plat/memory/Memory.h"
#include "plat/testing/DescriptorFaults.h"
#include "plat/testing/Memory.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

using test::ThrownCode;

class AllocationTest : public testing::Test {
protected:
    // gtest builds a new fixture object for each test, so these controls live as long as one test.
    pt::ScopedMemoryControls controls;
};

TEST_F(AllocationTest, ProcessHeapFailureIsMemFull)
{
    struct Case {
        char const* name;
        void* (*call)();
    } const cases[] = {
        {"OSMemAlloc", [] { return OSMemAlloc(64, false); }},
        {"MemAlloc", [] { return MemAlloc(64, false); }},
        {"MemAlloc cleared", [] { return MemAlloc(64, true); }},
        {"ObjAlloc", [] { return ObjAlloc(64); }},
        {"MemResize of null", [] { return MemResize(nullptr, 64); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        pt::FailAllocation(1);
        // One request alone is refused, so a second attempt would have succeeded: the exception
        // also shows that nothing is retried here.
        EXPECT_EQ(ThrownCode(c.call), -108);
    }
}

TEST_F(AllocationTest, ZeroByteHeapRequestNeverThrows)
{
    pt::FailAllocation(1); // even when the heap answers null
    void* p = nullptr;
    // Null is a proper answer for zero bytes and not a sign of full memory; MemFree below must
    // take it.
    EXPECT_NO_THROW(p = MemAlloc(0, false));
    EXPECT_EQ(p, nullptr);
    MemFree(p);
}

TEST_F(AllocationTest, FailedResizeKeepsTheBlock)
{
    auto* p = static_cast<char*>(MemAlloc(8, true));
    EXPECT_EQ(p[7], 0);
    // Seven letters and the terminator fill the 8 bytes exactly.
    std::memcpy(p, "abcdefg", 8);
    pt::FailAllocation(1);
    // As the call throws, p still owns the block and stays valid. The refusal is used up by this,
    // so the ObjResize below gets its memory.
    EXPECT_EQ(ThrownCode([&] { MemResize(p, 1 << 20); }), -108);
    EXPECT_STREQ(p, "abcdefg");
    p = static_cast<char*>(ObjResize(p, 8, 16));
    EXPECT_STREQ(p, "abcdefg");
    ObjFree(p, 16);
}

TEST_F(AllocationTest, PointerResizeMovesWhenItCannotGrowInPlace)
{
    std::size_t const live = pt::LiveMemoryBlocks();
    auto* p = static_cast<char*>(PtrAlloc(4, true));
    EXPECT_EQ(PtrSize(p), 4u);
    std::memcpy(p, "abc", 4);
    // Growing from 4 to 100 bytes may move the block, so p must not be used from here on.
    auto* q = static_cast<char*>(PtrResize(p, 100));
    EXPECT_EQ(PtrSize(q), 100u);
    EXPECT_STREQ(q, "abc");
    EXPECT_EQ(pt::LiveMemoryBlocks(), live + 1) << "the old block was given back";
    // Shrinking stays in place.
    EXPECT_EQ(PtrResize(q, 10), q);
    PtrFree(q);
    PtrFree(nullptr);
    EXPECT_EQ(pt::LiveMemoryBlocks(), live);
}

TEST_F(AllocationTest, ResizeToTheSameSizeTouchesNothing)
{
    void* p = PtrAlloc(16, false);
    char** h = HandleAlloc(16);
    // The armed refusal is a tripwire: a resize to the same size that asked for memory would
    // throw.
    pt::FailAllocation(1);
    EXPECT_EQ(PtrResize(p, 16), p);
    EXPECT_EQ(HandleResize(h, 16), h);
    // Nothing has used up the refusal, so it is disarmed before it can hit a later request.
    pt::FailAllocation(0);
    PtrFree(p);
    HandleFree(h);
}

TEST_F(AllocationTest, NullResizeAllocates)
{
    void* p = PtrResize(nullptr, 8);
    EXPECT_EQ(PtrSize(p), 8u);
    char** h = HandleResize(nullptr, 8);
    EXPECT_EQ(HandleSize(h), 8u);
    PtrFree(p);
    HandleFree(h);
}

TEST_F(AllocationTest, MemoryManagerFailuresThrowItsError)
{
    struct Case {
        char const* name;
        void (*call)(); // fails the request under test once
    } const cases[] = {
        {"OSPtrAlloc", [] { OSPtrAlloc(8, false); }},
        {"PtrAlloc cleared", [] { PtrAlloc(8, true); }},
        {"OSHandleAlloc", [] { OSHandleAlloc(8); }},
        {"HandleAlloc", [] { HandleAlloc(8); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        pt::FailAllocation(1);
        EXPECT_EQ(ThrownCode(c.call), -108);
    }
    // The memory manager's own code passes through.
    EXPECT_EQ(ThrownCode([] { OSHandleResize(reinterpret_cast<char**>(8), 4); }), -109);
}

TEST_F(AllocationTest, LockedHandleCannotGrow)
{
    char** h = HandleAlloc(8);
    char* block = HandleLock(h, false);
    EXPECT_EQ(block, *h);
    // A locked block may not move, so growing from 8 to 64 bytes fails and the size stays 8. After
    // the unlock the same handle grows, but its block may have moved, and the pointer taken by
    // HandleLock must be read again.
    EXPECT_EQ(ThrownCode([&] { HandleResize(h, 64); }), -108);
    EXPECT_EQ(HandleSize(h), 8u);
    HandleUnlock(h);
    EXPECT_EQ(HandleResize(h, 64), h);
    EXPECT_EQ(HandleSize(h), 64u);
    HandleFree(h);
}

TEST_F(AllocationTest, HandleLockIgnoresItsFlag)
{
    char** h = HandleAlloc(8);
    for (bool flag : {false, true}) {
        EXPECT_EQ(HandleLock(h, flag), *h);
        EXPECT_EQ(plat::mem::HGetState(h) & plat::mem::kHandleLocked, plat::mem::kHandleLocked);
        HandleUnlock(h);
        EXPECT_EQ(plat::mem::HGetState(h), 0);
    }
    HandleFree(h);
}

TEST_F(AllocationTest, HandleQueriesTolerateNull)
{
    EXPECT_EQ(HandleLock(nullptr, true), nullptr);
    EXPECT_EQ(HandlePtr(nullptr), nullptr);
    EXPECT_EQ(HandleFromPtr(nullptr), nullptr);
    EXPECT_EQ(HandleSize(nullptr), 0u);
    EXPECT_EQ(PtrSize(nullptr), 0u);
    HandleUnlock(nullptr);
    HandleFree(nullptr);

    // With moves forced, even shrinking from 8 to 4 bytes changes the block's address. The pointer
    // is read after the resize, and the handle must be found from the new address.
    pt::SetAlwaysMoveHandles(true);
    char** h = HandleAlloc(8);
    HandleResize(h, 4);
    EXPECT_EQ(HandleFromPtr(HandlePtr(h)), h) << "recovered after a move";
    HandleFree(h);
}

TEST_F(AllocationTest, PhysicalRAMComesFromThePlatform)
{
    pt::SetPhysicalMemorySize(48ul << 20);
    EXPECT_EQ(GetPhysicalRAM(), 48ul << 20);
}

TEST_F(AllocationTest, MoveDataAndMoveCode)
{
    char text[] = "abcdef";
    // "abc" lands on positions 1 to 3. A plain forward copy would read bytes it had just written
    // and give "aaaaef".
    MoveData(text, text + 1, 3); // overlapping, source first
    EXPECT_STREQ(text, "aabcef");
    MoveData(nullptr, nullptr, 0);
    // The source is "bc" at position 2, which goes over the first two letters.
    MoveCode(text + 2, text, 2);
    EXPECT_STREQ(text, "bcbcef");
    // The length is unsigned, so -3 arrives as a huge number; it has to be taken as signed for
    // nothing to be moved.
    MoveCode(text, text + 1, static_cast<unsigned long>(-3)); // negative: nothing
    EXPECT_STREQ(text, "bcbcef");
}

// With a virtual heap, a failed request asks it for the bytes and a reserve
// before the one more attempt.
class AllocationWithHeapTest : public testing_support::VirtualHeapTest {
protected:
    // Sixteen 4 KiB blocks cached in the heap.
    void CacheBlocks(CVirtualData& data)
    {
        for (unsigned i = 0; i < data.GetTileCount(); ++i)
            Fill(data, i, 1);
        // Disposing of the filled tiles leaves their blocks in the heap as free ones, which it can
        // give back; Allocate then readies the data for the next round.
        data.Dispose();
        data.Allocate();
    }
};

TEST_F(AllocationWithHeapTest, RetryingFunctionsTryAgainAfterTheHeapGivesBack)
{
    struct Case {
        char const* name;
        void (*call)(); // fails the request under test once
    } const cases[] = {
        {"MemAlloc", [] {
             pt::FailAllocation(1);
             MemFree(MemAlloc(1000, true));
         }},
        {"ObjAlloc", [] {
             pt::FailAllocation(1);
             ObjFree(ObjAlloc(1000), 1000);
         }},
        {"MemResize", [] {
             // The small block is taken before the refusal is armed, so that the resize meets it
             // and not this preparation.
             void* p = MemAlloc(8, false);
             pt::FailAllocation(1);
             MemFree(MemResize(p, 1000));
         }},
        {"PtrAlloc", [] {
             pt::FailAllocation(1);
             PtrFree(PtrAlloc(1000, false));
         }},
        {"PtrResize growing", [] {
             void* p = PtrAlloc(8, false);
             pt::FailAllocation(1);
             PtrFree(PtrResize(p, 1000));
         }},
        {"HandleAlloc", [] {
             pt::FailAllocation(1);
             HandleFree(HandleAlloc(1000));
         }},
        {"HandleResize growing", [] {
             char** h = HandleAlloc(8);
             pt::FailAllocation(1);
             HandleFree(HandleResize(h, 1000));
         }},
    };
    CVirtualData data(16, 4, false, true);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case costs the heap two blocks, so the cache is filled up again to 16 * 4096 =
        // 65536 bytes before the next one.
        CacheBlocks(data);
        unsigned long const cached = Heap().GetFreeBlockBytes();
        ASSERT_EQ(cached, 16 * 4096u);
        EXPECT_NO_THROW(c.call());
        // 1000 bytes and the least reserve, 4096: two blocks.
        EXPECT_EQ(cached - Heap().GetFreeBlockBytes(), 8192u);
    }
}

TEST_F(AllocationWithHeapTest, UnloadingForMemoryCanFailWithAFileError)
{
    // The one tile stays in use, unlike those of CacheBlocks, so the heap has to write it out
    // before it can give up its block.
    CVirtualData data(1, 4, false, true);
    Fill(data, 0, 1);
    pt::DescriptorFaults faults;
    faults.add({pt::DescriptorFaults::Call::Write, EIO});
    // Armed after Fill, which may need memory of its own.
    pt::FailAllocation(1);
    // The failed write comes out as the file's error, -36, and not as -108 for the memory that was
    // asked for.
    EXPECT_EQ(ThrownCode([] { MemAlloc(1000, false); }), -36);
    // The contents did not reach the file, so the tile must keep its block or they would be lost.
    EXPECT_NE(data.GetTile(0)->GetBlock(), nullptr);
}

} // namespace
} // namespace Dravon
