/*
 * Checks how CPixScaler classes each axis as copying, shrinking or growing, which source pixels a
 * destination piece needs, and what samples Scale writes. SetBounds fixes the two rectangles and
 * builds the hints; SourceRect then turns a destination piece into its source piece, and Scale
 * must be given that very pair. The sample tests scale a piece on its own and compare it with the
 * same area of one direct scale over the whole rectangle. The remaining tests pass unsuitable
 * pixmaps, pieces or planes and expect the destination untouched.
 */
#include "pixels/CPixScaler.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRectL.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/ScaleJobs.h"

namespace Dravon {
namespace {

using test::Samples;

TEST(CPixScaler, AFreshScalerIsEmpty)
{
    CPixScaler const scaler(kPixSampleU16);
    EXPECT_EQ(scaler.GetSample(), kPixSampleU16);
    EXPECT_EQ(scaler.GetDstBounds(), CRectL());
    EXPECT_EQ(scaler.GetSrcBounds(), CRectL());
    EXPECT_EQ(scaler.GetXMode(), 0);
    EXPECT_EQ(scaler.GetYMode(), 0);
    EXPECT_EQ(scaler.GetXFactor(), 1.0f);
    EXPECT_EQ(scaler.GetYFactor(), 1.0f);
    EXPECT_EQ(scaler.GetXHints().Count(), 0u);
    EXPECT_TRUE(scaler.IsEmpty());
    EXPECT_EQ(scaler.GetStepsPerCell(), 0u);
}

TEST(CPixScaler, EachAxisIsClassedOnItsOwn)
{
    // Mode 0 copies, 1 shrinks and 2 grows. Only a shrinking axis gets the factor destination /
    // source, as in 100 / 400 = 0.25, and the others stay at 1 in a new scaler. An axis that is
    // not copied has one hint for each destination pixel, so 10 by 3 pixels give 10 and 3.
    struct Row {
        char const* name;
        CRectL dst, src;
        int xMode, yMode;
        float xFactor, yFactor;
        unsigned long xHints, yHints;
    } const rows[] = {
        {"shrink across, copy down", {0, 0, 100, 50}, {0, 0, 400, 50}, 1, 0, 0.25f, 1.0f, 100, 0},
        {"grow across keeps the factor", {0, 0, 400, 50}, {0, 0, 100, 50}, 2, 0, 1.0f, 1.0f, 400, 0},
        {"shrink down, grow across", {5, 5, 15, 8}, {-3, 0, 2, 9}, 2, 1, 1.0f, 1.0f / 3, 10, 3},
        {"copy both", {0, 0, 7, 7}, {100, 200, 107, 207}, 0, 0, 1.0f, 1.0f, 0, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CPixScaler scaler(kPixSampleU8);
        scaler.SetBounds(row.dst, row.src);
        EXPECT_EQ(scaler.GetDstBounds(), row.dst);
        EXPECT_EQ(scaler.GetSrcBounds(), row.src);
        EXPECT_EQ(scaler.GetXMode(), row.xMode);
        EXPECT_EQ(scaler.GetYMode(), row.yMode);
        EXPECT_FLOAT_EQ(scaler.GetXFactor(), row.xFactor);
        EXPECT_FLOAT_EQ(scaler.GetYFactor(), row.yFactor);
        EXPECT_EQ(scaler.GetXHints().Count(), row.xHints);
        EXPECT_EQ(scaler.GetYHints().Count(), row.yHints);
        EXPECT_TRUE(scaler.IsEmpty()) << "the pixel scaler lays no grid";
    }
}

TEST(CPixScaler, FactorsAndHintsStayUntilTheirAxisChangesMode)
{
    CPixScaler scaler(kPixSampleU8);
    scaler.SetBounds(CRectL(0, 0, 100, 50), CRectL(0, 0, 400, 50));
    // The same sizes the other way round. The axis now grows and gets 400 hints, but the factor of
    // the earlier shrink is still there, so a factor is to be read together with its mode.
    scaler.SetBounds(CRectL(0, 0, 400, 50), CRectL(0, 0, 100, 50));
    EXPECT_EQ(scaler.GetXMode(), 2);
    EXPECT_FLOAT_EQ(scaler.GetXFactor(), 0.25f) << "written only when the axis shrinks";
    scaler.SetBounds(CRectL(0, 0, 400, 50), CRectL(0, 0, 400, 50));
    EXPECT_EQ(scaler.GetXMode(), 0);
    EXPECT_EQ(scaler.GetXHints().Count(), 400u) << "a copying axis leaves its hints";

    // An empty rectangle empties everything.
    scaler.SetBounds(CRectL(0, 0, 0, 50), CRectL(0, 0, 400, 50));
    EXPECT_EQ(scaler.GetDstBounds(), CRectL());
    EXPECT_EQ(scaler.GetSrcBounds(), CRectL());
    EXPECT_EQ(scaler.GetXMode(), 0);
    EXPECT_EQ(scaler.GetXFactor(), 1.0f);
    EXPECT_EQ(scaler.GetXHints().Count(), 0u);
}

TEST(CPixScaler, SourceRectFollowsTheHints)
{
    CPixScaler scaler(kPixSampleU8);
    // Across 30 from 10 (grow), down 10 from 10 at another place (copy).
    scaler.SetBounds(CRectL(100, 100, 130, 110), CRectL(0, 40, 10, 50));
    // Taken after SetBounds has built the hints. They are indexed from the destination's left
    // edge, so column 110 uses entry 10, and last is inclusive, which is why the rows add 1 to it.
    FScaleHint const* const x = scaler.GetXHints().Data();
    struct Row {
        char const* name;
        CRectL piece, source;
    } const rows[] = {
        {"the whole", {100, 100, 130, 110}, {0, 40, 10, 50}},
        {"copying down shifts by the bounds' offset", {110, 103, 111, 105}, {x[10].first, 43, x[10].last + 1, 45}},
        {"the last column, on the last source column", {129, 100, 130, 101}, {9, 40, 10, 41}},
        {"clipped to the destination", {120, 95, 140, 102}, {x[20].first, 40, 10, 42}},
        {"outside the destination", {0, 0, 10, 10}, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts with values that no row expects, so a SourceRect that left the rectangle alone,
        // above all for a piece outside the destination, would be noticed.
        CRectL source(1, 2, 3, 4);
        scaler.SourceRect(row.piece, source);
        EXPECT_EQ(source, row.source);
    }
    // A one-column piece of a growing axis reads one or two columns.
    CRectL source;
    // Growing 10 columns to 30 blends neighbours at most, so one destination column cannot need
    // more than two source columns.
    scaler.SourceRect(CRectL(101, 100, 102, 101), source);
    EXPECT_GE(source.Width(), 1);
    EXPECT_LE(source.Width(), 2);
}

template <class T> class CPixScalerSamples : public testing::Test { };
using SampleTypes = testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(CPixScalerSamples, SampleTypes);

// A piece scaled alone gives the samples of that piece of one kernel call
// over the whole rectangle, whichever the axes' modes.
TYPED_TEST(CPixScalerSamples, APieceMatchesTheWholeScale)
{
    using T = TypeParam;
    // The pixmap depth follows from the sample type, giving 8, 16 and 32 bits for the three types.
    int constexpr bits = 8 * sizeof(T);
    struct Row {
        char const* name;
        CRectL dst, src, piece;
    } const rows[] = {
        {"shrink both", {4, 2, 40, 30}, {0, 0, 97, 70}, {9, 7, 23, 19}},
        {"grow both", {0, 0, 60, 50}, {3, 5, 20, 17}, {31, 1, 59, 49}},
        {"grow across, shrink down", {0, 0, 60, 10}, {3, 5, 20, 45}, {0, 3, 60, 4}},
        {"shrink across, grow down", {2, 2, 12, 40}, {0, 0, 70, 12}, {5, 20, 12, 40}},
        {"copy across, shrink down", {0, 0, 20, 10}, {10, 0, 30, 33}, {3, 3, 20, 10}},
        {"copy both", {0, 0, 20, 10}, {10, 30, 30, 40}, {1, 2, 3, 4}},
    };
    // A fixed seed gives the same samples in every run, so a failing row can be repeated.
    std::mt19937 random(3);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryPixmap src(bits, 0, 0, 100, 80, 3, 4, 0);
        test::FillRandom<T>(src, random);
        CMemoryPixmap whole(bits, 0, 0, 64, 64, 3, 4, 0);
        // The reference: one direct call over the full rectangles, without the scaler's split into
        // pieces.
        test::DirectScale<T>(whole, src, row.dst, row.src, 0, 0, 3);
        CMemoryPixmap pieces(bits, 0, 0, 64, 64, 3, 4, 0);
        CPixScaler scaler(test::kSampleOf<T>);
        scaler.SetBounds(row.dst, row.src);
        CRectL source;
        scaler.SourceRect(row.piece, source);
        scaler.Scale(pieces, src, row.piece, source, 0, -1, 0, -1);
        for (int p = 0; p < 3; ++p) {
            Samples const wholePlane = test::PlaneSamples(whole, p);
            // Zero everywhere but in the piece, so a sample written beside the piece fails the
            // comparison just as a wrong one inside it does. This counts on a new pixmap reading
            // as zero.
            Samples expected(wholePlane.size(), 0);
            std::size_t const rowBytes = 64 * sizeof(T);
            for (int y = row.piece.top; y < row.piece.bottom; ++y) {
                // The plane is compared as bytes, so columns are scaled by the sample size. With
                // two-byte samples a piece at (9, 7) starts at 7 * 128 + 18 = 914.
                std::size_t const at = y * rowBytes + row.piece.left * sizeof(T);
                std::copy_n(wholePlane.begin() + at, row.piece.Width() * sizeof(T), expected.begin() + at);
            }
            EXPECT_EQ(test::PlaneSamples(pieces, p), expected) << "plane " << p;
        }
    }
}

// Calls that break the kernels' preconditions scale nothing: an unknown
// format, pixmaps of another depth than the format's, a piece outside the
// destination rectangle, a source piece other than SourceRect's.
TEST(CPixScaler, CallsTheKernelsCannotServeScaleNothing)
{
    CMemoryPixmap src8(8, 0, 0, 40, 40, 1, 4, 0);
    CMemoryPixmap src16(16, 0, 0, 40, 40, 1, 4, 0);
    // The sources are filled with random samples so that a scale which does run leaves something
    // other than zeros behind.
    std::mt19937 random(4);
    test::FillRandom<unsigned char>(src8, random);
    test::FillRandom<unsigned short>(src16, random);
    CRectL const dstRect(0, 0, 10, 10), srcRect(0, 0, 40, 40);
    struct Row {
        char const* name;
        EPixSample sample;
        CMemoryPixmap const* src;
        int dstBits;
        CRectL piece;
        // False widens the source piece by one column after SourceRect has answered. That is
        // enough to break the match between the pieces, although the pixels asked for are all
        // within the source.
        bool ownSource;
    } const rows[] = {
        {"sample 3", static_cast<EPixSample>(3), &src8, 8, dstRect, true},
        {"16-bit samples in 8-bit pixmaps", kPixSampleU16, &src8, 8, dstRect, true},
        {"a 16-bit source for 8-bit samples", kPixSampleU8, &src16, 8, dstRect, true},
        {"float samples in 16-bit pixmaps", kPixSampleF32, &src16, 16, dstRect, true},
        {"a piece outside the destination rectangle", kPixSampleU8, &src8, 8, {5, 5, 15, 15}, true},
        {"another source piece", kPixSampleU8, &src8, 8, {0, 0, 5, 5}, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryPixmap dst(row.dstBits, 0, 0, 20, 20, 1, 4, 0);
        CPixScaler scaler(row.sample);
        scaler.SetBounds(dstRect, srcRect);
        CRectL source;
        // SourceRect cuts a piece to the destination rectangle, but Scale gets the piece as it
        // stands. For 5 to 15 in a destination that ends at 10, Scale itself has to notice the
        // overhang.
        scaler.SourceRect(row.piece, source);
        if (!row.ownSource)
            source.right += 1;
        scaler.Scale(dst, *row.src, row.piece, source, 0, -1, 0, -1);
        EXPECT_EQ(test::PlaneSamples(dst, 0), Samples(20 * 20 * (row.dstBits / 8), 0));
    }
}

TEST(CPixScaler, PlanesOneSideLacksAreLeftAlone)
{
    CMemoryPixmap src(8, 0, 0, 8, 8, 1, 4, 0);
    std::mt19937 random(5);
    test::FillRandom<unsigned char>(src, random);
    CMemoryPixmap dst(8, 0, 0, 4, 4, 3, 4, 0);
    CPixScaler scaler(kPixSampleU8);
    scaler.SetBounds(dst.Bounds(), src.Bounds());
    CRectL source;
    scaler.SourceRect(dst.Bounds(), source);
    // The last four arguments are first plane and count for the destination, then for the source.
    // From plane 1 the destination has two planes left and the source has one, so a single pair is
    // scaled and only plane 1 changes.
    scaler.Scale(dst, src, dst.Bounds(), source, 1, -1, 0, -1);
    EXPECT_EQ(test::PlaneSamples(dst, 0), Samples(16, 0));
    EXPECT_NE(test::PlaneSamples(dst, 1), Samples(16, 0));
    EXPECT_EQ(test::PlaneSamples(dst, 2), Samples(16, 0));
}

} // namespace
} // namespace Dravon
