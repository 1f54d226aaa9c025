// The stand-in's native controls as the scripted user meets them: clicks
// routed to the control under the pointer, button states by type, popup
// buttons over shared menus, progress indicators.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/Graphics.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/Button.h"
#include "plat/ui/Menu.h"
#include "plat/ui/PopUpButton.h"
#include "plat/ui/ProgressIndicator.h"
#include "plat/ui/Window.h"
#include "support/ScriptedInput.h"

namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::ScreenCentreOf;
using plat::testing::User;
using plat::ui::Button;
using plat::ui::Control;
using plat::ui::Menu;
using plat::ui::MenuItem;
using plat::ui::Point;
using plat::ui::PopUpButton;
using plat::ui::ProgressIndicator;
using plat::ui::Rect;
using plat::ui::Window;

class NativeControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::testing::Loop::reset();
        User::clear();
        window.orderFront();
    }
    void TearDown() override { User::clear(); }

    Window window { {{100, 100}, 300, 200}, "Controls" };
};

// A click changes the state by the button's type, then sends the action;
// the mixed state is reached by a click only when allowed, and its object
// value is 2 both ways.
TEST_F(NativeControl, ClicksMoveTheStateByTheType)
{
    struct Row {
        char const* name;
        Button::ButtonType type;
        bool allowsMixed;
        int start;
        std::vector<int> after; // the object value after each click
    };
    std::vector<Row> const rows {
        { "push", Button::kMomentaryPushInButton, false, Button::kOffState, { 0, 0 } },
        { "switch", Button::kSwitchButton, false, Button::kOffState, { 1, 0, 1 } },
        { "switch, mixed allowed", Button::kSwitchButton, true, Button::kOffState, { 1, 2, 1, 2 } },
        { "switch from mixed", Button::kSwitchButton, false, Button::kMixedState, { 1, 0 } },
        { "radio", Button::kRadioButton, false, Button::kOffState, { 1, 1 } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto& button = window.add(std::make_shared<Button>(Rect {{20, 20}, 100, 20}, row.name));
        button.setButtonType(row.type);
        button.setAllowsMixedState(row.allowsMixed);
        button.setState(row.start);
        std::vector<int> seen;
        button.setAction([&seen](Control& c) { seen.push_back(static_cast<Button&>(c).intValue()); });
        for (std::size_t i = 0; i < row.after.size(); ++i)
            User::click(ScreenCentreOf(button));
        DeliverScriptedInput();
        EXPECT_EQ(seen, row.after);
        button.removeFromSuperview();
    }

    Button button({{0, 0}, 10, 10}, "");
    for (int const value : { 0, 1, 2 }) {
        button.setObjectValue(value);
        EXPECT_EQ(button.intValue(), value);
    }
    EXPECT_EQ(button.state(), Button::kMixedState);
    button.setObjectValue(7);
    EXPECT_EQ(button.state(), Button::kOffState);
}

// A press highlights; a release away from the button clicks nothing; a
// disabled or hidden button takes no click; the frontmost control under
// the pointer takes the press.
TEST_F(NativeControl, OnlyAReleaseOverAnEnabledShownButtonClicks)
{
    auto& back = window.add(std::make_shared<Button>(Rect {{20, 20}, 100, 40}, "Back"));
    auto& front = window.add(std::make_shared<Button>(Rect {{60, 30}, 100, 20}, "Front"));
    std::vector<std::string> clicks;
    back.setAction([&clicks](Control&) { clicks.push_back("back"); });
    front.setAction([&clicks](Control&) { clicks.push_back("front"); });

    Point const inFront = ScreenCentreOf(front);
    User::drag(inFront, { inFront.x + 300, inFront.y }); // off the button: nothing
    User::click(inFront);
    User::click({ inFront.x - 60, inFront.y }); // only the back one there
    DeliverScriptedInput();
    EXPECT_EQ(clicks, (std::vector<std::string> { "front", "back" }));
    EXPECT_FALSE(front.isHighlighted());

    clicks.clear();
    front.setEnabled(false);
    back.setHidden(true);
    User::click(inFront);
    User::click({ inFront.x - 60, inFront.y });
    DeliverScriptedInput();
    EXPECT_TRUE(clicks.empty());
}

// A popup button shows one of its menu's entries; a click opens the menu
// and the scripted choice selects an enabled entry and sends the action;
// a separator, a disabled entry or a dismissal change nothing. Popups over
// one menu keep selections of their own, which follow insertions and
// removals.
TEST_F(NativeControl, PopUpButtonsChooseFromSharedMenus)
{
    auto menu = std::make_shared<Menu>(u" ");
    menu->setAutoenablesItems(false);
    menu->addItemWithTitle(u"One", nullptr, u"");
    menu->addItem(MenuItem::separatorItem());
    menu->addItemWithTitle(u"Two", nullptr, u"").setEnabled(false);
    menu->addItemWithTitle(u"Three", nullptr, u"");
    auto& first = window.add(std::make_shared<PopUpButton>(Rect {{20, 20}, 120, 22}));
    auto& second = window.add(std::make_shared<PopUpButton>(Rect {{20, 60}, 120, 22}));
    first.setMenu(menu);
    second.setMenu(menu);
    int actions = 0;
    first.setAction([&actions](Control&) { ++actions; });
    EXPECT_EQ(first.indexOfSelectedItem(), 0);

    struct Row {
        int choice; // -1: dismissed
        int selected;
        int actions;
    };
    for (Row const row : { Row { 3, 3, 1 }, Row { 1, 3, 1 }, Row { 2, 3, 1 }, Row { -1, 3, 1 }, Row { 0, 0, 2 } }) {
        SCOPED_TRACE(row.choice);
        User::click(ScreenCentreOf(first));
        User::chooseMenuEntry(row.choice);
        DeliverScriptedInput();
        EXPECT_EQ(first.indexOfSelectedItem(), row.selected);
        EXPECT_EQ(actions, row.actions);
        EXPECT_EQ(User::pendingActions(), 0u);
    }
    EXPECT_EQ(first.titleOfSelectedItem(), u"One");

    second.selectItemAtIndex(3);
    menu->insertItemWithTitle(u"Zero", nullptr, u"", 0);
    EXPECT_EQ(first.indexOfSelectedItem(), 1);
    EXPECT_EQ(second.indexOfSelectedItem(), 4);
    menu->removeItemAtIndex(4);
    EXPECT_EQ(second.indexOfSelectedItem(), -1);
    EXPECT_EQ(second.titleOfSelectedItem(), u"");
    second.selectItemAtIndex(99);
    EXPECT_EQ(second.objectValue(), -1);
}

// A progress value is pinned to the range (not a number: the minimum); the
// animation is a flag; the bar draws its done part from the left.
TEST_F(NativeControl, ProgressIndicatorsPinTheirValueAndFillFromTheLeft)
{
    auto& bar = window.add(std::make_shared<ProgressIndicator>(Rect {{20, 20}, 100, 12}));
    for (auto const& [given, kept] : { std::pair { 50.0, 50.0 }, { -3.0, 0.0 }, { 250.0, 100.0 }, { NAN, 0.0 } }) {
        bar.setDoubleValue(given);
        EXPECT_EQ(bar.doubleValue(), kept) << given;
    }
    bar.setDoubleValue(50);
    bar.setMaxValue(40);
    EXPECT_EQ(bar.doubleValue(), 40);
    bar.setMaxValue(100);
    bar.setDoubleValue(50);
    bar.startAnimation();
    EXPECT_TRUE(bar.isAnimating());
    bar.stopAnimation();
    EXPECT_FALSE(bar.isAnimating());

    window.display();
    auto const at = [this](int x, int y) { return plat::testing::PixelAt(*window.contentView()->backing(), x, y); };
    auto const blue = [](std::uint32_t argb) { return (argb & 0xFF) > 0xC0 && ((argb >> 16) & 0xFF) < 0x80; };
    EXPECT_TRUE(blue(at(40, 26))) << std::hex << at(40, 26);
    EXPECT_FALSE(blue(at(100, 26))) << std::hex << at(100, 26);
}

} // namespace
