#pragma once

#include <optional>

#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"

// The US keyboard layout: what each key types, and which key types a
// character. Scripted typing uses it to turn text into key events that carry
// the key codes a real keyboard would send.

namespace plat::ui::detail {

struct KeyStroke {
    KeyCode code;
    bool shift;
};

struct ModifierKey {
    KeyCode code;
    ModifierFlags flag;
};

// The modifier keys (the left-hand ones where there are two), in the order a
// scripted user presses them.
inline constexpr ModifierKey kModifierKeys[] = {
    { kKeyCommand, kModifierCommand }, { kKeyShift, kModifierShift },
    { kKeyCapsLock, kModifierCapsLock }, { kKeyOption, kModifierOption },
    { kKeyControl, kModifierControl },
};

// The key that types `c` on this layout, and whether it takes shift; none
// for characters the layout cannot type. A line feed types Return.
std::optional<KeyStroke> keyStrokeFor(char16_t c);

// What the key types without modifiers other than shift; 0 for keys that
// type nothing (the modifier keys).
char16_t characterOf(KeyCode code, bool shift);

// The flags the platform adds to the key's events: numeric pad for the
// keypad and the arrows, function for the arrows and the function keys.
ModifierFlags flagsOfKey(KeyCode code);

// The modifier flag a modifier key holds; 0 for other keys.
ModifierFlags modifierOfKey(KeyCode code);

} // namespace plat::ui::detail
