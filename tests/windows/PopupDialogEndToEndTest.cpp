// End to end: a window from a layout text with two panes that take the
// focus and a pane that opens a popup, run modally while the scripted user
// clicks, types, clicks beside the popup and finally the close box. Every
// event passes the stand-in's window server, the content view, the event
// gate and the window's dispatcher; the raster, painted through the content
// view's display, is compared with the approved picture
// (inputs/popup-dialog.png).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "support/Swatch.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CPopup.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

// What the panes heard, by pane: they go with their window.
struct Heard {
    int leftClicks = 0, rightClicks = 0, closings = 0;
    std::u32string typed;
};
Heard gHeard;

// A swatch that takes the focus, wears a ring while it has it, and writes
// down its clicks and the characters typed to it.
class FocusSwatch : public test::FocusRingSwatch {
public:
    using FocusRingSwatch::FocusRingSwatch;

    void Click(CMouseClick const&) override { ++(ID() == CObjID("Test/Left") ? gHeard.leftClicks : gHeard.rightClicks); }
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        if (message.ID() != kMsg_KeyChar)
            return false;
        gHeard.typed.push_back(static_cast<char32_t>(message.Key().Character()));
        return true;
    }
};

// A swatch that opens a popup under itself when clicked, and hears when it
// closes.
class PopupSwatch : public test::TestSwatch {
public:
    using TestSwatch::TestSwatch;

    std::unique_ptr<CPopup> popup;

    void Click(CMouseClick const&) override
    {
        if (!popup)
            popup = std::make_unique<CPopup>(*this, 0, CWindowState(), CObjID());
        CRectL view;
        GetView(view);
        CPointL corner(view.left, view.bottom + 2);
        LocalToGlobal(corner);
        popup->Popup(corner, 0, 0, nullptr);
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        if (message.ID() != kMsg_PopupClosed)
            return TestSwatch::HandleCommand(message);
        ++gHeard.closings;
        return true;
    }
};

CPaneBuilder<FocusSwatch> gFocusBuilder("TestFocusSwatch");
CPaneBuilder<PopupSwatch> gPopupBuilder("TestPopupSwatch");

char const* const kLayout = R"(
CDocumentWindow(window_title: 'Popups', window_can_close: true, window_can_move: true, window_can_target: true,
                window_can_bullseye: true,
        placement: place_column, margin: 8, spacing: 6) {
    TestSwatch(view_id: 'Test/Title', width: 224, height: 24, swatch: 1, text: 'Choose');
    CPane(placement: place_row, spacing: 6, view_target: true) {
        TestFocusSwatch(view_id: 'Test/Left', width: 109, height: 40, swatch: 2, text: 'Left', view_target: true,
                        view_bullseye: true);
        TestFocusSwatch(view_id: 'Test/Right', width: 109, height: 40, swatch: 3, text: 'Right', view_target: true,
                        view_bullseye: true);
    }
    TestPopupSwatch(view_id: 'Test/Menu', width: 224, height: 22, swatch: 4, text: 'Open');
}
)";

class PopupDialogEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        test::TestSwatch::Register();
        gHeard = Heard();
    }
};

// The centre of a pane, on the screen (y up).
plat::ui::Point CentreOf(CView const& view)
{
    CRectL frame;
    view.GetView(frame);
    CPointL centre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    view.LocalToGlobal(centre);
    return TranslateScreenCPointToCG(centre);
}

TEST_F(PopupDialogEndToEndTest, TheScriptedUserClicksTypesClosesThePopupAndTheDialog)
{
    // The process takes the focus back when the window gives it up.
    CProcess process(false);
    std::unique_ptr<CWindow> const dialog(MakeWindow(kLayout, nullptr));
    ASSERT_NE(dialog, nullptr);
    auto* const left = dynamic_cast<FocusSwatch*>(dialog->FindChildPane(CObjID("Test/Left"), true));
    auto* const right = dynamic_cast<FocusSwatch*>(dialog->FindChildPane(CObjID("Test/Right"), true));
    auto* const menu = dynamic_cast<PopupSwatch*>(dialog->FindChildPane(CObjID("Test/Menu"), true));
    ASSERT_TRUE(left && right && menu);
    // A document window with a close box, run as a modal dialog is.
    dialog->SetModal(true);

    // The script: a click on Left and two keys typed; a click on Menu,
    // which opens the popup; a click on Right beside it; the close box.
    bool popupWasOpen = false, leftHadFocus = false;
    User::click(CentreOf(*left));
    User::typeText("ok");
    User::click(CentreOf(*menu));
    User::wait(0.2);
    User::click(CentreOf(*right));
    User::wait(1.0);
    User::clickCloseBox(dialog->GetOSWindow()->windowNumber());
    test::After const between(0.1, [&] {
        popupWasOpen = CPopup::TopmostPopup() == menu->popup.get() && menu->popup->IsVisible();
        leftHadFocus = left->IsBullseye();
    });
    test::ArgbRaster picture;
    test::After const look(0.6, [&] {
        dialog->InvalidateAll();
        dialog->GetOSContentView()->displayIfNeeded();
        picture = test::RasterOfView(*dialog->GetOSContentView());
    });
    dialog->Run();

    EXPECT_FALSE(dialog->IsOpen()) << "the close box ended the run";
    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(gHeard.leftClicks, 1);
    EXPECT_EQ(gHeard.typed, U"ok");
    EXPECT_TRUE(leftHadFocus);
    EXPECT_TRUE(popupWasOpen);
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_EQ(gHeard.closings, 1);
    EXPECT_EQ(gHeard.rightClicks, 1);
    EXPECT_EQ(plat::ui::Application::shared().modalDepth(), 0u);

    // Right has the focus ring; Left has none.
    EXPECT_EQ(picture.At(125, 58), 0xFF202020u) << "the ring inside Right";
    EXPECT_EQ(picture.At(10, 58), 0xFF000000u | test::kSwatches[2]) << "no ring inside Left";
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/popup-dialog.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/popup-dialog.png"));
}

} // namespace
} // namespace Dravon
