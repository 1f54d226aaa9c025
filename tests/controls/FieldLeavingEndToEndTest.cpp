// End to end: a dialog from a layout text with a field of every kind (a text
// field, a password field, a number field, an editable combo box, an edit
// slider, a multi-line field and a scrolling multi-line field) beside a
// list box, check boxes that hide or disable the field typed in, and Cancel.
// The scripted user types into one field and leaves it every way the focus
// can leave it: a click on a field of each other kind, Tab, Shift-Tab, a
// click on the list box, the field hidden or disabled by a check box, the
// dialog closed by Cancel or Escape. The owner hears the field's entry as
// it is left, with what was typed, and nothing else of it; each field the
// focus reaches begins its entry once; the focus and the platform's
// keyboard go to the same place, and the keys typed next land there.
//
// A field edited through the window's field editor hears of its entry twice
// as it is left, whatever moves the focus: its native view asks for the
// entry as it ends its editing (and could keep the focus by refusing it),
// and the field, leaving the focus, ends its entry. A scrolling field's
// text view asks nothing as it ends: its entry is heard once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/CEditString.h"
#include "controls/EditingControls.h"
#include "controls/STRAVELLCocoaTextView.h"
#include "controls/SliderFixtures.h"
#include "core/CMessage.h"
#include "core/CNumber.h"
#include "core/CProcess.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/TextField.h"
#include "plat/ui/Window.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::FieldOf;
using test::ScreenMiddleOf;

// The pane holding the dialog's controls, as its owner: it writes down the
// value messages that reach it ("id kind", and the number a number
// carries), hides or disables the field it is told to when its check box
// is clicked, and closes the dialog on Cancel.
class LeavingSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        std::string said = std::string(message.ID().GetNameString().AsUTF8()) + " " + std::to_string(message.Value());
        if (auto const* numbers = dynamic_cast<CValMsg<CNumber> const*>(&message))
            said += " (" + std::to_string(int(numbers->NewValue())) + ")";
        heard.push_back(said);
        CView* const field = GetWindow()->FindChildPane(CObjID(typedIn.c_str()), true);
        if (message.ID() == CObjID("Test/Hide") && field)
            field->Hide();
        else if (message.ID() == CObjID("Test/Disable") && field)
            field->Disable();
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        if (message.ID() != CObjID("Test/Cancel"))
            return CPane::HandleCommand(message);
        heard.push_back("Test/Cancel command");
        GetWindow()->Close();
        return true;
    }

    static inline std::vector<std::string> heard;
    // The control the user types into.
    static inline std::string typedIn;
};

CPaneBuilder<LeavingSheet> gSheetBuilder("TestLeavingSheet");

char const* const kDialog = R"(
CDialog(window_title: 'Leaving', window_can_move: true, window_can_target: true, window_can_bullseye: true,
        placement: place_column, margin: 10) {
    TestLeavingSheet(placement: place_column, spacing: 8, view_target: true) {
        CPane(placement: place_row, spacing: 8, view_target: true) {
            CEditString(view_id: 'Test/Text', width: 80, height: 20);
            CEditString(view_id: 'Test/Secret', width: 60, height: 20, text_password: true);
            CEditNumber(view_id: 'Test/Number', width: 50, height: 20, number_value: 1, number_minimum: 0,
                        number_maximum: 999);
            CComboBox(view_id: 'Test/Combo', width: 80, height: 22, combo_editable: true);
        }
        CPane(placement: place_row, spacing: 8, view_target: true) {
            CEditSlider(view_id: 'Test/EditSlider', width: 160, height: 40, slider_value: 30, slider_minimum: 0,
                        slider_maximum: 999, text_digits: 4);
            CEditString(view_id: 'Test/Lines', width: 80, height: 34, text_multi_line: true);
            CEditString(view_id: 'Test/Notes', width: 100, height: 34, text_multi_line: true, text_can_scroll: true);
            CListBox(view_id: 'Test/List', width: 80, height: 40, view_options: kView_TabStop);
        }
        CPane(placement: place_row, spacing: 12, margin: 6) {
            CCheckButton(view_id: 'Test/Hide', button_label: 'Hide');
            CCheckButton(view_id: 'Test/Disable', button_label: 'Disable');
            CPushButton(view_id: 'Test/Cancel', width: 80, height: 20, button_label: 'Cancel', cancel_button: true);
        }
    }
}
)";

// A kind of field: its control, the id its entry begun comes under, what
// its entry done reports once "12" was typed into it, and how often the
// owner hears that as the field is left.
struct Kind {
    char const* name;
    char const* id;
    char const* began;
    char const* entered;
    int reports;
};

Kind const kKinds[] = {
    {"a text field", "Test/Text", "Test/Text 1", "Test/Text 5", 2},
    {"a password field", "Test/Secret", "Test/Secret 1", "Test/Secret 5", 2},
    {"a number field", "Test/Number", "Test/Number 1", "Test/Number 5 (12)", 2},
    {"an editable combo box", "Test/Combo", "Test/Combo 1", "Test/Combo 5", 2},
    {"an edit slider", "Test/EditSlider", "dravon/editSlider/edit 1", "Test/EditSlider 5 (12)", 2},
    {"a multi-line field", "Test/Lines", "Test/Lines 1", "Test/Lines 5", 2},
    {"a scrolling field", "Test/Notes", "Test/Notes 1", "Test/Notes 5", 1},
};

// The tab stops in their order: the fields, then the list box.
std::vector<std::string> TabStops()
{
    std::vector<std::string> stops;
    for (Kind const& kind : kKinds)
        stops.push_back(kind.id);
    stops.push_back("Test/List");
    return stops;
}

// Where the user clicks a control: the middle of its field, or of itself.
plat::ui::Point ClickPoint(CView& control)
{
    CEditString const* const field = FieldOf(&control);
    return ScreenMiddleOf(field ? static_cast<CView const&>(*field) : control);
}

// A way the focus leaves the field typed in: the scripted user's gesture,
// and where the focus goes (the control's id; none: the dialog closes).
struct Way {
    std::string name;
    std::function<void(CWindow&)> make;
    std::string to;
    // What the owner hears besides the fields' entries.
    std::vector<std::string> besides = {};
};

CView* ViewOf(CWindow& dialog, std::string const& id) { return dialog.FindChildPane(CObjID(id.c_str()), true); }

// A click on the control: on its field, where it has one.
std::function<void(CWindow&)> ClickOn(std::string const& id)
{
    return [id](CWindow& dialog) { User::click(ClickPoint(*ViewOf(dialog, id))); };
}

std::vector<Way> WaysFrom(Kind const& from)
{
    std::vector<std::string> const stops = TabStops();
    std::size_t const at = std::size_t(&from - kKinds);
    std::string const next = stops[at + 1];
    std::string const previous = at == 0 ? stops.back() : stops[at - 1];
    std::vector<Way> ways;
    for (Kind const& to : kKinds) {
        if (&to != &from)
            ways.push_back({std::string("a click on ") + to.name, ClickOn(to.id), to.id});
    }
    ways.push_back({"Tab", [](CWindow&) { User::pressKey(plat::ui::kKeyTab); }, next});
    ways.push_back({"Shift-Tab", [](CWindow&) { User::pressKey(plat::ui::kKeyTab, plat::ui::kModifierShift); },
                    previous});
    ways.push_back({"a click on the list box", ClickOn("Test/List"), "Test/List"});
    // Hidden or disabled, the field hands the focus on to the next tab stop.
    ways.push_back({"the field hidden", ClickOn("Test/Hide"), next, {"Test/Hide 2"}});
    ways.push_back({"the field disabled", ClickOn("Test/Disable"), next, {"Test/Disable 2"}});
    ways.push_back({"the dialog closed by Cancel", ClickOn("Test/Cancel"), "", {"Test/Cancel command"}});
    ways.push_back({"the dialog closed by Escape", [](CWindow&) { User::pressKey(plat::ui::kKeyEscape); }, "",
                    {"Test/Cancel command"}});
    return ways;
}

class FieldLeavingEndToEndTest : public test::ValueSheetDialogTest {
protected:
    void SetUp() override
    {
        ValueSheetDialogTest::SetUp();
        LeavingSheet::heard.clear();
    }
};

TEST_F(FieldLeavingEndToEndTest, AFieldLeftAnyWayReportsWhatWasTypedAndTheFocusArrivesOnce)
{
    CProcess process(false);
    for (Kind const& from : kKinds) {
        for (Way const& way : WaysFrom(from)) {
            SCOPED_TRACE(std::string(from.name) + " left by " + way.name);
            LeavingSheet::typedIn = from.id;
            std::unique_ptr<CWindow> const dialog(MakeWindow(kDialog, nullptr));
            ASSERT_NE(dialog, nullptr);
            dialog->SetModal(true);
            dialog->Open();
            CEditString* const field = FieldOf(ViewOf(*dialog, from.id));
            ASSERT_NE(field, nullptr);
            User::click(ClickPoint(*ViewOf(*dialog, from.id)));
            User::pressKey(plat::ui::kKeyA, plat::ui::kModifierCommand);
            User::typeText("12");
            test::WindowEvents::Run(1.0);
            ASSERT_EQ(CMessenger::Bullseye(), static_cast<CMessenger*>(field));
            LeavingSheet::heard.clear();

            way.make(*dialog);
            test::WindowEvents::Run(1.0);

            std::vector<std::string> expected(way.besides.begin(), way.besides.end());
            expected.insert(expected.end(), from.reports, from.entered);
            for (Kind const& to : kKinds)
                if (way.to == to.id)
                    expected.push_back(to.began);
            EXPECT_EQ(LeavingSheet::heard, expected);
            if (way.to.empty()) {
                // The dialog's views went with it.
                EXPECT_FALSE(dialog->IsOpen());
            } else {
                EXPECT_FALSE(field->IsEditable());
                CView* const to = ViewOf(*dialog, way.to);
                CEditString* const toField = FieldOf(to);
                CMessenger* const focus = toField ? static_cast<CMessenger*>(toField) : to;
                EXPECT_EQ(CMessenger::Bullseye(), focus);
                if (toField) {
                    plat::ui::Responder* const first = dialog->GetOSWindow()->firstResponder();
                    plat::ui::Responder* const native = toField->GetNativeTextView()
                        ? static_cast<plat::ui::Responder*>(toField->GetNativeTextView())
                        : toField->GetNativeField();
                    EXPECT_EQ(first, native) << "the keyboard goes with the focus";
                    User::typeText("7");
                    test::WindowEvents::Run(0.5);
                    EXPECT_NE(std::string(toField->GetString().AsUTF8()).find('7'), std::string::npos)
                        << "the key typed next lands there";
                }
            }
            EXPECT_EQ(User::pendingActions(), 0u);
            User::clear();
        }
    }
}

} // namespace
} // namespace Dravon
