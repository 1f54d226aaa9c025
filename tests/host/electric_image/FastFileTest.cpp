/*
 * Tests the buffered file layer, which moves data through two halves of 131072 bytes, and the
 * unbuffered PI calls beside it. The fixture makes a file and a descriptor, a FastContext is
 * opened over that descriptor, and a DescriptorRecorder or injected faults watch or disturb the
 * system calls underneath. Content comes from a pattern computed from the file offset, so bytes
 * read back can be checked by position. Buffered writes reach the file late, so the write tests
 * close the context before they compare the contents.
 */
#include "host/electric_image/FastFile.h"

#include "plat/testing/DescriptorFaults.h"
#include "support/DescriptorRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

using namespace ElectricImage;
using dravon_test::DescriptorRecorder;
using Faults = plat::testing::DescriptorFaults;

namespace {

constexpr std::int64_t kHalf = kFastHalfSize;

// Bytes a half apart must differ, or a stale half would pass for fresh data. The product alone
// repeats after 256 bytes and the division breaks that: offset 0 gives 0, while offset 131072
// gives 917504 + 522, whose low byte is 10.
std::uint8_t PatternByte(std::int64_t offset)
{
    return std::uint8_t((offset * 7 + offset / 251) & 0xFF);
}

std::string Pattern(std::int64_t size)
{
    std::string bytes(std::size_t(size), '\0');
    for (std::int64_t i = 0; i < size; ++i)
        bytes[std::size_t(i)] = char(PatternByte(i));
    return bytes;
}

// A file in a sandbox directory, open on a descriptor for the test.
class FastFileTest : public testing::Test {
protected:
    ~FastFileTest() override
    {
        // Tests that close the descriptor themselves set it to -1, so that this does not close a
        // number which may since belong to another file.
        if (mDescriptor >= 0)
            ::close(mDescriptor);
    }

    // The fixture remembers one descriptor, so a test that opens files in a loop closes the old
    // one before calling this again.
    int OpenWith(std::string const& contents)
    {
        dravon_test::WriteFile(Path(), contents);
        mDescriptor = ::open(Path().c_str(), O_RDWR);
        return mDescriptor;
    }

    std::string Path() const { return mDir.File("file.bin"); }
    std::string Contents() const { return dravon_test::ReadFile(Path()); }

    // Reads `count` bytes and checks they are the pattern's from `offset`.
    void ExpectPattern(FastContext* context, std::int64_t offset, std::int64_t count)
    {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
        std::int64_t got = count;
        // The read starts at the context's own position; offset just says which bytes to expect
        // there. A count of 0 must succeed too, as the empty file in
        // ShortFilesDeliverOnlyTheirBytes needs.
        ASSERT_EQ(FastRead(context, &got, bytes.data()), 0);
        ASSERT_EQ(got, count);
        for (std::int64_t i = 0; i < count; ++i)
            ASSERT_EQ(bytes[std::size_t(i)], PatternByte(offset + i)) << "at file offset " << offset + i;
    }

    dravon_test::TempDir mDir;
    int mDescriptor = -1;
};

TEST_F(FastFileTest, OpeningForReadingFillsBothHalves)
{
    int descriptor = OpenWith(Pattern(3 * kHalf));
    ::lseek(descriptor, 1234, SEEK_SET); // opening rewinds
    DescriptorRecorder recorder;
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeRead);
    ASSERT_NE(context, nullptr);
    auto reads = recorder.CallsOf(DescriptorRecorder::kRead);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].result, kHalf);
    EXPECT_EQ(reads[1].result, kHalf);
    EXPECT_EQ(context->currentHalfIndex, 0);
    EXPECT_EQ(context->remaining, kHalf);
    FastClose(context);
}

TEST_F(FastFileTest, ReadingAHalfLeavesTheNextServedWithoutACall)
{
    FastContext* context = FastOpenByRefNum(OpenWith(Pattern(3 * kHalf + 10)), kFastModeRead);
    DescriptorRecorder recorder;
    ExpectPattern(context, 0, kHalf);
    EXPECT_EQ(context->currentHalfIndex, 1);
    // Consuming half 0 refilled it with the file's third 128 KiB.
    ASSERT_EQ(recorder.CallsOf(DescriptorRecorder::kRead).size(), 1u);
    recorder.Clear();
    ExpectPattern(context, kHalf, 1);
    EXPECT_TRUE(recorder.Calls().empty());
    ExpectPattern(context, kHalf + 1, 2 * kHalf + 9);
    EXPECT_EQ(FastGetPosition(context), 3 * kHalf + 10);
    FastClose(context);
}

TEST_F(FastFileTest, ReadingPastTheEndFailsWithoutStaleBytes)
{
    // Two halves and a bit: the third half's refill reaches the end, and
    // whatever the half held before must not come back as data.
    std::int64_t const size = 2 * kHalf + 10;
    FastContext* context = FastOpenByRefNum(OpenWith(Pattern(size)), kFastModeRead);
    ExpectPattern(context, 0, size - 4);
    std::vector<std::uint8_t> bytes(100, 0xEE);
    std::int64_t count = 100;
    EXPECT_EQ(FastRead(context, &count, bytes.data()), kFastEndOfFile);
    // On a short read the count comes back as what was delivered: 100 were asked for and 4 were
    // left. The fill value at index 4 shows that the caller's buffer is untouched just past them.
    EXPECT_EQ(count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bytes[std::size_t(i)], PatternByte(size - 4 + i));
    EXPECT_EQ(bytes[4], 0xEE);
    count = 1;
    EXPECT_EQ(FastRead(context, &count, bytes.data()), kFastEndOfFile);
    EXPECT_EQ(count, 0);
    FastClose(context);
}

TEST_F(FastFileTest, ShortFilesDeliverOnlyTheirBytes)
{
    for (std::int64_t size : { std::int64_t(0), std::int64_t(1), kHalf - 1, kHalf, kHalf + 1 }) {
        SCOPED_TRACE(size);
        FastContext* context = FastOpenByRefNum(OpenWith(Pattern(size)), kFastModeRead);
        ExpectPattern(context, 0, size);
        std::uint8_t byte = 0;
        std::int64_t count = 1;
        EXPECT_EQ(FastRead(context, &count, &byte), kFastEndOfFile);
        EXPECT_EQ(FastReadSmall(context, 1, &byte), kFastEndOfFile);
        FastClose(context);
        ::close(mDescriptor);
        mDescriptor = -1;
    }
}

TEST_F(FastFileTest, AFailingReadIsAnError)
{
    int descriptor = OpenWith(Pattern(3 * kHalf));
    Faults faults;
    faults.add({ Faults::Call::Read, EIO, 0, 2 }); // the refill after the first half
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeRead);
    // Opening reads halves 0 and 1, and the refill that fails comes when half 0 is used up. The
    // error must wait until half 1 has been delivered as well, and shows on the first byte after
    // it.
    ExpectPattern(context, 0, 2 * kHalf); // what was read before stays good
    std::uint8_t byte = 0;
    std::int64_t count = 1;
    EXPECT_EQ(FastRead(context, &count, &byte), kFastWriteError);
    EXPECT_EQ(count, 0);
    FastClose(context);
}

TEST_F(FastFileTest, PartialReadsAreRetried)
{
    int descriptor = OpenWith(Pattern(kHalf + 500));
    Faults faults;
    faults.add({ Faults::Call::Read, 0, 1000, 0, 0 });
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeRead);
    // A read may return less than was asked before the end of the file, so a short result must
    // lead to another call. The pattern check would find the gap in a half left partly filled.
    ExpectPattern(context, 0, kHalf + 500);
    FastClose(context);
}

TEST_F(FastFileTest, RelativeMovesStopAtTheEndOfTheFile)
{
    std::int64_t const size = kHalf + 300;
    FastContext* context = FastOpenByRefNum(OpenWith(Pattern(size)), kFastModeRead);
    EXPECT_EQ(FastSetPosition(context, kFastMoveRelative, 0), 0);
    EXPECT_EQ(FastSetPosition(context, kFastMoveRelative, 100), 0);
    ExpectPattern(context, 100, 10);
    // From 110 this would land at size + 1. The refusal leaves the context usable, unlike an
    // absolute move past the end, whose error stays.
    EXPECT_EQ(FastSetPosition(context, kFastMoveRelative, size - 110 + 1), kFastEndOfFile);
    EXPECT_EQ(FastGetPosition(context), 110); // nothing moved
    EXPECT_EQ(FastSetPosition(context, kFastMoveRelative, size - 110), 0);
    EXPECT_EQ(FastGetPosition(context), size);
    FastClose(context);
}

TEST_F(FastFileTest, AbsoluteMovesInsideTheLoadedHalvesMoveNoData)
{
    FastContext* context = FastOpenByRefNum(OpenWith(Pattern(5 * kHalf)), kFastModeRead);
    DescriptorRecorder recorder;
    ASSERT_EQ(FastSetPosition(context, kFastMoveAbsolute, 1000), 0);
    ExpectPattern(context, 1000, 10);
    ASSERT_EQ(FastSetPosition(context, kFastMoveAbsolute, 10), 0);
    ExpectPattern(context, 10, 10);
    EXPECT_TRUE(recorder.Calls().empty());
    // A target in the second loaded half consumes the first: one refill.
    ASSERT_EQ(FastSetPosition(context, kFastMoveAbsolute, kHalf + 5), 0);
    ExpectPattern(context, kHalf + 5, 10);
    EXPECT_EQ(recorder.CallsOf(DescriptorRecorder::kRead).size(), 1u);
    EXPECT_TRUE(recorder.CallsOf(DescriptorRecorder::kSeek).empty());
    FastClose(context);
}

TEST_F(FastFileTest, AbsoluteMovesOutsideReloadFromTheGrid)
{
    FastContext* context = FastOpenByRefNum(OpenWith(Pattern(6 * kHalf)), kFastModeRead);
    ExpectPattern(context, 0, 3 * kHalf + 7); // the loaded halves now start at 3 halves
    DescriptorRecorder recorder;
    std::int64_t const target = kHalf + 99;
    ASSERT_EQ(FastSetPosition(context, kFastMoveAbsolute, target), 0);
    auto seeks = recorder.CallsOf(DescriptorRecorder::kSeek);
    ASSERT_EQ(seeks.size(), 1u);
    // For a seek, the recorder's count holds the file offset. The target kHalf + 99 is rounded
    // down to a multiple of the half size, and the two reads then load the halves at kHalf and 2 *
    // kHalf.
    EXPECT_EQ(seeks[0].count, kHalf);
    EXPECT_EQ(recorder.CallsOf(DescriptorRecorder::kRead).size(), 2u);
    // Two halves' worth from the target runs past both loaded halves, which checks that refills
    // carry on in order after a reload.
    ExpectPattern(context, target, 2 * kHalf);
    // Forward beyond the two loaded halves.
    std::int64_t const far = 5 * kHalf + 3;
    ASSERT_EQ(FastSetPosition(context, kFastMoveAbsolute, far), 0);
    ExpectPattern(context, far, 6 * kHalf - far);
    FastClose(context);
}

TEST_F(FastFileTest, AbsoluteMovesPastTheDataFail)
{
    FastContext* context = FastOpenByRefNum(OpenWith(Pattern(100)), kFastModeRead);
    EXPECT_EQ(FastSetPosition(context, kFastMoveAbsolute, 100), 0);
    EXPECT_EQ(FastSetPosition(context, kFastMoveAbsolute, 101), kFastEndOfFile);
    // The error stays: the context cannot be trusted any more.
    EXPECT_EQ(FastSetPosition(context, kFastMoveAbsolute, 0), kFastEndOfFile);
    std::uint8_t byte;
    std::int64_t count = 1;
    EXPECT_NE(FastRead(context, &count, &byte), 0);
    FastClose(context);
}

TEST_F(FastFileTest, RelativeMovesReachPastFourGibibytes)
{
    // A sparse file: no disk space taken.
    int descriptor = OpenWith(Pattern(100));
    // The size needs more than 32 bits. Cut to 32 bits, size - 4 would turn from 5368709216 into
    // 1073741920, inside the hole, and the read would give zeros instead of the tail. The cast
    // comes before the shift because 5 << 30 does not fit a 32-bit int.
    std::int64_t const size = (std::int64_t(5) << 30) + 100;
    ASSERT_EQ(::ftruncate(descriptor, size), 0);
    ASSERT_EQ(::pwrite(descriptor, "tail", 4, size - 4), 4);
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeRead);
    ASSERT_EQ(FastSetPosition(context, kFastMoveRelative, size - 4), 0);
    char tail[4];
    std::int64_t count = 4;
    ASSERT_EQ(FastRead(context, &count, tail), 0);
    EXPECT_EQ(std::string(tail, 4), "tail");
    std::int64_t measured = 0;
    EXPECT_EQ(FastGetFileSize(context, &measured), 0);
    EXPECT_EQ(measured, size);
    FastClose(context);
}

TEST_F(FastFileTest, WritingGoesOutAHalfAtATime)
{
    int descriptor = OpenWith("");
    DescriptorRecorder recorder;
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeWrite);
    std::string const bytes = Pattern(300000);
    ASSERT_EQ(FastWrite(context, 300000, bytes.data()), 0);
    EXPECT_EQ(FastClose(context), 0);
    std::vector<std::int64_t> sizes;
    for (auto const& call : recorder.CallsOf(DescriptorRecorder::kWrite))
        sizes.push_back(call.result);
    // 300000 is 2 * 131072 + 37856: two full halves, then the rest that is written at close.
    EXPECT_EQ(sizes, (std::vector<std::int64_t> { 131072, 131072, 37856 }));
    EXPECT_EQ(Contents(), bytes);
}

TEST_F(FastFileTest, SmallWritesCollectInTheBuffer)
{
    int descriptor = OpenWith("");
    DescriptorRecorder recorder;
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeWrite);
    std::string const bytes = Pattern(kHalf + 3);
    for (char c : bytes)
        ASSERT_EQ(FastWriteSmall(context, 1, &c), 0);
    // The one write is the first full half; the last 3 bytes wait in the buffer until FastClose.
    EXPECT_EQ(recorder.CallsOf(DescriptorRecorder::kWrite).size(), 1u);
    EXPECT_EQ(FastClose(context), 0);
    EXPECT_EQ(Contents(), bytes);
}

TEST_F(FastFileTest, MovingBackRewritesOnlyWhatIsWritten)
{
    int descriptor = OpenWith("");
    std::string const bytes = Pattern(300000);
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeWrite);
    ASSERT_EQ(FastWrite(context, 300000, bytes.data()), 0);
    ASSERT_EQ(FastSetPosition(context, kFastMoveAbsolute, 0), 0);
    DescriptorRecorder recorder;
    std::string const header(38, 'H');
    ASSERT_EQ(FastWrite(context, 38, header.data()), 0);
    EXPECT_EQ(FastClose(context), 0);
    auto writes = recorder.CallsOf(DescriptorRecorder::kWrite);
    ASSERT_EQ(writes.size(), 1u);
    // Writing out more than the 38 new bytes would put buffer contents over data already in the
    // file.
    EXPECT_EQ(writes[0].result, 38);
    EXPECT_EQ(Contents(), header + bytes.substr(38));
}

TEST_F(FastFileTest, MovingInsideAHalfKeepsTheBytesBeforeIt)
{
    int descriptor = OpenWith("");
    std::string const bytes = Pattern(1000);
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeWrite);
    ASSERT_EQ(FastWrite(context, 1000, bytes.data()), 0);
    // The half is now filled from offset 500, so writing out must begin there as well, or bytes 0
    // to 499 would be overwritten. After the flush the next write goes on at 503, which gives
    // position 500 + 3 + 2 = 505.
    ASSERT_EQ(FastSetPosition(context, kFastMoveAbsolute, 500), 0);
    ASSERT_EQ(FastWrite(context, 3, "xyz"), 0);
    FastFlush(context);
    ASSERT_EQ(FastWrite(context, 2, "pq"), 0);
    EXPECT_EQ(FastGetPosition(context), 505);
    EXPECT_EQ(FastClose(context), 0);
    EXPECT_EQ(Contents(), bytes.substr(0, 500) + "xyzpq" + bytes.substr(505));
}

TEST_F(FastFileTest, PartialWritesAreRetriedUntilDone)
{
    int descriptor = OpenWith("");
    Faults faults;
    faults.add({ Faults::Call::Write, 0, 4096, 0, 0 });
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeWrite);
    std::string const bytes = Pattern(200000);
    // A write may take fewer bytes than offered, so the rest must be offered again from where it
    // stopped. The 200000 bytes cover a full half during FastWrite and the remaining 68928 at
    // close.
    ASSERT_EQ(FastWrite(context, 200000, bytes.data()), 0);
    EXPECT_EQ(FastClose(context), 0);
    EXPECT_EQ(Contents(), bytes);
}

TEST_F(FastFileTest, WriteFailuresAreNeverSuccess)
{
    struct Case {
        char const* name;
        int error;
        std::int64_t written; // bytes before the failing half is full
    };
    Case const cases[] = {
        { "disk full", ENOSPC, 10 },
        { "input/output error", EIO, 10 },
        { "disk full at the second half", ENOSPC, kHalf + 10 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int descriptor = OpenWith("");
        std::string const bytes = Pattern(c.written);
        {
            // The faults live in this inner scope so that they are gone before the next pass,
            // where OpenWith has to write its file.
            Faults faults;
            faults.add({ Faults::Call::Write, c.error, 0, 0, 0 });
            FastContext* context = FastOpenByRefNum(descriptor, kFastModeWrite);
            short first = FastWrite(context, c.written, bytes.data());
            // Ten bytes fit in the buffer, so the first write succeeds although the disk already
            // fails. With kHalf + 10 bytes a half fills up, and its write-out fails inside the
            // same call.
            EXPECT_EQ(first, c.written > kHalf ? kFastWriteError : 0);
            // Moving writes out the pending bytes, which fails; so does
            // every later call.
            EXPECT_EQ(FastSetPosition(context, kFastMoveAbsolute, 0), kFastWriteError);
            EXPECT_EQ(FastWrite(context, 1, "x"), kFastWriteError);
            EXPECT_EQ(FastClose(context), kFastWriteError);
        }
        ::close(mDescriptor);
        mDescriptor = -1;
    }
}

TEST_F(FastFileTest, AFailedFinalWriteIsReportedByClose)
{
    int descriptor = OpenWith("");
    Faults faults;
    faults.add({ Faults::Call::Write, ENOSPC });
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeWrite);
    // The five bytes get no further than the buffer, so success here says nothing about the disk
    // and a caller must check what FastClose returns.
    ASSERT_EQ(FastWrite(context, 5, "abcde"), 0);
    EXPECT_EQ(FastClose(context), kFastWriteError);
}

TEST_F(FastFileTest, AWriteToAClosedDescriptorIsAnError)
{
    int descriptor = OpenWith("");
    DescriptorRecorder recorder;
    FastContext* context = FastOpenByRefNum(descriptor, kFastModeWrite);
    ASSERT_EQ(FastWrite(context, 5, "abcde"), 0);
    ::close(descriptor); // writes now fail with EBADF
    mDescriptor = -1;
    EXPECT_EQ(FastClose(context), kFastWriteError);
}

TEST_F(FastFileTest, UnbufferedCalls)
{
    int descriptor = OpenWith(Pattern(64));
    std::uint8_t bytes[16];
    std::int64_t count = 16;
    EXPECT_EQ(PIRead(0, &count, bytes), kFastWriteError);
    EXPECT_EQ(PIRead(descriptor, nullptr, bytes), kFastWriteError);
    EXPECT_EQ(PIRead(descriptor, &count, nullptr), kFastWriteError);

    EXPECT_EQ(PISetFPos(descriptor, SEEK_SET, 60), 0);
    // The count is still 16 from the top, so the refused calls must have left it alone. Unlike
    // FastRead, a short read here gives kFastWriteError and not kFastEndOfFile, while the count
    // still tells how many bytes arrived.
    EXPECT_EQ(PIRead(descriptor, &count, bytes), kFastWriteError); // only 4 left
    EXPECT_EQ(count, 4);
    EXPECT_EQ(bytes[0], PatternByte(60));

    EXPECT_EQ(PISetFPos(descriptor, SEEK_SET, -5), kFastSeekError);
    EXPECT_EQ(PISetFPos(descriptor, SEEK_END, 0), 0);
    count = 3;
    // The position was set to the end again after the refused seek, so these bytes land at offset
    // 64 and the file grows to 67.
    EXPECT_EQ(PIWrite(descriptor, &count, "end"), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Contents(), Pattern(64) + "end");
}

} // namespace
