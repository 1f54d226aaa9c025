// The polling tracker: its loop over the process's tracker pump, the events
// it takes, autoscroll, pinning, its options, and its closing promise.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CIdler.h"
#include "core/CProcess.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/loop/Timer.h"
#include "plat/testing/Loop.h"
#include "plat/ui/Application.h"
#include "plat/ui/MouseCoalescing.h"
#include "plat/ui/Screen.h"
#include "views/CView.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CTracker.h"
#include "windows/TrackerFixtures.h"

namespace Dravon {
namespace {

using plat::ui::EventType;
using test::Checked;
using test::TrackerHook;

class Tracker : public CTracker {
public:
    using CTracker::CTracker;

    std::vector<CPointD> moves;
    std::vector<std::string> keys;
    std::vector<std::pair<bool, bool>> changes;
    std::vector<CPointL> autoScrolls;
    int clicks = 0;
    int idles = 0;
    int idlesBeforeRelease = -1;

    bool HandleMouse(CMouseState const& state) override
    {
        moves.push_back(state.Location());
        return CTracker::HandleMouse(state);
    }
    bool TrackChange(bool moved, bool modifiersChanged) override
    {
        changes.emplace_back(moved, modifiersChanged);
        return true;
    }
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        keys.push_back(message.ID() == kMsg_KeyDown ? "down" : message.ID() == kMsg_KeyChar ? "char" : "up");
        return true;
    }
    bool HandleClick(CMouseClick const&) override
    {
        ++clicks;
        return true;
    }
    // Time passes while the tracking code works: the polling pump never
    // waits for a tracker that wants idle time.
    bool HandleIdle(CSystemTime const&) override
    {
        plat::testing::Loop::advanceClock(0.05);
        if (++idles == idlesBeforeRelease)
            MouseUp();
        return true;
    }
    void PreAutoScroll(int dx, int dy) override { autoScrolls.emplace_back(dx, dy); }
};

plat::ui::EventPtr Mouse(EventType type, double x, double y, int clicks = 0)
{
    plat::ui::Event event;
    event.type = type;
    event.locationInWindow = { x, y };
    event.clickCount = clicks;
    event.timestamp = plat::loop::Clock::now();
    return plat::ui::makeEvent(event);
}

// A screen point in the mouse states' global coordinates (y downwards).
CPointD Global(double x, double y) { return CPointD(x, plat::ui::Screen::mainScreen().frame.height - y); }

plat::ui::EventPtr Key(EventType type, char16_t character)
{
    plat::ui::Event event;
    event.type = type;
    event.keyCode = 36;
    event.characters = event.charactersIgnoringModifiers = std::u16string(1, character);
    return plat::ui::makeEvent(event);
}

class CTrackerTest : public test::TrackerTest {
protected:
    void Inject(plat::ui::EventPtr const& event) { application.postEvent(event, false); }

    CMouseClick LeftClick() { return CMouseClick(*Mouse(EventType::LeftMouseDown, 0, 0, 1)); }
    // The next event the application would take, taken.
    plat::ui::EventPtr Next()
    {
        return application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode,
                                     true);
    }

    plat::ui::Application& application = plat::ui::Application::shared();
};

// Tracking on a bare context: the mouse in global coordinates, every move of
// a run when the tracker smooths the mouse, the last of it otherwise; the
// platform's coalescing is back as it was afterwards.
TEST_F(CTrackerTest, FollowsTheMouseUntilItsButtonIsReleased)
{
    struct Row {
        unsigned int options;
        std::vector<CPointD> moves;
    } const rows[] = {
        { CTracker::kOptionSmoothMouse, { Global(10, 20), Global(30, 40), Global(35, 45) } },
        { 0, { Global(30, 40), Global(35, 45) } },
    };
    plat::ui::setMouseCoalescingEnabled(true); // as the platform starts
    for (Row const& row : rows) {
        SCOPED_TRACE(row.options);
        Tracker tracker { CFlags<unsigned int>(row.options), &*root };
        Inject(Mouse(EventType::LeftMouseDragged, 10, 20));
        Inject(Mouse(EventType::LeftMouseDragged, 30, 40));
        Inject(Mouse(EventType::RightMouseUp, 30, 40)); // another button: tracking goes on
        Inject(Mouse(EventType::MouseMoved, 35, 45));
        Inject(Mouse(EventType::LeftMouseUp, 35, 45));
        tracker.Track(LeftClick());
        EXPECT_FALSE(tracker.IsTracking());
        EXPECT_EQ(tracker.moves, row.moves);
        EXPECT_EQ(tracker.CurrentMouse().Location(), Global(35, 45));
        EXPECT_TRUE(plat::ui::isMouseCoalescingEnabled());
        // The release goes back to the head of the queue for the window's
        // sake.
        plat::ui::EventPtr const next = Next();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->type, EventType::LeftMouseUp);
        EXPECT_EQ(process->GetLastOSEvent(), next);
    }
}

TEST_F(CTrackerTest, KeysAndClicksOnlyWhenAskedFor)
{
    struct Row {
        unsigned int options;
        std::vector<std::string> keys;
        int clicks;
    } const rows[] = {
        { 0, {}, 0 },
        { CTracker::kOptionKeyEvents, { "down", "char", "up" }, 0 },
        { CTracker::kOptionClickEvents, {}, 1 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.options);
        Tracker tracker { CFlags<unsigned int>(row.options), &*root };
        Inject(Key(EventType::KeyDown, u'\r'));
        Inject(Key(EventType::KeyUp, u'\r'));
        Inject(Mouse(EventType::LeftMouseDown, 5, 5, 2));
        Inject(Mouse(EventType::LeftMouseUp, 5, 5));
        tracker.Track(LeftClick());
        EXPECT_EQ(tracker.keys, row.keys);
        EXPECT_EQ(tracker.clicks, row.clicks);
        Next();
    }
}

// With a view, keys reach the tracker only while the view has the focus.
TEST_F(CTrackerTest, AViewsTrackerWantsKeysOnlyWithTheFocus)
{
    Tracker tracker { *pane, CTracker::kOptionKeyEvents };
    EXPECT_FALSE(tracker.WantsKeyEvents());
    pane->SetTargeting(true, true, false);
    root->SetTargeting(true, false, false);
    ASSERT_TRUE(pane->BecomeBullseye(false));
    EXPECT_TRUE(tracker.WantsKeyEvents());
    EXPECT_FALSE((Tracker { *pane, 0 }.WantsKeyEvents()));
}

// Without events the pump waits 0.03 s at a time and then feeds the last
// mouse position again.
TEST_F(CTrackerTest, WhileTheMouseRestsTheLastPositionIsFedAgain)
{
    Tracker tracker { CFlags<unsigned int>(0), &*root };
    Inject(Mouse(EventType::LeftMouseDragged, 7, 8));
    auto const release = plat::loop::Timer::create(0.2, false, [](plat::loop::Timer&) {
        plat::ui::Application::shared().postEvent(Mouse(EventType::LeftMouseUp, 7, 8), false);
    });
    plat::loop::RunLoop::main().addTimer(release, plat::loop::kEventTrackingMode);
    tracker.Track(LeftClick());
    // Once from the event, then every 0.03 s until the release at 0.2 s.
    EXPECT_EQ(tracker.moves.size(), 7u);
    for (CPointD const& move : tracker.moves)
        EXPECT_EQ(move, Global(7, 8));
    EXPECT_EQ(tracker.changes.size(), 1u) << "the mouse fed again changed nothing";
}

TEST_F(CTrackerTest, ATrackerThatWantsIdleTimeGetsItWithAnIdlerStepEach)
{
    struct Counter : CIdler {
        int steps = 0;
        bool DoProcess() override
        {
            ++steps;
            return true;
        }
    } idler;
    idler.StartRunning(false);
    // The pump steps at most every 0.03 s; the process's own idle timer
    // (0.2 s) does not fall due before the release.
    plat::testing::Loop::advanceClock(0.03);
    Tracker tracker { CFlags<unsigned int>(CTracker::kOptionIdleEvents), &*root };
    tracker.idlesBeforeRelease = 3;
    tracker.Track(LeftClick());
    EXPECT_EQ(tracker.idles, 3);
    EXPECT_EQ(idler.steps, 3);
    idler.StopRunning();
}

// A mouse move no window took: the process forgets the mouse view, unless it
// was told not to forward mouse moves.
TEST_F(CTrackerTest, AStrayMouseMoveClearsTheMouseView)
{
    CView view;
    THandlerInfo const moved { Mouse(EventType::MouseMoved, 3, 4) };
    process->SetForwardsMouseMoves(false);
    CView::SetMouseView(&view);
    EXPECT_EQ(process->HandleMouseMoved(moved), CProcess::kEventNotHandled);
    EXPECT_EQ(CView::GetMouseView(), &view);
    process->SetForwardsMouseMoves(true);
    EXPECT_EQ(process->HandleMouseDragged(moved), CProcess::kEventNotHandled);
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

// The options become flags; autoscroll only on the axes the view scrolls,
// pinning only with a view.
TEST_F(CTrackerTest, OptionsBecomeFlags)
{
    auto* const still = new test::ScrollingPane(*root, false, CRectL(130, 30, 190, 90));
    constexpr unsigned int kScrollBoth = CTracker::kAutoScrollX | CTracker::kAutoScrollY | CTracker::kAutoScroll;
    struct Row {
        char const* what;
        CView* view;
        unsigned int options;
        unsigned int flags;
    } const rows[] = {
        { "both axes", pane, 1 | 2, kScrollBoth },
        { "horizontal", pane, 1, CTracker::kAutoScrollX | CTracker::kAutoScroll },
        { "a view that does not scroll", still, 1 | 2, 0 },
        { "pinned", pane, 32, CTracker::kPinMouse },
        { "events and smoothing", pane, 4 | 8 | 16 | 64,
          CTracker::kKeyEvents | CTracker::kClickEvents | CTracker::kIdleEvents | CTracker::kSmoothMouse },
        { "no view", nullptr, 1 | 2 | 32 | 16, CTracker::kIdleEvents },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        Tracker const tracker = row.view ? Tracker(*row.view, row.options) : Tracker(row.options, &*root);
        EXPECT_EQ(tracker.Flags(), row.flags);
    }
    Tracker tracker { *pane, 0 };
    tracker.SetAutoScroll(true, false);
    EXPECT_EQ(tracker.Flags(), CTracker::kAutoScrollX | CTracker::kAutoScroll);
    tracker.SetAutoScroll(false, false);
    EXPECT_EQ(tracker.Flags(), 0u);
}

// One autoscroll step for a drag at a point of the pane's coordinates, with
// the minimum given; the mouse then rests until the release.
struct AutoScrollRow {
    char const* what;
    CPointD mouse;
    CPointL minimum;
    CPointL start;
    std::vector<CPointL> steps;
};

TEST_F(CTrackerTest, AutoscrollStepsByTheDistanceOutsideOrTheMinimum)
{
    // The mouse is given from the view's top left (the view is 100 x 80,
    // over content of 400 x 300).
    AutoScrollRow const rows[] = {
        { "1 unit left", { -1, 40 }, { 8, 8 }, { 50, 50 }, { { -8, 0 } } },
        { "20 units left", { -20, 40 }, { 8, 8 }, { 50, 50 }, { { -20, 0 } } },
        { "on the right edge", { 100, 40 }, { 8, 8 }, { 50, 50 }, { { 8, 0 } } },
        { "on the right edge, no minimum", { 100, 40 }, { 0, 0 }, { 50, 50 }, { { 1, 0 } } },
        { "above the top", { 50, -3 }, { 0, 0 }, { 50, 50 }, { { 0, -3 } } },
        { "past the corner", { 105, 85 }, { 2, 2 }, { 50, 50 }, { { 6, 6 } } },
        { "left, pinned at the start", { -5, 40 }, { 8, 8 }, { 0, 50 }, {} },
        { "inside", { 30, 30 }, { 8, 8 }, { 50, 50 }, {} },
    };
    for (AutoScrollRow const& row : rows) {
        SCOPED_TRACE(row.what);
        pane->SetScrollPosition(row.start);
        Tracker tracker { *pane, CTracker::kOptionAutoScrollX | CTracker::kOptionAutoScrollY, row.minimum };
        CRectL view;
        pane->GetView(view);
        CPointD const mouse(view.left + row.mouse.x, view.top + row.mouse.y);
        Post(MouseAt(*pane, EventType::LeftMouseDragged, mouse));
        Post(MouseAt(*pane, EventType::LeftMouseUp, mouse));
        OrientFor(*pane);
        tracker.Track(PressAt(CPointD(view.left + 50, view.top + 40)));
        Next();
        EXPECT_EQ(tracker.autoScrolls, row.steps);
        CPointL expected = row.start;
        for (CPointL const& step : row.steps)
            expected = CPointL(expected.x + step.x, expected.y + step.y);
        EXPECT_EQ(pane->GetScrollPosition(), expected);
    }
}

TEST_F(CTrackerTest, WouldAutoScrollOnlyWhereTheViewCanStillScroll)
{
    Tracker tracker { *pane, CTracker::kOptionAutoScrollX | CTracker::kOptionAutoScrollY };
    pane->SetScrollPosition(CPointL(0, 50));
    CRectL view;
    pane->GetView(view);
    // From the view's top left, in global coordinates.
    auto global = [&](CPointD local) {
        local = CPointD(view.left + local.x, view.top + local.y);
        pane->LocalToGlobal(local);
        return local;
    };
    EXPECT_FALSE(tracker.WouldAutoScroll(global(CPointD(30, 30))));
    EXPECT_FALSE(tracker.WouldAutoScroll(global(CPointD(-4, 30)))) << "pinned at the left";
    EXPECT_TRUE(tracker.WouldAutoScroll(global(CPointD(104, 30))));
    EXPECT_FALSE((Tracker { *pane, 0 }.WouldAutoScroll(global(CPointD(104, 30))))) << "autoscroll off";
    EXPECT_FALSE((Tracker { 0, &*root }.WouldAutoScroll(global(CPointD(104, 30))))) << "no view";
}

// A modifier key alone changes the modifiers, not the place; with pinning,
// the mouse stays within the view's bounds.
TEST_F(CTrackerTest, ModifiersAloneAndPinning)
{
    Tracker tracker { *pane, CTracker::kOptionPinMouse };
    Post(MouseAt(*pane, EventType::LeftMouseDragged, CPointD(30, 30)));
    Post(MouseAt(*pane, EventType::FlagsChanged, CPointD(30, 30), plat::ui::kModifierShift));
    Post(MouseAt(*pane, EventType::LeftMouseDragged, CPointD(900, -50), plat::ui::kModifierShift));
    Post(MouseAt(*pane, EventType::LeftMouseUp, CPointD(900, -50)));
    OrientFor(*pane);
    tracker.Track(PressAt(CPointD(30, 30)));
    Next();
    EXPECT_EQ(tracker.changes, (std::vector<std::pair<bool, bool>> { { false, true }, { true, false } }));
    EXPECT_EQ(tracker.CurrentMouse().Where(), CPointD(399, 0));
}

// Every way the loop ends pays the closing hooks once, leaves nothing
// current and lets the mouse go; a hook's exception goes on to the caller.
TEST_F(CTrackerTest, EveryEndPaysTheClosingHooksOnce)
{
    struct Row {
        char const* what;
        std::optional<TrackerHook> throwFrom;
        std::optional<TrackerHook> refuseFrom;
        bool cancelled;
    } const rows[] = {
        { "the release", {}, {}, false },
        { "TrackBegin false", {}, TrackerHook::Begin, false },
        { "TrackChange false", {}, TrackerHook::Change, false },
        { "TrackInitialize throws", TrackerHook::Initialize, {}, true },
        { "TrackBegin throws", TrackerHook::Begin, {}, true },
        { "TrackChange throws", TrackerHook::Change, {}, true },
        { "TrackEnd throws", TrackerHook::End, {}, false },
        { "TrackDispose throws", TrackerHook::Dispose, {}, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        Checked<CTracker> tracker { *pane, 0 };
        if (row.throwFrom)
            tracker.ThrowFrom(*row.throwFrom);
        if (row.refuseFrom)
            tracker.RefuseFrom(*row.refuseFrom);
        Post(MouseAt(*pane, EventType::LeftMouseDragged, CPointD(40, 40)));
        Post(MouseAt(*pane, EventType::LeftMouseUp, CPointD(40, 40)));
        OrientFor(*pane);
        CPointL const origin = root->GetOrigin();
        if (row.throwFrom)
            EXPECT_THROW(tracker.Track(PressAt(CPointD(30, 30))), test::TrackerHookFailure);
        else
            tracker.Track(PressAt(CPointD(30, 30)));
        application.discardEvents(plat::ui::kEventMaskAny);
        EXPECT_TRUE(test::EndedOnce(tracker, tracker));
        EXPECT_EQ(tracker.EndedCancelled(), row.cancelled && tracker.Count(TrackerHook::End) > 0);
        EXPECT_FALSE(root->CapturesMouse());
        EXPECT_EQ(root->GetOrigin(), origin) << "the port is as it was";
        bool const refused = row.refuseFrom.has_value() || tracker.IsCancelled();
        EXPECT_EQ(tracker.IsAccepted(), !refused);
    }
}

// While the loop runs the tracker is the current polling tracker and its
// window's, and the window holds the mouse for it.
TEST_F(CTrackerTest, WhileTrackingItIsCurrentAndHoldsTheMouse)
{
    struct Watch : CTracker {
        using CTracker::CTracker;
        test::WindowRoot* window = nullptr;
        bool seen = false;
        bool TrackChange(bool, bool) override
        {
            seen = gTracker == this && window->GetCurrentTracker() == this && window->CapturesMouse();
            return true;
        }
    } tracker { *pane, 0 };
    tracker.window = &*root;
    Post(MouseAt(*pane, EventType::LeftMouseDragged, CPointD(40, 40)));
    Post(MouseAt(*pane, EventType::LeftMouseUp, CPointD(40, 40)));
    OrientFor(*pane);
    tracker.Track(PressAt(CPointD(30, 30)));
    EXPECT_TRUE(tracker.seen);
    EXPECT_EQ(CTracker::gTracker, nullptr);
    EXPECT_EQ(root->GetCurrentTracker(), nullptr);
}

} // namespace
} // namespace Dravon
