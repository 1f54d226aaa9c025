#pragma once

#include <memory>

#include "controls/CSliderControl.h"
#include "controls/SliderTypes.h"
#include "graphics/CFont.h"
#include "graphics/TextOptions.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CCommandMessage;
class CEditNumber;
class CFontMetrics;
class CKeyboardMessage;
class CMouseClick;
class CMouseState;
class CSliderPopup;
class CValueMessage;

// The ids of an edit popup slider's field and popup.
extern CObjID const kID_EditPopupSliderEdit;  // "dravon/editPopupSlider/edit"
extern CObjID const kID_EditPopupSliderPopup; // "dravon/editPopupSlider/popup"

// A compact number control: a frameless number field with a drop-down
// button at its right end that opens a slider in a popup window under the
// control, its right edge on the control's. Moving that slider rewrites the
// field, typing in the field moves the slider; the control holds the value
// itself and sends every number message of the field and the popup on
// under its own id.
//
//   +-------------------------+----+
//   | field (inset 2)         | \/ |   the button DropDownButtonWidth wide
//   +-------------------------+----+
//                  +---------------+
//                  |  [===|=====]  |   the popup, made at the first click
//                  +---------------+
//
// A quick click opens the popup and leaves it open (a second click closes
// it); a press held past the double-click interval closes it on release.
class CEditPopupSlider : public CPane, public CSliderControl {
public:
    using Inherited = CPane;

    // The pane from "frame", "view_options" (target and invalid on
    // activate added), "view_binding" and "view_id"; the numbers, the
    // field's settings and the popup's from their keys.
    CEditPopupSlider(CView& parent, CExpressView& layout);
    CEditPopupSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, CFont const& font, ETextAlign align, int maxCharacters,
                     CFlags<unsigned int> numberFormat, int decimalDigits, int sliderPositions, CNumber value,
                     CNumber minimum, CNumber maximum, CNumber minorIncrement, CNumber majorIncrement,
                     bool expressionsDisabled);
    ~CEditPopupSlider() override;

    // The builder that layout texts reach as "CEditPopupSlider".
    static CPaneBuilder<CEditPopupSlider>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Stores and checks the numbers, then gives the corrected three to the
    // field and, once made, the popup. No message.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual bool GetMixed() const;
    virtual void SetMixed(bool mixed);
    // Steps the field by the major or the minor increment.
    virtual void Increment(bool major);
    virtual void Decrement(bool major);
    // The field's area, the field inside it (inset 2), and the button.
    virtual CRectL GetItemFrame() const;
    virtual CRectL GetItemRect() const;
    virtual CRectL GetPopupRect() const;
    // Clears the rollover mark.
    virtual void HandlePopupRollover(CMouseState const& state);
    CMessenger* GetDefaultBullseye() override;
    CMessenger* GetRetireBullseye() override;
    // The popup's closing clears the open mark.
    bool HandleCommand(CCommandMessage const& message) override;
    // The field's and the popup's number messages, sent on under this
    // control's id.
    bool HandleValue(CValueMessage const& message) override;

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    // The face, then the frame and the button, pressed while open.
    void Draw(CViewState const& state) override;
    void MouseEnter(CMouseState const& state) override { HandlePopupRollover(state); }
    void MouseMove(CMouseState const& state) override { HandlePopupRollover(state); }
    void MouseMoveContextual(CMouseState const& state) override { HandlePopupRollover(state); }
    void MouseLeave() override;
    // A click on the button of an able, active control opens the popup
    // (made at the first click) or closes it; any other click closes the
    // popups above the control's window.
    void Click(CMouseClick const& click) override;
    // A press held past the double-click interval closes the popup.
    void TrackDispose(CViewTracker* tracker) override;
    // Up and down arrows step the field (Shift: the major increment); Tab
    // moves the focus on.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    bool HandleHotKey(CKeyboardMessage const& message) override;
    bool CanScrub() const override;
    void Scrub(CMouseState const& state, double delta, int phase) override;
    void DestructPane() override;

    CEditNumber* GetEditField() const { return mEdit; }
    CSliderPopup* GetPopup() const { return mPopup.get(); }
    bool IsOpen() const { return mOpen; }
    int GetSliderPositions() const { return mSliderPositions; }
    CNumber GetMinorInc() const { return mMinorInc; }
    CNumber GetMajorInc() const { return mMajorInc; }

    static int GetPopupWidth(int height);
    // A field without a frame and the button.
    static int DefaultWidth(int height);
    static int DefaultHeight(CFontMetrics const& metrics);

private:
    void Construct(CFont const& font, ETextAlign align, int maxCharacters, CFlags<unsigned int> numberFormat,
                   int decimalDigits, bool expressionsDisabled);
    void SetOpen(bool open);

    CEditNumber* mEdit = nullptr;
    std::unique_ptr<CSliderPopup> mPopup;
    CFont mFont;
    int mSliderPositions = 101;
    CNumber mMinorInc = 1.0;
    CNumber mMajorInc = 10.0;
    ESliderTicks mTicks = kTicks_None;
    CNumber mTickLocation;
    bool mRollover = false;
    bool mOpen = false;
};

// "CEditPopupSlider" measures a width for the digits of its limits and a
// one-line height, each only when the layout leaves it open.
template <>
class CPaneBuilder<CEditPopupSlider> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
