#include "graphics/CFont.h"

#include <gtest/gtest.h>

#include "core/CStringTable.h"
#include "core/Framework.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CFontSpec.h"
#include "plat/font/Font.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using plat::font::Font;
using test::Text;

TEST(CFont, ThemeFontsAreThePlatformsRoleFonts)
{
    struct Case {
        unsigned short theme;
        Font const* typeface;
    } const cases[] = {
        {0, Font::SystemFont(13)},      {5, Font::SystemFont(13)},      {1, Font::SystemFont(11)},
        {2, Font::BoldSystemFont(11)},  {4, Font::BoldSystemFont(13)},  {8, Font::BoldSystemFont(13)},
        {3, Font::LabelFont(10)},       {6, Font::LabelFont(10)},       {7, Font::MessageFont(0)},
        {107, Font::MessageFont(0)},    {100, Font::MenuBarFont(0)},    {101, Font::MenuFont(0)},
        {103, Font::MenuFont(0)},       {104, Font::TitleBarFont(0)},   {105, Font::ControlContentFont(0)},
        {106, Font::PaletteFont(0)},    {108, Font::PaletteFont(11)},   {109, Font::ToolTipsFont(0)},
        {9, nullptr},                   {99, nullptr},                  {110, nullptr},
        {200, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.theme);
        EXPECT_EQ(ThemeFontToNSFont(c.theme), c.typeface);
    }
}

// A theme font is its typeface at the typeface's own size; a number without
// one is the system font of the system size.
TEST(CFont, FromAThemeFontNumber)
{
    struct Case {
        unsigned short theme;
        Font const* typeface;
        int size;
    } const cases[] = {
        {0, Font::SystemFont(13), 13},
        {1, Font::SystemFont(11), 11},
        {2, Font::BoldSystemFont(11), 11},
        {4, Font::BoldSystemFont(13), 13},
        {9, Font::SystemFont(13), 13},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.theme);
        CFont const font(c.theme, kTextMode_Opaque);
        EXPECT_EQ(font.GetData().typeface, c.typeface);
        EXPECT_EQ(font.GetSize(), c.size);
        EXPECT_EQ(font.GetData().themeFont, c.theme);
        EXPECT_EQ(font.GetData().osStyle, 0);
        EXPECT_EQ(font.GetData().textMode, kTextMode_Opaque);
        EXPECT_EQ(font.GetData().osTextMode, 17);
    }
}

TEST(CFont, FromASpec)
{
    // A theme spec's size is not read: the typeface's is the font's.
    CFont const theme(CFontSpec(0, 30, 3, 0), kTextMode_Transparent);
    EXPECT_EQ(theme.GetData().typeface, Font::SystemFont(13));
    EXPECT_EQ(theme.GetSize(), 13);
    EXPECT_EQ(theme.GetData().osStyle, 3);
    EXPECT_EQ(theme.GetStyle(), CFlags<unsigned int>(3));
    EXPECT_EQ(theme.GetData().themeFont, 0);

    CFont const bold(CFontSpec(4, 0, 1, 0), kTextMode_Transparent);
    EXPECT_EQ(bold.GetData().typeface, Font::BoldSystemFont(13));

    // Number 200 is the spec's own typeface, size and style.
    Font const* const serif = Font::WithFamily("DejaVu Serif", 0, 17);
    ASSERT_NE(serif, nullptr);
    CFont const own(CFontSpec(serif, 17, 2), kTextMode_Transparent);
    EXPECT_EQ(own.GetData().typeface, serif);
    EXPECT_EQ(own.GetSize(), 17);
    EXPECT_EQ(own.GetData().osStyle, 2);
    EXPECT_EQ(own.GetData().themeFont, 200);
    EXPECT_EQ(Text(own.GetName()), "DejaVu Serif");

    CFont const none(CFontSpec(nullptr, 9, 0), kTextMode_Transparent);
    EXPECT_EQ(none.GetData().typeface, nullptr);
    EXPECT_TRUE(none.GetName().IsEmpty());
}

TEST(CFontSpec, Defaults)
{
    CFontSpec const spec;
    EXPECT_EQ(spec.themeFont, 0);
    EXPECT_EQ(spec.typeface, nullptr);
    EXPECT_EQ(spec.size, 12);
    EXPECT_EQ(spec.style, 0);
    EXPECT_EQ(spec.reserved, -1);
    CFontSpec const typeface(Font::SystemFont(13), 14, 1);
    EXPECT_EQ(typeface.themeFont, 200);
    EXPECT_EQ(typeface.reserved, -1);
    CFontSpec const theme(4, 10, 2, 0);
    EXPECT_EQ(theme.typeface, nullptr);
    EXPECT_EQ(theme.reserved, 0);
}

class CFontByName : public testing::Test {
protected:
    void SetUp() override { DravonDispose(); }
    void TearDown() override { DravonDispose(); }
};

// The family with the style's traits; flag bit 3 has no platform bit, and
// the flags come back from the platform style without it.
TEST_F(CFontByName, FamilySizeAndStyle)
{
    CFont const font(CString("DejaVu Serif"), 14, 0xFF, kTextMode_Transparent);
    CFontData const& data = font.GetData();
    EXPECT_EQ(data.typeface,
              Font::WithFamily("DejaVu Serif",
                               plat::font::kBoldFontMask | plat::font::kItalicFontMask
                                   | plat::font::kCondensedFontMask | plat::font::kExpandedFontMask,
                               14));
    EXPECT_EQ(data.size, 14);
    EXPECT_EQ(data.osStyle, 0x7F);
    EXPECT_EQ(data.styleFlags, CFlags<unsigned int>(0xFF));
    EXPECT_EQ(font.GetStyle(), CFlags<unsigned int>(0xF7));
    EXPECT_EQ(data.themeFont, 200);
    EXPECT_EQ(Text(font.GetName()), "DejaVu Serif");
    EXPECT_EQ(Text(data.name), "DejaVu Serif");

    CFont const plain(CString("DejaVu Sans Mono"), 9, 8, kTextMode_Transparent);
    EXPECT_EQ(plain.GetData().osStyle, 0) << "flag bit 3 alone is no style";
    EXPECT_EQ(plain.GetData().typeface, Font::WithFamily("DejaVu Sans Mono", 0, 9));
}

TEST_F(CFontByName, UnknownFamilyIsTheSystemFontOfTheSize)
{
    CFont const font(CString("No Such Family"), 15, 1, kTextMode_Transparent);
    EXPECT_EQ(font.GetData().typeface, Font::SystemFont(15));
    EXPECT_EQ(font.GetSize(), 15);
    EXPECT_EQ(Text(font.GetName()), "DejaVu Sans");
}

TEST_F(CFontByName, NameMayBeALocalisationKey)
{
    CStringTable::Get(true)->Insert("/test/Font/Family", CString("DejaVu Sans Mono"), true);
    CFont const font(CString("$$$/test/Font/Family=DejaVu Serif"), 12, 0, kTextMode_Transparent);
    EXPECT_EQ(Text(font.GetName()), "DejaVu Sans Mono");
    CFont const fallback(CString("$$$/test/Font/Other=DejaVu Serif"), 12, 0, kTextMode_Transparent);
    EXPECT_EQ(Text(fallback.GetName()), "DejaVu Serif");
}

// A copy shares its record until its size changes; the change leaves the
// first font as it was, alone with its record again.
TEST(CFont, ChangingACopysSizeSparesTheFirst)
{
    CFont const first(4, kTextMode_Transparent);
    CFont copy(first);
    EXPECT_TRUE(copy.SharesDataWith(first));
    EXPECT_EQ(first.GetData().refCount, 2u);
    copy.SetSize(20);
    EXPECT_EQ(first.GetData().refCount, 1u);
    EXPECT_EQ(first.GetSize(), 13);
    EXPECT_EQ(first.GetData().typeface, Font::BoldSystemFont(13));
    EXPECT_EQ(copy.GetSize(), 20);
    EXPECT_EQ(copy.GetData().typeface, Font::BoldSystemFont(20));
    EXPECT_EQ(copy.GetData().themeFont, 4) << "the copy keeps the rest of the value";
    EXPECT_TRUE(copy.GetData().name.IsEmpty());
}

// A size the platform has no typeface for is not taken.
TEST(CFont, SizeWithoutATypefaceIsNotTaken)
{
    CFont font(0, kTextMode_Transparent);
    font.SetSize(0);
    EXPECT_EQ(font.GetSize(), 13);
    EXPECT_EQ(font.GetData().typeface, Font::SystemFont(13));
    CFont none(CFontSpec(nullptr, 9, 0), kTextMode_Transparent);
    none.SetSize(10);
    EXPECT_EQ(none.GetSize(), 9);
}

TEST(CFont, EqualsComparesTypefaceSizeStyleThemeColoursAndMode)
{
    CFont const a(CString("DejaVu Serif"), 12, 1, kTextMode_Transparent);
    EXPECT_TRUE(a.Equals(CFont(CString("DejaVu Serif"), 12, 1, kTextMode_Transparent)))
        << "the platform gives the same typeface for the same request";
    EXPECT_FALSE(a.Equals(CFont(CString("DejaVu Serif"), 13, 1, kTextMode_Transparent)));
    EXPECT_FALSE(a.Equals(CFont(CString("DejaVu Serif"), 12, 1, kTextMode_Opaque)));
    EXPECT_FALSE(a.Equals(CFont(CString("DejaVu Sans"), 12, 1, kTextMode_Transparent)));
    EXPECT_FALSE(CFont(0, kTextMode_Transparent).Equals(CFont(5, kTextMode_Transparent)))
        << "the theme number is part of the value";
    // Style flags that map to one platform style are one font.
    EXPECT_TRUE(a.Equals(CFont(CString("DejaVu Serif"), 12, 9, kTextMode_Transparent)));
}

TEST(CFont, FreshRecordIsTheSystemFontAtTwelve)
{
    CFont const font(kTextMode_Opaque);
    CFontData const& data = font.GetData();
    EXPECT_EQ(data.typeface, Font::SystemFont(13));
    EXPECT_EQ(data.size, 12);
    EXPECT_EQ(data.foreground, CColor(0x000000));
    EXPECT_EQ(data.background, CColor(0xFFFFFF));
    EXPECT_EQ(data.osForeground, (RGBColor {0, 0, 0}));
    EXPECT_EQ(data.osBackground, (RGBColor {0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(data.themeFont, 200);
    EXPECT_EQ(data.osTextMode, 17);
}

TEST(CFontMetrics, EqualsComparesAllFour)
{
    CFontMetrics const metrics(10, 3, 1, 12);
    EXPECT_TRUE(metrics.Equals(CFontMetrics(10, 3, 1, 12)));
    EXPECT_FALSE(metrics.Equals(CFontMetrics(11, 3, 1, 12)));
    EXPECT_FALSE(metrics.Equals(CFontMetrics(10, 4, 1, 12)));
    EXPECT_FALSE(metrics.Equals(CFontMetrics(10, 3, 2, 12)));
    EXPECT_FALSE(metrics.Equals(CFontMetrics(10, 3, 1, 13)));
    EXPECT_TRUE(CFontMetrics().Equals(CFontMetrics(0, 0, 0, 0)));
}

} // namespace
} // namespace Dravon
