/*
 * Tests the sliding-window and tile filters over planar 8-bit and 32-bit samples. Expected values
 * come from three sources: OpenCV where it has a matching operation, a naive model that gathers
 * each window's samples and computes the answer directly, and small cases worked by hand. Most
 * tests build a source, size a destination to the positions the window can take, run the filter
 * through CPixels views and let FirstDifference name the first wrong sample. The rest cover sums
 * beyond 32 bits, degenerate arguments, failed allocation and access at the very edge of memory.
 */
#include "pixels/AreaOperations.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/CRectL.h"
#include "pixels/CPixels.h"
#include "pixels/PlaneImage.h"
#include "plat/testing/Memory.h"
#include "support/GuardedPixels.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

using Byte = unsigned char;
using dravon_test::GuardedPixels;
using Image = dravon_test::PlaneImage<>;
using Image32 = dravon_test::PlaneImage<std::uint32_t>;

struct Window {
    int w, h;
};

// Rectangles from 1 × 1 up, long and tall ones among them.
Window const kWindows[] = {{1, 1}, {2, 1}, {1, 3}, {3, 3}, {5, 2}, {4, 7}, {9, 1}};

std::string Describe(Window window, int shear = 0)
{
    return std::to_string(window.w) + " x " + std::to_string(window.h) + ", shear " + std::to_string(shear);
}

// OpenCV's view of one plane, without a copy.
cv::Mat Mat(Image& image, int plane)
{
    // The Mat borrows the image's storage, so the image has to outlive it. The stride is passed
    // along because a row in memory may be longer than the image is wide.
    return cv::Mat(image.height, image.width, CV_8UC1, &image.At(plane, 0, 0), static_cast<std::size_t>(image.stride));
}

// The filter's destination for a source of srcW × srcH: what the windows
// anchored at their top-left sample can cover.
Image Destination(Image const& source, Window window, std::mt19937& random)
{
    // A window of w samples has width - w + 1 positions in a row: 37 samples and a window of 5
    // leave 33 destination samples, the last of which reads source columns 32 to 36.
    return Image(source.planes, source.width - window.w + 1, source.height - window.h + 1, 3, random);
}

// The first sample (x, y) of plane k where `ours` differs from expected(k,
// x, y), as a line; empty when every sample agrees.
template <class T, class Expected> std::string FirstDifference(dravon_test::PlaneImage<T> const& ours, Expected expected)
{
    // Scans by plane, then row, then column, and stops at the first mismatch, so a broken filter
    // yields one readable line instead of thousands. The expected value should have a type that
    // compares with T without a sign change, which is why callers widen or cast it.
    for (int k = 0; k < ours.planes; ++k)
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x) {
                auto const want = expected(k, x, y);
                if (ours.At(k, x, y) != want)
                    return "plane " + std::to_string(k) + " (" + std::to_string(x) + ", " + std::to_string(y) +
                           "): " + std::to_string(ours.At(k, x, y)) + ", expected " + std::to_string(want);
            }
    return {};
}

cv::Mat Rectangle(Window window) { return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(window.w, window.h)); }

TEST(AreaOperations, MinMaxAndRangeMatchOpenCVsMorphology)
{
    // A fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937 random(141);
    for (Window const window : kWindows) {
        SCOPED_TRACE(Describe(window));
        Image source(2, 37, 23, 2, random);
        struct Case {
            char const* name;
            void (*ours)(CPixels&, CPixels const&, int, int);
            int operation; // OpenCV's, anchored at the window's top-left
        };
        for (Case const c : {Case{"AreaMin_8 as erode", AreaMin_8, cv::MORPH_ERODE},
                             Case{"AreaMax_8 as dilate", AreaMax_8, cv::MORPH_DILATE},
                             Case{"AreaDiff_8 as the gradient", AreaDiff_8, cv::MORPH_GRADIENT}}) {
            SCOPED_TRACE(c.name);
            Image ours = Destination(source, window, random);
            CPixels view = ours.View();
            c.ours(view, source.View(), window.w, window.h);
            cv::Mat theirs[2];
            // The anchor at (0, 0) makes OpenCV's window start at the output sample, as ours does.
            // Only samples whose whole window lies inside the source are compared, so the border
            // mode has no influence on the result.
            for (int k = 0; k < 2; ++k)
                cv::morphologyEx(Mat(source, k), theirs[k], c.operation, Rectangle(window), cv::Point(0, 0), 1,
                                 cv::BORDER_REPLICATE);
            EXPECT_EQ(FirstDifference(ours, [&](int k, int x, int y) { return int{theirs[k].at<Byte>(y, x)}; }), "");
        }
    }
}

TEST(AreaOperations, BlurMatchesOpenCVsUnnormalisedBoxSums)
{
    std::mt19937 random(142);
    for (Window const window : kWindows) {
        for (bool rounding : {false, true}) {
            SCOPED_TRACE(Describe(window) + (rounding ? ", rounding" : ""));
            Image source(2, 37, 23, 1, random);
            Image ours = Destination(source, window, random);
            CPixels view = ours.View();
            AreaBlur_8(view, source.View(), window.w, window.h, 0, rounding);
            unsigned int const n = static_cast<unsigned int>(window.w * window.h);
            cv::Mat sums[2];
            // With normalising off and 32-bit output, OpenCV delivers the exact sums. The division
            // is then done below, so the test and not OpenCV decides how the mean is rounded.
            for (int k = 0; k < 2; ++k)
                cv::boxFilter(Mat(source, k), sums[k], CV_32S, cv::Size(window.w, window.h), cv::Point(0, 0), false,
                              cv::BORDER_REPLICATE);
            EXPECT_EQ(FirstDifference(ours,
                                      [&](int k, int x, int y) {
                                          unsigned int const sum = static_cast<unsigned int>(sums[k].at<int>(y, x));
                                          // Adding half the window's area before dividing rounds
                                          // to nearest. For a 5 × 2 window, n is 10, and a sum of
                                          // 1235 gives 123 when truncating but (1235 + 5) / 10 =
                                          // 124 when rounding.
                                          return static_cast<int>((sum + (rounding ? n >> 1 : 0)) / n);
                                      }),
                      "");
        }
    }
}

// The median of an odd square window is rank (k² + 1) / 2; OpenCV centres
// the window, so its interior sample (x + r, y + r) is ours at (x, y).
TEST(AreaOperations, MedianRankMatchesOpenCVsMedianBlurInside)
{
    std::mt19937 random(143);
    for (int size : {3, 5, 7}) {
        SCOPED_TRACE(size);
        Image source(2, 41, 29, 0, random);
        Window const window{size, size};
        Image ours = Destination(source, window, random);
        CPixels view = ours.View();
        // Ranks count from 1, so the middle one is 5 of 9 for size 3, 13 of 25 for size 5 and 25
        // of 49 for size 7.
        AreaRank_8(view, source.View(), size, size, static_cast<unsigned int>(size * size + 1) / 2, 0);
        // Shifting by r also keeps the comparison clear of OpenCV's border handling. For size 7, r
        // is 3 and the destination is 35 wide, so columns 3 to 37 are compared and their windows
        // read columns 0 to 40, exactly the source.
        int const r = size / 2;
        cv::Mat theirs[2];
        for (int k = 0; k < 2; ++k)
            cv::medianBlur(Mat(source, k), theirs[k], size);
        EXPECT_EQ(FirstDifference(ours, [&](int k, int x, int y) { return int{theirs[k].at<Byte>(y + r, x + r)}; }),
                  "");
    }
}

// The samples of the window of (x, y), written from the definition.
template <class T>
std::vector<std::uint64_t> WindowSamples(dravon_test::PlaneImage<T> const& source, int k, int x, int y, Window window,
                                         int shear)
{
    std::vector<std::uint64_t> samples;
    for (int row = 0; row < window.h; ++row) {
        // Only the sign of the shear matters. With a height of 3, a positive shear starts the rows
        // 2, 1 and 0 samples to the right of x, a negative one 0, 1 and 2; zero keeps a plain
        // rectangle. No offset is negative, so a window never reaches left of x.
        int const offset = shear > 0 ? window.h - 1 - row : shear < 0 ? row : 0;
        for (int i = 0; i < window.w; ++i)
            samples.push_back(source.At(k, x + offset + i, y + row));
    }
    return samples;
}

// (sum + n / 2) / n when rounding, else sum / n, in 64 bits.
std::uint64_t Mean(std::vector<std::uint64_t> const& samples, bool rounding)
{
    std::uint64_t sum = 0;
    for (std::uint64_t s : samples)
        sum += s;
    // The samples must not be empty, since their number is the divisor.
    std::uint64_t const n = samples.size();
    return (sum + (rounding ? n / 2 : 0)) / n;
}

// The most frequent of 8-bit samples, the smallest of equally frequent ones.
std::uint64_t Mode(std::vector<std::uint64_t> const& samples)
{
    std::array<int, 256> counts{};
    // The sample is used directly as an index, so this model only suits values below 256.
    for (std::uint64_t s : samples)
        ++counts[s];
    // std::max_element returns the first of equal maxima, and the bins are in ascending order of
    // value, so a tie goes to the smallest sample.
    return static_cast<std::uint64_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The sheared filters against the naive model, for leaning-left,
// rectangular and leaning-right windows.
TEST(AreaOperations, ShearedFiltersMatchTheNaiveModel)
{
    std::mt19937 random(144);
    for (Window const window : kWindows) {
        for (int shear : {-1, 0, 1}) {
            SCOPED_TRACE(Describe(window, shear));
            int const width = 17, height = 6;
            // The last destination sample needs window.w - 1 more columns, and a sheared window up
            // to window.h - 1 beyond those. For 4 × 7 sheared that is 17 + 3 + 6 = 26 columns;
            // unsheared it is 20.
            int const sourceWidth = width + window.w - 1 + (shear ? window.h - 1 : 0);
            // Few distinct values, so ranks and modes meet ties.
            Image source(2, sourceWidth, height + window.h - 1, 1);
            // Yields 0, 60, 120, 180 or 240, all of which fit in a byte.
            for (Byte& b : source.bytes)
                b = static_cast<Byte>(random() % 5 * 60);
            Image32 source32(2, sourceWidth, height + window.h - 1, 2, random);
            unsigned int const n = static_cast<unsigned int>(window.w * window.h);
            auto samples = [&](int k, int x, int y) { return WindowSamples(source, k, x, y, window, shear); };
            auto samples32 = [&](int k, int x, int y) { return WindowSamples(source32, k, x, y, window, shear); };

            for (bool rounding : {false, true}) {
                Image ours(2, width, height, 1);
                CPixels view = ours.View();
                AreaBlur_8(view, source.View(), window.w, window.h, shear, rounding);
                EXPECT_EQ(FirstDifference(ours, [&](int k, int x, int y) { return Mean(samples(k, x, y), rounding); }),
                          "")
                    << "AreaBlur_8" << (rounding ? " rounding" : "");
                Image32 ours32(2, width, height, 1);
                CPixels view32 = ours32.View();
                AreaBlur_U32(view32, source32.View(), window.w, window.h, shear, rounding);
                EXPECT_EQ(FirstDifference(ours32,
                                          [&](int k, int x, int y) {
                                              // The cast loses nothing: a mean never exceeds the
                                              // largest sample, and the added n / 2 is less than
                                              // one whole step after the division.
                                              return static_cast<std::uint32_t>(Mean(samples32(k, x, y), rounding));
                                          }),
                          "")
                    << "AreaBlur_U32" << (rounding ? " rounding" : "");
            }

            // 32-bit samples below 300, in a histogram of 300 bins.
            Image32 small(2, sourceWidth, height + window.h - 1, 0);
            // Keeping every sample below the number of bins means that none is counted in the top
            // bin in place of its own, so the plain sorted model applies.
            for (std::size_t i = 0; i < small.bytes.size(); ++i)
                small.bytes[i] = source32.bytes[i] % 300;
            // The ends, their neighbours and the median.
            for (unsigned int rank : std::set<unsigned int>{1, 2, (n + 1) / 2, n - 1, n}) {
                if (rank < 1 || rank > n)
                    continue;
                auto ranked = [&](std::vector<std::uint64_t> s) {
                    std::sort(s.begin(), s.end());
                    return s[rank - 1];
                };
                Image ours(2, width, height, 1);
                CPixels view = ours.View();
                AreaRank_8(view, source.View(), window.w, window.h, rank, shear);
                EXPECT_EQ(FirstDifference(ours, [&](int k, int x, int y) { return ranked(samples(k, x, y)); }), "")
                    << "AreaRank_8 rank " << rank;
                // The histogram starts with junk counts, so matching results show that the filter
                // does not depend on the caller clearing it.
                std::vector<unsigned int> histogram(300, 12345);
                Image32 ours32(2, width, height, 1);
                CPixels view32 = ours32.View();
                AreaRank_U32(view32, small.View(), histogram.data(), 300, window.w, window.h, rank, shear);
                EXPECT_EQ(FirstDifference(ours32,
                                          [&](int k, int x, int y) {
                                              return static_cast<std::uint32_t>(
                                                  ranked(WindowSamples(small, k, x, y, window, shear)));
                                          }),
                          "")
                    << "AreaRank_U32 rank " << rank;
            }

            Image ours(2, width, height, 1);
            CPixels view = ours.View();
            // Since the source has only five distinct values, equally frequent samples are common
            // here and the rule for ties is exercised along with the counting.
            AreaMode_8(view, source.View(), window.w, window.h, shear);
            EXPECT_EQ(FirstDifference(ours, [&](int k, int x, int y) { return Mode(samples(k, x, y)); }), "")
                << "AreaMode_8";
        }
    }
}

// A source of 0 with one sample of 3 at (3, 2), through a 1 × 3 window:
// the destination samples whose window reaches it get 1, and show which
// column each window row reads.
TEST(AreaOperations, ShearOffsetsEachWindowRow)
{
    struct Case {
        char const* name;
        int shear;
        std::vector<std::pair<int, int>> ones; // (x, y)
    };
    // Traced for leaning right: destination (1, 2) reads source row 2 with its window row 0, which
    // is offset by 2, and so hits column 3. Destination (2, 1) gets there with window row 1 and
    // offset 1, and (3, 0) with window row 2 and offset 0.
    Case const cases[] = {
        {"rectangle: every row from x", 0, {{3, 0}, {3, 1}, {3, 2}}},
        {"leaning right: row 0 from x + 2, row 1 from x + 1, row 2 from x", 1, {{3, 0}, {2, 1}, {1, 2}}},
        {"leaning left: row 0 from x, row 1 from x + 1, row 2 from x + 2", -1, {{1, 0}, {2, 1}, {3, 2}}},
        {"only the sign counts: 9 leans right", 9, {{3, 0}, {2, 1}, {1, 2}}},
        {"only the sign counts: -40 leans left", -40, {{1, 0}, {2, 1}, {3, 2}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is 8 × 5 for a 6 × 3 destination: two extra columns for the largest shear
        // offset and two extra rows for the window's height.
        Image source(1, 8, 5);
        source.At(0, 3, 2) = 3;
        Image ours(1, 6, 3);
        CPixels view = ours.View();
        // A window that holds the sample sums to 3 over an area of 3 and gives exactly 1; the
        // others give 0.
        AreaBlur_8(view, source.View(), 1, 3, c.shear, false);
        std::vector<std::pair<int, int>> ones;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                if (ours.At(0, x, y) == 1)
                    ones.emplace_back(x, y);
        EXPECT_EQ(ones, c.ones);
    }
}

// Filters on one row of samples: the Part's small examples.
TEST(AreaOperations, KnownWindows)
{
    using Run = std::function<void(CPixels&, CPixels const&)>;
    struct Case {
        char const* name;
        std::vector<int> source; // one row, or a 3 × 3 block when 9 long and `square`
        bool square;
        Run run;
        int expected;
    };
    // The 3 × 3 block holds the values 1 to 9 once each, so a rank within range equals the value
    // it selects. For the blurs of 0 and 1 the area is 2: 1 / 2 truncates to 0, while (1 + 1) / 2
    // gives 1.
    Case const cases[] = {
        {"blur of 0 and 1 truncates", {0, 1}, false,
         [](CPixels& d, CPixels const& s) { AreaBlur_8(d, s, 2, 1, 0, false); }, 0},
        {"blur of 0 and 1 rounds up", {0, 1}, false,
         [](CPixels& d, CPixels const& s) { AreaBlur_8(d, s, 2, 1, 0, true); }, 1},
        {"rank 5 of 3 x 3 is the median", {9, 4, 7, 1, 5, 3, 8, 2, 6}, true,
         [](CPixels& d, CPixels const& s) { AreaRank_8(d, s, 3, 3, 5, 0); }, 5},
        {"rank 1 of 3 x 3 is the minimum", {9, 4, 7, 1, 5, 3, 8, 2, 6}, true,
         [](CPixels& d, CPixels const& s) { AreaRank_8(d, s, 3, 3, 1, 0); }, 1},
        {"rank 9 of 3 x 3 is the maximum", {9, 4, 7, 1, 5, 3, 8, 2, 6}, true,
         [](CPixels& d, CPixels const& s) { AreaRank_8(d, s, 3, 3, 9, 0); }, 9},
        {"rank 0 counts as 1", {9, 4, 7, 1, 5, 3, 8, 2, 6}, true,
         [](CPixels& d, CPixels const& s) { AreaRank_8(d, s, 3, 3, 0, 0); }, 1},
        {"rank past w x h counts as w x h", {9, 4, 7, 1, 5, 3, 8, 2, 6}, true,
         [](CPixels& d, CPixels const& s) { AreaRank_8(d, s, 3, 3, 4000000000u, 0); }, 9},
        {"mode: of 7 and 3 twice each, the smaller", {7, 3, 9, 7, 3}, false,
         [](CPixels& d, CPixels const& s) { AreaMode_8(d, s, 5, 1, 0); }, 3},
        {"range of 1 x 1 is 0", {77}, false, [](CPixels& d, CPixels const& s) { AreaDiff_8(d, s, 1, 1); }, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int const width = c.square ? 3 : static_cast<int>(c.source.size());
        int const height = c.square ? 3 : 1;
        Image source(1, width, height, 1);
        // Fills the image row by row: in the square block, index 5 goes to column 2 of row 1.
        for (int i = 0; i < width * height; ++i)
            source.At(0, i % width, i / width) = static_cast<Byte>(c.source[i]);
        // One destination sample is enough, because the source is exactly as large as the window
        // and leaves it a single position.
        Image ours(1, 1, 1, 2);
        CPixels view = ours.View();
        c.run(view, source.View());
        EXPECT_EQ(ours.At(0, 0, 0), c.expected);
    }
}

// A 1 × 1 window copies, whatever the filter.
TEST(AreaOperations, OneByOneWindowsCopy)
{
    std::mt19937 random(145);
    Image source(3, 21, 4, 2, random);
    using Run = std::function<void(CPixels&, CPixels const&)>;
    // Shear and rounding are varied on purpose. With a height of 1 the row offset is 0 whichever
    // way the window leans, and half of an area of 1 is 0 in integer division. AreaDiff_8 is
    // absent because its result for a single sample is 0, not a copy.
    std::pair<char const*, Run> const filters[] = {
        {"AreaMin_8", [](CPixels& d, CPixels const& s) { AreaMin_8(d, s, 1, 1); }},
        {"AreaMax_8", [](CPixels& d, CPixels const& s) { AreaMax_8(d, s, 1, 1); }},
        {"AreaBlur_8", [](CPixels& d, CPixels const& s) { AreaBlur_8(d, s, 1, 1, 0, false); }},
        {"AreaBlur_8 rounding", [](CPixels& d, CPixels const& s) { AreaBlur_8(d, s, 1, 1, 1, true); }},
        {"AreaRank_8", [](CPixels& d, CPixels const& s) { AreaRank_8(d, s, 1, 1, 1, 0); }},
        {"AreaMode_8", [](CPixels& d, CPixels const& s) { AreaMode_8(d, s, 1, 1, -1); }},
    };
    for (auto const& [name, run] : filters) {
        SCOPED_TRACE(name);
        Image ours(3, 21, 4, 1, random);
        CPixels view = ours.View();
        run(view, source.View());
        EXPECT_EQ(FirstDifference(ours, [&](int k, int x, int y) { return int{source.At(k, x, y)}; }), "");
    }
}

// Means of the largest samples over windows and tiles whose sums pass 32
// bits: 2 × 2 words, and more than 2^24 bytes (16,843,010 × 255 is just past
// 2^32), in a row and in a square.
TEST(AreaOperations, MeansOfFullSamplesDoNotWrap)
{
    Image32 words(1, 3, 3);
    std::fill(words.bytes.begin(), words.bytes.end(), 0xFFFFFFFFu);
    for (bool rounding : {false, true}) {
        Image32 wordMeans(1, 2, 2);
        CPixels wordView = wordMeans.View();
        // Four samples of 0xFFFFFFFF add up to 17,179,869,180, which needs 34 bits. Rounding adds
        // 2 more, and the division by 4 still comes back to 0xFFFFFFFF.
        AreaBlur_U32(wordView, words.View(), 2, 2, 0, rounding);
        EXPECT_EQ(wordMeans.bytes, std::vector<std::uint32_t>(4, 0xFFFFFFFFu)) << "rounding " << rounding;
    }

    constexpr int kLong = 16843010;
    Image row(1, kLong, 1);
    std::fill(row.bytes.begin(), row.bytes.end(), Byte {255});
    Image rowMean(1, 1, 1);
    CPixels rowView = rowMean.View();
    // The sum is 4,294,967,550, which is 254 more than 2^32. A 32-bit total would wrap to 254 and
    // the mean would come out as 0.
    AreaBlur_8(rowView, row.View(), kLong, 1, 0, false);
    EXPECT_EQ(rowMean.bytes[0], 255) << "window of " << kLong << " x 1";

    Image tile(1, 4105, 4104);
    std::fill(tile.bytes.begin(), tile.bytes.end(), Byte {255});
    CPixels tileView = tile.View();
    // The image is one whole tile and serves as both source and destination. Its sum is 16,846,920
    // × 255 = 4,295,964,600, again beyond 32 bits.
    TileAve_8(tileView, tile.View(), 4105, 4104, false);
    EXPECT_EQ(tile.bytes.front(), 255) << "tile of 4105 x 4104";
    EXPECT_EQ(tile.bytes.back(), 255) << "tile of 4105 x 4104";
}

TEST(AreaOperations, TileMeanCoversWholeTilesOnly)
{
    std::mt19937 random(146);
    Image source(2, 10, 10, 0, random);
    for (bool rounding : {false, true}) {
        SCOPED_TRACE(rounding);
        Image ours(2, 10, 10, 1, random);
        Image const before = ours;
        CPixels view = ours.View();
        TileAve_8(view, source.View(), 4, 4, rounding);
        // With tiles of 4 in an image of 10, two whole tiles fit each way and cover 0 to 7; rows
        // and columns 8 and 9 must keep their earlier content. Inside, x / 4 * 4 finds the tile's
        // first column, so x = 6 reads columns 4 to 7. Rounding adds 8, half of the 16 samples.
        EXPECT_EQ(FirstDifference(ours,
                                  [&](int k, int x, int y) {
                                      if (x >= 8 || y >= 8)
                                          return int{before.At(k, x, y)};
                                      int sum = 0;
                                      for (int j = 0; j < 4; ++j)
                                          for (int i = 0; i < 4; ++i)
                                              sum += source.At(k, x / 4 * 4 + i, y / 4 * 4 + j);
                                      return (sum + (rounding ? 8 : 0)) / 16;
                                  }),
                  "");
        TileAve_8(view, source.View(), 11, 11, rounding);
        TileAve_8(view, source.View(), 11, 2, rounding);
        Image const after = ours;
        TileAve_8(view, source.View(), 11, 11, rounding);
        EXPECT_EQ(ours.bytes, after.bytes);
    }
}

// Samples at or above the bins count as the top bin, and the histogram is
// the last thing before an inaccessible page: nothing is counted outside.
TEST(AreaOperations, RankOfWordsStaysInsideTheHistogram)
{
    std::mt19937 random(147);
    int const bins = 64;
    // The row is measured in bytes, so 64 counts of 4 bytes take 256, and the guarded page begins
    // right after the last count.
    GuardedPixels histogram(1, bins * 4, 1);
    auto* const counts = reinterpret_cast<unsigned int*>(histogram.Row(0, 0));
    Image32 source(1, 12, 4, 0, random); // mostly far above the bins
    // Puts 0, 3, 6 and 9 into row 1, so some windows mix samples that have a bin of their own with
    // ones that land in the top bin.
    for (int i = 0; i < 12; i += 3)
        source.At(0, i, 1) = static_cast<std::uint32_t>(i);
    for (unsigned int rank : {0u, 1u, 3u, 6u, 7u, 1000u}) {
        SCOPED_TRACE(rank);
        Image32 ours(1, 10, 2);
        CPixels view = ours.View();
        AreaRank_U32(view, source.View(), counts, bins, 3, 2, rank, 0);
        // A 3 × 2 window has 6 samples, so rank 0 counts as 1, and 7 and 1000 count as 6.
        unsigned int const clamped = std::clamp(rank, 1u, 6u);
        EXPECT_EQ(FirstDifference(ours,
                                  [&](int, int x, int y) {
                                      std::vector<std::uint32_t> s;
                                      for (int j = 0; j < 2; ++j)
                                          for (int i = 0; i < 3; ++i)
                                              s.push_back(std::min<std::uint32_t>(source.At(0, x + i, y + j), bins - 1));
                                      std::sort(s.begin(), s.end());
                                      return s[clamped - 1];
                                  }),
                  "");
    }
}

TEST(AreaOperations, NoAreaNoWindowOrNoBinsTouchNothing)
{
    std::mt19937 random(148);
    Image source(1, 30, 10, 0, random);
    Image32 source32(1, 30, 10, 0, random);
    Image ours(1, 20, 5, 0, random);
    Image32 ours32(1, 20, 5, 0, random);
    Image const before = ours;
    Image32 const before32 = ours32;
    unsigned int histogram[4] = {};
    std::array<int, 4> const cases[] = {
        {0, 5, 2, 2}, {20, 0, 2, 2}, {-3, 5, 2, 2}, // no area
        {20, 5, 0, 2}, {20, 5, 2, 0}, {20, 5, -1, 3}, // no window
    };
    for (auto [width, height, w, h] : cases) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", window " + std::to_string(w) + " x " +
                     std::to_string(h));
        // The views are made anew for each case since their bounds are changed next. Only the
        // bounds shrink; the images behind them keep their full size, so the comparison at the end
        // would also notice a write outside the given bounds.
        CPixels view = ours.View();
        CPixels view32 = ours32.View();
        view.SetBounds(CRectL(0, 0, width, height));
        view32.SetBounds(CRectL(0, 0, width, height));
        AreaMin_8(view, source.View(), w, h);
        AreaMax_8(view, source.View(), w, h);
        AreaDiff_8(view, source.View(), w, h);
        AreaBlur_8(view, source.View(), w, h, 0, true);
        AreaBlur_U32(view32, source32.View(), w, h, 1, true);
        AreaRank_8(view, source.View(), w, h, 1, -1);
        AreaRank_U32(view32, source32.View(), histogram, 4, w, h, 1, 0);
        AreaMode_8(view, source.View(), w, h, 0);
        TileAve_8(view, source.View(), w, h, false);
    }
    // A fresh view has the image's full bounds again, and the window below is valid, so only the
    // missing bins or the null histogram can stop these two calls.
    CPixels view32 = ours32.View();
    AreaRank_U32(view32, source32.View(), histogram, 0, 2, 2, 1, 0);
    AreaRank_U32(view32, source32.View(), nullptr, 4, 2, 2, 1, 0);
    EXPECT_EQ(ours.bytes, before.bytes);
    EXPECT_EQ(ours32.bytes, before32.bytes);
}

TEST(AreaOperations, ScratchRowsThatCannotBeHadThrowBeforeWriting)
{
    std::mt19937 random(149);
    Image source(1, 30, 10, 0, random);
    Image ours(1, 20, 5, 0, random);
    Image const before = ours;
    CPixels view = ours.View();
    // Both views are made before the memory controls come into force, so that the allocation made
    // to fail is the filter's own.
    CPixels const sourceView = source.View();
    plat::testing::ScopedMemoryControls controls;
    for (auto filter : {AreaMin_8, AreaMax_8, AreaDiff_8}) {
        // The failure is armed again for each filter, as one failed allocation uses it up.
        // Comparing all the bytes afterwards shows that the scratch memory is obtained before the
        // first destination sample is written.
        plat::testing::FailAllocation(1); // the scratch rows
        EXPECT_EQ(test::ThrownCode([&] { filter(view, sourceView, 3, 3); }), -108);
        EXPECT_EQ(ours.bytes, before.bytes);
    }
}

// Sources that end exactly where the windows do and destinations of the
// exact width, every row against an inaccessible page.
TEST(AreaOperations, FiltersStayInsideTheirRows)
{
    // No results are compared in this test. Its check is the guarded memory itself: a read or
    // write past the end of a row touches the inaccessible page and stops the run.
    std::mt19937 random(150);
    for (Window const window : kWindows) {
        for (int shear : {-1, 0, 1}) {
            SCOPED_TRACE(Describe(window, shear));
            int const width = 13, height = 3;
            int const sourceWidth = width + window.w - 1 + (shear ? window.h - 1 : 0);
            GuardedPixels source(2, sourceWidth, height + window.h - 1);
            // Lengths are in bytes here, so rows of 32-bit samples are four times as long, and
            // Describe is told the sample size of 4 below.
            GuardedPixels source32(2, 4 * sourceWidth, height + window.h - 1);
            GuardedPixels destination(2, width, height);
            GuardedPixels destination32(2, 4 * width, height);
            // Bytes of 0 to 3 give many ties among the 8-bit samples. Four of them together form
            // words up to 0x03030303, mostly far above the 1024 bins used below, so the counting
            // in the top bin is exercised as well.
            for (GuardedPixels* g : {&source, &source32})
                for (int p = 0; p < 2; ++p)
                    for (int y = 0; y < g->Height(); ++y)
                        for (int x = 0; x < g->Length(); ++x)
                            g->Row(p, y)[x] = static_cast<Byte>(random() % 4);
            CPixels s, s32, d, d32;
            source.Describe(s);
            source32.Describe(s32, 4);
            destination.Describe(d);
            destination32.Describe(d32, 4);
            unsigned int histogram[1 << 10];
            // These four take no shear argument, so they run only in the rectangular pass, where
            // the source is exactly as wide as they need.
            if (shear == 0) {
                AreaMin_8(d, s, window.w, window.h);
                AreaMax_8(d, s, window.w, window.h);
                AreaDiff_8(d, s, window.w, window.h);
                TileAve_8(d, s, window.w, window.h, true);
            }
            AreaBlur_8(d, s, window.w, window.h, shear, true);
            AreaBlur_U32(d32, s32, window.w, window.h, shear, false);
            // For the 1 × 1 window, ranks 2 here and 3 below exceed the area and count as 1, so
            // these calls also run the clamping next to the guarded page.
            AreaRank_8(d, s, window.w, window.h, 2, shear);
            AreaRank_U32(d32, s32, histogram, 1 << 10, window.w, window.h, 3, shear);
            AreaMode_8(d, s, window.w, window.h, shear);
        }
    }
}

} // namespace
} // namespace Dravon
