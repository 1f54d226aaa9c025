/*
 * Routes a new page, or new value and limits, into the concrete bar's SetParameters, filling in
 * from the stored numbers what the caller did not give.
 */
#include "controls/CScrollbarControl.h"

namespace Dravon {

CScrollbarControl::CScrollbarControl(CNumber value, CNumber minimum, CNumber maximum, CNumber page,
                                     CNumber buttonInc, CNumber pageInc)
    : CSliderControl(value, minimum, maximum), mPage(page), mButtonInc(buttonInc), mPageInc(pageInc)
{
    // Inside a constructor this virtual call cannot reach an override in a class derived from this
    // one.
    CheckValues();
}

void CScrollbarControl::SetPage(CNumber page) { SetParameters(GetValue(), GetMinimum(), GetMaximum(), page); }

void CScrollbarControl::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    SetParameters(value, minimum, maximum, GetPage());
}

} // namespace Dravon
