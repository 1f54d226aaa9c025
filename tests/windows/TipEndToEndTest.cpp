// End to end: a dialog from a layout text with a pane that has a tip, a
// pane without one and a text field, run modally while the scripted user
// rests the pointer on the tipped pane, clicks it, moves a little inside
// it, leaves it, comes back and types. Every event passes the stand-in's
// window server and the dialog's content view. The tip a click put away
// stays away until the pointer leaves its pane; back and resting, it shows
// again; a key typed while it shows puts it away.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditString.h"
#include "core/CProcess.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "windows/CPopup.h"
#include "windows/CTip.h"
#include "windows/CWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

// The field takes the focus when the dialog opens, unless it is disabled.
char const* const kLayout = R"(
CDialog(window_title: 'Tips', window_can_move: true, window_can_close: true, window_can_target: true,
        window_can_bullseye: true, placement: place_column, margin: 10, spacing: 8) {
    CPane(view_id: 'Test/Tipped', width: 120, height: 40, view_tip: 'A tip.');
    CPane(view_id: 'Test/Plain', width: 120, height: 40);
    CEditString(view_id: 'Test/Field', width: 120, height: 20);
}
)";
char const* const kDisabledFieldLayout = R"(
CDialog(window_title: 'Tips', window_can_move: true, window_can_close: true, window_can_target: true,
        window_can_bullseye: true, placement: place_column, margin: 10, spacing: 8) {
    CPane(view_id: 'Test/Tipped', width: 120, height: 40, view_tip: 'A tip.');
    CPane(view_id: 'Test/Plain', width: 120, height: 40);
    CEditString(view_id: 'Test/Field', width: 120, height: 20, view_disabled: true);
}
)";

class TipEndToEndTest : public test::ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        CTip::EnableTips();
    }
    void TearDown() override
    {
        CTip::ClearCurrentTip();
        ScriptedUserTest::TearDown();
    }
};

// What the tip did at each look.
struct Seen {
    bool rested = false;      // shown after the pointer rested on the pane
    bool clicked = false;     // shown just after the click
    bool movedInside = false; // shown after small moves inside and a rest
    bool back = false;        // shown after leaving, coming back and resting
    bool typed = false;       // shown after a key
    bool keyReachedField = false;
};

TEST_F(TipEndToEndTest, AClickPutsTheTipAwayUntilThePointerLeavesAndAKeyPutsItAway)
{
    struct Row {
        char const* name;
        int clicks;       // a single or a double click on the tipped pane
        bool intoField;   // the key is typed into the focused text field
    } const rows[] = {
        {"a click, a key to the window", 1, false},
        {"a double click, a key to a field", 2, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CProcess process(false);
        std::unique_ptr<CWindow> const dialog(MakeWindow(row.intoField ? kLayout : kDisabledFieldLayout, nullptr));
        ASSERT_NE(dialog, nullptr);
        CPane* const tipped = dialog->FindChildPane(CObjID("Test/Tipped"), true);
        CPane* const plain = dialog->FindChildPane(CObjID("Test/Plain"), true);
        auto* const field = dynamic_cast<CEditString*>(dialog->FindChildPane(CObjID("Test/Field"), true));
        ASSERT_TRUE(tipped && plain && field);
        dialog->SetModal(true);
        auto const shows = [] { return CTip::GetCurrentTip() && CTip::GetCurrentTip()->IsVisible(); };

        User::moveTo(test::ScreenPointOf(*plain, 60, 20));
        User::moveTo(test::ScreenPointOf(*tipped, 60, 20));
        User::wait(1.5);
        Seen seen;
        test::After const click(2.0, [&] {
            seen.rested = shows();
            User::click(test::ScreenPointOf(*tipped, 60, 20), 0, 1);
            if (row.clicks == 2)
                User::click(test::ScreenPointOf(*tipped, 60, 20), 0, 2);
            User::wait(0.05);
        });
        test::After const inside(2.5, [&] {
            seen.clicked = shows();
            User::moveTo(test::ScreenPointOf(*tipped, 62, 21));
            User::wait(0.2);
            User::moveTo(test::ScreenPointOf(*tipped, 64, 22));
            User::wait(2.0);
        });
        test::After const leave(5.5, [&] {
            seen.movedInside = shows();
            User::moveTo(test::ScreenPointOf(*plain, 60, 20));
            User::wait(0.5);
            User::moveTo(test::ScreenPointOf(*tipped, 60, 20));
            User::wait(1.5);
        });
        test::After const type(8.5, [&] {
            seen.back = shows();
            User::typeText("x");
            User::wait(0.2);
        });
        test::After const stop(9.0, [&] {
            seen.typed = shows();
            seen.keyReachedField = std::string(field->GetString().AsUTF8()) == "x";
            dialog->SetClosing(true);
        });
        dialog->Run();

        EXPECT_TRUE(seen.rested);
        EXPECT_FALSE(seen.clicked);
        EXPECT_FALSE(seen.movedInside) << "the tip stays away while the pointer stays on its pane";
        EXPECT_TRUE(seen.back) << "left and come back, the tip shows after its delay";
        EXPECT_FALSE(seen.typed) << "typing puts the tip away";
        EXPECT_EQ(seen.keyReachedField, row.intoField);
    }
}

} // namespace
} // namespace Dravon
