// The system button: tab stops of radio buttons, titles, presses from the
// keyboard, hot keys and native hits, and the space-bar counter.
#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CSystemButton.h"
#include "core/CProcess.h"
#include "layout/CExpressView.h"
#include "layout/CViewBuilderBase.h"
#include "plat/ui/Event.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {
namespace {

using test::CommandRoot;
using test::FocusPane;
using test::TestSystemButton;

class CSystemButtonTest : public test::UITest {};

constexpr unsigned int kStop = CView::kView_Target | CView::kView_TabStop;

// A radio button is a tab stop only while it is on; other kinds follow the
// view's rule.
TEST_F(CSystemButtonTest, OnlyTheRadioButtonThatIsOnIsATabStop)
{
    CommandRoot root(300, 200);
    auto* const first = new TestSystemButton(root, CRectL(10, 10, 90, 30), kRadioButton, kStop);
    auto* const second = new TestSystemButton(root, CRectL(10, 40, 90, 60), kRadioButton, kStop);
    auto* const check = new TestSystemButton(root, CRectL(10, 70, 90, 90), kCheckButton, kStop);
    second->SetOn();
    EXPECT_FALSE(first->CanTabStop());
    EXPECT_TRUE(second->CanTabStop());
    EXPECT_TRUE(check->CanTabStop()) << "a check box that is off is still a stop";
    EXPECT_EQ(root.FirstTabStop(), second);
    EXPECT_EQ(root.NextTabStop(second, true), check);
    EXPECT_EQ(root.NextTabStop(check, true), second) << "around past the radio button that is off";

    first->SetNeutral();
    EXPECT_FALSE(first->CanTabStop());
    second->Disable();
    EXPECT_FALSE(second->CanTabStop()) << "on, but not usable";
}

// The title is translated and loses its accelerator marker.
TEST_F(CSystemButtonTest, TitlesShowWithoutTheirAcceleratorMarker)
{
    CommandRoot root(300, 200);
    auto* const button = new TestSystemButton(root, CRectL(10, 10, 90, 30), kPushButton);
    struct Case {
        char const* given;
        char const* shown;
    };
    Case const cases[] = {
        {"&Open", "Open"},
        {"Save &As", "Save As"},
        {"Fish && Chips", "Fish & Chips"},
        {"$$$/Test/Button/Revert=&Revert", "Revert"},
        {"Plain", "Plain"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.given);
        button->SetTitle(c.given);
        EXPECT_EQ(button->Native()->title(), c.shown);
    }
}

// A press from the keyboard needs a visible, active and able button, takes
// the focus first where it can (a refusal stops it), and reports the
// process's last event; hot keys press the same way.
TEST_F(CSystemButtonTest, ASimulatedPressTakesTheFocusAndReportsTheLastEvent)
{
    CProcess process(false);
    plat::ui::Event event;
    event.type = plat::ui::EventType::KeyDown;
    event.modifierFlags = plat::ui::kModifierShift;
    event.timestamp = 12.5;
    process.SetLastOSEvent(plat::ui::makeEvent(event));
    unsigned int const shift = CKeyboardMod::FromOSFlags(plat::ui::kModifierShift).Get();

    struct Case {
        char const* name;
        unsigned int options;
        bool inactive;
        bool focusRefuses;
        bool pressed;
        bool focused;
    };
    Case const cases[] = {
        {"usable", kStop, false, false, true, true},
        {"hidden", kStop | CView::kView_Invisible, false, false, false, false},
        {"disabled", kStop | CView::kView_Disabled, false, false, false, false},
        {"inactive", kStop, true, false, false, false},
        {"the focus will not go", kStop, false, true, false, false},
        {"no focus to take", 0, false, true, true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRoot root(300, 200);
        auto* const field = new FocusPane(root, CRectL(10, 100, 90, 120));
        auto* const button = new TestSystemButton(root, CRectL(10, 10, 90, 30), kPushButton, c.options,
                                                  CObjID("Test/Press"));
        ASSERT_TRUE(field->BecomeBullseye(true));
        field->refuses = c.focusRefuses;
        if (c.inactive)
            root.Deactivate();
        EXPECT_EQ(button->SimulatePress(), c.pressed);
        EXPECT_EQ(button->IsBullseye(), c.focused);
        ASSERT_EQ(button->clicks.size(), c.pressed ? 1u : 0u);
        if (c.pressed) {
            EXPECT_EQ(button->clicks[0].modifiers, shift);
            EXPECT_EQ(button->clicks[0].time, 12.5);
        }
        CKeyboardMessage const key(kMsg_KeyDown, CKeyboardKey(0, 'p'), CKeyboardMod(), CSystemTime(0.0));
        EXPECT_EQ(button->HandleHotKey(key), c.pressed);
        field->refuses = false;
    }
}

// A native hit on a part presses the button; other actions and part 0 do
// nothing.
TEST_F(CSystemButtonTest, ANativeHitOnAPartIsAPress)
{
    CommandRoot root(300, 200);
    auto* const button = new TestSystemButton(root, CRectL(10, 10, 90, 30), kCheckButton);
    CSystemControl::TTrackData data;
    button->HandleAction(CSystemControl::kTrackAction_Hit, data, nullptr, 0);
    button->HandleAction(static_cast<CSystemControl::ETrackAction>(2), data, nullptr, 1);
    EXPECT_TRUE(button->clicks.empty());
    button->HandleAction(CSystemControl::kTrackAction_Hit, data, nullptr, 1);
    EXPECT_EQ(button->clicks.size(), 1u);
}

// The counter of space-bar users never goes below 0.
TEST(CSystemButton, TheSpaceBarCounterStopsAtZero)
{
    unsigned int const start = CSystemButton::gIgnoreSpacebar;
    CSystemButton::StartIgnoringSpacebar();
    CSystemButton::StartIgnoringSpacebar();
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, start + 2);
    for (int i = 0; i < 4; ++i)
        CSystemButton::StopIgnoringSpacebar();
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 0u);
    CSystemButton::StopIgnoringSpacebar();
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 0u);
}

// "CSystemButton" is registered and builds nothing: layouts name the
// concrete buttons.
TEST_F(CSystemButtonTest, TheBuilderBuildsNothing)
{
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CSystemButton"),
              static_cast<CViewBuilderBase*>(CSystemButton::GetBuilder()));
    CommandRoot root(300, 200);
    EXPECT_EQ(MakeLyxaPane("CSystemButton(width: 80, height: 20);", root, nullptr), nullptr);
    EXPECT_EQ(root.ChildCount(), 0u);
}

} // namespace
} // namespace Dravon
