/*
 * Checks how a key, a pair of key code and character, classifies itself. Arrow and function keys
 * are recognised by code with the character left at 0, while digits, letters, signs and the
 * decimal are recognised by character with the code left at 0. The decimal test also depends on
 * separators loaded from the user's locale, which are shared state and are put back at the end.
 */
#include "windows/CKeyboardKey.h"

#include <string>

#include <gtest/gtest.h>

#include "core/LocaleCharacters.h"
#include "plat/testing/Locale.h"
#include "plat/ui/Event.h"

namespace Dravon {
namespace {

TEST(CKeyboardKey, MadeFromAnEventsCharactersIgnoringModifiers)
{
    // The two strings differ so that the test can tell which one is read. The second is a
    // surrogate pair, and the key keeps just its first UTF-16 unit, 0xD83D. An empty string gives
    // character 0.
    plat::ui::Event event;
    event.keyCode = 0xFFFF;
    event.characters = u"\x01";
    event.charactersIgnoringModifiers = u"\xD83D\xDE00";
    EXPECT_EQ(CKeyboardKey(event), CKeyboardKey(0xFFFF, 0xD83D));
    event.charactersIgnoringModifiers.clear();
    EXPECT_EQ(CKeyboardKey(event).Character(), 0u);
}

TEST(CKeyboardKey, KeysByCode)
{
    // F1 to F15 in order; F13 to F15 are no function keys here.
    unsigned int const functionKeys[] = { 122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113 };
    // Index f stands for F(f+1), so f = 11 is F12 with code 111 and still passes, while f = 12 is
    // F13 with code 105 and must not.
    for (unsigned int f = 0; f < 15; ++f)
        EXPECT_EQ(CKeyboardKey(functionKeys[f], 0).IsFunctionKey(), f < 12) << "F" << f + 1;
    EXPECT_FALSE(CKeyboardKey(0, 0).IsFunctionKey());

    // Codes 122 and 127 sit just outside the arrow range 123 to 126 and guard both of its ends.
    struct Row {
        unsigned int code;
        bool arrow, horizontal, vertical;
    } const arrows[] = {
        { 122, false, false, false }, { 123, true, true, false },   { 124, true, true, false },
        { 125, true, false, true },   { 126, true, false, true },   { 127, false, false, false },
    };
    for (Row const& row : arrows) {
        SCOPED_TRACE(row.code);
        CKeyboardKey const key(row.code, 0);
        EXPECT_EQ(key.IsArrowKey(), row.arrow);
        EXPECT_EQ(key.IsHorizontalArrowKey(), row.horizontal);
        EXPECT_EQ(key.IsVerticalArrowKey(), row.vertical);
    }
}

TEST(CKeyboardKey, KeysByCharacter)
{
    // One column per test: control, digit, alpha, upper, lower, alphanumeric,
    // print, sign, operator, parenthesis.
    struct Row {
        unsigned int character;
        // A dot means the test at that position is false. Letters are ASCII only: 0xE9 prints but
        // is neither alpha nor alphanumeric.
        char const* tests;
    } const rows[] = {
        { 0, "C........." },    { 31, "C........." },  { 32, "......P..." },  { 127, "C........." },
        { 128, "......P..." },  { 0xE9, "......P..." }, { '0', ".D...AP..." }, { '9', ".D...AP..." },
        { 'A', "..LU.AP..." },  { 'Z', "..LU.AP..." },  { 'a', "..L.lAP..." }, { 'z', "..L.lAP..." },
        { '@', "......P..." },  { '[', "......P..." },  { '+', "......PSO." }, { '-', "......PSO." },
        { '*', "......P.O." },  { '/', "......P.O." },  { '(', "......P..(" }, { ')', "......P..(" },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.character);
        CKeyboardKey const key(0, row.character);
        // The order of these ten characters must stay that of the columns in the table. For '7'
        // the result would be ".D...AP...".
        std::string const found { key.IsControlChar() ? 'C' : '.', key.IsDigit() ? 'D' : '.',
                                  key.IsAlpha() ? 'L' : '.', key.IsUpperAlpha() ? 'U' : '.',
                                  key.IsLowerAlpha() ? 'l' : '.', key.IsAlphaNumeric() ? 'A' : '.',
                                  key.IsPrintChar() ? 'P' : '.', key.IsPosNeg() ? 'S' : '.',
                                  key.IsNumericOperator() ? 'O' : '.', key.IsParanthesis() ? '(' : '.' };
        EXPECT_EQ(found, row.tests);
    }
}

TEST(CKeyboardKey, TheDecimalIsAPeriodOrTheLocalesCharacter)
{
    plat::testing::SetUserLocale({ u",", u"." });
    // Changing the locale is not enough by itself; the separators have to be loaded again before
    // IsDecimal is asked.
    LoadLocaleSeparators();
    EXPECT_TRUE(CKeyboardKey(0, '.').IsDecimal());
    EXPECT_TRUE(CKeyboardKey(0, ',').IsDecimal());
    EXPECT_FALSE(CKeyboardKey(0, '\'').IsDecimal());
    plat::testing::SetUserLocale({ u".", u"," });
    LoadLocaleSeparators();
    // The comma is now the second separator, and that one does not count as a decimal.
    EXPECT_FALSE(CKeyboardKey(0, ',').IsDecimal());
    // Runs even after a failed check above, because EXPECT does not leave the test, so later tests
    // do not inherit the comma locale.
    plat::testing::ResetUserLocale();
    LoadLocaleSeparators();
}

} // namespace
} // namespace Dravon
