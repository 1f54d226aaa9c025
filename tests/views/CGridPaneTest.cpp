// Grid panes: the size a layout measures, where each cell lies, and how
// children are placed into cells by number.

#include "views/CGridPane.h"

#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "layout/CExpressView.h"
#include "support/WindowRoot.h"

namespace Dravon {
namespace {

class CGridPaneTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<test::WindowRoot>(300, 200);
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    std::unique_ptr<test::WindowRoot> root;
};

TEST_F(CGridPaneTest, ALayoutMeasuresItsCellsSpacingAndFrame)
{
    struct Case {
        char const* layout;
        CPointL size;
    } const cases[] = {
        {"CGridPane(cell_count_x: 3, cell_count_y: 2, cell_size: 16, cell_spacing: 2, frame_size: 1);",
         CPointL(54, 36)},
        {"CGridPane(cell_size: 12, cell_spacing: 10);", CPointL(12, 12)}, // one cell: no spacing
        {"CGridPane();", CPointL(1, 1)},
        {"CGridPane(cell_count: 4, cell_size: 5, width: 7);", CPointL(7, 20)}, // a given width stays
        {"CGridPane(cell_count: 2, cell_size_x: 2000000000, cell_size_y: 3);", CPointL(INT_MAX, 6)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        CPane* const pane = MakeLyxaPane(c.layout, *root, nullptr);
        ASSERT_NE(dynamic_cast<CGridPane*>(pane), nullptr);
        CRectL frame;
        pane->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.Width(), frame.Height()), c.size);
        delete pane;
    }
}

// Cells step by size plus spacing from the frame's corner, row by row;
// without columns every part is the empty rectangle at that corner.
TEST_F(CGridPaneTest, PartsAreCellsCountedRowByRow)
{
    auto* const grid = new CGridPane(*root, CPointL(10, 20), CPointL(3, 2), CPointL(16, 16), CPointL(2, 2),
                                     CRectL(1, 1, 1, 1), 0, 0, CObjID());
    CRectL bounds;
    grid->GetBounds(bounds);
    EXPECT_EQ(CPointL(bounds.Width(), bounds.Height()), CPointL(54, 36));
    struct Case {
        unsigned int part;
        CPointL cell;
    } const cases[] = {{0, {0, 0}}, {2, {2, 0}}, {3, {0, 1}}, {4, {1, 1}}, {7, {1, 2}}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.part);
        CRectL interior;
        grid->GetInterior(interior, c.part);
        EXPECT_EQ(interior, grid->CellBounds(c.cell));
    }
    EXPECT_EQ(grid->CellBounds(CPointL(1, 1)),
              CRectL(bounds.left + 1 + 18, bounds.top + 1 + 18, bounds.left + 1 + 18 + 16, bounds.top + 1 + 18 + 16));

    auto* const empty = new CGridPane(*root, CPointL(5, 5), CPointL(0, 2), CPointL(16, 16), CPointL(2, 2),
                                      CRectL(3, 4, 0, 0), 0, 0, CObjID());
    empty->GetBounds(bounds);
    CRectL interior;
    empty->GetInterior(interior, 5);
    EXPECT_EQ(interior, CRectL(bounds.left + 3, bounds.top + 4, bounds.left + 3, bounds.top + 4));
}

// A child asking for a part of the grid is placed in that cell.
TEST_F(CGridPaneTest, ChildrenTakeTheirCells)
{
    CPane* const pane = MakeLyxaPane("CGridPane(cell_count_x: 3, cell_count_y: 2, cell_size: 16, cell_spacing: 2, "
                                     "frame_size: 1) { CPane(view_id: 'Test/Cell', frame_interior: 4); }",
                                     *root, nullptr);
    auto* const grid = dynamic_cast<CGridPane*>(pane);
    ASSERT_NE(grid, nullptr);
    CPane* const child = grid->FindChildPane(CObjID("Test/Cell"), true);
    ASSERT_NE(child, nullptr);
    CRectL frame;
    child->GetEnclosureView(frame);
    EXPECT_EQ(frame, grid->CellBounds(CPointL(1, 1)));
}

} // namespace
} // namespace Dravon
