/*
 * Checks that CPixmapScaler cuts a scale into cells and steps as expected, and that the cuts do
 * not show in the samples. Some tests read the step and cell counts, or the pieces logged by
 * LoggingScaler; others compare ScalePixels, over memory and tiled pixmaps, with DirectScale, one
 * kernel call over the whole rectangle. Random sources use a fixed seed and are copied into tiles,
 * so both kinds of pixmap hold equal samples. Several tests with tiles also check that none stays
 * checked out afterwards.
 */
#include "pixels/CPixmapScaler.h"

#include <cerrno>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/VirtualHeapFixture.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixelPrimitives.h"
#include "pixels/ScaleJobs.h"
#include "plat/testing/DescriptorFaults.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using test::Samples;

constexpr unsigned char kSquare64 = 0x80;
constexpr unsigned char kSquare256 = 0x82;

class CPixmapScalerTest : public testing_support::VirtualHeapTest { };

// A scaler that logs the pieces it scales.
class LoggingScaler : public CPixmapScaler {
public:
    using CPixmapScaler::CPixmapScaler;

    // The piece is logged before the throw, so a failed step leaves its entry too; otherwise the
    // call goes on to the base class and really scales. throwAt counts pieces from 1, and 0 turns
    // it off.
    void Scale(CPixmap& dst, CPixmap const& src, CRectL const& dstPiece, CRectL const& srcPiece, int dstFirstPlane,
               int dstPlaneCount, int srcFirstPlane, int srcPlaneCount) override
    {
        pieces.push_back(dstPiece);
        if (throwAt != 0 && static_cast<int>(pieces.size()) == throwAt)
            throw CSystemError(-108);
        CPixmapScaler::Scale(dst, src, dstPiece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane,
                             srcPlaneCount);
    }

    std::vector<CRectL> pieces;
    int throwAt = 0;
};

TEST_F(CPixmapScalerTest, StepsPerCellFollowTheShrinkRatio)
{
    // Steps in each direction are the smallest power of two not below the shrink ratio, up to 128:
    // 2 gives 2, 2.01 gives 4, 300 gives 128, and growing or copying gives 1. Cells are 128
    // destination pixels a side, with the number rounded up: 1000 across is 8 columns, 600 down is
    // 5 rows.
    struct Row {
        char const* name;
        int dstWidth, dstHeight, srcWidth, srcHeight;
        int across, down, columns, rows;
    } const rows[] = {
        {"half of 256 x 256", 128, 128, 256, 256, 2, 2, 1, 1},
        {"ratio 2", 100, 10, 200, 10, 2, 1, 1, 1},
        {"ratio 2.01", 100, 10, 201, 10, 4, 1, 1, 1},
        {"ratio 300", 1, 1, 300, 300, 128, 128, 1, 1},
        {"ratio 3 across, copy down", 1000, 600, 3000, 600, 4, 1, 8, 5},
        {"growing both ways", 300, 200, 30, 20, 1, 1, 3, 2},
        {"copying", 256, 129, 256, 129, 1, 1, 2, 2},
        {"growing across, ratio 1.5 down", 200, 100, 100, 150, 1, 2, 2, 1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryPixmap dst(8, row.dstWidth, row.dstHeight, 1, 4, 0);
        CMemoryPixmap src(8, row.srcWidth, row.srcHeight, 1, 4, 0);
        CPixmapScaler const scaler(dst, src, kPixSampleU8, 0, -1, 0, -1);
        EXPECT_EQ(scaler.GetStepsAcross(), row.across);
        EXPECT_EQ(scaler.GetStepsDown(), row.down);
        EXPECT_EQ(scaler.GetStepsPerCell(), static_cast<unsigned int>(row.across * row.down));
        EXPECT_EQ(scaler.GetColumns(), row.columns);
        EXPECT_EQ(scaler.GetRows(), row.rows);
        EXPECT_EQ(scaler.GetCellWidth(), 128);
    }
}

TEST_F(CPixmapScalerTest, EachStepScalesOnePieceOfItsCell)
{
    CMemoryPixmap dst(8, 128, 128, 1, 4, 0);
    CMemoryPixmap src(8, 256, 256, 1, 4, 0);
    LoggingScaler scaler(dst, src, kPixSampleU8, 0, -1, 0, -1);
    EXPECT_EQ(scaler.AllTotal(), 4u);
    // Here each ProcessAll call does one step and returns the number done, 0 once nothing is left.
    // With a ratio of 2 both ways the 128-pixel cell falls into four 64-pixel pieces, taken across
    // before down.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scaler.ProcessAll(), 1u);
    EXPECT_EQ(scaler.ProcessAll(), 0u);
    EXPECT_EQ(scaler.pieces,
              (std::vector<CRectL>{{0, 0, 64, 64}, {64, 0, 128, 64}, {0, 64, 64, 128}, {64, 64, 128, 128}}));
}

TEST_F(CPixmapScalerTest, APieceOutsideTheDestinationIsStillCounted)
{
    // 130 wide at ratio 2: the second cell column is 2 wide, and its second
    // piece lies past the destination.
    CMemoryPixmap dst(8, 10, 0, 130, 10, 1, 4, 0);
    CMemoryPixmap src(8, 260, 10, 1, 4, 0);
    LoggingScaler scaler(dst, src, kPixSampleU8, 0, -1, 0, -1);
    struct Counter {
        static bool Progress(unsigned int steps, void* data)
        {
            *static_cast<unsigned int*>(data) += steps;
            return true;
        }
    };
    unsigned int reported = 0, count = 0;
    EXPECT_TRUE(scaler.ContinueAll(count, Counter::Progress, &reported));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(reported, 4u);
    // The first cell covers 10 to 138 in two pieces. The second starts at 138, where its first
    // piece is cut at the right edge, 140, and its second would start at 202; that step scales
    // nothing but still counts, giving 4 steps and 3 pieces.
    EXPECT_EQ(scaler.pieces, (std::vector<CRectL>{{10, 0, 74, 10}, {74, 0, 138, 10}, {138, 0, 140, 10}}));
}

TEST_F(CPixmapScalerTest, RectanglesOutsideTheirPixmapsLeaveTheScalerEmpty)
{
    CMemoryPixmap dst(8, 100, 100, 1, 4, 0);
    CMemoryPixmap src(8, 10, 10, 200, 200, 1, 4, 0);
    struct Row {
        char const* name;
        CRectL dstRect, srcRect;
    } const rows[] = {
        {"source past its pixmap", {0, 0, 50, 50}, {10, 10, 211, 100}},
        {"source before its pixmap", {0, 0, 50, 50}, {9, 10, 100, 100}},
        {"destination past its pixmap", {60, 0, 101, 50}, {10, 10, 100, 100}},
        {"empty destination", {5, 5, 5, 50}, {10, 10, 100, 100}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        LoggingScaler scaler(dst, src, row.dstRect, row.srcRect, kPixSampleU8, 0, -1, 0, -1);
        EXPECT_TRUE(scaler.IsEmpty());
        EXPECT_EQ(scaler.GetStepsPerCell(), 0u);
        EXPECT_EQ(scaler.GetStepsAcross(), 0);
        EXPECT_EQ(scaler.GetDstBounds(), CRectL());
        EXPECT_EQ(scaler.AllTotal(), 0u);
        EXPECT_EQ(scaler.FinishAll(), 0u);
        EXPECT_TRUE(scaler.pieces.empty());
        EXPECT_EQ(scaler.GetDst(), &dst) << "the pixmaps stay";
    }
    LoggingScaler scaler(dst, src, kPixSampleU8, 0, -1, 0, -1);
    EXPECT_FALSE(scaler.IsEmpty());
    scaler.ClearPixmaps();
    EXPECT_EQ(scaler.GetDst(), nullptr);
    // Bounds set after ClearPixmaps have no pixmap to lie in, so the scaler stays empty.
    scaler.SetBounds(CRectL(0, 0, 10, 10), CRectL(10, 10, 20, 20));
    EXPECT_TRUE(scaler.IsEmpty());
    EXPECT_EQ(scaler.AllTotal(), 0u);
}

TEST_F(CPixmapScalerTest, SettingTheBoundsAgainRestartsEveryCell)
{
    CMemoryPixmap dst(8, 200, 100, 1, 4, 0);
    CMemoryPixmap src(8, 400, 100, 1, 4, 0);
    CPixmapScaler scaler(dst, src, kPixSampleU8, 0, -1, 0, -1);
    // 200 pixels at a ratio of 2 make two cells of 2 steps each, 4 in all. SetBounds and
    // SetPixmaps each put the finished steps back to do, even when given the same values.
    EXPECT_EQ(scaler.FinishAll(), 4u);
    EXPECT_EQ(scaler.AllToDo(), 0u);
    scaler.SetBounds(dst.Bounds(), src.Bounds());
    EXPECT_EQ(scaler.AllToDo(), 4u);
    scaler.FinishAll();
    scaler.SetPixmaps(dst, src, 0, -1, 0, -1);
    EXPECT_EQ(scaler.AllToDo(), 4u);
}

TEST_F(CPixmapScalerTest, AStepThatThrowsDoesNotAdvanceItsCell)
{
    CMemoryPixmap dst(8, 100, 100, 1, 4, 0);
    CMemoryPixmap src(8, 300, 100, 1, 4, 0);
    LoggingScaler scaler(dst, src, kPixSampleU8, 0, -1, 0, -1);
    // A ratio of 3 gives the one cell 4 steps. The third throws, so 2 stay done and 2 remain, and
    // the log ends with 5 entries: two done, the failed one, and the last two.
    scaler.throwAt = 3;
    EXPECT_THROW(scaler.FinishAll(), CSystemError);
    EXPECT_EQ(scaler.AllDone(), 2u);
    EXPECT_EQ(scaler.GetState(0, 0), 2u);
    scaler.throwAt = 0;
    EXPECT_EQ(scaler.FinishAll(), 2u);
    EXPECT_EQ(scaler.pieces.size(), 5u) << "the failed piece is taken again";
}

TEST_F(CPixmapScalerTest, EqualRectanglesCopyThePlaneRange)
{
    CMemoryPixmap src(16, 5, 5, 20, 10, 3, 4, 0);
    std::mt19937 random(7);
    test::FillRandom<unsigned short>(src, random);
    CMemoryPixmap dst(16, 0, 0, 30, 20, 2, 4, 0);
    // The four trailing numbers are first plane and count for the destination, then for the
    // source: source plane 2 goes to destination plane 1.
    ScalePixels(dst, src, CRectL(10, 10, 30, 20), src.Bounds(), kPixSampleU16, 1, 1, 2, 1);
    // Samples are compared as bytes: a source row is 20 * 2 = 40, a destination row 30 * 2 = 60,
    // and the copy begins 10 rows down and 10 pixels, or 20 bytes, in. Plane 0 must still be zero.
    Samples const from = test::PlaneSamples(src, 2);
    Samples const to = test::PlaneSamples(dst, 1);
    for (int y = 0; y < 10; ++y)
        EXPECT_TRUE(std::equal(from.begin() + y * 40, from.begin() + y * 40 + 40, to.begin() + (y + 10) * 60 + 20))
            << "row " << y;
    EXPECT_EQ(test::PlaneSamples(dst, 0), Samples(30 * 20 * 2, 0));
}

// ScalePixels over memory and tiled pixmaps against one kernel call over the
// whole rectangle, at rectangles that cut cells, pieces and tiles anywhere.
template <class T> class ScalePixelsSamples : public CPixmapScalerTest { };
using SampleTypes = testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(ScalePixelsSamples, SampleTypes);

TYPED_TEST(ScalePixelsSamples, MatchesOneKernelCall)
{
    using T = TypeParam;
    int constexpr bits = 8 * sizeof(T);
    // CMemoryPixmap takes the sample size in bits and CVirtualPixmap its base-2 logarithm: 8, 16
    // and 32 bits are 3, 4 and 5.
    unsigned char constexpr log2 = sizeof(T) == 1 ? 3 : sizeof(T) == 2 ? 4 : 5;
    // Shrinking by 130 goes past the limit of 128 steps, so a piece is one destination pixel wide
    // and reads 130 source pixels. The copy row has equal sizes, 199 x 148, at different origins.
    struct Row {
        char const* name;
        CRectL dst, src;
    } const rows[] = {
        {"shrink 3.3 x 2.2", {3, 5, 143, 270}, {0, 1, 462, 584}},
        {"grow both", {0, 0, 301, 150}, {20, 30, 131, 70}},
        {"grow across, shrink down by 7", {10, 0, 290, 40}, {0, 0, 200, 280}},
        {"shrink across by 130", {0, 0, 4, 100}, {0, 0, 520, 100}},
        {"copy", {1, 2, 200, 150}, {9, 7, 208, 155}},
    };
    std::mt19937 random(8);
    CMemoryPixmap src(bits, 0, 0, 520, 600, 2, 4, 0);
    test::FillRandom<T>(src, random);
    CVirtualPixmap tiledSrc(log2, 520, 600, 2, kSquare64, false, false);
    CopyPixels(tiledSrc, src, 0, -1, 0, -1);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryPixmap expected(bits, 0, 0, 301, 280, 2, 4, 0);
        test::DirectScale<T>(expected, src, row.dst, row.src, 0, 0, 2);

        CMemoryPixmap memory(bits, 0, 0, 301, 280, 2, 4, 0);
        ScalePixels(memory, src, row.dst, row.src, test::kSampleOf<T>, 0, -1, 0, -1);
        // Whole planes are compared, not just the rectangle, so a write outside it fails as well.
        EXPECT_EQ(test::AllPlanes(memory), test::AllPlanes(expected)) << "memory to memory";

        CVirtualPixmap tiledDst(log2, 301, 280, 2, kSquare64, true, false);
        // Tiles come from the heap as they were last used.
        tiledDst.Clear();
        ScalePixels(tiledDst, tiledSrc, row.dst, row.src, test::kSampleOf<T>, 0, -1, 0, -1);
        EXPECT_EQ(test::AllPlanes(tiledDst), test::AllPlanes(expected)) << "tiled to tiled";
        EXPECT_TRUE(test::CheckedOutTiles(tiledDst).empty());
        EXPECT_TRUE(test::CheckedOutTiles(tiledSrc).empty());
    }
}

// A grow too large to read through one copy, between a pixmap in memory
// and one in tiles either way round, against one kernel call: the
// destination's single tile is cut where the source's tiles change.
TYPED_TEST(ScalePixelsSamples, LargeGrowsBetweenMemoryAndTiles)
{
    using T = TypeParam;
    int constexpr bits = 8 * sizeof(T);
    unsigned char constexpr log2 = sizeof(T) == 1 ? 3 : sizeof(T) == 2 ? 4 : 5;
    // 800 x 600 pixels come from 283 x 208, growing by about 2.8 and 2.9, and neither rectangle
    // starts at its pixmap's corner.
    CRectL const dstRect(5, 3, 805, 603), srcRect(7, 9, 290, 217);
    std::mt19937 random(12);
    CMemoryPixmap src(bits, 0, 0, 300, 230, 2, 4, 0);
    test::FillRandom<T>(src, random);
    CVirtualPixmap tiledSrc(log2, 300, 230, 2, kSquare64, false, false);
    CopyPixels(tiledSrc, src, 0, -1, 0, -1);
    CMemoryPixmap expected(bits, 0, 0, 810, 610, 2, 4, 0);
    test::DirectScale<T>(expected, src, dstRect, srcRect, 0, 0, 2);

    CMemoryPixmap memory(bits, 0, 0, 810, 610, 2, 4, 0);
    ScalePixels(memory, tiledSrc, dstRect, srcRect, test::kSampleOf<T>, 0, -1, 0, -1);
    EXPECT_EQ(test::AllPlanes(memory), test::AllPlanes(expected)) << "tiles to memory";
    EXPECT_TRUE(test::CheckedOutTiles(tiledSrc).empty());

    CVirtualPixmap tiledDst(log2, 810, 610, 2, kSquare64, true, false);
    tiledDst.Clear();
    ScalePixels(tiledDst, src, dstRect, srcRect, test::kSampleOf<T>, 0, -1, 0, -1);
    EXPECT_EQ(test::AllPlanes(tiledDst), test::AllPlanes(expected)) << "memory to tiles";
    EXPECT_TRUE(test::CheckedOutTiles(tiledDst).empty());
}

// The three planes of a 3000 x 600 photograph shrunk to 1000 x 600 give the
// same bytes from memory, from tiles of 256 pixels, cell by cell under a
// callback that stops every third step, and from one kernel call.
TEST_F(CPixmapScalerTest, AnRgbImageShrinksTheSameFourWays)
{
    CMemoryPixmap src(8, 3000, 600, 3, 4, 0);
    std::mt19937 random(9);
    test::FillRandom<unsigned char>(src, random);

    CMemoryPixmap direct(8, 1000, 600, 3, 4, 0);
    test::DirectScale<unsigned char>(direct, src, direct.Bounds(), src.Bounds(), 0, 0, 3);
    std::vector<Samples> const expected = test::AllPlanes(direct);

    CMemoryPixmap memory(8, 1000, 600, 3, 4, 0);
    ScalePixels(memory, src, kPixSampleU8, 0, -1, 0, -1);
    EXPECT_EQ(test::AllPlanes(memory), expected) << "memory to memory";

    CVirtualPixmap tiledSrc(3, 3000, 600, 3, kSquare256, true, false);
    CVirtualPixmap tiledDst(3, 1000, 600, 3, kSquare256, true, false);
    CopyPixels(tiledSrc, src, 0, -1, 0, -1);
    ScalePixels(tiledDst, tiledSrc, kPixSampleU8, 0, -1, 0, -1);
    EXPECT_EQ(test::AllPlanes(tiledDst), expected) << "virtual to virtual";

    CMemoryPixmap stepped(8, 1000, 600, 3, 4, 0);
    CPixmapScaler scaler(stepped, src, kPixSampleU8, 0, -1, 0, -1);
    ASSERT_EQ(scaler.GetColumns(), 8);
    ASSERT_EQ(scaler.GetRows(), 5);
    ASSERT_EQ(scaler.GetStepsPerCell(), 4u);
    struct EveryThird {
        // The call counter lives outside the runs, so the stops fall on calls 3, 6, 9 and so on,
        // however often the work is resumed.
        static bool Progress(unsigned int, void* data) { return ++*static_cast<int*>(data) % 3 != 0; }
    };
    int calls = 0, runs = 0;
    unsigned int count = 0;
    // ContinueAll returns false when the callback stops it, and the next call goes on from there,
    // adding to count. 8 * 5 cells of 4 steps are 160 steps, or 53 groups of three and one over,
    // so 53 runs stop and one more does the last step and returns true. The limit of 100 ends the
    // loop if the work makes no progress.
    while (!scaler.ContinueAll(count, EveryThird::Progress, &calls))
        ASSERT_LT(++runs, 100);
    EXPECT_EQ(count, 160u);
    EXPECT_EQ(runs, 53);
    EXPECT_EQ(test::AllPlanes(stepped), expected) << "cell by cell, stopped and resumed";
}

// Heap room for a handful of tiles and a swap file that cannot be written:
// writing the scaled pixels into tiles must page out changed ones and fails.
TEST_F(CPixmapScalerTest, AFailingWriteIntoTilesReachesTheCaller)
{
    // The limit is 16384 bytes, while the destination alone has 300 * 200 = 60000 bytes of
    // samples, so changed tiles must leave the heap before the scale is done.
    Heap().SetVirtualMaximum(4 * 4096);
    CMemoryPixmap src(8, 600, 400, 1, 4, 0);
    CVirtualPixmap dst(3, 300, 200, 1, kSquare64, true, false);
    pt::DescriptorFaults faults;
    // Writes fail with EIO, which has to come out of ScalePixels as CSystemError, with the
    // destination tiles it held given back on the way.
    faults.add({pt::DescriptorFaults::Call::Write, EIO, 0, 0, 0});
    EXPECT_THROW(ScalePixels(dst, src, kPixSampleU8, 0, -1, 0, -1), CSystemError);
    EXPECT_TRUE(test::CheckedOutTiles(dst).empty());
}

} // namespace
} // namespace Dravon
