#pragma once

#include "controls/CScrollbarControl.h"
#include "controls/SliderTypes.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

// A scroll bar drawn by the framework: a start arrow, a trough with a
// proportional thumb, an end arrow, in four styles (EScrollbarStyle). A
// click is followed by a CScrollbarTracker: arrows and page areas step and
// repeat faster and faster while held, the thumb follows the mouse; each
// change is reported with the slider value messages (6 begin, 7 change,
// 2 settled, 8 end).
//
// Boxes (CalcBoxes), along the bar: arrows of A at both ends (18; 14 for
// Kavro, 10 for KavroMini), the trough between; the thumb |page| /
// (span + |page|) of the trough, at least the style's minimum (18, 15, 8)
// and at most the trough. A reversed range works mirrored; an empty range,
// or numbers that are not finite, give empty boxes.
class CCustomScrollbar : public CPane, public CScrollbarControl {
public:
    // From a layout: "slider_value", "slider_minimum", "slider_maximum",
    // "scroll_page" (0 each), "scroll_button_increment" (1),
    // "scroll_page_increment" (10), "scrollbar_style" (0),
    // "slider_orientation"; integral values.
    CCustomScrollbar(CView& parent, CExpressView& layout);
    CCustomScrollbar(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, EScrollbarStyle style, ESliderOrient orient, CNumber value, CNumber minimum,
                     CNumber maximum, CNumber page, bool integral);
    ~CCustomScrollbar() override;

    static CPaneBuilder<CCustomScrollbar>* GetBuilder();

    static int DefaultThickness(EScrollbarStyle style);
    static int DefaultLength(EScrollbarStyle style);
    static int DefaultOverlap(EScrollbarStyle style);

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    EScrollbarStyle GetStyle() const { return mStyle; }
    EScrollbarPart GetRolloverPart() const { return mRollover; }
    EScrollbarPart GetPressedPart() const { return mPressed; }
    bool IntegralValues() const { return mIntegral; }

    virtual bool IsHorizontal() const { return !mVertical; }
    virtual bool IsVertical() const { return mVertical; }
    virtual bool HasValidRange() const;
    // Stores and checks the numbers; invalidates the content when any
    // changed and the bar is visible. Sends nothing.
    void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) override;
    // The thumb's offset into the trough for a value; 0 without a thumb.
    virtual int ValueToPosition(CNumber value) const;
    // The value of a thumb offset (see the class comment).
    virtual CNumber PositionToValue(int position) const;
    // The four boxes on the bounds for the numbers; any may be null.
    virtual void CalcBoxes(CNumber value, CNumber minimum, CNumber maximum, CNumber page, CRectL* trough,
                           CRectL* thumb, CRectL* startArrow, CRectL* endArrow) const;
    virtual void GetBoxes(CRectL* trough, CRectL* thumb, CRectL* startArrow, CRectL* endArrow) const;
    // A part's box; the page parts the trough before or after the thumb
    // (with `half`, up to the thumb's middle).
    virtual void GetPartBounds(EScrollbarPart part, CRectL& bounds, bool half) const;
    virtual void SetRolloverPart(EScrollbarPart part, bool invalidate);
    virtual void SetPressedPart(EScrollbarPart part, bool invalidate);
    virtual void SetPartState(EScrollbarPart rollover, EScrollbarPart pressed, bool invalidate);
    // Clamps and stores the value (no message), sets both parts.
    virtual void SetScrollbarState(CNumber value, EScrollbarPart rollover, EScrollbarPart pressed, bool invalidate);
    virtual void RedrawPart(EScrollbarPart part, bool now);
    virtual EScrollbarPart PointToPart(CPointL const& point) const;

    void Draw(CViewState const& state) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    void SetCursor(CMouseState const& state) override;
    void SetContextualCursor(CMouseState const& state) override;
    // Starts a CScrollbarTracker on a valid range while active and able.
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override { Click(click); }
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }

private:
    void Construct(CRectL const& frame, ESliderOrient orient);
    void FollowMouse(CMouseState const& state);

    EScrollbarStyle mStyle = kScrollbarStyle_Default;
    EScrollbarPart mRollover = kScrollbarPart_None;
    EScrollbarPart mPressed = kScrollbarPart_None;
    bool mIntegral = true;
    bool mVertical = false;
};

template <>
class CPaneBuilder<CCustomScrollbar> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    // A missing width or height from "scrollbar_style" and
    // "slider_orientation": thickness across, length along, the thickness
    // both ways when the orientation is automatic.
    void Measure(CContext& context, CExpressView& view) override;
    CView* Build(CView& parent, CExpressView& view) override;
};

} // namespace Dravon
