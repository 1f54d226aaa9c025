// The plug-in dialog base, filled from a layout text without a preview: its
// builder, OK, Cancel and the modifier keys that turn Cancel into Reset or
// Default, Return in a text field or radio popup, the close box, the zoom
// commands that find no preview, and fitting the screen. The dialogs run
// modally while the scripted user clicks, types and holds keys; every event
// passes the stand-in's window server and the window's routing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CComboBox.h"
#include "controls/CEditNumber.h"
#include "controls/CPushButton.h"
#include "controls/CRadioPopup.h"
#include "controls/CZoomPanel.h"
#include "controls/CZoomProgressCombo.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "layout/CExpressView.h"
#include "layout/CViewBuilderBase.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Window.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PZoomMenu.h"
#include "views/CPane.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"
#include "windows/WindowIDs.h"

namespace Project {
namespace {

using plat::testing::User;

constexpr char kLayout[] = R"(
PDialog(placement: place_column, margin: 12, spacing: 8) {
    CEditNumber(view_id: 'Test/Number', width: 60, height: 22, number_minimum: 0, number_maximum: 100);
    CRadioPopup(view_id: 'Test/Popup', width: 120, view_target: true, view_bullseye: true);
    CPane(placement: place_row, spacing: 12, margin: 6, top_offset: -6) {
        CPushButton(view_id: 'Project/Dialog/CancelButton', width: 80, height: 20, button_label: 'Cancel',
                    cancel_button: true);
        CPushButton(view_id: 'Project/Dialog/OKButton', width: 80, height: 20, button_label: 'OK',
                    default_button: true);
    }
}
)";

Dravon::CObjID const kNumber("Test/Number");
Dravon::CObjID const kPopup("Test/Popup");

// A dialog that writes down its hooks and the commands that reach it, in
// order.
class LoggingDialog : public PDialog {
public:
    explicit LoggingDialog(char const* layout = kLayout) : PDialog(nullptr, "$$$/Test/Dialog=Settings (^0 %)")
    {
        Dravon::CExpressView view;
        view.BuildWindow(layout, *this);
        SetModal(true);
    }

    bool HandleCommand(Dravon::CCommandMessage const& message) override
    {
        std::string const name = message.ID().GetNameString().AsUTF8();
        // The window's own housekeeping is not the user's doing.
        if (name != "Dravon/Message/DisposePane")
            log.push_back("command " + name);
        return PDialog::HandleCommand(message);
    }
    bool DoOK() override
    {
        log.push_back("OK");
        PDialog::DoOK();
        return okAnswer;
    }
    bool DoCancel() override
    {
        log.push_back("Cancel");
        return PDialog::DoCancel();
    }
    void DoReset() override { log.push_back("Reset"); }
    void DoDefault() override { log.push_back("Default"); }

    using PDialog::SetInitialFocus;

    bool okAnswer = true;
    std::vector<std::string> log;
};

template <class T>
T* Find(PDialog const& dialog, Dravon::CObjID id)
{
    return dynamic_cast<T*>(dialog.FindChildPane(id, true));
}

plat::ui::Point Centre(Dravon::CView const& view)
{
    Dravon::CRectL frame;
    view.GetView(frame);
    return Dravon::test::ScreenPointOf(view, Dravon::CPointD((frame.left + frame.right) / 2.0,
                                                             (frame.top + frame.bottom) / 2.0));
}

std::string CancelTitle(PDialog const& dialog)
{
    return Find<Dravon::CPushButton>(dialog, kDialog_CancelButton)->Title().AsUTF8();
}

class PDialogTest : public Dravon::test::UITest {
protected:
    void TearDown() override
    {
        User::clear();
        UITest::TearDown();
    }

    Dravon::CProcess mProcess {false};
};

TEST_F(PDialogTest, ALayoutOnlyFillsADialogMadeInCode)
{
    Dravon::CWindowBuilder<PDialog>* const builder = PDialog::GetBuilder();
    EXPECT_EQ(Dravon::CViewBuilderBase::GetBuilder("PDialog"), builder);
    // The plug-in bases reach the builder before any layout is read: the
    // zoom panel's and zoom combo's default widths are then the plug-in
    // dialogs' own.
    EXPECT_EQ(Dravon::CZoomPanel::DefaultWidth(true), 30);
    EXPECT_EQ(Dravon::CZoomProgressCombo::DefaultWidth(true), 30 + 80) << "the panel and an 80-wide progress bar";
    Dravon::CExpressView view;
    EXPECT_EQ(view.MakeWindow(kLayout, nullptr), nullptr) << "a layout makes no plug-in dialog by itself";

    LoggingDialog dialog;
    EXPECT_EQ(dialog.ID(), kDialog_Project);
    Dravon::CRectL content;
    dialog.GetDesktopBounds(content);
    EXPECT_GT(content.Width(), 0);
    EXPECT_EQ(dialog.GetMinSize(), Dravon::CPointL(content.Width(), content.Height()));
    EXPECT_EQ(dialog.GetPreviewPane(), nullptr);
    EXPECT_EQ(dialog.GetPreviewScroller(), nullptr);
    EXPECT_EQ(dialog.GetZoomPanel(), nullptr);
    ASSERT_NE(dialog.GetZoomMenu(), nullptr);
    EXPECT_FALSE(dialog.GetOKResult());
    EXPECT_FALSE(dialog.IsCancelled());
    EXPECT_TRUE(dialog.GetResetAndDefaultEnabled());

    // Without a preview the zoom is 100 %, in the title from its views on.
    dialog.Select();
    Dravon::CString title;
    dialog.GetTitle(title);
    EXPECT_STREQ(title.AsUTF8(), "Settings (100 %)");
}

// The Cancel button follows the held modifier keys on the dialog's timer:
// option turns it into Reset, command into Default, both into Reset. A
// click then resets or restores defaults and the dialog stays open; once the
// keys are up it reads Cancel again within 1/15 s, and cancels.
TEST_F(PDialogTest, ModifierKeysTurnCancelIntoResetOrDefault)
{
    struct Case {
        char const* name;
        plat::ui::ModifierFlags held;
        char const* title; // and the hook it calls
        char const* hook;
    } const cases[] = {
        {"option", plat::ui::kModifierOption, "Reset", "Reset"},
        {"command", plat::ui::kModifierCommand, "Default", "Default"},
        {"option and command", plat::ui::kModifierOption | plat::ui::kModifierCommand, "Reset", "Reset"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingDialog dialog;
        std::vector<std::string> titles;
        auto const look = [&] {
            User::snapshot([&](plat::ui::Window&, plat::gfx::BitmapContext const&) {
                titles.push_back(CancelTitle(dialog));
            });
        };
        plat::ui::Point const cancel = Centre(*Find<Dravon::CPushButton>(dialog, kDialog_CancelButton));
        look();
        User::holdModifiers(c.held);
        // No event arrives meanwhile: the timer alone sees the keys.
        User::wait(1.0 / 15);
        look();
        User::click(cancel);
        User::releaseModifiers();
        User::wait(1.0 / 15);
        look();
        User::click(cancel);
        dialog.Run();

        EXPECT_EQ(titles, (std::vector<std::string> {"Cancel", c.title, "Cancel"}));
        EXPECT_EQ(dialog.log, (std::vector<std::string> {"command Project/Dialog/CancelButton", c.hook,
                                                         "command Project/Dialog/CancelButton", "Cancel"}));
        EXPECT_FALSE(dialog.GetOKResult());
        EXPECT_TRUE(dialog.IsCancelled());
        EXPECT_EQ(User::pendingActions(), 0u);
    }
}

TEST_F(PDialogTest, OKAnswersTheResultAndCancelOrTheCloseBoxClearIt)
{
    struct Case {
        char const* name;
        bool okAnswer;
        std::function<void(LoggingDialog&)> act;
        std::vector<std::string> log;
        bool result;
    } const cases[] = {
        {"OK", true, [](LoggingDialog& d) { User::click(Centre(*Find<Dravon::CPushButton>(d, kDialog_OKButton))); },
         {"command Project/Dialog/OKButton", "OK"}, true},
        {"OK that DoOK refuses", false,
         [](LoggingDialog& d) { User::click(Centre(*Find<Dravon::CPushButton>(d, kDialog_OKButton))); },
         {"command Project/Dialog/OKButton", "OK"}, false},
        {"Cancel", true,
         [](LoggingDialog& d) { User::click(Centre(*Find<Dravon::CPushButton>(d, kDialog_CancelButton))); },
         {"command Project/Dialog/CancelButton", "Cancel"}, false},
        {"Escape", true, [](LoggingDialog&) { User::pressKey(plat::ui::kKeyEscape); },
         {"command Project/Dialog/CancelButton", "Cancel"}, false},
        // Modal dialogs never have a close box in their frame, whatever
        // their features say; the close request that one would send still
        // reaches the window's handler.
        {"the close box", true,
         [](LoggingDialog& d) {
             User::snapshot([&d](plat::ui::Window&, plat::gfx::BitmapContext const&) {
                 Dravon::THandlerInfo info;
                 d.HandleWindowClose(info);
             });
         },
         {"command Dravon/Window/CloseBox", "Cancel"}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingDialog dialog;
        dialog.okAnswer = c.okAnswer;
        c.act(dialog);
        dialog.Run();
        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_EQ(dialog.log, c.log);
        EXPECT_EQ(dialog.GetOKResult(), c.result);
    }
}

// Return in a number field or a radio popup accepts the dialog through
// DoOK once. In the field the dialog takes the key: the field's own entered
// command climbs unhandled and the OK button is not pressed besides. On the
// popup the platform's default button takes Return as its key equivalent
// before the popup sees it.
TEST_F(PDialogTest, ReturnInATextFieldOrRadioPopupRunsDoOKOnce)
{
    struct Case {
        char const* name;
        Dravon::CObjID focus;
        std::vector<std::string> log;
    } const cases[] = {
        {"number field", kNumber, {"command Test/Number", "OK"}},
        {"radio popup", kPopup, {"command Project/Dialog/OKButton", "OK"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingDialog dialog;
        dialog.SetInitialFocus(c.focus);
        bool focused = false;
        User::snapshot([&](plat::ui::Window&, plat::gfx::BitmapContext const&) {
            focused = dialog.FindChildPane(c.focus, true)->IsBullseye();
        });
        User::pressKey(plat::ui::kKeyReturn);
        dialog.Run();
        EXPECT_TRUE(focused) << "the run began with the focus there";
        EXPECT_EQ(dialog.log, c.log);
        EXPECT_TRUE(dialog.GetOKResult());
        EXPECT_FALSE(dialog.IsOpen());
    }
}

// A Return that reaches the dialog as a framework key runs DoOK itself while
// a text field or radio popup has the focus; with the focus elsewhere the
// window's default button takes it.
TEST_F(PDialogTest, AReturnKeyMessageRunsDoOKFromAFieldOrPopupOnly)
{
    Dravon::CKeyboardMessage const returnKey(Dravon::kMsg_KeyDown, Dravon::CKeyboardKey(36, 13),
                                              Dravon::CKeyboardMod(), Dravon::CSystemTime());
    struct Case {
        char const* name;
        Dravon::CObjID focus;
        std::vector<std::string> log;
    } const cases[] = {
        {"number field", kNumber, {"OK"}},
        {"radio popup", kPopup, {"OK"}},
        {"OK button", kDialog_OKButton, {"command Project/Dialog/OKButton", "OK"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingDialog dialog;
        dialog.Select();
        Dravon::CPane* const focus = dialog.FindChildPane(c.focus, true);
        focus->BecomeBullseye(true);
        EXPECT_TRUE(focus->IsBullseye() || c.focus == kDialog_OKButton);
        EXPECT_TRUE(dialog.HandleKeyboard(returnKey));
        EXPECT_EQ(dialog.log, c.log);
        EXPECT_TRUE(dialog.GetOKResult());
    }
}

// Whether the focus takes typed text, and whether Return or Enter makes it
// let go, answered while the dialog runs with the focus where it began: a
// combo box holds it itself, its text field edited when it has one.
TEST_F(PDialogTest, TheFocusQueriesKnowEveryKindOfField)
{
    // The dialog of the other tests with two combo boxes after its number
    // field.
    std::string fields = kLayout;
    std::string const number = "number_maximum: 100);\n";
    ASSERT_NE(fields.find(number), std::string::npos);
    fields.insert(fields.find(number) + number.size(),
                  "    CComboBox(view_id: 'Test/Colour', width: 160, height: 22, combo_editable: true);\n"
                  "    CComboBox(view_id: 'Test/Shape', width: 160, height: 22);\n");
    struct Case {
        char const* name;
        Dravon::CObjID focus;
        bool textInput;
        bool enterSurrenders;
    } const cases[] = {
        {"number field", kNumber, true, true},
        {"combo box with a text field", Dravon::CObjID("Test/Colour"), true, true},
        {"combo box without one", Dravon::CObjID("Test/Shape"), false, true},
        {"radio popup", kPopup, false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingDialog dialog(fields.c_str());
        dialog.SetInitialFocus(c.focus);
        bool focused = false, textInput = !c.textInput, enterSurrenders = !c.enterSurrenders;
        User::snapshot([&](plat::ui::Window&, plat::gfx::BitmapContext const&) {
            // A box may hand the focus on to its text field.
            Dravon::CPane const* const pane = dialog.FindChildPane(c.focus, true);
            focused = pane->IsBullseye() || pane->IsTarget();
            textInput = Dravon::TextInputHasFocus();
            enterSurrenders = Dravon::EnterSurrenderHasFocus();
        });
        User::pressKey(plat::ui::kKeyEscape);
        dialog.Run();
        EXPECT_TRUE(focused) << "the run began with the focus there";
        EXPECT_EQ(textInput, c.textInput);
        EXPECT_EQ(enterSurrenders, c.enterSurrenders);
        EXPECT_FALSE(dialog.IsOpen());
    }
}

TEST_F(PDialogTest, ZoomCommandsWithoutAPreviewAreTakenAndChangeNothing)
{
    LoggingDialog dialog;
    dialog.Select();
    // The menu's update pass leaves every zoom item disabled: there is
    // nothing to zoom.
    PZoomMenu* const menu = dialog.GetZoomMenu();
    menu->SetReceiver(&dialog);
    menu->Update(false, false);
    for (unsigned int i = 0; i < menu->ItemCount(); ++i)
        EXPECT_FALSE(menu->GetItem(i)->IsEnabled()) << i;

    // Every id of the range is the dialog's, also the three past the items.
    Dravon::CItemID const pastTheItems("Project/ZoomMenu/Base", 20, 16);
    for (Dravon::CItemID const& id : {kZoomMenu_6, kZoomMenu_200, kZoomMenu_1600, pastTheItems}) {
        SCOPED_TRACE(id.Value());
        EXPECT_TRUE(dialog.HandleMenu(Dravon::CMenuMessage(id, nullptr, false)));
        EXPECT_TRUE(dialog.HandleCommand(Dravon::CCommandMessage(nullptr, id)));
    }
    for (Dravon::CObjID const& id : {Dravon::kZoomPanel_IncButton, Dravon::kZoomPanel_DecButton})
        EXPECT_TRUE(dialog.HandleCommand(Dravon::CCommandMessage(nullptr, id)));
    // The id after the range is no zoom command.
    Dravon::CItemID const pastTheRange("Project/ZoomMenu/Base", 20, 17);
    EXPECT_FALSE(dialog.HandleCommand(Dravon::CCommandMessage(nullptr, pastTheRange)));
    Dravon::CString title;
    dialog.GetTitle(title);
    EXPECT_STREQ(title.AsUTF8(), "Settings (100 %)");
    EXPECT_FALSE(dialog.IsClosing());
}

TEST_F(PDialogTest, FitOnScreenTakesTheScreenLessTwoPixelsAllRound)
{
    LoggingDialog dialog;
    dialog.Select();
    Dravon::CRectL screen;
    dialog.GetMaxIntersectingScreenBounds(screen);
    dialog.FitOnScreen(true);
    Dravon::CRectL frame;
    dialog.GetGlobalFrame(frame);
    EXPECT_EQ(frame, Dravon::CRectL(screen.left + 2, screen.top + 2, screen.right - 2, screen.bottom - 2));
}

} // namespace
} // namespace Project
