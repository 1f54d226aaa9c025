#pragma once

#include "controls/CSliderControl.h"

namespace Dravon {

// The numeric state of a scroll bar: a slider's value and limits, the page
// (the visible part, the knob's proportion) and the steps of the arrows and
// of a click in the track. Every change of value, limits or page reaches
// the concrete scroll bar through SetParameters; the two steps are only
// stored.
class CScrollbarControl : public CSliderControl {
public:
    // Stores the numbers, then CheckValues.
    CScrollbarControl(CNumber value, CNumber minimum, CNumber maximum, CNumber page, CNumber buttonInc,
                      CNumber pageInc);

    virtual CNumber GetPage() const { return mPage; }
    virtual CNumber GetButtonInc() const { return mButtonInc; }
    virtual CNumber GetPageInc() const { return mPageInc; }
    virtual void SetPage(CNumber page);
    virtual void SetButtonInc(CNumber step) { mButtonInc = step; }
    virtual void SetPageInc(CNumber step) { mPageInc = step; }
    // Stores, checks and shows the four numbers.
    virtual void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) = 0;

    // SetParameters with the stored page.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;

protected:
    void StorePage(CNumber page) { mPage = page; }

private:
    CNumber mPage;
    CNumber mButtonInc;
    CNumber mPageInc;
};

} // namespace Dravon
