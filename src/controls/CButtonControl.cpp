/*
 * Flips a button's value through the accessors each button class implements.
 */
#include "controls/CButtonControl.h"

namespace Dravon {

void CButtonControl::Toggle()
{
    EButtonValue const value = GetValue();
    SetValue(value == kButtonOff || value == kButtonNeutral ? kButtonOn : kButtonOff);
}

} // namespace Dravon
