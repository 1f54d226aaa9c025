/*
 * Pins down how a font gets its typeface, size, style, colours and text mode from theme numbers,
 * specs, family names or ready typefaces, and how setters change them. A CFont is a handle on a
 * reference-counted record: copies share it, and a changing setter first gives its font a record
 * of its own. The record holds both the values asked for and the platform form derived from them,
 * such as osStyle and RGBColor, and the tests read both through GetData(). The last tests follow
 * the values into the text description and into a port's context.
 */
#include "graphics/CFont.h"

#include <gtest/gtest.h>

#include "core/CStringTable.h"
#include "core/Encodings.h"
#include "core/Framework.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CFontSpec.h"
#include "graphics/PortFixture.h"
#include "plat/font/Font.h"
#include "plat/testing/Graphics.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using plat::font::Font;
using test::Text;

TEST(CFont, ThemeFontsAreThePlatformsRoleFonts)
{
    // Typefaces are compared by address, which works because the platform returns the same Font
    // object for equal requests. 9, 99 and 110 lie just outside the two groups of numbers that
    // have a typeface, and 200 is the number carried by fonts that come from no theme.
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
        // Null means there is no role font; falling back to the system font is the constructor's
        // job, not this function's.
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
        // Numbers 2 and 4 are bold through their typeface alone, so osStyle cannot be used to tell
        // a bold theme font.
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
    // The style 3 is recorded, yet the typeface above is still SystemFont(13): a theme spec's
    // style adds no traits.
    EXPECT_EQ(theme.GetData().osStyle, 3);
    EXPECT_EQ(theme.GetStyle(), CFlags<unsigned int>(3));
    EXPECT_EQ(theme.GetData().themeFont, 0);

    CFont const bold(CFontSpec(4, 0, 1, 0), kTextMode_Transparent);
    EXPECT_EQ(bold.GetData().typeface, Font::BoldSystemFont(13));

    // Number 200 is the record's own typeface, size and style.
    Font const* const serif = Font::WithFamily("DejaVu Serif", 0, 17);
    ASSERT_NE(serif, nullptr);
    CFont const own(CFontSpec(serif, 17, 2), kTextMode_Transparent);
    EXPECT_EQ(own.GetData().typeface, serif);
    EXPECT_EQ(own.GetSize(), 17);
    EXPECT_EQ(own.GetData().osStyle, 2);
    EXPECT_EQ(own.GetData().themeFont, 200);
    EXPECT_EQ(Text(own.GetName()), "DejaVu Serif");

    // A spec without a typeface keeps the null instead of falling back to the system font, and the
    // name, read from the typeface, is empty.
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
    // The arguments are theme number, size, style and the reserved value, which the other two
    // constructors leave at -1.
    CFontSpec const theme(4, 10, 2, 0);
    EXPECT_EQ(theme.typeface, nullptr);
    EXPECT_EQ(theme.reserved, 0);
}

// Shuts the framework down around each test, because family names pass through the string table
// and one of the tests adds an entry to it.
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
    // Flag bits 0 to 2 keep their place, bit 3 is dropped, and bits 4 to 7 move down by one: 0xFF
    // gives 7 | 0x78 = 0x7F. GetStyle() maps that back to 0xF7, while styleFlags keeps the request
    // untouched.
    EXPECT_EQ(data.osStyle, 0x7F);
    EXPECT_EQ(data.styleFlags, CFlags<unsigned int>(0xFF));
    EXPECT_EQ(font.GetStyle(), CFlags<unsigned int>(0xF7));
    EXPECT_EQ(data.themeFont, 200);
    EXPECT_EQ(Text(font.GetName()), "DejaVu Serif");
    // GetName() reads the family from the typeface, while this field holds the name that was set;
    // a theme font has the first and leaves the second empty.
    EXPECT_EQ(Text(data.name), "DejaVu Serif");

    CFont const plain(CString("DejaVu Sans Mono"), 9, 8, kTextMode_Transparent);
    EXPECT_EQ(plain.GetData().osStyle, 0) << "flag bit 3 alone is no style";
    EXPECT_EQ(plain.GetData().typeface, Font::WithFamily("DejaVu Sans Mono", 0, 9));
}

TEST_F(CFontByName, UnknownFamilyIsTheSystemFontOfTheSize)
{
    CFont const font(CString("No Such Family"), 15, 1, kTextMode_Transparent);
    // The fallback takes the size but not the bold: style 1 was asked for and the plain system
    // font is expected.
    EXPECT_EQ(font.GetData().typeface, Font::SystemFont(15));
    EXPECT_EQ(font.GetSize(), 15);
    EXPECT_EQ(Text(font.GetName()), "DejaVu Sans");
}

TEST_F(CFontByName, NameMayBeALocalisationKey)
{
    CStringTable::Get(true)->Insert("/test/Font/Family", CString("DejaVu Sans Mono"), true);
    // Between $$$ and the equals sign stands the key; the text after it is the name used when the
    // table has no such key, as with Other below.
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
    // Detaches the copy from the shared record and asks for its typeface at the new size, so the
    // bold 13 becomes a bold 20.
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
    // Both the size and the typeface stay, so the refused request leaves no half-changed record.
    font.SetSize(0);
    EXPECT_EQ(font.GetSize(), 13);
    EXPECT_EQ(font.GetData().typeface, Font::SystemFont(13));
    CFont none(CFontSpec(nullptr, 9, 0), kTextMode_Transparent);
    none.SetSize(10);
    EXPECT_EQ(none.GetSize(), 9);
}

TEST(CFont, EqualsComparesTypefaceSizeStyleThemeColoursAndMode)
{
    // The comparisons with a named family vary one argument of this font. The last asks for style
    // 9, which is 1 | 8; bit 3 has no platform bit, so both fonts have osStyle 1, and the
    // differing styleFlags play no part.
    CFont const a(CString("DejaVu Serif"), 12, 1, kTextMode_Transparent);
    EXPECT_TRUE(a.Equals(CFont(CString("DejaVu Serif"), 12, 1, kTextMode_Transparent)))
        << "the platform gives the same typeface for the same request";
    EXPECT_FALSE(a.Equals(CFont(CString("DejaVu Serif"), 13, 1, kTextMode_Transparent)));
    EXPECT_FALSE(a.Equals(CFont(CString("DejaVu Serif"), 12, 1, kTextMode_Opaque)));
    EXPECT_FALSE(a.Equals(CFont(CString("DejaVu Sans"), 12, 1, kTextMode_Transparent)));
    // Numbers 0 and 5 give the same typeface and size, so the number alone makes the difference.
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
    // The record says 12 while its typeface is the 13-point system font; in a fresh record the two
    // are independent defaults.
    EXPECT_EQ(data.size, 12);
    EXPECT_EQ(data.foreground, CColor(0x000000));
    EXPECT_EQ(data.background, CColor(0xFFFFFF));
    EXPECT_EQ(data.osForeground, (RGBColor {0, 0, 0}));
    EXPECT_EQ(data.osBackground, (RGBColor {0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(data.themeFont, 200);
    EXPECT_EQ(data.osTextMode, 17);
}

TEST(CFont, ConstructorsWithColoursAndFromOtherFonts)
{
    CFont const one(CString("DejaVu Serif"), 11, 1, CColor(0x102030), kTextMode_Opaque);
    EXPECT_EQ(one.GetData().foreground, CColor(0x102030));
    EXPECT_EQ(one.GetData().background, CColor(0xFFFFFF));
    // An 8-bit colour channel is repeated in both bytes of the 16-bit one: 0x10 times 0x101 is
    // 0x1010, so 0xFF reaches the full 0xFFFF.
    EXPECT_EQ(one.GetData().osForeground, (RGBColor {0x1010, 0x2020, 0x3030}));
    CFont const two(CString("DejaVu Serif"), 11, 1, CColor(0x102030), CColor(0x405060), kTextMode_Opaque);
    EXPECT_EQ(two.GetData().background, CColor(0x405060));
    EXPECT_EQ(two.GetData().osBackground, (RGBColor {0x4040, 0x5050, 0x6060}));
    EXPECT_EQ(two.GetData().typeface, Font::WithFamily("DejaVu Serif", plat::font::kBoldFontMask, 11));

    // Shared, then resized, restyled and given the mode.
    CFont const derived(one, 15, 3, kTextMode_Transparent);
    EXPECT_EQ(derived.GetSize(), 15);
    EXPECT_EQ(derived.GetStyle(), CFlags<unsigned int>(3));
    EXPECT_EQ(derived.GetData().typeface,
              Font::WithFamily("DejaVu Serif", plat::font::kBoldFontMask | plat::font::kItalicFontMask, 15));
    EXPECT_EQ(derived.GetData().textMode, kTextMode_Transparent);
    EXPECT_EQ(derived.GetData().foreground, CColor(0x102030));
    EXPECT_EQ(one.GetSize(), 11) << "the first font is left alone";
    EXPECT_EQ(one.GetData().refCount, 1u);

    // A theme font with a 16-bit value that is not used.
    CFont const theme(2, short(99), kTextMode_Transparent);
    EXPECT_TRUE(theme.Equals(CFont(2, kTextMode_Transparent)));

    // A typeface as it is, size and style only recorded.
    CFont const typeface(Font::SystemFont(13), 40, 0x22, kTextMode_Opaque);
    EXPECT_EQ(typeface.GetData().typeface, Font::SystemFont(13));
    EXPECT_EQ(typeface.GetSize(), 40);
    // Here the style is a platform style and is stored as given; mapped as flags, 0x22 would have
    // become 0x12.
    EXPECT_EQ(typeface.GetData().osStyle, 0x22);
    EXPECT_EQ(typeface.GetData().themeFont, 200);
    EXPECT_EQ(typeface.GetData().osTextMode, 17);
}

// Style flags map to platform bits (flag bit 3 has none); new traits are
// added to the typeface, never taken away, and the style is stored anyway.
TEST(CFont, SetStyleAddsTraitsAndStoresThePlatformStyle)
{
    constexpr unsigned kBold = plat::font::kBoldFontMask, kItalic = plat::font::kItalicFontMask;
    constexpr unsigned kAll = kBold | kItalic | plat::font::kCondensedFontMask | plat::font::kExpandedFontMask;
    struct Case {
        char const* name;
        std::vector<unsigned int> styles; // applied in order to the 12-point DejaVu Sans
        unsigned short osStyle;
        unsigned int flags;
        unsigned traits;
    } const cases[] = {
        {"flag bit 3 alone is nothing", {8}, 0, 0, 0},
        {"everything", {0xFF}, 0x7F, 0xF7, kAll},
        {"bold", {1}, 1, 1, kBold},
        {"bold, then italic: the bold stays in the typeface", {1, 2}, 2, 2, kBold | kItalic},
        {"underline, outline and shadow are no traits", {4 | 16 | 32}, 4 | 8 | 16, 4 | 16 | 32, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new font for each case, because traits once added stay in the typeface and would carry
        // over.
        CFont font(CString("DejaVu Sans"), 12, 0, kTextMode_Transparent);
        for (unsigned int style : c.styles)
            font.SetStyle(style);
        EXPECT_EQ(font.GetData().osStyle, c.osStyle);
        EXPECT_EQ(font.GetStyle(), CFlags<unsigned int>(c.flags));
        EXPECT_EQ(font.GetData().typeface, Font::WithFamily("DejaVu Sans", c.traits, 12));
        // The field still holds the constructor's 0, so GetStyle() has to work from osStyle, which
        // holds the last style set.
        EXPECT_EQ(font.GetData().styleFlags, CFlags<unsigned int>(0)) << "the flags of SetFont stay";
    }
}

// The platform is not asked for the size the font already has: a typeface
// kept at another size stays as it is.
TEST(CFont, SetSizeToTheCurrentSizeKeepsTheTypeface)
{
    // The typeface is a 13-point one recorded as 20, so a needless request would show as
    // SystemFont(20).
    CFont font(Font::SystemFont(13), 20, 0, kTextMode_Transparent);
    font.SetSize(20);
    EXPECT_EQ(font.GetData().typeface, Font::SystemFont(13));
    font.SetSize(21);
    EXPECT_EQ(font.GetData().typeface, Font::SystemFont(21));
    EXPECT_EQ(font.GetSize(), 21);
}

TEST(CFont, SetNameKeepsStyleAndSizeAndMayLoseTheTypeface)
{
    CFont font(CString("DejaVu Sans"), 14, 2, kTextMode_Transparent);
    font.SetName(CString("DejaVu Serif"));
    EXPECT_EQ(font.GetData().typeface, Font::WithFamily("DejaVu Serif", plat::font::kItalicFontMask, 14));
    EXPECT_EQ(Text(font.GetData().name), "DejaVu Serif");
    // Unlike the constructor, SetName puts no system font in place of an unknown family, so
    // callers have to expect a null typeface.
    font.SetName(CString("No Such Family"));
    EXPECT_EQ(font.GetData().typeface, nullptr) << "no fallback here";
    EXPECT_TRUE(font.GetName().IsEmpty());
    EXPECT_EQ(font.GetSize(), 14);
    font.SetFont(CString("DejaVu Sans Mono"), 9, 1);
    EXPECT_EQ(font.GetData().typeface, Font::WithFamily("DejaVu Sans Mono", plat::font::kBoldFontMask, 9));
    EXPECT_EQ(font.GetData().styleFlags, CFlags<unsigned int>(1));
}

// Each setter works on a private record and recomputes the platform fields.
TEST(CFont, ColourAndModeSettersCopyOnWrite)
{
    CFont const original(0, kTextMode_Transparent);
    CFont font(original);
    font.SetForeground(CColor(0x0000FF));
    EXPECT_EQ(font.GetData().osForeground, (RGBColor {0, 0, 0xFFFF}));
    font.SetBackground(CColor(0x00FF00));
    EXPECT_EQ(font.GetData().osBackground, (RGBColor {0, 0xFFFF, 0}));
    font.SetColors(CColor(0xFF0000), CColor(0x000000));
    EXPECT_EQ(font.GetData().osForeground, (RGBColor {0xFFFF, 0, 0}));
    EXPECT_EQ(font.GetData().osBackground, (RGBColor {0, 0, 0}));
    font.SetMode(kTextMode_Opaque);
    EXPECT_EQ(font.GetData().osTextMode, 17);
    font.SetSizeAndStyle(16, 1, kTextMode_Transparent);
    EXPECT_EQ(font.GetSize(), 16);
    EXPECT_EQ(font.GetData().typeface, Font::BoldSystemFont(16));
    EXPECT_EQ(font.GetData().osTextMode, 0);
    EXPECT_EQ(original.GetData().foreground, CColor(0));
    EXPECT_EQ(original.GetData().refCount, 1u);
    EXPECT_FALSE(font.Equals(original));
}

TEST(CFont, RecordsAreSharedReplacedAndReleased)
{
    CFont a(0, kTextMode_Transparent);
    CFont b(a);
    EXPECT_EQ(a.GetData().refCount, 2u);
    b.CloneData();
    EXPECT_EQ(a.GetData().refCount, 1u);
    EXPECT_EQ(b.GetData().refCount, 1u);
    EXPECT_FALSE(a.SharesDataWith(b));
    EXPECT_TRUE(a.Equals(b)) << "equal values in two records";

    // A new record starts with a count of 1 that belongs to the test, and sharing it with b makes
    // 2.
    auto* bare = new CFontData;
    bare->size = 30;
    b.ReplaceData(bare); // b's own record is freed, the bare one shared
    EXPECT_EQ(b.GetSize(), 30);
    EXPECT_EQ(bare->refCount, 2u);
    // Gives up the test's reference; the pointer stays usable below because b still holds the
    // record.
    CFont::ReleaseData(bare);
    EXPECT_EQ(b.GetData().refCount, 1u);
    // The count is 1, so releasing the old record before sharing the new one would free the very
    // record b is to keep.
    b.ReplaceData(bare);
    EXPECT_EQ(bare->refCount, 1u) << "the same record again changes nothing";
}

TEST(CFont, Encodings)
{
    CFont const font(0, kTextMode_Transparent);
    EXPECT_EQ(font.GetOSEncoding(), GetSystemEncoding());
    EXPECT_EQ(font.GetOSBaseEncoding(), GetSystemEncoding() & 0xFFFF);
}

// Shuts the framework down around each test, since the description's layout can be replaced
// through the string table and the test below does so.
class CFontDescription : public testing::Test {
protected:
    void SetUp() override { DravonDispose(); }
    void TearDown() override { DravonDispose(); }
};

// The family, the size and one letter per platform style bit.
TEST_F(CFontDescription, FamilySizeAndStyleCode)
{
    // A letter's place follows the flag bit, not the platform bit: 4 | 32 sets bits 2 and 5 and
    // fills the third and sixth places. The fourth place stays a dot, even for 0xFF, because flag
    // bit 3 has no platform bit.
    struct Case {
        unsigned int flags;
        char const* text;
    } const cases[] = {
        {0, "DejaVu Sans (12, ........)"},
        {3, "DejaVu Sans (12, BI......)"},
        {0xFF, "DejaVu Sans (12, BIU.OSCX)"},
        {4 | 32, "DejaVu Sans (12, ..U..S..)"},
        {8, "DejaVu Sans (12, ........)"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(CFont(CString("DejaVu Sans"), 12, c.flags, kTextMode_Transparent).GetDescription()), c.text);
    }
    // The B comes from the recorded style, which a missing typeface does not affect.
    EXPECT_EQ(Text(CFont(CFontSpec(nullptr, 9, 1), kTextMode_Transparent).GetDescription()), " (9, B.......)")
        << "no typeface, no family";
    // Replaces the default layout, so it has to follow the cases above. Placeholders go by number,
    // ^0 the family, ^1 the size and ^2 the style letters, so a layout may put them in another
    // order.
    CStringTable::Get(true)->Insert("/Dravon/Font/Description", CString("^1 pt ^0 [^2]"), true);
    EXPECT_EQ(Text(CFont(4, kTextMode_Transparent).GetDescription()), "13 pt DejaVu Sans [........]")
        << "theme font 4 is bold by its typeface; its platform style is 0";
}

using CFontApply = plat_gfx_test::GraphicsTest;

// The typeface goes into the context, the foreground becomes the stroke
// colour and, for text on its background, the background the fill colour.
TEST_F(CFontApply, TypefaceAndColoursGoToThePortsContext)
{
    dravon_graphics_test::CanvasPort port(4, 4);
    plat::testing::StartRecording(*port.canvas);
    CFont const opaque(CString("DejaVu Serif"), 10, 2, CColor(0xFF0000), CColor(0x0000FF), kTextMode_Opaque);
    // Apply returns the port's context. The 3.0 passed along leaves no trace in the log: the font
    // is set at its own size of 10.
    EXPECT_EQ(opaque.GetData().Apply(port, 3.0), port.osPort.Get());
    CFont const none(CFontSpec(nullptr, 9, 0), kTextMode_Transparent);
    // With no typeface no font is set, and transparent text sends no fill colour, so this adds a
    // single stroke-color line.
    none.GetData().Apply(port, 1.0);
    EXPECT_EQ(plat::testing::RecordedLog(*port.canvas),
              (std::vector<std::string> {"font DejaVu Serif 10 traits 1", "stroke-color 1 0 0 1", "fill-color 0 0 1 1",
                                         "stroke-color 0 0 0 1"}));
    dravon_graphics_test::BarePort bare;
    // A port without a context gives null back, which a caller has to expect.
    EXPECT_EQ(opaque.GetData().Apply(bare, 1.0), nullptr);
}

TEST(CFontMetrics, EqualsComparesAllFour)
{
    // The four unequal cases change one value each, so leaving any of them out of the comparison
    // would show.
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
