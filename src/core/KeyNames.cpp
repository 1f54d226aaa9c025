/*
 * Answers questions about keys and modifiers from two constant tables. Going from a number, the
 * key table is reached through an array of row pointers built on first use. Going from a name, the
 * text is resolved, lower-cased and looked up in a symbol table obtained from CKeyStrTable or
 * CModStrTable, with 0 standing for no match. A text of several modifiers is split at "+" and
 * takes the name path once for each piece.
 */
#include "core/KeyNames.h"

#include <array>
#include <vector>

#include "core/CKeyStrTable.h"
#include "core/CModStrTable.h"
#include "core/CString.h"

namespace Dravon {
namespace {

// Number, names, key code of the US key, then the menu's character, key code
// and glyph. Letters show upper case in menus; the function keys and the
// editing and arrow keys are said by their key code and glyph.
constexpr KeyNameRow kKeyRows[] = {
    { 0, { "nil", "nul", "null", "none" }, 255, 0, 0, 0 },
    { 1, { " ", "space" }, 49, 32, 49, 9 },
    { 2, { "backspace" }, 51, 8, 51, 23 },
    { 3, { "tab" }, 48, 9, 48, 2 },
    { 4, { "enter", "return" }, 36, 13, 36, 11 },
    { 10, { "a" }, 0, 'A', 255, 0 },
    { 11, { "b" }, 11, 'B', 255, 0 },
    { 12, { "c" }, 8, 'C', 255, 0 },
    { 13, { "d" }, 2, 'D', 255, 0 },
    { 14, { "e" }, 14, 'E', 255, 0 },
    { 15, { "f" }, 3, 'F', 255, 0 },
    { 16, { "g" }, 5, 'G', 255, 0 },
    { 17, { "h" }, 4, 'H', 255, 0 },
    { 18, { "i" }, 34, 'I', 255, 0 },
    { 19, { "j" }, 38, 'J', 255, 0 },
    { 20, { "k" }, 40, 'K', 255, 0 },
    { 21, { "l" }, 37, 'L', 255, 0 },
    { 22, { "m" }, 46, 'M', 255, 0 },
    { 23, { "n" }, 45, 'N', 255, 0 },
    { 24, { "o" }, 31, 'O', 255, 0 },
    { 25, { "p" }, 35, 'P', 255, 0 },
    { 26, { "q" }, 12, 'Q', 255, 0 },
    { 27, { "r" }, 15, 'R', 255, 0 },
    { 28, { "s" }, 1, 'S', 255, 0 },
    { 29, { "t" }, 17, 'T', 255, 0 },
    { 30, { "u" }, 32, 'U', 255, 0 },
    { 31, { "v" }, 9, 'V', 255, 0 },
    { 32, { "w" }, 13, 'W', 255, 0 },
    { 33, { "x" }, 7, 'X', 255, 0 },
    { 34, { "y" }, 16, 'Y', 255, 0 },
    { 35, { "z" }, 6, 'Z', 255, 0 },
    { 40, { "1" }, 18, '1', 255, 0 },
    { 41, { "2" }, 19, '2', 255, 0 },
    { 42, { "3" }, 20, '3', 255, 0 },
    { 43, { "4" }, 21, '4', 255, 0 },
    { 44, { "5" }, 23, '5', 255, 0 },
    { 45, { "6" }, 22, '6', 255, 0 },
    { 46, { "7" }, 26, '7', 255, 0 },
    { 47, { "8" }, 28, '8', 255, 0 },
    { 48, { "9" }, 25, '9', 255, 0 },
    { 49, { "0" }, 29, '0', 255, 0 },
    { 50, { "!", "exclamation" }, 18, '!', 255, 0 },
    { 51, { "@", "at" }, 19, '@', 255, 0 },
    { 52, { "#", "number" }, 20, '#', 255, 0 },
    { 53, { "$", "dollar" }, 21, '$', 255, 0 },
    { 54, { "%", "percent" }, 23, '%', 255, 0 },
    { 55, { "^", "circumflex" }, 22, '^', 255, 0 },
    { 56, { "&", "ampersand" }, 26, '&', 255, 0 },
    { 57, { "*", "asterisk" }, 28, '*', 255, 0 },
    { 58, { "(", "leftparenthesis" }, 25, '(', 255, 0 },
    { 59, { ")", "rightparenthesis" }, 29, ')', 255, 0 },
    { 60, { "`", "accent" }, 50, '`', 255, 0 },
    { 61, { "-", "minus" }, 27, '-', 255, 0 },
    { 62, { "=", "equal" }, 24, '=', 255, 0 },
    { 63, { "[", "leftbracket" }, 33, '[', 255, 0 },
    { 64, { "]", "rightbracket" }, 30, ']', 255, 0 },
    { 65, { "\\", "backslash" }, 42, '\\', 255, 0 },
    { 66, { ";", "semicolon" }, 41, ';', 255, 0 },
    { 67, { "'", "apostrophe" }, 39, '\'', 255, 0 },
    { 68, { ",", "comma" }, 43, ',', 255, 0 },
    { 69, { ".", "period" }, 47, '.', 255, 0 },
    { 70, { "/", "slash" }, 44, '/', 255, 0 },
    { 80, { "~", "tilde" }, 50, '~', 255, 0 },
    { 81, { "_", "underscore" }, 27, '_', 255, 0 },
    { 82, { "+", "plus" }, 24, '+', 255, 0 },
    { 83, { "{", "leftbrace" }, 33, '{', 255, 0 },
    { 84, { "}", "rightbrace" }, 30, '}', 255, 0 },
    { 85, { "|", "verticalbar" }, 42, '|', 255, 0 },
    { 86, { ":", "colon" }, 41, ':', 255, 0 },
    { 87, { "\"", "quotation" }, 39, '"', 255, 0 },
    { 88, { "<", "lessthan" }, 43, '<', 255, 0 },
    { 89, { ">", "greaterthan" }, 47, '>', 255, 0 },
    { 90, { "?", "question" }, 44, '?', 255, 0 },
    { 99, { "escape" }, 53, 27, 53, 27 },
    { 100, { "f1" }, 122, 63236, 122, 111 },
    { 101, { "f2" }, 120, 63237, 120, 112 },
    { 102, { "f3" }, 99, 63238, 99, 113 },
    { 103, { "f4" }, 118, 63239, 118, 114 },
    { 104, { "f5" }, 96, 63240, 96, 115 },
    { 105, { "f6" }, 97, 63241, 97, 116 },
    { 106, { "f7" }, 98, 63242, 98, 117 },
    { 107, { "f8" }, 100, 63243, 100, 118 },
    { 108, { "f9" }, 101, 63244, 101, 119 },
    { 109, { "f10" }, 109, 63245, 109, 120 },
    { 110, { "f11" }, 103, 63246, 103, 121 },
    { 111, { "f12" }, 111, 63247, 111, 122 },
    { 112, { "f13", "printscreen" }, 105, 63248, 105, 135 },
    { 113, { "f14", "scrolllock" }, 107, 63249, 107, 136 },
    { 114, { "f15", "pause" }, 113, 63250, 113, 137 },
    { 130, { "insert", "help" }, 114, 5, 114, 103 },
    { 131, { "delete" }, 117, 127, 117, 10 },
    { 132, { "home" }, 115, 1, 115, 25 },
    { 133, { "end" }, 119, 4, 119, 16 },
    { 134, { "pageup" }, 116, 11, 116, 98 },
    { 135, { "pagedown" }, 121, 12, 121, 107 },
    { 140, { "left" }, 123, 28, 123, 100 },
    { 141, { "right" }, 124, 29, 124, 101 },
    { 142, { "up" }, 126, 30, 126, 104 },
    { 143, { "down" }, 125, 31, 125, 106 },
    { 150, { "pad1" }, 83, '1', 255, 0 },
    { 151, { "pad2" }, 84, '2', 255, 0 },
    { 152, { "pad3" }, 85, '3', 255, 0 },
    { 153, { "pad4" }, 86, '4', 255, 0 },
    { 154, { "pad5" }, 87, '5', 255, 0 },
    { 155, { "pad6" }, 88, '6', 255, 0 },
    { 156, { "pad7" }, 89, '7', 255, 0 },
    { 157, { "pad8" }, 91, '8', 255, 0 },
    { 158, { "pad9" }, 92, '9', 255, 0 },
    { 159, { "pad0" }, 82, '0', 255, 0 },
    { 160, { "paddecimal" }, 65, '.', 255, 0 },
    { 161, { "padplus" }, 69, '+', 255, 0 },
    { 162, { "padminus" }, 78, '-', 255, 0 },
    { 163, { "padmultiply" }, 67, '*', 255, 0 },
    { 164, { "paddivide" }, 75, '/', 255, 0 },
    { 165, { "padequal" }, 81, '=', 255, 0 },
    { 166, { "padnumlock", "padclear" }, 71, 27, 71, 28 },
    { 167, { "padenter" }, 76, 3, 76, 4 },
};

// ModifierNamesToModifiers ORs these values together, so the names of row 0 add nothing. A row has
// room for four aliases; places that an initialiser leaves out, such as the last one of control,
// become null, so a loop over the names must allow for null.
constexpr ModifierNameRow kModifierRows[] = {
    { 0, { "nil", "nul", "null", "none" } },
    { CKeyboardMod::kCommand, { "command", "cmd", "cmnd", "oscmnd" } },
    { CKeyboardMod::kOption, { "option", "opt", "alternate", "alt" } },
    { CKeyboardMod::kControl, { "control", "ctl", "ctrl" } },
    { CKeyboardMod::kShift, { "shift", "shft" } },
};

// The rows by number; null in the gaps.
std::array<KeyNameRow const*, kLastKeyNumber + 1> const& RowsByNumber()
{
    // Built on the first call and kept; C++ runs the initialiser of a local static once even when
    // several threads arrive together. The pointers lead into kKeyRows, which lives as long as the
    // program.
    static std::array<KeyNameRow const*, kLastKeyNumber + 1> const rows = [] {
        std::array<KeyNameRow const*, kLastKeyNumber + 1> byNumber {};
        // Rows are placed by their number, not their position, and the index is not checked: a row
        // numbered above 167 would write past the array unless kLastKeyNumber is raised with it.
        // If two rows shared a number, the later one would win.
        for (KeyNameRow const& row : kKeyRows)
            byNumber[row.number] = &row;
        return byNumber;
    }();
    return rows;
}

// The text made ready for a table: resolved, lower-cased; answers the value
// of its bytes in the table, 0 when it is empty or absent.
unsigned int LookUpName(CString const& name, CSymbolTable<unsigned int> const& table)
{
    CString text(name);
    text.ConvertYarlet();
    if (text.IsEmpty())
        return 0;
    // Lower-casing has to follow the resolving: done earlier, it would alter capitals in a
    // "$$$/..." key, and capitals brought in by a translation would stay and miss the lower-case
    // names.
    text.SetLowercase();
    CArray<unsigned char, CObjectBlock> bytes;
    unsigned int const length = text.GetUTF8(bytes);
    unsigned int const* value = table.Lookup(reinterpret_cast<char const*>(bytes.Data()), length);
    // A null result means no entry. It becomes 0, the same value that "none" has in the rows, so
    // callers cannot tell an unknown name from no key.
    return value ? *value : 0;
}

} // namespace

std::span<KeyNameRow const> KeyNameRows() { return kKeyRows; }

std::span<ModifierNameRow const> ModifierNameRows() { return kModifierRows; }

KeyNameRow const* FindKeyNameRow(unsigned int key)
{
    // The range test comes before the indexing, since the array ends at kLastKeyNumber. Key 10
    // gives the row of "a", 5 lies in a gap and gives the null stored there, and 200 is refused by
    // the test.
    return key != 0 && key <= kLastKeyNumber ? RowsByNumber()[key] : nullptr;
}

unsigned int KeyNumberToKeyCode(unsigned int key)
{
    KeyNameRow const* const row = FindKeyNameRow(key);
    // Callers must compare the result with kNoKeyCode, not with 0, because 0 is the real key code
    // of "a". Different keys can share a code: 40 ("1") and 50 ("!") both give 18.
    return row ? row->keyCode : kNoKeyCode;
}

unsigned int KeyNameToNumber(CString const& name) { return LookUpName(name, *CKeyStrTable::Get(true)); }

unsigned int ModifierNameToValue(CString const& name) { return LookUpName(name, *CModStrTable::Get(true)); }

CKeyboardMod ModifierNamesToModifiers(CString const& names)
{
    // Resolved as a whole before the split, because a "$$$/..." text may itself contain "+", and
    // cutting it first would leave pieces that no longer resolve.
    CString text(names);
    text.ConvertYarlet();
    CKeyboardMod modifiers;
    if (text.IsEmpty())
        return modifiers;
    std::vector<CString> pieces;
    text.GetSegments(pieces, '+');
    // ORing makes order and repeats irrelevant: "cmd+shift" and "shift+cmd+cmd" give the same
    // modifiers. LookUpName resolves and lower-cases each piece again, so capitals are accepted
    // here too.
    for (CString const& piece : pieces)
        modifiers.Set(modifiers.Get() | ModifierNameToValue(piece));
    return modifiers;
}

} // namespace Dravon
