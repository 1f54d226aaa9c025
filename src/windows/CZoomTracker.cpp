/*
 * Turns a mouse drag into a rectangle, shows it as an animated outline and hands it to a zoom pane
 * at the end. TrackBegin sets mZoom and mMarquee alike, TrackChange reshapes both and TrackIdle
 * steps the dashes; these last two only invalidate, and the drawing follows in DrawView. TrackEnd
 * clears mMarquee but keeps mZoom, which is what the observer gets.
 */
#include "windows/CZoomTracker.h"

#include <algorithm>
#include <cmath>

#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/CTexture.h"
#include "views/CContext.h"
#include "views/CViewState.h"
#include "views/CZoomPane.h"

namespace Dravon {

namespace {

// Negated comparisons, so a rectangle with a NaN edge counts as empty too.
bool IsEmptyRect(CRectD const& rect) { return !(rect.left < rect.right) || !(rect.top < rect.bottom); }

} // namespace

CZoomTracker::CZoomTracker(CView& view, CFlags<unsigned int> options) : CZoomTracker(view, options, CPointL()) {}

CZoomTracker::CZoomTracker(CView& view, CFlags<unsigned int> options, CPointL const& autoScrollMin)
    : CCoalescedTracker(view, options, autoScrollMin)
    , mLastAnimation(CSystemTime::Now())
    , mObserver(dynamic_cast<CZoomPane*>(&view))
{
}

void CZoomTracker::GetZoomRect(CRectL& rect) const { rect = CRectL(mZoom); }

CRectL CZoomTracker::GetZoomRect() const
{
    CRectL rect;
    GetZoomRect(rect);
    return rect;
}

void CZoomTracker::RemoveObserver(CZoomPane const* pane)
{
    if (mObserver == pane)
        mObserver = nullptr;
}

void CZoomTracker::OffsetLocalCoordinates(double dx, double dy)
{
    for (CRectD* rect : { &mZoom, &mMarquee })
        *rect = CRectD(rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy);
}

void CZoomTracker::DrawView(CViewState const& state)
{
    CCoalescedTracker::DrawView(state);
    DrawMarquee(mMarquee, state.GetDrawArea());
}

void CZoomTracker::DrawMarquee(CRectD const& rect, CRegion const& region)
{
    CSystemPort* const port = GetView() ? GetView()->GetPort() : nullptr;
    if (!port)
        return;
    CRectL const area = region.GetBounds();
    auto clamp = [](long long value, long long low, long long high) {
        // Edges far outside are pulled in to 2 units beyond the area, where they stay out of
        // sight: with an area of 0 to 500, -3000 becomes -2. A marquee wholly to one side
        // collapses to empty.
        return static_cast<int>(std::clamp(value, low - 2, high + 2));
    };
    CRectL marquee(rect);
    marquee = CRectL(clamp(marquee.left, area.left, area.right), clamp(marquee.top, area.top, area.bottom),
                     clamp(marquee.right, area.left, area.right), clamp(marquee.bottom, area.top, area.bottom));
    if (marquee.IsEmpty())
        return;
    port->StrokeRect(marquee, CPen(CColor(0xFFFFFF), 1, 1, kDrawMode_Normal));
    // Steps 0 to 6 give phases 7 down to 1 and step 7 gives 0, one full turn of the 8-unit dash
    // and gap.
    double const phase = mAntStep < 7 ? 7.0 - mAntStep : 0.0;
    port->StrokeRect(marquee, CPen(CTexture(0, 0, phase, { 4.0, 4.0, 4.0 }), 1, 1, kDrawMode_Normal));
    port->FlushPortBuffer();
}

bool CZoomTracker::TrackBegin()
{
    CPointD const& click = StartingClick().Where();
    mZoom = CRectD(click.x, click.y, click.x + 1, click.y + 1);
    mMarquee = mZoom;
    return true;
}

void CZoomTracker::InvalidateArea(CRectL const& rect)
{
    CView* const view = GetView();
    if (!view)
        return;
    CRegion area(Intersection(rect, GetVisibleRegion().GetBounds()));
    CRegion::IntersectF(area, GetVisibleRegion(), area);
    if (area.IsEmpty())
        return;
    if (CContext* const context = GetContext())
        context->SetOriginAndClip(GetOrigin(), area);
    view->InvalidateRegion(area);
}

bool CZoomTracker::TrackChange(bool, bool)
{
    CPointD const& click = StartingClick().Where();
    // The drag may go in any direction: click (50, 40) and mouse (20, 60) give left 20, top 40,
    // right 51, bottom 61.
    CPointD const& mouse = CurrentMouse().Where();
    CRectD const next(std::min(click.x, mouse.x), std::min(click.y, mouse.y), std::max(click.x, mouse.x) + 1,
                      std::max(click.y, mouse.y) + 1);
    if (next == mMarquee)
        return true;
    CRectD const previous = mMarquee;
    mZoom = next;
    mMarquee = next;
    CRectD changed = next;
    if (!IsEmptyRect(previous))
        changed = IsEmptyRect(next) ? previous : Union(previous, next);
    if (!IsEmptyRect(changed))
        InvalidateArea(CRectL(changed));
    return true;
}

bool CZoomTracker::TrackIdle(CSystemTime const& now)
{
    if (now - mLastAnimation < kAntPeriod)
        return true;
    mAntStep = (mAntStep + 1) % 8;
    // Set to now rather than one period on, so a late idle call makes a single step instead of
    // catching up.
    mLastAnimation = now;
    CView* const view = GetView();
    CRectL const marquee(mMarquee);
    if (!view || marquee.IsEmpty())
        return true;
    // Only the one-unit outline changes with a step: a 10 by 10 marquee invalidates 36 units, not
    // 100. At 2 units or less there is no interior to take out.
    CRegion outline(marquee);
    if (marquee.Width() > 2 && marquee.Height() > 2)
        CRegion::DifferenceF(outline, CRegion(CRectL(marquee.left + 1, marquee.top + 1, marquee.right - 1,
                                                     marquee.bottom - 1)),
                             outline);
    if (CContext* const context = GetContext())
        context->SetOriginAndClip(GetOrigin(), GetClip());
    view->InvalidateView(outline);
    return true;
}

void CZoomTracker::TrackEnd(bool cancelled)
{
    // Invalidated before mMarquee is cleared, since the area comes from it; cleared before the
    // observer runs, so a repaint during the zoom draws no marquee.
    InvalidateArea(CRectL(mMarquee));
    mMarquee = CRectD();
    if (!cancelled && mObserver)
        mObserver->DoZoomAfterClick(StartingClick(), GetZoomRect());
}

} // namespace Dravon
