#include "windows/CKeyboard.h"

#include "plat/ui/InputState.h"

namespace Dravon {

void CKeyboard::Modifiers(CKeyboardMod& mods, bool)
{
    mods = CKeyboardMod::FromOSFlags(plat::ui::InputState::modifierFlags());
}

} // namespace Dravon
