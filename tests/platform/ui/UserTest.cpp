/*
 * Scripts a simulated user and checks the events a program then receives from it. A test first
 * queues steps through User's static calls, then asks the shared application for events with
 * next() or takeAll(); it is that asking which plays the script, one action at a time. Key events
 * are reduced to Key values so that whole sequences can be compared, order included. The script,
 * the input state and the clock are reached through static calls and not owned by a test, so
 * several tests end by checking that buttons and modifiers are back at rest.
 */
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/loop/Timer.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/InputState.h"

namespace {

using plat::loop::Clock;
using plat::testing::User;
using plat::ui::Application;
using plat::ui::EventPtr;
using plat::ui::EventType;
using plat::ui::KeyCode;
using plat::ui::ModifierFlags;

// What a test compares of a key event.
struct Key {
    EventType type;
    KeyCode code;
    std::u16string characters;
    std::u16string ignoringModifiers;
    ModifierFlags flags;

    // Compares all five fields, so a wrong modifier flag fails a test just as a wrong character
    // does.
    friend bool operator==(Key const&, Key const&) = default;
    // GoogleTest finds this friend by argument-dependent lookup and uses it in failure messages.
    // Characters go out as hexadecimal code units, so the unprintable ones can be read:
    // control-C's character shows as 3.
    friend void PrintTo(Key const& k, std::ostream* os)
    {
        *os << "{type " << static_cast<int>(k.type) << ", code " << k.code << ", chars";
        // std::hex stays set on a stream, so each unit puts std::dec back before anything else is
        // printed.
        for (char16_t c : k.characters)
            *os << ' ' << std::hex << int(c) << std::dec;
        *os << ", flags " << std::hex << k.flags << std::dec << '}';
    }
};

// Returns null when no event comes within the given seconds, counted on the platform's Clock. An
// event returned is also taken off the queue, so calling again gives the one after it.
EventPtr next(double within = 1.0)
{
    return Application::shared().nextEvent(plat::ui::kEventMaskAny, Clock::now() + within,
                                           plat::loop::kDefaultMode, true);
}

// Takes events as a program would, until none comes for a second.
std::vector<EventPtr> takeAll()
{
    std::vector<EventPtr> events;
    // A null event ends the loop, so a scripted pause longer than next()'s one second would cut
    // the list short; a test with such a pause has to pass next() a longer limit.
    while (EventPtr e = next())
        events.push_back(e);
    return events;
}

// Keeps the order of the events and copies the fields, so the keys stay valid after the events are
// gone.
std::vector<Key> keysOf(std::vector<EventPtr> const& events)
{
    std::vector<Key> keys;
    for (EventPtr const& e : events)
        keys.push_back({ e->type, e->keyCode, e->characters, e->charactersIgnoringModifiers, e->modifierFlags });
    return keys;
}

using namespace plat::ui;

// The capital needs shift, which arrives as FlagsChanged events around the key. Such an event
// carries the flags as they are after the change: shift going down reports kModifierShift, shift
// going up reports 0. The newline is typed with the return key and so arrives as a carriage
// return.
TEST(User, TypedTextBecomesKeyEventsOfTheLayout)
{
    User::typeText("aB\n");

    std::vector<Key> const expected {
        { EventType::KeyDown, kKeyA, u"a", u"a", 0 },
        { EventType::KeyUp, kKeyA, u"a", u"a", 0 },
        { EventType::FlagsChanged, kKeyShift, u"", u"", kModifierShift },
        { EventType::KeyDown, kKeyB, u"B", u"B", kModifierShift },
        { EventType::KeyUp, kKeyB, u"B", u"B", kModifierShift },
        { EventType::FlagsChanged, kKeyShift, u"", u"", 0 },
        { EventType::KeyDown, kKeyReturn, u"\r", u"\r", 0 },
        { EventType::KeyUp, kKeyReturn, u"\r", u"\r", 0 },
    };
    EXPECT_EQ(keysOf(takeAll()), expected);
    // Read once the script is played out: each key and modifier that went down must have come up
    // again.
    EXPECT_EQ(InputState::modifierFlags(), 0u);
    EXPECT_EQ(InputState::keyMap(), InputState::KeyMap {});
}

TEST(User, KeyPressesCarryWhatTheKeyboardGives)
{
    struct Case {
        char const* name;
        KeyCode code;
        // The modifiers the user holds for this press. They can differ from the flags below, since
        // some keys bring flags of their own: the left arrow is pressed with 0 and still reports
        // numeric pad and function.
        ModifierFlags modifiers;
        std::u16string characters;
        // Control is ignored here but shift is not: control-C gives "c", while command-shift-S
        // gives a capital "S".
        std::u16string ignoringModifiers;
        ModifierFlags flags; // of the key events
    };
    Case const cases[] = {
        { "control turns a letter into a control character", kKeyC, kModifierControl, u"\x03", u"c",
          kModifierControl },
        { "control with the left bracket types escape", kKeyLeftBracket, kModifierControl, u"\x1b", u"[",
          kModifierControl },
        { "command leaves the character", kKeyS, kModifierCommand, u"s", u"s", kModifierCommand },
        { "shift shifts under command", kKeyS, kModifierCommand | kModifierShift, u"S", u"S",
          kModifierCommand | kModifierShift },
        { "arrows are numeric-pad function keys", kKeyLeftArrow, 0, u"\xF702", u"\xF702",
          kModifierNumericPad | kModifierFunction },
        { "function keys", kKeyF5, 0, u"\xF708", u"\xF708", kModifierFunction },
        { "keypad enter", kKeyKeypadEnter, 0, u"\x03", u"\x03", kModifierNumericPad },
        { "escape", kKeyEscape, 0, u"\x1b", u"\x1b", 0 },
        { "delete", kKeyDelete, 0, u"\x7f", u"\x7f", 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        User::pressKey(c.code, c.modifiers);
        std::vector<Key> keys;
        // Modifier events are dropped because their number varies with the case, which leaves one
        // KeyDown and one KeyUp to compare. The order of the modifier events is the next test's
        // subject.
        for (Key const& k : keysOf(takeAll())) {
            if (k.type != EventType::FlagsChanged)
                keys.push_back(k);
        }
        std::vector<Key> const expected {
            { EventType::KeyDown, c.code, c.characters, c.ignoringModifiers, c.flags },
            { EventType::KeyUp, c.code, c.characters, c.ignoringModifiers, c.flags },
        };
        EXPECT_EQ(keys, expected);
    }
}

// Modifiers nest around the key: command then shift go down, shift then command come up. Each
// FlagsChanged holds what is still down, so the flags grow to both, shrink to command alone and
// end at 0.
TEST(User, ModifierKeysGoDownBeforeTheKeyAndUpAfterIt)
{
    User::pressKey(kKeyZ, kModifierCommand | kModifierShift);

    std::vector<Key> const expected {
        { EventType::FlagsChanged, kKeyCommand, u"", u"", kModifierCommand },
        { EventType::FlagsChanged, kKeyShift, u"", u"", kModifierCommand | kModifierShift },
        { EventType::KeyDown, kKeyZ, u"Z", u"Z", kModifierCommand | kModifierShift },
        { EventType::KeyUp, kKeyZ, u"Z", u"Z", kModifierCommand | kModifierShift },
        { EventType::FlagsChanged, kKeyShift, u"", u"", kModifierCommand },
        { EventType::FlagsChanged, kKeyCommand, u"", u"", 0 },
    };
    EXPECT_EQ(keysOf(takeAll()), expected);
}

TEST(User, HeldModifiersStayDownAcrossSteps)
{
    // Holding is a step in the script like the presses, so option goes down before the first Z.
    // That Z carries option and command, the second option alone without any new FlagsChanged, and
    // the third, after the release, no flags.
    User::holdModifiers(kModifierOption);
    User::pressKey(kKeyZ, kModifierCommand);
    User::pressKey(kKeyZ);
    User::releaseModifiers();
    User::pressKey(kKeyZ);

    // A step presses and releases only its own modifiers; the held option
    // goes up only when the script lets it go.
    std::vector<Key> const expected {
        { EventType::FlagsChanged, kKeyOption, u"", u"", kModifierOption },
        { EventType::FlagsChanged, kKeyCommand, u"", u"", kModifierOption | kModifierCommand },
        { EventType::KeyDown, kKeyZ, u"z", u"z", kModifierOption | kModifierCommand },
        { EventType::KeyUp, kKeyZ, u"z", u"z", kModifierOption | kModifierCommand },
        { EventType::FlagsChanged, kKeyCommand, u"", u"", kModifierOption },
        { EventType::KeyDown, kKeyZ, u"z", u"z", kModifierOption },
        { EventType::KeyUp, kKeyZ, u"z", u"z", kModifierOption },
        { EventType::FlagsChanged, kKeyOption, u"", u"", 0 },
        { EventType::KeyDown, kKeyZ, u"z", u"z", 0 },
        { EventType::KeyUp, kKeyZ, u"z", u"z", 0 },
    };
    std::vector<EventPtr> const events = takeAll();
    EXPECT_EQ(keysOf(events), expected);
    EXPECT_EQ(InputState::modifierFlags(), 0u);
}

TEST(User, HeldModifiersAreLiveBetweenSteps)
{
    // Starts at 0, so a timer that never fires fails the comparison below.
    ModifierFlags during = 0;
    // Fires once, at 0.5 seconds, which falls in the middle of the one-second pause between
    // holding and releasing.
    auto const timer = plat::loop::Timer::create(0.5, false, [&](plat::loop::Timer&) {
        during = InputState::modifierFlags();
    });
    plat::loop::RunLoop::main().addTimer(timer, plat::loop::kDefaultMode);
    User::holdModifiers(kModifierOption | kModifierShift);
    User::wait(1.0);
    User::releaseModifiers();

    // The limit must exceed the one-second pause; otherwise the loop could end before the release
    // is played.
    while (next(2.0)) {
    }
    // While the pause holds the script, the keys are down.
    EXPECT_EQ(during, kModifierOption | kModifierShift);
    EXPECT_EQ(InputState::modifierFlags(), 0u);
}

TEST(User, ClickMovesThePointerThenPresses)
{
    Point const where { 100, 200 };
    // A double click: the down and up events of the first press count 1, those of the second count
    // 2. The separate click that follows starts again from 1.
    User::click(where, 0, 2);
    User::click(where, kModifierOption);

    std::vector<EventPtr> const events = takeAll();
    std::vector<std::pair<EventType, int>> seen;
    for (EventPtr const& e : events) {
        seen.emplace_back(e->type, e->clickCount);
        if (e->type != EventType::FlagsChanged) {
            EXPECT_EQ(e->locationInWindow, where);
        }
    }
    // The second click finds the pointer there already.
    std::vector<std::pair<EventType, int>> const expected {
        { EventType::MouseMoved, 0 },   { EventType::LeftMouseDown, 1 }, { EventType::LeftMouseUp, 1 },
        { EventType::LeftMouseDown, 2 }, { EventType::LeftMouseUp, 2 },  { EventType::FlagsChanged, 0 },
        { EventType::LeftMouseDown, 1 }, { EventType::LeftMouseUp, 1 },  { EventType::FlagsChanged, 0 },
    };
    EXPECT_EQ(seen, expected);
    // Index 6 is the mouse-down of the option click: a move, four events of the double click and
    // option's FlagsChanged come before it.
    EXPECT_EQ(events[6]->modifierFlags, kModifierOption);
    EXPECT_EQ(InputState::mouseLocation(), where);
    EXPECT_EQ(InputState::pressedMouseButtons(), 0u);
}

// A move to where the pointer already is gives no event; modifiers held
// around a move go down before it and up after it.
TEST(User, MovesGoWhereThePointerIsNot)
{
    User::moveTo({ 30, 40 }, kModifierShift);
    User::moveTo({ 30, 40 });
    User::moveTo({ 31, 40 });

    std::vector<std::tuple<EventType, Point, ModifierFlags>> seen;
    // Only a move's location is compared; for the modifier events an empty Point stands in,
    // matching the {} in the expected list.
    for (EventPtr const& e : takeAll())
        seen.emplace_back(e->type, e->type == EventType::MouseMoved ? e->locationInWindow : Point(), e->modifierFlags);
    std::vector<std::tuple<EventType, Point, ModifierFlags>> const expected {
        { EventType::FlagsChanged, {}, kModifierShift },
        { EventType::MouseMoved, { 30, 40 }, kModifierShift },
        { EventType::FlagsChanged, {}, 0 },
        { EventType::MouseMoved, { 31, 40 }, 0 },
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(InputState::mouseLocation(), (Point { 31, 40 }));
}

TEST(User, ClicksWithOtherButtonsAndDrags)
{
    User::click({ 10, 10 }, 0, 1, User::Button::Right);
    User::click({ 10, 10 }, 0, 1, User::Button::Other);
    // Two steps split the path from (0, 0) to (40, 20) evenly, giving drags at (20, 10) and (40,
    // 20). The pointer rests at (10, 10) after the clicks, so a plain move to the start comes
    // before the button goes down.
    User::drag({ 0, 0 }, { 40, 20 }, kModifierShift, 2);

    std::vector<std::pair<EventType, Point>> seen;
    for (EventPtr const& e : takeAll()) {
        // Shift held for the drag would add FlagsChanged events, which are left out here.
        if (e->type != EventType::FlagsChanged)
            seen.emplace_back(e->type, e->locationInWindow);
    }
    std::vector<std::pair<EventType, Point>> const expected {
        { EventType::MouseMoved, { 10, 10 } },        { EventType::RightMouseDown, { 10, 10 } },
        { EventType::RightMouseUp, { 10, 10 } },      { EventType::OtherMouseDown, { 10, 10 } },
        { EventType::OtherMouseUp, { 10, 10 } },      { EventType::MouseMoved, { 0, 0 } },
        { EventType::LeftMouseDown, { 0, 0 } },       { EventType::LeftMouseDragged, { 20, 10 } },
        { EventType::LeftMouseDragged, { 40, 20 } },  { EventType::LeftMouseUp, { 40, 20 } },
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(InputState::pressedMouseButtons(), 0u);
    EXPECT_EQ(InputState::mouseLocation(), (Point { 40, 20 }));
}

TEST(User, OneActionReachesEachWait)
{
    User::typeText("ab");
    // Each character is one action, though it yields both a key-down and a key-up.
    ASSERT_EQ(User::pendingActions(), 2u);

    EventPtr const first = next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->keyCode, kKeyA);
    // The second key waits in the script while the first key's release is
    // still queued.
    EXPECT_EQ(User::pendingActions(), 1u);
    // Served from the queue, so the script is not touched; the call after it finds the queue empty
    // and plays the "b".
    EXPECT_EQ(next()->type, EventType::KeyUp);
    EXPECT_EQ(next()->keyCode, kKeyB);
    EXPECT_EQ(User::pendingActions(), 0u);
}

TEST(User, PauseHoldsTheScriptWhileTimeMovesOn)
{
    std::vector<double> firings;
    // A repeating timer, due at 0.75, 1.5 and 2.25. The key comes at 2.0, so exactly two firings
    // are recorded.
    auto const timer = plat::loop::Timer::create(0.75, true, [&](plat::loop::Timer&) {
        firings.push_back(Clock::now());
    });
    plat::loop::RunLoop::main().addTimer(timer, plat::loop::kDefaultMode);
    User::wait(2.0);
    User::pressKey(kKeyK);

    // With no deadline in reach, only the scripted key can end this wait, after the pause has run
    // out.
    EventPtr const key = Application::shared().nextEvent(kEventMaskAny, plat::loop::kDistantFuture,
                                                         plat::loop::kDefaultMode, true);

    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->keyCode, kKeyK);
    // Exact comparison of doubles works because these times have exact binary forms and the clock
    // lands on the due time itself. It also counts on the clock reading 0 when the test starts.
    EXPECT_EQ(key->timestamp, 2.0);
    EXPECT_EQ(Clock::now(), 2.0);
    EXPECT_EQ(firings, (std::vector<double> { 0.75, 1.5 }));
}

TEST(User, TextTheLayoutCannotTypeIsRefusedWhole)
{
    struct Case {
        char const* name;
        char const* text;
    };
    // Each text opens with "ok", which the layout can type, so an empty script afterwards proves
    // that the good part was not queued before the bad part was found.
    Case const cases[] = {
        { "a letter the US layout lacks", "ok\xC3\xA9" },
        { "a character past the basic plane", "ok\xF0\x9F\x98\x80" },
        { "a truncated sequence", "ok\xC3" },
        { "a stray continuation byte", "ok\x80" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(User::typeText(c.text), std::invalid_argument);
        EXPECT_EQ(User::pendingActions(), 0u);
    }
}

} // namespace
