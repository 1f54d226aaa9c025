/*
 * Checks a grid that cuts a bounding rectangle into cells along a lattice, whose origin and pitch
 * come from a cell rectangle, from a pitch at the bounds' corner, or from maximum cell sizes.
 * Cells at the edges are clipped, so the first and last column and row have sizes of their own.
 * The tests compare complete layouts, then use the lookups from points and rectangles to cells,
 * and finish with alignment between grids and the virtual hooks that layout changes pass through.
 */
#include "pixels/CPixGrid.h"

#include <climits>
#include <ostream>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace Dravon {
namespace {

// The twelve fields, to compare whole layouts.
struct Layout {
    // The order matters: LayoutOf and the tables below fill these by position, and since they are
    // all ints, two swapped fields would still compile.
    int left, top, width, height, columns, rows, cellWidth, cellHeight, firstWidth, firstHeight, lastWidth, lastHeight;
    friend bool operator==(Layout const&, Layout const&) = default;
};

// GoogleTest finds this through the namespace of Layout and uses it to print a failed comparison.
// It must stay in that namespace, or failures show raw bytes.
void PrintTo(Layout const& l, std::ostream* out)
{
    *out << "{" << l.left << ", " << l.top << ", " << l.width << ", " << l.height << ", " << l.columns << ", " << l.rows
         << ", " << l.cellWidth << ", " << l.cellHeight << ", " << l.firstWidth << ", " << l.firstHeight << ", "
         << l.lastWidth << ", " << l.lastHeight << "}";
}

Layout LayoutOf(CPixGrid const& grid)
{
    return {grid.GetLeft(),       grid.GetTop(),         grid.GetWidth(),     grid.GetHeight(),
            grid.GetColumns(),    grid.GetRows(),        grid.GetCellWidth(), grid.GetCellHeight(),
            grid.GetFirstWidth(), grid.GetFirstHeight(), grid.GetLastWidth(), grid.GetLastHeight()};
}

// In the first case the lines at 128 and 256 cut 10..300 into 118, 128 and 44. The last size is 0
// when an axis has just one cell, which is then counted as the first. In the fourth case the
// lattice also runs backwards from its origin: pitch 40 from 75 gives a line at 35, so the rows
// are 35, 40 and 25 high.
TEST(CPixGrid, LaysCellsOnTheLattice)
{
    struct Case {
        char const* name;
        CRectL bounds, cell;
        Layout layout;
    } const cases[] = {
        {"lattice from 0, bounds from 10",
         {10, 0, 300, 50},
         {0, 0, 128, 64},
         {10, 0, 290, 50, 3, 1, 128, 64, 118, 50, 44, 0}},
        {"narrower than the first line",
         {10, 10, 20, 20},
         {0, 0, 128, 128},
         {10, 10, 10, 10, 1, 1, 128, 128, 10, 10, 0, 0}},
        {"ends on a line: the last cell is whole",
         {0, 0, 256, 256},
         {0, 0, 128, 128},
         {0, 0, 256, 256, 2, 2, 128, 128, 128, 128, 128, 128}},
        {"lattice origin inside the bounds",
         {0, 0, 100, 100},
         {30, 75, 70, 115},
         {0, 0, 100, 100, 3, 3, 40, 40, 30, 35, 30, 25}},
        {"lattice origin far left",
         {5, 5, 25, 25},
         {-1000, -1000, -990, -990},
         {5, 5, 20, 20, 3, 3, 10, 10, 5, 5, 5, 5}},
        {"empty bounds keep the pitch", {10, 10, 10, 40}, {0, 0, 16, 16}, {10, 10, 0, 30, 0, 3, 16, 16, 0, 6, 0, 8}},
        {"inverted bounds", {10, 10, 0, 0}, {0, 0, 16, 16}, {10, 10, 0, 0, 0, 0, 16, 16, 0, 0, 0, 0}},
        {"a cell of no size counts as 1", {0, 0, 3, 1}, {0, 0, 0, -5}, {0, 0, 3, 1, 3, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangle given as cell sets only origin and pitch. It may lie outside the bounds,
        // as with -1000, and a side of zero or less counts as a pitch of 1.
        EXPECT_EQ(LayoutOf(CPixGrid(c.bounds, c.cell)), c.layout);
    }
}

// For each axis the count is the larger of what the bounds and the area need to stay within the
// maximum. For 300 pixels and a maximum of 128 that is 3, so cells are 100 wide. Division rounds
// down, which is why 1000 over 16 gives 62 and the remainder forms a 17th column.
TEST(CPixGrid, ChoosesEvenCellsFromMaxima)
{
    struct Case {
        char const* name;
        CRectL bounds, area;
        int maxWidth, maxHeight;
        Layout layout;
    } const cases[] = {
        // 16 cells for the area's 2000: 62 each, and the 8 left over.
        {"the area needs more cells",
         {0, 0, 1000, 100},
         {0, 0, 2000, 100},
         128,
         128,
         {0, 0, 1000, 100, 17, 1, 62, 100, 62, 100, 8, 0}},
        {"the bounds need more cells",
         {0, 0, 300, 300},
         {0, 0, 10, 10},
         128,
         128,
         {0, 0, 300, 300, 3, 3, 100, 100, 100, 100, 100, 100}},
        {"no maximum: one cell",
         {5, 5, 305, 105},
         {0, 0, 1, 1},
         0,
         -1,
         {5, 5, 300, 100, 1, 1, 300, 100, 300, 100, 0, 0}},
        {"empty area", {0, 0, 100, 100}, {0, 0, 0, 10}, 16, 16, {}},
        {"empty bounds", {0, 0, 100, 0}, {0, 0, 10, 10}, 16, 16, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayoutOf(CPixGrid(c.bounds, c.area, c.maxWidth, c.maxHeight)), c.layout);
        // Starts with a layout in place, so SetGrid must replace or clear each field. The empty
        // cases would otherwise show leftovers from the 7 x 7 grid.
        CPixGrid grid({0, 0, 50, 50}, 7, 7);
        grid.SetGrid(c.bounds, c.area, c.maxWidth, c.maxHeight);
        EXPECT_EQ(LayoutOf(grid), c.layout);
    }
    // Given only a pitch, the lattice starts at the corner of the bounds, so the first cell is
    // whole: 290 splits into 128, 128 and 34, and 80 into 64 and 16.
    CPixGrid const corner({10, 20, 300, 100}, 128, 64);
    EXPECT_EQ(LayoutOf(corner), (Layout{10, 20, 290, 80, 3, 2, 128, 64, 128, 64, 34, 16}));
}

TEST(CPixGrid, CellsTileTheBounds)
{
    // Every cell rectangle as the layout says, and every pixel of the bounds
    // in exactly the cell PointToCell names: a brute-force check.
    std::mt19937 random(20);
    for (int trial = 0; trial < 200; ++trial) {
        CRectL const bounds(int(random() % 60) - 30, int(random() % 60) - 30, 0, 0);
        // One is added to each side because an empty rectangle would have no pixels to check.
        CRectL const sized(bounds.left, bounds.top, bounds.left + int(random() % 40) + 1,
                           bounds.top + int(random() % 40) + 1);
        int const pitchX = int(random() % 12) + 1;
        int const pitchY = int(random() % 12) + 1;
        CRectL const cell(int(random() % 100) - 50, int(random() % 100) - 50, 0, 0);
        CPixGrid const grid(sized, {cell.left, cell.top, cell.left + pitchX, cell.top + pitchY});
        SCOPED_TRACE(::testing::PrintToString(sized) + " on " + ::testing::PrintToString(cell) + " pitch " +
                     std::to_string(pitchX) + " x " + std::to_string(pitchY));
        // One counter per pixel of the bounds, row by row. A cell that reached outside would fail
        // in PointToCell or give a wrong count.
        std::vector<int> hits(static_cast<std::size_t>(sized.Width() * sized.Height()), 0);
        for (int row = 0; row < grid.GetRows(); ++row) {
            for (int column = 0; column < grid.GetColumns(); ++column) {
                CRectL const r = grid.CellRect(column, row);
                for (int y = r.top; y < r.bottom; ++y) {
                    for (int x = r.left; x < r.right; ++x) {
                        ++hits[static_cast<std::size_t>((y - sized.top) * sized.Width() + x - sized.left)];
                        // Neither a valid index nor the -1 for outside, so an output that
                        // PointToCell left unwritten is noticed.
                        int c = -2, w = -2;
                        ASSERT_TRUE(grid.PointToCell(x, y, c, w));
                        ASSERT_EQ(c, column);
                        ASSERT_EQ(w, row);
                        // Inner edges fall on the lattice.
                        if (x == r.left && column > 0)
                            ASSERT_EQ(((x - cell.left) % pitchX + pitchX) % pitchX, 0);
                    }
                }
            }
        }
        // A count of 0 is a gap between cells, and a count above 1 an overlap.
        for (int hit : hits)
            ASSERT_EQ(hit, 1);
    }
}

TEST(CPixGrid, FindsCellsOfPointsAndRectangles)
{
    // Bounds 10..300 across on the 128 lattice: cells 10-128, 128-256,
    // 256-300; rows 0..100 in one cell.
    CPixGrid const grid({10, 0, 300, 100}, {0, 0, 128, 128});
    int column = 0, row = 0, columns = 0, rows = 0;
    // The axes are judged separately: x = 9 lies left of the bounds and gives -1, while y = 50
    // still gets its row.
    EXPECT_FALSE(grid.PointToCell(9, 50, column, row));
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, 0);
    // Right and bottom edges are exclusive, so the point (300, 100) is outside on both axes.
    EXPECT_FALSE(grid.PointToCell(300, 100, column, row));
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(grid.PointToCell(128, 99, column, row));
    EXPECT_EQ(column, 1);

    struct Case {
        char const* name;
        CRectL rect;
        bool overlaps;
        int column, row, columns, rows;
        CRectL aligned;
    } const cases[] = {
        {"one pixel", {130, 5, 131, 6}, true, 1, 0, 1, 1, {128, 0, 256, 100}},
        {"right edge on a line", {20, 0, 128, 10}, true, 0, 0, 1, 1, {10, 0, 128, 100}},
        {"one past the line", {20, 0, 129, 10}, true, 0, 0, 2, 1, {10, 0, 256, 100}},
        {"clipped to the bounds", {-100, -100, 1000, 1000}, true, 0, 0, 3, 1, {10, 0, 300, 100}},
        {"last cell only", {290, 99, 400, 200}, true, 2, 0, 1, 1, {256, 0, 300, 100}},
        {"outside", {300, 0, 400, 100}, false, -1, -1, 0, 0, {}},
        {"empty", {50, 50, 50, 60}, false, -1, -1, 0, 0, {}},
        {"near the ends of the range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true, 0, 0, 3, 1, {10, 0, 300, 100}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs are shared by all cases, so one without overlap must overwrite the previous
        // values with -1 and 0.
        EXPECT_EQ(grid.CellArea(c.rect, column, row, columns, rows), c.overlaps);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(grid.AlignedRect(c.rect), c.aligned);
    }
}

TEST(CPixGrid, EmptyGridsFindNothing)
{
    // The second grid has a height but no columns, and one missing axis is enough to make it
    // empty.
    for (CPixGrid const& grid : {CPixGrid(), CPixGrid({0, 0, 0, 100}, 16, 16)}) {
        EXPECT_TRUE(grid.IsEmpty());
        EXPECT_FALSE(grid.NotEmpty());
        // An empty grid is neither single nor multiple pass, so a false SinglePass does not imply
        // that there are several cells.
        EXPECT_FALSE(grid.SinglePass());
        EXPECT_FALSE(grid.MultiplePass());
        int column = 5, row = 5, columns = 5, rows = 5;
        EXPECT_FALSE(grid.CellArea({-10, -10, 10, 10}, column, row, columns, rows));
        EXPECT_EQ(column, -1);
        EXPECT_EQ(row, -1);
        EXPECT_EQ(columns, 0);
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(grid.AlignedRect({0, 0, 5, 5}), CRectL());
    }
    EXPECT_TRUE(CPixGrid({0, 0, 10, 10}, 16, 16).SinglePass());
    // One column but two rows: the cells of both axes count, not just the columns.
    EXPECT_TRUE(CPixGrid({0, 0, 10, 20}, 16, 16).MultiplePass());
}

TEST(CPixGrid, RangesAtTheEndsOfThirtyTwoBits)
{
    struct Case {
        char const* name;
        CRectL bounds;
        int cellWidth;
        Layout layout;
    } const cases[] = {
        {"bounds ending at INT_MAX",
         {INT_MAX - 300, 0, INT_MAX, 1},
         128,
         {INT_MAX - 300, 0, 300, 1, 3, 1, 128, 1, 128, 1, 44, 0}},
        {"a cell reaching past INT_MAX",
         {INT_MAX - 10, 0, INT_MAX, 1},
         INT_MAX,
         {INT_MAX - 10, 0, 10, 1, 1, 1, 10, 1, 10, 1, 0, 0}},
        // Wider than an int: the first 2^31 - 1 pixels.
        {"the whole range",
         {INT_MIN, 0, INT_MAX, 1},
         1 << 30,
         {INT_MIN, 0, INT_MAX, 1, 2, 1, 1 << 30, 1, 1 << 30, 1, (1 << 30) - 1, 0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CPixGrid const grid(c.bounds, c.cellWidth, 1);
        EXPECT_EQ(LayoutOf(grid), c.layout);
        // Taken from the grid and not from the case, since the widest bounds are cut: they end at
        // INT_MIN + INT_MAX = -1.
        CRectL const bounds = grid.Bounds();
        EXPECT_EQ(grid.CellRect(grid.GetColumns() - 1, 0).right, bounds.right);
        int column = 0, row = 0, columns = 0, rows = 0;
        // The width of this rectangle does not fit in an int, so the overlap has to be found from
        // its edges.
        EXPECT_TRUE(grid.CellArea({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, column, row, columns, rows));
        EXPECT_EQ(columns, grid.GetColumns());
        EXPECT_EQ(grid.AlignedRect({bounds.right - 1, 0, bounds.right, 1}).right, bounds.right);
    }
}

TEST(CPixGrid, AlignmentComparesTheCutsNotThePlace)
{
    // Columns of 128 and 72, rows of 64 and 36. The moved grid has the same cuts, with its bounds
    // and lattice both shifted by (1000, -50).
    CPixGrid const a({0, 0, 200, 100}, {0, 0, 128, 64});
    CPixGrid const moved({1000, -50, 1200, 50}, {1000, -50, 1128, 14});
    EXPECT_TRUE(a.AlignsWith(moved));
    // Two columns: the pitch between them does not matter.
    CPixGrid const otherPitch({0, 0, 200, 100}, {-72, 0, 128, 64});
    EXPECT_EQ(otherPitch.GetCellWidth(), 200);
    EXPECT_EQ(otherPitch.GetFirstWidth(), 128);
    EXPECT_EQ(otherPitch.GetLastWidth(), 72);
    EXPECT_TRUE(a.AlignsWith(otherPitch));
    // Three columns of equal ends: the pitch decides.
    CPixGrid const three({0, 0, 200, 64}, {50, 0, 150, 64});
    CPixGrid const threeWider({0, 0, 220, 64}, {50, 0, 170, 64});
    EXPECT_EQ(LayoutOf(three).columns, 3);
    EXPECT_EQ(LayoutOf(threeWider).lastWidth, 50);
    EXPECT_FALSE(three.AlignsWith(threeWider));
    EXPECT_TRUE(three.AlignsWith(CPixGrid({7, 7, 207, 71}, {57, 7, 157, 71})));
    EXPECT_FALSE(a.AlignsWith(three));
}

// A subclass that counts what the hooks are asked.
class CountingGrid : public CPixGrid {
public:
    using CPixGrid::CPixGrid;
    // The call to the base class does the actual clearing; without it the count would rise while
    // the old layout stayed.
    void DoSetEmpty() override
    {
        ++empties;
        CPixGrid::DoSetEmpty();
    }
    // Records the cell as it arrives, which shows how SetGrid turned pitches or maxima into a
    // lattice rectangle.
    void DoSetGrid(CRectL const& bounds, CRectL const& cell) override
    {
        ++grids;
        lastCell = cell;
        CPixGrid::DoSetGrid(bounds, cell);
    }
    int empties = 0;
    int grids = 0;
    CRectL lastCell;
};

TEST(CPixGrid, LayoutChangesGoThroughTheHooks)
{
    // Built empty and filled by SetGrid, because a virtual call made inside a base constructor
    // does not reach the overrides of a subclass.
    CountingGrid grid;
    grid.SetGrid({10, 20, 100, 100}, 16, 8);
    EXPECT_EQ(grid.grids, 1);
    EXPECT_EQ(grid.lastCell, CRectL(10, 20, 26, 28));
    // The area is empty, so the change goes to DoSetEmpty alone, and the next check still finds
    // just two calls of DoSetGrid.
    grid.SetGrid({0, 0, 100, 100}, {0, 0, 0, 0}, 10, 10);
    EXPECT_EQ(grid.empties, 1);
    EXPECT_TRUE(grid.IsEmpty());
    grid.SetGrid({0, 0, 100, 100}, {0, 0, 100, 100}, 30, 60);
    EXPECT_EQ(grid.grids, 2);
    // A maximum of 30 needs 4 columns for 100 pixels and a maximum of 60 needs 2 rows, giving
    // cells of 25 x 50.
    EXPECT_EQ(grid.lastCell, CRectL(0, 0, 25, 50));

    // The origin moves the bounds and the lattice; the cells stay.
    Layout const before = LayoutOf(grid);
    grid.DoSetOrigin(-7, 3);
    Layout moved = before;
    moved.left = -7;
    moved.top = 3;
    EXPECT_EQ(LayoutOf(grid), moved);
    // Cell (1, 1) starts one pitch from the new origin: -7 + 25 = 18 across and 3 + 50 = 53 down.
    EXPECT_EQ(grid.CellRect(1, 1), CRectL(18, 53, 43, 103));
}

} // namespace
} // namespace Dravon
