#include "views/CPane.h"

#include <cstdint>
#include <optional>

#include "core/CoordinateCast.h"
#include "graphics/CCursor.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {

namespace {

// What a pane takes from its parent when it is attached.
constexpr unsigned int kInherited = CView::kStateSeen | CView::kStateCapable | CView::kStateActive
    | CView::kStateMinimized | CView::kStateMaximized;

CPaneBuilder<CPane> gBuilder("CPane");

// A pane with a hot key joins its window's list of hot-key panes, which the
// window's keyboard routing walks. The window keeps no such list yet, so
// these find nothing to change.
void RegisterHotKey(CWindow* window, CPane& pane) {}
void UnregisterHotKey(CWindow* window, CPane& pane) {}

// A layout size grown by two cushions, wrapping as layout arithmetic does.
int Grown(int size, int first, int second)
{
    return static_cast<int>(static_cast<unsigned int>(size) + static_cast<unsigned int>(first)
                            + static_cast<unsigned int>(second));
}

} // namespace

CView* CPaneBuilder<CPane>::Build(CView& parent, CExpressView& view) { return new CPane(parent, view); }

void CPaneBuilder<CPane>::Measure(CContext& context, CExpressView& view)
{
    int const width = view.GetMetric(CExpressView::kWidth);
    if (CExpressView::IsDefined(width))
        view.SetMetric(CExpressView::kWidth, Grown(width, LyxaCushionLeft(view, 0), LyxaCushionRight(view, 0)));
    int const height = view.GetMetric(CExpressView::kHeight);
    if (CExpressView::IsDefined(height))
        view.SetMetric(CExpressView::kHeight, Grown(height, LyxaCushionTop(view, 0), LyxaCushionBottom(view, 0)));
    CPaneBuilderBase::Measure(context, view);
}

CPaneBuilder<CPane>* CPane::GetBuilder() { return &gBuilder; }

CPane::CPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             CObjID id)
    : CPane(parent, parent.ChildCount(), frame, options, binding, frame.Width(), frame.Height(), id)
{
}

CPane::CPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             int boundsWidth, int boundsHeight, CObjID id)
    : CPane(parent, parent.ChildCount(), frame, options, binding, boundsWidth, boundsHeight, id)
{
}

// Once this constructor has run the pane is whole, so a failing attachment
// (or anything after it in another constructor) destroys it again.
CPane::CPane(CView& parent, unsigned int index, CRectL const& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CView(&parent, parent.GetContext(), frame, options, binding, boundsWidth, boundsHeight, id)
{
    parent.InsertChild(index, this);
}

CPane::CPane(CView& parent, CExpressView& view)
    : CPane(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, 0, 0), LyxaViewBinding(view, 0, 0, 0),
            LyxaBoundsWidth(view, 0), LyxaBoundsHeight(view, 0), LyxaViewID(view, CObjID()))
{
}

CPane::CPane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, CObjID id)
    : CPane(parent, view, frame, options, binding, frame.Width(), frame.Height(), id)
{
}

CPane::CPane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CPane(parent, parent.ChildCount(), frame, options, binding, boundsWidth, boundsHeight, id)
{
    LyxaViewTips(view, *this);
}

CPane::~CPane()
{
    DeleteAllChildren();
    SetHotKey(0);
    if (mParent != nullptr)
        mParent->RemoveChild(this);
    mParent = nullptr;
}

void CPane::SetParent(CView* parent)
{
    if (parent == nullptr) {
        if (mHotKey != 0)
            UnregisterHotKey(GetWindow(), *this);
        SetOwner(nullptr);
        mParent = nullptr;
        SetContextTree(nullptr);
        SetStateBits(kInherited, false);
        return;
    }
    VoidTarget(GetTarget());
    SetOwner(parent);
    mParent = parent;
    SetContextTree(parent->GetContext());
    SetStateBits(kStateSeen, parent->IsVisible());
    SetStateBits(kStateCapable, parent->IsAble());
    SetStateBits(kStateActive, parent->IsActive());
    SetStateBits(kStateMinimized, parent->IsMinimized());
    SetStateBits(kStateMaximized, parent->IsMaximized());
    if (mHotKey != 0)
        RegisterHotKey(GetWindow(), *this);
    AdjustEnclosure(CRectL());
    if (IsVisible())
        InvalidateAll();
    UpdateTargeting();
}

void CPane::VoidParent(CView* parent)
{
    if (mParent == parent)
        SetParent(nullptr);
}

void CPane::SetHotKey(unsigned int key)
{
    if (key != mHotKey) {
        if (CWindow* const window = GetWindow()) {
            if (mHotKey == 0)
                RegisterHotKey(window, *this);
            else if (key == 0)
                UnregisterHotKey(window, *this);
        }
    }
    mHotKey = key;
}

bool CPane::HandleHotKey(CKeyboardMessage const&)
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    if (!CanBullseye() || IsBullseye())
        return true;
    return BecomeBullseyeWithSelect(DoesSupressSurrenders());
}

CPointL CPane::LocalToPortOffset() const
{
    if (mParent == nullptr)
        return CPointL();
    CPointL const parent = mParent->LocalToPortOffset();
    CPointL const own = LocalToEnclosureOffset();
    return CPointL(SaturateToInt32(std::int64_t(parent.x) + own.x), SaturateToInt32(std::int64_t(parent.y) + own.y));
}

void CPane::GetEnclosureBounds(CRectL& bounds) const
{
    if (mParent)
        mParent->GetBounds(bounds);
    else
        bounds = CRectL();
}

void CPane::GetPaneRegion(CRegion& region) const
{
    CRectL view;
    CView::GetView(view);
    region.SetRectangle(view);
}

void CPane::GetVisiblePlane(CRegion& region) const
{
    if (mParent == nullptr)
        return;
    mParent->GetVisibleView(region);
    mParent->SubtractChildRegions(region, this);
    EnclosureToLocal(region);
}

void CPane::GetVisibleView(CRegion& region) const
{
    GetViewRegion(region);
    CRegion plane(region);
    GetVisiblePlane(plane);
    CRegion::IntersectF(region, plane, region);
}

void CPane::GetVisiblePane(CRegion& region) const
{
    GetPaneRegion(region);
    CRegion plane(region);
    GetVisiblePlane(plane);
    CRegion::IntersectF(region, plane, region);
}

CBrush CPane::GetEraser(CPointL* origin) const
{
    CBrush eraser = CView::GetEraser(origin);
    if (origin) {
        CPointL const offset = LocalToEnclosureOffset();
        *origin = CPointL(SaturateToInt32(std::int64_t(origin->x) - offset.x),
                          SaturateToInt32(std::int64_t(origin->y) - offset.y));
    }
    return eraser;
}

// Invalidation -----------------------------------------------------------------

bool CPane::VisiblePaneInPort(CRegion const* within, CRegion& region) const
{
    if (!IsVisible() || GetContext() == nullptr)
        return false;
    GetVisiblePane(region);
    if (within && !CRegion::IntersectF(region, *within, region))
        return false;
    LocalToPort(region);
    return true;
}

void CPane::InvalidatePane()
{
    CRegion region;
    if (VisiblePaneInPort(nullptr, region))
        GetContext()->InvalidateContext(region);
}

void CPane::InvalidatePane(CRegion const& within)
{
    CRegion region;
    if (VisiblePaneInPort(&within, region))
        GetContext()->InvalidateContext(region);
}

void CPane::UpdatePane()
{
    CRegion region;
    if (VisiblePaneInPort(nullptr, region))
        GetContext()->UpdateContext(region, false);
}

void CPane::RedrawPane(bool now)
{
    if (!IsVisible())
        return;
    if (!now) {
        InvalidatePane();
        return;
    }
    CRegion area;
    GetVisiblePane(area);
    CSystemPort* const port = GetPort();
    if (area.IsEmpty() || port == nullptr)
        return;
    CSaveGraphicsPort const save(port);
    Orient();
    port->SetClipRegion(area);
    PaintPane(CViewState(port, area));
}

// Drawing ----------------------------------------------------------------------

void CPane::PaintPane(CViewState const& state)
{
    if (auto const tracker = CNonPollingTracker::Tracking(this))
        tracker->DrawPane(state);
    else
        DrawPane(state);
}

void CPane::PaintFrame(CViewState const& state)
{
    if (auto const tracker = CNonPollingTracker::Tracking(this))
        tracker->DrawFrame(state);
    else
        DrawFrame(state);
}

void CPane::DrawPane(CViewState const& state)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    CRegion view;
    GetViewRegion(view);
    CRegion inside;
    if (CRegion::IntersectF(view, state.GetDrawArea(), inside)) {
        CSaveGraphicsPort const save(port);
        port->SetClipRegion(inside);
        PaintView(CViewState(state, inside));
    }
    CRegion frame;
    if (CRegion::DifferenceF(state.GetDrawArea(), inside, frame)) {
        CSaveGraphicsPort const save(port);
        port->SetClipRegion(frame);
        PaintFrame(CViewState(state, frame));
    }
}

void CPane::DrawFrame(CViewState const& state) { DrawBorder(state); }

void CPane::EraseBehind(CViewState const& state)
{
    if (mParent == nullptr || mParent->DrawBackToFront())
        return;
    PaintBehind(state);
}

void CPane::PaintBehind(CViewState const& state)
{
    CSystemPort* const port = GetPort();
    if (mParent == nullptr || port == nullptr)
        return;
    CRegion area(state.GetDrawArea());
    LocalToEnclosure(area);
    CSaveGraphicsPort const save(port);
    port->AddOrigin(LocalToEnclosureOffset());
    port->SetClipRegion(area);
    mParent->PaintContent(CViewState(mParent->GetPort(), area));
}

// Mouse ------------------------------------------------------------------------

bool CPane::ViewRegionHolds(CPointD const& point) const
{
    CRegion& view = HitTestRegion();
    GetViewRegion(view);
    return view.Contains(point.ToLPointForRectContainment());
}

CView* CPane::FindViewByLocation(CPointD const& point)
{
    return ViewRegionHolds(point) ? CView::FindViewByLocation(point) : this;
}

void CPane::MouseInPane(CMouseState const& state)
{
    if (ViewRegionHolds(state.Where())) {
        MouseInView(state);
        return;
    }
    SetMouseView(this, state);
    MouseInFrame(state);
}

void CPane::MouseInFrame(CMouseState const&) { ArrowCursor()->Set(); }

void CPane::ClickPane(CMouseClick const& click) { RouteFrameClick(click, true); }

void CPane::MouseUpPane(CMouseClick const& click) { RouteFrameClick(click, false); }

void CPane::RouteFrameClick(CMouseClick const& click, bool press)
{
    CSystemPort* const port = GetPort();
    std::optional<CSaveGraphicsPort> save;
    CRegion clip;
    if (port) {
        save.emplace(port);
        port->GetClipRegion(clip);
    }
    CRegion view;
    GetViewRegion(view);
    if (view.Contains(click.Where().ToLPointForRectContainment())) {
        if (port) {
            CRegion::IntersectF(clip, view, clip);
            port->SetClipRegion(clip);
        }
        press ? ClickView(click) : MouseUpView(click);
        return;
    }
    if (port) {
        CRegion::DifferenceF(clip, view, clip);
        port->SetClipRegion(clip);
    }
    // A click on the frame takes the focus; it never counts towards a
    // multiple click.
    if (CanBullseye() && !IsBullseye() && !BecomeBullseye(false))
        return;
    VoidMultiClick();
    press ? ClickFrame(click) : MouseUpFrame(click);
}

bool CPane::ReceiveMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta)
{
    if (SupportsMouseEvents() && HandleMouseWheel(state, axis, delta))
        return true;
    if (mParent == nullptr)
        return false;
    return mParent->ReceiveMouseWheel(StateInEnclosure(state), axis, delta);
}

bool CPane::ReceiveMouseScroll(CMouseState const& state, CPointL const& delta)
{
    if (SupportsMouseEvents() && HandleMouseScroll(state, delta))
        return true;
    if (mParent == nullptr)
        return false;
    return mParent->ReceiveMouseScroll(StateInEnclosure(state), delta);
}

CView* CPane::DragTarget(CDrop& drop) { return mParent ? mParent->DragTarget(drop) : nullptr; }

} // namespace Dravon
