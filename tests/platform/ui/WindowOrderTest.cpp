// The stand-in's window server: frames by style, the order on screen by
// level, key and main status, child windows, zoom and collapse, and what
// the delegate hears.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/Screens.h"
#include "plat/ui/Application.h"
#include "plat/ui/Control.h"
#include "plat/ui/Menu.h"
#include "plat/ui/Window.h"

namespace {

using plat::ui::Panel;
using plat::ui::Rect;
using plat::ui::Window;

constexpr unsigned int kTitled = plat::ui::kWindowStyleTitled;
constexpr unsigned int kBorderless = plat::ui::kWindowStyleBorderless;

// What a delegate heard, in order.
struct Recorder : plat::ui::WindowDelegate {
    // Tests compare this whole list, so an extra, missing or reordered call fails them. The window
    // keeps only a pointer to its delegate, which is why each test declares its recorder before
    // the windows that use it.
    std::vector<std::string> heard;
    // Makes windowShouldZoom() answer no; the question is recorded either way.
    bool refuseZoom = false;

    void windowWillClose(Window&) override { heard.push_back("close"); }
    bool windowShouldZoom(Window&, Rect) override
    {
        heard.push_back("should zoom");
        return !refuseZoom;
    }
    void windowDidResize(Window&) override { heard.push_back("resize"); }
    void windowDidMove(Window&) override { heard.push_back("move"); }
    void windowDidBecomeKey(Window&) override { heard.push_back("key"); }
    void windowDidResignKey(Window&) override { heard.push_back("resign key"); }
    void windowDidBecomeMain(Window&) override { heard.push_back("main"); }
    void windowDidResignMain(Window&) override { heard.push_back("resign main"); }
    void windowDidMiniaturize(Window&) override { heard.push_back("miniaturize"); }
    void windowDidDeminiaturize(Window&) override { heard.push_back("deminiaturize"); }
};

// Keeps the order given, so a list written front-most first can be compared directly with
// Window::windowNumbersFrontToBack().
std::vector<int> Numbers(std::vector<Window const*> const& windows)
{
    std::vector<int> numbers;
    for (Window const* w : windows)
        numbers.push_back(w->windowNumber());
    return numbers;
}

// The constructor takes the content rectangle. A title bar is added to the height above it while
// the origin stays, and the utility style alters the bar's height only together with the titled
// style: alone it gives no bar and no shadow.
TEST(WindowFrame, TheTitleBarDependsOnTheStyle)
{
    struct Case {
        char const* name;
        unsigned int style;
        double titleBar;
    };
    Case const cases[] = {
        {"borderless: the content is the frame", kBorderless, 0},
        {"titled", kTitled, Window::kTitleBarHeight},
        {"utility", kTitled | plat::ui::kWindowStyleUtility, Window::kUtilityTitleBarHeight},
        {"utility without a title bar", plat::ui::kWindowStyleUtility, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Window window({{100, 200}, 300, 150}, c.style);
        EXPECT_EQ(window.frame(), (Rect{{100, 200}, 300, 150 + c.titleBar}));
        EXPECT_EQ(window.contentRect(), (Rect{{100, 200}, 300, 150}));
        EXPECT_EQ(window.contentView()->frame(), (Rect{{0, 0}, 300, 150}));
        EXPECT_EQ(window.hasShadow(), c.titleBar > 0);
    }
}

TEST(WindowFrame, ChangingTheStyleKeepsTheFrameAndTheDelegateHearsOfChanges)
{
    Recorder recorder;
    Window window({{100, 200}, 300, 150}, kTitled);
    window.setDelegate(&recorder);
    // Dropping the 22-point title bar leaves the frame at 150 + 22 = 172 high, so the content view
    // grows from 150 to 172 to fill it. The delegate hears nothing of this, as the list below
    // starts with the later move.
    window.setStyleMask(kBorderless);
    EXPECT_EQ(window.frame(), (Rect{{100, 200}, 300, 172}));
    EXPECT_EQ(window.contentView()->frame(), (Rect{{0, 0}, 300, 172}));

    // The four calls change the origin, then the size, then both, then nothing. A change of both
    // is told as resize before move, and an unchanged frame is not told at all.
    window.setFrameOrigin({10, 20});
    window.setFrame({{10, 20}, 50, 60});
    window.setFrame({{11, 21}, 51, 61});
    window.setFrame({{11, 21}, 51, 61});
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"move", "resize", "resize", "move"}));
}

TEST(WindowFrame, ConstrainingKeepsTheTopOnTheScreenAndCentringUsesItsVisibleFrame)
{
    // The visible frame runs from y = 50 to y = 778, with y growing upwards.
    plat::ui::Screen const screen{{{0, 0}, 1000, 800}, {{0, 50}, 1000, 728}, 1.0, 1};
    plat::testing::ScreenConfiguration const one({screen});
    Window window({{0, 0}, 200, 100}, kBorderless);
    // Too high: the top is brought down to 778, so the origin becomes 778 - 100 = 678. Too low:
    // the origin is raised to 50. A frame already inside comes back unchanged, as does any frame
    // when there is no screen to hold it to.
    EXPECT_EQ(window.constrainFrameRect({{10, 900}, 200, 100}, screen), (Rect{{10, 678}, 200, 100}));
    EXPECT_EQ(window.constrainFrameRect({{10, -500}, 200, 100}, screen), (Rect{{10, 50}, 200, 100}));
    EXPECT_EQ(window.constrainFrameRect({{10, 300}, 200, 100}, screen), (Rect{{10, 300}, 200, 100}));
    EXPECT_EQ(window.constrainFrameRect({{10, 900}, 200, 100}, std::nullopt), (Rect{{10, 900}, 200, 100}));

    // Across, the window is centred exactly: (1000 - 200) / 2 = 400. Upwards, 50 plus two thirds
    // of the room is 468.67, and the fraction is dropped.
    window.center();
    // 628 points of room: two thirds of it below the window.
    EXPECT_EQ(window.frame(), (Rect{{400, 468}, 200, 100}));
}

TEST(WindowOrder, HigherLevelsStandInFrontAndOrderingIsWithinALevel)
{
    Window a({{0, 0}, 10, 10}, kTitled);
    Window b({{0, 0}, 10, 10}, kTitled);
    Window floating({{0, 0}, 10, 10}, kTitled);
    floating.setLevel(plat::ui::kFloatingWindowLevel);
    // A new window is not on screen until it is ordered in. The check also needs windows of
    // earlier tests to be gone, since the order is shared by all of them.
    EXPECT_TRUE(Window::windowNumbersFrontToBack().empty());

    // Ordered in first, yet it stays in front of the two normal windows that follow, because level
    // counts before order.
    floating.orderFront();
    a.orderFront();
    b.orderFront();
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&floating, &b, &a}));
    b.orderBack();
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&floating, &a, &b}));
    // Naming a window of the same level places b directly in front of it.
    b.orderWindow(plat::ui::kWindowAbove, a.windowNumber());
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&floating, &b, &a}));
    // Against a window of another level, or none, a window goes to the end
    // of its own level.
    a.orderWindow(plat::ui::kWindowAbove, floating.windowNumber());
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&floating, &a, &b}));
    // With no window named, below means the back of a's own level.
    a.orderWindow(plat::ui::kWindowBelow, 0);
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&floating, &b, &a}));

    // A window changing level joins the new one at its front, so it stays ahead of b and a
    // although it is now their equal.
    floating.setLevel(plat::ui::kNormalWindowLevel);
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&floating, &b, &a}));
    a.orderWindow(plat::ui::kWindowOut, 0);
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&floating, &b}));
}

TEST(WindowOrder, ChildrenStandInFrontOfTheirParentAndFollowIt)
{
    Window parent({{0, 0}, 10, 10}, kTitled);
    Window child({{0, 0}, 10, 10}, kTitled);
    Window other({{0, 0}, 10, 10}, kTitled);
    // Attaching does not show a child whose parent is off screen; it comes in when the parent is
    // ordered in.
    parent.addChildWindow(&child, plat::ui::kWindowAbove);
    EXPECT_EQ(child.parentWindow(), &parent);
    EXPECT_FALSE(child.isVisible()) << "the parent is not on screen";

    other.orderFront();
    parent.orderFront();
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&child, &parent, &other}));
    // Puts another window in front first, so that the parent's return has to bring the child along
    // to pass the check.
    other.orderFront();
    parent.orderFront();
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&child, &parent, &other}));
    // Ordering the parent out takes the child with it, leaving only the unrelated window.
    parent.orderOut();
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&other}));

    // A child stands at its parent's level: lifted with it, and taking it
    // when attached to a parent already lifted, it is never left behind.
    parent.orderFront();
    parent.setLevel(plat::ui::kFloatingWindowLevel);
    EXPECT_EQ(child.level(), plat::ui::kFloatingWindowLevel);
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&child, &parent, &other}));
    Window late({{0, 0}, 10, 10}, kTitled);
    late.orderFront();
    // The newly attached child goes directly in front of the parent, behind the child attached
    // earlier.
    parent.addChildWindow(&late, plat::ui::kWindowAbove);
    EXPECT_EQ(late.level(), plat::ui::kFloatingWindowLevel);
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&child, &late, &parent, &other}));
    // Coming back down, the family keeps its inner order and lands in front of the window already
    // at the normal level.
    parent.setLevel(plat::ui::kNormalWindowLevel);
    EXPECT_EQ(Window::windowNumbersFrontToBack(), Numbers({&child, &late, &parent, &other}));
    parent.removeChildWindow(&late);
    parent.orderOut();

    parent.removeChildWindow(&child);
    EXPECT_EQ(child.parentWindow(), nullptr);
    EXPECT_TRUE(parent.childWindows().empty());
    {
        // The inner scope destroys this parent while its child lives on, so the child must not be
        // left pointing at it.
        Window gone({{0, 0}, 10, 10}, kTitled);
        gone.addChildWindow(&child, plat::ui::kWindowAbove);
    }
    EXPECT_EQ(child.parentWindow(), nullptr) << "a parent that goes lets its children go";
}

TEST(WindowStatus, OnlyEligibleWindowsBecomeKeyOrMainAndTheyHearOfIt)
{
    Recorder first;
    Recorder second;
    Window titled({{0, 0}, 10, 10}, kTitled);
    Window borderless({{0, 0}, 10, 10}, kBorderless);
    Panel panel({{0, 0}, 10, 10}, kTitled);
    titled.setDelegate(&first);
    panel.setDelegate(&second);

    // A borderless window is shown by this call but gets neither status, so there is still no key
    // window.
    borderless.makeKeyAndOrderFront();
    EXPECT_TRUE(borderless.isVisible());
    EXPECT_EQ(Window::keyWindow(), nullptr);
    titled.makeKeyAndOrderFront();
    EXPECT_TRUE(titled.isKeyWindow());
    EXPECT_TRUE(titled.isMainWindow());
    // The panel takes the keyboard alone: the titled window hears "resign key" but not "resign
    // main".
    panel.makeKeyAndOrderFront();
    EXPECT_TRUE(panel.isKeyWindow());
    EXPECT_TRUE(titled.isMainWindow()) << "a panel never becomes main";
    EXPECT_EQ(first.heard, (std::vector<std::string>{"key", "main", "resign key"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"key"}));

    // The key panel collapsed: the main window takes the keyboard back.
    panel.miniaturize();
    EXPECT_TRUE(titled.isKeyWindow());
    EXPECT_FALSE(panel.isVisible());
    // Nothing left on screen may take the status on.
    titled.close();
    EXPECT_TRUE(titled.isClosed());
    // The borderless window is still on screen but not eligible, and the collapsed panel is off
    // screen, so nobody inherits either status.
    EXPECT_EQ(Window::keyWindow(), nullptr);
    EXPECT_EQ(Window::mainWindow(), nullptr);
    // Closing is announced first, and only then does the window give up key and main. Collapsing
    // goes the other way round: the panel resigns key before it hears "miniaturize".
    EXPECT_EQ(first.heard,
              (std::vector<std::string>{"key", "main", "resign key", "key", "close", "resign key", "resign main"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"key", "resign key", "miniaturize"}));
}

// A key or main window that leaves the screen hands its status on at once:
// key status to the main window when it may take it, else to the front-most
// window that may; main status to the front-most window that may.
TEST(WindowStatus, StatusGivenUpGoesOnToTheWindowsLeft)
{
    // The ways a window can leave the screen. The outcome must be the same for each, including
    // destruction, after which there is no window left to ask.
    enum class Leave { OrderOut, Close, Collapse, Destroy };
    struct Case {
        char const* what;
        Leave leave;
    } const cases[] = {
        {"ordered out", Leave::OrderOut},
        {"closed", Leave::Close},
        {"collapsed", Leave::Collapse},
        {"destroyed", Leave::Destroy},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder heard;
        Window back({{0, 0}, 10, 10}, kTitled);
        Window borderless({{0, 0}, 10, 10}, kBorderless);
        Panel panel({{0, 0}, 10, 10}, kTitled);
        back.setDelegate(&heard);
        back.makeKeyAndOrderFront();
        borderless.orderFront();
        // A window in front that may not take the keyboard is passed over.
        auto front = std::make_unique<Window>(Rect {{0, 0}, 10, 10}, kTitled);
        front->makeKeyAndOrderFront();
        ASSERT_TRUE(front->isKeyWindow());
        ASSERT_TRUE(front->isMainWindow());
        switch (c.leave) {
        case Leave::OrderOut:
            front->orderOut();
            break;
        case Leave::Close:
            front->close();
            break;
        case Leave::Collapse:
            front->miniaturize();
            break;
        case Leave::Destroy:
            front.reset();
            break;
        }
        EXPECT_TRUE(back.isKeyWindow());
        EXPECT_TRUE(back.isMainWindow());
        // The first pair is from the window's own ordering in, the resigning pair from the front
        // window taking over, and the last pair from getting both back when that window leaves.
        EXPECT_EQ(heard.heard, (std::vector<std::string>{"key", "main", "resign key", "resign main", "key", "main"}));

        // A panel that was key gives the keyboard back to the main window,
        // though it stands behind another that may take it.
        Window other({{0, 0}, 10, 10}, kTitled);
        // Puts an eligible window in front of the main one. If key status simply went to the
        // front-most window, it would land here when the panel leaves.
        other.orderFront();
        panel.makeKeyAndOrderFront();
        ASSERT_TRUE(back.isMainWindow());
        panel.orderOut();
        EXPECT_TRUE(back.isKeyWindow());
        EXPECT_FALSE(other.isKeyWindow());
    }
}

TEST(WindowStatus, AFloatingPanelStandsAtTheFloatingLevelAndHidesInTheBackground)
{
    // The panel is never ordered in: the test reads its settings only. Turning floating on and off
    // moves the level to floating and back to normal.
    Panel panel({{0, 0}, 10, 10}, kTitled | plat::ui::kWindowStyleUtility);
    EXPECT_TRUE(panel.hidesOnDeactivate());
    panel.setFloatingPanel(true);
    EXPECT_TRUE(panel.isFloatingPanel());
    EXPECT_EQ(panel.level(), plat::ui::kFloatingWindowLevel);
    panel.setFloatingPanel(false);
    EXPECT_EQ(panel.level(), plat::ui::kNormalWindowLevel);
}

TEST(WindowZoom, ZoomGoesToTheStandardFrameAndBack)
{
    plat::ui::Screen const screen{{{0, 0}, 1000, 800}, {{0, 0}, 1000, 778}, 2.0, 1};
    plat::testing::ScreenConfiguration const one({screen});
    Recorder recorder;
    Window window({{100, 100}, 200, 100}, kTitled);
    window.setDelegate(&recorder);
    EXPECT_FALSE(window.isZoomed());
    EXPECT_EQ(window.backingScaleFactor(), 2.0);
    // At scale 2 both origin and size are doubled.
    EXPECT_EQ(window.convertRectToBacking({{1, 2}, 3, 4}), (Rect{{2, 4}, 6, 8}));

    window.zoom();
    EXPECT_TRUE(window.isZoomed());
    // With no other frame offered, zooming fills the screen's visible frame. The second zoom
    // returns to the frame held before the first, whose height is 100 of content plus 22 of title
    // bar.
    EXPECT_EQ(window.frame(), screen.visibleFrame);
    window.zoom();
    EXPECT_FALSE(window.isZoomed());
    EXPECT_EQ(window.frame(), (Rect{{100, 100}, 200, 122}));

    // The delegate's refusal leaves the window as it was.
    recorder.refuseZoom = true;
    window.zoom();
    EXPECT_FALSE(window.isZoomed());

    window.miniaturize();
    // Collapsing a collapsed window does nothing, so the delegate hears of it once. The entries
    // are counted, not compared as a list, because the zooms have added their own.
    window.miniaturize();
    window.deminiaturize();
    EXPECT_EQ(std::count(recorder.heard.begin(), recorder.heard.end(), "miniaturize"), 1);
    EXPECT_EQ(std::count(recorder.heard.begin(), recorder.heard.end(), "deminiaturize"), 1);
}

TEST(WindowZoom, AWindowOffEveryScreenHasNoneAndTheMainOnesScale)
{
    // Far outside any screen, so screen() is empty while the scale still has a usable value.
    Window window({{-32000, -32000}, 1, 1}, kTitled);
    EXPECT_FALSE(window.screen().has_value());
    EXPECT_EQ(window.backingScaleFactor(), 1.0);
}

TEST(Application, ActionsGoToTheKeyWindowsFirstResponder)
{
    struct Field : plat::ui::Control {
        using Control::Control;
        std::vector<std::string> performed;
        bool acceptsFirstResponder() const override { return true; }
        // Records each action it is offered, also those it turns down, and accepts only "cut:".
        // The answer becomes the result of sendAction().
        bool tryToPerform(std::string_view action) override
        {
            performed.emplace_back(action);
            return action == "cut:";
        }
    };
    plat::ui::Application& application = plat::ui::Application::shared();
    // A null target sends the action to the key window's first responder; without a key window
    // nobody performs it and the result is false.
    EXPECT_FALSE(application.sendAction("cut:", nullptr, nullptr)) << "no key window";
    Window window({{0, 0}, 10, 10}, kTitled);
    // The window takes ownership of the field, so this reference is good only as long as the
    // window lives.
    Field& field = window.add(std::make_unique<Field>(Rect{}));
    window.makeFirstResponder(&field);
    window.makeKeyAndOrderFront();
    EXPECT_TRUE(application.sendAction("cut:", nullptr, nullptr));
    EXPECT_FALSE(application.sendAction("copy:", nullptr, nullptr));
    // The refused "copy:" is listed too: the field was asked, and its no is what made sendAction()
    // return false.
    EXPECT_EQ(field.performed, (std::vector<std::string>{"cut:", "copy:"}));
    EXPECT_EQ(application.windows(), Window::allWindows());
}

TEST(Application, TheMainMenuTellsTheMenuBarsHeightWhileThereIsAScreen)
{
    auto const menu = std::make_shared<plat::ui::Menu>(u"Main");
    plat::ui::Application& application = plat::ui::Application::shared();
    // The title does not make it the main menu; only setMainMenu() does, after which the height is
    // 22.
    EXPECT_EQ(menu->menuBarHeight(), 0.0) << "not the main menu";
    application.setMainMenu(menu);
    EXPECT_EQ(menu->menuBarHeight(), 22.0);
    {
        // An empty list of screens: the menu is still the main one, but without a screen its bar
        // has no height.
        plat::testing::ScreenConfiguration const none({});
        EXPECT_EQ(menu->menuBarHeight(), 0.0);
    }
    // The application object is shared by the whole test program, so the menu is taken out again
    // to keep it from later tests.
    application.setMainMenu(nullptr);
}

} // namespace
