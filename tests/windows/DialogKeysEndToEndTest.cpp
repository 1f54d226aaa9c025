// End to end: a dialog from a layout text with a label, two fields that
// take the focus and answer hot keys, and the real OK and Cancel push
// buttons, run modally while the scripted user types. Every key passes the
// stand-in's window server, the content view and the window's dispatcher:
// Tab moves the focus, a field's hot key focuses it in a dialog that shows
// hot keys, Control-M is no Return, Return presses OK and Escape Cancel. The
// raster is compared with the approved picture (inputs/dialog-keys.png).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CPushButton.h"
#include "controls/CStaticText.h"
#include "core/CProcess.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/CWindowBuilder.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyCodes.h"
#include "support/Swatch.h"
#include "support/WindowRoot.h"
#include "views/CViewState.h"
#include "windows/CDialog.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowUtilities.h"

namespace Dravon {
namespace {

using plat::testing::User;

// A dialog that says from its layout whether it shows hot keys, puts the
// frame count in its label once built, and closes on its OK or Cancel
// button, writing down which.
class KeysDialog : public CDialog {
public:
    using Inherited = CDialog;

    KeysDialog(CExecutable* owner, CExpressView& view)
        : CDialog(owner, view), mShowsHotKeys(view.Get_num32("test_shows_hot_keys", 0) != 0)
    {
    }

    std::vector<std::string> pressed;

    bool AreHotKeysShown() const override { return mShowsHotKeys; }
    bool HandleCommand(CCommandMessage const& message) override
    {
        for (char const* name : {"Test/OK", "Test/Cancel"}) {
            if (message.ID() == CObjID(name)) {
                pressed.emplace_back(name);
                SetClosing(true);
                return true;
            }
        }
        return CDialog::HandleCommand(message);
    }

private:
    bool mShowsHotKeys;
};

// A field that takes the focus, wears a ring while it has it and answers
// its layout's hot key (a character code). Like a field that takes no
// letters, it leaves the keys typed to it to its window.
class KeyField : public test::FocusRingSwatch {
public:
    KeyField(CView& parent, CExpressView& view) : FocusRingSwatch(parent, view)
    {
        SetHotKey(static_cast<unsigned int>(view.Get_num32("test_hot_key", 0)));
    }
};

CWindowBuilder<KeysDialog> gDialogBuilder("TestKeysDialog");
CPaneBuilder<KeyField> gFieldBuilder("TestKeyField");

// The dialog; its fields answer N and F ('n' 110, 'f' 102).
std::string Layout(bool showsHotKeys)
{
    return std::string(R"(
TestKeysDialog(window_title: 'Frames', window_can_move: true, window_can_target: true, window_can_bullseye: true,
               test_shows_hot_keys: )") + (showsHotKeys ? "1" : "0") + R"(,
               placement: place_column, margin: 16, spacing: 10) {
    CStaticText(view_id: 'Test/Count', width: 260, height: 16, text: 'This file contains ^0 frames.',
                text_font: kFont_UI, text_align: kAlign_Left);
    TestKeyField(view_id: 'Test/Name', width: 260, height: 24, swatch: 1, text: 'Name', test_hot_key: 110,
                 view_target: true, view_bullseye: true, view_tabstop: true);
    TestKeyField(view_id: 'Test/Frame', width: 260, height: 24, swatch: 3, text: 'Frame', test_hot_key: 102,
                 view_target: true, view_bullseye: true, view_tabstop: true);
    CPane(placement: place_row, spacing: 12, margin: 6, left_offset: 6, horizontal: align_right) {
        CPushButton(view_id: 'Test/Cancel', width: 80, height: 20, button_label: 'Cancel', cancel_button: true);
        CPushButton(view_id: 'Test/OK', width: 80, height: 20, button_label: 'OK', default_button: true);
    }
}
)";
}

class DialogKeysEndToEndTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        test::TestSwatch::Register();
    }
    void TearDown() override
    {
        User::clear();
        plat::testing::SetRecordNewContexts(false);
        UITest::TearDown();
    }

    // The dialog built from its layout, its count filled in.
    std::unique_ptr<KeysDialog> Open(bool showsHotKeys)
    {
        std::string const text = Layout(showsHotKeys);
        std::unique_ptr<KeysDialog> dialog(dynamic_cast<KeysDialog*>(MakeWindow(text.c_str(), nullptr)));
        if (!dialog)
            return nullptr;
        name = dynamic_cast<KeyField*>(dialog->FindChildPane(CObjID("Test/Name"), true));
        frame = dynamic_cast<KeyField*>(dialog->FindChildPane(CObjID("Test/Frame"), true));
        auto* const label = dynamic_cast<CStaticText*>(dialog->FindChildPane(CObjID("Test/Count"), true));
        if (!name || !frame || !label)
            return nullptr;
        CString count = label->GetText();
        label->SetText(count.ReplaceHatParam(0, CString("3")), false);
        return dialog;
    }

    // The process takes the focus back when a dialog gives it up.
    CProcess process {false};
    KeyField* name = nullptr;
    KeyField* frame = nullptr;
};

TEST_F(DialogKeysEndToEndTest, TabHotKeysReturnAndEscapeWorkThroughTheWindow)
{
    plat::testing::SetRecordNewContexts(true);
    std::unique_ptr<KeysDialog> const dialog = Open(true);
    ASSERT_NE(dialog, nullptr);

    // The script: Tab, the hot key of the name field, Control-M, Return;
    // the focus and the state are looked at between the keys.
    User::pressKey(plat::ui::kKeyTab);
    User::wait(0.5);
    User::typeText("n");
    User::wait(0.5);
    User::pressKey(plat::ui::kKeyM, plat::ui::kModifierControl);
    User::wait(0.5);
    User::pressKey(plat::ui::kKeyReturn);
    struct Seen {
        bool name, frame;
    };
    std::vector<Seen> focus;
    std::vector<std::size_t> pressedBefore;
    auto const look = [&] { focus.push_back({name->IsBullseye(), frame->IsBullseye()}); };
    test::After const first(0.25, look);
    test::After const second(0.75, look);
    test::ArgbRaster picture;
    std::vector<std::string> log;
    test::After const third(1.25, [&] {
        look();
        pressedBefore.push_back(dialog->pressed.size());
        dialog->InvalidateAll();
        dialog->GetOSContentView()->displayIfNeeded();
        picture = test::RasterOfView(*dialog->GetOSContentView());
        log = plat::testing::RecordedLog(*dialog->GetOSContentView()->backing());
    });
    dialog->Run();

    EXPECT_FALSE(dialog->IsOpen()) << "Return ended the run";
    EXPECT_EQ(User::pendingActions(), 0u);
    EXPECT_EQ(dialog->pressed, (std::vector<std::string> {"Test/OK"}));
    ASSERT_EQ(focus.size(), 3u);
    EXPECT_TRUE(focus[0].frame && !focus[0].name) << "Tab moved the focus on";
    EXPECT_TRUE(focus[1].name && !focus[1].frame) << "the hot key focused its field";
    EXPECT_TRUE(focus[2].name) << "Control-M left the focus";
    EXPECT_EQ(pressedBefore, (std::vector<std::size_t> {0})) << "Control-M pressed nothing";
    EXPECT_EQ(plat::ui::Application::shared().modalDepth(), 0u);

    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](std::string const& line) {
        return line.rfind("text \"This file contains 3 frames.\"", 0) == 0;
    })) << "the label's text as drawn";
    // The ring on the focused Name field (at 16..276 x 42..66), none on
    // Frame below it.
    auto const ringed = [&](int y) {
        int ink = 0;
        for (int x = 16; x < 22; ++x)
            ink += picture.At(x, y) == 0xFF202020u;
        return ink > 0;
    };
    EXPECT_TRUE(ringed(54)) << "Name has the focus ring";
    EXPECT_FALSE(ringed(88)) << "Frame has none";
    EXPECT_TRUE(test::MatchesApprovedPicture(picture, std::string(DRAVON_TEST_INPUTS) + "/dialog-keys.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/dialog-keys.png"));
}

// Where hot keys are not shown, a field's letter focuses nothing.
TEST_F(DialogKeysEndToEndTest, EscapePressesCancelAndHotKeysWaitUntilTheyAreShown)
{
    std::unique_ptr<KeysDialog> const dialog = Open(false);
    ASSERT_NE(dialog, nullptr);
    User::pressKey(plat::ui::kKeyTab);
    User::typeText("n");
    User::wait(0.5);
    User::pressKey(plat::ui::kKeyEscape);
    bool nameFocused = true, frameFocused = false;
    test::After const look(0.25, [&] {
        nameFocused = name->IsBullseye();
        frameFocused = frame->IsBullseye();
    });
    dialog->Run();

    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(dialog->pressed, (std::vector<std::string> {"Test/Cancel"}));
    EXPECT_TRUE(frameFocused);
    EXPECT_FALSE(nameFocused);
    EXPECT_EQ(plat::ui::Application::shared().modalDepth(), 0u);
}

} // namespace
} // namespace Dravon
