// End to end: a dialog from a layout text whose fields take the focus in one
// pane, beside panes without "view_target", whose controls are refused the
// focus. The scripted user types into a field, clicks a control of such a
// pane (a field, a password field, a number field, a combo box's field, an
// edit slider's field, a list box, a slider) and types on: the framework
// keeps the focus on the field, and the keys typed next land there, the
// platform's keyboard never having left it, nor its entry having ended.
// A combo box of such a pane opens its list on a click; a click on a row of
// the list takes that row and closes the list, a click outside closes it,
// and the keys typed next still land in the field with the focus. So do the
// radio popup's menu and the slider popup of such a pane.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CComboBox.h"
#include "controls/CComboEdit.h"
#include "controls/CEditNumber.h"
#include "controls/CEditSlider.h"
#include "controls/CEditString.h"
#include "controls/CPopupSlider.h"
#include "controls/CRadioPopup.h"
#include "controls/CSliderPopup.h"
#include "controls/CVeltranoSlider.h"
#include "controls/ComboFixtures.h"
#include "controls/EditingControls.h"
#include "controls/SliderFixtures.h"
#include "core/CProcess.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "support/WindowEvents.h"
#include "windows/CPopup.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

char const* const kDialog = R"(
CDialog(window_title: 'Refused', window_can_move: true, window_can_target: true, window_can_bullseye: true,
        placement: place_column, margin: 10) {
    TestValueSheet(placement: place_column, spacing: 10, view_target: true) {
        CPane(placement: place_row, spacing: 8, view_target: true) {
            CEditString(view_id: 'Test/Text', width: 80, height: 20);
            CEditString(view_id: 'Test/Secret', width: 60, height: 20, text_options: kEdit_Password);
            CEditNumber(view_id: 'Test/Number', width: 50, height: 20, number_value: 1, number_minimum: 0,
                        number_maximum: 999);
            CComboBox(view_id: 'Test/Combo', width: 80, height: 22, combo_editable: true);
            CEditSlider(view_id: 'Test/EditSlider', width: 160, height: 40, slider_value: 30, slider_minimum: 0,
                        slider_maximum: 999, text_digits: 4);
        }
        CPane(placement: place_row, spacing: 8) {
            CEditString(view_id: 'Off/Text', width: 80, height: 20);
            CEditString(view_id: 'Off/Secret', width: 60, height: 20, text_options: kEdit_Password);
            CEditNumber(view_id: 'Off/Number', width: 50, height: 20, number_value: 7, number_minimum: 0,
                        number_maximum: 999);
            CComboBox(view_id: 'Off/EditCombo', width: 80, height: 22, combo_editable: true);
            CEditSlider(view_id: 'Off/EditSlider', width: 160, height: 40, slider_value: 30, slider_minimum: 0,
                        slider_maximum: 999, text_digits: 4);
        }
        CPane(placement: place_row, spacing: 8) {
            CListBox(view_id: 'Off/List', width: 80, height: 60, view_options: kView_TabStop);
            CVeltranoSlider(view_id: 'Off/Slider', width: 113, height: 12, slider_value: 30, slider_minimum: 0,
                            slider_maximum: 100, view_target: true, view_bullseye: true, view_tabstop: true);
            CComboBox(view_id: 'Off/Combo', width: 100, height: 22);
        }
        CPane(placement: place_row, spacing: 12, margin: 6) {
            CRadioPopup(view_id: 'Off/Radio', width: 100);
            CPopupSlider(view_id: 'Off/Popup', slider_value: 20, slider_minimum: 0, slider_maximum: 100,
                         icon: 'SliderDnButtonSm.png', button_style: kButtonStyle_Bevel, interior_width: 16,
                         interior_height: 16);
        }
    }
}
)";

// A field the focus is given to, and what it holds once "12" (or "ab") and
// then "3" (or "c") were typed into it: a number takes digits.
struct Focus {
    char const* name;
    char const* id;
    bool digits;
};

Focus const kFocuses[] = {
    {"the text field", "Test/Text", false},
    {"the password field", "Test/Secret", false},
    {"the number field", "Test/Number", true},
    {"the editable combo box's field", "Test/Combo", false},
    {"the edit slider's field", "Test/EditSlider", true},
};

using test::FieldOf;

// Where on the control the user clicks: the middle of its field for the
// controls that edit, else 5 from its top left.
plat::ui::Point ClickPoint(CPane& control)
{
    if (CEditString const* const field = FieldOf(&control))
        return test::ScreenMiddleOf(*field);
    CRectL frame;
    control.GetView(frame);
    return test::ScreenPointOf(control, frame.left + 5, frame.top + 5);
}

// The kinds of value message a field sends as its entry begins and ends.
constexpr int kEditBegan = 1;
constexpr int kEntryDone = 5;

class RefusedFocusEndToEndTest : public test::ValueSheetDialogTest {
protected:
    // The dialog, in front, with the focus given to the field and the first
    // two characters typed into it.
    std::unique_ptr<CWindow> OpenTyping(Focus const& focus, CEditString*& field)
    {
        std::unique_ptr<CWindow> dialog(MakeWindow(kDialog, nullptr));
        if (!dialog)
            return dialog;
        dialog->SetModal(true);
        dialog->Open();
        auto* const offCombo = dynamic_cast<CComboBox*>(dialog->FindChildPane(CObjID("Off/Combo"), true));
        if (offCombo)
            test::Fill(*offCombo, {"red", "green", "blue"});
        field = FieldOf(dialog->FindChildPane(CObjID(focus.id), true));
        if (!field)
            return dialog;
        User::click(ClickPoint(*dialog->FindChildPane(CObjID(focus.id), true)));
        User::pressKey(plat::ui::kKeyA, plat::ui::kModifierCommand);
        User::typeText(focus.digits ? "12" : "ab");
        test::WindowEvents::Run(1.0);
        return dialog;
    }

    // How often the field began or ended an entry since the sheet's list
    // was cleared.
    static int EntriesOf(CEditString const& field)
    {
        int entries = 0;
        for (test::SentValue const& sent : test::ValueSheet::heard)
            entries += sent.id == field.ID() && (sent.kind == kEditBegan || sent.kind == kEntryDone);
        return entries;
    }
};

// A click on a control of a pane that refuses the focus leaves the focus,
// and the keyboard, with the field the user types in: the keys typed next
// land there, and its entry goes on.
TEST_F(RefusedFocusEndToEndTest, TheKeysTypedAfterARefusedClickLandWhereTheFocusIs)
{
    CProcess process(false);
    char const* const clicked[] = {"Off/Text", "Off/Secret",  "Off/Number", "Off/EditCombo",
                                   "Off/EditSlider", "Off/List", "Off/Slider"};
    for (Focus const& focus : kFocuses) {
        for (char const* const id : clicked) {
            SCOPED_TRACE(std::string("the focus on ") + focus.name + ", a click on " + id);
            test::ValueSheet::heard.clear();
            CEditString* field = nullptr;
            std::unique_ptr<CWindow> const dialog = OpenTyping(focus, field);
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(field, nullptr);
            ASSERT_EQ(CMessenger::Bullseye(), static_cast<CMessenger*>(field));
            CPane* const control = dialog->FindChildPane(CObjID(id), true);
            ASSERT_NE(control, nullptr);
            CEditString const* const other = FieldOf(control);
            std::string const otherBefore = other ? other->GetString().AsUTF8() : "";
            test::ValueSheet::heard.clear();

            User::click(ClickPoint(*control));
            User::typeText(focus.digits ? "3" : "c");
            test::WindowEvents::Run(1.0);

            EXPECT_EQ(CMessenger::Bullseye(), static_cast<CMessenger*>(field)) << "the focus stays";
            EXPECT_EQ(std::string(field->GetString().AsUTF8()), focus.digits ? "123" : "abc");
            EXPECT_EQ(EntriesOf(*field), 0) << "the entry goes on";
            if (other)
                EXPECT_EQ(std::string(other->GetString().AsUTF8()), otherBefore) << "the refused field heard no key";
            EXPECT_EQ(User::pendingActions(), 0u);
            User::clear();
        }
    }
}

// A click in the pane beside the control, outside it and any other.
plat::ui::Point Beside(CView const& control)
{
    CRectL frame;
    control.GetView(frame);
    return test::ScreenPointOf(control, frame.right + 4, frame.top + 5);
}

// A plain combo box, and an editable one by its button, in a pane that
// refuses the focus open their list on a quick click; a click on a row then
// takes the row and closes the list, a click outside the list closes it
// and takes nothing. Either way the keys typed next land in the field that
// has the focus.
TEST_F(RefusedFocusEndToEndTest, AComboListOpenedInAPaneThatRefusesTheFocusChoosesOrCloses)
{
    CProcess process(false);
    struct Row {
        char const* name;
        char const* id;
        bool onRow; // the second click on the list's second row, else outside the list
    } const rows[] = {
        {"the plain combo box, a row clicked", "Off/Combo", true},
        {"the plain combo box, a click outside", "Off/Combo", false},
        {"the editable combo box, a row clicked", "Off/EditCombo", true},
        {"the editable combo box, a click outside", "Off/EditCombo", false},
    };
    for (Focus const& focus : kFocuses) {
        for (Row const& row : rows) {
            SCOPED_TRACE(std::string("the focus on ") + focus.name + ", " + row.name);
            CEditString* field = nullptr;
            std::unique_ptr<CWindow> const dialog = OpenTyping(focus, field);
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(field, nullptr);
            auto* const box = dynamic_cast<CComboBox*>(dialog->FindChildPane(CObjID(row.id), true));
            ASSERT_NE(box, nullptr);
            if (box->ItemCount() == 0)
                test::Fill(*box, {"red", "green", "blue"});
            box->SetStation(1, false);
            test::ValueSheet::heard.clear();

            CRectL const button = box->GetPopupRect();
            User::click(test::ScreenPointOf(*box, button.left + 4, button.top + 8));
            User::wait(0.6);
            test::WindowEvents::Run(1.0);
            EXPECT_TRUE(CPopup::PopupsAreOpen()) << "the list opened";
            CRectL const item = box->GetItemRect();
            int const rowHeight = item.bottom - item.top;
            if (row.onRow) {
                User::click(test::ScreenPointOf(*box, item.left + 20,
                                                box->GetItemFrame().bottom + 1 + rowHeight + rowHeight / 2.0));
            } else {
                User::click(Beside(*dialog->FindChildPane(CObjID("Off/List"), true)));
            }
            User::wait(0.6);
            User::typeText(focus.digits ? "3" : "c");
            // The dialog runs as the user goes on, so that the choice the
            // list posts as it closes arrives; what it shows is read before
            // the run ends and the dialog goes.
            struct Seen {
                bool open = true;
                unsigned int station = 0;
                bool focus = false;
                std::string text;
            } seen;
            CObjID const id = box->ID();
            test::After const end(2.0, [&] {
                seen = {CPopup::PopupsAreOpen(), box->GetStation(),
                        CMessenger::Bullseye() == static_cast<CMessenger*>(field), field->GetString().AsUTF8()};
                dialog->SetClosing(true);
            });
            dialog->Run();

            EXPECT_FALSE(seen.open) << "the list closed";
            EXPECT_EQ(seen.station, row.onRow ? 2u : 1u);
            std::vector<test::SentValue> committed;
            for (test::SentValue const& sent : test::SentFrom(test::ValueSheet::heard, id))
                if (sent.kind == 2)
                    committed.push_back(sent);
            EXPECT_EQ(committed.size(), row.onRow ? 1u : 0u)
                << "the row's choice is reported once; heard " << testing::PrintToString(test::ValueSheet::heard);
            EXPECT_TRUE(seen.focus) << "the focus stays";
            EXPECT_EQ(seen.text, focus.digits ? "123" : "abc");
            EXPECT_EQ(User::pendingActions(), 0u);
            User::clear();
        }
    }
}

// The other popups of such a pane: the radio popup's menu takes the entry
// chosen; the slider popup opened by a quick click takes a drag of its
// slider and closes on a click outside. The keys typed next land in the
// field that has the focus.
TEST_F(RefusedFocusEndToEndTest, TheOtherPopupsOfAPaneThatRefusesTheFocusChooseAndClose)
{
    CProcess process(false);
    for (Focus const& focus : kFocuses) {
        for (bool const radio : {true, false}) {
            SCOPED_TRACE(std::string("the focus on ") + focus.name + (radio ? ", the radio popup" : ", the slider popup"));
            CEditString* field = nullptr;
            std::unique_ptr<CWindow> const dialog = OpenTyping(focus, field);
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(field, nullptr);
            test::ValueSheet::heard.clear();
            if (radio) {
                auto* const popup = dynamic_cast<CRadioPopup*>(dialog->FindChildPane(CObjID("Off/Radio"), true));
                ASSERT_NE(popup, nullptr);
                popup->AppendItem("Draft", true, false);
                popup->AppendItem("Best", true, false);
                User::click(test::ScreenMiddleOf(*popup));
                User::chooseMenuEntry(1);
                User::typeText(focus.digits ? "3" : "c");
                test::WindowEvents::Run(1.0);
                EXPECT_EQ(popup->GetStation(), 2u);
                EXPECT_FALSE(test::SentFrom(test::ValueSheet::heard, popup->ID()).empty()) << "the choice is heard";
            } else {
                auto* const button = dynamic_cast<CPopupSlider*>(dialog->FindChildPane(CObjID("Off/Popup"), true));
                ASSERT_NE(button, nullptr);
                User::click(test::ScreenPointOf(*button, 8, 8));
                User::wait(0.6);
                test::WindowEvents::Run(1.0);
                CSliderPopup* const popup = button->GetPopup();
                ASSERT_TRUE(popup && popup->IsOpen()) << "the popup opened";
                CVeltranoSlider* const slider = popup->GetSlider();
                ASSERT_NE(slider, nullptr);
                CRectL frame;
                slider->GetView(frame);
                double const y = (frame.top + frame.bottom) / 2.0;
                double const at = slider->CurrentPosition();
                User::drag(test::ScreenPointOf(*slider, at, y), test::ScreenPointOf(*slider, at + 30, y), 0, 3);
                User::wait(0.6);
                test::WindowEvents::Run(1.0);
                EXPECT_NE(double(button->GetValue()), 20.0) << "the drag moved the slider";
                EXPECT_TRUE(popup->IsOpen());
                User::click(Beside(*button));
                User::wait(0.6);
                User::typeText(focus.digits ? "3" : "c");
                test::WindowEvents::Run(1.0);
                EXPECT_FALSE(CPopup::PopupsAreOpen()) << "a click outside closed it";
            }
            EXPECT_EQ(CMessenger::Bullseye(), static_cast<CMessenger*>(field)) << "the focus stays";
            EXPECT_EQ(std::string(field->GetString().AsUTF8()), focus.digits ? "123" : "abc");
            EXPECT_EQ(User::pendingActions(), 0u);
            User::clear();
        }
    }
}

} // namespace
} // namespace Dravon
