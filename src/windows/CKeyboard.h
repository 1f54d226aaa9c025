#pragma once

#include "core/CKeyboardMod.h"

namespace Dravon {

// The live keyboard.
class CKeyboard {
public:
    // Clears `mods` and fills it from the keys held now: Command, Option,
    // Control, Shift, Caps Lock and the space bar. The flag is not used.
    static void Modifiers(CKeyboardMod& mods, bool);
    // The platform key code of a framework key number (the key that types
    // it on a US layout); 255 for a number that names no key.
    static unsigned int KeyCode(unsigned int key);
};

} // namespace Dravon
