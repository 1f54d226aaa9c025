// Arbitrary bytes as the text of a keyboard shortcut, a key name and a list
// of modifier names. Whatever the text, a key is 0 or a number the key table
// has, modifiers stay within the four command modifiers, and the menu's key
// equivalent is there exactly for keys with a row.
//
// Input: the bytes, taken as UTF-8 (stray bytes repaired).

#include <cstddef>
#include <cstdint>

#include "core/CKeyCommand.h"
#include "core/CString.h"
#include "core/KeyNames.h"
#include "windows/CKeyboard.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

bool IsKey(unsigned int key) { return key == 0 || FindKeyNameRow(key) != nullptr; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    CString text;
    text.AssignUTF8(data, static_cast<unsigned int>(size));

    CKeyCommand const command(text);
    Check(IsKey(command.Key()));
    Check((command.Modifiers().Get() & ~0xFu) == 0);
    unsigned short character = 0, keyCode = 0;
    short glyph = 0;
    unsigned char menuModifiers = 0;
    bool const listed = command.GetMenuCommand(character, keyCode, glyph, menuModifiers);
    Check(listed == (command.Key() != 0));
    Check(menuModifiers <= 0xF);

    unsigned int const key = CKeyboard::StringToKey(text);
    Check(IsKey(key));
    Check(CKeyboard::StringToCode(text) == CKeyboard::KeyCode(key));
    Check((CKeyboard::StringToModifiers(text).Get() & ~0xFu) == 0);
    Check(CKeyboard::StringToMod(text) <= 8);
    return 0;
}
