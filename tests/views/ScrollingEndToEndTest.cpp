// End to end: a window from a layout text with two scrollers, one with
// native bars around a tiled scroll pane, one with drawn bars that hide when
// empty around a sheet of rows that opens its in-place edit field on a
// click, run modally while the scripted user clicks the bars' arrows and
// track, turns the wheel, pages with the keys, renames a row with Return
// and scrolls an open field away. Every event passes the stand-in's window
// server and the window's routing. The scroll positions the panes went
// through and what the sheet saw are checked, and the window is compared
// with the approved picture (inputs/scrolling.png). Then the application
// scrolls the tiles past the range and the user brings them back.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CCustomScrollbar.h"
#include "controls/CEditString.h"
#include "controls/CScrollBar.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CString.h"
#include "graphics/CBrush.h"
#include "graphics/CSystemPort.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/ScreenPicture.h"
#include "support/WindowEvents.h"
#include "views/CScrollPane.h"
#include "views/CScroller.h"
#include "views/CSheet.h"
#include "views/CSizeBox.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

constexpr int kTile = 40;
constexpr int kRow = 20;

// Tiles of 40 in four colours, each column and row a step further along.
std::uint32_t TileColour(int column, int row)
{
    static constexpr std::uint32_t kColours[] = {0xC0392B, 0xF1C40F, 0x27AE60, 0x2980B9};
    return kColours[(column + row) % 4];
}

// A scroll pane of tiles that writes down every position it scrolls to.
class TestTiles : public CScrollPane {
public:
    TestTiles(CView& parent, CExpressView& view) : CScrollPane(parent, view) {}

    void Draw(CViewState const& state) override
    {
        CRectL bounds;
        GetBounds(bounds);
        for (int row = 0; row * kTile < bounds.bottom; ++row)
            for (int column = 0; column * kTile < bounds.right; ++column)
                state.GetPort()->FillRect(
                    CRectL(column * kTile, row * kTile, (column + 1) * kTile, (row + 1) * kTile),
                    CBrush(CColor(TileColour(column, row)), kDrawMode_Normal));
    }
    void AfterScroll(int dx, int dy) override { positions.push_back(GetScrollPosition()); }

    static std::vector<CPointL> positions;
};

std::vector<CPointL> TestTiles::positions;

// A sheet of rows 20 high: a click on a row opens the field over it with
// the row's name; Return commits it. It writes down the fields it opens
// and closes, the entries and where it scrolls to.
class TestRows : public CSheet {
public:
    TestRows(CView& parent, CExpressView& view) : CSheet(parent, view) {}

    void Draw(CViewState const& state) override
    {
        CSheet::Draw(state);
        CRectL bounds;
        GetBounds(bounds);
        for (int row = 0; row * kRow < bounds.bottom; ++row) {
            CRectL const line(bounds.left, row * kRow, bounds.right, (row + 1) * kRow);
            if (row % 2 == 0)
                state.GetPort()->FillRect(line, CBrush(CColor(0xDDE6F0), kDrawMode_Normal));
            state.GetPort()->FillRect(CRectL(4, line.top + 5, 14, line.top + 15),
                                      CBrush(CColor(TileColour(row, 0)), kDrawMode_Normal));
        }
    }
    void Click(CMouseClick const& click) override
    {
        int const row = int(click.Where().y) / kRow;
        CRectL bounds;
        GetBounds(bounds);
        std::string const name = "Row " + std::to_string(row);
        log.push_back("open " + name);
        OpenEditField(CRectL(20, row * kRow + 2, bounds.right - 4, (row + 1) * kRow - 2), ControlFont(),
                      CString(name.c_str()), kAlign_Left, true);
    }
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        return HandleSheetKeyboard(message) || CSheet::HandleKeyboard(message);
    }
    bool HandleValue(CValueMessage const& message) override
    {
        if (message.ID() == kID_SheetEditField && message.Value() == CEditString::kEntryDone)
            log.push_back("entered " + std::string(GetEditField() ? "" : "closed ")
                          + std::string(dynamic_cast<CEditString const*>(message.Sender())->GetString().AsUTF8()));
        return CSheet::HandleValue(message);
    }
    void CloseEditField() override
    {
        if (IsEditFieldOpen())
            log.push_back("close");
        CSheet::CloseEditField();
    }
    void AfterScroll(int dx, int dy) override
    {
        log.push_back("scrolled to " + std::to_string(GetScrollPosition().y));
    }

    static std::vector<std::string> log;
};

std::vector<std::string> TestRows::log;

CPaneBuilder<TestTiles> gTilesBuilder("TestTiles");
CPaneBuilder<TestRows> gRowsBuilder("TestRows");

char const* const kLayout = R"(
CDocumentWindow(window_title: 'Scrolling', window_can_close: true, window_can_move: true, window_can_target: true,
                placement: place_row, margin: 10, spacing: 10) {
    CScroller(view_id: 'Test/TileScroller', width: 160, height: 120, child_horizontal: align_fill,
              child_vertical: align_fill) {
        TestTiles(view_id: 'Test/Tiles', view_binding: kBind_Scrollable, view_options: kView_TabStop,
                  view_bounds_width: 400, view_bounds_height: 600);
    }
    CScroller(view_id: 'Test/RowScroller', width: 160, height: 120, scrollbar_style: kScrollbarStyle_Kavro,
              scroller_attributes: kScroller_XBar + kScroller_YBar + kScroller_AutoHideScrollBars,
              child_horizontal: align_fill, child_vertical: align_fill) {
        TestRows(view_id: 'Test/Rows', view_options: kView_TabStop, view_bounds_width: 145,
                 view_bounds_height: 400);
    }
}
)";

class ScrollingEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        TestTiles::positions.clear();
        TestRows::log.clear();
    }
};

TEST_F(ScrollingEndToEndTest, TheScriptedUserScrollsWithBarsWheelAndKeysAndRenamesARow)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const window(MakeWindow(kLayout, nullptr));
    ASSERT_NE(window, nullptr);
    auto const find = [&](char const* id) { return window->FindChildPane(CObjID(id), true); };
    auto* const tileScroller = dynamic_cast<CScroller*>(find("Test/TileScroller"));
    auto* const rowScroller = dynamic_cast<CScroller*>(find("Test/RowScroller"));
    auto* const tiles = dynamic_cast<TestTiles*>(find("Test/Tiles"));
    auto* const rows = dynamic_cast<TestRows*>(find("Test/Rows"));
    ASSERT_TRUE(tileScroller && rowScroller && tiles && rows);
    auto* const tileBar = dynamic_cast<CScrollBar*>(tileScroller->GetScrollBarY());
    auto* const rowBar = dynamic_cast<CCustomScrollbar*>(rowScroller->GetScrollBarY());
    ASSERT_TRUE(tileBar && rowBar);
    EXPECT_EQ(tileScroller->GetScrollPane(), tiles);
    EXPECT_EQ(rowScroller->GetScrollPane(), rows);
    // Native bars 15 thick: the tiles' view is 145 x 105 (pages of 89);
    // the rows fit across, so that bar hides and the sheet grows to 145 x
    // 120 (pages of 104); the corner's filler stays with the other bar.
    CRectL view;
    tiles->GetView(view);
    EXPECT_EQ(view.Width(), 145);
    EXPECT_EQ(view.Height(), 105);
    EXPECT_EQ(rowScroller->GetHideState(), unsigned(CScroller::kHiddenX));
    EXPECT_TRUE(rowScroller->GetSizeBox()->IsShown());
    window->SetModal(true);

    // The tiles: the down arrow once (a line of 16), the track under the
    // knob (a page of 89), the wheel down by 3 and right by 2 (lines), then
    // the keys with the tiles focused: Page Down, End, Home, Page Down.
    User::click(test::ViewPointOf(*tileBar, 7, 98));
    User::click(test::ViewPointOf(*tileBar, 7, 80));
    User::scrollWheel(test::ViewPointOf(*tiles, 70, 50), 0, -0.3);
    User::scrollWheel(test::ViewPointOf(*tiles, 70, 50), -0.2, 0);
    User::click(test::ViewPointOf(*tiles, 70, 50));
    User::pressKey(plat::ui::kKeyPageDown);
    User::pressKey(plat::ui::kKeyEnd);
    User::pressKey(plat::ui::kKeyHome);
    User::pressKey(plat::ui::kKeyPageDown);
    // The rows: rename row 2 and commit with Return; open row 5 and turn
    // the wheel over the sheet (3 lines), which closes it; the drawn bar's
    // down arrow once; then open row 4.
    User::click(test::ViewPointOf(*rows, 60, 45));
    User::typeText("Leaf");
    User::pressKey(plat::ui::kKeyReturn);
    User::click(test::ViewPointOf(*rows, 60, 105));
    User::scrollWheel(test::ViewPointOf(*rows, 60, 60), 0, -0.3);
    User::click(test::ViewPointOf(*rowBar, 7, 113));
    User::click(test::ViewPointOf(*rows, 60, 20));
    User::wait(3.0);
    User::clickCloseBox(window->GetOSWindow()->windowNumber());

    test::ArgbRaster picture;
    test::After const look(2.5, [&] { picture = test::WindowPicture(*window, 4); });
    double tileBarValue = -1, rowBarValue = -1;
    test::After const read(2.4, [&] {
        tileBarValue = tileBar->GetValue();
        rowBarValue = rowBar->GetValue();
    });
    window->Run();

    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(TestTiles::positions, (std::vector<CPointL> {{0, 16}, {0, 105}, {0, 153}, {32, 153}, {32, 242},
                                                           {255, 495}, {0, 0}, {0, 89}}));
    EXPECT_EQ(tileBarValue, 89);
    // Return is the field's entry, passed on to the sheet, whose commit
    // makes the field give up the focus: its native view ends its editing
    // (an entry) and the field leaves the focus (another). A field that
    // closes gives up the focus to the sheet the same way before it hides;
    // the last one when the window closes, where the native view ends its
    // editing first.
    EXPECT_EQ(TestRows::log,
              (std::vector<std::string> {"open Row 2", "entered Leaf", "entered Leaf", "entered Leaf", "close",
                                         "open Row 5", "close", "entered Row 5", "entered Row 5", "scrolled to 48",
                                         "scrolled to 64", "open Row 4", "entered Row 4", "entered Row 4", "close"}));
    EXPECT_EQ(rowBarValue, 64);
    // The tiles' view (at (10, 10) of the content, 4 in from the picture's
    // edge) from (0, 89): tile row 2 at its top, row 4 at its bottom.
    ASSERT_EQ(picture.width, 358);
    EXPECT_EQ(picture.At(14, 14), 0xFF000000u | TileColour(0, 2));
    EXPECT_EQ(picture.At(14, 14 + 104), 0xFF000000u | TileColour(0, 4));
    EXPECT_EQ(picture.At(14 + 144, 14 + 104), 0xFF000000u | TileColour(3, 4));
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/scrolling.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/scrolling.png"));
}

// The application scrolls the tiles by an amount past the range (a
// saturated step of its own, say), and the user brings them back with Home,
// End or the bar's down arrow: the pane lands exactly where that asks, and
// its place in the window shows what the window drawn afresh shows there.
// The way back used to stop one short of the near edge, and the pane kept
// the pixels it had before it went out.
TEST_F(ScrollingEndToEndTest, AfterAScrollPastTheRangeTheUserBringsTheTilesBack)
{
    double const infinity = std::numeric_limits<double>::infinity();
    enum Way { kHome, kEnd, kDownArrow };
    struct Row {
        double dx, dy;
        Way way;
        // The tiles' maximum is (255, 495). The arrow steps from where the
        // bar shows the pane, the end of its range, and the way back brings
        // the other axis into the range too.
        CPointL position;
    } const rows[] = {
        {infinity, -infinity, kHome, {0, 0}},
        {1e300, 1e300, kDownArrow, {255, 495}},
        {-3e9, 3e9, kEnd, {255, 495}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "by (" << row.dx << ", " << row.dy << ")");
        CProcess process(false);
        std::unique_ptr<CWindow> const window(MakeWindow(kLayout, nullptr));
        ASSERT_NE(window, nullptr);
        auto* const tileScroller = dynamic_cast<CScroller*>(window->FindChildPane(CObjID("Test/TileScroller"), true));
        auto* const tiles = dynamic_cast<TestTiles*>(window->FindChildPane(CObjID("Test/Tiles"), true));
        ASSERT_TRUE(tileScroller && tiles);
        auto* const tileBar = dynamic_cast<CScrollBar*>(tileScroller->GetScrollBarY());
        ASSERT_NE(tileBar, nullptr);
        window->SetModal(true);

        User::click(test::ViewPointOf(*tiles, 70, 50));
        User::wait(1.0);
        if (row.way == kDownArrow)
            User::click(test::ViewPointOf(*tileBar, 7, 98));
        else
            User::pressKey(row.way == kHome ? plat::ui::kKeyHome : plat::ui::kKeyEnd);
        User::wait(1.0);
        User::clickCloseBox(window->GetOSWindow()->windowNumber());

        test::After const scroll(0.5, [&] { tiles->ScrollView(row.dx, row.dy, true, false); });
        CPointL position;
        CRectL place;
        test::ArgbRaster shown, fresh;
        test::After const look(1.8, [&] {
            position = tiles->GetScrollPosition();
            tiles->GetView(place);
            tiles->LocalToPort(place);
            shown = test::RasterOfView(*window->GetOSContentView());
            window->InvalidateAll();
            window->GetOSContentView()->displayIfNeeded();
            fresh = test::RasterOfView(*window->GetOSContentView());
        });
        window->Run();

        EXPECT_EQ(User::pendingActions(), 0u);
        EXPECT_EQ(position, row.position);
        ASSERT_EQ(CPointL(place.Width(), place.Height()), CPointL(145, 105));
        ASSERT_EQ(CPointL(shown.width, shown.height), CPointL(fresh.width, fresh.height));
        int apart = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x)
                apart += shown.At(x, y) != fresh.At(x, y);
        EXPECT_EQ(apart, 0) << "pixels of the tiles apart from a fresh paint";
    }
}

} // namespace
} // namespace Dravon
