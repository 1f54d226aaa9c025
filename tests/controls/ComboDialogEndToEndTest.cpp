// End to end: a dialog from a layout text with an editable combo box, an
// edit popup slider, an edit slider with its label and a zoom progress
// combo, placed just under the menu bar and run modally while the scripted
// user opens the combo's list and picks Blue, opens it again and steps and
// escapes, types another colour's name, drags the label to scrub the edit
// slider's number, opens the slider popup (which keeps clear of the
// screen's top) and presses Return. Every event passes the stand-in's
// window server and the windows' routing; the messages the sheet hears are
// checked, and the screen with the list open on Blue and with the slider
// popup open is compared with the approved pictures
// (inputs/combo-dialog-list.png, inputs/combo-dialog-slider.png).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/CComboBox.h"
#include "controls/CComboPopdown.h"
#include "controls/CComboSheet.h"
#include "controls/CEditNumber.h"
#include "controls/CEditPopupSlider.h"
#include "controls/CEditSlider.h"
#include "controls/CSliderPopup.h"
#include "controls/CStaticText.h"
#include "controls/CSystemProgress.h"
#include "controls/CVeltranoSlider.h"
#include "controls/CZoomPanel.h"
#include "controls/CZoomProgressCombo.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/ScreenPicture.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "windows/CDesktop.h"
#include "windows/CMonitor.h"
#include "windows/CPopup.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

// The pane holding the controls: it writes down the messages that reach
// it, a station message with its numbers.
class ComboSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        std::string said = std::string(message.ID().GetNameString().AsUTF8()) + " " + std::to_string(message.Value());
        if (auto const* station = dynamic_cast<CValMsg<unsigned int> const*>(&message))
            said += " station " + std::to_string(station->NewValue()) + " " + std::to_string(station->PreviousValue())
                + " " + std::to_string(station->StartValue());
        heard.push_back(said);
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        // The popups' panes going say so; not of interest here.
        if (message.ID() == kMsg_DisposePane)
            return false;
        heard.push_back(std::string(message.ID().GetNameString().AsUTF8()) + " command");
        if (message.ID() != CObjID("Test/OK"))
            return CPane::HandleCommand(message);
        GetWindow()->SetClosing(true);
        return true;
    }

    static std::vector<std::string> heard;
};

std::vector<std::string> ComboSheet::heard;

CPaneBuilder<ComboSheet> gSheetBuilder("TestComboSheet");

char const* const kLayout = R"(
CDialog(window_title: 'Combos', window_can_move: true, window_can_close: true, window_can_target: true,
        window_can_bullseye: true, placement: place_column, margin: 10) {
    TestComboSheet(placement: place_column, spacing: 8, view_target: true) {
        CPane(placement: place_row, spacing: 12, view_target: true) {
            CComboBox(view_id: 'Test/Colour', width: 160, height: 22, combo_editable: true);
            CEditPopupSlider(view_id: 'Test/Opacity', slider_value: 50, slider_minimum: 0, slider_maximum: 100);
        }
        CPane(width: 10, height: 14);
        CEditSlider(view_id: 'Test/Size', width: 200, height: 40, slider_value: 30, slider_minimum: 0,
                    slider_maximum: 100, text_digits: 3) {
            CStaticText(text: 'Size', width: 40, height: 16, frame_interior: 0);
        }
        CZoomProgressCombo(view_id: 'Test/Zoom');
        CPane(placement: place_row, spacing: 12) {
            CPushButton(view_id: 'Test/OK', width: 80, height: 20, button_label: 'OK', default_button: true);
        }
    }
}
)";

class ComboDialogEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        ComboSheet::heard.clear();
    }
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        ScriptedUserTest::TearDown();
    }

    test::BundleArtwork artwork;
};

// The screen around the dialog and the popups open over it.
test::ArgbRaster Shoot(CWindow& dialog, CPopup* popup, CRectL& shot)
{
    CRectL frame;
    dialog.GetDesktopBounds(frame);
    shot = CRectL(frame.left - 4, frame.top - 4, frame.right + 4, frame.bottom + 4);
    std::vector<plat::ui::Window const*> windows {dialog.GetOSWindow()};
    dialog.InvalidateAll();
    dialog.GetOSContentView()->displayIfNeeded();
    if (popup && popup->IsOpen()) {
        CRectL bounds;
        popup->GetDesktopBounds(bounds);
        shot.right = std::max(shot.right, bounds.right + 4);
        shot.bottom = std::max(shot.bottom, bounds.bottom + 4);
        popup->InvalidateAll();
        popup->GetOSContentView()->displayIfNeeded();
        windows.push_back(popup->GetOSWindow());
    }
    return test::ScreenPicture(windows, shot);
}

TEST_F(ComboDialogEndToEndTest, TheScriptedUserPicksTypesScrubsSlidesAndPressesReturn)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const dialog(MakeWindow(kLayout, nullptr));
    ASSERT_NE(dialog, nullptr);
    auto* const colour = dynamic_cast<CComboBox*>(dialog->FindChildPane(CObjID("Test/Colour"), true));
    auto* const size = dynamic_cast<CEditSlider*>(dialog->FindChildPane(CObjID("Test/Size"), true));
    auto* const opacity = dynamic_cast<CEditPopupSlider*>(dialog->FindChildPane(CObjID("Test/Opacity"), true));
    auto* const zoom = dynamic_cast<CZoomProgressCombo*>(dialog->FindChildPane(CObjID("Test/Zoom"), true));
    ASSERT_TRUE(colour && size && opacity && zoom);
    for (char const* name : {"Red", "Green", "Blue"})
        colour->AppendTextItem(CString(name), false, false);
    colour->AppendDivider(false, false);
    colour->AppendTextItem(CString("Other"), true, true);
    zoom->GetZoomPanel()->SetZoom(0.5);
    zoom->GetProgressBar()->SetProgress(0.4);
    // The dialog at the top of the screen, so that the slider popup must
    // keep clear of it.
    // The dialog's content just under the menu bar.
    dialog->Move(CPointL(200, 22));
    dialog->SetModal(true);

    CStaticText* const label = size->GetLabel();
    ASSERT_NE(label, nullptr);
    CRectL button = colour->GetPopupRect();
    CRectL item = colour->GetItemRect();
    CRectL const popupButton = opacity->GetPopupRect();

    // The list: a quick click on the button opens it; a click on Blue picks
    // it and closes it. Opened again, Blue selected, Down steps over the
    // divider to Other and Escape brings Blue back.
    CRectL const itemFrame = colour->GetItemFrame();
    User::click(test::ScreenPointOf(*colour, button.left + 8, button.top + 10));
    User::wait(0.6);
    User::click(test::ScreenPointOf(*colour, item.left + 20, itemFrame.bottom + 1 + 2 * 16 + 8));
    User::wait(0.6);
    User::click(test::ScreenPointOf(*colour, button.left + 8, button.top + 10));
    User::wait(0.6);
    User::pressKey(plat::ui::kKeyDownArrow);
    User::pressKey(plat::ui::kKeyEscape);
    User::wait(0.6);
    // Green typed into the field, all of it replaced.
    User::click(test::ScreenPointOf(*colour, item.left + 20, item.top + 8));
    User::pressKey(plat::ui::kKeyA, plat::ui::kModifierCommand);
    User::typeText("green");
    // The label dragged 30 to the right scrubs the size.
    User::drag(test::ScreenPointOf(*label, 10, 8), test::ScreenPointOf(*label, 40, 8), 0, 3);
    User::wait(0.6);
    // The slider popup, by a quick click on its button.
    User::click(test::ScreenPointOf(*opacity, popupButton.left + 8, popupButton.top + 8));
    User::wait(0.6);

    test::ArgbRaster listPicture, sliderPicture;
    CRectL listShot, sliderShot;
    CRectL popupBounds;
    int workTop = 0, opacityBottom = 0;
    unsigned int stationWithList = 0;
    // What the controls hold, read before the run ends and they go.
    struct Held {
        std::string text;
        unsigned int station = 0;
        double size = 0, sizeField = 0, opacity = 0, opacityField = 0;
    } held;
    test::After const withList(1.5, [&] {
        stationWithList = colour->GetStation();
        listPicture = Shoot(*dialog, colour->GetPopdown(), listShot);
    });
    test::After const withSlider(4.5, [&] {
        CSliderPopup* const popup = opacity->GetPopup();
        if (!popup || !popup->IsOpen())
            return;
        popup->GetDesktopBounds(popupBounds);
        CDesktop::Get(true)->UpdateMonitors();
        workTop = CDesktop::Get(true)->GetMainMonitor()->GetWorkBounds().top;
        CPointL corner(0, opacity->GetItemFrame().bottom);
        opacity->LocalToGlobal(corner);
        opacityBottom = corner.y;
        sliderPicture = Shoot(*dialog, popup, sliderShot);
        held = {colour->GetString().AsUTF8(), colour->GetStation(), size->GetValue(),
                size->GetEditField()->GetValue(), opacity->GetValue(), opacity->GetEditField()->GetValue()};
        User::click(test::ScreenPointOf(*colour, item.left + 20, item.top + 8));
        User::pressKey(plat::ui::kKeyReturn);
    });
    dialog->Run();

    EXPECT_FALSE(dialog->IsOpen()) << "Return ended the run";
    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(stationWithList, 3u) << "the list opened on Blue";
    EXPECT_EQ(held.text, "green");
    EXPECT_EQ(held.station, 2u) << "typed without case, Green is found";
    EXPECT_GT(held.size, 30.0);
    EXPECT_EQ(held.sizeField, held.size);
    EXPECT_EQ(held.opacityField, held.opacity);
    // The popup keeps its upper half 22 below the work area's top.
    ASSERT_FALSE(popupBounds.IsEmpty());
    EXPECT_LT(opacityBottom, workTop + 22 + popupBounds.Height() / 2);
    EXPECT_EQ(popupBounds.top, workTop + 22 + popupBounds.Height() / 2);

    // A field that loses the focus enters its text twice: as its native view
    // ends editing, and as the field stops being edited.
    EXPECT_EQ(ComboSheet::heard,
              (std::vector<std::string> {
                  // The field had the focus, which the list takes; Blue is
                  // tracked under the click and committed once the list has
                  // closed and the field has the focus again.
                  "Test/Colour 1", "Test/Colour 5", "Test/Colour 5", "Test/Colour 7 station 3 0 0", "Test/Colour 1",
                  "Test/Colour 2 station 3 0 0",
                  // Opened again: Down over the divider to Other, Escape
                  // back to Blue, both tracking messages.
                  "Test/Colour 5", "Test/Colour 5", "Test/Colour 7 station 5 3 3", "Test/Colour 7 station 3 5 3",
                  "Test/Colour 1",
                  // "green" typed letter by letter: Blue goes at the first,
                  // Green comes at the last.
                  "Test/Colour 2", "Test/Colour 2 station 0 3 3", "Test/Colour 2", "Test/Colour 2", "Test/Colour 2",
                  "Test/Colour 2", "Test/Colour 2 station 2 0 0", "Test/Colour 5", "Test/Colour 5",
                  // The label's scrub, relayed under the edit slider's id.
                  "dravon/editSlider/edit 1", "Test/Size 6", "Test/Size 7", "Test/Size 7", "Test/Size 7",
                  "Test/Size 8", "Test/Size 2", "Test/Size 5", "Test/Size 5",
                  // The slider popup's button gives its field the focus.
                  "dravon/editPopupSlider/edit 1", "Test/Opacity 5", "Test/Opacity 5",
                  // Return in the combo's field: entered, its command, which
                  // nobody takes, then OK.
                  "Test/Colour 1", "Test/Colour 5", "Test/Colour command", "Test/OK command", "Test/Colour 5",
                  "Test/Colour 5"}));
    EXPECT_TRUE(test::MatchesApprovedPicture(listPicture, std::string(DRAVON_TEST_INPUTS) + "/combo-dialog-list.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/combo-dialog-list.png"));
    EXPECT_TRUE(test::MatchesApprovedPicture(sliderPicture,
                                             std::string(DRAVON_TEST_INPUTS) + "/combo-dialog-slider.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/combo-dialog-slider.png"));
}

} // namespace
} // namespace Dravon
