// Cell sheets: how cells flow into the view, their rectangles, hit tests and
// visible ranges (checked against a walk over every earlier cell), their
// items' lives, scrolling steps and the drawing of plain cells.
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "layout/CViewBuilderBase.h"
#include "support/WindowRoot.h"
#include "views/CCellSheet.h"
#include "views/CellSheetFixtures.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

using test::ItemSheet;
using test::Root;
using test::Uniform;

// The margin comes last here, though the constructor wants it before the size, so that tests
// without one can leave it out.
CCellSheet* MakeSheet(CView& parent, CRectL const& frame, unsigned int options, CPointL size, CPointL spacing,
                      int count, CRectL margin = CRectL())
{
    return new CCellSheet(parent, frame, 0, CView::kBind_Scrollable, CObjID("Test/Cells"), options, margin, size,
                          spacing, count);
}

CRectL BoundsOf(CView const& view)
{
    CRectL bounds;
    view.GetBounds(bounds);
    return bounds;
}

// Flowing down, the columns are as many as fit the view's width inside the margins, but at least
// one, and the rows follow from the count. Flowing right swaps the two. With the margin, 50 - 3 -
// 5 = 42 holds four cells of 10, so five cells need two rows.
TEST(CCellSheet, CellsFlowIntoTheView)
{
    struct Row {
        char const* name;
        unsigned int options;
        CRectL frame;
        CPointL size, spacing;
        int count;
        CRectL margin;
        // Columns and rows. Without cells the columns are still worked out, but the matrix is not
        // valid.
        CPointL matrix;
        bool valid;
        // The cell size after stretching: fill-empty shares out the space left over, and a single
        // column or row takes the full extent of the view inside its margins, 80 - 2 - 2 = 76.
        CPointL actual;
        // Includes the margins: 3 + 4 × 10 + 5 = 48 wide and 4 + 2 × 5 + 1 + 6 = 21 high in the
        // margin row.
        CRectL bounds;
    } const rows[] = {
        // (30 + 2) div 12 = 2 columns; 0 - 2 + 12 × 2 + 0 = 22 wide.
        {"four of 10 in 30", 0, {0, 0, 30, 40}, {10, 10}, {2, 2}, 4, {}, {2, 2}, true, {10, 10}, {0, 0, 22, 22}},
        {"narrower than a cell", 0, {0, 0, 5, 40}, {10, 10}, {0, 0}, 3, {}, {1, 3}, true, {10, 10}, {0, 0, 10, 30}},
        {"cell size 0", 0, {0, 0, 30, 40}, {0, 0}, {0, 0}, 3, {}, {0, 0}, false, {0, 0}, {0, 0, 0, 0}},
        {"no cells", 0, {0, 0, 30, 40}, {10, 10}, {0, 0}, 0, {}, {3, 0}, false, {10, 10}, {0, 0, 0, 0}},
        {"with a margin", 0, {0, 0, 50, 40}, {10, 5}, {0, 1}, 5, {3, 4, 5, 6}, {4, 2}, true, {10, 5},
         {0, 0, 48, 21}},
        // Extra 10, 10 div 3 = 3 more for each.
        {"fill-empty", kCellSheet_FillEmpty, {0, 0, 100, 40}, {30, 10}, {0, 0}, 6, {}, {3, 2}, true, {33, 10},
         {0, 0, 99, 20}},
        {"flowing right", kCellSheet_FlowRight, {0, 0, 40, 30}, {10, 10}, {2, 2}, 5, {}, {3, 2}, true, {10, 10},
         {0, 0, 34, 22}},
        {"fill-empty flowing right", kCellSheet_FlowRight | kCellSheet_FillEmpty, {0, 0, 40, 25}, {10, 10}, {0, 0},
         3, {}, {2, 2}, true, {10, 12}, {0, 0, 20, 24}},
        {"one column stretched", kCellSheet_OneDimension, {0, 0, 80, 40}, {10, 16}, {0, 0}, 4, {2, 0, 2, 0},
         {1, 4}, true, {76, 16}, {0, 0, 80, 64}},
        {"one row stretched", kCellSheet_OneDimension | kCellSheet_FlowRight, {0, 0, 80, 40}, {10, 0}, {1, 0}, 4, {},
         {4, 1}, true, {10, 40}, {0, 0, 43, 40}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // A new root for each row, larger than any of the frames.
        Root root(CRectL(0, 0, 300, 300));
        CCellSheet* const sheet = MakeSheet(root, row.frame, row.options, row.size, row.spacing, row.count,
                                            row.margin);
        EXPECT_EQ(sheet->GetMatrix(), row.matrix);
        EXPECT_EQ(sheet->IsMatrixValid(), row.valid);
        EXPECT_EQ(sheet->ActualCellSize(), row.actual);
        EXPECT_EQ(BoundsOf(*sheet), row.bounds);
    }
}

// Flowing right decides the shape alone, not the numbering: 28 high inside the margins gives two
// rows, so five cells need three columns, and cell 4 is 1 × 3 + 1, column 1 of row 1.
TEST(CCellSheet, CellsAreNumberedRowByRowWithTheirRectanglesAndFrames)
{
    Root root(CRectL(0, 0, 300, 300));
    CCellSheet* const sheet = MakeSheet(root, CRectL(0, 0, 40, 30), kCellSheet_FlowRight, CPointL(10, 10),
                                        CPointL(2, 2), 5, CRectL(1, 1, 1, 1));
    ASSERT_EQ(sheet->GetMatrix(), CPointL(3, 2));
    EXPECT_EQ(sheet->IndexToCell(4), CPointL(1, 1));
    EXPECT_EQ(sheet->CellToIndex(CPointL(2, 0)), 2);
    // From the margin of 1 plus one pitch of 12 in both directions.
    EXPECT_EQ(sheet->GetCellRect(CPointL(1, 1)), CRectL(13, 13, 23, 23));
    // The frame adds the whole spacing of 2 on each side, so the frames of neighbours overlap.
    EXPECT_EQ(sheet->GetCellFrame(CPointL(1, 1)), CRectL(11, 11, 25, 25));
    // Three columns are 3 × 12 - 2 = 34 wide and two rows 22 high, starting at the margin; the
    // frame below adds the margin.
    EXPECT_EQ(sheet->GetSheetRect(), CRectL(1, 1, 35, 23));
    EXPECT_EQ(sheet->GetSheetFrame(), CRectL(0, 0, 36, 24));
}

// Cells of 10 with spacing 4 (a pitch of 14) from x = 0: half the spacing on
// each side of a cell belongs to it.
TEST(CCellSheet, HitTestsGiveHalfTheSpacingToEachSide)
{
    Root root(CRectL(0, 0, 300, 300));
    CCellSheet* const sheet = MakeSheet(root, CRectL(0, 0, 200, 20), 0, CPointL(10, 10), CPointL(4, 4), 5);
    struct Row {
        int x;
        int index;
    } const rows[] = {
        {0, 0}, {9, 0}, {13, 1},  // 1 left of cell 1 hits it
        {11, 0},                  // 3 left of cell 1 hits cell 0
        {-4, 0},                  // the spacing before the first cell
        {-5, -1},                 // beyond it
        {67, 4}, {68, -1},        // the end of the cells
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.x);
        // Neither a cell here nor -1, so a miss that left the index alone would show.
        int index = 99;
        EXPECT_EQ(sheet->GetCellByLocation(CPointL(row.x, 5), &index), row.index >= 0);
        EXPECT_EQ(index, row.index);
    }
    // A cell size of 0 hits nothing at all.
    CCellSheet* const empty = MakeSheet(root, CRectL(0, 0, 200, 20), 0, CPointL(0, 0), CPointL(0, 0), 5);
    int index = 99;
    EXPECT_FALSE(empty->GetCellByLocation(CPointL(0, 0), &index));
    EXPECT_EQ(index, -1);
}

// Seven cells in three columns leave one, cell 6, in the last row. The second point is over column
// 1 of that row, where cell 7 would be.
TEST(CCellSheet, TheLastRowHitsOnlyTheCellsThatExist)
{
    Root root(CRectL(0, 0, 300, 300));
    CCellSheet* const sheet = MakeSheet(root, CRectL(0, 0, 30, 40), 0, CPointL(10, 10), CPointL(0, 0), 7);
    ASSERT_EQ(sheet->GetMatrix(), CPointL(3, 3));
    // The index may be null when only the answer is wanted.
    EXPECT_TRUE(sheet->GetCellByLocation(CPointL(5, 25), nullptr));
    EXPECT_FALSE(sheet->GetCellByLocation(CPointL(15, 25), nullptr));
}

// The range holds the first column, first row, last column and last row, both ends included.
// Unlike a hit test, a rectangle in the spacing touches the cells on both sides of it: from 10 to
// 11 touches columns 0 and 1.
TEST(CCellSheet, RectanglesGiveTheCellsTheyTouch)
{
    Root root(CRectL(0, 0, 300, 300));
    CCellSheet* const sheet = MakeSheet(root, CRectL(0, 0, 50, 50), 0, CPointL(10, 10), CPointL(2, 2), 12);
    ASSERT_EQ(sheet->GetMatrix(), CPointL(4, 3));
    struct Row {
        char const* name;
        CRectL rect;
        bool touched;
        CRectL range;
    } const rows[] = {
        {"everything", {0, 0, 50, 50}, true, {0, 0, 3, 2}},
        {"one cell", {12, 12, 22, 22}, true, {1, 1, 1, 1}},
        {"the spacing after a cell", {10, 0, 11, 1}, true, {0, 0, 1, 0}},
        {"empty", {5, 5, 5, 9}, false, {}},
        {"past the cells", {48, 0, 60, 10}, false, {}},
        {"before the cells", {-20, -20, -2, -2}, false, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Filled with 9s so that a rectangle touching nothing must be seen to reset the range.
        CRectL range(9, 9, 9, 9);
        EXPECT_EQ(sheet->DrawRectToCellRange(row.rect, range), row.touched);
        EXPECT_EQ(range, row.range);
    }
}

// The walk the variable-length line is defined by: from the margin, cell i
// ends at its start + its length + 2 × spacing and the next cell starts one
// spacing before that end.
struct Walk {
    std::vector<int> lengths;
    int margin;
    int spacing;

    // The first cell whose end lies past the position. With margin 1, spacing 2 and lengths 10 and
    // 20, cell 0 ends at 15 and cell 1 at 13 + 20 + 4 = 37, so 14 gives 0 and 15 gives 1. A
    // position before the margin also gives 0; callers must rule that out themselves.
    int Hit(int position) const
    {
        int start = margin;
        for (int i = 0; i < int(lengths.size()); ++i) {
            int const end = start + lengths[std::size_t(i)] + 2 * spacing;
            if (end > position)
                return i;
            start = end - spacing;
        }
        return -1;
    }
    // The cells touched from `from` up to but not including `to`. With the lengths above, 13 to 14
    // lies in the spacing shared by both cells and gives {0, 1}. An empty stretch gives -1 twice;
    // past the last cell only `first` is sure to be -1, so callers test that one.
    std::pair<int, int> Range(int from, int to) const
    {
        int first = -1, last = -1, start = margin;
        for (int i = 0; i < int(lengths.size()) && start < to && from < to; ++i) {
            int const end = start + lengths[std::size_t(i)] + 2 * spacing;
            if (end > from && first < 0)
                first = i;
            last = i;
            start = end - spacing;
        }
        return {first, last};
    }
};

// Random layouts from a fixed seed, uniform and of variable lengths, in
// both directions: the centre of each cell's rectangle hits that cell, which
// lies in the range of its own rectangle; a variable line answers every hit
// test and range as the walk does.
TEST(CCellSheet, RandomLayoutsHitTheirOwnCellsAsTheWalkDoes)
{
    // The fixed seed repeats the same sequence of numbers on each run, so a failing round can be
    // run again.
    std::mt19937 random(61);
    auto const pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 60; ++round) {
        bool const variable = round % 2 == 1;
        // With the line above this takes four rounds in turn: uniform down, variable down, uniform
        // right, variable right.
        bool const right = round % 4 >= 2;
        unsigned int options = right ? kCellSheet_FlowRight : 0;
        if (variable)
            options |= kCellSheet_OneDimension | kCellSheet_SizeVariable;
        else if (pick(0, 1) == 1)
            options |= kCellSheet_FillEmpty;
        int const count = pick(1, 40);
        CPointL const spacing(pick(0, 3), pick(0, 3));
        CRectL const margin(pick(0, 5), pick(0, 5), pick(0, 5), pick(0, 5));
        std::vector<CPointL> sizes;
        for (int i = 0; i < count; ++i)
            sizes.emplace_back(pick(8, 30), pick(8, 30));
        Root root(CRectL(0, 0, 400, 400));
        ItemSheet* const sheet = new ItemSheet(root, CRectL(0, 0, pick(40, 200), pick(40, 200)), options,
                                               CPointL(pick(8, 30), pick(8, 30)), sizes, spacing, margin);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(sheet->IsMatrixValid());
        for (int i = 0; i < count; ++i) {
            // The rectangle leaves out the spacing, so its centre can belong to no other cell.
            CRectL const rect = sheet->GetCellRect(sheet->IndexToCell(i));
            int hit = -1;
            ASSERT_TRUE(sheet->GetCellByLocation(CPointL((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2),
                                                 &hit));
            EXPECT_EQ(hit, i);
            CRectL range;
            ASSERT_TRUE(sheet->DrawRectToCellRange(rect, range));
            CPointL const cell = sheet->IndexToCell(i);
            // The cell must be in the range but need not be alone there, as the spacing can bring
            // in its neighbours.
            EXPECT_TRUE(cell.x >= range.left && cell.x <= range.right && cell.y >= range.top
                        && cell.y <= range.bottom);
        }
        // The walk describes a single line of variable cells, so uniform layouts end here.
        if (!variable)
            continue;
        // Flowing right, the line runs along x and uses the left margin and the spacing across;
        // otherwise it runs along y.
        Walk walk {{}, right ? margin.left : margin.top, right ? spacing.x : spacing.y};
        for (CPointL const& size : sizes)
            walk.lengths.push_back(right ? size.x : size.y);
        CRectL const sheetRect = sheet->GetSheetRect();
        // The line's ends without the margins. The walk does not know them, so hits outside are
        // expected to miss and ranges are cut to them first.
        int const near = right ? sheetRect.left : sheetRect.top;
        int const far = right ? sheetRect.right : sheetRect.bottom;
        for (int probe = 0; probe < 40; ++probe) {
            // Up to 5 past the end, so that misses beyond the last cell are probed too.
            int const along = pick(0, far + 5);
            // The other coordinate sits on the margin's edge, the first position inside the cells.
            CPointL const point = right ? CPointL(along, margin.top) : CPointL(margin.left, along);
            int hit = -1;
            bool const inside = along >= near && along < far;
            EXPECT_EQ(sheet->GetCellByLocation(point, &hit), inside && walk.Hit(along) >= 0);
            EXPECT_EQ(hit, inside ? walk.Hit(along) : -1) << along;
            // At least 1 long, though it can lie wholly in the margin, where cutting it leaves
            // nothing and no cell is touched.
            int const from = pick(0, far), to = from + pick(1, 60);
            CRectL const rect = right ? CRectL(from, 0, to, 400) : CRectL(0, from, 400, to);
            CRectL range;
            auto const [first, last] = walk.Range(std::max(from, near), std::min(to, far));
            EXPECT_EQ(sheet->DrawRectToCellRange(rect, range), first >= 0);
            if (first >= 0)
                EXPECT_EQ(range, right ? CRectL(first, 0, last, 0) : CRectL(0, first, 0, last)) << from << " " << to;
        }
    }
}

// A long line of lengths from 1 to 400, in runs, so that a search from
// the average length lands far from the cell: every hit as the walk's.
TEST(CCellSheet, LongLinesOfVeryDifferentLengthsHitAsTheWalkDoes)
{
    std::mt19937 random(16);
    std::vector<CPointL> sizes;
    for (int run = 0; run < 60; ++run) {
        int const length = std::uniform_int_distribution<int>(1, 400)(random);
        // The number of cells in the run is drawn once, as the loop starts; the lengths then vary
        // by up to 2 around the run's own and never fall below 1.
        for (int i = std::uniform_int_distribution<int>(1, 80)(random); i > 0; --i)
            sizes.emplace_back(10, std::max(1, length + std::uniform_int_distribution<int>(-2, 2)(random)));
    }
    Root root(CRectL(0, 0, 300, 300));
    ItemSheet* const sheet = new ItemSheet(root, CRectL(0, 0, 60, 50),
                                           kCellSheet_OneDimension | kCellSheet_SizeVariable, CPointL(10, 10), sizes,
                                           CPointL(0, 1), CRectL(0, 3, 0, 3));
    // The top margin of 3 and the spacing of 1 must match those given to the sheet above.
    Walk walk {{}, 3, 1};
    for (CPointL const& size : sizes)
        walk.lengths.push_back(size.y);
    int const far = sheet->GetSheetRect().bottom;
    // Starts on the first position past the margin and stays before the end, so each probe must
    // hit a cell.
    for (int y = 3; y < far; y += 7) {
        int hit = -1;
        // Asserts rather than expects, so one wrong search stops the test instead of reporting
        // every later position.
        ASSERT_TRUE(sheet->GetCellByLocation(CPointL(5, y), &hit)) << y;
        ASSERT_EQ(hit, walk.Hit(y)) << y;
    }
}

TEST(CCellSheet, AVariableLineFollowsItsItemsLengths)
{
    Root root(CRectL(0, 0, 300, 300));
    ItemSheet* const sheet = new ItemSheet(root, CRectL(0, 0, 60, 50),
                                           kCellSheet_OneDimension | kCellSheet_SizeVariable, CPointL(10, 12),
                                           {{5, 10}, {5, 20}, {5, 30}}, CPointL(0, 2), CRectL(0, 1, 0, 1));
    // 1 + 10 + 2 + 20 + 2 + 30 + 1 = 66 high; the width is the view's 60, not the items' 5.
    EXPECT_EQ(BoundsOf(*sheet), CRectL(0, 0, 60, 66));
    // The last cell starts after the margin, both earlier cells and two spacings: 1 + 10 + 2 + 20
    // + 2 = 35.
    EXPECT_EQ(sheet->GetCellRect(CPointL(0, 2)), CRectL(0, 35, 60, 65));
    // A longer middle item moves the last cell and grows the bounds once
    // the sheet lays out again.
    sheet->Item(1)->Resize(CPointL(5, 40));
    // The rectangle already follows the item, 20 further down, before the sheet has laid out
    // again.
    EXPECT_EQ(sheet->GetCellRect(CPointL(0, 2)), CRectL(0, 55, 60, 85));
    // The spacing is the one it has; the last argument forces the layout all the same, and the
    // bounds grow by 20 to 86.
    sheet->SetCellSpacing(CPointL(0, 2), false, true);
    EXPECT_EQ(BoundsOf(*sheet), CRectL(0, 0, 60, 86));
}

// Sizes and spacings at the top of the range lay out without overflow: a
// spacing that no second cell fits beside leaves one column (or row), and
// the bounds stop at the end of the range. The cell size plus the spacing
// used to overflow.
TEST(CCellSheet, SpacingsAtTheTopOfTheRangeLeaveOneCellAcross)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Row {
        char const* name;
        bool flowRight;
        unsigned int options;
        CPointL size, spacing;
        CPointL matrix, actual;
        CRectL bounds;
        // Where a position would pass the top of the range it stops there, so the second cell
        // starts and ends at kMax along the flow and is empty.
        CRectL secondCell;
        // Rows 0 and 1 in the first case, because the huge spacing after cell 0 also belongs to
        // cell 1. Where the cells themselves are that large, cell 0 covers the rectangle alone.
        CRectL inSight; // the cells a 30 x 40 rectangle at the origin touches
    } const rows[] = {
        {"flowing down", false, 0, {10, 10}, {kMax, kMax}, {1, 4}, {10, 10}, {0, 0, 10, kMax}, {0, kMax, 10, kMax},
         {0, 0, 0, 1}},
        {"flowing right", true, kCellSheet_FlowRight, {10, 10}, {kMax, kMax}, {4, 1}, {10, 10}, {0, 0, kMax, 10},
         {kMax, 0, kMax, 10}, {0, 0, 1, 0}},
        {"flowing down, spaced across only", false, 0, {10, 10}, {kMax, 0}, {1, 4}, {10, 10}, {0, 0, 10, 40},
         {0, 10, 10, 20}, {0, 0, 0, 3}},
        {"flowing right, spaced down only", true, kCellSheet_FlowRight, {10, 10}, {0, kMax}, {4, 1}, {10, 10},
         {0, 0, 40, 10}, {10, 0, 20, 10}, {0, 0, 2, 0}},
        // The one column takes the whole width (30 = 10 + 20 left over).
        {"filling the width", false, kCellSheet_FillEmpty, {10, 10}, {kMax, kMax}, {1, 4}, {30, 10},
         {0, 0, 30, kMax}, {0, kMax, 30, kMax}, {0, 0, 0, 1}},
        {"cells as large as spacings", false, 0, {kMax, kMax}, {kMax, kMax}, {1, 4}, {kMax, kMax},
         {0, 0, kMax, kMax}, {0, kMax, kMax, kMax}, {0, 0, 0, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 300, 300));
        // Made with ordinary sizes first, so the large ones arrive through SetCellInfo and a
        // second layout.
        CCellSheet* const sheet = MakeSheet(root, CRectL(0, 0, 30, 40), row.options, CPointL(10, 10), CPointL(2, 2), 4);
        // The direction is given both as an option above and as a flag here, so the two columns of
        // a row must agree.
        sheet->SetCellInfo(4, row.size, row.spacing, CRectL(), row.flowRight, false, false, false, true, true, false);
        EXPECT_EQ(sheet->GetMatrix(), row.matrix);
        EXPECT_TRUE(sheet->IsMatrixValid());
        EXPECT_EQ(sheet->ActualCellSize(), row.actual);
        EXPECT_EQ(BoundsOf(*sheet), row.bounds);
        EXPECT_EQ(sheet->GetCellRect(sheet->IndexToCell(1)), row.secondCell);
        int hit = -1;
        EXPECT_TRUE(sheet->GetCellByLocation(CPointL(5, 5), &hit));
        EXPECT_EQ(hit, 0);
        CRectL range;
        EXPECT_TRUE(sheet->DrawRectToCellRange(CRectL(0, 0, 30, 40), range));
        EXPECT_EQ(range, row.inSight);
    }
}

// A rollover serves as the marker: a new layout clears it, so it shows whether one took place.
TEST(CCellSheet, ChangingNothingWithoutForceDoesNothing)
{
    Root root(CRectL(0, 0, 300, 300));
    ItemSheet* const sheet = new ItemSheet(root, CRectL(0, 0, 60, 50), 0, CPointL(10, 10), Uniform(6, {10, 10}));
    sheet->SetRolloverCell(2, 0, false);
    sheet->SetCellSize(CPointL(10, 10), false, false);
    EXPECT_EQ(sheet->GetRolloverCell(), 2);
    // The same size again, but forced.
    sheet->SetCellSize(CPointL(10, 10), false, true);
    EXPECT_EQ(sheet->GetRolloverCell(), -1);
    // A negative width becomes 0, and a cell without width leaves no valid matrix. Being a real
    // change, it needs no force.
    sheet->SetCellSize(CPointL(-4, 20), false, false);
    EXPECT_EQ(sheet->GetCellSize(), CPointL(0, 20));
    EXPECT_FALSE(sheet->IsMatrixValid());
}

TEST(CCellSheet, RebuildingVoidsAndDeletesTheItemsTheLastFirst)
{
    Root root(CRectL(0, 0, 300, 300));
    test::Log log;
    ItemSheet* const sheet = new ItemSheet(root, CRectL(0, 0, 60, 50), 0, CPointL(10, 10), Uniform(3, {10, 10}));
    sheet->log = &log;
    // The log is attached after construction, so one rebuild runs with it in place and its entries
    // are then dropped, leaving a known start.
    sheet->RebuildCells(false);
    log.clear();
    // Gives the next rebuild a selection and an anchor to drop.
    sheet->SelectCell(1, false, false, 2, false);
    // The sheet rebuilds from its sizes, so two of them make two cells; the log still shows the
    // three old items going.
    sheet->sizes.resize(2);
    sheet->RebuildCells(false);
    // Each item passes VoidCell as its block goes and again as it goes.
    EXPECT_EQ(log, (test::Log {"void 0", "void 1", "void 2", "delete 2", "void 2", "delete 1", "void 1", "delete 0",
                               "void 0"}));
    EXPECT_EQ(sheet->GetCellCount(), 2);
    EXPECT_TRUE(sheet->SelectedCells().empty());
    EXPECT_EQ(sheet->GetAnchor(), -1);
    log.clear();
    // The same order as in a rebuild: all cells voided from the first, then each item deleted from
    // the last and voided once more.
    sheet->RemoveAllCells(false);
    EXPECT_EQ(log, (test::Log {"void 0", "void 1", "delete 1", "void 1", "delete 0", "void 0"}));
    EXPECT_EQ(sheet->GetCellCount(), 0);
    // With no cells left, an index gives no item and a null item gives no index.
    EXPECT_EQ(sheet->GetCellItem(0), nullptr);
    EXPECT_EQ(sheet->CellItemIndex(nullptr), -1);
}

// A page is the view less one line, 80 - 20 = 60, so one step stays in sight. The end is the
// sheet's length less the view's: 32 cells in four columns are 80 high, 80 - 50 = 30, while one
// column is 320 high and ends at 270. Across a single line the step is 16, not the cell's size.
TEST(CCellSheet, ScrollStepsAreCellsAndEndGoesAlongTheLine)
{
    struct Row {
        char const* name;
        unsigned int options;
        CPointL line, page, end;
    } const rows[] = {
        {"grid", 0, {20, 10}, {60, 40}, {0, 30}},
        {"one column", kCellSheet_OneDimension, {16, 10}, {64, 40}, {0, 270}},
        {"one row", kCellSheet_OneDimension | kCellSheet_FlowRight, {20, 16}, {60, 34}, {560, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 300, 300));
        CCellSheet* const sheet = MakeSheet(root, CRectL(0, 0, 80, 50), row.options, CPointL(20, 10), CPointL(0, 0),
                                            32);
        // Starting values that no row expects, so each result must have been written by the sheet.
        CPointL line(1, 1), page(10, 10), end;
        sheet->GetScrollIncrements(line, page);
        sheet->GetScrollEnd(end);
        EXPECT_EQ(line, row.line);
        EXPECT_EQ(page, row.page);
        EXPECT_EQ(end, row.end);
    }
}

// A default layout view gives a sheet without cells and without a valid matrix. The builder must
// be found under the class's name for layouts to create such sheets.
TEST(CCellSheet, TheLayoutConstructorReadsTheCellKeys)
{
    Root root(CRectL(0, 0, 300, 300));
    CExpressView view;
    // Declared after the root, its parent, and so destroyed before it.
    CCellSheet sheetOutside(root, view);
    EXPECT_EQ(sheetOutside.GetCellCount(), 0);
    EXPECT_FALSE(sheetOutside.IsMatrixValid());
    EXPECT_NE(CViewBuilderBase::GetBuilder("CCellSheet"), nullptr);
}

// Drawing needs the setup of UITest, and gtest does not let plain tests and fixture tests share
// one suite name, hence a class of its own.
class CCellSheetDrawing : public test::UITest {};

// Plain cells are erased, the spacing between them is drawn black and what
// lies past the cells is erased too.
TEST_F(CCellSheetDrawing, PlainCellsAreErasedWithBlackSpacing)
{
    test::WindowRoot root(60, 40);
    // Five columns of two rows fill the view: 58 × 22.
    MakeSheet(root, CRectL(0, 0, 58, 22), 0, CPointL(10, 10), CPointL(2, 2), 9);
    root.InvalidateAll();
    root.Display();
    test::ArgbRaster const raster = root.Raster();
    CColor const content = CDrawTools::Get(true)->Color_3DContent();
    // Drops the alpha byte, so only the colours are compared.
    auto const rgb = [](std::uint32_t pixel) { return pixel & 0xFFFFFFu; };
    EXPECT_EQ(rgb(raster.At(5, 5)), content.Get() & 0xFFFFFFu);   // cell 0
    EXPECT_EQ(rgb(raster.At(11, 5)), 0u);                           // between 0 and 1
    EXPECT_EQ(rgb(raster.At(5, 11)), 0u);                           // between rows
    // Column 4 of the second row, where a tenth cell would be; there are nine.
    EXPECT_EQ(rgb(raster.At(53, 17)), content.Get() & 0xFFFFFFu); // past the last cell
}

// Twenty cells of 10 in rows of four, 40 × 20 of them showing (cells 0 to
// 7): a change from a cell that does not show redraws nothing.
TEST_F(CCellSheetDrawing, ChangesRedrawOnlyWhenAChangedCellMayShow)
{
    struct Row {
        char const* name;
        int count;
        // Cells 7 and 8 are the two sides of the limit: the last cell that shows and the first
        // that does not.
        int firstChanged;
        bool redrawn;
    } const rows[] = {
        {"more cells after the view", 24, 20, false},
        {"more cells from a shown one", 24, 7, true},
        {"the same count after the view", 20, 8, false},
        {"the same count from a shown one", 20, 3, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        test::WindowRoot root(60, 40);
        CCellSheet* const sheet = MakeSheet(root, CRectL(0, 0, 40, 20), 0, CPointL(10, 10), CPointL(0, 0), 20);
        // Drawn once first, so that what is invalid afterwards comes from the change alone.
        root.Display();
        sheet->CellsModified(row.count, row.firstChanged, false);
        CRegion invalid;
        root.GetContextInvalid(invalid);
        EXPECT_EQ(!invalid.IsEmpty(), row.redrawn);
        // The count must change even when nothing is redrawn.
        EXPECT_EQ(sheet->GetCellCount(), row.count);
    }
}

} // namespace
} // namespace Dravon
