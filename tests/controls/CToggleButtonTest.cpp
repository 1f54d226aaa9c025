// Check boxes and radio buttons: their platform buttons, the values they
// hold and report, the shared skin icons, sizes, and clicks of the scripted
// user through the window's routing.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/SliderFixtures.h"
#include "controls/CCheckButton.h"
#include "controls/CRadioButton.h"
#include "controls/STRAVELLCocoaCheckButton.h"
#include "controls/STRAVELLCocoaRadioButton.h"
#include "core/CReporter.h"
#include "graphics/CIcon.h"
#include "plat/testing/User.h"
#include "support/ScriptedInput.h"

namespace Dravon {
namespace {

using plat::testing::DeliverScriptedInput;
using plat::testing::ScreenCentreOf;
using plat::testing::User;
using test::HeardButtonValue;
using test::SystemFontOf;
using test::ValueRoot;

class CToggleButtonTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        User::clear();
    }
};

CCheckButton* MakeCheck(CView& parent, CRectL const& frame, EButtonValue value, bool triState,
                        char const* id = "Test/Check")
{
    return new CCheckButton(parent, frame, 0, 0, CObjID(id), SystemFontOf(13), "&Check", value, triState);
}

CRadioButton* MakeRadio(CView& parent, CRectL const& frame, EButtonValue value, char const* id)
{
    return new CRadioButton(parent, frame, 0, 0, CObjID(id), SystemFontOf(13), "Radio", value, false);
}

plat::ui::Button* NativeOf(CSystemButton const* button) { return static_cast<plat::ui::Button*>(button->GetControl()); }

// A check box is a platform switch button without a focus ring or outset,
// titled without its marker; clicks of the scripted user toggle it and each
// reports (new, previous, previous); a neutral value set by the program
// comes back as neutral, and a click from it turns the box on.
TEST_F(CToggleButtonTest, ACheckBoxReportsEachClickWithItsPreviousValue)
{
    ValueRoot root(300, 200);
    root.GetOSWindow()->orderFront();
    CCheckButton* const box = MakeCheck(root, CRectL(20, 30, 140, 46), kButtonOff, true);
    auto* const native = dynamic_cast<STRAVELLCocoaCheckButton*>(box->GetControl());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetDravonButton(), box);
    EXPECT_EQ(native->buttonType(), plat::ui::Button::kSwitchButton);
    EXPECT_EQ(native->focusRingType(), plat::ui::Control::kFocusRingTypeNone);
    EXPECT_EQ(native->frame(), (plat::ui::Rect {{20, 30}, 120, 16}));
    EXPECT_EQ(native->title(), "Check");
    EXPECT_TRUE(box->HasNeutralValue());
    EXPECT_TRUE(box->IsCheckKind());
    EXPECT_FALSE(box->CanTabStop());

    User::click(ScreenCentreOf(*native));
    User::click(ScreenCentreOf(*native));
    DeliverScriptedInput();
    box->SetValue(kButtonNeutral);
    EXPECT_EQ(box->GetValue(), kButtonNeutral);
    EXPECT_EQ(native->state(), plat::ui::Button::kMixedState);
    User::click(ScreenCentreOf(*native));
    DeliverScriptedInput();
    CObjID const id("Test/Check");
    std::vector<HeardButtonValue> const expected {
        {id, 2, 1, 0, 0},
        {id, 2, 0, 1, 1},
        {id, 2, 1, 2, 2},
    };
    EXPECT_EQ(root.values, expected);

    // The three values round-trip through the platform button; setting the
    // value shown changes nothing on it.
    for (EButtonValue const value : {kButtonOff, kButtonOn, kButtonNeutral, kButtonOff}) {
        box->SetValue(value);
        EXPECT_EQ(box->GetValue(), value);
    }
    native->setNeedsDisplay(false);
    box->SetValue(kButtonOff);
    EXPECT_FALSE(native->needsDisplay());
    EXPECT_EQ(root.values.size(), 3u) << "the program's changes send nothing";
}

// A radio button's click sends one command with its id and leaves its
// value; while the command is handled the button is performing its action,
// afterwards not, also when the handler threw.
TEST_F(CToggleButtonTest, ARadioClickSendsACommandWhilePerforming)
{
    ValueRoot root(300, 200);
    root.GetOSWindow()->orderFront();
    CRadioButton* const first = MakeRadio(root, CRectL(20, 30, 140, 46), kButtonOn, "Test/First");
    CRadioButton* const second = MakeRadio(root, CRectL(20, 50, 140, 66), kButtonOff, "Test/Second");
    auto* const native = dynamic_cast<STRAVELLCocoaRadioButton*>(second->GetControl());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->focusRingType(), plat::ui::Control::kFocusRingTypeNone);
    EXPECT_FALSE(second->CanTabStop()) << "an off radio button is no tab stop";

    std::vector<bool> performing;
    root.onCommand = [&](CCommandMessage const&) { performing.push_back(second->IsPerformingAction()); };
    User::click(ScreenCentreOf(*native));
    DeliverScriptedInput();
    ASSERT_EQ(root.commands.size(), 1u);
    EXPECT_EQ(root.commands[0].id, CObjID("Test/Second"));
    EXPECT_EQ(performing, std::vector<bool> {true});
    EXPECT_EQ(second->GetValue(), kButtonOff) << "the receiver sets the values";
    EXPECT_FALSE(second->IsPerformingAction());
    EXPECT_TRUE(root.values.empty());

    // A throwing handler: reported once, and the flag is down afterwards, so
    // a later change by the program does not read as a click.
    root.onCommand = [](CCommandMessage const&) { throw std::runtime_error("refused"); };
    static int reported = 0;
    reported = 0;
    CReporter::AlertRunner const previous
        = CReporter::SetAlertRunner([](CString const&, CString const&, CString const&) { ++reported; });
    User::click(ScreenCentreOf(*native));
    DeliverScriptedInput();
    CReporter::SetAlertRunner(previous);
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(second->IsPerformingAction());

    second->SetValue(kButtonOn);
    first->SetValue(kButtonOff);
    EXPECT_EQ(second->GetValue(), kButtonOn);
    EXPECT_EQ(NativeOf(first)->state(), plat::ui::Button::kOffState);
}

// One skin icon for all check boxes (and one for all radio buttons), made
// with the first and freed with the last: the bundle's strips of states.
TEST_F(CToggleButtonTest, SkinIconsAreSharedAndFreedWithTheLast)
{
    test::BundleArtwork const artwork;
    ValueRoot root(300, 200);
    ASSERT_EQ(CCheckButton::SharedIcon(), nullptr);
    CCheckButton* const one = MakeCheck(root, CRectL(0, 0, 100, 16), kButtonOff, false);
    CIcon const* const icon = CCheckButton::SharedIcon();
    ASSERT_NE(icon, nullptr);
    CCheckButton* const two = MakeCheck(root, CRectL(0, 20, 100, 36), kButtonOff, false);
    EXPECT_EQ(CCheckButton::SharedIcon(), icon) << "loaded once";
    EXPECT_EQ(icon->Bounds(), CRectL(0, 0, 6 * 16, 16)) << "six states";
    CRadioButton* const radio = MakeRadio(root, CRectL(0, 40, 100, 56), kButtonOff, "Test/R");
    ASSERT_NE(CRadioButton::SharedIcon(), nullptr);
    EXPECT_EQ(CRadioButton::SharedIcon()->Bounds(), CRectL(0, 0, 4 * 16, 16)) << "four states";
    delete one;
    EXPECT_EQ(CCheckButton::SharedIcon(), icon);
    delete two;
    EXPECT_EQ(CCheckButton::SharedIcon(), nullptr);
    delete radio;
    EXPECT_EQ(CRadioButton::SharedIcon(), nullptr);
}

// Sizes: a radio button is 6 wider than a check box of the same title;
// both are 16 high, and nothing outside a root.
TEST_F(CToggleButtonTest, RadioButtonsAreSixWiderThanCheckBoxes)
{
    ValueRoot root(300, 200);
    CCheckButton* const box = MakeCheck(root, CRectL(0, 0, 100, 16), kButtonOff, false);
    CRadioButton* const radio
        = new CRadioButton(root, CRectL(0, 20, 100, 36), 0, 0, CObjID(), SystemFontOf(13), "&Check", kButtonOff, false);
    CPointL const check = box->GetMinSize();
    EXPECT_EQ(check.x, 5 * 7 + 21) << "the marker is not measured";
    EXPECT_EQ(check.y, 16);
    EXPECT_EQ(radio->GetMinSize(), CPointL(check.x + 6, 16));
    EXPECT_EQ(radio->GetDefaultSize(), radio->GetMinSize());

    CView outside(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    CCheckButton* const alone = MakeCheck(outside, CRectL(0, 0, 80, 16), kButtonOn, false);
    EXPECT_EQ(alone->GetControl(), nullptr);
    EXPECT_EQ(alone->GetValue(), kButtonOff) << "no platform button";
    EXPECT_EQ(alone->GetMinSize(), CPointL(0, 0));
}

// Each press and release on the platform box is told to the pane first,
// as an empty click, then handled by the platform (which toggles the box).
TEST_F(CToggleButtonTest, ThePaneHearsOfPressesAndReleases)
{
    class Hearing : public CCheckButton {
    public:
        using CCheckButton::CCheckButton;
        std::vector<std::string> heard;
        void Click(CMouseClick const&) override { heard.push_back("click"); }
        void MouseUp(CMouseClick const&) override { heard.push_back("up"); }
        void ClickContextual(CMouseClick const&) override { heard.push_back("context click"); }
        void MouseUpContextual(CMouseClick const&) override { heard.push_back("context up"); }
    };
    ValueRoot root(300, 200);
    root.GetOSWindow()->orderFront();
    auto* const box = new Hearing(root, CRectL(20, 30, 140, 46), 0, 0, CObjID("Test/Box"), SystemFontOf(13), "Box",
                                  kButtonOff, false);
    User::click(ScreenCentreOf(*box->GetControl()));
    User::click(ScreenCentreOf(*box->GetControl()), 0, 1, User::Button::Right);
    DeliverScriptedInput();
    EXPECT_EQ(box->heard, (std::vector<std::string> {"click", "up", "context click", "context up"}));
    EXPECT_EQ(box->GetValue(), kButtonOn) << "the left click toggled it";
    EXPECT_EQ(root.values.size(), 1u);
}

} // namespace
} // namespace Dravon
