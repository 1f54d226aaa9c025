/*
 * Checks the lookups from key names to key numbers, from key numbers to platform key codes, and
 * from modifier names to modifier bits. The key codes are compared with xkb-data, an outside
 * source, so a slip in the code table cannot hide behind the same slip in the test. The name
 * lookups are run over every name in the tables and then over chosen texts that should or should
 * not match. The tables behind them are shared by the whole process, so the last test disposes the
 * framework before and after it looks at their lifetime.
 */
#include "core/KeyNames.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/CKeyStrTable.h"
#include "core/CModStrTable.h"
#include "core/CString.h"
#include "core/Framework.h"
#include "support/XkbData.h"

namespace Dravon {
namespace {

// The xkb names of the keys that type no character of the US layout's main
// block, by key number. The arrows are missing: the old Apple keyboard's
// arrow codes are not the platform's.
std::map<unsigned int, std::string> const& NamedKeys()
{
    // The lambda runs once, on the first call, and the map then lives until the process ends, so
    // callers may keep the returned reference and iterators into it.
    static std::map<unsigned int, std::string> const keys = [] {
        std::map<unsigned int, std::string> named {
            { 1, "SPCE" },   { 2, "BKSP" },   { 3, "TAB" },    { 4, "RTRN" },   { 99, "ESC" },
            { 112, "PRSC" }, { 113, "SCLK" }, { 114, "PAUS" }, { 130, "INS" },  { 131, "DELE" },
            { 132, "HOME" }, { 133, "END" },  { 134, "PGUP" }, { 135, "PGDN" }, { 160, "KPDL" },
            { 161, "KPAD" }, { 162, "KPSU" }, { 163, "KPMU" }, { 164, "KPDV" }, { 165, "KPEQ" },
            { 166, "NMLK" }, { 167, "KPEN" },
        };
        // F1 to F12 take the numbers 100 to 111. The name has two digits: f = 9 gives FK0 and 9,
        // so FK09, while f = 12 gives FK1 and 12 % 10 = 2, so FK12.
        for (unsigned int f = 1; f <= 12; ++f)
            named[99 + f] = (f < 10 ? "FK0" : "FK1") + std::to_string(f % 10);
        // Keypad digits run 1 to 9 and then 0: digit 1 is number 150, digit 9 is 158, and digit 0
        // comes last at 159.
        for (unsigned int digit = 0; digit <= 9; ++digit)
            named[digit == 0 ? 159 : 149 + digit] = "KP" + std::to_string(digit);
        return named;
    }();
    return keys;
}

// Every key number's platform code against an old Apple keyboard's codes
// (less 8) in xkb-data: keys that type a character are found by what the US
// layout types on them, plain or shifted; the others by their xkb names.
TEST(KeyNames, KeyCodesAreThoseOfAnAppleKeyboard)
{
    std::map<std::string, int> const codes = test::PlatformKeyCodesByXkbName();
    auto const symbols = test::XkbSymbols("us", "basic");
    ASSERT_FALSE(codes.empty() || symbols.empty())
        << "xkb-data is missing under '" << test::XkbDirectory() << "' (scripts/setup.sh installs it)";
    // Inverts the layout from key to characters into character to key. The plain and the shifted
    // character both lead to the same key, and if two keys type one character the later one in the
    // iteration stays.
    std::map<char16_t, std::string> keyTyping;
    for (auto const& [name, typed] : symbols) {
        keyTyping[typed.first] = name;
        keyTyping[typed.second] = name;
    }

    std::map<unsigned int, int> expected, ours;
    for (KeyNameRow const& row : KeyNameRows()) {
        // Number 0 stands for no key, and 140 to 143 have no entry in NamedKeys, so these rows are
        // left out of the comparison.
        if (row.number == 0 || (row.number >= 140 && row.number <= 143))
            continue;
        std::string xkbName;
        // The named keys are tried first; only a key missing there is looked up by its first name,
        // and only when that name is a single character.
        if (auto const named = NamedKeys().find(row.number); named != NamedKeys().end())
            xkbName = named->second;
        else if (std::string const first = row.names[0]; first.size() == 1)
            xkbName = keyTyping[static_cast<char16_t>(first[0])];
        SCOPED_TRACE(row.names[0]);
        // Stops here when no xkb name was found, because codes.at below would otherwise throw.
        ASSERT_TRUE(codes.contains(xkbName)) << "no xkb key for " << row.number;
        expected[row.number] = codes.at(xkbName);
        ours[row.number] = static_cast<int>(KeyNumberToKeyCode(row.number));
    }
    // Both maps are compared whole, so one failure shows all the differing keys together.
    EXPECT_EQ(ours, expected);
}

TEST(KeyNames, NumbersNoKeyHasGiveNoCode)
{
    // Mostly numbers next to used ones: 5 follows return at 4, 36 follows z at 35, 98 precedes
    // escape at 99, and 168 follows keypad enter at 167. The largest unsigned value shows that the
    // number is checked against a limit and not used as an index as it is.
    for (unsigned int const key : { 0u, 5u, 36u, 98u, 115u, 144u, 168u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(KeyNumberToKeyCode(key), kNoKeyCode);
        EXPECT_EQ(FindKeyNameRow(key), nullptr);
    }
    // The last key number is itself a valid key, so a limit check that excluded it would fail
    // here.
    EXPECT_EQ(KeyNumberToKeyCode(kLastKeyNumber), 76u);
}

TEST(KeyNames, EveryNameGivesItsNumber)
{
    // A row has a fixed number of name slots and the unused ones are null, hence the check before
    // each lookup. All the aliases in a row must give the same number.
    for (KeyNameRow const& row : KeyNameRows())
        for (char const* name : row.names)
            if (name)
                EXPECT_EQ(KeyNameToNumber(CString(name)), row.number) << '"' << name << '"';
    for (ModifierNameRow const& row : ModifierNameRows())
        for (char const* name : row.names)
            if (name)
                EXPECT_EQ(ModifierNameToValue(CString(name)), row.value) << '"' << name << '"';
}

TEST(KeyNames, NamesAreLookedUpWhole)
{
    // A lookup gives 0 when nothing matches. For a localisable text the part after the equals sign
    // is looked up, so the Save row is read as S and gives 28. The zero byte row passes its length
    // of 2, because without it the text would end at the zero and match the key a.
    struct Row {
        char const* name;
        CString text;
        unsigned int key;
    } const rows[] = {
        { "any case", "PageUp", 134 },
        { "a function key", "F15", 114 },
        { "an alias", "PrintScreen", 112 },
        { "a localisable name", "$$$/Test/Keys/Save=S", 28 },
        { "the empty text", "", 0 },
        { "a localisable name without a default", "$$$/Test/Keys/Nothing", 0 },
        { "an unknown name", "banana", 0 },
        { "a name with a blank", "page up", 0 },
        { "a name with a zero byte after it", CString("a\0", 2u), 0 },
        { "a character no key types", "\xC3\xA9", 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeyNameToNumber(row.text), row.key);
    }
}

TEST(KeyNames, ModifierNamesJoinedByPlus)
{
    // Each piece between plus signs adds its bits with a bitwise or, so naming shift twice in the
    // third row changes nothing, and a piece that is not a modifier name adds no bits but does not
    // spoil the others.
    struct Row {
        char const* text;
        unsigned int modifiers;
    } const rows[] = {
        { "cmd", CKeyboardMod::kCommand },
        { "Ctrl+Alt", CKeyboardMod::kControl | CKeyboardMod::kOption },
        { "shift+oscmnd+shft", CKeyboardMod::kShift | CKeyboardMod::kCommand },
        { "cmd++", CKeyboardMod::kCommand },              // empty pieces add nothing
        { "cmd+capslock", CKeyboardMod::kCommand },       // caps lock has no name
        { "none", 0 },
        { "", 0 },
        { "$$$/Test/Keys/Mods=opt+ctl", CKeyboardMod::kOption | CKeyboardMod::kControl },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ModifierNamesToModifiers(CString(row.text)).Get(), row.modifiers);
    }
}

// The name tables are services made on first use and disposed with the
// framework.
TEST(KeyNames, TheTablesAreServices)
{
    // Earlier tests may already have made the tables, so they are disposed first. Get(false) only
    // reports an existing table, while the two lookups below create them.
    DravonDispose();
    EXPECT_EQ(CKeyStrTable::Get(false), nullptr);
    EXPECT_EQ(CModStrTable::Get(false), nullptr);
    EXPECT_EQ(KeyNameToNumber(CString("z")), 35u);
    EXPECT_EQ(ModifierNameToValue(CString("alt")), unsigned(CKeyboardMod::kOption));
    CKeyStrTable* const keys = CKeyStrTable::Get(false);
    ASSERT_NE(keys, nullptr);
    // Asking with true must hand back the table that exists and not make a second one.
    EXPECT_EQ(CKeyStrTable::Get(true), keys);
    EXPECT_NE(CModStrTable::Get(false), nullptr);
    EXPECT_EQ(keys->BucketCount(), 1021u);
    DravonDispose();
    EXPECT_EQ(CKeyStrTable::Get(false), nullptr);
}

} // namespace
} // namespace Dravon
