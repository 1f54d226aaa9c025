/*
 * Checks how a framework font is built from two translatable string keys, one for the family and
 * one for the size, over a fallback font, and how font and theme questions go to the current
 * process. The font tests put translations into the shared string table, call MakeFrameworkFont
 * and compare the typeface, size and text mode of the result. The table outlives a single call, so
 * it is disposed of around each test and between table cases. The process tests depend on which
 * process is current, another piece of global state.
 */
#include "graphics/FrameworkFonts.h"

#include <string>

#include <gtest/gtest.h>

#include "core/CBlock.h"
#include "core/CProcess.h"
#include "core/CStringTable.h"
#include "core/Framework.h"
#include "graphics/ProcessThemes.h"
#include "plat/font/Font.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using plat::font::Font;
using test::Text;

// The default text follows the equals sign. An untranslated key yields "<default>", which leaves
// that property to the fallback.
char const kNameKey[] = "$$$/private/Dravon/Font/Mac/UI/Name=<default>";
char const kSizeKey[] = "$$$/private/Dravon/Font/Mac/UI/Size=<default>";

// An empty string table for each test; a translation is an entry of it.
class FrameworkFontsTest : public testing::Test {
protected:
    void SetUp() override { DravonDispose(); }
    void TearDown() override { DravonDispose(); }

    // Entries are filed under the bare path, without the "$$$" and the default that the full key
    // carries.
    static void Translate(char const* key, char const* text)
    {
        // Null adds no entry, while an empty string is a real translation; the "empty family" case
        // relies on the difference.
        if (text)
            CStringTable::Get(true)->Insert(key, CString(text), true);
    }
};

// The fallback is the small system font; the style asked for is italic.
TEST_F(FrameworkFontsTest, KeysChooseFamilyAndSize)
{
    constexpr unsigned kItalic = plat::font::kItalicFontMask;
    struct Case {
        char const* name;
        char const* family; // translations; null: none, the key's default
        char const* size;
        // Compared by address, so equal arguments must yield the same Font object, even across the
        // disposal in the loop.
        Font const* typeface;
        int fontSize;
        // Shows which path was taken: a translated family gives transparent text even when it is
        // unknown and the system typeface stands in, while a default family keeps the fallback's
        // opaque mode.
        ETextMode mode;
    } const cases[] = {
        {"both default", nullptr, nullptr, Font::SystemFont(11), 11, kTextMode_Opaque},
        {"size 0", nullptr, "0", Font::SystemFont(1), 1, kTextMode_Opaque},
        {"size -4", "<default>", "-4", Font::SystemFont(1), 1, kTextMode_Opaque},
        {"size 9", nullptr, "9", Font::SystemFont(9), 9, kTextMode_Opaque},
        {"size not a number", nullptr, "big", Font::SystemFont(1), 1, kTextMode_Opaque},
        {"family at the fallback's size", "DejaVu Serif", nullptr, Font::WithFamily("DejaVu Serif", kItalic, 11), 11,
         kTextMode_Transparent},
        {"family and size", "DejaVu Serif", "20", Font::WithFamily("DejaVu Serif", kItalic, 20), 20,
         kTextMode_Transparent},
        {"family and size 0", "DejaVu Serif", "0", Font::WithFamily("DejaVu Serif", kItalic, 1), 1,
         kTextMode_Transparent},
        // A font keeps its size in 16 bits: 70000 would come back as 4464.
        {"size past 16 bits", nullptr, "70000", Font::SystemFont(32767), 32767, kTextMode_Opaque},
        {"family and a size past 16 bits", "DejaVu Serif", "99999", Font::WithFamily("DejaVu Serif", kItalic, 32767),
         32767, kTextMode_Transparent},
        {"unknown family", "No Such Family", "10", Font::SystemFont(10), 10, kTextMode_Transparent},
        {"empty family", "", "10", Font::SystemFont(10), 10, kTextMode_Transparent},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's entries; otherwise a null translation would still find the
        // last family or size.
        DravonDispose();
        Translate("/private/Dravon/Font/Mac/UI/Name", c.family);
        Translate("/private/Dravon/Font/Mac/UI/Size", c.size);
        CFont const fallback(1, kTextMode_Opaque);
        // Style 2 is the italic that the expected family typefaces are made with.
        CFont const font = MakeFrameworkFont(CString(kNameKey), CString(kSizeKey), 2, fallback);
        EXPECT_EQ(font.GetData().typeface, c.typeface);
        EXPECT_EQ(font.GetSize(), c.fontSize);
        EXPECT_EQ(font.GetData().textMode, c.mode);
        EXPECT_EQ(fallback.GetSize(), 11) << "the fallback itself is left alone";
    }
}

// Unchanged, the fallback is shared, not copied; a family is made with the
// style given.
TEST_F(FrameworkFontsTest, FallbackIsSharedWhenNothingIsTranslated)
{
    CFont const fallback(4, kTextMode_Transparent);
    EXPECT_TRUE(MakeFrameworkFont(CString(kNameKey), CString(kSizeKey), 1, fallback).SharesDataWith(fallback));
    Translate("/private/Dravon/Font/Mac/UI/Name", "DejaVu Sans Mono");
    CFont const font = MakeFrameworkFont(CString(kNameKey), CString(kSizeKey), 1, fallback);
    // Only the family is translated, so the size 13 comes from the fallback, and style 1 becomes
    // the bold mask.
    EXPECT_EQ(font.GetData().typeface, Font::WithFamily("DejaVu Sans Mono", plat::font::kBoldFontMask, 13));
    EXPECT_EQ(font.GetStyle(), CFlags<unsigned int>(1));
    EXPECT_EQ(Text(font.GetName()), "DejaVu Sans Mono");
}

// The size a string dictionary gives, read as a number and raised to 1.
TEST_F(FrameworkFontsTest, DictionaryGivingZeroAsTheSize)
{
    // The dictionary is big-endian UTF-16: a byte order mark, then a zero byte before each ASCII
    // character.
    std::string bytes = "\xFE\xFF";
    for (char const c : std::string("$$$/private/Dravon/Font/Mac/UIMicro/Size=0\n"))
        bytes += std::string {'\0', c};
    CObjectBlock dictionary(bytes.data(), 0, bytes.size(), 1);
    CStringTable::Get(true)->AddDictionary(dictionary, true);
    CFont const fallback(1, kTextMode_Transparent);
    CFont const font = MakeFrameworkFont(CString("$$$/private/Dravon/Font/Mac/UIMicro/Name=<default>"),
                                         CString("$$$/private/Dravon/Font/Mac/UIMicro/Size=<default>"), 0, fallback);
    EXPECT_EQ(font.GetSize(), 1);
    // The dictionary has no family entry, so the system typeface stays, remade at size 1.
    EXPECT_EQ(font.GetData().typeface, Font::SystemFont(1));
    EXPECT_EQ(fallback.GetSize(), 11);
}

// Its answers differ from the base process's 0 and 2, and each font kind gets a size of its own,
// so a test can tell that the override ran and with which kind.
class ThemedProcess : public CProcess {
public:
    ThemedProcess() : CProcess(false) {}
    int GetFontTheme() const override { return 3; }
    int GetColorTheme() const override { return 0; }
    void MakeFont(EFont kind, CFont& font) override { font.SetSize(10 + kind); }
};

TEST(ProcessFonts, NoProcessAnswersAsTheBaseProcess)
{
    // The current process is global, so it is put back at the end; a failed EXPECT does not stop
    // the test before that.
    CProcess* const previous = CProcess::Get();
    CProcess::SetCurrent(nullptr);
    EXPECT_EQ(GetProcessFontTheme(), 0);
    EXPECT_EQ(GetProcessColorTheme(), 2);
    CFont font(0, kTextMode_Transparent);
    MakeProcessFont(kFont_UIBold, font);
    EXPECT_EQ(font.GetSize(), 13);
    CProcess::SetCurrent(previous);
}

TEST(ProcessFonts, TheCurrentProcessDecides)
{
    {
        CProcess base(false);
        EXPECT_EQ(GetProcessFontTheme(), 0);
        EXPECT_EQ(GetProcessColorTheme(), 2);
        CFont font(0, kTextMode_Transparent);
        // A copy shares its data with the original until one of them changes, so sharing
        // afterwards proves that the call wrote nothing.
        CFont const before(font);
        MakeProcessFont(kFont_UISmall, font);
        EXPECT_TRUE(font.SharesDataWith(before)) << "the base process leaves the font as it is";
    }
    // Constructing a process makes it current; the inner scope has already ended the base one.
    ThemedProcess themed;
    EXPECT_EQ(GetProcessFontTheme(), 3);
    EXPECT_EQ(GetProcessColorTheme(), 0);
    CFont font(0, kTextMode_Transparent);
    MakeProcessFont(kFont_UIMicroBoldItalic, font);
    // 10 plus the kind's value, 21.
    EXPECT_EQ(font.GetSize(), 31);
}

} // namespace
} // namespace Dravon
