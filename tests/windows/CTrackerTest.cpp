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
#include "plat/ui/Screen.h"
#include "views/CView.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CTracker.h"

namespace Dravon {
namespace {

class Tracker : public CTracker {
public:
    using CTracker::CTracker;

    std::vector<CPointD> moves;
    std::vector<std::string> keys;
    int clicks = 0;
    int idles = 0;
    int idlesBeforeRelease = -1;

    bool HandleMouse(CMouseState const& state) override
    {
        moves.push_back(state.Location());
        return CTracker::HandleMouse(state);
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
};

plat::ui::EventPtr Mouse(plat::ui::EventType type, double x, double y, int clicks = 0)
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

plat::ui::EventPtr Key(plat::ui::EventType type, char16_t character)
{
    plat::ui::Event event;
    event.type = type;
    event.keyCode = 36;
    event.characters = event.charactersIgnoringModifiers = std::u16string(1, character);
    return plat::ui::makeEvent(event);
}

class CTrackerTest : public testing::Test {
protected:
    void Inject(plat::ui::EventPtr const& event) { application.postEvent(event, false); }

    CMouseClick LeftClick() { return CMouseClick(*Mouse(plat::ui::EventType::LeftMouseDown, 0, 0, 1)); }

    CProcess process { true };
    plat::ui::Application& application = plat::ui::Application::shared();
};

TEST_F(CTrackerTest, FollowsTheMouseUntilItsButtonIsReleased)
{
    using enum plat::ui::EventType;
    Tracker tracker { CFlags<unsigned int>(0) };
    Inject(Mouse(LeftMouseDragged, 10, 20));
    Inject(Mouse(LeftMouseDragged, 30, 40));
    Inject(Mouse(RightMouseUp, 30, 40)); // another button: tracking goes on
    Inject(Mouse(MouseMoved, 35, 45));
    Inject(Mouse(LeftMouseUp, 35, 45));
    tracker.Track(LeftClick());
    EXPECT_FALSE(tracker.IsTracking());
    EXPECT_EQ(tracker.moves, (std::vector<CPointD> { Global(10, 20), Global(30, 40), Global(35, 45) }));
    EXPECT_EQ(tracker.CurrentMouse().Location(), Global(35, 45));
    // The release goes back to the head of the queue for the window's sake.
    plat::ui::EventPtr const next
        = application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->type, LeftMouseUp);
    EXPECT_EQ(process.GetLastOSEvent(), next);
}

TEST_F(CTrackerTest, KeysAndClicksOnlyWhenAskedFor)
{
    using enum plat::ui::EventType;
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
        Tracker tracker { CFlags<unsigned int>(row.options) };
        Inject(Key(KeyDown, u'\r'));
        Inject(Key(KeyUp, u'\r'));
        Inject(Mouse(LeftMouseDown, 5, 5, 2));
        Inject(Mouse(LeftMouseUp, 5, 5));
        tracker.Track(LeftClick());
        EXPECT_EQ(tracker.keys, row.keys);
        EXPECT_EQ(tracker.clicks, row.clicks);
        application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true);
    }
}

// Without events the pump waits 0.03 s at a time and then feeds the last
// mouse position again.
TEST_F(CTrackerTest, WhileTheMouseRestsTheLastPositionIsFedAgain)
{
    using enum plat::ui::EventType;
    Tracker tracker { CFlags<unsigned int>(0) };
    Inject(Mouse(LeftMouseDragged, 7, 8));
    auto const release = plat::loop::Timer::create(0.2, false, [](plat::loop::Timer&) {
        plat::ui::Application::shared().postEvent(Mouse(LeftMouseUp, 7, 8), false);
    });
    plat::loop::RunLoop::main().addTimer(release, plat::loop::kEventTrackingMode);
    tracker.Track(LeftClick());
    // Once from the event, then every 0.03 s until the release at 0.2 s.
    EXPECT_EQ(tracker.moves.size(), 7u);
    for (CPointD const& move : tracker.moves)
        EXPECT_EQ(move, Global(7, 8));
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
    Tracker tracker { CFlags<unsigned int>(CTracker::kOptionIdleEvents) };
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
    THandlerInfo const moved { Mouse(plat::ui::EventType::MouseMoved, 3, 4) };
    process.SetForwardsMouseMoves(false);
    CView::SetMouseView(&view);
    EXPECT_EQ(process.HandleMouseMoved(moved), CProcess::kEventNotHandled);
    EXPECT_EQ(CView::GetMouseView(), &view);
    process.SetForwardsMouseMoves(true);
    EXPECT_EQ(process.HandleMouseDragged(moved), CProcess::kEventNotHandled);
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

} // namespace
} // namespace Dravon
