/*
 * Posts hand-made events to the application's queue, takes them off again, and compares what the
 * static InputState getters then report: keys down, modifier flags, mouse buttons and pointer. The
 * state changes when an event is taken, not when it is posted. It is shared by the whole process
 * and builds up from event to event, so the order within a test matters, and the key and button
 * tests count on starting with nothing pressed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/InputState.h"
#include "plat/ui/Window.h"

namespace {

using plat::ui::Application;
using plat::ui::Event;
using plat::ui::EventType;
using plat::ui::InputState;
using plat::ui::KeyCode;
using plat::ui::ModifierFlags;
using plat::ui::Point;

Event event(EventType type, ModifierFlags flags = 0, KeyCode key = 0, Point where = {})
{
    Event e;
    e.type = type;
    e.modifierFlags = flags;
    e.keyCode = key;
    e.locationInWindow = where;
    return e;
}

// Codes come out in ascending order, and the result is compared as a vector, so an expected list
// has to name its keys by rising key code.
std::vector<KeyCode> keysDown()
{
    std::vector<KeyCode> keys;
    for (KeyCode code = 0; code < 128; ++code) {
        if (InputState::isKeyDown(code))
            keys.push_back(code);
    }
    return keys;
}

// The deadline of kDistantPast has already passed, so nextEvent takes what is queued instead of
// waiting. The queue has to be empty beforehand, or an older event could be taken in place of e. A
// failed ASSERT_NE leaves only this helper; the calling test goes on.
void take(Event const& e)
{
    Application::shared().postEvent(plat::ui::makeEvent(e), false);
    ASSERT_NE(Application::shared().nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast,
                                              plat::loop::kDefaultMode, true),
              nullptr);
}

TEST(InputState, FollowsEachEventTaken)
{
    using namespace plat::ui;
    struct Step {
        char const* name;
        Event event;
        std::vector<KeyCode> keys;
        ModifierFlags modifiers;
        unsigned buttons;
        Point mouse;
    };
    // Each row expects the whole state left by all rows up to it. Buttons are a mask: left is 1,
    // right 2, the other button 4, so the rows go 1, 3, 2, 6. Modifier keys follow the flags of
    // the event taken, whatever its kind: the right button's press has flags 0, and that alone
    // lifts command. The pointer moves with mouse events only.
    Step const steps[] = {
        { "shift goes down", event(EventType::FlagsChanged, kModifierShift, kKeyShift), { kKeyShift },
          kModifierShift, 0, {} },
        { "a key goes down with shift held", event(EventType::KeyDown, kModifierShift, kKeyA), { kKeyA, kKeyShift },
          kModifierShift, 0, {} },
        { "the key comes up", event(EventType::KeyUp, kModifierShift, kKeyA), { kKeyShift }, kModifierShift, 0, {} },
        { "shift comes up", event(EventType::FlagsChanged, 0, kKeyShift), {}, 0, 0, {} },
        { "device-dependent bits are dropped", event(EventType::FlagsChanged, kModifierCommand | 0x8, kKeyCommand),
          { kKeyCommand }, kModifierCommand, 0, {} },
        { "left button down", event(EventType::LeftMouseDown, kModifierCommand, 0, { 10, 20 }), { kKeyCommand },
          kModifierCommand, 1, { 10, 20 } },
        { "right button too", event(EventType::RightMouseDown, 0, 0, { 11, 21 }), {}, 0, 3, { 11, 21 } },
        { "left button up", event(EventType::LeftMouseUp, 0, 0, { 12, 22 }), {}, 0, 2, { 12, 22 } },
        { "another button", event(EventType::OtherMouseDown, 0, 0, { 13, 23 }), {}, 0, 6, { 13, 23 } },
        { "a drag moves the pointer", event(EventType::OtherMouseDragged, 0, 0, { 14, 24 }), {}, 0, 6, { 14, 24 } },
        { "a key event leaves the pointer", event(EventType::KeyDown, kModifierOption, kKeyB, { 99, 99 }),
          { kKeyB, kKeyOption }, kModifierOption, 6, { 14, 24 } },
        { "a program's own event carries no input state", event(EventType::ApplicationDefined, 0, 0, { 1, 1 }),
          { kKeyB, kKeyOption }, kModifierOption, 6, { 14, 24 } },
        { "a key code past the key map is not kept", event(EventType::KeyDown, kModifierOption, 200),
          { kKeyB, kKeyOption }, kModifierOption, 6, { 14, 24 } },
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        take(step.event);
        EXPECT_EQ(keysDown(), step.keys);
        EXPECT_EQ(InputState::modifierFlags(), step.modifiers);
        EXPECT_EQ(InputState::pressedMouseButtons(), step.buttons);
        EXPECT_EQ(InputState::mouseLocation(), step.mouse);
    }
    // keysDown() stops at 127, so a code past the map needs its own look: it reads as up.
    EXPECT_FALSE(InputState::isKeyDown(200));
}

TEST(InputState, KeyMapHoldsOneBitPerKey)
{
    using namespace plat::ui;
    take(event(EventType::KeyDown, 0, kKeyUpArrow));  // 126: byte 15, bit 6
    take(event(EventType::KeyDown, 0, kKeyS));        // 1: byte 0, bit 1
    // A key sits in byte code / 8 at bit code % 8, counted from the lowest: 1 << 6 is 0x40 and 1
    // << 1 is 0x02. Comparing the whole map also shows that no other bit is set.
    InputState::KeyMap expected {};
    expected[15] = 0x40;
    expected[0] = 0x02;
    EXPECT_EQ(InputState::keyMap(), expected);
}

TEST(InputState, EventsCountOnlyOnceTaken)
{
    using namespace plat::ui;
    Application::shared().postEvent(makeEvent(event(EventType::LeftMouseDown, 0, 0, { 5, 5 })), false);
    EXPECT_EQ(InputState::pressedMouseButtons(), 0u);

    // Looking at the queue does not take the event either.
    Application::shared().nextEvent(kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, false);
    EXPECT_EQ(InputState::pressedMouseButtons(), 0u);

    Application::shared().nextEvent(kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true);
    EXPECT_EQ(InputState::pressedMouseButtons(), 1u);
}

// A location in a window's base coordinates puts the pointer at that place
// of the window's frame on the screen; a window that is gone says nothing.
TEST(InputState, WindowLocationsAreFollowedOnTheScreen)
{
    using namespace plat::ui;
    int closed = 0;
    {
        // The number is read while the window exists, and the window is destroyed at the closing
        // brace. The last check needs that number not to pass to the next window, where { 1, 1 }
        // would move the pointer to (101, 201).
        Window const gone({ { 0, 0 }, 10, 10 }, "gone");
        closed = gone.windowNumber();
    }
    Window const window({ { 100, 200 }, 300, 150 }, "window");
    EXPECT_EQ(window.convertBaseToScreen({ 5, 7 }), (Point { 105, 207 }));

    Event inWindow = event(EventType::MouseMoved, 0, 0, { 5, 7 });
    inWindow.windowNumber = window.windowNumber();
    take(inWindow);
    EXPECT_EQ(InputState::mouseLocation(), (Point { 105, 207 }));

    Event inGone = event(EventType::MouseMoved, 0, 0, { 1, 1 });
    inGone.windowNumber = closed;
    take(inGone);
    EXPECT_EQ(InputState::mouseLocation(), (Point { 105, 207 }));
}

} // namespace
