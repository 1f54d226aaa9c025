// The value model every button carries: kinds, the value vocabulary and the
// toggling rule, through a button that stores its value and counts writes.
#include <gtest/gtest.h>

#include "controls/CButtonControl.h"

namespace Dravon {
namespace {

class ModelButton : public CButtonControl {
public:
    explicit ModelButton(EButtonKind kind) : CButtonControl(kind) {}

    CObjID ID() const override { return mID; }
    void ID(CObjID id) override { mID = id; }
    bool SimulatePress() override { return false; }
    EButtonValue GetValue() const override
    {
        ++reads;
        return mValue;
    }
    void SetValue(EButtonValue value) override
    {
        ++writes;
        mValue = value;
    }

    mutable int reads = 0;
    int writes = 0;

private:
    CObjID mID;
    EButtonValue mValue = kButtonOff;
};

// A check box that can show the mixed state.
class MixedButton : public ModelButton {
public:
    MixedButton() : ModelButton(kCheckButton) {}
    bool HasNeutralValue() const override { return true; }
};

// Kind 3, the call-to-action push button, counts as a push button and as
// nothing else; a kind outside the four is none of them.
TEST(CButtonControl, KindsClassifyButtons)
{
    struct Case {
        int kind;
        bool push, check, radio;
    };
    Case const cases[] = {
        {kPushButton, true, false, false},
        {kCheckButton, false, true, false},
        {kRadioButton, false, false, true},
        {kCTAGroupButton, true, false, false},
        {7, false, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        ModelButton const button(static_cast<EButtonKind>(c.kind));
        EXPECT_EQ(button.Kind(), c.kind);
        EXPECT_EQ(button.IsPushKind(), c.push);
        EXPECT_EQ(button.IsCheckKind(), c.check);
        EXPECT_EQ(button.IsRadioKind(), c.radio);
    }
}

// Toggling reads the value once and writes once: neutral and off become
// on, on and any other number off.
TEST(CButtonControl, ToggleTurnsNeutralAndOffOnAndEverythingElseOff)
{
    struct Case {
        int from, to;
    };
    Case const cases[] = {{kButtonNeutral, kButtonOn}, {kButtonOff, kButtonOn}, {kButtonOn, kButtonOff}, {9, kButtonOff},
                          {-1, kButtonOff}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.from);
        MixedButton button;
        button.SetValue(static_cast<EButtonValue>(c.from));
        button.reads = button.writes = 0;
        button.Toggle();
        EXPECT_EQ(button.reads, 1);
        EXPECT_EQ(button.writes, 1);
        EXPECT_EQ(button.Value(), c.to);
    }
}

// The shorthands write through SetValue and read through GetValue.
TEST(CButtonControl, ShorthandsGoThroughTheButtonsOwnValue)
{
    ModelButton button(kRadioButton);
    button.SetOn();
    EXPECT_TRUE(button.IsOn());
    button.SetNeutral();
    EXPECT_TRUE(button.IsNeutral());
    EXPECT_FALSE(button.IsOn());
    button.Set(false);
    EXPECT_TRUE(button.IsOff());
    button.Set(true);
    EXPECT_EQ(button.Value(), kButtonOn);
    button.Value(kButtonNeutral);
    EXPECT_EQ(button.GetValue(), kButtonNeutral);
    button.SetOff();
    EXPECT_EQ(button.writes, 6);
}

// Only a button that says it can show the mixed state can be neutral; the
// base says none can, and nothing performs an action by default.
TEST(CButtonControl, NeutralOnlyWhereTheButtonSaysSo)
{
    ModelButton plain(kCheckButton);
    EXPECT_FALSE(plain.CanBeNeutral());
    EXPECT_FALSE(plain.IsPerformingAction());
    MixedButton const mixed;
    EXPECT_TRUE(mixed.CanBeNeutral());
}

} // namespace
} // namespace Dravon
