/*
 * Checks the global mouse queries (position, button state and the tracking wait) by sending
 * made-up events through the shared application queue. An event removed from the queue updates the
 * live mouse, while one only posted stays pending, and the tracking tests turn on that difference.
 * The queue and the mouse state belong to the shared application, so each step builds on what
 * earlier ones left there.
 */
#include "windows/CMouse.h"

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/InputState.h"

namespace Dravon {
namespace {

using plat::ui::EventType;

constexpr double kScreenHeight = 900; // the stand-in's default main screen

plat::ui::EventPtr Mouse(EventType type, double x, double y)
{
    plat::ui::Event event;
    event.type = type;
    // Event y runs up from the bottom of the screen, while CMouse answers with y down from the
    // top: 100 here is expected back as 900 - 100 = 800.
    event.locationInWindow = { x, y };
    return plat::ui::makeEvent(event);
}

class CMouseTest : public testing::Test {
protected:
    void Post(plat::ui::EventPtr const& event) { application.postEvent(event, false); }
    // Removes whatever is first in the queue, so the queue must be empty beforehand for this event
    // to be the one taken. The distant past as limit means no waiting.
    void Take(plat::ui::EventPtr const& event)
    {
        Post(event);
        application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true);
    }
    // Counts by draining: the queue is empty afterwards, and the events removed have changed the
    // live mouse.
    std::size_t Queued()
    {
        std::size_t count = 0;
        while (application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode,
                                     true))
            ++count;
        return count;
    }

    plat::ui::Application& application = plat::ui::Application::shared();
};

TEST_F(CMouseTest, TheLiveMouseIsGlobal)
{
    Take(Mouse(EventType::MouseMoved, 12.5, 100));
    EXPECT_EQ(CMouse::Location(), CPointD(12.5, kScreenHeight - 100));
    CPointD where;
    CMouse::Location(where);
    EXPECT_EQ(where, CPointD(12.5, kScreenHeight - 100));

    struct Step {
        EventType type;
        bool down;
    } const steps[] = {
        { EventType::LeftMouseDown, true },  { EventType::RightMouseDown, true }, { EventType::LeftMouseUp, true },
        { EventType::RightMouseUp, false },  { EventType::OtherMouseDown, true }, { EventType::OtherMouseUp, false },
    };
    // The state covers all buttons together, so releasing the left one still leaves true while the
    // right is held.
    for (Step const& step : steps) {
        Take(Mouse(step.type, 0, 0));
        EXPECT_EQ(CMouse::ButtonDown(), step.down) << static_cast<int>(step.type);
    }
}

// A release already queued ends the wait at once, whatever the hardware
// button says; the release stays queued for whoever handles it.
TEST_F(CMouseTest, TrackingAnswersFalseWhileAReleaseIsQueued)
{
    Take(Mouse(EventType::LeftMouseDown, 5, 5));
    Post(Mouse(EventType::LeftMouseUp, 8, 9));
    CPointD where;
    EXPECT_TRUE(CMouse::ButtonDown());
    EXPECT_FALSE(CMouse::TrackMouseLocation(0.5, where));
    // The position is that of the queued release, not the live (5, 5).
    EXPECT_EQ(where, CPointD(8, kScreenHeight - 9));
    EXPECT_EQ(plat::loop::Clock::now(), 0.0) << "nothing was waited for";
    EXPECT_EQ(Queued(), 1u);
}

TEST_F(CMouseTest, TrackingUsesUpOneDragOfARun)
{
    Take(Mouse(EventType::LeftMouseDown, 0, 0));
    Post(Mouse(EventType::LeftMouseDragged, 1, 1));
    Post(Mouse(EventType::LeftMouseDragged, 2, 2));
    CPointD where;
    EXPECT_TRUE(CMouse::TrackMouseLocation(0.5, where));
    EXPECT_EQ(where, CPointD(1, kScreenHeight - 1));
    EXPECT_EQ(CMouse::Location(), CPointD(1, kScreenHeight - 1)) << "the drag taken moved the mouse";
    EXPECT_EQ(Queued(), 1u);
}

TEST_F(CMouseTest, TrackingWithNothingArriving)
{
    Take(Mouse(EventType::LeftMouseDown, 3, 4));
    CPointD where;
    EXPECT_TRUE(CMouse::TrackMouseLocation(0.25, where));
    EXPECT_EQ(where, CPointD(3, kScreenHeight - 4));
    EXPECT_DOUBLE_EQ(plat::loop::Clock::now(), 0.25);

    // A press queued means the button may not stay down.
    Post(Mouse(EventType::RightMouseDown, 3, 4));
    EXPECT_FALSE(CMouse::TrackMouseLocation(0.0, where));
    // Draining takes the right press, so both buttons are now down and both need a release below.
    EXPECT_EQ(Queued(), 1u);

    Take(Mouse(EventType::LeftMouseUp, 3, 4));
    Take(Mouse(EventType::RightMouseUp, 3, 4));
    EXPECT_FALSE(CMouse::TrackMouseLocation(0.0, where));
}

} // namespace
} // namespace Dravon
