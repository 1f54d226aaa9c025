#include "host/electric_image/Entry.h"

#include "CodecTestSupport.h"
#include "plat/memory/Memory.h"
#include "plat/testing/Memory.h"

#include <gtest/gtest.h>

#include <climits>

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

} // namespace
