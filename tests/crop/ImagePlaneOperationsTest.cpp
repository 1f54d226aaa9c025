/*
 * Runs the tile-by-tile passes over image planes and compares their results with OpenCV, with
 * plain formulas or with a model that walks the same tiles. RandomCase varies image, rectangle,
 * tile and buffer sizes; a pass that writes may change only pixels inside the rectangle, and
 * progress is reported by area. Rig and Passes then give the seven passes one form, so that
 * failing calls, cancelling and unfit buffers are tested alike for each. The generators have fixed
 * seeds, so a new draw placed between existing ones changes the cases that follow.
 */
#include <gtest/gtest.h>

#include "crop/CropPrint.h"
#include "crop/CropResult.h"
#include "crop/ImagePlaneOperations.h"
#include "crop/RawImageStruct.h"
#include "support/CancellingProgress.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

namespace CropPhotos {
namespace {

using dravon_test::CancellingProgress;
using dravon_test::MakeRawBuffer;
using dravon_test::MemoryImage;
using dravon_test::RawBuffer;

// One random pass: an image, a rectangle over it (which may reach past its
// edges), the tile size and the buffers' size (at least a tile).
struct PassCase {
    std::int32_t imageWidth, imageHeight;
    std::int32_t left, top, width, height;
    std::int32_t tileWidth, tileHeight;
    std::int32_t bufferWidth, bufferHeight;

    // Prints the fields in their order of declaration as a braced initialiser, so a failing case
    // from the trace can be put back into a test as it stands.
    std::string Text() const
    {
        std::ostringstream text;
        text << "PassCase {" << imageWidth << ", " << imageHeight << ", " << left << ", " << top << ", " << width
             << ", " << height << ", " << tileWidth << ", " << tileHeight << ", " << bufferWidth << ", "
             << bufferHeight << "}";
        return text.str();
    }
    bool Inside(std::int32_t x, std::int32_t y) const
    {
        // Half-open on both axes. The rectangle is not clipped to the image here, so true does not
        // mean that the pixel exists; the callers ask only about pixels of the image.
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    // Counts the whole rectangle, including any part outside the image, because progress is
    // reported for that part too.
    double Area() const { return double(width) * double(height); }
};

// Draws a case step by step, each range depending on values already drawn. ring is the border, in
// pixels, that a pass needs around a tile; the buffer must hold it on both sides.
PassCase RandomCase(std::mt19937& random, int ring)
{
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    PassCase c {};
    // One draw in four gives a side of at most 12 pixels, so images smaller than a tile come up
    // regularly.
    c.imageWidth = pick(0, 3) == 0 ? pick(1, 12) : pick(1, 300);
    c.imageHeight = pick(0, 3) == 0 ? pick(1, 12) : pick(1, 300);
    c.left = pick(-3, c.imageWidth - 1);
    c.top = pick(-3, c.imageHeight - 1);
    // The rectangle can end up to 3 past the image. For an image 10 wide and left at 8, width runs
    // from 1 to 5, so the right edge reaches 13 at most.
    c.width = pick(1, c.imageWidth - c.left + 3);
    c.height = pick(1, c.imageHeight - c.top + 3);
    c.tileWidth = pick(1, 90);
    c.tileHeight = pick(1, 90);
    // Few enough tiles for the sanitizers.
    while ((c.width / c.tileWidth + 1) * (c.height / c.tileHeight + 1) > 3000) {
        // A rectangle of 300 x 300 with 1 x 1 tiles counts 301 * 301 = 90601; doubling goes
        // through 22801 and 5776 to 38 * 38 = 1444, so the tiles end at 8 x 8.
        c.tileWidth *= 2;
        c.tileHeight *= 2;
    }
    // A tile is cut to the rectangle, so the buffer needs only the smaller of the two sizes plus
    // the ring. About half the draws fit exactly, where one column too many is already outside;
    // the others are wider, so the row step differs from the tile's width.
    c.bufferWidth = std::min(c.tileWidth, c.width) + 2 * ring + (pick(0, 1) ? 0 : pick(1, 9));
    c.bufferHeight = std::min(c.tileHeight, c.height) + 2 * ring + (pick(0, 1) ? 0 : pick(1, 4));
    return c;
}

void Randomize(MemoryImage& image, std::mt19937& random, int plane = 0)
{
    for (std::uint8_t& v : image.Plane(plane))
        v = std::uint8_t(random());
}

cv::Mat View(MemoryImage& image, int plane)
{
    // Wraps the plane's own memory without copying it, so the view must not outlive the image and
    // sees later changes to it.
    return cv::Mat(image.Height(), image.Width(), CV_8UC1, image.Plane(plane).data());
}

// Pixel by pixel: inside the rectangle the image must hold `inside`, outside
// it `outside`, both given for the whole image.
void ExpectPlane(MemoryImage const& image, int plane, PassCase const& c, std::vector<std::uint8_t> const& inside,
                 std::vector<std::uint8_t> const& outside)
{
    // ASSERT_EQ leaves just this function, so a test that calls it in a loop has to ask
    // HasFatalFailure to stop there.
    for (std::int32_t y = 0; y < c.imageHeight; ++y) {
        for (std::int32_t x = 0; x < c.imageWidth; ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(c.imageWidth) + std::size_t(x);
            std::uint8_t const expected = c.Inside(x, y) ? inside[i] : outside[i];
            ASSERT_EQ(int(image.At(plane, x, y)), int(expected)) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(ImagePlaneOperations, ThresholdIsOpenCVsToZeroInsideTheRectangle)
{
    std::mt19937 random(1);
    for (int run = 0; run < 50; ++run) {
        PassCase const c = RandomCase(random, 0);
        SCOPED_TRACE(c.Text());
        MemoryImage source(c.imageWidth, c.imageHeight), destination(c.imageWidth, c.imageHeight);
        Randomize(source, random);
        Randomize(destination, random);
        // The two limits are forced: level 0 keeps each pixel as it is, and level 255 clears them
        // all, because only values above the level survive.
        unsigned char const level = run == 0 ? 0 : run == 1 ? 255 : std::uint8_t(random());
        // The destination starts with random values, and this copy tells whether pixels outside
        // the rectangle were left alone.
        std::vector<std::uint8_t> const before = destination.Plane(0);
        RawBuffer const sourceBuffer = MakeRawBuffer(c.bufferWidth, c.bufferHeight);
        RawBuffer const destinationBuffer = MakeRawBuffer(c.bufferWidth + run % 3, c.bufferHeight);
        CancellingProgress progress;
        ASSERT_EQ(ImagePlaneThreshold(&source, sourceBuffer.get(), c.left, c.top, c.width, c.height, level,
                                      c.tileWidth, c.tileHeight, &destination, destinationBuffer.get(), &progress),
                  kCropSuccess);
        cv::Mat expected;
        cv::threshold(View(source, 0), expected, level, 255, cv::THRESH_TOZERO);
        // The matrix was just allocated by threshold and so is continuous, which makes datastart
        // to dataend exactly its pixels.
        ExpectPlane(destination, 0, c, std::vector<std::uint8_t>(expected.datastart, expected.dataend), before);
        if (level == 255)
            EXPECT_EQ(cv::countNonZero(expected), 0);
        EXPECT_EQ(progress.Total(), c.Area());
        EXPECT_EQ(source.Faults() + destination.Faults(), 0);
        if (HasFatalFailure())
            return;
    }
}

TEST(ImagePlaneOperations, CopyAndSetPixelsReachEveryPixelOfTheRectangleOnly)
{
    std::mt19937 random(2);
    for (int run = 0; run < 50; ++run) {
        PassCase const c = RandomCase(random, 0);
        SCOPED_TRACE(c.Text());
        // Plane 1 of two goes to plane 2 of three; the differing indexes reveal a pass that mixes
        // up the source's plane and the destination's.
        MemoryImage source(c.imageWidth, c.imageHeight, 2), destination(c.imageWidth, c.imageHeight, 3);
        Randomize(source, random, 1);
        Randomize(destination, random, 2);
        std::vector<std::uint8_t> const before = destination.Plane(2);
        RawBuffer const one = MakeRawBuffer(c.bufferWidth, c.bufferHeight);
        RawBuffer const other = MakeRawBuffer(c.bufferWidth, c.bufferHeight + 1);
        // Every third copy goes through one buffer for both sides.
        RawImageStruct* const destinationBuffer = run % 3 == 0 ? one.get() : other.get();
        CancellingProgress progress;
        ASSERT_EQ(ImagePlaneCopy(&source, 1, one.get(), c.left, c.top, c.width, c.height, c.tileWidth,
                                 c.tileHeight, &destination, 2, destinationBuffer, &progress),
                  kCropSuccess);
        ExpectPlane(destination, 2, c, source.Plane(1), before);
        EXPECT_EQ(progress.Total(), c.Area());

        unsigned char const value = std::uint8_t(random());
        std::vector<std::uint8_t> const beforeSet = destination.Plane(1);
        ASSERT_EQ(ImagePlaneSetPixels(&destination, 1, other.get(), c.left, c.top, c.width, c.height, value,
                                      c.tileWidth, c.tileHeight, nullptr),
                  kCropSuccess);
        ExpectPlane(destination, 1, c, std::vector<std::uint8_t>(beforeSet.size(), value), beforeSet);
        EXPECT_EQ(source.Faults() + destination.Faults(), 0);
        if (HasFatalFailure())
            return;
    }
}

TEST(ImagePlaneOperations, BoundingBoxIsOpenCVsBoundingRectOfTheNonZeroPixels)
{
    std::mt19937 random(3);
    for (int run = 0; run < 60; ++run) {
        PassCase const c = RandomCase(random, 0);
        SCOPED_TRACE(c.Text());
        MemoryImage image(c.imageWidth, c.imageHeight);
        // From no pixel at all to dense, and sometimes a single one.
        int const density = run % 4 == 0 ? 0 : int(random() % 2000);
        for (std::uint8_t& v : image.Plane(0))
            v = int(random() % 100000) < density ? std::uint8_t(1 + random() % 255) : 0;
        if (run % 5 == 1)
            image.At(0, int(random() % unsigned(c.imageWidth)), int(random() % unsigned(c.imageHeight))) = 9;
        RawBuffer const buffer = MakeRawBuffer(c.bufferWidth, c.bufferHeight);
        IRect32 box {-1, -1, -1, -1};
        ASSERT_EQ(ImagePlaneBoundingBox(&image, buffer.get(), c.left, c.top, c.width, c.height, c.tileWidth,
                                        c.tileHeight, box, nullptr),
                  kCropSuccess);
        // OpenCV over the part of the rectangle inside the image.
        cv::Rect const part = cv::Rect(c.left, c.top, c.width, c.height) & cv::Rect(0, 0, c.imageWidth, c.imageHeight);
        // boundingRect works in the coordinates of the part, so its offset is added back below.
        // The part is empty when the rectangle misses the image, and is then not handed to OpenCV.
        cv::Rect const found = part.area() == 0 ? cv::Rect() : cv::boundingRect(View(image, 0)(part));
        IRect32 const expected = found.area() == 0
            ? IRect32 {0, 0, 0, 0}
            : IRect32 {part.y + found.y, part.x + found.x, part.y + found.y + found.height,
                       part.x + found.x + found.width};
        EXPECT_EQ(box, expected);
        if (HasFailure())
            return;
    }
    // One pixel: its own one-pixel box.
    MemoryImage image(50, 40);
    image.At(0, 31, 7) = 1;
    RawBuffer const buffer = MakeRawBuffer(16, 16);
    IRect32 box;
    ASSERT_EQ(ImagePlaneBoundingBox(&image, buffer.get(), 0, 0, 50, 40, 16, 16, box, nullptr), kCropSuccess);
    EXPECT_EQ(box, (IRect32 {7, 31, 8, 32}));
}

TEST(ImagePlaneOperations, TransparencyIsAnyPixelBelowOpaque)
{
    std::mt19937 random(4);
    for (int run = 0; run < 40; ++run) {
        PassCase const c = RandomCase(random, 0);
        SCOPED_TRACE(c.Text());
        MemoryImage image(c.imageWidth, c.imageHeight);
        std::fill(image.Plane(0).begin(), image.Plane(0).end(), 255);
        std::int32_t const x = int(random() % unsigned(c.imageWidth)), y = int(random() % unsigned(c.imageHeight));
        // 254 is the smallest step below opaque. The pixel may fall outside the rectangle, and
        // then must not count.
        if (run % 2 == 1)
            image.At(0, x, y) = 254;
        // Outside the image reads give 0: a rectangle reaching past the
        // image is transparent there.
        bool const expected = (run % 2 == 1 && c.Inside(x, y)) || c.left < 0 || c.top < 0
            || c.left + c.width > c.imageWidth || c.top + c.height > c.imageHeight;
        RawBuffer const buffer = MakeRawBuffer(c.bufferWidth, c.bufferHeight);
        for (bool const withProgress : {false, true}) {
            CancellingProgress progress;
            // Preset to the wrong answer, so a call that leaves the result alone fails.
            bool result = !expected;
            ASSERT_EQ(IsThereTransparency(&image, c.left, c.top, c.width, c.height, buffer.get(), c.tileWidth,
                                          c.tileHeight, result, withProgress ? &progress : nullptr),
                      kCropSuccess);
            EXPECT_EQ(result, expected) << (withProgress ? "with" : "without") << " progress";
            // Every tile up to the one that found it is reported.
            if (withProgress && !expected)
                EXPECT_EQ(progress.Total(), c.Area());
            // One poll and one report a tile, also for the tile that ends the search early.
            if (withProgress)
                EXPECT_EQ(progress.Reports().size(), std::size_t(progress.Tests()));
        }
    }
}

// The integer nearest c * a / 255, by exact arithmetic: 2 * c * a / 510
// rounded (no pair lies halfway).
int NearestProduct(int c, int a) { return (2 * c * a + 255) / 510; }

TEST(ImagePlaneOperations, PremultiplyRoundsEveryPairExactly)
{
    // Colour c in column c and alpha a in row a: all 65,536 pairs.
    MemoryImage colour(256, 256), alpha(256, 256), destination(256, 256, 2);
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            colour.At(0, c, a) = std::uint8_t(c);
            alpha.At(0, c, a) = std::uint8_t(a);
        }
    }
    RawBuffer const colourBuffer = MakeRawBuffer(64, 64), alphaBuffer = MakeRawBuffer(64, 64);
    RawImageStruct* planes[] = {colourBuffer.get()};
    CancellingProgress progress;
    ASSERT_EQ(PremultiplyAlpha(&colour, 1, 0, 0, 256, 256, planes, &alpha, alphaBuffer.get(), &destination, 64, 64,
                               &progress),
              kCropSuccess);
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            ASSERT_EQ(int(destination.At(0, c, a)), NearestProduct(c, a)) << "colour " << c << ", alpha " << a;
            // The plane after the last colour plane receives alpha itself.
            ASSERT_EQ(int(destination.At(1, c, a)), a);
        }
    }
    // 255 * 128 / 255 is exactly 128, and 128 / 255 = 0.502 rounds up to 1; cutting off the
    // fraction would give 0.
    EXPECT_EQ(destination.At(0, 255, 128), 128);
    EXPECT_EQ(destination.At(0, 1, 128), 1);
    EXPECT_EQ(progress.Total(), 65536.0);
}

TEST(ImagePlaneOperations, PremultiplyStepsEachBufferByItsOwnWidth)
{
    std::mt19937 random(5);
    for (int run = 0; run < 30; ++run) {
        PassCase const c = RandomCase(random, 0);
        SCOPED_TRACE(c.Text());
        MemoryImage colour(c.imageWidth, c.imageHeight, 3), alpha(c.imageWidth, c.imageHeight),
            destination(c.imageWidth, c.imageHeight, 4);
        for (int p = 0; p < 3; ++p)
            Randomize(colour, random, p);
        Randomize(alpha, random);
        for (int p = 0; p < 4; ++p)
            Randomize(destination, random, p);
        // A copy of all four planes, since the pixels outside the rectangle are checked in each.
        MemoryImage const before = destination;
        // Buffers of differing widths: the colour planes used to be stepped
        // with the first one's.
        RawBuffer buffers[3] = {MakeRawBuffer(c.bufferWidth, c.bufferHeight),
                                MakeRawBuffer(c.bufferWidth + 3, c.bufferHeight),
                                MakeRawBuffer(c.bufferWidth + 1, c.bufferHeight + 2)};
        RawImageStruct* planes[] = {buffers[0].get(), buffers[1].get(), buffers[2].get()};
        RawBuffer const alphaBuffer = MakeRawBuffer(c.bufferWidth + 5, c.bufferHeight);
        CancellingProgress progress;
        ASSERT_EQ(PremultiplyAlpha(&colour, 3, c.left, c.top, c.width, c.height, planes, &alpha, alphaBuffer.get(),
                                   &destination, c.tileWidth, c.tileHeight, &progress),
                  kCropSuccess);
        std::vector<std::uint8_t> premultiplied(colour.Plane(0).size());
        for (int p = 0; p < 3; ++p) {
            for (std::size_t i = 0; i < premultiplied.size(); ++i)
                premultiplied[i] = std::uint8_t(NearestProduct(colour.Plane(p)[i], alpha.Plane(0)[i]));
            ExpectPlane(destination, p, c, premultiplied, before.Plane(p));
        }
        ExpectPlane(destination, 3, c, alpha.Plane(0), before.Plane(3));
        // Progress counts the three colour planes; writing alpha adds nothing.
        EXPECT_EQ(progress.Total(), 3 * c.Area());
        if (HasFatalFailure())
            return;
    }
}

// The marking as the Part states it, in image coordinates: tiles in the same
// order over the same rectangle, each marked from the plane as earlier tiles
// left it, outside the image reading 0.
std::vector<std::uint8_t> MarkedModel(PassCase const& c, std::vector<std::uint8_t> magnitude,
                                      std::vector<std::uint8_t> const& direction)
{
    auto at = [&](std::vector<std::uint8_t> const& plane, std::int32_t x, std::int32_t y) -> int {
        if (x < 0 || y < 0 || x >= c.imageWidth || y >= c.imageHeight)
            return 0;
        return plane[std::size_t(y) * std::size_t(c.imageWidth) + std::size_t(x)];
    };
    // The tile order matters: a tile sees the 255s that earlier tiles wrote next to it, but the
    // unmarked values of tiles still to come.
    for (std::int32_t tileTop = c.top; tileTop < c.top + c.height; tileTop += c.tileHeight) {
        for (std::int32_t tileLeft = c.left; tileLeft < c.left + c.width; tileLeft += c.tileWidth) {
            std::int32_t const bottom = std::min(tileTop + c.tileHeight, c.top + c.height);
            std::int32_t const right = std::min(tileLeft + c.tileWidth, c.left + c.width);
            // The tile as read, ring included, is marked in place.
            std::vector<std::uint8_t> tile = magnitude;
            // Marks go into the tile being scanned, so they affect later pixels. Take two
            // neighbours of 40 with direction 0 and zeros around them: the left one becomes 255,
            // then the right one meets 255 > 40 and stays 40.
            for (std::int32_t y = tileTop; y < bottom; ++y) {
                for (std::int32_t x = tileLeft; x < right; ++x) {
                    if (x < 0 || y < 0 || x >= c.imageWidth || y >= c.imageHeight)
                        continue;
                    int const m = at(tile, x, y);
                    // Zero is skipped: in a flat area of zeros the comparison below would hold and
                    // mark each pixel.
                    if (m == 0)
                        continue;
                    int const d = at(direction, x, y);
                    // Left and right serve for 0 to 22 and for everything from 158 up, so 180 is
                    // treated like 0.
                    int dx = 1, dy = 0;
                    if (d >= 23 && d <= 67) {
                        dx = 1; // upper right, lower left
                        dy = -1;
                    } else if (d >= 68 && d <= 112) {
                        dx = 0;
                        dy = -1;
                    } else if (d >= 113 && d <= 157) {
                        dx = -1;
                        dy = -1;
                    }
                    // Equality passes, so on a ridge of equal values the first pixel visited is
                    // marked.
                    if (at(tile, x + dx, y + dy) <= m && at(tile, x - dx, y - dy) <= m)
                        tile[std::size_t(y) * std::size_t(c.imageWidth) + std::size_t(x)] = 255;
                }
            }
            // Only the inner rectangle goes back.
            for (std::int32_t y = std::max(tileTop, 0); y < std::min(bottom, c.imageHeight); ++y)
                for (std::int32_t x = std::max(tileLeft, 0); x < std::min(right, c.imageWidth); ++x)
                    magnitude[std::size_t(y) * std::size_t(c.imageWidth) + std::size_t(x)]
                        = tile[std::size_t(y) * std::size_t(c.imageWidth) + std::size_t(x)];
        }
    }
    return magnitude;
}

TEST(ImagePlaneOperations, GradientMaximaFollowAModelWalkingTheSameTiles)
{
    std::mt19937 random(6);
    for (int run = 0; run < 40; ++run) {
        // A ring of 1, since a pixel is compared with its direct neighbours and those may lie in
        // the next tile.
        PassCase const c = RandomCase(random, 1);
        SCOPED_TRACE(c.Text());
        MemoryImage magnitude(c.imageWidth, c.imageHeight), direction(c.imageWidth, c.imageHeight);
        // Few levels, so that ties and zeros are common.
        for (std::uint8_t& v : magnitude.Plane(0))
            v = std::uint8_t(random() % 6 * 40);
        for (std::uint8_t& v : direction.Plane(0))
            v = std::uint8_t(random() % 200);
        // Worked out first, because the pass marks the magnitude plane in place.
        std::vector<std::uint8_t> const expected = MarkedModel(c, magnitude.Plane(0), direction.Plane(0));
        RawBuffer const magnitudeBuffer = MakeRawBuffer(c.bufferWidth, c.bufferHeight);
        RawBuffer const directionBuffer = MakeRawBuffer(c.bufferWidth + 2, c.bufferHeight);
        CancellingProgress progress;
        ASSERT_EQ(MarkGradientMagnitudeMaxima(&magnitude, magnitudeBuffer.get(), c.left, c.top, c.width, c.height,
                                              &direction, directionBuffer.get(), c.tileWidth, c.tileHeight,
                                              &progress),
                  kCropSuccess);
        // The whole plane is compared, so pixels outside the rectangle are covered too.
        EXPECT_EQ(magnitude.Plane(0), expected);
        EXPECT_EQ(progress.Total(), c.Area());
        EXPECT_EQ(magnitude.Faults() + direction.Faults(), 0);
        if (HasFailure())
            return;
    }
}

TEST(ImagePlaneOperations, AMaximumIsComparedAcrossItsDirection)
{
    // A 3 x 3 plane of 50 around a centre of 60, with a larger left and
    // right neighbour: across 90 degrees (up and down) the centre is a
    // maximum, across 0 degrees (left and right) it is not.
    struct Case {
        // 22 and 23 sit on either side of the first change of axis: 22 still compares left and
        // right, where 70 beats 60, while 23 compares along a diagonal of 50s.
        int direction;
        bool marked;
    } const cases[] = {{90, true}, {0, false}, {180, false}, {45, true}, {135, true}, {22, false}, {23, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.direction);
        MemoryImage magnitude(3, 3), direction(3, 3);
        std::fill(magnitude.Plane(0).begin(), magnitude.Plane(0).end(), 50);
        magnitude.At(0, 1, 1) = 60;
        magnitude.At(0, 0, 1) = 70;
        magnitude.At(0, 2, 1) = 70;
        direction.At(0, 1, 1) = std::uint8_t(c.direction);
        // 3 x 3 is one pixel and its ring, the least that a 1 x 1 tile needs.
        RawBuffer const a = MakeRawBuffer(3, 3), b = MakeRawBuffer(3, 3);
        ASSERT_EQ(MarkGradientMagnitudeMaxima(&magnitude, a.get(), 1, 1, 1, 1, &direction, b.get(), 1, 1, nullptr),
                  kCropSuccess);
        EXPECT_EQ(int(magnitude.At(0, 1, 1)), c.marked ? 255 : 60);
        // The neighbour lies outside the rectangle: it takes part in the comparison but must keep
        // its value.
        EXPECT_EQ(magnitude.At(0, 0, 1), 70);
    }
}

// Each pass over one image of four planes, 20 x 12, in tiles of 8 x 5.
struct Rig {
    // The tiles make 3 columns of 8, 8 and 4 and 3 rows of 5, 5 and 2, nine in all. As source and
    // destination are this same image, its counters see each read and write of a pass.
    MemoryImage image {20, 12, 4};
    RawImageStruct* buffers[4] = {};
    std::int32_t tileWidth = 8;
    std::int32_t tileHeight = 5;
    GenProgress* progress = nullptr;
};

struct Pass {
    char const* name;
    // How many of the rig's slots the pass uses, counted from slot 0; the buffer test spoils just
    // these.
    int buffers;
    // Pixels needed around a tile on each side, in each of the pass's buffers.
    int ring;
    std::function<std::int32_t(Rig&)> run;
};

std::vector<Pass> const& Passes()
{
    // Built on the first call and kept, so the references held by the tests stay valid.
    static std::vector<Pass> const passes {
        {"transparency", 1, 0,
         [](Rig& r) {
             bool found = false;
             return IsThereTransparency(&r.image, 0, 0, 20, 12, r.buffers[0], r.tileWidth, r.tileHeight, found,
                                        r.progress);
         }},
        {"premultiply", 4, 0,
         [](Rig& r) {
             // One image plays colour, alpha and destination. The colour buffers are slots 0 to 2
             // and alpha is slot 3.
             return PremultiplyAlpha(&r.image, 3, 0, 0, 20, 12, r.buffers, &r.image, r.buffers[3], &r.image,
                                     r.tileWidth, r.tileHeight, r.progress);
         }},
        {"threshold", 2, 0,
         [](Rig& r) {
             return ImagePlaneThreshold(&r.image, r.buffers[0], 0, 0, 20, 12, 100, r.tileWidth, r.tileHeight, &r.image,
                                        r.buffers[1], r.progress);
         }},
        {"gradient maxima", 2, 1,
         [](Rig& r) {
             return MarkGradientMagnitudeMaxima(&r.image, r.buffers[0], 0, 0, 20, 12, &r.image, r.buffers[1],
                                                r.tileWidth, r.tileHeight, r.progress);
         }},
        {"copy", 2, 0,
         [](Rig& r) {
             return ImagePlaneCopy(&r.image, 1, r.buffers[0], 0, 0, 20, 12, r.tileWidth, r.tileHeight, &r.image, 2,
                                   r.buffers[1], r.progress);
         }},
        {"set pixels", 1, 0,
         [](Rig& r) {
             return ImagePlaneSetPixels(&r.image, 3, r.buffers[0], 0, 0, 20, 12, 7, r.tileWidth, r.tileHeight,
                                        r.progress);
         }},
        {"bounding box", 1, 0,
         [](Rig& r) {
             IRect32 box;
             return ImagePlaneBoundingBox(&r.image, r.buffers[0], 0, 0, 20, 12, r.tileWidth, r.tileHeight, box,
                                          r.progress);
         }},
    };
    return passes;
}

// Buffers that hold a tile of 8 x 5 and its ring.
struct RigBuffers {
    RawBuffer owned[4] = {MakeRawBuffer(10, 7), MakeRawBuffer(10, 7), MakeRawBuffer(10, 7), MakeRawBuffer(10, 7)};
    void Into(Rig& rig) const
    {
        for (int i = 0; i < 4; ++i)
            rig.buffers[i] = owned[i].get();
    }
};

TEST(ImagePlaneOperations, AFailedReadOrWriteEndsThePassWithTheImagesCode)
{
    for (Pass const& pass : Passes()) {
        SCOPED_TRACE(pass.name);
        RigBuffers const buffers;
        // The calls of a whole pass (all pixels opaque: the transparency
        // test reads every tile).
        Rig whole;
        std::fill(whole.image.Plane(0).begin(), whole.image.Plane(0).end(), 255);
        buffers.Into(whole);
        ASSERT_EQ(pass.run(whole), kCropSuccess);
        // Counted and not written down as a number, because the passes differ in how many reads
        // and writes they make for a tile.
        int const calls = whole.image.Reads() + whole.image.Writes();
        ASSERT_GE(calls, 9);
        for (int const k : {1, 2, calls / 2, calls}) {
            SCOPED_TRACE("failing call " + std::to_string(k));
            // A new rig each time: passes overwrite the image, and its call count must start
            // afresh.
            Rig rig;
            std::fill(rig.image.Plane(0).begin(), rig.image.Plane(0).end(), 255);
            buffers.Into(rig);
            rig.image.FailCall(k, -4321);
            EXPECT_EQ(pass.run(rig), -4321);
            // The failing call is the last one; nothing is read or written after it.
            EXPECT_EQ(rig.image.Reads() + rig.image.Writes(), k);
        }
    }
}

TEST(ImagePlaneOperations, CancellingEndsThePassAtThatTile)
{
    for (Pass const& pass : Passes()) {
        SCOPED_TRACE(pass.name);
        RigBuffers const buffers;
        for (int const k : {1, 4}) {
            Rig rig;
            std::fill(rig.image.Plane(0).begin(), rig.image.Plane(0).end(), 255);
            buffers.Into(rig);
            // Cancels at poll k: before the first tile is worked on for 1, and after the whole
            // first row for 4.
            CancellingProgress progress(k);
            rig.progress = &progress;
            EXPECT_EQ(pass.run(rig), kCropCancelled);
            EXPECT_EQ(progress.Tests(), k);
            // Each tile before is done and reported (the first row's tiles
            // hold 40, 40 and 20 pixels); nothing of the cancelled one is.
            double const done[] = {0, 40, 80, 100};
            EXPECT_EQ(progress.Reports().size(), std::size_t(k - 1));
            // Premultiply, the one pass with four buffers, counts its three colour planes: 300 and
            // not 100 at k = 4.
            EXPECT_EQ(progress.Total(), done[k - 1] * (pass.buffers == 4 ? 3 : 1));
        }
    }
}

TEST(ImagePlaneOperations, BuffersThatCannotHoldATileAreRefused)
{
    // As the passes were written, each would have read or written past the
    // end of such a buffer.
    for (Pass const& pass : Passes()) {
        int const width = 8 + 2 * pass.ring;
        int const height = 5 + 2 * pass.ring;
        // This shape and the next hold more pixels than needed, for instance 7 x 10 = 70 where 8 x
        // 5 = 40 would do, so a check of the total size alone would let them through.
        RawBuffer const narrow = MakeRawBuffer(width - 1, height + 5);
        RawBuffer const short_ = MakeRawBuffer(width + 5, height - 1);
        RawBuffer const shallow = MakeRawBuffer(width, height);
        // Exact in size and altered in one field, so that field alone is the cause of the refusal.
        // The struct copy shares the pixels of shallow, which has to stay alive.
        RawImageStruct fewBits = *shallow;
        fewBits.bitsPerPixel = 4;
        RawImageStruct noData = *shallow;
        noData.data = nullptr;
        struct Defect {
            char const* name;
            RawImageStruct* buffer;
        } const defects[] = {{"a column narrower", narrow.get()}, {"a row shorter", short_.get()},
                             {"half a byte a pixel", &fewBits}, {"no data", &noData}, {"none", nullptr}};
        for (int slot = 0; slot < pass.buffers; ++slot) {
            for (Defect const& defect : defects) {
                SCOPED_TRACE(std::string(pass.name) + ", buffer " + std::to_string(slot) + ": " + defect.name);
                RigBuffers const buffers;
                Rig rig;
                buffers.Into(rig);
                rig.buffers[slot] = defect.buffer;
                EXPECT_EQ(pass.run(rig), kCropBufferTooSmall);
                // The buffers are checked before the first read or write, so a refused pass leaves
                // the image untouched.
                EXPECT_EQ(rig.image.Reads() + rig.image.Writes(), 0);
            }
        }
        // Zero and negative tile sizes give the same code as an unfit buffer, even when the
        // buffers are large enough.
        for (auto const& [tileWidth, tileHeight] : {std::pair {0, 5}, std::pair {8, -1}}) {
            SCOPED_TRACE(std::string(pass.name) + ", tiles " + std::to_string(tileWidth) + " x "
                         + std::to_string(tileHeight));
            RigBuffers const buffers;
            Rig rig;
            buffers.Into(rig);
            rig.tileWidth = tileWidth;
            rig.tileHeight = tileHeight;
            EXPECT_EQ(pass.run(rig), kCropBufferTooSmall);
        }
    }
}

TEST(ImagePlaneOperations, AnEmptyRectangleDoesNothingAndATileLargerThanTheRectangleIsOne)
{
    MemoryImage image(30, 30);
    std::mt19937 random(8);
    Randomize(image, random);
    RawBuffer const small = MakeRawBuffer(6, 4);
    IRect32 box {1, 1, 2, 2};
    // The empty rectangle is recognised before the buffer is judged: null here is success, and the
    // box is still set to zeros.
    EXPECT_EQ(ImagePlaneBoundingBox(&image, nullptr, 0, 0, 0, 10, 8, 8, box, nullptr), kCropSuccess);
    EXPECT_EQ(box, (IRect32 {0, 0, 0, 0}));
    // A negative height counts as empty as well, and the tile size of 0 is not held against it.
    EXPECT_EQ(ImagePlaneSetPixels(&image, 0, nullptr, 5, 5, 10, -1, 0, 0, 0, nullptr), kCropSuccess);
    EXPECT_EQ(image.Reads() + image.Writes(), 0);
    // Tiles of 1000 x 1000 over 6 x 4 pixels: one tile, which the small
    // buffer holds.
    EXPECT_EQ(ImagePlaneSetPixels(&image, 0, small.get(), 2, 3, 6, 4, 9, 1000, 1000, nullptr), kCropSuccess);
    EXPECT_EQ(image.Writes(), 1);
    // The rectangle's last pixel: 2 + 6 - 1 = 7 across and 3 + 4 - 1 = 6 down.
    EXPECT_EQ(image.At(0, 7, 6), 9);
    EXPECT_EQ(image.Faults(), 0);
    // A missing image, and a rectangle whose far edge passes the coordinate
    // range, are nothing to work on.
    EXPECT_EQ(ImagePlaneSetPixels(nullptr, 0, small.get(), 0, 0, 6, 4, 9, 6, 4, nullptr), kCropNothingUsable);
    EXPECT_EQ(ImagePlaneSetPixels(&image, 0, small.get(), INT32_MAX - 3, 0, 6, 4, 9, 6, 4, nullptr),
              kCropNothingUsable);
}

} // namespace
} // namespace CropPhotos
