#pragma once

#include <span>

#include "core/CKeyboardMod.h"

namespace Dravon {

class CString;

// The framework's key numbers: identifiers of keys independent of the
// keyboard layout, each with its names (all lower case), the platform key
// code of the key that types it on a US keyboard, and the key equivalent a
// menu item shows for it. 0 is no key. Shortcuts are written with these
// names and the modifier names, joined by "+" ("cmd+shift+z"); see
// CKeyCommand.

// A name's table row. Numbers run from 0 to kLastKeyNumber with gaps.
struct KeyNameRow {
    unsigned int number;
    // Its aliases; unused places are null.
    char const* names[4];
    // The platform key code; kNoKeyCode for key 0.
    unsigned int keyCode;
    // The menu's key equivalent: the character, the platform key code (255
    // where the character alone says it) and the glyph (0 for none).
    unsigned short menuCharacter;
    unsigned short menuKeyCode;
    short menuGlyph;
};

struct ModifierNameRow {
    unsigned int value;
    char const* names[4];
};

inline constexpr unsigned int kLastKeyNumber = 167;
inline constexpr unsigned int kNoKeyCode = 255;

// Every row, in number order.
std::span<KeyNameRow const> KeyNameRows();
std::span<ModifierNameRow const> ModifierNameRows();

// The row of a key number; null for numbers no row names (and for 0).
KeyNameRow const* FindKeyNameRow(unsigned int key);

// The platform key code of a key number: kNoKeyCode for 0, for numbers past
// kLastKeyNumber and for the gaps.
unsigned int KeyNumberToKeyCode(unsigned int key);

// The key number of a name: the text is resolved as a localisable string
// ("$$$/..."), lower-cased and looked up byte for byte; 0 when it is empty or
// names no key.
unsigned int KeyNameToNumber(CString const& name);
// The same for one modifier name; 0 when none.
unsigned int ModifierNameToValue(CString const& name);
// The modifiers of a text of modifier names joined by "+" (resolved as a
// localisable string first): each piece's value ORed in, empty and unknown
// pieces adding nothing.
CKeyboardMod ModifierNamesToModifiers(CString const& names);

} // namespace Dravon
