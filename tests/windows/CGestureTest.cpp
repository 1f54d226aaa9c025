/*
 * Checks swipe, rotate and magnify gestures as plain values: what a constructor is given must come
 * back from the accessors, and the direction tests must agree with the sign of the movement. A
 * gesture built from a mouse state alone reports itself ended, while one built with an amount does
 * not; a swipe is ended in each case tried. The last test leaves the state out, so it first has to
 * feed an event through the shared application and move the test clock.
 */
#include "windows/CGesture.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/Loop.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"

namespace Dravon {
namespace {

TEST(CGesture, SwipeDirections)
{
    // NaN compares false with everything, so a NaN movement has to end in the same fallback as no
    // movement at all, which is kDown.
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        // Positive dy is up and positive dx is right, so (-1, 1) is left-up.
        double dx, dy;
        unsigned int direction;
    } const rows[] = {
        { -1, 0, CSwipeGesture::kLeft },     { 0, 1, CSwipeGesture::kUp },       { 1, 0, CSwipeGesture::kRight },
        { 0, -1, CSwipeGesture::kDown },     { -1, 1, CSwipeGesture::kLeftUp },  { 1, 1, CSwipeGesture::kRightUp },
        { 1, -1, CSwipeGesture::kRightDown }, { -1, -1, CSwipeGesture::kLeftDown },
        { 0, 0, CSwipeGesture::kDown },      // a swipe that went nowhere
        { nan, nan, CSwipeGesture::kDown },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
        EXPECT_EQ(CSwipeGesture::ToDirection(row.dx, row.dy), row.direction);
        CSwipeGesture const swipe(float(row.dx), float(row.dy), CMouseState());
        EXPECT_EQ(swipe.Direction(), row.direction);
        // The four predicates are held against literal numbers, not the named constants, so
        // renumbering the directions shows up here.
        EXPECT_EQ(swipe.IsLeft(), row.direction == 0);
        EXPECT_EQ(swipe.IsUp(), row.direction == 1);
        EXPECT_EQ(swipe.IsRight(), row.direction == 2);
        EXPECT_EQ(swipe.IsDown(), row.direction == 3);
        EXPECT_TRUE(swipe.Ended());
    }
    // Both values are exact in binary floating point, so plain equality is enough.
    CSwipeGesture const swipe(-2.5f, 0.5f);
    EXPECT_EQ(swipe.DeltaX(), -2.5f);
    EXPECT_EQ(swipe.DeltaY(), 0.5f);
}

TEST(CGesture, RotationsAndMagnifications)
{
    CMouseState const state(CPointD(5, 6), CKeyboardMod(CKeyboardMod::kShift), 2.0);
    CRotateGesture const still(state);
    EXPECT_EQ(still.Degrees(), 0.0f);
    EXPECT_TRUE(still.Ended());
    // Zero degrees counts as clockwise; a turn is counterclockwise when its angle is above zero,
    // as with the 15 degrees below.
    EXPECT_TRUE(still.IsCW());
    EXPECT_FALSE(still.IsCCW());
    CRotateGesture const left(15.0f, state);
    EXPECT_FALSE(left.Ended());
    EXPECT_TRUE(left.IsCCW());
    EXPECT_TRUE(CRotateGesture(-0.5f).IsCW());

    EXPECT_TRUE(CMagnifyGesture(state).Ended());
    CMagnifyGesture const pinch(-0.25f, state);
    EXPECT_FALSE(pinch.Ended());
    EXPECT_EQ(pinch.Amount(), -0.25f);

    // Reading through the base class shows that the derived constructor handed the whole state on.
    CGesture const& gesture = left;
    EXPECT_EQ(gesture.Where(), CPointD(5, 6));
    EXPECT_EQ(gesture.Mods(), CKeyboardMod(CKeyboardMod::kShift));
    EXPECT_EQ(gesture.When(), 2.0);
    EXPECT_TRUE(gesture.State().Equals(state));
}

// A gesture made without a state happens at the mouse, now.
TEST(CGesture, ByDefaultAtTheMouseNow)
{
    plat::ui::Event moved;
    moved.type = plat::ui::EventType::MouseMoved;
    moved.locationInWindow = { 40, 800 };
    moved.modifierFlags = plat::ui::kModifierCommand;
    plat::ui::Application& application = plat::ui::Application::shared();
    application.postEvent(plat::ui::makeEvent(moved), false);
    // Taking the event off the queue has to come before the gesture is made. The distant past as
    // the limit means the call does not wait.
    application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true);
    plat::testing::Loop::advanceClock(3.0);

    CMagnifyGesture const pinch(0.5f);
    // The vertical axis is flipped on the way: window y 800 comes back as 100, which fits a height
    // of 900.
    EXPECT_EQ(pinch.Where(), CPointD(40, 100));
    EXPECT_EQ(pinch.Mods(), CKeyboardMod(CKeyboardMod::kCommand));
    EXPECT_EQ(pinch.When(), 3.0);
}

} // namespace
} // namespace Dravon
