/*
 * Checks the conversions between numbers and text, both the plain ones, which use a dot, and the
 * localized ones, which use the decimal character of the user's locale. That character is cached
 * by LoadLocaleSeparators, so tests that change the locale load after setting it and again after
 * resetting it. The process's C locale is a separate setting and must have no effect on any
 * result. A last test looks at the storage of a copied string.
 */
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LocaleCharacters.h"
#include "core/NumberFormatting.h"
#include "plat/testing/Locale.h"
#include "plat/testing/Memory.h"
#include "support/StringBytes.h"

namespace Dravon {
namespace {

using test::Text;
using test::UTF8;
namespace pt = plat::testing;

TEST(NumberFormatting, Integers)
{
    struct Case {
        CString text;
        std::string expected;
    } const cases[] = {
        {Int32ToString(0), "0"},
        {Int32ToString(-42), "-42"},
        {Int32ToString(INT_MIN), "-2147483648"},
        {UInt32ToString(UINT_MAX), "4294967295"},
        {Int64ToString(LONG_MIN), "-9223372036854775808"},
        {UInt64ToString(ULONG_MAX), "18446744073709551615"},
        {Int32ToString(1234567), "1234567"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Text(c.text), c.expected);
        // The count must cover just the characters, with no terminating zero included.
        EXPECT_EQ(c.text.Count(), c.expected.size());
    }
}

TEST(NumberFormatting, Floats)
{
    // The arguments after the value are the number of places and whether the format is fixed. With
    // 2 places, 2.675 is scaled to 267.5, rounded to 268 and divided back to 2.68, whereas printf
    // alone would write 2.67. Negative places round to the left of the point: 1234.5678 becomes
    // 12.345678, then 12, then 1200.
    struct Case {
        char const* name;
        CString text;
        std::string expected;
    } const cases[] = {
        {"tenth", FloatToString(0.1), "0.1"},
        {"large", FloatToString(1e20), "1e+20"},
        {"third", FloatToString(1.0 / 3), "0.3333333333333"},
        {"negative zero", FloatToString(-0.0), "-0"},
        {"infinity", FloatToString(-INFINITY), "-inf"},
        {"scaled product rounds to 267.5", FloatToString(2.675, 2, true), "2.68"},
        {"halves away from zero", FloatToString(-1.5, 0, true), "-2"},
        {"negative places round to hundreds", FloatToString(1234.5678, -2, false), "1200"},
        {"fixed keeps trailing zeros", FloatToString(1.5, 3, true), "1.500"},
        {"fixed with negative places: printf's default precision", FloatToString(1234.5678, -2, true),
         "1200.000000"},
        {"rounded, then %.13g", FloatToString(3.14159, 2, false), "3.14"},
        {"small negative rounds to negative zero", FloatToString(-0.4, 0, true), "-0"},
        // Regression: past the range of doubles the rounding used to divide
        // infinity by infinity (or 0 by 0) and print nan.
        {"places past 10^308", FloatToString(1.5, 400, false), "1.5"},
        {"scaled value past the largest double", FloatToString(1e300, 10, false), "1e+300"},
        {"scale of 0", FloatToString(5.0, -400, false), "0"},
        {"zero at 400 places", FloatToString(0.0, 400, false), "0"},
        {"nan stays nan", FloatToString(NAN, 2, false), "nan"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.text), c.expected);
    }
}

TEST(NumberFormatting, AgreesWithPrintfInTheCLocale)
{
    // The fixed seed makes a failure repeat with the same values on the next run.
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> exponent(-300, 300);
    for (int i = 0; i < 2000; ++i) {
        double value;
        // Odd turns use random bit patterns, which reach the very small and very large doubles;
        // infinities and nans among them are skipped. Even turns spread the exponent evenly from
        // -300 to 300 and choose a random sign.
        if (i % 2) {
            std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        } else {
            value = std::pow(10.0, exponent(random)) * (random() % 2 ? -1 : 1);
        }
        // Ample room: the longest result has a sign, 13 digits, a point and a five-character
        // exponent.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.13g", value);
        ASSERT_EQ(Text(FloatToString(value)), expected) << "value " << std::hexfloat << value;
    }
}

TEST(NumberParsing, Integers)
{
    // Every text goes through all four parsers. A character that is no digit still takes up a
    // decimal place: 12a3 is read as 1, 2, 0, 3 and gives 1203. Overflow keeps the low bits, so
    // 4294967297, which is 2^32 + 1, gives 1 in 32 bits. The unsigned parsers count a minus as a
    // zero digit, so -7 gives 7.
    struct Case {
        char const* name;
        std::string text;
        long long int32, int64;
        unsigned long long uint32, uint64;
    } const cases[] = {
        {"letters count as zero digits", "12a3", 1203, 1203, 1203, 1203},
        {"minus", "-7", -7, -7, 0 * 10 + 7, 7},
        {"plus", "+7", 7, 7, 7, 7},
        {"sign alone", "-", 0, 0, 0, 0},
        {"empty", "", 0, 0, 0, 0},
        {"hexadecimal is not read", "0x1F", 10, 10, 10, 10},
        {"spaces are zero digits", " 1 2", 102, 102, 102, 102},
        {"full-width digits are zero bytes", "\xEF\xBC\x91\xEF\xBC\x92", 0, 0, 0, 0},
        {"32-bit wraps", "4294967297", 1, 4294967297, 1, 4294967297},
        {"most negative 32-bit", "-2147483648", INT_MIN, -2147483648LL, 2147483648u, 2147483648u},
        {"one past the largest 32-bit", "2147483648", INT_MIN, 2147483648LL, 2147483648u, 2147483648u},
        {"64-bit wraps", "18446744073709551617", 1, 1, 1, 1},
        {"most negative 64-bit", "-9223372036854775808", 0, LLONG_MIN, 0, 9223372036854775808ull},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString const s = UTF8(c.text);
        EXPECT_EQ(StringToInt32(s), c.int32);
        EXPECT_EQ(StringToInt64(s), c.int64);
        EXPECT_EQ(StringToUInt32(s), c.uint32);
        EXPECT_EQ(StringToUInt64(s), c.uint64);
    }
    EXPECT_EQ(StringToUInt32(CString("-5")), 5u) << "the sign is a zero digit";
}

TEST(NumberParsing, Floats)
{
    // Unlike the integer parsers, this one skips leading blanks, stops at the first character that
    // does not fit and does read hexadecimal. A comma ends the number, so 1,5 gives 1. Too large a
    // value becomes infinity.
    struct Case {
        char const* text;
        double value;
    } const cases[] = {
        {" \t1.5e3x", 1500}, {"-0.25", -0.25}, {"abc", 0}, {"", 0}, {"1,5", 1}, {".5", 0.5}, {"0x10", 16},
        {"1e400", HUGE_VAL},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToFloat(CString(c.text)), c.value);
    }
    EXPECT_TRUE(std::isinf(StringToFloat(CString("-inf"))));
}

// The user's locale with a comma as the decimal character, for one test.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The load must follow, since the getters answer from the cached separators and not from
        // the locale just set.
        pt::SetUserLocale({u",", u"."});
        LoadLocaleSeparators();
    }
    void TearDown() override
    {
        // Reset first and load second, so that later tests find the normal separators in the
        // cache.
        pt::ResetUserLocale();
        LoadLocaleSeparators();
    }
};

TEST_F(CommaLocale, LocalizingMovesTheLastDecimal)
{
    // Everything below relies on the comma being in force, so the test stops here if it is not.
    ASSERT_EQ(GetDecimalChar(), unsigned(','));
    EXPECT_EQ(Text(FloatToLocalizedString(1.5)), "1,5");
    EXPECT_EQ(Text(FloatToLocalizedString(2.675, 2, true)), "2,68");
    // A whole number is written without a decimal point, so there is nothing to replace.
    EXPECT_EQ(Text(FloatToLocalizedString(3.0)), "3");
    EXPECT_EQ(LocalizedStringToFloat(CString("1,5")), 1.5);
    // Full-width digits are folded to ASCII before the number is read, so this gives 12, where
    // StringToInt32 gives 0 for the same text.
    EXPECT_EQ(LocalizedStringToFloat(UTF8("\xEF\xBC\x91\xEF\xBC\x92")), 12);
    EXPECT_EQ(LocalizedStringToFloat(UTF8("\xEF\xBC\x91,\xEF\xBC\x95")), 1.5);

    // Each function changes the string in place. The first two touch only the last separator, so
    // in 1,234,5 the first comma survives, while the third changes every one. The numeric
    // expression form changes every comma and also folds full-width digits.
    struct Case {
        char const* name;
        void (*change)(CString&);
        char const* before;
        std::string after;
    } const cases[] = {
        {"localize the last dot", LocalizeStringDecimal, "1.234.5", "1.234,5"},
        {"delocalize the last comma", DelocalizeStringDecimal, "1,234,5", "1,234.5"},
        {"delocalize all commas", DelocalizeStringAllDecimals, "1,234,5", "1.234.5"},
        {"numeric expression", DelocalizeNumericExpression, "\xEF\xBC\x91,\xEF\xBC\x95+2,5", "1.5+2.5"},
        {"nothing to change", DelocalizeStringDecimal, "15", "15"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString s = UTF8(c.before);
        c.change(s);
        EXPECT_EQ(Text(s), c.after);
    }
}

TEST(NumberFormatting, WithADotDecimalLocalizingChangesNothing)
{
    // With a dot as the decimal character, turning it into a dot is no change, so the comma in 1,5
    // stays and reading the text stops there with 1.
    pt::SetUserLocale({u".", u","});
    LoadLocaleSeparators();
    CString s("1,5");
    DelocalizeStringAllDecimals(s);
    DelocalizeStringDecimal(s);
    EXPECT_EQ(Text(s), "1,5");
    EXPECT_EQ(Text(FloatToLocalizedString(0.5)), "0.5");
    EXPECT_EQ(LocalizedStringToFloat(CString("1,5")), 1);
    CString folded = UTF8("\xEF\xBC\x97");
    DelocalizeNumericExpression(folded);
    EXPECT_EQ(Text(folded), "7") << "full-width digits fold whatever the decimal";
    // This test does not use the CommaLocale fixture, so it has to restore the separators itself.
    pt::ResetUserLocale();
    LoadLocaleSeparators();
}

TEST(NumberFormatting, ResultsIgnoreTheProcessLocale)
{
    // Every function, once in the C locale and once in a comma-decimal one.
    auto results = [] {
        // The order matters: entries 0 to 5 are texts made by the functions under test, and
        // entries 6 to 8 are parsed values written by std::to_string. The loop below that changes
        // commas to dots relies on this split.
        std::vector<std::string> r;
        r.push_back(Text(FloatToString(1234.5)));
        r.push_back(Text(FloatToString(2.675, 2, true)));
        r.push_back(Text(FloatToString(0.125, 3, false)));
        r.push_back(Text(FloatToLocalizedString(1.5)));
        r.push_back(Text(Int64ToString(-1234567)));
        r.push_back(Text(UInt32ToString(1234567)));
        r.push_back(std::to_string(StringToFloat(CString("1.5e1"))));
        r.push_back(std::to_string(StringToFloat(CString("2,5"))));
        r.push_back(std::to_string(LocalizedStringToFloat(CString("3.25"))));
        return r;
    };
    std::vector<std::string> const inC = results();
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    std::string const saved = std::setlocale(LC_ALL, nullptr);
    // A failed call leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    // std::to_string follows the C locale too; the values are compared as
    // texts written in the same locale, so convert them back first.
    std::vector<std::string> inGerman = results();
    std::setlocale(LC_ALL, saved.c_str());
    // Starts at 6 so that a comma wrongly written by the number functions in entries 0 to 5 is
    // kept and still fails the comparison.
    for (std::size_t i = 6; i < inGerman.size(); ++i)
        for (char& ch : inGerman[i])
            if (ch == ',')
                ch = '.';
    EXPECT_EQ(inGerman, inC);
    EXPECT_EQ(inC[0], "1234.5");
    // The text 2,5 must stop at the comma even in the German locale, where the C library's own
    // strtod would read 2.5.
    EXPECT_EQ(inC[7], "2.000000");
}

TEST(NumberFormatting, CopyStringOwnsItsStorage)
{
    CString const source("shared text");
    CString copy = CopyString(source);
    EXPECT_TRUE(copy.Equals(source));
    // Unshared data changes in place; shared data would be copied first.
    auto const before = pt::GetHeapCalls();
    // This has to be the only call between the two snapshots, since any other allocation would be
    // counted as well.
    copy.SetUppercaseASCII();
    auto const after = pt::GetHeapCalls();
    // Allocations, resizes and frees are added together, so a copy made in any of these ways shows
    // up as a difference.
    EXPECT_EQ(after.allocs + after.resizes + after.frees, before.allocs + before.resizes + before.frees);
    EXPECT_EQ(Text(source), "shared text");
}

} // namespace
} // namespace Dravon
