#pragma once

#include "core/CKeyboardMod.h"

namespace plat::ui {
struct Event;
}

namespace Dravon {

// A key: the platform's virtual key code (which names the physical key, by
// its place on a US keyboard) and the character it typed without modifiers
// other than shift (one UTF-16 unit, 0 for none).
class CKeyboardKey {
public:
    CKeyboardKey() = default;
    CKeyboardKey(unsigned int keyCode, unsigned int character) : mKeyCode(keyCode), mCharacter(character) {}
    // The event's key code and the first unit of its characters ignoring
    // modifiers (0 when there are none).
    explicit CKeyboardKey(plat::ui::Event const& event);

    unsigned int KeyCode() const { return mKeyCode; }
    unsigned int Character() const { return mCharacter; }
    bool Equals(CKeyboardKey const& other) const
    {
        return mKeyCode == other.mKeyCode && mCharacter == other.mCharacter;
    }
    friend bool operator==(CKeyboardKey const& a, CKeyboardKey const& b) { return a.Equals(b); }

    // By key code: F1 to F12 (F13 to F15 are not function keys here), the
    // arrows, the left and right arrows, the down and up arrows.
    bool IsFunctionKey() const;
    bool IsArrowKey() const { return mKeyCode >= 123 && mKeyCode <= 126; }
    bool IsHorizontalArrowKey() const { return mKeyCode == 123 || mKeyCode == 124; }
    bool IsVerticalArrowKey() const { return mKeyCode == 125 || mKeyCode == 126; }

    // By character.
    bool IsControlChar() const { return mCharacter < 32 || mCharacter == 127; }
    bool IsDigit() const { return mCharacter >= '0' && mCharacter <= '9'; }
    bool IsUpperAlpha() const { return mCharacter >= 'A' && mCharacter <= 'Z'; }
    bool IsLowerAlpha() const { return mCharacter >= 'a' && mCharacter <= 'z'; }
    bool IsAlpha() const { return IsUpperAlpha() || IsLowerAlpha(); }
    bool IsAlphaNumeric() const { return IsAlpha() || IsDigit(); }
    bool IsPrintChar() const { return (mCharacter >= 32 && mCharacter <= 126) || mCharacter > 127; }
    bool IsPosNeg() const { return mCharacter == '+' || mCharacter == '-'; }
    // A period or the user's decimal character.
    bool IsDecimal() const;
    bool IsNumericOperator() const
    {
        return mCharacter == '*' || mCharacter == '+' || mCharacter == '-' || mCharacter == '/';
    }
    bool IsParanthesis() const { return mCharacter == '(' || mCharacter == ')'; }

    // Enter (3) or Return (13), but not the control keys that type the same
    // characters (control-c gives 3 on key code 8, control-m 13 on 46). The
    // modifiers are not consulted.
    bool IsOKChar(CKeyboardMod const& mods = CKeyboardMod()) const;
    // Escape (27), but not the keypad Clear key (code 71) nor control with
    // the left bracket (code 33); or a period while `mods` holds command.
    bool IsCancelChar(CKeyboardMod const& mods) const;

private:
    unsigned int mKeyCode = 0;
    unsigned int mCharacter = 0;
};

} // namespace Dravon
