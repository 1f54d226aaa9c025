#include "windows/CKeyboard.h"

#include "core/KeyNames.h"
#include "plat/ui/InputState.h"

namespace Dravon {

bool CKeyboard::KeyState(unsigned int code, bool)
{
    if (code > 127)
        return false;
    plat::ui::InputState::KeyMap const keys = plat::ui::InputState::keyMap();
    return (keys[code / 8] >> (code % 8)) & 1u;
}

CKeyboardMod CKeyboard::Modifiers(bool)
{
    CKeyboardMod modifiers;
    Modifiers(modifiers, false);
    return modifiers;
}

void CKeyboard::Modifiers(CKeyboardMod& mods, bool)
{
    // The left-hand key codes; the platform's map sets them for either key.
    struct Held {
        unsigned int code;
        unsigned int bit;
    };
    static constexpr Held kHeld[] = {
        { 55, CKeyboardMod::kCommand }, { 58, CKeyboardMod::kOption },   { 59, CKeyboardMod::kControl },
        { 56, CKeyboardMod::kShift },   { 57, CKeyboardMod::kCapsLock }, { 49, CKeyboardMod::kSpacebar },
    };
    unsigned int bits = 0;
    for (Held const& held : kHeld)
        if (KeyState(held.code))
            bits |= held.bit;
    mods.Set(bits);
}

unsigned int CKeyboard::KeyCode(unsigned int key) { return KeyNumberToKeyCode(key); }

unsigned int CKeyboard::StringToKey(CString const& name) { return KeyNameToNumber(name); }

unsigned int CKeyboard::StringToCode(CString const& name) { return KeyCode(StringToKey(name)); }

unsigned int CKeyboard::StringToMod(CString const& name) { return ModifierNameToValue(name); }

CKeyboardMod CKeyboard::StringToModifiers(CString const& names) { return ModifierNamesToModifiers(names); }

} // namespace Dravon
