/*
 * Checks the keyboard state that is read outside any message, and the tables that turn names into
 * keys, codes and modifiers. The state tests push events through the shared application and then
 * ask CKeyboard what is held, so each answer depends on all events taken before it. The name tests
 * need no events.
 */
#include "windows/CKeyboard.h"

#include <gtest/gtest.h>

#include "core/CString.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"

namespace Dravon {
namespace {

using M = CKeyboardMod;

// Posts one event and takes it straight off the queue, since the held keys change as the
// application delivers events. The distant past keeps the call from waiting.
void Take(plat::ui::EventType type, plat::ui::KeyCode code, plat::ui::ModifierFlags flags = 0)
{
    plat::ui::Event event;
    event.type = type;
    event.keyCode = code;
    event.modifierFlags = flags;
    plat::ui::Application& application = plat::ui::Application::shared();
    application.postEvent(plat::ui::makeEvent(event), false);
    application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true);
}

TEST(CKeyboard, KeysHeldNow)
{
    using plat::ui::EventType;
    Take(EventType::KeyDown, plat::ui::kKeyUpArrow);
    Take(EventType::KeyDown, plat::ui::kKeyA);
    EXPECT_TRUE(CKeyboard::KeyState(126));
    EXPECT_TRUE(CKeyboard::KeyState(0, true));
    EXPECT_FALSE(CKeyboard::KeyState(1));
    // Codes past the 128-bit map are never down (a byte past the map would
    // otherwise be read).
    for (unsigned int const code : { 128u, 254u, 255u, 0xFFFFu, 0xFFFFFFFFu })
        EXPECT_FALSE(CKeyboard::KeyState(code)) << code;
    // Clears the arrow key alone; no key-up is sent for A.
    Take(EventType::KeyUp, plat::ui::kKeyUpArrow);
    EXPECT_FALSE(CKeyboard::KeyState(126));
}

TEST(CKeyboard, ModifiersFromTheKeysHeld)
{
    using plat::ui::EventType;
    EXPECT_EQ(CKeyboard::Modifiers(), M());
    Take(EventType::FlagsChanged, plat::ui::kKeyCommand, plat::ui::kModifierCommand);
    Take(EventType::FlagsChanged, plat::ui::kKeyShift, plat::ui::kModifierCommand | plat::ui::kModifierShift);
    // The space bar counts as a modifier although no native flag stands for it; it comes from the
    // key being held.
    Take(EventType::KeyDown, plat::ui::kKeySpace, plat::ui::kModifierCommand | plat::ui::kModifierShift);
    EXPECT_EQ(CKeyboard::Modifiers(), M(M::kCommand | M::kShift | M::kSpacebar));
    // The new flags replace the old ones, so Command and Shift drop out, while the space bar stays
    // because it had no key-up.
    Take(EventType::FlagsChanged, plat::ui::kKeyCapsLock,
         plat::ui::kModifierOption | plat::ui::kModifierControl | plat::ui::kModifierCapsLock);
    // Starts with a bit that is not expected back, to show that the call overwrites its argument
    // and does not add to it.
    M mods(M::kPageScroll);
    CKeyboard::Modifiers(mods, false);
    EXPECT_EQ(mods, M(M::kOption | M::kControl | M::kCapsLock | M::kSpacebar));
}

TEST(CKeyboard, NamesOfKeysAndModifiers)
{
    // Key numbers and key codes are separate: "Tab" is key 3 but code 48.
    EXPECT_EQ(CKeyboard::StringToKey(CString("Tab")), 3u);
    EXPECT_EQ(CKeyboard::StringToCode(CString("Tab")), 48u);
    EXPECT_EQ(CKeyboard::StringToCode(CString("banana")), 255u);
    EXPECT_EQ(CKeyboard::KeyCode(104), 96u);
    // 255 means no such key, for numbers below or above the table as well as for unknown names.
    EXPECT_EQ(CKeyboard::KeyCode(0), 255u);
    EXPECT_EQ(CKeyboard::KeyCode(168), 255u);
    EXPECT_EQ(CKeyboard::StringToMod(CString("Alternate")), unsigned(M::kOption));
    EXPECT_EQ(CKeyboard::StringToModifiers(CString("ctrl+shft")), M(M::kControl | M::kShift));
}

} // namespace
} // namespace Dravon
