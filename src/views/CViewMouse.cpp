// The view's mouse input: hit testing, the mouse view with its cursor, tip
// and help text, clicks and releases routed down the tree, multiple clicks,
// and the wheel.
#include <cmath>
#include <memory>
#include <optional>

#include "core/CMessenger.h"
#include "graphics/CCursor.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/Cursors.h"
#include "graphics/PortOffsets.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CView.h"
#include "windows/CMouseState.h"
#include "windows/CPopup.h"
#include "windows/CTip.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"

namespace Dravon {

using port_offsets::Move;

namespace {

CView* gMouseView = nullptr;
CView* gDragView = nullptr;

// The clicks counted so far: of which view, how many, of which button, and
// when and where (the view's coordinates) the last was. All clear at load.
struct MultiClickRecord {
    CView* view = nullptr;
    unsigned int count = 0;
    CObjID button;
    double time = 0.0;
    CPointD location;
};
MultiClickRecord gMultiClick;

// Two clicks closer than this in both directions may be one series.
constexpr double kMultiClickDistance = 3.0;
// A view that counts its clicks on release waits this much longer.
constexpr double kMouseUpGrace = 0.2;
// A tracker with this flag sets the cursor itself.
constexpr unsigned int kTrackerOwnCursor = 0x10;

// Tips by kind: the view's tip, enabled or disabled; its help text.
enum : unsigned int {
    kTip = 1,
    kTipEnabled = 2,
    kTipDisabled = 3,
    kHelp = 10,
    kHelpEnabled = 11,
    kHelpDisabled = 12,
};

// The click's button, a primary click counting as the context button for a
// view that takes control-clicks as context clicks.
CObjID EffectiveButton(CView const& view, CMouseClick const& click)
{
    if (click.Button() == kID_PrimaryButton && (view.GetState().Get() & CView::kStateContextualClick) != 0
        && click.Mods().Contextual())
        return kID_ContextButton;
    return click.Button();
}

// The hooks of each button: its single click, its release and its click of
// a series (which answers whether the view took it). Other buttons have
// none.
struct ButtonHooks {
    CObjID const* button;
    void (CView::*click)(CMouseClick const&);
    void (CView::*mouseUp)(CMouseClick const&);
    bool (CView::*multiClick)(CMouseClick const&, unsigned int);
};
ButtonHooks const kButtonHooks[] = {
    {&kID_PrimaryButton, &CView::Click, &CView::MouseUp, &CView::MultiClick},
    {&kID_ContextButton, &CView::ClickContextual, &CView::MouseUpContextual, &CView::MultiClickContextual},
    {&kID_TertiaryButton, &CView::ClickTertiary, &CView::MouseUpTertiary, &CView::MultiClickTertiary},
    {&kID_BackwardButton, &CView::ClickBackward, &CView::MouseUpBackward, &CView::MultiClickBackward},
    {&kID_ForwardButton, &CView::ClickForward, &CView::MouseUpForward, &CView::MultiClickForward},
};

ButtonHooks const* HooksOf(CObjID const& button)
{
    for (ButtonHooks const& hooks : kButtonHooks) {
        if (*hooks.button == button)
            return &hooks;
    }
    return nullptr;
}

bool MultiClickOf(CView& view, CObjID const& button, CMouseClick const& click, unsigned int count)
{
    ButtonHooks const* const hooks = HooksOf(button);
    return hooks && (view.*hooks->multiClick)(click, count);
}

void ClickOf(CView& view, CObjID const& button, CMouseClick const& click)
{
    if (ButtonHooks const* const hooks = HooksOf(button))
        (view.*hooks->click)(click);
}

void MouseUpOf(CView& view, CObjID const& button, CMouseClick const& click)
{
    if (ButtonHooks const* const hooks = HooksOf(button))
        (view.*hooks->mouseUp)(click);
}

// The state (click) moved from a view's coordinates into its child's.
template <class State>
State IntoChild(State const& state, CPane const& child)
{
    State moved(state);
    CPointD where = state.Where();
    child.EnclosureToLocal(where);
    moved.SetWhere(where);
    return moved;
}

} // namespace

// The statics -------------------------------------------------------------------

CView* CView::GetMouseView() { return gMouseView; }

void CView::SetMouseView(CView* view) { SetMouseView(view, CMouseState()); }

void CView::SetMouseView(CView* view, CMouseState const& state)
{
    if (view == gMouseView)
        return;
    CTip::ClearCurrentTip();
    CTip::ClearCurrentHelpText();
    if (CView* const old = gMouseView)
        old->MouseLeave();
    gMouseView = view;
    if (view)
        view->MouseEnter(state);
}

void CView::ClearMouseView()
{
    CView* const old = gMouseView;
    if (old == nullptr)
        return;
    CTip::ClearCurrentTip();
    CTip::ClearCurrentHelpText();
    old->MouseLeave();
    gMouseView = nullptr;
}

void CView::VoidMouseView(CView* view)
{
    if (view != nullptr && view == gMouseView)
        ClearMouseView();
}

CView* CView::GetDragView() { return gDragView; }

void CView::SetDragView(CView* view) { gDragView = view; }

CView* CView::GetMultiClickView() { return gMultiClick.view; }

unsigned int CView::GetMultiClickCount() { return gMultiClick.count; }

void CView::VoidMultiClick()
{
    gMultiClick.view = nullptr;
    gMultiClick.count = 0;
    gMultiClick.button = CObjID();
    gMultiClick.location = CPointD();
}

void CView::ForgetInStatics(CView const* view)
{
    if (gMouseView == view)
        gMouseView = nullptr;
    if (gDragView == view)
        gDragView = nullptr;
    if (gMultiClick.view == view)
        VoidMultiClick();
    CPopup::VoidOwnerView(view);
}

CMouseState CView::StateInEnclosure(CMouseState const& state) const
{
    CMouseState moved(state);
    CPointD where = state.Where();
    LocalToEnclosure(where);
    moved.SetWhere(where);
    return moved;
}

// Hit testing -------------------------------------------------------------------

CRegion& CView::HitTestRegion()
{
    static CRegion region;
    return region;
}

bool CView::Hits(CPane const& child, CPointL const& pixel)
{
    CRegion& region = HitTestRegion();
    child.GetPaneRegion(region);
    CPointL local = pixel;
    child.EnclosureToLocal(local);
    return region.Contains(local);
}

void CView::GetHitArea(CPane const& child, CRegion& hit)
{
    child.GetPaneRegion(hit);
    child.LocalToEnclosure(hit);
}

CView* CView::FindViewByLocation(CPointD const& point)
{
    CPointL const pixel = point.ToLPointForRectContainment();
    for (CPane* const child : mChildren) {
        if (child->IsVisible() && Hits(*child, pixel)) {
            CPointD local = point;
            child->EnclosureToLocal(local);
            return child->FindViewByLocation(local);
        }
    }
    return this;
}

CView* CView::ViewFromPoint(CPointD const& global)
{
    CWindow* const window = CWindow::WindowFromPoint(global);
    if (window == nullptr)
        return nullptr;
    CPointD local = global;
    window->GlobalToLocal(local);
    return window->FindViewByLocation(local);
}

// Mouse moves -------------------------------------------------------------------

void CView::MouseInView(CMouseState const& state)
{
    CPointL const pixel = state.Where().ToLPointForRectContainment();
    for (CPane* const child : mChildren) {
        if (child->SupportsMouseEvents() && child->IsVisible() && child->IsAble() && Hits(*child, pixel)) {
            child->MouseInPane(IntoChild(state, *child));
            return;
        }
    }
    if (gMouseView == this) {
        MouseInContent(state);
        return;
    }
    CTip::ClearCurrentTip();
    CTip::ClearCurrentHelpText();
    if (CView* const old = gMouseView)
        old->MouseLeave();
    gMouseView = this;
    MouseEnter(state);
    MouseInContent(state);
}

void CView::MouseInContent(CMouseState const& state)
{
    if (Has(kStateContextualClick) && state.Mods().Contextual()) {
        SetContextualCursor(state);
        SetHelpText(state);
        SetTip(state);
        MouseMoveContextual(state);
    } else {
        SetCursor(state);
        SetHelpText(state);
        SetTip(state);
        MouseMove(state);
    }
}

void CView::SetCursor(CMouseState const&)
{
    std::shared_ptr<CNonPollingTracker> const running = CNonPollingTracker::gNonPollingTracker;
    CTracker const* const tracker = running ? running.get() : mContext ? mContext->GetCurrentTracker() : nullptr;
    if (tracker && tracker->IsTracking() && (tracker->Flags() & kTrackerOwnCursor) != 0)
        return;
    ArrowCursor()->Set();
}

void CView::SetContextualCursor(CMouseState const&) { ContextualCursor()->Set(); }

void CView::SetHelpText(CMouseState const& state)
{
    if (CTip* const tip = FindTip(IsAble() ? kHelpEnabled : kHelpDisabled, kHelp)) {
        CTip::SetCurrentHelpText(tip);
        return;
    }
    CView* const parent = GetParent();
    if (parent == nullptr) {
        CTip::ClearCurrentHelpText();
        return;
    }
    parent->SetHelpText(StateInEnclosure(state));
}

// The tip the view shows for its ability: the enabled or disabled one, else
// the one for both.
void CView::SetTip(CMouseState const& state)
{
    if (CTip* const tip = FindTip(IsAble() ? kTipEnabled : kTipDisabled, kTip)) {
        CTip::SetCurrentTip(tip);
        return;
    }
    CView* const parent = GetParent();
    if (parent == nullptr) {
        CTip::ClearCurrentTip();
        return;
    }
    parent->SetTip(StateInEnclosure(state));
}

void CView::CalcTipRect(CTip*, CRectL& rect) { rect = mView; }

void CView::CalcTipText(CTip*, CString&) {}

void CView::CalcHelpText(CTip*, CString&) {}

void CView::SetViewTip(CTip* tip) { CTip::SetCurrentTip(tip); }

void CView::ClearViewTip() { CTip::ClearCurrentTip(); }

// Clicks ------------------------------------------------------------------------

void CView::ClickView(CMouseClick const& click) { RouteClick(click, true); }

void CView::MouseUpView(CMouseClick const& click) { RouteClick(click, false); }

void CView::RouteClick(CMouseClick const& click, bool press)
{
    auto const content = [&](CMouseClick const& at) { press ? ClickContent(at) : MouseUpContent(at); };
    if (mChildren.empty()) {
        content(click);
        return;
    }
    // Without a port (a tree outside any window) there is nothing to clip:
    // the area is the view's own.
    std::optional<CSaveGraphicsPort> save;
    CPointL origin;
    CRegion area;
    if (mPort) {
        save.emplace(mPort);
        mPort->GetOriginAndClip(origin, area);
    } else {
        GetVisibleView(area);
    }
    CPointL const pixel = click.Where().ToLPointForRectContainment();
    CPane* target = nullptr;
    CRegion hit;
    for (CPane* const child : mChildren) {
        if (!child->IsVisible())
            continue;
        GetHitArea(*child, hit);
        if (child->SupportsMouseEvents() && hit.Contains(pixel)) {
            target = child;
            break;
        }
        CRegion::DifferenceF(area, hit, area);
    }
    if (target == nullptr) {
        if (mPort)
            mPort->SetClipRegion(area);
        content(click);
        return;
    }
    // The child's clip is what of it shows: children in front that did not
    // take the click are cut away.
    CRegion clip;
    CRegion::IntersectF(hit, area, clip);
    target->EnclosureToLocal(clip);
    if (mPort) {
        Move(origin, target->LocalToEnclosureOffset(), -1);
        mPort->SetOriginAndClip(origin, clip);
    }
    CMouseClick moved = IntoChild(click, *target);
    if (press) {
        moved.SetClickID(kMsg_MouseDown);
        target->ClickPane(moved);
    } else {
        target->MouseUpPane(moved);
    }
}

void CView::ClickContent(CMouseClick const& click)
{
    // Focus: a view that takes it on a click takes it now (its window
    // becoming key when it already has it); any other asks the focus to let
    // go. A refusal drops the click.
    if (!NoFocusOnClick() && CanBullseye()) {
        if (IsBullseye()) {
            plat::ui::Window* const window = OSWindowTarget();
            if (window && !window->isKeyWindow())
                window->makeKeyWindow();
        } else if (!BecomeBullseye(DoesSupressSurrenders())) {
            return;
        }
    } else if (!DoesSupressSurrenders() && !CMessenger::ConfirmBullseyeSurrender(false)) {
        return;
    }

    CObjID const button = EffectiveButton(*this, click);
    double const time = click.When().Seconds();
    MultiClickRecord& record = gMultiClick;
    bool const continues = record.view == this && std::fabs(click.Where().x - record.location.x) < kMultiClickDistance
        && std::fabs(click.Where().y - record.location.y) < kMultiClickDistance && button == record.button
        && time - record.time <= CSystemTime::DoubleClick().Seconds();

    if (continues && Has(kStateMultiOnMouseUp)) {
        // Counted when the button comes up.
    } else if (continues) {
        ++record.count;
        record.time = time;
        record.location = click.Where();
        if (MultiClickOf(*this, button, click, record.count))
            return;
    } else {
        record = {this, 1, button, time, click.Where()};
    }
    ClickOf(*this, button, click);
}

void CView::MouseUpContent(CMouseClick const& click)
{
    CObjID const button = click.Button();
    bool const onRelease = Has(kStateMultiOnMouseUp);
    double const interval = CSystemTime::DoubleClick().Seconds() + (onRelease ? kMouseUpGrace : 0.0);
    double const time = click.When().Seconds();
    MultiClickRecord& record = gMultiClick;
    bool const inSeries = record.view == this && button == record.button && time - record.time <= interval;
    if (!inSeries)
        VoidMultiClick();
    if (inSeries && onRelease) {
        unsigned int const counted = record.count++;
        if (counted >= 2) {
            record.time = time;
            if (MultiClickOf(*this, button, click, counted))
                return;
        }
    }
    MouseUpOf(*this, button, click);
}

void CView::SetFirstClick(CMouseClick const& click)
{
    gMultiClick = {this, 1, EffectiveButton(*this, click), click.When().Seconds(), click.Where()};
}

void CView::ResetMultiClick()
{
    if (Has(kStateMultiOnMouseUp))
        VoidMultiClick();
    else
        gMultiClick.count = 1;
}

// Wheel, scroll gestures, native controls ------------------------------------------

bool CView::ReceiveMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta)
{
    return SupportsMouseEvents() && HandleMouseWheel(state, axis, delta);
}

bool CView::ReceiveMouseScroll(CMouseState const& state, CPointL const& delta)
{
    return SupportsMouseEvents() && HandleMouseScroll(state, delta);
}

void CView::FixupSystemControls()
{
    for (CPane* const child : mChildren)
        child->FixupSystemControls();
}

bool CView::IsAutoScrollLocation(CPointD const& point, CTracker*) const
{
    int const x = TruncToInt32(point.x);
    int const y = TruncToInt32(point.y);
    return !(x >= mView.left && x < mView.right && y >= mView.top && y < mView.bottom);
}

} // namespace Dravon
