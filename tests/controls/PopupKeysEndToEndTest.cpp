// End to end: a dialog from a layout text with an edit popup slider and a
// vertical popup slider, run modally while the scripted user opens each
// one's slider popup with a quick click and steps it with the arrow keys,
// with and without Shift, clicks the popup's slider and steps it again,
// and closes the popup with Escape. The popup never becomes the key window:
// the keys reach it through the dialog, which stays key. The value messages
// the sheet hears, and the controls' values, are checked.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/CEditPopupSlider.h"
#include "controls/CPopupSlider.h"
#include "controls/CSliderPopup.h"
#include "controls/CVeltranoSlider.h"
#include "controls/SliderFixtures.h"
#include "core/CProcess.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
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
CDialog(window_title: 'Keys', window_can_move: true, window_can_close: true, window_can_target: true,
        window_can_bullseye: true, placement: place_column, margin: 10) {
    TestValueSheet(placement: place_row, spacing: 12, view_target: true) {
        CEditPopupSlider(view_id: 'Test/Opacity', slider_value: 50, slider_minimum: 0, slider_maximum: 100);
        CPopupSlider(view_id: 'Test/Angle', slider_value: 20, slider_minimum: 0, slider_maximum: 100,
                     minor_increment: 2, control_orient: kControlOrient_Vertical,
                     icon: 'SliderDnButtonSm.png', button_style: kButtonStyle_Bevel, interior_width: 16,
                     interior_height: 16);
    }
}
)";

class PopupKeysEndToEndTest : public test::ValueSheetDialogTest {};

// The stepped-value messages (kind 3) of one control.
std::vector<SentValue> Stepped(CObjID const& id)
{
    std::vector<SentValue> stepped;
    for (SentValue const& sent : test::SentFrom(test::ValueSheet::heard, id))
        if (sent.kind == 3)
            stepped.push_back(sent);
    return stepped;
}

// The arrows step the popup's slider by the small step, with Shift by the
// large one; on a vertical popup up goes down the range and down up it. A
// click on the popup's slider leaves the keys with the popup, and Escape
// closes it.
TEST_F(PopupKeysEndToEndTest, TheArrowsStepThePopupsSliderByItsOwnSteps)
{
    struct Row {
        char const* name;
        char const* id;
        std::vector<double> values; // after Right, Shift-Right, Left, Down, Up, then Right after the click
    } const rows[] = {
        {"the edit popup slider, horizontal, steps 1 and 10", "Test/Opacity", {50, 51, 61, 60, 59, 60, 61}},
        {"the popup slider, vertical, steps 2 and 20", "Test/Angle", {20, 22, 42, 40, 42, 40, 42}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        test::ValueSheet::heard.clear();
        CProcess process(false);
        std::unique_ptr<CWindow> const dialog(MakeWindow(kLayout, nullptr));
        ASSERT_NE(dialog, nullptr);
        CObjID const id(row.id);
        CPane* const control = dialog->FindChildPane(id, true);
        auto* const field = dynamic_cast<CEditPopupSlider*>(control);
        auto* const button = dynamic_cast<CPopupSlider*>(control);
        ASSERT_TRUE(field || button);
        auto const popup = [&] { return field ? field->GetPopup() : button->GetPopup(); };
        auto const value = [&] { return double(field ? field->GetValue() : button->GetValue()); };
        dialog->SetModal(true);
        CMessenger* const focusBack = field ? static_cast<CMessenger*>(field->GetEditField())
                                            : static_cast<CMessenger*>(dialog.get());

        CRectL const opener = field ? field->GetPopupRect() : CRectL(0, 0, 16, 16);
        User::click(test::ScreenPointOf(*control, opener.left + 8, opener.top + 8));
        User::wait(0.6);
        bool openedKey = false, clickedKey = false, closed = false;
        double afterKeys = 0, afterClick = 0, afterEscape = 0;
        CMessenger* focusAfter = nullptr;
        test::After const keys(1.0, [&] {
            openedKey = popup() && popup()->IsOpen() && dialog->GetOSWindow()->isKeyWindow();
            User::pressKey(plat::ui::kKeyRightArrow);
            User::pressKey(plat::ui::kKeyRightArrow, plat::ui::kModifierShift);
            User::pressKey(plat::ui::kKeyLeftArrow);
            User::pressKey(plat::ui::kKeyDownArrow);
            User::pressKey(plat::ui::kKeyUpArrow);
            User::wait(0.3);
        });
        test::After const click(2.0, [&] {
            afterKeys = value();
            CVeltranoSlider* const slider = popup() ? popup()->GetSlider() : nullptr;
            if (!slider)
                return;
            // A quick click on the indicator, which leaves the value.
            CRectL frame;
            slider->GetView(frame);
            double const at = slider->CurrentPosition();
            User::click(slider->IsVertical() ? test::ScreenPointOf(*slider, frame.Width() / 2, at)
                                             : test::ScreenPointOf(*slider, at, frame.Height() / 2));
            User::wait(0.6);
        });
        test::After const again(3.0, [&] {
            clickedKey = popup() && popup()->IsOpen() && dialog->GetOSWindow()->isKeyWindow();
            User::pressKey(plat::ui::kKeyRightArrow);
            User::pressKey(plat::ui::kKeyEscape);
            User::wait(0.6);
        });
        test::After const end(4.0, [&] {
            afterClick = value();
            closed = !CPopup::PopupsAreOpen();
            focusAfter = CMessenger::Bullseye();
            User::pressKey(plat::ui::kKeyRightArrow);
            User::wait(0.3);
        });
        test::After const stop(5.0, [&] {
            afterEscape = value();
            dialog->SetClosing(true);
        });
        dialog->Run();

        EXPECT_TRUE(openedKey) << "the popup opened and the dialog stayed key";
        EXPECT_TRUE(clickedKey) << "a click in the popup leaves the dialog key";
        EXPECT_EQ(afterKeys, row.values[5]);
        EXPECT_EQ(afterClick, row.values[6]);
        EXPECT_TRUE(closed) << "Escape closed the popup";
        // The focus goes back down the owner's chain: to the edit popup
        // slider's field; the popup slider takes none, and the dialog has it.
        EXPECT_EQ(focusAfter, focusBack);
        EXPECT_EQ(afterEscape, row.values[6]) << "with the popup closed the arrows step it no more";
        std::vector<SentValue> expected;
        for (std::size_t i = 1; i < row.values.size(); ++i)
            expected.push_back(Numbers(3, row.values[i], row.values[i - 1], row.values[i - 1], id));
        EXPECT_EQ(Stepped(id), expected);
    }
}

} // namespace
} // namespace Dravon
