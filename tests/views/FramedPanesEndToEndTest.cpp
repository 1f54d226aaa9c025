// End to end: a group box with a titled insert, and a tabbed frame of each
// style, built from a layout text by their builders in a stand-in window,
// drawn into its raster and compared with the approved picture
// (inputs/framed-panes.png). The scripted user picks the icon bar's third
// tab and opens the selected text tab's flyout menu.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/CStaticText.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/ReportingRoot.h"
#include "views/CFrameInsert.h"
#include "views/CGroupPane.h"
#include "views/CTabbedFrame.h"
#include "views/CTabbedPane.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"

namespace Dravon {
namespace {

using plat::testing::User;

char const* const kLayout = R"(
CPane(placement: place_row, margin: 10, spacing: 10, child_vertical: align_top) {
    CGroupPane(view_id: 'Test/Group', frame_style: kFramePrimaryGroup, frame_size: 8, frame_size_top: 16,
               width: 150, margin: 10, margin_top: 1, placement: place_column, spacing: 6) {
        CFrameInsert(view_id: 'Test/Insert', frame_interior: kInterior_FrameInsertTop, width: 60, height: 14,
                     margin_left: 10, vertical: align_top) {
            CStaticText(view_id: 'Test/Title', width: 52, height: 14, text: 'Options');
        }
        CStaticText(width: 120, height: 14, text: 'Sharpen edges');
        CStaticText(width: 120, height: 14, text: 'Keep colours');
        CStaticText(width: 120, height: 14, text: 'Fill gaps');
    }
    CTabbedFrame(view_id: 'Test/Text', case_id: 'Test/Text/Size', width: 230, height: 110,
                 placement: place_offscreen) {
        CTabbedPane(view_id: 'Test/Text/General', title: 'General', margin: 8, child_vertical: align_top) {
            CStaticText(width: 150, height: 14, text: 'General settings');
        }
        CTabbedPane(view_id: 'Test/Text/Size', title: 'Size', margin: 8, child_vertical: align_top) {
            CStaticText(width: 150, height: 14, text: 'Width and height');
        }
        CTabbedPane(view_id: 'Test/Text/Colour', title: 'Colour');
    }
    CTabbedFrame(view_id: 'Test/Icons', tab_style: kTabStyle_IconBar, case_id: 'Test/Icons/In', width: 190,
                 height: 110, placement: place_offscreen) {
        CTabbedPane(view_id: 'Test/Icons/In', title: 'Zoom in', icon: 'ZoomPlus.png', margin: 8,
                    child_vertical: align_top) {
            CStaticText(width: 150, height: 14, text: 'Closer');
        }
        CTabbedPane(view_id: 'Test/Icons/Out', title: 'Zoom out', icon: 'ZoomMinus.png');
        CTabbedPane(view_id: 'Test/Icons/More', title: 'More options', icon: 'IconTabFlyout.png', margin: 8,
                    child_vertical: align_top) {
            CStaticText(width: 150, height: 14, text: 'Everything else');
        }
    }
}
)";

class FramedPanesEndToEndTest : public test::UITest {
protected:
    test::BundleArtwork artwork;
};

std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

TEST_F(FramedPanesEndToEndTest, GroupInsertAndTabsDrawnFromALayout)
{
    CProcess process(true);
    test::ReportingRoot root(610, 130);
    root.GetOSWindow()->makeKeyAndOrderFront();
    root.Activate();
    ASSERT_NE(MakeLyxaPane(kLayout, root, nullptr), nullptr);
    root.InitializeHierarchy();
    auto* const group = dynamic_cast<CGroupPane*>(root.FindChildPane(CObjID("Test/Group"), true));
    auto* const insert = dynamic_cast<CFrameInsert*>(root.FindChildPane(CObjID("Test/Insert"), true));
    auto* const text = dynamic_cast<CTabbedFrame*>(root.FindChildPane(CObjID("Test/Text"), true));
    auto* const icons = dynamic_cast<CTabbedFrame*>(root.FindChildPane(CObjID("Test/Icons"), true));
    ASSERT_TRUE(group && insert && text && icons);
    // The insert holds the group's top band, 16 high.
    EXPECT_EQ(group->GetInset(), CRectL(8, 16, 8, 8));
    CRectL frame;
    insert->GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(0, 0, 150, 16));
    EXPECT_EQ(text->GetSelectedIndex(), 2u);
    EXPECT_EQ(icons->GetSelectedIndex(), 1u);

    constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;
    CMenu sizeMenu(CString("Size"), CMenuID("Test/SizeMenu"), kOn);
    new CCommandItem(&sizeMenu, CString("Reset"), CItemID("Test/Size/Reset"), kOn);
    text->GetSelectedPane()->SetFlyoutMenu(&sizeMenu);
    CMenu moreMenu(CString("More"), CMenuID("Test/MoreMenu"), kOn);
    new CCommandItem(&moreMenu, CString("Defaults"), CItemID("Test/More/Defaults"), kOn);
    icons->GetTabPane(3)->SetFlyoutMenu(&moreMenu);
    root.InvalidateAll();
    root.Display();

    // The user picks the icon bar's third tab, then opens the text tabs'
    // flyout menu and chooses its entry. The window's content stands at
    // (100, 100) of a screen 900 high.
    auto const screen = [](double x, double y) { return plat::ui::Point {100 + x, 900 - (100 + y)}; };
    test::WindowEvents events(root);
    User::click(screen(410 + 1 + 50 + 11, 10 + 1 + 12));
    test::WindowEvents::Run(0.5);
    EXPECT_EQ(icons->GetSelectedIndex(), 3u);
    User::click(screen(170 + 1 + 220, 10 + 1 + 9));
    User::chooseMenuEntry(0);
    test::WindowEvents::Run(0.5);
    EXPECT_EQ(plat::testing::Menus::opened().size(), 1u);
    EXPECT_EQ(root.values, (std::vector<CObjID> {CObjID("Test/Icons")}));
    EXPECT_EQ(root.commands, (std::vector<CObjID> {CObjID("Test/Size/Reset")}));

    root.Display();
    test::ArgbRaster const raster = root.Raster();
    CDrawTools* const tools = CDrawTools::Get(true);
    std::uint32_t const face = raster.At(5, 5);
    // The group's top line gives way around its title, and runs on past it.
    EXPECT_EQ(raster.At(19, 18), face) << "the ring left of the title";
    EXPECT_NE(raster.At(100, 18), face) << "the line past the title";
    // The text tabs: the selected tab and the body in the tab face, the
    // others behind; the border around.
    EXPECT_EQ(raster.At(170, 60), Opaque(tools->Color_TabBorderFront().Get()));
    EXPECT_EQ(raster.At(250, 100), Opaque(tools->Color_TabForeground().Get()));
    EXPECT_EQ(raster.At(172, 12), Opaque(tools->Color_TabBackground().Get()));
    // The icon bar's line under its icons, opaque although its colour's top
    // byte is set.
    EXPECT_EQ(raster.At(440, 10 + 1 + 24), 0xFF505050u);
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/framed-panes.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/framed-panes.png"));
}

} // namespace
} // namespace Dravon
