/*
 * Checks how CPixScanner cuts rectangles of several pixmaps into pieces that one callback can
 * process together. The tests file pixmap rectangles through a constructor or Append, run Scan,
 * and compare what Recorder copied out of the iterators' descriptors at each call. With tiled
 * pixmaps a piece must lie within one tile of each, so its edges come from the tile edges of all
 * of them, measured from the corner of each rectangle. Other cases cover what is refused at
 * filing, scans that end early, and tiles being let go afterwards.
 */
#include "pixels/CPixScanner.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/VirtualHeapFixture.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixIterator.h"
#include "pixels/CPixels.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixmapSamples.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

// The expected pieces below break at multiples of 64 pixels, so another tile shape here would
// invalidate their coordinates.
constexpr unsigned char kSquare64 = 0x80;

// Cases that build a CVirtualPixmap run on this fixture. The plain TEST cases use memory pixmaps
// alone, and the last of them asserts that no virtual heap exists.
class CPixScannerTest : public testing_support::VirtualHeapTest { };

// What one iterator's descriptor held at one call.
struct Piece {
    CRectL bounds;
    // Address of the first sample in the descriptor's first plane. It is compared as a pointer, so
    // equal pieces mean the same memory, not merely equal samples.
    unsigned char const* first;
    friend bool operator==(Piece const&, Piece const&) = default;
};

// GoogleTest finds this through argument-dependent lookup. Without the cast to void const* the
// stream would take the unsigned char pointer for a C string and print samples up to the first
// zero byte.
void PrintTo(Piece const& piece, std::ostream* out)
{
    PrintTo(piece.bounds, out);
    *out << " at " << static_cast<void const*>(piece.first);
}

// Records every call: the pieces of all the iterators in operation order.
struct Recorder {
    std::vector<std::vector<Piece>> calls;
    // The number of calls is at least 1 when it is compared, so -1 lets a scan run to its end.
    int stopAfter = -1; // answer false at this call
    bool throwAtEnd = false;

    // Static, so that its address can serve as the plain callback, with the Recorder travelling
    // through context. Bounds and address are copied out because the same iterator shows another
    // piece at the next call.
    static bool Record(CPixScanner const& scanner, void* context)
    {
        auto& recorder = *static_cast<Recorder*>(context);
        std::vector<Piece> pieces;
        for (int i = 0; i < scanner.GetIteratorCount(); ++i) {
            CPixels const& pixels = scanner.Iterator(i)->GetPixels();
            CRectL bounds;
            pixels.GetBounds(bounds);
            pieces.push_back({bounds, pixels.GetPtr(0)});
        }
        // Stored before the throw and before the count is compared, so the call that ends a scan
        // is recorded too.
        recorder.calls.push_back(pieces);
        if (recorder.throwAtEnd)
            throw CSystemError(-36);
        return static_cast<int>(recorder.calls.size()) != recorder.stopAfter;
    }

    // The bounds of iterator i at every call.
    std::vector<CRectL> BoundsOf(std::size_t i) const
    {
        // The at() below throws std::out_of_range if some call had no iterator i.
        std::vector<CRectL> bounds;
        for (auto const& call : calls)
            bounds.push_back(call.at(i).bounds);
        return bounds;
    }
};

TEST(CPixScanner, ARectangleOutsideItsPixmapIsLeftOut)
{
    CMemoryPixmap pixmap(8, 10, 10, 1, 4, 0);
    // Right and bottom edges are exclusive: the pixmap covers x from 0 to 9 and the rectangle
    // starts at 10, so nothing remains after clipping.
    CPixScanner scanner(pixmap, CRectL(10, 0, 20, 10), 0, -1);
    EXPECT_EQ(scanner.GetIteratorCount(), 0);
    EXPECT_EQ(scanner.Iterator(0), nullptr);
    Recorder recorder;
    scanner.Scan(Recorder::Record, &recorder);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(CPixScanner, TwoMemoryPixmapsMakeOnePiece)
{
    CMemoryPixmap first(8, 0, 0, 20, 20, 1, 4, 0);
    CMemoryPixmap second(8, 100, 100, 30, 30, 2, 4, 0);
    // Both rectangles are 10 x 8. The pairs 0, 1 and 1, 1 give a first plane and a plane count, so
    // the second pixmap is read from its plane 1.
    CPixScanner scanner(first, second, CRectL(5, 5, 15, 13), CRectL(110, 112, 120, 120), 0, 1, 1, 1);
    ASSERT_EQ(scanner.GetIteratorCount(), 2);
    Recorder recorder;
    scanner.Scan(Recorder::Record, &recorder);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0][0], (Piece{{5, 5, 15, 13}, first.Base() + 5 * 20 + 5}));
    // Rows of 30 samples are padded to 32 bytes by the alignment of 4. So 30 * 32 = 960 skips
    // plane 0, 12 * 32 = 384 goes down from y 100 to 112, and 10 goes across: offset 1354.
    EXPECT_EQ(recorder.calls[0][1], (Piece{{110, 112, 120, 120}, second.Base() + 30 * 32 + 12 * 32 + 10}));

    // Scanned again, the same piece again.
    scanner.Scan(Recorder::Record, &recorder);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[1], recorder.calls[0]);
}

TEST(CPixScanner, APixmapOfAnotherClippedSizeIsLeftOut)
{
    CMemoryPixmap destination(8, 20, 20, 1, 4, 0);
    CMemoryPixmap source(8, 10, 8, 1, 4, 0);
    // The source has only 8 rows, so its rectangle clips to 10 x 8 while the destination, filed
    // first, keeps 10 x 10. The later one is dropped without an error.
    CPixScanner scanner(destination, source, CRectL(0, 0, 10, 10), CRectL(0, 0, 10, 10), 0, 1, 0, 1);
    EXPECT_EQ(scanner.GetIteratorCount(), 1);
    EXPECT_EQ(scanner.Iterator(1), nullptr);
    EXPECT_EQ(scanner.Iterator(-1), nullptr);
    Recorder recorder;
    scanner.Scan(Recorder::Record, &recorder);
    EXPECT_EQ(recorder.BoundsOf(0), (std::vector<CRectL>{{0, 0, 10, 10}}));
}

TEST_F(CPixScannerTest, PiecesFollowTheTilesOfATiledPixmap)
{
    CVirtualPixmap tiled(3, 200, 200, 1, kSquare64, true, true);
    CMemoryPixmap memory(8, 50, 50, 150, 150, 1, 1, 0);
    // The tiled rectangle is cut at x 64 and y 64, both 64 from its corner, which puts the memory
    // pixmap's cuts at 60 + 64 = 124 and 70 + 64 = 134.
    CPixScanner scanner(tiled, memory, CRectL(0, 0, 100, 100), CRectL(60, 70, 160, 170), 0, 1, 0, 1);
    Recorder recorder;
    scanner.Scan(Recorder::Record, &recorder);
    EXPECT_EQ(recorder.BoundsOf(0),
              (std::vector<CRectL>{{0, 0, 64, 64}, {64, 0, 100, 64}, {0, 64, 64, 100}, {64, 64, 100, 100}}));
    EXPECT_EQ(
        recorder.BoundsOf(1),
        (std::vector<CRectL>{{60, 70, 124, 134}, {124, 70, 160, 134}, {60, 134, 124, 170}, {124, 134, 160, 170}}));
    for (auto const& call : recorder.calls) {
        CRectL const& piece = call[1].bounds;
        // Rows are exactly 150 bytes, as the alignment is 1. The first piece, at (60, 70), starts
        // at 20 * 150 + 10 = 3010.
        EXPECT_EQ(call[1].first, memory.Base() + (piece.top - 50) * 150 + (piece.left - 50));
    }
    EXPECT_TRUE(test::CheckedOutTiles(tiled).empty());
}

TEST_F(CPixScannerTest, MisalignedTilesAreWalkedInsideTheLeadSegments)
{
    // The first request starts at a tile corner, the second 32 pixels into a
    // tile column: every piece must lie inside one tile of each.
    CVirtualPixmap first(3, 256, 128, 1, kSquare64, true, true);
    CVirtualPixmap second(3, 256, 128, 1, kSquare64, true, true);
    // Measured from the left of each rectangle, the first pixmap has a tile edge at 64 and the
    // second at 32 and 96. Together they cut the width of 128 into four pieces of 32.
    CPixScanner scanner(first, second, CRectL(64, 0, 192, 64), CRectL(32, 64, 160, 128), 0, 1, 0, 1);
    ASSERT_EQ(scanner.GetIteratorCount(), 2);
    Recorder recorder;
    scanner.Scan(Recorder::Record, &recorder);
    EXPECT_EQ(recorder.BoundsOf(0),
              (std::vector<CRectL>{{64, 0, 96, 64}, {96, 0, 128, 64}, {128, 0, 160, 64}, {160, 0, 192, 64}}));
    EXPECT_EQ(recorder.BoundsOf(1),
              (std::vector<CRectL>{{32, 64, 64, 128}, {64, 64, 96, 128}, {96, 64, 128, 128}, {128, 64, 160, 128}}));
    EXPECT_TRUE(test::CheckedOutTiles(first).empty());
    EXPECT_TRUE(test::CheckedOutTiles(second).empty());

    // A third way of cutting has no place.
    CVirtualPixmap third(3, 256, 128, 1, kSquare64, true, true);
    // The left edge lies 16 into a tile column, while the two filed so far lie 0 and 32 into
    // theirs. Append refuses it silently, so the count is the only sign.
    scanner.Append(third, CRectL(16, 0, 144, 64), 0, 1);
    EXPECT_EQ(scanner.GetIteratorCount(), 2);
    // One cut like the second joins its group.
    scanner.Append(third, CRectL(96, 0, 224, 64), 0, 1);
    // 96 is 32 into its tile column, just as the second pixmap's 32 is.
    ASSERT_EQ(scanner.GetIteratorCount(), 3);
    // The earlier calls hold two pieces each, so BoundsOf(2) would throw on them.
    recorder.calls.clear();
    scanner.Scan(Recorder::Record, &recorder);
    EXPECT_EQ(recorder.BoundsOf(2),
              (std::vector<CRectL>{{96, 0, 128, 64}, {128, 0, 160, 64}, {160, 0, 192, 64}, {192, 0, 224, 64}}));
}

TEST_F(CPixScannerTest, SinglePassIteratorsFollowTheLead)
{
    // A memory pixmap, a tiled lead and a tiled pixmap inside one tile; the
    // order of the operation list is the order of appending.
    CMemoryPixmap memory(8, 100, 100, 1, 1, 0);
    CVirtualPixmap lead(3, 256, 256, 1, kSquare64, true, true);
    CVirtualPixmap inside(3, 256, 256, 1, kSquare64, true, true);
    CPixScanner scanner;
    scanner.Append(memory, CRectL(0, 0, 40, 20), 0, 1);
    scanner.Append(lead, CRectL(50, 60, 90, 80), 0, 1);
    scanner.Append(inside, CRectL(130, 130, 170, 150), 0, 1);
    ASSERT_EQ(scanner.GetIteratorCount(), 3);
    EXPECT_EQ(scanner.Iterator(1)->GetPixmap(), &lead);
    Recorder recorder;
    scanner.Scan(Recorder::Record, &recorder);
    // The lead's tile edges at x 64 and y 64 are 14 and 4 from its corner (50, 60), and the other
    // two are cut at the same distances. Pieces run left to right, then down.
    EXPECT_EQ(recorder.BoundsOf(0),
              (std::vector<CRectL>{{0, 0, 14, 4}, {14, 0, 40, 4}, {0, 4, 14, 20}, {14, 4, 40, 20}}));
    EXPECT_EQ(recorder.BoundsOf(1),
              (std::vector<CRectL>{{50, 60, 64, 64}, {64, 60, 90, 64}, {50, 64, 64, 80}, {64, 64, 90, 80}}));
    EXPECT_EQ(
        recorder.BoundsOf(2),
        (std::vector<CRectL>{{130, 130, 144, 134}, {144, 130, 170, 134}, {130, 134, 144, 150}, {144, 134, 170, 150}}));
}

TEST_F(CPixScannerTest, StoppingOrThrowingLetsEveryTileGo)
{
    CVirtualPixmap first(3, 256, 256, 2, kSquare64, false, true);
    CVirtualPixmap second(3, 256, 256, 2, kSquare64, true, true);
    // The second rectangle meets tile edges 54, 118 and 182 from its left, the first at 64, 128
    // and 192. The same holds downwards.
    CPixScanner scanner(first, second, CRectL(0, 0, 200, 200), CRectL(10, 10, 210, 210), 0, -1, 0, -1);
    Recorder stopping;
    stopping.stopAfter = 1;
    scanner.Scan(Recorder::Record, &stopping);
    EXPECT_EQ(stopping.calls.size(), 1u);
    EXPECT_TRUE(test::CheckedOutTiles(first).empty());
    EXPECT_TRUE(test::CheckedOutTiles(second).empty());

    Recorder throwing;
    throwing.throwAtEnd = true;
    // The callback's exception passes through Scan to the caller, yet the tiles must be let go on
    // the way.
    EXPECT_THROW(scanner.Scan(Recorder::Record, &throwing), CSystemError);
    EXPECT_EQ(throwing.calls.size(), 1u);
    EXPECT_TRUE(test::CheckedOutTiles(first).empty());
    EXPECT_TRUE(test::CheckedOutTiles(second).empty());
    // The next scan starts from the first piece again.
    EXPECT_EQ(throwing.calls[0], stopping.calls[0]);
    Recorder whole;
    scanner.Scan(Recorder::Record, &whole);
    EXPECT_EQ(whole.calls.front(), stopping.calls[0]);
    // Seven pieces across and down: 54, 10, 54, 10, 54, 10 and 8 wide.
    EXPECT_EQ(whole.calls.size(), 49u);
}

TEST_F(CPixScannerTest, ObjectOperations)
{
    struct Counter : CScannerPixop {
        bool DoPixop(CPixScanner const& scanner) override
        {
            area += scanner.Iterator(0)->GetPixels().GetWidth() * scanner.Iterator(0)->GetPixels().GetHeight();
            // True for calls 1 and 2, false at call 3, which ends the scan with 13 of the 16 tiles
            // unvisited.
            return ++calls < 3;
        }
        int calls = 0;
        int area = 0;
    } counter;
    CVirtualPixmap pixmap(3, 256, 256, 1, kSquare64, true, true);
    CPixScanner scanner(pixmap, pixmap.Bounds(), 0, 1);
    scanner.Scan(counter);
    EXPECT_EQ(counter.calls, 3);
    EXPECT_EQ(counter.area, 3 * 64 * 64);
}

TEST(CPixScanner, FilingThatCannotGrowFilesNothing)
{
    // No virtual heap stands behind the allocator, so a failed request is
    // final. Whatever Append fails, the iterators filed so far scan in step.
    ASSERT_EQ(CVirtualHeap::Get(false), nullptr);
    // Built before a failure is armed, so that their own allocations are not the ones that fail.
    std::vector<CMemoryPixmap> pixmaps;
    for (int i = 0; i < 6; ++i)
        pixmaps.emplace_back(8, 10, 10, 1, 1, 0);
    for (unsigned k = 1; k < 30; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        CPixScanner scanner;
        int accepted = 0;
        pt::FailAllocation(k);
        for (auto& pixmap : pixmaps) {
            try {
                scanner.Append(pixmap, pixmap.Bounds(), 0, 1);
                ++accepted;
            } catch (CSystemError const& error) {
                EXPECT_EQ(error.GetCode(), -108);
            }
        }
        // Disarmed before the checks and the recorder allocate memory of their own.
        pt::FailAllocation(0);
        // One failure may cost at most one of the six pixmaps; the Appends after it must work
        // again.
        EXPECT_GE(accepted, 5);
        // A failed Append must leave no half-filed iterator behind, or the count would exceed the
        // accepted ones.
        ASSERT_EQ(scanner.GetIteratorCount(), accepted);
        Recorder recorder;
        scanner.Scan(Recorder::Record, &recorder);
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].size(), static_cast<std::size_t>(accepted));
    }
}

} // namespace
} // namespace Dravon
