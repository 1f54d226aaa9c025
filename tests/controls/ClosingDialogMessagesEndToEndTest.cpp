// End to end: a dialog from a layout text whose value handler closes it
// outright (Close) on one message a control sends: a field's entry begun as
// Tab, Shift-Tab or a click brings the focus to it, its text changed by a
// key, its entry done, a number stepped, a slider's tracking begun, moved
// and ended, a list's row selected by a click or an arrow, a combo list's
// row tracked and chosen, an edit slider's number scrubbed by its label, a
// scroll bar stepped by its arrow held down, at once and as its timer
// fires. The
// dialog runs modally while the scripted user makes the gesture and goes
// on, keys and clicks queued behind: the dialog closes once, on that
// message, its run ends, nothing reaches it once closed, nothing of it is
// touched again (the sanitizers watch), and the window under it gets the
// keys typed next.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CComboBox.h"
#include "controls/CComboEdit.h"
#include "controls/CEditNumber.h"
#include "controls/CEditSlider.h"
#include "controls/CEditString.h"
#include "controls/CListBox.h"
#include "controls/CPopupSlider.h"
#include "controls/CSliderPopup.h"
#include "controls/CStaticText.h"
#include "controls/CVeltranoSlider.h"
#include "controls/ComboFixtures.h"
#include "controls/SliderFixtures.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "layout/CWindowBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "windows/CDialog.h"
#include "windows/CDocumentWindow.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CPopup.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"
#include "windows/WindowIDs.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

// A value message as "id kind".
std::string Said(CValueMessage const& message)
{
    return std::string(message.ID().GetNameString().AsUTF8()) + " " + std::to_string(message.Value());
}

// A message of a list as "id kind", or "id kind#n" for its n-th time: the
// message and n.
std::pair<std::string, long> Occurrence(std::string const& named)
{
    std::size_t const mark = named.find('#');
    if (mark == std::string::npos)
        return {named, 1};
    return {named.substr(0, mark), std::stol(named.substr(mark + 1))};
}

// Whether the list holds the message (its n-th time).
bool Holds(std::vector<std::string> const& heard, std::string const& named)
{
    auto const [said, times] = Occurrence(named);
    return std::count(heard.begin(), heard.end(), said) >= times;
}

// The dialog: closes itself outright on the message it is told, or as its
// run ends when Cancel is pressed; writes down what it heard, its closes,
// and whatever reaches it once closed.
class MessageClosingDialog : public CDialog {
public:
    using CDialog::CDialog;

    // The message it closes on ("id kind", "id kind#n" its n-th time);
    // none: it closes on nothing.
    static inline std::string closingOn;
    static inline std::vector<std::string> heard;
    static inline int closes = 0;
    static inline int closedOn = 0;
    static inline std::vector<std::string> heardClosed;

    static void Reset(std::string on)
    {
        closingOn = std::move(on);
        heard.clear();
        closes = 0;
        closedOn = 0;
        heardClosed.clear();
    }

    bool HandleValue(CValueMessage const& message) override
    {
        if (closes > 0) {
            heardClosed.push_back(Said(message));
            return true;
        }
        heard.push_back(Said(message));
        auto const [said, times] = Occurrence(closingOn);
        if (Said(message) == said && std::count(heard.begin(), heard.end(), said) == times) {
            ++closedOn;
            Close();
            return true;
        }
        return CDialog::HandleValue(message);
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        if (closes > 0 && message.ID() != kMsg_DisposePane && message.ID() != kMsg_PopupClosed)
            heardClosed.push_back("command");
        if (message.ID() == CObjID("Test/Cancel") || message.ID() == CObjID("Test/OK")) {
            SetClosing(true);
            return true;
        }
        return CDialog::HandleCommand(message);
    }
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        if (closes > 0)
            heardClosed.push_back("key");
        return CDialog::HandleKeyboard(message);
    }

protected:
    void DoClose() override
    {
        CDialog::DoClose();
        ++closes;
    }
};

CWindowBuilder<MessageClosingDialog> gDialogBuilder("TestMessageClosingDialog");

char const* const kDialog = R"(
TestMessageClosingDialog(window_title: 'Closing', window_can_move: true, window_can_target: true,
                         window_can_bullseye: true, placement: place_column, margin: 10, spacing: 8) {
    CPane(placement: place_row, spacing: 8, view_target: true) {
        CListBox(view_id: 'Test/List', width: 80, height: 60, view_options: kView_TabStop);
        CVeltranoSlider(view_id: 'Test/Slider', width: 113, height: 12, slider_value: 30, slider_minimum: 0,
                        slider_maximum: 100, view_target: true, view_bullseye: true, view_tabstop: true);
        CPopupSlider(view_id: 'Test/Popup', slider_value: 20, slider_minimum: 0, slider_maximum: 100,
                     icon: 'SliderDnButtonSm.png', button_style: kButtonStyle_Bevel, interior_width: 16,
                     interior_height: 16);
        CComboBox(view_id: 'Test/Choice', width: 90, height: 22);
    }
    CPane(placement: place_row, spacing: 8, view_target: true) {
        CEditString(view_id: 'Test/Text', width: 80, height: 20);
        CEditString(view_id: 'Test/Secret', width: 60, height: 20, text_options: kEdit_Password);
        CComboBox(view_id: 'Test/Combo', width: 80, height: 22, combo_editable: true);
        CEditNumber(view_id: 'Test/Number', width: 40, height: 20, number_value: 1, number_minimum: 0,
                    number_maximum: 99);
        CEditSlider(view_id: 'Test/EditSlider', width: 200, height: 40, slider_value: 30, slider_minimum: 0,
                    slider_maximum: 100, text_digits: 4) {
            CStaticText(text: 'Size', width: 40, height: 16, frame_interior: 0);
        }
    }
    CPane(placement: place_row, margin: 6, view_target: true) {
        CScrollBar(view_id: 'Test/Bar', width: 200, slider_orientation: kSlider_Horizontal, slider_maximum: 100,
                   scroll_page: 10);
    }
    CPane(placement: place_row, spacing: 12, margin: 6, view_target: true) {
        CPushButton(view_id: 'Test/Cancel', width: 80, height: 20, button_label: 'Cancel', cancel_button: true);
        CPushButton(view_id: 'Test/OK', width: 80, height: 20, button_label: 'OK', default_button: true);
    }
}
)";

// The window under the dialog, with a field that has its focus.
char const* const kBelow = R"(
CDocumentWindow(window_title: 'Below', window_can_move: true, window_can_target: true, window_can_bullseye: true,
                margin: 10) {
    CEditString(view_id: 'Test/Below', width: 120, height: 20);
}
)";

// The view a focus or a gesture is on: the field of an edit slider or an
// editable combo box, the label of an edit slider ("Test/EditSlider/Label")
// or the control of the id.
CView* ViewOf(CWindow& dialog, std::string const& id)
{
    bool const label = id == "Test/EditSlider/Label";
    CPane* const control = dialog.FindChildPane(CObjID(label ? "Test/EditSlider" : id.c_str()), true);
    if (auto* const slider = dynamic_cast<CEditSlider*>(control))
        return label ? static_cast<CView*>(slider->GetLabel()) : slider->GetEditField();
    if (auto* const box = dynamic_cast<CComboBox*>(control); box && box->GetEditField())
        return box->GetEditField();
    return control;
}

plat::ui::Point Middle(CView const& view)
{
    CRectL frame;
    view.GetView(frame);
    return test::ScreenPointOf(view, (frame.left + frame.right) / 2.0, (frame.top + frame.bottom) / 2.0);
}

// A gesture of the scripted user on the dialog, the focus first given to a
// view (none: the dialog's own).
struct Gesture {
    std::string name;
    std::string focus;
    std::function<void(CWindow&)> make;
    // Each message the gesture sends, "id kind": the dialog closes on each
    // in turn.
    std::vector<std::string> sends;
    // What is done before, the focus given: nothing when empty.
    std::function<void(CWindow&)> before = {};
};

void Press(plat::ui::KeyCode key, plat::ui::ModifierFlags modifiers = 0) { User::pressKey(key, modifiers); }

// Tab, or Shift-Tab, from the tab stop before (after) the view to it.
Gesture TabInto(char const* name, std::string const& id, std::string const& sends, bool backward)
{
    return {std::string(backward ? "Shift-Tab" : "Tab") + " into " + name, "tab:" + id + (backward ? ":back" : ""),
            [backward](CWindow&) { Press(plat::ui::kKeyTab, backward ? plat::ui::kModifierShift : 0); },
            {sends}};
}

// A click at the view's middle.
Gesture ClickOn(std::string const& name, std::string const& id, std::string focus, std::vector<std::string> sends)
{
    return {name, std::move(focus), [id](CWindow& dialog) { User::click(Middle(*ViewOf(dialog, id))); },
            std::move(sends)};
}

std::vector<Gesture> Gestures()
{
    struct Field {
        char const* name;
        char const* id;
        char const* sender; // the id its entry's beginning comes under
        char const* entered; // its entry done
        char const* typed;  // a key it takes
        std::vector<std::string> typing;
    };
    std::vector<Field> const fields {
        {"the text field", "Test/Text", "Test/Text", "Test/Text 5", "x", {"Test/Text 4"}},
        {"the password field", "Test/Secret", "Test/Secret", "Test/Secret 5", "x", {"Test/Secret 4"}},
        {"the editable combo box's field", "Test/Combo", "Test/Combo", "Test/Combo 5", "x", {"Test/Combo 2"}},
        {"the number field", "Test/Number", "Test/Number", "Test/Number 5", "5", {"Test/Number 4"}},
        {"the edit slider's field", "Test/EditSlider", "dravon/editSlider/edit", "Test/EditSlider 5", "5", {"Test/EditSlider 4"}},
    };
    std::vector<Gesture> gestures;
    for (Field const& field : fields) {
        std::string const began = std::string(field.sender) + " 1";
        std::string const done = field.entered;
        gestures.push_back(TabInto(field.name, field.id, began, false));
        gestures.push_back(TabInto(field.name, field.id, began, true));
        gestures.push_back(ClickOn(std::string("a click into ") + field.name, field.id, "", {began}));
        std::string const typed = field.typed;
        gestures.push_back({std::string("a key typed into ") + field.name, field.id,
                            [typed](CWindow&) { User::typeText(typed); }, field.typing});
        gestures.push_back({std::string("Return in ") + field.name, field.id,
                            [](CWindow&) { Press(plat::ui::kKeyReturn); }, {done}});
    }
    gestures.push_back({"Up arrow in the number field", "Test/Number", [](CWindow&) { Press(plat::ui::kKeyUpArrow); },
                        {"Test/Number 3"}});
    gestures.push_back({"Up arrow in the edit slider's field", "Test/EditSlider",
                        [](CWindow&) { Press(plat::ui::kKeyUpArrow); }, {"Test/EditSlider 3"}});
    gestures.push_back({"Right arrow on the slider", "Test/Slider",
                        [](CWindow&) { Press(plat::ui::kKeyRightArrow); }, {"Test/Slider 3"}});
    gestures.push_back({"a drag along the slider", "",
                        [](CWindow& dialog) {
                            CView const& slider = *ViewOf(dialog, "Test/Slider");
                            User::drag(test::ScreenPointOf(slider, 20, 6), test::ScreenPointOf(slider, 80, 6), 0, 3);
                        },
                        {"Test/Slider 6", "Test/Slider 7", "Test/Slider 2", "Test/Slider 8"}});
    // The scroll bar's end arrow held: it steps at once, and again as its
    // timer fires.
    gestures.push_back({"the scroll bar's arrow held down", "",
                        [](CWindow& dialog) {
                            User::press(test::ViewPointOf(*ViewOf(dialog, "Test/Bar"), 192, 7));
                            User::wait(0.3);
                            User::release();
                        },
                        {"Test/Bar 6", "Test/Bar 7", "Test/Bar 2", "Test/Bar 7#2", "Test/Bar 2#2", "Test/Bar 8"}});
    gestures.push_back({"a click on the list's second row", "",
                        [](CWindow& dialog) { User::click(test::ScreenPointOf(*ViewOf(dialog, "Test/List"), 20, 24)); },
                        {"Test/List 2"}});
    gestures.push_back({"Down arrow in the list", "Test/List", [](CWindow&) { Press(plat::ui::kKeyDownArrow); },
                        {"Test/List 2"}});
    gestures.push_back({"a combo list's row chosen by a click", "",
                        [](CWindow& dialog) {
                            auto& box = dynamic_cast<CComboBox&>(*ViewOf(dialog, "Test/Choice"));
                            User::click(Middle(box));
                            User::wait(0.6);
                            CRectL const item = box.GetItemRect();
                            int const row = item.bottom - item.top;
                            User::click(test::ScreenPointOf(box, item.left + 20,
                                                            box.GetItemFrame().bottom + 1 + row + row / 2.0));
                        },
                        {"Test/Choice 7", "Test/Choice 2"}});
    gestures.push_back({"a drag along the slider of the popup opened by a quick click", "",
                        [](CWindow& dialog) {
                            auto& button = dynamic_cast<CPopupSlider&>(*ViewOf(dialog, "Test/Popup"));
                            CSliderPopup* const popup = button.GetPopup();
                            CVeltranoSlider* const slider = popup ? popup->GetSlider() : nullptr;
                            ASSERT_NE(slider, nullptr) << "the popup is open";
                            CRectL frame;
                            slider->GetView(frame);
                            double const y = (frame.top + frame.bottom) / 2.0;
                            double const at = slider->CurrentPosition();
                            User::drag(test::ScreenPointOf(*slider, at, y), test::ScreenPointOf(*slider, at + 30, y),
                                       0, 3);
                        },
                        {"Test/Popup 6", "Test/Popup 7", "Test/Popup 2", "Test/Popup 8"},
                        // The popup opened by a quick click on its button.
                        [](CWindow& dialog) {
                            User::click(test::ScreenPointOf(*ViewOf(dialog, "Test/Popup"), 8, 8));
                            User::wait(0.6);
                            test::WindowEvents::Run(1.0);
                        }});
    gestures.push_back({"the edit slider's label dragged", "",
                        [](CWindow& dialog) {
                            CView const& label = *ViewOf(dialog, "Test/EditSlider/Label");
                            User::drag(test::ScreenPointOf(label, 10, 8), test::ScreenPointOf(label, 40, 8), 0, 3);
                        },
                        {"dravon/editSlider/edit 1", "Test/EditSlider 6", "Test/EditSlider 7", "Test/EditSlider 8"}});
    return gestures;
}

class ClosingDialogMessagesEndToEndTest : public test::ValueSheetDialogTest {};

// Gives the focus as the gesture asks: to its view, or to the tab stop
// from which Tab (Shift-Tab) reaches it.
void GiveFocus(CWindow& dialog, std::string const& focus)
{
    if (focus.empty())
        return;
    if (focus.rfind("tab:", 0) != 0) {
        CView* const view = ViewOf(dialog, focus);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->BecomeBullseye(true));
        return;
    }
    bool const backward = focus.ends_with(":back");
    std::string const id = focus.substr(4, focus.size() - 4 - (backward ? 5 : 0));
    auto* const view = dynamic_cast<CPane*>(ViewOf(dialog, id));
    ASSERT_NE(view, nullptr);
    CView* const from = view->GetParent()->NextTabStop(view, backward);
    ASSERT_NE(from, nullptr);
    ASSERT_TRUE(from->BecomeBullseye(true));
}

TEST_F(ClosingDialogMessagesEndToEndTest, ADialogClosedOutrightFromAnyMessageOfItsControlsIsTouchedNoMore)
{
    CProcess process(false);
    for (Gesture const& gesture : Gestures()) {
        // Every message the gesture names, and none: the gesture is first
        // made without closing, to see that it sends them.
        std::vector<std::string> closers {""};
        closers.insert(closers.end(), gesture.sends.begin(), gesture.sends.end());
        for (std::string const& closer : closers) {
            SCOPED_TRACE(gesture.name + (closer.empty() ? ", closing on nothing" : ", closing on " + closer));
            std::unique_ptr<CWindow> const below(MakeWindow(kBelow, nullptr));
            ASSERT_NE(below, nullptr);
            below->Move(CPointL(600, 400));
            below->Open();
            auto* const belowField = dynamic_cast<CEditString*>(below->FindChildPane(CObjID("Test/Below"), true));
            ASSERT_NE(belowField, nullptr);
            ASSERT_TRUE(belowField->BecomeBullseye(true));
            plat::ui::Point ok;
            {
                std::unique_ptr<CWindow> const dialog(MakeWindow(kDialog, nullptr));
                ASSERT_NE(dialog, nullptr);
                dialog->Move(CPointL(100, 100));
                dialog->SetModal(true);
                dialog->Open();
                auto* const list = dynamic_cast<CListBox*>(dialog->FindChildPane(CObjID("Test/List"), true));
                auto* const choice = dynamic_cast<CComboBox*>(dialog->FindChildPane(CObjID("Test/Choice"), true));
                auto* const combo = dynamic_cast<CComboBox*>(dialog->FindChildPane(CObjID("Test/Combo"), true));
                ASSERT_TRUE(list && choice && combo);
                for (char const* text : {"one", "two", "three"})
                    list->AppendTextItem(CString(text), true, false);
                test::Fill(*choice, {"red", "green", "blue"});
                test::Fill(*combo, {"red", "green", "blue"});
                GiveFocus(*dialog, gesture.focus);
                if (gesture.before)
                    gesture.before(*dialog);
                ok = Middle(*ViewOf(*dialog, "Test/OK"));
                MessageClosingDialog::Reset(closer);

                gesture.make(*dialog);
                // Queued behind: keys for the dialog, a click on its OK
                // (where nothing is once it closed), Escape to end a run
                // that no message ended, and the keys for the window under.
                Press(plat::ui::kKeyRightArrow);
                Press(plat::ui::kKeyDownArrow);
                Press(plat::ui::kKeyTab);
                User::typeText("9");
                Press(plat::ui::kKeyReturn);
                User::click(ok);
                Press(plat::ui::kKeyEscape);
                Press(plat::ui::kKeyTab);
                User::typeText("12");
                dialog->Run();
                test::WindowEvents::Run(1.0);
                if (closer.empty()) {
                    for (std::string const& sent : gesture.sends)
                        EXPECT_TRUE(Holds(MessageClosingDialog::heard, sent))
                            << sent << " not heard; heard: " << testing::PrintToString(MessageClosingDialog::heard);
                } else {
                    EXPECT_EQ(MessageClosingDialog::closedOn, 1) << "heard: "
                                                                 << testing::PrintToString(MessageClosingDialog::heard);
                    EXPECT_EQ(MessageClosingDialog::heardClosed, std::vector<std::string> {});
                    EXPECT_TRUE(below->GetOSWindow()->isKeyWindow());
                    EXPECT_EQ(std::string(belowField->GetString().AsUTF8()), "12") << "the window under gets the keys";
                }
                EXPECT_EQ(MessageClosingDialog::closes, 1);
                EXPECT_EQ(plat::ui::Application::shared().modalDepth(), 0u);
                EXPECT_EQ(User::pendingActions(), 0u);
                User::clear();
            }
        }
    }
}

} // namespace
} // namespace Dravon
