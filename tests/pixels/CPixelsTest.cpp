/*
 * Checks the pixel descriptor CPixels: how its array of plane pointers grows, is copied and freed,
 * and how bounds, strides, bit offset and pointers move together. Pointers come from FakeAddress,
 * so expected addresses are plain arithmetic and no pixel memory is needed. OneBitDescriptor
 * builds the descriptor that several tests start from, and Entries reads the pointers back as a
 * vector for a single comparison. Tests that count heap calls reset the counters just before the
 * call they measure.
 */
#include "pixels/CPixels.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CRectL.h"
#include "plat/testing/Memory.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

// A far-off address that is never dereferenced: descriptors only do
// arithmetic on their pointers.
unsigned char* FakeAddress(std::uintptr_t offset)
{
    return reinterpret_cast<unsigned char*>((std::uintptr_t{1} << 40) + offset);
}

std::vector<unsigned char*> Entries(CPixels const& pixels, int count)
{
    std::vector<unsigned char*> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(pixels.GetPtr(i));
    return entries;
}

// A 3-plane, 1-bit descriptor at (10, 20), 16 wide and 8 high.
CPixels OneBitDescriptor()
{
    CPixels pixels;
    pixels.SetBounds(CRectL(10, 20, 26, 28));
    pixels.SetRowBytes(10);
    pixels.SetColumnBits(1);
    // SetPlanes has to come before SetPtr: it makes the array, with null entries, and SetPtr
    // without an array does nothing.
    pixels.SetPlanes(1, 3);
    for (int i = 0; i < 3; ++i)
        pixels.SetPtr(i, FakeAddress(1000 * (i + 1)));
    return pixels;
}

TEST(CPixels, DefaultHasNoArrayAndZeroFields)
{
    CPixels const pixels;
    for (int i : {0, 1, 7})
        EXPECT_EQ(pixels.GetPtr(i), nullptr);
    CRectL bounds(1, 2, 3, 4);
    pixels.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL());
    EXPECT_EQ(pixels.GetPlaneCount(), 0);
    EXPECT_EQ(pixels.GetFirstPlane(), 0);
    EXPECT_EQ(pixels.GetBitOffset(), 0u);
    EXPECT_EQ(pixels.GetRowBytes(), 0);
    EXPECT_EQ(pixels.GetColumnBits(), 0);
}

TEST(CPixels, ArraySizeGrowsInStepsOfFourPointers)
{
    // The count is rounded up to a multiple of four and multiplied by 8 bytes a pointer: 5 planes
    // take 8 entries, 64 bytes. Zero and negative counts need no array.
    struct Case {
        int planes;
        unsigned long bytes;
    } const cases[] = {{-1, 0}, {0, 0}, {1, 32}, {4, 32}, {5, 64}, {8, 64}, {9, 96}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.planes);
        EXPECT_EQ(CPixels::PlanesToArraySize(c.planes), c.bytes);
    }
}

TEST(CPixels, SetPlanesGoesToTheAllocatorOnlyWhenTheCapacityChanges)
{
    pt::ScopedMemoryControls controls;
    // The steps run in order on one descriptor, so each starts from the capacity the step before
    // left. 3 planes get 4 entries, so 4 still fit; 5 need 8 entries, which also hold 8 planes;
    // going back to 1 returns to 4 entries, so shrinking reallocates too.
    struct Step {
        char const* name;
        int first;
        int count;
        int expectedCount; // after the step
        std::size_t allocs;
        std::size_t frees;
    } const steps[] = {
        {"none to 3 allocates", 0, 3, 3, 1, 0}, {"3 to 4 keeps the array", 1, 4, 4, 0, 0},
        {"4 to 5 reallocates", 0, 5, 5, 1, 1},  {"5 to 8 keeps the array", 2, 8, 8, 0, 0},
        {"8 to 1 reallocates", 0, 1, 1, 1, 1},  {"count -1 counts as 0 and frees the array", 0, -1, 0, 0, 1},
        {"0 to 0 asks nothing", 3, 0, 0, 0, 0},
    };
    CPixels pixels;
    for (auto const& step : steps) {
        SCOPED_TRACE(step.name);
        // Entries set before the change must read null after it.
        for (int i = 0; i < pixels.GetPlaneCount(); ++i)
            pixels.SetPtr(i, FakeAddress(i + 1));
        pt::ResetMemoryControls();
        pixels.SetPlanes(step.first, step.count);
        pt::HeapCalls const calls = pt::GetHeapCalls();
        EXPECT_EQ(calls.allocs, step.allocs);
        EXPECT_EQ(calls.frees, step.frees);
        EXPECT_EQ(calls.resizes, 0u);
        EXPECT_EQ(pixels.GetFirstPlane(), step.first);
        EXPECT_EQ(pixels.GetPlaneCount(), step.expectedCount);
        EXPECT_EQ(Entries(pixels, step.expectedCount), std::vector<unsigned char*>(step.expectedCount, nullptr));
    }
}

TEST(CPixels, FailedArrayLeavesNoPlanes)
{
    pt::ScopedMemoryControls controls;
    CPixels pixels;
    pixels.SetPlanes(2, 3);
    pixels.SetPtr(0, FakeAddress(0));
    // Going from 3 to 5 planes crosses from 4 entries to 8, so the call must allocate and meets
    // the failure; a change to 4 planes would not. The old state is not kept: count and first
    // plane, 3 and 2 before, both end at 0.
    pt::FailAllocation(1);
    EXPECT_EQ(test::ThrownCode([&] { pixels.SetPlanes(0, 5); }), -108);
    EXPECT_EQ(pixels.GetPlaneCount(), 0);
    EXPECT_EQ(pixels.GetFirstPlane(), 0);
    EXPECT_EQ(pixels.GetPtr(0), nullptr);
    pixels.SetPlanes(0, 5); // and it recovers
    EXPECT_EQ(pixels.GetPlaneCount(), 5);
}

TEST(CPixels, CopiesShareNoArray)
{
    // Held on the heap so that it can be deleted below while the assigned descriptor is still in
    // use; a shared array would then dangle.
    auto* const source = new CPixels(OneBitDescriptor());
    source->SetBitOffset(3);
    {
        CPixels copy(*source);
        EXPECT_EQ(Entries(copy, 3), Entries(*source, 3));
        EXPECT_EQ(copy.GetFirstPlane(), 1);
        EXPECT_EQ(copy.GetBitOffset(), 3u);
        copy.SetPtr(0, nullptr);
    } // the copy frees its own array only
    EXPECT_EQ(Entries(*source, 3), (std::vector{FakeAddress(1000), FakeAddress(2000), FakeAddress(3000)}));

    CPixels assigned;
    // Seven planes give the target 8 entries against the source's 4, so the assignment has to
    // replace existing state, not just fill an empty descriptor.
    assigned.SetPlanes(0, 7);
    assigned = *source;
    EXPECT_EQ(assigned.GetPlaneCount(), 3);
    EXPECT_EQ(Entries(assigned, 3), Entries(*source, 3));
    EXPECT_EQ(assigned.GetRowBytes(), 10);
    EXPECT_EQ(assigned.GetColumnBits(), 1);
    CRectL bounds;
    assigned.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(10, 20, 26, 28));
    delete source;
    CPixels const& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.GetPtr(2), FakeAddress(3000));
}

TEST(CPixels, StridesSetTheirOtherUnit)
{
    CPixels pixels;
    // Bits to bytes drops the remainder: 12 bits give 1 byte and 4 bits give 0, so a column
    // narrower than a byte reads as 0 bytes. Bytes to bits is exact.
    pixels.SetRowBits(12);
    EXPECT_EQ(pixels.GetRowBytes(), 1);
    pixels.SetRowBytes(3);
    EXPECT_EQ(pixels.GetRowBits(), 24);
    pixels.SetColumnBits(4);
    EXPECT_EQ(pixels.GetColumnBytes(), 0);
    pixels.SetColumnBytes(3);
    EXPECT_EQ(pixels.GetColumnBits(), 24);
    // A row of 2^30 bytes has more bits than an int holds.
    pixels.SetRowBytes(1 << 30);
    EXPECT_EQ(pixels.GetRowBits(), 8L << 30);
}

TEST(CPixels, ReadjustMovesPointersByWholeBytesAndKeepsTheBit)
{
    // The bit distance from the old origin splits into whole bytes, rounded down, and a bit from 0
    // to 7. Moving 3 pixels left gives -3 = -1 * 8 + 5, so pointers go back one byte and the bit
    // is 5. Two rows up and one pixel left is -20 bytes and -1 bit, which makes -21 bytes and bit
    // 7.
    struct Case {
        char const* name;
        CRectL target;
        unsigned int bitOffset;
        long step; // bytes every pointer moves
    } const cases[] = {
        {"3 pixels left", CRectL(7, 20, 23, 28), 5, -1},  {"13 pixels right", CRectL(23, 20, 39, 28), 5, 1},
        {"8 pixels right", CRectL(18, 20, 34, 28), 0, 1}, {"2 rows up, 1 pixel left", CRectL(9, 18, 12, 19), 7, -21},
        {"same rectangle", CRectL(10, 20, 26, 28), 0, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CPixels pixels = OneBitDescriptor();
        pixels.Readjust(c.target);
        EXPECT_EQ(pixels.GetBitOffset(), c.bitOffset);
        EXPECT_EQ(Entries(pixels, 3),
                  (std::vector{FakeAddress(1000 + c.step), FakeAddress(2000 + c.step), FakeAddress(3000 + c.step)}));
        CRectL bounds;
        pixels.GetBounds(bounds);
        EXPECT_EQ(bounds, c.target);
        // The aiming constructor does the same to a copy.
        CPixels const aimed(OneBitDescriptor(), c.target);
        EXPECT_EQ(aimed.GetPtr(1), pixels.GetPtr(1));
        EXPECT_EQ(aimed.GetBitOffset(), c.bitOffset);
    }
}

TEST(CPixels, ReadjustStepsPastTwoGigabytesWithoutWrapping)
{
    CPixels pixels;
    pixels.SetRowBytes(1 << 30);
    // At 32 bits a column, 2^29 pixels are 2^34 bits, so the horizontal distance alone overflows
    // 32 bits before it is turned into bytes.
    pixels.SetColumnBits(32);
    pixels.SetPlanes(0, 1);
    pixels.SetPtr(0, FakeAddress(0));
    // Three rows of 2^30 bytes and 2^29 pixels of 4 bytes: 5 * 2^30 bytes.
    pixels.Readjust(CRectL(1 << 29, 3, (1 << 29) + 1, 4));
    EXPECT_EQ(pixels.GetPtr(0), FakeAddress(std::uintptr_t{5} << 30));
    EXPECT_EQ(pixels.GetBitOffset(), 0u);
}

TEST(CPixels, SetBoundsMovesNoPointer)
{
    CPixels pixels = OneBitDescriptor();
    pixels.SetBounds(CRectL(-5, -6, 5, 6));
    EXPECT_EQ(pixels.GetLeft(), -5);
    EXPECT_EQ(pixels.GetTop(), -6);
    EXPECT_EQ(pixels.GetWidth(), 10);
    EXPECT_EQ(pixels.GetHeight(), 12);
    EXPECT_EQ(pixels.GetPtr(0), FakeAddress(1000));
}

TEST(CPixels, SetEmptyAndClearPointers)
{
    pt::ScopedMemoryControls controls;
    CPixels pixels = OneBitDescriptor();
    pixels.ClearPointers();
    EXPECT_EQ(Entries(pixels, 3), std::vector<unsigned char*>(3, nullptr));
    EXPECT_EQ(pixels.GetPlaneCount(), 3);
    // Building the descriptor has already used the heap, so the counters start again here and the
    // one free is the array that SetEmpty releases.
    pt::ResetMemoryControls();
    pixels.SetEmpty();
    EXPECT_EQ(pt::GetHeapCalls().frees, 1u);
    EXPECT_EQ(pixels.GetPtr(0), nullptr);
    EXPECT_EQ(pixels.GetPlaneCount(), 0);
    EXPECT_EQ(pixels.GetRowBytes(), 0);
    EXPECT_EQ(pixels.GetColumnBits(), 0);
    EXPECT_EQ(pixels.GetWidth(), 0);
    // Without an array, SetPtr does nothing.
    pixels.SetPtr(0, FakeAddress(0));
    EXPECT_EQ(pixels.GetPtr(0), nullptr);
}

TEST(CPixels, PrintsItsGeometry)
{
    CPixels pixels = OneBitDescriptor();
    pixels.SetBitOffset(2);
    std::ostringstream out;
    PrintTo(pixels, &out);
    // Bounds print as left, top, right, bottom, and planes as first plus count: 1+3 is three
    // planes from plane 1.
    EXPECT_EQ(out.str(), "CPixels{bounds (10, 20, 26, 28), planes 1+3, bit offset 2, row bytes 10, column bits 1}");
}

} // namespace
} // namespace Dravon
