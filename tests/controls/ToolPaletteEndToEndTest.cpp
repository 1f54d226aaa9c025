// A tool palette built from a layout text in a window: skinned, check and
// icon buttons, a drop-down with a menu and a tool grid, used by the
// scripted user through the window's event routing on the virtual clock.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "controls/CButton.h"
#include "controls/CIconButtonDropDown.h"
#include "controls/CToolButton.h"
#include "controls/CToolGrid.h"
#include "controls/ToolFixtures.h"
#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyCodes.h"
#include "support/ApprovedPicture.h"
#include "support/WindowEvents.h"
#include "windows/CCommandItem.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CMenuItem.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::EventType;

char const* const kLayout = R"(
CPane(view_id: 'Test/Palette', view_options: 4, placement: place_row, margin: 10, spacing: 8) {
    CButton(view_id: 'Test/Apply', button_style: kButtonStyle_Bevel, width: 40, height: 22);
    CButton(view_id: 'Test/Snap', button_style: kButtonStyle_Bevel, button_kind: 1, view_options: 28,
            width: 22, height: 22);
    CIconButton(view_id: 'Test/Grow', icon: 'ZoomPlus.png', button_style: kButtonStyle_Tool, width: 22, height: 22);
    CIconButtonDropDown(view_id: 'Test/Shrink', icon: 'ZoomMinus.png', button_style: kButtonStyle_Tool, width: 34,
                        height: 22);
    CToolGrid(view_id: 'Test/Tools', cell_count_x: 3, cell_count_y: 1, tool_frame: kToolFrame_LDiv,
              view_options: kView_NoScaleUIForFont, placement: place_row, margin: 0, spacing: 0) {
        CToolButton(view_id: 'test/palette/box', tool_set: 'test/palette/set', frame_interior: 0);
        CToolButton(view_id: 'test/palette/circle', tool_set: 'test/palette/set', frame_interior: 1);
        CToolButton(view_id: 'test/palette/lines', tool_set: 'test/palette/set', frame_interior: 2);
    }
}
)";

// The window's side of the events: the mouse as the root's window hands it
// on, keys to the keyboard target, the display pass after each; Escape
// ends the run.
class Dispatcher {
public:
    explicit Dispatcher(test::WindowRoot& root) : mRoot(root) {}

    void operator()(plat::ui::EventPtr const& event)
    {
        if (!mRoot.DeliverMouse(*event) && event->type == EventType::KeyDown) {
            if (event->keyCode == plat::ui::kKeyEscape) {
                plat::ui::Application::shared().stop();
            } else if (CMessenger* const target = mRoot.GetTargetBullseye()) {
                target->HandleKeyboard(CKeyboardMessage(*event));
            }
        }
        mRoot.Display();
    }

private:
    test::WindowRoot& mRoot;
};

class ToolPaletteEndToEndTest : public test::UITest {
protected:
    test::BundleArtwork artwork;
};

TEST_F(ToolPaletteEndToEndTest, TheUserPressesTogglesPicksToolsAndChoosesFromTheMenu)
{
    CProcess process(true);
    test::TestGroup shapes(CObjID("test/palette/shapes"));
    test::TestGroup lines(CObjID("test/palette/lines"));
    CTool* const box = shapes.Add(CObjID("test/palette/box"), CIconSet("ZoomPlus.png"));
    CTool* const circle = shapes.Add(CObjID("test/palette/circle"), CIconSet("ZoomMinus.png"));
    CTool* const pen = lines.Add(CObjID("test/palette/pen"), CIconSet("ZoomPlus.png"));
    test::RecordingSet set(CObjID("test/palette/set"));
    set.AddGroup(shapes);
    set.AddGroup(lines);

    test::CommandRoot root(264, 48);
    root.GetOSWindow()->makeKeyAndOrderFront();
    ASSERT_NE(MakeLyxaPane(kLayout, root, nullptr), nullptr);
    root.InitializeHierarchy();
    auto const find = [&](char const* id) { return root.FindChildPane(CObjID(id), true); };
    auto* const apply = dynamic_cast<CButton*>(find("Test/Apply"));
    auto* const snap = dynamic_cast<CButton*>(find("Test/Snap"));
    auto* const grow = dynamic_cast<CIconButton*>(find("Test/Grow"));
    auto* const shrink = dynamic_cast<CIconButtonDropDown*>(find("Test/Shrink"));
    auto* const circleButton = dynamic_cast<CToolButton*>(find("test/palette/circle"));
    auto* const linesButton = dynamic_cast<CToolButton*>(find("test/palette/lines"));
    ASSERT_TRUE(apply && snap && grow && shrink && circleButton && linesButton);
    EXPECT_TRUE(dynamic_cast<CToolButton*>(find("test/palette/box"))->IsOn());

    constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;
    CMenu menu(CString("Shrink"), CMenuID("Test/ShrinkMenu"), kOn);
    new CCommandItem(&menu, CString("Half"), CItemID("Test/Half"), kOn);
    new CCommandItem(&menu, CString("Quarter"), CItemID("Test/Quarter"), kOn);
    shrink->SetMenu(&menu);
    // Snap has the keyboard focus, as tab navigation would give it.
    ASSERT_TRUE(snap->BecomeBullseye(true));
    ASSERT_EQ(root.GetTargetBullseye(), static_cast<CMessenger*>(snap));
    root.InvalidateAll();
    root.Display();

    plat::ui::Application& application = plat::ui::Application::shared();
    auto previous = application.setEventDispatcher(Dispatcher(root));

    // Apply: pressed, dragged out and back in, released: one command; then
    // dragged out and released outside: none.
    User::drag(test::ScreenPointOf(*apply, 10, 10), test::ScreenPointOf(*apply, 80, 10));
    User::drag(test::ScreenPointOf(*apply, 10, 10), test::ScreenPointOf(*apply, 20, 12), 0, 2);
    // Snap: a click toggles it on; the space bar toggles it off again.
    User::click(test::ScreenPointOf(*snap, 10, 10));
    User::pressKey(plat::ui::kKeySpace);
    // Grow: a plain click.
    User::click(test::ScreenPointOf(*grow, 10, 10));
    // The tools: the circle, then the lines group.
    User::click(test::ScreenPointOf(*circleButton, 10, 10));
    User::click(test::ScreenPointOf(*linesButton, 10, 10));
    // The drop-down's menu: Quarter.
    User::click(test::ScreenPointOf(*shrink, 10, 10));
    User::chooseMenuEntry(1);
    User::pressKey(plat::ui::kKeyEscape);
    application.run();
    application.setEventDispatcher(previous);

    std::vector<CObjID> commands;
    for (test::HeardCommand const& heard : root.commands)
        commands.push_back(heard.id);
    EXPECT_EQ(commands, (std::vector<CObjID> {CObjID("Test/Apply"), CObjID("Test/Grow"), CItemID("Test/Quarter")}));
    EXPECT_EQ(snap->GetValue(), kButtonOff) << "toggled on by the click, off by the space bar";
    EXPECT_EQ(plat::testing::Menus::opened().size(), 1u);
    ASSERT_EQ(set.changes.size(), 2u);
    EXPECT_EQ(set.changes[0].newTool, circle);
    EXPECT_EQ(set.changes[0].oldTool, box);
    EXPECT_EQ(set.changes[1].newTool, pen);
    EXPECT_TRUE(linesButton->IsOn());
    EXPECT_FALSE(circleButton->IsOn());

    // The picture: Snap shown on, the lines tool selected. Apply and Snap
    // are skinned bevel buttons given neither icon nor label: their faces
    // are the bevel's plain fill, Snap's too, as an on check-kind button
    // draws its graphic pressed and a pressed bevel that is on shows its
    // off face. The icon buttons and the tools show their icons' white
    // strokes through their middles.
    snap->SetValue(kButtonOn);
    root.Display();
    test::ArgbRaster const raster = root.Raster();
    auto const middle = [&](CView const& view) {
        CRectL frame;
        view.GetView(frame);
        view.LocalToPort(frame);
        return raster.At((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    };
    std::uint32_t const face = 0xFF000000u | (CDrawTools::Get(true)->Color_DropDownFill().Get() & 0xFFFFFFu);
    EXPECT_EQ(middle(*apply), face);
    EXPECT_EQ(middle(*snap), face);
    for (CView const* const iconic : std::initializer_list<CView const*> {grow, find("test/palette/box"), circleButton,
                                                                          linesButton})
        EXPECT_EQ(middle(*iconic), 0xFFFFFFFFu) << "an icon in the middle of a button";
    EXPECT_TRUE(test::MatchesApprovedPicture(root.Raster(), std::string(DRAVON_TEST_INPUTS) + "/tool-palette.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/tool-palette.png"));
}

} // namespace
} // namespace Dravon
