// Scrolling: positions and their limits, the scroll itself (the window's
// pixels copied where they stay in sight, the rest invalidated or drawn at
// once), its hooks, and bringing rectangles into view.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "core/CoordinateCast.h"
#include "core/RectMoves.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/PortOffsets.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CView.h"

namespace Dravon {

using port_offsets::Move;

namespace {

CPointL Difference(CPointL const& a, CPointL const& b)
{
    return CPointL(SaturateToInt32(std::int64_t(a.x) - b.x), SaturateToInt32(std::int64_t(a.y) - b.y));
}

CPointL Size(CRectL const& rect)
{
    return CPointL(SaturateToInt32(std::int64_t(rect.right) - rect.left),
                   SaturateToInt32(std::int64_t(rect.bottom) - rect.top));
}

// The distance that brings [near, far) into [viewNear, viewFar), centring
// it where it fits, for one axis; 0 when it lies inside or sticks out on
// both sides.
std::int64_t DistanceToShow(std::int64_t near, std::int64_t far, std::int64_t viewNear, std::int64_t viewFar)
{
    bool const smaller = far - near < viewFar - viewNear;
    std::int64_t const centres = (near + far) / 2 - (viewNear + viewFar) / 2;
    bool const outNear = near < viewNear;
    bool const outFar = far > viewFar;
    if (outNear && !outFar)
        return smaller ? centres : far - viewFar;
    if (outFar && !outNear)
        return smaller ? centres : near - viewNear;
    return 0;
}

// The least distance that shows [near, far) in [viewNear, viewFar) for one
// axis: a range partly in sight stays unless `whole`.
std::int64_t LeastDistanceToShow(std::int64_t near, std::int64_t far, std::int64_t viewNear, std::int64_t viewFar,
                                 bool whole)
{
    bool const narrower = far - near < viewFar - viewNear;
    if (near < viewNear && (far <= viewNear || whole))
        return narrower ? near - viewNear : far - viewFar;
    if (far > viewFar && (near >= viewFar || whole))
        return narrower ? far - viewFar : near - viewNear;
    return 0;
}

// Whether a region names the rectangle's pixels: one far enough out (a view
// scrolled near an end of the range) lies past the coordinates a region
// holds.
bool RegionHolds(CRectL const& rect) { return rect.IsEmpty() || CRegion(rect).GetBounds() == rect; }

// A strip of `width` along one edge of the rectangle, within the area, as a
// region (empty for width 0). The edge: left (dx < 0), right (dx > 0), top
// (dy < 0) or bottom (dy > 0).
CRegion EdgeStrip(CRectL const& r, int dx, int dy, CRegion const& area)
{
    CRectL strip = r;
    if (dx > 0)
        strip.left = SaturateToInt32(std::int64_t(r.right) - dx);
    else if (dx < 0)
        strip.right = SaturateToInt32(std::int64_t(r.left) - dx);
    else if (dy > 0)
        strip.top = SaturateToInt32(std::int64_t(r.bottom) - dy);
    else if (dy < 0)
        strip.bottom = SaturateToInt32(std::int64_t(r.top) - dy);
    else
        return CRegion();
    CRegion region(strip);
    CRegion::IntersectF(region, area, region);
    return region;
}

// The part of an amount that keeps a scroll position where every position
// from 0 to the maximum is one amount an integer holds away: not past the
// end of the range, and not below the maximum less the largest integer.
// Further below, the way back to the maximum would not fit an amount.
std::int64_t KeptPositionOffset(int position, int maximum, std::int64_t by)
{
    return std::clamp<std::int64_t>(by, std::int64_t(std::max(0, maximum)) - INT_MAX - position,
                                    std::int64_t(INT_MAX) - position);
}

// Of the amount asked, how far a view can scroll: the rectangles that move
// (the view, or the limit and the bounds the other way) move whole, and the
// scroll position stays one that every position in range can be reached
// from in one scroll, so the amount stops where one of them would leave the
// range, each axis apart. Every limit holds 0, so the amount taken in turn
// within each is within all of them.
CPointL ScrollAmount(int dx, int dy, CPointL const& position, CPointL const& maximum, bool movesBounds,
                     CRectL const& view, CRectL const& limit, CRectL const& bounds)
{
    std::int64_t x = KeptPositionOffset(position.x, maximum.x, dx);
    std::int64_t y = KeptPositionOffset(position.y, maximum.y, dy);
    if (!movesBounds)
        return CPointL(int(KeptOffset(view.left, view.right, x)), int(KeptOffset(view.top, view.bottom, y)));
    x = KeptOffset(limit.left, limit.right, KeptOffset(bounds.left, bounds.right, -x));
    y = KeptOffset(limit.top, limit.bottom, KeptOffset(bounds.top, bounds.bottom, -y));
    return CPointL(int(-x), int(-y));
}

} // namespace

CPointL CView::GetScrollPosition() const
{
    return Difference(CPointL(mView.left, mView.top), CPointL(mLimit.left, mLimit.top));
}

CPointL CView::GetScrollMax() const { return Difference(Size(mLimit), Size(mView)); }

CPointL CView::GetScrollPage() const { return Size(mView); }

void CView::PinScrollPosition(CPointL& position) const
{
    CPointL const maximum = GetScrollMax();
    position.x = std::max(0, std::min(position.x, maximum.x));
    position.y = std::max(0, std::min(position.y, maximum.y));
}

// NaN pins to 0.
void CView::PinScrollPosition(CPointD& position) const
{
    CPointL const maximum = GetScrollMax();
    position.x = std::max(0.0, std::min(position.x, double(maximum.x)));
    position.y = std::max(0.0, std::min(position.y, double(maximum.y)));
}

void CView::MoveForScroll(int dx, int dy)
{
    CPointL const by(dx, dy);
    if (ScrollingMovesBounds()) {
        Move(mLimit, by, -1);
        Move(mBounds, by, -1);
    } else {
        Move(mView, by, 1);
    }
}

void CView::SetScrollPosition(CPointL const& wanted)
{
    CPointL position = wanted;
    PinScrollPosition(position);
    CPointL const current = GetScrollPosition();
    if (position == current)
        return;
    CRectL const oldBounds = mBounds;
    CPointL const delta = Difference(position, current);
    MoveForScroll(delta.x, delta.y);
    AdjustNewBounds(oldBounds);
    if (IsVisible())
        InvalidateView();
}

void CView::ScrollView(double dx, double dy, bool updateScrollBars, bool usePortState)
{
    CPointL const amount =
        ScrollAmount(TruncToInt32(dx), TruncToInt32(dy), GetScrollPosition(), GetScrollMax(), ScrollingMovesBounds(),
                     mView, mLimit, mBounds);
    int const ix = amount.x;
    int const iy = amount.y;
    if (ix == 0 && iy == 0)
        return;
    CRectL const oldBounds = mBounds;
    bool const movesView = ScrollingMovesView();

    if (!IsVisible() || mPort == nullptr || mContext == nullptr) {
        PreScrollView(ix, iy);
        MoveForScroll(ix, iy);
        AdjustNewBounds(oldBounds);
    } else {
        bool const legacy = IsUsingLegacyUIUpdatePath();
        CPointL origin;
        CRegion clip;
        if (usePortState) {
            mPort->GetOriginAndClip(origin, clip);
        } else {
            CalcOrigin(origin);
            GetVisibleView(clip);
            mPort->SetOriginAndClip(origin, clip);
        }
        // The port is left as the scroll set it only when the scroll ends
        // normally.
        struct Restore {
            CSystemPort& port;
            CPointL origin;
            CRegion clip;
            int exceptions = std::uncaught_exceptions();
            ~Restore()
            {
                if (std::uncaught_exceptions() > exceptions)
                    port.SetOriginAndClip(origin, clip);
            }
        } const restore {*mPort, origin, clip};

        PreScrollView(ix, iy);
        CRegion area(clip);
        AdjustScrollRegion(area, ix, iy);
        CRectL const r = area.GetBounds();
        CRegion areaPort(area);
        Move(areaPort, origin, -1);
        // Port coordinates.
        CRegion exposed;
        // The scrolled view's coordinates before the move.
        CRegion uncovered;
        CRegion topStrip, sideStrip, bottomStrip;

        // A view out past the coordinates a region holds (one scrolled near
        // an end of the range) cannot name its pixels. Scrolled from there,
        // nothing is copied or validated and its whole place is drawn afresh
        // after the move; scrolled there, what it uncovers is invalidated in
        // the window's coordinates, which still name it.
        bool const named = RegionHolds(mView);
        bool const whole = !named || Has(kStateEntireScroll)
            || std::abs(std::int64_t(ix)) >= std::int64_t(r.right) - r.left
            || std::abs(std::int64_t(iy)) >= std::int64_t(r.bottom) - r.top;
        if (whole) {
            if (named) {
                mContext->ValidateContext(areaPort);
                uncovered = area;
            }
        } else {
            {
                // What is to be copied is brought up to date first.
                CSaveGraphicsPort const save(mPort);
                mContext->UpdateContext(areaPort, true);
                mPort->SetOriginAndClip(origin, area);
                mContext->Scroll(r, -ix, -iy, uncovered);
            }
            // Where the area is not a rectangle (a pane in front of the
            // view), pixels whose source lies outside it are not copied
            // either: they are drawn afresh with the uncovered strips.
            CRegion fed(area);
            fed.Offset(-ix, -iy);
            CRegion unfed;
            if (CRegion::DifferenceF(area, fed, unfed))
                CRegion::UnionF(uncovered, unfed, uncovered);
            CRegion moved;
            if (!uncovered.IsEmpty() && CRegion::DifferenceF(area, uncovered, moved)) {
                exposed = moved;
                Move(exposed, origin, -1);
                if (legacy)
                    SetScrollingOffsets(moved.GetBounds(), CPointL(-ix, -iy));
            }
            if (Has(kStateChunkyScroll)) {
                sideStrip = EdgeStrip(r, ix, 0, area);
                (iy < 0 ? topStrip : bottomStrip) = EdgeStrip(r, 0, iy, area);
                for (CRegion const* strip : {&sideStrip, &topStrip, &bottomStrip})
                    CRegion::DifferenceF(uncovered, *strip, uncovered);
            }
        }

        MoveForScroll(ix, iy);
        AdjustNewBounds(oldBounds);
        bool const namedNow = RegionHolds(mView);
        if (!named && namedNow) {
            GetVisibleView(exposed);
            LocalToPort(exposed);
        }
        if (legacy && !exposed.IsEmpty()) {
            mContext->UpdateNow(exposed);
            exposed.SetEmpty();
        }
        // Each region names the pixels it did before the move; in port
        // coordinates, which the move leaves alone, it names them still.
        for (CRegion* part : {&topStrip, &sideStrip, &uncovered, &bottomStrip}) {
            if (part->IsEmpty())
                continue;
            Move(*part, origin, -1);
            CRegion::UnionF(exposed, *part, exposed);
        }
        if (!legacy && !namedNow) {
            mContext->InvalidateContext(exposed);
        } else if (!legacy) {
            PortToLocal(exposed);
            InvalidateView(exposed);
        } else if (!exposed.IsEmpty()) {
            mContext->UpdateNow(exposed);
        }
        if (usePortState) {
            CPointL const shift = movesView ? CPointL(ix, iy) : CPointL();
            Move(origin, shift, 1);
            Move(clip, shift, 1);
            mPort->SetOriginAndClip(origin, clip);
            mPort->DefaultDrawState();
        } else {
            mPort->SetDefaults();
        }
    }

    if (updateScrollBars)
        SetScrollBars(CPointL(ix, iy), GetScrollPosition(), GetScrollMax(), GetScrollPage());
    if (PostScrollView(ix, iy) && IsVisible())
        InvalidateView();
    if (mPort)
        mPort->FlushPortBuffer();
    AfterScroll(ix, iy);
}

void CView::ScrollTo(CPointL const& wanted, bool updateScrollBars, bool usePortState)
{
    CPointL position = wanted;
    PinScrollPosition(position);
    CPointL const current = GetScrollPosition();
    ScrollView(double(std::int64_t(position.x) - current.x), double(std::int64_t(position.y) - current.y),
               updateScrollBars, usePortState);
}

void CView::ScrollBy(std::int64_t dx, std::int64_t dy, bool updateScrollBars, bool usePortState)
{
    if (dx == 0 && dy == 0)
        return;
    CPointL const current = GetScrollPosition();
    ScrollTo(CPointL(SaturateToInt32(current.x + dx), SaturateToInt32(current.y + dy)), updateScrollBars,
             usePortState);
}

void CView::ScrollToRect(CRectL const& r, bool updateScrollBars, bool usePortState)
{
    ScrollBy(DistanceToShow(r.left, r.right, mView.left, mView.right),
             DistanceToShow(r.top, r.bottom, mView.top, mView.bottom), updateScrollBars, usePortState);
}

void CView::ScrollMinTo(CRectL const& r, bool updateScrollBars, bool usePortState)
{
    ScrollMinToExpose(r, false, updateScrollBars, usePortState);
}

void CView::ScrollMinToExpose(CRectL const& r, bool whole, bool updateScrollBars, bool usePortState)
{
    ScrollBy(LeastDistanceToShow(r.left, r.right, mView.left, mView.right, whole),
             LeastDistanceToShow(r.top, r.bottom, mView.top, mView.bottom, whole), updateScrollBars, usePortState);
}

void CView::ScrollToRevealIfNecessary()
{
    CRegion visible;
    GetVisibleView(visible);
    CRectL const shown = visible.GetBounds();
    bool vertical;
    if (shown.bottom < mBounds.bottom)
        vertical = true;
    else if (shown.right < mBounds.right)
        vertical = false;
    else
        return;
    CView* ancestor = GetParent();
    while (ancestor && !(vertical ? ancestor->YScrollable() : ancestor->XScrollable()))
        ancestor = ancestor->GetParent();
    if (ancestor == nullptr)
        return;
    CRectL rect = mView;
    LocalToPort(rect);
    ancestor->PortToLocal(rect);
    ancestor->ScrollMinToExpose(rect, true, true, false);
}

void CView::PreScrollView(int dx, int dy)
{
    PreScroll(dx, dy);
    for (auto child = mChildren.rbegin(); child != mChildren.rend(); ++child)
        (*child)->PreScrollView(dx, dy);
}

bool CView::PostScrollView(int dx, int dy)
{
    bool invalidate = PostScroll(dx, dy);
    for (auto child = mChildren.rbegin(); child != mChildren.rend(); ++child)
        invalidate = (*child)->PostScrollView(dx, dy) || invalidate;
    return invalidate;
}

} // namespace Dravon
