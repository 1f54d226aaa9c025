/*
 * Turns a click on a pane into a menu opened at a chosen point of its bounds, and tracks the
 * pressed and rollover bits meanwhile. Click() finds the point through CalcPopupLocation() and
 * hands it to the static ShowMenu(), which works for any pane because it changes state only
 * through the callback it is given. Mouse events and that callback both end in SetState(), the one
 * place that stores the bits and invalidates the pane.
 */
#include "controls/CMenuPopup.h"

#include "core/CoordinateCast.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"

namespace Dravon {

namespace {

CPaneBuilder<CMenuPopup> gBuilder("CMenuPopup");

// Handed to CMenu::Popup() where a rounding function could go; it leaves each number as it is.
double Unchanged(double x) { return x; }

} // namespace

CPaneBuilder<CMenuPopup>* CMenuPopup::GetBuilder() { return &gBuilder; }

TPopupPosition TPopupPosition::FromLayout(CExpressView const& layout)
{
    return {LyxaPopupPosX(layout, 0.0), LyxaPopupPosY(layout, 1.0), LyxaMenuPosX(layout, 0.0),
            LyxaMenuPosY(layout, 0.0)};
}

void TPopupPosition::Locate(CRectL const& rect, CPointL& point, double& x, double& y) const
{
    // The differences are taken as doubles, so far-apart edges can't overflow an int. Left 10,
    // right 110 and popupX 0.25 give 35.
    point = CPointL(TruncToInt32(rect.left + (double(rect.right) - rect.left) * popupX),
                    TruncToInt32(rect.top + (double(rect.bottom) - rect.top) * popupY));
    x = menuX;
    y = menuY;
}

CMenuPopup::CMenuPopup(CView& parent, CExpressView& layout)
    : CPane(parent, layout), mPosition(TPopupPosition::FromLayout(layout))
{
}

CMenuPopup::CMenuPopup(CView& parent, CExpressView& layout, CRectL const& bounds, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CMenu* menu)
    : CPane(parent, layout, bounds, options, binding, id), mMenu(menu),
      mPosition(TPopupPosition::FromLayout(layout))
{
}

CMenuPopup::CMenuPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CMenu* menu)
    : CPane(parent, bounds, options, binding, id), mMenu(menu)
{
}

// The menu is not deleted here: mMenu is a plain pointer, so the menu must stay alive for as long
// as the pane may use it.
CMenuPopup::~CMenuPopup() { CPane::DestructPane(); }

void CMenuPopup::SetMenu(CMenu* menu)
{
    if (menu == mMenu)
        return;
    mMenu = menu;
    RedrawContent(false);
}

void CMenuPopup::SetPosition(double popupX, double popupY, double menuX, double menuY)
{
    mPosition = {popupX, popupY, menuX, menuY};
}

void CMenuPopup::SetState(CFlags<unsigned int> state, bool)
{
    unsigned int const bits = kPressed | kRollover;
    // Mouse moves come here again and again; without this test each would invalidate the pane.
    // Bits other than these two are ignored.
    if ((state.Get() & bits) == (mState.Get() & bits))
        return;
    mState = (mState.Get() & ~bits) | (state.Get() & bits);
    if (IsVisible()) {
        CRegion region;
        GetPopupRegion(region);
        InvalidateContent(region);
    }
}

bool CMenuPopup::IsPressLocation(CPointL const& point) const
{
    CRegion region;
    GetViewRegion(region);
    return region.Contains(point);
}

void CMenuPopup::GetPopupRegion(CRegion& region) const
{
    CRectL bounds;
    GetBounds(bounds);
    region = CRegion(bounds);
}

void CMenuPopup::CalcPopupLocation(CRectL const& rect, CPointL& point, double& menuX, double& menuY) const
{
    mPosition.Locate(rect, point, menuX, menuY);
}

void CMenuPopup::SetRollover(bool on)
{
    SetState(on ? mState.Get() | kRollover : mState.Get() & ~kRollover, true);
}

void CMenuPopup::MouseEnter(CMouseState const&) { SetRollover(true); }

void CMenuPopup::MouseMove(CMouseState const&) { SetRollover(true); }

void CMenuPopup::MouseMoveContextual(CMouseState const&) { SetRollover(true); }

void CMenuPopup::MouseLeave() { SetRollover(false); }

void CMenuPopup::ShowMenu(CPane& pane, CMenu& menu, CMouseClick const& click, CPointL const& local, double menuX,
                          double menuY, CFlags<unsigned int> state,
                          std::function<void(CFlags<unsigned int>)> const& setState)
{
    // Keeps the click that closed the menu from opening it again.
    if (menu.BeforeClosed(click.Time()))
        return;
    CPointL global = local;
    pane.LocalToGlobal(global);
    // The copy keeps the click's other data, but its place becomes the anchor, so the menu opens
    // at the pane's point and not under the mouse.
    CMouseClick at(click);
    at.SetWhere(CPointD(global.x, global.y));
    setState(state.Get() | kPressed);
    // Pressed and rollover go, unless the pane was pressed before.
    CFlags<unsigned int> const after = state.Get() & ~kRollover;
    try {
        menu.Popup(&pane, at, menuX, menuY, &Unchanged);
    } catch (...) {
        // Without this a throwing menu would leave the pane drawn as pressed.
        setState(after);
        throw;
    }
    setState(after);
}

void CMenuPopup::Click(CMouseClick const& click)
{
    if (!mMenu || !IsActive() || !IsAble())
        return;
    CRectL bounds;
    GetBounds(bounds);
    CPointL point;
    double menuX = 0, menuY = 0;
    CalcPopupLocation(bounds, point, menuX, menuY);
    // mState is passed by value, so the SetState() calls made through the callback don't alter
    // what ShowMenu() restores from.
    ShowMenu(*this, *mMenu, click, point, menuX, menuY, mState,
             [this](CFlags<unsigned int> state) { SetState(state, true); });
}

} // namespace Dravon
