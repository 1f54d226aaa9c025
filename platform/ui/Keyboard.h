#pragma once

#include <optional>

#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/KeyboardLayout.h"

// The keyboard: the keys every layout shares, the modifier keys, and typing
// on the current layout. Scripted typing uses it to turn text into key
// events that carry the key codes a real keyboard would send.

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

// The layout keys are typed on: the current one, or the US key positions
// while the system has none.
KeyboardLayout const& typingLayout();

// What a key shared by all layouts types, plain and with shift; none for a
// key of the layout's main block or no key at all.
std::optional<KeyboardLayout::Key> sharedKey(KeyCode code);

// The key that types `c` on the typing layout, and whether it takes shift;
// none for characters it cannot type. The main block comes first, so a
// digit is typed on the main row and not on the keypad. A line feed types
// Return.
std::optional<KeyStroke> keyStrokeFor(char16_t c);

// What the key types on the typing layout without modifiers other than
// shift; 0 for keys that type nothing (the modifier keys).
char16_t characterOf(KeyCode code, bool shift);

// The flags the platform adds to the key's events: numeric pad for the
// keypad and the arrows, function for the arrows and the function keys.
ModifierFlags flagsOfKey(KeyCode code);

// The modifier flag a modifier key holds; 0 for other keys.
ModifierFlags modifierOfKey(KeyCode code);

// Back to the US layout (the stand-in's test state).
void resetKeyboardLayout();

} // namespace plat::ui::detail
