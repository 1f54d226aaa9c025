/*
 * Walks CPixIterator over memory pixmaps, address-only pixmaps and tiled virtual pixmaps, checking
 * the segments it yields, where its descriptors point and which tiles it holds. An iterator takes
 * a request rectangle and a plane range, cuts both to the pixmap and starts outside the segments.
 * A Next call or SetPosition moves it, after which CalcPixels or MakePixels describes a piece of
 * the current segment. On a virtual pixmap a move trades the old segment's tiles for the new
 * one's, so the tests compare the pixmap's checked-out and written tiles with the position. The
 * last two tests make memory and swap writes fail.
 */
#include "pixels/CPixIterator.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/VirtualHeapFixture.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixGrid.h"
#include "pixels/CPixels.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixmapSamples.h"
#include "plat/testing/DescriptorFaults.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using test::TileSet;

// Tile size codes for the CVirtualPixmap constructor. This one gives tiles of 64 by 64 pixels, so
// with one byte a sample a tile row is 64 bytes and a tile 4096, numbers that the address and heap
// limit checks below rely on.
constexpr unsigned char kSquare64 = 0x80;
// Tiles of 128 by 128 pixels, used where two pixmaps must cut their requests at different places.
constexpr unsigned char kSquare128 = 0x81;

// Tests that build a CVirtualPixmap need the heap this fixture provides and use TEST_F. Those over
// memory or address-only pixmaps use plain TEST.
class CPixIteratorTest : public testing_support::VirtualHeapTest { };

using Position = std::pair<int, int>;

// Column first, then row, as in SetPosition. Either may be -1 or one past the last segment when
// the iterator stands outside the request.
Position PositionOf(CPixIterator const& iterator) { return {iterator.GetColumn(), iterator.GetRow()}; }

// The tiles a position of the iterator should hold, over planes
// [first, first + count).
TileSet TilesAt(CPixIterator const& iterator, int tileX, int tileY)
{
    // Tile planes are numbered within the pixmap, so the iterator's first plane is added. With
    // planes 1 and 2 selected, position (0, 1) gives {0, 1, 1} and {0, 1, 2}, and a tile of plane
    // 0 found checked out would make the comparison fail.
    TileSet tiles;
    for (int i = 0; i < iterator.GetPlaneCount(); ++i)
        tiles.insert({tileX, tileY, iterator.GetFirstPlane() + i});
    return tiles;
}

TEST(CPixIterator, AMemoryPixmapIsOneSegment)
{
    // One byte a sample, left top at (10, 20), 50 columns by 60 rows, two planes. Rows are padded
    // to a multiple of 4 bytes, so 50 becomes the 52 expected below.
    CMemoryPixmap pixmap(8, 10, 20, 50, 60, 2, 4, 0);
    CPixIterator iterator(pixmap, CRectL(15, 25, 40, 60), 0, -1);
    EXPECT_TRUE(iterator.SinglePass());
    EXPECT_FALSE(iterator.MultiplePass());
    EXPECT_TRUE(iterator.IsNULL());
    EXPECT_EQ(iterator.ReqBounds(), CRectL(15, 25, 40, 60));
    // A new iterator stands one column before the first segment, which is where a left-to-right,
    // top-to-bottom walk begins.
    EXPECT_EQ(PositionOf(iterator), Position(-1, 0));

    ASSERT_TRUE(iterator.Next_LRTB(false));
    EXPECT_EQ(iterator.SegBounds(), CRectL(15, 25, 40, 60));
    // The first two arguments are offsets from the segment's left top. A width or height of 0
    // means the rest of the segment, so four zeros describe all of it.
    CPixels& pixels = iterator.CalcPixels(0, 0, 0, 0);
    CRectL bounds;
    pixels.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(15, 25, 40, 60));
    EXPECT_EQ(pixels.GetPlaneCount(), 2);
    EXPECT_EQ(pixels.GetRowBytes(), 52);
    // Offsets (5, 5) into each plane.
    EXPECT_EQ(pixels.GetPtr(0), pixmap.Base() + 5 * 52 + 5);
    // Plane 1 starts after the 60 rows of plane 0, at 60 * 52 = 3120, and the segment lies 5 * 52
    // + 5 = 265 bytes into it, at 3385 in all.
    EXPECT_EQ(pixels.GetPtr(1), pixmap.Base() + 60 * 52 + 5 * 52 + 5);
    EXPECT_FALSE(iterator.Next_LRTB(false));
    EXPECT_EQ(PositionOf(iterator), Position(1, 0));
}

TEST(CPixIterator, PlaneRangesAreClampedIntoThePixmap)
{
    // Three planes, so a first plane is held to 0 through 2, and a count is then cut to the planes
    // left from there. A count of -1 takes all of those. First 7 with count 2 becomes first 2 with
    // count 1, while first -5 becomes 0 and keeps its count of 2.
    CMemoryPixmap pixmap(8, 4, 4, 3, 1, 0);
    struct Case {
        char const* name;
        int first, count, expectFirst, expectCount;
    } const cases[] = {
        {"all", 0, -1, 0, 3},
        {"negative first", -5, 2, 0, 2},
        {"first past the last", 7, 2, 2, 1},
        {"count too large", 1, 10, 1, 2},
        {"no planes", 1, 0, 1, 0},
        {"from the middle", 1, -1, 1, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CPixIterator iterator(pixmap, c.first, c.count);
        EXPECT_EQ(iterator.GetFirstPlane(), c.expectFirst);
        EXPECT_EQ(iterator.GetPlaneCount(), c.expectCount);
        EXPECT_TRUE(iterator.IsEmpty()) << "no request yet";
    }
    // A pixmap without planes still has an area. The walk yields its segment, and the descriptor
    // simply carries no planes.
    CMemoryPixmap none(8, 4, 4, 0, 1, 0);
    CPixIterator iterator(none, CRectL(0, 0, 4, 4), 0, -1);
    EXPECT_EQ(iterator.GetPlaneCount(), 0);
    ASSERT_TRUE(iterator.Next_LRTB(true));
    EXPECT_EQ(iterator.CalcPixels(0, 0, 0, 0).GetPlaneCount(), 0);
}

TEST(CPixIterator, RequestsOutsideThePixmapAreEmpty)
{
    // The pixmap covers -5 to 5 both ways, so the clipping is tried on negative coordinates as
    // well.
    CMemoryPixmap pixmap(8, -5, -5, 10, 10, 1, 1, 0);
    struct Case {
        char const* name;
        CRectL request;
        CRectL clipped;
    } const cases[] = {
        {"inside", {-5, -5, 5, 5}, {-5, -5, 5, 5}},
        {"reaching out", {-100, 0, 100, 2}, {-5, 0, 5, 2}},
        {"the whole range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5, -5, 5, 5}},
        {"right of it", {5, 0, 10, 5}, {}},
        {"inverted", {3, 3, 1, 1}, {}},
        {"far off", {INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1}, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CPixIterator iterator(pixmap, c.request, 0, 1);
        EXPECT_EQ(iterator.ReqBounds(), c.clipped);
        // Whatever is left after clipping decides both answers: an empty request reports IsEmpty
        // and its first Next already fails.
        EXPECT_EQ(iterator.IsEmpty(), c.clipped.IsEmpty());
        EXPECT_EQ(iterator.Next_LRTB(false), !c.clipped.IsEmpty());
    }

    // A width that takes x past 2^31 - 1 is clipped, not wrapped.
    CMemoryPixmap edge(8, INT_MAX - 20, 0, 10, 10, 1, 1, 0);
    CPixIterator iterator(edge, 0, 1);
    // This form takes left, top, width and height. The right edge INT_MAX - 15 + 1000 does not fit
    // in an int, so the request must end at the pixmap's own edge, INT_MAX - 10.
    iterator.SetRequest(INT_MAX - 15, 2, 1000, 3);
    EXPECT_EQ(iterator.ReqBounds(), CRectL(INT_MAX - 15, 2, INT_MAX - 10, 5));
    // Here the sum does fit: INT_MIN + 1 + INT_MAX is 0, so the request ends far to the left of
    // the pixmap and nothing remains.
    iterator.SetRequest(INT_MIN + 1, 0, INT_MAX, 10);
    EXPECT_TRUE(iterator.IsEmpty());
}

// A contiguous pixmap over a fixed base far from any real memory: the
// iterator only computes addresses from it.
class FarPixmap : public CBasicPixmap {
public:
    using CBasicPixmap::CBasicPixmap;
    // The address is 2^44 and must not be read or written through. The tests that use it look at
    // pointers and bounds alone, so planes of many gigabytes cost no memory.
    unsigned char* Base() const override { return reinterpret_cast<unsigned char*>(std::uintptr_t{1} << 44); }
};

TEST(CPixIterator, DescriptorOffsetsDoNotWrapAtFourGigabytes)
{
    // Rows of 256 KiB: row 2^15 lies 8 GiB into the plane.
    FarPixmap pixmap(32, 1 << 16, 1 << 16, 1, 4);
    CPixIterator iterator(pixmap, CRectL(100, 1 << 15, 200, (1 << 15) + 10), 0, 1);
    ASSERT_TRUE(iterator.Next_LRTB(false));
    // The segment starts at (100, 2^15) and the piece at (1, 2) within it, hence column 101 and
    // row 2^15 + 2. With 4 bytes a pixel and 262144 bytes a row, the offset is 8 GiB plus two rows
    // plus 404 bytes, more than 32 bits can hold.
    long const expected = pixmap.GetOffsetBytes(101, (1 << 15) + 2);
    EXPECT_GT(expected, 1L << 32);
    EXPECT_EQ(iterator.CalcPixels(1, 2, 5, 5).GetPtr(0) - pixmap.Base(), expected);
    CPixels separate;
    // MakePixels fills a descriptor the caller owns, where CalcPixels returns a reference. Both
    // must reach the same address, and the zero extents here run to the segment's right and
    // bottom.
    iterator.MakePixels(separate, 1, 2, 0, 0);
    EXPECT_EQ(separate.GetPtr(0) - pixmap.Base(), expected);
    CRectL bounds;
    separate.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(101, (1 << 15) + 2, 200, (1 << 15) + 10));
}

TEST(CPixIterator, AimingFarOffTheSegmentKeepsThirtyTwoBitBounds)
{
    // Used to overflow the descriptor's width: a piece reaching from near
    // INT_MIN back to the segment.
    FarPixmap pixmap(8, 100, 100, 1, 4);
    CPixIterator iterator(pixmap, CRectL(0, 0, 50, 50), 0, 1);
    ASSERT_TRUE(iterator.Next_LRTB(false));
    CPixels pixels;
    // Reaching from INT_MIN + 3 to the segment's right edge at 50 would take a width of 2^31 + 47.
    // The left edge is kept as asked and the width is held at INT_MAX.
    iterator.MakePixels(pixels, INT_MIN + 3, 0, 0, 0);
    CRectL bounds;
    pixels.GetBounds(bounds);
    EXPECT_EQ(bounds.left, INT_MIN + 3);
    EXPECT_EQ(pixels.GetWidth(), INT_MAX);
    // Offsets and extents at the top of the range must stop at INT_MAX rather than wrap to
    // negative bounds, which leaves an empty rectangle in the far corner.
    iterator.CalcPixels(INT_MAX, INT_MAX, INT_MAX, INT_MAX).GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
}

TEST_F(CPixIteratorTest, SegmentsFollowTheTiles)
{
    // 64-pixel tiles; the request runs across from 60 to 200 and down from
    // 10 to 70.
    CVirtualPixmap pixmap(3, 256, 128, 1, kSquare64, true, true);
    // Across, the tile edges at 64, 128 and 192 cut 60 to 200 into widths 4, 64, 64 and 8. Down,
    // the edge at 64 cuts 10 to 70 into heights 54 and 6. Only the outer segments can be partial,
    // so the first and last sizes describe the whole cut.
    CPixIterator iterator(pixmap, CRectL(60, 10, 200, 70), 0, -1);
    EXPECT_EQ(iterator.GetSegmentsAcross(), 4);
    EXPECT_EQ(iterator.GetSegmentsDown(), 2);
    EXPECT_EQ(iterator.GetFirstColumnWidth(), 4);
    EXPECT_EQ(iterator.GetLastColumnWidth(), 8);
    EXPECT_EQ(iterator.GetFirstRowHeight(), 54);
    EXPECT_EQ(iterator.GetLastRowHeight(), 6);
    EXPECT_TRUE(iterator.MultiplePass());
    std::vector<CRectL> const expected = {
        {60, 10, 64, 64}, {64, 10, 128, 64}, {128, 10, 192, 64}, {192, 10, 200, 64},
        {60, 64, 64, 70}, {64, 64, 128, 70}, {128, 64, 192, 70}, {192, 64, 200, 70},
    };
    std::vector<CRectL> seen;
    while (iterator.Next_LRTB(false)) {
        seen.push_back(iterator.SegBounds());
        // The descriptor starts where the segment does inside its tile.
        CVirtualTile const* tile = pixmap.GetTile(iterator.GetColumn() + 0, iterator.GetRow(), 0);
        // Only the first column and first row of segments begin inside a tile, the others at a
        // tile edge. The first segment therefore starts at byte 10 * 64 + 60 = 700 of its tile.
        int const xOffset = iterator.GetColumn() == 0 ? 60 : 0;
        int const yOffset = iterator.GetRow() == 0 ? 10 : 0;
        EXPECT_EQ(iterator.CalcPixels(0, 0, 0, 0).GetPtr(0), tile->GetBlock()->Data() + yOffset * 64 + xOffset);
    }
    EXPECT_EQ(seen, expected);

    // A request inside one tile is one pass with the whole request.
    iterator.SetRequest(CRectL(70, 70, 120, 120));
    EXPECT_TRUE(iterator.SinglePass());
    ASSERT_TRUE(iterator.Next_LRTB(false));
    EXPECT_EQ(iterator.SegBounds(), CRectL(70, 70, 120, 120));
}

TEST_F(CPixIteratorTest, EightScanOrders)
{
    CVirtualPixmap pixmap(3, 192, 128, 2, kSquare64, false, true);
    using Next = bool (CPixIterator::*)(bool);
    // The first pair of letters in a name is the inner, faster direction and the second pair the
    // outer one. A walk starts one step before its first segment on the inner axis and ends one
    // step past its last, with the outer index left on the last line. LRTB over 3 by 2 segments
    // thus runs from (-1, 0) to (3, 1).
    struct Case {
        char const* name;
        Next next;
        Position start;
        std::vector<Position> visits;
        Position end;
    } const cases[] = {
        {"LRTB", &CPixIterator::Next_LRTB, {-1, 0}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, {3, 1}},
        {"LRBT", &CPixIterator::Next_LRBT, {-1, 1}, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}, {3, 0}},
        {"RLTB", &CPixIterator::Next_RLTB, {3, 0}, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}, {-1, 1}},
        {"RLBT", &CPixIterator::Next_RLBT, {3, 1}, {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}, {-1, 0}},
        {"TBLR", &CPixIterator::Next_TBLR, {0, -1}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}, {2, 2}},
        {"TBRL", &CPixIterator::Next_TBRL, {2, -1}, {{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}, {0, 2}},
        {"BTLR", &CPixIterator::Next_BTLR, {0, 2}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}}, {2, -1}},
        {"BTRL", &CPixIterator::Next_BTRL, {2, 2}, {{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}, {0, -1}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Only plane 1 of the two is asked for, so the check in the loop also shows that the tiles
        // of plane 0 are left alone.
        CPixIterator iterator(pixmap, pixmap.Bounds(), 1, 1);
        // The starting places lie outside the segments, so SetPosition answers false although it
        // does move there. The backward orders need this, since a new iterator stands at the start
        // of LRTB.
        EXPECT_FALSE(iterator.SetPosition(c.start.first, c.start.second, false));
        std::vector<Position> visits;
        while ((iterator.*c.next)(true)) {
            visits.push_back(PositionOf(iterator));
            // Exactly the current segment's tiles are held.
            EXPECT_EQ(test::CheckedOutTiles(pixmap), TilesAt(iterator, iterator.GetColumn(), iterator.GetRow()));
        }
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(PositionOf(iterator), c.end);
        EXPECT_TRUE(iterator.IsNULL());
        EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
        EXPECT_FALSE((iterator.*c.next)(true)) << "the end stays the end";
    }
}

TEST_F(CPixIteratorTest, PositioningChecksTilesOutOnlyOnAMove)
{
    CVirtualPixmap pixmap(3, 192, 64, 1, kSquare64, true, true);
    CPixIterator iterator(pixmap, pixmap.Bounds(), 0, 1);
    // The pixmap is 3 tiles by 1. The third argument varies between the calls below to show that
    // staying in place takes no second check-out, whichever value is passed.
    ASSERT_TRUE(iterator.SetPosition(1, 0, false));
    CVirtualTile const* tile = pixmap.GetTile(1, 0, 0);
    EXPECT_EQ(tile->GetCheckOutCount(), 1u);
    EXPECT_TRUE(iterator.SetPosition(1, 0, false));
    EXPECT_TRUE(iterator.SetPosition(1, 0, true));
    EXPECT_EQ(tile->GetCheckOutCount(), 1u);

    // Clamped to one past the end: NULL, nothing held.
    EXPECT_FALSE(iterator.SetPosition(5, 0, false));
    EXPECT_EQ(PositionOf(iterator), Position(3, 0));
    EXPECT_EQ(tile->GetCheckOutCount(), 0u);
    EXPECT_FALSE(iterator.SetPosition(-7, 9, false));
    EXPECT_EQ(PositionOf(iterator), Position(-1, 1));
    EXPECT_EQ(iterator.SegBounds(), CRectL());

    // Changing the request or the planes lets the tiles go.
    ASSERT_TRUE(iterator.SetPosition(2, 0, false));
    // New planes or a new request alter which tiles belong to a position, so both calls drop the
    // current one. The caller has to position again before asking for pixels.
    iterator.SetPlanes(0, -1);
    EXPECT_TRUE(iterator.IsNULL());
    ASSERT_TRUE(iterator.SetPosition(2, 0, false));
    iterator.SetRequest(0, 0, 10, 10);
    EXPECT_TRUE(iterator.IsNULL());
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
    ASSERT_TRUE(iterator.SetPosition(0, 0, false));
    // Unlike SetRequest and SetPlanes this changes nothing but the position: the tiles go back and
    // the iterator can walk the same request again.
    iterator.SetNULL();
    EXPECT_EQ(iterator.ReqBounds(), CRectL(0, 0, 10, 10)) << "SetNULL keeps the request";
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
}

TEST_F(CPixIteratorTest, MarksReachOnlyTheCurrentTiles)
{
    CVirtualPixmap pixmap(3, 128, 128, 3, kSquare64, true, true);
    CPixIterator iterator(pixmap, pixmap.Bounds(), 1, 2);
    iterator.Changed();
    EXPECT_TRUE(test::WrittenTiles(pixmap).empty()) << "no segment, no mark";
    ASSERT_TRUE(iterator.SetPosition(1, 1, false));
    // The argument counts from the iterator's first plane, not the pixmap's. With planes 1 and 2
    // selected, index 1 marks the tile of plane 2.
    iterator.Changed(1);
    EXPECT_EQ(test::WrittenTiles(pixmap), (TileSet{{1, 1, 2}}));
    // Valid indexes here are 0 and 1. Index -1 would lead to plane 0, which the pixmap has but the
    // iterator does not cover, so a check against the pixmap's planes alone would not be enough.
    iterator.Changed(2);
    iterator.Changed(-1);
    EXPECT_EQ(test::WrittenTiles(pixmap), (TileSet{{1, 1, 2}})) << "planes outside the range";
    ASSERT_TRUE(iterator.SetPosition(0, 1, false));
    // Without an argument the mark goes to every plane of the iterator, here 1 and 2. The mark
    // made at (1, 1) stays after the move away from it.
    iterator.Changed();
    EXPECT_EQ(test::WrittenTiles(pixmap), (TileSet{{1, 1, 2}, {0, 1, 1}, {0, 1, 2}}));
    // Moving on checks in unmarked: the marks stay those made.
    ASSERT_TRUE(iterator.SetPosition(0, 0, true));
    // Touch, with or without a plane index, must not make a tile count as written: the set below
    // is the one from before the move.
    iterator.Touch();
    iterator.Touch(0);
    iterator.SetNULL();
    EXPECT_EQ(test::WrittenTiles(pixmap), (TileSet{{1, 1, 2}, {0, 1, 1}, {0, 1, 2}}));
}

TEST_F(CPixIteratorTest, PiecesOfASegmentAddressTheTile)
{
    CVirtualPixmap pixmap(4, 100, 100, 1, kSquare64, true, true);
    // Columns now run from -30 to 70, while the tiles are still laid from the pixmap's left edge.
    // The first tile edge inside it is therefore at x = 34, not at 64.
    pixmap.SetOriginXY(-30, 0);
    test::Samples samples(100 * 100 * 2);
    // Multiplying by 7 makes misplaced reads visible. One row off, 200 bytes, changes a value by
    // 120 modulo 256, and one tile off, 128 bytes, by 128.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<unsigned char>(i * 7);
    test::SetPlaneSamples(pixmap, 0, samples);

    // Across, -20 to 60 is cut at 34, and down, 30 to 90 is cut at 64, which gives the four pieces
    // counted at the end.
    CPixIterator iterator(pixmap, CRectL(-20, 30, 60, 90), 0, 1);
    int pieces = 0;
    while (iterator.Next_LRTB(false)) {
        CRectL const segment = iterator.SegBounds();
        // One column and two rows in, with the width running to the segment's right edge and the
        // height limited to three rows.
        CPixels const& piece = iterator.CalcPixels(1, 2, 0, 3);
        CRectL bounds;
        piece.GetBounds(bounds);
        EXPECT_EQ(bounds, CRectL(segment.left + 1, segment.top + 2, segment.right, segment.top + 5));
        // Each sample the descriptor addresses is the pixmap's at that place.
        for (int y = bounds.top; y < bounds.bottom; ++y) {
            for (int x = bounds.left; x < bounds.right; ++x) {
                // The descriptor's pointer belongs to the piece's left top, so coordinates are
                // taken relative to its bounds. They step by the tile's row bytes down and by two
                // bytes a sample across.
                unsigned char const* at =
                    piece.GetPtr(0) + (y - bounds.top) * piece.GetRowBytes() + 2 * (x - bounds.left);
                // The sample buffer is the whole plane without tiles, 100 samples of two bytes a
                // row. Column -19 in row 32 is at 2 * (3200 + 11) = 6422.
                std::size_t const index = 2 * (static_cast<std::size_t>(y) * 100 + (x + 30));
                ASSERT_EQ(at[0], samples[index]) << x << ", " << y;
                ASSERT_EQ(at[1], samples[index + 1]);
            }
        }
        ++pieces;
    }
    EXPECT_EQ(pieces, 4);
}

TEST_F(CPixIteratorTest, AlignmentComparesHowRequestsAreCut)
{
    CVirtualPixmap small(3, 512, 512, 1, kSquare64, true, false);
    CVirtualPixmap large(3, 512, 512, 1, kSquare128, true, false);
    // Requests on tiles of different sizes align when they have equally many segments with equal
    // end sizes. 32 to 96 cut at 64 and 96 to 160 cut at 128 both give 32 and 32, while 100 to 164
    // gives 28 and 36. In the last case the small tiles cut 32, 64, 32 and the large ones 32, 96.
    struct Case {
        char const* name;
        CRectL a, b;
        bool aligned;
    } const cases[] = {
        {"two segments each, equal ends", {32, 0, 96, 64}, {96, 0, 160, 64}, true},
        {"two segments, different ends", {32, 0, 96, 64}, {100, 0, 164, 64}, false},
        {"one segment each", {0, 0, 10, 10}, {200, 200, 210, 210}, true},
        {"three across never align", {32, 0, 160, 64}, {96, 0, 224, 64}, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CPixIterator const a(small, c.a, 0, 1);
        CPixIterator const b(large, c.b, 0, 1);
        EXPECT_EQ(a.AlignsWith(b), c.aligned);
        EXPECT_EQ(b.AlignsWith(a), c.aligned);
    }
    // Three across on the same tiles, cut at the same places.
    CPixIterator const a(small, CRectL(32, 0, 160, 64), 0, 1);
    // The tile edges at 128 and 192 cut 96 to 224 into 32, 64 and 32, the same as a, although the
    // two requests lie at different places.
    CPixIterator const b(small, CRectL(96, 64, 224, 128), 0, 1);
    EXPECT_TRUE(a.AlignsWith(b));

    // Against a grid: the same cuts, and the mirror answers alike.
    CPixGrid const grid(CRectL(0, 0, 128, 64), CRectL(-32, 0, 32, 64));
    EXPECT_TRUE(a.AlignsWith(grid));
    EXPECT_TRUE(grid.AlignsWith(a));
    CPixGrid const other(CRectL(0, 0, 128, 64), CRectL(0, 0, 64, 64));
    EXPECT_FALSE(a.AlignsWith(other));
    EXPECT_FALSE(other.AlignsWith(a));
}

TEST_F(CPixIteratorTest, CopiesStartNowhereAndHoldNothing)
{
    CVirtualPixmap pixmap(3, 128, 128, 2, kSquare64, true, true);
    CPixIterator iterator(pixmap, CRectL(10, 10, 100, 100), 0, -1);
    ASSERT_TRUE(iterator.SetPosition(1, 1, false));
    // A copy takes over the request and the planes but not the position. If it shared the position
    // it would also need check-outs of its own to balance the later check-in.
    CPixIterator copy(iterator);
    EXPECT_TRUE(copy.IsNULL());
    EXPECT_EQ(copy.ReqBounds(), iterator.ReqBounds());
    EXPECT_EQ(copy.GetPlaneCount(), 2);
    EXPECT_TRUE(copy.AlignsWith(iterator));
    EXPECT_EQ(test::CheckedOutTiles(pixmap), TilesAt(iterator, 1, 1));
    ASSERT_TRUE(copy.SetPosition(0, 0, false));

    // Assignment gives back what the target held.
    CPixIterator target(pixmap, CRectL(0, 0, 50, 50), 1, 1);
    ASSERT_TRUE(target.SetPosition(0, 0, false));
    target = iterator;
    EXPECT_TRUE(target.IsNULL());
    EXPECT_EQ(target.GetPlaneCount(), 2);
    // The copy held the tiles at (0, 0) until this assignment, and the target lost its own in the
    // one before, so just the original's tiles at (1, 1) remain checked out.
    copy = target;
    EXPECT_EQ(test::CheckedOutTiles(pixmap), TilesAt(iterator, 1, 1));
    // Goes further than SetNULL by dropping the pixmap too. Afterwards the tile width reads 0 and
    // a walk ends at once.
    iterator.SetVoid();
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
    EXPECT_EQ(iterator.GetPixmap(), nullptr);
    EXPECT_EQ(iterator.GetTileWidth(), 0);
    EXPECT_FALSE(iterator.Next_LRTB(true));
}

TEST_F(CPixIteratorTest, AFailedCheckOutLeavesNothingHeld)
{
    // Each tile's first check-out takes a new block; block memory runs out
    // at each request in turn until a walk gets through.
    auto* const allocator = new test::RunningOutAllocator;
    CVirtualBlock::SetAllocator(allocator);
    int failures = 0;
    // Three by two tiles in two planes take 12 blocks, so rounds 1 to 12 fail somewhere in the
    // walk and round 13 completes it.
    for (unsigned k = 1; k <= 13; ++k) {
        SCOPED_TRACE("block " + std::to_string(k));
        allocator->RunOutAt(k);
        {
            // The pixmap and the iterator live in an inner block, so that both are gone before the
            // heap under them is shut down.
            CVirtualPixmap pixmap(3, 192, 128, 2, kSquare64, false, false);
            CPixIterator iterator(pixmap, pixmap.Bounds(), 0, -1);
            int segments = 0;
            try {
                while (iterator.Next_LRTB(true))
                    ++segments;
                EXPECT_EQ(k, 13u) << "twelve tiles, twelve blocks";
                EXPECT_EQ(segments, 6);
            } catch (CSystemError const& error) {
                ++failures;
                EXPECT_EQ(error.GetCode(), -108);
                // A segment takes two blocks. Rounds 3 and 4 both fail after one full segment, but
                // in round 4 the tile of plane 0 is already checked out when plane 1 fails, so the
                // move has to give it back.
                EXPECT_EQ(segments, static_cast<int>(k - 1) / 2);
                EXPECT_TRUE(iterator.IsNULL());
                EXPECT_EQ(PositionOf(iterator), Position(-1, 0));
                EXPECT_EQ(iterator.SegBounds(), CRectL());
            }
            EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
        }
        // A new heap for the next round, so that no block is reused.
        ShutDown();
    }
    EXPECT_EQ(failures, 12);
}

TEST_F(CPixIteratorTest, TilesSwapOutBetweenSegments)
{
    // Room for two tiles: walking six segments of two planes pages tiles out
    // and back in, and what was written comes back.
    Heap().SetVirtualMaximum(2 * 4096);
    CVirtualPixmap pixmap(3, 192, 128, 2, kSquare64, true, true);
    CPixIterator iterator(pixmap, pixmap.Bounds(), 0, -1);
    // A segment gets value in plane 0 and value + 1 in plane 1, so the twelve tiles receive 1 to
    // 12 and a mix-up between any two of them shows.
    unsigned char value = 1;
    while (iterator.Next_LRTB(true)) {
        CPixels& pixels = iterator.CalcPixels(0, 0, 0, 0);
        for (int p = 0; p < 2; ++p)
            for (int y = 0; y < pixels.GetHeight(); ++y)
                std::memset(pixels.GetPtr(p) + y * pixels.GetRowBytes(), value + p, 64);
        // Marked before the walk moves on, since Changed reaches only the tiles the iterator holds
        // now.
        iterator.Changed();
        value += 2;
    }
    EXPECT_FALSE(SwapFilesOnDisk().empty());
    value = 1;
    // Past the end a further Next keeps failing, so the position is reset before the second walk.
    iterator.SetNULL();
    while (iterator.Next_LRTB(false)) {
        // One pixel in the far corner of the tile, its last byte, which also shows that the block
        // came back to its full length.
        CPixels& pixels = iterator.CalcPixels(63, 63, 1, 1);
        EXPECT_EQ(pixels.GetPtr(0)[0], value);
        EXPECT_EQ(pixels.GetPtr(1)[0], value + 1);
        value += 2;
    }

    // A swap file that cannot be written: the move fails, the iterator is
    // NULL and holds nothing.
    ASSERT_TRUE(iterator.SetPosition(0, 0, false));
    // The two tiles are marked and then checked in, so they fill the heap with contents that must
    // be written out before other tiles can have the room.
    iterator.Changed();
    iterator.SetNULL();
    pt::DescriptorFaults faults;
    // Added only at this point, because the moves above may write to the swap file too and have to
    // succeed.
    faults.add({pt::DescriptorFaults::Call::Write, EIO, 0, 0, 0});
    EXPECT_THROW(iterator.SetPosition(2, 1, false), CSystemError);
    EXPECT_TRUE(iterator.IsNULL());
    EXPECT_TRUE(test::CheckedOutTiles(pixmap).empty());
}

} // namespace
} // namespace Dravon
