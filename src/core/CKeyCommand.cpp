/*
 * Parses shortcut text into a key number and modifiers, and converts those into the values a menu
 * item needs. The constructor resolves names to numbers; GetMenuCommand takes the stored number
 * back to its table row. An unknown name raises no error in either step.
 */
#include "core/CKeyCommand.h"

#include "core/CStrPos.h"
#include "core/CString.h"
#include "core/KeyNames.h"

namespace Dravon {

CKeyCommand::CKeyCommand(CString const& text)
{
    CString command(text);
    command.ConvertYarlet();
    // Returning here leaves both members at their defaults: key 0 and no modifiers.
    if (command.IsEmpty())
        return;
    // The search starts before the last character, which is never a
    // separator.
    CStrPos separator = command.Last();
    if (separator.SearchBackward('+')) {
        // For "cmd+shift+z" the modifier lookup gets "cmd+shift" in one piece and the key lookup
        // gets "z".
        mModifiers = ModifierNamesToModifiers(command.GetStringBefore(separator));
        mKey = KeyNameToNumber(command.GetStringAfter(CStrPos(separator, 1)));
    } else {
        mKey = KeyNameToNumber(command);
    }
}

bool CKeyCommand::GetMenuCommand(unsigned short& character, unsigned short& keyCode, short& glyph,
                                 unsigned char& menuModifiers) const
{
    KeyNameRow const* const row = FindKeyNameRow(mKey);
    if (!row) {
        character = 0;
        keyCode = kNoKeyCode;
        glyph = 0;
        menuModifiers = 0;
        return false;
    }
    character = row->menuCharacter;
    keyCode = row->menuKeyCode;
    glyph = row->menuGlyph;
    menuModifiers = 0;
    if (mModifiers.IsShift())
        menuModifiers |= kMenuShift;
    if (mModifiers.IsOption())
        menuModifiers |= kMenuOption;
    if (mModifiers.IsControl())
        menuModifiers |= kMenuControl;
    // This bit is inverted: command alone gives 0, shift and option without command give 1 + 2 + 8
    // = 11.
    if (!mModifiers.IsCommand())
        menuModifiers |= kMenuNoCommand;
    return true;
}

} // namespace Dravon
