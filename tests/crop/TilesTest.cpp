/*
 * Checks how an area is cut into tiles that carry a margin around an inner rectangle. A Tiles
 * record takes an area and a prototype tile; cover lays inner rectangles side by side, while
 * coverDouble overlaps the columns by half a step. ExpectPartition compares a plain cover with a
 * pixel count over the inner area, for random and chosen tilings. Other tests pin down the
 * counting rules, the tile array that a record keeps and reuses, and the rectangle helpers of a
 * single tile.
 */
#include <gtest/gtest.h>

#include "crop/Tiles.h"

#include <random>
#include <sstream>
#include <vector>

namespace CropPhotos {
namespace {

// The order is top, left, height, width, so vertical values come first. Height and width include
// the margin on both sides.
Tile MakeTile(std::int32_t top, std::int32_t left, std::int32_t height, std::int32_t width, std::int32_t margin)
{
    Tile tile;
    tile.top = top;
    tile.left = left;
    tile.height = height;
    tile.width = width;
    tile.margin = margin;
    return tile;
}

// Writes the case as MakeTile calls, so that a failing random case can be copied into a test of
// its own. The prototype's position is given as 0, 0 because the checks use only its size and
// margin.
std::string Describe(Tile const& area, Tile const& prototype)
{
    std::ostringstream text;
    text << "area MakeTile(" << area.top << ", " << area.left << ", " << area.height << ", " << area.width << ", "
         << area.margin << "), prototype MakeTile(0, 0, " << prototype.height << ", " << prototype.width << ", "
         << prototype.margin << ")";
    return text.str();
}

// Checks that the tiles' inner rectangles cover the inner area once each,
// in rows from the top, left to right, and that each tile is its inner
// rectangle grown by the prototype's margin.
void ExpectPartition(Tiles const& tiles, Tile const& area, Tile const& prototype)
{
    std::int32_t const innerTop = area.top + area.margin;
    std::int32_t const innerLeft = area.left + area.margin;
    // A margin may exceed half the area: height 4 with margin 3 gives -2, which counts as an empty
    // inner area.
    std::int32_t const innerHeight = std::max(0, area.height - 2 * area.margin);
    std::int32_t const innerWidth = std::max(0, area.width - 2 * area.margin);
    std::vector<int> covered(std::size_t(innerHeight) * std::size_t(innerWidth), 0);
    // Tiles advance by the prototype's inner size, so inner rectangles touch while the margins of
    // neighbours overlap.
    std::int32_t const stepH = prototype.height - 2 * prototype.margin;
    std::int32_t const stepW = prototype.width - 2 * prototype.margin;
    ASSERT_EQ(tiles.count, tiles.nTiles());
    ASSERT_EQ(tiles.count, tiles.nTileRows() * tiles.nTileColumns());
    // With no columns the count is 0 and the loop is skipped, so the divisions by nTileColumns()
    // below do not meet a zero.
    for (std::int32_t i = 0; i < tiles.count; ++i) {
        Tile const& tile = tiles.tiles[i];
        ASSERT_EQ(tile.margin, prototype.margin) << "tile " << i;
        std::int32_t const top = tile.top + tile.margin;
        std::int32_t const left = tile.left + tile.margin;
        std::int32_t const height = tile.height - 2 * tile.margin;
        std::int32_t const width = tile.width - 2 * tile.margin;
        // Index i runs along the rows: with 7 columns, tile 9 is in row 1, column 2.
        ASSERT_EQ(top, innerTop + (i / tiles.nTileColumns()) * stepH) << "tile " << i;
        ASSERT_EQ(left, innerLeft + (i % tiles.nTileColumns()) * stepW) << "tile " << i;
        // Tiles in the last row or column may be cut short at the area's edge, but none may be
        // empty.
        ASSERT_TRUE(height >= 1 && height <= stepH && width >= 1 && width <= stepW) << "tile " << i;
        for (std::int32_t y = top; y < top + height; ++y) {
            for (std::int32_t x = left; x < left + width; ++x) {
                ASSERT_TRUE(y >= innerTop && y < innerTop + innerHeight && x >= innerLeft && x < innerLeft + innerWidth)
                    << "tile " << i << " leaves the inner area at (" << x << ", " << y << ")";
                ++covered[std::size_t(y - innerTop) * std::size_t(innerWidth) + std::size_t(x - innerLeft)];
            }
        }
    }
    // A 0 here is a gap between tiles and a 2 an overlap. For an empty inner area there is nothing
    // to check.
    for (std::size_t p = 0; p < covered.size(); ++p)
        ASSERT_EQ(covered[p], 1) << "pixel " << p % std::size_t(std::max(innerWidth, 1)) << ", "
                                 << p / std::size_t(std::max(innerWidth, 1)) << " of the inner area";
}

TEST(Tiles, InnerRectanglesPartitionTheInnerArea)
{
    std::mt19937 random(41);
    // One record serves every case: its array is kept and grown, so a
    // tiling after a smaller one is covered too.
    Tiles tiles;
    for (int run = 0; run < 400; ++run) {
        // An extent from 0 to 70 with a margin up to 4 also gives areas with no inner part. The
        // step is drawn first and twice the margin added to it, so the prototype's inner size is
        // at least 1.
        std::uniform_int_distribution<int> coordinate(-50, 50), extent(0, 70), margin(0, 4), step(1, 23);
        Tile const area = MakeTile(coordinate(random), coordinate(random), extent(random), extent(random),
                                   margin(random));
        std::int32_t const prototypeMargin = margin(random);
        Tile const prototype = MakeTile(0, 0, step(random) + 2 * prototypeMargin, step(random) + 2 * prototypeMargin,
                                        prototypeMargin);
        SCOPED_TRACE(Describe(area, prototype));
        tiles.cover(area, prototype);
        ExpectPartition(tiles, area, prototype);
        // A failed ASSERT in ExpectPartition leaves only that function, so the loop has to be
        // stopped here.
        if (HasFatalFailure())
            return;
    }
}

TEST(Tiles, ALargerTilingAfterASmallerOneGetsRoomForItsTiles)
{
    // The array of the first tiling used to be reused as it was, and the
    // second wrote past its end.
    Tiles tiles;
    EXPECT_EQ(tiles.cover(MakeTile(0, 0, 4, 4, 0), MakeTile(0, 0, 4, 4, 0)), 1);
    // The inner area is 38 x 28 and the step 6 - 2 = 4, so 38 / 4 rounds up to 10 rows and 28 / 4
    // gives 7 columns.
    Tile const area = MakeTile(0, 0, 40, 30, 1);
    Tile const prototype = MakeTile(0, 0, 6, 6, 1);
    EXPECT_EQ(tiles.cover(area, prototype), 10 * 7);
    ExpectPartition(tiles, area, prototype);
    // And back to fewer: the larger array serves.
    Tile* const array = tiles.tiles;
    EXPECT_EQ(tiles.cover(MakeTile(0, 0, 5, 5, 0), MakeTile(0, 0, 3, 3, 0)), 4);
    EXPECT_EQ(tiles.tiles, array);
    // Without arguments, cover works from the area and prototype stored in the record, here those
    // of the call before.
    EXPECT_EQ(tiles.cover(), 4);
}

TEST(Tiles, CountsFollowTheInnerAreaAndTheSteps)
{
    // Rows and columns are the inner size divided by the step, rounded up. Overlapping columns use
    // half the step and then take one off: 31 wide with step 10 gives 31 / 5, rounded up to 7,
    // less 1 is 6.
    struct Case {
        char const* name;
        Tile area;
        Tile prototype;
        std::int32_t rows;
        std::int32_t columns;
        std::int32_t overlappingColumns;
    } const cases[] = {
        {"exact fit", MakeTile(0, 0, 20, 30, 0), MakeTile(0, 0, 10, 10, 0), 2, 3, 5},
        {"one past", MakeTile(0, 0, 21, 31, 0), MakeTile(0, 0, 10, 10, 0), 3, 4, 6},
        {"margins", MakeTile(5, 5, 22, 32, 1), MakeTile(0, 0, 12, 12, 1), 2, 3, 5},
        // Odd steps halve downwards: 30 / (7 / 2) = 10, so 9 columns.
        {"odd step", MakeTile(0, 0, 7, 30, 0), MakeTile(0, 0, 7, 7, 0), 1, 5, 9},
        {"narrower than a step", MakeTile(0, 0, 3, 3, 0), MakeTile(0, 0, 10, 10, 0), 1, 1, 1},
        // The overlapping count never falls below one column.
        {"no width", MakeTile(0, 0, 10, 0, 0), MakeTile(0, 0, 10, 10, 0), 1, 0, 1},
        // Margins larger than the area leave a negative inner area: no tiles.
        {"margin past the area", MakeTile(0, 0, 4, 4, 3), MakeTile(0, 0, 2, 2, 0), 0, 0, 1},
        // Steps below 1 lay no tiles instead of dividing by zero.
        {"zero step", MakeTile(0, 0, 10, 10, 0), MakeTile(0, 0, 2, 2, 1), 0, 0, 0},
        {"negative step", MakeTile(0, 0, 10, 10, 0), MakeTile(0, 0, 2, 2, 2), 0, 0, 0},
        // A step of 1 has no half: columns step by one pixel.
        {"step of one", MakeTile(0, 0, 2, 6, 0), MakeTile(0, 0, 1, 1, 0), 2, 6, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Tiles tiles;
        // The fields are set directly, so the counts are checked before any tiles have been laid.
        tiles.area = c.area;
        tiles.prototype = c.prototype;
        EXPECT_EQ(tiles.nTileRows(), c.rows);
        EXPECT_EQ(tiles.nTileColumns(), c.columns);
        EXPECT_EQ(tiles.nTiles(), c.rows * c.columns);
        EXPECT_EQ(tiles.nOverlappingTileColumns(), c.overlappingColumns);
        EXPECT_EQ(tiles.nOverlappingTiles(), c.rows * c.overlappingColumns);
        EXPECT_EQ(tiles.cover(), c.rows * c.columns);
        // Runs on the record that cover has just filled, so the count must be replaced, not kept:
        // "one past" goes from 3 x 4 = 12 tiles to 3 x 6 = 18.
        tiles.coverDouble();
        EXPECT_EQ(tiles.count, c.rows * c.overlappingColumns);
    }
}

TEST(Tiles, DoubleCoverOverlapsColumnsByHalfAStep)
{
    Tiles tiles;
    Tile const area = MakeTile(10, 100, 8, 16, 1);  // inner area 6 x 14 at (101, 11)
    Tile const prototype = MakeTile(0, 0, 6, 8, 1); // steps 4 x 6
    tiles.coverDouble(area, prototype);
    ASSERT_EQ(tiles.nOverlappingTileColumns(), 4); // ceil(14 / 3) - 1
    ASSERT_EQ(tiles.count, 2 * 4);
    // Inner left, inner width of each column; the last is cut at the edge.
    std::int32_t const lefts[4] = {101, 104, 107, 110};
    // Columns start 3 apart but are 6 wide. The inner area ends at 101 + 14 = 115, which leaves 5
    // for the column at 110.
    std::int32_t const widths[4] = {6, 6, 6, 5};
    // Rows do not overlap; they advance by the full step of 4. The inner area ends at 11 + 6 = 17,
    // so the second row is 2 high.
    std::int32_t const tops[2] = {11, 15};
    std::int32_t const heights[2] = {4, 2};
    for (int i = 0; i < tiles.count; ++i) {
        Tile const& tile = tiles.tiles[i];
        SCOPED_TRACE("tile " + std::to_string(i));
        // Adding 1 to a position and taking 2 from a size removes the margin of 1, giving the
        // inner rectangle.
        EXPECT_EQ(tile.left + 1, lefts[i % 4]);
        EXPECT_EQ(tile.width - 2, widths[i % 4]);
        EXPECT_EQ(tile.top + 1, tops[i / 4]);
        EXPECT_EQ(tile.height - 2, heights[i / 4]);
    }
}

TEST(Tile, RelativeRectanglesAndSettingFromTheInner)
{
    Tile tile;
    EXPECT_EQ(tile.top | tile.left | tile.height | tile.width | tile.margin, 0);
    // The arguments are left, top, width, height and margin, unlike the order of MakeTile. The
    // outer rectangle grows by 2 on each side: top 20 - 2 = 18 and height 40 + 4 = 44.
    tile.setInner(10, 20, 30, 40, 2);
    EXPECT_EQ(tile.top, 18);
    EXPECT_EQ(tile.left, 8);
    EXPECT_EQ(tile.height, 44);
    EXPECT_EQ(tile.width, 34);
    EXPECT_EQ(tile.margin, 2);
    // Both rectangles are measured from the tile's own outer corner, so the position 18, 8 plays
    // no part in them.
    IRect32 const inner = tile.innerRelativeIRect32();
    IRect32 const outer = tile.outerRelativeIRect32();
    EXPECT_EQ((std::array {inner.top, inner.left, inner.bottom, inner.right}), (std::array {2, 2, 42, 32}));
    EXPECT_EQ((std::array {outer.top, outer.left, outer.bottom, outer.right}), (std::array {0, 0, 44, 34}));
}

TEST(Tiles, CreateMakesZeroedTilesOnlyForARecordWithoutAnArray)
{
    Tiles tiles;
    tiles.create(3);
    ASSERT_EQ(tiles.count, 3);
    ASSERT_NE(tiles.tiles, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tiles.tiles[i].top | tiles.tiles[i].left | tiles.tiles[i].height | tiles.tiles[i].width
                      | tiles.tiles[i].margin,
                  0);
    Tile* const array = tiles.tiles;
    // The record already has an array, so asking for 10 changes neither the count nor the array. A
    // caller cannot use create to enlarge a record.
    tiles.create(10);
    EXPECT_EQ(tiles.count, 3);
    EXPECT_EQ(tiles.tiles, array);
}

} // namespace
} // namespace CropPhotos
