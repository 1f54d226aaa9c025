// The view's regions, invalidation, update and redraw, and the Paint and
// Draw chain.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CoordinateCast.h"
#include "graphics/CDrawTools.h"
#include "graphics/CImage.h"
#include "graphics/CSaveGraphicsPort.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CView.h"
#include "views/CViewState.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {
namespace {

// The event-driven tracker while one runs, held for the call.
std::shared_ptr<CNonPollingTracker> RunningTracker() { return CNonPollingTracker::gNonPollingTracker; }

// Narrows the region in place and drops IntersectF's result, for callers that carry on or test for
// emptiness themselves.
void Intersect(CRegion& region, CRegion const& with) { CRegion::IntersectF(region, with, region); }

// Moves the pixels the view shows by `offset`, each only to where the view
// shows too: a pane in front of it neither gives pixels to the content nor
// takes any. The copy goes rectangle by rectangle of the target, the
// rectangles farthest along the move first, so that none is read after
// another's copy wrote over it (the target's rectangles lie in bands of
// rows that do not overlap).
void CopyVisibleBits(CWindowPort& port, CRegion const& visible, CPointL const& offset)
{
    // A pixel can land only where the shifted region still meets the unshifted one. With visible
    // rows 0 to 100 and a move of -10, the target is rows 0 to 90; rows 90 to 100 receive nothing
    // here.
    CRegion target(visible);
    target.Offset(offset.x, offset.y);
    if (!CRegion::IntersectF(target, visible, target))
        return;
    // The first call, with no buffer, only yields the count that sizes the vector; the second
    // fills it.
    std::vector<plat::ui::Rect> rects(std::size_t(target.GetCGRects(nullptr, 0)));
    target.GetCGRects(rects.data(), int(rects.size()));
    // Turns a position into a sort key that puts the far end of the move first. For a move of +10,
    // tops 0 and 50 give keys 0 and -50, so the rectangle at 50 is copied before the one at 0 can
    // overwrite its source.
    auto const along = [](double at, int move) { return move > 0 ? -at : at; };
    std::stable_sort(rects.begin(), rects.end(), [&](plat::ui::Rect const& a, plat::ui::Rect const& b) {
        if (a.origin.y != b.origin.y)
            return along(a.origin.y, offset.y) < along(b.origin.y, offset.y);
        return along(a.origin.x, offset.x) < along(b.origin.x, offset.x);
    });
    for (plat::ui::Rect const& rect : rects) {
        // The rectangle and where its pixels come from: copied within it,
        // they land on the rectangle itself.
        std::int64_t const left = std::lround(rect.origin.x), top = std::lround(rect.origin.y);
        // The far edge itself is rounded, not the width, so rectangles that share an edge still
        // share it after rounding.
        std::int64_t const right = std::lround(rect.origin.x + rect.width);
        std::int64_t const bottom = std::lround(rect.origin.y + rect.height);
        // The rectangle passed is the union of target and source. For target rows 0 to 90 and a
        // move of -10, the source is rows 10 to 100, so rows 0 to 100 are passed. The 64-bit
        // arithmetic keeps the subtraction from overflowing before it is clamped.
        port.ScrollWindow(CRectL(SaturateToInt32(std::min(left, left - offset.x)),
                                 SaturateToInt32(std::min(top, top - offset.y)),
                                 SaturateToInt32(std::max(right, right - offset.x)),
                                 SaturateToInt32(std::max(bottom, bottom - offset.y))),
                          offset.x, offset.y);
    }
}

} // namespace

CSystemPort* CView::WindowPort() const { return mContext; }

// Regions ----------------------------------------------------------------------

void CView::GetViewRegion(CRegion& region) const { region.SetRectangle(mView); }

// The view's rectangle less its visible children, in the view's own coordinates. The null stop
// pane matches no child, so the whole list is subtracted.
void CView::GetContentRegion(CRegion& region) const
{
    GetViewRegion(region);
    SubtractChildRegions(region, nullptr);
}

// Takes out the visible children that come before stopAt in the list, which are the ones in front
// of it, as DrawView treats child 0 as frontmost. The region must be in this view's coordinates.
void CView::SubtractChildRegions(CRegion& region, CPane const* stopAt) const
{
    for (CPane* const child : mChildren) {
        if (child == stopAt || region.IsEmpty())
            return;
        if (!child->IsVisible())
            continue;
        CRegion pane;
        child->GetPaneRegion(pane);
        // The child reports its region in its own coordinates; it has to be moved into this view's
        // before the two can be compared.
        child->LocalToEnclosure(pane);
        CRectL const paneBounds = pane.GetBounds();
        CRectL const bounds = region.GetBounds();
        // Skips the region arithmetic when the bounding rectangles are disjoint. Right and bottom
        // edges are exclusive: a pane starting at 50 does not meet a region ending at 50.
        if (paneBounds.left >= bounds.right || bounds.left >= paneBounds.right || paneBounds.top >= bounds.bottom
            || bounds.top >= paneBounds.bottom)
            continue;
        CRegion::DifferenceF(region, pane, region);
    }
}

void CView::GetVisibleView(CRegion& region) const { GetViewRegion(region); }

// Builds on GetVisibleView, so a change to what counts as visible there also reaches the content's
// invalidation, updates and clipping.
void CView::GetVisibleContent(CRegion& region) const
{
    GetVisibleView(region);
    SubtractChildRegions(region, nullptr);
}

// Invalidation and update -------------------------------------------------------

void CView::InvalidateRegion(CRegion const& region)
{
    if (!mContext)
        return;
    // LocalToPort changes its argument in place, so the caller's region is copied first.
    CRegion port(region);
    LocalToPort(port);
    mContext->InvalidateContext(port);
}

void CView::ValidateRegion(CRegion const& region)
{
    if (!mContext)
        return;
    CRegion port(region);
    LocalToPort(port);
    mContext->ValidateContext(port);
}

void CView::InvalidateView()
{
    CRegion visible;
    GetVisibleView(visible);
    InvalidateRegion(visible);
}

void CView::InvalidateView(CRegion const& region)
{
    CRegion visible;
    GetVisibleView(visible);
    // The result of IntersectF tells whether anything is left, so a region wholly outside the view
    // invalidates nothing.
    if (CRegion::IntersectF(visible, region, visible))
        InvalidateRegion(visible);
}

void CView::InvalidateContent()
{
    CRegion visible;
    GetVisibleContent(visible);
    InvalidateRegion(visible);
}

void CView::InvalidateContent(CRegion const& region)
{
    CRegion visible;
    GetVisibleContent(visible);
    if (CRegion::IntersectF(visible, region, visible))
        InvalidateRegion(visible);
}

void CView::UpdateRegion(CRegion const& region)
{
    if (!mContext)
        return;
    CRegion port(region);
    LocalToPort(port);
    mContext->UpdateContext(port, false);
}

void CView::UpdateView()
{
    CRegion visible;
    GetVisibleView(visible);
    UpdateRegion(visible);
}

void CView::UpdateContent()
{
    CRegion visible;
    GetVisibleContent(visible);
    UpdateRegion(visible);
}

// Records a bit copy for DrawView to carry out later. Repeated calls before that merge: the
// offsets add up, so moves of 10 and 5 become one of 15, while the area shrinks to what the calls
// have in common.
void CView::SetScrollingOffsets(CRectL const& rect, CPointL const& offset)
{
    if (mScrollArea.IsEmpty()) {
        mScrollArea = rect;
    } else {
        CRectL const overlap = Intersection(mScrollArea, rect);
        mScrollArea = overlap.IsEmpty() ? CRectL() : overlap;
    }
    // Added in 64 bits and then clamped, since the sum of two large 32-bit offsets could overflow.
    mScrollOffset = CPointL(SaturateToInt32(std::int64_t(mScrollOffset.x) + offset.x),
                            SaturateToInt32(std::int64_t(mScrollOffset.y) + offset.y));
}

// Redraw -----------------------------------------------------------------------

void CView::RedrawNow(CRegion const* within, bool content)
{
    CRegion area;
    // Picks the region to draw: the content leaves out the children's panes, the view includes
    // them. Either is in local coordinates, as the caller's limit must be too.
    content ? GetVisibleContent(area) : GetVisibleView(area);
    if (within)
        Intersect(area, *within);
    if (area.IsEmpty() || !mPort)
        return;
    {
        // The inner block ends the saved port state's lifetime before the buffer is flushed below.
        CSaveGraphicsPort const save(mPort);
        // The origin is set before the clip because the area is expressed in this view's
        // coordinates.
        Orient();
        mPort->SetClipRegion(area);
        CViewState const state(mPort, area);
        content ? PaintContent(state) : PaintView(state);
    }
    mPort->FlushPortBuffer();
}

void CView::RedrawView(bool now)
{
    if (!IsVisible())
        return;
    // Drawing now goes straight to the port through RedrawNow; otherwise the area is only
    // invalidated, to be drawn by a later update.
    if (now)
        RedrawNow(nullptr, false);
    else
        InvalidateView();
}

void CView::RedrawView(CRegion const& region, bool now)
{
    if (!IsVisible())
        return;
    if (now)
        RedrawNow(&region, false);
    else
        InvalidateView(region);
}

void CView::RedrawContent(bool now)
{
    if (!IsVisible())
        return;
    if (now)
        RedrawNow(nullptr, true);
    else
        InvalidateContent();
}

void CView::RedrawContent(CRegion const& region, bool now)
{
    if (!IsVisible())
        return;
    if (now)
        RedrawNow(&region, true);
    else
        InvalidateContent(region);
}

void CView::RedrawBounds(bool now)
{
    // The bounds may reach beyond the view, so they are cut to it first; RedrawContent then
    // removes the children's panes.
    CRegion area(mBounds);
    Intersect(area, CRegion(mView));
    RedrawContent(area, now);
}

void CView::RedrawBounds(CRegion const& region, bool now)
{
    CRegion area(mBounds);
    Intersect(area, CRegion(mView));
    if (CRegion::IntersectF(area, region, area))
        RedrawContent(area, now);
}

// Orientation and clipping -------------------------------------------------------

void CView::CalcOrigin(CPointL& origin) const
{
    CPointL const offset = LocalToPortOffset();
    // The origin is the negated offset: a view at 30, 20 in the port gets origin -30, -20, so its
    // local 0, 0 lands at 30, 20. Negating in 64 bits matters because the lowest 32-bit value has
    // no positive counterpart.
    origin = CPointL(SaturateToInt32(-std::int64_t(offset.x)), SaturateToInt32(-std::int64_t(offset.y)));
}

void CView::Orient()
{
    if (!mPort)
        return;
    CPointL origin;
    CalcOrigin(origin);
    mPort->SetOrigin(origin);
}

// Moves the port from this view's coordinates to the child's, relative to the current origin. The
// port must already be oriented to this view, and a second call would shift it again: from -30, a
// child at 5 gives -35, then -40.
void CView::OrientChild(CPane* pane)
{
    if (!mPort || !pane)
        return;
    CPointL const origin = mPort->GetOrigin();
    CPointL const offset = pane->LocalToEnclosureOffset();
    mPort->SetOrigin(CPointL(SaturateToInt32(std::int64_t(origin.x) - offset.x),
                             SaturateToInt32(std::int64_t(origin.y) - offset.y)));
}

void CView::ClipView()
{
    if (!mPort)
        return;
    CRegion visible;
    GetVisibleView(visible);
    mPort->SetClipRegion(visible);
}

void CView::ClipContent()
{
    if (!mPort)
        return;
    CRegion visible;
    GetVisibleContent(visible);
    mPort->SetClipRegion(visible);
}

// Clips to the part of the bounds that lies in the view and under no visible child.
void CView::ClipBounds()
{
    if (!mPort)
        return;
    CRegion visible;
    GetVisibleContent(visible);
    Intersect(visible, CRegion(mBounds));
    Intersect(visible, CRegion(mView));
    mPort->SetClipRegion(visible);
}

bool CView::IsFullyDrawable() const
{
    if (!IsVisible())
        return false;
    CRegion visible;
    GetVisibleView(visible);
    CRegion missing;
    // True when taking the visible view away from the bounds leaves nothing. Children lying over
    // the bounds do not count against it.
    return !CRegion::DifferenceF(CRegion(mBounds), visible, missing);
}

void CView::ApplyEraser()
{
    if (mPort)
        mPort->SetEraser(GetEraser(nullptr), false);
}

// Paint: who draws -------------------------------------------------------------

void CView::PaintView(CViewState const& state)
{
    // The Paint methods decide who draws and the Draw methods do the drawing. A tracker that
    // tracks this view replaces the view's own step at this level; the other levels ask again for
    // themselves.
    if (auto const tracker = CNonPollingTracker::Tracking(this))
        tracker->DrawView(state);
    else
        DrawView(state);
}

void CView::Paint(CViewState const& state)
{
    if (auto const tracker = CNonPollingTracker::Tracking(this))
        tracker->Draw(state);
    else
        Draw(state);
}

void CView::PaintBounds(CViewState const& state)
{
    if (auto const tracker = CNonPollingTracker::Tracking(this))
        tracker->DrawBounds(state);
    else
        DrawBounds(state);
}

void CView::PaintBackground(CViewState const& state)
{
    if (auto const tracker = CNonPollingTracker::Tracking(this))
        tracker->DrawBackground(state);
    else
        DrawBackground(state);
}

bool CView::IsAncestorOf(CView const* view) const
{
    // The walk starts at the parent, so a view is not its own ancestor, and a null view gives
    // false.
    for (CView const* up = view ? view->GetParent() : nullptr; up != nullptr; up = up->GetParent()) {
        if (up == this)
            return true;
    }
    return false;
}

void CView::PaintContent(CViewState const& state)
{
    std::shared_ptr<CNonPollingTracker> const tracker = RunningTracker();
    CView* const tracked = tracker ? tracker->GetView() : nullptr;
    if (!BufferedDrawing()) {
        mPort = WindowPort();
        // A tracker without a view counts as no tracker. When this view draws back to front and
        // the tracked view lies somewhere inside it, no branch applies and the content is left
        // undrawn.
        if (tracked == nullptr)
            DrawContent(state);
        else if (tracked == this)
            tracker->DrawContent(state);
        else if (!DrawBackToFront() || !IsAncestorOf(tracked))
            DrawContent(state);
        return;
    }
    // Drawn into the drawing tools' view image, whose drawing coordinates
    // are this view's, then copied into the window.
    struct PortBack {
        CView& view;
        // Runs on each way out, exceptions included, so mPort does not keep pointing at the image.
        // It also runs after the copy below, which therefore asks WindowPort for its target
        // instead of using mPort.
        ~PortBack() { view.mPort = view.WindowPort(); }
    } const portBack {*this};
    CImage* const image = CDrawTools::Get(true)->ViewDisplayImage(mView);
    mPort = image;
    // The drawing gets a state that names the image as its port but keeps the same area.
    CViewState const buffered(image, state.GetDrawArea());
    if (tracked == this)
        tracker->DrawContent(buffered);
    else
        DrawContent(buffered);
    if (CSystemPort* const window = WindowPort()) {
        CRectL const bounds = state.GetDrawBounds();
        window->Copy(*image, bounds, bounds);
    }
}

// Splits the area between PaintBackground and PaintBounds. With a view 0 to 100 wide, bounds 0 to
// 60 and an area of 40 to 80, the background gets 60 to 80 and the bounds 40 to 60.
void CView::PaintContentParts(CViewState const& state)
{
    CRegion inside(mView);
    Intersect(inside, CRegion(mBounds));
    CRegion part;
    // Nothing of the bounds is in the area, so all of it is background and the present clip can
    // stay.
    if (inside.IsEmpty() || !CRegion::IntersectF(state.GetDrawArea(), inside, part)) {
        PaintBackground(state);
        return;
    }
    CRegion outside;
    if (CRegion::DifferenceF(state.GetDrawArea(), inside, outside) && mPort) {
        // Saved within this block only, so the background's clip is gone before the clip for the
        // bounds is set.
        CSaveGraphicsPort const save(mPort);
        mPort->SetClipRegion(outside);
        PaintBackground(CViewState(state, outside));
    }
    if (!mPort)
        return;
    CSaveGraphicsPort const save(mPort);
    mPort->SetClipRegion(part);
    PaintBounds(CViewState(state, part));
}

// Draw: the drawing ------------------------------------------------------------

void CView::Draw(CViewState const& state)
{
    if (mPort)
        mPort->EraseRegion(state.GetDrawArea(), GetEraser(nullptr));
}

// The qualified call goes to this class's erase even when a derived class has its own Draw; the
// same holds for DrawBackground.
void CView::DrawBounds(CViewState const& state) { CView::Draw(state); }

void CView::DrawBackground(CViewState const& state) { CView::Draw(state); }

void CView::DrawContent(CViewState const& state)
{
    // With the flag set, background and bounds are painted separately; without it, one Paint
    // covers the whole area.
    if (Has(kStateDrawContentParts))
        PaintContentParts(state);
    else
        Paint(state);
}

void CView::DrawView(CViewState const& state)
{
    if (!mPort)
        return;
    // A bit copy left pending by a scroll is done now, and nothing else.
    if (!mScrollArea.IsEmpty() && !(mScrollOffset == CPointL())) {
        CSaveGraphicsPort const save(mPort);
        CRegion visible;
        GetVisibleView(visible);
        if (mContext)
            CopyVisibleBits(*mContext, visible, mScrollOffset);
        // Cleared even when there was no context to copy in; otherwise each later call would end
        // here and paint nothing.
        mScrollArea = CRectL();
        mScrollOffset = CPointL();
        return;
    }
    CSaveGraphicsPort const save(mPort);
    CRegion const& area = state.GetDrawArea();
    if (mChildren.empty()) {
        mPort->SetClipRegion(area);
        PaintContent(state);
        return;
    }
    // Kept because each child's painting moves the origin, which must return to this view's
    // afterwards.
    CPointL const origin = mPort->GetOrigin();
    if (!DrawBackToFront()) {
        // Front to back: each child paints what of the area it covers and
        // no child in front of it does; the content gets the rest.
        CRegion covered;
        for (CPane* const child : mChildren) {
            if (!child->IsVisible())
                continue;
            CRegion part;
            child->GetPaneRegion(part);
            child->LocalToEnclosure(part);
            // What is left is the child's share: in the area and not taken by a child in front. If
            // child 0 spans 0 to 50, child 1 spans 30 to 80 and the area is 0 to 100, child 1 gets
            // 50 to 80 and the content 80 to 100.
            if (!CRegion::IntersectF(part, area, part) || !CRegion::DifferenceF(part, covered, part))
                continue;
            // Has to come before EnclosureToLocal, while the part is still in this view's
            // coordinates like the covered region.
            CRegion::UnionF(covered, part, covered);
            child->EnclosureToLocal(part);
            CPointL childOrigin;
            child->CalcOrigin(childOrigin);
            mPort->SetOrigin(childOrigin);
            child->PaintPane(CViewState(child->GetPort(), part));
        }
        // The rest is in this view's coordinates, so the origin goes back before it is used as a
        // clip.
        mPort->SetOrigin(origin);
        CRegion rest;
        // When the children cover the whole area, the content is not painted at all.
        if (CRegion::DifferenceF(area, covered, rest)) {
            mPort->SetClipRegion(rest);
            PaintContent(CViewState(mPort, rest));
        }
        return;
    }
    // Back to front: the content first, then the children over it, child 0
    // last.
    mPort->SetClipRegion(area);
    PaintContent(state);
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        CPane* const child = *it;
        if (!child->IsVisible())
            continue;
        CRegion part;
        child->GetPaneRegion(part);
        child->LocalToEnclosure(part);
        // Unlike front to back, siblings are not subtracted: where two children overlap both
        // paint, and the one nearer the start of the list ends up on top.
        if (!CRegion::IntersectF(part, area, part))
            continue;
        child->EnclosureToLocal(part);
        CPointL const offset = child->LocalToEnclosureOffset();
        // Worked out from the saved origin, not the port's current one, so the offsets of
        // successive children do not add up.
        mPort->SetOrigin(CPointL(SaturateToInt32(std::int64_t(origin.x) - offset.x),
                                 SaturateToInt32(std::int64_t(origin.y) - offset.y)));
        child->PaintPane(CViewState(child->GetPort(), part));
    }
    mPort->SetOrigin(origin);
}

} // namespace Dravon
