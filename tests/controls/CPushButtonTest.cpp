// The push button: its platform button, its OK, cancel and default roles,
// the command a press sends, and what it does without a window.
#include <stdexcept>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CPushButton.h"
#include "controls/STRAVELLCocoaPushButton.h"
#include "core/CReporter.h"
#include "windows/CPopup.h"
#include "windows/CWindowState.h"
#include "layout/CExpressView.h"
#include "plat/ui/Window.h"
#include "support/KeyEvents.h"

namespace Dravon {
namespace {

using test::CommandRoot;
using test::FocusPane;
using test::SystemFontOf;

class CPushButtonTest : public test::UITest {};

CPushButton* MakeButton(CView& parent, CRectL const& frame, char const* title, bool ok, bool cancel,
                        CObjID id = CObjID())
{
    return new CPushButton(parent, frame, 0, 0, id, SystemFontOf(13), title, ok, cancel);
}

STRAVELLCocoaPushButton* NativeOf(CPushButton const* button)
{
    return dynamic_cast<STRAVELLCocoaPushButton*>(button->GetControl());
}

// In a window the button carries a bound platform push button at its frame
// (the pane is that frame grown by 6 each side), titled without the
// accelerator marker and enabled while the pane is usable.
TEST_F(CPushButtonTest, AButtonInAWindowCarriesAPlatformButton)
{
    CommandRoot root(300, 200);
    CPushButton* const button = MakeButton(root, CRectL(20, 30, 100, 50), "&Apply", false, false);
    STRAVELLCocoaPushButton* const native = NativeOf(button);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetDravonButton(), button);
    EXPECT_EQ(native->buttonType(), plat::ui::Button::kMomentaryPushInButton);
    native->setButtonType(plat::ui::Button::kMomentaryLightButton);
    EXPECT_EQ(native->buttonType(), plat::ui::Button::kMomentaryPushInButton) << "later types are ignored";
    EXPECT_EQ(native->bezelStyle(), plat::ui::Button::kRoundedBezelStyle);
    EXPECT_EQ(native->frame(), (plat::ui::Rect {{20, 30}, 80, 20}));
    EXPECT_EQ(native->title(), "Apply");
    EXPECT_TRUE(native->isEnabled());
    CRectL frame;
    button->CPane::GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(14, 24, 106, 56));
    EXPECT_EQ(CPushButton::DefaultOutset(), CRectL(6, 6, 6, 6));
    EXPECT_FALSE(button->BufferedDrawing());
    EXPECT_TRUE(button->IsPushKind());

    root.Deactivate();
    CPushButton* const late = MakeButton(root, CRectL(20, 60, 100, 80), "Later", false, false);
    EXPECT_FALSE(NativeOf(late)->isEnabled()) << "made in an inactive window";

    CView outside(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    CPushButton* const alone = MakeButton(outside, CRectL(0, 0, 80, 20), "Alone", true, true);
    EXPECT_EQ(alone->GetControl(), nullptr);
    EXPECT_TRUE(alone->IsOKButton());
    alone->SetDefaultState(true);
    EXPECT_FALSE(alone->GetDefaultState()) << "no platform button to show it";
}

// Return presses the OK button and Escape the cancel button, each through
// its platform button; a button that is both is only the default.
TEST_F(CPushButtonTest, ReturnPressesOKAndEscapePressesCancel)
{
    struct Case {
        char const* name;
        bool ok, cancel;
        bool returnPresses, escapePresses;
    };
    Case const cases[] = {
        {"OK", true, false, true, false},
        {"cancel", false, true, false, true},
        {"both", true, true, true, false},
        {"neither", false, false, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRoot root(300, 200);
        CPushButton* const button = MakeButton(root, CRectL(20, 30, 100, 50), "Button", c.ok, c.cancel, CObjID("Test/B"));
        EXPECT_EQ(button->IsOKButton(), c.ok);
        EXPECT_EQ(button->IsCancelButton(), c.cancel);
        plat::ui::Window& window = *root.GetOSWindow();
        EXPECT_EQ(window.defaultButtonCell() == NativeOf(button), c.ok);
        window.sendEvent(plat::testing::KeyDownEvent(u"\r"));
        EXPECT_EQ(root.commands.size(), c.returnPresses ? 1u : 0u);
        root.commands.clear();
        window.sendEvent(plat::testing::KeyDownEvent(u"\x1b"));
        EXPECT_EQ(root.commands.size(), c.escapePresses ? 1u : 0u);
        for (test::HeardCommand const& heard : root.commands)
            EXPECT_EQ(heard.id, CObjID("Test/B"));
    }
}

// A click sends the button's command unless the focus will not go (the
// button may say not to ask); the value stays off; an exception from a
// handler is reported and goes no further.
TEST_F(CPushButtonTest, AClickSendsTheCommandWhenTheFocusLetsGo)
{
    CommandRoot root(300, 200);
    auto* const field = new FocusPane(root, CRectL(10, 100, 90, 120));
    CPushButton* const button = MakeButton(root, CRectL(20, 30, 100, 50), "OK", true, false, CObjID("Test/OK"));
    ASSERT_TRUE(field->BecomeBullseye(true));

    NativeOf(button)->performClick();
    ASSERT_EQ(root.commands.size(), 1u);
    EXPECT_EQ(root.commands[0].id, CObjID("Test/OK"));
    EXPECT_EQ(button->GetValue(), kButtonOff);
    EXPECT_TRUE(field->IsBullseye()) << "a click does not take the focus";

    field->refuses = true;
    NativeOf(button)->performClick();
    EXPECT_EQ(root.commands.size(), 1u) << "the focus would not go: dropped";
    button->SetSupressSurrenders(true);
    NativeOf(button)->performClick();
    EXPECT_EQ(root.commands.size(), 2u) << "not asked";
    field->refuses = false;

    // The platform never sees an exception.
    class Throwing : public CPushButton {
    public:
        using CPushButton::CPushButton;
        void ButtonClicked(CKeyboardMod const&, CSystemTime const&) override { throw std::runtime_error("no"); }
    };
    auto* const throwing = new Throwing(root, CRectL(20, 60, 100, 80), 0, 0, CObjID(), SystemFontOf(13), "Throw",
                                        false, false);
    int reported = 0;
    static int* sReported = nullptr;
    sReported = &reported;
    CReporter::AlertRunner const previous = CReporter::SetAlertRunner(
        [](CString const&, CString const&, CString const&) { ++*sReported; });
    EXPECT_NO_THROW(NativeOf(throwing)->performClick());
    CReporter::SetAlertRunner(previous);
    EXPECT_EQ(reported, 1);

    // A button that goes takes its platform button out of the window.
    delete button;
    EXPECT_EQ(root.GetOSWindow()->controls().size(), 1u);
    EXPECT_EQ(root.GetOSWindow()->defaultButtonCell(), nullptr);
}

// The default look goes to the button shown as default, and is taken only
// from the button that has it.
TEST_F(CPushButtonTest, TheDefaultStateMovesTheWindowsDefaultButton)
{
    CommandRoot root(300, 200);
    CPushButton* const ok = MakeButton(root, CRectL(20, 30, 100, 50), "OK", true, false);
    CPushButton* const apply = MakeButton(root, CRectL(120, 30, 200, 50), "Apply", false, false);
    plat::ui::Window& window = *root.GetOSWindow();
    ASSERT_EQ(window.defaultButtonCell(), NativeOf(ok));

    apply->SetDefaultState(true);
    EXPECT_TRUE(apply->GetDefaultState());
    EXPECT_EQ(window.defaultButtonCell(), NativeOf(apply));
    ok->SetDefaultState(true);
    ok->SetDefaultState(false);
    EXPECT_EQ(window.defaultButtonCell(), nullptr);
    apply->SetDefaultState(false);
    EXPECT_EQ(window.defaultButtonCell(), nullptr);

    // Shown in order: the chosen button first, then the others cleared.
    ok->SetDefaultState(true);
    apply->SetDefaultState(false);
    EXPECT_EQ(window.defaultButtonCell(), NativeOf(ok)) << "clearing a button that is not the default";
}

// A button is drawn as a call to action when it is of that kind, is OK or
// cancel, or sits beside a push button that is.
TEST_F(CPushButtonTest, CallToActionGroups)
{
    CommandRoot root(300, 200);
    auto* const group = new CPane(root, CRectL(0, 0, 300, 60), 0, 0, CObjID());
    CPushButton* const plain = MakeButton(*group, CRectL(10, 10, 90, 30), "Plain", false, false);
    EXPECT_FALSE(plain->IsButtonInCTAGroup());
    CPushButton* const cancel = MakeButton(*group, CRectL(100, 10, 180, 30), "Cancel", false, true);
    EXPECT_TRUE(plain->IsButtonInCTAGroup());
    EXPECT_TRUE(cancel->IsButtonInCTAGroup());
    CPushButton* const elsewhere = MakeButton(root, CRectL(10, 100, 90, 120), "Elsewhere", false, false);
    EXPECT_FALSE(elsewhere->IsButtonInCTAGroup());
}

// The layout constructor, through a builder of the test's own: the roles
// from "default_button" (or "ok_button") and "cancel_button", the kind, the
// label and the font; never drawn buffered.
CPaneBuilder<CPushButton> gTestPushButton("TestPushButton");

TEST_F(CPushButtonTest, AButtonFromALayout)
{
    struct Case {
        char const* layout;
        bool ok, cancel;
        EButtonKind kind;
        char const* title;
    };
    Case const cases[] = {
        {"TestPushButton(width: 80, height: 20, button_label: '&Open', default_button: true);", true, false,
         kPushButton, "Open"},
        {"TestPushButton(width: 80, height: 20, ok_button: true, cancel_button: true);", true, true, kPushButton, ""},
        {"TestPushButton(width: 80, height: 20, button_kind: kCTAGroupButton, view_draw_buffer: true, "
         "push_button_font: kFont_UISmall);",
         false, false, kCTAGroupButton, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        CommandRoot root(300, 200);
        auto* const button = dynamic_cast<CPushButton*>(MakeLyxaPane(c.layout, root, nullptr));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->IsOKButton(), c.ok);
        EXPECT_EQ(button->IsCancelButton(), c.cancel);
        EXPECT_EQ(button->Kind(), c.kind);
        EXPECT_EQ(button->IsButtonInCTAGroup(), c.ok || c.cancel || c.kind == kCTAGroupButton);
        EXPECT_EQ(NativeOf(button)->title(), c.title);
        EXPECT_FALSE(button->BufferedDrawing());
        EXPECT_EQ((button->GetState().Get() & CView::kStateDrawBuffer) != 0, false);
        EXPECT_EQ(NativeOf(button)->frame(), (plat::ui::Rect {{0, 0}, 80, 20}))
            << "the layout's frame is the platform button's";
    }
}

// Sizes: the title and 28 across, the line and 12 down; the default size
// is at least 80 wide.
TEST_F(CPushButtonTest, AButtonIsAtLeastEightyWideByDefault)
{
    CommandRoot root(300, 200);
    CPushButton* const ok = MakeButton(root, CRectL(20, 30, 100, 50), "&OK", false, false);
    CPushButton* const long_ = MakeButton(root, CRectL(20, 60, 200, 80), "A much longer title", false, false);
    // The metrics font: 7 a character, lines of 14.
    EXPECT_EQ(ok->GetMinSize(), CPointL(2 * 7 + 28, 14 + 12));
    EXPECT_EQ(ok->GetDefaultSize(), CPointL(80, 14 + 12));
    EXPECT_EQ(long_->GetDefaultSize(), long_->GetMinSize());
    EXPECT_EQ(long_->GetMinSize().x, 19 * 7 + 28);
    EXPECT_EQ(CPushButton::DefaultWidth(), 28);
    EXPECT_EQ(CPushButton::DefaultHeight(false, true), 8);
    EXPECT_EQ(CPushButton::DefaultHeight(false, false), 12);
    CView outside(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    EXPECT_EQ(MakeButton(outside, CRectL(0, 0, 80, 20), "OK", false, false)->GetMinSize(), CPointL(0, 0));
}

// A button of a call-to-action group (an OK or cancel button, or beside
// one) is a capsule; any other a framed box that fills its corners.
TEST_F(CPushButtonTest, ButtonsBesideOKAreCapsules)
{
    CommandRoot root(300, 200);
    CPane* const alone = new CPane(root, CRectL(0, 0, 300, 100), 0, 0, CObjID());
    CPane* const group = new CPane(root, CRectL(0, 100, 300, 200), 0, 0, CObjID());
    CPushButton* const plain = MakeButton(*alone, CRectL(20, 30, 120, 54), "Plain", false, false);
    CPushButton* const beside = MakeButton(*group, CRectL(20, 30, 120, 54), "Beside", false, false);
    CPushButton* const ok = MakeButton(*group, CRectL(140, 30, 240, 54), "OK", true, false);
    EXPECT_FALSE(plain->IsButtonInCTAGroup());
    EXPECT_TRUE(beside->IsButtonInCTAGroup());
    EXPECT_TRUE(ok->IsButtonInCTAGroup());
    root.InvalidateAll();
    root.Display();
    test::ArgbRaster const raster = root.Raster();
    // Two pixels in from the top left corner of the control: the box's
    // face, but the background beside a capsule's round end.
    auto const corner = [&](int left, int top) { return raster.At(left + 2, top + 2); };
    auto const behind = [&](int left, int top) { return raster.At(left - 3, top + 2); };
    EXPECT_NE(corner(20, 30), behind(20, 30));
    EXPECT_EQ(corner(20, 130), behind(20, 130));
    EXPECT_EQ(corner(140, 130), behind(140, 130));
    // A title with an accelerator mark is drawn without it, in the middle.
    EXPECT_NE(raster.At(70, 42), corner(20, 30)) << "the title's ink";
}

// A press closes the popup windows that are open before the command goes.
TEST_F(CPushButtonTest, APressClosesOpenPopups)
{
    class Sized : public CPopup {
    public:
        using CPopup::CPopup;
        CPointL PopupSize() const override { return CPointL(80, 60); }
    };
    CommandRoot root(300, 200);
    CPushButton* const button = MakeButton(root, CRectL(20, 30, 100, 50), "Go", false, false, CObjID("Test/Go"));
    auto* const owner = new CPane(root, CRectL(150, 30, 250, 60), 0, 0, CObjID());
    Sized popup(*owner, 0, CWindowState(), CObjID());
    popup.Popup(CPointL(400, 300), 0, 0, nullptr);
    ASSERT_TRUE(CPopup::PopupsAreOpen());
    NativeOf(button)->performClick();
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    ASSERT_FALSE(root.commands.empty());
    EXPECT_EQ(root.commands.back().id, CObjID("Test/Go")) << "the button's command comes after the popup closed";
}

} // namespace
} // namespace Dravon
