// The drawn popups: the menu popup and its flyout, and the well popup with
// its tracker, in a window root whose mouse events reach them as a window
// hands them on, on the virtual clock.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "controls/CFlyoutPopup.h"
#include "controls/CMenuPopup.h"
#include "controls/CWellPopup.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "core/PlatformGeometry.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"
#include "windows/CMenuItem.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {
namespace {

using plat::testing::User;

CObjID const kPopupID("test/popup");
constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;

// A menu that writes down its popup's state while it shows.
class WatchedMenu : public CMenu {
public:
    using CMenu::CMenu;
    void Popup(CMessenger* receiver, CMouseClick const& click, double x, double y, double (*f)(double)) override
    {
        if (onPopup)
            onPopup();
        CMenu::Popup(receiver, click, x, y, f);
    }
    std::function<void()> onPopup;
};

class PopupPaneTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        process.emplace(true);
        root = std::make_unique<test::CommandRoot>(300, 120);
        root->GetOSWindow()->makeKeyAndOrderFront();
        events.emplace(*root);
        menu.emplace(static_cast<CMessenger*>(nullptr), CString("Popup"), CMenuID("test/popup/menu"), kOn);
        new CCommandItem(&*menu, CString("One"), CItemID("test/popup/one"), kOn);
        new CCommandItem(&*menu, CString("Two"), CItemID("test/popup/two"), kOn);
    }
    void TearDown() override
    {
        User::clear();
        CNonPollingTracker::gNonPollingTracker.reset();
        panes.clear();
        menu.reset();
        events.reset();
        root.reset();
        process.reset();
        test::UITest::TearDown();
    }

    template <class P, class... A>
    P& Add(A&&... args)
    {
        auto pane = std::make_unique<P>(*root, std::forward<A>(args)...);
        P& made = *pane;
        panes.push_back(std::move(pane));
        return made;
    }
    static plat::ui::Point At(CView const& view, double x, double y)
    {
        return test::ScreenPointOf(view, CPointD(x, y));
    }
    std::size_t Opened() const { return plat::testing::Menus::opened().size(); }

    std::optional<CProcess> process;
    std::unique_ptr<test::CommandRoot> root;
    std::optional<test::WindowEvents> events;
    std::optional<WatchedMenu> menu;
    std::vector<std::unique_ptr<CView>> panes;
    test::BundleArtwork artwork;
};

// The menu opens at the bottom-left corner by default and at the top-right
// for (1, 0), 4 below the point as menus open; it shows pressed meanwhile;
// the chosen item's command climbs to the root. Without a menu, or
// disabled, clicks do nothing.
TEST_F(PopupPaneTest, TheMenuPopupShowsItsMenuAtThePopupPoint)
{
    auto& popup = Add<CMenuPopup>(CRectL(20, 30, 60, 50), 0u, 0u, kPopupID, &*menu);
    CFlags<unsigned int> during;
    menu->onPopup = [&] { popup.GetState(during); };
    popup.SetState(CMenuPopup::kRollover, true);
    User::click(At(popup, 5, 5));
    User::chooseMenuEntry(1);
    test::WindowEvents::Run(0.5);
    ASSERT_EQ(Opened(), 1u);
    // The root's (20, 50) with the window's content at (100, 100).
    EXPECT_EQ(plat::testing::Menus::opened()[0].location, TranslateScreenCPointToCG(CPointD(120, 154)));
    ASSERT_EQ(root->commands.size(), 1u);
    EXPECT_EQ(root->commands[0].id, CItemID("test/popup/two"));
    EXPECT_EQ(during.Get() & CMenuPopup::kPressed, CMenuPopup::kPressed);
    CFlags<unsigned int> after;
    popup.GetState(after);
    EXPECT_EQ(after.Get() & (CMenuPopup::kPressed | CMenuPopup::kRollover), 0u) << "pressed and rollover go";

    popup.SetPosition(1.0, 0.0, 0.0, 0.0);
    User::click(At(popup, 5, 5));
    User::dismissMenu();
    test::WindowEvents::Run(0.5);
    ASSERT_EQ(Opened(), 2u);
    EXPECT_EQ(plat::testing::Menus::opened()[1].location, TranslateScreenCPointToCG(CPointD(160, 134)));
    EXPECT_EQ(root->commands.size(), 1u) << "dismissed, nothing is sent";

    popup.SetMenu(nullptr);
    User::click(At(popup, 5, 5));
    test::WindowEvents::Run(0.5);
    popup.SetMenu(&*menu);
    popup.Disable();
    User::click(At(popup, 5, 5));
    test::WindowEvents::Run(0.5);
    EXPECT_EQ(Opened(), 2u) << "without a menu or disabled nothing opens";
}

// A click while a popup's menu shows closes the menu, and the menu's own
// loop takes it: it reaches neither the menu popup nor the well's arrow to
// open the menu again, which would take the choice scripted after it.
TEST_F(PopupPaneTest, TheClickClosingTheMenuDoesNotReopenIt)
{
    auto& popup = Add<CMenuPopup>(CRectL(20, 30, 60, 50), 0u, 0u, kPopupID, &*menu);
    auto& well = Add<CWellPopup>(CRectL(20, 60, 120, 80), 0u, 0u, CObjID("test/well"), &*menu);
    struct Row {
        CPane* pane;
        CPointD at;
    } const rows[] = {{&popup, {5, 5}}, {&well, {90, 10}}};
    for (Row const& row : rows) {
        std::size_t const before = Opened();
        plat::ui::Point const at = At(*row.pane, row.at.x, row.at.y);
        User::click(at);
        User::click(at);
        User::chooseMenuEntry(0);
        test::WindowEvents::Run(0.5);
        EXPECT_EQ(Opened(), before + 1) << "opened once";
        EXPECT_EQ(User::pendingActions(), 1u) << "the choice is left for a menu that did not open";
        User::clear();
    }
    EXPECT_TRUE(root->commands.empty());
    CFlags<unsigned int> state;
    popup.GetState(state);
    EXPECT_EQ(state.Get() & CMenuPopup::kPressed, 0u);
    well.GetState(state);
    EXPECT_EQ(state.Get() & CWellPopup::kPressed, 0u);
}

// The flyout draws the bundle's button picture for its state: the arrow's
// dark ink in the middle of a light face, a darker face while pressed, and
// the picture dimmed towards the window when there is no menu to show.
TEST_F(PopupPaneTest, TheFlyoutDrawsItsButtonForItsState)
{
    auto& flyout = Add<CFlyoutPopup>(CRectL(20, 30, 38, 43), 0u, 0u, kPopupID, &*menu, kControlSize_Normal);
    auto const grey = [&](int x, int y) {
        root->Display();
        return int(root->Raster().At(20 + x, 30 + y) >> 8 & 0xFF);
    };
    int const window = grey(-10, 5);
    int const ink = grey(9, 5);
    int const face = grey(3, 9);
    EXPECT_LT(ink, 0x50) << "the arrow";
    EXPECT_GT(face, 0xD0) << "the face";
    flyout.SetState(CMenuPopup::kPressed, true);
    int const pressed = grey(3, 9);
    EXPECT_LT(pressed, face - 8) << "pressed is darker";
    flyout.SetState(0u, true);
    flyout.SetMenu(nullptr);
    int const disabled = grey(3, 9);
    EXPECT_NE(disabled, face);
    EXPECT_LT(std::abs(disabled - window), std::abs(face - window)) << "dimmed towards the window";
}

// Only the pressed and rollover bits count.
TEST_F(PopupPaneTest, OnlyPressedAndRolloverChangeTheState)
{
    auto& popup = Add<CMenuPopup>(CRectL(20, 30, 60, 50), 0u, 0u, kPopupID, &*menu);
    root->Display();
    CRegion invalid;
    root->GetContextInvalid(invalid);
    root->ValidateContext(invalid);
    popup.SetState(0x1u, true);
    root->GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    CFlags<unsigned int> state;
    popup.GetState(state);
    EXPECT_EQ(state.Get(), 0u);
    popup.SetState(CMenuPopup::kRollover, false);
    root->GetContextInvalid(invalid);
    EXPECT_EQ(invalid.GetBounds(), CRectL(20, 30, 60, 50)) << "the popup region, whatever the flag";
}

// The flyout measures at the font scale, unless told not to.
double gScale = 1.0;

class ScaledFlyoutBuilder : public CPaneBuilder<CFlyoutPopup> {
public:
    using CPaneBuilder<CFlyoutPopup>::CPaneBuilder;
    void Measure(CContext& context, CExpressView& view) override { MeasureAtScale(context, view, gScale); }
};

ScaledFlyoutBuilder const gScaledFlyoutBuilder("TestScaledFlyout");

TEST_F(PopupPaneTest, TheFlyoutMeasuresAtTheFontScale)
{
    struct Row {
        char const* text;
        double scale;
        CPointL size;
    } const rows[] = {
        {"TestScaledFlyout();", 1.0, {18, 13}},
        {"TestScaledFlyout();", 1.5, {27, 20}},
        {"TestScaledFlyout(control_size: kControlSize_Small, no_scale_ui_for_font: true);", 1.5, {14, 7}},
        {"TestScaledFlyout(width: 30);", 0.5, {30, 13}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        gScale = row.scale;
        std::unique_ptr<CPane> const flyout(MakeLyxaPane(row.text, *root, nullptr));
        ASSERT_NE(dynamic_cast<CFlyoutPopup*>(flyout.get()), nullptr);
        CRectL frame;
        flyout->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.Width(), frame.Height()), row.size);
    }
    gScale = 1.0;
    std::unique_ptr<CPane> const built(MakeLyxaPane("CFlyoutPopup(popup_pos_x: 1, popup_pos_y: 0);", *root, nullptr));
    auto* const flyout = dynamic_cast<CFlyoutPopup*>(built.get());
    ASSERT_NE(flyout, nullptr);
    EXPECT_EQ(flyout->GetMenu(), nullptr);
    EXPECT_EQ(flyout->PopupX(), 1.0);
    EXPECT_EQ(flyout->PopupY(), 0.0);
    EXPECT_TRUE(flyout->ReservedQuery());
}

// A flyout (18 × 13) beside a well (60 × 20) in a row, 8 apart: the row
// centres its children down by default, and the alignment keys of the row
// (for all its children) and of a child (for itself, first) place them.
TEST_F(PopupPaneTest, ARowPlacesTheFlyoutAndTheWellByTheirAlignment)
{
    struct Row {
        char const* row;
        char const* flyout;
        char const* well;
        int rowHeight;
        CRectL flyoutFrame;
        CRectL wellFrame;
    } const rows[] = {
        // Centred: (20 - 13) / 2, the half pixel dropped.
        {"", "", "", 20, {0, 3, 18, 16}, {26, 0, 86, 20}},
        {"", "vertical: align_center", "", 20, {0, 3, 18, 16}, {26, 0, 86, 20}},
        {"child_vertical: align_center", "", "", 20, {0, 3, 18, 16}, {26, 0, 86, 20}},
        {"child_vertical: align_top", "", "", 20, {0, 0, 18, 13}, {26, 0, 86, 20}},
        {"child_vertical: align_bottom", "", "", 20, {0, 7, 18, 20}, {26, 0, 86, 20}},
        {"child_vertical: align_top", "vertical: align_bottom", "", 20, {0, 7, 18, 20}, {26, 0, 86, 20}},
        {"", "vertical: align_fill", "", 20, {0, 0, 18, 20}, {26, 0, 86, 20}},
        // Proportional is a placement across only: down, the child stays.
        {"", "vertical: align_proportional", "", 20, {0, 0, 18, 13}, {26, 0, 86, 20}},
        // A taller row, with and without margins.
        {"height: 30", "", "", 30, {0, 8, 18, 21}, {26, 5, 86, 25}},
        {"height: 30, margin_top: 4, margin_bottom: 2", "", "", 30, {0, 9, 18, 22}, {26, 6, 86, 26}},
        {"height: 30, child_vertical: align_bottom", "", "vertical: align_top", 30, {0, 17, 18, 30},
         {26, 0, 86, 20}},
        // Across: a centred child takes the room left over, right-aligned
        // children gather at the end.
        {"width: 100", "horizontal: align_center", "", 20, {7, 3, 25, 16}, {40, 0, 100, 20}},
        {"width: 100, child_horizontal: align_right", "", "", 20, {14, 3, 32, 16}, {40, 0, 100, 20}},
    };
    for (Row const& row : rows) {
        std::string const text = std::string("CPane(placement: place_row, spacing: 8") + (*row.row ? ", " : "")
                                 + row.row + ") { CFlyoutPopup(" + row.flyout + "); CWellPopup(width: 60, height: 20"
                                 + (*row.well ? ", " : "") + row.well + "); }";
        SCOPED_TRACE(text);
        std::unique_ptr<CPane> const holder(MakeLyxaPane(text.c_str(), *root, nullptr));
        ASSERT_TRUE(holder && holder->ChildCount() == 2);
        ASSERT_NE(dynamic_cast<CFlyoutPopup*>(holder->GetChild(0)), nullptr);
        ASSERT_NE(dynamic_cast<CWellPopup*>(holder->GetChild(1)), nullptr);
        CRectL frame;
        holder->GetEnclosureView(frame);
        EXPECT_EQ(frame.Height(), row.rowHeight);
        holder->GetChild(0)->GetEnclosureView(frame);
        EXPECT_EQ(frame, row.flyoutFrame);
        holder->GetChild(1)->GetEnclosureView(frame);
        EXPECT_EQ(frame, row.wellFrame);
    }
}

// The well's geometry, the default size, and its press: out and released
// sends nothing, back in one command.
TEST_F(PopupPaneTest, TheWellActsAsAButtonAndTheArrowAsAMenu)
{
    EXPECT_EQ(CWellPopup::GetPopupWidth(20), 18);
    EXPECT_EQ(CWellPopup::GetPopupWidth(22), 22);
    EXPECT_EQ(CWellPopup::CalcDefaultSize(100, 16), CPointL(122, 19));
    // Sizes beyond the integers saturate.
    EXPECT_EQ(CWellPopup::CalcDefaultSize(INT_MAX, INT_MAX), CPointL(INT_MAX, INT_MAX));
    EXPECT_EQ(CWellPopup::CalcDefaultSize(INT_MAX - 10, INT_MAX - 2), CPointL(INT_MAX, INT_MAX));
    auto& well = Add<CWellPopup>(CRectL(20, 30, 120, 50), 0u, 0u, kPopupID, nullptr);
    EXPECT_EQ(well.GetPopupRect(), CRectL(82, 0, 100, 20));
    EXPECT_EQ(well.GetItemRect(), CRectL(2, 2, 80, 18));
    auto& tall = Add<CWellPopup>(CRectL(20, 60, 120, 82), 0u, 0u, CObjID(), nullptr);
    EXPECT_EQ(tall.GetPopupRect(), CRectL(78, 0, 100, 22));

    User::drag(At(well, 10, 10), At(well, 10, 40));
    test::WindowEvents::Run(0.5);
    EXPECT_TRUE(root->commands.empty()) << "released outside";
    User::press(At(well, 10, 10));
    User::moveTo(At(well, 10, 40));
    User::moveTo(At(well, 20, 12));
    User::release();
    test::WindowEvents::Run(0.5);
    ASSERT_EQ(root->commands.size(), 1u);
    EXPECT_EQ(root->commands[0].id, kPopupID);
    CFlags<unsigned int> state;
    well.GetState(state);
    EXPECT_EQ(state.Get() & CWellPopup::kPressed, 0u);

    // The arrow part: nothing without a menu; with one, the menu.
    User::click(At(well, 90, 10));
    test::WindowEvents::Run(0.5);
    EXPECT_EQ(Opened(), 0u);
    well.SetMenu(&*menu);
    User::click(At(well, 90, 10));
    User::chooseMenuEntry(0);
    test::WindowEvents::Run(0.5);
    ASSERT_EQ(Opened(), 1u);
    EXPECT_EQ(plat::testing::Menus::opened()[0].location, TranslateScreenCPointToCG(CPointD(120, 154)));
    ASSERT_EQ(root->commands.size(), 2u);
    EXPECT_EQ(root->commands[1].id, CItemID("test/popup/one"));
}

// A simulated press needs a visible, active and able well, and holds it
// down for 0.2 s of the clock.
TEST_F(PopupPaneTest, ASimulatedPressWaitsAndClicks)
{
    auto& well = Add<CWellPopup>(CRectL(20, 30, 120, 50), 0u, 0u, kPopupID, nullptr);
    well.Disable();
    EXPECT_FALSE(well.SimulatePress());
    well.Enable();
    well.Hide();
    EXPECT_FALSE(well.SimulatePress());
    well.Show();
    EXPECT_TRUE(root->commands.empty());
    double const before = CSystemTime::Now();
    EXPECT_TRUE(well.SimulatePress());
    EXPECT_NEAR(CSystemTime::Now() - before, 0.2, 1e-9);
    ASSERT_EQ(root->commands.size(), 1u);
    EXPECT_EQ(root->commands[0].id, kPopupID);
}

} // namespace
} // namespace Dravon
