#pragma once

#include "controls/CSliderControl.h"
#include "controls/CVeltranoSlider.h"
#include "controls/SliderTypes.h"
#include "graphics/CFont.h"
#include "graphics/TextOptions.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CEditNumber;
class CKeyboardMessage;
class CMouseState;
class CStaticText;
class CValueMessage;

// The ids of an edit slider's two children.
extern CObjID const kID_EditSliderEdit;   // "dravon/editSlider/edit"
extern CObjID const kID_EditSliderSlider; // "dravon/editSlider/slider"

// A number field and a small skinned slider built as one control that also
// holds the value, minimum and maximum itself. Typing in the field moves the
// slider; dragging or stepping the slider rewrites the field. Every number
// message of either child is sent on under the control's own id, with the
// child's kind and numbers, so that a dialog listens to one control. The
// first label laid out inside it becomes its hot-key label and scrub
// handle.
//
// Placement, h half the slider indicator's length, I the edit indent:
//
//   default (field above)            kPosEdit_Right (both centred)
//   +------------------[field]-+     +--------------------------------+
//   |  label      I + h ->|    |     | [==slider====]  [field] <-I+h  |
//   | [=======slider=========] |     +--------------------------------+
//   +--------------------------+
//
// The slider reaches up to 4 pixels into the space between the field and
// its track.
class CEditSlider : public CPane, public CSliderControl {
public:
    using Inherited = CPane;
    using FillFunction = CVeltranoSlider::FillFunction;
    using MapProc = CCustomSlider::MapProc;

    // The pane from "frame", "view_options" (target and invalid on
    // activate added), "view_binding" and "view_id"; the numbers, the
    // field's and the slider's settings from their keys (see the source).
    CEditSlider(CView& parent, CExpressView& layout);
    // The field as high as one line of the font in the window's port with
    // its frame and the white space; the standard style without ticks, the
    // field above.
    CEditSlider(CView& parent, CRectL const& frame, CRectL const& whiteSpace, CFlags<unsigned int> options,
                CFlags<unsigned int> binding, CObjID id, CFont const& font, int editWidth, int editIndent,
                ETextAlign align, int maxCharacters, CFlags<unsigned int> numberFormat, int decimalDigits,
                CNumber value, CNumber minimum, CNumber maximum, CNumber minorIncrement, CNumber majorIncrement,
                bool expressionsDisabled);

    // The builder that layout texts reach as "CEditSlider".
    static CPaneBuilder<CEditSlider>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }

    // Passed to the slider; nothing without one.
    virtual void SetFill(ESliderFill fill, CColor color1, CColor color2, FillFunction function, void* data,
                         bool redraw);
    virtual void SetFillFunction(FillFunction function, void* data, bool redraw);
    virtual void RemoveFill(bool redraw);
    virtual void InvalidateFill(bool redraw);
    virtual void SetTickMarks(ESliderTicks ticks, CNumber location, bool redraw);
    virtual void SetMapProc(MapProc proc, void* data);
    // Stores and checks the three numbers (a minimum above the maximum
    // raises the maximum), then gives the corrected three to the field and
    // the slider. No message.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual void SetDoubleClickDefault(CNumber value);
    virtual void ClearDoubleClickDefault();
    virtual void SetShiftDoubleClickDefault(CNumber value);
    virtual void ClearShiftDoubleClickDefault();
    // The arrow keys' steps: kept here, and handed to the field only (the
    // control steps the slider with its own).
    virtual void SetMinorInc(CNumber increment);
    virtual void SetMajorInc(CNumber increment);
    // The field's; false without one.
    virtual bool GetMixed() const;
    virtual void SetMixed(bool mixed);
    // The children's number messages, sent on under this control's id.
    bool HandleValue(CValueMessage const& message) override;
    // The field takes the focus (with select) when it can and has it not;
    // whether it did, true when there was nothing to do.
    virtual bool SetFocus();

    // The first label inside becomes the control's hot-key label and scrub
    // handle, where it names none already.
    void InitializeView() override;
    // The widths' larger, the heights with 2 between; (0, 0) without both
    // children.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    // Where a child laid out inside goes: kind 0 left of the field down to
    // the slider, 1 left of it down to its bottom, 2 and 3 right of it;
    // any other kind is 0.
    void GetInterior(CRectL& interior, unsigned int kind) const override;
    // The children and the scrubbing label too.
    void SetWantsTrackIdleMessages() override;
    // Up and down arrows step the slider (Shift: the major increment); Tab
    // moves the focus and is used up even with no stop to go to.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    bool HandleHotKey(CKeyboardMessage const& message) override;
    bool CanScrub() const override;
    void Scrub(CMouseState const& state, double delta, int phase) override;
    void DestructPane() override;

    CEditNumber* GetEditField() const { return mEdit; }
    CVeltranoSlider* GetSlider() const { return mSlider; }
    CNumber GetMinorInc() const { return mMinorInc; }
    CNumber GetMajorInc() const { return mMajorInc; }
    // The first label among the children; null without one.
    CStaticText* GetLabel() const;

private:
    void Construct(int editWidth, int editHeight, int editIndent, int unused, CRectL const& whiteSpace,
                   CFont const& font, ETextAlign align, int maxCharacters, CFlags<unsigned int> numberFormat,
                   int decimalDigits, ESliderStyle style, ESliderTicks ticks, CNumber tickLocation,
                   bool expressionsDisabled, ESliderEditPos position);

    CEditNumber* mEdit = nullptr;
    CVeltranoSlider* mSlider = nullptr;
    CNumber mMinorInc = 1.0;
    CNumber mMajorInc = 10.0;
    // Kept from the placement, for GetInterior.
    int mHalfIndicator = 0;
    int mEditLeftInset = 0;
    int mEditRightInset = 0;
    int mEditBottomOffset = 0;
    int mSliderTopOffset = 0;
};

// "CEditSlider" fills an undefined width or height from the field's and
// the slider's default sizes and the edit position.
template <>
class CPaneBuilder<CEditSlider> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
