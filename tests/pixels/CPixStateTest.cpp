/*
 * Checks CPixState, a grid of cells that each carry an unsigned state and, when switched on, an
 * invalid rectangle. Most cases are tables: each row applies one operation to a fresh grid from
 * Grid and compares all cells, read back by States, or one cell's rectangle. Operations come in
 * three forms, for one cell, for a block of cells and for a rectangle in plane coordinates, which
 * reaches the cells it touches. The rest covers laying the grid anew, independent copies,
 * switching the rectangles on and off, and grids too large to store.
 */
#include "pixels/CPixState.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CRectL.h"

namespace Dravon {
namespace {

// Every state of the grid, row by row.
std::vector<unsigned int> States(CPixState const& state)
{
    // Cell (c, r) lands at index r * columns + c, so cell (1, 1) of the 3 x 2 grid is entry 4. An
    // empty grid gives an empty vector.
    std::vector<unsigned int> all;
    for (int r = 0; r < state.GetRows(); ++r)
        for (int c = 0; c < state.GetColumns(); ++c)
            all.push_back(state.GetState(c, r));
    return all;
}

// A 3 x 2 grid of 10 x 10 cells at (0, 0).
CPixState Grid(unsigned int state, bool useInvalid = false)
{
    return CPixState(CRectL(0, 0, 30, 20), 10, 10, state, useInvalid);
}

TEST(CPixState, ConstructorsSetEveryState)
{
    CPixState const empty(false);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(States(Grid(7)), (std::vector<unsigned int>(6, 7)));
    // Cells repeat from the given cell (0, 0, 10, 10), not from the left edge of the bounds. The
    // span from 5 to 25 touches the cells starting at 0, 10 and 20, hence three columns.
    CPixState const lattice(CRectL(5, 0, 25, 10), CRectL(0, 0, 10, 10), 3, false);
    EXPECT_EQ(lattice.GetColumns(), 3);
    EXPECT_EQ(States(lattice), (std::vector<unsigned int>(3, 3)));
    // The cell is as wide as the bounds, but the maximum of 40 splits it: 120 / 40 = 3 columns.
    // The height of 10 is under the maximum and stays one row.
    CPixState const maxima(CRectL(0, 0, 120, 10), CRectL(0, 0, 120, 10), 40, 40, 9, true);
    EXPECT_EQ(maxima.GetColumns(), 3);
    EXPECT_EQ(States(maxima), (std::vector<unsigned int>(3, 9)));
}

TEST(CPixState, OperationsChangeEachStateByItsRule)
{
    struct Row {
        char const* name;
        // The operations are overloaded; this pointer type selects the form that takes one column,
        // one row and a value.
        void (CPixState::*op)(int, int, unsigned int);
        // MinState raises a state to at least the value, and MaxState lowers it to at most the
        // value. InvState gives value minus state, but 0 once the state reaches the value: 3 under
        // 10 becomes 7, and 12 becomes 0 instead of wrapping.
        unsigned int before, value, after;
    } const rows[] = {
        {"set", &CPixState::SetState, 9, 5, 5},
        {"min raises", &CPixState::MinState, 2, 5, 5},
        {"min keeps a higher state", &CPixState::MinState, 9, 5, 9},
        {"max caps", &CPixState::MaxState, 9, 5, 5},
        {"max keeps a lower state", &CPixState::MaxState, 2, 5, 2},
        {"inv below the value", &CPixState::InvState, 3, 10, 7},
        {"inv at the value", &CPixState::InvState, 10, 10, 0},
        {"inv above the value", &CPixState::InvState, 12, 10, 0},
        // Comparisons are unsigned.
        {"min with the top value", &CPixState::MinState, 1, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"inv of the top state", &CPixState::InvState, 0xFFFFFFFFu, 3, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CPixState state = Grid(row.before);
        (state.*row.op)(1, 1, row.value);
        // Only entry 4, the cell (1, 1), may change; the five others prove that the operation
        // stays in its cell.
        EXPECT_EQ(States(state), (std::vector<unsigned int>{row.before, row.before, row.before, row.before, row.after,
                                                             row.before}));
    }
}

TEST(CPixState, BlockAndRectangleFormsReachTheirCells)
{
    struct Row {
        char const* name;
        // The lambdas capture nothing, so they convert to plain function pointers and can sit in
        // the table.
        void (*apply)(CPixState&);
        // Expected states, row by row. Block arguments are column, row, columns, rows, so 1, 0, 2,
        // 2 reaches entries 1, 2, 4 and 5. The rectangle (5, 12, 15, 13) touches columns 0 and 1
        // of row 1, entries 3 and 4, while one ending at 10 does not touch the cell starting
        // there.
        std::vector<unsigned int> states;
    } const rows[] = {
        {"block", [](CPixState& s) { s.SetState(1, 0, 2, 2, 4); }, {0, 4, 4, 0, 4, 4}},
        {"block without columns", [](CPixState& s) { s.SetState(1, 0, 0, 2, 4); }, {0, 0, 0, 0, 0, 0}},
        {"block without rows", [](CPixState& s) { s.MinState(0, 0, 3, -1, 4); }, {0, 0, 0, 0, 0, 0}},
        {"rectangle over two cells", [](CPixState& s) { s.MinState(CRectL(5, 12, 15, 13), 4); }, {0, 0, 0, 4, 4, 0}},
        {"rectangle ending on a cell edge", [](CPixState& s) { s.SetState(CRectL(0, 0, 10, 10), 4); },
         {4, 0, 0, 0, 0, 0}},
        {"rectangle partly outside", [](CPixState& s) { s.InvState(CRectL(25, -5, 99, 5), 4); }, {0, 0, 4, 0, 0, 0}},
        {"rectangle outside", [](CPixState& s) { s.SetState(CRectL(30, 0, 40, 20), 4); }, {0, 0, 0, 0, 0, 0}},
        {"rectangle over the whole plane", [](CPixState& s) { s.MaxState(CRectL(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0); },
         {0, 0, 0, 0, 0, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // From state 0, SetState, MinState and InvState with 4 all give 4, so the table shows
        // reach and not the rule of the operation. MaxState with 0 changes nothing; that row tests
        // the extreme coordinates.
        CPixState state = Grid(0);
        row.apply(state);
        EXPECT_EQ(States(state), row.states);
    }
}

TEST(CPixState, LayingTheGridRestartsEveryState)
{
    CPixState state = Grid(5, true);
    state.SetInvalid(0, 0, CRectL(1, 1, 3, 3));
    // The new 2 x 2 grid starts from state 0, not from the 5 given to the constructor, and the old
    // rectangle of cell (0, 0) must not survive.
    state.SetGrid(CRectL(0, 0, 20, 20), 10, 10);
    EXPECT_EQ(States(state), (std::vector<unsigned int>(4, 0)));
    EXPECT_EQ(state.InvalidRect(0, 0), CRectL());
    // A rectangle without width empties the grid, but the choice to use invalid rectangles stays.
    state.SetGrid(CRectL(0, 0, 0, 20), 10, 10);
    EXPECT_TRUE(state.IsEmpty());
    EXPECT_TRUE(state.GetUseInvalid());
}

TEST(CPixState, CopiesHaveTheirOwnStates)
{
    CPixState source = Grid(1, true);
    source.SetInvalid(2, 1, CRectL(0, 0, 100, 100));
    CPixState copy(source);
    // Starts without invalid rectangles, so the assignment has to bring over that setting as well
    // as the cells.
    CPixState assigned(false);
    assigned = source;
    // Changed only after both copies exist; shared storage would show up in them as state 9 or a
    // missing rectangle.
    source.SetState(0, 0, 9);
    source.NoneInvalid(2, 1);
    for (CPixState const* state : {&copy, &assigned}) {
        EXPECT_EQ(States(*state), (std::vector<unsigned int>(6, 1)));
        EXPECT_EQ(state->InvalidRect(2, 1), CRectL(20, 10, 30, 20));
        EXPECT_TRUE(state->GetUseInvalid());
    }
}

TEST(CPixState, InvalidRectanglesStayInsideTheirCells)
{
    struct Row {
        char const* name;
        void (*apply)(CPixState&);
        CRectL cell11; // the rectangle of cell (1, 1), from (10, 10) to (20, 20)
    } const rows[] = {
        {"all", [](CPixState& s) { s.AllInvalid(1, 1); }, {10, 10, 20, 20}},
        {"all of a block", [](CPixState& s) { s.AllInvalid(0, 0, 3, 2); }, {10, 10, 20, 20}},
        {"set, clipped", [](CPixState& s) { s.SetInvalid(1, 1, CRectL(15, 0, 40, 12)); }, {15, 10, 20, 12}},
        {"set, missing the cell", [](CPixState& s) { s.SetInvalid(1, 1, CRectL(0, 0, 5, 5)); }, {}},
        {"union of two parts",
         [](CPixState& s) {
             s.UnionInvalid(1, 1, CRectL(11, 11, 12, 12));
             // The right edge of 30 is clipped to the cell's 20 before joining, which gives (11,
             // 11, 20, 16).
             s.UnionInvalid(1, 1, CRectL(17, 15, 30, 16));
         },
         {11, 11, 20, 16}},
        {"union missing the cell keeps an empty one", [](CPixState& s) { s.UnionInvalid(1, 1, CRectL(0, 0, 9, 9)); }, {}},
        {"union spread by a rectangle",
         [](CPixState& s) { s.UnionInvalid(CRectL(5, 5, 25, 15)); },
         {10, 10, 20, 15}},
        {"intersect",
         [](CPixState& s) {
             s.AllInvalid(1, 1);
             // The overlap of (10, 10, 20, 20) and (0, 14, 12, 99) is (10, 14, 12, 20).
             s.IntersectInvalid(1, 1, CRectL(0, 14, 12, 99));
         },
         {10, 14, 12, 20}},
        {"intersect to nothing",
         [](CPixState& s) {
             s.AllInvalid(0, 0, 3, 2);
             s.IntersectInvalid(0, 0, 3, 2, CRectL(0, 0, 5, 5));
         },
         {}},
        {"none",
         [](CPixState& s) {
             s.AllInvalid(1, 1);
             // Column 0, row 1, two columns, one row: the block covers (0, 1) and (1, 1).
             s.NoneInvalid(0, 1, 2, 1);
         },
         {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CPixState state = Grid(0, true);
        row.apply(state);
        EXPECT_EQ(state.InvalidRect(1, 1), row.cell11);
        // Preset to other values, so that GetInvalid must write its result even when the rectangle
        // is empty.
        CRectL out(1, 2, 3, 4);
        state.GetInvalid(1, 1, out);
        EXPECT_EQ(out, row.cell11);
    }
    // The rectangle form spreads over every cell it touches.
    CPixState state = Grid(0, true);
    state.UnionInvalid(CRectL(5, 5, 25, 15));
    EXPECT_EQ(state.InvalidRect(0, 0), CRectL(5, 5, 10, 10));
    EXPECT_EQ(state.InvalidRect(2, 1), CRectL(20, 10, 25, 15));
    EXPECT_EQ(state.InvalidRect(0, 1), CRectL(5, 10, 10, 15));
}

TEST(CPixState, WithoutInvalidRectanglesTheyAreAlwaysEmpty)
{
    CPixState state = Grid(0, false);
    // Both calls are ignored while the rectangles are off. They are not remembered either, since
    // cell (1, 1) is still empty after UseInvalid(true).
    state.AllInvalid(1, 1);
    state.UnionInvalid(CRectL(0, 0, 30, 20));
    EXPECT_EQ(state.InvalidRect(1, 1), CRectL());
    state.UseInvalid(true);
    EXPECT_EQ(state.InvalidRect(1, 1), CRectL());
    state.AllInvalid(1, 1);
    EXPECT_EQ(state.InvalidRect(1, 1), CRectL(10, 10, 20, 20));
    // Switching off discards the rectangle set just above rather than hiding it.
    state.UseInvalid(false);
    EXPECT_EQ(state.InvalidRect(1, 1), CRectL());
    state.UseInvalid(true);
    EXPECT_EQ(state.InvalidRect(1, 1), CRectL()) << "turned on again, every rectangle starts empty";
}

// Rectangles for a cell count whose storage passes what 64-bit sizes hold
// used to wrap into a small block that the cells then overran.
TEST(CPixState, AGridOfTooManyCellsFailsAndIsLeftEmpty)
{
    CRectL const plane(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    CPixState state(true);
    EXPECT_THROW(state.SetGrid(plane, 1, 1), CSystemError);
    // The failed call must not leave the requested size behind: with 0 columns, a loop over the
    // grid visits no cell without storage.
    EXPECT_TRUE(state.IsEmpty());
    EXPECT_EQ(state.GetColumns(), 0);
    // The constructor has to fail the same way as SetGrid.
    EXPECT_THROW(CPixState(plane, 1, 1, 0, true), CSystemError);

    // A grid over the whole plane in a few cells is fine.
    state.SetGrid(plane, 1 << 30, 1 << 30);
    EXPECT_EQ(state.GetColumns(), 2);
    state.SetState(plane, 3);
    EXPECT_EQ(States(state), (std::vector<unsigned int>(4, 3)));
}

} // namespace
} // namespace Dravon
