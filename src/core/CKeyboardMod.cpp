/*
 * Translates modifier state between two platform encodings and the framework's flag word. Each
 * encoding has a table pairing native bits with framework bits, and the conversions walk these
 * tables. The space bar is in neither table: both inbound paths ask the live keyboard for it, so
 * that bit tells the state at conversion, not at the time of the event.
 */
#include "core/CKeyboardMod.h"

#include "plat/ui/Event.h"
#include "plat/ui/EventRecord.h"
#include "plat/ui/InputState.h"

namespace Dravon {
namespace {

// A bit of a platform modifier set and the bit it stands for here.
template <class Native>
struct Mapping {
    Native native;
    unsigned int bit;
};

constexpr Mapping<plat::ui::ModifierFlags> kOSFlags[] = {
    { plat::ui::kModifierCapsLock, CKeyboardMod::kCapsLock }, { plat::ui::kModifierNumericPad, CKeyboardMod::kNumLock },
    { plat::ui::kModifierShift, CKeyboardMod::kShift },       { plat::ui::kModifierControl, CKeyboardMod::kControl },
    { plat::ui::kModifierOption, CKeyboardMod::kOption },     { plat::ui::kModifierCommand, CKeyboardMod::kCommand },
};

// Num lock has no row here, so it is lost in both directions.
constexpr Mapping<unsigned short> kMacModifiers[] = {
    { plat::ui::kEventRecordCommandKey, CKeyboardMod::kCommand },
    { plat::ui::kEventRecordOptionKey, CKeyboardMod::kOption },
    { plat::ui::kEventRecordControlKey, CKeyboardMod::kControl },
    { plat::ui::kEventRecordShiftKey, CKeyboardMod::kShift },
    { plat::ui::kEventRecordCapsLockKey, CKeyboardMod::kCapsLock },
};

constexpr plat::ui::KeyCode kSpaceKey = 49;

} // namespace

CKeyboardMod::CKeyboardMod(plat::ui::Event const& event) : CKeyboardMod(FromOSFlags(event.modifierFlags)) {}

CKeyboardMod::CKeyboardMod(plat::ui::EventRecord const& record) { SetMacModifiers(record.modifiers); }

CKeyboardMod CKeyboardMod::FromOSFlags(unsigned long long flags)
{
    CKeyboardMod modifiers;
    for (auto const& mapping : kOSFlags)
        if (flags & mapping.native)
            modifiers.Set(modifiers.Get() | mapping.bit);
    modifiers.SetSpacebar(plat::ui::InputState::isKeyDown(kSpaceKey));
    return modifiers;
}

void CKeyboardMod::SetMacModifiers(unsigned short modifiers)
{
    unsigned int bits = 0;
    for (auto const& mapping : kMacModifiers)
        if (modifiers & mapping.native)
            bits |= mapping.bit;
    // Set replaces the whole word, so page scroll and num lock from before are gone. The space bar
    // has to come after it, or its bit would be wiped.
    Set(bits);
    SetSpacebar(plat::ui::InputState::isKeyDown(kSpaceKey));
}

unsigned short CKeyboardMod::GetMacModifiers() const
{
    unsigned short modifiers = 0;
    // Command, shift and space bar held together yield just the native command and shift bits.
    for (auto const& mapping : kMacModifiers)
        if (Get() & mapping.bit)
            modifiers = static_cast<unsigned short>(modifiers | mapping.native);
    return modifiers;
}

} // namespace Dravon
