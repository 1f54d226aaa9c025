/*
 * Adds a menu and a down-arrow to the icon button. Drawing reuses the base class's PlotCentred for
 * both icon and arrow, with the interior's proportions deciding whether the icon appears at all.
 * Mouse handlers change only the pressed and rollover bits, and they do so through
 * SetDropDownState, which does nothing when neither bit changes. Click works out an anchor from
 * the popup fractions, converts it to global coordinates and opens the menu there, setting the
 * pressed bit before and putting it back after.
 */
#include "controls/CIconButtonDropDown.h"

#include <cstdint>

#include "core/CPointD.h"
#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"

namespace Dravon {

namespace {

CPaneBuilder<CIconButtonDropDown> gBuilder("CIconButtonDropDown");

// The arrow's column at the right of a wide button.
constexpr int kArrowColumn = 12;
constexpr double kDarkBrightness = 0.47;
// The bits SetDropDownState may change; the button's other state flags pass through it untouched.
constexpr unsigned int kDropDownBits = CCustomButton::kPressed | CCustomButton::kRollover;

// Without a process object the interface counts as light.
bool IsDark()
{
    CProcess const* const process = CProcess::Get();
    return process != nullptr && process->GetBrightness() < kDarkBrightness;
}

} // namespace

CPaneBuilder<CIconButtonDropDown>* CIconButtonDropDown::GetBuilder() { return &gBuilder; }

// The default fractions put the anchor at the button's left edge and bottom, so the menu hangs
// below the button.
CIconButtonDropDown::CIconButtonDropDown(CView& parent, CExpressView& view)
    : CIconButton(parent, view)
    , mPopupX(LyxaPopupPosX(view, 0.0))
    , mPopupY(LyxaPopupPosY(view, 1.0))
    , mMenuX(LyxaMenuPosX(view, 0.0))
    , mMenuY(LyxaMenuPosY(view, 0.0))
{
    ReadArrows(view);
}

CIconButtonDropDown::CIconButtonDropDown(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                         CFlags<unsigned int> binding, CObjID id, CIconSet const& icon,
                                         CPointL const& offset, EButtonStyle style, EButtonKind kind,
                                         EButtonValue value)
    : CIconButton(parent, frame, options, binding, id, icon, offset, style, kind, value)
{
}

void CIconButtonDropDown::ReadArrows(CExpressView& view)
{
    view.Find_CIconSet("arrow", mArrow);
    view.Find_CIconSet("arrow_dbg", mArrowDBG);
}

void CIconButtonDropDown::SetMenu(CMenu* menu)
{
    if (menu == mMenu)
        return;
    mMenu = menu;
    RedrawContent(false);
}

// Nothing is redrawn, because the fractions matter only when a click asks CalcPopupLocation for
// the anchor.
void CIconButtonDropDown::SetPosition(double popupX, double popupY, double menuX, double menuY)
{
    mPopupX = popupX;
    mPopupY = popupY;
    mMenuX = menuX;
    mMenuY = menuY;
}

void CIconButtonDropDown::GetDropDownState(CFlags<unsigned int>& flags) const
{
    EButtonValue value;
    GetState(value, flags);
}

void CIconButtonDropDown::SetDropDownState(CFlags<unsigned int> flags, bool)
{
    EButtonValue value;
    CFlags<unsigned int> current;
    GetState(value, current);
    // The XOR finds the bits that differ and the mask drops those not handled here. This early
    // return keeps repeated mouse moves from redrawing the button.
    if (((current.Get() ^ flags.Get()) & kDropDownBits) == 0)
        return;
    // SetState redraws the button region, the popup region here.
    SetState(value, (current.Get() & ~kDropDownBits) | (flags.Get() & kDropDownBits), true);
}

void CIconButtonDropDown::GetPopupRegion(CRegion& region) const
{
    CRectL bounds;
    GetBounds(bounds);
    region = CRegion(bounds);
}

void CIconButtonDropDown::CalcPopupLocation(CRectL const& rect, CPointL& location, double& menuX,
                                            double& menuY) const
{
    // With the default fractions 0 and 1, a button from (10, 20) to (110, 44) gives the anchor
    // (10, 44); a horizontal fraction of 0.5 would move it to x = 60.
    location = CPointL(static_cast<int>(rect.left + (rect.right - rect.left) * mPopupX),
                       static_cast<int>(rect.top + (rect.bottom - rect.top) * mPopupY));
    menuX = mMenuX;
    menuY = mMenuY;
}

bool CIconButtonDropDown::IsPressLocation(CPointD const& point) const { return CIconButton::IsPressLocation(point); }

CIconSet const& CIconButtonDropDown::ArrowSet(bool wide) const
{
    // The layout's dark arrow is considered only when there is also a normal one; an "arrow_dbg"
    // alone falls through to the stock arrows, medium for a wide button and large otherwise.
    if (mArrow.Width() != 0)
        return mArrowDBG.Width() != 0 && IsDark() ? mArrowDBG : mArrow;
    CDrawTools* const tools = CDrawTools::Get(true);
    return wide ? tools->IconSet_PopupDnArrowMd() : tools->IconSet_PopupDnArrowLg();
}

void CIconButtonDropDown::DrawInterior(CRegion const&, CRectL const& interior)
{
    CPointL const offset = GetIconOffset();
    // Compared in 64 bits so that extreme coordinates cannot overflow. For an interior 40 wide and
    // 20 high the arrow column starts at 28, the icon is centred at x = 14 and the arrow at x =
    // 34. The icon offset moves the icon but not the arrow, and equal sides take the arrow-only
    // path.
    if (std::int64_t(interior.right) - interior.left > std::int64_t(interior.bottom) - interior.top) {
        int const arrowLeft = LayoutSum(interior.right, -kArrowColumn);
        PlotCentred(GetBestIconSet(), CentreOf(CRectL(interior.left, interior.top, arrowLeft, interior.bottom), offset));
        PlotCentred(ArrowSet(true),
                    CPointL(LayoutSum(interior.right, -kArrowColumn / 2), CentreOf(interior).y));
        return;
    }
    PlotCentred(ArrowSet(false), CentreOf(interior));
}

void CIconButtonDropDown::MouseEnter(CMouseState const&)
{
    CFlags<unsigned int> flags;
    GetDropDownState(flags);
    // Adds rollover to the current bits rather than replacing them, so a pressed state survives
    // the mouse moving over the button.
    SetDropDownState(flags.Get() | kRollover, true);
}

void CIconButtonDropDown::MouseMove(CMouseState const& state) { MouseEnter(state); }

void CIconButtonDropDown::MouseMoveContextual(CMouseState const& state) { MouseEnter(state); }

void CIconButtonDropDown::MouseLeave()
{
    CFlags<unsigned int> flags;
    GetDropDownState(flags);
    SetDropDownState(flags.Get() & ~unsigned(kRollover), true);
}

void CIconButtonDropDown::Click(CMouseClick const& click)
{
    if (mMenu == nullptr || !IsActive() || !IsAble())
        return;
    // A click timed before the menu closed is dropped, so a click made while the menu was still up
    // does not open it again.
    if (mMenu->BeforeClosed(click.When()))
        return;
    CRectL bounds;
    GetBounds(bounds);
    CPointL location;
    double menuX = 0.0;
    double menuY = 0.0;
    CalcPopupLocation(bounds, location, menuX, menuY);
    CPointD anchor(location.x, location.y);
    LocalToGlobal(anchor);
    // The incoming click is const, so a copy carries the global anchor, and the menu opens there
    // and not at the mouse position.
    CMouseClick copy(click);
    copy.SetWhere(anchor);

    // Read before the pressed bit is set, so that the last call can return that bit to its earlier
    // value. Rollover is cleared at the same time, as the mouse may have left the button while the
    // menu was up; a later move sets it again. The button must still exist when Popup returns.
    CFlags<unsigned int> before;
    GetDropDownState(before);
    SetDropDownState(before.Get() | kPressed, true);
    mMenu->Popup(this, copy, menuX, menuY, nullptr);
    SetDropDownState(before.Get() & ~unsigned(kRollover), true);
}

} // namespace Dravon
