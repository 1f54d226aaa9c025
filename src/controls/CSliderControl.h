#pragma once

#include "core/CNumber.h"
#include "core/CObjID.h"

namespace Dravon {

class CMessenger;
class CValueMessage;
template <class T>
class CValMsg;

// The numeric state of a slider-like control: a value between a minimum and
// a maximum. A concrete control inherits it beside a pane class, stores the
// numbers through SetValueAndLimits (clamping or snapping them as it
// shows them) and reports changes its receivers must hear of through
// ChangeValue, as a value message of kind 2 carrying (new, previous,
// previous).
//
// After CheckValues: minimum <= maximum and minimum <= value <= maximum.
class CSliderControl {
public:
    // Stores the numbers unchecked.
    CSliderControl(CNumber value, CNumber minimum, CNumber maximum);
    virtual ~CSliderControl() = default;

    // The control's identifier: the pane's object id.
    virtual CObjID ID() const = 0;
    virtual void ID(CObjID id) = 0;

    virtual CNumber GetValue() const { return mValue; }
    virtual CNumber GetMinimum() const { return mMinimum; }
    virtual CNumber GetMaximum() const { return mMaximum; }
    // Each passes the stored numbers it does not change to
    // SetValueAndLimits.
    virtual void SetValue(CNumber value);
    virtual void SetMinimum(CNumber minimum);
    virtual void SetMaximum(CNumber maximum);
    virtual void SetLimits(CNumber minimum, CNumber maximum);
    // Stores, checks and shows the three numbers.
    virtual void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) = 0;
    // Sets the value and, when it changed (or `always`), sends the pane's
    // messenger chain a value message of kind 2. A model outside a pane
    // changes silently.
    virtual void ChangeValue(CNumber value, bool always);
    // The maximum is raised to the minimum; a value below the minimum, or
    // not a number, becomes the minimum, one above the maximum the maximum.
    virtual void CheckValues();

protected:
    // For the concrete controls, which store what SetValueAndLimits gets.
    void StoreNumbers(CNumber value, CNumber minimum, CNumber maximum)
    {
        mValue = value;
        mMinimum = minimum;
        mMaximum = maximum;
    }
    void StoreValue(CNumber value) { mValue = value; }
    // Stores the three numbers and checks them (CheckValues); answers
    // whether any of them differs from before.
    bool StoreAndCheck(CNumber value, CNumber minimum, CNumber maximum);

private:
    CNumber mValue;
    CNumber mMinimum;
    CNumber mMaximum;
};

// Whether two numbers are the same: equal, or both not a number.
bool SameNumber(double a, double b);

// Passes on the value messages with numbers (CValMsg<CNumber>) of the inner
// control `from`: the model takes the new value, and `messenger` sends the
// message on under `model`'s identifier, with its modifiers, time, kind and
// numbers. Answers false, doing nothing, for any other message.
bool PassNumbersOn(CMessenger& messenger, CSliderControl& model, CValueMessage const& message, CObjID const& from);
// Sends a copy of `numbers` from `messenger` under `id`: the same
// modifiers, time, kind and numbers.
void SendNumbersOn(CMessenger& messenger, CObjID const& id, CValMsg<CNumber> const& numbers);

} // namespace Dravon
