/*
 * Checks which script encoding is chosen for a character, a string, a script code and the system.
 * A character is looked up by range; where its range is shared by several East Asian scripts, or
 * has no row, the application's encoding influences the result. A string takes the strongest
 * script found among its characters. The application's encoding is therefore an input to these
 * tests, set through a ScopedApplicationEncoding before the call.
 */
#include "core/Encodings.h"

#include <gtest/gtest.h>

#include "core/CString.h"
#include "plat/testing/Script.h"
#include "plat/text/Encoding.h"

namespace Dravon {
namespace {

using plat::testing::ScopedApplicationEncoding;

TEST(Encodings, CharacterByRange)
{
    // The three columns together show which rule applied. 0, 1, 3 is the application's own
    // encoding, for characters without a row; 1, 1, 3 is the Han default, which turns to Japanese
    // for a Roman application; equal values mean that the range alone decides. Neighbouring values
    // mark where a range ends: 0x20000 still gets the Han default, 0x2A6D7 no longer does.
    struct Case {
        unsigned int character;
        unsigned int roman;    // with a Roman application
        unsigned int japanese; // with a Japanese application
        unsigned int korean;   // with a Korean application
    } const cases[] = {
        {'A', 0, 0, 0},
        {0x036F, 0, 0, 0},
        {0x03B1, 6, 6, 6},       // Greek
        {0x0416, 7, 7, 7},       // Cyrillic
        {0x0500, 0, 1, 3},       // between the Cyrillic and Armenian rows
        {0x05D0, 5, 5, 5},       // Hebrew
        {0x0627, 4, 4, 4},       // Arabic
        {0x0905, 9, 9, 9},       // first Indic block
        {0x0985, 13, 13, 13},
        {0x0E01, 21, 21, 21},    // Thai
        {0x0EFF, 22, 22, 22},    // last Indic block
        {0x0F40, 26, 26, 26},
        {0x1100, 3, 3, 3},       // Hangul jamo
        {0x2E80, 1, 1, 3},       // Han radicals: the Han default
        {0x3000, 1, 1, 3},
        {0x3004, 1, 1, 1},
        {0x3021, 25, 25, 25},
        {0x302E, 3, 3, 3},
        {0x3036, 1, 1, 1},
        {0x3037, 1, 1, 3},
        {0x3042, 1, 1, 1},       // hiragana
        {0x3105, 2, 2, 2},       // bopomofo
        {0x3131, 3, 3, 3},
        {0x327F, 3, 3, 3},
        {0x32D0, 1, 1, 1},
        {0x3371, 1, 1, 3},
        {0x4E00, 1, 1, 3},       // unified ideographs
        {0xA000, 25, 25, 25},    // Yi
        {0xAC00, 3, 3, 3},       // Hangul syllables
        {0xFA0C, 25, 25, 25},
        {0xFE70, 4, 4, 4},
        {0xFF10, 1, 1, 3},       // full-width digits
        {0xFF71, 1, 1, 1},       // half-width katakana
        {0xFFA1, 3, 3, 3},
        {0xFFFF, 0, 1, 3},       // no row: the application's
        {0x20000, 1, 1, 3},
        {0x2A6D7, 0, 1, 3},
        {0x2F800, 1, 1, 3},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.character);
        {
            // Each setting has a block of its own, so it ends before the next begins.
            ScopedApplicationEncoding const application(plat::text::kTextEncodingMacRoman);
            EXPECT_EQ(CharToEncoding(c.character), c.roman);
        }
        {
            ScopedApplicationEncoding const application(plat::text::kTextEncodingMacJapanese);
            EXPECT_EQ(CharToEncoding(c.character), c.japanese);
        }
        {
            ScopedApplicationEncoding const application(plat::text::kTextEncodingMacKorean);
            EXPECT_EQ(CharToEncoding(c.character), c.korean);
        }
    }
}

TEST(Encodings, HanDefaultIsJapaneseOutsideEastAsia)
{
    // Applications 1, 2, 3 and 25 keep their own encoding for a Han character; the others tried,
    // 0, 4 and 6, fall back to 1.
    struct Case {
        unsigned int application, han;
    } const cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {25, 25}, {6, 1}, {4, 1}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.application);
        ScopedApplicationEncoding const application(c.application);
        EXPECT_EQ(CharToEncoding(0x4E00), c.han);
    }
}

TEST(Encodings, StringByPriority)
{
    // The order of strength is Hangul, kana, bopomofo, Yi, Arabic, Hebrew. The winner stands first
    // in the Hangul row and last in the other mixed rows, so position cannot be what decides.
    // Greek has no rank: alone it gives the application's 7 and not its own 6, whereas plain ASCII
    // gives 0 whatever the application.
    struct Case {
        char const* name;
        wchar_t const* text;
        unsigned int application;
        unsigned int encoding;
    } const cases[] = {
        {"empty gives the application's", L"", 7, 7},
        {"ASCII", L"plain text", 7, 0},
        {"Hangul and kana", L"a\xAC00\x3042", 0, 3},
        {"kana and bopomofo", L"\x3105\x3042", 0, 1},
        {"bopomofo and Yi", L"\xA000\x3105", 0, 2},
        {"Yi and Arabic", L"\x0627\xA000", 0, 25},
        {"Arabic and Hebrew", L"\x05D0\x0627", 0, 4},
        {"Hebrew", L"x\x05D0", 0, 5},
        {"Greek only gives the application's", L"\x03B1\x03B2", 7, 7},
        {"Greek and Hebrew", L"\x03B1\x05D0", 7, 5},
        {"Han with a Korean application", L"\x4E00", 3, 3},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedApplicationEncoding const application(c.application);
        EXPECT_EQ(BestStringEncoding(CString(c.text)), c.encoding);
    }
}

TEST(Encodings, SystemAndScriptEncodings)
{
    EXPECT_EQ(ScriptCodeToEncoding(1), 1u);
    // 40 is not passed through as 1 is; it falls back to 0.
    EXPECT_EQ(ScriptCodeToEncoding(40), 0u);
    {
        // The stand-in's system script is Roman, so the application decides.
        ScopedApplicationEncoding const application(plat::text::kTextEncodingMacJapanese);
        EXPECT_EQ(GetSystemEncoding(), 1u);
    }
    ScopedApplicationEncoding const application(plat::text::kTextEncodingMacRoman);
    EXPECT_EQ(GetSystemEncoding(), 0u);
}

} // namespace
} // namespace Dravon
