#pragma once

#include "views/CPane.h"

namespace Project {

class PDialog;
class PPreviewScroller;

// The preview of a filter plug-in's dialog at a chosen zoom. So far the
// least of it: the zoom with its limits and its ladder of steps, the zoom
// commands the filter layer sends, and the owning dialog.
//
// The ladder: 0.001, 0.005, 0.01, 0.025, 0.0625, 0.125, 0.25, 1/3, 0.5, 1,
// 2, 3, 4, 6, 8, 10, 12, 16. A zoom set is kept within the limits.
class PPreviewPane : public Dravon::CPane {
public:
    // The limits of a layout that names none.
    static constexpr double kDefaultMinZoom = 0.0625;
    static constexpr double kDefaultMaxZoom = 16.0;

    PPreviewPane(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id,
                 double minZoom = kDefaultMinZoom, double maxZoom = kDefaultMaxZoom);
    ~PPreviewPane() override;

    PDialog* GetDialog() const { return mDialog; }
    void SetDialog(PDialog* dialog) { mDialog = dialog; }
    // The enclosing scroller, when the pane lies in one.
    PPreviewScroller* GetPreviewScroller() const;

    double GetZoom() const { return mZoom; }
    double GetMinZoom() const { return mMinZoom; }
    double GetMaxZoom() const { return mMaxZoom; }
    // Clamped to the limits.
    void SetZoom(double zoom);

    // The next step up from z (z itself at the maximum; 16 from 12 on), and
    // down (z itself at the minimum; 0.001 from 0.005 down).
    double NextIncZoom(double zoom) const;
    double NextDecZoom(double zoom) const;
    void IncZoom() { SetZoom(NextIncZoom(mZoom)); }
    void DecZoom() { SetZoom(NextDecZoom(mZoom)); }
    // The whole image in the view: the largest step not above the zoom
    // that fits the image size into the view (12 at most). The flag has no
    // effect.
    void ScaleToFitInView(bool flag);
    void SetActualPixels() { SetZoom(1); }
    // The size of the image shown, in pixels, for fitting it.
    void SetImageSize(Dravon::CPointL const& size) { mImageSize = size; }

private:
    PDialog* mDialog = nullptr;
    double mZoom = 1;
    double mMinZoom;
    double mMaxZoom;
    Dravon::CPointL mImageSize;
};

} // namespace Project
