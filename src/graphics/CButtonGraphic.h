#pragma once

#include "core/CPointL.h"
#include "core/CRectL.h"
#include "graphics/CGraphic.h"
#include "graphics/EButtonState.h"
#include "graphics/EButtonStyle.h"
#include "graphics/EButtonValue.h"

namespace Dravon {

class CButtonGraphic;
class CExpressView;
class CIconSet;
class CView;

// A function that makes a new button graphic, which the caller owns.
using CButtonGraphicFactory = CButtonGraphic* (*)();

// The face of a push-style control: buttons, popup sliders and icon buttons
// own one, set its bounds, state and value before every paint and ask the
// port to draw it (CSystemPort::DrawGraphic). It draws one of eighteen looks,
// a row for each of the six states and a column for each of the three
// values, and answers the control's layout questions: the interior the
// control's content goes in, the margins outside the face (outset) and
// inside it (cushion), and the default size.
//
// The state draws are virtual so that each kind of face restyles only the
// looks it changes; a draw that looks like another calls that draw of the
// same object. So a subclass that changes InactiveOff changes DisabledOff
// and DisactiveOff with it.
//
// Graphics are chosen by style: a number (EButtonStyle), or a class name
// from the layout's "button_style_class", looked up in the process's style
// registry, a map of named factories. The registry is a service: the
// framework's shutdown disposes of it, and the next use makes it again from
// the registrations made at load that are still alive
// (CButtonStyleRegistration), so a name resolves alike in every run of the
// framework. Registering a name that is in the map already changes nothing:
// the first registration wins.
class CButtonGraphic : public CGraphic {
public:
    // A fresh graphic has empty bounds, the given state and value, is not
    // defaulted, has no view and does not shift on click.
    explicit CButtonGraphic(EButtonState state = kButtonStateNormal, EButtonValue value = kButtonOff);
    CButtonGraphic(CRectL const& bounds, EButtonState state, EButtonValue value);
    // The state as SetState makes it, not defaulted.
    CButtonGraphic(CRectL const& bounds, EButtonValue value, bool enabled, bool active, bool pressed, bool rollover);
    CButtonGraphic(CButtonGraphic const& other) = default;
    // Bounds, state, value and defaulted; the view and the shift flag stay.
    CButtonGraphic& operator=(CButtonGraphic const& other);
    ~CButtonGraphic() override;

    // A new fresh plain graphic: the registered factory of
    // "CButtonGraphic".
    static CButtonGraphic* Make();

    // The virtual operations, in the order of their slots.

    // The defaulted look when defaulted in state Normal, else the state draw
    // of the state's row (any state outside 0 ... 5 counts as Normal) and
    // the value's column (1 On, 2 Neutral, anything else Off).
    void Draw(CSystemPort& port) const override;
    virtual void GetInterior(CRectL& interior) const;
    // The margins (left, top, right, bottom) between the bounds and the face
    // outside it, and inside it.
    virtual void GetOutset(CRectL& outset) const;
    virtual void GetCushion(CRectL& cushion) const;
    // The default interior plus the outset.
    virtual int DefaultWidth() const;
    virtual int DefaultHeight() const;
    virtual int DefaultInteriorWidth() const;
    virtual int DefaultInteriorHeight() const;
    virtual void SetShiftButtonOnClick(bool shift);
    // Whether the owner must paint what lies behind the graphic first.
    virtual bool TransparentButton() const;
    virtual void DrawDefaulted(CSystemPort& port) const;
    virtual void DrawNormalOff(CSystemPort& port) const;
    virtual void DrawNormalOn(CSystemPort& port) const;
    virtual void DrawNormalNeutral(CSystemPort& port) const;
    virtual void DrawPressOff(CSystemPort& port) const;
    virtual void DrawPressOn(CSystemPort& port) const;
    virtual void DrawPressNeutral(CSystemPort& port) const;
    virtual void DrawRolloverOff(CSystemPort& port) const;
    virtual void DrawRolloverOn(CSystemPort& port) const;
    virtual void DrawRolloverNeutral(CSystemPort& port) const;
    virtual void DrawInactiveOff(CSystemPort& port) const;
    virtual void DrawInactiveOn(CSystemPort& port) const;
    virtual void DrawInactiveNeutral(CSystemPort& port) const;
    virtual void DrawDisabledOff(CSystemPort& port) const;
    virtual void DrawDisabledOn(CSystemPort& port) const;
    virtual void DrawDisabledNeutral(CSystemPort& port) const;
    virtual void DrawDisactiveOff(CSystemPort& port) const;
    virtual void DrawDisactiveOn(CSystemPort& port) const;
    virtual void DrawDisactiveNeutral(CSystemPort& port) const;

    // The state of a control: disabled, Disabled when active, else
    // Disactive; enabled but inactive, Inactive; enabled and active, Press,
    // Rollover or Normal by the two flags. Only an enabled, active control
    // may be defaulted.
    void SetState(bool enabled, bool active, bool pressed, bool rollover, bool defaulted);

    // Each in a zeroed rectangle, filled by the Get operation.
    CRectL Interior() const;
    CRectL Outset() const;
    CRectL Cushion() const;

    // What a control that owns the graphic needs of its margins: the face
    // inside a control's bounds (the bounds less the cushion), and the
    // control's size around an interior (plus the cushion and the outset
    // on each side, saturating).
    CRectL FaceIn(CRectL const& bounds) const;
    CPointL SizeAround(int interiorWidth, int interiorHeight) const;

    CRectL const& GetBounds() const { return mBounds; }
    void SetBounds(CRectL const& bounds) { mBounds = bounds; }
    EButtonState GetState() const { return mState; }
    EButtonValue GetValue() const { return mValue; }
    void SetValue(EButtonValue value) { mValue = value; }
    bool IsDefaulted() const { return mDefaulted; }
    // The owning view, not owned; the owner stores itself here after making
    // the graphic. Null: the graphic draws for no view.
    CView* GetView() const { return mView; }
    void SetView(CView* view) { mView = view; }
    bool GetShiftButtonOnClick() const { return mShiftOnClick; }

    // The style registry.
    //
    // Adds the name unless it is registered already (the first registration
    // wins); makes the registry's map when there is none.
    static void RegisterStyle(char const* name, CButtonGraphicFactory factory);
    static void UnregisterStyle(char const* name);
    // The graphic registered under the name; a plain graphic for a name
    // that is not registered. Without a registry (nothing registered and no
    // registration alive), the default factory's graphic. A factory that
    // gives none gives a plain graphic.
    static CButtonGraphic* MakeStyle(char const* name, CButtonGraphicFactory defaultFactory);
    // Bevel (1), disclosure (9), tool (10), empty (11), else plain; fresh.
    static CButtonGraphic* MakeStyle(EButtonStyle style);
    // The class named by the layout's "button_style_class", else the
    // graphic of its "button_style" (default 0). Defined with the layout
    // readers, in the layout library.
    static CButtonGraphic* MakeStyle(CExpressView& view, CButtonGraphicFactory defaultFactory);
    // The cushion of the graphic MakeStyle makes (zero when it makes none).
    static CRectL StyleCushion(CExpressView& view, CButtonGraphicFactory defaultFactory);
    static CRectL StyleCushion(EButtonStyle style);

protected:
    // The bounds less the margins (left, top, right, bottom) of `sides`.
    CRectL InsetBounds(CRectL const& sides) const;

    // The looks the state draws are made of.
    //
    // The bounds filled with the view's eraser, or without a view (or a
    // view without one) the drawing tools' 3DFace brush.
    void FillFace(CSystemPort& port) const;
    // The drawing tools' rounded button in the bounds, clipped to the view's
    // visible part (without a view, to the bounds); the flags are the
    // skin's (CWidgetSkin::DrawRoundedRectButton).
    void DrawSkin(CSystemPort& port, bool first, bool pressed, bool enabled, bool focused, bool fifth) const;
    // The icon of the current state from the set, plotted into the bounds.
    void PlotStateIcon(CSystemPort& port, CIconSet const& set) const;

private:
    CRectL mBounds;
    EButtonState mState;
    EButtonValue mValue;
    bool mDefaulted = false;
    CView* mView = nullptr;
    bool mShiftOnClick = false;
};

} // namespace Dravon
