#include "plugin_ui/PPreviewPane.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "plugin_ui/PPreviewScroller.h"

namespace Project {

namespace {

constexpr double kSteps[] = {0.001, 0.005, 0.01, 0.025, 0.0625, 0.125, 0.25, 1.0 / 3.0, 0.5,
                             1,     2,     3,    4,     6,      8,     10,   12,   16};

} // namespace

FilterRecord* PPreviewPane::sFilterRecord = nullptr;
std::int16_t PPreviewPane::sProxyStep = 1;
bool PPreviewPane::sHostProxy = false;
bool PPreviewPane::sPreviewOff = false;
bool PPreviewPane::sLowMemory = false;

PPreviewPane::PPreviewPane(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id, double minZoom,
                           double maxZoom)
    : CPane(parent, frame, 0, 0, id)
    , mMinZoom(minZoom)
    , mMaxZoom(maxZoom)
{
    // The preview starts afresh with every pane: what switched an earlier
    // one off (or found the host out of memory) need not hold any more.
    sPreviewOff = false;
    sLowMemory = false;
    SetZoom(1.0 / std::max<std::int16_t>(sProxyStep, 1));
    // The content is drawn by DrawBounds, the rest by the parent.
    SetDrawContentParts(true);
}

PPreviewPane::~PPreviewPane()
{
    CleanUpPreviewBuffers();
    ReleaseSuites();
    sProxyStep = 1;
    sHostProxy = false;
}

PPreviewScroller* PPreviewPane::GetPreviewScroller() const
{
    for (Dravon::CView* view = GetParent(); view != nullptr; view = view->GetParent()) {
        if (auto* const scroller = dynamic_cast<PPreviewScroller*>(view))
            return scroller;
    }
    return nullptr;
}

// Zoom ----------------------------------------------------------------------------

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

double PPreviewPane::GetNearestValidZoom(double zoom) const
{
    if (zoom > mMaxZoom)
        return mMaxZoom;
    if (zoom < mMinZoom)
        return mMinZoom;
    double best = mMaxZoom;
    double nearest = zoom;
    // From the top down, replacing only on a strictly smaller distance: of
    // two steps as near, the larger stays.
    for (auto step = std::rbegin(kSteps); step != std::rend(kSteps); ++step) {
        double const distance = std::fabs(*step - zoom);
        if (distance < best) {
            best = distance;
            nearest = *step;
        }
    }
    return nearest;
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

void PPreviewPane::SetupZoomState(double zoom)
{
    if (zoom > 1.0) {
        mZoomState = {Dravon::TruncToInt32(zoom), 1};
    } else {
        // A zoom that is no number or not positive samples every pixel.
        double const step = zoom > 0 ? Dravon::RoundF(1.0 / zoom) : 1.0;
        mZoomState = {1, std::max(Dravon::TruncToInt32(step), 1)};
    }
}

void PPreviewPane::SetPadding(int padding, VRect const& offsets)
{
    mPadding = padding;
    mPaddingOffsets = offsets;
}

void PPreviewPane::SetPassOptions(bool inputIsOutput, bool allPlanes, bool maskFromOutput)
{
    mInputIsOutput = inputIsOutput;
    mAllPlanes = allPlanes;
    mMaskFromOutput = maskFromOutput;
}

void const* PPreviewPane::GetOutputLayerMask(int index) const
{
    return mOutLayerMasks != nullptr && index >= 0 && index < mLayerMaskCount ? mOutLayerMasks[index] : nullptr;
}

void const* PPreviewPane::GetOutputInvertedLayerMask(int index) const
{
    return mOutInvertedMasks != nullptr && index >= 0 && index < mInvertedMaskCount ? mOutInvertedMasks[index]
                                                                                     : nullptr;
}

} // namespace Project
