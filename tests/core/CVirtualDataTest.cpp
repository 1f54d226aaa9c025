#include <memory>

#include <gtest/gtest.h>

#include "VirtualHeapFixture.h"
#include "core/CException.h"
#include "plat/testing/DescriptorFaults.h"

namespace Dravon {
namespace {

using testing_support::VirtualHeapTest;
namespace pt = plat::testing;

TEST_F(VirtualHeapTest, ACopyHasTheShapeButNoContent)
{
    CVirtualData data(3, 4, false, true);
    Fill(data, 1, 'c');
    CVirtualData copy(data);
    EXPECT_EQ(copy.GetTileCount(), 3u);
    EXPECT_EQ(copy.GetDataClass(), 4);
    EXPECT_EQ(copy.GetSlotClass(), 4);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(copy.GetTile(i), nullptr) << i;

    // Assignment gives the old tiles back first.
    CVirtualData other(5, 0, true, true);
    unsigned int const freeSmall = Heap().GetFreeTileCount(0);
    other = data;
    EXPECT_EQ(Heap().GetFreeTileCount(0), freeSmall + 5);
    EXPECT_EQ(other.GetTileCount(), 3u);
    EXPECT_EQ(other.GetDataClass(), 4);
    EXPECT_EQ(other.GetTile(0), nullptr);
    EXPECT_TRUE(Holds(data, 1, 'c'));
}

TEST_F(VirtualHeapTest, ShrinkingReleasesTheLastTiles)
{
    CVirtualData data(4, 4, false, true);
    CVirtualTile* const kept = data.GetTile(1);
    CVirtualTile* const last = data.GetTile(3);
    ASSERT_EQ(Heap().GetFreeTileCount(4), 0u);
    data.SetTileCount(2);
    EXPECT_EQ(Heap().GetFreeTileCount(4), 2u);
    EXPECT_EQ(data.GetTile(1), kept);

    data.SetTileCount(5);
    EXPECT_EQ(data.GetTile(1), kept);
    for (unsigned i = 2; i < 5; ++i)
        EXPECT_EQ(data.GetTile(i), nullptr) << i;
    // The released tiles come back first, the last released at the front;
    // only the third is cut anew.
    data.Allocate();
    EXPECT_EQ(Heap().GetFreeTileCount(4), 0u);
    EXPECT_EQ(data.GetTile(3), last);
    EXPECT_EQ(Heap().GetSwap(0).GetLength(), 5 * 4096u);
}

TEST_F(VirtualHeapTest, AFailedAllocationGivesBackWhatItTook)
{
    // Room for three 256 KiB slots at a time; the swap file is on disk.
    UseVolumes({Volume("a", CVirtualHeap::kSwapReserve + 3 * 262144)});
    {
        CVirtualData first(1, 4, false, true);
        Fill(first, 0, 1);
        first.FlushTile(0);
        ASSERT_TRUE(Heap().GetSwap(0).IsOnDisk());
    }

    // Three slots are cut in advance; growing the file for the fourth fails.
    pt::DescriptorFaults faults;
    faults.add({pt::DescriptorFaults::Call::Ftruncate, ENOSPC, 0, 1});
    EXPECT_THROW(CVirtualData(5, 10, false, true), CSystemError);
    EXPECT_EQ(Heap().GetFreeTileCount(10), 3u);
    // Nothing of the object stays registered: the heap goes down cleanly.
    ShutDown();
}

TEST_F(VirtualHeapTest, CheckInWithoutABlockDoesNothing)
{
    CVirtualData data(1, 4, false, true);
    CVirtualBlock* none = nullptr;
    data.CheckIn(0, none, true, true);
    EXPECT_EQ(data.GetTile(0)->GetFlags(), CVirtualTile::kAcquired);
    EXPECT_FALSE(data.Define(0, nullptr));

    // A check-out counts until its check-in.
    CVirtualBlock* first = nullptr;
    CVirtualBlock* second = nullptr;
    data.CheckOut(0, first, false);
    data.CheckOut(0, second, false);
    EXPECT_EQ(first, second);
    data.CheckIn(0, first, false, false);
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(data.GetTile(0)->IsUnloadable());
    data.CheckIn(0, second, false, false);
    EXPECT_TRUE(data.GetTile(0)->IsUnloadable());
}

TEST_F(VirtualHeapTest, PackedTilesKeepTheirContentInMemory)
{
    CVirtualData packed(2, 8, true, true);
    EXPECT_EQ(packed.GetSlotClass(), 2);
    EXPECT_EQ(packed.GetTile(0)->GetFlags(), CVirtualTile::kAcquired | CVirtualTile::kPacked);
    EXPECT_EQ(packed.GetTileBytes(), 65536u);
    Fill(packed, 0, 'k');
    packed.FlushTile(0);
    EXPECT_EQ(packed.GetTile(0)->GetFlags(),
              CVirtualTile::kAcquired | CVirtualTile::kPacked | CVirtualTile::kStored);

    // Its slot is a sixty-fourth of its size: under pressure it stays.
    Heap().SetVirtualMaximum(0);
    EXPECT_NE(packed.GetTile(0)->GetBlock(), nullptr);
    EXPECT_TRUE(Holds(packed, 0, 'k'));
    EXPECT_EQ(CVirtualHeap::MinPackSize(5), 0);
    EXPECT_EQ(CVirtualHeap::MinPackSize(15), 9);
}

} // namespace
} // namespace Dravon
