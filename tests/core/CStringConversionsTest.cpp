/*
 * Checks conversions between CString and UTF-16, UTF-32, wide, multibyte, Pascal and platform
 * strings, in both directions. Expected text is mostly written as UTF-8 bytes and read back
 * through Text, while Count is checked separately because it counts characters, not bytes. ArrayOf
 * and CellsOf move cells between std::vector and CArray, and RandomSample has ICU produce the
 * reference forms for a round trip over random text. The scratch and autorelease tests depend on
 * the order of their statements, since the first looks at arrays shared between strings and the
 * second at a running count of live platform strings.
 */
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include "core/CString.h"
#include "plat/loop/AutoreleasePool.h"
#include "plat/testing/Strings.h"
#include "plat/text/Encoding.h"
#include "plat/text/String.h"
#include "support/StringBytes.h"

namespace Dravon {
namespace {

using test::Text;
using test::UTF8;
namespace text = plat::text;

constexpr unsigned int kMacRoman = text::kTextEncodingMacRoman;
unsigned int const kUTF32 = text::CreateTextEncoding(text::kTextEncodingUnicodeDefault, 0, text::kUnicode32BitFormat);

// Assign takes its length in bytes, hence the sizeof: three unsigned short cells pass 6. An empty
// vector passes 0.
template <class T>
CArray<T, CObjectBlock> ArrayOf(std::vector<T> const& cells)
{
    CArray<T, CObjectBlock> array;
    array.Assign(cells.data(), 0, cells.size() * sizeof(T));
    return array;
}

// Count gives cells, whereas Size gives bytes, so Count is the right end for pointer arithmetic on
// T. A vector also brings the equality operator that EXPECT_EQ needs.
template <class T>
std::vector<T> CellsOf(CArray<T, CObjectBlock> const& array)
{
    return std::vector<T>(array.Data(), array.Data() + array.Count());
}

TEST(CStringConversions, AssignmentFromEncodedTextAndArrays)
{
    // 0xD83D and 0xDE00 together encode U+1F600. The final 0 ends the text for the overload that
    // takes no count.
    unsigned short const pair[] = {'a', 0xD83D, 0xDE00, 0};
    // A high surrogate with no low one after it. It is expected to survive as the three bytes ED
    // A0 BD, which strict UTF-8 does not allow.
    unsigned short const lone[] = {0xD83D, 'x'};
    // 0x7FFFFFFF lies beyond Unicode and is expected to become U+FFFD, the bytes EF BF BD. It
    // still counts as one character, which makes four with the three before it.
    unsigned int const points[] = {'a', 0xE9, 0x1F600, 0x7FFFFFFF, 0};
    // Rows that begin with CString("x") prove that null, a zero count or an offset past the end
    // clears the old text instead of leaving it. Where two numbers follow the source they are
    // offset and count, and a count beyond the array is cut: offset 1 with count 50 on two bytes
    // yields just "b". In the repaired row each stray high byte turns into one ASCII character,
    // 0x80 into '?' and 0xA9 into 'c', so four bytes give four characters.
    struct Case {
        char const* name;
        CString string;
        std::string bytes;
        unsigned int count;
    } const cases[] = {
        {"UTF-16 surrogate pair is one character", CString().AssignUTF16(pair + 1, 2), "\xF0\x9F\x98\x80", 1},
        {"UTF-16 zero-terminated", CString().AssignUTF16(pair), "a\xF0\x9F\x98\x80", 2},
        {"UTF-16 from an offset", CString().AssignUTF16(pair, 1, 2), "\xF0\x9F\x98\x80", 1},
        {"UTF-16 lone surrogate kept as it stands", CString().AssignUTF16(lone, 2), "\xED\xA0\xBDx", 2},
        {"UTF-16 null", CString("x").AssignUTF16(static_cast<unsigned short const*>(nullptr)), "", 0},
        {"UTF-16 count 0", CString("x").AssignUTF16(pair, 0), "", 0},
        {"UTF-32 zero-terminated", CString().AssignUTF32(points),
         "a\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD", 4},
        {"UTF-32 from an offset", CString().AssignUTF32(points, 1, 1), "\xC3\xA9", 1},
        {"UTF-32 null", CString("x").AssignUTF32(static_cast<unsigned int const*>(nullptr), 3), "", 0},
        {"UTF-8 repaired", CString().SetUTF8(ArrayOf<unsigned char>({'x', 'a', 0x80, 'b', 0xA9}), 1, 4), "a?bc", 4},
        {"UTF-8 range cut at the array's end", CString().SetUTF8(ArrayOf<unsigned char>({'a', 'b'}), 1, 50), "b", 1},
        {"UTF-8 offset past the end", CString("x").SetUTF8(ArrayOf<unsigned char>({'a'}), 5, 1), "", 0},
        {"UTF-16", CString().SetUTF16(ArrayOf<unsigned short>({'a', 0xD83D, 0xDE00}), 1, 2), "\xF0\x9F\x98\x80", 1},
        {"code points", CString().SetUnicode(ArrayOf<unsigned int>({0xE9, 'z'}), 0, 2), "\xC3\xA9z", 2},
        {"multibyte", CString().SetMultibyte(ArrayOf<char>({'\x8E', 'a'}), 0, 9, kMacRoman), "\xC3\xA9" "a", 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.string), c.bytes);
        EXPECT_EQ(c.string.Count(), c.count);
    }
}

// Random valid text (no surrogates, up to U+10FFFF) in ICU's three forms.
struct Sample {
    std::u32string points;
    std::u16string utf16;
    std::string utf8;
};

// Draws the code points first, then lets ICU derive UTF-16 from them and UTF-8 from that UTF-16.
// The three forms therefore describe the same text without using CString. A length of 0 is
// possible, so the empty string gets tested too.
Sample RandomSample(std::mt19937& random)
{
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> plane(0, 3);
    Sample s;
    for (int i = length(random); i > 0; --i) {
        // Choosing a limit first gives one-, two-, three- and four-byte characters a fair share. A
        // single draw up to U+10FFFF would land above U+FFFF about 94 times in 100. The lower
        // bound of 1 keeps zero out of the text.
        static char32_t const kLimits[] = {0x80, 0x800, 0x10000, 0x110000};
        char32_t c = std::uniform_int_distribution<char32_t>(1, kLimits[plane(random)] - 1)(random);
        // Moves a surrogate into valid range: 0xD800 becomes 0xC800 and 0xDFFF becomes 0xCFFF.
        if (c >= 0xD800 && c <= 0xDFFF)
            c -= 0x1000;
        s.points.push_back(c);
    }
    // Both ICU calls share this status. ICU functions do nothing once it holds a failure, so the
    // one check at the end covers the two of them.
    UErrorCode status = U_ZERO_ERROR;
    // Room for the worst case, a surrogate pair per code point. The real length comes back in
    // units and the string is then cut to it.
    s.utf16.resize(s.points.size() * 2);
    int32_t units = 0;
    u_strFromUTF32(reinterpret_cast<UChar*>(s.utf16.data()), static_cast<int32_t>(s.utf16.size()), &units,
                   reinterpret_cast<UChar32 const*>(s.points.data()), static_cast<int32_t>(s.points.size()), &status);
    s.utf16.resize(static_cast<std::size_t>(units));
    // A valid code point needs at most four bytes in UTF-8.
    s.utf8.resize(s.points.size() * 4);
    int32_t bytes = 0;
    u_strToUTF8(s.utf8.data(), static_cast<int32_t>(s.utf8.size()), &bytes,
                reinterpret_cast<UChar const*>(s.utf16.data()), units, &status);
    s.utf8.resize(static_cast<std::size_t>(bytes));
    // When the output fills the buffer exactly, ICU reports a warning about the absent terminator.
    // U_SUCCESS accepts warnings, so such a sample still passes.
    EXPECT_TRUE(U_SUCCESS(status));
    return s;
}

TEST(CStringConversions, AgreesWithICUOnValidText)
{
    // The fixed seed makes a failing round come up again on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        Sample const s = RandomSample(random);
        SCOPED_TRACE(::testing::Message() << "round " << round << ", UTF-8 " << ::testing::PrintToString(s.utf8));
        CString const string = UTF8(s.utf8);
        // A wrong count here would make the comparisons below noise, so the test stops at once.
        ASSERT_EQ(string.Count(), s.points.size());

        CArray<unsigned short, CObjectBlock> utf16;
        EXPECT_EQ(string.GetUTF16(utf16), s.utf16.size());
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t const*>(utf16.Data()), utf16.Count()), s.utf16);
        CArray<unsigned int, CObjectBlock> utf32;
        EXPECT_EQ(string.GetUnicode(utf32), s.points.size());
        EXPECT_EQ(std::u32string(reinterpret_cast<char32_t const*>(utf32.Data()), utf32.Count()), s.points);
        // Each wchar_t carries one UTF-16 unit, even where wchar_t has 32 bits. A character above
        // U+FFFF thus takes two elements, and the length matches utf16 rather than points.
        std::wstring const wide = string.GetWString();
        EXPECT_EQ(std::u16string(wide.begin(), wide.end()), s.utf16);

        // One object takes all three conversions in turn, so each must fully replace what the last
        // one left.
        CString back;
        back.AssignUTF16(reinterpret_cast<unsigned short const*>(s.utf16.data()),
                         static_cast<unsigned int>(s.utf16.size()));
        EXPECT_EQ(Text(back), s.utf8);
        EXPECT_EQ(back.Count(), s.points.size());
        back.AssignUTF32(reinterpret_cast<unsigned int const*>(s.points.data()),
                         static_cast<unsigned int>(s.points.size()));
        EXPECT_EQ(Text(back), s.utf8);
        back.SetWChar(ArrayOf(std::vector<wchar_t>(wide.begin(), wide.end())), 0,
                      static_cast<unsigned int>(wide.size()));
        EXPECT_EQ(Text(back), s.utf8);
        EXPECT_EQ(back.Count(), s.points.size());
    }
}

// A pointer from AsUTF16 without an array argument is good only until the next such call, on
// whichever string that is made.
TEST(CStringConversions, ScratchConversionsShareOneArrayEach)
{
    CString const a("first");
    // The literal is split because a hex escape takes in as many hex digits as follow, and 'c' is
    // one.
    CString const b = UTF8("s\xC3\xA9" "cond");
    unsigned short const* first = a.AsUTF16();
    unsigned short const* second = b.AsUTF16();
    EXPECT_EQ(first, second) << "one array serves every string";
    EXPECT_EQ(second[1], 0xE9u);
    // "sécond" has six units though seven bytes, so index 6 is the terminator.
    EXPECT_EQ(second[6], 0u);
    EXPECT_STREQ(b.AsUTF8(), "s\xC3\xA9" "cond");
    EXPECT_STREQ(CString().AsUTF8(), "");
    // The string is a temporary and is gone after this statement. The pointer can still be read
    // because the scratch array does not belong to the string.
    unsigned int const* points = UTF8("\xF0\x9F\x98\x80z").AsUTF32();
    EXPECT_EQ(points[0], 0x1F600u);
    EXPECT_EQ(points[1], unsigned('z'));
    EXPECT_EQ(points[2], 0u);
    EXPECT_STREQ(UTF8("caf\xC3\xA9").AsMultibyte(kMacRoman), "caf\x8E");

    // With an array of the caller's own, the result does not depend on the shared one. Five
    // letters and the terminator make 6 bytes.
    CArray<unsigned char, CObjectBlock> mine;
    EXPECT_STREQ(a.AsUTF8(mine), "first");
    EXPECT_EQ(mine.Size(), 6u) << "the terminator is part of the array";
}

TEST(CStringConversions, EveryMacRomanByteRoundTrips)
{
    std::string all;
    // An int counter is needed, since an unsigned char could not reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    CString s;
    s.AssignMultibyte(all.data(), static_cast<unsigned int>(all.size()), kMacRoman);
    // 256 characters from 256 bytes shows that each byte maps to one character and that the zero
    // byte, which comes first, does not end counted input.
    EXPECT_EQ(s.Count(), 256u);
    EXPECT_EQ(s.GetCString(kMacRoman), all);
}

TEST(CStringConversions, MultibyteForms)
{
    CString s;
    EXPECT_EQ(Text(s.AssignMultibyte("x\x8E", kMacRoman)), "x\xC3\xA9");
    // Offset 2 and count 2 pick the bytes 82 A0, a single Shift JIS character.
    EXPECT_EQ(Text(s.AssignMultibyte("ab\x82\xA0", 2, 2, text::kTextEncodingShiftJIS)), "\xE3\x81\x82");
    EXPECT_EQ(Text(s.AssignMultibyte("abc", 3, 0x7777)), "") << "an unknown encoding gives the empty string";
    EXPECT_EQ(Text(s.SetCString(std::string("\x8E\x8F"), kMacRoman)), "\xC3\xA9\xC3\xA8");

    // Unmappable characters fall back to a substitute rather than fail.
    std::string const lossy = UTF8("a\xE2\x82\xAC" "b\xE4\xB8\x80").GetCString(text::kTextEncodingISOLatin1);
    // The euro sign and U+4E00 have no place in Latin-1, and each leaves one byte, at index 1 and
    // 3. Their values are not checked, only that the neighbours stay in position.
    ASSERT_EQ(lossy.size(), 4u);
    EXPECT_EQ(lossy[0], 'a');
    EXPECT_EQ(lossy[2], 'b');

    CArray<char, CObjectBlock> out;
    EXPECT_EQ(CString().GetMultibyte(out, kMacRoman), 0u);
    EXPECT_EQ(CString("x").GetMultibyte(out, 0x7777), 0u);
    EXPECT_EQ(out.Size(), 0u);

    // Regression: UTF-32 takes four bytes per ASCII byte, more than the first
    // guess of the output's size; the result used to be cut short.
    CString const many('a', 1000);
    // Exactly 4 bytes for each of the 1000 characters, so no byte order mark is added. Byte 3996
    // starts the last character, and finding 'a' there means the low byte comes first.
    EXPECT_EQ(many.GetMultibyte(out, kUTF32), 4000u);
    EXPECT_EQ(out.Data()[3996], 'a');
}

TEST(CStringConversions, PascalStrings)
{
    CString const longText('x', 300);
    // One length byte, 255 text bytes and one more that must stay 0.
    unsigned char buffer[257] = {};
    EXPECT_FALSE(longText.GetPString(buffer, 255, kMacRoman));
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(buffer[255], 'x');
    EXPECT_EQ(buffer[256], 0) << "nothing past the capacity";

    // The capacity counts text bytes without the length byte, so "abc" fits in 3. The result says
    // whether the whole text was stored; a cut text is still written, with a matching length byte.
    struct Case {
        char const* name;
        CString text;
        unsigned int capacity;
        bool whole;
        std::string stored;
    } const cases[] = {
        {"fits", UTF8("caf\xC3\xA9"), 10, true, "caf\x8E"},
        {"fits exactly", CString("abc"), 3, true, "abc"},
        {"cut at the capacity", CString("abcd"), 3, false, "abc"},
        {"empty", CString(), 10, true, ""},
        {"capacity 0", CString("a"), 0, false, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char out[16];
        // The filler exposes stray writes: the byte right after the stored text must still be
        // 0xEE, so no terminator is added either.
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(c.text.GetPString(out, c.capacity, kMacRoman), c.whole);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), c.stored);
        EXPECT_EQ(out[1 + out[0]], 0xEE);
    }

    // The length byte 3 leaves the final 'z' outside the string.
    unsigned char const pascal[] = {3, 'a', 0x8E, 'b', 'z'};
    CString s;
    EXPECT_EQ(Text(s.SetPString(pascal, kMacRoman)), "a\xC3\xA9" "b");
    EXPECT_EQ(Text(s.SetPString(nullptr, kMacRoman)), "");
    unsigned char qz[8];
    EXPECT_TRUE(CString("ab").GetQZPString(qz, 7));
    EXPECT_EQ(qz[0], 2);
}

TEST(CStringConversions, WideCells)
{
    CString const emoji = UTF8("\xF0\x9F\x98\x80");
    CArray<wchar_t, CObjectBlock> cells;
    EXPECT_EQ(emoji.GetWChar(cells), 2u);
    // This initializer and the one below with 0x7FFFFFFE hold constants; the latter compiles only
    // where wchar_t has 32 bits.
    EXPECT_EQ(CellsOf(cells), (std::vector<wchar_t>{0xD83D, 0xDE00}));
    CString back;
    back.SetWChar(cells, 0, 2);
    EXPECT_TRUE(back.Equals(emoji));
    EXPECT_EQ(back.Count(), 1u);

    // A cell may hold any 32-bit value; the largest takes six bytes.
    back.SetWChar(ArrayOf(std::vector<wchar_t>{0x7FFFFFFE, 0x7FFFFFFE}), 0, 2);
    // The lead byte FD carries the top bit and five more bytes carry six bits each. Two such cells
    // in a row need 12 bytes of output, six times the number of cells.
    EXPECT_EQ(Text(back), "\xFD\xBF\xBF\xBF\xBF\xBE\xFD\xBF\xBF\xBF\xBF\xBE");
    EXPECT_EQ(back.Count(), 2u);

    // The array still holds the emoji's two cells here, so a size of 0 shows that an empty string
    // clears the output.
    EXPECT_EQ(CString().GetWChar(cells), 0u);
    EXPECT_EQ(cells.Size(), 0u);
    std::wstring wide = L"old";
    EXPECT_EQ(CString().GetWString(wide), 0u);
    EXPECT_TRUE(wide.empty());
}

// The capacity is compared with the UTF-8 byte count, not with the units really needed. That is
// enough because a UTF-8 sequence yields no more units than it has bytes: the emoji's 4 bytes give
// 2. A refusal returns 0xFFFFFFFF.
TEST(CStringConversions, UTF16IntoACallerBuffer)
{
    unsigned short out[8] = {};
    CString const two = UTF8("\xC3\xA9\xC3\xA9");
    EXPECT_EQ(two.GetUTF16(out, 3), 0xFFFFFFFFu) << "4 bytes exceed 3 units, though 2 units would fit";
    EXPECT_EQ(out[0], 0u) << "nothing written";
    EXPECT_EQ(two.GetUTF16(out, 4), 2u);
    EXPECT_EQ(out[1], 0xE9u);
    EXPECT_EQ(CString().GetUTF16(out, 0), 0u);
    EXPECT_EQ(two.GetUTF16(out, -1), 0xFFFFFFFFu);
    EXPECT_EQ(UTF8("\xF0\x9F\x98\x80").GetUTF16(out, 4), 2u);
}

TEST(CStringConversions, PlatformStrings)
{
    // Five characters but six UTF-16 units, because the emoji needs a pair. Length counts units
    // and Count counts characters.
    CString const s = UTF8("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");
    auto const platform = s.CreateCFString();
    EXPECT_EQ(platform->Length(), 6u);
    EXPECT_FALSE(platform->IsMutable());
    CString back;
    back.SetCFString(platform.get());
    EXPECT_TRUE(back.Equals(s));
    EXPECT_EQ(back.Count(), 5u);
    EXPECT_TRUE(s.CreateMutableCFString()->IsMutable());

    // Text the platform refuses gives an empty mutable string.
    for (CString const& refused : {CString(), UTF8("a\xF8\x88\x80\x80\x80"), UTF8("\xED\xA0\x80")}) {
        // The refused texts are the empty string, a five-byte sequence for 0x200000 and an encoded
        // surrogate. Being mutable is what tells this result from a normal one, which is
        // immutable.
        auto const made = refused.CreateCFString();
        EXPECT_EQ(made->Length(), 0u);
        EXPECT_TRUE(made->IsMutable());
        EXPECT_EQ(refused.CreateMutableCFString()->Length(), 0u);
    }
    back.SetCFString(nullptr);
    EXPECT_TRUE(back.Equals(CString()));
    // Gives the string content again, so that the next check proves an empty platform string
    // clears it.
    back = "x";
    back.SetNSString(text::String::CreateMutable().get());
    EXPECT_TRUE(back.Equals(CString()));
}

// An autoreleased platform string lives until the innermost pool ends, and
// only that long.
TEST(CStringConversions, AutoreleasedPlatformStringsLiveUntilTheirPoolEnds)
{
    // The count is compared with this starting value because other platform strings may already be
    // alive.
    std::size_t const before = plat::testing::LiveStrings();
    {
        plat::loop::AutoreleasePool outer;
        text::String const* kept = nullptr;
        {
            plat::loop::AutoreleasePool inner;
            text::String const* const string = UTF8("\xC3\xA9t\xC3\xA9").GetAutoreleaseNSString();
            ASSERT_NE(string, nullptr);
            EXPECT_EQ(string->Characters(), u"\u00E9t\u00E9");
            EXPECT_EQ(plat::testing::LiveStrings(), before + 1);
            kept = CString("a\0b", 3u).GetAutoreleaseNSString();
            EXPECT_EQ(kept->Characters(), u"a") << "the text ends at its first zero byte";
            EXPECT_EQ(CString().GetAutoreleaseNSString()->Length(), 0u);
            EXPECT_EQ(UTF8("\xED\xA0\x80").GetAutoreleaseNSString(), nullptr) << "not UTF-8";
            // Three strings were made: the accented one, "a" and the empty one. The refused text
            // returned null and added none.
            EXPECT_EQ(plat::testing::LiveStrings(), before + 3);
        }
        EXPECT_EQ(plat::testing::LiveStrings(), before);
        // The string kept pointed to went with the inner pool, so it is assigned anew before any
        // further use. The outer pool is now the innermost and owns the new string.
        kept = CString("outer").GetAutoreleaseNSString();
        EXPECT_EQ(plat::testing::LiveStrings(), before + 1);
    }
    EXPECT_EQ(plat::testing::LiveStrings(), before);
}

} // namespace
} // namespace Dravon
