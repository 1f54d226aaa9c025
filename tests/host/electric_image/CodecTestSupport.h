/*
 * Shared support for the codec tests: it builds images, answers the frame dialog, reaches the
 * codec's private record and checks what a run of calls left behind. A test drives a FormatHost
 * through selectors, then can compare the host's image with an expected one through ExpectImage
 * and end with ExpectCleanHost. ScopedFrameChoice keeps its answer and counters in static members,
 * so one at a time may live.
 */
#pragma once

#include "host/HostInterface.h"
#include "host/electric_image/CodecState.h"
#include "host/electric_image/Entry.h"
#include "host/electric_image/FrameChoice.h"
#include "support/TempDir.h"
#include "testhost/FormatHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace codec_test {

inline std::string Inputs(std::string const& name)
{
    return std::string(DRAVON_TEST_INPUTS) + "/" + name;
}

// The codec's private record behind the host's data word.
inline ElectricImage::CodecState& StateOf(testhost::FormatHost& host)
{
    // The data word is a handle, a pointer to the block's pointer, so it is dereferenced once
    // before the cast. The record must exist already, since a null data word would be dereferenced
    // here.
    return *reinterpret_cast<ElectricImage::CodecState*>(*static_cast<Handle>(host.Data()));
}

// Stands in for the frame dialog while it lives: answers `frame`, or cancels
// when `cancel` is set, and counts the times it was asked.
class ScopedFrameChoice {
public:
    explicit ScopedFrameChoice(unsigned int frame, bool cancel = false)
    {
        // The hook takes no context argument, so the answer has to sit in statics; resetting them
        // here keeps an earlier instance's counts out of this one.
        sFrame = frame;
        sCancel = cancel;
        sAsked = 0;
        sFrameCount = 0;
        ElectricImage::SetSelectImageHook(Select);
    }
    ~ScopedFrameChoice() { ElectricImage::SetSelectImageHook(nullptr); }

    int Asked() const { return sAsked; }
    unsigned int FrameCount() const { return sFrameCount; }

private:
    static short Select(FormatRecord*, unsigned int frameCount, unsigned int* frame)
    {
        ++sAsked;
        sFrameCount = frameCount;
        if (sCancel)
            return kUserCanceledErr;
        *frame = sFrame;
        return 0;
    }

    static inline unsigned int sFrame = 1;
    static inline bool sCancel = false;
    static inline int sAsked = 0;
    static inline unsigned int sFrameCount = 0;
};

// An image of the host's with every sample from `sample(plane, y, x)`.
template<typename Sample>
testhost::HostImage MakeImage(short mode, std::int32_t width, std::int32_t height, std::int32_t planes,
                              Sample sample)
{
    testhost::HostImage image;
    image.Resize(mode, width, height, planes);
    for (std::int32_t p = 0; p < planes; ++p)
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                image.At(p, y, x) = std::uint8_t(sample(p, y, x));
    return image;
}

// Content with runs and plain stretches, so both packet kinds appear.
inline std::uint8_t Banded(std::int32_t plane, std::int32_t y, std::int32_t x)
{
    // On row 0, x / 7 is 0 for columns 0 to 6 and 3 for columns 21 to 27, giving runs of seven
    // equal samples with varied ones between. On row 1 the first run is at columns 14 to 20.
    if ((x / 7 + y) % 3 == 0)
        return std::uint8_t(40 * plane + y);
    return std::uint8_t((x * 31 + y * 17 + plane * 101) ^ (x >> 2));
}

// A host that is done with its work leaves nothing behind.
inline void ExpectCleanHost(testhost::FormatHost& host)
{
    EXPECT_TRUE(host.Faults().empty()) << testing::PrintToString(host.Faults());
    EXPECT_EQ(host.LiveBuffers(), 0u);
    EXPECT_EQ(host.Record().data, nullptr);
    if (host.Data() != nullptr)
        EXPECT_EQ(StateOf(host).file, nullptr);
}

// The image the generator meant, from its .expected file.
inline testhost::HostImage LoadExpected(std::string const& path)
{
    std::string bytes = dravon_test::ReadFile(path);
    EXPECT_EQ(bytes.substr(0, 8), "EIEXPECT") << path;
    std::int32_t fields[4];
    std::memcpy(fields, bytes.data() + 8, sizeof fields);
    testhost::HostImage image;
    image.Resize(short(fields[0]), fields[1], fields[2], fields[3]);
    // The magic takes 8 bytes and the four 32-bit fields 16, so the palette or the samples start
    // at 24.
    std::size_t at = 24;
    if (image.mode == kImageModeIndexedColor) {
        for (auto* table : { &image.red, &image.green, &image.blue }) {
            std::memcpy(table->data(), bytes.data() + at, 256);
            at += 256;
        }
    }
    EXPECT_EQ(bytes.size(), at + image.samples.size()) << path;
    // A failed size check above does not end the function, so the smaller size keeps a file with
    // extra bytes from writing past the samples.
    std::memcpy(image.samples.data(), bytes.data() + at, std::min(image.samples.size(), bytes.size() - at));
    return image;
}

inline void ExpectImage(testhost::HostImage const& got, testhost::HostImage const& expected)
{
    // The sizes must match first because the loops index both images by got's. A failed ASSERT
    // returns from this helper but not from the calling test.
    ASSERT_EQ(got.mode, expected.mode);
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    ASSERT_EQ(got.planes, expected.planes);
    for (std::int32_t p = 0; p < got.planes; ++p)
        for (std::int32_t y = 0; y < got.height; ++y)
            for (std::int32_t x = 0; x < got.width; ++x)
                ASSERT_EQ(int(got.At(p, y, x)), int(expected.At(p, y, x)))
                    << "plane " << p << ", row " << y << ", column " << x;
    if (got.mode == kImageModeIndexedColor) {
        EXPECT_EQ(got.red, expected.red);
        EXPECT_EQ(got.green, expected.green);
        EXPECT_EQ(got.blue, expected.blue);
    }
}

} // namespace codec_test
