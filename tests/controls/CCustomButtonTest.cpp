/*
 * Checks, through tables of cases, which look a button reports and how toggling changes its value.
 * The first test builds a fresh root view and button for each case, settles ability, then
 * activity, then the interaction flags, and reads ButtonState last. The second keeps one check
 * button and drives it through SetValue and Toggle.
 */
#include <gtest/gtest.h>

#include "controls/CButton.h"
#include "core/CObjID.h"

namespace Dravon {
namespace {

// The look a button is drawn with, from its view state and its
// interaction flags.
TEST(CCustomButton, TheButtonStateFollowsAbilityActivityAndInteraction)
{
    struct Case {
        char const* name;
        bool able;
        bool active;
        unsigned int flags;
        int state;
    };
    // Ability and activity outrank the interaction flags: pressed while inactive gives 3, not 1,
    // and rolled over while disabled and inactive gives 5, not 2.
    Case const cases[] = {
        {"normal", true, true, 0, 0},
        {"pressed", true, true, CCustomButton::kPressed, 1},
        {"rolled over", true, true, CCustomButton::kRollover, 2},
        {"pressed wins over rolled over", true, true, CCustomButton::kPressed | CCustomButton::kRollover, 1},
        {"inactive", true, false, CCustomButton::kPressed, 3},
        {"disabled", false, true, 0, 4},
        {"disabled and inactive", false, false, CCustomButton::kRollover, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CView root(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
        auto* const button = new CButton(root, CRectL(0, 0, 80, 20), c.able ? 0 : CView::kView_Disabled, 0,
                                         CObjID(), kButtonStyle_Bevel, kPushButton, kButtonOff);
        // A button takes its parent's ability and activity.
        button->SetCapable(true);
        // Without this call the button stays inactive, which the rows expecting 3 and 5 rely on.
        if (c.active)
            button->Activate();
        button->SetState(kButtonOff, c.flags, false);
        EXPECT_EQ(button->ButtonState(), c.state);
        EXPECT_EQ(button->GetStyle(), kButtonStyle_Bevel);
    }
}

// Toggling turns off and neutral on, and on (or any other number) off.
TEST(CCustomButton, TogglingTurnsOnOrOff)
{
    CView root(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    auto* const button = new CCustomButton(root, CRectL(), 0, 0, CObjID(), kCheckButton, kButtonOff);
    struct Case {
        int from;
        int to;
    };
    // Only off and neutral lead to on; 7, a number apart from the three named here, ends off just
    // as on does.
    Case const cases[] = {{kButtonOff, kButtonOn}, {kButtonNeutral, kButtonOn}, {kButtonOn, kButtonOff}, {7, kButtonOff}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.from);
        button->SetValue(EButtonValue(c.from));
        button->Toggle();
        EXPECT_EQ(button->Value(), c.to);
    }
    EXPECT_TRUE(button->IsCheckKind());
    EXPECT_FALSE(button->IsPushKind());
}

} // namespace
} // namespace Dravon
