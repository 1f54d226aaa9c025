// End to end: dialogs from layout texts used from the keyboard, every key
// passing the stand-in's window server and the window's routing. Tab and
// Shift-Tab visit a plain combo box among the fields, its arrows step its
// choice over dividers and disabled items, and it wears its focus frame
// while it has the focus. A field that is hidden (its page of a switch pane
// changed with the mouse or a key) or disabled while it has the focus hands
// the focus on to the next field, or to the window when there is none, even
// when its check refuses what it holds: the keys typed afterwards never
// reach it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CComboBox.h"
#include "controls/CEditString.h"
#include "controls/CSwitchPopup.h"
#include "controls/ComboFixtures.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "support/ScriptedInput.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindow.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::User;

// The pane holding the controls: it writes down the value messages that
// reach it.
class FocusSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        if (auto const* station = dynamic_cast<CValMsg<unsigned int> const*>(&message))
            heard.push_back(test::Station(message.ID(), message.Value(), station->NewValue(),
                                          station->PreviousValue(), station->StartValue()));
        else
            heard.push_back(test::Plain(message.ID(), message.Value()));
        return true;
    }

    // Command-1, -2 and -3 show the switch pane's cases as its popup does;
    // Command-D disables the name field, Command-E the street and the last
    // field.
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        CKeyboardMod const command(CKeyboardMod::kCommand);
        for (unsigned int index = 1; index <= 3; ++index) {
            if (message.MatchesCharCommand('0' + index, command, false)) {
                if (auto* const page = dynamic_cast<CSwitchPopup*>(FindChildPane(CObjID("Test/Page"), true)))
                    page->SetCaseIndex(index);
                return true;
            }
        }
        char const* const disabled[][2] = {{"d", "Test/Name"}, {"e", "Test/Street"}, {"e", "Test/After"}};
        bool used = false;
        for (auto const& [key, id] : disabled) {
            if (message.MatchesCharCommand(key[0], command, false)) {
                if (CPane* const pane = FindChildPane(CObjID(id), true))
                    pane->Disable();
                used = true;
            }
        }
        return used || CPane::HandleKeyboard(message);
    }

    static std::vector<test::HeardCombo> heard;
};

std::vector<test::HeardCombo> FocusSheet::heard;

CPaneBuilder<FocusSheet> gSheetBuilder("TestFocusSheet");

class KeyboardFocusEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        User::clear();
        FocusSheet::heard.clear();
    }

    // The dialog built from its layout, shown in front.
    std::unique_ptr<CWindow> Open(char const* layout)
    {
        std::unique_ptr<CWindow> dialog(MakeWindow(layout, nullptr));
        if (dialog)
            dialog->Select();
        return dialog;
    }

    CProcess process {false};
};

// The id of the view with the focus; "window" for the dialog itself.
std::string Focus(CWindow const& dialog)
{
    CMessenger* const bullseye = CMessenger::Bullseye();
    if (bullseye == static_cast<CMessenger const*>(&dialog))
        return "window";
    auto const* const view = dynamic_cast<CView const*>(bullseye);
    return view ? std::string(view->ID().GetNameString().AsUTF8()) : "none";
}

plat::ui::Point Middle(CView const& view)
{
    CRectL rect;
    view.GetView(rect);
    return test::ScreenPointOf(view, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
}

// The colour (0xRRGGBB) of the content at a point of a view.
std::uint32_t ColourAt(CWindow& dialog, CView const& view, int x, int y)
{
    dialog.InvalidateAll();
    dialog.GetOSContentView()->displayIfNeeded();
    CPointL point(x, y);
    view.LocalToPort(point);
    return test::RasterOfView(*dialog.GetOSContentView()).At(point.x, point.y) & 0xFFFFFFu;
}

char const* const kChoices = R"(
CDialog(window_title: 'Choices', window_can_move: true, window_can_target: true, window_can_bullseye: true,
        placement: place_column, margin: 10) {
    TestFocusSheet(placement: place_column, spacing: 8, view_target: true) {
        CEditString(view_id: 'Test/Name', width: 120, height: 20);
        CComboBox(view_id: 'Test/Colour', width: 160, height: 22);
        CComboBox(view_id: 'Test/Shape', width: 160, height: 22, combo_editable: true);
        CEditString(view_id: 'Test/Note', width: 120, height: 20);
    }
}
)";

// A plain combo box is one tab stop between the fields, as is an editable
// one, whose field takes the focus for it; with the focus, the arrows step
// its choice over the divider and the disabled item, to the ends and no
// further, each step a station message; the box's frame shows the focus.
TEST_F(KeyboardFocusEndToEndTest, TabReachesAPlainComboBoxWhoseArrowsStepItsChoice)
{
    std::unique_ptr<CWindow> const dialog = Open(kChoices);
    ASSERT_NE(dialog, nullptr);
    auto* const colour = dynamic_cast<CComboBox*>(dialog->FindChildPane(CObjID("Test/Colour"), true));
    auto* const name = dialog->FindChildPane(CObjID("Test/Name"), true);
    ASSERT_TRUE(colour && name);
    test::Fill(*colour, {"Red", "-", "!Green", "Blue", "Cyan"});
    colour->SetStation(1, false);

    User::click(Middle(*name));
    DeliverScriptedInput();
    ASSERT_EQ(Focus(*dialog), "Test/Name");
    struct Step {
        plat::ui::ModifierFlags modifiers;
        char const* focus;
    } const steps[] = {
        {0, "Test/Colour"},
        {0, "Dravon/ComboBox/Edit"},
        {0, "Test/Note"},
        {0, "Test/Name"},
        {plat::ui::kModifierShift, "Test/Note"},
        {plat::ui::kModifierShift, "Dravon/ComboBox/Edit"},
        {plat::ui::kModifierShift, "Test/Colour"},
        {plat::ui::kModifierShift, "Test/Name"},
        {0, "Test/Colour"},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.focus);
        User::pressKey(plat::ui::kKeyTab, step.modifiers);
        DeliverScriptedInput();
        EXPECT_EQ(Focus(*dialog), step.focus);
    }
    ASSERT_EQ(Focus(*dialog), "Test/Colour");
    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const focusBorder = tools.Color_DropDownFocusBorder().Get() & 0xFFFFFFu;
    std::uint32_t const border = tools.Color_DropDownBorder().Get() & 0xFFFFFFu;
    ASSERT_NE(focusBorder, border);
    CRectL frame;
    colour->GetBounds(frame);
    int const x = (frame.left + frame.right) / 2;
    EXPECT_EQ(ColourAt(*dialog, *colour, x, frame.top + 1), focusBorder) << "the frame shows the focus";

    FocusSheet::heard.clear();
    for (plat::ui::KeyCode const key : {plat::ui::kKeyDownArrow, plat::ui::kKeyDownArrow, plat::ui::kKeyDownArrow,
                                        plat::ui::kKeyUpArrow, plat::ui::kKeyUpArrow, plat::ui::kKeyUpArrow})
        User::pressKey(key);
    DeliverScriptedInput();
    CObjID const id("Test/Colour");
    EXPECT_EQ(FocusSheet::heard, (std::vector<test::HeardCombo> {
                                     test::Station(id, 2, 4, 1, 1),
                                     test::Station(id, 2, 5, 4, 4),
                                     test::Station(id, 2, 4, 5, 5),
                                     test::Station(id, 2, 1, 4, 4),
                                 }));
    EXPECT_EQ(colour->GetStation(), 1u);
    EXPECT_EQ(Focus(*dialog), "Test/Colour");

    User::pressKey(plat::ui::kKeyTab);
    DeliverScriptedInput();
    EXPECT_EQ(Focus(*dialog), "Dravon/ComboBox/Edit");
    EXPECT_EQ(ColourAt(*dialog, *colour, x, frame.top + 1), border) << "no focus frame once the focus left";
}

// A check that refuses every entry, writing down whether it may alert.
bool Refuse(CEditString&, void* asked, bool mayAlert)
{
    static_cast<std::vector<bool>*>(asked)->push_back(mayAlert);
    return false;
}

char const* const kCases = R"(
CDialog(window_title: 'Cases', window_can_move: true, window_can_target: true, window_can_bullseye: true,
        placement: place_column, margin: 10) {
    TestFocusSheet(placement: place_column, spacing: 8, view_target: true) {
        CSwitchPopup(view_id: 'Test/Page', width: 160, switch_id: 'Test/Cases');
        CSwitchPane(view_id: 'Test/Cases', width: 240, height: 44) {
            CCasePane(view_id: 'Test/Text', title: 'Text', width: 240, height: 44, placement: place_row,
                      spacing: 8) {
                CEditString(view_id: 'Test/Name', width: 100, height: 20);
                CEditString(view_id: 'Test/Street', width: 100, height: 20);
            }
            CCasePane(view_id: 'Test/Number', title: 'Number', width: 240, height: 44) {
                CEditNumber(view_id: 'Test/Count', width: 60, height: 20, number_value: 1, number_minimum: 0,
                            number_maximum: 99);
            }
            CCasePane(view_id: 'Test/Slider', title: 'Slider', width: 240, height: 44) {
                CEditSlider(view_id: 'Test/Size', width: 200, height: 40, slider_value: 30, slider_minimum: 0,
                            slider_maximum: 100, text_digits: 3);
            }
        }
        CEditString(view_id: 'Test/After', width: 120, height: 20);
    }
}
)";

// The field with the focus goes out of use: its page of the switch pane
// changes (a choice of the popup, or the dialog's key command) or it is
// disabled. The focus moves to the next field that can take it, or to the
// window when none can; a focus elsewhere stays. The keys typed next (a
// digit, up, Tab, a digit) go where the focus went, and the field that
// went out of use keeps what it held, its native view no longer the
// window's first responder.
TEST_F(KeyboardFocusEndToEndTest, TheFocusLeavesAFieldThatIsHiddenOrDisabled)
{
    struct Row {
        char const* what;
        unsigned int page;   // the case shown first
        char const* field;   // the field given the focus
        bool byTab;          // by Tab from the window, else by a click
        char const* typed;   // typed into it
        int entry;                               // the popup's entry chosen, or -1
        std::vector<plat::ui::KeyCode> commands; // else keys pressed with Command
        char const* focus;                       // the focus after the change
        char const* got;                         // what it holds once the digit is typed
        char const* next;                        // the focus after Tab
        bool checked = false;                    // the field's check refuses what it holds
    } const rows[] = {
        {"a text field, the page chosen with the mouse", 1, "Test/Name", false, "ab", 1, {}, "Test/After", "7",
         "Test/Count"},
        {"a number field, the page changed by a key", 2, "Test/Count", true, "12", -1, {plat::ui::kKey3},
         "Test/After", "7", "dravon/editSlider/edit"},
        {"an edit slider's field, the page chosen with the mouse", 3, "dravon/editSlider/edit", false, "45", 0, {},
         "Test/After", "7", "Test/Name"},
        {"a field disabled", 1, "Test/Name", false, "ab", -1, {plat::ui::kKeyD}, "Test/Street", "7", "Test/After"},
        {"the last usable field disabled", 1, "Test/Name", false, "ab", -1, {plat::ui::kKeyE, plat::ui::kKeyD},
         "window", "", "window"},
        {"a field beside the page", 1, "Test/After", false, "ab", -1, {plat::ui::kKey2}, "Test/After", "ab7",
         "Test/Count"},
        {"a field whose check refuses its text, the page changed by a key", 1, "Test/Street", false, "ab", -1,
         {plat::ui::kKey2}, "Test/After", "7", "Test/Count", true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<CWindow> const dialog = Open(kCases);
        ASSERT_NE(dialog, nullptr);
        auto* const page = dynamic_cast<CSwitchPopup*>(dialog->FindChildPane(CObjID("Test/Page"), true));
        ASSERT_NE(page, nullptr);
        page->SetCaseIndex(row.page);
        auto* const left = dynamic_cast<CEditString*>(dialog->FindChildPane(CObjID(row.field), true));
        ASSERT_NE(left, nullptr);
        std::vector<bool> checks;
        if (row.checked)
            left->SetValidateCallback(Refuse, &checks);
        if (row.byTab)
            User::pressKey(plat::ui::kKeyTab);
        else
            User::click(Middle(*left));
        User::pressKey(plat::ui::kKeyA, plat::ui::kModifierCommand);
        User::typeText(row.typed);
        DeliverScriptedInput();
        ASSERT_EQ(Focus(*dialog), row.field);
        std::string const held = left->GetString().AsUTF8();
        ASSERT_EQ(held, row.typed);

        if (row.entry >= 0) {
            User::click(plat::testing::ScreenCentreOf(*page->GetControl()));
            User::chooseMenuEntry(row.entry);
        }
        for (plat::ui::KeyCode const key : row.commands)
            User::pressKey(key, plat::ui::kModifierCommand);
        DeliverScriptedInput();
        EXPECT_EQ(Focus(*dialog), row.focus);
        auto* const first = dynamic_cast<CEditString*>(CMessenger::Bullseye());
        User::typeText("7");
        User::pressKey(plat::ui::kKeyUpArrow);
        DeliverScriptedInput();
        if (first)
            EXPECT_EQ(first->GetString().AsUTF8(), std::string(row.got));
        User::pressKey(plat::ui::kKeyTab);
        DeliverScriptedInput();
        EXPECT_EQ(Focus(*dialog), row.next);
        auto* const second = dynamic_cast<CEditString*>(CMessenger::Bullseye());
        User::typeText("9");
        DeliverScriptedInput();
        if (second)
            EXPECT_EQ(second->GetString().AsUTF8(), std::string("9"));
        if (left != first)
            EXPECT_EQ(left->GetString().AsUTF8(), held) << "nothing typed after the change reached it";
        if (left != first && left != second)
            EXPECT_NE(dialog->GetOSWindow()->firstResponder(), left->GetControl());
        // A field going out of use is asked for its entry, but not to alert.
        EXPECT_EQ(checks.empty(), !row.checked);
        EXPECT_EQ(std::count(checks.begin(), checks.end(), true), 0);
    }
}

} // namespace
} // namespace Dravon
