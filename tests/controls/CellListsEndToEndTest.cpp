// End to end: a window from a layout text with a list box of 200 icon rows
// and a grid of numbered cells, each in a scroller, run modally while the
// scripted user clicks rows with shift and command, moves the selection
// with the arrows, pages with the keys, turns the wheel, opens a row's
// context menu, and selects cells with a click and a rubber band. Every
// event passes the stand-in's window server and the window's routing. The
// selections, the change codes and commands that reach the panes around
// the lists, and where the list scrolled are checked, and the window is
// compared with the approved picture (inputs/cell-lists.png).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CListBox.h"
#include "controls/CListBoxItem.h"
#include "controls/ListFixtures.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "graphics/CBrush.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/ScreenPicture.h"
#include "support/WindowEvents.h"
#include "views/CCellBandSelector.h"
#include "views/CCellSheet.h"
#include "views/CCellSheetItem.h"
#include "views/CScroller.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMenuItem.h"
#include "windows/CMouseState.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

CObjID const kList("Test/List");
CObjID const kCells("Test/Cells");
CItemID const kRename("test/list/rename");

// A numbered cell: a light face, blue when selected.
class NumberedCell : public CCellSheetItem {
public:
    using CCellSheetItem::CCellSheetItem;

    void DrawCell(int index, CRectL const& rect, CRectL const& frame, CRegion& remaining, CRegion& frameRegion,
                  CRegion&) override
    {
        CSystemPort* const port = GetSheet().DrawingPort();
        port->FillRect(rect, CBrush(CColor(IsSelected() ? 0x2980B9 : 0xDDE6F0), kDrawMode_Normal));
        CFont font = GetSheet().ControlFont();
        font.SetForeground(CColor(IsSelected() ? 0xFFFFFF : 0x333333));
        port->DrawString(CString(std::to_string(index).c_str()), rect, font, kAlign_Center, kAlign_Center, 1u);
        CRegion::UnionF(frameRegion, CRegion(frame), frameRegion);
        CRegion::DifferenceF(remaining, CRegion(rect), remaining);
    }
};

// A grid of numbered cells whose clicks on empty space start a band.
class TestCells : public CCellSheet {
public:
    TestCells(CView& parent, CExpressView& view) : CCellSheet(parent, view) {}
    ~TestCells() override { TestCells::DestructPane(); }

    int BuildCells() override
    {
        CList<CCellSheetItem>& items = MakeCellItems();
        for (int i = 0; i < GetCellCount(); ++i)
            items.Append(new NumberedCell(*this));
        return GetCellCount();
    }
    void ClickNothing(CMouseClick const& click) override
    {
        CMouseClick const copy(click);
        CCoalescedTracker::Start([&] {
            auto tracker = std::make_shared<CCellBandSelector>(*this, 0u);
            tracker->SetOriginalClick(copy);
            return tracker;
        });
    }
};

// The selected cells of a sheet.
std::vector<int> Selected(CCellSheet const& sheet)
{
    std::vector<int> cells;
    for (int i = 0; i < sheet.GetCellCount(); ++i)
        if (sheet.GetCellItem(i) && sheet.GetCellItem(i)->IsSelected())
            cells.push_back(i);
    return cells;
}

// The pane around the scrollers: it writes down the selection messages
// that reach it, with the list's selection and scroll position at each,
// and the commands, with the list's context cell at each.
class TestRecorder : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        if (message.ID() != kList) {
            cellCodes.push_back(message.Value());
            return true;
        }
        auto const& list = dynamic_cast<CListBox const&>(*message.Sender());
        listCodes.push_back(message.Value());
        listSteps.push_back(Selected(list));
        listScrolls.push_back(list.GetScrollYPos());
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        auto const* const list = dynamic_cast<CListBox const*>(FindChildPane(kList, true));
        commands.push_back({message.ID(), list ? list->GetContextCell() : -2});
        return true;
    }

    static std::vector<int> listCodes;
    static std::vector<std::vector<int>> listSteps;
    static std::vector<int> listScrolls;
    static std::vector<int> cellCodes;
    static std::vector<std::pair<CObjID, int>> commands;
};

std::vector<int> TestRecorder::listCodes;
std::vector<std::vector<int>> TestRecorder::listSteps;
std::vector<int> TestRecorder::listScrolls;
std::vector<int> TestRecorder::cellCodes;
std::vector<std::pair<CObjID, int>> TestRecorder::commands;

CPaneBuilder<TestCells> gCellsBuilder("TestCells");
CPaneBuilder<TestRecorder> gRecorderBuilder("TestRecorder");

char const* const kLayout = R"(
CDocumentWindow(window_title: 'Lists', window_can_close: true, window_can_move: true, window_can_target: true,
                placement: place_row, margin: 10) {
    TestRecorder(placement: place_row, spacing: 10, view_target: true) {
        CScroller(view_id: 'Test/ListScroller', width: 170, height: 150, scroller_attributes: kScroller_YBar,
                  child_horizontal: align_fill, child_vertical: align_fill) {
            CListBox(view_id: 'Test/List', list_options: kListBox_MultiSelect,
                     view_options: kView_TabStop + kView_ContextClick);
        }
        CScroller(view_id: 'Test/CellScroller', width: 160, height: 150, scroller_attributes: kScroller_YBar,
                  scrollbar_style: kScrollbarStyle_Kavro, child_horizontal: align_fill,
                  child_vertical: align_fill) {
            TestCells(view_id: 'Test/Cells', view_options: kView_TabStop, frame_size: 8, cell_size: 28,
                      cell_spacing: 2, cell_count: 30, cell_multi_select: true);
        }
    }
}
)";

class CellListsEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        TestRecorder::listCodes.clear();
        TestRecorder::listSteps.clear();
        TestRecorder::listScrolls.clear();
        TestRecorder::cellCodes.clear();
        TestRecorder::commands.clear();
    }
};

TEST_F(CellListsEndToEndTest, TheScriptedUserSelectsRowsAndCellsByClicksKeysAndABand)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const window(MakeWindow(kLayout, nullptr));
    ASSERT_NE(window, nullptr);
    auto* const list = dynamic_cast<CListBox*>(window->FindChildPane(kList, true));
    auto* const cells = dynamic_cast<TestCells*>(window->FindChildPane(kCells, true));
    auto* const scroller = dynamic_cast<CScroller*>(window->FindChildPane(CObjID("Test/ListScroller"), true));
    ASSERT_TRUE(list && cells && scroller);
    EXPECT_EQ(scroller->GetScrollPane(), list);

    // 200 rows with icons in four colours, every third one indented.
    unsigned int const colours[] = {0xC0392B, 0xF1C40F, 0x27AE60, 0x8E44AD};
    for (int i = 0; i < 200; ++i)
        list->AppendItem(new CListBoxItem(*list, CString(("Row " + std::to_string(i)).c_str()),
                                          test::SquareIcon(18, colours[i % 4]), 0u, i % 3 == 2 ? 12 : 0, 0, nullptr),
                         false, false);
    list->UpdateItems(false);
    CMenu menu(static_cast<CMessenger*>(nullptr), CString("Row"), CMenuID("test/list/menu"),
               CMenuItem::kEnabled | CMenuItem::kEnabledByDefault);
    new CCommandItem(&menu, CString("Rename"), kRename, CMenuItem::kEnabled | CMenuItem::kEnabledByDefault);
    list->SetSheetContextMenu(&menu);
    // Rows 20 high (the icons' 18 + 2) in a view 155 × 150: lines of 20,
    // pages of 130.
    EXPECT_EQ(list->GetCellSize().y, 20);
    CRectL view;
    list->GetView(view);
    EXPECT_EQ(view.Height(), 150);
    ASSERT_EQ(cells->GetMatrix(), CPointL(4, 8));
    window->SetModal(true);

    // The list: a click on row 2, shift-click row 5, command-click row 3,
    // down, shift-down, the wheel down by 3, Page Down, End, Home, then a
    // context click on row 1 that chooses Rename.
    User::click(test::ViewPointOf(*list, 60, 50));
    User::click(test::ViewPointOf(*list, 60, 110), plat::ui::kModifierShift);
    User::click(test::ViewPointOf(*list, 60, 70), plat::ui::kModifierCommand);
    User::pressKey(plat::ui::kKeyDownArrow);
    User::pressKey(plat::ui::kKeyDownArrow, plat::ui::kModifierShift);
    User::scrollWheel(test::ViewPointOf(*list, 60, 60), 0, -0.3);
    User::pressKey(plat::ui::kKeyPageDown);
    User::pressKey(plat::ui::kKeyEnd);
    User::pressKey(plat::ui::kKeyHome);
    User::click(test::ViewPointOf(*list, 60, 30), 0, 1, User::Button::Right);
    User::chooseMenuEntry(0);
    // The cells: a click on cell 5, then a band from the margin at the
    // left over cells 8, 9, 12 and 13 (rows 2 and 3, columns 0 and 1).
    User::click(test::ViewPointOf(*cells, 50, 20));
    User::drag(test::ViewPointOf(*cells, 3, 70), test::ViewPointOf(*cells, 50, 105), 0, 4);
    User::wait(3.0);
    User::clickCloseBox(window->GetOSWindow()->windowNumber());

    test::ArgbRaster picture;
    test::After const look(2.5, [&] { picture = test::WindowPicture(*window, 4); });
    std::vector<int> listFinal, cellsFinal;
    int listScroll = -1;
    test::After const read(2.4, [&] {
        listFinal = Selected(*list);
        cellsFinal = Selected(*cells);
        listScroll = list->GetScrollYPos();
    });
    window->Run();

    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(listFinal, std::vector<int> {0});
    EXPECT_EQ(listScroll, 0);
    // The selection at each change, and where the list stood as it was
    // sent, before it scrolled to the cell: row 7, cut off at the bottom,
    // came to the middle (75), the wheel added 3 rows (60) and Page Down a
    // view less a row (130); End went to the last row, Home back.
    EXPECT_EQ(TestRecorder::listCodes, std::vector<int>(7, 2));
    EXPECT_EQ(TestRecorder::listSteps,
              (std::vector<std::vector<int>> {{2}, {2, 3, 4, 5}, {2, 4, 5}, {6}, {6, 7}, {199}, {0}}));
    EXPECT_EQ(TestRecorder::listScrolls, (std::vector<int> {0, 0, 0, 0, 0, 265, 3850}));
    EXPECT_EQ(TestRecorder::commands, (std::vector<std::pair<CObjID, int>> {{kRename, 1}}));
    EXPECT_EQ(cellsFinal, (std::vector<int> {8, 9, 12, 13}));
    ASSERT_GE(TestRecorder::cellCodes.size(), 4u);
    EXPECT_EQ(TestRecorder::cellCodes.front(), 2);
    EXPECT_EQ(TestRecorder::cellCodes[1], 6);
    EXPECT_EQ(TestRecorder::cellCodes.back(), 2);
    // The picture has the window's content 4 in from its edges, the lists
    // 10 further in: row 1's yellow icon, and cell 8 (past the margin of 8,
    // two rows of 30 down) blue as selected.
    ASSERT_EQ(picture.width, 368);
    EXPECT_EQ(picture.At(25, 44), 0xFFF1C40Fu);
    EXPECT_EQ(picture.At(194 + 8 + 14, 14 + 8 + 60 + 10), 0xFF2980B9u);
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/cell-lists.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/cell-lists.png"));
}

} // namespace
} // namespace Dravon
