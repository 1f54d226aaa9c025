/*
 * Checks the platform string from creation through case mapping and formatting, reading results
 * back as UTF-8 bytes. Strings are built from UTF-8, but their length counts UTF-16 units, so the
 * two sizes differ outside ASCII. Two tests switch a process-wide locale to show that the string
 * ignores it, and must put the old one back before they end.
 */
#include <clocale>
#include <string>

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include "plat/text/String.h"

namespace text = plat::text;

namespace {

// One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair needs four for its two
// units, so Length() * 3 is enough. For U+1F600 that gives 2 * 3 + 1 = 7 bytes, of which 4 are
// kept by the resize to the returned count.
std::string UTF8Of(text::String const& s)
{
    std::string out(s.Length() * 3 + 1, '\0');
    out.resize(s.GetUTF8(reinterpret_cast<unsigned char*>(out.data()), out.size()));
    return out;
}

// The size is passed along, so a zero byte inside the text does not end it. The result is null
// when the bytes are refused.
std::unique_ptr<text::String> Make(std::string const& bytes)
{
    return text::String::CreateWithUTF8(bytes.data(), bytes.size());
}

TEST(PlatformString, CreationRefusesMalformedUTF8)
{
    struct Case {
        char const* name;
        std::string bytes;
        bool accepted;
        // Expected UTF-16 units, compared only for accepted rows: the five bytes of U+00E9 and
        // U+20AC make 2.
        std::size_t units;
    } const cases[] = {
        {"empty", "", true, 0},
        {"ASCII with a zero byte", std::string("a\0b", 3), true, 3},
        {"two-byte and three-byte", "\xC3\xA9\xE2\x82\xAC", true, 2},
        {"four-byte becomes a pair", "\xF0\x9F\x98\x80", true, 2},
        {"overlong zero", "\xC0\x80", false, 0},
        {"encoded surrogate", "\xED\xA0\x80", false, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, 0},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false, 0},
        {"sequence cut short", "a\xE2\x82", false, 0},
        {"lone continuation byte", "\x80", false, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const s = Make(c.bytes);
        ASSERT_EQ(s != nullptr, c.accepted);
        if (s) {
            EXPECT_FALSE(s->IsMutable());
            EXPECT_EQ(s->Length(), c.units);
            EXPECT_EQ(UTF8Of(*s), c.bytes);
        }
    }
}

TEST(PlatformString, GetUTF8WritesWholeCharactersOnly)
{
    // The literal is split because a hex escape would otherwise take the b as another digit.
    auto const s = Make("a\xE2\x82\xAC" "b");
    unsigned char buffer[8] = {};
    EXPECT_EQ(s->GetUTF8(buffer, 3), 1u) << "the euro sign does not fit after a";
    // One byte for a and three for the euro sign fill the four exactly, with no room set aside for
    // a terminator.
    EXPECT_EQ(s->GetUTF8(buffer, 4), 4u);
    EXPECT_EQ(s->GetUTF8(buffer, 0), 0u);
}

TEST(PlatformString, CaseMappingIgnoresLocaleAndMayChangeLength)
{
    // A Turkish default locale would map i to a dotted capital I; the
    // platform string must not follow it.
    std::string const saved = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("tr_TR", &status);
    struct Case {
        char const* name;
        std::string in;
        bool upper;
        std::string out;
    } const cases[] = {
        {"sharp s grows", "stra\xC3\x9F" "e", true, "STRASSE"},
        {"i becomes I, not the Turkish dotted capital", "i", true, "I"},
        {"dotted capital I lowers to two characters", "\xC4\xB0", false, "i\xCC\x87"},
        {"final sigma rule of the root locale", "\xCE\x9F\xCE\xA3", false, "\xCE\xBF\xCF\x82"},
        {"outside the BMP", "\xF0\x90\x90\x80", false, "\xF0\x90\x90\xA8"},
        {"empty", "", true, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Strings from Make are immutable and would refuse the mapping, hence the mutable copy.
        auto const s = text::String::CreateMutableCopy(*Make(c.in));
        EXPECT_TRUE(c.upper ? s->Uppercase() : s->Lowercase());
        EXPECT_EQ(UTF8Of(*s), c.out);
    }
    // ICU calls do nothing when the status they are given already holds an error, so it is cleared
    // to let the restore run.
    status = U_ZERO_ERROR;
    uloc_setDefault(saved.c_str(), &status);
}

TEST(PlatformString, ImmutableStringsRefuseCaseMapping)
{
    auto const s = Make("abc");
    EXPECT_FALSE(s->Uppercase());
    EXPECT_EQ(UTF8Of(*s), "abc");
    auto const empty = text::String::CreateMutable();
    EXPECT_TRUE(empty->IsMutable());
    EXPECT_EQ(empty->Length(), 0u);
}

TEST(PlatformString, FormattingUsesTheCNumericLocale)
{
    // The process's C locale writes a comma; the platform must not.
    std::string const saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    // Under the German locale printf would write 1,50 and group the last number by thousands. The
    // expected text has a point and no grouping, although the ' flag asks for it.
    auto const fixed = text::String::CreateWithFormat("%.2f|%.13g|%'d", 1.5, 0.25, 1234567);
    // Restored before the assertion below, which would leave the function early on failure.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(UTF8Of(*fixed), "1.50|0.25|1234567");
}

TEST(PlatformString, FormattingThatIsNotUTF8Fails)
{
    // The byte 0xFF cannot occur in UTF-8, so the formatted result cannot become a string.
    EXPECT_EQ(text::String::CreateWithFormat("%s", "\xFF"), nullptr);
    EXPECT_EQ(text::String::CreateWithFormat(nullptr), nullptr);
}

} // namespace
