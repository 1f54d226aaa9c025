#pragma once

#include "core/CRectD.h"
#include "core/CRectL.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CZoomPane;

// The zoom marquee: the user drags a rectangle from the click, drawn over
// the view as marching ants, and on release (not cancelled) the observer,
// the zoom pane, zooms to it. The marquee follows the mouse in the view's
// coordinates and stays on the content while autoscroll moves it; the ants
// step every 0.05 s of idle time, whoever gives it. The marquee is drawn
// when the view repaints (DrawView), so moving it invalidates only the area
// the old and the new rectangle cover, and ending erases it the same way.
class CZoomTracker : public CCoalescedTracker {
public:
    // How often the ants step.
    static constexpr double kAntPeriod = 0.05;

    // The observer is the view when it is a zoom pane.
    CZoomTracker(CView& view, CFlags<unsigned int> options);
    CZoomTracker(CView& view, CFlags<unsigned int> options, CPointL const& autoScrollMin);

    // The rectangle dragged, as integers.
    virtual void GetZoomRect(CRectL& rect) const;
    CRectL GetZoomRect() const;
    // Strokes the marquee (as integers, each edge held within 2 units of
    // the region's bounds) on the view's port: white, then the ants, a dash
    // of 4 on and 4 off at this step's phase; nothing for an empty one.
    virtual void DrawMarquee(CRectD const& rect, CRegion const& region);

    CZoomPane* GetObserver() const { return mObserver; }
    void SetObserver(CZoomPane* observer) { mObserver = observer; }
    // Forgets the observer only when it is that pane.
    void RemoveObserver(CZoomPane const* pane);
    // What is on screen: the zoom rectangle while tracking, zeros after.
    CRectD const& GetMarqueeRect() const { return mMarquee; }
    unsigned int GetAntStep() const { return mAntStep; }

    // The rectangles move with the content.
    void OffsetLocalCoordinates(double dx, double dy) override;
    // The view, then the marquee over it.
    void DrawView(CViewState const& state) override;
    // The marquee collapses to the click's unit, as a still mouse leaves
    // it.
    bool TrackBegin() override;
    // The marquee spans the click and the mouse (right and bottom one
    // past); what changed is invalidated.
    bool TrackChange(bool moved, bool modifiersChanged) override;
    // The ants step when their period passed; the outline is invalidated.
    bool TrackIdle(CSystemTime const& now) override;
    // The marquee is erased; unless cancelled, the observer zooms to the
    // rectangle (DoZoomAfterClick with the starting click).
    void TrackEnd(bool cancelled) override;

private:
    // The rectangle, as integers, cut to the visible region and within it,
    // invalidated in the view with the tracker's origin and that clip.
    void InvalidateArea(CRectL const& rect);

    CRectD mZoom;
    CRectD mMarquee;
    CSystemTime mLastAnimation;
    unsigned int mAntStep = 0;
    CZoomPane* mObserver = nullptr;
};

} // namespace Dravon
