/*
 * Runs one drag of a size bar from press to release. TrackBegin records the rectangles of the bar
 * and its panes, and each later offset is measured from those and not from the previous step, so
 * snapping never accumulates. TrackChange clamps the offset to what the panes can give, applies
 * the bar's minimum sizes to it and moves the three views together. TrackEnd settles a pane left
 * between closed and its minimum, then reports the outcome to the bar.
 */
#include "views/CSizeBarTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "views/CContext.h"
#include "views/CSizeBar.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

int Size(CRectL const& r, bool alongX) { return alongX ? r.right - r.left : r.bottom - r.top; }

void SetResizing(CSizeBar const& bar, bool resizing)
{
    if (CWindow* const window = bar.GetWindow())
        window->SetResizing(resizing);
}

} // namespace

CSizeBarTracker::CSizeBarTracker(CSizeBar& bar, CPane* left, CPane* right, bool alongX, int snapSize)
    : CCoalescedTracker(bar, 0)
    , mBar(bar)
    , mLeft(left)
    , mRight(right)
    , mAlongX(alongX)
    , mSnapSize(snapSize)
{
}

bool CSizeBarTracker::TrackBegin()
{
    // A fresh Extent carries the limits 0 and 0x7FFFFFFF; the bar's own minimums are not stored
    // here but applied in AdjustOffset. An absent pane keeps a start of 0.
    mLeftExtent = Extent();
    mRightExtent = Extent();
    auto const start = [&](CPane* pane, Extent& extent, CRectL& rect) {
        if (pane == nullptr)
            return;
        pane->GetEnclosureView(rect);
        extent.start = extent.current = extent.previous = Size(rect, mAlongX);
    };
    start(mLeft, mLeftExtent, mLeftRect);
    start(mRight, mRightExtent, mRightRect);
    mBar.GetEnclosureView(mBarRect);
    mLastOffset = 0;
    SetResizing(mBar, true);
    return true;
}

// The current sizes stay at their start values during the drag, so these bounds count from the
// start as the offset does. With a left pane of 200 and a right one of 300, an offset of -250
// becomes -200 and one of 400 becomes 300.
int CSizeBarTracker::ClampOffset(int offset) const
{
    // 64-bit: a maximum of 0x7FFFFFFF less a negative size must not wrap.
    long long const leftCurrent = std::max(mLeftExtent.current, 0);
    long long const rightCurrent = std::max(mRightExtent.current, 0);
    long long bound = 0x7FFFFFFFLL;
    if (offset < 0) {
        if (mLeft)
            bound = std::min(bound, leftCurrent - mLeftExtent.minimum);
        if (mRight)
            bound = std::min(bound, mRightExtent.maximum - rightCurrent);
        // A negative bound counts as 0, so clamping can stop the move but not reverse it.
        return static_cast<int>(std::max<long long>(offset, -std::max(bound, 0LL)));
    }
    if (mLeft)
        bound = std::min(bound, mLeftExtent.maximum - leftCurrent);
    if (mRight)
        bound = std::min(bound, rightCurrent - mRightExtent.minimum);
    return static_cast<int>(std::min<long long>(offset, std::max(bound, 0LL)));
}

bool CSizeBarTracker::AdjustSide(int& offset, int start, int minimum, int sign) const
{
    // The pane's new size is start + sign x offset; the offset that gives
    // it the size s is sign x (s - start).
    int const size = start + sign * offset;
    // A hard limit answers false even after correcting the offset, so AdjustOffset goes on to
    // check the right pane. From a start of 200 with a minimum of 120, an offset of -100 becomes
    // -80 on the left side.
    if (mBar.GetLimitKind() == CSizeBar::kLimitHard) {
        if (size < minimum)
            offset = sign * (minimum - start);
        return false;
    }
    // Within 10 of the minimum the size sticks to it: start 200, minimum 120 and offset -75 give
    // 125, so the offset becomes -80. Answering true keeps the right pane from changing the offset
    // again.
    if (std::abs(size - minimum) <= 10) {
        offset = sign * (minimum - start);
        return true;
    }
    // A sliver of 1 to 10 closes the pane: the offset cancels the whole start size.
    if (size >= 1 && size <= 10) {
        offset = -sign * start;
        return true;
    }
    return false;
}

void CSizeBarTracker::AdjustOffset(int& offset)
{
    if (mLeft && mBar.GetLeftMin() >= 1 && AdjustSide(offset, mLeftExtent.start, mBar.GetLeftMin(), 1))
        return;
    if (mRight && mBar.GetRightMin() >= 1)
        AdjustSide(offset, mRightExtent.start, mBar.GetRightMin(), -1);
}

void CSizeBarTracker::SetTLView(CRectL const& rect) { mBar.SetPaneRect(mLeft, rect); }
void CSizeBarTracker::SetBRView(CRectL const& rect) { mBar.SetPaneRect(mRight, rect); }

// Works on copies of the start rectangles, so it can be called repeatedly with new offsets, as
// TrackEnd does after the last move.
void CSizeBarTracker::Place(int offset)
{
    CRectL bar = mBarRect;
    CRectL left = mLeftRect;
    CRectL right = mRightRect;
    if (mAlongX) {
        bar.left += offset;
        bar.right += offset;
        left.right = bar.left;
        right.left = bar.right;
    } else {
        bar.top += offset;
        bar.bottom += offset;
        left.bottom = bar.top;
        right.top = bar.bottom;
    }
    mBar.SetEnclosureView(bar);
    SetTLView(left);
    SetBRView(right);
}

bool CSizeBarTracker::TrackChange(bool, bool)
{
    double const moved = mAlongX ? CurrentMouse().Where().x - StartingClick().Where().x
                                 : CurrentMouse().Where().y - StartingClick().Where().y;
    int offset = ClampOffset(static_cast<int>(std::trunc(moved)));
    AdjustOffset(offset);
    // Compared after the adjustments: while the mouse moves within a snap range or past a bound
    // the offset stays the same, and nothing is laid out again.
    if (offset == mLastOffset)
        return true;
    mLastOffset = offset;
    Place(offset);
    if (CContext* const context = mBar.GetContext())
        context->InvalidateAll();
    return true;
}

void CSizeBarTracker::TrackEnd(bool cancelled)
{
    if (!cancelled) {
        // A pane left open but below its minimum opens to the minimum when
        // it is at least half of it, else closes.
        auto const resolve = [&](CPane* pane, int minimum, int start, int sign) {
            if (pane == nullptr || minimum < 1)
                return false;
            // With a minimum of 120, a pane released at 70 opens to 120 and one at 50 closes.
            int const size = start + sign * mLastOffset;
            if (size <= 0 || size >= minimum)
                return false;
            int const target = size >= minimum / 2 ? minimum : 0;
            mLastOffset = sign * (target - start);
            Place(mLastOffset);
            return true;
        };
        // Both sides share one offset, so the right pane is resolved only when the left needed
        // nothing; otherwise it would undo the left one's result.
        if (!resolve(mLeft, mBar.GetLeftMin(), mLeftExtent.start, 1))
            resolve(mRight, mBar.GetRightMin(), mRightExtent.start, -1);
    }
    SetResizing(mBar, false);
    CRectL now;
    // Read back after any resolving, so a bar that ends where it started counts as not moved.
    mBar.GetEnclosureView(now);
    mBar.DragEnded(mSnapSize, !(now == mBarRect));
}

} // namespace Dravon
