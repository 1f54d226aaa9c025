#include "controls/CCustomButton.h"

#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "windows/CMouseState.h"

namespace Dravon {

namespace {

constexpr unsigned int kInteraction = CCustomButton::kTracking | CCustomButton::kPressed | CCustomButton::kRollover;
// The value message of a check button's click.
constexpr int kValueToggled = 2;
constexpr double kPressSeconds = 0.2;

} // namespace

CCustomButton::CCustomButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, EButtonKind kind, EButtonValue value)
    : CPane(parent, frame, options, binding, id)
    , CButtonControl(kind)
    , mValue(value)
{
}

void CCustomButton::ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time)
{
    switch (Kind()) {
    case kPushButton:
    case kRadioButton:
        SendCommand(CCommandMessage(this, modifiers, time, ID()));
        break;
    case kCheckButton:
        Toggle();
        SendValue(CValueMessage(this, modifiers, time, ID(), kValueToggled));
        break;
    default:
        break;
    }
}

void CCustomButton::Click(CMouseClick const& click)
{
    if (IsVisible() && IsActive() && IsAble())
        ButtonClicked(click.Modifiers(), click.When());
}

bool CCustomButton::SimulatePress()
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    EButtonValue value;
    CFlags<unsigned int> flags;
    GetState(value, flags);
    SetState(value, flags.Get() | kPressed, true);
    Wait(CSystemTime(kPressSeconds));
    SetState(value, flags, true);
    CProcess* const process = CProcess::Get();
    ButtonClicked(process ? process->LastOSEventMods() : CKeyboardMod(),
                  process ? process->LastOSEventTime() : CSystemTime());
    return true;
}

int CCustomButton::ButtonState() const
{
    if (!IsAble())
        return IsActive() ? 4 : 5;
    if (!IsActive())
        return 3;
    if ((mFlags.Get() & kPressed) != 0)
        return 1;
    return (mFlags.Get() & kRollover) != 0 ? 2 : 0;
}

void CCustomButton::GetState(EButtonValue& value, CFlags<unsigned int>& flags) const
{
    value = mValue;
    flags = mFlags;
}

void CCustomButton::SetState(EButtonValue value, CFlags<unsigned int> flags, bool)
{
    mValue = value;
    mFlags.Set((mFlags.Get() & ~kInteraction) | (flags.Get() & kInteraction));
}

} // namespace Dravon
