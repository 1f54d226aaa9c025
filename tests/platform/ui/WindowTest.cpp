#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/gfx/BitmapContext.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Screens.h"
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

TEST(Window, TheScriptLooksAtTheKeyWindowBetweenSteps)
{
    Dialog dialog;
    User::typeText("7");
    struct Seen {
        std::string title;
        std::u16string field;
        int width = 0, height = 0;
        int inked = 0;
    } seen;
    User::snapshot([&](Window& window, plat::gfx::BitmapContext const& raster) {
        seen = { window.title(), dialog.field.stringValue(), int(raster.GetWidth()), int(raster.GetHeight()), 0 };
        // The OK button.s frame on the raster.
        for (int y = 20; y < 44; ++y)
            for (int x = 200; x < 280; ++x)
                seen.inked += plat::testing::PixelAt(raster, x, y) != 0;
    });
    User::pressKey(plat::ui::kKeyEscape);

    EXPECT_EQ(Application::shared().runModal(&dialog.window), kCancel);
    // The look came after the typing and before Escape, at the window as
    // drawn: its raster the content's size, the OK button drawn in it.
    EXPECT_EQ(seen.title, "Dialog");
    EXPECT_EQ(seen.field, u"7");
    EXPECT_EQ(seen.width, 300);
    EXPECT_EQ(seen.height, 120);
    EXPECT_GT(seen.inked, 20);
}

TEST(Window, LookingWithNoKeyWindowFailsTheLoop)
{
    User::snapshot([](Window&, plat::gfx::BitmapContext const&) { ADD_FAILURE() << "nothing to look at"; });
    EXPECT_THROW(Application::shared().nextEvent(plat::ui::kEventMaskAny, 1.0, "default", true),
                 plat::testing::LoopFailure);
    plat::testing::Loop::reset();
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

// A program names the first responder of a window: any responder of the
// window that agrees becomes it, whether or not a click would give it the
// keyboard; another window's responder, or one that refuses, does not.
TEST(Window, AResponderOfTheWindowThatAgreesBecomesFirstResponder)
{
    // A responder of the window that never agrees.
    struct Refusing : plat::ui::Responder {
        Window* window = nullptr;
        Window* responderWindow() const override { return window; }
        bool becomeFirstResponder() override { return false; }
    };
    Dialog dialog;
    Dialog other;
    Refusing refusing;
    refusing.window = &dialog.window;

    EXPECT_FALSE(dialog.window.makeFirstResponder(&other.field));
    EXPECT_EQ(dialog.window.firstResponder(), &dialog.field);
    EXPECT_FALSE(dialog.ok.acceptsFirstResponder());
    EXPECT_TRUE(dialog.window.makeFirstResponder(&dialog.ok));
    EXPECT_EQ(dialog.window.firstResponder(), &dialog.ok);
    EXPECT_FALSE(dialog.window.makeFirstResponder(&refusing));
    EXPECT_NE(dialog.window.firstResponder(), &refusing);
    EXPECT_TRUE(dialog.window.makeFirstResponder(nullptr));
    EXPECT_EQ(dialog.window.firstResponder(), nullptr);
}

// The answer of the first responder asked to resign (a field's delegate
// asked whether editing may end), or of the responder asked to become it,
// may destroy the window and its controls: the change answers false and
// touches nothing of them again (the sanitizers watch).
TEST(Window, AFirstResponderChangeThatDestroysTheWindowTouchesItNoMore)
{
    // Destroys the window as it answers, when asked to.
    struct Closing {
        std::unique_ptr<Window>& window;
        bool closes = false;
        void Answer()
        {
            if (closes)
                window.reset();
        }
    };
    // A field edited through an editor, as its delegate answers.
    struct Field : TextField {
        Field(plat::ui::TextView& editor, Closing& closing)
            : TextField({ { 10, 10 }, 80, 20 }, u"1", true), editor(editor), closing(closing)
        {
        }
        plat::ui::TextView* fieldEditor() override { return &editor; }
        bool textShouldEndEditing(plat::ui::TextView&) override
        {
            closing.Answer();
            return true;
        }
        plat::ui::TextView& editor;
        Closing& closing;
    };
    // A responder of the window that agrees to become its first.
    struct Becoming : plat::ui::Responder {
        Window* window = nullptr;
        Closing* closing = nullptr;
        Window* responderWindow() const override { return window; }
        bool becomeFirstResponder() override
        {
            closing->Answer();
            return true;
        }
    };
    struct Row {
        char const* name;
        bool resigning;
    } const rows[] = {
        { "the field that resigns", true },
        { "the responder that becomes", false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        plat::ui::TextView editor { {} };
        std::unique_ptr<Window> window = std::make_unique<Window>(plat::ui::Rect { { 0, 0 }, 200, 50 }, "Closing");
        int const number = window->windowNumber();
        Closing resigning { window }, becoming { window };
        Field& field = window->add(std::make_shared<Field>(editor, resigning));
        Becoming next;
        next.window = window.get();
        next.closing = &becoming;
        ASSERT_TRUE(window->makeFirstResponder(&field));
        (row.resigning ? resigning : becoming).closes = true;
        EXPECT_FALSE(window->makeFirstResponder(&next));
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(Window::withNumber(number), nullptr);
        EXPECT_EQ(editor.delegate(), nullptr) << "the field let its editor go";
    }
}

// A borderless window's frame is its content; a titled one's adds the title
// bar above it. Moving the frame keeps the size, sizing the content keeps
// the frame's bottom left, and the controls follow by their masks.
TEST(Window, FramesMoveAndSizeAndControlsFollowTheirMasks)
{
    using plat::ui::Control;
    using plat::ui::Rect;
    struct Row {
        char const* name;
        unsigned style;
        double titleBar;
    } const rows[] = {
        { "titled", Window::kTitledWindowMask, Window::kTitleBarHeight },
        { "borderless", Window::kBorderlessWindowMask, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Window window({ { 10, 20 }, 100, 50 }, row.style);
        EXPECT_EQ(window.styleMask(), row.style);
        EXPECT_EQ(window.frame(), (Rect { { 10, 20 }, 100, 50 + row.titleBar }));
        Control& fill = window.add(std::make_unique<Control>(Rect { { 0, 0 }, 100, 50 }));
        fill.setAutoresizingMask(Control::kWidthSizable | Control::kHeightSizable);
        Control& corner = window.add(std::make_unique<Control>(Rect { { 90, 40 }, 10, 10 }));
        corner.setAutoresizingMask(Control::kMinXMargin | Control::kMinYMargin);
        Control& shared = window.add(std::make_unique<Control>(Rect { { 40, 0 }, 20, 10 }));
        shared.setAutoresizingMask(Control::kMinXMargin | Control::kWidthSizable | Control::kMaxXMargin);
        Control& fixed = window.add(std::make_unique<Control>(Rect { { 5, 5 }, 10, 10 }));

        window.setFrameOrigin({ 300, 400 });
        EXPECT_EQ(window.frame(), (Rect { { 300, 400 }, 100, 50 + row.titleBar }));
        window.setContentSize(130, 80);
        EXPECT_EQ(window.contentRect(), (Rect { { 300, 400 }, 130, 80 }));
        EXPECT_EQ(window.contentView()->frame(), (Rect { { 0, 0 }, 130, 80 }));
        EXPECT_EQ(fill.frame(), (Rect { { 0, 0 }, 130, 80 }));
        EXPECT_EQ(corner.frame(), (Rect { { 120, 70 }, 10, 10 }));
        EXPECT_EQ(shared.frame(), (Rect { { 50, 0 }, 30, 10 }));
        EXPECT_EQ(fixed.frame(), (Rect { { 5, 5 }, 10, 10 }));
    }
}

// A window is on the screen that holds most of it; a window of no size on
// the screen its origin lies on; one on no screen has none.
TEST(Window, TheScreenOfAWindowHoldsMostOfIt)
{
    using plat::ui::Rect;
    using plat::ui::Screen;
    Screen const left { { { 0, 0 }, 1000, 800 }, { { 0, 0 }, 1000, 778 }, 1.0, 1 };
    Screen const right { { { 1000, 100 }, 800, 600 }, { { 1000, 100 }, 800, 600 }, 2.0, 2 };
    plat::testing::ScreenConfiguration const screens({ left, right });
    struct Row {
        char const* name;
        Rect content;
        std::uint32_t display; // 0: none
    } const rows[] = {
        { "inside the second", { { 1200, 200 }, 100, 100 }, 2 },
        { "mostly on the first", { { 940, 200 }, 100, 100 }, 1 },
        { "mostly on the second", { { 960, 200 }, 100, 100 }, 2 },
        { "of no size", { { 1500, 300 }, 0, 0 }, 2 },
        { "off every screen", { { 3000, 300 }, 100, 100 }, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Window const window(row.content, Window::kBorderlessWindowMask);
        std::optional<Screen> const screen = window.screen();
        EXPECT_EQ(screen ? screen->displayID : 0u, row.display);
    }
}

// The window server's side is kept as set; showing in front does not make a
// window key, and only a window that may be key (a titled one) becomes it.
TEST(Window, TheWindowServersSideIsKept)
{
    Window window({ { 0, 0 }, 10, 10 }, Window::kTitledWindowMask);
    EXPECT_EQ(window.level(), 0);
    EXPECT_TRUE(window.isOpaque());
    EXPECT_EQ(window.alphaValue(), 1.0);
    EXPECT_FALSE(window.backgroundColor().has_value());
    window.setLevel(25);
    window.setOpaque(false);
    window.setAlphaValue(0.9);
    window.setHasShadow(false);
    window.setBackgroundColor({ 1, 0.5, 0, 1 });
    EXPECT_EQ(window.level(), 25);
    EXPECT_FALSE(window.isOpaque());
    EXPECT_EQ(window.alphaValue(), 0.9);
    EXPECT_FALSE(window.hasShadow());
    EXPECT_EQ(window.backgroundColor(), (std::array<double, 4> { 1, 0.5, 0, 1 }));
    window.orderFront();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isKeyWindow());
    window.makeKeyWindow();
    EXPECT_TRUE(window.isKeyWindow());
    Window borderless({ { 0, 0 }, 10, 10 }, Window::kBorderlessWindowMask);
    borderless.makeKeyWindow();
    EXPECT_FALSE(borderless.isKeyWindow());
}

} // namespace
