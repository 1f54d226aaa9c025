/*
 * Exercises a pane that shows a menu bar's titles inside a window: where the titles stand, what a
 * click opens and what is drawn. The fixture puts a bar of three menus into a pane of an active
 * window, and the tests then call the pane directly. Menus open against a scripted user, so the
 * choice or dismissal is queued before the click that needs it. Drawing is checked by displaying
 * the window and reading its pixels.
 */
#include "windows/CMenuBarPane.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlatformGeometry.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "plat/testing/Cursors.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "plat/ui/Cursor.h"
#include "support/WindowRoot.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMenuBar.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"
#include "windows/MenuFixtures.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::ArgbRaster;
using test::MenuReceiver;
using test::WindowRoot;

constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;

// A window 240 x 23 with a menu bar pane over its width, showing a bar of
// "File" (4 characters: 28 wide in the metrics font), "Select" (42) and
// "Edit" (28, disabled). With w0 = 7 the titles stand at 14, 56 and 112.
class CMenuBarPaneTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<WindowRoot>(240, 23);
        bar = std::make_unique<CMenuBar>(&receiver);
        file = new CMenu(bar.get(), CString("File"), CMenuID("test/pane/file"), kOn);
        select = new CMenu(bar.get(), CString("Select"), CMenuID("test/pane/select"), kOn);
        edit = new CMenu(bar.get(), CString("Edit"), CMenuID("test/pane/edit"), CMenuItem::kEnabled);
        open = new CCommandItem(file, CString("Open"), CItemID("test/pane/open"), kOn);
        new CCommandItem(select, CString("Zoom"), CItemID("test/pane/zoom"), kOn);
        paste = new CCommandItem(edit, CString("Paste"), CItemID("test/pane/paste"), kOn);
        // The UI font in the theme's text colour.
        CFont font = GetDrawToolsFont(kFont_UI);
        font.SetForeground(CDrawTools::Get(true)->Color_3DTextNormal());
        pane = new CMenuBarPane(*root, CRectL(0, 0, 240, 23), 0, 0, CObjID("test/pane"), font, font, bar.get());
        // Only the title is disabled. Paste keeps kOn, so the click test can still choose it and
        // see its command arrive.
        edit->SetEnabled(false, nullptr, 0);
        // An inactive pane opens no menu and draws its titles disabled, so the window has to be
        // active before a test clicks or compares colours.
        root->Activate();
    }

    void TearDown() override
    {
        // The window goes before the bar, because the pane in it was given a plain pointer to the
        // bar and must not outlive it.
        root.reset();
        bar.reset();
        test::UITest::TearDown();
    }

    // A click of the primary button at a point of the pane.
    static CMouseClick ClickAt(double x, double y)
    {
        return CMouseClick(CPointD(x, y), CKeyboardMod(), 1.0, kID_PrimaryButton);
    }

    // Whether a pixel of the rectangle shows exactly the colour (0xRRGGBB,
    // opaque): a glyph's stem does.
    static bool Shows(ArgbRaster const& raster, CRectL const& rect, std::uint32_t rgb)
    {
        // Right and bottom are exclusive, so a title's box can be passed as it is. A pixel at a
        // glyph's edge that is blended with the background does not count.
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                if (raster.At(x, y) == (0xFF000000u | rgb))
                    return true;
            }
        }
        return false;
    }

    static std::uint32_t RGBOf(CColor const& color) { return color.Get() & 0xFFFFFF; }

    MenuReceiver receiver;
    std::unique_ptr<WindowRoot> root;
    std::unique_ptr<CMenuBar> bar;
    CMenu* file = nullptr;
    CMenu* select = nullptr;
    CMenu* edit = nullptr;
    CCommandItem* open = nullptr;
    CCommandItem* paste = nullptr;
    CMenuBarPane* pane = nullptr;
};

// The numbers follow from w0 = 7. A frame is the title's box with 7 more on both sides, so
// Select's box of 56 to 98 gives the frame 49 to 105, which begins where File's ends. Frames take
// the full height of 23, while boxes are 13 high and start at (23 - 13) / 2 = 5.
TEST_F(CMenuBarPaneTest, TitlesStandTwoGapsApartAndTheirFramesMeet)
{
    pane->UpdateLayout(false);
    EXPECT_EQ(pane->GetItemBox(0), CRectL(14, 5, 42, 18)) << "the title height 10 + 3, centred in 23";
    EXPECT_EQ(pane->GetItemBox(1), CRectL(56, 5, 98, 18));
    EXPECT_EQ(pane->GetItemBox(2), CRectL(112, 5, 140, 18));
    EXPECT_EQ(pane->GetItemBox(3), CRectL(0, 5, 0, 18)) << "past the titles: empty, at the left";
    EXPECT_EQ(pane->GetItemFrame(0), CRectL(7, 0, 49, 23));
    EXPECT_EQ(pane->GetItemFrame(1), CRectL(49, 0, 105, 23));
    EXPECT_EQ(pane->GetItemFrame(2), CRectL(105, 0, 147, 23));

    struct Row {
        double x;
        int title;
    } const rows[] = {
        { 6.9, -1 }, { 7, 0 }, { 48.9, 0 }, { 49, 1 }, { 104.5, 1 }, { 146, 2 }, { 147, -1 }, { 239, -1 },
    };
    // Frames are half open: 7 is inside File's frame and 6.9 is not, and 49 already belongs to
    // Select. No point is claimed by two titles.
    for (Row const& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(pane->HitTestItem(CPointD(row.x, 11)), row.title);
    }
    EXPECT_EQ(pane->HitTestItem(CPointD(20, 23)), -1) << "below the pane";

    // A title that changes is measured again only when the owner says so.
    select->SetText(CString("Selects"), nullptr, 0);
    pane->UpdateLayout(false);
    EXPECT_EQ(pane->GetItemFrame(1), CRectL(49, 0, 105, 23));
    pane->InvalidateMenuBar(true);
    pane->UpdateLayout(false);
    EXPECT_EQ(pane->GetItemFrame(1), CRectL(49, 0, 112, 23));

    // Without a bar there are no titles.
    pane->SetMenuBar(nullptr, true);
    pane->UpdateLayout(false);
    EXPECT_EQ(pane->HitTestItem(CPointD(20, 11)), -1);
}

TEST_F(CMenuBarPaneTest, AClickOpensTheNearerTitlesMenuBelowIt)
{
    struct Row {
        char const* name;
        double x;
        std::u16string opens; // empty: nothing opens
    } const rows[] = {
        { "on File", 20, u"File" },
        { "between the titles, nearer File", 48, u"File" },
        { "between the titles, nearer Select", 50, u"Select" },
        { "on Edit, disabled", 120, u"Edit" },
        { "left of the titles", 6, u"" },
        { "right of the titles", 150, u"" },
    };
    // File's text ends at 42 and its frame at 49, so 48 misses the text and still opens File,
    // while 50 opens Select six before its text begins. A disabled title opens its menu like the
    // others.
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::size_t const before = plat::testing::Menus::opened().size();
        if (!row.opens.empty())
            User::dismissMenu();
        pane->Click(ClickAt(row.x, 11));
        std::vector<plat::testing::OpenedMenu> const opened = plat::testing::Menus::opened();
        ASSERT_EQ(opened.size(), before + (row.opens.empty() ? 0 : 1));
        if (!row.opens.empty())
            EXPECT_EQ(opened.back().title, row.opens);
        // A dismissal is queued only for a row that opens a menu. One left over here would answer
        // the next row's menu, so none may be pending.
        EXPECT_EQ(User::pendingActions(), 0u);
    }

    // The chosen entry's command reaches the bar's receiver; the menu
    // opened a point below the title's frame, and 4 more.
    User::chooseMenuEntry(0);
    pane->Click(ClickAt(120, 11));
    EXPECT_EQ(receiver.commands, (std::vector<CMenuItem*> { paste }));
    // Edit's frame starts at 105 and the pane ends at 23, which puts the menu at (105, 28) before
    // the change to the platform's coordinates.
    CPointD corner(105, 23 + 1 + 4);
    pane->LocalToGlobal(corner);
    EXPECT_EQ(plat::testing::Menus::opened().back().location, TranslateScreenCPointToCG(corner));

    // Nothing opens while the pane is inactive or disabled.
    std::size_t const opened = plat::testing::Menus::opened().size();
    root->Deactivate();
    pane->Click(ClickAt(20, 11));
    root->Activate();
    pane->Disable();
    pane->Click(ClickAt(20, 11));
    EXPECT_EQ(plat::testing::Menus::opened().size(), opened);
}

TEST_F(CMenuBarPaneTest, TheTitleShowsOpenWhileItsMenuIsOpen)
{
    // Characters 9 wide, so that no glyph reaches into the next one's
    // place: w0 = 9, the frames [9, 63), [63, 135) and [135, 189).
    plat::testing::ScopedMetricsFont const wider({ 9, 10, 3, 1 });
    // Titles keep their measures until told otherwise, so the wider font needs this call. File is
    // then 4 x 9 = 36 wide and stands at 18 to 54, which with 9 on each side gives the frame 9 to
    // 63.
    pane->InvalidateMenuBar(true);
    CMenuBarPane::TMenuBarState during;
    ArgbRaster drawn;
    // Click comes back only once the menu is closed again, so the open state has to be caught from
    // inside, when the receiver is asked about Select. Returning false leaves the question
    // unhandled.
    receiver.onMenu = [&](CMenuMessage const& message) {
        if (message.Item() == select) {
            pane->GetState(during);
            root->Display();
            drawn = root->Raster();
        }
        return false;
    };
    root->Display();
    ArgbRaster const closed = root->Raster();

    User::dismissMenu();
    pane->Click(ClickAt(80, 11));
    EXPECT_EQ(during.open, 1);
    EXPECT_EQ(during.rollover, -1);
    EXPECT_TRUE(test::MatchesApprovedPicture(drawn, std::string(DRAVON_TEST_INPUTS) + "/menu-bar-pane-open.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/menu-bar-pane-open.png"));

    // The open title's frame is filled with the selection colour, edge to
    // edge, and its title drawn over it in white.
    std::uint32_t const face = closed.At(2, 2);
    // From here on select names a colour and hides the menu of that name, which the lambda above
    // compared with.
    std::uint32_t const select = 0xFF000000u | (CDrawTools::Get(true)->Color_3DSelect().Get() & 0xFFFFFF);
    // The first and last pixel of Select's frame, then the neighbours just outside it at 62 and
    // 135, so a fill one pixel too wide or too narrow is noticed.
    EXPECT_EQ(drawn.At(63, 0), select);
    EXPECT_EQ(drawn.At(134, 22), select);
    EXPECT_EQ(drawn.At(62, 11), face);
    EXPECT_EQ(drawn.At(135, 11), face);
    EXPECT_TRUE(Shows(drawn, CRectL(72, 5, 126, 18), 0xFFFFFF));

    // Closed again, no title shows open.
    CMenuBarPane::TMenuBarState after;
    pane->GetState(after);
    EXPECT_EQ(after.open, -1);
    root->Display();
    EXPECT_EQ(root->Raster().pixels, closed.pixels);
}

TEST_F(CMenuBarPaneTest, ADisabledTitleIsDrawnInTheDisabledColour)
{
    std::uint32_t const text = RGBOf(CDrawTools::Get(true)->Color_3DTextNormal());
    std::uint32_t const disabled = RGBOf(CDrawTools::Get(true)->Color_3DTextDisabled());
    CRectL const fileBox(14, 5, 42, 18), editBox(112, 5, 140, 18);
    root->Display();
    ArgbRaster const raster = root->Raster();
    EXPECT_TRUE(Shows(raster, fileBox, text));
    EXPECT_FALSE(Shows(raster, fileBox, disabled));
    EXPECT_TRUE(Shows(raster, editBox, disabled));
    EXPECT_FALSE(Shows(raster, editBox, text));

    // An inactive pane draws every title disabled.
    root->Deactivate();
    root->Display();
    EXPECT_TRUE(Shows(root->Raster(), fileBox, disabled));
    EXPECT_FALSE(Shows(root->Raster(), fileBox, text));
}

TEST_F(CMenuBarPaneTest, WithoutABarThePaneIsOnlyErased)
{
    pane->SetMenuBar(nullptr, true);
    root->Display();
    ArgbRaster const raster = root->Raster();
    for (std::uint32_t const p : raster.pixels)
        EXPECT_EQ(p, raster.pixels.front());
}

TEST_F(CMenuBarPaneTest, APaneDeletedByTheChosenEntryIsLeftAlone)
{
    // The command arrives while Click is still running, so the pane is freed under its own method.
    // Once the command returns, Click may not touch a member of the pane again.
    receiver.onCommand = [&](CCommandMessage const&) {
        delete pane;
        pane = nullptr;
        return true;
    };
    User::chooseMenuEntry(0);
    pane->Click(ClickAt(20, 11));
    EXPECT_EQ(pane, nullptr);
    // The deletion also took the pane out of the window, so TearDown finds nothing of it left to
    // destroy.
    EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(CMenuBarPaneTest, TheMouseShowsTheArrowAndNoHoverState)
{
    plat::testing::ResetCursors();
    CMouseState const over(CPointD(20, 11));
    pane->SetState({ 1, -1 }, true);
    pane->MouseEnter(over);
    CMenuBarPane::TMenuBarState state;
    pane->GetState(state);
    EXPECT_EQ(state.rollover, -1);
    pane->SetContextualCursor(over);
    EXPECT_EQ(plat::testing::CurrentCursor(), plat::ui::Cursor::arrowCursor());
    EXPECT_EQ(pane->GetItemFrame(0), CRectL(7, 0, 49, 23)) << "the mouse measured the titles";
}

TEST_F(CMenuBarPaneTest, BuiltFromALayout)
{
    // The description names neither a size nor a bar, so the defaults are expected until the test
    // sets the bar itself.
    CPane* const made = MakeLyxaPane("CMenuBarPane(view_id: 'Test/MenuBarPane');", *root, nullptr);
    auto* const built = dynamic_cast<CMenuBarPane*>(made);
    ASSERT_NE(built, nullptr);
    CRectL frame;
    built->GetEnclosureView(frame);
    EXPECT_EQ(frame.right - frame.left, CMenuBarPane::DefaultWidth());
    EXPECT_EQ(frame.bottom - frame.top, CMenuBarPane::DefaultHeight());
    EXPECT_EQ(built->GetMenuBar(), nullptr);
    EXPECT_EQ(built->GetMenuReceiver(), nullptr);
    built->SetMenuBar(bar.get(), true);
    built->UpdateLayout(false);
    EXPECT_EQ(built->GetItemFrame(0), CRectL(7, 0, 49, 23));
}

} // namespace
} // namespace Dravon
