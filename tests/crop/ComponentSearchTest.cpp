/*
 * Exercises the search for photos in a mask of one byte per pixel, along with the helpers it is
 * built on, and compares the results with independent references. Most tests draw a page, turn it
 * into a mask and give it to a SearchRig, which owns the planes, buffers and result lists of one
 * search. The expected results come from OpenCV's components, from a search in one large tile,
 * from a scan of the whole planes or from values worked out by hand. A search clears the mask and
 * fill planes it is given and adds to the lists, so a fresh rig is built for each run.
 */
#include <gtest/gtest.h>

#include "crop/ComponentSearch.h"
#include "crop/CropPrint.h"
#include "crop/CropShapes.h"
#include "crop/CropResult.h"
#include "crop/GsComponent.h"
#include "crop/IRect32.h"
#include "crop/PhotoConstraints.h"
#include "crop/TestCurves.h"
#include "crop/TiledSeedFill.h"
#include "support/CancellingProgress.h"
#include "support/DrawnScan.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <list>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace CropPhotos {
namespace {

using dravon_test::CancellingProgress;
using dravon_test::DrawnPhoto;
using dravon_test::DrawnScan;
using dravon_test::MakeRawBuffer;
using dravon_test::MemoryImage;
using dravon_test::RawBuffer;

// Both the drawn masks and the searches take this level, so a change here moves the two together.
constexpr std::uint8_t kLevel = 40;

// The edges go in as left, top, right, bottom. The boundary tests treat right and bottom as
// exclusive: Rect(5, 5, 35, 25) covers columns 5 to 34 and rows 5 to 24.
IRect32 Rect(int left, int top, int right, int bottom)
{
    IRect32 r;
    GeomSetIRect32(r, left, top, right, bottom);
    return r;
}

// A page of 640 x 520 with three photos apart, and two lone pixels.
DrawnScan ThreePhotos()
{
    DrawnScan scan(640, 520, 5);
    scan.Add(DrawnPhoto {.centreX = 170, .centreY = 140, .width = 240, .height = 170, .degrees = 4.0, .tone = 90});
    scan.Add(DrawnPhoto {.centreX = 470, .centreY = 170, .width = 200, .height = 260, .degrees = -7.0,
                         .tone = 120, .content = true});
    scan.Add(DrawnPhoto {.centreX = 250, .centreY = 400, .width = 300, .height = 160, .degrees = 0.0, .tone = 100});
    return scan;
}

// The braces zero the fields that are not set below, so a field added to PhotoConstraints starts
// at zero here.
PhotoConstraints Constraints()
{
    PhotoConstraints constraints {};
    constraints.resolution = 150;
    constraints.maxAspect = 10;
    constraints.minArea = 2000;
    return constraints;
}

// The search over a mask: its planes, buffers and lists. The buffers hold a
// tile with its ring and a row or column of the mask.
struct SearchRig {
    // Zero for stripPixels or tileHeight selects a default: a strip as large as one tile with its
    // ring, and a square tile. With a tile of 64 the strip holds 66 x 66 = 4356 pixels, six whole
    // rows of a mask 640 wide. The parameter tileHeight hides the field of that name, so the
    // strip's size must read this->tileHeight; the bare name would still be 0 for a square tile.
    explicit SearchRig(std::vector<std::uint8_t> const& samples, int width, int height, int tile = 64,
                       int stripPixels = 0, int tileHeight = 0)
        : mask(width, height), fill(width, height), tileWidth(tile), tileHeight(tileHeight > 0 ? tileHeight : tile),
          strip(MakeRawBuffer(stripPixels > 0 ? stripPixels : (tileWidth + 2) * (this->tileHeight + 2), 1)),
          maskBuffer(TileBuffer(width, height)), fillBuffer(TileBuffer(width, height))
    {
        mask.Plane(0) = samples;
    }

    // Rounds up the rows of tileWidth + 2 pixels needed to hold the mask's longer side, then takes
    // at least a tile's height with its ring. For a 1 x 1 tile on a 160 x 120 mask that is (160 +
    // 1 + 1) / 3 = 54 rows, or 162 pixels, where the ringed tile alone would give only 9. It is
    // called while the rig is still being built, so it may read only tileWidth and tileHeight.
    RawBuffer TileBuffer(int width, int height) const
    {
        int const rows = (std::max(width, height) + tileWidth + 1) / (tileWidth + 2);
        return MakeRawBuffer(tileWidth + 2, std::max(tileHeight + 2, rows));
    }

    // Runs with whatever the fields hold at the time, so a test can swap a buffer, fill a plane or
    // put earlier entries in the lists first. The planes are changed by the run, which makes a
    // second call on the same rig a different search.
    std::int32_t Search(GenProgress* progress = nullptr)
    {
        return TiledFindConnectedComps(&mask, mask.bounds(), strip.get(), maskBuffer.get(), tileWidth, tileHeight,
                                       kLevel, 2.0, Constraints(), &fill, fillBuffer.get(), components, photos,
                                       progress);
    }

    MemoryImage mask;
    MemoryImage fill;
    // Both tile sizes must stay declared ahead of the buffers. Fields are initialised in the order
    // of declaration, and the sizes of the three buffers below are computed from these two.
    int tileWidth;
    int tileHeight;
    RawBuffer strip;
    RawBuffer maskBuffer;
    RawBuffer fillBuffer;
    std::list<GsComponent> components;
    std::list<RotatedFRectangle> photos;
};

std::vector<std::uint8_t> ThreePhotosAndLonePixels()
{
    DrawnScan scan = ThreePhotos();
    std::vector<std::uint8_t> mask = scan.PhotoMask(kLevel);
    // The index is row x 640 + column, so this pixel is at column 600, row 500. It and the two
    // below are far too small for a photo, which gives the search components that it has to clear
    // without accepting.
    mask[std::size_t(500) * 640 + 600] = 90; // alone
    mask[std::size_t(10) * 640 + 630] = 200;
    mask[std::size_t(11) * 640 + 631] = 200; // touching it only at a corner
    return mask;
}

// The boxes of OpenCV's 4-connected components of at least `area` pixels.
std::set<std::tuple<int, int, int, int>> ComponentBoxes(std::vector<std::uint8_t> mask, int width, int height,
                                                        int area)
{
    // The cv::Mat below wraps the vector's memory instead of copying it and needs a non-const
    // pointer, so the mask is taken by value and must outlive the call.
    cv::Mat labels, stats, centroids;
    // With 4-connectivity, pixels that touch only at a corner get separate labels, as the two lone
    // pixels at rows 10 and 11 do.
    int const n = cv::connectedComponentsWithStats(cv::Mat(height, width, CV_8UC1, mask.data()), labels, stats,
                                                   centroids, 4, CV_32S);
    std::set<std::tuple<int, int, int, int>> boxes;
    // Label 0 is the background, so the components start at 1.
    for (int i = 1; i < n; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) >= area) {
            int const x = stats.at<int>(i, cv::CC_STAT_LEFT);
            int const y = stats.at<int>(i, cv::CC_STAT_TOP);
            // OpenCV gives a left edge and a width; subtracting 1 makes the right and bottom edges
            // inclusive, to match the corners of a component's window. A left of 50 and a width of
            // 200 end at 249.
            boxes.emplace(x, y, x + stats.at<int>(i, cv::CC_STAT_WIDTH) - 1,
                          y + stats.at<int>(i, cv::CC_STAT_HEIGHT) - 1);
        }
    return boxes;
}

// Collecting into a set drops the order of the list, so a comparison holds in whichever order the
// components were found. Where order matters, the tests compare the photo lists instead.
std::set<std::tuple<int, int, int, int>> Windows(std::list<GsComponent> const& components)
{
    std::set<std::tuple<int, int, int, int>> windows;
    for (GsComponent const& c : components)
        windows.emplace(c.window.x0, c.window.y0, c.window.x1, c.window.y1);
    return windows;
}

// Checks the accepted windows against OpenCV's boxes for three relations of tile, strip and page
// size, with the state of both planes and the progress total after each run.
TEST(ComponentSearch, AcceptedWindowsAreTheComponentBoxesOfThePhotos)
{
    std::vector<std::uint8_t> const samples = ThreePhotosAndLonePixels();
    // An area of 1000 leaves out the lone pixels, while the smallest drawn photo, 240 x 170,
    // covers about 40800 pixels.
    auto const boxes = ComponentBoxes(samples, 640, 520, 1000);
    ASSERT_EQ(boxes.size(), 3u);
    struct Case {
        char const* name;
        int tile;
        // In pixels; 0 takes the rig's default. The 500 of the second case is less than one row of
        // 640, so a row cannot be read in one piece.
        int strip;
    } const cases[] = {
        {"tiles of 64, strips of many rows", 64, 0},
        {"tiles of 48 x 48, a strip buffer shorter than a row", 48, 500},
        {"tiles larger than the page", 700, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SearchRig rig(samples, 640, 520, c.tile, c.strip);
        CancellingProgress progress;
        ASSERT_EQ(rig.Search(&progress), kCropSuccess);
        EXPECT_EQ(Windows(rig.components), boxes);
        // This must stop the test on failure, because the loop below advances an iterator over the
        // photos once for each component and would run past the end of a shorter list.
        ASSERT_EQ(rig.photos.size(), rig.components.size());
        auto photo = rig.photos.begin();
        for (GsComponent const& component : rig.components)
            EXPECT_EQ(*photo++, component.rect) << "the photos are the components' rectangles, in order";
        // Every component is cleared, the photos' and the lone pixels'.
        EXPECT_EQ(std::count(rig.mask.Plane(0).begin(), rig.mask.Plane(0).end(), 0), 640 * 520);
        EXPECT_EQ(std::count(rig.fill.Plane(0).begin(), rig.fill.Plane(0).end(), 0), 640 * 520);
        EXPECT_EQ(progress.Total(), 640.0 * 520.0) << "each strip's pixels are reported once";
        EXPECT_EQ(rig.mask.Faults() + rig.fill.Faults(), 0);
    }
}

// A mask of width x height whose samples are non-zero (1 to 255) with the
// given chance, from a fixed seed.
std::vector<std::uint8_t> Speckled(int width, int height, double chance, unsigned seed)
{
    // The engine yields the same numbers everywhere, but the standard leaves the distributions'
    // algorithms to each library. A level is drawn only for pixels that are on, so changing the
    // chance or the size alters the rest of the sequence too, and with it the photo counts
    // expected of these masks.
    std::mt19937 random(seed);
    std::bernoulli_distribution on(chance);
    // Drawn as int and narrowed afterwards, since the standard does not allow a byte type for this
    // distribution. The range starts at 1 so that a pixel that is on cannot come out as
    // background.
    std::uniform_int_distribution<int> level(1, 255);
    std::vector<std::uint8_t> samples(std::size_t(width) * std::size_t(height));
    for (std::uint8_t& v : samples)
        v = on(random) ? std::uint8_t(level(random)) : 0;
    return samples;
}

TEST(ComponentSearch, AnyTilesFindWhatOneTileOverTheWholeMaskFinds)
{
    // Each mask searched in one tile is the reference: every other tiling
    // gives the same code, components, photos and cleared planes.
    DrawnScan page(160, 120, 6);
    page.Add(DrawnPhoto {.centreX = 45, .centreY = 40, .width = 70, .height = 50, .degrees = 5.0, .tone = 90});
    // Running off the bottom edge.
    page.Add(DrawnPhoto {.centreX = 118, .centreY = 100, .width = 70, .height = 50, .degrees = -2.0, .tone = 110});
    page.AddSpeck(20, 105, 2.0);
    std::vector<std::uint8_t> combs(std::size_t(90) * 60, 0);
    // Two combs whose teeth interleave, and a row of dots between teeth.
    for (int y = 2; y < 58; ++y)
        for (int x = 2; x < 88; ++x) {
            // The left comb is a spine at columns 2 to 5 with teeth on rows 2, 10, 18 and so on,
            // reaching column 79. The right comb's spine starts at 84, so the two do not meet.
            bool const left = x < 6 || (y % 8 == 2 && x < 80);
            // The right comb's teeth lie on rows 6, 14, 22 and so on, from column 10 into its
            // spine at 84 to 87. They stop short of the left spine, and the teeth of the two combs
            // are four rows apart.
            bool const right = x >= 84 || (y % 8 == 6 && x >= 10);
            // Dots at columns 12, 15, up to 78 on rows 4, 12, 20 and so on. The rows above and
            // below them are empty, so each dot is a component of one pixel lying between two long
            // ones that cross many tiles.
            bool const dot = y % 8 == 4 && x % 3 == 0 && x > 10 && x < 80;
            combs[std::size_t(y) * 90 + std::size_t(x)] = left ? 60 : right ? 70 : dot ? 80 : 0;
        }
    struct Mask {
        char const* name;
        std::vector<std::uint8_t> samples;
        int width, height;
        // The number of photos the reference search must accept. It keeps the comparison from
        // passing merely because both searches found the wrong number.
        std::size_t photos;
    } const masks[] = {
        {"a page of two photos and a speck", page.PhotoMask(kLevel), 160, 120, 2},
        {"interleaved combs", combs, 90, 60, 0},
        {"sparse specks", Speckled(60, 40, 0.3, 11), 60, 40, 0},
        {"specks about to join up", Speckled(60, 40, 0.58, 12), 60, 40, 0},
        {"a speckled sheet, taken for a photo", Speckled(60, 40, 0.8, 13), 60, 40, 1},
    };
    struct Tiling {
        // At 1 x 1 each pixel is a tile of its own and the default strip holds just 9 pixels. The
        // 3 x 5 tiling would show a width used in place of a height.
        int width, height;
    } const tilings[] = {{1, 1}, {2, 2}, {3, 5}, {16, 16}};
    for (Mask const& m : masks) {
        // A square tile with the longer side of the mask covers it at once: 160 x 160 for the page
        // of 160 x 120.
        SearchRig reference(m.samples, m.width, m.height, std::max(m.width, m.height));
        std::int32_t const expected = reference.Search();
        ASSERT_EQ(reference.photos.size(), m.photos) << m.name;
        for (Tiling const& t : tilings) {
            SCOPED_TRACE(testing::Message() << m.name << ", tiles " << t.width << " x " << t.height);
            SearchRig rig(m.samples, m.width, m.height, t.width, 0, t.height);
            EXPECT_EQ(rig.Search(), expected);
            EXPECT_EQ(Windows(rig.components), Windows(reference.components));
            // Compared as sequences, so the photos must also come in the same order as in the
            // reference, which the sets of windows above do not show.
            EXPECT_EQ(std::vector<RotatedFRectangle>(rig.photos.begin(), rig.photos.end()),
                      std::vector<RotatedFRectangle>(reference.photos.begin(), reference.photos.end()));
            EXPECT_EQ(rig.mask.Plane(0), reference.mask.Plane(0));
            EXPECT_EQ(rig.fill.Plane(0), reference.fill.Plane(0));
            EXPECT_EQ(rig.mask.Faults() + rig.fill.Faults(), 0);
        }
    }
}

// Starts with a dirty fill plane and a photo already in the list, to show that the search clears
// the first and appends to the second without replacing it.
TEST(ComponentSearch, AnEmptyMaskFindsNothingAndClearsTheFillPlane)
{
    SearchRig rig(std::vector<std::uint8_t>(300 * 200, 0), 300, 200, 32);
    std::fill(rig.fill.Plane(0).begin(), rig.fill.Plane(0).end(), 77);
    RotatedFRectangle const earlier = Upright(1, 2, 3, 4);
    rig.photos.push_back(earlier);
    ASSERT_EQ(rig.Search(), kCropSuccess);
    EXPECT_TRUE(rig.components.empty());
    ASSERT_EQ(rig.photos.size(), 1u);
    EXPECT_EQ(rig.photos.front(), earlier);
    EXPECT_EQ(std::count(rig.fill.Plane(0).begin(), rig.fill.Plane(0).end(), 0), 300 * 200);
}

TEST(ComponentSearch, MaskPixelsInsideAnAcceptedPhotoAreClearedWhateverTheirComponent)
{
    // A speck inside the first photo's rectangle but apart from its
    // component (in a hole of the mask) is cleared with the photo; one
    // outside stays for its own turn and is cleared unfitted.
    DrawnScan scan(300, 240, 2);
    scan.Add(DrawnPhoto {.centreX = 150, .centreY = 120, .width = 200, .height = 150, .tone = 100});
    std::vector<std::uint8_t> samples = scan.PhotoMask(kLevel);
    // Cuts a hole at columns 120 to 179 and rows 100 to 139, well inside the photo, so the pixel
    // put back at column 150, row 120 has no neighbour in the photo's component.
    for (int y = 100; y < 140; ++y)
        for (int x = 120; x < 180; ++x)
            samples[std::size_t(y) * 300 + std::size_t(x)] = 0;
    samples[std::size_t(120) * 300 + 150] = 99;
    samples[std::size_t(230) * 300 + 10] = 99;
    SearchRig rig(samples, 300, 240, 32);
    ASSERT_EQ(rig.Search(), kCropSuccess);
    ASSERT_EQ(rig.components.size(), 1u);
    // The photo is centred on column 150 and 200 wide, so its left edge is at 150 - 100 = 50. This
    // shows that the one component found is the photo and not a speck.
    EXPECT_EQ(rig.components.front().window.x0, 50);
    EXPECT_EQ(std::count(rig.mask.Plane(0).begin(), rig.mask.Plane(0).end(), 0), 300 * 240);
}

// Compares cancelled runs with a complete one: what a cancelled run has accepted must be the first
// components of the full list, in the same order.
TEST(ComponentSearch, CancellingKeepsThePhotosAcceptedSoFar)
{
    std::vector<std::uint8_t> const samples = ThreePhotosAndLonePixels();
    SearchRig whole(samples, 640, 520);
    CancellingProgress counting;
    ASSERT_EQ(whole.Search(&counting), kCropSuccess);
    ASSERT_EQ(whole.components.size(), 3u);
    std::set<std::size_t> kept;
    // Spreads about a dozen cancelling points over the tests counted in the full run. With 120
    // tests the step is 10 and k runs 1, 11, up to 111. The step is at least 1, as integer
    // division gives 0 for fewer than 12 tests and the loop would not end.
    for (int k = 1; k <= counting.Tests(); k += std::max(1, counting.Tests() / 12)) {
        SCOPED_TRACE(k);
        SearchRig rig(samples, 640, 520);
        CancellingProgress progress(k);
        ASSERT_EQ(rig.Search(&progress), kCropCancelled);
        // Bounds the walk below, which steps through the three components of the full run with an
        // unchecked iterator.
        ASSERT_LE(rig.components.size(), 3u);
        EXPECT_EQ(rig.photos.size(), rig.components.size()) << "the accepted photos are still appended";
        auto expected = whole.components.begin();
        for (GsComponent const& c : rig.components)
            EXPECT_EQ(c.rect, (expected++)->rect);
        // Gathers the different numbers of photos kept, so that the last check can tell whether
        // the cancelling points fell on both sides of an acceptance.
        kept.insert(rig.components.size());
    }
    EXPECT_GE(kept.size(), 2u) << "cancelling both before and after photos were accepted";
}

TEST(ComponentSearch, ImageErrorsEndTheSearch)
{
    std::vector<std::uint8_t> const samples = ThreePhotosAndLonePixels();
    GsComponent earlier {};
    earlier.rect = Upright(1, 2, 3, 4);
    struct Case {
        char const* name;
        bool failFill;
        // Which call on the chosen image fails, counted from 1.
        int k;
        std::int32_t result;
        // Whether the earlier component's rectangle reaches the photo list. It does once the
        // search gets past clearing the fill plane, even if the search then ends in an error.
        bool appended;
    } const cases[] = {
        {"clearing the fill plane", true, 1, -51, false},
        {"reading the first strip", false, 1, -52, true},
        // Strips of six rows: two strips down to the lone pixel at row 10,
        // then its seed fill's first tile, which fails before filling
        // anything; the next pixel's fill replaces the pending code.
        {"the first seed fill's mask tile", false, 3, kCropSuccess, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The call numbers in the table depend on the default sizes. The strip of 4356 pixels
        // holds six rows of 640, so row 10 falls in the second strip, rows 6 to 11, and the third
        // call on the mask belongs to the seed fill. Another tile or page size would need new
        // numbers.
        SearchRig rig(samples, 640, 520);
        rig.components.push_back(earlier);
        (c.failFill ? rig.fill : rig.mask).FailCall(c.k, c.result == kCropSuccess ? -53 : c.result);
        EXPECT_EQ(rig.Search(), c.result);
        EXPECT_EQ(rig.photos.empty(), !c.appended);
        if (c.result == kCropSuccess)
            EXPECT_EQ(rig.photos.size(), 4u) << "the earlier photo and the three";
        if (c.appended)
            EXPECT_EQ(rig.photos.front(), earlier.rect);
    }
    // A failure in the middle of the search ends it, wherever it falls.
    SearchRig counting(samples, 640, 520);
    ASSERT_EQ(counting.Search(), kCropSuccess);
    int const calls = counting.mask.Reads() + counting.mask.Writes();
    // Spreads the failing call over the whole run. The step is nonzero only if the complete search
    // makes at least seven calls on the mask.
    for (int k = 3; k < calls; k += calls / 7) {
        SCOPED_TRACE(k);
        SearchRig rig(samples, 640, 520);
        rig.mask.FailCall(k, -54);
        std::int32_t const result = rig.Search();
        // Success is accepted beside -54 because, as the third case above shows, a failed call
        // during a seed fill may not reach the result. Either way, the photos must match the
        // components.
        EXPECT_TRUE(result == -54 || result == kCropSuccess) << result;
        EXPECT_EQ(rig.photos.size(), rig.components.size());
    }
}

// A tile of 64 with a ring of one pixel on each side needs 66 columns. Each case narrows one
// buffer and leaves the other at 66, so the refusal can be put down to that buffer alone.
TEST(ComponentSearch, BuffersThatCannotHoldTheirTilesAreRefused)
{
    std::vector<std::uint8_t> const samples = ThreePhotosAndLonePixels();
    struct Case {
        char const* name;
        int maskWidth, fillWidth;
        std::int32_t result;
    } const cases[] = {
        {"a mask buffer without the ring", 64, 66, kCropBufferTooSmall},
        {"a fill buffer without the ring", 66, 64, kCropBufferTooSmall},
        {"a fill buffer narrower than a tile", 66, 63, kCropBufferTooSmall},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SearchRig rig(samples, 640, 520);
        rig.maskBuffer = MakeRawBuffer(c.maskWidth, 66);
        rig.fillBuffer = MakeRawBuffer(c.fillWidth, 66);
        EXPECT_EQ(rig.Search(), c.result);
        EXPECT_TRUE(rig.components.empty());
    }
    SearchRig rig(samples, 640, 520);
    rig.strip.reset();
    EXPECT_EQ(rig.Search(), kCropBufferTooSmall) << "no strip buffer";
}

// The boundary curves against the four scans over the whole planes at once.
TEST(ComponentSearch, BoundaryCurvesTakeTheScansOfTheWholeBoxWhateverTheBands)
{
    DrawnScan scan(360, 300, 9);
    scan.Add(DrawnPhoto {.centreX = 180, .centreY = 150, .width = 250, .height = 180, .degrees = -6, .tone = 110});
    std::vector<std::uint8_t> const samples = scan.PhotoMask(kLevel);
    MemoryImage mask(360, 300), fill(360, 300);
    mask.Plane(0) = samples;
    RawBuffer const tileBuffer = MakeRawBuffer(66, 66), otherBuffer = MakeRawBuffer(66, 66);
    IRect32 box;
    // Seeds at the photo's centre. The fill plane and the box it produces are the input both of
    // the reference scan and of the banded one.
    ASSERT_EQ(TiledSeedFillMaskNotZero(&mask, tileBuffer.get(), 180, 150, mask.bounds(), &fill, otherBuffer.get(), 64,
                                       64, nullptr, &box),
              kCropSuccess);
    ScannedBoundary const expected
        = ScanBoundary(samples, fill.Plane(0), 360, box.left, box.top, box.right, box.bottom);
    // Guards against comparing two nearly empty curves, which would agree without proving
    // anything.
    ASSERT_GT(expected.xs.Count(), 400);
    int const w = box.right - box.left;
    int const h = box.bottom - box.top;
    struct Case {
        char const* name;
        // Buffer capacities in pixels. The bands run along rows and along columns, so the smallest
        // size is the longer side of the box, which holds one line either way. The 5 extra pixels
        // in the second case leave that capacity at something other than a whole number of lines.
        int maskPixels, fillPixels;
    } const cases[] = {
        {"bands of one row and one column", std::max(w, h), std::max(w, h)},
        {"bands of a few rows, unequal buffers", 7 * std::max(w, h), 3 * std::max(w, h) + 5},
        {"the whole box at once", w * h, w * h},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // One buffer is a single row and the other a single column, so the outcome cannot rest on
        // their shape matching the box, only on how many pixels they hold.
        RawBuffer const maskBuffer = MakeRawBuffer(c.maskPixels, 1);
        RawBuffer const fillBuffer = MakeRawBuffer(1, c.fillPixels);
        TestCurve xs, ys;
        std::int32_t counts[4];
        ASSERT_EQ(TiledComputeBoundaryCurves(&mask, box.left, box.top, box.right, box.bottom, maskBuffer.get(), &fill,
                                             fillBuffer.get(), xs.get(), ys.get(), counts),
                  kCropSuccess);
        EXPECT_EQ(xs.Values(), expected.xs.Values());
        EXPECT_EQ(ys.Values(), expected.ys.Values());
        EXPECT_EQ(std::vector<int>(counts, counts + 4), std::vector<int>(expected.counts, expected.counts + 4));
        EXPECT_EQ(mask.Faults() + fill.Faults(), 0);
    }
}

// Each case must return its code and leave both curves without values, although they go in with
// room already allocated.
TEST(ComponentSearch, BoundaryCurvesFailAndReleaseTheirCurves)
{
    MemoryImage mask(40, 30), fill(40, 30);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x)
            mask.At(0, x, y) = fill.At(0, x, y) = std::uint8_t(50 + (x * 7 + y * 13) % 40);
    RawBuffer const big = MakeRawBuffer(40, 30);
    struct Case {
        char const* name;
        IRect32 box;
        // The box of 30 x 20 needs at least a full line: 19 pixels are too few even for a column.
        // With 60, two rows or three columns fit at a time, so the box takes several reads and the
        // fifth can fail after earlier ones have succeeded.
        int bufferPixels;
        int failAt;
        std::int32_t result;
    } const cases[] = {
        {"a box one pixel wide", Rect(5, 5, 6, 25), 1200, 0, kCropNothingUsable},
        {"a box one pixel high", Rect(5, 5, 35, 6), 1200, 0, kCropNothingUsable},
        {"a buffer shorter than the box's height", Rect(5, 5, 35, 25), 19, 0, kCropBufferTooSmall},
        {"the first read", Rect(5, 5, 35, 25), 1200, 1, -61},
        {"a later band", Rect(5, 5, 35, 25), 60, 5, -61},
        {"a box of background", Rect(0, 0, 4, 4), 1200, 0, kCropNothingUsable},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RawBuffer const buffer = MakeRawBuffer(c.bufferPixels, 1);
        if (c.failAt > 0)
            mask.FailCall(c.failAt, -61);
        TestCurve xs = TestCurve::WithRoom(10), ys = TestCurve::WithRoom(10);
        std::int32_t counts[4] = {9, 9, 9, 9};
        EXPECT_EQ(TiledComputeBoundaryCurves(&mask, c.box.left, c.box.top, c.box.right, c.box.bottom, buffer.get(),
                                             &fill, big.get(), xs.get(), ys.get(), counts),
                  c.result);
        EXPECT_EQ(xs.get()->values, nullptr);
        EXPECT_EQ(ys.get()->values, nullptr);
        // The mask is shared by the cases, so the failure set for one is withdrawn before the
        // next.
        mask.FailCall(0, 0);
    }
}

// Runs both clearing functions on the same small buffers and compares each pixel with a rule
// written out by hand. The strides exceed the 8 columns in use, so a write into the mask's padding
// or a mix-up of the two strides would show.
TEST(ComponentSearch, ClearingTakesTheFilledPixelsAndThePhotosInside)
{
    // Buffers of 8 x 5 at strides 9 and 10, their (0, 0) at image (1, 0); the
    // photo spans image columns 4 to 5 on rows 1 to 3.
    auto run = [](bool photo, int cols) {
        std::vector<std::uint8_t> mask(9 * 5, 5), fill(10 * 5, 0);
        // Three filled pixels: the first column on row 1, the last column on row 4, and column 3
        // on row 2. The last one is image column 4 and so lies inside the photo as well, where
        // both reasons to clear apply.
        fill[1 * 10 + 0] = fill[4 * 10 + 7] = fill[2 * 10 + 3] = 8;
        RotatedFRectangle const rect = Upright(4.0, 1.0, 5.0, 3.0);
        if (photo)
            ClearPhotoBn(rect, mask.data(), 1, 0, 5, cols, fill.data(), 9, 10);
        else
            ClearFillBn(mask.data(), 5, cols, fill.data(), 9, 10);
        return std::make_pair(mask, fill);
    };
    auto const [fillMask, fillFill] = run(false, 8);
    auto const [photoMask, photoFill] = run(true, 8);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c) {
            bool const filled = (r == 1 && c == 0) || (r == 4 && c == 7) || (r == 2 && c == 3);
            // The photo's span on rows 1 to 3 is 3..6 (floor - 1, ceil + 1):
            // strictly inside it, image columns 4 and 5.
            bool const inside = r >= 1 && r <= 3 && c + 1 >= 4 && c + 1 <= 5;
            SCOPED_TRACE(testing::Message() << "at " << c << "," << r);
            // Column 8 is the mask's padding and must keep its 5, hence the test for c < 8.
            EXPECT_EQ(fillMask[std::size_t(r) * 9 + std::size_t(c)], filled && c < 8 ? 0 : 5);
            EXPECT_EQ(photoMask[std::size_t(r) * 9 + std::size_t(c)], (filled || inside) && c < 8 ? 0 : 5);
            if (c < 8) {
                // The fill is cleared over all 8 columns by both functions, whether or not the
                // mask pixel was filled.
                EXPECT_EQ(fillFill[std::size_t(r) * 10 + std::size_t(c)], 0);
                EXPECT_EQ(photoFill[std::size_t(r) * 10 + std::size_t(c)], 0);
            }
        }
    auto const [untouched, untouchedFill] = run(true, 0);
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(9 * 5, 5)) << "no columns: nothing changes";
    EXPECT_EQ(std::count(untouchedFill.begin(), untouchedFill.end(), 8), 3);
}

// The rectangles differ in their corners, so a reversed or repeated entry would fail the
// comparison, and the entry already in the list must stay in front.
TEST(ComponentSearch, ThePhotoListGrowsByTheComponentsInTheirOrder)
{
    std::list<GsComponent> components(3);
    int i = 0;
    for (GsComponent& c : components) {
        c.rect = Upright(i, i, i + 10, i + 5);
        ++i;
    }
    std::list<RotatedFRectangle> photos {Upright(-1, -1, 0, 0)};
    ASSERT_EQ(SetPhotoRectListFromComponentList(components, photos), kCropSuccess);
    std::vector<RotatedFRectangle> const expected {Upright(-1, -1, 0, 0), Upright(0, 0, 10, 5), Upright(1, 1, 11, 6),
                                                   Upright(2, 2, 12, 7)};
    EXPECT_EQ(std::vector<RotatedFRectangle>(photos.begin(), photos.end()), expected);
}

// This search takes no fill plane, only two tile buffers, and must leave the mask as it was. An
// empty mask is a success with both lists empty, not an error.
TEST(ComponentSearch, ASingleComponentIsTheBoxOfTheWholeMask)
{
    DrawnScan scan(400, 300, 4);
    scan.Add(DrawnPhoto {.centreX = 200, .centreY = 150, .width = 280, .height = 200, .degrees = 3, .tone = 90});
    std::vector<std::uint8_t> const samples = scan.PhotoMask(kLevel);
    auto const boxes = ComponentBoxes(samples, 400, 300, 1000);
    ASSERT_EQ(boxes.size(), 1u);
    struct Case {
        char const* name;
        std::vector<std::uint8_t> samples;
        std::int32_t result;
        std::size_t found;
    } const cases[] = {
        {"one photo", samples, kCropSuccess, 1},
        {"nothing", std::vector<std::uint8_t>(400 * 300, 0), kCropSuccess, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage mask(400, 300);
        mask.Plane(0) = c.samples;
        RawBuffer const maskBuffer = MakeRawBuffer(66, 66), second = MakeRawBuffer(66, 66);
        std::list<GsComponent> components;
        std::list<RotatedFRectangle> photos;
        EXPECT_EQ(TiledFindSingleComponent(&mask, mask.bounds(), maskBuffer.get(), second.get(), 64, 64, kLevel, 2.0,
                                           Constraints(), components, photos, nullptr),
                  c.result);
        ASSERT_EQ(components.size(), c.found);
        EXPECT_EQ(photos.size(), c.found);
        if (c.found == 1) {
            EXPECT_EQ(Windows(components), boxes);
            // The fitted corners may differ from the drawn ones by the tolerance of 2.0, as the
            // photo is turned by 3 degrees and its mask has whole pixels only.
            EXPECT_TRUE(SameCorners(photos.front(), scan.Photos()[0].Corners(), 2.0))
                << testing::PrintToString(photos.front());
        }
        EXPECT_EQ(mask.Plane(0), c.samples) << "the mask is only read";
    }
}

} // namespace
} // namespace CropPhotos
