#pragma once

#include <memory>

#include "controls/CSliderControl.h"
#include "controls/SliderTypes.h"
#include "graphics/CIconSet.h"
#include "graphics/EButtonStyle.h"
#include "graphics/EControlSize.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CButtonGraphic;
class CCommandMessage;
class CMouseClick;
class CMouseState;
class CSliderPopup;
class CValueMessage;

// The identifier of a popup slider's slider popup.
extern CObjID const kID_PopupSliderPopup;

// A small button (an icon on a button graphic) holding a value: a click
// pops up a slider window (CSliderPopup) next to it, and moving that slider
// changes the value, each of the popup's value messages sent on under the
// button's own identifier.
//
//   quick click         -> the popup opens and stays open; a second click
//                          (or one elsewhere) closes it
//   press held past the -> the popup opens, the press is carried into its
//   double-click time      slider, and the release closes it
//
// The button shows the popup's state (pressed while open) and the rollover,
// not the value.
class CPopupSlider : public CPane, public CSliderControl {
public:
    using Inherited = CPane;

    // The state flags.
    enum : unsigned int {
        kPopupOpen = 0x2,
        kRollover = 0x4,
    };

    // Value and limits from "slider_value", "slider_minimum" and
    // "slider_maximum", the popup's look from "control_size",
    // "control_orient", "slider_ticks" and "slider_tick_loc", the face from
    // "button_style" (or "button_style_class"), "icon" and "icon_offset",
    // the anchors from "popup_pos_x"/"_y" and "menu_pos_x"/"_y", the slider's
    // extent from "slider_positions" (101) and its steps from
    // "minor_increment" (1) and "major_increment" (10 times the minor).
    CPopupSlider(CView& parent, CExpressView& layout);
    CPopupSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, EControlSize size, EControlOrient orient, ESliderTicks ticks, CNumber tickLocation,
                 EButtonStyle style, int positions, CNumber value, CNumber minimum, CNumber maximum,
                 CNumber minorIncrement, CNumber majorIncrement);
    CPopupSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, EControlSize size, EControlOrient orient, ESliderTicks ticks, CNumber tickLocation,
                 EButtonStyle style, CIconSet const& icon, CPointL const& iconOffset, int positions, CNumber value,
                 CNumber minimum, CNumber maximum, CNumber minorIncrement, CNumber majorIncrement);

    static CPaneBuilder<CPopupSlider>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Stores and checks the numbers and hands them to the popup when there
    // is one; nothing is redrawn.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual void SetPosition(double popupX, double popupY, double menuX, double menuY);
    virtual void GetState(CFlags<unsigned int>& flags) const;
    // Takes the open and rollover bits, invalidating the content when
    // either changed.
    virtual void SetState(CFlags<unsigned int> flags, bool redraw);
    // The state's icon centred in the interior, moved by the icon offset.
    virtual void DrawInterior(CRegion const& region, CRectL const& interior);
    // The popup's closing clears the open bit.
    bool HandleCommand(CCommandMessage const& message) override;
    // The popup's value messages, sent on under this button's identifier.
    bool HandleValue(CValueMessage const& message) override;
    // The anchor at the popup fractions of the bounds, and the menu
    // fractions.
    virtual void CalcPopupLocation(CRectL const& bounds, CPointL& anchor, double& menuX, double& menuY) const;

    void DestructPane() override;
    // The background, the graphic in its state, then the interior.
    void Draw(CViewState const& state) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    // Opens the popup (made at the first click) or closes it; a click that
    // is not the button's closes the popups above its window.
    void Click(CMouseClick const& click) override;
    // The icon's size (or the graphic's default interior) with the
    // graphic's cushion and outset.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // The end of a press carried into the popup: released later than the
    // double-click interval, it closes the popup.
    void TrackDispose(CViewTracker* tracker) override;

    CSliderPopup* GetPopup() const { return mPopup.get(); }
    CButtonGraphic* GetGraphic() const { return mGraphic.get(); }
    CIconSet const& GetIcon() const { return mIcon; }
    int GetSliderPositions() const { return mSliderPositions; }
    CNumber GetMinorIncrement() const { return mMinorIncrement; }
    CNumber GetMajorIncrement() const { return mMajorIncrement; }

private:
    void SetRollover(bool on);
    void SetOpen(bool open);

    std::unique_ptr<CButtonGraphic> mGraphic;
    EControlSize mSize = kControlSize_Normal;
    EControlOrient mOrient = kControlOrient_Default;
    ESliderTicks mTicks = kTicks_None;
    CNumber mTickLocation;
    EButtonStyle mStyle = kButtonStyle_Default;
    CIconSet mIcon;
    CPointL mIconOffset;
    CFlags<unsigned int> mFlags;
    double mPopupX = 0.0;
    double mPopupY = 1.0;
    double mMenuX = 0.0;
    double mMenuY = 0.0;
    std::unique_ptr<CSliderPopup> mPopup;
    int mSliderPositions = 101;
    CNumber mMinorIncrement = 1.0;
    CNumber mMajorIncrement = 10.0;
};

// "CPopupSlider" gives an undefined width or height the layout's interior
// ("interior_width", "interior_height"; the graphic's default, 16 without
// one) with the graphic's outset on both sides.
template <>
class CPaneBuilder<CPopupSlider> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
