/*
 * Checks how a heap of fixed-size tiles keeps its memory use near a maximum by moving content to
 * swap files and back. The tests reach the tiles through CVirtualData: filling a tile takes a slot
 * in a swap file, gets a block of memory and, at the maximum, pushes out the least recently used
 * tile that is not checked out. One heap serves the whole process and is made on first use, so
 * memory size and volume table must be set before that use, and ShutDown must come before another
 * set counts. Later tests inject disk and memory failures and check the state left behind.
 */
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "VirtualHeapFixture.h"
#include "core/CDirectory.h"
#include "core/CException.h"
#include "core/CFile.h"
#include "plat/fs/SpecialDirectory.h"
#include "plat/testing/DescriptorFaults.h"
#include "plat/testing/Loop.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using testing_support::kGiB;
using testing_support::kMiB;
using test::Text;
using testing_support::VirtualHeapTest;
namespace pt = plat::testing;
using Call = pt::DescriptorFaults::Call;

// Class n stands for 256 << n bytes in these tests: class 0 is 256 bytes, class 4 is 4096, class
// 10 is 256 KiB and class 12 is 1 MiB.
constexpr unsigned long kTile4 = 4096; // a class-4 tile

// The root of the volume a swap file goes on; "none" without one.
std::string VolumeRoot(CVirtualSwap const& swap)
{
    if (!swap.GetVolume())
        return "none";
    // The trailing slash is cut so that the result compares equal to sandbox.path(), but a root of
    // "/" alone is kept, as it would otherwise become empty.
    std::string root = Text(swap.GetVolume()->Root().Path());
    if (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

// Keeps the order of the indexes given, because callers compare the result with
// GetResidentTiles(), which lists the least recently used tile first.
std::vector<CVirtualTile*> Tiles(CVirtualData const& data, std::initializer_list<unsigned> indexes)
{
    std::vector<CVirtualTile*> tiles;
    for (unsigned index : indexes)
        tiles.push_back(data.GetTile(index));
    return tiles;
}

TEST_F(VirtualHeapTest, ANewHeapMayHoldHalfThePhysicalMemory)
{
    // Half of 64 MiB + 1 is rounded up: (67108865 + 1) / 2 = 33554433, which is 32 MiB + 1. Half
    // of 20 MiB would be 10 MiB, so the lower bound of 16 MiB applies.
    struct Case {
        char const* name;
        unsigned long ram;
        unsigned long maximum;
    } const cases[] = {
        {"half", 8 * kGiB, 4 * kGiB},
        {"an odd byte rounds up", 64 * kMiB + 1, 32 * kMiB + 1},
        {"at least 16 MiB", 20 * kMiB, 16 * kMiB},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The size has to be set before Heap() makes the heap. ShutDown at the end of the pass
        // makes the next case start with a new one.
        pt::SetPhysicalMemorySize(c.ram);
        EXPECT_EQ(Heap().GetVirtualMaximum(), c.maximum);
        ShutDown();
    }
}

// LRU order and unloading

TEST_F(VirtualHeapTest, UnloadsTheLeastRecentlyUsedTileToMakeRoom)
{
    Heap().SetVirtualMaximum(3 * kTile4);
    CVirtualData data(4, 4, false, false);
    Fill(data, 0, 'a');
    Fill(data, 1, 'b');
    Fill(data, 2, 'c');
    data.TouchTile(0);
    // Touching moves tile 0 from the front, where it would be the next to go, to the back. Tile 1
    // is now the oldest.
    EXPECT_EQ(Heap().GetResidentTiles(), Tiles(data, {1, 2, 0}));

    Fill(data, 3, 'd');
    EXPECT_EQ(Heap().GetResidentTiles(), Tiles(data, {2, 0, 3}));
    EXPECT_EQ(data.GetTile(1)->GetBlock(), nullptr);
    // The content was written out before the block was given up, so the tile is marked stored and
    // no longer changed.
    EXPECT_EQ(data.GetTile(1)->GetFlags(), CVirtualTile::kAcquired | CVirtualTile::kStored);
    EXPECT_EQ(Heap().GetResidentBytes(), 3 * kTile4);

    // Reading tile 1 back unloads tile 2, the least recently used now.
    EXPECT_TRUE(Holds(data, 1, 'b'));
    EXPECT_EQ(Heap().GetResidentTiles(), Tiles(data, {0, 3, 1}));
    // Four tiles pass through room for three, so this loop also reads unloaded tiles back from
    // swap and proves that no content was mixed up on the way.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_TRUE(Holds(data, i, static_cast<unsigned char>('a' + i))) << i;
}

TEST_F(VirtualHeapTest, CheckedOutTilesStayPinnedBeyondTheMaximum)
{
    Heap().SetVirtualMaximum(2 * kTile4);
    CVirtualData data(3, 4, false, false);
    CVirtualBlock* blocks[3] = {};
    data.CheckOut(0, blocks[0], true);
    data.CheckOut(1, blocks[1], true);
    data.CheckOut(2, blocks[2], true);
    // Three pinned tiles take 12288 bytes against a maximum of 8192. A check-out goes over the
    // maximum rather than fail, since its callers hold pointers to the blocks and none of them may
    // be unloaded.
    EXPECT_EQ(Heap().GetResidentBytes(), 3 * kTile4);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(data.GetTile(i)->GetBlock(), blocks[i]);
        EXPECT_FALSE(data.GetTile(i)->IsUnloadable());
    }

    // Checked in, the least recently used one goes as soon as the maximum
    // is asserted again.
    data.CheckIn(0, blocks[0], false, false);
    // Checking in does not reorder the tiles: had tiles 0 and 1 moved to the back, the list below
    // would read {2, 1}. Nor is the maximum enforced by the check-in, hence the call that sets the
    // same value again.
    data.CheckIn(1, blocks[1], false, false);
    Heap().SetVirtualMaximum(2 * kTile4);
    EXPECT_EQ(Heap().GetResidentTiles(), Tiles(data, {1, 2}));
    data.CheckIn(2, blocks[2], false, false);
}

TEST_F(VirtualHeapTest, LoweringTheMaximumUnloadsAndFreesAtOnce)
{
    Heap().SetVirtualMaximum(4 * kTile4);
    CVirtualData data(4, 4, false, false);
    for (unsigned i = 0; i < 4; ++i)
        Fill(data, i, static_cast<unsigned char>('0' + i));
    // Tile 0 is the oldest and would go first. The check-out pins it, so the three newer tiles
    // have to go in its place.
    CVirtualBlock* pinned = nullptr;
    data.CheckOut(0, pinned, false);

    Heap().SetVirtualMaximum(kTile4);
    EXPECT_EQ(Heap().GetVirtualMaximum(), kTile4);
    EXPECT_EQ(Heap().GetResidentTiles(), Tiles(data, {0}));
    EXPECT_EQ(Heap().GetResidentBytes(), kTile4);
    // Blocks emptied by lowering the maximum go back to the system. Keeping them as free blocks
    // would leave the memory in use.
    EXPECT_EQ(Heap().GetFreeBlockBytes(), 0u);

    data.CheckIn(0, pinned, false, false);
    // With room for one tile, each pass has to push out the tile of the pass before it.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_TRUE(Holds(data, i, static_cast<unsigned char>('0' + i))) << i;
}

// The tile pool

TEST_F(VirtualHeapTest, ReleaseDropsContentUnwrittenAndTheSlotIsReused)
{
    // No fault is added; the object serves to count the write calls.
    pt::DescriptorFaults calls;
    CVirtualData data(1, 4, false, false);
    Fill(data, 0, 'x');
    CVirtualTile* const tile = data.GetTile(0);
    std::uint32_t const location = tile->GetLocation();

    // A released tile has no reader left, so its changed content is dropped without a write and no
    // swap file has to be made. Its block is kept as a free block for the next tile of that size.
    data.SetTileCount(0);
    EXPECT_EQ(calls.count(Call::Write), 0u);
    EXPECT_TRUE(SwapFilesOnDisk().empty());
    EXPECT_EQ(Heap().GetFreeBlockBytes(), kTile4);

    // Raising the count gives an empty entry; Allocate then fills it. The tile comes from the free
    // ones, so pointer and location are the same as before, while the changed mark and the block
    // are gone.
    data.SetTileCount(1);
    data.Allocate();
    EXPECT_EQ(data.GetTile(0), tile);
    EXPECT_EQ(tile->GetLocation(), location);
    EXPECT_EQ(tile->GetFlags(), CVirtualTile::kAcquired);
    EXPECT_EQ(tile->GetBlock(), nullptr);
}

TEST_F(VirtualHeapTest, SmallSlotsAreCutSixtyFourKilobytesAtATime)
{
    // Nothing is allocated in advance here, so the first Fill has to cut slots. A batch of 65536
    // bytes holds 256 slots of 256 bytes; one is taken and 255 stay free.
    CVirtualData small(1, 0, false, false);
    Fill(small, 0, 1);
    EXPECT_EQ(Heap().GetFreeTileCount(0), 255u);
    EXPECT_EQ(Heap().GetSwap(0).GetLength(), 65536u);

    // From 64 KiB up, one slot at a time.
    CVirtualData large(2, 10, false, false);
    Fill(large, 0, 1);
    Fill(large, 1, 2);
    EXPECT_EQ(Heap().GetFreeTileCount(10), 0u);
    EXPECT_EQ(Heap().GetSwap(0).GetLength(), 65536u + 2 * 262144u);
    // Locations count units of 256 bytes. The second large slot starts at byte 65536 + 262144 =
    // 327680, which is location 1280.
    EXPECT_EQ(large.GetTile(1)->GetLocation(), (65536u + 262144u) >> 8);
}

TEST_F(VirtualHeapTest, ABatchSpreadsOverTheFilesAndLeavesTheReserve)
{
    unsigned long const reserve = CVirtualHeap::kSwapReserve;
    // Beyond the reserve there is room for 100 slots on "a" and 50 on "b"; the 255 bytes left over
    // on "b" are one short of another slot. The batch of 256 is therefore cut to 150, of which one
    // is used and 149 stay free.
    UseVolumes({Volume("a", reserve + 100 * 256), Volume("b", reserve + 50 * 256 + 255)});
    CVirtualData data(1, 0, false, false);
    Fill(data, 0, 1);
    EXPECT_EQ(Heap().GetSwapCount(), 2u);
    EXPECT_EQ(Heap().GetSwap(0).GetLength(), 100 * 256u);
    EXPECT_EQ(Heap().GetSwap(1).GetLength(), 50 * 256u);
    EXPECT_EQ(Heap().GetFreeTileCount(0), 149u);
    EXPECT_EQ(data.GetTile(0)->GetLocation(), 0u);
}

TEST_F(VirtualHeapTest, NoRoomForASlotMeansNoTile)
{
    // One byte less than the reserve and a single 256-byte slot need together.
    unsigned long const free = CVirtualHeap::kSwapReserve + 255;
    struct Case {
        char const* name;
        bool fit;
    } const cases[] = {
        {"a volume fit for swap", true},
        // The one file in the temporary directory counts the room of the
        // volume the directory lies on, as any other swap file does.
        {"the temporary directory's volume when none is fit", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        UseVolumes({c.fit ? Volume("a", free) : TemporaryVolume(free)});
        CVirtualData data(1, 0, false, false);
        CVirtualBlock* block = nullptr;
        try {
            data.CheckOut(0, block, true);
            ADD_FAILURE() << "no failure";
        } catch (CError const& e) {
            EXPECT_EQ(Text(e.Error()),
                      "$$$/Dravon/VirtualHeap/AcquireTileError=No more virtual tiles can be allocated.");
            EXPECT_FALSE(e.IsSilent());
            EXPECT_TRUE(e.ShowAlert());
        }
        // A failed check-out must leave the entry empty, so that a later attempt starts from the
        // beginning.
        EXPECT_EQ(data.GetTile(0), nullptr);
        // The swap file is set up even though it has no room, which shows where it was placed in
        // each case.
        EXPECT_EQ(VolumeRoot(Heap().GetSwap(0)), c.fit ? sandbox.path("a") : "none");
        // Allocating in advance falls short without an error.
        EXPECT_EQ(Heap().PreAllocateTiles(0, 10), 0u);
        EXPECT_EQ(Heap().GetSwap(0).GetLength(), 0u);
        ShutDown();
    }
}

TEST_F(VirtualHeapTest, ALocationOfNoSwapFileIsRefused)
{
    CFilePort* port = nullptr;
    unsigned long offset = 0;
    // Location 1 is the second unit of 256 bytes in the first file, hence offset 256. The location
    // tried next belongs to a file this heap does not have and must throw instead of giving an
    // offset.
    Heap().GetSwapIndexInfo(0x00000001, port, offset);
    EXPECT_EQ(offset, 256u);
    try {
        Heap().GetSwapIndexInfo(0xF0000000, port, offset);
        ADD_FAILURE() << "no failure";
    } catch (CSystemError const& e) {
        EXPECT_EQ(e.GetCode(), -50);
    }
}

// Giving memory back

TEST_F(VirtualHeapTest, MemoryNeededAddsABoundedReserve)
{
    // The reserve is a sixteenth of the request, held between 4096 and 65536, and the sum is
    // rounded up to whole blocks. For 100000 it is 6250: 106250 bytes need 104 blocks, or 106496
    // bytes. For 2000000 a sixteenth would be 125000, so 65536 is added: 2065536 bytes need 2018
    // blocks, or 2066432 bytes.
    struct Case {
        char const* name;
        unsigned long needed;
        unsigned long deleted; // in 1 KiB blocks, rounded up
    } const cases[] = {
        {"nothing needed still asks the least reserve", 0, 4096},
        {"small requests add 4096", 1000, 5120},
        {"in between the reserve is a sixteenth", 100000, 106496},
        {"large requests add 65536", 2000000, 2066432},
    };
    // 2100 blocks of 1 KiB make 2150400 bytes, more than the largest case deletes, so free blocks
    // alone can meet each request.
    CVirtualData data(2100, 2, false, true);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned i = 0; i < 2100; ++i)
            Fill(data, i, 1);
        data.Dispose(); // every block becomes a free block
        // Free blocks count as resident bytes. When the two figures are equal no tile holds a
        // block, and the drop measured below comes from free blocks alone.
        unsigned long const before = Heap().GetResidentBytes();
        ASSERT_EQ(Heap().GetFreeBlockBytes(), before);
        Heap().MemoryNeeded(c.needed);
        EXPECT_EQ(before - Heap().GetResidentBytes(), c.deleted);
        // Dispose gave the tiles up; they are taken again for the next case to fill.
        data.Allocate();
    }
}

TEST_F(VirtualHeapTest, MemoryNeededUnloadsWhenFreeBlocksFallShort)
{
    // No free blocks exist here, so memory can come from unloading alone. Tile 0 is the oldest but
    // is pinned, which leaves tile 1 as the one to go.
    CVirtualData data(3, 12, false, false); // 1 MiB tiles
    for (unsigned i = 0; i < 3; ++i)
        Fill(data, i, static_cast<unsigned char>(i + 1));
    CVirtualBlock* pinned = nullptr;
    data.CheckOut(0, pinned, false);

    // With its reserve, just under one tile's worth.
    Heap().MemoryNeeded(kMiB - 65536);
    // The request is 983040 bytes and its reserve a sixteenth, 61440. The sum, 1044480, is 4096
    // bytes under 1 MiB, so unloading one tile is enough. Tile 0 is still listed first, although
    // it was checked out after tile 2 was filled.
    EXPECT_EQ(Heap().GetResidentTiles(), Tiles(data, {0, 2}));
    EXPECT_EQ(Heap().GetResidentBytes(), 2 * kMiB);
    data.CheckIn(0, pinned, false, false);
    EXPECT_TRUE(Holds(data, 1, 2));
}

class FailingAllocator : public CVirtualAllocator {
public:
    // Refuses each request, so the second attempt after memory was given back fails as well.
    // pt::FailAllocation(1) in the next test fails just the first.
    void* Allocate(unsigned int) override { return nullptr; }
    void Free(void*) override {}
};

TEST_F(VirtualHeapTest, ABlockFailureLowersTheMaximumToNinetyFivePercent)
{
    CVirtualData data(19, 12, false, false);
    // The maximum is far above the 19 MiB used, so no tile is unloaded to stay within it. Any
    // unloading below is the answer to the failed allocation.
    Heap().SetVirtualMaximum(kGiB);
    for (unsigned i = 0; i < 18; ++i)
        Fill(data, i, static_cast<unsigned char>(i));
    ASSERT_EQ(Heap().GetResidentBytes(), 18 * kMiB);

    // The block's memory fails once: one tile's worth goes, and with 17 MiB
    // still resident the maximum drops to 95 % of that, which unloads one
    // more tile before the second attempt.
    pt::FailAllocation(1);
    Fill(data, 18, 18);
    unsigned long const resident = 17 * kMiB;
    // Five percent of 17825792 is 889 KiB short of nothing round: 891289.6, taken as 891290. The
    // new maximum is thus 16934502 bytes.
    EXPECT_EQ(Heap().GetVirtualMaximum(), resident - 891290);
    // Tiles 0 and 1 are gone, which leaves 16 MiB, and the new tile brings it back to 17 MiB. That
    // is above the lowered maximum, which the second attempt does not enforce for the new block.
    EXPECT_EQ(Heap().GetResidentBytes(), resident);
    EXPECT_EQ(data.GetTile(0)->GetBlock(), nullptr);
    EXPECT_EQ(data.GetTile(1)->GetBlock(), nullptr);
    EXPECT_NE(data.GetTile(2)->GetBlock(), nullptr);
    for (unsigned i = 0; i < 19; ++i)
        EXPECT_TRUE(Holds(data, i, static_cast<unsigned char>(i))) << i;
}

TEST_F(VirtualHeapTest, ASecondBlockFailureReachesTheCaller)
{
    CVirtualData data(2, 12, false, false);
    Fill(data, 0, 7);
    // Set after tile 0 has its block, so that the failure hits the check-out of tile 1.
    CVirtualBlock::SetAllocator(new FailingAllocator);
    // With no more than 16 MiB resident the maximum stays.
    unsigned long const maximum = Heap().GetVirtualMaximum();
    CVirtualBlock* block = nullptr;
    try {
        data.CheckOut(1, block, true);
        ADD_FAILURE() << "no failure";
    } catch (CSystemError const& e) {
        EXPECT_EQ(e.GetCode(), -108);
    }
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(Heap().GetVirtualMaximum(), maximum);
    // Tile 0 was unloaded in the attempt to find memory and stays unloaded after the error. Its
    // content is in the swap file, as the last check shows.
    EXPECT_EQ(Heap().GetResidentBytes(), 0u);
    // Must come before the read below, which needs a block for tile 0 again.
    CVirtualBlock::SetAllocator(nullptr);
    EXPECT_TRUE(Holds(data, 0, 7));
}

// Swap files: naming and placement

struct PlacementCase {
    char const* name;
    std::vector<std::pair<char const*, unsigned long>> volumes; // name, free space
    std::vector<char const*> expected;                          // the volume of each file
};

TEST_F(VirtualHeapTest, SwapFilesArePlacedByFreeSpace)
{
    // A file holds at most 64 GiB, and a volume gets as many files as its free space needs,
    // rounded up: 200 / 64 gives four, 150 / 64 three, 10 / 64 one. 2048 / 64 would give 32, which
    // the limit of sixteen for the whole heap cuts down.
    PlacementCase const cases[] = {
        {"a volume with 200 GiB free gets four files", {{"a", 200 * kGiB}}, {"a", "a", "a", "a"}},
        {"64 GiB or less gets one file", {{"a", 64 * kGiB}}, {"a"}},
        {"the volume with most room comes first",
         {{"a", 10 * kGiB}, {"b", 150 * kGiB}},
         {"b", "b", "b", "a"}},
        {"equal free space keeps the mount order",
         {{"a", kGiB}, {"b", kGiB}, {"c", 2 * kGiB}},
         {"c", "a", "b"}},
        {"never more than sixteen files",
         {{"a", 2048 * kGiB}},
         {"a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a"}},
        {"nor with many volumes",
         {{"v00", kGiB}, {"v01", kGiB}, {"v02", kGiB}, {"v03", kGiB}, {"v04", kGiB}, {"v05", kGiB},
          {"v06", kGiB}, {"v07", kGiB}, {"v08", kGiB}, {"v09", kGiB}, {"v10", kGiB}, {"v11", kGiB},
          {"v12", kGiB}, {"v13", kGiB}, {"v14", kGiB}, {"v15", kGiB}, {"v16", kGiB}, {"v17", kGiB}},
         {"v00", "v01", "v02", "v03", "v04", "v05", "v06", "v07", "v08", "v09", "v10", "v11", "v12", "v13", "v14",
          "v15"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<pt::FakeVolume> table;
        for (auto const& [name, free] : c.volumes)
            table.push_back(Volume(name, free));
        UseVolumes(table);
        // Without scratch paths the mounted volumes are used. The set-up happens once per heap, so
        // each case needs the ShutDown at its end for its own table to count.
        Heap().InitSwap(nullptr);
        std::vector<std::string> placed;
        for (unsigned i = 0; i < Heap().GetSwapCount(); ++i) {
            EXPECT_EQ(Heap().GetSwap(i).GetIndex(), i);
            // The limit per file is the same whatever room its volume has.
            EXPECT_EQ(Heap().GetSwap(i).GetMaximum(), 64 * kGiB);
            EXPECT_EQ(Heap().GetSwap(i).GetReserve(), 8 * kMiB);
            placed.push_back(VolumeRoot(Heap().GetSwap(i)));
        }
        std::vector<std::string> expected;
        for (char const* name : c.expected)
            expected.push_back(sandbox.path(name));
        EXPECT_EQ(placed, expected);
        ShutDown();
    }
}

TEST_F(VirtualHeapTest, OnlyFixedOnlineWritableVolumesTakeSwapFiles)
{
    // Each unfit volume differs from a fit one in a single property and has far more room than
    // "fit". If that property were ignored, the volume would come first in the list.
    pt::FakeVolume removable = Volume("removable", 900 * kGiB);
    removable.removable = true;
    pt::FakeVolume readOnly = Volume("readonly", 900 * kGiB);
    readOnly.readOnly = true;
    pt::FakeVolume offline = Volume("offline", 900 * kGiB);
    offline.online = false;
    pt::FakeVolume remote = Volume("remote", 900 * kGiB);
    remote.local = false;

    UseVolumes({removable, readOnly, offline, remote, Volume("fit", kGiB)});
    Heap().InitSwap(nullptr);
    ASSERT_EQ(Heap().GetSwapCount(), 1u);
    EXPECT_EQ(VolumeRoot(Heap().GetSwap(0)), sandbox.path("fit"));
    ShutDown();

    // With none fit, one file goes in the temporary directory.
    UseVolumes({removable, readOnly, offline, remote});
    Heap().InitSwap(nullptr);
    ASSERT_EQ(Heap().GetSwapCount(), 1u);
    EXPECT_EQ(VolumeRoot(Heap().GetSwap(0)), "none");
}

TEST_F(VirtualHeapTest, ScratchPathsChooseTheVolumes)
{
    pt::FakeVolume removable = Volume("removable", 10 * kGiB);
    removable.removable = true;
    pt::FakeVolume remote = Volume("remote", 900 * kGiB);
    remote.local = false;
    UseVolumes({Volume("big", 900 * kGiB), removable, remote, Volume("small", kGiB)});
    // The directory has to exist, since a scratch path that cannot be reached makes InitSwap
    // throw. Being below the volume's root, it also shows that a path stands for the volume it
    // lies on.
    plat::fs::createDirectories(sandbox.path("small/scratch"));

    // A removable scratch volume is taken, a remote one is not, and volumes
    // not named are not used.
    std::list<CString> paths = {CString(sandbox.path("small/scratch").c_str()),
                                CString(sandbox.path("remote").c_str()),
                                CString(sandbox.path("removable").c_str())};
    Heap().InitSwap(&paths);
    std::vector<std::string> placed;
    for (unsigned i = 0; i < Heap().GetSwapCount(); ++i)
        placed.push_back(VolumeRoot(Heap().GetSwap(i)));
    // The order follows free space, 10 GiB before 1 GiB, not the order of the paths.
    EXPECT_EQ(placed, (std::vector<std::string>{sandbox.path("removable"), sandbox.path("small")}));

    // Set up once: a later call changes nothing.
    Heap().InitSwap(nullptr);
    EXPECT_EQ(Heap().GetSwapCount(), 2u);
}

TEST_F(VirtualHeapTest, AScratchPathThatCannotBeReachedFailsTheSetUp)
{
    // The first path is good and the second is missing. The set-up fails as a whole: no file is
    // kept for the first path, and the heap does not count as set up.
    std::list<CString> paths = {CString(sandbox.path("volume").c_str()), CString(sandbox.path("gone").c_str())};
    EXPECT_THROW(Heap().InitSwap(&paths), CSystemError);
    EXPECT_FALSE(Heap().IsSwapSetUp());
    EXPECT_EQ(Heap().GetSwapCount(), 0u);

    // The next operation that needs swap files tries again, on the mounted
    // volumes: 100 GiB free give two files.
    CVirtualData data(1, 4, false, true);
    EXPECT_TRUE(Heap().IsSwapSetUp());
    EXPECT_EQ(Heap().GetSwapCount(), 2u);
}

TEST_F(VirtualHeapTest, SwapFilesAreNamedByProcessTimeAndIndex)
{
    // 1000.5 s since start is 60030 ticks.
    pt::Loop::reset(1000.5);
    // 130 GiB is just over two files of 64 GiB, so there are three names to compare, alike but for
    // the index at the end.
    UseVolumes({Volume("a", 130 * kGiB)});
    Heap().InitSwap(nullptr);
    std::vector<std::string> names;
    for (unsigned i = 0; i < Heap().GetSwapCount(); ++i)
        names.push_back(Text(Heap().GetSwap(i).GetName()));
    std::string const base = std::to_string(getpid()) + "_60030_DVM_";
    EXPECT_EQ(names, (std::vector<std::string>{base + "0", base + "1", base + "2"}));
}

// Swap files on disk

TEST_F(VirtualHeapTest, SwapFilesAreMadeWhenATileIsFirstWrittenAndGoAtShutdown)
{
    std::list<CString> scratch = {CString(sandbox.path("volume").c_str())};
    Heap().InitSwap(&scratch);
    Heap().SetVirtualMaximum(2 * kTile4);
    CVirtualData data(3, 4, false, true);
    Fill(data, 0, 'p');
    Fill(data, 1, 'q');
    // The slots were cut when data was constructed, yet until a tile has to be written they exist
    // in the heap's own records alone.
    EXPECT_TRUE(SwapFilesOnDisk().empty());
    EXPECT_FALSE(Heap().GetSwap(0).IsOnDisk());

    Fill(data, 2, 'r'); // tile 0 goes to disk
    std::vector<std::string> const files = SwapFilesOnDisk();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], Text(Heap().GetSwap(0).GetFile()->Path()));
    // The file is made at the full length cut so far, not just large enough for tile 0.
    EXPECT_EQ(std::filesystem::file_size(files[0]), Heap().GetSwap(0).GetLength());
    EXPECT_TRUE(Holds(data, 0, 'p'));

    // Data still holds its tiles here; the files go all the same.
    ShutDown();
    EXPECT_TRUE(SwapFilesOnDisk().empty());
}

TEST_F(VirtualHeapTest, AnUnusableTemporaryDirectoryFailsOnlyAJobThatSwaps)
{
    // A file where the swap directory would be made.
    std::string const root = sandbox.path("volume");
    std::string directory;
    plat::fs::specialDirectory(plat::fs::SpecialDirectory::Temporary, &root, false, directory);
    plat::fs::createFile(directory);

    // Both tiles fit, so nothing is written and the blocked directory goes unnoticed until the
    // maximum is lowered.
    Heap().SetVirtualMaximum(2 * kTile4);
    CVirtualData data(2, 4, false, true);
    Fill(data, 0, 'u');
    Fill(data, 1, 'v');
    EXPECT_TRUE(Holds(data, 0, 'u'));

    EXPECT_THROW(Heap().SetVirtualMaximum(kTile4), CSystemError);
    CVirtualTile const* tile = data.GetTile(0);
    EXPECT_NE(tile->GetBlock(), nullptr);
    // The block holds the sole copy of the content after the failed write. It must stay, still
    // marked as changed, or the content would be lost.
    EXPECT_EQ(tile->GetFlags(), CVirtualTile::kAcquired | CVirtualTile::kChanged);
    EXPECT_EQ(tile->GetCheckOutCount(), 0u);

    // Once the way is clear the same request succeeds.
    plat::fs::removeItem(directory);
    Heap().SetVirtualMaximum(kTile4);
    EXPECT_EQ(tile->GetBlock(), nullptr);
    EXPECT_TRUE(Holds(data, 0, 'u'));
}

TEST_F(VirtualHeapTest, FailedSwapTransfersLeaveTheTileConsistent)
{
    Heap().SetVirtualMaximum(kTile4);
    CVirtualData data(2, 4, false, true);
    Fill(data, 0, 'w');
    CVirtualTile const* tile = data.GetTile(0);
    {
        pt::DescriptorFaults faults;
        // Filling tile 1 has to unload tile 0 first, and it is that write which fails.
        faults.add({Call::Write, EIO});
        EXPECT_THROW(Fill(data, 1, 'z'), CSystemError);
        // The write failed: still changed, still resident, not pinned.
        EXPECT_EQ(tile->GetFlags(), CVirtualTile::kAcquired | CVirtualTile::kChanged);
        EXPECT_NE(tile->GetBlock(), nullptr);
        EXPECT_EQ(tile->GetCheckOutCount(), 0u);
    }
    // The same call succeeds once the write works, and tile 0 leaves memory this time.
    Fill(data, 1, 'z');
    EXPECT_EQ(tile->GetBlock(), nullptr);
    {
        pt::DescriptorFaults faults;
        faults.add({Call::Read, EIO});
        CVirtualBlock* block = nullptr;
        EXPECT_THROW(data.CheckOut(0, block, true), CSystemError);
        // The read failed: resident with unread content, not pinned.
        EXPECT_NE(tile->GetBlock(), nullptr);
        // The count must be back at zero, because a caller that got an exception makes no check-in
        // and the tile would stay pinned for good.
        EXPECT_EQ(tile->GetCheckOutCount(), 0u);
    }
}

TEST_F(VirtualHeapTest, AFailedCutLeavesNoTileAndTheLengthAsItWas)
{
    Heap().SetVirtualMaximum(kTile4);
    CVirtualData data(2, 4, false, true);
    Fill(data, 0, 1);
    Fill(data, 1, 2); // the file is on disk now
    unsigned long const length = Heap().GetSwap(0).GetLength();

    // The earlier fills put the file on disk, so cutting a slot now has to grow it with ftruncate.
    // No class-5 slot is free, which forces the cut.
    pt::DescriptorFaults faults;
    faults.add({Call::Ftruncate, ENOSPC});
    CVirtualData more(1, 5, false, false);
    EXPECT_THROW(more.Allocate(), CSystemError);
    EXPECT_EQ(more.GetTile(0), nullptr);
    EXPECT_EQ(Heap().GetFreeTileCount(5), 0u);
    // The length must not include the slot that failed, or later slots would be placed beyond the
    // end of the file.
    EXPECT_EQ(Heap().GetSwap(0).GetLength(), length);
}

// Shutdown

TEST_F(VirtualHeapTest, DisposingTheHeapDetachesLiveData)
{
    // Held by pointer so that the test can end the object's life after the heap is gone.
    auto data = std::make_unique<CVirtualData>(3, 4, false, true);
    Heap().SetVirtualMaximum(kTile4);
    Fill(*data, 0, 1);
    Fill(*data, 1, 2); // one on disk, one resident
    ShutDown();
    EXPECT_EQ(CVirtualHeap::Get(false), nullptr);
    // The object keeps its shape but drops its tile pointers, which would otherwise point into the
    // heap just destroyed.
    EXPECT_EQ(data->GetTileCount(), 3u);
    EXPECT_EQ(data->GetTile(0), nullptr);
    EXPECT_EQ(data->GetTile(1), nullptr);

    // Used again, it joins the heap of the moment...
    Fill(*data, 2, 3);
    EXPECT_NE(CVirtualHeap::Get(false), nullptr);
    ShutDown();
    // ...and once detached its end makes no heap calls.
    data.reset();
    // Get(false) does not make a heap. A null result shows that the destructor did not bring one
    // back either.
    EXPECT_EQ(CVirtualHeap::Get(false), nullptr);
}

} // namespace
} // namespace Dravon
