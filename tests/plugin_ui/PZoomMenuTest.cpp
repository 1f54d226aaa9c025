/*
 * Checks the zoom menu's contents against a fixed table, and the block of ids its items are
 * numbered from. The table is walked once by position, comparing the menu's own item and the
 * platform menu's item at the same index, so the two must agree in order and number. The id checks
 * need no menu, as they work on the constants alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/ui/Menu.h"
#include "plugin_ui/PZoomMenu.h"
#include "support/WindowRoot.h"
#include "windows/CSeparatorItem.h"
#include "windows/CTextItem.h"
#include "windows/STRAVELLCocoaMenu.h"

namespace Project {
namespace {

class PZoomMenuTest : public Dravon::test::UITest {};

// The menu's entries in order, each as its text (a separator as "-") and
// the offset of its id in the zoom block; and the platform menu's titles.
TEST_F(PZoomMenuTest, FourteenLevelsAndTwoSeparatorsInTheirOrder)
{
    PZoomMenu menu;
    EXPECT_EQ(menu.GetMenuID(), kMenu_Zoom);
    struct Entry {
        char const* text;
        int offset; // -1 for a separator
    } const entries[] = {
        {"6%", 0},    {"12%", 1},   {"25%", 2},    {"33%", 3},    {"50%", 4},    {"-", -1},
        {"100%", 5},  {"-", -1},    {"200%", 6},   {"300%", 7},   {"400%", 8},   {"600%", 9},
        {"800%", 10}, {"1000%", 11}, {"1200%", 12}, {"1600%", 13},
    };
    // The counts are asserted before the loop, because it indexes the table and both menus with
    // the same i.
    ASSERT_EQ(menu.ItemCount(), std::size(entries));
    plat::ui::Menu const* const platform = menu.GetOSMenu();
    ASSERT_NE(platform, nullptr);
    ASSERT_EQ(platform->numberOfItems(), int(std::size(entries)));
    for (unsigned int i = 0; i < menu.ItemCount(); ++i) {
        SCOPED_TRACE(i);
        Dravon::CMenuItem* const item = menu.GetItem(i);
        Entry const& entry = entries[i];
        // Separators take a position but no id offset, so the two drift apart: "100%" is at
        // position 6 with offset 5, "200%" at position 8 with offset 6.
        if (entry.offset < 0) {
            EXPECT_NE(dynamic_cast<Dravon::CSeparatorItem*>(item), nullptr);
            EXPECT_TRUE(platform->itemAtIndex(int(i))->isSeparatorItem());
            continue;
        }
        auto* const text = dynamic_cast<Dravon::CTextItem*>(item);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->GetText().AsUTF8(), entry.text);
        // The cast is sound because entries with offset -1 have already been passed over.
        EXPECT_EQ(text->ID().GetOffset(kZoomMenu_Base), unsigned(entry.offset));
        EXPECT_FALSE(text->IsEnabled()) << "enabled only by the dialog's update";
        EXPECT_EQ(text->GetCommand().Key(), 0u);
        std::string const shown(platform->itemAtIndex(int(i))->title().begin(),
                                platform->itemAtIndex(int(i))->title().end());
        EXPECT_EQ(shown, entry.text);
    }
}

TEST_F(PZoomMenuTest, TheZoomRangeCoversSeventeenIdsOfATwentyIdBlock)
{
    EXPECT_EQ(kZoomMenu_First, kZoomMenu_Base);
    EXPECT_EQ(kZoomMenu_6, kZoomMenu_Base);
    EXPECT_EQ(kZoomMenu_1600.GetOffset(kZoomMenu_Base), 13u);
    // Both ends are included, so a difference of 16 means 17 ids; the items use offsets 0 to 13,
    // which leaves three without an item.
    EXPECT_EQ(kZoomMenu_Last.GetOffset(kZoomMenu_First), 16u);
    EXPECT_TRUE(Dravon::CObjID::IsItemID(kZoomMenu_Base.Value()));
    // The whole block is reserved: the next id made after it lies past it.
    Dravon::CItemID const next("Test/ZoomMenu/AfterTheBlock");
    // The block runs from the base to base + 19. The comparison is not for equality, since other
    // ids may have been made in between.
    EXPECT_GE(next.Value(), kZoomMenu_Base.Value() + 20);
}

} // namespace
} // namespace Project
