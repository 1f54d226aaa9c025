/*
 * Resizes the docks of a stack while the bar of one is dragged. TrackBegin records each dock's
 * height and limits, and TrackChange works out all heights afresh from those start values. Docks
 * from the dragged one upward take the movement, those below may take the opposite, and the result
 * goes to the stack and its enclosure. Bindings are freed for the drag and restored in TrackEnd.
 */
#include "views/CTabBarTracker.h"

#include <algorithm>
#include <cmath>

#include "core/CPointL.h"
#include "views/CTabDock.h"
#include "views/CTabEnclosure.h"
#include "views/CTabStack.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

constexpr long long kInfinite = 0x7FFFFFFF;

void SetResizing(CView const& view, bool resizing)
{
    if (CWindow* const window = view.GetWindow())
        window->SetResizing(resizing);
}

} // namespace

CTabBarTracker::CTabBarTracker(CTabStack& stack, CTabDock& dock, bool spread)
    : CCoalescedTracker(dock, 0)
    , mStack(stack)
    , mDock(dock)
    , mSpread(spread)
{
}

bool CTabBarTracker::TrackBegin()
{
    mSizes.clear();
    for (unsigned int i = 0; i < mStack.DockCount(); ++i) {
        CTabDock const& dock = *mStack.GetDock(i);
        CRectL frame;
        dock.GetView(frame);
        SizeRecord record;
        record.current = record.previous = record.start = frame.bottom - frame.top;
        // A dock that gives no size information keeps minimum and maximum at its start height, so
        // the drag passes over it.
        record.minimum = record.maximum = record.start;
        CPointL size;
        CPointL minimum;
        CPointL maximum;
        if (dock.GetSizeInfo(size, minimum, maximum)) {
            // A panel that asks for less than nothing still leaves the dock
            // its strip and bar.
            record.minimum = std::max(minimum.y, CTabDock::kInsets);
            record.maximum = std::max(record.minimum, maximum.y);
        }
        mSizes.push_back(record);
    }
    mSizeableBelow = mStack.SizeableBelowBar(mDock.GetDockIndex());
    mStack.SetFreeBindings();
    mLastOffset = 0;
    SetResizing(mDock, true);
    return true;
}

// Spreads the amount over docks from the index onward, each taking what its limits allow and
// passing on the rest; returns what was placed. Shrinking by 50, a dock of 100 with minimum 80
// gives 20 and the next, of 200 with minimum 50, gives the other 30.
long long CTabBarTracker::Distribute(int index, int step, int sign, long long amount)
{
    long long remaining = amount;
    for (int i = index; i >= 0 && i < static_cast<int>(mSizes.size()) && remaining > 0; i += step) {
        SizeRecord& record = mSizes[i];
        long long const wanted = record.start + sign * remaining;
        long long const now = std::clamp<long long>(wanted, record.minimum, record.maximum);
        record.current = static_cast<int>(now);
        remaining -= sign * (now - record.start);
    }
    return amount - remaining;
}

bool CTabBarTracker::TrackChange(bool, bool)
{
    int const offset = static_cast<int>(std::trunc(CurrentMouse().Where().y - StartingClick().Where().y));
    if (offset == mLastOffset)
        return true;
    mLastOffset = offset;
    int const i = static_cast<int>(mDock.GetDockIndex());
    int const count = static_cast<int>(mSizes.size());
    // Distribute writes only the docks it reaches, so without this reset a dock moved by an
    // earlier, longer drag would keep that height when the mouse comes back.
    for (SizeRecord& record : mSizes)
        record.current = record.start;
    // Spread with sizeable docks below, the move is cut to what those docks can absorb. Not
    // spread, they absorb what they can and the rest changes the total height. Spread with none
    // sizeable below, the docks below are left alone.
    bool const limited = mSpread && mSizeableBelow;
    bool const handOn = !mSpread || mSizeableBelow;
    if (offset < 0) {
        long long amount = -static_cast<long long>(offset);
        if (limited) {
            long long room = 0;
            for (int j = i + 1; j < count; ++j)
                room = std::min(kInfinite, room + std::max(0, mSizes[j].maximum - mSizes[j].start));
            amount = i + 1 < count ? std::min(amount, room) : 0;
        }
        // Only what the upper docks really gave up is handed down: if the bar moves up 30 but they
        // can shrink by 20, the lower docks grow by at most 20.
        long long const given = Distribute(i, -1, -1, amount);
        if (handOn)
            Distribute(i + 1, 1, 1, given);
    } else {
        long long amount = offset;
        if (limited) {
            long long room = 0;
            for (int j = i + 1; j < count; ++j)
                room += std::max(0, mSizes[j].start - mSizes[j].minimum);
            amount = std::min(amount, room);
        }
        long long const taken = Distribute(i, -1, 1, amount);
        if (handOn)
            Distribute(i + 1, 1, -1, taken);
    }

    bool changed = false;
    long long before = 0;
    long long after = 0;
    std::vector<int> heights;
    for (SizeRecord& record : mSizes) {
        // Compared with the last applied heights: at a limit the offset can change while no height
        // does, and the stack is then left as it is.
        changed = changed || record.current != record.previous;
        before += record.previous;
        after += record.current;
        record.previous = record.current;
        heights.push_back(record.current);
    }
    if (!changed)
        return true;
    mStack.StackDocks(heights, -1, false);
    CTabEnclosure* const enclosure = mStack.GetEnclosure();
    if (after != before) {
        if (enclosure) {
            // The difference is from the previous step, not the start: totals of 600, 620 and 650
            // pass on 20 and then 30.
            enclosure->DeltaStack(0, static_cast<int>(after - before));
            enclosure->UpdateStack();
        }
        CWindow::UpdateAllWindows();
    } else if (enclosure) {
        enclosure->UpdateStack();
    }
    return true;
}

// A cancelled drag goes through the same steps, so the bindings freed in TrackBegin and the
// resizing mark are undone either way.
void CTabBarTracker::TrackEnd(bool)
{
    mStack.SetDefaultBindings();
    mStack.RecordDockProportions();
    SetResizing(mDock, false);
    mDock.ResetClickMemory();
}

} // namespace Dravon
