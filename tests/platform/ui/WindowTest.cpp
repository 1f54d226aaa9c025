#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/Button.h"
#include "plat/ui/TextField.h"
#include "plat/ui/Window.h"

namespace {

using plat::testing::User;
using plat::ui::Application;
using plat::ui::Button;
using plat::ui::TextField;
using plat::ui::Window;

constexpr int kOK = 1;
constexpr int kCancel = 2;

// A dialog as a program builds one on the stand-in: a field for a number,
// OK on Return and Cancel on Escape, each ending the modal session with its
// own code.
struct Dialog {
    Window window { { { 100, 100 }, 300, 120 }, "Dialog" };
    TextField& field = window.add(std::make_unique<TextField>(plat::ui::Rect { { 20, 60 }, 80, 22 }, u"1", true));
    Button& ok = window.add(std::make_unique<Button>(plat::ui::Rect { { 200, 20 }, 80, 24 }, "OK"));
    Button& cancel = window.add(std::make_unique<Button>(plat::ui::Rect { { 110, 20 }, 80, 24 }, "Cancel"));
    std::vector<std::string> pressed;

    Dialog()
    {
        ok.setKeyEquivalent(u"\r");
        cancel.setKeyEquivalent(u"\x1b");
        ok.setAction([this](plat::ui::Control&) {
            pressed.push_back("OK");
            Application::shared().stopModal(kOK);
        });
        cancel.setAction([this](plat::ui::Control&) {
            pressed.push_back("Cancel");
            Application::shared().stopModal(kCancel);
        });
        window.makeFirstResponder(&field);
    }
};

TEST(Window, TypedTextAndReturnAnswerAModalSession)
{
    Dialog dialog;
    User::typeText("12\n");

    EXPECT_EQ(Application::shared().runModal(&dialog.window), kOK);
    // The field's text was selected when it took the keyboard: typing
    // replaced it.
    EXPECT_EQ(dialog.field.stringValue(), u"12");
    EXPECT_EQ(dialog.pressed, std::vector<std::string> { "OK" });
    EXPECT_TRUE(dialog.window.isKeyWindow());
    EXPECT_TRUE(dialog.window.isVisible());
}

TEST(Window, EscapePressesTheCancelButton)
{
    Dialog dialog;
    User::typeText("3");
    User::pressKey(plat::ui::kKeyEscape);

    EXPECT_EQ(Application::shared().runModal(&dialog.window), kCancel);
    EXPECT_EQ(dialog.pressed, std::vector<std::string> { "Cancel" });
    EXPECT_EQ(dialog.field.stringValue(), u"3");
}

TEST(Window, KeyEquivalentsNeedTheirModifiersAndAnEnabledButton)
{
    Dialog dialog;
    dialog.ok.setEnabled(false);
    // Return on a disabled OK and Command-Escape reach no button; the field
    // takes neither as text.
    User::pressKey(plat::ui::kKeyReturn);
    User::pressKey(plat::ui::kKeyEscape, plat::ui::kModifierCommand);
    User::pressKey(plat::ui::kKeyEscape);

    EXPECT_EQ(Application::shared().runModal(&dialog.window), kCancel);
    EXPECT_EQ(dialog.pressed, std::vector<std::string> { "Cancel" });
    EXPECT_EQ(dialog.field.stringValue(), u"1");
}

TEST(Window, KeyEventsGoToTheKeyWindowOnly)
{
    Dialog behind;
    Dialog front;
    front.window.makeKeyAndOrderFront();
    User::typeText("7");
    User::pressKey(plat::ui::kKeyEscape);

    EXPECT_EQ(Application::shared().runModal(&front.window), kCancel);
    EXPECT_EQ(front.field.stringValue(), u"7");
    EXPECT_EQ(behind.field.stringValue(), u"1");
    EXPECT_TRUE(behind.pressed.empty());
}

TEST(Window, ADestroyedWindowLeavesNoKeyWindowBehind)
{
    int number = 0;
    {
        Dialog dialog;
        dialog.window.makeKeyAndOrderFront();
        number = dialog.window.windowNumber();
        EXPECT_EQ(Window::withNumber(number), &dialog.window);
        EXPECT_EQ(Window::keyWindow(), &dialog.window);
    }
    EXPECT_EQ(Window::keyWindow(), nullptr);
    EXPECT_EQ(Window::withNumber(number), nullptr);
    // With no window to take them, key events are dropped.
    plat::ui::Event key;
    key.type = plat::ui::EventType::KeyDown;
    key.characters = key.charactersIgnoringModifiers = u"\r";
    plat::ui::sendEventToWindows(key);
}

TEST(Window, OrderingOutGivesUpKeyStatus)
{
    Dialog dialog;
    dialog.window.makeKeyAndOrderFront();
    dialog.window.orderOut();
    EXPECT_FALSE(dialog.window.isVisible());
    EXPECT_EQ(Window::keyWindow(), nullptr);
}

TEST(Window, CollapsingGivesUpKeyStatusAndOrderingFrontBringsItBack)
{
    Dialog dialog;
    dialog.window.makeKeyAndOrderFront();
    dialog.window.miniaturize();
    EXPECT_TRUE(dialog.window.isMiniaturized());
    EXPECT_EQ(Window::keyWindow(), nullptr);
    dialog.window.deminiaturize();
    EXPECT_FALSE(dialog.window.isMiniaturized());

    dialog.window.miniaturize();
    dialog.window.makeKeyAndOrderFront();
    EXPECT_FALSE(dialog.window.isMiniaturized());
    EXPECT_TRUE(dialog.window.isKeyWindow());
}

TEST(Window, OnlyAControlOfTheWindowThatTakesTheKeyboardBecomesFirstResponder)
{
    Dialog dialog;
    Dialog other;
    TextField& label = dialog.window.add(std::make_unique<TextField>(plat::ui::Rect {}, u"label", false));

    EXPECT_FALSE(dialog.window.makeFirstResponder(&dialog.ok));
    EXPECT_FALSE(dialog.window.makeFirstResponder(&label));
    EXPECT_FALSE(dialog.window.makeFirstResponder(&other.field));
    EXPECT_EQ(dialog.window.firstResponder(), &dialog.field);
    EXPECT_TRUE(dialog.window.makeFirstResponder(nullptr));
    EXPECT_EQ(dialog.window.firstResponder(), nullptr);
}

} // namespace
