/*
 * Tests how fonts are looked up, converted, measured and set in a graphics context. A font is
 * identified by family, traits and size, and equal requests yield the same object, so many checks
 * simply compare pointers. Metrics are compared with values read from the same font file through
 * FreeType, and the context tests read back the recorded log and graphics state of a small bitmap.
 * The DejaVu Sans, Serif and Sans Mono families must be installed for the lookups to succeed.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "plat/font/Font.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Fonts.h"
#include "plat/testing/Graphics.h"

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
    // Bold has to come from a face file of its own, not from the regular file with a flag set.
    EXPECT_NE(bold->FilePath(), regular->FilePath()) << "the bold face";
    EXPECT_NE(Font::WithFamily("DejaVu Sans", 0, 13), regular);
}

TEST(Font, UnknownFamiliesAndSizesAnswerNull)
{
    // A family that is not found must give null, not a substitute font, so callers can tell that
    // the lookup failed.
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
        // For the role functions a size of 0 selects the role's default, unlike WithFamily, where
        // 0 gives null. A positive size such as the 9 below is used as it is.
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
    // Adding a trait the font already has leads back to the same shared object.
    EXPECT_EQ(Font::ConvertToHaveTrait(slanted, font::kBoldFontMask), slanted);
    EXPECT_EQ(Font::ConvertToSize(base, 0), base) << "no such size: the font itself";
    EXPECT_EQ(Font::ConvertToSize(nullptr, 12), nullptr);
    EXPECT_EQ(Font::ConvertToHaveTrait(nullptr, font::kBoldFontMask), nullptr);
}

// The face's design metrics read by FreeType itself, scaled to the size: the
// oracle of the metrics Cairo gives the stand-in.
struct DesignMetrics {
    double ascender, descender, leading, maxAdvance;
};

// Font units become points through size / units_per_EM: with 2048 units and size 16 the scale is
// 1/128, so 1920 units give 15. The descender is negative below the baseline, hence the plus sign
// in the leading: 2400 - 1900 + (-500) = 0. If the library or the face cannot be opened, all
// values stay zero, which the caller catches by requiring a positive ascender.
DesignMetrics ReadWithFreeType(Font const& f)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    DesignMetrics m {};
    if (FT_Init_FreeType(&library) != 0)
        return m;
    if (FT_New_Face(library, f.FilePath().c_str(), f.FaceIndex(), &face) == 0) {
        double const scale = f.PointSize() / face->units_per_EM;
        m = { face->ascender * scale, face->descender * scale,
              (face->height - face->ascender + face->descender) * scale, face->max_advance_width * scale };
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return m;
}

TEST(Font, MetricsAreTheFacesDesignValuesAtTheSize)
{
    struct Row {
        char const* family;
        unsigned traits;
        double size;
    } const rows[] = {
        { "DejaVu Sans", 0, 13 },
        { "DejaVu Sans", 0, 9 },
        { "DejaVu Sans", 0, 17.5 },
        { "DejaVu Sans", font::kBoldFontMask, 11 },
        { "DejaVu Sans", font::kItalicFontMask, 30 },
        { "DejaVu Serif", 0, 12 },
        { "DejaVu Sans Mono", 0, 10 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(std::string(row.family) + " " + std::to_string(row.size));
        Font const* f = Font::WithFamily(row.family, row.traits, row.size);
        ASSERT_NE(f, nullptr);
        DesignMetrics const expected = ReadWithFreeType(*f);
        ASSERT_GT(expected.ascender, 0) << "FreeType read the face";
        Font::Metrics const metrics = f->GetMetrics();
        EXPECT_NEAR(metrics.ascender, expected.ascender, 1e-9);
        EXPECT_NEAR(metrics.descender, expected.descender, 1e-9);
        // A face whose line height is less than ascender minus descender would have negative
        // leading; GetMetrics is expected to report 0 then.
        EXPECT_NEAR(metrics.leading, std::fmax(expected.leading, 0.0), 1e-9);
        EXPECT_NEAR(metrics.maxAdvance, expected.maxAdvance, 1e-9);
    }
}

TEST(Font, MetricsFontReplacesEveryFontsMetrics)
{
    Font const* f = Font::WithFamily("DejaVu Serif", font::kBoldFontMask, 20);
    ASSERT_NE(f, nullptr);
    Font::Metrics const own = f->GetMetrics();
    {
        // The values are width, ascent, descent and leading. The descent is given as positive 2
        // but reported as -2, and the size of 20 scales nothing. The font was obtained before the
        // override, so GetMetrics has to consult it on each call.
        plat::testing::ScopedMetricsFont metricsFont({ 6, 9, 2, 1.5 });
        Font::Metrics const m = f->GetMetrics();
        EXPECT_EQ(m.ascender, 9);
        EXPECT_EQ(m.descender, -2);
        EXPECT_EQ(m.leading, 1.5);
        EXPECT_EQ(m.maxAdvance, 6);
    }
    EXPECT_EQ(f->GetMetrics().ascender, own.ascender) << "removed with its scope";
}

TEST(Font, SetInContextMakesItTheContextsFont)
{
    // 4 x 4 pixels of 4 bytes, which makes the 16 bytes per row passed below. Declared before the
    // bitmap, the buffer is destroyed after it.
    std::vector<std::uint8_t> bytes(4 * 4 * 4);
    auto space = plat::gfx::ColorSpace::CreateDeviceRGB();
    auto bitmap = plat::gfx::BitmapContext::Create(bytes.data(), 4, 4, 8, 16, space.Get(),
                                                   plat::gfx::kImageAlphaPremultipliedFirst);
    auto wrapper = plat::gfx::GraphicsContext::Create(bitmap.Get(), true);
    // Recording starts before the font is set, so that the log below holds exactly that one entry.
    plat::testing::StartRecording(*bitmap);
    Font const* f = Font::WithFamily("DejaVu Sans", font::kItalicFontMask, 12.5);
    f->SetInContext(*wrapper);
    EXPECT_EQ(plat::testing::CurrentGraphicsState(*bitmap).font, f);
    EXPECT_EQ(plat::testing::RecordedLog(*bitmap), std::vector<std::string> { "font DejaVu Sans 12.5 traits 1" });
    // The state is saved and restored on the bitmap while the font is set through the wrapper, so
    // this also shows that both work on the same graphics state.
    bitmap->SaveGState();
    Font::SystemFont(0)->SetInContext(*wrapper);
    bitmap->RestoreGState();
    EXPECT_EQ(plat::testing::CurrentGraphicsState(*bitmap).font, f) << "part of the graphics state";
}

} // namespace
