/*
 * Keeps a value within its limits and reports its changes. The setters here all end in the
 * concrete control's SetValueAndLimits, which can store through StoreAndCheck; calling a setter
 * from that override would recurse without end. ChangeValue adds the message, and two free
 * functions relay an inner control's messages under another identifier.
 */
#include "controls/CSliderControl.h"

#include <cmath>

#include "core/CMessage.h"
#include "views/CPane.h"

namespace Dravon {

namespace {

// The kind of the value message that reports a settled change.
constexpr int kValueSet = 2;

} // namespace

// Treating two non-numbers as equal keeps a repeated one from counting as a change.
bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool PassNumbersOn(CMessenger& messenger, CSliderControl& model, CValueMessage const& message, CObjID const& from)
{
    auto const* const numbers = dynamic_cast<CValMsg<CNumber> const*>(&message);
    if (!numbers || message.ID() != from)
        return false;
    // The model is set first, so a receiver that asks it during the message finds the new value.
    model.SetValue(numbers->NewValue());
    SendNumbersOn(messenger, model.ID(), *numbers);
    return true;
}

void SendNumbersOn(CMessenger& messenger, CObjID const& id, CValMsg<CNumber> const& numbers)
{
    messenger.SendValue(CValMsg<CNumber>(&messenger, numbers.Modifiers(), numbers.Time(), id, numbers.Value(),
                                         numbers.NewValue(), numbers.PreviousValue(), numbers.StartValue()));
}

CSliderControl::CSliderControl(CNumber value, CNumber minimum, CNumber maximum)
    : mValue(value), mMinimum(minimum), mMaximum(maximum)
{
}

bool CSliderControl::StoreAndCheck(CNumber value, CNumber minimum, CNumber maximum)
{
    CNumber const oldValue = mValue;
    CNumber const oldMinimum = mMinimum;
    CNumber const oldMaximum = mMaximum;
    StoreNumbers(value, minimum, maximum);
    CheckValues();
    return !SameNumber(mValue, oldValue) || !SameNumber(mMinimum, oldMinimum) || !SameNumber(mMaximum, oldMaximum);
}

void CSliderControl::SetValue(CNumber value) { SetValueAndLimits(value, GetMinimum(), GetMaximum()); }

void CSliderControl::SetMinimum(CNumber minimum) { SetValueAndLimits(GetValue(), minimum, GetMaximum()); }

void CSliderControl::SetMaximum(CNumber maximum) { SetValueAndLimits(GetValue(), GetMinimum(), maximum); }

void CSliderControl::SetLimits(CNumber minimum, CNumber maximum)
{
    SetValueAndLimits(GetValue(), minimum, maximum);
}

void CSliderControl::ChangeValue(CNumber value, bool always)
{
    CNumber const previous = GetValue();
    SetValueAndLimits(value, GetMinimum(), GetMaximum());
    // Read back, because the control may have adjusted the request: if 15 is clamped to the
    // previous 10, nothing is sent unless `always` is set.
    CNumber const now = GetValue();
    // A number that is not a number differs from everything.
    if (!always && double(now) == double(previous))
        return;
    // A cross-cast: the pane is a sibling base of the concrete object, not a base of this class.
    auto* const pane = dynamic_cast<CPane*>(this);
    if (!pane)
        return;
    pane->SendValue(CValMsg<CNumber>(pane, ID(), kValueSet, now, previous, previous));
}

void CSliderControl::CheckValues()
{
    // The limits are settled before the value is tested against them. With minimum 10, maximum 5
    // and value 7, the maximum becomes 10 and then the value 10.
    if (double(mMinimum) > double(mMaximum))
        mMaximum = mMinimum;
    if (double(mValue) >= double(mMinimum) && double(mValue) <= double(mMaximum))
        return;
    // Not a number fails this comparison too and so ends at the minimum.
    if (double(mValue) >= double(mMinimum))
        mValue = mMaximum;
    else
        mValue = mMinimum;
}

} // namespace Dravon
