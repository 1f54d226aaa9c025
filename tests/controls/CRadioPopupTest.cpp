// Radio popups: the station through insertions and removals, choices of
// the scripted user and the messages they send, shared platform menus, the
// gate of a click, items and sizes.
#include <memory>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CRadioPopup.h"
#include "controls/CSwitchPopup.h"
#include "controls/STRAVELLCocoaRadioPopup.h"
#include "plat/testing/User.h"
#include "plat/ui/Menu.h"
#include "support/ScriptedInput.h"
#include "views/CCasePane.h"
#include "views/CSwitchPane.h"

namespace Dravon {
namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::ScreenCentreOf;
using plat::testing::User;
using test::HeardButtonValue;
using test::SystemFontOf;
using test::ValueRoot;

class CRadioPopupTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        User::clear();
        root.GetOSWindow()->orderFront();
    }
    void TearDown() override
    {
        User::clear();
        test::UITest::TearDown();
    }

    CRadioPopup* Make(CRectL const& frame, char const* id, unsigned int options = 0)
    {
        return new CRadioPopup(root, frame, 0, 0, CObjID(id), options, SystemFontOf(13), 0);
    }
    static void Fill(CRadioPopup& popup, std::initializer_list<char const*> texts)
    {
        for (char const* text : texts)
            popup.AppendItem(text, true, false);
    }
    static STRAVELLCocoaRadioPopup& Native(CRadioPopup const& popup)
    {
        return *static_cast<STRAVELLCocoaRadioPopup*>(popup.GetControl());
    }
    // Clicks the popup and chooses the entry at `index` of its menu.
    static void Choose(CRadioPopup const& popup, int index)
    {
        User::click(ScreenCentreOf(Native(popup)));
        User::chooseMenuEntry(index);
        DeliverScriptedInput();
    }

    ValueRoot root { 300, 200 };
};

// Insertions before or at the station move it along so the same item stays
// chosen; removing the chosen item chooses the one before it; SetStation is
// limited to the count and never sends anything.
TEST_F(CRadioPopupTest, TheStationFollowsItsItem)
{
    CRadioPopup* const popup = Make(CRectL(20, 20, 160, 42), "Test/Popup");
    Fill(*popup, {"One", "Two", "Three"});
    popup->SetStation(2, true);

    struct Step {
        char const* name;
        void (*act)(CRadioPopup&);
        unsigned int station;
        char const* stationText;
        unsigned int count;
    };
    Step const steps[] = {
        {"insert at 0: first", [](CRadioPopup& p) { p.InsertItem("Zero", 0, true, false); }, 3, "Two", 4},
        {"insert after the station", [](CRadioPopup& p) { p.InsertItem("Late", 4, true, false); }, 3, "Two", 5},
        {"insert past count + 1: appended", [](CRadioPopup& p) { p.InsertItem("End", 99, true, false); }, 3, "Two", 6},
        {"remove the station", [](CRadioPopup& p) { p.RemoveItem(3, true, false); }, 2, "One", 5},
        {"SetStation past the count", [](CRadioPopup& p) { p.SetStation(40, false); }, 5, "End", 5},
        {"remove position 0: the first", [](CRadioPopup& p) { p.RemoveItem(0, true, false); }, 4, "End", 4},
        {"remove all", [](CRadioPopup& p) { p.RemoveAllItems(true, false); }, 0, "", 0},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*popup);
        EXPECT_EQ(popup->GetStation(), step.station);
        EXPECT_STREQ(popup->GetItemText(popup->GetStation()).AsUTF8(), step.stationText);
        EXPECT_EQ(popup->ItemCount(), step.count);
        EXPECT_EQ(popup->GetNativeMenu()->numberOfItems(), int(step.count));
        if (step.station > 0)
            EXPECT_EQ(Native(*popup).indexOfSelectedItem(), int(step.station) - 1);
    }
    EXPECT_TRUE(root.values.empty()) << "the program's changes send nothing";

    Fill(*popup, {"A"});
    popup->AppendDivider(true, false);
    popup->AppendTextItem("B", &root, false, true, false);
    EXPECT_TRUE(popup->IsItemDivider(2));
    EXPECT_FALSE(popup->IsItemEnabled(2)) << "a divider is disabled";
    EXPECT_FALSE(popup->IsItemSelectable(3));
    EXPECT_EQ(popup->GetItemData(3), &root);
    EXPECT_TRUE(popup->GetNativeMenu()->itemAtIndex(1)->isSeparatorItem());
    EXPECT_FALSE(popup->GetNativeMenu()->itemAtIndex(2)->isEnabled());
    popup->SetItemEnabled(3, true, false);
    popup->SetItemText(3, "Bee", false);
    EXPECT_TRUE(popup->GetNativeMenu()->itemAtIndex(2)->isEnabled());
    EXPECT_EQ(popup->GetNativeMenu()->itemAtIndex(2)->title(), u"Bee");
    // Out of range: nothing, null, empty.
    EXPECT_EQ(popup->GetItemByPosition(0), nullptr);
    EXPECT_EQ(popup->GetItemByPosition(4), nullptr);
    EXPECT_FALSE(popup->IsItemEnabled(9));
    EXPECT_STREQ(popup->GetItemText(9).AsUTF8(), "");
    popup->SetItemText(9, "none", true);
    CRadioPopupItem stranger(*popup, 0, nullptr);
    EXPECT_EQ(popup->ItemToPosition(&stranger), 0u);
    EXPECT_EQ(popup->ItemToIndex(&stranger), 0u) << "as for the first item";
}

// A choice of the scripted user sends (new, old, old) with code 2; the same
// item again sends nothing unless the popup reports all; a popup with no id
// or no owner sends nothing, though its station moves.
TEST_F(CRadioPopupTest, ChoicesAreReportedToTheOwner)
{
    CRadioPopup* const popup = Make(CRectL(20, 20, 160, 42), "Test/Popup");
    CRadioPopup* const all = Make(CRectL(20, 50, 160, 72), "Test/All", CRadioPopup::kRadio_ReportAll);
    CRadioPopup* const anonymous = Make(CRectL(20, 80, 160, 102), "");
    CRadioPopup* const orphan = Make(CRectL(20, 110, 160, 132), "Test/Orphan");
    for (CRadioPopup* p : {popup, all, anonymous, orphan})
        Fill(*p, {"One", "Two", "Three"});
    orphan->SetOwner(nullptr);

    Choose(*popup, 2);
    Choose(*popup, 2);
    Choose(*popup, 0);
    Choose(*all, 1);
    Choose(*all, 1);
    Choose(*anonymous, 1);
    Choose(*orphan, 1);
    CObjID const id("Test/Popup");
    CObjID const allID("Test/All");
    std::vector<HeardButtonValue> const expected {
        {id, 2, 3, 0, 0},
        {id, 2, 1, 3, 3},
        {allID, 2, 2, 0, 0},
        {allID, 2, 2, 2, 2},
    };
    EXPECT_EQ(root.values, expected);
    EXPECT_EQ(popup->GetStation(), 1u);
    EXPECT_EQ(anonymous->GetStation(), 2u);
    EXPECT_EQ(orphan->GetStation(), 2u);
    EXPECT_EQ(User::pendingActions(), 0u);

    // Told in code, while tracking: code 7.
    root.values.clear();
    popup->StationChanged(1, 1, 3, true, false);
    EXPECT_EQ(root.values, (std::vector<HeardButtonValue> {{id, 7, 3, 1, 1}}));
}

// Popups of one id share one platform menu, each with its own entries in
// it; a choice never yields a station past the popup's own items; one that
// goes takes its entries out, and the last one frees the menu.
TEST_F(CRadioPopupTest, PopupsOfOneIdShareAMenu)
{
    CRadioPopup* const first = Make(CRectL(20, 20, 160, 42), "Test/Shared");
    CRadioPopup* const second = Make(CRectL(20, 50, 160, 72), "Test/Shared");
    CRadioPopup* const other = Make(CRectL(20, 80, 160, 102), "Test/Other");
    EXPECT_EQ(first->GetMenuKey(), second->GetMenuKey());
    EXPECT_EQ(first->GetMenuID(), second->GetMenuID());
    EXPECT_EQ(first->GetNativeMenu(), second->GetNativeMenu());
    EXPECT_NE(first->GetNativeMenu(), other->GetNativeMenu());
    EXPECT_FALSE(first->GetNativeMenu()->autoenablesItems());
    Fill(*first, {"A1", "A2"});
    Fill(*second, {"B1", "B2", "B3"});
    std::weak_ptr<plat::ui::Menu> const menu = first->GetNativeMenu();
    EXPECT_EQ(menu.lock()->numberOfItems(), 5);

    Choose(*first, 4); // an entry the other popup added
    EXPECT_LE(first->GetStation(), first->ItemCount());
    delete first;
    ASSERT_FALSE(menu.expired()) << "the other popup still shows it";
    EXPECT_EQ(menu.lock()->numberOfItems(), 3) << "the entries of the one that went left with it";

    root.values.clear();
    Choose(*second, 2);
    EXPECT_EQ(root.values, (std::vector<HeardButtonValue> {{CObjID("Test/Shared"), 2, 3, 0, 0}}));
    EXPECT_STREQ(second->GetStationItem()->GetText().AsUTF8(), "B3");
    delete second;
    EXPECT_TRUE(menu.expired());
}

// A switch popup lists the cases of its switch pane and shows the one
// chosen; choosing the shown case again sends nothing.
TEST_F(CRadioPopupTest, ASwitchPopupShowsTheChosenCase)
{
    auto* const cases = new CSwitchPane(root, CRectL(20, 60, 280, 180), 0, 0, CObjID("Test/Cases"), CObjID());
    CCasePane* const pages[] = {
        new CCasePane(*cases, CRectL(0, 0, 260, 120), 0, 0, CObjID("Test/Page1"), "Colour"),
        new CCasePane(*cases, CRectL(0, 0, 260, 120), 0, 0, CObjID("Test/Page2"), "Size"),
        new CCasePane(*cases, CRectL(0, 0, 260, 120), 0, 0, CObjID("Test/Page3"), "Name"),
    };
    cases->SetCaseIndex(2);
    auto* const popup = new CSwitchPopup(root, CRectL(20, 20, 160, 42), 0, 0, CObjID("Test/Switch"),
                                         SystemFontOf(13), CObjID("Test/Cases"));
    popup->InitializeView();
    ASSERT_EQ(popup->GetSwitchPane(), cases);
    EXPECT_EQ(popup->ItemCount(), 3u);
    EXPECT_STREQ(popup->GetItemText(3).AsUTF8(), "Name");
    EXPECT_EQ(popup->GetStation(), 2u);

    Choose(*popup, 2);
    Choose(*popup, 2);
    EXPECT_EQ(root.values, (std::vector<HeardButtonValue> {{CObjID("Test/Switch"), 2, 3, 2, 2}}));
    EXPECT_EQ(cases->GetCaseIndex(), 3u);
    EXPECT_EQ(popup->GetCaseID(), CObjID("Test/Page3"));
    EXPECT_TRUE(pages[2]->IsVisible());
    EXPECT_FALSE(pages[1]->IsVisible());

    root.values.clear();
    popup->SetCaseID(CObjID("Test/Page1"));
    EXPECT_EQ(popup->GetStation(), 1u);
    EXPECT_TRUE(pages[0]->IsVisible());
    popup->StationChanged(1, 1, 2, true, false);
    EXPECT_TRUE(root.values.empty()) << "set in code, or while tracking: nothing";

    auto* const lost = new CSwitchPopup(root, CRectL(20, 190, 160, 212), 0, 0, CObjID("Test/Lost"),
                                        SystemFontOf(13), CObjID("Test/Page1"));
    lost->InitializeView();
    EXPECT_EQ(lost->GetSwitchPane(), nullptr) << "a case pane is no switch pane";
    EXPECT_EQ(lost->ItemCount(), 0u);
    EXPECT_EQ(lost->GetCaseIndex(), 0u);
}

// A popup partly outside the window opens from a click on what shows of
// it; one wholly outside, or hidden, does not.
TEST_F(CRadioPopupTest, APartlyCoveredPopupOpensFromWhatShows)
{
    CRadioPopup* const popup = Make(CRectL(240, 20, 380, 42), "Test/Popup");
    Fill(*popup, {"One", "Two"});
    EXPECT_TRUE(popup->HitTest());
    plat::ui::Rect const frame = Native(*popup).frame();
    plat::ui::Window const& window = *root.GetOSWindow();
    User::click(window.convertBaseToScreen(
        {frame.origin.x + 10, window.contentRect().height - (frame.origin.y + frame.height / 2)}));
    User::chooseMenuEntry(1);
    DeliverScriptedInput();
    EXPECT_EQ(User::pendingActions(), 0u) << "the menu opened and took the choice";
    EXPECT_EQ(popup->GetStation(), 2u);

    CRadioPopup* const outside = Make(CRectL(320, 20, 460, 42), "Test/Outside");
    EXPECT_FALSE(outside->HitTest());
    CRadioPopup* const whole = Make(CRectL(20, 20, 160, 42), "Test/Whole");
    EXPECT_TRUE(whole->HitTest());
    whole->Hide();
    EXPECT_FALSE(whole->HitTest());
}

// Sizes: the widest item and the room beside it; the layout measures what
// it leaves open.
TEST_F(CRadioPopupTest, ThePopupIsAsWideAsItsWidestItem)
{
    CRadioPopup* const popup = Make(CRectL(20, 20, 160, 42), "Test/Popup");
    Fill(*popup, {"One", "Three", "Two"});
    EXPECT_EQ(CRadioPopup::DefaultWidth(), 14);
    EXPECT_EQ(CRadioPopup::DefaultOutset(), CRectL(2, 2, 3, 4));
    // The metrics font: 7 a character, lines of 10 + 3 + 1. The widest item
    // whole: the cushion, the drop-down's 10 and 15 around the text, and the
    // trim's 2 spare.
    EXPECT_EQ(popup->GetMinSize(), CPointL(2 + 10 + 5 * 7 + 2 + 15 + 2, 14 + 8));
    EXPECT_EQ(CRadioPopup::WidthFor(0), 31);
    EXPECT_EQ(popup->GetDefaultSize(), popup->GetMinSize());
    EXPECT_EQ(Native(*popup).frame(), (plat::ui::Rect {{22, 22}, 136, 18})) << "within the cushion";

    CView outside(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    CRadioPopup* const alone = new CRadioPopup(outside, CRectL(0, 0, 80, 20), 0, 0, CObjID(), SystemFontOf(13));
    EXPECT_EQ(alone->GetMinSize(), CPointL(14, 0));
    EXPECT_EQ(alone->GetMaxItems(), CRadioPopup::kDefaultMaxItems);
    alone->AppendItem("Only", true, true);
    alone->SetStation(1, true);
    EXPECT_EQ(alone->GetStation(), 1u) << "items and station need no platform control";
}

} // namespace
} // namespace Dravon
