#include "core/CKeyboardMod.h"

#include "plat/ui/Event.h"
#include "plat/ui/InputState.h"

namespace Dravon {

CKeyboardMod CKeyboardMod::FromOSFlags(unsigned long long flags)
{
    struct Mapping {
        plat::ui::ModifierFlags native;
        unsigned int bit;
    };
    static constexpr Mapping kMappings[] = {
        { plat::ui::kModifierCapsLock, kCapsLock }, { plat::ui::kModifierNumericPad, kNumLock },
        { plat::ui::kModifierShift, kShift },       { plat::ui::kModifierControl, kControl },
        { plat::ui::kModifierOption, kOption },     { plat::ui::kModifierCommand, kCommand },
    };
    CKeyboardMod modifiers;
    for (Mapping const& mapping : kMappings)
        if (flags & mapping.native)
            modifiers.Set(modifiers.Get() | mapping.bit);
    constexpr plat::ui::KeyCode kSpaceKey = 49;
    modifiers.SetSpacebar(plat::ui::InputState::isKeyDown(kSpaceKey));
    return modifiers;
}

} // namespace Dravon
