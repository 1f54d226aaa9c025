#pragma once

#include "core/CObjID.h"
#include "graphics/EButtonValue.h"

namespace Dravon {

// What kind of button a control is.
enum EButtonKind : int {
    kPushButton = 0,
    kCheckButton = 1,
    kRadioButton = 2,
    kCTAGroupButton = 3, // a push button of a call-to-action group
};

// The small interface every button carries beside its view class: its kind,
// fixed when it is made, and its value, which the button itself stores. A
// container treats any button alike through it.
class CButtonControl {
public:
    explicit CButtonControl(EButtonKind kind) : mKind(kind) {}
    virtual ~CButtonControl() = default;
    CButtonControl(CButtonControl const&) = delete;
    CButtonControl& operator=(CButtonControl const&) = delete;

    // The button's messenger's identifier.
    virtual CObjID ID() const = 0;
    virtual void ID(CObjID id) = 0;
    // Presses the button as the keyboard would; false when it cannot be
    // pressed now.
    virtual bool SimulatePress() = 0;
    virtual bool IsPerformingAction() { return false; }
    virtual bool HasNeutralValue() const { return false; }
    virtual EButtonValue GetValue() const = 0;
    virtual void SetValue(EButtonValue value) = 0;

    EButtonKind Kind() const { return mKind; }
    bool IsPushKind() const { return mKind == kPushButton || mKind == kCTAGroupButton; }
    bool IsCheckKind() const { return mKind == kCheckButton; }
    bool IsRadioKind() const { return mKind == kRadioButton; }
    bool CanBeNeutral() const { return HasNeutralValue(); }

    EButtonValue Value() const { return GetValue(); }
    void Value(EButtonValue value) { SetValue(value); }
    bool IsOn() const { return GetValue() == kButtonOn; }
    bool IsOff() const { return GetValue() == kButtonOff; }
    bool IsNeutral() const { return GetValue() == kButtonNeutral; }
    void Set(bool on) { SetValue(on ? kButtonOn : kButtonOff); }
    void SetOn() { SetValue(kButtonOn); }
    void SetOff() { SetValue(kButtonOff); }
    void SetNeutral() { SetValue(kButtonNeutral); }
    // Neutral and off become on; on (and any other number) becomes off.
    void Toggle();

private:
    EButtonKind mKind;
};

} // namespace Dravon
