// Cell sheet selection: the selection model with its anchor, the arrow and
// Home/End keys, clicks with their modifiers, multi-clicks, context clicks
// without a menu, rollover, and the change codes sent up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"
#include "views/CellSheetFixtures.h"
#include "windows/CKeyboard.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using test::ItemSheet;
using test::SelectionRoot;
using test::Uniform;
using Cells = std::vector<int>;
using Codes = std::vector<int>;

constexpr unsigned int kCommand = CKeyboardMod::kCommand;
constexpr unsigned int kShift = CKeyboardMod::kShift;

// `count` cells of 10 × 10 in rows of four (a view 40 wide).
ItemSheet* MakeSheet(CView& root, int count, unsigned int options, CObjID id = CObjID("Test/Cells"))
{
    return new ItemSheet(root, CRectL(0, 0, 40, 60), options, CPointL(10, 10), Uniform(count, {10, 10}),
                         CPointL(0, 0), CRectL(), id);
}

// A key-down message at a fixed time; the key is a number as in the rows of the arrow test below.
CKeyboardMessage Key(unsigned int key, unsigned int modifiers = 0)
{
    return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(CKeyboard::KeyCode(key), 0), CKeyboardMod(modifiers),
                            CSystemTime(1.0));
}

// The time matters only where clicks are counted, so it has a default that the multi-click test
// replaces.
CMouseClick ClickAt(double x, double y, unsigned int modifiers = 0, double time = 1.0)
{
    return CMouseClick(CPointD(x, y), CKeyboardMod(modifiers), CSystemTime(time), kID_PrimaryButton);
}

// The centre of a cell of a sheet made by MakeSheet.
CPointD Centre(int cell) { return CPointD(10 * (cell % 4) + 5, 10 * (cell / 4) + 5); }

// Extending alone grows the selected stretch to the new cell: {2, 3} with 6 gives 2 to 6. With
// toggle it runs from the anchor and keeps the other cells: {1, 7} with anchor 1 and cell 4 gives
// {1, 2, 3, 4, 7}. The anchor ends on the cell chosen, except that toggling a cell off leaves -1.
TEST(CCellSheetSelection, SelectCellFollowsExtendToggleAndTheAnchor)
{
    struct Row {
        char const* name;
        Cells before;
        int anchor;
        int index;
        bool extend, toggle;
        Cells after;
        int anchorAfter;
    } const rows[] = {
        {"plain", {1, 2}, 2, 5, false, false, {5}, 5},
        {"extend from nothing", {}, -1, 5, true, false, {5}, 5},
        {"extend after the first", {2, 3}, 3, 6, true, false, {2, 3, 4, 5, 6}, 6},
        {"extend before the first", {4, 5}, 5, 1, true, false, {1, 2, 3, 4, 5}, 1},
        {"extend and toggle from the anchor", {1, 7}, 1, 4, true, true, {1, 2, 3, 4, 7}, 4},
        {"extend and toggle backwards", {6}, 6, 3, true, true, {3, 4, 5, 6}, 3},
        {"extend and toggle without an anchor", {2}, -1, 4, true, true, {2, 4}, 4},
        {"toggle off", {1, 5}, 5, 5, false, true, {1}, -1},
        {"toggle on", {1}, 1, 3, false, true, {1, 3}, 3},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        SelectionRoot root;
        ItemSheet* const sheet = MakeSheet(root, 8, kCellSheet_MultiSelect);
        sheet->Select(row.before);
        // Set after the selection, so that the row's anchor stands whatever Select does to it.
        sheet->SetAnchor(row.anchor);
        sheet->SelectCell(row.index, row.extend, row.toggle, 2, false);
        EXPECT_EQ(sheet->SelectedCells(), row.after);
        EXPECT_EQ(sheet->GetAnchor(), row.anchorAfter);
        // Exactly one code, the 2 passed to SelectCell: preparing the selection and the anchor
        // must send nothing.
        EXPECT_EQ(root.codes, Codes {2});
    }
}

// What used to read and write past the cells: indexes out of range are
// clamped or ignored, and selections of another length are taken as far as
// they go.
TEST(CCellSheetSelection, IndexesOutOfRangeAreClampedOrIgnored)
{
    SelectionRoot root;
    ItemSheet* const sheet = MakeSheet(root, 6, kCellSheet_MultiSelect);
    // Clamped to 0 and 5, the ends of the six cells.
    sheet->SelectRange(-5, 1000000, false);
    EXPECT_EQ(sheet->SelectedCells(), (Cells {0, 1, 2, 3, 4, 5}));
    // A range whose first cell lies after its last is not turned round: it selects nothing and
    // clears what was selected.
    sheet->SelectRange(4, 2, false);
    EXPECT_EQ(sheet->SelectedCells(), Cells {});
    // Cleared so that the checks below see no codes from the two ranges.
    root.codes.clear();
    sheet->SelectCell(6 + 3, false, false, 2, false);
    sheet->SelectCell(-1, true, true, 2, false);
    EXPECT_EQ(sheet->SelectedCells(), Cells {});
    EXPECT_EQ(root.codes, Codes {});

    // Two entries, both selected, for six cells: the sheet takes them for cells 0 and 1. Of the
    // fifty below it takes the first six.
    CSelectionArray shorter(2ul, static_cast<unsigned char>(1), 1ul);
    EXPECT_TRUE(sheet->SetSelection(shorter, 2, false));
    EXPECT_EQ(sheet->SelectedCells(), (Cells {0, 1}));
    CSelectionArray longer(50ul, static_cast<unsigned char>(1), 1ul);
    EXPECT_TRUE(sheet->SetSelection(longer, 2, false));
    EXPECT_EQ(sheet->SelectedCells(), (Cells {0, 1, 2, 3, 4, 5}));
    // The same selection again changes nothing, so the answer is false and no third code is sent.
    EXPECT_FALSE(sheet->SetSelection(longer, 2, false));
    EXPECT_EQ(root.codes, (Codes {2, 2}));
    int first = -1, last = -1, number = -1;
    EXPECT_TRUE(sheet->GetSelected(first, last, number));
    // First selected cell, last selected cell and how many are selected.
    EXPECT_EQ((Cells {first, last, number}), (Cells {0, 5, 6}));
}

// The selection still changes; only the message to the parent is missing. SelectAll also takes all
// six cells although the sheet was made without multi-select.
TEST(CCellSheetSelection, ASheetWithoutAnIdSendsNothing)
{
    SelectionRoot root;
    ItemSheet* const sheet = MakeSheet(root, 6, 0, CObjID());
    sheet->Click(ClickAt(15, 5));
    sheet->SelectAll(2, false);
    EXPECT_EQ(sheet->SelectedCells(), (Cells {0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(root.codes, Codes {});
}

// In rows of four, up and down move by 4. With 7 cells, down from 3 would be 7, past the end, and
// lands on 6, the last cell. The codes are empty where the selection stays as it was.
TEST(CCellSheetSelection, ArrowsHomeAndEndMoveTheSelection)
{
    struct Row {
        char const* name;
        int count;
        unsigned int options;
        Cells before;
        unsigned int key, modifiers;
        Cells after;
        Codes codes;
    } const rows[] = {
        {"shift-down moves a single selection", 8, 0, {1}, 143, kShift, {5}, {2}},
        {"shift-down extends with multi-select", 8, kCellSheet_MultiSelect, {1}, 143, kShift, {1, 2, 3, 4, 5}, {2}},
        {"down moves below", 8, 0, {2}, 143, 0, {6}, {2}},
        {"down from the last row stays", 8, 0, {5}, 143, 0, {5}, {}},
        {"down past the end takes the last cell of that row", 7, 0, {3}, 143, 0, {6}, {2}},
        {"up from the first row stays", 8, 0, {2}, 142, 0, {2}, {}},
        {"up moves above", 8, 0, {6}, 142, 0, {2}, {2}},
        {"left with nothing selected takes the last", 8, 0, {}, 140, 0, {7}, {2}},
        {"up with nothing selected takes the last", 8, 0, {}, 142, 0, {7}, {2}},
        {"right with nothing selected takes the first", 8, 0, {}, 141, 0, {0}, {2}},
        {"right moves on from the last selected", 8, kCellSheet_MultiSelect, {2, 4}, 141, 0, {5}, {2}},
        {"left moves back from the first selected", 8, kCellSheet_MultiSelect, {2, 4}, 140, 0, {1}, {2}},
        {"right at the end stays", 8, 0, {7}, 141, 0, {7}, {}},
        {"right at the end narrows a selection", 8, kCellSheet_MultiSelect, {6, 7}, 141, 0, {7}, {2}},
        {"home", 8, 0, {5}, 132, 0, {0}, {2}},
        {"end", 8, 0, {5}, 133, 0, {7}, {2}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        SelectionRoot root;
        ItemSheet* const sheet = MakeSheet(root, row.count, row.options);
        sheet->Select(row.before);
        // The key counts as taken even in the rows where the selection cannot move, such as right
        // on the last cell.
        EXPECT_TRUE(sheet->HandleKeyboard(Key(row.key, row.modifiers)));
        EXPECT_EQ(sheet->SelectedCells(), row.after);
        EXPECT_EQ(root.codes, row.codes);
    }
}

// Keys the sheet does not take answer false and leave the selection alone.
TEST(CCellSheetSelection, KeysWithOtherModifiersOrWithoutCellsAreNotTaken)
{
    SelectionRoot root;
    ItemSheet* const sheet = MakeSheet(root, 8, 0);
    sheet->Select({3});
    EXPECT_FALSE(sheet->HandleKeyboard(Key(141, kCommand)));
    EXPECT_FALSE(sheet->HandleKeyboard(Key(132, kShift)));
    EXPECT_FALSE(sheet->HandleKeyboard(Key(134)));
    EXPECT_EQ(sheet->SelectedCells(), Cells {3});
    ItemSheet* const empty = MakeSheet(root, 0, 0);
    // Without cells there is nothing to select, yet the arrow key is still taken.
    EXPECT_TRUE(empty->HandleKeyboard(Key(141)));
    // The same key that a sheet takes while active is refused once its root is inactive.
    root.Deactivate();
    EXPECT_FALSE(sheet->HandleKeyboard(Key(141)));
    EXPECT_EQ(root.codes, Codes {});
}

// Contiguous select ignores command on its own, so the click selects plainly, but lets shift
// extend even with command held. Without multi-select both modifiers are ignored.
TEST(CCellSheetSelection, ClicksSelectByTheirModifiers)
{
    unsigned int const multi = kCellSheet_MultiSelect;
    struct Row {
        char const* name;
        unsigned int options;
        Cells before;
        int cell;
        unsigned int modifiers;
        Cells after;
    } const rows[] = {
        {"plain", multi, {1, 2}, 5, 0, {5}},
        {"shift extends", multi, {1}, 3, kShift, {1, 2, 3}},
        {"command toggles", multi, {1}, 3, kCommand, {1, 3}},
        {"command with contiguous select only selects", multi | kCellSheet_ContiguousSelect, {1}, 3, kCommand, {3}},
        {"shift with contiguous select extends", multi | kCellSheet_ContiguousSelect, {1}, 3, kShift | kCommand,
         {1, 2, 3}},
        {"modifiers without multi-select", 0, {1}, 3, kShift | kCommand, {3}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        SelectionRoot root;
        ItemSheet* const sheet = MakeSheet(root, 8, row.options);
        sheet->Select(row.before);
        // The anchor goes on the first selected cell, where a shift-click would extend from.
        sheet->SetAnchor(row.before.front());
        CPointD const at = Centre(row.cell);
        sheet->Click(ClickAt(at.x, at.y, row.modifiers));
        EXPECT_EQ(sheet->SelectedCells(), row.after);
        EXPECT_EQ(sheet->GetLastClickedCell(), row.cell);
        EXPECT_EQ(root.codes, Codes {2});
    }
}

// Eight cells in a view 60 wide flow six to a row: the right of the second
// row is empty space.
TEST(CCellSheetSelection, AClickOnEmptySpaceDeselectsOnlyWhenAskedTo)
{
    // The point (35, 15) is column 3 of row 1, which would be cell 6 + 3 = 9 of only eight. Such a
    // click leaves the last clicked cell at -1 in both cases.
    for (bool const outside : {false, true}) {
        SCOPED_TRACE(outside);
        SelectionRoot root;
        auto* const sheet = new ItemSheet(root, CRectL(0, 0, 60, 40), outside ? kCellSheet_DeselectOutside : 0,
                                          CPointL(10, 10), Uniform(8, {10, 10}));
        sheet->Select({2});
        sheet->Click(ClickAt(35, 15));
        EXPECT_EQ(sheet->SelectedCells(), outside ? Cells {} : Cells {2});
        EXPECT_EQ(root.codes, outside ? Codes {2} : Codes {});
        EXPECT_EQ(sheet->GetLastClickedCell(), -1);
        // A context click there without a menu is a plain click too.
        sheet->Select({2});
        // The selection was put back just before, as the first click may have cleared it.
        sheet->ClickContextual(ClickAt(35, 15));
        EXPECT_EQ(sheet->SelectedCells(), outside ? Cells {} : Cells {2});
    }
}

// The point (25, 15) is cell 6, so shift extends from 1 to 6 and sends one code. Unlike a click
// through Click, it leaves the last clicked cell at -1.
TEST(CCellSheetSelection, AContextClickOnACellWithoutAMenuIsAPlainClick)
{
    SelectionRoot root;
    ItemSheet* const sheet = MakeSheet(root, 8, kCellSheet_MultiSelect);
    sheet->Select({1});
    sheet->ClickContextual(ClickAt(25, 15, kShift));
    EXPECT_EQ(sheet->SelectedCells(), (Cells {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(root.codes, Codes {2});
    EXPECT_EQ(sheet->GetLastClickedCell(), -1);
    EXPECT_EQ(sheet->GetContextCell(), -1);
}

// The point (5, 5) lies in cell 0, which an enabled sheet would select. Neither kind of click may
// leave a trace, not even as the last clicked cell.
TEST(CCellSheetSelection, UnableOrInactiveSheetsTakeNoClicks)
{
    SelectionRoot root;
    ItemSheet* const sheet = MakeSheet(root, 8, 0);
    sheet->Disable();
    sheet->Click(ClickAt(5, 5));
    sheet->ClickContextual(ClickAt(5, 5));
    EXPECT_EQ(sheet->SelectedCells(), Cells {});
    EXPECT_EQ(sheet->GetLastClickedCell(), -1);
}

// Clicks go through the view's counting: a second click on the same cell
// counts on, one on another cell (within the multi-click distance) starts
// counting afresh.
TEST(CCellSheetSelection, MultiClicksCountOnOneCellOnly)
{
    SelectionRoot root;
    ItemSheet* const sheet = MakeSheet(root, 8, 0);
    // At 9.5 the click is in cell 0 and at 10.5 in cell 1: one unit and a tenth of a second apart,
    // close enough to count as a double click were it not for the change of cell.
    sheet->ClickContent(ClickAt(9.5, 5, 0, 1.0));
    sheet->ClickContent(ClickAt(10.5, 5, 0, 1.1));
    EXPECT_EQ(CView::GetMultiClickCount(), 1u);
    EXPECT_EQ(sheet->GetLastClickedCell(), 1);
    sheet->ClickContent(ClickAt(10.5, 5, 0, 1.2));
    sheet->ClickContent(ClickAt(10.5, 5, 0, 1.3));
    // Pairs of cell and count: the third and fourth clicks are the second and third on cell 1.
    EXPECT_EQ(sheet->multiClicks, (std::vector<std::pair<int, int>> {{1, 2}, {1, 3}}));
    EXPECT_EQ(sheet->SelectedCells(), Cells {1});
    // The count belongs to CView rather than to one sheet, so it is voided here or it could carry
    // over into a later test.
    CView::VoidMultiClick();
}

// In rows of four, (5, 15) is cell 4, and (35, 15) would be cell 7, which six cells do not have,
// so the rollover goes.
TEST(CCellSheetSelection, RolloverFollowsTheMouseOverCells)
{
    SelectionRoot root;
    ItemSheet* const sheet = MakeSheet(root, 6, 0);
    sheet->MouseEnter(CMouseState(CPointD(15, 5)));
    EXPECT_EQ(sheet->GetRolloverCell(), 1);
    sheet->MouseMove(CMouseState(CPointD(5, 15)));
    EXPECT_EQ(sheet->GetRolloverCell(), 4);
    sheet->MouseMove(CMouseState(CPointD(35, 15)));
    EXPECT_EQ(sheet->GetRolloverCell(), -1);
    // Back over cell 0 first, so that leaving has a rollover to clear.
    sheet->MouseMove(CMouseState(CPointD(5, 5)));
    sheet->MouseLeave();
    EXPECT_EQ(sheet->GetRolloverCell(), -1);
    EXPECT_EQ(sheet->GetRolloverPart(), 0);
}

} // namespace
} // namespace Dravon
