/*
 * Checks the colour list named "System": it is found by exact name, answers exact keys with opaque
 * colours, and gives null for anything else tried here. The key array is compared with the list in
 * both directions, so a key added to or dropped from the list has to change here as well.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/theme/ColorList.h"

namespace theme = plat::theme;
namespace pt = plat::testing;
using plat_gfx_test::GraphicsTest;

namespace {

using ColorListTest = GraphicsTest;

TEST_F(ColorListTest, SystemListHoldsEveryKeyTheDrawingCodeAsksFor)
{
    theme::ColorList const* list = theme::ColorList::Named("System");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Name(), "System");
    char const* const keys[] = {
        "alternateSelectedControlColor", "secondarySelectedControlColor", "selectedControlColor",
        "windowBackgroundColor", "scrollBarColor", "controlColor", "controlHighlightColor",
        "keyboardFocusIndicatorColor", "knobColor", "selectTextBackgroundColor", "controlBackgroundColor",
        "controlDarkShadowColor", "controlShadowColor", "controlLightHighlightColor", "selectedMenuItemColor",
        "textBackgroundColor", "selectedTextBackgroundColor", "controlTextColor", "disabledControlTextColor",
        "windowFrameTextColor", "selectedControlTextColor", "selectedMenuItemTextColor", "textColor",
        "windowFrameColor",
    };
    std::set<std::uint32_t> seen;
    for (char const* key : keys) {
        SCOPED_TRACE(key);
        auto colour = list->ColorWithKey(key);
        // Fatal, because the lines below dereference the colour.
        ASSERT_TRUE(colour);
        EXPECT_EQ(colour->Alpha(), 1.0);
        // Adding 0.5 before the cast rounds to the nearest byte: 0xEC / 255.0 comes back as 236.5,
        // cut to 236.
        auto byte = [](double v) { return static_cast<std::uint32_t>(v * 255 + 0.5); };
        // The channels are packed as 0xRRGGBB. The set drops repeats, so two keys that agree to
        // the byte make it smaller than the key array.
        seen.insert(byte(colour->Red()) << 16 | byte(colour->Green()) << 8 | byte(colour->Blue()));
    }
    EXPECT_EQ(seen.size(), std::size(keys)) << "two keys share a colour";
    EXPECT_EQ(list->AllKeys().size(), std::size(keys));
    // The documented value of one key, read back.
    auto window = list->ColorWithKey("windowBackgroundColor");
    EXPECT_DOUBLE_EQ(window->Red(), 0xEC / 255.0);
}

TEST_F(ColorListTest, OtherKeysAndListsAreNull)
{
    theme::ColorList const* list = theme::ColorList::Named("System");
    EXPECT_FALSE(list->ColorWithKey("gridColor"));
    EXPECT_FALSE(list->ColorWithKey(""));
    EXPECT_FALSE(list->ColorWithKey("windowbackgroundcolor")) << "keys are exact";
    EXPECT_EQ(theme::ColorList::Named("Apple"), nullptr);
    EXPECT_EQ(theme::ColorList::Named("system"), nullptr);
}

} // namespace
