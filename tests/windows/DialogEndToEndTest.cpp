// End to end: a dialog made from a layout text on a desktop of two
// monitors opens at its default bounds, runs modally while the scripted
// user waits until a timer closes it, and opened again comes back where it
// was left. The raster, drawn by the platform's display of the content
// view, is compared with the approved picture (inputs/dialog.png).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "plat/testing/Screens.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "support/Swatch.h"
#include "support/WindowRoot.h"
#include "windows/CDesktop.h"
#include "windows/CDialog.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using test::After;
using test::ArgbRaster;
using test::Bounds;
using test::kSwatches;

char const* const kLayout = R"(
CDialog(window_title: 'Swatches', window_can_move: true, window_can_target: true,
        window_position_x: -50, window_position_y: -50,
        placement: place_column, margin: 8, spacing: 6) {
    TestSwatch(view_id: 'Test/Title', width: 224, height: 24, swatch: 1, text: 'Dialog');
    CPane(placement: place_row, spacing: 6) {
        TestSwatch(view_id: 'Test/Left', width: 109, height: 40, swatch: 2, text: 'Left');
        TestSwatch(view_id: 'Test/Right', width: 109, height: 40, swatch: 3, text: 'Right');
    }
}
)";

class DialogEndToEndTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        test::TestSwatch::Register();
    }
};

// The whole content drawn at once, as the platform draws the content view.
ArgbRaster Displayed(CWindow& window)
{
    CRectL port;
    window.GetPortBounds(port);
    window.UpdateNow(CRegion(port));
    return test::RasterOfView(*window.GetOSContentView());
}

TEST_F(DialogEndToEndTest, ADialogRunsModallyAndComesBackWhereItWasLeft)
{
    // The main screen with its menu bar; a second one to its right, higher.
    plat::testing::ScreenConfiguration const two(
        {test::ScreenAt(0, 0, 1440, 900, 22), test::ScreenAt(1440, 300, 1024, 768, 0, 1.0, 2)});

    std::unique_ptr<CWindow> const dialog(MakeWindow(kLayout, nullptr));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dynamic_cast<CDialog*>(dialog.get()), nullptr);
    EXPECT_EQ(CDesktop::Get(false)->MonitorCount(), 2u);
    // 240 x 86 of content under a 22 title bar, the frame centred in the
    // main monitor's work bounds less the slop, (2, 24, 1438, 898).
    EXPECT_EQ(Bounds(*dialog), CRectL(600, 429, 840, 515));
    EXPECT_STREQ(dialog->Title().AsUTF8(), "Swatches");

    ArgbRaster picture;
    bool ranModally = false;
    After const closing(1.0, [&] {
        ranModally = plat::ui::Application::shared().modalWindow() == dialog->GetOSWindow();
        picture = Displayed(*dialog);
        // The user puts it on the second monitor before it closes.
        dialog->MoveFrame(CPointL(1600, 100));
        dialog->SetClosing(true);
    });
    plat::testing::User::wait(5.0);
    dialog->Run();
    plat::testing::User::clear();
    EXPECT_TRUE(ranModally);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetOSWindow(), nullptr);
    EXPECT_FALSE(CDesktop::Get(false)->InModalState());

    EXPECT_EQ(picture.At(20, 20), 0xFF000000u | kSwatches[1]) << "inside the title";
    EXPECT_EQ(picture.At(20, 60), 0xFF000000u | kSwatches[2]) << "inside Left";
    EXPECT_EQ(picture.At(220, 60), 0xFF000000u | kSwatches[3]) << "inside Right";
    EXPECT_NE(picture.At(3, 3), 0xFF000000u | kSwatches[1]) << "the margin is the window's face";
    EXPECT_EQ(picture.At(3, 3) >> 24, 0xFFu);
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/dialog.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/dialog.png"));

    CWindowState saved;
    dialog->GetWindowState(saved);
    EXPECT_EQ(saved.GetState(), EWindowState(1));
    EXPECT_EQ(saved.LastBounds(), CRectL(1600, 122, 1840, 208));

    CDialog again(nullptr, kWin_CanMove | kWin_CanTarget, saved, CObjID());
    again.OpenFromDefinition(kLayout);
    EXPECT_EQ(Bounds(again), saved.LastBounds());
    EXPECT_EQ(CDesktop::Get(false)->GetMaximumIntersectingMonitor(Bounds(again))->GetID(), 2u);
    EXPECT_NE(again.FindChildPane(CObjID("Test/Right"), true), nullptr);
}

} // namespace
} // namespace Dravon
