#pragma once

#include <memory>

#include "controls/CProgressBar.h"
#include "plat/ui/Rect.h"

namespace Dravon {

class STRAVELLCocoaProgressBar;

// A progress bar shown through the platform's progress indicator, which the
// framework draws in the theme's colours. The indicator is made on the first
// drawing of the progress (or the first show) in the window's content, at
// the pane's place; it is indeterminate while the progress is negative, and
// its value is the progress times 100 (its range is 0 to 100). It is shown
// and animated while the pane is shown, stopped and hidden while it is
// hidden, and taken out of the window when the pane goes.
class CSystemProgress : public CProgressBar {
public:
    using Inherited = CProgressBar;

    CSystemProgress(CView& parent, CExpressView& layout);
    CSystemProgress(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                    CObjID id, bool autoHide);
    ~CSystemProgress() override;

    // The builder that layout texts reach as "CSystemProgress": it
    // measures as the drawn bar does, 100 by 13 when the layout gives no
    // size.
    static CPaneBuilder<CSystemProgress>* GetBuilder();

    // Null until the first drawing of the progress.
    STRAVELLCocoaProgressBar* GetIndicator() const { return mIndicator.get(); }

    CPointL GetMinSize() const override { return CPointL(16, 13); }
    CPointL GetDefaultSize() const override { return CPointL(DefaultWidth(), DefaultHeight()); }
    // The view's rectangle.
    void GetProgressRgn(CRegion& region) const override;
    // Makes the indicator when there is none (in a window only), then sets
    // it indeterminate and its value.
    void DrawProgress(CViewState const& state) override;
    // Nothing: the indicator covers the pane.
    void DrawProgressOutside(CViewState const& state) override {}
    // The indicator follows the pane's place.
    void AdjustNewBounds(CRectL const& oldBounds) override;

    // The indicator's drawing, from its drawRect: the eraser over the
    // rectangle, and an 8-pixel bar across its middle, done in the theme's
    // selection colour up to the value, the rest in the content colour,
    // with rounded ends; only what of the pane can be seen. False when the
    // pane cannot draw it.
    bool DrawNative(double value);

protected:
    // Makes the indicator first when there is none; then shows and
    // animates it.
    void DoShow() override;
    // Stops and hides the indicator, when there is one.
    void DoHide() override;

private:
    // The pane's place in the window's content.
    plat::ui::Rect IndicatorFrame() const;

    std::shared_ptr<STRAVELLCocoaProgressBar> mIndicator;
};

template <>
class CPaneBuilder<CSystemProgress> : public CPaneBuilder<CProgressBar> {
public:
    using CPaneBuilder<CProgressBar>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
};

} // namespace Dravon
