// The themed colours of the drawing tools: the table's edges rather than its
// rows.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CDrawTools.h"
#include "graphics/DrawToolsFixture.h"

namespace Dravon {
namespace {

using test::DrawToolsTest;

// Every colour by name, in maker order.
std::vector<std::pair<std::string, CColor>> AllColors(CDrawTools& tools)
{
    std::vector<std::pair<std::string, CColor>> colors;
#define DRAVON_TEST_COLOR(name, ...) colors.emplace_back(#name, tools.Color_##name());
    DRAVON_DRAW_TOOLS_COLORS(DRAVON_TEST_COLOR)
#undef DRAVON_TEST_COLOR
    return colors;
}

TEST_F(DrawToolsTest, FaceColourRunsFromLightToDarkWithAFallback)
{
    struct Row {
        int theme;
        CColor face;
        CColor content;
    } const rows[] = {
        {0, 0xF0F0F0, 0xE8E8E8}, {1, 0xB8B8B8, 0xB0B0B0}, {2, 0x535353, 0x4D4D4D},
        {3, 0x323232, 0x2B2B2B}, {7, 0xDDDDDD, 0xFFFFFF}, {-1, 0xDDDDDD, 0xFFFFFF},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.theme);
        process.SetColorTheme(row.theme);
        EXPECT_EQ(Tools().Color_3DFace(), row.face);
        EXPECT_EQ(Tools().Color_3DContent(), row.content);
    }
}

// Under a theme outside 0 ... 3 every colour the interface added beyond the
// classic 3-D set is pure red, the three copies included: 52 of the 65.
TEST_F(DrawToolsTest, AnUnknownThemeShowsTheNewColoursInRed)
{
    process.SetColorTheme(7);
    std::vector<std::string> const kept = {"3DFace",       "3DContent",    "3DWorkspace",    "3DDark",  "3DDarkShadow",
                                           "3DShadow",     "3DHighlight",  "3DLight",        "3DTextNormal",
                                           "3DTextInvert", "3DTextDisabled", "3DSelect",     "DimBorder"};
    auto const colors = AllColors(Tools());
    ASSERT_EQ(colors.size(), 65u);
    int red = 0;
    for (auto const& [name, color] : colors) {
        bool const isKept = std::find(kept.begin(), kept.end(), name) != kept.end();
        EXPECT_EQ(color == CColor(0xFF0000), !isKept) << name;
        red += color == CColor(0xFF0000);
    }
    EXPECT_EQ(red, 52);
    EXPECT_EQ(Tools().Color_3DSelect(), CColor(0xFF5075D4)) << "transparent in a skin";
}

TEST_F(DrawToolsTest, HighlightFollowsTheHighlightColourOnlyUnderTheFourThemes)
{
    struct Row {
        int theme;
        CColor highlighted; // highlight colour 1
        CColor plain;       // any other
    } const rows[] = {
        {0, 0xB3CBE7, 0xBFBFBF}, {1, 0x8AA3C1, 0x8F8F8F}, {2, 0x50667C, 0x333333},
        {3, 0x314960, 0x474747}, {4, 0xEEEEEE, 0xEEEEEE},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.theme);
        process.SetColorTheme(row.theme);
        for (int const highlight : {1, 0, 2}) {
            process.SetHighlightColor(highlight);
            DravonDispose(); // the highlight colour is no part of the cache key
            EXPECT_EQ(Tools().Color_3DHighlight(), highlight == 1 ? row.highlighted : row.plain) << highlight;
        }
    }
}

TEST_F(DrawToolsTest, DimBorderKeepsItsTransparencyByteUnderEveryTheme)
{
    for (int const theme : {0, 1, 2, 3, 12}) {
        process.SetColorTheme(theme);
        EXPECT_EQ(Tools().Color_DimBorder(), CColor(0xFFB9B9B9)) << theme;
    }
}

// Tools that count how often the copied colours are made.
class CountingTools : public CDrawTools {
public:
    CColor* Make_Color_Divider() override { return ++dividers, CDrawTools::Make_Color_Divider(); }
    CColor* Make_Color_TabLabelFront() override { return ++fronts, CDrawTools::Make_Color_TabLabelFront(); }

    int dividers = 0;
    int fronts = 0;
};

// ActiveBorder and the two clicked tab labels copy another colour through
// its accessor, which makes (or remakes) that colour for the theme too.
TEST_F(DrawToolsTest, CopiesMakeTheColourTheyCopy)
{
    struct Row {
        int theme;
        CColor divider;
        CColor front;
        CColor back;
    } const rows[] = {
        {0, 0xD9D9D9, 0x4B4B4B, 0x4B4B4B}, {1, 0x999999, 0x424242, 0x424242},
        {2, 0x3E3E3E, 0xF0F0F0, 0xA0A0A0}, {3, 0x262626, 0xE1E1E1, 0xE1E1E1},
        {5, 0xFF0000, 0xFF0000, 0xFF0000},
    };
    CountingTools tools;
    int made = 0;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.theme);
        process.SetColorTheme(row.theme);
        ++made;
        EXPECT_EQ(tools.Color_ActiveBorder(), row.divider);
        EXPECT_EQ(tools.dividers, made) << "asking ActiveBorder made Divider";
        EXPECT_EQ(tools.Color_Divider(), row.divider);
        EXPECT_EQ(tools.dividers, made) << "and kept it";
        EXPECT_EQ(tools.Color_TabLabelFrontClicked(), row.front);
        EXPECT_EQ(tools.Color_TabLabelFront(), row.front);
        EXPECT_EQ(tools.fronts, made);
        EXPECT_EQ(tools.Color_TabLabelBackClicked(), row.back);
        EXPECT_EQ(tools.Color_TabLabelBack(), row.back);
    }
}

} // namespace
} // namespace Dravon
