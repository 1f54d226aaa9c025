// A window's push buttons and hot-key panes: which button is the default
// and which the cancel button, the default look following the focus, the
// swap of OK and Cancel, and what a key the focus leaves to the window
// presses.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CPushButton.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CSystemTime.h"
#include "plat/ui/Button.h"
#include "plat/ui/Window.h"
#include "support/KeyEvents.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Dravon {
namespace {

using plat::testing::KeyDownEvent;
using test::SystemFontOf;

// A window that writes down the commands its panes send, and shows hot
// keys when told to.
class KeysWindow : public test::TestWindow {
public:
    using TestWindow::TestWindow;

    bool showsHotKeys = false;
    std::vector<std::string> commands;

    bool AreHotKeysShown() const override { return showsHotKeys; }
    bool HandleCommand(CCommandMessage const& message) override
    {
        if (message.ID() == kID_CloseBox)
            return TestWindow::HandleCommand(message);
        commands.push_back(message.ID().GetNameString().AsUTF8());
        return true;
    }
};

// A pane with a hot key that writes down the keys it is given.
class HotKeyPane : public CPane {
public:
    HotKeyPane(CView& parent, CRectL const& frame, unsigned int key, char const* name)
        : CPane(parent, frame, 0, 0, CObjID(name))
    {
        SetHotKey(key);
    }
    bool takes = true;
    int keys = 0;
    bool HandleHotKey(CKeyboardMessage const&) override
    {
        ++keys;
        return takes;
    }
};

// A key as the window hears it when the focus leaves it: a key-down, or
// its second coming as text.
CKeyboardMessage Key(std::u16string characters, std::uint16_t keyCode, plat::ui::ModifierFlags modifiers = 0,
                     bool asText = true)
{
    plat::ui::Event event = KeyDownEvent(std::move(characters), modifiers);
    event.keyCode = keyCode;
    CKeyboardMessage message(event);
    if (asText)
        message.SetID(kMsg_KeyChar);
    return message;
}

CKeyboardMessage Return() { return Key(u"\r", 36); }
CKeyboardMessage Escape() { return Key(u"\x1b", 53); }

class CWindowKeysTest : public test::WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        // Push buttons join a window that is built: the content comes
        // after the platform window.
        window.BuildWindow();
        window.Show();
        window.Activate();
    }

    CPushButton* Button(char const* name, CRectL const& frame, bool ok, bool cancel)
    {
        return new CPushButton(window, frame, CView::kView_Target | CView::kView_Bullseye, 0, CObjID(name),
                               SystemFontOf(13), name, ok, cancel);
    }
    plat::ui::Button* DefaultCell() const { return window.GetOSWindow()->defaultButtonCell(); }

    KeysWindow window {kWin_Dialog, kWin_CanMove | kWin_CanTarget | kWin_CanBullseye,
                       CWindowState(EWindowState(1), CRectL(100, 100, 400, 300))};
};

// Return and Escape (and command-period) as the window routes them, for
// sets of buttons in several states: which button's command is sent.
TEST_F(CWindowKeysTest, OKAndCancelKeysPressTheUsableDefaultAndCancelButtons)
{
    enum Change { kNone, kFocusCancel, kFocusOther, kHideOK, kDisableOK, kNoCancel };
    struct Case {
        char const* name;
        Change change;
        CKeyboardMessage key;
        std::vector<std::string> sent;
    } const cases[] = {
        {"Return presses OK", kNone, Return(), {"OK"}},
        {"Enter presses OK", kNone, Key(u"\x03", 76), {"OK"}},
        {"Return's key-down presses OK", kNone, Key(u"\r", 36, 0, false), {"OK"}},
        {"Escape presses Cancel", kNone, Escape(), {"Cancel"}},
        {"Escape's key-down presses Cancel", kNone, Key(u"\x1b", 53, 0, false), {"Cancel"}},
        {"command-period presses Cancel", kNone, Key(u".", 47, plat::ui::kModifierCommand), {"Cancel"}},
        {"a focused Cancel leaves OK the default", kFocusCancel, Return(), {"OK"}},
        {"a focused push button is the default", kFocusOther, Return(), {"Other"}},
        {"a focused push button does not cancel", kFocusOther, Escape(), {"Cancel"}},
        {"a hidden OK is not pressed", kHideOK, Return(), {}},
        {"a disabled OK is not pressed", kDisableOK, Return(), {}},
        {"no cancel button, nothing cancels", kNoCancel, Escape(), {}},
        {"control-M is no Return", kNone, Key(u"\r", 46, plat::ui::kModifierControl), {}},
        {"a letter presses nothing", kNone, Key(u"o", 31), {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CPushButton* const ok = Button("OK", CRectL(200, 150, 280, 170), true, false);
        CPushButton* const cancel = Button("Cancel", CRectL(110, 150, 190, 170), false, c.change != kNoCancel);
        CPushButton* const other = Button("Other", CRectL(20, 150, 100, 170), false, false);
        if (c.change == kFocusCancel)
            ASSERT_TRUE(cancel->BecomeBullseye(false));
        if (c.change == kFocusOther)
            ASSERT_TRUE(other->BecomeBullseye(false));
        if (c.change == kHideOK)
            ok->Hide();
        if (c.change == kDisableOK)
            ok->Disable();
        window.commands.clear();
        EXPECT_EQ(window.HandleKeyboard(c.key), !c.sent.empty());
        EXPECT_EQ(window.commands, c.sent);
        delete ok;
        delete cancel;
        delete other;
        EXPECT_EQ(window.GetOKButton(), nullptr) << "a button leaves its window as it goes";
        EXPECT_EQ(window.GetCancelButton(), nullptr);
        window.BecomeBullseye(true);
    }
    EXPECT_FALSE(window.HandleKeyboard(Return())) << "no buttons at all";
    EXPECT_EQ(window.FindDefaultButton(false), nullptr);
}

TEST_F(CWindowKeysTest, TheDefaultLookFollowsTheFocusAndTheChosenOKButton)
{
    CPushButton* const ok = Button("OK", CRectL(200, 150, 280, 170), true, false);
    CPushButton* const cancel = Button("Cancel", CRectL(110, 150, 190, 170), false, true);
    CPushButton* const other = Button("Other", CRectL(20, 150, 100, 170), false, false);
    auto const looks = [&] {
        return std::vector<bool> {ok->GetDefaultState(), cancel->GetDefaultState(), other->GetDefaultState()};
    };
    EXPECT_EQ(looks(), (std::vector<bool> {true, false, false}));
    EXPECT_EQ(DefaultCell(), ok->GetControl());

    // The focus on a push button makes it the default while it lasts; on
    // the cancel button it does not.
    ASSERT_TRUE(other->BecomeBullseye(false));
    EXPECT_EQ(looks(), (std::vector<bool> {false, false, true}));
    EXPECT_EQ(DefaultCell(), other->GetControl());
    ASSERT_TRUE(cancel->BecomeBullseye(false));
    EXPECT_EQ(looks(), (std::vector<bool> {true, false, false}));
    EXPECT_EQ(window.GetDefaultButton(), static_cast<CButtonControl*>(ok));
    window.BecomeBullseye(true);

    // Another OK button: the only one, and the default.
    other->MakeOKButton();
    EXPECT_FALSE(ok->IsOKButton());
    EXPECT_TRUE(other->IsOKButton());
    EXPECT_EQ(looks(), (std::vector<bool> {false, false, true}));
    EXPECT_EQ(DefaultCell(), other->GetControl());
    // Another cancel button: the only one; the look stays.
    ok->MakeCancelButton();
    EXPECT_FALSE(cancel->IsCancelButton());
    EXPECT_EQ(window.GetCancelButton(), static_cast<CButtonControl*>(ok));
    EXPECT_EQ(looks(), (std::vector<bool> {false, false, true}));

    // A highlight lent to a button, then given back.
    window.HighlightDefaultButton(cancel);
    EXPECT_EQ(looks(), (std::vector<bool> {false, true, false}));
    EXPECT_EQ(DefaultCell(), cancel->GetControl());
    window.UpdateDefaultButton();
    EXPECT_EQ(looks(), (std::vector<bool> {false, false, true}));

    // The default found among hidden buttons too, but pressed only when
    // usable.
    other->Hide();
    EXPECT_EQ(window.FindDefaultButton(false), other);
    EXPECT_EQ(window.FindDefaultButton(true), nullptr);
    EXPECT_EQ(window.GetDefaultButton(), nullptr);

    // Without a window a button asks nothing of anyone.
    CView loose(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    auto* const alone = new CPushButton(loose, CRectL(0, 0, 80, 20), 0, 0, CObjID("Alone"), SystemFontOf(13), "Alone", false, false);
    alone->MakeOKButton();
    alone->MakeCancelButton();
    EXPECT_FALSE(alone->IsOKButton());
    EXPECT_FALSE(alone->IsCancelButton());
    window.SetDefaultOKButton(nullptr);
    EXPECT_EQ(window.FindDefaultButton(false), nullptr);
}

// A click on a button that is not the default lends it the default look
// while the click is tracked; the window's default takes it back after,
// also when tracking throws.
TEST_F(CWindowKeysTest, AClickLendsTheDefaultLookWhileItIsTracked)
{
    class Tracked : public CPushButton {
    public:
        using CPushButton::CPushButton;
        CPushButton const* ok = nullptr;
        bool throws = false;
        std::vector<bool> seen;
        void TrackControl(CMouseClick const&, void*) override
        {
            seen = {GetDefaultState(), ok->GetDefaultState()};
            if (throws)
                throw std::runtime_error("tracking failed");
        }
    };
    CPushButton* const ok = Button("OK", CRectL(200, 150, 280, 170), true, false);
    auto* const apply = new Tracked(window, CRectL(20, 150, 100, 170), CView::kView_Target, 0, CObjID("Apply"),
                                    SystemFontOf(13), "Apply", false, false);
    apply->ok = ok;
    CMouseClick const click(CPointD(30, 160), CKeyboardMod(), CSystemTime(1.0), CObjID());

    apply->ClickControl(click);
    EXPECT_EQ(apply->seen, (std::vector<bool> {true, false}));
    EXPECT_TRUE(ok->GetDefaultState());
    EXPECT_FALSE(apply->GetDefaultState());
    EXPECT_EQ(DefaultCell(), ok->GetControl());

    apply->throws = true;
    EXPECT_THROW(apply->ClickControl(click), std::runtime_error);
    EXPECT_TRUE(ok->GetDefaultState()) << "given back after a throw";
    EXPECT_FALSE(apply->GetDefaultState());

    // The default itself tracks without moving anything.
    ok->ClickControl(click);
    EXPECT_TRUE(ok->GetDefaultState());
}

TEST_F(CWindowKeysTest, SwappingExchangesTheFramesOfTwoDifferentButtonsOnly)
{
    auto const frameOf = [](CView const* view) {
        CRectL frame;
        view->CView::GetEnclosureView(frame);
        return frame;
    };
    // A button's pane reaches 6 beyond its platform button on every side.
    CPushButton* const ok = Button("OK", CRectL(200, 150, 290, 170), true, false);
    CPushButton* const cancel = Button("Cancel", CRectL(20, 150, 100, 172), false, true);
    CRectL const right = frameOf(ok), left = frameOf(cancel);
    ASSERT_EQ(left, CRectL(14, 144, 106, 178));
    window.SwapOKCancelOnWindows();
    EXPECT_EQ(frameOf(ok), right);
    window.SwapOKCancelOnMacOS();
    EXPECT_EQ(frameOf(ok), left);
    EXPECT_EQ(frameOf(cancel), right);
    // Their platform buttons follow.
    EXPECT_EQ(ok->GetControl()->frame(), (plat::ui::Rect {{20, 150}, 80, 22}));
    EXPECT_EQ(cancel->GetControl()->frame(), (plat::ui::Rect {{200, 150}, 90, 20}));
    window.SwapOKCancelButtons();
    EXPECT_EQ(frameOf(ok), right) << "the frames come back whole, not shrunk";
    EXPECT_EQ(frameOf(cancel), left);
    delete cancel;

    // Only an OK button, or one button that is both: nothing moves.
    window.SwapOKCancelButtons();
    EXPECT_EQ(frameOf(ok), right);
    ok->SetCancelButton(true);
    CPushButton* const later = Button("Later", CRectL(20, 150, 100, 172), false, true);
    window.SwapOKCancelButtons();
    EXPECT_EQ(frameOf(ok), right) << "the first OK is also the first cancel button";
    EXPECT_EQ(frameOf(later), left);
}

// Hot keys are tried in the order the panes came, on usable panes only,
// only while the window shows them, never in a floating window.
TEST_F(CWindowKeysTest, HotKeysGoToTheFirstUsablePaneThatTakesThem)
{
    auto* const hidden = new HotKeyPane(window, CRectL(0, 0, 10, 10), 'n', "Hidden");
    auto* const refusing = new HotKeyPane(window, CRectL(0, 20, 10, 30), 'n', "Refusing");
    auto* const taking = new HotKeyPane(window, CRectL(0, 40, 10, 50), 'n', "Taking");
    auto* const after = new HotKeyPane(window, CRectL(0, 60, 10, 70), 'n', "After");
    auto* const other = new HotKeyPane(window, CRectL(0, 80, 10, 90), 'o', "Other");
    hidden->Hide();
    refusing->takes = false;
    auto const counts = [&] {
        return std::vector<int> {hidden->keys, refusing->keys, taking->keys, after->keys, other->keys};
    };

    EXPECT_FALSE(window.HandleKeyboard(Key(u"n", 45))) << "the window does not show hot keys";
    EXPECT_EQ(counts(), (std::vector<int> {0, 0, 0, 0, 0}));

    window.showsHotKeys = true;
    EXPECT_TRUE(window.HandleKeyboard(Key(u"n", 45)));
    EXPECT_EQ(counts(), (std::vector<int> {0, 1, 1, 0, 0}));
    EXPECT_FALSE(window.HandleHotKeys(Key(u"n", 45, plat::ui::kModifierCommand))) << "command-N is a command";
    EXPECT_TRUE(window.HandleHotKeys(Key(u"o", 31)));
    EXPECT_FALSE(window.HandleHotKeys(Key(u"x", 7)));
    EXPECT_EQ(counts(), (std::vector<int> {0, 1, 1, 0, 1}));

    // A pane that goes, or gives up its key, leaves the list.
    delete taking;
    other->SetHotKey(0);
    EXPECT_TRUE(window.HandleHotKeys(Key(u"n", 45)));
    EXPECT_FALSE(window.HandleHotKeys(Key(u"o", 31)));
    EXPECT_EQ(after->keys, 1);

    // A floating window never tries them for a key, though asked directly
    // it answers.
    KeysWindow palette(kWin_Palette, kWin_CanTarget | kWin_CanBullseye,
                       CWindowState(EWindowState(1), CRectL(500, 100, 600, 200)));
    palette.BuildWindow();
    palette.Show();
    palette.Activate();
    palette.showsHotKeys = true;
    auto* const tool = new HotKeyPane(palette, CRectL(0, 0, 10, 10), 't', "Tool");
    ASSERT_TRUE(palette.HasOption(CWindow::kOptFloating));
    EXPECT_FALSE(palette.HandleKeyboard(Key(u"t", 17)));
    EXPECT_EQ(tool->keys, 0);
    EXPECT_TRUE(palette.HandleHotKeys(Key(u"t", 17)));
    EXPECT_EQ(tool->keys, 1);
}

TEST_F(CWindowKeysTest, TheCloseBoxCommandIsTakenInAModelessWindow)
{
    KeysWindow document(kWin_Document, kWin_CanClose | kWin_CanTarget,
                        CWindowState(EWindowState(1), CRectL(500, 100, 600, 200)));
    document.BuildWindow();
    document.Show();
    ASSERT_FALSE(document.IsModal());
    EXPECT_TRUE(document.ReceiveCommand(CCommandMessage(nullptr, kID_CloseBox)));
    EXPECT_TRUE(document.commands.empty());
}

} // namespace
} // namespace Dravon
