// End to end: a window from a layout text with a skinned slider (an HSV hue
// gradient with a tick), a dial and a popup slider, run modally while the
// scripted user drags the slider, steps it with the arrow keys, restores
// its default with a double click, turns the dial, opens the popup slider
// and drags its slider, clicks beside the popup and closes the window. Every
// event passes the stand-in's window server, the content views and the
// windows' dispatchers; the value messages the sheet hears are checked, and
// the screen with the popup open is compared with the approved picture
// (inputs/slider-dialog.png).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CAngleSlider.h"
#include "controls/CPopupSlider.h"
#include "controls/CSliderPopup.h"
#include "controls/CVeltranoSlider.h"
#include "controls/SliderFixtures.h"
#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "layout/CExpressView.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/ScreenPicture.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "windows/CPopup.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::Numbers;
using test::SentValue;

char const* const kLayout = R"(
CDocumentWindow(window_title: 'Sliders', window_can_close: true, window_can_move: true, window_can_target: true,
                window_can_bullseye: true, placement: place_column, margin: 10) {
    TestValueSheet(placement: place_row, spacing: 12, view_target: true) {
        CVeltranoSlider(view_id: 'Test/Hue', width: 113, height: 12, slider_value: 30, slider_minimum: 0,
                        slider_maximum: 100, slider_default: 50, slider_ticks: kTicks_OneLoc, slider_tick_loc: 50,
                        slider_fill: kSliderFill_GradientHSV, color1_h: 0, color1_s: 255, color1_v: 255,
                        color2_h: 255, color2_s: 255, color2_v: 255, view_target: true, view_bullseye: true);
        CAngleSlider(view_id: 'Test/Angle', slider_value: 0, slider_minimum: 0, slider_maximum: 360);
        CPopupSlider(view_id: 'Test/Popup', slider_value: 20, slider_minimum: 0, slider_maximum: 100,
                     icon: 'SliderDnButtonSm.png', button_style: kButtonStyle_Bevel, interior_width: 16,
                     interior_height: 16);
    }
}
)";

class SliderDialogEndToEndTest : public test::ValueSheetDialogTest {};

// The messages of one control.
std::vector<SentValue> From(CObjID const& id) { return test::SentFrom(test::ValueSheet::heard, id); }

TEST_F(SliderDialogEndToEndTest, TheScriptedUserDragsStepsRestoresTurnsAndUsesThePopup)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const dialog(MakeWindow(kLayout, nullptr));
    ASSERT_NE(dialog, nullptr);
    auto* const hue = dynamic_cast<CVeltranoSlider*>(dialog->FindChildPane(CObjID("Test/Hue"), true));
    auto* const angle = dynamic_cast<CAngleSlider*>(dialog->FindChildPane(CObjID("Test/Angle"), true));
    auto* const popup = dynamic_cast<CPopupSlider*>(dialog->FindChildPane(CObjID("Test/Popup"), true));
    ASSERT_TRUE(hue && angle && popup);
    dialog->SetModal(true);
    CRectL dial;
    angle->GetView(dial);
    ASSERT_EQ(dial, CRectL(0, 0, 36, 36));

    // The hue slider's positions run from 6 to 106 of its own coordinates,
    // one pixel a unit: its indicator stands at 36 for 30.
    User::drag(test::ScreenPointOf(*hue, 36, 6), test::ScreenPointOf(*hue, 76, 6), 0, 4);
    User::pressKey(plat::ui::kKeyRightArrow);
    User::pressKey(plat::ui::kKeyRightArrow);
    User::wait(1.0);
    User::click(test::ScreenPointOf(*hue, 78, 6), 0, 2);
    User::wait(1.0);
    // The dial from straight up (90) to the left (180).
    User::drag(test::ScreenPointOf(*angle, 18, 4), test::ScreenPointOf(*angle, 4, 18), 0, 2);
    User::wait(1.0);
    // The popup opens on a quick click, its top left under the button's
    // bottom left, its slider 3 in and 6 down; the slider's indicator
    // stands at 26 for 20, and goes to 66 for 60.
    User::click(test::ScreenPointOf(*popup, 8, 8));
    User::wait(1.0);
    CRectL button;
    popup->GetView(button);
    auto const inPopupSlider = [&](double x, double y) {
        return test::ScreenPointOf(*popup, 3 + x, button.bottom + 6 + y);
    };
    User::drag(inPopupSlider(26, 6), inPopupSlider(66, 6), 0, 4);
    User::wait(1.0);
    // A click beside the popup, in the window, closes it; then the close
    // box.
    CRectL frame;
    dialog->GetDesktopBounds(frame);
    User::click(TranslateScreenCPointToCG(CPointL(frame.left + 5, frame.bottom - 3)));
    User::wait(0.5);
    User::clickCloseBox(dialog->GetOSWindow()->windowNumber());

    // The window's views go when it closes: what they show is read with
    // the popup open.
    bool popupOpened = false;
    double hueValue = 0, angleValue = 0, popupValue = 0;
    test::ArgbRaster picture;
    CRectL shot;
    CPointL hand, dialCentre;
    test::After const look(4.5, [&] {
        hueValue = hue->GetValue();
        angleValue = angle->GetValue();
        popupValue = popup->GetValue();
        CSliderPopup* const window = popup->GetPopup();
        popupOpened = window && window->IsOpen();
        if (!popupOpened)
            return;
        CRectL popupFrame;
        window->GetDesktopBounds(popupFrame);
        shot = CRectL(frame.left - 4, frame.top - 4, std::max(frame.right, popupFrame.right) + 4,
                      std::max(frame.bottom, popupFrame.bottom) + 4);
        hand = angle->HandEnd();
        angle->LocalToGlobal(hand);
        dialCentre = CPointL(18, 18);
        angle->LocalToGlobal(dialCentre);
        dialog->InvalidateAll();
        dialog->GetOSContentView()->displayIfNeeded();
        window->InvalidateAll();
        window->GetOSContentView()->displayIfNeeded();
        picture = test::ScreenPicture({dialog->GetOSWindow(), window->GetOSWindow()}, shot);
    });
    dialog->Run();

    EXPECT_FALSE(dialog->IsOpen()) << "the close box ended the run";
    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_TRUE(popupOpened);
    EXPECT_FALSE(CPopup::PopupsAreOpen()) << "the click beside closed the popup";

    CObjID const hueID("Test/Hue");
    auto const hueSent = [&](int kind, double value, double previous, double start) {
        return Numbers(kind, value, previous, start, hueID);
    };
    EXPECT_EQ(From(hueID), (std::vector<SentValue> {
                               // The drag, four steps of 10.
                               hueSent(6, 30, 30, 30), hueSent(7, 40, 30, 30), hueSent(7, 50, 40, 30),
                               hueSent(7, 60, 50, 30), hueSent(7, 70, 60, 30), hueSent(2, 70, 30, 30),
                               hueSent(8, 70, 30, 30),
                               // Two arrow keys of 1.
                               hueSent(3, 71, 70, 70), hueSent(3, 72, 71, 71),
                               // The double click on the indicator: each click is
                               // tracked, the second restores the default.
                               hueSent(6, 72, 72, 72), hueSent(8, 72, 72, 72), hueSent(6, 72, 72, 72),
                               hueSent(8, 72, 72, 72), hueSent(5, 50, 72, 72)}));
    EXPECT_EQ(hueValue, 50);

    std::vector<SentValue> const turned = From(CObjID("Test/Angle"));
    ASSERT_FALSE(turned.empty());
    EXPECT_EQ(turned.front(), Numbers(6, 0, 0, 0, CObjID("Test/Angle")));
    EXPECT_EQ(turned.back(), Numbers(8, 180, 0, 0, CObjID("Test/Angle")));
    EXPECT_EQ(angleValue, 180);

    // The popup's slider heard under the popup slider's identifier.
    CObjID const popupID("Test/Popup");
    std::vector<SentValue> const popped = From(popupID);
    ASSERT_GE(popped.size(), 3u);
    EXPECT_EQ(popped.front(), Numbers(6, 20, 20, 20, popupID));
    EXPECT_EQ(popped[popped.size() - 2], Numbers(2, 60, 20, 20, popupID));
    EXPECT_EQ(popped.back(), Numbers(8, 60, 20, 20, popupID));
    EXPECT_EQ(popupValue, 60);

    // The dial's hand ends left of its centre (180), lighter than the face.
    auto const grey = [&](CPointL const& at) { return picture.At(at.x - shot.left, at.y - shot.top) & 0xFFu; };
    EXPECT_LT(hand.x, dialCentre.x - 5);
    EXPECT_EQ(hand.y, dialCentre.y);
    EXPECT_GT(grey(hand), grey(dialCentre) + 40) << "the hand's end is drawn";
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/slider-dialog.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/slider-dialog.png"));
}

} // namespace
} // namespace Dravon
