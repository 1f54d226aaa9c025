#pragma once

#include <vector>

#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CTabDock;
class CTabStack;

// The drag of a dock's bar: the dock and those above it grow or shrink,
// and those below give or take what they did, within each dock's limits.
// With the spread flag, when nothing below can change height, the docks
// below keep theirs and the stack's total height changes instead.
class CTabBarTracker : public CCoalescedTracker {
public:
    // One dock's heights.
    struct SizeRecord {
        int current = 0;
        int previous = 0;
        int start = 0;
        int minimum = 0;
        int maximum = 0;
    };

    CTabBarTracker(CTabStack& stack, CTabDock& dock, bool spread);

    std::vector<SizeRecord> const& GetSizes() const { return mSizes; }
    bool IsSpread() const { return mSpread; }
    bool IsSizeableBelow() const { return mSizeableBelow; }

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;

private:
    // The docks from `index` towards the top (`step` -1) or the bottom (+1)
    // each take start + sign x remainder within their range, until nothing
    // remains; answers what they took in all.
    long long Distribute(int index, int step, int sign, long long amount);

    CTabStack& mStack;
    CTabDock& mDock;
    std::vector<SizeRecord> mSizes;
    int mLastOffset = 0;
    bool mSpread;
    bool mSizeableBelow = false;
};

} // namespace Dravon
