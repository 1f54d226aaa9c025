#include "graphics/PlatformColors.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"
#include "plat/theme/ColorList.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using PlatformColorsTest = plat_gfx_test::GraphicsTest;

// A colour's components, or none for no colour.
std::array<double, 4> Components(NSColorRef const& color)
{
    if (!color)
        return {-1, -1, -1, -1};
    return {color->Red(), color->Green(), color->Blue(), color->Alpha()};
}

// The colour a theme number should give: a key of the "System" list, white,
// black, or none (null).
std::array<double, 4> Expected(char const* key)
{
    std::string const name = key ? key : "";
    if (name == "white")
        return {1, 1, 1, 1};
    if (name == "black")
        return {0, 0, 0, 1};
    return Components(key ? plat::theme::ColorList::Named("System")->ColorWithKey(key) : nullptr);
}

struct Case {
    short number;
    char const* key; // null: no colour
};

// The ends of each range and the numbers that give nothing inside it.
TEST_F(PlatformColorsTest, ThemeBrushesAtTheEdges)
{
    Case const cases[] = {
        {-6, nullptr},
        {-5, "alternateSelectedControlColor"},
        {-4, "secondarySelectedControlColor"},
        {-3, "selectedControlColor"},
        {-2, "white"},
        {-1, "black"},
        {0, nullptr},
        {1, "windowBackgroundColor"},
        {9, "windowBackgroundColor"},
        {10, nullptr},
        {11, "windowBackgroundColor"},
        {12, "scrollBarColor"},
        {19, "keyboardFocusIndicatorColor"},
        {24, "selectTextBackgroundColor"},
        {31, "selectedControlColor"},
        {47, "controlColor"},
        {48, "windowBackgroundColor"},
        {54, "windowBackgroundColor"},
        {55, "selectedMenuItemColor"},
        {56, "textBackgroundColor"},
        {57, "selectedTextBackgroundColor"},
        {58, "scrollBarColor"},
        {59, nullptr},
        {-32768, nullptr},
        {32767, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Components(ThemeBrushToNSColor(c.number)), Expected(c.key));
    }
}

TEST_F(PlatformColorsTest, ThemeTextColoursAtTheEdges)
{
    Case const cases[] = {
        {-3, nullptr},
        {-2, "white"},
        {-1, "black"},
        {0, nullptr},
        {1, "controlTextColor"},
        {2, "disabledControlTextColor"},
        {7, "windowFrameTextColor"},
        {11, "selectedControlTextColor"},
        {32, "selectedMenuItemTextColor"},
        {46, "disabledControlTextColor"},
        {47, "textColor"},
        {48, "textColor"},
        {49, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Components(ThemeTextColorToNSColor(c.number)), Expected(c.key));
    }
}

// Every number of the valid ranges but the gaps names a key the platform's
// list holds, so none of them silently gives no colour.
TEST_F(PlatformColorsTest, EveryMappedNumberFindsItsKey)
{
    for (short brush = -5; brush <= 58; ++brush) {
        SCOPED_TRACE(brush);
        EXPECT_EQ(static_cast<bool>(ThemeBrushToNSColor(brush)), brush != 0 && brush != 10);
    }
    for (short text = -2; text <= 48; ++text) {
        SCOPED_TRACE(text);
        EXPECT_EQ(static_cast<bool>(ThemeTextColorToNSColor(text)), text != 0);
    }
}

TEST_F(PlatformColorsTest, ThemeBackgroundKinds)
{
    struct KindCase {
        unsigned int kind;
        char const* key;
    } const cases[] = {
        {0, nullptr},
        {1, "windowBackgroundColor"},
        {2, "windowBackgroundColor"},
        {3, "windowFrameColor"},
        {4, "windowFrameColor"},
        {5, "windowBackgroundColor"},
        {6, "windowFrameColor"},
        {7, nullptr},
        {0xFFFFFFFF, nullptr},
    };
    for (KindCase const& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Components(ThemeBackgroundKindToNSColor(c.kind)), Expected(c.key));
    }
}

// The setters act on the current context: the stroke or the fill, the text
// colour as the fill. A number without a colour leaves the colour alone, and
// without a current context nothing happens at all.
TEST_F(PlatformColorsTest, SettersActOnTheCurrentContext)
{
    plat_gfx_test::Canvas canvas(4, 4);
    auto const graphics = plat::gfx::GraphicsContext::Create(canvas.context.Get(), false);
    SetStrokeColor(-2);
    SetFillColor(-2);
    EXPECT_EQ(pt::CurrentGraphicsState(*canvas).stroke, (std::array<double, 4> {0, 0, 0, 1}));
    {
        plat::gfx::ScopedCurrentContext current(graphics.Get());
        pt::StartRecording(*canvas);
        SetStrokeColor(-2);
        SetStrokeColor(0);
        SetFillColor(56);
        SetFillColor(10);
        SetTextColor(-1);
        SetTextColor(49);
        EXPECT_EQ(pt::RecordedLog(*canvas),
                  (std::vector<std::string> {"stroke-color 1 1 1 1", "fill-color 0.992157 0.992157 0.992157 1",
                                             "fill-color 0 0 0 1"}));
    }
}

} // namespace
} // namespace Dravon
