/*
 * Checks how byte blocks ask for storage, how range operations change their bytes, and that a
 * failed growth loses nothing. CountingAllocator plugs into CBlockOf and logs its calls in a
 * static list, which the fixture clears before each test and offers by reference. The remaining
 * tests use the object, memory and pointer blocks and compare their contents as byte vectors.
 */
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "core/CBlock.h"
#include "core/CException.h"
#include "plat/testing/Memory.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

// An empty block has a null Data and a size of 0, which gives an empty vector.
Bytes Contents(CBlock const& block) { return Bytes(block.Data(), block.Data() + block.Size()); }

// An allocator that logs every call, so tests see when a block asks for
// storage.
struct CountingAllocator {
    // For 'r' and 'a' the size is the new size asked for; for 'f' it is the capacity being given
    // back.
    struct Call {
        char kind; // 'r' resize, 'a' reallocate, 'f' free
        unsigned long size;
        friend bool operator==(Call const&, Call const&) = default;
    };
    static inline std::vector<Call> calls;

    // Resize and Reallocate both call realloc and differ only in the letter they log. That letter
    // shows whether the block meant to keep its bytes or to replace them.
    static void* Resize(void* p, unsigned long, unsigned long n)
    {
        calls.push_back({'r', n});
        return std::realloc(p, n);
    }
    static void* Reallocate(void* p, unsigned long, unsigned long n)
    {
        calls.push_back({'a', n});
        return std::realloc(p, n);
    }
    static void Free(void* p, unsigned long capacity)
    {
        calls.push_back({'f', capacity});
        std::free(p);
    }
};
using CountingBlock = CBlockOf<CountingAllocator>;
using Call = CountingAllocator::Call;

class CBlockTest : public testing::Test {
protected:
    void SetUp() override { CountingAllocator::calls.clear(); }
    std::vector<Call>& calls = CountingAllocator::calls;
};

// Storage is asked for in whole granules. With 256, size 1 asks for 256, sizes 100 and 256 fit
// without a call, 257 asks for 512, 3 goes back to 256, and 0 frees those 256.
TEST_F(CBlockTest, GranuleDecidesWhenTheAllocatorIsAsked)
{
    struct Step {
        unsigned long size;
        std::vector<Call> calls; // made by this step
    };
    struct Case {
        char const* name;
        unsigned long granule;
        std::vector<Step> steps;
    } const cases[] = {
        {"granule 256",
         256,
         {{1, {{'r', 256}}}, {100, {}}, {256, {}}, {257, {{'r', 512}}}, {3, {{'r', 256}}}, {0, {{'f', 256}}}}},
        {"granule 1 follows every size", 1, {{1, {{'r', 1}}}, {100, {{'r', 100}}}, {99, {{'r', 99}}}, {0, {{'f', 99}}}}},
        {"granule 0 acts as 1", 0, {{5, {{'r', 5}}}, {6, {{'r', 6}}}}},
        {"same size again asks nothing", 16, {{16, {{'r', 16}}}, {16, {}}}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CountingBlock block(0, c.granule);
        EXPECT_EQ(block.Granule(), c.granule == 0 ? 1u : c.granule);
        for (auto const& step : c.steps) {
            SCOPED_TRACE(step.size);
            // Cleared before each step, so that only the calls made by this Resize are compared.
            calls.clear();
            block.Resize(step.size, 0);
            EXPECT_EQ(block.Size(), step.size);
            EXPECT_EQ(calls, step.calls);
        }
    }
}

// Allocate and Assign replace the contents and so ask for a reallocation. Resize has to keep
// "xyz", asks for a resize, and fills the two new bytes with 0xFF.
TEST_F(CBlockTest, FreshContentsReallocateAndKeptContentsResize)
{
    CountingBlock block(0, 1);
    block.Allocate(4, 7);
    EXPECT_EQ(Contents(block), Bytes(4, 7));
    block.Assign("xyz", 0, 3);
    block.Resize(5, 0xFF);
    EXPECT_EQ(Contents(block), (Bytes{'x', 'y', 'z', 0xFF, 0xFF}));
    EXPECT_EQ(calls, (std::vector<Call>{{'a', 4}, {'a', 3}, {'r', 5}}));
    calls.clear();
    { CountingBlock gone(3, 1); }
    EXPECT_EQ(calls, (std::vector<Call>{{'a', 3}, {'f', 3}})) << "the destructor frees";
}

// A size that is already a multiple stays as it is, and others go up to the next one: 17 with
// granule 16 gives 32. Granule 0 acts as 1, so 17 stays 17.
TEST_F(CBlockTest, PadRoundsUpToTheGranule)
{
    EXPECT_EQ(CBlock::Pad(0, 256), 0u);
    EXPECT_EQ(CBlock::Pad(1, 256), 256u);
    EXPECT_EQ(CBlock::Pad(256, 256), 256u);
    EXPECT_EQ(CBlock::Pad(257, 256), 512u);
    EXPECT_EQ(CBlock::Pad(17, 16), 32u);
    EXPECT_EQ(CBlock::Pad(17, 1), 17u);
    EXPECT_EQ(CBlock::Pad(17, 0), 17u);
}

TEST_F(CBlockTest, RangeOperations)
{
    Bytes const five = {1, 2, 3, 4, 5};
    // Each operation starts from a fresh block holding 1 to 5. Shrink takes the number of bytes to
    // drop, not the new size: 2 leaves three bytes and 9 leaves none. Where a block is its own
    // source, the bytes must be those from before the change, even though its storage may move:
    // inserting two bytes from offset 3 at the front gives 4, 5 and then the old five.
    struct Case {
        char const* name;
        void (*op)(CBlock&);
        Bytes after;
    } const cases[] = {
        {"add a filled gap", [](CBlock& b) { b.Add(2, 3, 0x20); }, {1, 2, 32, 32, 32, 3, 4, 5}},
        {"add at the end", [](CBlock& b) { b.Add(5, 1, 9); }, {1, 2, 3, 4, 5, 9}},
        {"remove", [](CBlock& b) { b.Remove(1, 2); }, {1, 4, 5}},
        {"remove all", [](CBlock& b) { b.Remove(0, 5); }, {}},
        {"remove none", [](CBlock& b) { b.Remove(1, 0); }, {1, 2, 3, 4, 5}},
        {"insert raw", [](CBlock& b) { b.Insert(1, "\x09\x08", 0, 2); }, {1, 9, 8, 2, 3, 4, 5}},
        {"insert from itself", [](CBlock& b) { b.Insert(0, b, 3, 2); }, {4, 5, 1, 2, 3, 4, 5}},
        {"shrink", [](CBlock& b) { b.Shrink(2); }, {1, 2, 3}},
        {"shrink past the size", [](CBlock& b) { b.Shrink(9); }, {}},
        {"fill", [](CBlock& b) { b.Fill(1, 3, 0); }, {1, 0, 0, 0, 5}},
        {"set raw", [](CBlock& b) { b.Set(3, 2, "\x07\x06", 0); }, {1, 2, 3, 7, 6}},
        {"set from null copies nothing", [](CBlock& b) { b.Set(0, 2, static_cast<void const*>(nullptr), 0); },
         {1, 2, 3, 4, 5}},
        {"assign part of itself", [](CBlock& b) { b.Assign(b, 1, 3); }, {2, 3, 4}},
        {"extract into raw memory", [](CBlock& b) { unsigned char t[2]; b.Extract(3, 2, t, 0); }, {1, 2, 3}},
        {"extract into null still removes", [](CBlock& b) { b.Extract(0, 2, static_cast<void*>(nullptr), 0); },
         {3, 4, 5}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectBlock block(five.data(), 0, 5, 1);
        c.op(block);
        EXPECT_EQ(Contents(block), c.after);
        if (c.after.empty()) {
            EXPECT_EQ(block.Data(), nullptr) << "an empty block holds no storage";
        }
    }
}

TEST_F(CBlockTest, ExtractMovesBytesIntoAnotherBlock)
{
    Bytes const five = {1, 2, 3, 4, 5};
    CObjectBlock block(five.data(), 0, 5, 1);
    // Starts with seven bytes of 0xEE to show that Extract replaces the old contents and cuts the
    // target down to the two bytes taken.
    CMemoryBlock target(7, 0xEE, 1);
    block.Extract(1, 2, target);
    EXPECT_EQ(Contents(block), (Bytes{1, 4, 5}));
    EXPECT_EQ(Contents(target), (Bytes{2, 3}));

    // With an offset given, the target keeps its size of 4: the bytes 1 and 4 land at indexes 1
    // and 2, and the zeros around them stay.
    CObjectBlock into(4, 0, 1);
    block.Extract(0, 2, into, 1);
    EXPECT_EQ(Contents(block), (Bytes{5}));
    EXPECT_EQ(Contents(into), (Bytes{0, 1, 4, 0})) << "copied at the offset, not resized";

    block.Extract(0, 0, target);
    EXPECT_EQ(target.Size(), 0u) << "a count of 0 empties the target";
    EXPECT_EQ(Contents(block), (Bytes{5}));
}

TEST_F(CBlockTest, ConstructorsTakeGranuleAndContents)
{
    Bytes const src = {1, 2, 3, 4, 5};
    CObjectBlock source(src.data(), 0, 5, 64);
    struct Case {
        char const* name;
        CObjectBlock block;
        unsigned long granule;
        Bytes contents; // empty: only the size is checked
        unsigned long size;
    };
    // The argument types choose the constructor. 16ul is taken as a granule while an unsigned char
    // is taken as a fill byte, and the cast to CBlock picks the copy from the base type rather
    // than the copy constructor. Without a granule of its own, a copy takes the 64 of its source.
    Case const cases[] = {
        {"default", CObjectBlock(), 1, {}, 0},
        {"size", CObjectBlock(3), 1, {}, 3},
        {"size and granule", CObjectBlock(3, 16ul), 16, {}, 3},
        {"fill", CObjectBlock(3, static_cast<unsigned char>(9), 8), 8, {9, 9, 9}, 3},
        {"raw copy with offset", CObjectBlock(src.data(), 1, 3, 4), 4, {2, 3, 4}, 3},
        {"block copy keeps its granule", CObjectBlock(static_cast<CBlock const&>(source)), 64, src, 5},
        {"block copy with granule", CObjectBlock(source, 2ul), 2, src, 5},
        {"part of a block", CObjectBlock(source, 3, 2), 64, {4, 5}, 2},
        {"part of a block with granule", CObjectBlock(source, 0, 2, 32), 32, {1, 2}, 2},
        {"same kind copy", CObjectBlock(source), 64, src, 5},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.block.Granule(), c.granule);
        EXPECT_EQ(c.block.Size(), c.size);
        if (!c.contents.empty()) {
            EXPECT_EQ(Contents(c.block), c.contents);
        }
    }
}

TEST_F(CBlockTest, AssignmentCopiesBytesKeepsGranule)
{
    Bytes const src = {1, 2, 3};
    CMemoryBlock source(src.data(), 0, 3, 1);
    CPointerBlock target(0, 128ul);
    target = source;
    EXPECT_EQ(Contents(target), src);
    EXPECT_EQ(target.Granule(), 128u);
    // Assigns the block to itself through a base reference, so source and target share their
    // storage and the bytes must survive.
    CBlock& alias = target;
    target = alias;
    EXPECT_EQ(Contents(target), src);
    CPointerBlock other(target);
    EXPECT_TRUE(other.Equals(target));
}

// The kind of block and its granule do not count: an object block with granule 1 equals a memory
// block with granule 7 when the bytes match.
TEST_F(CBlockTest, EqualsComparesSizeAndBytes)
{
    Bytes const a = {1, 2, 3};
    EXPECT_TRUE(CObjectBlock().Equals(CMemoryBlock()));
    EXPECT_TRUE(CObjectBlock(a.data(), 0, 3, 1).Equals(CMemoryBlock(a.data(), 0, 3, 7)));
    EXPECT_FALSE(CObjectBlock(a.data(), 0, 2, 1).Equals(CObjectBlock(a.data(), 0, 3, 1))) << "a prefix";
    EXPECT_FALSE(CObjectBlock(a.data(), 0, 2, 1).Equals(CObjectBlock(a.data(), 1, 2, 1)));
}

TEST_F(CBlockTest, FailedGrowthLeavesTheBlockAsItWas)
{
    plat::testing::ScopedMemoryControls controls;
    Bytes const src = {1, 2, 3};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CBlock> block;
        if (kind == 0)
            block = std::make_unique<CObjectBlock>(src.data(), 0, 3, 1);
        else if (kind == 1)
            block = std::make_unique<CMemoryBlock>(src.data(), 0, 3, 1);
        else
            block = std::make_unique<CPointerBlock>(src.data(), 0, 3, 1);
        // Set after the block is built, so that the failure hits the growth and not the
        // construction. The Resize must throw before the old three bytes are lost.
        plat::testing::FailAllocation(1);
        EXPECT_THROW(block->Resize(1000, 0), CSystemError);
        EXPECT_EQ(Contents(*block), src);
    }
}

TEST_F(CBlockTest, ArrayCountsElements)
{
    // The argument is a size in bytes: 6 bytes make three elements of two bytes, so index 2 is the
    // last.
    CArray<unsigned short, CObjectBlock> array(6);
    EXPECT_EQ(array.Count(), 3u);
    array.Data()[2] = 0xBEEF;
    EXPECT_EQ(array.Data()[2], 0xBEEF);
}

} // namespace
} // namespace Dravon
