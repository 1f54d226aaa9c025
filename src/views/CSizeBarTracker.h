#pragma once

#include "core/CRectL.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CPane;
class CSizeBar;

// The drag of a size bar: the bar and the panes on either side follow the
// mouse along the bar's axis, within what keeps both panes at size 0 or
// more and the bar's minimum sizes (hard or soft); the release resolves a
// pane left below its minimum, and tells the bar whether the snap-side pane
// closed. The bar's window is marked as resizing meanwhile.
class CSizeBarTracker : public CCoalescedTracker {
public:
    // One pane's sizes along the axis.
    struct Extent {
        int start = 0;
        int current = 0;
        int previous = 0;
        int minimum = 0;
        int maximum = 0x7FFFFFFF;
    };

    CSizeBarTracker(CSizeBar& bar, CPane* left, CPane* right, bool alongX, int snapSize);

    CSizeBar& GetBar() const { return mBar; }
    int GetLastOffset() const { return mLastOffset; }
    int GetSnapSize() const { return mSnapSize; }

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;

    // The virtual operations it adds, in the order of their slots.

    // The bar's minimum sizes applied to the offset (a minimum below 1 is
    // none): the left pane first, then the right one.
    virtual void AdjustOffset(int& offset);
    // The left (right) pane at the rectangle, as the bar's SetPaneRect.
    virtual void SetTLView(CRectL const& rect);
    virtual void SetBRView(CRectL const& rect);

private:
    // The offset clamped so that neither pane's extent is overstepped.
    int ClampOffset(int offset) const;
    // One pane's minimum against its new size; answers whether the
    // adjustment ends here.
    bool AdjustSide(int& offset, int start, int minimum, int sign) const;
    // The bar's start rectangle moved by `offset` along the axis, and the
    // panes' facing edges moved with it.
    void Place(int offset);

    CSizeBar& mBar;
    CPane* mLeft;
    CPane* mRight;
    Extent mLeftExtent;
    Extent mRightExtent;
    CRectL mBarRect;
    CRectL mLeftRect;
    CRectL mRightRect;
    int mLastOffset = 0;
    bool mAlongX;
    int mSnapSize;
};

} // namespace Dravon
