/*
 * Draws a button face by turning the current state and value into one of the virtual state draws,
 * and works out the sizes and margins its owner lays out with. The looks here come from two
 * helpers, FillFace for a flat face and DrawSkin for a rounded one; many state draws only forward
 * to another draw of the same object, so an override also reaches the looks that forward to it.
 * The size functions read the margins through the virtual getters in the same way. Bounds, state
 * and value must be set before Draw, which changes none of them.
 */
#include "graphics/CButtonGraphic.h"

#include <cstdint>
#include <memory>

#include "core/CoordinateCast.h"
#include "core/UpperLayers.h"
#include "graphics/CBevelButtonGraphic.h"
#include "graphics/CBrush.h"
#include "graphics/CDisclosureButtonGraphic.h"
#include "graphics/CDrawTools.h"
#include "graphics/CEmptyButtonGraphic.h"
#include "graphics/CIconSet.h"
#include "graphics/CSystemPort.h"
#include "graphics/CToolButtonGraphic.h"
#include "graphics/CWidgetSkin.h"

namespace Dravon {
namespace {

// The state draws by row (state) and column (value).
using StateDraw = void (CButtonGraphic::*)(CSystemPort&) const;
// Indexed with the enum values themselves, so the rows must stay in state order and the columns in
// the order Off, On, Neutral. Calling through a pointer to a virtual member still dispatches on
// the object, so the base class's names here reach a subclass's overrides.
constexpr StateDraw kStateDraws[6][3] = {
    {&CButtonGraphic::DrawNormalOff, &CButtonGraphic::DrawNormalOn, &CButtonGraphic::DrawNormalNeutral},
    {&CButtonGraphic::DrawPressOff, &CButtonGraphic::DrawPressOn, &CButtonGraphic::DrawPressNeutral},
    {&CButtonGraphic::DrawRolloverOff, &CButtonGraphic::DrawRolloverOn, &CButtonGraphic::DrawRolloverNeutral},
    {&CButtonGraphic::DrawInactiveOff, &CButtonGraphic::DrawInactiveOn, &CButtonGraphic::DrawInactiveNeutral},
    {&CButtonGraphic::DrawDisabledOff, &CButtonGraphic::DrawDisabledOn, &CButtonGraphic::DrawDisabledNeutral},
    {&CButtonGraphic::DrawDisactiveOff, &CButtonGraphic::DrawDisactiveOn, &CButtonGraphic::DrawDisactiveNeutral},
};

bool ShowsThrough(EButtonState state)
{
    return state == kButtonStateInactive || state == kButtonStateDisabled || state == kButtonStateDisactive;
}

} // namespace

CButtonGraphic::CButtonGraphic(EButtonState state, EButtonValue value) : mState(state), mValue(value) {}

CButtonGraphic::CButtonGraphic(CRectL const& bounds, EButtonState state, EButtonValue value)
    : mBounds(bounds), mState(state), mValue(value)
{
}

CButtonGraphic::CButtonGraphic(CRectL const& bounds, EButtonValue value, bool enabled, bool active, bool pressed,
                               bool rollover)
    : mBounds(bounds), mState(MakeButtonState(enabled, active, pressed, rollover)), mValue(value)
{
}

// The copy constructor takes the view and the shift flag too, while assignment does not: a graphic
// that already belongs to a view can take over another's look and go on drawing for its own view.
CButtonGraphic& CButtonGraphic::operator=(CButtonGraphic const& other)
{
    mBounds = other.mBounds;
    mState = other.mState;
    mValue = other.mValue;
    mDefaulted = other.mDefaulted;
    return *this;
}

CButtonGraphic::~CButtonGraphic() = default;

CButtonGraphic* CButtonGraphic::Make() { return new CButtonGraphic(); }

void CButtonGraphic::Draw(CSystemPort& port) const
{
    // The value plays no part in the defaulted look. A defaulted button in another state, such as
    // Press, goes through the table like any other.
    if (mDefaulted && mState == kButtonStateNormal) {
        DrawDefaulted(port);
        return;
    }
    // Both indexes are forced into the table before use: state 7 with value 5 gives row 0 and
    // column 0, which is DrawNormalOff.
    int const row = mState >= kButtonStateNormal && mState <= kButtonStateDisactive ? mState : kButtonStateNormal;
    int const column = mValue == kButtonOn || mValue == kButtonNeutral ? mValue : kButtonOff;
    (this->*kStateDraws[row][column])(port);
}

void CButtonGraphic::GetInterior(CRectL& interior) const
{
    // The vertical margins add up to 5 either way, so pressing moves the content down by one
    // without resizing it: bounds (0, 0, 40, 24) give (2, 2, 38, 21) normally and (2, 3, 38, 22)
    // when pressed.
    interior = InsetBounds(mState == kButtonStatePress ? CRectL(2, 3, 2, 2) : CRectL(2, 2, 2, 3));
}

// These are the margins GetInterior takes off when not pressed. Change them together, or the
// default size no longer leaves room for the default interior.
void CButtonGraphic::GetOutset(CRectL& outset) const { outset = CRectL(2, 2, 2, 3); }

void CButtonGraphic::GetCushion(CRectL& cushion) const { cushion = CRectL(); }

int CButtonGraphic::DefaultWidth() const
{
    // Read through the virtual getter, so a subclass that changes only its margins gets a matching
    // width. Here it is 22 + 2 + 2 = 26; the cushion is not counted.
    CRectL const outset = Outset();
    return DefaultInteriorWidth() + outset.left + outset.right;
}

int CButtonGraphic::DefaultHeight() const
{
    // Here 18 + 2 + 3 = 23.
    CRectL const outset = Outset();
    return DefaultInteriorHeight() + outset.top + outset.bottom;
}

int CButtonGraphic::DefaultInteriorWidth() const { return 22; }

int CButtonGraphic::DefaultInteriorHeight() const { return 18; }

void CButtonGraphic::SetShiftButtonOnClick(bool shift) { mShiftOnClick = shift; }

bool CButtonGraphic::TransparentButton() const { return ShowsThrough(mState); }

// Among the draws in this class, only this one sets the skin's first flag.
void CButtonGraphic::DrawDefaulted(CSystemPort& port) const { DrawSkin(port, true, false, true, false, false); }

void CButtonGraphic::DrawNormalOff(CSystemPort& port) const { FillFace(port); }

// On is shown with the skin's pressed flag, so it looks the same as DrawPressOff. The two are
// separate calls, though, and overriding one leaves the other as it was.
void CButtonGraphic::DrawNormalOn(CSystemPort& port) const { DrawSkin(port, false, true, true, false, false); }

void CButtonGraphic::DrawNormalNeutral(CSystemPort& port) const { DrawNormalOn(port); }

void CButtonGraphic::DrawPressOff(CSystemPort& port) const { DrawSkin(port, false, true, true, false, false); }

void CButtonGraphic::DrawPressOn(CSystemPort& port) const { DrawPressOff(port); }

void CButtonGraphic::DrawPressNeutral(CSystemPort& port) const { DrawPressOn(port); }

void CButtonGraphic::DrawRolloverOff(CSystemPort& port) const { DrawNormalOff(port); }

void CButtonGraphic::DrawRolloverOn(CSystemPort& port) const { DrawNormalOn(port); }

void CButtonGraphic::DrawRolloverNeutral(CSystemPort& port) const { DrawRolloverOn(port); }

// Calls FillFace itself, so a subclass that restyles DrawNormalOff does not change the inactive
// look.
void CButtonGraphic::DrawInactiveOff(CSystemPort& port) const { FillFace(port); }

void CButtonGraphic::DrawInactiveOn(CSystemPort& port) const { DrawSkin(port, false, true, false, false, false); }

void CButtonGraphic::DrawInactiveNeutral(CSystemPort& port) const { DrawInactiveOn(port); }

void CButtonGraphic::DrawDisabledOff(CSystemPort& port) const { DrawInactiveOff(port); }

void CButtonGraphic::DrawDisabledOn(CSystemPort& port) const { DrawInactiveOn(port); }

// Goes by way of DrawInactiveNeutral and not DrawDisabledOn: a subclass that overrides only
// DrawDisabledOn keeps the inactive look for Neutral.
void CButtonGraphic::DrawDisabledNeutral(CSystemPort& port) const { DrawInactiveNeutral(port); }

void CButtonGraphic::DrawDisactiveOff(CSystemPort& port) const { DrawDisabledOff(port); }

void CButtonGraphic::DrawDisactiveOn(CSystemPort& port) const { DrawDisabledOn(port); }

void CButtonGraphic::DrawDisactiveNeutral(CSystemPort& port) const { DrawDisabledNeutral(port); }

void CButtonGraphic::SetState(bool enabled, bool active, bool pressed, bool rollover, bool defaulted)
{
    mState = MakeButtonState(enabled, active, pressed, rollover);
    // Recomputed on each call, so a button that is disabled or inactive loses the flag until it is
    // passed again.
    mDefaulted = enabled && active && defaulted;
}

CRectL CButtonGraphic::Interior() const
{
    CRectL interior;
    GetInterior(interior);
    return interior;
}

CRectL CButtonGraphic::Outset() const
{
    CRectL outset;
    GetOutset(outset);
    return outset;
}

CRectL CButtonGraphic::Cushion() const
{
    CRectL cushion;
    GetCushion(cushion);
    return cushion;
}

// Makes the classes directly without consulting the registry, so registering or unregistering
// names has no effect here. The caller owns the result.
CButtonGraphic* CButtonGraphic::MakeStyle(EButtonStyle style)
{
    switch (style) {
    case kButtonStyle_Bevel:
        return new CBevelButtonGraphic();
    case kButtonStyle_Disclosure:
        return new CDisclosureButtonGraphic();
    case kButtonStyle_Tool:
        return new CToolButtonGraphic();
    case kButtonStyle_None:
        return new CEmptyButtonGraphic();
    default:
        return new CButtonGraphic();
    }
}

CRectL CButtonGraphic::StyleCushion(EButtonStyle style)
{
    // The cushion comes from a virtual function, so a temporary graphic is made just to be asked
    // and is deleted on return.
    std::unique_ptr<CButtonGraphic> const graphic(MakeStyle(style));
    return graphic ? graphic->Cushion() : CRectL();
}

CRectL CButtonGraphic::FaceIn(CRectL const& bounds) const
{
    CRectL const cushion = Cushion();
    return CRectL(bounds.left + cushion.left, bounds.top + cushion.top, bounds.right - cushion.right,
                  bounds.bottom - cushion.bottom);
}

CPointL CButtonGraphic::SizeAround(int interiorWidth, int interiorHeight) const
{
    CRectL const cushion = Cushion();
    CRectL const outset = Outset();
    // Widening the first operand makes the whole sum 64-bit, so it cannot overflow before it is
    // saturated. With this class's margins an interior of 100 by 20 gives 104 by 25.
    std::int64_t const width =
        std::int64_t(interiorWidth) + cushion.left + cushion.right + outset.left + outset.right;
    std::int64_t const height =
        std::int64_t(interiorHeight) + cushion.top + cushion.bottom + outset.top + outset.bottom;
    return CPointL(SaturateToInt32(width), SaturateToInt32(height));
}

CRectL CButtonGraphic::InsetBounds(CRectL const& sides) const
{
    return CRectL(mBounds.left + sides.left, mBounds.top + sides.top, mBounds.right - sides.right,
                  mBounds.bottom - sides.bottom);
}

void CButtonGraphic::FillFace(CSystemPort& port) const
{
    CBrush eraser(kDrawMode_Normal);
    // The view is tested before it is dereferenced, and the eraser is used only when ViewEraser
    // reports success.
    if (mView && ViewsLayer().ViewEraser(*mView, eraser))
        port.FillRect(mBounds, eraser);
    else
        port.FillRect(mBounds, CDrawTools::Get(true)->Brush_3DFace());
}

void CButtonGraphic::DrawSkin(CSystemPort& port, bool first, bool pressed, bool enabled, bool focused,
                              bool fifth) const
{
    // Starts as the bounds so that the clip is valid without a view too.
    CRectL clip = mBounds;
    if (mView)
        ViewsLayer().ViewVisibleBounds(*mView, clip);
    CWidgetSkin skin(mView, clip, &port);
    skin.DrawRoundedRectButton(mBounds, first, pressed, enabled, focused, fifth);
}

void CButtonGraphic::PlotStateIcon(CSystemPort& port, CIconSet const& set) const
{
    // The icon depends on the state alone; the value has to be settled by which set the caller
    // passes. The state is used as it is, without the range check made in Draw.
    port.Plot(set.ButtonState(mState), mBounds);
}

} // namespace Dravon
