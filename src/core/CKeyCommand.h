#pragma once

#include "core/CKeyboardMod.h"

namespace Dravon {

// A keyboard shortcut: a key number of the framework's key table and the
// modifiers held with it. Key 0 is no shortcut. Menu messages carry one by
// value, so the type lives in the core; parsing and matching belong to the
// window layer.
class CKeyCommand {
public:
    CKeyCommand() = default;
    CKeyCommand(unsigned int key, CKeyboardMod modifiers) : mKey(key), mModifiers(modifiers) {}

    unsigned int Key() const { return mKey; }
    CKeyboardMod Modifiers() const { return mModifiers; }
    bool IsEmpty() const { return mKey == 0; }

    bool Equals(CKeyCommand const& other) const { return mKey == other.mKey && mModifiers == other.mModifiers; }
    friend bool operator==(CKeyCommand const& a, CKeyCommand const& b) { return a.Equals(b); }

private:
    unsigned int mKey = 0;
    CKeyboardMod mModifiers;
};

} // namespace Dravon
