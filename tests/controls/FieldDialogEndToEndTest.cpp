// End to end: a dialog from a layout text with a four-character code field
// that a check validates, a password field, a scrolling field that grows with
// its text, a month field (1 to 12), Cancel and the default OK, run modally
// while the scripted user clicks into the code field, types, tabs on,
// pastes, steps the month with the arrow keys and presses Return. Every key
// passes the stand-in's window server and the window's routing: the field
// being edited sees it first, the buttons only what it leaves. The messages
// the sheet hears are checked, and the window's picture is compared with the
// approved one (inputs/field-dialog.png).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/CEditString.h"
#include "controls/STRAVELLCocoaScrollView.h"
#include "controls/STRAVELLCocoaTextView.h"
#include "controls/SliderFixtures.h"
#include "core/CProcess.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/TextField.h"
#include "plat/ui/Window.h"
#include "support/ScreenPicture.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::SentValue;

// The pane holding the fields and buttons: it writes down the value and
// command messages that reach it, in order.
class FieldSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        heard.push_back(Said(message.ID(), message.Value()));
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        heard.push_back(Said(message.ID(), 0));
        // The buttons end the dialog, as its owner would.
        if (message.ID() != CObjID("Test/OK") && message.ID() != CObjID("Test/Cancel"))
            return CPane::HandleCommand(message);
        GetWindow()->SetClosing(true);
        return true;
    }

    static std::string Said(CObjID const& id, int kind)
    {
        return std::string(id.GetNameString().AsUTF8()) + (kind ? " " + std::to_string(kind) : std::string(" command"));
    }

    static std::vector<std::string> heard;
};

std::vector<std::string> FieldSheet::heard;

CPaneBuilder<FieldSheet> gSheetBuilder("TestFieldSheet");

char const* const kLayout = R"(
CDialog(window_title: 'Fields', window_can_move: true, window_can_close: true, window_can_target: true,
        window_can_bullseye: true, placement: place_column, margin: 10) {
    TestFieldSheet(placement: place_column, spacing: 8, view_target: true) {
        CEditString(view_id: 'Test/Code', width: 80, height: 20, max_characters: 4);
        CEditString(view_id: 'Test/Secret', width: 80, height: 20, text_password: true);
        CEditString(view_id: 'Test/Notes', width: 120, height: 20, text_multi_line: true, text_auto_grow: true,
                    text_can_scroll: true);
        CEditNumber(view_id: 'Test/Month', width: 40, height: 20, number_value: 1, number_minimum: 1,
                    number_maximum: 12);
        CPane(placement: place_row, spacing: 12, margin: 6, top_offset: -6) {
            CPushButton(view_id: 'Test/Cancel', width: 80, height: 20, button_label: 'Cancel',
                        cancel_button: true);
            CPushButton(view_id: 'Test/OK', width: 80, height: 20, button_label: 'OK', default_button: true);
        }
    }
}
)";

// A code is four characters, no fewer.
bool FourCharacters(CEditString& field, void*, bool) { return field.GetString().Count() == 4; }

class FieldDialogEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        FieldSheet::heard.clear();
    }
};

// The middle of a view on the screen.
plat::ui::Point Middle(CView const& view)
{
    CRectL rect;
    view.GetView(rect);
    return test::ScreenPointOf(view, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
}

TEST_F(FieldDialogEndToEndTest, TheScriptedUserTypesTabsPastesStepsAndPressesReturn)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const dialog(MakeWindow(kLayout, nullptr));
    ASSERT_NE(dialog, nullptr);
    auto* const code = dynamic_cast<CEditString*>(dialog->FindChildPane(CObjID("Test/Code"), true));
    auto* const secret = dynamic_cast<CEditString*>(dialog->FindChildPane(CObjID("Test/Secret"), true));
    auto* const notes = dynamic_cast<CEditString*>(dialog->FindChildPane(CObjID("Test/Notes"), true));
    auto* const month = dynamic_cast<CEditNumber*>(dialog->FindChildPane(CObjID("Test/Month"), true));
    ASSERT_TRUE(code && secret && notes && month);
    code->SetValidateCallback(FourCharacters, nullptr);
    plat::ui::Pasteboard& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kGeneralPboard);
    pasteboard.declareTypes({plat::ui::kStringPboardType});
    pasteboard.setString("two words", plat::ui::kStringPboardType);
    dialog->SetModal(true);

    User::click(Middle(*code));
    User::typeText("ab");
    // Return with a short code: the check refuses it, the field keeps the
    // focus and OK is not pressed.
    User::pressKey(plat::ui::kKeyReturn);
    User::typeText("12x");
    User::pressKey(plat::ui::kKeyTab);
    User::typeText("pw");
    User::pressKey(plat::ui::kKeyTab);
    User::pressKey(plat::ui::kKeyV, plat::ui::kModifierCommand);
    User::pressKey(plat::ui::kKeyTab);
    User::pressKey(plat::ui::kKeyUpArrow);
    User::pressKey(plat::ui::kKeyUpArrow, plat::ui::kModifierShift);
    User::wait(0.5);

    struct Seen {
        std::string code, secret, notes;
        double month = 0;
        bool monthEdited = false;
    } seen;
    test::ArgbRaster picture;
    test::After const look(3.0, [&] {
        seen = {code->GetString().AsUTF8(), secret->GetString().AsUTF8(), notes->GetString().AsUTF8(),
                month->GetValue(), month->IsEditable()};
        dialog->InvalidateAll();
        dialog->GetOSContentView()->displayIfNeeded();
        CRectL frame;
        dialog->GetDesktopBounds(frame);
        picture = test::ScreenPicture({dialog->GetOSWindow()}, frame);
        User::pressKey(plat::ui::kKeyReturn);
    });
    dialog->Run();

    EXPECT_FALSE(dialog->IsOpen()) << "OK ended the run";
    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(seen.code, "ab12") << "the fifth character beeped";
    EXPECT_EQ(seen.secret, "pw");
    EXPECT_EQ(seen.notes, "two words");
    EXPECT_EQ(seen.month, 12) << "one step of 1, one of 10 with Shift, held at the maximum";
    EXPECT_TRUE(seen.monthEdited) << "Tab went from field to field";
    // Each field: edited (1), changed (4), entered (5) as Tab leaves it: a
    // field's native view ends its editing (entered) and then the field
    // leaves the focus (entered again); a text view asks nothing as it
    // ends. The short code refused on Return sent nothing and kept the
    // focus; the month's steps (3); Return enters the month, whose entered
    // command nobody takes, and the field leaves the key to OK, pressed
    // once; closing the dialog ends the month's editing.
    EXPECT_EQ(FieldSheet::heard,
              (std::vector<std::string> {"Test/Code 1", "Test/Code 4", "Test/Code 4", "Test/Code 4", "Test/Code 4",
                                         "Test/Code 5", "Test/Code 5", "Test/Secret 1", "Test/Secret 4",
                                         "Test/Secret 4", "Test/Secret 5", "Test/Secret 5", "Test/Notes 1",
                                         "Test/Notes 4", "Test/Notes 5", "Test/Month 1", "Test/Month 3",
                                         "Test/Month 3", "Test/Month 5", "Test/Month command", "Test/OK command",
                                         "Test/Month 5", "Test/Month 5"}));
    // Only the month field, which has the focus, wears the blue ring: count
    // the blue pixels across each field's middle row.
    auto const blues = [&](int y) {
        int count = 0;
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t const p = picture.At(x, y);
            count += (p & 0xFFu) > ((p >> 16) & 0xFFu) + 60;
        }
        return count;
    };
    // The fields' middle rows: 10 down from their tops at 10, 38, 66, 94.
    EXPECT_EQ(blues(20), 0);
    EXPECT_EQ(blues(48), 0);
    EXPECT_EQ(blues(76), 0);
    EXPECT_GT(blues(104), 1);
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/field-dialog.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/field-dialog.png"));
}

} // namespace
} // namespace Dravon

namespace Dravon {
namespace {

char const* const kTwoFieldsLayout = R"(
CDialog(window_title: 'Two', window_can_move: true, window_can_close: true, window_can_target: true,
        window_can_bullseye: true, placement: place_column, margin: 10) {
    TestFieldSheet(placement: place_column, spacing: 8, view_target: true) {
        CEditString(view_id: 'Test/Code', width: 80, height: 20);
        CEditString(view_id: 'Test/Other', width: 80, height: 20);
        CEditString(view_id: 'Test/Notes', width: 120, height: 20, text_multi_line: true, text_auto_grow: true,
                    text_can_scroll: true, max_grow_lines: 3);
        CPushButton(view_id: 'Test/OK', width: 80, height: 20, button_label: 'OK', default_button: true);
    }
}
)";

// A field whose entry is refused keeps the focus however the user tries to
// leave it, by a click on another field or by Tab: it stays edited, its
// native view stays its window's first responder, and no entry is sent.
// Once the entry is accepted, a click moves the focus and the native views
// follow it.
TEST_F(FieldDialogEndToEndTest, ARefusedEntryKeepsTheFocus)
{
    struct Case {
        char const* name;
        bool byTab;
    };
    for (Case const c : {Case {"clicking another field", false}, Case {"pressing Tab", true}}) {
        SCOPED_TRACE(c.name);
        FieldSheet::heard.clear();
        CProcess process(false);
        std::unique_ptr<CWindow> const dialog(MakeWindow(kTwoFieldsLayout, nullptr));
        ASSERT_NE(dialog, nullptr);
        auto* const code = dynamic_cast<CEditString*>(dialog->FindChildPane(CObjID("Test/Code"), true));
        auto* const other = dynamic_cast<CEditString*>(dialog->FindChildPane(CObjID("Test/Other"), true));
        ASSERT_TRUE(code && other);
        code->SetValidateCallback(FourCharacters, nullptr);
        dialog->SetModal(true);
        struct Seen {
            std::string code, other;
            bool codeEdited = false, otherEdited = false;
            bool codeFirst = false, otherFirst = false;
        };
        auto const see = [&] {
            plat::ui::Responder* const first = dialog->GetOSWindow()->firstResponder();
            return Seen {code->GetString().AsUTF8(), other->GetString().AsUTF8(), code->IsEditable(),
                         other->IsEditable(), first == code->GetNativeField(), first == other->GetNativeField()};
        };
        // Points on the screen are known once the dialog shows.
        test::After const act(0.5, [&] {
            User::click(Middle(*code));
            User::typeText("ab");
            if (c.byTab)
                User::pressKey(plat::ui::kKeyTab);
            else
                User::click(Middle(*other));
        });
        Seen refused;
        std::vector<std::string> heardThen;
        test::After const kept(2.0, [&] {
            refused = see();
            heardThen = FieldSheet::heard;
            if (c.byTab) {
                dialog->SetClosing(true);
                return;
            }
            User::typeText("cd");
            User::click(Middle(*other));
            User::typeText("x");
        });
        Seen accepted;
        test::After const moved(4.0, [&] {
            accepted = see();
            dialog->SetClosing(true);
        });
        dialog->Run();

        EXPECT_EQ(refused.code, "ab");
        EXPECT_TRUE(refused.codeEdited);
        EXPECT_TRUE(refused.codeFirst);
        EXPECT_FALSE(refused.otherEdited);
        EXPECT_EQ(std::count(heardThen.begin(), heardThen.end(), "Test/Code 5"), 0) << "no entry";
        if (c.byTab)
            continue;
        EXPECT_EQ(accepted.code, "abcd");
        EXPECT_EQ(accepted.other, "x");
        EXPECT_FALSE(accepted.codeEdited);
        EXPECT_TRUE(accepted.otherEdited);
        EXPECT_TRUE(accepted.otherFirst);
        EXPECT_GE(std::count(FieldSheet::heard.begin(), FieldSheet::heard.end(), "Test/Code 5"), 1);
    }
}

// A scrolling field grows with its lines up to its most lines and then
// scrolls to keep the caret's line in view.
TEST_F(FieldDialogEndToEndTest, AScrollingFieldGrowsThenScrolls)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const dialog(MakeWindow(kTwoFieldsLayout, nullptr));
    ASSERT_NE(dialog, nullptr);
    auto* const notes = dynamic_cast<CEditString*>(dialog->FindChildPane(CObjID("Test/Notes"), true));
    ASSERT_TRUE(notes);
    dialog->SetModal(true);

    test::After const act(0.5, [&] {
        User::click(Middle(*notes));
        User::typeText("one");
        User::pressKey(plat::ui::kKeyReturn);
        User::typeText("two");
    });
    struct Look {
        std::string text;
        int height = 0;
        double offset = -1;
        int lineHeight = 0;
        std::size_t lines = 0;
        double width = 0;
    };
    Look twoLines;
    Look fiveLines;
    CRectL metrics;
    test::After const first(2.0, [&] {
        CRectL frame;
        notes->GetEnclosureView(frame);
        twoLines = {notes->GetString().AsUTF8(), frame.Height(), notes->GetNativeScrollView()->verticalOffset(),
                    static_cast<int>(notes->GetNativeTextView()->defaultLineHeight()),
                    notes->GetNativeTextView()->numberOfLineFragments()};
        for (char const* line : {"three", "four", "five"}) {
            User::pressKey(plat::ui::kKeyReturn);
            User::typeText(line);
        }
    });
    test::After const second(4.0, [&] {
        CRectL frame;
        notes->GetEnclosureView(frame);
        fiveLines = {notes->GetString().AsUTF8(), frame.Height(), notes->GetNativeScrollView()->verticalOffset(),
                     static_cast<int>(notes->GetNativeTextView()->defaultLineHeight()),
                     notes->GetNativeTextView()->numberOfLineFragments(),
                     notes->GetNativeTextView()->frame().width};
        metrics = notes->GetFrameMetrics();
        dialog->SetClosing(true);
    });
    dialog->Run();

    EXPECT_EQ(twoLines.text, "one\ntwo") << "Return types a line break";
    EXPECT_EQ(fiveLines.text, "one\ntwo\nthree\nfour\nfive");
    int const line = fiveLines.lineHeight;
    EXPECT_EQ(twoLines.height, 2 * line + metrics.top + metrics.bottom);
    EXPECT_EQ(fiveLines.height, 3 * line + metrics.top + metrics.bottom) << "held at three lines";
    EXPECT_EQ(twoLines.offset, 0);
    EXPECT_GT(fiveLines.offset, 0) << "scrolled to the caret's line";
    EXPECT_EQ(twoLines.lines, 2u);
    // At least a line each; the field grew to its widest line, within which
    // the text view's padding may wrap a word.
    EXPECT_GE(fiveLines.lines, 5u) << fiveLines.width;
}

// A mixed number field stands for several values and shows none. The
// user's click on it ends the mixed state (code 2) and what the user then
// types is the field's value, entered as Tab leaves it.
TEST_F(FieldDialogEndToEndTest, AClickOnAMixedNumberFieldLetsTheUserTypeANewValue)
{
    CProcess process(false);
    std::unique_ptr<CWindow> const dialog(MakeWindow(kLayout, nullptr));
    ASSERT_NE(dialog, nullptr);
    auto* const month = dynamic_cast<CEditNumber*>(dialog->FindChildPane(CObjID("Test/Month"), true));
    ASSERT_TRUE(month);
    month->SetValue(3);
    month->SetMixed(true);
    dialog->SetModal(true);

    struct Seen {
        std::string text;
        double value = 0;
        bool mixed = true;
    } typed, left;
    test::After const act(0.5, [&] {
        User::click(Middle(*month));
        User::typeText("7");
    });
    test::After const look(1.5, [&] {
        typed = {month->GetString().AsUTF8(), month->GetValue(), month->GetMixed()};
        User::pressKey(plat::ui::kKeyTab);
    });
    test::After const end(2.5, [&] {
        left = {month->GetString().AsUTF8(), month->GetValue(), month->GetMixed()};
        dialog->SetClosing(true);
    });
    dialog->Run();

    EXPECT_FALSE(typed.mixed) << "the click ended the mixed state";
    EXPECT_EQ(typed.text, "7") << "the value shown by the click was replaced by the typing";
    EXPECT_EQ(typed.value, 7);
    EXPECT_EQ(left.text, "7");
    EXPECT_EQ(left.value, 7);
    ASSERT_FALSE(FieldSheet::heard.empty());
    EXPECT_EQ(std::count(FieldSheet::heard.begin(), FieldSheet::heard.end(), "Test/Month 2"), 1);
    EXPECT_NE(std::find(FieldSheet::heard.begin(), FieldSheet::heard.end(), "Test/Month 4"), FieldSheet::heard.end())
        << "the typing changed the value";
}

// The keys that accept or cancel a dialog press its default or cancel
// button wherever the focus is: Return and keypad Enter press OK, Escape
// and Command-period press Cancel, with the focus where the dialog put it
// (no field clicked), in a text field or in a number field; whether the
// buttons, tab stops, stand in a pane that can hold the focus (the key gives
// the button the focus as it presses it) or in a plain one.
TEST_F(FieldDialogEndToEndTest, TheAcceptAndCancelKeysPressTheirButtonsFromAnyFocus)
{
    struct Key {
        char const* name;
        plat::ui::KeyCode code;
        plat::ui::ModifierFlags modifiers;
        char const* pressed;
    } const keyRows[] = {
        {"Return", plat::ui::kKeyReturn, 0, "Test/OK command"},
        {"keypad Enter", plat::ui::kKeyKeypadEnter, 0, "Test/OK command"},
        {"Escape", plat::ui::kKeyEscape, 0, "Test/Cancel command"},
        {"Command-period", plat::ui::kKeyPeriod, plat::ui::kModifierCommand, "Test/Cancel command"},
    };
    char const* const focusRows[] = {nullptr, "Test/Code", "Test/Month"};
    // The buttons are tab stops, which a key press gives the focus when it
    // can.
    std::string plainLayout = kLayout;
    for (char const* const label : {"button_label: 'Cancel',", "button_label: 'OK',"}) {
        ASSERT_NE(plainLayout.find(label), std::string::npos);
        plainLayout.insert(plainLayout.find(label) + std::string(label).size(), " view_tabstop: true,");
    }
    std::string const row = "CPane(placement: place_row, spacing: 12, margin: 6, top_offset: -6)";
    std::string targetLayout = plainLayout;
    ASSERT_NE(targetLayout.find(row), std::string::npos);
    targetLayout.insert(targetLayout.find(row) + row.size() - 1, ", view_target: true");
    struct Buttons {
        char const* in;
        std::string layout;
    } const buttonRows[] = {{"a plain pane", plainLayout}, {"a target pane", targetLayout}};
    for (Buttons const& buttons : buttonRows) {
        for (Key const& key : keyRows) {
            for (char const* const focus : focusRows) {
                SCOPED_TRACE(std::string(key.name) + " with the focus in " + (focus ? focus : "the dialog's choice")
                             + ", the buttons in " + buttons.in);
                FieldSheet::heard.clear();
                CProcess process(false);
                std::unique_ptr<CWindow> const dialog(MakeWindow(buttons.layout.c_str(), nullptr));
                ASSERT_NE(dialog, nullptr);
                dialog->SetModal(true);
                CView* const field = focus ? dialog->FindChildPane(CObjID(focus), true) : nullptr;
                bool endedByKey = true;
                test::After const act(0.5, [&] {
                    if (field)
                        User::click(Middle(*field));
                    User::pressKey(key.code, key.modifiers);
                });
                // A key that pressed nothing leaves the dialog to this.
                test::After const giveUp(3.0, [&] {
                    endedByKey = false;
                    dialog->SetClosing(true);
                });
                dialog->Run();

                EXPECT_TRUE(endedByKey);
                EXPECT_EQ(std::count(FieldSheet::heard.begin(), FieldSheet::heard.end(), std::string(key.pressed)),
                          1)
                    << ::testing::PrintToString(FieldSheet::heard);
                EXPECT_EQ(User::pendingActions(), 0u);
            }
        }
    }
}

} // namespace
} // namespace Dravon
