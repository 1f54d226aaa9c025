#include "host/electric_image/Entry.h"

#include "CodecTestSupport.h"
#include "plat/memory/Memory.h"
#include "plat/testing/Memory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <vector>

using namespace codec_test;
using testhost::FormatHost;

namespace {

TEST(CodecEntry, ThePrivateRecordIsMadeZeroFilledOnFirstUse)
{
    FormatHost host(ElectricImage::Entry);
    ASSERT_EQ(host.Call(kFormatSelectorOptionsContinue), 0);
    ASSERT_NE(host.Data(), nullptr);
    Handle handle = static_cast<Handle>(host.Data());
    EXPECT_EQ(plat::mem::GetHandleSize(handle), ElectricImage::kCodecStateSize);
    ElectricImage::CodecState const& state = StateOf(host);
    EXPECT_EQ(state.record, &host.Record());
    auto const* bytes = reinterpret_cast<unsigned char const*>(&state);
    for (std::size_t i = sizeof(void*) * 2; i < ElectricImage::kCodecStateSize; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    // Later calls keep the same record.
    ASSERT_EQ(host.Call(kFormatSelectorOptionsFinish), 0);
    EXPECT_EQ(host.Data(), handle);
}

TEST(CodecEntry, NoMemoryForThePrivateRecordIsMemFull)
{
    plat::testing::ScopedMemoryControls controls;
    FormatHost host(ElectricImage::Entry);
    plat::testing::FailAllocation(1);
    EXPECT_EQ(host.Call(kFormatSelectorReadPrepare), kMemFullErr);
    EXPECT_EQ(host.Data(), nullptr);
}

TEST(CodecEntry, SelectorsOutsideTheTableAreUnsupported)
{
    FormatHost host(ElectricImage::Entry);
    for (short selector : { short(0), short(18), short(40), short(-1), short(1000) })
        EXPECT_EQ(host.Call(selector), ElectricImage::kResultUnsupported) << selector;
    for (short selector : { kFormatSelectorOptionsContinue, kFormatSelectorOptionsFinish,
                            kFormatSelectorEstimateContinue, kFormatSelectorEstimateFinish,
                            kFormatSelectorFilterFile })
        EXPECT_EQ(host.Call(selector), 0) << selector;
}

TEST(CodecEntry, OptionsAndEstimatesAskForNoData)
{
    FormatHost host(ElectricImage::Entry);
    FormatRecord& record = host.Record();
    int sentinel = 0;
    for (short selector : { kFormatSelectorOptionsPrepare, kFormatSelectorEstimatePrepare }) {
        record.maxData = 12345;
        EXPECT_EQ(host.Call(selector), 0);
        EXPECT_EQ(record.maxData, 0) << selector;
    }
    record.data = &sentinel;
    EXPECT_EQ(host.Call(kFormatSelectorOptionsStart), 0);
    EXPECT_EQ(record.data, nullptr);
}

TEST(CodecEntry, EstimateStartCountsEveryRowAndAHundred)
{
    struct Case {
        char const* name;
        std::int16_t height, width, planes, depth;
        std::int32_t estimate;
    } const cases[] = {
        { "100 rows of 10 RGB pixels", 100, 10, 3, 8, 3100 },
        { "bits rounded up to bytes", 2, 3, 1, 1, 2 * 1 + 100 },
        { "the largest image is clamped", 32767, 32767, 4, 8, INT_MAX },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        FormatHost host(ElectricImage::Entry);
        FormatRecord& record = host.Record();
        record.imageHeight = c.height;
        record.imageWidth = c.width;
        record.planes = c.planes;
        record.depth = c.depth;
        EXPECT_EQ(host.Call(kFormatSelectorEstimateStart), 0);
        EXPECT_EQ(record.minDataBytes, c.estimate);
        EXPECT_EQ(record.maxDataBytes, c.estimate);
        EXPECT_EQ(record.data, nullptr);
    }
}

TEST(CodecEntry, TheResultWordIsAlwaysWritten)
{
    FormatHost host(ElectricImage::Entry);
    short result = 99;
    void* data = nullptr;
    ElectricImage::Entry(kFormatSelectorFilterFile, &host.Record(), &data, &result);
    EXPECT_EQ(result, 0);
    ElectricImage::Entry(19, &host.Record(), &data, &result);
    EXPECT_EQ(result, ElectricImage::kResultUnsupported);
    plat::mem::DisposeHandle(static_cast<Handle>(data));
}

// The codec over the first frame of a three-frame file (an RGB image of three
// rows of four pixels) whose descriptor the host hands over, opened for
// reading only: a write begun on it never reaches the fixture.
class CodecSequence {
public:
    CodecSequence()
    {
        mHost.SetTakeFirstFrame(true);
        mHost.Record().posixFileDescriptor = mDescriptor;
        // What a write would store, until a ReadStart describes the frame.
        mHost.Record().imageMode = kImageModeRGBColor;
        mHost.Record().imageWidth = 2;
        mHost.Record().imageHeight = 2;
        mHost.Record().planes = 3;
        mHost.Record().depth = 8;
    }
    ~CodecSequence() { ::close(mDescriptor); }

    FormatHost& Host() { return mHost; }

    short Call(short selector)
    {
        if (selector == kFormatSelectorReadStart || selector == kFormatSelectorWriteStart)
            ::lseek(mDescriptor, 0, SEEK_SET);
        if (selector == kFormatSelectorReadContinue)
            mHost.Image().Resize(kImageModeRGBColor, 4, 3, 3);
        if (selector == kFormatSelectorWriteContinue)
            mHost.Image().Resize(kImageModeRGBColor, 2, 2, 3);
        return mHost.Call(selector);
    }

private:
    FormatHost mHost { ElectricImage::Entry };
    int mDescriptor = ::open(Inputs("frames3.ei").c_str(), O_RDONLY | O_CLOEXEC);
};

// A Continue or Finish that does not follow its own Start is refused, and
// works on nothing another selector left in the private record: a
// ReadContinue after a WriteStart used to size its buffers from the record
// the write had changed and decode the read's rows past their end.
TEST(CodecEntry, SelectorsOutOfSequenceAreRefused)
{
    // Not a selector: the host makes its image one that no write can store.
    constexpr short kCMYK = -100;
    struct Case {
        char const* name;
        std::vector<short> before;
        short selector;
        short result;
    } const cases[] = {
        { "ReadContinue after a WriteStart", { 1, 2, 14 }, 3, ElectricImage::kResultFileError },
        { "ReadContinue after a refused WriteStart", { 1, 2, kCMYK, 14 }, 3, ElectricImage::kResultFileError },
        { "a second ReadContinue", { 1, 2, 3 }, 3, ElectricImage::kResultFileError },
        { "ReadContinue after a WriteFinish", { 1, 2, 16 }, 3, ElectricImage::kResultFileError },
        { "WriteContinue after a ReadStart", { 13, 14, 2 }, 15, kMemFullErr },
        { "a second WriteContinue", { 13, 14, 15 }, 15, kMemFullErr },
        { "WriteFinish during a read", { 1, 2 }, 16, ElectricImage::kResultUnsupported },
        { "ReadFinish during a write", { 13, 14 }, 4, ElectricImage::kResultUnsupported },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CodecSequence sequence;
        for (short selector : c.before) {
            if (selector == kCMYK)
                sequence.Host().Record().imageMode = kImageModeCMYKColor;
            else
                sequence.Call(selector);
        }
        EXPECT_EQ(sequence.Call(c.selector), c.result);
        sequence.Call(kFormatSelectorReadFinish); // whatever is still open
        ExpectCleanHost(sequence.Host());
        EXPECT_EQ(StateOf(sequence.Host()).writeBuffer, nullptr);
    }
}

// What the host's record says of the image between ReadStart and
// ReadContinue does not size the read: the frame opened does, and the record
// is told that image again.
TEST(CodecEntry, AReadIsSizedByTheFrameItOpened)
{
    CodecSequence sequence;
    FormatRecord& record = sequence.Host().Record();
    ASSERT_EQ(sequence.Call(kFormatSelectorReadPrepare), 0);
    ASSERT_EQ(sequence.Call(kFormatSelectorReadStart), 0);
    record.rowBytes = 4;
    record.imageWidth = 40;
    record.imageHeight = 1;
    record.planes = 1;
    ASSERT_EQ(sequence.Call(kFormatSelectorReadContinue), 0);
    EXPECT_EQ(record.rowBytes, 12);
    EXPECT_EQ(record.imageWidth, 4);
    EXPECT_EQ(record.imageHeight, 3);
    EXPECT_EQ(record.planes, 3);
    EXPECT_EQ(sequence.Call(kFormatSelectorReadFinish), 0);
    ExpectImage(sequence.Host().Image(), LoadExpected(Inputs("frames3.f1.expected")));
    ExpectCleanHost(sequence.Host());
}

} // namespace
