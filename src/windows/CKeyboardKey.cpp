#include "windows/CKeyboardKey.h"

#include "core/LocaleCharacters.h"
#include "plat/ui/Event.h"

namespace Dravon {

CKeyboardKey::CKeyboardKey(plat::ui::Event const& event)
    : mKeyCode(event.keyCode),
      mCharacter(event.charactersIgnoringModifiers.empty() ? 0u : event.charactersIgnoringModifiers.front())
{
}

bool CKeyboardKey::IsFunctionKey() const
{
    switch (mKeyCode) {
    case 96:  // F5
    case 97:  // F6
    case 98:  // F7
    case 99:  // F3
    case 100: // F8
    case 101: // F9
    case 103: // F11
    case 109: // F10
    case 111: // F12
    case 118: // F4
    case 120: // F2
    case 122: // F1
        return true;
    default:
        return false;
    }
}

bool CKeyboardKey::IsDecimal() const { return mCharacter == '.' || mCharacter == GetDecimalChar(); }

bool CKeyboardKey::IsOKChar(CKeyboardMod const&) const
{
    return (mCharacter == 3 && mKeyCode != 8) || (mCharacter == 13 && mKeyCode != 46);
}

bool CKeyboardKey::IsCancelChar(CKeyboardMod const& mods) const
{
    return (mCharacter == 27 && mKeyCode != 71 && mKeyCode != 33) || (mCharacter == '.' && mods.IsCommand());
}

} // namespace Dravon
