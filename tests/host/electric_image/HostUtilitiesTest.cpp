/*
 * Exercises the helpers between a plug-in and its host: rectangles, buffers, resources, handles
 * and properties. Small structs of static functions play the host, and their addresses fill the
 * procedure tables handed to the wrappers. The tests then alter a table's version, count or
 * procedures and look at the neutral answer that comes back. What the played hosts record sits in
 * static members that outlive a test, so the buffer and resource tests reset those members before
 * relying on them.
 */
#include "host/electric_image/HostUtilities.h"

#include "plat/memory/Memory.h"
#include "plat/testing/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

using namespace ElectricImage;

// Stands outside the unnamed namespace so that EXPECT_EQ, whose templates compare from inside
// gtest, can find it through the argument type. Comparing tied references covers all four edges.
bool operator==(Rect const& a, Rect const& b)
{
    return std::tie(a.top, a.left, a.bottom, a.right) == std::tie(b.top, b.left, b.bottom, b.right);
}

// gtest picks this up by name when an expectation fails; without it a Rect would be shown as raw
// bytes.
void PrintTo(Rect const& r, std::ostream* out)
{
    *out << "(top " << r.top << ", left " << r.left << ", bottom " << r.bottom << ", right " << r.right << ")";
}

namespace {

// Takes the edges in the order the struct stores them: top, left, bottom, right. PISetRect takes
// left before top, so the same four numbers mean different rectangles in the two calls.
Rect Make(short top, short left, short bottom, short right)
{
    return { top, left, bottom, right };
}

TEST(HostRects, SetStoresInTheHostsOrder)
{
    Rect rect {};
    PISetRect(&rect, 1, 2, 3, 4);
    // The arguments 1, 2, 3, 4 were left, top, right, bottom, so top holds 2 and left holds 1.
    EXPECT_EQ(rect, Make(2, 1, 4, 3));
    PISetRect(nullptr, 1, 2, 3, 4); // nothing happens
}

TEST(HostRects, OffsetAndInsetWrapIn16Bits)
{
    Rect rect = Make(10, 20, 30, 40);
    EXPECT_TRUE(PIOffsetRect(&rect, 5, -5));
    // The horizontal distance comes first: left and right gain 5 (20 to 25, 40 to 45), while top
    // and bottom lose 5 (10 to 5, 30 to 25).
    EXPECT_EQ(rect, Make(5, 25, 25, 45));
    EXPECT_TRUE(PIInsetRect(&rect, 2, 3));
    // An inset moves opposite edges towards each other: 2 across gives 27 and 43, 3 down gives 8
    // and 22.
    EXPECT_EQ(rect, Make(8, 27, 22, 43));
    Rect edge = Make(0, 32767, 0, 32767);
    EXPECT_TRUE(PIOffsetRect(&edge, 1, 0));
    // 32767 + 1 does not fit a short and comes round to -32768; the vertical edges had an offset
    // of 0 and stay.
    EXPECT_EQ(edge, Make(0, -32768, 0, -32768));
    EXPECT_FALSE(PIOffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(PIInsetRect(nullptr, 1, 1));
}

TEST(HostRects, PointsOnTheRightAndBottomEdgesAreOutside)
{
    Rect const rect = Make(0, 0, 10, 10);
    struct Case {
        short v, h;
        bool inside;
    } const cases[] = {
        { 0, 0, true },   // top-left corner
        { 5, 10, false }, // right edge
        { 10, 5, false }, // bottom edge
        { 9, 9, true },
        { -1, 5, false },
    };
    for (Case const& c : cases)
        EXPECT_EQ(PIPtInRect(Point { c.v, c.h }, &rect), c.inside) << c.v << "," << c.h;
    EXPECT_FALSE(PIPtInRect(Point { 1, 1 }, nullptr));
}

TEST(HostRects, IntersectionAndEmptiness)
{
    Rect const a = Make(0, 0, 10, 10);
    Rect const overlapping = Make(5, 5, 20, 20);
    Rect const below = Make(10, 0, 20, 10);
    // Starts with a value neither call below should produce, so a result left unwritten would
    // show.
    Rect out = Make(1, 1, 1, 1);
    EXPECT_TRUE(SectRect(&a, &overlapping, &out));
    EXPECT_EQ(out, Make(5, 5, 10, 10));
    // The two rectangles share only the line at 10, which belongs to the lower one, so they do not
    // meet and the output is cleared to zeros.
    EXPECT_FALSE(SectRect(&a, &below, &out));
    EXPECT_EQ(out, Make(0, 0, 0, 0));
    EXPECT_FALSE(SectRect(nullptr, &out, &out));

    // No width, no height, and a top below the bottom: an edge pair that is equal or reversed
    // counts as empty.
    Rect const empties[] = { Make(0, 5, 10, 5), Make(5, 0, 5, 10), Make(6, 0, 5, 10) };
    for (Rect const& rect : empties)
        EXPECT_TRUE(EmptyRect(&rect)) << testing::PrintToString(rect);
    Rect const full = Make(0, 0, 1, 1);
    EXPECT_FALSE(EmptyRect(&full));
    EXPECT_TRUE(EmptyRect(nullptr));
}

// A buffer host over plain memory whose space and answers the tests set.
struct FakeBuffers {
    static inline std::int32_t space = 0;
    static inline std::vector<std::int32_t> requests;
    static inline std::int32_t largestGranted = 0;
    static inline std::vector<std::vector<std::uint8_t>> store;

    static short Allocate(std::int32_t size, BufferID* id)
    {
        // Recorded before the refusal, so the list shows the failed attempts as well as the
        // granted one.
        requests.push_back(size);
        if (size > largestGranted)
            return kMemFullErr;
        // The id is the block's position counted from 1, which keeps the first id from being null;
        // Lock subtracts the 1 again.
        store.emplace_back(std::size_t(size));
        *id = reinterpret_cast<BufferID>(store.size());
        return 0;
    }
    static void* Lock(BufferID id, bool) { return store[reinterpret_cast<std::size_t>(id) - 1].data(); }
    static void Unlock(BufferID) {}
    static void Free(BufferID) {}
    static std::int32_t Space() { return space; }

    // Forgets earlier requests and blocks, so ids handed out before this call must not be locked
    // afterwards. The values of space and largestGranted stay as they were.
    static BufferProcs Table()
    {
        requests.clear();
        store.clear();
        return { 2, 8, Allocate, Lock, Unlock, Free, Space, {} };
    }
};

TEST(HostBuffers, TablesPassOnlyWithVersionCountAndProcedures)
{
    BufferProcs const good = FakeBuffers::Table();
    struct Case {
        char const* name;
        BufferProcs procs;
        bool passes;
        bool newer;
    };
    // Each copy departs from the good table in one respect, so a refusal can be put down to that
    // one field.
    BufferProcs version3 = good, version1 = good, count7 = good, noSpace = good;
    version3.bufferProcsVersion = 3;
    version1.bufferProcsVersion = 1;
    count7.numBufferProcs = 7;
    noSpace.spaceProc = nullptr;
    Case const cases[] = {
        { "as offered", good, true, false },
        { "newer version", version3, false, true },
        { "older version", version1, false, false },
        { "too few procedures", count7, false, false },
        { "a procedure missing", noSpace, false, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        bool newer = false;
        EXPECT_EQ(HostBufferProcsAvailable(&c.procs, &newer), c.passes);
        // Only a version above the supported one sets the flag; an old version, a short count or a
        // null procedure fails without it.
        EXPECT_EQ(newer, c.newer);
        EXPECT_EQ(WarnHostBufferProcsAvailable(&c.procs), c.passes);
    }
    EXPECT_FALSE(WarnHostBufferProcsAvailable(nullptr));
}

TEST(HostBuffers, WrappersGiveNeutralAnswersWithoutATable)
{
    // Begins non-null so that the check for null proves the failed allocation cleared it.
    BufferID id = reinterpret_cast<BufferID>(1);
    EXPECT_EQ(HostAllocateBuffer(nullptr, 10, &id), kMemFullErr);
    EXPECT_EQ(id, nullptr);
    EXPECT_EQ(HostLockBuffer(nullptr, id, false), nullptr);
    EXPECT_EQ(HostBufferSpace(nullptr), 0);
    HostUnlockBuffer(nullptr, id);
    HostFreeBuffer(nullptr, id);
}

TEST(HostBuffers, StripsShrinkUntilTheHostGrants)
{
    BufferProcs procs = FakeBuffers::Table();
    FakeBuffers::space = 1000;
    FakeBuffers::largestGranted = 800;
    std::int32_t rows = 0;
    BufferID id = nullptr;
    // 1000 bytes of space hold 10 rows of 100. Sizes 1000 and 900 exceed the 800 the host grants,
    // and each refusal drops one row, which ends at 8 rows.
    EXPECT_EQ(HostAllocateStripBuffer(&procs, 100, 1, 50, 1, &rows, &id), 0);
    EXPECT_NE(id, nullptr);
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(FakeBuffers::requests, (std::vector<std::int32_t> { 1000, 900, 800 }));
}

TEST(HostBuffers, StripRequestsThatCannotBeMet)
{
    // A result of 0 does not promise a buffer. With 250 bytes free only 2 rows of 100 fit where 3
    // are needed: the call answers 0 with a null id, so callers must look at the id too. A divisor
    // of 4 leaves 250 of 1000 bytes, hence 2 rows. A host that refuses everything down to minRows
    // gives kMemFullErr, as does a zero row size or divisor.
    BufferProcs procs = FakeBuffers::Table();
    struct Case {
        char const* name;
        std::int32_t space, granted, rowBytes, minRows, maxRows, divisor;
        short result;
        std::int32_t rows; // 0: no buffer
    } const cases[] = {
        { "fewer rows fit than asked for", 250, 1000, 100, 3, 10, 1, 0, 0 },
        { "the divisor shares the space", 1000, 1000, 100, 1, 50, 4, 0, 2 },
        { "at most maxRows", 1000, 1000, 100, 1, 3, 1, 0, 3 },
        { "refused down to minRows", 1000, 50, 100, 2, 10, 1, kMemFullErr, 0 },
        { "row bytes of 0", 1000, 1000, 0, 1, 10, 1, kMemFullErr, 0 },
        { "divisor of 0", 1000, 1000, 100, 1, 10, 0, kMemFullErr, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBuffers::space = c.space;
        FakeBuffers::largestGranted = c.granted;
        std::int32_t rows = 0;
        BufferID id = reinterpret_cast<BufferID>(1);
        EXPECT_EQ(HostAllocateStripBuffer(&procs, c.rowBytes, c.minRows, c.maxRows, c.divisor, &rows, &id), c.result);
        EXPECT_EQ(id == nullptr, c.rows == 0);
        EXPECT_EQ(rows, c.rows);
    }
}

// Resource and handle tables that count what reaches them.
struct FakeResources {
    static inline int calls = 0;
    // The comma expression counts the call and then yields a fixed 7, which differs from the
    // wrapper's own answer of 0.
    static std::int16_t Count(std::uint32_t) { return ++calls, 7; }
    static Handle Get(std::uint32_t, std::int16_t) { return ++calls, nullptr; }
    static void Delete(std::uint32_t, std::int16_t) { ++calls; }
    static short Add(std::uint32_t, Handle) { return ++calls, 0; }
};

TEST(HostResources, WrappersNeedTheWholeTable)
{
    ResourceProcs procs { 3, 4, FakeResources::Count, FakeResources::Get, FakeResources::Delete, FakeResources::Add };
    FakeResources::calls = 0;
    EXPECT_EQ(HostCountPIResources(&procs, FourCharCode("TEST")), 7);
    EXPECT_EQ(HostAddPIResource(&procs, FourCharCode("TEST"), nullptr), 0);
    HostDeletePIResource(&procs, FourCharCode("TEST"), 1);
    EXPECT_EQ(HostGetPIResource(&procs, FourCharCode("TEST"), 1), nullptr);
    EXPECT_EQ(FakeResources::calls, 4);

    bool newer = false;
    procs.resourceProcsVersion = 4;
    EXPECT_FALSE(HostResourceProcsAvailable(&procs, &newer));
    EXPECT_TRUE(newer);
    procs.resourceProcsVersion = 3;
    procs.deleteProc = nullptr;
    EXPECT_FALSE(WarnHostResourceProcsAvailable(&procs));
    EXPECT_EQ(HostCountPIResources(&procs, 0), 0);
    EXPECT_EQ(HostAddPIResource(&procs, 0, nullptr), kMemFullErr);
    // Still 4: one null procedure disqualifies the table, so even the count and add procedures
    // that are present were not called.
    EXPECT_EQ(FakeResources::calls, 4);
}

TEST(HostHandles, WithoutTheHostsTheMemoryManagerServes)
{
    plat::testing::ScopedMemoryControls controls;
    // Compared again after the dispose, so a block left behind by creating or resizing the handle
    // would show as a difference.
    std::size_t const before = plat::testing::LiveMemoryBlocks();
    Handle handle = HostNewHandle(nullptr, 24);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(plat::mem::GetHandleSize(handle), 24u);
    EXPECT_EQ(HostGetHandleSize(nullptr, handle), 24);
    EXPECT_EQ(HostSetHandleSize(nullptr, handle, 100), 0);
    EXPECT_EQ(HostGetHandleSize(nullptr, handle), 100);
    EXPECT_EQ(HostLockHandle(nullptr, handle, false), *handle);
    HostUnlockHandle(nullptr, handle);
    HostDisposeHandle(nullptr, handle);
    EXPECT_EQ(plat::testing::LiveMemoryBlocks(), before);

    // Comes after the block count has been compared, so the forced failure cannot disturb that
    // check; a failed allocation must surface as a null handle.
    plat::testing::FailAllocation(1);
    EXPECT_EQ(HostNewHandle(nullptr, 8), nullptr);
}

struct HostHandles {
    static inline int news = 0;
    static Handle New(std::int32_t size) { return ++news, plat::mem::NewHandle(std::size_t(size)); }
    static void Dispose(Handle h) { plat::mem::DisposeHandle(h); }
    static std::int32_t Size(Handle h) { return std::int32_t(plat::mem::GetHandleSize(h)); }
    // Refuses every resize. The Memory Manager would have answered 0 here, so a -1 shows that the
    // table was used.
    static short SetSize(Handle, std::int32_t) { return -1; }
};

TEST(HostHandles, TheHostsTableNeedsVersion1AndItsProcedures)
{
    HandleProcs procs { 1, 4, HostHandles::New, HostHandles::Dispose, HostHandles::Size, HostHandles::SetSize,
                        nullptr, nullptr, nullptr, nullptr };
    // Starts true, so the check for false also proves that a passing table writes the flag.
    bool newer = true;
    EXPECT_TRUE(HostHandleProcsAvailable(&procs, &newer));
    EXPECT_FALSE(newer);
    Handle handle = HostNewHandle(&procs, 4);
    EXPECT_EQ(HostHandles::news, 1);
    EXPECT_EQ(HostSetHandleSize(&procs, handle, 8), -1); // the host's answer
    // Locking needs six procedures: without them the master pointer serves.
    EXPECT_EQ(HostLockHandle(&procs, handle, true), *handle);
    // Disposed while the table still passes, before its version is raised below.
    HostDisposeHandle(&procs, handle);

    procs.handleProcsVersion = 2;
    EXPECT_FALSE(HostHandleProcsAvailable(&procs, &newer));
    EXPECT_TRUE(newer);
    EXPECT_FALSE(WarnHostHandleProcsAvailable(&procs));
}

TEST(HostAdvanceState, AvailableWhenPresent)
{
    EXPECT_FALSE(WarnHostAdvanceStateAvailable(nullptr));
    EXPECT_TRUE(WarnHostAdvanceStateAvailable([]() -> short { return 0; }));
}

struct HostProperties {
    static inline std::uint32_t signature = 0, key = 0;
    // Notes which property was asked for and answers 3. A null complex pointer means that the
    // caller wants only the integer, so nothing may be written through it.
    static short Get(std::uint32_t s, std::uint32_t k, std::int32_t index, std::intptr_t* value, Handle* complex)
    {
        signature = s;
        key = k;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(complex, nullptr);
        *value = 3;
        return 0;
    }
};

TEST(HostProperties, InterpolationIsTheHostsValueLessOne)
{
    PropertyProcs properties { 1, 2, HostProperties::Get, nullptr };
    FilterRecord record {};
    record.propertyProcs = &properties;
    // The host's 3 becomes 2; without a property table the answer is -1, which no valid host value
    // of 1 or more could give.
    EXPECT_EQ(GetInterpolationMethod(&record), 2);
    EXPECT_EQ(HostProperties::signature, kImagrixHostSignature);
    EXPECT_EQ(HostProperties::key, FourCharCode("intp"));
    record.propertyProcs = nullptr;
    EXPECT_EQ(GetInterpolationMethod(&record), -1);
}

} // namespace
