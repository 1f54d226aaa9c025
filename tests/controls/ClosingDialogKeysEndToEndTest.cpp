// End to end: a dialog from a layout text whose handlers close it outright
// (Close, not SetClosing), as many authors write them: its command handler
// when a key presses OK or Cancel, its value handler when an arrow steps a
// slider or an open slider popup or when a field's entry is done (by Return,
// or as the focus leaves the field for another control), its key handler as
// it passes a key on. The dialog runs modally while the scripted user
// presses the closing key (or clicks) with the focus on each kind of control
// and goes on typing: the dialog closes once, its run ends, the closing key
// or click goes nowhere else, no key queued behind reaches the closed
// dialog, and nothing of it is touched again (the sanitizers watch).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CComboBox.h"
#include "controls/CComboEdit.h"
#include "controls/CEditNumber.h"
#include "controls/CEditSlider.h"
#include "controls/CEditString.h"
#include "controls/ComboFixtures.h"
#include "controls/SliderFixtures.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "layout/CWindowBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "support/KeyEvents.h"
#include "support/WindowEvents.h"
#include "windows/CDialog.h"
#include "windows/CDocumentWindow.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

// Where the dialog's author closes it, outright.
enum class Closer {
    Command, // OK or Cancel heard
    Value,   // a value message of a kind: a slider stepped, an entry done
    KeyDown, // the key's press, passed on to the dialog's own handling
    KeyUp,   // the key's release, passed on likewise
    Over,    // OK or Cancel heard runs a dialog over it, whose OK closes it
};

// Runs the dialog whose OK closes the one under it (Closer::Over).
void RunDialogOver(CWindow& under);

// The key messages a window heard: "down" or "char" and the key code.
std::string Heard(CKeyboardMessage const& message)
{
    return std::string(message.ID() == kMsg_KeyChar ? "char " : "down ") + std::to_string(message.Key().KeyCode());
}

// The dialog: writes down the buttons pressed, its closes, and whatever
// reaches it once closed.
class ClosingDialog : public CDialog {
public:
    using CDialog::CDialog;

    static inline Closer closer = Closer::Command;
    // The key the key handler closes on; the kind of value message the
    // value handler closes on.
    static inline plat::ui::KeyCode closingKey = 0;
    static inline int closingValue = 0;
    static inline std::vector<std::string> pressed;
    // The senders of the value messages of the kind it closes on, as it
    // heard them: the one it closed on, and any that came again while it
    // closed.
    static inline std::vector<std::string> closedBy;
    static inline int closes = 0;
    static inline std::vector<std::string> heardClosed;
    // Whether its command handler (or the dialog over it) closes it
    // outright, or as its run ends (SetClosing).
    static inline bool outright = true;

    static void Reset(Closer how, plat::ui::KeyCode key, int value)
    {
        closer = how;
        outright = true;
        closingKey = key;
        closingValue = value;
        pressed.clear();
        closedBy.clear();
        closes = 0;
        heardClosed.clear();
    }

    bool HandleCommand(CCommandMessage const& message) override
    {
        if (closes > 0)
            heardClosed.push_back("command");
        for (char const* name : {"Test/OK", "Test/Cancel"}) {
            if (message.ID() == CObjID(name)) {
                pressed.emplace_back(name);
                if (closer == Closer::Over)
                    RunDialogOver(*this);
                else if (closer == Closer::Command && outright)
                    Close();
                else if (closer == Closer::Command)
                    SetClosing(true);
                return true;
            }
        }
        return CDialog::HandleCommand(message);
    }
    bool HandleValue(CValueMessage const& message) override
    {
        if (closes > 0)
            heardClosed.push_back("value");
        if (closer == Closer::Value && message.Value() == closingValue) {
            closedBy.emplace_back(message.ID().GetNameString().AsUTF8());
            Close();
            return true;
        }
        return CDialog::HandleValue(message);
    }
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        if (closes > 0)
            heardClosed.push_back(Heard(message));
        bool const closing = message.Key().KeyCode() == closingKey
            && ((closer == Closer::KeyDown && message.ID() == kMsg_KeyDown)
                || (closer == Closer::KeyUp && message.ID() == kMsg_KeyUp));
        if (closing)
            Close();
        return CDialog::HandleKeyboard(message);
    }

protected:
    // Counted once closed: what its fields say as they go with it is no
    // key heard later.
    void DoClose() override
    {
        CDialog::DoClose();
        ++closes;
    }
};

// The process, which has the focus once the dialog closed: writes down the
// characters it hears from then on while it listens (the dialog's run). A
// key that closed the dialog must not come again as text; a key passed on
// up the dialog's chain reaches it as a key-down, as it would anyway.
class ListeningProcess : public CProcess {
public:
    ListeningProcess() : CProcess(false) {}

    bool listening = false;
    std::vector<std::string> heard;

    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        if (listening && ClosingDialog::closes > 0 && message.ID() == kMsg_KeyChar)
            heard.push_back(Heard(message));
        return CProcess::HandleKeyboard(message);
    }
};

CWindowBuilder<ClosingDialog> gDialogBuilder("TestClosingDialog");

char const* const kDialog = R"(
TestClosingDialog(window_title: 'Closing', window_can_move: true, window_can_target: true,
                  window_can_bullseye: true, placement: place_column, margin: 10, spacing: 8) {
    CPane(placement: place_row, spacing: 8, view_target: true) {
        CListBox(view_id: 'Test/List', width: 80, height: 60, view_options: kView_TabStop);
        CVeltranoSlider(view_id: 'Test/Slider', width: 113, height: 12, slider_value: 30, slider_minimum: 0,
                        slider_maximum: 100, view_target: true, view_bullseye: true, view_tabstop: true);
        CPopupSlider(view_id: 'Test/Popup', slider_value: 20, slider_minimum: 0, slider_maximum: 100,
                     icon: 'SliderDnButtonSm.png', button_style: kButtonStyle_Bevel, interior_width: 16,
                     interior_height: 16);
    }
    CPane(placement: place_row, spacing: 8, view_target: true) {
        CEditString(view_id: 'Test/Text', width: 80, height: 20);
        CEditString(view_id: 'Test/Secret', width: 60, height: 20, text_options: kEdit_Password);
        CComboBox(view_id: 'Test/Combo', width: 80, height: 22, combo_editable: true);
        CEditNumber(view_id: 'Test/Number', width: 40, height: 20, number_value: 1, number_minimum: 0,
                    number_maximum: 99);
        CEditSlider(view_id: 'Test/EditSlider', width: 160, height: 40, slider_value: 30, slider_minimum: 0,
                    slider_maximum: 100, text_digits: 4);
    }
    CPane(placement: place_row, spacing: 12, view_target: true) {
        CPushButton(view_id: 'Test/Cancel', width: 80, height: 20, button_label: 'Cancel', cancel_button: true,
                    view_target: true, view_bullseye: true, view_tabstop: true);
        CPushButton(view_id: 'Test/OK', width: 80, height: 20, button_label: 'OK', default_button: true);
    }
}
)";

// A key as the scripted user presses it; or, held down, as the keyboard
// repeats it: a repeated key-down (typing `characters`), then the release;
// or, instead of a key, a click on a control (by its id).
struct Key {
    char const* name;
    plat::ui::KeyCode code;
    plat::ui::ModifierFlags modifiers;
    char16_t const* characters = nullptr;
    char const* clicked = nullptr;
};

Key const kReturn {"Return", plat::ui::kKeyReturn, 0};
Key const kEnter {"keypad Enter", plat::ui::kKeyKeypadEnter, 0};
Key const kEscape {"Escape", plat::ui::kKeyEscape, 0};
Key const kCommandPeriod {"Command-period", plat::ui::kKeyPeriod, plat::ui::kModifierCommand};
Key const kRight {"Right arrow", plat::ui::kKeyRightArrow, 0};
Key const kUp {"Up arrow", plat::ui::kKeyUpArrow, 0};
Key const kRightHeld {"Right arrow held", plat::ui::kKeyRightArrow, 0, u"\uF703"};
Key const kUpHeld {"Up arrow held", plat::ui::kKeyUpArrow, 0, u"\uF700"};
Key const kTab {"Tab", plat::ui::kKeyTab, 0};
Key const kClickCancel {"a click on Cancel", 0, 0, nullptr, "Test/Cancel"};
Key const kClickList {"a click on the list box", 0, 0, nullptr, "Test/List"};
Key const kClickText {"a click on the text field", 0, 0, nullptr, "Test/Text"};
Key const kClickNumber {"a click on the number field", 0, 0, nullptr, "Test/Number"};

// The value messages a value handler closes on: a slider or number
// stepped, a field's entry done.
constexpr int kStepped = 3;
constexpr int kEntryDone = 5;

// Where the focus is when the key comes: the control's id (the popup:
// opened by a click on its button).
struct Focus {
    char const* name;
    char const* id;
};

Focus const kButton {"the Cancel push button", "Test/Cancel"};
Focus const kList {"the list box", "Test/List"};
Focus const kSlider {"the slider", "Test/Slider"};
Focus const kPopup {"the open slider popup", "Test/Popup"};
Focus const kText {"the text field", "Test/Text"};
Focus const kSecret {"the password field", "Test/Secret"};
Focus const kCombo {"the editable combo box's field, showing another item", "Test/Combo"};
Focus const kNumber {"the number field", "Test/Number"};
Focus const kEditSlider {"the edit slider's field", "Test/EditSlider"};

struct Row {
    Key key;
    Focus focus;
    Closer closer;
    std::vector<std::string> pressed;
    int value = 0; // the kind the value handler closes on
};

class ClosingDialogKeysEndToEndTest : public test::ValueSheetDialogTest {};

TEST_F(ClosingDialogKeysEndToEndTest, ADialogClosedOutrightFromAKeysHandlerIsTouchedNoMore)
{
    std::vector<std::string> const ok {"Test/OK"}, cancel {"Test/Cancel"}, none;
    std::vector<Row> rows;
    for (Focus const& focus : {kButton, kList, kSlider, kText, kNumber, kEditSlider}) {
        rows.push_back({kReturn, focus, Closer::Command, ok});
        rows.push_back({kEnter, focus, Closer::Command, ok});
        rows.push_back({kEscape, focus, Closer::Command, cancel});
        rows.push_back({kCommandPeriod, focus, Closer::Command, cancel});
    }
    // The open popup takes Return and Escape to close itself: the Return
    // queued behind presses OK.
    rows.push_back({kReturn, kPopup, Closer::Command, ok});
    rows.push_back({kEscape, kPopup, Closer::Command, ok});
    rows.push_back({kRight, kSlider, Closer::Value, none, kStepped});
    rows.push_back({kRight, kPopup, Closer::Value, none, kStepped});
    rows.push_back({kUp, kNumber, Closer::Value, none, kStepped});
    rows.push_back({kUp, kEditSlider, Closer::Value, none, kStepped});
    rows.push_back({kRightHeld, kSlider, Closer::Value, none, kStepped});
    rows.push_back({kUpHeld, kNumber, Closer::Value, none, kStepped});
    // A field's entry is done by Return or keypad Enter, or as the focus
    // leaves the field: for the next tab stop, for Cancel as Escape or
    // Command-period presses it (it takes the focus), for another control
    // clicked.
    for (Focus const& focus : {kText, kSecret, kCombo, kNumber, kEditSlider}) {
        Key const otherField = std::string(focus.id) == kText.id ? kClickNumber : kClickText;
        for (Key const& key : {kReturn, kEnter, kTab, kEscape, kCommandPeriod, kClickCancel, kClickList, otherField})
            rows.push_back({key, focus, Closer::Value, none, kEntryDone});
    }
    // The dialog's own key handler closes it as it passes the key on: on
    // its press, before the key could press Cancel; on its release, after
    // the press pressed Cancel.
    rows.push_back({kEscape, kSlider, Closer::KeyDown, none});
    rows.push_back({kCommandPeriod, kText, Closer::KeyDown, none});
    rows.push_back({kEscape, kList, Closer::KeyUp, cancel});
    rows.push_back({kCommandPeriod, kButton, Closer::KeyUp, cancel});

    ListeningProcess process;
    for (Row const& row : rows) {
        SCOPED_TRACE(std::string(row.key.name) + " with the focus on " + row.focus.name);
        ClosingDialog::Reset(row.closer, row.key.code, row.value);
        process.heard.clear();
        std::unique_ptr<CWindow> const dialog(MakeWindow(kDialog, nullptr));
        ASSERT_NE(dialog, nullptr);
        dialog->SetModal(true);
        dialog->Open();
        CPane* const control = dialog->FindChildPane(CObjID(row.focus.id), true);
        ASSERT_NE(control, nullptr);
        if (std::string(row.focus.id) == kPopup.id) {
            User::click(test::ScreenPointOf(*control, 8, 8));
            User::wait(0.6);
        } else if (auto* const slider = dynamic_cast<CEditSlider*>(control)) {
            ASSERT_TRUE(slider->GetEditField()->BecomeBullseye(true));
        } else if (auto* const box = dynamic_cast<CComboBox*>(control)) {
            // Its text names another item: the entry makes that one
            // current.
            test::Fill(*box, {"red", "green"});
            ASSERT_TRUE(box->GetEditField()->BecomeBullseye(true));
            box->SetString(CString("green"), false, false);
        } else {
            ASSERT_TRUE(control->BecomeBullseye(true));
        }
        if (row.key.clicked) {
            CPane const* const clicked = dialog->FindChildPane(CObjID(row.key.clicked), true);
            ASSERT_NE(clicked, nullptr);
            User::click(test::ScreenPointOf(*clicked, 5, 5));
        } else if (row.key.characters) {
            plat::ui::Event held = plat::testing::KeyDownEvent(row.key.characters, row.key.modifiers);
            held.keyCode = row.key.code;
            held.isARepeat = true;
            test::PostEvent(plat::ui::makeEvent(held));
            held.type = plat::ui::EventType::KeyUp;
            held.isARepeat = false;
            test::PostEvent(plat::ui::makeEvent(held));
        } else {
            User::pressKey(row.key.code, row.key.modifiers);
        }
        User::pressKey(plat::ui::kKeyRightArrow);
        User::pressKey(plat::ui::kKeyDownArrow);
        User::pressKey(plat::ui::kKeyTab);
        User::typeText("12");
        User::pressKey(plat::ui::kKeyReturn);
        User::pressKey(plat::ui::kKeyEscape);
        process.listening = true;
        dialog->Run();
        process.listening = false;
        test::WindowEvents::Run(1.0);

        EXPECT_EQ(ClosingDialog::closes, 1);
        EXPECT_EQ(ClosingDialog::pressed, row.pressed);
        EXPECT_EQ(ClosingDialog::closedBy,
                  row.closer == Closer::Value ? std::vector<std::string> {row.focus.id} : std::vector<std::string> {});
        EXPECT_EQ(ClosingDialog::heardClosed, std::vector<std::string> {});
        EXPECT_EQ(process.heard, std::vector<std::string> {}) << "the closing key came again";
        EXPECT_EQ(User::pendingActions(), 0u);
        EXPECT_EQ(plat::ui::Application::shared().modalDepth(), 0u);
        User::clear();
    }
}

// The dialog run over the closing dialog: its OK closes the dialog under
// it as the closing dialog's own command would, then itself.
class OverDialog : public CDialog {
public:
    using CDialog::CDialog;

    static inline CWindow* under = nullptr;

    bool HandleCommand(CCommandMessage const& message) override
    {
        if (message.ID() != CObjID("Test/OverOK"))
            return CDialog::HandleCommand(message);
        if (ClosingDialog::outright)
            under->Close();
        else
            under->SetClosing(true);
        SetClosing(true);
        return true;
    }
};

CWindowBuilder<OverDialog> gOverBuilder("TestOverDialog");

char const* const kOver = R"(
TestOverDialog(window_title: 'Over', window_can_move: true, window_can_target: true, window_can_bullseye: true,
               margin: 10) {
    CPushButton(view_id: 'Test/OverOK', width: 80, height: 20, button_label: 'OK', default_button: true);
}
)";

void RunDialogOver(CWindow& under)
{
    std::unique_ptr<CWindow> const over(MakeWindow(kOver, nullptr));
    ASSERT_NE(over, nullptr);
    OverDialog::under = &under;
    over->SetModal(true);
    over->Run();
}

// The window under the dialog: writes down the characters that reach it.
class BelowWindow : public CDocumentWindow {
public:
    using CDocumentWindow::CDocumentWindow;

    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        if (message.ID() == kMsg_KeyChar)
            heard += static_cast<char>(message.Key().Character());
        return CDocumentWindow::HandleKeyboard(message);
    }

    std::string heard;
};

CWindowBuilder<BelowWindow> gBelowBuilder("TestBelowWindow");

// With a field, which has the focus; without, the window has it.
char const* const kBelowWithField = R"(
TestBelowWindow(window_title: 'Below', window_can_move: true, window_can_target: true, window_can_bullseye: true,
                margin: 10) {
    CEditString(view_id: 'Test/Below', width: 120, height: 20);
}
)";
char const* const kBelow = R"(
TestBelowWindow(window_title: 'Below', window_can_move: true, window_can_target: true, window_can_bullseye: true,
                width: 140, height: 40);
)";

// The user closes the dialog with Return (or with Return in a dialog that
// Return opened over it) and goes on typing: the dialog's run ends, and the
// keys reach the window under it, or its owner, which has the keyboard
// again, whether the dialog closed outright or as its run ended.
TEST_F(ClosingDialogKeysEndToEndTest, TheWindowUnderADialogClosedOutrightGetsTheKeysTypedNext)
{
    struct Row {
        char const* name;
        char const* below;
        bool owned; // the dialog's owner is the window below
        Closer closer;
        bool outright;
    };
    std::vector<Row> rows;
    for (Closer const closer : {Closer::Command, Closer::Over}) {
        for (bool const outright : {false, true}) {
            rows.push_back({"a window with a field", kBelowWithField, false, closer, outright});
            rows.push_back({"the owner", kBelow, true, closer, outright});
        }
    }
    CProcess process(false);
    for (Row const& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.outright ? ", closed outright" : ", closed as its run ends")
                     + (row.closer == Closer::Over ? " by the dialog over it" : ""));
        ClosingDialog::Reset(row.closer, 0, 0);
        ClosingDialog::outright = row.outright;
        std::unique_ptr<BelowWindow> const below(dynamic_cast<BelowWindow*>(MakeWindow(row.below, nullptr)));
        ASSERT_NE(below, nullptr);
        below->Open();
        auto* const field = dynamic_cast<CEditString*>(below->FindChildPane(CObjID("Test/Below"), true));
        ASSERT_TRUE(field ? field->BecomeBullseye(true) : below->BecomeBullseye(true));
        {
            std::unique_ptr<CWindow> const dialog(MakeWindow(kDialog, row.owned ? below.get() : nullptr));
            ASSERT_NE(dialog, nullptr);
            dialog->SetModal(true);
            dialog->Open();
            User::pressKey(plat::ui::kKeyReturn);
            if (row.closer == Closer::Over)
                User::pressKey(plat::ui::kKeyReturn);
            User::typeText("12");
            dialog->Run();
            test::WindowEvents::Run(1.0);
            EXPECT_EQ(ClosingDialog::closes, 1);
            EXPECT_EQ(ClosingDialog::pressed, std::vector<std::string> {"Test/OK"});
            EXPECT_EQ(ClosingDialog::heardClosed, std::vector<std::string> {});
        }
        EXPECT_TRUE(below->GetOSWindow()->isKeyWindow());
        EXPECT_EQ(field ? field->GetString().AsUTF8() : below->heard, "12");
        EXPECT_EQ(User::pendingActions(), 0u);
        EXPECT_EQ(plat::ui::Application::shared().modalDepth(), 0u);
        User::clear();
    }
}

} // namespace
} // namespace Dravon
