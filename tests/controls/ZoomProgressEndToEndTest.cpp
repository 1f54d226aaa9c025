// End to end: a zoom panel, a progress bar and a framed image from a layout
// text in a stand-in window. The scripted user picks a zoom from the panel's menu and
// clicks its zoom-in button through the application's loop; the owner acts
// on the commands, while the progress runs from a fraction to stripes on
// the virtual clock. The window is compared with the approved pictures
// (inputs/zoom-progress-*.png).
#include <string>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "controls/CProgressBar.h"
#include "controls/CZoomPanel.h"
#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "support/WindowRoot.h"
#include "windows/CCommandItem.h"
#include "windows/CMenu.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::EventType;
using test::CommandRoot;

char const* const kLayout = R"(
CPane(view_id: 'Test/Row', placement: place_row, margin: 10, spacing: 8) {
    CZoomPanel(view_id: 'Test/ZoomPanel');
    CProgressBar(view_id: 'Test/Progress', width: 100, height: 12);
    CStaticImage(icon: 'ZoomBack.png', frame_style: kFrameSolidDark, frame_size: 2, interior_width: 40,
                 interior_height: 20);
}
)";

CItemID const kZoomHalf("Test/Zoom/50");
CItemID const kZoomDouble("Test/Zoom/200");

// The owner: it sets the zoom the menu picks and doubles it for the
// zoom-in button.
class Owner : public CommandRoot {
public:
    Owner() : CommandRoot(320, 44) {}

    bool HandleCommand(CCommandMessage const& message) override
    {
        CommandRoot::HandleCommand(message);
        if (message.ID() == kZoomHalf)
            panel->SetZoom(0.5);
        else if (message.ID() == kZoomDouble || message.ID() == kZoomPanel_IncButton)
            panel->SetZoom(panel->GetZoom() * 2);
        else if (message.ID() == kZoomPanel_DecButton)
            panel->SetZoom(panel->GetZoom() / 2);
        return true;
    }

    CZoomPanel* panel = nullptr;
};

// The window's side of the events: the mouse as the root's window hands it
// on, the display pass after each; a key ends the run.
class Dispatcher {
public:
    explicit Dispatcher(test::WindowRoot& root) : mRoot(root) {}

    void operator()(plat::ui::EventPtr const& event)
    {
        if (!mRoot.DeliverMouse(*event) && event->type == EventType::KeyDown)
            plat::ui::Application::shared().stop();
        mRoot.Display();
    }

private:
    test::WindowRoot& mRoot;
};

class ZoomProgressEndToEndTest : public test::UITest {
protected:
    test::BundleArtwork artwork;
    // The buttons follow a press with a tracker, which takes the window's
    // events through the process.
    CProcess process {true};
};

TEST_F(ZoomProgressEndToEndTest, TheUserZoomsByMenuAndButtonWhileProgressRuns)
{
    Owner root;
    root.GetOSWindow()->makeKeyAndOrderFront();
    ASSERT_NE(MakeLyxaPane(kLayout, root, nullptr), nullptr);
    root.InitializeHierarchy();
    root.panel = dynamic_cast<CZoomPanel*>(root.FindChildPane(CObjID("Test/ZoomPanel"), true));
    auto* const progress = dynamic_cast<CProgressBar*>(root.FindChildPane(CObjID("Test/Progress"), true));
    ASSERT_NE(root.panel, nullptr);
    ASSERT_NE(progress, nullptr);
    constexpr unsigned int kOn = CMenuItem::kEnabled | CMenuItem::kEnabledByDefault;
    CMenu menu(CString("Zoom"), CMenuID("Test/ZoomMenu"), kOn);
    new CCommandItem(&menu, CString("50%"), kZoomHalf, kOn);
    new CCommandItem(&menu, CString("Double"), kZoomDouble, kOn);
    root.panel->SetZoomPopup(&menu);
    progress->SetProgress(0.3);
    root.InvalidateAll();
    root.Display();

    // The panel, 113 x 18, stands at (10, 10) of the window, whose content
    // is at (100, 100) of the screen; the screen's y runs up from its
    // bottom, 900 points down.
    auto const onScreen = [](double x, double y) { return plat::ui::Point {100 + x, 900 - (100 + y)}; };
    plat::ui::Application& application = plat::ui::Application::shared();
    auto previous = application.setEventDispatcher(Dispatcher(root));

    // The arrow opens the menu, and the user picks 50 %.
    User::click(onScreen(10 + 105, 10 + 9));
    User::chooseMenuEntry(0);
    User::pressKey(plat::ui::kKeyEscape);
    application.run();
    ASSERT_EQ(plat::testing::Menus::opened().size(), 1u);
    EXPECT_EQ(root.panel->GetZoom(), 0.5);
    ASSERT_EQ(root.commands.size(), 1u);
    EXPECT_EQ(root.commands[0].id, kZoomHalf);
    progress->SetProgress(0.6);
    root.Display();
    EXPECT_TRUE(test::MatchesApprovedPicture(root.Raster(),
                                             std::string(DRAVON_TEST_INPUTS) + "/zoom-progress-determinate.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/zoom-progress-determinate.png"));

    // The zoom-in button reports under its id, twice; a click on the
    // buttons opens no menu.
    User::click(onScreen(10 + 28, 10 + 9));
    User::click(onScreen(10 + 28, 10 + 9));
    User::pressKey(plat::ui::kKeyEscape);
    application.run();
    application.setEventDispatcher(previous);
    EXPECT_EQ(plat::testing::Menus::opened().size(), 1u);
    ASSERT_EQ(root.commands.size(), 3u);
    EXPECT_EQ(root.commands[2].id, kZoomPanel_IncButton);
    EXPECT_EQ(root.panel->GetZoom(), 2.0);

    // Open work: stripes, stepped once a twentieth of a second has passed.
    progress->SetProgress(-1);
    plat::testing::Loop::advanceClock(0.06);
    progress->SetProgress(-1);
    EXPECT_EQ(progress->GetPhase(), 1);
    root.Display();
    EXPECT_TRUE(test::MatchesApprovedPicture(root.Raster(),
                                             std::string(DRAVON_TEST_INPUTS) + "/zoom-progress-striped.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/zoom-progress-striped.png"));
}

} // namespace
} // namespace Dravon
