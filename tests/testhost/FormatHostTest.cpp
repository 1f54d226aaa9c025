#include "testhost/FormatHost.h"

#include "plat/memory/Memory.h"
#include "plat/testing/Memory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using testhost::FormatHost;
using testhost::HostImage;

namespace {

// A plug-in made of a function the test supplies.
std::function<short(short selector, FormatRecord& record)> gPlugin;

// Has no state of its own, so lambdas that capture a test's locals are reached through gPlugin.
// With none set it answers 0, since calling an empty std::function would throw.
void FakeEntry(short selector, FormatRecord* record, void**, short* result)
{
    *result = gPlugin ? gPlugin(selector, *record) : 0;
}

class FormatHostTest : public testing::Test {
protected:
    // The lambda may hold references to locals of a test that has ended, so it is dropped here,
    // before mHost is destroyed; a call from the host's destructor would then find no plug-in.
    ~FormatHostTest() override { gPlugin = nullptr; }

    // Allocates and locks a buffer through the record's procs.
    static std::uint8_t* Buffer(FormatRecord& record, std::int32_t size, BufferID* id)
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The caller owns the buffer and frees it by id.
        EXPECT_EQ(record.bufferProcs->allocateProc(size, id), 0);
        return static_cast<std::uint8_t*>(record.bufferProcs->lockProc(*id, true));
    }

    FormatHost mHost { FakeEntry };
};

TEST_F(FormatHostTest, BuffersHonourTheBudget)
{
    BufferProcs& procs = mHost.BufferTable();
    EXPECT_EQ(procs.bufferProcsVersion, 2);
    EXPECT_EQ(procs.numBufferProcs, 8);
    mHost.SetBufferBudget(1000);
    EXPECT_EQ(procs.spaceProc(), 1000);
    BufferID a = nullptr, b = nullptr, c = nullptr;
    EXPECT_EQ(procs.allocateProc(600, &a), 0);
    EXPECT_EQ(procs.spaceProc(), 400);
    // 600 of the 1000 bytes are taken, so 500 does not fit in the remaining 400. The id stays
    // null, and the same size succeeds once the first buffer is freed.
    EXPECT_EQ(procs.allocateProc(500, &b), kMemFullErr);
    EXPECT_EQ(b, nullptr);
    procs.freeProc(a);
    EXPECT_EQ(procs.allocateProc(500, &c), 0);
    EXPECT_EQ(mHost.LiveBuffers(), 1u);
    procs.freeProc(c);
    EXPECT_TRUE(mHost.Faults().empty());
}

// The room an editor offers is a share of the machine's memory, as much as
// the space answer's 32 bits can say.
TEST(FormatHostRoom, TheBufferRoomIsAShareOfTheMachinesMemory)
{
    plat::testing::ScopedMemoryControls controls;
    struct Case {
        std::uint64_t memory;
        std::int32_t space;
    } const cases[] = {
        { std::uint64_t(1) << 30, std::int32_t(double(std::uint64_t(1) << 30) * FormatHost::kMemoryShare) },
        { std::uint64_t(64) << 30, INT32_MAX },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.memory);
        plat::testing::SetPhysicalMemorySize(c.memory);
        // Made after the memory size is set, and anew for each case, so no room worked out for the
        // previous size is carried over. A share of 64 GiB is more than a signed 32-bit answer can
        // hold and is capped at 2147483647.
        FormatHost host(FakeEntry);
        EXPECT_EQ(host.BufferTable().spaceProc(), c.space);
    }
}

// Large buffers are mapped; freed, the largest is kept and serves the next
// that fits, at the same address.
TEST_F(FormatHostTest, LargeBuffersAreMappedOnceAndKept)
{
    BufferProcs& procs = mHost.BufferTable();
    std::int32_t const large = 5 << 20;
    BufferID first = nullptr, second = nullptr;
    ASSERT_EQ(procs.allocateProc(large, &first), 0);
    auto* bytes = static_cast<std::uint8_t*>(procs.lockProc(first, false));
    ASSERT_NE(bytes, nullptr);
    // Writing the first and last bytes shows that the whole 5 MiB can be used.
    bytes[0] = 1;
    bytes[large - 1] = 2;
    procs.freeProc(first);
    EXPECT_EQ(mHost.LiveBuffers(), 0u);
    // The block kept for reuse does not count against the room: the whole budget is on offer
    // again. The budget is wider than the answer, hence the cap.
    EXPECT_EQ(procs.spaceProc(), std::int32_t(std::min<std::int64_t>(mHost.BufferBudget(), INT32_MAX)));
    // 1000 bytes fewer than the kept block, so it fits in it. The old pointer is only compared
    // after the free, not read through.
    ASSERT_EQ(procs.allocateProc(large - 1000, &second), 0);
    EXPECT_EQ(procs.lockProc(second, false), bytes);
    procs.freeProc(second);
    EXPECT_TRUE(mHost.Faults().empty());
}

TEST_F(FormatHostTest, ForcedBufferFailures)
{
    BufferProcs& procs = mHost.BufferTable();
    BufferID id = nullptr;
    // Counts from here and strikes once: the second allocation fails, the first and third succeed.
    mHost.FailAllocation(2);
    EXPECT_EQ(procs.allocateProc(10, &id), 0);
    procs.freeProc(id);
    EXPECT_EQ(procs.allocateProc(10, &id), kMemFullErr);
    EXPECT_EQ(procs.allocateProc(10, &id), 0);
    // The limit itself is still allowed, 51 being the first size refused. The 10-byte buffer
    // already held is not affected.
    mHost.RefuseAllocationsOver(50);
    BufferID big = nullptr;
    EXPECT_EQ(procs.allocateProc(51, &big), kMemFullErr);
    mHost.FailLocks(true);
    // The buffer is live, so the null is a forced failure and not a fault, and the buffer can
    // still be freed.
    EXPECT_EQ(procs.lockProc(id, false), nullptr);
    procs.freeProc(id);
    EXPECT_TRUE(mHost.Faults().empty());
}

TEST_F(FormatHostTest, UnknownBuffersAreFaults)
{
    BufferProcs& procs = mHost.BufferTable();
    EXPECT_EQ(procs.lockProc(nullptr, false), nullptr);
    // A real address, but not one allocateProc handed out. The three misuses here are each noted
    // once.
    procs.freeProc(reinterpret_cast<BufferID>(&procs));
    procs.unlockProc(nullptr);
    EXPECT_EQ(mHost.Faults().size(), 3u);
}

// A reading plug-in's work at ReadStart: describe the document. Answers
// whether the call is ReadContinue, where the pixels move.
bool DescribeAtStart(short selector, FormatRecord& record, short mode, std::int16_t width, std::int16_t height,
                     std::int16_t planes)
{
    if (selector == kFormatSelectorReadStart) {
        record.imageMode = mode;
        record.imageWidth = width;
        record.imageHeight = height;
        record.planes = planes;
    }
    return selector == kFormatSelectorReadContinue;
}

// The sample of data plane k at (x, y) lies at data + y * rowBytes + x * colBytes + k *
// planeBytes, so one description covers both interleaved and planar data. The high plane is
// included, hence planes - 1.
void Layout(FormatRecord& record, void* data, std::int16_t planes, std::int16_t colBytes, std::int32_t planeBytes,
            std::int32_t rowBytes)
{
    record.data = data;
    record.loPlane = 0;
    record.hiPlane = std::int16_t(planes - 1);
    record.colBytes = colBytes;
    record.planeBytes = planeBytes;
    record.rowBytes = rowBytes;
}

// A plug-in reading a 3 x 2 RGBA image whose data holds alpha, red, green,
// blue, in strips of one row.
TEST_F(FormatHostTest, AdvanceStateReadsStripsThroughThePlaneMap)
{
    gPlugin = [](short selector, FormatRecord& record) -> short {
        if (!DescribeAtStart(selector, record, kImageModeRGBColor, 3, 2, 4))
            return 0;
        BufferID id = nullptr;
        // Room for one row: 3 pixels of 4 samples.
        std::uint8_t* data = Buffer(record, 12, &id);
        Layout(record, data, 4, 4, 1, 12);
        // The data's planes are alpha, red, green, blue.
        record.planeMap[0] = 3, record.planeMap[1] = 0, record.planeMap[2] = 1, record.planeMap[3] = 2;
        short result = 0;
        // The same buffer serves both strips: advanceState has taken the samples by the time it
        // returns, so they can be overwritten. Only the rectangle moves down, and the first error
        // ends the loop.
        for (std::int16_t row = 0; row < 2 && result == 0; ++row) {
            for (int x = 0; x < 3; ++x)
                for (int j = 0; j < 4; ++j)
                    data[4 * x + j] = std::uint8_t(100 * row + 10 * x + j);
            record.theRect = { row, 0, std::int16_t(row + 1), 3 };
            result = record.advanceState();
        }
        record.bufferProcs->freeProc(id);
        return result;
    };
    dravon_test::TempDir dir;
    dravon_test::WriteFile(dir.File("doc"), "");
    ASSERT_EQ(mHost.Read(dir.File("doc")), 0);
    HostImage const& image = mHost.Image();
    ASSERT_EQ(image.planes, 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // For the last pixel, y = 1 and x = 2, the base is 120: the data's first sample, 120,
            // must arrive in host plane 3 and its second, 121, in plane 0.
            int const base = 100 * y + 10 * x;
            EXPECT_EQ(image.At(3, y, x), base + 0); // alpha
            EXPECT_EQ(image.At(0, y, x), base + 1); // red
            EXPECT_EQ(image.At(1, y, x), base + 2);
            EXPECT_EQ(image.At(2, y, x), base + 3);
        }
    }
    EXPECT_EQ(mHost.AdvanceStateCalls(), 2);
    EXPECT_TRUE(mHost.Faults().empty());
}

TEST_F(FormatHostTest, AdvanceStateFillsTheDataWhenWriting)
{
    std::vector<std::uint8_t> rows;
    gPlugin = [&rows](short selector, FormatRecord& record) -> short {
        if (selector != kFormatSelectorWriteContinue)
            return 0;
        BufferID id = nullptr;
        // Two planes of 8 bytes, of which a 2 by 2 image fills the first 4; the other 4 are a gap
        // between the planes.
        std::uint8_t* data = Buffer(record, 16, &id);
        Layout(record, data, 2, 1, 8, 2); // two planes of three, planar
        record.planeMap[0] = 2, record.planeMap[1] = 0;
        record.theRect = { 0, 0, 2, 2 };
        short result = record.advanceState();
        // Copied out before the buffer is freed, because the test compares the bytes after Write
        // has returned.
        rows.assign(data, data + 16);
        record.bufferProcs->freeProc(id);
        return result;
    };
    HostImage image;
    image.Resize(kImageModeRGBColor, 2, 2, 3);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                image.At(p, y, x) = std::uint8_t(100 * p + 10 * y + x);
    dravon_test::TempDir dir;
    ASSERT_EQ(mHost.Write(image, dir.File("doc")), 0);
    ASSERT_EQ(rows.size(), 16u);
    // Data plane 0 holds host plane 2 (blue), data plane 1 host plane 0.
    EXPECT_EQ(std::vector<std::uint8_t>(rows.begin(), rows.begin() + 4), (std::vector<std::uint8_t> { 200, 201, 210, 211 }));
    // The second plane starts at planeBytes, 8. Host plane 1 is not in the map, so its samples of
    // 100 and up are not asked for.
    EXPECT_EQ(std::vector<std::uint8_t>(rows.begin() + 8, rows.begin() + 12), (std::vector<std::uint8_t> { 0, 1, 10, 11 }));
    EXPECT_TRUE(mHost.Faults().empty());
}

TEST_F(FormatHostTest, StripsTheImageCannotHoldAreRefused)
{
    struct Row {
        char const* name;
        // Breaks one thing in a request that is otherwise valid. The 4-byte buffer is exactly
        // filled by the 2 by 2 grey image, so moving the data on by a single byte makes the last
        // sample run past the end.
        void (*spoil)(FormatRecord&, std::uint8_t* data);
    } const rows[] = {
        { "rows past the image", [](FormatRecord& r, std::uint8_t*) { r.theRect.bottom = 3; } },
        { "an empty rectangle", [](FormatRecord& r, std::uint8_t*) { r.theRect.right = 0; } },
        { "a plane map past the planes", [](FormatRecord& r, std::uint8_t*) { r.planeMap[0] = 1; } },
        { "data outside the buffers", [](FormatRecord& r, std::uint8_t*) { r.data = &r; } },
        { "data running past its buffer", [](FormatRecord& r, std::uint8_t* data) { r.data = data + 1; } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        gPlugin = [&row](short selector, FormatRecord& record) -> short {
            if (!DescribeAtStart(selector, record, kImageModeGrayScale, 2, 2, 1))
                return 0;
            BufferID id = nullptr;
            std::uint8_t* data = Buffer(record, 4, &id);
            Layout(record, data, 1, 1, 1, 2);
            record.theRect = { 0, 0, 2, 2 };
            row.spoil(record, data);
            short result = record.advanceState();
            record.bufferProcs->freeProc(id);
            return result;
        };
        dravon_test::TempDir dir;
        dravon_test::WriteFile(dir.File("doc"), "");
        // The host is shared by the rows and its faults add up, so the count is taken before each
        // read.
        std::size_t const faults = mHost.Faults().size();
        EXPECT_EQ(mHost.Read(dir.File("doc")), kParamErr);
        EXPECT_EQ(mHost.Faults().size(), faults + 1);
    }
}

TEST_F(FormatHostTest, AbortProgressAndScriptedAnswers)
{
    // Two calls answer no, and from the third on the answer stays yes.
    mHost.AbortAfter(2);
    FormatRecord& record = mHost.Record();
    EXPECT_FALSE(record.abortProc());
    EXPECT_FALSE(record.abortProc());
    EXPECT_TRUE(record.abortProc());
    EXPECT_TRUE(record.abortProc());
    record.progressProc(1, 5);
    record.progressProc(2, 5);
    EXPECT_EQ(mHost.Progress(), (std::vector<std::pair<std::int32_t, std::int32_t>> { { 1, 5 }, { 2, 5 } }));
    // The scripted answer is for the second call. The first is judged as usual and refused, as no
    // Continue is under way, but it still counts as a call.
    mHost.AnswerAdvanceState(2, -77);
    EXPECT_EQ(record.advanceState(), kParamErr); // outside Continue: a fault
    EXPECT_EQ(record.advanceState(), -77);
    EXPECT_EQ(mHost.AdvanceStateCalls(), 2);
}

TEST_F(FormatHostTest, TheDocumentsDescriptorIsHandedOverOnRequest)
{
    dravon_test::TempDir dir;
    dravon_test::WriteFile(dir.File("doc"), "contents");
    // Neither a descriptor nor the -1 that stands for none, so a ReadStart that was not reached
    // would show.
    int seen = -2;
    std::string read;
    gPlugin = [&](short selector, FormatRecord& record) -> short {
        if (selector == kFormatSelectorReadPrepare) {
            EXPECT_EQ(record.hostSupportsPOSIXIO, 1);
            // Asked for at ReadPrepare, so that the host can open the document before ReadStart.
            record.pluginUsingPOSIXIO = 1;
        }
        if (selector == kFormatSelectorReadStart) {
            seen = record.posixFileDescriptor;
            char bytes[8];
            // A failed read gives -1, raised to 0 so that the string is merely empty and not of a
            // huge length.
            read.assign(bytes, std::size_t(std::max<ssize_t>(::pread(seen, bytes, 8, 0), 0)));
        }
        DescribeAtStart(selector, record, kImageModeGrayScale, 1, 1, 1);
        return 0;
    };
    ASSERT_EQ(mHost.Read(dir.File("doc")), 0);
    // 0 to 2 are the standard streams.
    EXPECT_GE(seen, 3);
    EXPECT_EQ(read, "contents");
    EXPECT_EQ(mHost.Record().posixFileDescriptor, -1); // closed after the operation

    // Does not ask for the descriptor. The request made in the previous operation must not carry
    // over to this one.
    gPlugin = [&](short selector, FormatRecord& record) -> short {
        if (selector == kFormatSelectorReadStart)
            seen = record.posixFileDescriptor;
        DescribeAtStart(selector, record, kImageModeGrayScale, 1, 1, 1);
        return 0;
    };
    ASSERT_EQ(mHost.Read(dir.File("doc")), 0);
    EXPECT_EQ(seen, -1); // not asked for, not opened
    // The host does not open the document itself, so a missing one passes unnoticed unless the
    // plug-in asks for its descriptor.
    EXPECT_EQ(mHost.Read(dir.File("missing")), 0);

    gPlugin = [](short selector, FormatRecord& record) -> short {
        record.pluginUsingPOSIXIO = 1;
        return 0;
    };
    EXPECT_EQ(mHost.Read(dir.File("missing")), testhost::kFileNotFound);
}

TEST_F(FormatHostTest, DocumentsTooLargeForTheHostAreRefused)
{
    std::vector<short> selectors;
    gPlugin = [&selectors](short selector, FormatRecord& record) -> short {
        selectors.push_back(selector);
        DescribeAtStart(selector, record, kImageModeRGBColor, 1000, 1000, 4);
        return 0;
    };
    dravon_test::TempDir dir;
    // 1000 by 1000 pixels of 4 one-byte samples need 4000000 bytes, one more than allowed. The
    // size is known after ReadStart, so ReadContinue is not called.
    mHost.SetLargestDocument(4000000 - 1);
    EXPECT_EQ(mHost.Read(dir.File("doc")), kMemFullErr);
    // The plug-in is still told the operation ends.
    EXPECT_EQ(selectors, (std::vector<short> { kFormatSelectorReadPrepare, kFormatSelectorReadStart,
                                               kFormatSelectorReadFinish }));
    EXPECT_TRUE(mHost.Faults().empty());
}

TEST_F(FormatHostTest, SilentPlayAndTheFirstFrameByte)
{
    FormatRecord& record = mHost.Record();
    ASSERT_NE(record.descriptorParameters, nullptr);
    EXPECT_EQ(record.descriptorParameters->playInfo, kPlayDialogDisplay);
    mHost.SetSilent(true);
    // The record shows the change at once, with no call to the plug-in in between.
    EXPECT_EQ(record.descriptorParameters->playInfo, kPlayDialogSilent);
    EXPECT_EQ(record.takeFirstFrame, 0);
    mHost.SetTakeFirstFrame(true);
    EXPECT_NE(record.takeFirstFrame, 0);
}

TEST(FormatHostData, TheDataWordLastsTheHostsLife)
{
    plat::testing::ScopedMemoryControls controls;
    std::size_t const before = plat::testing::LiveMemoryBlocks();
    {
        // Allocates only when the word is null, so finding the same pointer after the second call
        // shows that the host handed the word back unchanged.
        FormatHost host([](short, FormatRecord*, void** data, short* result) {
            if (*data == nullptr)
                *data = plat::mem::NewHandle(8);
            *result = 0;
        });
        host.Call(kFormatSelectorFilterFile);
        void* first = host.Data();
        host.Call(kFormatSelectorFilterFile);
        EXPECT_EQ(host.Data(), first);
    }
    // The plug-in never frees its block, so the count returns to its start only because the host
    // disposes of it when destroyed.
    EXPECT_EQ(plat::testing::LiveMemoryBlocks(), before);
}

} // namespace
