/*
 * Keeps one zoom factor for a scaled pane and turns clicks, wheel turns and fit requests into
 * changes of it. Those paths end in SetZoom, which clamps to the effective limits, rescales the
 * pane and then calls ZoomChanged; ScaleToFitInView and SetPrintSize scale first and read the zoom
 * back. UpdateZoom derives the effective limits from the configured ones and the content. The
 * preview rectangle is recomputed in PostSetScale and is one side of the preview and local
 * mappings. mIgnoringSpacebar records a hold on system buttons that leaving or destruction must
 * release.
 */
#include "views/CZoomPane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>

#include "controls/CSystemButton.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CBrush.h"
#include "graphics/CCursor.h"
#include "graphics/CDrawTools.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "views/HostLayer.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CMouseState.h"
#include "windows/CPanner.h"
#include "windows/CZoomTracker.h"

namespace Dravon {
namespace {

CPaneBuilder<CZoomPane> gBuilder("CZoomPane");

constexpr double kDefaultZoom = 1.0;
// The marquee's tracker options (autoscroll both ways, idle events, the
// mouse pinned to the bounds) and the hand's (both axes).
constexpr unsigned int kZoomTrackerOptions = 51;
constexpr unsigned int kPannerOptions = 3;
constexpr double kDefaultMinZoom = 0.0625;
constexpr double kDefaultMaxZoom = 16.0;

// The rungs of the zoom ladder, ascending.
constexpr double kLadder[] = {0.001, 0.005, 0.01, 0.025,   0.0625,  0.125, 0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0,
                              1.0,   2.0,   3.0,  4.0,     6.0,     8.0,   10.0, 12.0,      16.0};
constexpr double kLowestRung = kLadder[0];
constexpr double kHighestRung = kLadder[std::size(kLadder) - 1];

// The largest size scaled content may take, by how the view scrolls: a
// view that moves keeps within 16-bit-era coordinates, bounds that move
// within 2^30 - 1.
constexpr int kViewLimit = 32000;
constexpr int kBoundsLimit = 1073741823;

// Works in 64 bits so that doubling the cushion cannot overflow: 100 less a cushion of 10 gives
// 80. The result can be negative, as 10 with a cushion of 8 gives -6.
int LessTwice(int size, int cushion) { return SaturateToInt32(std::int64_t(size) - 2 * std::int64_t(cushion)); }

// Comparisons with NaN are false, so a NaN limit would never clamp anything; it is replaced before
// it is stored.
double NumberOr(double value, double fallback) { return std::isnan(value) ? fallback : value; }

} // namespace

CPaneBuilder<CZoomPane>* CZoomPane::GetBuilder() { return &gBuilder; }

CZoomPane::CZoomPane(CView& parent, CExpressView& view) : CScalePane(parent, view)
{
    Setup(LyxaZoom(view, kDefaultZoom), LyxaZoomMin(view, kDefaultMinZoom), LyxaZoomMax(view, kDefaultMaxZoom));
}

CZoomPane::CZoomPane(CView& parent, CExpressView& view, int baseWidth, int baseHeight, CPointD const& resolution,
                     double zoom, double minZoom, double maxZoom)
    : CScalePane(parent, view, baseWidth, baseHeight, CPointD(zoom, zoom), resolution)
{
    Setup(zoom, minZoom, maxZoom);
}

CZoomPane::CZoomPane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, int baseWidth, int baseHeight, CObjID id, double zoom,
                     double minZoom, double maxZoom)
    : CScalePane(parent, view, frame, options, binding, baseWidth, baseHeight, id)
{
    Setup(zoom, minZoom, maxZoom);
}

CZoomPane::CZoomPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     int baseWidth, int baseHeight, CObjID id, CPointD const& resolution, double zoom,
                     double minZoom, double maxZoom)
    : CScalePane(parent, frame, options, binding, baseWidth, baseHeight, id, CPointD(zoom, zoom), resolution,
                 resolution)
{
    Setup(zoom, minZoom, maxZoom);
}

CZoomPane::~CZoomPane()
{
    // A zoom tracker may still be running on this pane and must not call back into it once it is
    // gone.
    RemoveObserver(this);
    // The pane can be destroyed with the mouse over it, when no MouseLeave has released the hold.
    if (mIgnoringSpacebar) {
        mIgnoringSpacebar = false;
        CSystemButton::StopIgnoringSpacebar();
    }
}

// The zoom and both pairs of limits must be set before UpdateZoom, which reads them. This runs
// during construction, so the virtual SetZoom and ZoomChanged reached from here are this class's
// own, not a derived class's overrides.
void CZoomPane::Setup(double zoom, double minZoom, double maxZoom)
{
    mPreview = CRectL();
    mZoom = NumberOr(zoom, kDefaultZoom);
    mZoomMin = NumberOr(minZoom, kDefaultMinZoom);
    mZoomMax = NumberOr(maxZoom, kDefaultMaxZoom);
    mEffectiveMin = mZoomMin;
    mEffectiveMax = mZoomMax;
    mPrintSize = false;
    mIgnoringSpacebar = false;
    CalculatePreviewBounds();
    UpdateZoom();
}

// -- Zooming -----------------------------------------------------------------------

void CZoomPane::SetZoom(double zoom, CPointD const* anchor)
{
    // NaN would pass both clamps and the equality test below and end up in the scale.
    if (std::isnan(zoom))
        return;
    if (zoom > mEffectiveMax)
        zoom = mEffectiveMax;
    // Tested after the maximum, so the minimum wins if the limits cross: with a minimum of 1 and a
    // maximum of 0.5 the zoom becomes 1.
    if (zoom < mEffectiveMin)
        zoom = mEffectiveMin;
    // A zoom that clamps to the present value neither rescales nor calls ZoomChanged.
    if (zoom == mZoom)
        return;
    mZoom = zoom;
    CPointD const scale(zoom, zoom);
    SetScale(nullptr, &scale, nullptr, nullptr, anchor, 0.5, 0.5, IdentityF);
    ZoomChanged();
}

void CZoomPane::IncZoom(CPointD const* anchor)
{
    // The next rung may lie past the limit, and SetZoom then cuts it: from 2 with a maximum of
    // 2.5, the rung 3 becomes 2.5.
    if (mEffectiveMax > mZoom)
        SetZoom(NextIncZoom(mZoom), anchor);
}

void CZoomPane::DecZoom(CPointD const* anchor)
{
    if (mZoom > mEffectiveMin)
        SetZoom(NextDecZoom(mZoom), anchor);
}

double CZoomPane::NextIncZoom(double zoom) const
{
    if (!(mEffectiveMax > zoom))
        return zoom;
    // Answers without a search, since upper_bound finds nothing above the last rung and its end
    // iterator must not be dereferenced.
    if (zoom >= 12.0)
        return kHighestRung;
    // The first rung strictly above: 1.0 gives 2.0, and 0.7, between rungs, gives 1.0.
    return *std::upper_bound(std::begin(kLadder), std::end(kLadder), zoom);
}

double CZoomPane::NextDecZoom(double zoom) const
{
    if (!(zoom > mEffectiveMin))
        return zoom;
    // Keeps std::prev below from stepping back from the first rung.
    if (zoom <= 0.005)
        return kLowestRung;
    // lower_bound finds the first rung not below the zoom, so the one before it is strictly
    // smaller: both 1.0 and 0.7 give 2/3.
    return *std::prev(std::lower_bound(std::begin(kLadder), std::end(kLadder), zoom));
}

void CZoomPane::BoundsZoom(CRectL const& rect, bool noEnlarging)
{
    // An empty or inverted rectangle changes nothing; its width and height are divisors below.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    CPointD anchor(FloorF((double(rect.right) - rect.left) * 0.5 + rect.left),
                   FloorF((double(rect.bottom) - rect.top) * 0.5 + rect.top));
    // SetZoom takes its anchor in base coordinates, while the rectangle is local.
    LocalToBase(anchor);
    CRectL bounds, view;
    GetBounds(bounds);
    GetView(view);
    int const cushion = GetFitInViewCushion();
    // The zoom that fits the whole content, times the ratio of the content's width to the
    // rectangle's: a rectangle half as wide as the content doubles it. For the whole content the
    // ratio is 1.
    double const zx =
        XScaleOf(LessTwice(view.Width(), cushion)) * double(bounds.Width()) / (double(rect.right) - rect.left);
    double const zy =
        YScaleOf(LessTwice(view.Height(), cushion)) * double(bounds.Height()) / (double(rect.bottom) - rect.top);
    // The smaller of the two lets the rectangle fit on both axes.
    double const zoom = std::min(zx, zy);
    // With noEnlarging the bar is a zoom of 1, not the present zoom: a result of 1.2 is dropped,
    // 0.8 is applied.
    if (zoom <= 1.0 || !noEnlarging)
        SetZoom(zoom, &anchor);
}

double CZoomPane::GetFitZoom() const
{
    CRectL view;
    GetView(view);
    int const cushion = GetFitInViewCushion();
    return std::min(XScaleOf(LessTwice(view.Width(), cushion)), YScaleOf(LessTwice(view.Height(), cushion)));
}

void CZoomPane::FitZoom()
{
    CRectL bounds;
    GetBounds(bounds);
    BoundsZoom(bounds, false);
}

void CZoomPane::FitIfBigger()
{
    CRectL bounds;
    GetBounds(bounds);
    BoundsZoom(bounds, true);
}

void CZoomPane::ScaleToFitInView(bool noEnlarging)
{
    CScalePane::ScaleToFitInView(noEnlarging);
    // The base class has already scaled the pane, so the zoom is copied from the x scale rather
    // than set through SetZoom, and ZoomChanged is called even if the value is the same.
    mZoom = GetScale().x;
    ZoomChanged();
}

void CZoomPane::SetPrintSize(bool on)
{
    if (on == mPrintSize)
        return;
    CPointD const scale(1.0, 1.0);
    CPointD const local = on ? CPointD(72.0, 72.0) : GetBaseResolution();
    mPrintSize = on;
    SetScale(nullptr, &scale, nullptr, &local, nullptr, 0.5, 0.5, IdentityF);
    mZoom = GetScale().x;
    ZoomChanged();
    // The limits are derived again under the new resolution. If they exclude a zoom of 1, SetZoom
    // clamps it and ZoomChanged runs a second time.
    UpdateZoom();
}

void CZoomPane::SetActualPixels()
{
    SetPrintSize(false);
    // Still needed after the call above, which returns at once when print size was already off and
    // leaves the zoom as it was.
    SetZoom(1.0, nullptr);
}

void CZoomPane::UpdateZoom()
{
    // Never smaller than one unit on the axis that scales more, never larger
    // than the view can scroll on the axis that scales less.
    mEffectiveMin = std::max(mZoomMin, MaxScaleOf(1));
    mEffectiveMax = std::min(mZoomMax, MinScaleOf(ScrollingMovesView() ? kViewLimit : kBoundsLimit));
    SetZoom(mZoom, nullptr);
}

void CZoomPane::PostSetScale()
{
    CScalePane::PostSetScale();
    CalculatePreviewBounds();
}

// -- The preview space ---------------------------------------------------------------

void CZoomPane::CalculatePreviewBounds()
{
    CRectL bounds;
    GetBounds(bounds);
    CRectL const base = GetBaseRect();
    int const w = bounds.Width(), h = bounds.Height();
    int const bw = base.Width(), bh = base.Height();
    if (w <= 0 || h <= 0) {
        mPreview = CRectL();
        return;
    }
    if (w <= bw && h <= bh) {
        mPreview = CRectL(0, 0, w, h);
        return;
    }
    double const aspect = double(w) / double(h);
    // The width that goes with the full base height. With a base of 100 by 100, bounds of 400 by
    // 200 give 200, too wide, so the preview is 100 by 50; bounds of 200 by 400 give 50, and the
    // preview is 50 by 100.
    int const t = TruncToInt32(RoundF(bh * aspect));
    if (bw < t)
        mPreview = CRectL(0, 0, bw, TruncToInt32(RoundF(bw / aspect)));
    else
        mPreview = CRectL(0, 0, t, bh);
}

// Both directions use the same two rectangles, and only their order, from first and to second,
// tells them apart. The integer forms take a rounding because mapped coordinates can fall between
// units.
void CZoomPane::PreviewToLocal(CPointL& point, Rounding round) const { Map(mPreview, LocalBounds(), point, round); }
void CZoomPane::PreviewToLocal(CPointD& point) const { Map(mPreview, LocalBounds(), point); }
void CZoomPane::PreviewToLocal(CRectL& rect, Rounding round) const { Map(mPreview, LocalBounds(), rect, round); }
void CZoomPane::PreviewToLocal(CRectD& rect) const { Map(mPreview, LocalBounds(), rect); }
void CZoomPane::PreviewToLocal(CRegion& region, Rounding round) const
{
    Map(mPreview, LocalBounds(), region, round);
}
void CZoomPane::LocalToPreview(CPointL& point, Rounding round) const { Map(LocalBounds(), mPreview, point, round); }
void CZoomPane::LocalToPreview(CPointD& point) const { Map(LocalBounds(), mPreview, point); }
void CZoomPane::LocalToPreview(CRectL& rect, Rounding round) const { Map(LocalBounds(), mPreview, rect, round); }
void CZoomPane::LocalToPreview(CRectD& rect) const { Map(LocalBounds(), mPreview, rect); }
void CZoomPane::LocalToPreview(CRegion& region, Rounding round) const
{
    Map(LocalBounds(), mPreview, region, round);
}

void CZoomPane::PreviewFit(CRectL const& local, CRectL& preview, CRectL& fitted) const
{
    FitWithin(mPreview, local, preview, fitted);
}

// -- Mouse -----------------------------------------------------------------------------

bool CZoomPane::SpacebarIsOurs() const
{
    // While the hold is on, system buttons have given up the space bar, so the focus need not be
    // looked at.
    if (mIgnoringSpacebar)
        return true;
    CMessenger* const bullseye = CMessenger::Bullseye();
    return bullseye == nullptr || dynamic_cast<CSystemButton*>(bullseye) == nullptr;
}

void CZoomPane::Click(CMouseClick const& click)
{
    CKeyboardMod const& modifiers = click.Modifiers();
    // Command and option are tested before the space bar, so they win when held with it; command
    // and option together zoom out.
    if (modifiers.IsCommand() || modifiers.IsOption())
        ZoomClick(click, modifiers.IsOption());
    else if (modifiers.IsSpacebar() && SpacebarIsOurs())
        PanClick(click);
    else
        DefaultClick(click);
}

void CZoomPane::ZoomClick(CMouseClick const& click, bool zoomOut)
{
    if (zoomOut) {
        CPointD at = click.Where();
        LocalToBase(at);
        DecZoom(&at);
        return;
    }
    // The marquee: autoscroll both ways, idle time for its ants, the mouse
    // kept within the content.
    CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<CZoomTracker>(*this, kZoomTrackerOptions);
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

void CZoomPane::DoZoomAfterClick(CMouseClick const& click, CRectL const& rect)
{
    std::int64_t const width = std::int64_t(rect.right) - rect.left;
    std::int64_t const height = std::int64_t(rect.bottom) - rect.top;
    // Differences are taken in 64 bits so that extreme coordinates cannot overflow. A drag of 6 by
    // 2 zooms to its rectangle; 4 by 4 is too small and 10 by 0 is empty, so both count as clicks.
    if (width > 0 && height > 0 && (width >= 5 || height >= 5)) {
        BoundsZoom(rect, false);
        return;
    }
    CPointD at = click.Where();
    LocalToBase(at);
    IncZoom(&at);
}

void CZoomPane::PanClick(CMouseClick const& click)
{
    ClosedHandCursor()->Set();
    CCoalescedTracker::Start([&] {
        auto panner = std::make_shared<CPanner>(*this, kPannerOptions);
        panner->SetOriginalClick(click);
        return panner;
    });
}

void CZoomPane::RemoveObserver(CZoomPane const* pane)
{
    // The local shared pointer keeps the tracker alive during the call. With no tracker, or one of
    // another type, the cast gives null and nothing happens.
    std::shared_ptr<CNonPollingTracker> const running = CNonPollingTracker::gNonPollingTracker;
    if (auto* const zoom = dynamic_cast<CZoomTracker*>(running.get()))
        zoom->RemoveObserver(pane);
}

bool CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin()
{
    CProcess* const process = CProcess::Get();
    return process != nullptr && HostLayer().ZoomsWithScrollWheel(*process);
}

void CZoomPane::SetCursor(CMouseState const& state)
{
    CKeyboardMod const& modifiers = state.Modifiers();
    CCursor* cursor = CrossCursor();
    // The host's wheel preference comes first and hides the plus and minus signs; holding the
    // space bar lets the tests below decide.
    if (GetPrefsZoomWithScrollWheelFromPlugin() && !modifiers.IsSpacebar())
        cursor = BlankMagCursor();
    else if (modifiers.IsOption())
        cursor = MinusMagCursor();
    else if (modifiers.IsCommand())
        cursor = PlusMagCursor();
    else if (modifiers.IsSpacebar() && SpacebarIsOurs())
        cursor = HandCursor();
    cursor->Set();
}

void CZoomPane::SetContextualCursor(CMouseState const& state) { ContextualCursor()->Set(); }

void CZoomPane::MouseEnter(CMouseState const& state)
{
    CScalePane::MouseEnter(state);
    // The flag makes repeated enters start the hold once, so that one leave, or the destructor,
    // ends it.
    if (!mIgnoringSpacebar) {
        mIgnoringSpacebar = true;
        CSystemButton::StartIgnoringSpacebar();
    }
}

void CZoomPane::MouseLeave()
{
    if (mIgnoringSpacebar) {
        mIgnoringSpacebar = false;
        CSystemButton::StopIgnoringSpacebar();
    }
    CScalePane::MouseLeave();
}

// Steps from the edge of the rung the zoom is moving away from. Zooming in from 2.5, between 2 and
// 3, half is covered; five tenths plus one gives 2.6, and zooming out gives 2.4.
void CZoomPane::WheelStep(bool zoomOut)
{
    // The rung the zoom lies in, and the tenth of it the zoom reaches next.
    double lo = 0, hi = 0;
    if (zoomOut) {
        lo = NextDecZoom(mZoom);
        hi = NextIncZoom(lo);
    } else {
        hi = NextIncZoom(mZoom);
        lo = NextDecZoom(hi);
    }
    // When the limits leave no room both calls return the zoom itself, and the division below
    // would be by zero.
    if (!(hi > lo))
        return;
    double const covered = zoomOut ? hi - mZoom : mZoom - lo;
    double step = (RoundF(covered / (hi - lo) * 10.0) + 1.0) / 10.0;
    // At a limit the whole interval is already covered, which would give eleven tenths; the cap
    // keeps the zoom where it is.
    step = std::min(step, 1.0);
    if (step < 0)
        step = 0;
    SetZoom(zoomOut ? hi - step * (hi - lo) : lo + step * (hi - lo), nullptr);
}

bool CZoomPane::HandleMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta)
{
    CKeyboardMod const& modifiers = state.Modifiers();
    if (!IsAble() || !IsActive() || !(modifiers.IsOption() || GetPrefsZoomWithScrollWheelFromPlugin()))
        return CScalePane::HandleMouseWheel(state, axis, delta);
    // Once the wheel is taken for zooming the event counts as handled, even without movement or at
    // a limit.
    if (delta == 0)
        return true;
    bool const zoomOut = delta > 0;
    if (modifiers.IsPageScroll()) {
        if (zoomOut)
            DecZoom(nullptr);
        else
            IncZoom(nullptr);
        return true;
    }
    WheelStep(zoomOut);
    return true;
}

// -- Drawing ---------------------------------------------------------------------------

void CZoomPane::DrawBounds(CViewState const& state)
{
    if (CSystemPort* const port = state.GetPort())
        port->FillRegion(state.GetDrawArea(), CBrush(CDrawTools::Get(true)->Color_3DContent(), kDrawMode_Normal));
}

void CZoomPane::DrawBackground(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    if (!NeedsBackgroundErase() || port == nullptr)
        return;
    port->FillRegion(state.GetDrawArea(), CDrawTools::Get(true)->Brush_3DContent());
    CRectL const bounds = LocalBounds();
    // Drawn after the fill, which would cover it, and one unit outside the content so that it
    // hides none of it.
    if (!bounds.IsEmpty())
        port->StrokeRect(GrownByOne(bounds), CPen(CColor(0), 1, -1, kDrawMode_Normal));
}

void CZoomPane::FixedCopy(CSystemPort const& source, CRectL const& sourceRect, CRectL const& destRect)
{
    // Uses the pane's own port, not one from a view state; without a port nothing is copied.
    if (CSystemPort* const port = GetPort())
        port->Copy(source, sourceRect, destRect);
}

} // namespace Dravon
