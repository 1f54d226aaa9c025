// A framework window's platform side: events the stand-in's window server
// routes to the content view, through the window's dispatcher, to panes;
// the content view's event gate, its drawing while updates are postponed,
// the window classes' key eligibility, the delegate's zoom memory, the
// field editor's keys and the lookup of windows by point.
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditString.h"
#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "plat/testing/Alert.h"
#include "plat/testing/Beep.h"
#include "plat/testing/User.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyCodes.h"
#include "support/KeyEvents.h"
#include "views/CPane.h"
#include "views/CViewState.h"
#include "graphics/CRegion.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CDrag.h"
#include "windows/CDesktop.h"
#include "windows/CDrop.h"
#include "core/CService.h"
#include "plat/ui/DraggingInfo.h"
#include "windows/CViewTracker.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"
#include "windows/CMouseState.h"
#include "windows/CPopup.h"
#include "windows/STRAVELLCocoaContentView.h"
#include "windows/STRAVELLCocoaFieldEditor.h"
#include "windows/STRAVELLCocoaWindow.h"
#include "windows/STRAVELLCocoaWindowDelegate.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Dravon {
namespace {

using plat::ui::EventType;
using test::TestWindow;

// Drives a built and shown framework window from the platform side and checks what reaches its
// panes, its content view and its delegate. Events take one of two paths: Send passes them through
// the application's queue and on to the window, while Dispatch calls the window's handler directly
// and returns its result, 0 for handled or kNotHandled. The panes record what they hear, and the
// tests compare those records. Focus, modal session, popups and trackers are shared by the
// process, so the order of steps within a test matters.
constexpr int kNotHandled = CProcess::kEventNotHandled;

// The bounds are left, top, right and bottom in global coordinates, so CRectL(100, 100, 500, 400)
// places a content of 400 by 300 whose local point (20, 30) is the global point (120, 130).
CWindowState At(CRectL const& bounds) { return CWindowState(EWindowState(1), bounds); }

// A pane that takes the focus on a click and writes down what reaches it:
// clicks, key messages (it takes characters, not raw keys), wheel turns.
class TouchPane : public CPane {
public:
    // The parent given here takes the pane into its hierarchy; the tests create panes with new and
    // never delete them.
    TouchPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID())
    {
        // The tests count on the pane becoming the bullseye, by a click or by BecomeBullseye, so
        // it has to be open to both roles.
        SetCanTarget(true);
        SetCanBullseye(true);
    }

    std::vector<CPointD> clicks;
    std::vector<CObjID> keys;
    std::vector<std::pair<EScrollWheelAxis, int>> turns;
    bool throwOnClick = false;
    int draws = 0;

    void Draw(CViewState const&) override { ++draws; }

    void Click(CMouseClick const& click) override
    {
        // Thrown before the click is written down, so a failed click leaves no entry and the count
        // shows only the clicks that went through.
        if (throwOnClick)
            throw std::runtime_error("the pane fails");
        clicks.push_back(click.Where());
    }
    // Refusing kMsg_KeyDown is what makes the window offer the same key a second time as
    // kMsg_KeyChar. One press therefore leaves two entries in keys, and the second one is the one
    // taken.
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        keys.push_back(message.ID());
        return message.ID() == kMsg_KeyChar;
    }
    bool HandleMouseWheel(CMouseState const&, EScrollWheelAxis axis, int delta) override
    {
        turns.emplace_back(axis, delta);
        return true;
    }
};

// An event of the platform at a point of the window's content (local
// coordinates), as the window server gives it to the window.
plat::ui::Event MouseEvent(CWindow const& window, EventType type, CPointD local)
{
    // LocalToGlobal changes its argument in place; the point came by value, so the caller's copy
    // stays as it was.
    window.LocalToGlobal(local);
    plat::ui::Window const& native = *window.GetOSWindow();
    plat::ui::Event event;
    event.type = type;
    event.windowNumber = native.windowNumber();
    // The point goes from global to the platform's screen coordinates and then to the base of this
    // window. Nothing clips it, so a test can aim beside the content, as with (-30, 20).
    event.locationInWindow = native.convertScreenToBase(TranslateScreenCPointToCG(local));
    event.clickCount = 1;
    return event;
}

class WindowPlatformEventsTest : public test::WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        window.BuildWindow();
        window.Show();
        // In local coordinates the panes cover 10 to 110 and 150 to 250 across, both 10 to 60
        // down. The gap between them and everything below belongs to the window alone, which the
        // wheel test uses.
        pane = new TouchPane(window, CRectL(10, 10, 110, 60));
        other = new TouchPane(window, CRectL(150, 10, 250, 60));
    }

    // Through the queue, which keeps the live mouse and keyboard state, to
    // the window server.
    static void Send(plat::ui::Event const& event)
    {
        // The event is posted at the back and one event is taken from the front, so the queue must
        // be empty on entry for the two to be the same. The deadline in the distant past means
        // that nothing is waited for.
        plat::ui::Application& application = plat::ui::Application::shared();
        application.postEvent(plat::ui::makeEvent(event), false);
        plat::ui::EventPtr const taken = application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast,
                                                               plat::loop::kDefaultMode, true);
        // A failure leaves only Send, not the test that called it, which goes on to its next line.
        ASSERT_NE(taken, nullptr);
        application.sendEvent(taken);
    }
    // Skips the queue, so the live mouse and keyboard state is not brought up to date by these
    // events. In return the test sees the handler's own result, which Send cannot give.
    int Dispatch(plat::ui::Event const& event)
    {
        THandlerInfo info;
        info.event = plat::ui::makeEvent(event);
        return window.HandleWindowEvent(info);
    }
    STRAVELLCocoaContentView& Content() const
    {
        // The cast is to a reference, so a content view of another class throws std::bad_cast. The
        // window must have its platform window; do not call this after DisposeOSWindow.
        return dynamic_cast<STRAVELLCocoaContentView&>(*window.GetOSContentView());
    }

    // Destroyed with the fixture, which is after TearDown has disposed the framework services.
    TestWindow window {kWin_Document, kWin_CanTarget, At(CRectL(100, 100, 500, 400))};
    TouchPane* pane = nullptr;
    TouchPane* other = nullptr;
};

TEST_F(WindowPlatformEventsTest, ClicksMoveTheFocusAndKeysComeAgainAsTextWhenNotTaken)
{
    Send(MouseEvent(window, EventType::LeftMouseDown, CPointD(20, 30)));
    Send(MouseEvent(window, EventType::LeftMouseUp, CPointD(20, 30)));
    ASSERT_EQ(pane->clicks.size(), 1u);
    // The pane's frame starts at (10, 10), so the window's point (20, 30) is (10, 20) to the pane.
    EXPECT_EQ(pane->clicks[0], CPointD(10, 20)) << "in the pane's own coordinates";
    EXPECT_TRUE(pane->IsBullseye());
    EXPECT_TRUE(other->clicks.empty());

    // The key reaches the focus as a key, then as text, which it takes.
    ASSERT_TRUE(window.GetOSWindow()->isKeyWindow());
    ASSERT_EQ(window.GetOSWindow()->firstResponder(), window.GetOSContentView());
    Send(plat::testing::KeyDownEvent(u"a"));
    EXPECT_EQ(pane->keys.size(), 2u);
    plat::ui::Event repeat = plat::testing::KeyDownEvent(u"a");
    repeat.isARepeat = true;
    // Sent directly in order to see the result. An automatic repeat runs through the same two
    // steps as a first press, so the list grows from two entries to four.
    EXPECT_EQ(Dispatch(repeat), 0);
    EXPECT_EQ(pane->keys, (std::vector<CObjID>{kMsg_KeyDown, kMsg_KeyChar, kMsg_KeyDown, kMsg_KeyChar}));

    Send(MouseEvent(window, EventType::LeftMouseDown, CPointD(200, 30)));
    EXPECT_TRUE(other->IsBullseye());
    EXPECT_EQ(other->clicks.size(), 1u);
}

TEST_F(WindowPlatformEventsTest, APressOutsideTheVisibleRegionReachesNoPaneAndIsStillHandled)
{
    // The content is 400 by 300, so (-30, 20) lies left of it and (20, 500) below it. Both presses
    // are reported as handled although no pane hears them.
    EXPECT_EQ(Dispatch(MouseEvent(window, EventType::LeftMouseDown, CPointD(-30, 20))), 0);
    EXPECT_EQ(Dispatch(MouseEvent(window, EventType::LeftMouseDown, CPointD(20, 500))), 0);
    EXPECT_TRUE(pane->clicks.empty());
    // Only the press is swallowed; a release at the same place is reported as not handled.
    EXPECT_EQ(Dispatch(MouseEvent(window, EventType::LeftMouseUp, CPointD(20, 500))), kNotHandled);
    window.Hide();
    // The point lies inside the pane this time, so it is the hiding alone that keeps the press
    // from it. The result is still 0.
    EXPECT_EQ(Dispatch(MouseEvent(window, EventType::LeftMouseDown, CPointD(20, 30))), 0);
    EXPECT_TRUE(pane->clicks.empty()) << "a hidden window hears no press";
}

TEST_F(WindowPlatformEventsTest, TheWheelTurnsTheViewUnderTheMouseAlongTheLargerDelta)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* name;
        double dx, dy;
        // The axis goes to the delta with the larger magnitude, and a tie goes to vertical: (-2,
        // 2) turns vertically by the 2. With NaN across, no comparison can favour the vertical
        // delta of 1, and the turn comes out horizontal.
        EScrollWheelAxis axis;
        // The chosen platform delta times -10, cut towards zero: 1.5 gives -15, -3.25 gives 32
        // from 32.5, and -0.29 gives 2 from 2.9. Results beyond the range stop at plus or minus
        // 2147483647, and NaN becomes 0. Converting such values to int without these limits would
        // be undefined behaviour in C++.
        int delta;
    } const cases[] = {
        {"down", 0, 1.5, kWheelAxis_Vertical, -15},
        {"equal deltas scroll vertically", 2, 2, kWheelAxis_Vertical, -20},
        {"equal and opposite", -2, 2, kWheelAxis_Vertical, -20},
        {"sideways", -3.25, 1, kWheelAxis_Horizontal, 32},
        {"fractions truncate", 0, -0.29, kWheelAxis_Vertical, 2},
        {"huge saturates", 0, -1e300, kWheelAxis_Vertical, 2147483647},
        {"huge the other way", 0, 1e300, kWheelAxis_Vertical, -2147483647},
        {"NaN is nothing", nan, 1, kWheelAxis_Horizontal, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The pane serves every row, so the turns of the row before have to go first.
        pane->turns.clear();
        plat::ui::Event event = MouseEvent(window, EventType::ScrollWheel, CPointD(20, 30));
        event.deltaX = c.dx;
        event.deltaY = c.dy;
        EXPECT_EQ(Dispatch(event), 0);
        // A delta of 0, as in the NaN row, still reaches the pane as one turn and still counts as
        // handled.
        ASSERT_EQ(pane->turns.size(), 1u);
        EXPECT_EQ(int(pane->turns[0].first), int(c.axis)) << c.name;
        EXPECT_EQ(pane->turns[0].second, c.delta);
    }
    // Over no pane the window itself answers, and takes nothing.
    plat::ui::Event empty = MouseEvent(window, EventType::ScrollWheel, CPointD(300, 200));
    // The delta is not zero, so the refusal comes from the place, which is inside the content but
    // over neither pane.
    empty.deltaY = 1;
    EXPECT_EQ(Dispatch(empty), kNotHandled);
}

TEST_F(WindowPlatformEventsTest, AnExceptionFromAClickIsReportedAndTheNextEventGoesOn)
{
    // In place before the failing click, so that the report ends up in its list.
    plat::testing::AlertRecorder alerts;
    pane->throwOnClick = true;
    // The exception does not leave the window's handler: it turns into one alert and a result of
    // not handled.
    EXPECT_EQ(Dispatch(MouseEvent(window, EventType::LeftMouseDown, CPointD(20, 30))), kNotHandled);
    EXPECT_EQ(alerts.Alerts().size(), 1u) << "reported once";
    pane->throwOnClick = false;
    EXPECT_EQ(Dispatch(MouseEvent(window, EventType::LeftMouseDown, CPointD(20, 30))), 0);
    // One entry, not two: the failing click threw before it was recorded.
    EXPECT_EQ(pane->clicks.size(), 1u);
}

TEST_F(WindowPlatformEventsTest, WindowFromPointPassesOverWindowsOfOthers)
{
    // A window of nobody's in front, over the framework window's left part.
    plat::ui::Window foreign(TranslateScreenCRecttoCG(CRectL(50, 50, 200, 200)), plat::ui::kWindowStyleBorderless);
    foreign.orderFront();
    CRectL frame = test::Frame(window);
    // The foreign window is in front at this point, so the search has to go on past it to the
    // framework window behind.
    EXPECT_EQ(CWindow::WindowFromPoint(CPointD(150, 150)), &window);
    EXPECT_EQ(CWindow::WindowFromPoint(CPointD(frame.right, frame.bottom)), &window) << "edges included";
    // One point beyond the right edge is already outside, although the edge itself still belongs
    // to the window.
    EXPECT_EQ(CWindow::WindowFromPoint(CPointD(frame.right + 1, frame.bottom)), nullptr);
    EXPECT_EQ(CWindow::WindowFromPoint(CPointD(60, 60)), nullptr) << "only the foreign window there";
    // The global point (120, 130) is (20, 30) in the window, inside the pane. It is also under the
    // foreign window, which the view lookup passes over too.
    EXPECT_EQ(CView::ViewFromPoint(CPointD(120, 130)), pane);
}

TEST_F(WindowPlatformEventsTest, UnhandledSpaceAndArrowsAreSwallowedOtherKeysBeep)
{
    // No focus takes keys: every key goes unhandled.
    ASSERT_EQ(CMessenger::Bullseye(), nullptr);
    struct Case {
        char const* name;
        std::uint16_t code;
        char16_t character;
        unsigned long beeps;
    } const cases[] = {
        {"space", plat::ui::kKeySpace, u' ', 0},
        {"left arrow", plat::ui::kKeyLeftArrow, 0xF702, 0},
        {"down arrow", plat::ui::kKeyDownArrow, 0xF701, 0},
        {"a letter", plat::ui::kKeyX, u'x', 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::ui::Event event = plat::testing::KeyDownEvent(std::u16string(1, c.character));
        // The key code is set apart from the characters, so that each row's event carries the code
        // and the character of the same key.
        event.keyCode = c.code;
        // The count is not reset between rows, so only the difference across one key tells how
        // often that key beeped.
        unsigned long const before = plat::testing::BeepCount();
        Content().keyDown(event);
        EXPECT_EQ(plat::testing::BeepCount() - before, c.beeps);
    }
}

TEST_F(WindowPlatformEventsTest, TheGateDropsInputBehindAnotherWindowsModalSession)
{
    TestWindow modal(kWin_Document, kWin_CanTarget, At(CRectL(600, 100, 800, 300)));
    modal.BuildWindow();
    // A window of the modal one's, with a content view of no framework
    // window.
    plat::ui::Window child(TranslateScreenCRecttoCG(CRectL(610, 110, 650, 150)), plat::ui::kWindowStyleBorderless);
    // This content view is made by hand and belongs to no framework window, so the gate can judge
    // it only by the platform window it sits in.
    child.setContentView(std::make_unique<STRAVELLCocoaContentView>(plat::ui::Rect {{0, 0}, 40, 40}, 1.0));
    auto& childContent = dynamic_cast<STRAVELLCocoaContentView&>(*child.contentView());

    plat::ui::Event const key = plat::testing::KeyDownEvent(u"x");
    // Each flag starts as the opposite of what is expected below. If the dispatcher never ran,
    // every one of these checks would fail instead of passing by its initial value.
    bool gateHere = false, gateInModal = true, gateInChild = true, gateWhenModalWorks = true, gateWithPopup = true;
    bool keyBehind = true, mainBehind = true, keyModal = false, keyModalWithChild = true;
    // The checks run as the modal session's first event.
    plat::ui::Application& application = plat::ui::Application::shared();
    // The lambda captures the test's locals by reference, so it must not stay installed beyond
    // this test; the previous dispatcher is put back as soon as the session ends.
    auto const previous = application.setEventDispatcher([&](plat::ui::EventPtr const&) {
        gateHere = Content().ignoreEvent(key);
        gateInModal = dynamic_cast<STRAVELLCocoaContentView&>(*modal.GetOSContentView()).ignoreEvent(key);
        keyBehind = window.GetOSWindow()->canBecomeKeyWindow();
        mainBehind = window.GetOSWindow()->canBecomeMainWindow();
        keyModal = modal.GetOSWindow()->canBecomeKeyWindow();
        // The child is attached for the next two reads only. While it hangs on the modal window
        // its own gate is open, but the modal window itself may no longer become key. It is
        // removed again before the other checks, so that they do not depend on it.
        modal.GetOSWindow()->addChildWindow(&child, plat::ui::kWindowAbove);
        gateInChild = childContent.ignoreEvent(key);
        keyModalWithChild = modal.GetOSWindow()->canBecomeKeyWindow();
        modal.GetOSWindow()->removeChildWindow(&child);
        // Set for a single read and taken back, so that the popup check that follows starts again
        // from a window the gate would close.
        window.SetWorksWhenModal(true);
        gateWhenModalWorks = Content().ignoreEvent(key);
        window.SetWorksWhenModal(false);
        // With a popup open, the same view that was refused in gateHere lets the key through. The
        // popup is closed again before the session stops.
        CPopup popup(nullptr, 0, CWindowState(), CObjID());
        popup.Popup(CPointL(900, 500), 0, 0, nullptr);
        gateWithPopup = Content().ignoreEvent(key);
        popup.Close();
        // Ends the session, and the 1 comes back as the result of runModal. Without this call the
        // loop would go on waiting for events.
        application.stopModal(1);
    });
    // Posted before the session starts, so that its loop finds an event at once and calls the
    // dispatcher.
    application.postEvent(plat::ui::makeEvent(plat::ui::Event {}), false);
    EXPECT_EQ(application.runModal(modal.GetOSWindow()), 1);
    application.setEventDispatcher(previous);
    EXPECT_TRUE(gateHere) << "a window behind the modal one";
    EXPECT_FALSE(gateInModal);
    EXPECT_FALSE(gateWhenModalWorks);
    EXPECT_FALSE(gateWithPopup) << "the popups decide";
    EXPECT_FALSE(keyBehind);
    EXPECT_FALSE(mainBehind);
    EXPECT_TRUE(keyModal);
    EXPECT_FALSE(gateInChild) << "a child of the modal window";
    EXPECT_FALSE(keyModalWithChild) << "a plug-in's window with child windows";
    EXPECT_FALSE(Content().ignoreEvent(key)) << "no modal session";
}

TEST_F(WindowPlatformEventsTest, ABorderlessFrameworkWindowMayBecomeKey)
{
    plat::ui::Rect const rect {{300, 300}, 100, 100};
    STRAVELLCocoaWindow borderless(rect, plat::ui::kWindowStyleBorderless);
    plat::ui::Window plain(rect, plat::ui::kWindowStyleBorderless);
    EXPECT_TRUE(borderless.canBecomeKeyWindow());
    // The plain platform window is the control: without a title bar it refuses to become key, so
    // the answer above comes from the framework's own class.
    EXPECT_FALSE(plain.canBecomeKeyWindow());
    STRAVELLCocoaWindow titled(rect, plat::ui::kWindowStyleTitled);
    EXPECT_TRUE(titled.canBecomeKeyWindow());
}

TEST_F(WindowPlatformEventsTest, DrawingWhilePostponedIsKeptUntilTheLastEnd)
{
    // Clears what building and showing the window left dirty, so the areas found at the end are
    // those of this test only.
    window.GetOSContentView()->setNeedsDisplay(false);
    // An end without a start must not be counted against the next start, or the pair of starts
    // below would be balanced by a single end.
    CWindow::EndPostponeUpdates(&window);
    EXPECT_FALSE(window.PostponeUpdates()) << "an end without a start does nothing";

    CWindow::StartPostponeUpdates(&window);
    CWindow::StartPostponeUpdates(&window);
    EXPECT_TRUE(window.PostponeUpdates());
    plat::ui::Rect const first {{10, 10}, 20, 20}, second {{200, 100}, 30, 10};
    // While updates are postponed the area is neither drawn nor marked on the view; it is kept
    // with the window's entry until the last end.
    Content().displayRect(first);
    Content().displayRect(second);
    EXPECT_FALSE(Content().needsDisplay()) << "nothing waits on the view itself";

    CWindow::EndPostponeUpdates(&window);
    EXPECT_TRUE(window.PostponeUpdates()) << "two starts need two ends";
    EXPECT_FALSE(Content().needsDisplay());
    CWindow::EndPostponeUpdates(&window);
    EXPECT_FALSE(window.PostponeUpdates());
    // The areas come back one by one in the order they arrived, not joined into one rectangle
    // around both.
    EXPECT_EQ(Content().dirtyRects(), (std::vector<plat::ui::Rect>{first, second}));

    // A disposed window leaves nothing behind.
    CWindow::StartPostponeUpdates(&window);
    // Disposing the platform window drops the entry together with its open start, so the end that
    // follows is once more an end without a start.
    window.DisposeOSWindow();
    EXPECT_FALSE(window.PostponeUpdates());
    CWindow::EndPostponeUpdates(&window);
}

// A window deleted while it postpones its updates (a handler that closes it
// in the middle of a rebuild): the end that follows finds no entry and asks
// the window nothing.
TEST_F(WindowPlatformEventsTest, TheEndOfPostponingAfterTheWindowWentAsksItNothing)
{
    auto* const gone = new TestWindow(kWin_Document, kWin_CanTarget, At(CRectL(600, 500, 700, 600)));
    gone->BuildWindow();
    CWindow::StartPostponeUpdates(gone);
    // A second entry, made before the delete, shows that the window that goes takes only its own
    // entry with it.
    CWindow::StartPostponeUpdates(&window);
    delete gone;
    // The pointer serves only as a key to look up an entry here. The function must find the entry
    // before it uses the window, because the object no longer exists.
    CWindow::EndPostponeUpdates(gone);
    EXPECT_TRUE(window.PostponeUpdates()) << "another window's entry stays";
    CWindow::EndPostponeUpdates(&window);
    EXPECT_FALSE(window.PostponeUpdates());
}

TEST_F(WindowPlatformEventsTest, EachWindowRemembersItsOwnFrameBeforeAZoom)
{
    TestWindow second(kWin_Document, kWin_CanTarget, At(CRectL(600, 500, 700, 600)));
    second.BuildWindow();
    plat::ui::Rect const standard {{0, 0}, 1000, 800};
    // Asks the delegate directly which frame a zoom would go to. The window is not moved by this,
    // so the test sets the frames itself afterwards.
    auto const zoomFrame = [&standard](CWindow& w) {
        auto& delegate = dynamic_cast<STRAVELLCocoaWindowDelegate&>(*w.GetOSWindow()->delegate());
        return delegate.windowWillUseStandardFrame(*w.GetOSWindow(), standard);
    };
    // Read before the first zoom, since these are the frames each window has to return to.
    plat::ui::Rect const firstBefore = window.GetOSWindow()->frame();
    plat::ui::Rect const secondBefore = second.GetOSWindow()->frame();

    // The first zoom of each goes to the standard frame.
    EXPECT_EQ(zoomFrame(window), standard);
    EXPECT_EQ(zoomFrame(second), standard);
    // At the standard size, each goes back to its own frame.
    window.GetOSWindow()->setFrame(standard);
    second.GetOSWindow()->setFrame(standard);
    // Two different frames come back for the same question, which would fail if the windows shared
    // one memory.
    EXPECT_EQ(zoomFrame(window), firstBefore);
    EXPECT_EQ(zoomFrame(second), secondBefore);

    // A window standing at the standard size when first zoomed goes to 80 %
    // of it, centred.
    TestWindow third(kWin_Document, kWin_CanTarget, At(CRectL(10, 100, 110, 200)));
    third.BuildWindow();
    // Moved to the standard size before any zoom, so there is no earlier frame to go back to.
    third.GetOSWindow()->setFrame(standard);
    // 80 % of 1000 by 800 is 800 by 640, and half of what is left, (1000 - 800) / 2 and (800 -
    // 640) / 2, gives the origin (100, 80).
    EXPECT_EQ(zoomFrame(third), (plat::ui::Rect {{100, 80}, 800, 640}));
}

// An edit field that writes down what its field editor asks of it.
class RecordingEdit : public CEditString {
public:
    RecordingEdit(CView& parent, bool canPaste)
        : CEditString(parent, CRectL(10, 100, 110, 120), DefaultWhiteSpace(), 0, 0, CObjID(), 0, parent.LabelFont(),
                      kAlign_Default, 0),
          mCanPaste(canPaste)
    {
    }

    std::vector<std::string> calls;
    // None of these overrides calls the base class, so a command leaves only its name here and
    // changes no text.
    void DoCut() override { calls.push_back("cut"); }
    void DoCopy() override { calls.push_back("copy"); }
    void DoPaste() override { calls.push_back("paste"); }
    void SelectAll() override { calls.push_back("select all"); }
    bool CanPaste() const override { return mCanPaste; }

private:
    // Stands in for the state of the clipboard, so the paste rows do not depend on what is really
    // on it.
    bool mCanPaste;
};

TEST_F(WindowPlatformEventsTest, TheFieldEditorTakesTheEditingCommandsOfItsField)
{
    struct Case {
        char const* name;
        bool canPaste;
        std::uint16_t code;
        char16_t character;
        plat::ui::ModifierFlags modifiers;
        // Whether the key was taken and what the field was asked are separate. Command-V with
        // nothing to paste is still taken, so it goes no further, but DoPaste is not called. Plain
        // X is left to ordinary typing.
        bool taken;
        std::vector<std::string> calls;
    } const cases[] = {
        {"Command-X", true, plat::ui::kKeyX, u'x', plat::ui::kModifierCommand, true, {"cut"}},
        {"Command-C", true, plat::ui::kKeyC, u'c', plat::ui::kModifierCommand, true, {"copy"}},
        {"Command-V", true, plat::ui::kKeyV, u'v', plat::ui::kModifierCommand, true, {"paste"}},
        {"Command-V with nothing to paste", false, plat::ui::kKeyV, u'v', plat::ui::kModifierCommand, true, {}},
        {"Command-A", true, plat::ui::kKeyA, u'a', plat::ui::kModifierCommand, true, {"select all"}},
        {"plain X", true, plat::ui::kKeyX, u'x', 0, false, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEdit edit(window, c.canPaste);
        STRAVELLCocoaFieldEditor* const editor = window.GetFieldEditor(&edit, true);
        ASSERT_NE(editor, nullptr);
        // Null with false only asks for the editor and leaves its field in place; the key sent
        // next still reaches edit.
        EXPECT_EQ(window.GetFieldEditor(nullptr, false), editor) << "one per window";
        plat::ui::Event event = plat::testing::KeyDownEvent(std::u16string(1, c.character), c.modifiers);
        event.keyCode = c.code;
        EXPECT_EQ(editor->performKeyEquivalent(event), c.taken);
        EXPECT_EQ(edit.calls, c.calls);
        // Takes the field away from the editor before edit is destroyed at the end of the round.
        // The editor belongs to the window and lives on into the next row, so it must not keep a
        // field that is gone.
        window.GetFieldEditor(nullptr, true);
    }
}

} // namespace
} // namespace Dravon

namespace Dravon {
namespace {

TEST_F(WindowPlatformEventsTest, InvalidAreasGoToTheContentViewAndTheObserverUpdatesOnce)
{
    plat::ui::View& content = *window.GetOSContentView();
    content.setNeedsDisplay(false);
    window.InvalidateContext(CRegion(CRectL(10, 20, 30, 50)));
    // Left 10, top 20, right 30 and bottom 50 become the origin (10, 20) with a size of 20 by 30.
    // The vertical coordinate is taken over as it is.
    EXPECT_EQ(content.dirtyRects(), (std::vector<plat::ui::Rect>{{{10, 20}, 20, 30}})) << "no flip";

    // One observer at a time; it updates the whole window once, then goes.
    content.setNeedsDisplay(false);
    window.InstallObserver();
    // The second call finds an observer in place and must not add another, or one would be left
    // after the first had done its work.
    window.InstallObserver();
    EXPECT_TRUE(window.HasObserver());
    // Earlier drawing may already have counted, so the checks compare with this number and not
    // with zero.
    int const drawn = pane->draws;
    // The run is limited to a hundredth of a second, so it returns even when nothing is left to
    // do.
    plat::loop::RunLoop::main().run(plat::loop::kDefaultMode, plat::loop::Clock::now() + 0.01, false);
    EXPECT_FALSE(window.HasObserver());
    EXPECT_EQ(pane->draws, drawn + 1) << "drawn once by the display pass that followed";
    EXPECT_EQ(other->draws, pane->draws) << "the whole window";
    // A second run with no new request shows that the observer does not fire again.
    plat::loop::RunLoop::main().run(plat::loop::kDefaultMode, plat::loop::Clock::now() + 0.01, false);
    EXPECT_EQ(pane->draws, drawn + 1) << "once";

    // A disposed window takes its observer along.
    window.InstallObserver();
    window.DisposeOSWindow();
    EXPECT_FALSE(window.HasObserver());
}

TEST_F(WindowPlatformEventsTest, ThePaintCallbackServesItsOwnWindowOnly)
{
    TestWindow second(kWin_Document, kWin_CanTarget, At(CRectL(600, 100, 700, 200)));
    second.BuildWindow();
    CRegion area;
    // Starts out with an area in it, so that a callback which leaves the region alone can be told
    // from one which empties it.
    CRegion done(CRectL(0, 0, 5, 5));
    // The window to paint is the third argument and the window the callback serves is the last.
    // They differ here, and the call returns 0 without touching the region.
    EXPECT_EQ(CWindow::CWindowPaintProc(nullptr, nullptr, second.GetOSWindow(), &area, &done, &window), 0);
    EXPECT_FALSE(done.IsEmpty()) << "another window's paint is not this one's";
    EXPECT_EQ(CWindow::CWindowPaintProc(nullptr, nullptr, window.GetOSWindow(), &area, &done, &window), 0);
    EXPECT_TRUE(done.IsEmpty());
}

} // namespace
} // namespace Dravon

namespace Dravon {
namespace {

// A pane that takes drops of files and notes what it hears.
class DropPane : public CPane {
public:
    DropPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID()) {}

    std::vector<std::string> heard;
    std::vector<CString> files;

    // Offers itself for any drag without looking at its contents; the action set in the later
    // steps says what the pane would do with it.
    CView* DragTarget(CDrop&) override { return this; }
    // It copies what it takes.
    void DragEnter(CDrop& drop) override
    {
        heard.push_back("enter");
        drop.SetDropAction(CDrop::kActionCopy);
    }
    void DragMove(CDrop& drop) override { drop.SetDropAction(CDrop::kActionCopy); }
    void DragLeave(CDrop&) override { heard.push_back("leave"); }
    void DragDrop(CDrop& drop) override
    {
        heard.push_back("drop");
        // Fills the list during the drop itself, the step in which the pane receives the data, so
        // the test can read the names after the drag is over.
        drop.GetDraggingFilesForType(files, CDrop::kFileNames);
        drop.SetDropAction(CDrop::kActionCopy);
    }
};

// The platform's drag from a pane of one framework window to a pane of
// another: the second window's content view hands the drag to the desktop,
// which finds the pane under it.
TEST_F(WindowPlatformEventsTest, APlatformDragRunsFromOneWindowToAnother)
{
    TestWindow second(kWin_Document, kWin_CanTarget, At(CRectL(600, 100, 800, 300)));
    second.BuildWindow();
    second.Show();
    // In the second window's coordinates this pane covers 20 to 120 both ways and holds the point
    // (70, 70). The one beside it covers 130 to 190 across and holds (150, 70).
    auto* const drop = new DropPane(second, CRectL(20, 20, 120, 120));
    auto* const beside = new DropPane(second, CRectL(130, 20, 190, 120));
    ASSERT_TRUE(pane->BecomeBullseye(false));

    CPointD press(30, 30);
    pane->LocalToGlobal(press);
    CPointD over(70, 70), elsewhere(150, 70);
    second.LocalToGlobal(over);
    second.LocalToGlobal(elsewhere);
    // The moves have to be scripted before the drag starts, because the drag runs to its end
    // inside Start and the test gets no chance to move the mouse. The mouse visits the pane beside
    // first and is let go over the last point.
    plat::testing::User::moveDrag({TranslateScreenCPointToCG(elsewhere), TranslateScreenCPointToCG(over)});
    std::shared_ptr<CDrag> drag;
    // The drag is made inside the function given to Start. The shared pointer outside keeps it
    // alive, so that its result can be read afterwards.
    CCoalescedTracker::Start([&] {
        drag = std::make_shared<CDrag>(pane, 4 | 8 | 16);
        drag->SetDraggingFilesForType({CString("/tmp/a.ei")}, CDrop::kFileNames);
        drag->DragInit(CMouseClick(press, CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton, kMsg_MouseDown),
                       CPointD(0, 0));
        return drag;
    });
    EXPECT_EQ(plat::testing::User::pendingActions(), 0u) << "the drag took the moves";
    EXPECT_EQ(beside->heard, (std::vector<std::string>{"enter", "leave"}));
    // A leave follows the drop as well, so a pane cannot take it as a sign that the drag went
    // elsewhere.
    EXPECT_EQ(drop->heard, (std::vector<std::string>{"enter", "drop", "leave"}));
    ASSERT_EQ(drop->files.size(), 1u);
    EXPECT_STREQ(drop->files[0].AsUTF8(), "/tmp/a.ei");
    EXPECT_TRUE(drag->WasDropped());
    // The sender sees the copy action that the receiving pane set in its last step.
    EXPECT_EQ(drag->GetDropResult(), unsigned(CDrag::kResultCopy));
    EXPECT_EQ(CView::GetDragView(), nullptr);
}

} // namespace
} // namespace Dravon

namespace Dravon {
namespace {

// A begun event-driven tracker hears the window's events before the
// handlers do; its release ends it.
TEST_F(WindowPlatformEventsTest, ABegunTrackerTakesTheEventsFirst)
{
    CProcess process(false);
    CPointD at(20, 30);
    window.LocalToGlobal(at);
    CMouseClick const click(at, CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton, kMsg_MouseDown);
    std::shared_ptr<CNonPollingTracker> const tracker = CCoalescedTracker::Start([&] {
        auto made = std::make_shared<CViewTracker>(*pane, 0, nullptr, 0);
        // Given before the tracker is handed over, so that it knows where the press was by the
        // time Start begins it.
        made->SetOriginalClick(click);
        return made;
    });
    ASSERT_TRUE(tracker && tracker->HasBegun());
    // The result is 0 because the tracker takes the drag; the window's own handlers do not see it.
    EXPECT_EQ(Dispatch(MouseEvent(window, EventType::LeftMouseDragged, CPointD(40, 30))), 0);
    EXPECT_EQ(Dispatch(MouseEvent(window, EventType::LeftMouseUp, CPointD(40, 30))), 0);
    EXPECT_FALSE(tracker->IsTracking());
    // The shared pointer to the current tracker is cleared by the release, so later events go to
    // the handlers again, although the test still holds the object.
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
    EXPECT_TRUE(pane->clicks.empty()) << "the release was the tracker's";
}

} // namespace
} // namespace Dravon

namespace Dravon {
namespace {

TEST_F(WindowPlatformEventsTest, AContentViewWithoutAWindowRefusesADropWithoutTheDesktop)
{
    // SetUp has built and shown a window since the services were first disposed, which may have
    // brought some back. They are disposed again so that the desktop is surely absent.
    CService::DisposeAll();
    STRAVELLCocoaContentView orphan(plat::ui::Rect {{0, 0}, 10, 10}, 1.0);
    plat::ui::DraggingInfo const info;
    EXPECT_FALSE(orphan.performDragOperation(info));
    // Asks with false, so that the question does not create the desktop itself. Null shows that
    // the refused drop did not create it either.
    EXPECT_EQ(CDesktop::Get(false), nullptr);
    EXPECT_TRUE(orphan.acceptsFirstResponder()) << "no window: yes";
    // Accepting the role is only a readiness; actually becoming first responder fails without a
    // window.
    EXPECT_FALSE(orphan.becomeFirstResponder());
}

} // namespace
} // namespace Dravon

namespace Dravon {
namespace {

// The delegate's limits: a zoom only to a frame within the largest size
// and the screen's visible frame; a resize within the least size (the
// title bar added to its height) and the largest (nothing added).
TEST_F(WindowPlatformEventsTest, TheDelegateKeepsZoomsAndResizesWithinTheWindowsLimits)
{
    plat::ui::Window& native = *window.GetOSWindow();
    auto& delegate = dynamic_cast<STRAVELLCocoaWindowDelegate&>(*native.delegate());
    plat::ui::Rect const visible = native.screen()->visibleFrame;
    struct Zoom {
        char const* name;
        CPointL most;
        double width, height;
        bool zooms;
    } const zooms[] = {
        {"within everything", CPointL(2000, 2000), 800, 600, true},
        {"wider than the largest size", CPointL(500, 2000), 800, 600, false},
        {"exactly the largest size", CPointL(800, 600), 800, 600, true},
        {"taller than the screen", CPointL(5000, 5000), 800, visible.height + 1, false},
    };
    for (Zoom const& z : zooms) {
        SCOPED_TRACE(z.name);
        // The fixture window answers GetMaxSize from this field, so each new value counts from the
        // next question the delegate asks.
        window.maxSize = z.most;
        // Both limits have to hold and both include the limit itself: 800 by 600 passes at exactly
        // that largest size. In the last row the largest size is set far out of reach, so only the
        // screen, one point too low, can refuse.
        EXPECT_EQ(delegate.windowShouldZoom(native, plat::ui::Rect {{0, 0}, z.width, z.height}), z.zooms);
    }

    window.maxSize = CPointL(600, 500);
    // The platform frame includes the title bar and the content view does not, so the difference
    // in height is the bar.
    double const titleBar = native.frame().height - native.contentView()->frame().height;
    ASSERT_GT(titleBar, 0);
    struct Resize {
        char const* name;
        double width, height;
        // The least content is 16 by 16, so a request for 5 by 5 ends at 16 by 16 plus the title
        // bar. The largest size is applied to the frame as it is: 900 by 900 becomes 600 by 500.
        double expectWidth, expectHeight;
    } const resizes[] = {
        {"within the limits", 300, 200, 300, 200},
        {"below the least", 5, 5, 16, 16 + titleBar},
        {"beyond the largest", 900, 900, 600, 500},
    };
    for (Resize const& r : resizes) {
        SCOPED_TRACE(r.name);
        // Only answers with the corrected size; the native window keeps its own. The call also
        // marks the window as resizing, and the mark stays until windowDidResize takes it away.
        plat::gfx::Size const size = delegate.windowWillResize(native, {r.width, r.height});
        EXPECT_EQ(size.width, r.expectWidth);
        EXPECT_EQ(size.height, r.expectHeight);
    }
    EXPECT_TRUE(window.IsResizing());
    delegate.windowDidResize(native);
    EXPECT_FALSE(window.IsResizing());
}

} // namespace
} // namespace Dravon
