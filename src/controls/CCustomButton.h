#pragma once

#include "controls/CButtonControl.h"
#include "core/CString.h"
#include "core/Forward.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CPointD;

// The framework's own drawn button: a pane that is also a button control.
// It keeps its value and a few interaction flags, follows a press with its
// own tracker (CButtonTracker) and, when the press ends over it, reports to
// its messenger chain: a command for push and radio kinds, a toggled value
// for check kinds. Drawn as it is, it is a rounded push button with a
// centred label; its descendants replace the look.
class CCustomButton : public CPane, public CButtonControl {
public:
    using Inherited = CPane;

    // Interaction flags; other bits of the flags pass through unchanged.
    enum : unsigned int {
        kTracking = 0x1, // a press is being followed
        kPressed = 0x2,  // drawn pushed in
        kRollover = 0x4, // the mouse is over the button
    };

    // From a layout: the pane's geometry, "button_kind" (push),
    // "button_value" (off) and the localised "button_label".
    CCustomButton(CView& parent, CExpressView& view);
    // The given geometry, kind and value; the label from the layout.
    CCustomButton(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                  CFlags<unsigned int> binding, CObjID id, EButtonKind kind, EButtonValue value);
    // In code, without a label.
    CCustomButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                  CObjID id, EButtonKind kind, EButtonValue value);

    // The builder that layout texts reach as "CCustomButton".
    static CPaneBuilder<CCustomButton>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Whether a press at the point (in the view's coordinates) is on the
    // button: the point, taken to whole units, lies in the view region.
    virtual bool IsPressLocation(CPointD const& point) const;
    // Reports a click by kind: push and radio kinds send a command with the
    // button's id up the owner chain (a radio button's group turns it on),
    // a check kind toggles and sends a value message (kind 2, new and
    // previous value).
    virtual void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time);
    // Only while visible, active and able: drawn pressed for 0.2 seconds,
    // then ButtonClicked with the process's last event's modifiers and time.
    bool SimulatePress() override;
    // The look: disabled (4) or disactive (5) when not able; inactive (3)
    // when able and inactive; else press (1), rollover (2) or normal (0).
    virtual int ButtonState() const;
    virtual void GetState(EButtonValue& value, CFlags<unsigned int>& flags) const;
    // Takes the value and the three interaction bits from the arguments and
    // redraws the button region when either changed; the redraw flag is
    // not used.
    virtual void SetState(EButtonValue value, CFlags<unsigned int> flags, bool redraw);
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;
    // The label, centred in the interior.
    virtual void DrawInterior(CRegion const& update, CRectL const& interior);
    EButtonValue GetValue() const override { return mValue; }
    // Redraws the button region when the value changes.
    void SetValue(EButtonValue value) override;
    // The bounds.
    virtual void GetButtonRegion(CRegion& region) const;

    // The rounded face by the widget skin, then the interior.
    void Draw(CViewState const& state) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    // While active and able, follows the press to its release; a right
    // click acts as a left one.
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override { Click(click); }

    CString const& GetLabel() const { return mLabel; }
    bool IsFocused() const { return mFocused; }

private:
    EButtonValue mValue;
    CFlags<unsigned int> mFlags;
    CString mLabel;
    bool mFocused = false;
};

// Undefined width and height become 18 before the pane's measure, or what
// shows the label whole when that is more: its line and 6 down, its text and
// the height (the rounded ends) across.
template <>
class CPaneBuilder<CCustomButton> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
