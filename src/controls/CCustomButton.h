#pragma once

#include "controls/CButtonControl.h"
#include "core/Forward.h"
#include "views/CPane.h"

namespace Dravon {

// The framework's own drawn button: a pane that is also a button control.
// It keeps its value and a few interaction flags, and on a click reports to
// its messenger chain: a command for push and radio kinds, a toggled value
// for check kinds.
//
// So far it has no look and does not follow a press: a click acts at once,
// and a press from the keyboard (SimulatePress) shows it pressed for a
// moment.
class CCustomButton : public CPane, public CButtonControl {
public:
    // Interaction flags; other bits of the flags pass through unchanged.
    enum : unsigned int {
        kTracking = 0x1, // a press is being followed
        kPressed = 0x2,  // drawn pushed in
        kRollover = 0x4, // the mouse is over the button
    };

    CCustomButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                  CObjID id, EButtonKind kind, EButtonValue value);

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Reports a click by kind: push and radio kinds send a command with the
    // button's id up the owner chain (a radio button's group turns it on),
    // a check kind toggles and sends a value message.
    virtual void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time);
    // A click on a visible, active and able button reports it at once, with
    // the click's modifiers and time.
    void Click(CMouseClick const& click) override;
    // Only while visible, active and able: drawn pressed for 0.2 seconds,
    // then ButtonClicked with the process's last event's modifiers and time.
    bool SimulatePress() override;
    // The look: disabled (4) or disactive (5) when not able; inactive (3)
    // when able and inactive; else press (1), rollover (2) or normal (0).
    virtual int ButtonState() const;
    virtual void GetState(EButtonValue& value, CFlags<unsigned int>& flags) const;
    // Takes the value and the three interaction bits from the arguments.
    virtual void SetState(EButtonValue value, CFlags<unsigned int> flags, bool redraw);
    EButtonValue GetValue() const override { return mValue; }
    void SetValue(EButtonValue value) override { mValue = value; }

private:
    EButtonValue mValue;
    CFlags<unsigned int> mFlags;
};

} // namespace Dravon
