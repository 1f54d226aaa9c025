#pragma once

#include "controls/CSliderControl.h"
#include "controls/SliderTypes.h"
#include "graphics/EControlSize.h"
#include "windows/CPopup.h"

namespace Dravon {

class CVeltranoSlider;

// The identifier of a slider popup's inner slider.
extern CObjID const kID_SliderPopupSlider;

// A small popup window holding one skinned slider, and a slider value model
// itself: a control that edits a number opens it over itself so that the
// user can drag the value. Every value message of the inner slider is sent
// on under the popup's own identifier, so the owner view hears the popup;
// the arrow keys move the slider by the small step, with Shift by the large
// one (on a vertical popup the up arrow goes down the range).
//
//   +---------------------------+   a horizontal popup: the slider's
//   |   [=====|=============]   |   default length + extra length + 5
//   +---------------------------+   long, its thickness + 9 high
class CSliderPopup : public CPopup, public CSliderControl {
public:
    using Inherited = CPopup;

    // The inner slider's first number argument, `tickLocation`, is the
    // tick mark's value.
    CSliderPopup(CView& owner, int extraLength, CObjID id, EControlSize size, EControlOrient orient,
                 ESliderTicks ticks, CNumber tickLocation, CNumber value, CNumber minimum, CNumber maximum,
                 CNumber smallStep, CNumber largeStep);
    ~CSliderPopup() override;

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // The model's numbers, checked; the slider follows once it exists.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    // The slider's value messages, sent on under the popup's identifier.
    bool HandleValue(CValueMessage const& message) override;

    CView* PopupView() const override;
    // As drawn above; an extra length below 0 counts as none.
    CPointL PopupSize() const override;
    // The arrow keys step the slider while visible, active and able.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    // A press carried into the slider ends: the owner view decides.
    void TrackDispose(CViewTracker* tracker) override;

    // The inner slider; null until the window is built.
    CVeltranoSlider* GetSlider() const { return mSlider; }
    int GetExtraLength() const { return mExtraLength; }
    CNumber GetSmallStep() const { return mSmallStep; }
    CNumber GetLargeStep() const { return mLargeStep; }
    EControlSize GetSize() const { return mSize; }
    EControlOrient GetOrient() const { return mOrient; }
    ESliderTicks GetTicks() const { return mTicks; }
    CNumber GetTickLocation() const { return mTickLocation; }
    bool IsVertical() const { return IsVerticalOrient(mOrient); }

protected:
    // Makes the slider along the window, inset as its orientation wants.
    void DoBuild() override;
    // Opened, the popup takes the keyboard focus (its slider takes none).
    void OpenDisplay() override;
    void DoDispose() override;

private:
    CVeltranoSlider* mSlider = nullptr;
    int mExtraLength = 0;
    CNumber mSmallStep;
    CNumber mLargeStep;
    EControlSize mSize = kControlSize_Normal;
    EControlOrient mOrient = kControlOrient_Default;
    ESliderTicks mTicks = kTicks_None;
    CNumber mTickLocation;
};

} // namespace Dravon
