#pragma once

#include "core/CKeyboardMod.h"

namespace Dravon {

class CString;

// The live keyboard, and the framework's key numbers and names
// (core/KeyNames.h). No instances.
class CKeyboard {
public:
    CKeyboard() = delete;

    // Whether the key with this platform key code is down now, from the
    // platform's 128-bit key map; false for codes past it (128 and above).
    // The flag is not used.
    static bool KeyState(unsigned int code, bool = false);
    // The modifiers held now, from the same key map: Command, Option,
    // Control, Shift, Caps Lock and the space bar. The flag is not used.
    static CKeyboardMod Modifiers(bool = false);
    // Clears `mods` and fills it as above.
    static void Modifiers(CKeyboardMod& mods, bool);

    // The platform key code of a framework key number (the key that types
    // it on a US keyboard); 255 for 0, for numbers past 167 and for numbers
    // no key has.
    static unsigned int KeyCode(unsigned int key);
    // The key number a name gives (any case, resolved as a localisable
    // string); 0 for an empty or unknown name.
    static unsigned int StringToKey(CString const& name);
    // KeyCode of StringToKey.
    static unsigned int StringToCode(CString const& name);
    // The value of one modifier name; 0 for an empty or unknown name.
    static unsigned int StringToMod(CString const& name);
    // The modifiers of names joined by "+" ("cmd+shift"); empty and unknown
    // names add nothing.
    static CKeyboardMod StringToModifiers(CString const& names);
};

} // namespace Dravon
