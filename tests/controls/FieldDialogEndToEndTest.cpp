// End to end: a dialog from a layout text with a four-character code field
// that a check validates, a password field, a scrolling field that grows with
// its text, a month field (1 to 12), Cancel and the default OK, run modally
// while the scripted user clicks into the code field, types, tabs on,
// pastes, steps the month with the arrow keys and presses Return. Every key
// passes the stand-in's window server and the window's routing: the field
// being edited sees it first, the buttons only what it leaves. The messages
// the sheet hears are checked, and the window's picture is compared with the
// approved one (inputs/field-dialog.png).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/CEditString.h"
#include "controls/SliderFixtures.h"
#include "core/CProcess.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Pasteboard.h"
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

class FieldDialogEndToEndTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        FieldSheet::heard.clear();
    }
    void TearDown() override
    {
        User::clear();
        UITest::TearDown();
    }
};

plat::ui::Point At(CView const& view, double x, double y) { return test::ScreenPointOf(view, CPointD(x, y)); }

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

    User::click(At(*code, 10, 10));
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
    // Each field: edited (1), changed (4), entered (5) as Tab leaves it; the
    // short code refused on Return sent nothing and kept the focus; the
    // month's steps (3); Return enters the month, whose entered command
    // nobody takes, and the field leaves the key to OK, pressed once.
    EXPECT_EQ(FieldSheet::heard,
              (std::vector<std::string> {"Test/Code 1", "Test/Code 4", "Test/Code 4", "Test/Code 4", "Test/Code 4",
                                         "Test/Code 5", "Test/Secret 1", "Test/Secret 4", "Test/Secret 4",
                                         "Test/Secret 5", "Test/Notes 1", "Test/Notes 4", "Test/Notes 5",
                                         "Test/Month 1", "Test/Month 3", "Test/Month 3", "Test/Month 5",
                                         "Test/Month command", "Test/OK command", "Test/Month 5"}));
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
