#pragma once

#include <cstdint>

#include "core/CSystemTime.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CExpressView;
class CRegion;

// A drawn progress indicator: a fraction of completion painted as a filled
// part and an empty part, or, while the fraction is negative (work of open
// amount), as stripes that move one unit each time a new negative value
// arrives at least 0.05 s after the last step. With auto hide the bar draws
// nothing of its own once complete.
//
// A subclass that shows the progress otherwise (a platform indicator)
// replaces the region the bar covers, its two drawing operations and the
// show and hide hooks, which a change of progress calls: DoHide as the bar
// hides itself on completion, DoShow otherwise.
class CProgressBar : public CPane {
public:
    using Inherited = CPane;

    // The pane from the layout; auto hide from "progress_auto_hide".
    CProgressBar(CView& parent, CExpressView& view);
    // The bar always invalidates itself on activation.
    CProgressBar(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, bool autoHide);
    ~CProgressBar() override;

    // The builder that layout texts reach as "CProgressBar": an undefined
    // width is DefaultWidth, an undefined height DefaultHeight, so that a
    // bar the layout gives no size shows its progress.
    static CPaneBuilder<CProgressBar>* GetBuilder();
    static int DefaultWidth() { return 100; }
    static int DefaultHeight() { return 13; }

    // The fraction done, 0 to 1; negative while the amount is open.
    double GetProgress() const { return mProgress; }
    bool GetAutoHide() const { return mAutoHide; }
    // The step counter of the stripes.
    std::int32_t GetPhase() const { return mPhase; }

    void SetProgress(double value, bool redraw = true) { DoSetProgress(value, redraw); }
    // done / total; 1 when the total is 0.
    void SetComplete(double done, double total, bool redraw = true);
    void SetFinished(bool redraw = true) { DoSetProgress(1.0, redraw); }
    void SetStarting(bool redraw = true) { DoSetProgress(0.0, redraw); }

    // Stores the value, at most 1 (not a number counts as 1), and has the
    // change drawn. A negative value after a negative one steps the stripes
    // when more than 0.05 s passed since their last step, and is drawn even
    // when equal.
    virtual void DoSetProgress(double value, bool redraw);
    // Calls the show or hide hook and has the bar drawn again: inside the
    // window's platform drawing pass at once, otherwise by invalidation.
    // With auto hide, a change to or from completion redraws the whole
    // content; any other change the progress region. The redraw flag is not
    // used.
    virtual void DoChangeProgress(double oldValue, double newValue, bool redraw);
    // Where the progress draws: the bounds.
    virtual void GetProgressRgn(CRegion& region) const;
    // The filled and empty parts, or the stripes, over the bounds.
    virtual void DrawProgress(CViewState const& state);
    // What lies behind, around the progress region.
    virtual void DrawProgressOutside(CViewState const& state);
    // Completed with auto hide: only what lies behind. Otherwise the update
    // region outside the progress region through DrawProgressOutside, the
    // rest through DrawProgress.
    void Draw(CViewState const& state) override;

private:
    // Inside the platform's drawing of the window.
    bool InPlatformDrawingPass() const;
    bool IsHidden() const { return mAutoHide && mProgress >= 1.0; }

    double mProgress = 0.0;
    bool mAutoHide = false;
    std::int32_t mPhase = 0;
    CSystemTime mLastStep;
};

template <>
class CPaneBuilder<CProgressBar> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
