#include <gtest/gtest.h>

#include "plat/font/Font.h"

namespace font = plat::font;
using font::Font;

namespace {

TEST(Font, FamilyTraitsAndSizeAreInterned)
{
    Font const* regular = Font::WithFamily("DejaVu Sans", 0, 12);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(regular->PointSize(), 12.0);
    EXPECT_EQ(regular->Traits(), 0u);
    EXPECT_FALSE(regular->FilePath().empty());
    // The same request by any spelling of the family is the same object;
    // unknown trait bits are dropped.
    EXPECT_EQ(Font::WithFamily("dejavu sans", 0, 12), regular);
    EXPECT_EQ(Font::WithFamily("DejaVu Sans", 0x100, 12), regular);
    Font const* bold = Font::WithFamily("DejaVu Sans", font::kBoldFontMask, 12);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, regular);
    EXPECT_EQ(bold->Traits(), static_cast<unsigned>(font::kBoldFontMask));
    EXPECT_NE(bold->FilePath(), regular->FilePath()) << "the bold face";
    EXPECT_NE(Font::WithFamily("DejaVu Sans", 0, 13), regular);
}

TEST(Font, UnknownFamiliesAndSizesAnswerNull)
{
    EXPECT_EQ(Font::WithFamily("No Such Family 8e2b", 0, 12), nullptr);
    EXPECT_EQ(Font::WithFamily("", 0, 12), nullptr);
    EXPECT_EQ(Font::WithFamily("DejaVu Sans", 0, 0), nullptr);
    EXPECT_EQ(Font::WithFamily("DejaVu Sans", 0, -3), nullptr);
}

TEST(Font, RoleFontsHaveTheirDefaultSizes)
{
    struct Row {
        char const* name;
        Font const* (*make)(double);
        double size;
        unsigned traits;
    } const rows[] = {
        { "system", Font::SystemFont, 13, 0 },
        { "bold system", Font::BoldSystemFont, 13, font::kBoldFontMask },
        { "label", Font::LabelFont, 10, 0 },
        { "message", Font::MessageFont, 13, 0 },
        { "menu", Font::MenuFont, 13, 0 },
        { "menu bar", Font::MenuBarFont, 13, 0 },
        { "title bar", Font::TitleBarFont, 13, 0 },
        { "control content", Font::ControlContentFont, 13, 0 },
        { "palette", Font::PaletteFont, 11, 0 },
        { "tool tips", Font::ToolTipsFont, 11, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Font const* f = row.make(0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FamilyName(), "DejaVu Sans");
        EXPECT_EQ(f->PointSize(), row.size);
        EXPECT_EQ(f->Traits(), row.traits);
        EXPECT_EQ(row.make(9)->PointSize(), 9.0);
    }
    EXPECT_EQ(Font::SystemFontSize(), 13.0);
    EXPECT_EQ(Font::SmallSystemFontSize(), 11.0);
    EXPECT_EQ(Font::SystemFont(Font::SmallSystemFontSize()), Font::WithFamily("DejaVu Sans", 0, 11));
    EXPECT_EQ(Font::BoldSystemFont(11), Font::WithFamily("DejaVu Sans", font::kBoldFontMask, 11));
}

TEST(Font, ConversionsKeepTheFamilyAndOnlyAddTraits)
{
    Font const* base = Font::WithFamily("DejaVu Serif", font::kBoldFontMask, 12);
    ASSERT_NE(base, nullptr);
    Font const* larger = Font::ConvertToSize(base, 18);
    EXPECT_EQ(larger, Font::WithFamily("DejaVu Serif", font::kBoldFontMask, 18));
    Font const* slanted = Font::ConvertToHaveTrait(base, font::kItalicFontMask);
    EXPECT_EQ(slanted->Traits(), static_cast<unsigned>(font::kBoldFontMask | font::kItalicFontMask));
    EXPECT_EQ(Font::ConvertToHaveTrait(slanted, font::kBoldFontMask), slanted);
    EXPECT_EQ(Font::ConvertToSize(base, 0), base) << "no such size: the font itself";
    EXPECT_EQ(Font::ConvertToSize(nullptr, 12), nullptr);
    EXPECT_EQ(Font::ConvertToHaveTrait(nullptr, font::kBoldFontMask), nullptr);
}

} // namespace
