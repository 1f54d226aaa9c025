/*
 * Places a view inside a parent view and handles what passes between the two: attachment,
 * inherited state, the border around the view, and the routing of painting and mouse input.
 * Regions are built in the pane's own coordinates, cut down to the plane its parent leaves
 * visible, and moved to port coordinates only when handed to the context. The border, when there
 * is one, decides how the pane divides into view and frame, and painting and clicks both follow
 * that division. Wheel and scroll input the pane does not handle climbs to the parent, with the
 * mouse state converted on the way.
 */
#include "views/CPane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "controls/CComboBox.h"
#include "controls/CEditString.h"
#include "controls/CRadioPopup.h"
#include "core/CMessage.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CCursor.h"
#include "graphics/CFont.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"
#include "views/CBorder.h"
#include "views/CContext.h"
#include "views/CFrameBorder.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CWindow.h"

namespace Dravon {

// Sent by DestructPane before it takes anything apart, so the pane can still be examined by
// whoever handles it.
CObjID const kMsg_DisposePane("Dravon/Message/DisposePane");

namespace {

// What a pane takes from its parent when it is attached.
constexpr unsigned int kInherited = CView::kStateSeen | CView::kStateCapable | CView::kStateActive
    | CView::kStateMinimized | CView::kStateMaximized;

CPaneBuilder<CPane> gBuilder("CPane");

// A layout size grown by two cushions, wrapping as layout arithmetic does.
int Grown(int size, int first, int second)
{
    // The addition is done unsigned because overflow of a signed int is undefined in C++, while
    // unsigned arithmetic wraps.
    return static_cast<int>(static_cast<unsigned int>(size) + static_cast<unsigned int>(first)
                            + static_cast<unsigned int>(second));
}

CPointL Difference(CPointL const& a, CPointL const& b)
{
    // Widening to 64 bits first keeps the subtraction exact; the result is then held to the 32-bit
    // range, so 2147483647 less -1 stays 2147483647 instead of turning negative.
    return CPointL(SaturateToInt32(std::int64_t(a.x) - b.x), SaturateToInt32(std::int64_t(a.y) - b.y));
}

CPointL Sum(CPointL const& a, CPointL const& b)
{
    return CPointL(SaturateToInt32(std::int64_t(a.x) + b.x), SaturateToInt32(std::int64_t(a.y) + b.y));
}

} // namespace

CView* CPaneBuilder<CPane>::Build(CView& parent, CExpressView& view) { return new CPane(parent, view); }

// The cushions are added before the base class measures, so it works with the outer size: a width
// of 100 with cushions of 8 and 8 becomes 116. An undefined width is noted as coming from the
// content, while an undefined height is left as it is.
void CPaneBuilder<CPane>::Measure(CContext& context, CExpressView& view)
{
    int const width = view.GetMetric(CExpressView::kWidth);
    if (CExpressView::IsDefined(width))
        view.SetMetric(CExpressView::kWidth, Grown(width, LyxaCushionLeft(view, 0), LyxaCushionRight(view, 0)));
    else
        LyxaNoteWidthFromContent(view);
    int const height = view.GetMetric(CExpressView::kHeight);
    if (CExpressView::IsDefined(height))
        view.SetMetric(CExpressView::kHeight, Grown(height, LyxaCushionTop(view, 0), LyxaCushionBottom(view, 0)));
    CPaneBuilderBase::Measure(context, view);
}

CPaneBuilder<CPane>* CPane::GetBuilder() { return &gBuilder; }

// Construction and going --------------------------------------------------------

CPane::CPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             CObjID id)
    : CPane(parent, parent.ChildCount(), frame, options, binding, frame.Width(), frame.Height(), id)
{
}

// The index is the child count before this pane goes in, so the pane becomes the last child.
CPane::CPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             int boundsWidth, int boundsHeight, CObjID id)
    : CPane(parent, parent.ChildCount(), frame, options, binding, boundsWidth, boundsHeight, id)
{
}

// Once this constructor has run the pane is whole, so anything failing
// after it in another constructor destroys it again. A failing attachment
// leaves only the view part, which goes, so the parent must not keep it.
CPane::CPane(CView& parent, unsigned int index, CRectL const& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CView(&parent, parent.GetContext(), frame, options, binding, boundsWidth, boundsHeight, id)
{
    try {
        parent.InsertChild(index, this);
    } catch (...) {
        // An index at or beyond the count means the parent does not hold the pane, and there is
        // nothing to take back.
        if (parent.GetChildIndex(this) < parent.ChildCount())
            parent.RemoveChild(this);
        throw;
    }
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
    mWidthFromContent = LyxaWidthFromContent(view);
}

// Virtual calls made from here reach no further than CPane. A derived class whose own overrides
// are needed while the pane goes has to call DestructPane from its own destructor.
CPane::~CPane() { DestructPane(); }

// Every step finds nothing left to do when it runs again: the pane has left
// its parent (and so its messenger chain), its children and border are gone
// and its hot key is 0.
void CPane::DestructPane()
{
    if (GetOwner() != nullptr)
        SendCommand(CCommandMessage(this, kMsg_DisposePane));
    // The children go while the pane still has its parent and window, so a child pane can still
    // take its hot key out of that window.
    DeleteAllChildren();
    // The member is cleared before the delete, so nothing that runs during the border's
    // destruction finds it through the pane, and a second pass does not delete it again.
    if (CBorder* const border = mBorder) {
        mBorder = nullptr;
        delete border;
    }
    // This has to come before leaving the parent: the window is needed to drop the registration.
    SetHotKey(0);
    if (mParent != nullptr) {
        mParent->RemoveChild(this);
        // Cleared whatever RemoveChild did, so that the next pass skips this step.
        mParent = nullptr;
    }
}

// Attaching ----------------------------------------------------------------------

void CPane::SetParent(CView* parent)
{
    // Detaching drops the hot key first, while GetWindow can still find the window. The key itself
    // stays in mHotKey, so attaching the pane again registers it with the new window.
    if (parent == nullptr) {
        if (CWindow* const window = GetWindow(); window && HasHotKey())
            window->RemoveHotKey(this);
        SetOwner(nullptr);
        mParent = nullptr;
        SetContextTree(nullptr);
        // A detached pane keeps none of its former parent's state and so counts as neither seen,
        // able nor active.
        SetStateBits(kInherited, false);
        return;
    }
    VoidTarget(GetTarget());
    SetOwner(parent);
    mParent = parent;
    SetContextTree(parent->GetContext());
    // The parent's state is copied, not looked up later: under a disabled parent the pane starts
    // with kStateCapable off. The copying has to come before the IsVisible test below, which
    // decides whether the pane is invalidated.
    SetStateBits(kStateSeen, parent->IsVisible());
    SetStateBits(kStateCapable, parent->IsAble());
    SetStateBits(kStateActive, parent->IsActive());
    SetStateBits(kStateMinimized, parent->IsMinimized());
    SetStateBits(kStateMaximized, parent->IsMaximized());
    // Only possible once the context is set, since the window is found through it.
    if (HasHotKey()) {
        if (CWindow* const window = GetWindow())
            window->AddHotKey(this);
    }
    AdjustEnclosure(CRectL());
    if (IsVisible())
        InvalidateAll();
    UpdateTargeting();
}

void CPane::VoidParent(CView* parent)
{
    // A view that is no longer the parent changes nothing, so a late call cannot detach a pane
    // that has already moved elsewhere.
    if (mParent == parent)
        SetParent(nullptr);
}

// Adds up the offsets of the enclosing views, each level held to the 32-bit range. A pane at (10,
// 20) in a parent whose own offset is (5, 5) gets (15, 25).
CPointL CPane::LocalToPortOffset() const
{
    if (mParent == nullptr)
        return CPointL();
    return Sum(mParent->LocalToPortOffset(), LocalToEnclosureOffset());
}

void CPane::GetEnclosureBounds(CRectL& bounds) const
{
    if (mParent)
        mParent->GetBounds(bounds);
    else
        bounds = CRectL();
}

// Regions ------------------------------------------------------------------------

void CPane::MakeBorderRegion(CRegion& region) const
{
    CRectL view;
    GetView(view);
    region.SetRectangle(view);
}

void CPane::MakeViewRegion(CRegion& region) const
{
    CRectL view;
    GetView(view);
    region.SetRectangle(view);
}

// Without a border the whole pane is view, so the pane and view regions are the same rectangle and
// nothing is left for the frame.
void CPane::MakeFrameRegion(CRegion& region) const { region.SetEmpty(); }

// Chooses between the pane's own shape and the border's. Once there is a border the pane's Make
// methods are not asked, and the border derives the region from the view rectangle.
void CPane::ShapedRegion(CRegion& region, MakeRegion make, BorderRegion shaped) const
{
    if (mBorder == nullptr) {
        (this->*make)(region);
        return;
    }
    CRectL view;
    GetView(view);
    (mBorder->*shaped)(region, view);
}

void CPane::GetPaneRegion(CRegion& region) const
{
    ShapedRegion(region, &CPane::MakeBorderRegion, &CBorder::GetBorderRegion);
}

void CPane::GetViewRegion(CRegion& region) const
{
    ShapedRegion(region, &CPane::MakeViewRegion, &CBorder::GetViewRegion);
}

void CPane::GetFrameRegion(CRegion& region) const
{
    ShapedRegion(region, &CPane::MakeFrameRegion, &CBorder::GetFrameRegion);
}

// Asks the parent for its own visible view, which in a parent pane is already cut by that pane's
// plane, so clipping by outer panes carries inwards. Both parent calls work in the parent's
// coordinates, which is why the conversion comes last. Without a parent the region is left exactly
// as it was passed in.
void CPane::GetVisiblePlane(CRegion& region) const
{
    if (mParent == nullptr)
        return;
    mParent->GetVisibleView(region);
    mParent->SubtractChildRegions(region, this);
    EnclosureToLocal(region);
}

bool CPane::WithinPlane(CRegion& region) const
{
    // Starts as a copy because GetVisiblePlane changes nothing for a pane without a parent; the
    // region is then cut by itself and stays whole. With an empty start such a pane would lose
    // everything.
    CRegion plane(region);
    GetVisiblePlane(plane);
    return CRegion::IntersectF(region, plane, region);
}

void CPane::GetVisibleView(CRegion& region) const
{
    GetViewRegion(region);
    WithinPlane(region);
}

void CPane::GetVisiblePane(CRegion& region) const
{
    GetPaneRegion(region);
    WithinPlane(region);
}

void CPane::GetVisibleFrame(CRegion& region) const
{
    GetFrameRegion(region);
    WithinPlane(region);
}

// Hot keys -----------------------------------------------------------------------

void CPane::SetHotKey(unsigned int key)
{
    // The window is told only when the pane gains its first key or loses its last. Going from one
    // key to another leaves the registration alone, since the window holds the pane and not the
    // key.
    if (key != mHotKey) {
        if (CWindow* const window = GetWindow()) {
            if (mHotKey == 0)
                window->AddHotKey(this);
            else if (key == 0)
                window->RemoveHotKey(this);
        }
    }
    mHotKey = key;
}

// False means the pane is in no state to answer the key. A pane that cannot take the focus, or
// already has it, still counts the key as handled; otherwise the answer is whether the focus was
// won.
bool CPane::HandleHotKey(CKeyboardMessage const&)
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    if (!CanBullseye() || IsBullseye())
        return true;
    return BecomeBullseyeWithSelect(DoesSupressSurrenders());
}

// Border and focus frame ---------------------------------------------------------

void CPane::GiveBorder(CBorder* border, bool update)
{
    // This also covers null replacing null. A border passed in belongs to the pane from here on:
    // it is deleted when another replaces it, when the pane goes, or when measuring below fails.
    if (border == mBorder)
        return;
    // The new border is in place with its owner set before the old one is deleted, so the pane
    // never points at a deleted border.
    auto const take = [this, border] {
        CBorder* const old = mBorder;
        mBorder = border;
        if (border)
            border->SetOwner(this);
        delete old;
    };
    if (!IsVisible()) {
        take();
        return;
    }
    CRegion oldFrame;
    CRegion oldView;
    // The old regions have to be measured before the swap, because they are asked of the border in
    // mBorder. Should that fail, the pane does not yet hold the new border, so it is deleted here
    // or it would leak.
    try {
        GetFrameRegion(oldFrame);
        GetViewRegion(oldView);
    } catch (...) {
        delete border;
        throw;
    }
    take();
    CRegion newFrame;
    CRegion newView;
    GetFrameRegion(newFrame);
    GetViewRegion(newView);
    // Both frames are drawn anew; of the content only what one border
    // shows and the other does not.
    CRegion damage;
    CRegion::UnionF(oldFrame, newFrame, damage);
    CRegion changedView;
    // If the old view is a square of 100 by 100 and the new one leaves out 2 on each side, the two
    // differ only in the ring around the inner 96 by 96, and the content inside it is not drawn
    // again.
    CRegion::XOrF(oldView, newView, changedView);
    CRegion::UnionF(damage, changedView, damage);
    if (WithinPlane(damage))
        InvalidateRegion(damage);
    if (update)
        UpdatePlane();
}

// The ring needs the pane to be both active and the target. Each of the two activation paths
// passes the other condition as `when`, so the ring appears with whichever comes second. It is
// held as the pane's border, so it replaces one already there, and TakeFocusFrame leaves the pane
// with none.
void CPane::GiveFocusFrame(bool when)
{
    if (when && HasTargetRing())
        GiveBorder(new CFrameBorder(kFrameTargetRing), false);
}

void CPane::TakeFocusFrame()
{
    if (HasTargetRing())
        GiveBorder(nullptr, false);
}

void CPane::DoActivate()
{
    CView::DoActivate();
    GiveFocusFrame(IsTarget());
}

void CPane::DoDeactivate()
{
    // The ring goes before the base class changes the state, the reverse of the order in
    // DoActivate.
    TakeFocusFrame();
    CView::DoDeactivate();
}

void CPane::Target_Activate()
{
    CMessenger::Target_Activate();
    GiveFocusFrame(IsActive());
}

void CPane::Target_Deactivate()
{
    TakeFocusFrame();
    CMessenger::Target_Deactivate();
}

// Orientation and clipping ------------------------------------------------------

void CPane::OrientParent()
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    CPointL origin = port->GetOrigin();
    LocalToEnclosure(origin);
    port->SetOrigin(origin);
}

void CPane::ClipPane() { ClipLevel(Level::kPane); }

void CPane::ClipFrame() { ClipLevel(Level::kFrame); }

// The region is in the pane's coordinates, so the port must already be oriented to the pane.
void CPane::ClipLevel(Level level)
{
    if (CSystemPort* const port = GetPort()) {
        CRegion visible;
        GetVisibleLevel(level, visible);
        port->SetClipRegion(visible);
    }
}

// Invalidation, update, redraw ------------------------------------------------------

void CPane::GetVisibleLevel(Level level, CRegion& region) const
{
    switch (level) {
    case Level::kPlane:
        GetVisiblePlane(region);
        break;
    case Level::kPane:
        GetVisiblePane(region);
        break;
    case Level::kFrame:
        GetVisibleFrame(region);
        break;
    }
}

// `within` is in the pane's coordinates, so it is applied before the region is moved to the
// port's, which the context takes. Nothing is sent when no visible part remains.
void CPane::InvalidateLevel(Level level, CRegion const* within)
{
    if (!IsVisible() || GetContext() == nullptr)
        return;
    CRegion region;
    GetVisibleLevel(level, region);
    if ((within && !CRegion::IntersectF(region, *within, region)) || region.IsEmpty())
        return;
    LocalToPort(region);
    GetContext()->InvalidateContext(region);
}

void CPane::UpdateLevel(Level level)
{
    if (!IsVisible() || GetContext() == nullptr)
        return;
    CRegion region;
    GetVisibleLevel(level, region);
    LocalToPort(region);
    GetContext()->UpdateContext(region, false);
}

void CPane::InvalidatePlane() { InvalidateLevel(Level::kPlane, nullptr); }

void CPane::InvalidatePlane(CRegion const& region) { InvalidateLevel(Level::kPlane, &region); }

void CPane::InvalidatePane() { InvalidateLevel(Level::kPane, nullptr); }

void CPane::InvalidatePane(CRegion const& region) { InvalidateLevel(Level::kPane, &region); }

void CPane::InvalidateFrame() { InvalidateLevel(Level::kFrame, nullptr); }

void CPane::InvalidateFrame(CRegion const& region) { InvalidateLevel(Level::kFrame, &region); }

void CPane::UpdatePlane() { UpdateLevel(Level::kPlane); }

void CPane::UpdatePane() { UpdateLevel(Level::kPane); }

void CPane::UpdateFrame() { UpdateLevel(Level::kFrame); }

// Expects kPane or kFrame; any other level would be treated as the frame. A redraw that need not
// happen now only invalidates, while an immediate one paints straight into the port, limited to
// the visible area and to `within` when given.
void CPane::RedrawLevel(Level level, CRegion const* within, bool now)
{
    if (!IsVisible())
        return;
    bool const pane = level == Level::kPane;
    if (!now) {
        if (within)
            pane ? InvalidatePane(*within) : InvalidateFrame(*within);
        else
            pane ? InvalidatePane() : InvalidateFrame();
        return;
    }
    CRegion area;
    GetVisibleLevel(level, area);
    if (within)
        CRegion::IntersectF(area, *within, area);
    CSystemPort* const port = GetPort();
    if (area.IsEmpty() || port == nullptr)
        return;
    CSaveGraphicsPort const save(port);
    // Orienting comes before clipping because the area is in the pane's coordinates. The saved
    // port puts both back on return.
    Orient();
    port->SetClipRegion(area);
    CViewState const state(port, area);
    pane ? PaintPane(state) : PaintFrame(state);
}

void CPane::RedrawPane(bool now) { RedrawLevel(Level::kPane, nullptr, now); }

void CPane::RedrawPane(CRegion const& region, bool now) { RedrawLevel(Level::kPane, &region, now); }

void CPane::RedrawFrame(bool now) { RedrawLevel(Level::kFrame, nullptr, now); }

void CPane::RedrawFrame(CRegion const& region, bool now) { RedrawLevel(Level::kFrame, &region, now); }

// Painting and drawing -----------------------------------------------------------

void CPane::PaintPane(CViewState const& state)
{
    // While a non-polling tracker is at work on this pane, it does the drawing in the pane's
    // place; PaintFrame follows the same rule.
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

// Splits the area to draw into the part inside the view region and the rest, and paints each under
// its own clip. With an area from 0 to 100 across and a view ending at 80, PaintView gets 0 to 80
// and PaintFrame 80 to 100. When the view is not touched, `inside` is empty and the frame gets the
// whole area.
void CPane::DrawPane(CViewState const& state)
{
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    CRegion view;
    GetViewRegion(view);
    CRegion inside;
    if (CRegion::IntersectF(view, state.GetDrawArea(), inside)) {
        // Each part saves the port separately, so the view's clip is undone before the frame sets
        // its own.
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

void CPane::DrawFrame(CViewState const& state)
{
    if (mBorder == nullptr) {
        DrawBorder(state);
        return;
    }
    CRectL view;
    GetView(view);
    mBorder->Draw(state, view);
}

void CPane::EraseBehind(CViewState const& state)
{
    // With a parent that draws back to front, what lies behind the pane is left to the parent's
    // own drawing.
    if (mParent == nullptr || mParent->DrawBackToFront())
        return;
    PaintBehind(state);
}

// Has the parent paint its content under the pane. The area and the port's origin are shifted by
// the same offset, so the parent draws in its own coordinates and still lands in the right place,
// clipped to the area asked for.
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

void CPane::PaintWindow(CViewState const& state)
{
    CContext* const root = GetContext();
    CSystemPort* const port = GetPort();
    if (root == nullptr || port == nullptr)
        return;
    // Both offsets are measured to the port, so their difference is the pane's place in the
    // context at any depth: (30, 40) against (0, 10) gives (30, 30).
    CPointL const offset = Difference(LocalToPortOffset(), root->LocalToPortOffset());
    CRegion area(state.GetDrawArea());
    area.Offset(offset.x, offset.y);
    CSaveGraphicsPort const save(port);
    port->AddOrigin(offset);
    port->SetClipRegion(area);
    root->PaintContent(CViewState(root->GetPort(), area));
}

// What comes from the parent ---------------------------------------------------------

CBrush CPane::GetEraser(CPointL* origin) const
{
    CBrush eraser = CView::GetEraser(origin);
    // Turns an origin given in the parent's coordinates into the pane's: for a pane at (10, 20),
    // (0, 0) becomes (-10, -20), so a pattern runs on across the pane's edge.
    if (origin)
        *origin = Difference(*origin, LocalToEnclosureOffset());
    return eraser;
}

// Fonts are asked for up the parents, so an ancestor that overrides one sets it for the panes
// below it; the CView font serves only a pane without a parent.
CFont CPane::LabelFont() const { return mParent ? mParent->LabelFont() : CView::LabelFont(); }

CFont CPane::BoldLabelFont() const { return mParent ? mParent->BoldLabelFont() : CView::BoldLabelFont(); }

CFont CPane::ControlFont() const { return mParent ? mParent->ControlFont() : CView::ControlFont(); }

CFont CPane::PushButtonFont() const { return mParent ? mParent->PushButtonFont() : CView::PushButtonFont(); }

// Mouse ------------------------------------------------------------------------

bool CPane::ViewRegionHolds(CPointD const& point) const
{
    // HitTestRegion gives a region to be reused, filled anew here; its contents should not be
    // relied on after another hit test.
    CRegion& view = HitTestRegion();
    GetViewRegion(view);
    return view.Contains(point.ToLPointForRectContainment());
}

// A point outside the view region gives the pane itself without searching its children. Whether
// the point lies in the pane at all is not tested here.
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

// Sends a press or a release to the view or the frame, whichever holds the point, with the clip
// narrowed to that part so drawing done by the handler stays inside it. A pane that could take the
// focus but fails to get it drops the frame click. The saved port restores the clip on every way
// out.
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

// The pane gets the first chance; after that the event climbs, with the mouse state converted to
// each parent's coordinates, until a view handles it or there is no parent left.
// ReceiveMouseScroll works the same way.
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

// Free functions ------------------------------------------------------------------

// A combo box holds the focus itself when it has no text field to give it
// to; its text field, when it has one, is an edit string of its own.
bool TextInputHasFocus()
{
    // With no focus the pointer is null, both casts then give null, and the answer is false.
    CMessenger const* const focus = CMessenger::Bullseye();
    if (auto const* const field = dynamic_cast<CEditString const*>(focus))
        return field->IsEditable();
    if (auto const* const box = dynamic_cast<CComboBox const*>(focus))
        return box->IsEditable();
    return false;
}

// Unlike TextInputHasFocus this goes by the kind of control alone, so a field that cannot be
// edited counts too.
bool EnterSurrenderHasFocus()
{
    CMessenger const* const focus = CMessenger::Bullseye();
    return dynamic_cast<CEditString const*>(focus) != nullptr || dynamic_cast<CComboBox const*>(focus) != nullptr
        || dynamic_cast<CRadioPopup const*>(focus) != nullptr;
}

// Both rectangles are read before either is set, since the first change would otherwise overwrite
// what the second needs. Whole rectangles are exchanged, so the sizes change places along with the
// positions.
void SwapPaneLocations(CPane& first, CPane& second)
{
    CRectL firstFrame;
    CRectL secondFrame;
    first.GetEnclosureView(firstFrame);
    second.GetEnclosureView(secondFrame);
    first.SetEnclosureView(secondFrame);
    second.SetEnclosureView(firstFrame);
}

// Follows the first quarter of a sine, fast at the start and slowing towards b. From 0 to 100 at t
// = 0.5 the sine is about 0.7071, the step rounds to 71 and the result is 71; at t = 1 it is 100.
int SmoothInterpolation(int a, int b, double t)
{
    // A quarter turn as the single-precision pi/2 gives it.
    double const quarter = 1.5707963705062866;
    double step = RoundF(std::sin(t * quarter) * (double(b) - double(a)));
    // A t that is not a number or is infinite makes the sine NaN, which must not reach the
    // conversion to an integer; the result is then a.
    if (std::isnan(step))
        step = 0.0;
    int const value = TruncToInt32(double(a) + step);
    // Keeps the result between a and b when t lies outside 0 to 1, so a small negative t gives a.
    // This expects a to be no greater than b.
    return std::max(std::min(value, b), a);
}

} // namespace Dravon
