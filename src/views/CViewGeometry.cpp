// The view's rectangles and how they follow changes of the frame, of the
// content and of the parent. Positions are worked out in 64 bits and stored
// saturated to 32, so no binding, centring or offset overflows.
#include <cmath>
#include <cstdint>

#include "core/CoordinateCast.h"
#include "views/CPane.h"
#include "views/CView.h"

namespace Dravon {
namespace {

using Wide = std::int64_t;

int Sat(Wide value) { return SaturateToInt32(value); }

// One axis of a rectangle, in 64 bits.
struct Span {
    Wide low;
    Wide high;
    Wide Size() const { return high - low; }
};

Span Horizontal(CRectL const& rect) { return {rect.left, rect.right}; }
Span Vertical(CRectL const& rect) { return {rect.top, rect.bottom}; }

void SetHorizontal(CRectL& rect, Span span)
{
    rect.left = Sat(span.low);
    rect.right = Sat(span.high);
}

void SetVertical(CRectL& rect, Span span)
{
    rect.top = Sat(span.low);
    rect.bottom = Sat(span.high);
}

// The binding bits of one axis.
struct AxisBits {
    // Near means left or top, far means right or bottom. The two tables below fill these fields by
    // position, so their entries must keep this order.
    unsigned int sizeable, center, nearEdge, farEdge, scrollable, limitNear, limitFar, pinNear, pinFar;
};
constexpr AxisBits kHorizontalBits {kBind_XSizeable, kBind_XCenter,     kBind_Left,    kBind_Right,    kBind_XScrollable,
                                    kBind_LimitLeft, kBind_LimitRight,  kBind_PinLeft, kBind_PinRight};
constexpr AxisBits kVerticalBits {kBind_YSizeable, kBind_YCenter,      kBind_Top,    kBind_Bottom,    kBind_YScrollable,
                                  kBind_LimitTop,  kBind_LimitBottom,  kBind_PinTop, kBind_PinBottom};

// One axis of CalcBounds: the limit from the bounds, then the view (or the
// bounds and limit with it) moved back inside the limit.
void CalcAxis(unsigned int binding, AxisBits const& bits, bool movesView, Span& view, Span& limit, Span& bounds)
{
    // Without the scrollable bit the axis has no content extent of its own. Its bounds follow the
    // view, so a resized view shows up as a change of bounds, and that is what AdjustNewBounds
    // hands to the children.
    if ((binding & bits.scrollable) == 0) {
        limit = view;
        bounds = view;
        return;
    }
    Wide const width = view.Size();
    Wide const content = bounds.Size();
    // The limit is the range the view may cover, never narrower than the view. Content at least as
    // wide as the view is its own limit. Narrower content gets the spare room after it, before it
    // or split on both sides, depending on the limit bits.
    if (width <= content)
        limit = bounds;
    else if ((binding & bits.limitNear) != 0)
        limit = {bounds.low, bounds.low + width};
    else if ((binding & bits.limitFar) != 0)
        limit = {bounds.high - width, bounds.high};
    else {
        // A view of 100 over content 0..40 gives a low of 0 - 60 / 2 = -30, so the limit is
        // -30..70.
        Wide const low = bounds.low - (width - content) / 2;
        limit = {low, low + width};
    }
    Wide shift = 0;
    // One correction is enough: the limit is at least as wide as the view, so bringing one end
    // inside cannot push the other out.
    if (view.low < limit.low)
        shift = limit.low - view.low;
    else if (view.high > limit.high)
        shift = limit.high - view.high;
    if (shift == 0)
        return;
    if (movesView) {
        view = {view.low + shift, view.high + shift};
    } else {
        // Here the view keeps its coordinates and the content moves the opposite way. With the
        // view at 0..100 and the limit at -30..70 the shift is -30, so the limit becomes 0..100
        // and content 0..40 becomes 30..70, centred in the view.
        limit = {limit.low - shift, limit.high - shift};
        bounds = {bounds.low - shift, bounds.high - shift};
    }
}

// One axis of AdjustEnclosure: the new frame (near, far) from the old, the
// change of the parent's bounds in this axis and, for centring, the
// parent's bounds after the change.
Span AdjustAxis(unsigned int binding, AxisBits const& bits, Span frame, Wide dNear, Wide dFar, Span enclosure)
{
    bool const sizeable = (binding & bits.sizeable) != 0;
    bool const nearEdge = (binding & bits.nearEdge) != 0;
    bool const farEdge = (binding & bits.farEdge) != 0;
    Wide const w = frame.Size();
    if ((binding & bits.center) == 0) {
        // Without centring, an edge moves only by the change of a parent edge it follows. If the
        // parent goes from 0..100 to 0..150, a frame of 10..40 becomes 10..90 when sizeable with
        // no edge bit, 60..90 when fixed in size and bound to the far edge, and stays put with
        // neither. If both edge bits are set, the near one wins.
        if (sizeable) {
            if (nearEdge)
                return {frame.low + dNear, frame.high};
            if (farEdge)
                return {frame.low, frame.high + dFar};
            return {frame.low + dNear, frame.high + dFar};
        }
        if (nearEdge)
            return {frame.low + dNear, frame.high + dNear};
        if (farEdge)
            return {frame.low + dFar, frame.high + dFar};
        return frame;
    }
    Wide const m = (enclosure.low + enclosure.high) / 2;
    if (!sizeable) {
        // With centring, an edge bit makes the frame end or start at the parent's centre instead
        // of straddling it.
        if (nearEdge)
            return {m - w, m};
        if (farEdge)
            return {m, m + w};
        // Adding w back to the rounded start keeps an odd width exact: w = 5 around 50 gives
        // 48..53.
        return {m - w / 2, m - w / 2 + w};
    }
    // The halves of the enclosure on each side of its centre, and how much
    // each grew.
    Span const old {enclosure.low - dNear, enclosure.high - dFar};
    Wide const oldM = (old.low + old.high) / 2;
    // Each half is measured separately so that rounding the centre loses no pixel. Growing from
    // 0..100 to 0..101 leaves the centre at 50, so the near half grows by 0 and the far half by 1.
    Wide const growNear = (m - enclosure.low) - (oldM - old.low);
    Wide const growFar = (enclosure.high - m) - (old.high - oldM);
    if (nearEdge)
        return {m - (w + growNear), m};
    if (farEdge)
        return {m, m + w + growFar};
    // With the parent going from 0..100 to 0..150, both halves grow by 25. A centred frame 40 wide
    // becomes 90 wide and lies at 30..120.
    Wide const grown = w + growNear + growFar;
    return {m - grown / 2, m - grown / 2 + grown};
}

// One axis of AdjustView: the edge that is not pinned keeps its local
// coordinate (both move when both are pinned).
Span PinAxis(unsigned int binding, AxisBits const& bits, Span view, Wide dNear, Wide dFar)
{
    bool const pinNear = (binding & bits.pinNear) != 0;
    bool const pinFar = (binding & bits.pinFar) != 0;
    if (pinNear && pinFar)
        return {view.low + dNear, view.high + dFar};
    // The size changes by dFar - dNear in all three cases; the pins choose which local coordinate
    // absorbs it. When a view of 0..100 grows by 20, the far pin alone gives -20..100, while the
    // near pin alone or no pin gives 0..120.
    if (pinFar)
        return {view.low - (dFar - dNear), view.high};
    return {view.low, view.high + (dFar - dNear)};
}

CRectL Delta(CRectL const& to, CRectL const& from)
{
    return CRectL(Sat(Wide(to.left) - from.left), Sat(Wide(to.top) - from.top), Sat(Wide(to.right) - from.right),
                  Sat(Wide(to.bottom) - from.bottom));
}

} // namespace

// Needs mView and mBounds to be set first. mLimit is purely a result: CalcAxis overwrites it on
// every path without using its old value.
void CView::CalcBounds()
{
    unsigned int const binding = mBinding.Get();
    bool const movesView = ScrollingMovesView();
    Span view = Horizontal(mView), limit = Horizontal(mLimit), bounds = Horizontal(mBounds);
    CalcAxis(binding, kHorizontalBits, movesView, view, limit, bounds);
    SetHorizontal(mView, view);
    SetHorizontal(mLimit, limit);
    SetHorizontal(mBounds, bounds);
    view = Vertical(mView), limit = Vertical(mLimit), bounds = Vertical(mBounds);
    CalcAxis(binding, kVerticalBits, movesView, view, limit, bounds);
    SetVertical(mView, view);
    SetVertical(mLimit, limit);
    SetVertical(mBounds, bounds);
}

void CView::GetEnclosureBounds(CRectL& bounds) const { bounds = CRectL(); }

// The frame is not stored. It is put together from mLocation, in the parent's coordinates, and the
// size of mView, so changing either one changes the frame.
void CView::GetEnclosureView(CRectL& frame) const
{
    frame = CRectL(mLocation.x, mLocation.y, Sat(Wide(mLocation.x) + Horizontal(mView).Size()),
                   Sat(Wide(mLocation.y) + Vertical(mView).Size()));
}

CRectL CView::Interior(unsigned int kind) const
{
    CRectL interior;
    GetInterior(interior, kind);
    return interior;
}

// The delta is per edge: left and top move the location, while the size changes by right minus
// left and bottom minus top. The view is invalidated before and after, so both the area it leaves
// and the area it takes are redrawn.
void CView::ChangeEnclosureView(CRectL const& delta)
{
    if (delta == CRectL())
        return;
    if (IsVisible())
        InvalidateAll();
    // The location must be updated before AdjustView, which reads it for views in port
    // coordinates.
    mLocation = CPointL(Sat(Wide(mLocation.x) + delta.left), Sat(Wide(mLocation.y) + delta.top));
    AdjustView(delta);
    if (IsVisible())
        InvalidateAll();
}

void CView::SetEnclosureView(CRectL const& frame)
{
    CRectL current;
    GetEnclosureView(current);
    ChangeEnclosureView(Delta(frame, current));
}

void CView::SetViewSize(int width, int height)
{
    // The near corner stays and the whole difference goes to the far edges: going from 80 to 100
    // wide gives a right delta of 20.
    ChangeEnclosureView(CRectL(0, 0, Sat(Wide(width) - Horizontal(mView).Size()),
                               Sat(Wide(height) - Vertical(mView).Size())));
}

// Installs new content bounds so that the content point anchor, given in the coordinates of
// newBounds, appears at the fractions fx and fy of the view's size. CalcBounds may then shift the
// result to keep the view inside its limit.
void CView::SetViewBounds(CRectL const& newBounds, CPointL const& anchor, double fx, double fy,
                          double (*snap)(double), bool invalidate)
{
    auto const place = [snap](double fraction, Wide size) {
        double const at = fraction * double(size);
        return TruncToInt32(snap ? snap(at) : at);
    };
    Wide const width = Horizontal(mView).Size();
    Wide const height = Vertical(mView).Size();
    Wide const ax = place(fx, width);
    Wide const ay = place(fy, height);
    CRectL const oldBounds = mBounds;
    if (invalidate && IsVisible())
        InvalidateView();
    bool const movesView = ScrollingMovesView();
    auto const axis = [movesView](Wide start, Span content, Span& view, Span& bounds) {
        Wide const size = view.Size();
        // start is the content coordinate due at the view's near edge. With a view of 0..100,
        // content 0..400, anchor 200 and fraction 0.5, start is 200 - 50 = 150. Either the view
        // moves to 150..250, or it stays and the bounds become -150..250.
        if (movesView) {
            bounds = content;
            view = {start, start + size};
        } else {
            Wide const low = content.low - start + view.low;
            bounds = {low, low + content.Size()};
        }
    };
    if (XScrollable()) {
        Span view = Horizontal(mView), bounds = Horizontal(mBounds);
        axis(Wide(anchor.x) - ax, Horizontal(newBounds), view, bounds);
        SetHorizontal(mView, view);
        SetHorizontal(mBounds, bounds);
    }
    if (YScrollable()) {
        Span view = Vertical(mView), bounds = Vertical(mBounds);
        axis(Wide(anchor.y) - ay, Vertical(newBounds), view, bounds);
        SetVertical(mView, view);
        SetVertical(mBounds, bounds);
    }
    CalcBounds();
    // The children are adjusted last, from the difference between the bounds saved at the start
    // and the final ones, so any shift made by CalcBounds is included.
    AdjustNewBounds(oldBounds);
}

void CView::SetBounds(CRectL const& newBounds, bool invalidate)
{
    CPointL anchor(mView.left, mView.top);
    if (!ScrollingMovesView()) {
        // This anchor cancels out in SetViewBounds and leaves the near edge of the bounds where it
        // was. With the view at 0..100, bounds at -30..370 and new bounds 0..500, the anchor is 30
        // and the bounds become -30..470, so the scroll position holds unless the limit forces a
        // shift.
        anchor = CPointL(Sat(Wide(mView.left) - mBounds.left + newBounds.left),
                         Sat(Wide(mView.top) - mBounds.top + newBounds.top));
    }
    SetViewBounds(newBounds, anchor, 0.0, 0.0, nullptr, invalidate);
}

void CView::AdjustNewBounds(CRectL const& oldBounds) { AdjustChildren(Delta(mBounds, oldBounds)); }

void CView::AdjustChildren(CRectL const& delta)
{
    for (unsigned int i = 0; i < ChildCount(); ++i)
        GetChild(i)->AdjustEnclosure(delta);
}

// Called for each child after the parent's bounds have changed. The frame is recomputed from the
// binding, then AdjustView passes the resulting change of this view's own bounds to its children,
// which carries a resize down the tree. A zero delta is not skipped.
void CView::AdjustEnclosure(CRectL const& delta)
{
    unsigned int const binding = mBinding.Get();
    CRectL enclosure;
    // Only the centring branch of AdjustAxis reads the enclosure, so it is fetched just for that.
    if ((binding & (kBind_XCenter | kBind_YCenter)) != 0)
        GetEnclosureBounds(enclosure);
    Span const oldX {mLocation.x, Wide(mLocation.x) + Horizontal(mView).Size()};
    Span const oldY {mLocation.y, Wide(mLocation.y) + Vertical(mView).Size()};
    Span const newX = AdjustAxis(binding, kHorizontalBits, oldX, delta.left, delta.right, Horizontal(enclosure));
    Span const newY = AdjustAxis(binding, kVerticalBits, oldY, delta.top, delta.bottom, Vertical(enclosure));
    mLocation = CPointL(Sat(newX.low), Sat(newY.low));
    AdjustView(CRectL(Sat(newX.low - oldX.low), Sat(newY.low - oldY.low), Sat(newX.high - oldX.high),
                      Sat(newY.high - oldY.high)));
}

// Expects mLocation to hold the new position already, as both callers here arrange; frameDelta
// then supplies the change of size.
void CView::AdjustView(CRectL const& frameDelta)
{
    CRectL const oldBounds = mBounds;
    unsigned int const binding = mBinding.Get();
    if ((binding & kBind_PortCoordinates) != 0) {
        // In port coordinates the view's origin is its location plus the parent's port offset, so
        // pins play no part. With location 20, offset 5, width 100 and a right delta of 10, the
        // view spans 25..135.
        Wide const width = Horizontal(mView).Size() + (Wide(frameDelta.right) - frameDelta.left);
        Wide const height = Vertical(mView).Size() + (Wide(frameDelta.bottom) - frameDelta.top);
        Wide left = mLocation.x;
        Wide top = mLocation.y;
        if (CView const* const parent = GetParent()) {
            CPointL const offset = parent->LocalToPortOffset();
            left += offset.x;
            top += offset.y;
        }
        mView = CRectL(Sat(left), Sat(top), Sat(left + width), Sat(top + height));
    } else {
        SetHorizontal(mView, PinAxis(binding, kHorizontalBits, Horizontal(mView), frameDelta.left, frameDelta.right));
        SetVertical(mView, PinAxis(binding, kVerticalBits, Vertical(mView), frameDelta.top, frameDelta.bottom));
    }
    CalcBounds();
    AdjustNewBounds(oldBounds);
}

} // namespace Dravon
