// The stand-in's window server: the scripted user's moves reach tracking
// areas, presses in the title bar close, move and size the window, marked
// rectangles are drawn by the display pass, alerts take the script's
// answers, and the text view keeps an input method's marked text.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/Alert.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/Alert.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Screen.h"
#include "plat/ui/TextView.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"

namespace {

using plat::testing::User;
using plat::ui::Application;
using plat::ui::Event;
using plat::ui::EventType;
using plat::ui::Rect;
using plat::ui::TrackingArea;
using plat::ui::Window;

// A content view that writes down the pointer's crossings of its areas, the
// presses it takes and what it draws, and ends the modal session on Escape.
class RecordingView : public plat::ui::View {
public:
    explicit RecordingView(Rect frame) : View(frame) {}

    std::vector<std::string> heard;
    std::vector<std::vector<Rect>> drawn;

    void mouseEntered(Event const&) override { heard.push_back("entered"); }
    void mouseExited(Event const&) override { heard.push_back("exited"); }
    void mouseMoved(Event const&) override { heard.push_back("moved"); }
    void mouseDown(Event const&) override { heard.push_back("down"); }
    void mouseUp(Event const&) override { heard.push_back("up"); }
    bool acceptsFirstMouse(Event const*) override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(Event const& event) override
    {
        if (event.keyCode == plat::ui::kKeyEscape)
            Application::shared().stopModal(1);
    }

protected:
    void drawRect(Rect) override { drawn.push_back(getRectsBeingDrawn()); }
};

// A window with a recording content view that has the keyboard.
struct Recorded {
    Window window;
    RecordingView* view;

    explicit Recorded(unsigned int style = plat::ui::kWindowStyleTitled)
        : window(Rect {{100, 100}, 300, 200}, style, "Recorded")
    {
        auto content = std::make_unique<RecordingView>(Rect {{0, 0}, 300, 200});
        view = content.get();
        window.setContentView(std::move(content));
        window.makeFirstResponder(view);
    }
    int Run() { return Application::shared().runModal(&window); }
};

TEST(EventRouting, MovesReachTheTrackingAreasTheyCross)
{
    Recorded recorded;
    // The area is the view's bounds, whatever they are.
    auto const area = TrackingArea::create(Rect(), TrackingArea::kMouseEnteredAndExited | TrackingArea::kMouseMoved
                                                       | TrackingArea::kActiveAlways | TrackingArea::kInVisibleRect,
                                           recorded.view);
    recorded.view->addTrackingArea(area);
    User::moveTo({50, 50});   // outside the window
    User::moveTo({150, 150}); // inside
    User::moveTo({160, 160}); // still inside
    User::moveTo({500, 150}); // outside again
    User::pressKey(plat::ui::kKeyEscape);
    EXPECT_EQ(recorded.Run(), 1);
    EXPECT_EQ(recorded.view->heard, (std::vector<std::string>{"entered", "moved", "moved", "exited"}));
    EXPECT_FALSE(area->isInside());

    // An area that asks for crossings alone hears no moves.
    recorded.view->heard.clear();
    recorded.view->removeTrackingArea(area);
    recorded.view->addTrackingArea(TrackingArea::create(
        Rect(), TrackingArea::kMouseEnteredAndExited | TrackingArea::kActiveAlways | TrackingArea::kInVisibleRect,
        recorded.view));
    User::moveTo({150, 150});
    User::moveTo({160, 160});
    User::pressKey(plat::ui::kKeyEscape);
    EXPECT_EQ(recorded.Run(), 1);
    EXPECT_EQ(recorded.view->heard, (std::vector<std::string>{"entered"}));
}

// A delegate that writes down what it is told and may refuse to close.
class FrameDelegate : public plat::ui::WindowDelegate {
public:
    bool allowClose = true;
    double widest = 1e9;
    std::vector<std::string> heard;

    bool windowShouldClose(Window&) override
    {
        heard.push_back("should close");
        return allowClose;
    }
    void windowWillClose(Window&) override
    {
        heard.push_back("will close");
        Application::shared().stopModal(2);
    }
    void windowWillMove(Window&) override { heard.push_back("will move"); }
    plat::gfx::Size windowWillResize(Window&, plat::gfx::Size proposed) override
    {
        proposed.width = std::min(proposed.width, widest);
        return proposed;
    }
};

TEST(EventRouting, TheTitleBarClosesMovesAndSizesTheWindow)
{
    Recorded recorded(plat::ui::kWindowStyleTitled | plat::ui::kWindowStyleClosable | plat::ui::kWindowStyleResizable);
    FrameDelegate delegate;
    recorded.window.setDelegate(&delegate);
    recorded.window.makeKeyAndOrderFront();
    Rect const before = recorded.window.frame();
    int const number = recorded.window.windowNumber();

    delegate.allowClose = false;
    User::clickCloseBox(number);
    User::moveWindow(number, 40, -30);
    User::resizeWindow(number, 500, 20);
    User::pressKey(plat::ui::kKeyEscape);
    delegate.widest = 420;
    EXPECT_EQ(recorded.Run(), 1);
    EXPECT_FALSE(recorded.window.isClosed()) << "the delegate refused";
    EXPECT_EQ(recorded.window.frame().origin.x, before.origin.x + 40);
    // Sized by the corner: the top left stays, the delegate limits the width.
    EXPECT_EQ(recorded.window.frame().width, 420);
    EXPECT_EQ(recorded.window.frame().height, before.height + 20);
    EXPECT_EQ(recorded.window.frame().origin.y + recorded.window.frame().height,
              before.origin.y - 30 + before.height);
    EXPECT_TRUE(recorded.view->heard.empty()) << "the frame's presses are the window's own";

    delegate.allowClose = true;
    User::clickCloseBox(number);
    EXPECT_EQ(recorded.Run(), 2);
    EXPECT_TRUE(recorded.window.isClosed());
    EXPECT_EQ(delegate.heard,
              (std::vector<std::string>{"should close", "will move", "should close", "will close"}));
}

// Events as a window gets them, whatever their locations: a press above
// the frame is not on its title bar, and a drag of the title bar or the
// corner takes the frame only as far as the pointer can go, so the window
// stays where it can be reached; a location that is no number moves nothing.
TEST(EventRouting, TheFrameFollowsThePointerOnlyOnTheScreens)
{
    Recorded recorded(plat::ui::kWindowStyleTitled | plat::ui::kWindowStyleResizable);
    recorded.window.makeKeyAndOrderFront();
    Window& window = recorded.window;
    Rect const before = window.frame();
    auto const send = [&](EventType type, double x, double y) {
        Event event;
        event.type = type;
        event.windowNumber = window.windowNumber();
        event.locationInWindow = {x, y};
        event.clickCount = 1;
        window.sendEvent(event);
    };
    double const far = 1e300;
    double const bar = before.height - 8; // in the title bar, in base coordinates

    send(EventType::LeftMouseDown, 150, far);
    send(EventType::LeftMouseDragged, 150, 0);
    send(EventType::LeftMouseUp, 150, 0);
    EXPECT_EQ(window.frame(), before) << "a press above the frame moves nothing";
    EXPECT_EQ(recorded.view->heard, (std::vector<std::string> {"down", "up"})) << "it is the content's";

    plat::ui::Rect const screen = plat::ui::Screen::mainScreen().frame;
    struct Row {
        double x, y;
    } const drags[] = {{far, far}, {-far, -far}, {std::nan(""), 10}, {10, std::numeric_limits<double>::infinity()}};
    for (Row const& drag : drags) {
        SCOPED_TRACE(testing::Message() << drag.x << ", " << drag.y);
        Rect const start = window.frame();
        send(EventType::LeftMouseDown, 150, bar);
        send(EventType::LeftMouseDragged, drag.x, drag.y);
        send(EventType::LeftMouseUp, drag.x, drag.y);
        Rect const moved = window.frame();
        if (std::isnan(drag.x) || std::isnan(drag.y)) {
            EXPECT_EQ(moved, start);
            continue;
        }
        // The point held stays on the screen.
        plat::ui::Point const held {moved.origin.x + 150, moved.origin.y + bar};
        EXPECT_GE(held.x, screen.origin.x);
        EXPECT_LE(held.x, screen.origin.x + screen.width);
        EXPECT_GE(held.y, screen.origin.y);
        EXPECT_LE(held.y, screen.origin.y + screen.height);
        EXPECT_EQ(moved.width, before.width);
    }

    // The resize corner: at most the screen's size larger.
    window.setFrame(before);
    send(EventType::LeftMouseDown, before.width - 2, 2);
    send(EventType::LeftMouseDragged, far, -far);
    send(EventType::LeftMouseUp, far, -far);
    EXPECT_LE(window.frame().width, before.width + screen.width);
    EXPECT_LE(window.frame().height, before.height + screen.height);
    EXPECT_TRUE(std::isfinite(window.frame().origin.y));
}

TEST(EventRouting, APressWithoutACloseBoxFailsTheScript)
{
    Recorded recorded;
    User::clickCloseBox(recorded.window.windowNumber());
    EXPECT_THROW(recorded.Run(), plat::testing::LoopFailure);
    plat::testing::Loop::reset();
}

// One pass of the main loop, which waits a moment.
void LoopOnce()
{
    plat::loop::RunLoop::main().run(plat::loop::kDefaultMode, plat::loop::Clock::now() + 0.01, false);
}

TEST(EventRouting, TheDisplayPassDrawsTheMarkedRectanglesOncePerView)
{
    Recorded recorded;
    plat::ui::View& view = *recorded.view;
    Rect const big {{10, 10}, 100, 50}, inside {{20, 20}, 10, 10}, apart {{200, 150}, 20, 20};
    view.setNeedsDisplayInRect(inside);
    view.setNeedsDisplayInRect(big);
    view.setNeedsDisplayInRect(inside);
    view.setNeedsDisplayInRect(apart);
    EXPECT_EQ(view.dirtyRects(), (std::vector<Rect>{big, apart})) << "one that holds others replaces them";

    // Off the screen, the marks wait.
    LoopOnce();
    EXPECT_TRUE(recorded.view->drawn.empty());
    EXPECT_TRUE(view.needsDisplay());

    recorded.window.orderFront();
    LoopOnce();
    LoopOnce();
    ASSERT_EQ(recorded.view->drawn.size(), 1u);
    EXPECT_EQ(recorded.view->drawn[0], (std::vector<Rect>{big, apart}));
    EXPECT_FALSE(view.needsDisplay());

    // displayRect draws at once and takes the marks it covers.
    view.setNeedsDisplayInRect(inside);
    view.displayRect(big);
    EXPECT_EQ(recorded.view->drawn.size(), 2u);
    EXPECT_FALSE(view.needsDisplay());
}

TEST(EventRouting, AlertsTakeTheScriptsAnswerForTheButtonsTheyHave)
{
    plat::testing::AlertRecorder alerts;
    plat::ui::Alert alert;
    alert.message = "Save?";
    alert.buttons = {"Save", "Cancel", "Don't Save"};
    for (int const answer : {plat::ui::kAlertFirstButton, plat::ui::kAlertSecondButton, plat::ui::kAlertThirdButton}) {
        User::answerAlert(answer);
        EXPECT_EQ(plat::ui::RunAlert(alert), answer);
    }
    EXPECT_EQ(plat::ui::RunAlert(alert), plat::ui::kAlertFirstButton) << "unscripted, the recorder answers";
    EXPECT_EQ(alerts.Alerts().size(), 4u);

    alert.buttons = {"OK"};
    User::answerAlert(plat::ui::kAlertSecondButton);
    EXPECT_THROW(plat::ui::RunAlert(alert), plat::testing::LoopFailure);
    plat::testing::Loop::reset();
}

// Keys as the scripted user types them, given to a text view.
Event Key(char16_t character, std::uint16_t code = 0)
{
    Event event;
    event.type = EventType::KeyDown;
    event.characters = event.charactersIgnoringModifiers = std::u16string(1, character);
    event.keyCode = code;
    return event;
}

class EndingDelegate : public plat::ui::TextViewDelegate {
public:
    std::vector<Movement> endings;
    void textDidEndEditing(plat::ui::TextView&, Movement movement) override { endings.push_back(movement); }
};

TEST(TextView, MarkedTextStandsForTheSelectionUntilCommitted)
{
    plat::ui::TextView text(Rect {{0, 0}, 100, 20});
    text.setString(u"ab");
    text.setSelectedRange({1, 1});
    text.setMarkedText(u"xyz", {1, 0});
    EXPECT_EQ(text.string(), u"axyz");
    EXPECT_TRUE(text.hasMarkedText());
    EXPECT_EQ(text.markedRange(), (plat::ui::TextView::Range{1, 3}));
    text.setMarkedText(u"q", {1, 0});
    EXPECT_EQ(text.string(), u"aq") << "new marked text replaces the old";
    text.insertText(u"Q!");
    EXPECT_EQ(text.string(), u"aQ!");
    EXPECT_FALSE(text.hasMarkedText());
    EXPECT_EQ(text.selectedRange(), (plat::ui::TextView::Range{3, 0}));

    text.setMarkedText(u"m", {1, 0});
    text.unmarkText();
    EXPECT_EQ(text.string(), u"aQ!m");
    EXPECT_FALSE(text.hasMarkedText());
}

TEST(TextView, AFieldEditorEndsEditingOnTheKeysItDoesNotKeep)
{
    plat::ui::TextView editor(Rect {{0, 0}, 100, 20});
    editor.setFieldEditor(true);
    EndingDelegate delegate;
    editor.setDelegate(&delegate);
    editor.keyDown(Key(u'a'));
    editor.keyDown(Key(u'\r', plat::ui::kKeyReturn));
    editor.keyDown(Key(u'\t', plat::ui::kKeyTab));
    editor.keyDown(Key(27, plat::ui::kKeyEscape));
    editor.insertNewlineIgnoringFieldEditor();
    EXPECT_EQ(editor.string(), u"a\n");
    EXPECT_EQ(delegate.endings,
              (std::vector<plat::ui::TextViewDelegate::Movement>{plat::ui::TextViewDelegate::kReturnMovement,
                                                                 plat::ui::TextViewDelegate::kTabMovement,
                                                                 plat::ui::TextViewDelegate::kCancelMovement}));

    // A plain text view keeps Return and Tab as text.
    plat::ui::TextView plain(Rect {{0, 0}, 100, 20});
    plain.keyDown(Key(u'\r', plat::ui::kKeyReturn));
    plain.keyDown(Key(u'\t', plat::ui::kKeyTab));
    plain.keyDown(Key(127, plat::ui::kKeyDelete));
    EXPECT_EQ(plain.string(), u"\n");
}

} // namespace
