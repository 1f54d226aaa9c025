#include "plugin_ui/PPreviewPane.h"

#include <algorithm>
#include <iterator>

#include "plugin_ui/PPreviewScroller.h"

namespace Project {

namespace {

constexpr double kSteps[] = {0.001, 0.005, 0.01, 0.025, 0.0625, 0.125, 0.25, 1.0 / 3.0, 0.5,
                             1,     2,     3,    4,     6,      8,     10,   12,   16};

} // namespace

PPreviewPane::PPreviewPane(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id, double minZoom,
                           double maxZoom)
    : CPane(parent, frame, 0, 0, id)
    , mMinZoom(minZoom)
    , mMaxZoom(maxZoom)
{
}

PPreviewPane::~PPreviewPane() = default;

PPreviewScroller* PPreviewPane::GetPreviewScroller() const
{
    for (Dravon::CView* view = GetParent(); view != nullptr; view = view->GetParent()) {
        if (auto* const scroller = dynamic_cast<PPreviewScroller*>(view))
            return scroller;
    }
    return nullptr;
}

void PPreviewPane::SetZoom(double zoom) { mZoom = std::clamp(zoom, mMinZoom, mMaxZoom); }

double PPreviewPane::NextIncZoom(double zoom) const
{
    if (mMaxZoom <= zoom)
        return zoom;
    double const* const next = std::upper_bound(std::begin(kSteps), std::end(kSteps), zoom);
    return next != std::end(kSteps) ? *next : 16;
}

double PPreviewPane::NextDecZoom(double zoom) const
{
    if (zoom <= mMinZoom)
        return zoom;
    double const* const next = std::lower_bound(std::begin(kSteps), std::end(kSteps), zoom);
    return next != std::begin(kSteps) ? *(next - 1) : 0.001;
}

void PPreviewPane::ScaleToFitInView(bool)
{
    Dravon::CRectL view;
    GetView(view);
    double fit = 1;
    if (mImageSize.x > 0 && mImageSize.y > 0) {
        fit = std::min(double(view.Width()) / mImageSize.x, double(view.Height()) / mImageSize.y);
    }
    if (fit > mMinZoom) {
        if (fit > 12)
            fit = 12;
        else {
            double const* const above = std::upper_bound(std::begin(kSteps), std::end(kSteps), fit);
            fit = above != std::begin(kSteps) ? *(above - 1) : 0.001;
        }
    }
    SetZoom(fit);
}

} // namespace Project
