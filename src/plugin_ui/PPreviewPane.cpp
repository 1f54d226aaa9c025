/*
 * Gives the preview pane its behaviour as a view: its ladder of zoom steps, its scaling and
 * scrolling, its answers to mouse, wheel and cursor requests, and its move between backing scale
 * factors. Both constructors end in Setup, which takes the size and resolution of the current
 * filter's image. Clicks and the wheel pick a new zoom, SetScale turns a scale into content bounds
 * and a scroll position, and ZoomChanged passes the news to the dialog. The static fields are
 * shared by all panes: Setup clears two of them and the destructor resets two others.
 */
#include "plugin_ui/PPreviewPane.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CCursor.h"
#include "graphics/CIcon.h"
#include "graphics/CIconCursor.h"
#include "graphics/Cursors.h"
#include "core/CException.h"
#include "host/PFilter.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"
#include "plugin_ui/CPreviewPanner.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewScroller.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"

namespace Project {

namespace {

// Must stay in ascending order, because the searches below are binary. The ends of the ladder
// (0.001, 0.005, 12 and 16) are also written out as literals in the stepping and fitting methods,
// so a change here has to be made there too.
constexpr double kSteps[] = {0.001, 0.005, 0.01, 0.025, 0.0625, 0.125, 0.25, 1.0 / 3.0, 0.5,
                             1,     2,     3,    4,     6,      8,     10,   12,   16};

Dravon::CPaneBuilder<PPreviewPane> gBuilder("PPreviewPane");

// The preview's base and local units before an image gives its own.
Dravon::CPointD const kResolution(72.0, 72.0);
// The hand pans both ways, without key, click or idle events.
constexpr unsigned int kPannerOptions = 3;

// Null when there is no current filter and also when it is not a PFilter, so each caller has to
// test the result.
PFilter* CurrentFilter() { return dynamic_cast<PFilter*>(Dravon::CImagrixFilter::Get()); }

// The dial: the icon "Dial.png" with its hot spot at (8, 8); none when the
// icon cannot be had.
std::unique_ptr<Dravon::CIconCursor> MakeDialCursor()
{
    // A CException here costs the pane its dial cursor and nothing more: GetDialCursor then
    // answers null. Exceptions of other types still pass through to the pane's constructor.
    try {
        return std::make_unique<Dravon::CIconCursor>(Dravon::CIcon('PICn', "Dial.png"), 8, 8);
    } catch (Dravon::CException const&) {
        return nullptr;
    }
}

} // namespace

FilterRecord* PPreviewPane::sFilterRecord = nullptr;
std::int16_t PPreviewPane::sProxyStep = 1;
bool PPreviewPane::sHostProxy = false;
bool PPreviewPane::sPreviewOff = false;
bool PPreviewPane::sLowMemory = false;

PPreviewPane::PPreviewPane(Dravon::CView& parent, Dravon::CExpressView& view)
    : CZoomPane(parent, view, 0, 0, kResolution, 1.0, Dravon::LyxaZoomMin(view, kDefaultMinZoom),
                Dravon::LyxaZoomMax(view, kDefaultMaxZoom))
{
    Setup();
}

PPreviewPane::PPreviewPane(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id, double minZoom,
                           double maxZoom)
    : CZoomPane(parent, frame, 0, Dravon::kBind_Scrollable, 0, 0, id, kResolution, 1.0, minZoom, maxZoom)
{
    Setup();
}

// Runs inside the constructors, so virtual calls such as SetScale reach this class's versions, not
// those of a derived pane. The dialog is still null at this point, and ZoomChanged leaves it out.
void PPreviewPane::Setup()
{
    // The preview starts afresh with every pane: what switched an earlier
    // one off (or found the host out of memory) need not hold any more.
    sPreviewOff = false;
    sLowMemory = false;
    mDialCursor = MakeDialCursor();
    // The preview renders in DrawBounds, the zoom pane's background around
    // it: the content is drawn by its parts, whatever the layout says.
    SetDrawContentParts(true);
    mBackingFactor = GetBackingScaleFactor();

    // A proxy step of 4 starts the pane at 0.25. Zero or a negative step counts as 1, which also
    // keeps the division sound.
    double const reduced = 1.0 / std::max<std::int16_t>(sProxyStep, 1);
    Dravon::CPointD const scale(reduced, reduced);
    Dravon::CPointD const origin(0, 0);
    SetZoom(reduced, &origin);
    if (PFilter* const filter = CurrentFilter()) {
        Dravon::CPointL const size = filter->ImageSize();
        Dravon::CRectL image(0, 0, size.x, size.y);
        Dravon::CPointD const resolution(filter->GetImageXRes(), filter->GetImageYRes());
        DeviceToLogical(image);
        // Passing the same resolution for base and local keeps the two in step, and the null
        // anchor makes SetScale hold the view's centre.
        SetScale(&image, &scale, &resolution, &resolution, nullptr, 0.5, 0.5, Dravon::IdentityF);
        // Before the image was known the limits held the zoom at 1: the
        // zoom is the scale the image now has.
        StoreZoom(GetScale().x);
    }
    UpdateZoom();
    SetPadding(-2, VRect {});
    mZoomState = {1, 1};
}

Dravon::CPaneBuilder<PPreviewPane>* PPreviewPane::GetBuilder() { return &gBuilder; }

PPreviewPane::~PPreviewPane()
{
    // The buffers go first, because their blocks may belong to the host's buffer suite, which the
    // next call gives back.
    CleanUpPreviewBuffers();
    ReleaseSuites();
    // Being static, these would otherwise carry over, and the next pane would start at the old
    // reduction.
    sProxyStep = 1;
    sHostProxy = false;
}

PPreviewScroller* PPreviewPane::GetPreviewScroller() const
{
    return dynamic_cast<PPreviewScroller*>(FindScroller(true));
}

// Zoom ----------------------------------------------------------------------------

double PPreviewPane::NextIncZoom(double zoom) const
{
    // Written as a negation so that a zoom that is not a number also comes back unchanged.
    if (!(GetMaxZoom() > zoom))
        return zoom;
    // The first step strictly above the zoom: 0.5 gives 1, and 0.3 gives 1/3. A maximum between
    // two steps does not hold the result back: with a maximum of 5, a zoom of 4 gives 6.
    double const* const next = std::upper_bound(std::begin(kSteps), std::end(kSteps), zoom);
    return next != std::end(kSteps) && zoom < 12 ? *next : 16;
}

double PPreviewPane::NextDecZoom(double zoom) const
{
    if (!(zoom > GetMinZoom()))
        return zoom;
    // lower_bound finds the first step not below the zoom, so the one before it is strictly
    // smaller: 1 gives 0.5, and 0.4 gives 1/3.
    double const* const next = std::lower_bound(std::begin(kSteps), std::end(kSteps), zoom);
    return next != std::begin(kSteps) && zoom > 0.005 ? *(next - 1) : 0.001;
}

double PPreviewPane::GetNearestValidZoom(double zoom) const
{
    if (zoom > GetMaxZoom())
        return GetMaxZoom();
    if (zoom < GetMinZoom())
        return GetMinZoom();
    // A step counts when it lies nearer than this starting distance, and without one the zoom
    // itself is returned. A zoom of 0.75 is 0.25 away from both 1 and 0.5 and becomes 1. A zoom
    // that is not a number fails every comparison and comes back as it is.
    double best = GetMaxZoom();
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
    DeviceToLogical(view);
    double fit = CalcFitScale(view, GetBaseRect(), GetBaseResolution(), GetLocalResolution(), GetFitInViewCushion());
    // Snapping goes downwards so that the image still fits: 0.7 becomes 0.5, while a fit of
    // exactly 0.5 stays. A fit of 14 is cut to 12. At or below the minimum the raw fit goes to
    // SetZoom.
    if (fit > GetMinZoom()) {
        if (fit > 12)
            fit = 12;
        else {
            double const* const above = std::upper_bound(std::begin(kSteps), std::end(kSteps), fit);
            fit = above != std::begin(kSteps) ? *(above - 1) : 0.001;
        }
    }
    SetZoom(fit, nullptr);
}

void PPreviewPane::SetScale(Dravon::CRectL const* base, Dravon::CPointD const* scale,
                            Dravon::CPointD const* baseResolution, Dravon::CPointD const* localResolution,
                            Dravon::CPointD const* anchor, double fx, double fy, Rounding round)
{
    // The new scaling is put together in locals first, so that it can be compared with the present
    // one before anything is stored.
    Dravon::CRectL newBase = GetBaseRect();
    Dravon::CPointD newScale = GetScale();
    Dravon::CPointD newBaseResolution = GetBaseResolution();
    Dravon::CPointD newLocalResolution = GetLocalResolution();
    // Zero, negative and not-a-number values mean "keep the present one", separately for each
    // axis: a scale of (0, 2) changes y alone.
    auto const take = [](double& into, double value) {
        if (value > 0)
            into = value;
    };
    if (scale) {
        take(newScale.x, scale->x);
        take(newScale.y, scale->y);
    }
    if (baseResolution) {
        take(newBaseResolution.x, baseResolution->x);
        take(newBaseResolution.y, baseResolution->y);
    }
    if (localResolution) {
        take(newLocalResolution.x, localResolution->x);
        take(newLocalResolution.y, localResolution->y);
    }
    // An axis that does not scroll keeps its old base extent, whatever the caller passes.
    if (base && XScrollable()) {
        newBase.left = base->left;
        newBase.right = base->right;
    }
    if (base && YScrollable()) {
        newBase.top = base->top;
        newBase.bottom = base->bottom;
    }
    Dravon::CRectL view;
    GetView(view);
    // In fit mode the computed fit replaces the scale the caller asked for, on both axes.
    if (IsFitInView()) {
        double const fit =
            CalcFitScale(view, newBase, newBaseResolution, newLocalResolution, GetFitInViewCushion());
        // A fit that cannot be worked out (no content, no room) keeps the
        // scale.
        if (std::isfinite(fit) && fit > 0)
            newScale = Dravon::CPointD(fit, fit);
    }
    // With nothing to change, the stored scaling and the bounds are left alone and the anchor is
    // ignored. PostSetScale still runs, as it does after a real change.
    if (newBase == GetBaseRect() && newScale == GetScale() && newBaseResolution == GetBaseResolution()
        && newLocalResolution == GetLocalResolution()) {
        if (mScrollWithScale)
            ScrollTo(Dravon::CPointL(view.left, view.top), true, false);
        PostSetScale();
        return;
    }

    // The centre, in base coordinates, before the scale changes.
    Dravon::CPointL centre;
    // Without an anchor the caller's fx and fy are overridden by 0.5, the middle of the view. A
    // given anchor is already in base coordinates and needs no conversion but that to whole
    // numbers.
    if (anchor == nullptr) {
        centre = Dravon::CPointL(view.left + (view.right - view.left) / 2, view.top + (view.bottom - view.top) / 2);
        LocalToBase(centre, Dravon::FloorF);
        fx = 0.5;
        fy = 0.5;
    } else {
        centre = Dravon::CPointL(*anchor);
    }

    Dravon::CRectL bounds;
    GetBounds(bounds);
    StoreScaling(newBase, newScale, newBaseResolution, newLocalResolution);
    // Has to be read after StoreScaling, since the content size below depends on the new factor. A
    // base width of 101 at a factor of 0.5 gives 50, the half pixel being cut off.
    Dravon::CPointD const factor = GetEffectiveScale();
    if (XScrollable()) {
        bounds.left = 0;
        bounds.right = Dravon::TruncToInt32(Dravon::TruncF(double(newBase.Width()) * factor.x));
    }
    if (YScrollable()) {
        bounds.top = 0;
        bounds.bottom = Dravon::TruncToInt32(Dravon::TruncF(double(newBase.Height()) * factor.y));
    }

    // The centre within the base rectangle, mapped onto the content.
    auto const mapAxis = [](std::int32_t c, std::int32_t start, std::int32_t end, std::int32_t low,
                            std::int32_t high) {
        // An empty base range maps to the start of the content. Otherwise the point is first held
        // within the range, its end excluded: with a base of 0 to 100 and content of 0 to 50, 25
        // maps to 12, and 100 is held at 99 and maps to 49.
        if (end <= start)
            return low;
        c = std::clamp<std::int64_t>(c, start, std::int64_t(end) - 1);
        double const extent = double(high) - low;
        return Dravon::TruncToInt32(
            Dravon::FloorF((double(c) - start) * (extent / (double(end) - start)) + low));
    };
    Dravon::CPointL const mapped(mapAxis(centre.x, newBase.left, newBase.right, bounds.left, bounds.right),
                                 mapAxis(centre.y, newBase.top, newBase.bottom, bounds.top, bounds.bottom));
    // Both branches end in the same SetViewBounds call, which TurnOffScrolling makes for the
    // first. The difference is the scroll to the mapped point beforehand.
    if (mScrollWithScale) {
        ScrollTo(mapped, true, false);
        TurnOffScrolling(bounds, mapped, fx, fy, round);
    } else {
        SetViewBounds(bounds, mapped, fx, fy, round, true);
    }
    PostSetScale();
}

void PPreviewPane::PostSetScale() { CZoomPane::PostSetScale(); }

void PPreviewPane::ZoomChanged()
{
    CZoomPane::ZoomChanged();
    // No dialog is attached until SetDialog is called, and until then zoom changes stop at the
    // base class.
    if (mDialog != nullptr) {
        mDialog->UpdateZoomPanel(true);
        mDialog->UpdateTitle();
    }
}

void PPreviewPane::InitialCenterImage()
{
    if (sHostProxy)
        return;
    PFilter* const filter = CurrentFilter();
    if (filter == nullptr)
        return;
    Dravon::CRectL rect = filter->FilterRect();
    DeviceToLogical(rect);
    Dravon::CRectL view;
    GetView(view);
    // A filter rectangle that coincides with the view calls for fitting the whole image instead of
    // scrolling.
    if (rect == view) {
        ScaleToFitInView(true);
        return;
    }
    // The rectangle's midpoint less half the view: a rectangle from 100 to 300 in a view 120 wide
    // gives 200 - 60 = 140. The result is negative when the midpoint lies nearer the start than
    // half a view.
    Dravon::CPointL const origin((rect.left + rect.right) / 2 - view.Width() / 2,
                                 (rect.top + rect.bottom) / 2 - view.Height() / 2);
    ScrollTo(origin, true, false);
}

bool PPreviewPane::TurnOffScrolling(Dravon::CRectL const& bounds, Dravon::CPointL const& origin, double fx,
                                    double fy, Rounding round)
{
    // The views keep no scroll range apart from their bounds: the content
    // placed by SetViewBounds pins itself to the view through the bounds.
    SetViewBounds(bounds, origin, fx, fy, round, true);
    return true;
}

// Despite its name this marks the area as needing a redraw. The rectangle is clipped twice, to the
// preview's bounds in its own space and then to the content's bounds in local space, and nothing
// is invalidated when no area is left.
void PPreviewPane::ValidPreview(Dravon::CRectL const& rect)
{
    Dravon::CRectL area = Dravon::Intersection(rect, GetPreviewBounds());
    PreviewToLocal(area, Dravon::FloorF);
    Dravon::CRectL bounds;
    GetBounds(bounds);
    area = Dravon::Intersection(area, bounds);
    if (!area.IsEmpty())
        InvalidateContent(Dravon::CRegion(area));
}

bool PPreviewPane::PostScroll(int, int)
{
    FilterRecord const* const record = CurrentFilter() != nullptr ? CurrentFilter()->GetFilterRecord() : nullptr;
    if (record == nullptr)
        return false;
    // The distances scrolled play no part. A zoom of exactly 1 still lets the scrolled bits stand.
    if (mErrorShown || record->inTransparencyMask != 0 || GetZoom() > 1.0) {
        InvalidateContent();
        return true;
    }
    return false;
}

// Mouse -----------------------------------------------------------------------------

void PPreviewPane::Click(Dravon::CMouseClick const& click)
{
    // The hook comes before the test of mInteractive, so it sees clicks even when the pane itself
    // ignores them.
    if (mClickHook != nullptr && mClickHook(mHookContext, click, 0))
        return;
    if (!mInteractive)
        return;
    Dravon::CKeyboardMod const& keys = click.Modifiers();
    if (keys.IsControl()) {
        // With control held, a zoom that has reached its limit falls through, and the click ends
        // up as a pan. The branch without control passes the click to ZoomClick without checking
        // the limits, and there option wins over command.
        if (keys.IsOption() && GetZoom() > GetMinZoom()) {
            ZoomClick(click, true);
            return;
        }
        if (keys.IsCommand() && GetZoom() < GetMaxZoom()) {
            ZoomClick(click, false);
            return;
        }
    } else if (keys.IsCommand() || keys.IsOption()) {
        ZoomClick(click, keys.IsOption());
        return;
    }
    // Set before the content is invalidated, so that the redraw during the pan already finds
    // tracking on. MouseUp reverses it in the same order.
    mTracking = true;
    InvalidateContent();
    PanClick(click);
}

void PPreviewPane::ZoomClick(Dravon::CMouseClick const& click, bool zoomOut)
{
    // In base coordinates the point names a place in the image, which stays the same when the
    // scale changes.
    Dravon::CPointD at = click.Where();
    LocalToBase(at);
    if (zoomOut)
        DecZoom(&at);
    else
        IncZoom(&at);
}

void PPreviewPane::PanClick(Dravon::CMouseClick const& click)
{
    Dravon::ClosedHandCursor()->Set();
    // The lambda holds the click by reference, so it must not be run after this method has
    // returned.
    Dravon::CCoalescedTracker::Start([&] {
        auto panner = std::make_shared<CPreviewPanner>(*this, kPannerOptions);
        panner->SetOriginalClick(click);
        return panner;
    });
}

void PPreviewPane::MouseUp(Dravon::CMouseClick const&)
{
    mTracking = false;
    InvalidateContent();
}

void PPreviewPane::ClickContextual(Dravon::CMouseClick const& click)
{
    // The hook gets the same kind, 0, as for a plain click, so that argument does not tell the two
    // apart.
    if (mClickHook != nullptr && mClickHook(mHookContext, click, 0))
        return;
    Dravon::CMenu* const menu = mDialog != nullptr ? mDialog->GetZoomMenu() : nullptr;
    if (menu == nullptr || !mInteractive)
        return;
    if (menu->BeforeClosed(click.Time()))
        return;
    // The click is const, so the popup gets a copy, with its position in global coordinates and
    // moved 4 to the right.
    Dravon::CMouseClick at(click);
    Dravon::CPointD where = at.Where();
    LocalToGlobal(where);
    where.x += 4;
    at.SetWhere(where);
    menu->Popup(this, at, 0.0, 0.5, Dravon::IdentityF);
}

void PPreviewPane::SetCursor(Dravon::CMouseState const& state)
{
    if (mCursorHook != nullptr && mCursorHook(mHookContext, state))
        return;
    if (!mInteractive) {
        Dravon::ArrowCursor()->Set();
        return;
    }
    Dravon::CKeyboardMod const& keys = state.Modifiers();
    bool const belowMax = GetZoom() < GetMaxZoom();
    Dravon::CCursor* cursor = nullptr;
    // Option is tested before command, the order Click uses without control. At a limit the blank
    // magnifier shows that no further step is possible.
    if (keys.IsOption())
        cursor = GetZoom() > GetMinZoom() ? Dravon::MinusMagCursor() : Dravon::BlankMagCursor();
    else if (keys.IsCommand())
        cursor = belowMax ? Dravon::PlusMagCursor() : Dravon::BlankMagCursor();
    else {
        // The hand, unless a tracker that wants keys is running (its own
        // cursor stays).
        std::shared_ptr<Dravon::CNonPollingTracker> const running = Dravon::CNonPollingTracker::gNonPollingTracker;
        // The local shared pointer keeps the tracker alive while its flags are read. If the cursor
        // stays null, the one now showing is left in place.
        if (running == nullptr || (running->Flags() & 0x4) == 0)
            cursor = Dravon::HandCursor();
    }
    if (cursor != nullptr)
        cursor->Set();
}

void PPreviewPane::SetContextualCursor(Dravon::CMouseState const& state)
{
    if (mCursorHook != nullptr && mCursorHook(mHookContext, state))
        return;
    if (mInteractive)
        Dravon::ContextualCursor()->Set();
}

bool PPreviewPane::HandleMouseWheel(Dravon::CMouseState const& state, Dravon::EScrollWheelAxis axis, int delta)
{
    Dravon::CKeyboardMod const& keys = state.Modifiers();
    // Without option, or in a pane that is disabled or inactive, the wheel keeps the base class's
    // behaviour.
    if (!IsAble() || !IsActive() || !keys.IsOption())
        return CZoomPane::HandleMouseWheel(state, axis, delta);
    if (delta == 0)
        return true;
    // Just the sign of the delta matters: 1 and 10 both zoom out by one step.
    bool const zoomOut = delta > 0;
    if (keys.IsPageScroll()) {
        if (zoomOut)
            DecZoom(nullptr);
        else
            IncZoom(nullptr);
    } else {
        SetZoom(zoomOut ? NextDecZoom(GetZoom()) : NextIncZoom(GetZoom()), nullptr);
    }
    return true;
}

// Backing scale ---------------------------------------------------------------------

void PPreviewPane::BackingScaleFactorChanged() { BackingScaleFactorChanged(mBackingFactor, GetBackingScaleFactor()); }

void PPreviewPane::BackingScaleFactorChanged(double oldFactor, double newFactor)
{
    // Recorded before the early returns, so that the next notification compares against the right
    // factor even when nothing is rescaled now.
    mBackingFactor = newFactor;
    if (oldFactor == newFactor || !(oldFactor > 0))
        return;
    // Going from factor 1 to 2 turns a zoom of 0.5 into 1. From 2 to 1, 0.0625 would become
    // 0.03125, and a minimum of 0.0625 holds it where it is.
    double const zoom = GetNearestValidZoom(newFactor * GetZoom() / oldFactor);
    PFilter* const filter = CurrentFilter();
    if (filter == nullptr)
        return;
    Dravon::CPointL const size = filter->ImageSize();
    Dravon::CRectL image(0, 0, size.x, size.y);
    DeviceToLogical(image);
    mRefilter = true;
    mProxyDirty = true;
    mKeepDisplayRect = true;
    // The image's base rectangle is in logical units, which the change
    // rescales: the point of the image at the view's centre is taken over
    // into them, so that the same part of the image stays in view.
    Dravon::CRectL view;
    GetView(view);
    Dravon::CPointL centre(view.left + (view.right - view.left) / 2, view.top + (view.bottom - view.top) / 2);
    LocalToBase(centre, Dravon::FloorF);
    // Going from factor 1 to 2, an image point at 400 becomes 200 in the new logical units. The
    // centre has to be read before SetScale replaces the base rectangle.
    Dravon::CPointD const anchor(centre.x * oldFactor / newFactor, centre.y * oldFactor / newFactor);
    StoreZoom(zoom);
    Dravon::CPointD const scale(zoom, zoom);
    SetScale(&image, &scale, nullptr, nullptr, &anchor, 0.5, 0.5, Dravon::IdentityF);
    // The dialog and then the hook are told last, when the pane already has its new scale and
    // position.
    ZoomChanged();
    if (mScaleChangedHook != nullptr)
        mScaleChangedHook(mHookContext);
}

void PPreviewPane::SetupZoomState(double zoom)
{
    // A zoom of 2.7 gives a magnification of 2, and 1/3 gives a step of 3. At exactly 1 both are
    // 1.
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
    // The options are just stored. No redraw is requested, so a caller who wants to see their
    // effect has to invalidate the content.
    mInputIsOutput = inputIsOutput;
    mAllPlanes = allPlanes;
    mMaskFromOutput = maskFromOutput;
}

void const* PPreviewPane::GetOutputLayerMask(int index) const
{
    // Null stands for a missing array as well as an index outside the count the array was made
    // with. The inverted masks below have a count of their own.
    return mOutLayerMasks != nullptr && index >= 0 && index < mLayerMaskCount ? mOutLayerMasks[index] : nullptr;
}

void const* PPreviewPane::GetOutputInvertedLayerMask(int index) const
{
    return mOutInvertedMasks != nullptr && index >= 0 && index < mInvertedMaskCount ? mOutInvertedMasks[index]
                                                                                     : nullptr;
}

} // namespace Project
