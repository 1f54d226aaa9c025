// The fonts of the drawing tools, and their lookup by kind.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/CStringTable.h"
#include "graphics/CDrawTools.h"
#include "graphics/DrawToolsFixture.h"
#include "plat/font/Font.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using plat::font::Font;
using test::DrawToolsTest;

constexpr unsigned kBold = plat::font::kBoldFontMask;
constexpr unsigned kItalic = plat::font::kItalicFontMask;

// A translation of a font key, as a string dictionary would give it.
void Translate(char const* key, char const* text) { CStringTable::Get(true)->Insert(key, CString(text), true); }

struct FontRow {
    EFont kind;
    char const* name;
    std::function<CFont&(CDrawTools&)> font;
};

// Every font, its kind and its accessor.
std::vector<FontRow> AllFonts()
{
    std::vector<FontRow> rows;
#define DRAVON_TEST_FONT(name, ...)                                                                                  \
    rows.push_back({kFont_##name, #name, [](CDrawTools& tools) -> CFont& { return tools.Font_##name(); }});
    DRAVON_DRAW_TOOLS_FONTS(DRAVON_TEST_FONT)
#undef DRAVON_TEST_FONT
    return rows;
}

// Without translations each font is its platform theme font: the system
// font at the system size or the small size, bold where the style is.
TEST_F(DrawToolsTest, WithoutTranslationsFontsAreTheirThemeFonts)
{
    struct Expected {
        Font const* typeface;
        unsigned style;
    };
    Font const* const system = Font::SystemFont(13);
    Font const* const bold = Font::BoldSystemFont(13);
    Font const* const small = Font::SystemFont(11);
    Font const* const smallBold = Font::BoldSystemFont(11);
    Expected const expected[] = {
        {system, 0},    {system, 0},    {system, 0},    {bold, 1},      {system, 2},    {bold, 3},
        {system, 0},    {bold, 1},      {system, 2},    {bold, 3},      {small, 0},     {smallBold, 1},
        {small, 2},     {smallBold, 3}, {small, 0},     {smallBold, 1}, {small, 2},     {smallBold, 3},
        {small, 0},     {smallBold, 1}, {small, 2},     {smallBold, 3},
    };
    std::vector<FontRow> const fonts = AllFonts();
    ASSERT_EQ(fonts.size(), std::size(expected));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        SCOPED_TRACE(fonts[i].name);
        EXPECT_EQ(fonts[i].kind, EFont(i)) << "in the order of the kinds";
        CFont const& font = fonts[i].font(Tools());
        EXPECT_EQ(font.GetData().typeface, expected[i].typeface);
        EXPECT_EQ(font.GetSize(), expected[i].typeface->PointSize());
        EXPECT_EQ(font.GetStyle(), CFlags<unsigned int>(expected[i].style));
    }
}

// A name and a size of 0 for one group: its four fonts are that family at
// size 1, each in its own style; the other groups keep theirs.
TEST_F(DrawToolsTest, AGroupsNameAndSizeReplaceItsFour)
{
    Translate("/private/Dravon/Font/Mac/UISmall/Name", "DejaVu Serif");
    Translate("/private/Dravon/Font/Mac/UISmall/Size", "0");
    CDrawTools& tools = Tools();
    struct Row {
        CFont& font;
        unsigned traits;
        unsigned style;
    } const rows[] = {
        {tools.Font_UISmall(), 0, 0},
        {tools.Font_UISmallBold(), kBold, 1},
        {tools.Font_UISmallItalic(), kItalic, 2},
        {tools.Font_UISmallBoldItalic(), kBold | kItalic, 3},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.style);
        EXPECT_EQ(row.font.GetData().typeface, Font::WithFamily("DejaVu Serif", row.traits, 1));
        EXPECT_EQ(row.font.GetSize(), 1);
        EXPECT_EQ(row.font.GetStyle(), CFlags<unsigned int>(row.style));
        EXPECT_EQ(test::Text(row.font.GetName()), "DejaVu Serif");
    }
    EXPECT_EQ(tools.Font_UIMicro().GetData().typeface, Font::SystemFont(11));
    EXPECT_EQ(tools.Font_UI().GetData().typeface, Font::SystemFont(13));
}

TEST_F(DrawToolsTest, ASizeAloneResizesTheThemeFonts)
{
    Translate("/private/Dravon/Font/Mac/UILarge/Size", "18");
    CDrawTools& tools = Tools();
    EXPECT_EQ(tools.Font_UILarge().GetData().typeface, Font::SystemFont(18));
    EXPECT_EQ(tools.Font_UILargeBold().GetData().typeface, Font::BoldSystemFont(18));
    EXPECT_EQ(tools.Font_UILargeItalic().GetData().typeface, Font::SystemFont(18));
    EXPECT_EQ(tools.Font_UILargeBoldItalic().GetData().typeface, Font::BoldSystemFont(18));
    EXPECT_EQ(tools.Font_UILargeBoldItalic().GetStyle(), CFlags<unsigned int>(3));
    EXPECT_EQ(tools.Font_UILarge().GetSize(), 18);
    EXPECT_EQ(tools.Font_UI().GetSize(), 13) << "the UI group has no translation";
}

// A process that adjusts the fonts it is handed.
class FontProcess : public test::ThemedProcess {
public:
    void MakeFont(EFont kind, CFont& font) override
    {
        kinds.push_back(kind);
        font.SetSize(20 + kind);
    }
    std::vector<EFont> kinds;
};

TEST_F(DrawToolsTest, TheProcessAdjustsEachFontOnce)
{
    FontProcess adjusting;
    EXPECT_EQ(Tools().Font_UIMedium().GetSize(), 30);
    EXPECT_EQ(Tools().Font_UIMedium().GetSize(), 30);
    EXPECT_EQ(Tools().Font_System().GetSize(), 20);
    EXPECT_EQ(adjusting.kinds, (std::vector<EFont> {kFont_UIMedium, kFont_System}));
    CProcess::SetCurrent(&process);
}

// Kinds 1 to 21 name their fonts; 0 and anything else the System font.
TEST_F(DrawToolsTest, FontsByKind)
{
    for (FontRow const& row : AllFonts()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(&GetDrawToolsFont(row.kind), &row.font(Tools()));
    }
    for (int const other : {-1, 22, 1000}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(&GetDrawToolsFont(EFont(other)), &Tools().Font_System());
    }
}

TEST_F(DrawToolsTest, FontLookupMakesTheTools)
{
    ASSERT_EQ(CDrawTools::Get(false), nullptr);
    CFont& font = GetDrawToolsFont(kFont_UIBold);
    ASSERT_NE(CDrawTools::Get(false), nullptr);
    EXPECT_EQ(&font, &CDrawTools::Get(false)->Font_UIBold());
}

} // namespace
} // namespace Dravon
