/*
 * Checks how a shortcut text becomes a key number with modifier bits, and how that pair turns into
 * what a menu needs: a character, a key code, a glyph and a modifier byte. The first two tests run
 * tables of texts through the CString constructor and compare the parts. The last one compares
 * commands built from numbers with parsed ones.
 */
#include "core/CKeyCommand.h"

#include <gtest/gtest.h>

#include "core/CString.h"
#include "core/KeyNames.h"

namespace Dravon {
namespace {

constexpr unsigned int kCmd = CKeyboardMod::kCommand, kOpt = CKeyboardMod::kOption, kCtl = CKeyboardMod::kControl,
                       kShift = CKeyboardMod::kShift;

TEST(CKeyCommand, ParsesModifiersAndAKeyName)
{
    struct Row {
        char const* text;
        unsigned int key;
        unsigned int modifiers;
    } const rows[] = {
        { "Cmd+Shift+Z", 35, kCmd | kShift },
        { "cmd++", 82, kCmd },                // the last character is the key
        { "+", 82, 0 },
        { "cmd+", 0, 0 },                     // no separator before the last character: all one name
        { "ctrl+alt+f5", 104, kCtl | kOpt },
        { "cmd+banana", 0, kCmd },
        { "banana+s", 28, 0 },                // an unknown modifier adds nothing
        { "cmd+shift+", 0, kCmd },            // "shift+" names no key
        { "shift+ctrl+pagedown", 135, kShift | kCtl },
        { "option+space", 1, kOpt },
        { "cmd+ ", 1, kCmd },
        { "Escape", 99, 0 },
        { "$$$/Test/Shortcut/Undo=cmd+z", 35, kCmd },
        { "", 0, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        CKeyCommand const command { CString(row.text) };
        EXPECT_EQ(command.Key(), row.key);
        EXPECT_EQ(command.Modifiers().Get(), row.modifiers);
        // Emptiness depends on the key alone: "cmd+banana" keeps its command bit and is still
        // empty.
        EXPECT_EQ(command.IsEmpty(), row.key == 0);
    }
    // The key number is a numbering of its own: F5 is number 104 but key code 96.
    EXPECT_EQ(KeyNumberToKeyCode(CKeyCommand(CString("ctrl+alt+f5")).Key()), 96u);
}

TEST(CKeyCommand, MenuKeyEquivalents)
{
    struct Row {
        char const* text;
        bool listed;
        unsigned short character;
        unsigned short keyCode;
        short glyph;
        unsigned char menuModifiers; // shift 1, option 2, control 4, no command 8
    } const rows[] = {
        { "cmd+s", true, 'S', 255, 0, 0 },
        { "ctrl+left", true, 28, 123, 100, 12 },
        { "cmd+shift+opt+1", true, '1', 255, 0, 3 },
        { "f1", true, 63236, 122, 111, 8 },
        { "cmd+f13", true, 63248, 105, 135, 0 },
        { "cmd+pause", true, 63250, 113, 137, 0 },
        { "cmd+padenter", true, 3, 76, 4, 0 },
        { "cmd+paddivide", true, '/', 255, 0, 0 },
        { "cmd+help", true, 5, 114, 103, 0 },
        { "cmd+banana", false, 0, 255, 0, 0 },
        { "", false, 0, 255, 0, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        // The outputs start at 1, a value no row expects, so an output left unwritten fails the
        // row. The rows that are not listed still expect 0, 255, 0 and 0.
        unsigned short character = 1, keyCode = 1;
        short glyph = 1;
        unsigned char menuModifiers = 1;
        EXPECT_EQ(CKeyCommand(CString(row.text)).GetMenuCommand(character, keyCode, glyph, menuModifiers), row.listed);
        EXPECT_EQ(character, row.character);
        EXPECT_EQ(keyCode, row.keyCode);
        EXPECT_EQ(glyph, row.glyph);
        // For "ctrl+left" the byte is 12, control 4 plus 8 for the absent command key. A command
        // that is not listed gets 0, without the 8.
        EXPECT_EQ(menuModifiers, row.menuModifiers);
    }
}

TEST(CKeyCommand, EqualWhenKeyAndModifiersAre)
{
    CKeyCommand const undo(35, CKeyboardMod(kCmd));
    EXPECT_TRUE(undo.Equals(CKeyCommand(CString("CMD+Z"))));
    // Caps lock counts in Equals, although CommandKeyMatch of the modifiers ignores it.
    EXPECT_FALSE(undo.Equals(CKeyCommand(35, CKeyboardMod(kCmd | CKeyboardMod::kCapsLock))));
    EXPECT_FALSE(undo.Equals(CKeyCommand(34, CKeyboardMod(kCmd))));
}

} // namespace
} // namespace Dravon
