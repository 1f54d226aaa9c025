/*
 * Checks the modifier set against its sources and its users. It is filled from the flags of an
 * event, from the classic 16-bit modifier word or by single setters, and it is read back as bits,
 * as a classic word, as a match between shortcuts or as the sign of a contextual click. The space
 * bar is the exception among the sources: it is read from the live key state of the shared
 * application, so one test has to feed real key events through the queue first.
 */
#include "core/CKeyboardMod.h"

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/EventRecord.h"
#include "plat/ui/KeyCodes.h"

namespace Dravon {
namespace {

using M = CKeyboardMod;

// Takes an event as the application would, so the live key state follows.
void Take(plat::ui::EventType type, plat::ui::KeyCode code)
{
    plat::ui::Event event;
    event.type = type;
    event.keyCode = code;
    plat::ui::Application& application = plat::ui::Application::shared();
    application.postEvent(plat::ui::makeEvent(event), false);
    // The event has to be taken off the queue as well as posted. The limit lies in the past, so
    // the call does not wait for further events.
    application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true);
}

TEST(CKeyboardMod, FromAnEventsFlagsAndTheSpaceBar)
{
    plat::ui::Event event;
    // The numeric pad flag arrives as num lock, while the function flag and the low bit 0x8 add
    // nothing to the result.
    event.modifierFlags = plat::ui::kModifierCommand | plat::ui::kModifierOption | plat::ui::kModifierControl
        | plat::ui::kModifierShift | plat::ui::kModifierCapsLock | plat::ui::kModifierNumericPad
        | plat::ui::kModifierFunction | 0x8;
    EXPECT_EQ(M(event).Get(),
              unsigned(M::kCommand | M::kOption | M::kControl | M::kShift | M::kCapsLock | M::kNumLock));
    event.modifierFlags = plat::ui::kModifierShift;
    EXPECT_EQ(M(event).Get(), unsigned(M::kShift));

    // The space bar comes from the keys held, whatever the event says.
    Take(plat::ui::EventType::KeyDown, 49);
    EXPECT_EQ(M(event).Get(), unsigned(M::kShift | M::kSpacebar));
    // Releasing the key also resets the state of the shared application, which would otherwise
    // still hold the space bar down in later tests.
    Take(plat::ui::EventType::KeyUp, 49);
    EXPECT_EQ(M(event).Get(), unsigned(M::kShift));
}

TEST(CKeyboardMod, TheClassicModifierWord)
{
    struct Row {
        unsigned short word;
        unsigned int modifiers;
    } const rows[] = {
        { 0x0100, M::kCommand },
        { 0x0800, M::kOption },
        { 0x1000, M::kControl },
        { 0x0200, M::kShift },
        { 0x0400, M::kCapsLock },
        { 0x1F00, M::kCommand | M::kOption | M::kControl | M::kShift | M::kCapsLock },
        { 0x00FF, 0 },  // the button and activity bits have no place here
        { 0xE000, 0 },  // nor the right-hand keys
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.word);
        // Starts with two bits that the classic word cannot express. SetMacModifiers replaces the
        // whole set, so both must be gone afterwards.
        M modifiers(M::kPageScroll | M::kNumLock);
        modifiers.SetMacModifiers(row.word);
        EXPECT_EQ(modifiers.Get(), row.modifiers);
        // Only the five bits in 0x1F00 survive the way there and back: 0x0800 returns unchanged,
        // 0x00FF and 0xE000 return 0.
        EXPECT_EQ(modifiers.GetMacModifiers(), row.word & 0x1F00);
        plat::ui::EventRecord record;
        record.modifiers = row.word;
        EXPECT_EQ(M(record).Get(), row.modifiers);
    }
    // Space bar and num lock have no bit in the classic word, so only shift, 0x0200, is left.
    EXPECT_EQ(M(M::kSpacebar | M::kNumLock | M::kShift).GetMacModifiers(), 0x0200);
}

TEST(CKeyboardMod, CommandModifiersAndContextualClicks)
{
    struct Row {
        char const* name;
        unsigned int a;
        unsigned int b;
        bool match;
    } const matches[] = {
        { "caps lock does not count", M::kCommand | M::kCapsLock, M::kCommand, true },
        { "nor space bar, page scroll and num lock", M::kSpacebar | M::kPageScroll | M::kNumLock, 0, true },
        { "shift does", M::kCommand | M::kShift, M::kCommand, false },
        { "option is not control", M::kOption, M::kControl, false },
    };
    for (Row const& row : matches) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(M(row.a).CommandKeyMatch(M(row.b)), row.match);
        // The match must not depend on which side holds the extra modifiers, so each row is tried
        // both ways round.
        EXPECT_EQ(M(row.b).CommandKeyMatch(M(row.a)), row.match);
    }
    EXPECT_TRUE(M(M::kControl).Contextual());
    // Caps lock does not disturb a contextual click, but shift held together with control does.
    EXPECT_TRUE(M(M::kControl | M::kCapsLock).Contextual());
    EXPECT_FALSE(M(M::kControl | M::kShift).Contextual());
    EXPECT_FALSE(M(0).Contextual());
}

TEST(CKeyboardMod, EachSetterHasItsBit)
{
    using Setter = void (M::*)(bool);
    struct Row {
        Setter set;
        unsigned int bit;
    } const rows[] = {
        { &M::SetCommand, M::kCommand },   { &M::SetOSCmnd, M::kCommand },     { &M::SetOption, M::kOption },
        { &M::SetAlt, M::kOption },        { &M::SetControl, M::kControl },    { &M::SetShift, M::kShift },
        { &M::SetCapsLock, M::kCapsLock }, { &M::SetSpacebar, M::kSpacebar },  { &M::SetPageScroll, M::kPageScroll },
        { &M::SetNumLock, M::kNumLock },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.bit);
        // The set starts with foreign bits, 0xF00, so a setter that overwrites the whole value
        // instead of changing its own bit fails. SetOSCmnd shares its bit with SetCommand, and
        // SetAlt shares its bit with SetOption.
        M modifiers(0xF00);
        (modifiers.*row.set)(true);
        EXPECT_EQ(modifiers.Get(), 0xF00 | row.bit);
        (modifiers.*row.set)(false);
        EXPECT_EQ(modifiers.Get(), 0xF00u);
    }
}

} // namespace
} // namespace Dravon
