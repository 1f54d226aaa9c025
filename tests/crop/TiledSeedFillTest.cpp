/*
 * Checks a tiled seed fill: from one pixel it copies the 4-connected nonzero component of a mask
 * into a fill plane, clipped to given bounds, and reports the component's box. The tests put a
 * mask in a FillRig with an empty fill plane and tile buffers, run a fill, and compare plane and
 * box with OpenCV's answer or with boxes worked out by hand. Counts of reads, writes and polls
 * show how much tile work was done. The remaining tests cover failures midway, work lists kept
 * from one fill to the next, and arguments that must be refused.
 */
#include <gtest/gtest.h>

#include "crop/An8BitImage.h"
#include "crop/BlockStack.h"
#include "crop/CropPrint.h"
#include "crop/CropResult.h"
#include "crop/IRect32.h"
#include "crop/TiledSeedFill.h"
#include "support/CancellingProgress.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace CropPhotos {
namespace {

using dravon_test::CancellingProgress;
using dravon_test::MakeRawBuffer;
using dravon_test::MemoryImage;
using dravon_test::RawBuffer;

// A mask, the fill plane beside it, and buffers for tiles of the given size.
struct FillRig {
    // The parameter `mask` hides the member and has been moved from when `fill` is built, so the
    // bounds come from `this->mask`. Each buffer is at least two pixels larger than the tile both
    // ways: a 4 x 4 tile gets 6 x 6. Extra width goes to the mask buffer alone, so the two row
    // lengths can differ and a fill that mixed them up would show.
    FillRig(MemoryImage mask, int tileWidth, int tileHeight, int extraWidth = 0, int extraHeight = 0)
        : mask(std::move(mask)), fill(this->mask.bounds(), 1), tileWidth(tileWidth), tileHeight(tileHeight),
          maskBuffer(MakeRawBuffer(tileWidth + 2 + extraWidth, tileHeight + 2 + extraHeight)),
          fillBuffer(MakeRawBuffer(tileWidth + 2, tileHeight + 2 + extraHeight))
    {
    }

    std::int32_t Fill(int x, int y, IRect32 const& bounds, IRect32& box, GenProgress* progress = nullptr)
    {
        return TiledSeedFillMaskNotZero(&mask, maskBuffer.get(), x, y, bounds, &fill, fillBuffer.get(), tileWidth,
                                        tileHeight, progress, &box);
    }
    std::int32_t Fill(int x, int y, IRect32& box) { return Fill(x, y, mask.bounds(), box); }

    // Members are initialised in the order declared here, so `mask` must stay ahead of `fill`,
    // which takes its size from it.
    MemoryImage mask;
    MemoryImage fill;
    int tileWidth;
    int tileHeight;
    RawBuffer maskBuffer;
    RawBuffer fillBuffer;
};

// A mask drawn from rows of '#' (255) and '.' (0).
MemoryImage Drawn(std::vector<char const*> const& rows)
{
    // The first row sets the width for the whole image. There must be at least one row, and no row
    // may be shorter than the first, because the loop below indexes every row up to that width.
    MemoryImage image(std::int32_t(std::strlen(rows[0])), std::int32_t(rows.size()));
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x)
            image.At(0, x, y) = rows[std::size_t(y)][x] == '#' ? 255 : 0;
    return image;
}

long Filled(MemoryImage const& fill)
{
    return std::count_if(fill.Plane(0).begin(), fill.Plane(0).end(), [](std::uint8_t v) { return v != 0; });
}

IRect32 Rect(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive: Rect(1, 1, 15, 14) covers columns 1 to 14 and rows 1 to 13.
    IRect32 r;
    GeomSetIRect32(r, left, top, right, bottom);
    return r;
}

TEST(TiledSeedFill, FillsWhatOpenCVsFloodFillFillsWhateverTheTiles)
{
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 random(4301);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The 0 x 0 entry stands for a single tile as large as the image; its size is filled in once
    // the run has drawn one.
    struct Tiling {
        int width;
        int height;
    } const tilings[] = {{1, 1}, {3, 5}, {64, 64}, {0, 0}};
    for (int run = 0; run < 48; ++run) {
        Tiling tiling = tilings[run % 4];
        int const width = pick(5, 90);
        int const height = pick(5, 90);
        if (tiling.width == 0)
            tiling = Tiling {width, height};
        // Bounds past the image's edges too; the region is where they meet.
        IRect32 const bounds = Rect(pick(-4, width / 2), pick(-4, height / 2), pick(width / 2 + 1, width + 4),
                                    pick(height / 2 + 1, height + 4));
        // The bounds above meet the image in at least one pixel. Left is at most width / 2 and
        // right at least width / 2 + 1, so even a width of 5 leaves column 2 inside. The seeds
        // below can therefore be drawn from the region without an empty range.
        MemoryImage mask(width, height);
        // Density goes from 0.45 (run % 7 == 0) to 0.70 (run % 7 == 6), from scattered specks to
        // components that span much of the image. As 7 and 4 share no factor, 28 runs pair each
        // density with each tiling, and 48 runs cover them all.
        std::bernoulli_distribution on(0.45 + 0.25 * (run % 7) / 6.0);
        // Set pixels get values from 1 to 255 rather than one constant, because the fill is
        // expected to copy the mask's own value and not just a marker.
        for (std::uint8_t& v : mask.Plane(0))
            v = on(random) ? std::uint8_t(pick(1, 255)) : 0;
        std::vector<std::uint8_t> const before = mask.Plane(0);
        FillRig rig(mask, tiling.width, tiling.height, pick(0, 3), pick(0, 3));
        IRect32 region;
        GeomOverlapRects(rig.mask.bounds(), bounds, region);
        // This wraps the mask's memory without copying it. The comparison with 0 below makes a new
        // matrix of 0 and 255, which the flood fill needs: with tolerances of 0 it joins equal
        // values only, and the mask's values vary.
        cv::Mat const whole(height, width, CV_8UC1, rig.mask.Plane(0).data());
        cv::Mat const binary = whole(cv::Rect(region.left, region.top, region.right - region.left,
                                              region.bottom - region.top))
            != 0;
        for (int seed = 0; seed < 4; ++seed) {
            // The seed lies in the region but may fall on a background pixel, which has an
            // expected result of its own below.
            int const x = pick(region.left, region.right - 1);
            int const y = pick(region.top, region.bottom - 1);
            std::ostringstream trace;
            trace << "run " << run << ": " << width << " x " << height << ", tiles " << tiling.width << " x "
                  << tiling.height << ", seed " << x << "," << y;
            SCOPED_TRACE(trace.str());
            // All four seeds share the rig, so the previous component has to be wiped or its
            // pixels would count as wrongly filled.
            std::fill(rig.fill.Plane(0).begin(), rig.fill.Plane(0).end(), 0);
            IRect32 box;
            ASSERT_EQ(rig.Fill(x, y, bounds, box), kCropSuccess);

            // OpenCV wants a mask with a border of one pixel all round, hence the + 2 here and the
            // + 1 where it is looked up.
            cv::Mat filled = cv::Mat::zeros(binary.rows + 2, binary.cols + 2, CV_8UC1);
            cv::Rect reached;
            // On the background the box is the seed's own pixel while nothing is filled, so
            // `filled` stays all zero.
            IRect32 expectedBox = Rect(x, y, x + 1, y + 1);
            if (binary.at<std::uint8_t>(y - region.top, x - region.left) != 0) {
                cv::Mat image = binary.clone();
                // Connectivity is 4, and 255 << 8 is the value written to the mask. With
                // FLOODFILL_MASK_ONLY the image is left alone and the new value of 0 goes unused.
                cv::floodFill(image, filled, cv::Point(x - region.left, y - region.top), 0, &reached, 0, 0,
                              4 | cv::FLOODFILL_MASK_ONLY | (255 << 8));
                // `reached` counts from the region's corner, so it is moved back to image
                // coordinates.
                expectedBox = Rect(region.left + reached.x, region.top + reached.y,
                                   region.left + reached.x + reached.width, region.top + reached.y + reached.height);
            }
            EXPECT_EQ(box, expectedBox);
            for (int py = 0; py < height; ++py) {
                for (int px = 0; px < width; ++px) {
                    // Pixels outside the region must stay 0 even where the component carries on
                    // past the bounds. Testing this first also keeps the lookup in `filled` within
                    // its limits.
                    bool const inRegion
                        = px >= region.left && px < region.right && py >= region.top && py < region.bottom;
                    bool const expected
                        = inRegion && filled.at<std::uint8_t>(py - region.top + 1, px - region.left + 1) != 0;
                    ASSERT_EQ(int(rig.fill.At(0, px, py)), expected ? int(rig.mask.At(0, px, py)) : 0)
                        << "at " << px << "," << py;
                }
            }
            EXPECT_EQ(rig.mask.Plane(0), before) << "the mask is only read";
            EXPECT_EQ(rig.mask.Faults() + rig.fill.Faults(), 0);
        }
    }
}

// A U whose arms meet only at its bottom, and a spiral beside it.
std::vector<char const*> UAndSpiral()
{
    // The U spans columns 1 to 14 and rows 1 to 13, the spiral columns 5 to 11 and rows 4 to 9.
    // The spiral's inner end is at (9, 7). A background gap keeps the two apart, so a fill of one
    // must leave the other at 0.
    return {
        "................",
        ".##..........##.",
        ".##..........##.",
        ".##..........##.",
        ".##..#######.##.",
        ".##..#.....#.##.",
        ".##..#.###.#.##.",
        ".##..#.#.#.#.##.",
        ".##..#.#...#.##.",
        ".##..#.#####.##.",
        ".##..........##.",
        ".##..........##.",
        ".##############.",
        ".##############.",
        "................",
        "................",
    };
}

TEST(TiledSeedFill, AComponentIsOneHoweverItWindsThroughTheTiles)
{
    // Tiles of 4 x 4: the U's arms meet only in the bottom row of tiles, and
    // the spiral crosses tile sides many times over.
    std::vector<char const*> const rows = UAndSpiral();
    // Each shape is filled from two distant seeds, which must give the same box: the result may
    // not depend on where the fill starts.
    struct Case {
        char const* name;
        int x, y;
        IRect32 box;
    } const cases[] = {
        {"the U from its left arm", 1, 1, Rect(1, 1, 15, 14)},
        {"the U from its right arm", 14, 2, Rect(1, 1, 15, 14)},
        {"the spiral from its outside", 5, 4, Rect(5, 4, 12, 10)},
        {"the spiral from its middle", 9, 7, Rect(5, 4, 12, 10)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        FillRig rig(Drawn(rows), 4, 4);
        IRect32 box;
        ASSERT_EQ(rig.Fill(c.x, c.y, box), kCropSuccess);
        EXPECT_EQ(box, c.box);
        // Labels from an independent 4-connected labelling. Every seed here is on a drawn pixel,
        // so comparing with its label picks out just that shape.
        cv::Mat labels;
        cv::connectedComponents(cv::Mat(16, 16, CV_8UC1, rig.mask.Plane(0).data()), labels, 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool const joined = labels.at<int>(y, x) == labels.at<int>(c.y, c.x);
                EXPECT_EQ(rig.fill.At(0, x, y), joined ? 255 : 0) << "at " << x << "," << y;
            }
    }
}

// A small image at the middle of a vast one: the vast one's other pixels
// read 0, and what is written to them is dropped.
class Vast : public An8BitImage {
public:
    // Only a reference is kept, so the inner image must outlive this one. Both use the same
    // coordinates: pixel (0, 0) here is the small image's first pixel.
    explicit Vast(MemoryImage& inner) : mInner(inner) {}

    // 1,966,080 pixels a side: a multiple of every tile size used with it,
    // so that the tiles meet the small image as they do when it is alone.
    static IRect32 Bounds() { return Rect(-983040, -983040, 983040, 983040); }

    // Half the side, 983,040, is a multiple of the tile sizes as well: 983040 / 3 = 327680, / 5 =
    // 196608, / 16 = 61440. Tiles counted from the far left edge thus have a side at coordinate 0,
    // just like tiles that start there.
    IRect32 bounds() override { return Bounds(); }
    std::int32_t read(std::int32_t plane, IRect32* rect, std::int32_t x, std::int32_t y, unsigned char* data,
                      std::int32_t bufferWidth, std::int32_t bufferHeight, std::int32_t a, std::int32_t b) override
    {
        return mInner.read(plane, rect, x, y, data, bufferWidth, bufferHeight, a, b);
    }
    std::int32_t write(std::int32_t plane, IRect32* rect, std::int32_t x, std::int32_t y, unsigned char* data,
                       std::int32_t bufferWidth, std::int32_t bufferHeight) override
    {
        return mInner.write(plane, rect, x, y, data, bufferWidth, bufferHeight);
    }

private:
    MemoryImage& mInner;
};

TEST(TiledSeedFill, AFillCostsTheTilesOfItsComponentNotThoseOfItsRegion)
{
    // The U and the spiral in a region of 3.9 x 10^12 pixels, in tiles too
    // many to count in 32 bits: the fill reads and writes exactly what it
    // does when the drawing is the whole region, and fills the same pixels.
    // (A fill whose cost grew with its region made the component search
    // quadratic in the mask's size with small tiles.)
    struct Case {
        int tileWidth, tileHeight;
        int x, y;
    } const cases[] = {
        {1, 1, 1, 1}, {1, 1, 9, 7}, {2, 2, 14, 2}, {3, 5, 1, 1}, {3, 5, 5, 4}, {16, 16, 9, 7},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "tiles " << c.tileWidth << " x " << c.tileHeight << ", seed " << c.x
                                        << "," << c.y);
        FillRig alone(Drawn(UAndSpiral()), c.tileWidth, c.tileHeight);
        IRect32 aloneBox;
        ASSERT_EQ(alone.Fill(c.x, c.y, aloneBox), kCropSuccess);
        // Guards the comparisons below, which two empty fills would also pass.
        ASSERT_GT(Filled(alone.fill), 10);

        FillRig rig(Drawn(UAndSpiral()), c.tileWidth, c.tileHeight);
        // The wrappers pass calls on to the rig's images, so the counters of those images can be
        // set against the lone fill's. The fill is called directly because FillRig::Fill would
        // hand over the unwrapped images.
        Vast mask(rig.mask), fill(rig.fill);
        IRect32 box;
        ASSERT_EQ(TiledSeedFillMaskNotZero(&mask, rig.maskBuffer.get(), c.x, c.y, Vast::Bounds(), &fill,
                                           rig.fillBuffer.get(), c.tileWidth, c.tileHeight, nullptr, &box),
                  kCropSuccess);
        EXPECT_EQ(box, aloneBox);
        EXPECT_EQ(rig.fill.Plane(0), alone.fill.Plane(0));
        // Equal counts mean that not even an empty tile beyond the lone fill's was loaded.
        EXPECT_EQ(rig.mask.Reads(), alone.mask.Reads());
        EXPECT_EQ(rig.fill.Reads(), alone.fill.Reads());
        EXPECT_EQ(rig.fill.Writes(), alone.fill.Writes());
    }
}

TEST(TiledSeedFill, PixelsTouchingOnlyAtACornerAreApart)
{
    // The squares meet corner to corner at the corners of four tiles (2 x 2),
    // and the last two inside one tile.
    std::vector<char const*> const rows = {
        "##.....",
        "##.....",
        "..##...",
        "..##...",
        "....#..",
        ".....#.",
    };
    // The first two squares meet at the point (2, 2) between (1, 1) and (2, 2). The single pixels
    // (4, 4) and (5, 5) share the tile that starts at (4, 4), so the rule is checked across tiles
    // and within one.
    struct Case {
        int x, y;
        IRect32 box;
    } const cases[] = {
        {0, 0, Rect(0, 0, 2, 2)}, {3, 3, Rect(2, 2, 4, 4)}, {4, 4, Rect(4, 4, 5, 5)}, {5, 5, Rect(5, 5, 6, 6)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.x);
        FillRig rig(Drawn(rows), 2, 2);
        IRect32 box;
        ASSERT_EQ(rig.Fill(c.x, c.y, box), kCropSuccess);
        EXPECT_EQ(box, c.box);
        // The shapes are solid, so the filled count must equal the box's area, such as 2 x 2 = 4.
        // A larger count would mean that pixels outside the box were filled.
        EXPECT_EQ(Filled(rig.fill), (c.box.right - c.box.left) * (c.box.bottom - c.box.top));
    }
}

TEST(TiledSeedFill, ASeedOffTheRegionOrOnTheBackground)
{
    std::vector<char const*> const rows = {"......", ".####.", ".####.", "......"};
    // `reads` adds up both planes: 2 is one tile loaded from each, and 0 means the seed was turned
    // away before any load. In the last case the bounds cut off row 1, so only the four pixels of
    // row 2 are filled.
    struct Case {
        char const* name;
        int x, y;
        IRect32 bounds;
        IRect32 box;
        int reads;
        int filled;
    } const cases[] = {
        {"left of the image", -1, 1, Rect(-5, -5, 20, 20), IRect32 {}, 0, 0},
        {"in the image, outside the bounds", 3, 1, Rect(0, 2, 6, 4), IRect32 {}, 0, 0},
        {"bounds that miss the image", 3, 1, Rect(10, 10, 20, 20), IRect32 {}, 0, 0},
        {"on the background: its own pixel", 0, 0, Rect(0, 0, 6, 4), Rect(0, 0, 1, 1), 2, 0},
        {"in the bounds' part of the component", 2, 2, Rect(0, 2, 6, 4), Rect(1, 2, 5, 3), 2, 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A tile of 8 x 8 holds the whole 6 x 4 image, so one load per plane is enough.
        FillRig rig(Drawn(rows), 8, 8);
        // Starts as a wrong rectangle, so that a fill which left the box untouched would fail the
        // cases that expect an empty one.
        IRect32 box = Rect(7, 7, 9, 9);
        ASSERT_EQ(rig.Fill(c.x, c.y, c.bounds, box), kCropSuccess);
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(rig.mask.Reads() + rig.fill.Reads(), c.reads);
        EXPECT_EQ(Filled(rig.fill), c.filled);
    }
}

TEST(TiledSeedFill, FailuresEndTheFillWithTheirCode)
{
    // A 40 x 40 block over tiles of 8: every tile is loaded (a tile a seed
    // comes back to is loaded again), written and polled.
    auto rig = [] {
        MemoryImage mask(40, 40);
        std::fill(mask.Plane(0).begin(), mask.Plane(0).end(), 9);
        return FillRig(std::move(mask), 8, 8);
    };
    {
        FillRig whole = rig();
        CancellingProgress progress;
        IRect32 box;
        ASSERT_EQ(whole.Fill(20, 20, whole.mask.bounds(), box, &progress), kCropSuccess);
        EXPECT_EQ(box, Rect(0, 0, 40, 40));
        // 40 / 8 = 5 tiles a side makes 25 tiles. Only a lower bound is given because a tile may
        // be loaded more than once.
        EXPECT_GE(whole.mask.Reads(), 25);
        // Each load of a mask tile goes with one read and one write of the fill plane and one poll
        // of the progress, so all four counts agree.
        EXPECT_EQ(whole.fill.Reads(), whole.mask.Reads());
        EXPECT_EQ(whole.fill.Writes(), whole.mask.Reads());
        EXPECT_EQ(progress.Tests(), whole.mask.Reads());
        EXPECT_EQ(whole.fill.Plane(0), whole.mask.Plane(0));
    }
    // At least 25 tiles are loaded, so a failure at call 20 or earlier is reached whatever order
    // they come in. Each attempt gets a fresh rig, with counters and a fill plane of its own.
    for (int k : {1, 2, 5, 20}) {
        SCOPED_TRACE(k);
        FillRig mask = rig();
        mask.mask.FailCall(k, -77);
        IRect32 box;
        EXPECT_EQ(mask.Fill(20, 20, box), -77);
        FillRig fill = rig();
        fill.fill.FailCall(k, -78);
        EXPECT_EQ(fill.Fill(20, 20, box), -78);
        FillRig cancelled = rig();
        CancellingProgress progress(k);
        EXPECT_EQ(cancelled.Fill(20, 20, cancelled.mask.bounds(), box, &progress), kCropCancelled);
        // The poll that cancels must be the last one.
        EXPECT_EQ(progress.Tests(), k);
    }
}

TEST(TiledSeedFill, AFillAfterAFailedOneWithTheSameWorkListsStartsAfresh)
{
    // The component search keeps one set of work lists for all its fills. A
    // fill that fails leaves seeds of other tiles, or segments of its tile,
    // behind; the next fill must not go on with them.
    std::vector<std::string> combRows(4, std::string(1400, '.'));
    // The comb is a solid top row with 700 teeth at the even columns of rows 1 and 2. The bar of
    // ten pixels in row 5 is a separate component, where the second fill starts. With six rows,
    // the drawing fits in one tile of 1400 x 6.
    combRows[0] = std::string(1400, '#');
    for (int x = 0; x < 1400; x += 2)
        combRows[1][std::size_t(x)] = combRows[2][std::size_t(x)] = '#';
    combRows.push_back(std::string(1400, '.'));
    combRows.push_back("##########" + std::string(1390, '.'));
    // These pointers refer to the strings in `combRows`, so they are taken after the last
    // push_back; growing the vector later could leave them dangling.
    std::vector<char const*> combDrawing;
    for (std::string const& row : combRows)
        combDrawing.push_back(row.c_str());
    struct Case {
        char const* name;
        std::vector<char const*> drawing;
        int tileWidth, tileHeight;
        int failingRead;  // of the first fill's mask, or 0
        int failingBlock; // of the work lists' blocks, or 0
        std::int32_t failure;
        int firstX, firstY, secondX, secondY;
    } const cases[] = {
        // The U's third tile cannot be read: seeds of its other tiles wait.
        {"seeds left behind", UAndSpiral(), 4, 4, 3, 0, -77, 1, 1, 9, 7},
        // The comb's teeth need a second block of segments, which is refused
        // with the first one full.
        {"segments left behind", combDrawing, 1400, 6, 0, 3, kCropMemoryExhausted, 0, 0, 3, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference is the second fill done on its own, with no failed fill before it.
        FillRig fresh(Drawn(c.drawing), c.tileWidth, c.tileHeight);
        IRect32 freshBox;
        ASSERT_EQ(fresh.Fill(c.secondX, c.secondY, freshBox), kCropSuccess);

        // Shared by the failing fill and the next one. It is the only thing carried over, since
        // each has its own images and buffers.
        detail::SeedFillWork work;
        FillRig failing(Drawn(c.drawing), c.tileWidth, c.tileHeight);
        if (c.failingRead > 0)
            failing.mask.FailCall(c.failingRead, -77);
        detail::FailStackBlockAllocation(c.failingBlock);
        IRect32 box;
        // EXPECT rather than ASSERT, so that a mismatch does not leave the test before the
        // allocation failure is switched off below.
        EXPECT_EQ(detail::TiledSeedFillMaskNotZero(&failing.mask, failing.maskBuffer.get(), c.firstX, c.firstY,
                                                   failing.mask.bounds(), &failing.fill, failing.fillBuffer.get(),
                                                   c.tileWidth, c.tileHeight, nullptr, &box, work),
                  c.failure);
        // The setting belongs to no object here, so left on it could reach the next fill.
        detail::FailStackBlockAllocation(0);

        FillRig next(Drawn(c.drawing), c.tileWidth, c.tileHeight);
        ASSERT_EQ(detail::TiledSeedFillMaskNotZero(&next.mask, next.maskBuffer.get(), c.secondX, c.secondY,
                                                   next.mask.bounds(), &next.fill, next.fillBuffer.get(),
                                                   c.tileWidth, c.tileHeight, nullptr, &box, work),
                  kCropSuccess);
        EXPECT_EQ(box, freshBox);
        EXPECT_EQ(next.fill.Plane(0), fresh.fill.Plane(0));
        // A tile seed left over from the first fill would cost extra loads, even if it filled
        // nothing.
        EXPECT_EQ(next.mask.Reads(), fresh.mask.Reads());
    }
}

TEST(TiledSeedFill, BuffersAndTilesThatCannotHoldATileAreRefused)
{
    MemoryImage mask(20, 20);
    std::fill(mask.Plane(0).begin(), mask.Plane(0).end(), 1);
    // A tile of 6 needs 6 + 2 = 8 columns and rows in both buffers, so 7 in any direction is
    // refused. Tiles of 0 and -3 would pass that sum with 2 and -1, so sizes below 1 need a check
    // of their own.
    struct Case {
        char const* name;
        int tile;
        int maskWidth, maskHeight, fillWidth, fillHeight;
        std::int32_t code;
    } const cases[] = {
        {"exact buffers", 6, 8, 8, 8, 8, kCropSuccess},
        {"a mask buffer a column short", 6, 7, 8, 8, 8, kCropBufferTooSmall},
        {"a fill buffer a row short", 6, 8, 8, 8, 7, kCropBufferTooSmall},
        {"tiles of 0", 0, 8, 8, 8, 8, kCropBufferTooSmall},
        {"tiles of -3", -3, 8, 8, 8, 8, kCropBufferTooSmall},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage fill(20, 20);
        RawBuffer const maskBuffer = MakeRawBuffer(c.maskWidth, c.maskHeight);
        RawBuffer const fillBuffer = MakeRawBuffer(c.fillWidth, c.fillHeight);
        IRect32 box;
        // The mask serves all the cases and its counter keeps running, so each case compares with
        // the count at its start.
        int const reads = mask.Reads();
        EXPECT_EQ(TiledSeedFillMaskNotZero(&mask, maskBuffer.get(), 3, 3, mask.bounds(), &fill, fillBuffer.get(),
                                           c.tile, c.tile, nullptr, &box),
                  c.code);
        if (c.code != kCropSuccess)
            EXPECT_EQ(mask.Reads(), reads) << "refused before any read";
    }
    // Large enough for tiles of 6, so the refusals below come from the null mask and the null box
    // and not from the buffer's size.
    RawBuffer const buffer = MakeRawBuffer(8, 8);
    IRect32 box;
    EXPECT_EQ(TiledSeedFillMaskNotZero(nullptr, buffer.get(), 3, 3, mask.bounds(), &mask, buffer.get(), 6, 6, nullptr,
                                       &box),
              kCropNothingUsable);
    EXPECT_EQ(TiledSeedFillMaskNotZero(&mask, buffer.get(), 3, 3, mask.bounds(), &mask, buffer.get(), 6, 6, nullptr,
                                       nullptr),
              kCropNothingUsable);
}

} // namespace
} // namespace CropPhotos
