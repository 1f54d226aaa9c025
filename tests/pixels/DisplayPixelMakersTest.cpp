/*
 * Checks the functions that interleave separate 8-bit planes into four-byte display pixels, and
 * the one that reverses the bytes of such pixels. The expected bytes mostly come from OpenCV: a
 * list of channel numbers says which plane or constant feeds each display byte, Merged builds the
 * result from it, and the test compares the two byte for byte. Further tests use values written
 * out by hand, and rectangles or depths that must leave the destination alone.
 */
#include "pixels/DisplayPixelMakers.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include "core/VirtualHeapFixture.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixmapSamples.h"
#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

using dravon_test::GuardedPixels;
using test::Samples;

class DisplayPixelMakersTest : public testing_support::VirtualHeapTest { };

// The display pixels OpenCV merges from four channels given as planes of
// a source (an index) or a constant (-1 - value), in the order A, R, G, B.
Samples Merged(std::vector<Samples> const& planes, int width, int height, std::vector<int> const& channels)
{
    // Negative numbers carry constants so that one int can name either kind of channel: -1 stands
    // for the value 0 and -256 for 255, since -1 - (-256) = 255. Plane numbers start at 0, so the
    // two ranges cannot meet.
    std::vector<cv::Mat> mats;
    for (int channel : channels) {
        // The Mat header wraps the plane's own const memory, hence the cast; clone then takes a
        // copy, so nothing writes through that pointer. The plane must hold width * height bytes
        // with no gaps between rows, as RandomPlanes makes them.
        if (channel >= 0)
            mats.push_back(cv::Mat(height, width, CV_8UC1, const_cast<unsigned char*>(planes[channel].data())).clone());
        else
            mats.push_back(cv::Mat(height, width, CV_8UC1, cv::Scalar(-1 - channel)));
    }
    cv::Mat merged;
    cv::merge(mats, merged);
    return Samples(merged.data, merged.data + merged.total() * merged.elemSize());
}

constexpr int kOpaque = -1 - 255;
constexpr int kZero = -1;

// The channels each maker takes for a source of n planes (1 to 5).
std::vector<int> ARGBChannels(int planes)
{
    // Five planes are treated like four: the cap sends them to the default case, so plane 4 is
    // ignored and plane 3 gives the alpha.
    switch (std::min(planes, 4)) {
    case 1:
        return {kOpaque, 0, 0, 0};
    case 2:
        return {1, 0, 0, 0};
    case 3:
        return {kOpaque, 0, 1, 2};
    default:
        return {3, 0, 1, 2};
    }
}

std::vector<int> RGBChannels(int planes)
{
    // Byte 0 is the constant 0 here even when the source has alpha. Two planes fall under the grey
    // case, so their alpha in plane 1 is dropped; three or more use the first three.
    return planes < 3 ? std::vector<int>{kZero, 0, 0, 0} : std::vector<int>{kZero, 0, 1, 2};
}

std::vector<Samples> RandomPlanes(int count, int width, int height, std::mt19937& random)
{
    // Rows are packed: sample x of row y is at y * width + x, which the row copies further down
    // rely on.
    std::vector<Samples> planes(static_cast<std::size_t>(count), Samples(static_cast<std::size_t>(width) * height));
    for (auto& plane : planes)
        for (unsigned char& s : plane)
            s = static_cast<unsigned char>(random());
    return planes;
}

using PixmapMaker = void (*)(CPixmap&, CPixmap const&);

// Pairs a maker with the function that predicts its channels from the plane count. The maker
// itself is passed no count and has to find it from the source.
struct Family {
    char const* name;
    PixmapMaker make;
    std::vector<int> (*channels)(int);
};

Family const kFamilies[] = {
    {"ARGB", MakeARGBDisplayPixels, ARGBChannels},
    {"RGB", MakeRGBDisplayPixels, RGBChannels},
};

TEST_F(DisplayPixelMakersTest, PixmapsMatchOpenCVsMerge)
{
    // Memory and tiled pixmaps on both sides; rows across the wide path's
    // steps of 16 pixels.
    std::mt19937 random(7);
    for (auto const& family : kFamilies) {
        for (int planes = 1; planes <= 5; ++planes) {
            for (int width : {1, 2, 3, 15, 16, 17, 70}) {
                for (bool tiled : {false, true}) {
                    SCOPED_TRACE(std::string(family.name) + ", " + std::to_string(planes) + " planes, width " +
                                 std::to_string(width) + (tiled ? ", tiled" : ", memory"));
                    int const height = 3 + width % 5;
                    std::vector<Samples> const samples = RandomPlanes(planes, width, height, random);
                    std::unique_ptr<CPixmap> source;
                    std::unique_ptr<CPixmap> destination;
                    if (tiled) {
                        source = std::make_unique<CVirtualPixmap>(3, width, height, planes, 0, true, true);
                        destination = std::make_unique<CVirtualPixmap>(5, width, height, 1, 0x80, false, true);
                    } else {
                        source = std::make_unique<CMemoryPixmap>(8, width, height, planes, 1, 0);
                        destination = std::make_unique<CMemoryPixmap>(32, width, height, 1, 4, 0);
                    }
                    for (int p = 0; p < planes; ++p)
                        test::SetPlaneSamples(*source, p, samples[p]);
                    family.make(*destination, *source);
                    EXPECT_EQ(test::PlaneSamples(*destination, 0),
                              Merged(samples, width, height, family.channels(planes)));
                }
            }
        }
    }
}

TEST(DisplayPixelMakers, ViewsMatchOpenCVsMergeAndStayInTheirRows)
{
    // Every row ends against an inaccessible page, on both sides.
    struct Maker {
        char const* name;
        void (*make)(CPixels&, CPixels const&);
        int planes;
        std::vector<int> channels;
    } const makers[] = {
        {"MakeARGBDisplayPix_ARGB", MakeARGBDisplayPix_ARGB, 4, {3, 0, 1, 2}},
        {"MakeARGBDisplayPix_RGB", MakeARGBDisplayPix_RGB, 3, {kOpaque, 0, 1, 2}},
        {"MakeARGBDisplayPix_AGray", MakeARGBDisplayPix_AGray, 2, {1, 0, 0, 0}},
        {"MakeARGBDisplayPix_Gray", MakeARGBDisplayPix_Gray, 1, {kOpaque, 0, 0, 0}},
        {"MakeRGBDisplayPix_RGB", MakeRGBDisplayPix_RGB, 3, {kZero, 0, 1, 2}},
        {"MakeRGBDisplayPix_Gray", MakeRGBDisplayPix_Gray, 1, {kZero, 0, 0, 0}},
    };
    std::mt19937 random(8);
    for (auto const& maker : makers) {
        for (int width : {1, 2, 3, 15, 16, 17, 33}) {
            SCOPED_TRACE(std::string(maker.name) + ", width " + std::to_string(width));
            int const height = 2;
            GuardedPixels source(maker.planes, width, height);
            GuardedPixels destination(1, 4 * width, height);
            std::vector<Samples> samples = RandomPlanes(maker.planes, width, height, random);
            // The guarded rows lie apart in memory while samples is packed, so the copy goes row
            // by row from offset y * width.
            for (int p = 0; p < maker.planes; ++p)
                for (int y = 0; y < height; ++y)
                    std::memcpy(source.Row(p, y), &samples[p][static_cast<std::size_t>(y) * width], width);
            CPixels src, dst;
            source.Describe(src, 1);
            destination.Describe(dst, 4);
            maker.make(dst, src);
            Samples written;
            for (int y = 0; y < height; ++y)
                written.insert(written.end(), destination.Row(0, y), destination.Row(0, y) + 4 * width);
            EXPECT_EQ(written, Merged(samples, width, height, maker.channels));

            // A source short of a plane the maker reads is not read at all.
            if (maker.planes > 1) {
                // Row 0 still holds the correct pixels from the call above, so it is overwritten
                // with 0xEE first; otherwise a second write of the same bytes would go unnoticed.
                std::memset(destination.Row(0, 0), 0xEE, 4 * width);
                CPixels shortSource = src;
                // The copy keeps the size and layout of src but claims one plane fewer, with
                // pointers set for just those planes: MakeARGBDisplayPix_ARGB gets 3 of its 4.
                shortSource.SetPlanes(0, maker.planes - 1);
                for (int p = 0; p < maker.planes - 1; ++p)
                    shortSource.SetPtr(p, source.Row(p, 0));
                maker.make(dst, shortSource);
                EXPECT_TRUE(std::all_of(destination.Row(0, 0), destination.Row(0, 0) + 4 * width,
                                        [](unsigned char c) { return c == 0xEE; }));
            }
        }
    }
}

TEST(DisplayPixelMakers, LargePiecesGoPastTheCachesWithTheSameBytes)
{
    // Over 4 MiB of display pixels, rows starting 0, 12, 8 and 4 bytes past
    // a 16-byte boundary in turn.
    int const width = 1031;
    int const height = 1020;
    std::mt19937 random(10);
    std::vector<Samples> const samples = RandomPlanes(4, width, height, random);
    CMemoryPixmap source(8, width, height, 4, 1, 0);
    for (int p = 0; p < 4; ++p)
        std::memcpy(source.Base() + p * source.GetPlaneBytes(), samples[p].data(), samples[p].size());
    CMemoryPixmap destination(32, width, height, 1, 4, 0);
    // The start offsets depend on this remainder: 4124 % 16 = 12, then 24 % 16 = 8, 36 % 16 = 4
    // and back to 0. Another row size would lose that spread, so the test stops here.
    ASSERT_EQ(destination.GetRowBytes() % 16, 12);
    MakeARGBDisplayPixels(destination, source);
    // The comparison reads GetBlockSize() bytes from the merged samples too, so the destination's
    // block must be no larger than the 4 * width * height bytes there.
    EXPECT_EQ(std::memcmp(destination.Base(), Merged(samples, width, height, ARGBChannels(4)).data(),
                          destination.GetBlockSize()),
              0);
}

TEST(DisplayPixelMakers, GreySourcesAndAlpha)
{
    struct Case {
        char const* name;
        std::vector<unsigned char> source; // one pixel, plane by plane
        std::vector<unsigned char> argb, rgb;
    } const cases[] = {
        {"grey", {7}, {255, 7, 7, 7}, {0, 7, 7, 7}},
        {"grey and alpha", {7, 100}, {100, 7, 7, 7}, {0, 7, 7, 7}},
        {"RGB", {1, 2, 3}, {255, 1, 2, 3}, {0, 1, 2, 3}},
        {"RGB and alpha", {1, 2, 3, 4}, {4, 1, 2, 3}, {0, 1, 2, 3}},
        {"five planes", {1, 2, 3, 4, 5}, {4, 1, 2, 3}, {0, 1, 2, 3}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        int const planes = static_cast<int>(c.source.size());
        CMemoryPixmap source(8, 1, 1, planes, 1, 0);
        // With a single 1 x 1 pixel the planes are one byte apart, so the list can be copied
        // straight across: entry p becomes the sample of plane p.
        std::copy(c.source.begin(), c.source.end(), source.Base());
        CMemoryPixmap destination(32, 1, 1, 1, 4, 0);
        MakeARGBDisplayPixels(destination, source);
        EXPECT_EQ(std::vector<unsigned char>(destination.Base(), destination.Base() + 4), c.argb);
        // The same destination is reused, so its byte 0 still holds the alpha from the first call,
        // 255 for grey. The 0 expected now shows that the RGB maker writes that byte rather than
        // leaving it.
        MakeRGBDisplayPixels(destination, source);
        EXPECT_EQ(std::vector<unsigned char>(destination.Base(), destination.Base() + 4), c.rgb);
    }
}

TEST_F(DisplayPixelMakersTest, SwappingReversesEachPixelsBytes)
{
    for (int width : {1, 15, 16, 17, 40}) {
        SCOPED_TRACE("width " + std::to_string(width));
        CVirtualPixmap pixmap(5, width, 3, 2, 0x80, true, true);
        std::mt19937 random(static_cast<unsigned>(width));
        std::vector<Samples> const before = RandomPlanes(2, 4 * width, 3, random);
        for (int p = 0; p < 2; ++p)
            test::SetPlaneSamples(pixmap, p, before[p]);
        SwapRGBDisplayPixels(pixmap);
        for (int p = 0; p < 2; ++p) {
            Samples expected = before[p];
            // Each pixel is turned round by itself: bytes 0, 1, 2, 3 become 3, 2, 1, 0, and the
            // pixels keep their places.
            for (std::size_t i = 0; i < expected.size(); i += 4)
                std::reverse(expected.begin() + i, expected.begin() + i + 4);
            EXPECT_EQ(test::PlaneSamples(pixmap, p), expected);
        }
        // Reversing is its own inverse, so a second call must bring back the starting bytes.
        SwapRGBDisplayPixels(pixmap);
        for (int p = 0; p < 2; ++p)
            EXPECT_EQ(test::PlaneSamples(pixmap, p), before[p]);
    }
    CMemoryPixmap pixel(32, 1, 1, 1, 4, 0);
    unsigned char const bytes[] = {10, 20, 30, 40};
    std::memcpy(pixel.Base(), bytes, 4);
    SwapRGBDisplayPixels(pixel, CRectL(0, 0, 1, 1));
    EXPECT_EQ(std::vector<unsigned char>(pixel.Base(), pixel.Base() + 4), (std::vector<unsigned char>{40, 30, 20, 10}));
}

TEST_F(DisplayPixelMakersTest, RectanglesAndDepthsThatDoNotFitWriteNothing)
{
    CMemoryPixmap source(8, 10, 10, 3, 1, 0);
    std::fill_n(source.Base(), source.GetBlockSize(), 9);
    CMemoryPixmap destination(32, 20, 20, 1, 4, 0);

    // Clipped to the destination, both are 5 x 5: only that area changes.
    MakeARGBDisplayPixels(destination, source, CRectL(15, 15, 25, 25), CRectL(0, 0, 10, 10));
    // The destination rectangle shrinks to 5 x 5 while the source rectangle stays 10 x 10. Sizes
    // that differ after clipping write nothing, so the block keeps the zeros it began with.
    EXPECT_TRUE(std::all_of(destination.Base(), destination.Base() + destination.GetBlockSize(), [](unsigned char c) {
        return c == 0;
    })) << "5 x 5 against 10 x 10: the source takes no part";
    // Here the source rectangle runs past its pixmap as well: 5 to 15 clipped at 10 leaves 5 x 5,
    // the same as 15 to 25 clipped at 20, so the copy goes ahead.
    MakeARGBDisplayPixels(destination, source, CRectL(15, 15, 25, 25), CRectL(5, 5, 15, 15));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            unsigned char const* pixel = destination.Base() + y * destination.GetRowBytes() + 4 * x;
            bool const inside = x >= 15 && y >= 15;
            // A source of three planes has no alpha, so byte 0 becomes 255 inside the area; byte 1
            // comes from plane 0, filled with 9.
            ASSERT_EQ(pixel[0], inside ? 255 : 0) << x << ", " << y;
            ASSERT_EQ(pixel[1], inside ? 9 : 0) << x << ", " << y;
        }

    // A destination that is not 32 bits, a source that is not 8.
    CMemoryPixmap narrow(8, 10, 10, 1, 1, 0);
    MakeARGBDisplayPixels(narrow, source);
    MakeRGBDisplayPixels(narrow, source);
    SwapRGBDisplayPixels(narrow);
    EXPECT_TRUE(
        std::all_of(narrow.Base(), narrow.Base() + narrow.GetBlockSize(), [](unsigned char c) { return c == 0; }));
    CMemoryPixmap deep(16, 10, 10, 1, 1, 0);
    CMemoryPixmap target(32, 10, 10, 1, 4, 0);
    MakeARGBDisplayPixels(target, deep);
    EXPECT_TRUE(
        std::all_of(target.Base(), target.Base() + target.GetBlockSize(), [](unsigned char c) { return c == 0; }));
}

} // namespace
} // namespace Dravon
