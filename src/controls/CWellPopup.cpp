/*
 * Draws a two-part control and turns mouse input into a command or a menu. The geometry methods
 * derive both parts from the current bounds, and Draw and Click share them, so overriding
 * GetItemRect moves the painted well and its hit area together. Pressed and rollover are bits in
 * mState, written through SetState by the mouse handlers, the tracker, the simulated press and the
 * menu callback. A press in the well goes to a tracker that ends in ButtonClicked; one on the
 * arrow opens mMenu.
 */
#include "controls/CWellPopup.h"

#include <memory>

#include "controls/CMenuPopup.h"
#include "controls/CWellPopupTracker.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/ThemeMetrics.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"

namespace Dravon {

namespace {

CPaneBuilder<CWellPopup> gBuilder("CWellPopup");

// How long a simulated press holds the well down.
constexpr double kSimulatedPress = 0.2;

} // namespace

CPaneBuilder<CWellPopup>* CWellPopup::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CWellPopup>::Build(CView& parent, CExpressView& view) { return new CWellPopup(parent, view); }

// Fills in just the metrics the layout left undefined, so a layout that gives a width keeps it and
// gets the default height. The base Measure runs last so that it finds both set.
void CPaneBuilder<CWellPopup>::Measure(CContext& context, CExpressView& view)
{
    CPointL const size = CWellPopup::CalcDefaultSize(CWellPopup::kDefaultWellWidth, CWellPopup::kDefaultWellHeight);
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth)))
        view.SetMetric(CExpressView::kWidth, size.x);
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight)))
        view.SetMetric(CExpressView::kHeight, size.y);
    CPaneBuilder<CPane>::Measure(context, view);
}

int CWellPopup::GetPopupWidth(int height) { return DropDownButtonWidth(height); }

// The arrow's width depends on height, so it is worked out first, from the height plus 4. The
// default 24 by 16 well gives tall = 20, which is below 22, so the arrow is 18 wide and the pane
// 24 + 18 + 4 = 46 by 16 + 3 = 19.
CPointL CWellPopup::CalcDefaultSize(int width, int height)
{
    int const tall = LayoutSum(height, 4);
    return CPointL(LayoutSum(LayoutSum(width, DropDownButtonWidth(tall)), 4), LayoutSum(height, 3));
}

CWellPopup::CWellPopup(CView& parent, CExpressView& layout)
    : CPane(parent, layout), mPosition(TPopupPosition::FromLayout(layout))
{
}

CWellPopup::CWellPopup(CView& parent, CExpressView& layout, CRectL const& bounds, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CMenu* menu)
    : CPane(parent, layout, bounds, options, binding, id), mMenu(menu),
      mPosition(TPopupPosition::FromLayout(layout))
{
}

CWellPopup::CWellPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CMenu* menu)
    : CPane(parent, bounds, options, binding, id), mMenu(menu)
{
}

CWellPopup::~CWellPopup() { CPane::DestructPane(); }

// The menu is kept as a plain pointer that this class does not delete, so it must stay alive while
// set. With null, clicks on the arrow do nothing.
void CWellPopup::SetMenu(CMenu* menu)
{
    if (menu == mMenu)
        return;
    mMenu = menu;
    RedrawContent(false);
}

void CWellPopup::SetPosition(double popupX, double popupY, double menuX, double menuY)
{
    mPosition = {popupX, popupY, menuX, menuY};
}

CRectL CWellPopup::GetItemFrame() const
{
    CRectL bounds;
    GetBounds(bounds);
    return CRectL(bounds.left, bounds.top, bounds.right - GetPopupWidth(bounds.bottom - bounds.top), bounds.bottom);
}

// In a pane 46 by 19 at the origin the arrow takes 18, the frame runs from 0 to 28 and this
// rectangle from 2 to 26. The border of 2 belongs to neither part, so Click ignores a press there.
CRectL CWellPopup::GetItemRect() const
{
    CRectL const frame = GetItemFrame();
    return CRectL(frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2);
}

CRectL CWellPopup::GetPopupRect() const
{
    CRectL bounds;
    GetBounds(bounds);
    return CRectL(bounds.right - GetPopupWidth(bounds.bottom - bounds.top), bounds.top, bounds.right, bounds.bottom);
}

void CWellPopup::GetRolloverRegion(CRegion& region) const
{
    CRectL bounds;
    GetBounds(bounds);
    region = CRegion(bounds);
}

void CWellPopup::GetPopupRegion(CRegion& region) const { region = CRegion(GetPopupRect()); }

void CWellPopup::GetButtonRegion(CRegion& region) const { region = CRegion(GetItemRect()); }

bool CWellPopup::IsRolloverLocation(CPointL const& point) const
{
    CRegion region;
    GetRolloverRegion(region);
    return region.Contains(point);
}

bool CWellPopup::IsPopupLocation(CPointL const& point) const
{
    CRegion region;
    GetPopupRegion(region);
    return region.Contains(point);
}

bool CWellPopup::IsButtonLocation(CPointL const& point) const
{
    CRegion region;
    GetButtonRegion(region);
    return region.Contains(point);
}

// Bits other than these two are ignored: with mState 0x4, a state of 0x7 stores 0x6. The unnamed
// flag has no effect, so a real change invalidates the view whichever value the caller passes.
void CWellPopup::SetState(CFlags<unsigned int> state, bool)
{
    unsigned int const bits = kPressed | kRollover;
    if ((state.Get() & bits) == (mState.Get() & bits))
        return;
    mState = (mState.Get() & ~bits) | (state.Get() & bits);
    InvalidateView();
}

void CWellPopup::DrawWell(CViewState const& state, CRectL const& rect)
{
    if (CSystemPort* const port = state.GetPort())
        port->EraseRect(rect, CDrawTools::Get(true)->Brush_White());
}

// The tracker's release and SimulatePress both end here, so an override sees real and simulated
// clicks alike.
void CWellPopup::ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time)
{
    InvalidateContent();
    SendCommand(CCommandMessage(this, modifiers, time, ID()));
}

bool CWellPopup::SimulatePress()
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    CFlags<unsigned int> const before = mState;
    SetState(before.Get() | kPressed, true);
    Wait(kSimulatedPress);
    SetState(before, true);
    // Without a process object the click carries default modifiers and the current time.
    CProcess* const process = CProcess::Get();
    ButtonClicked(process ? process->LastOSEventMods() : CKeyboardMod(),
                  process ? process->LastOSEventTime() : CSystemTime::Now());
    return true;
}

void CWellPopup::CalcPopupLocation(CRectL const& rect, CPointL& point, double& menuX, double& menuY) const
{
    mPosition.Locate(rect, point, menuX, menuY);
}

void CWellPopup::Draw(CViewState const& state)
{
    CViewState copy(state);
    PaintBehind(copy);
    CRectL bounds;
    GetBounds(bounds);
    CWidgetSkin skin(this, state.GetDrawBounds(), state.GetPort());
    skin.DrawPopDownWithFrame(bounds, GetPopupRect().Width(), (mState.Get() & kPressed) != 0,
                              IsAble() && IsActive(), false);
    // The well is painted last because the skin is given the full bounds, which include the well's
    // area.
    DrawWell(state, GetItemRect());
}

// Changes just the rollover bit, so a press in progress keeps its look. Repeated mouse moves cost
// no redraw, as SetState returns early when nothing differs.
void CWellPopup::SetRollover(bool on)
{
    SetState(on ? mState.Get() | kRollover : mState.Get() & ~kRollover, true);
}

void CWellPopup::MouseEnter(CMouseState const&) { SetRollover(true); }

void CWellPopup::MouseMove(CMouseState const&) { SetRollover(true); }

void CWellPopup::MouseMoveContextual(CMouseState const&) { SetRollover(true); }

void CWellPopup::MouseLeave() { SetRollover(false); }

void CWellPopup::Click(CMouseClick const& click)
{
    if (!IsActive() || !IsAble())
        return;
    CPointD const where = click.Where();
    CPointL const point(TruncToInt32(where.x), TruncToInt32(where.y));
    if (IsButtonLocation(point)) {
        CCoalescedTracker::Start([&] {
            auto tracker = std::make_shared<CWellPopupTracker>(*this);
            tracker->SetOriginalClick(click);
            return tracker;
        });
        return;
    }
    if (!IsPopupLocation(point) || !mMenu)
        return;
    CRectL bounds;
    GetBounds(bounds);
    CPointL at;
    double menuX = 0, menuY = 0;
    // The location comes from the full bounds, not the arrow's rectangle, and must be computed
    // before ShowMenu takes the results. The callback lets the menu code write the state bits back
    // through SetState.
    CalcPopupLocation(bounds, at, menuX, menuY);
    CMenuPopup::ShowMenu(*this, *mMenu, click, at, menuX, menuY, mState,
                         [this](CFlags<unsigned int> state) { SetState(state, true); });
}

} // namespace Dravon
