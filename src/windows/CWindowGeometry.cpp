// A window's size and place: the content (desktop bounds) and the platform
// frame kept in step, placement from the window state, keeping on screen,
// zoom, collapse, full screen, the conversions to the desktop and the
// announcements of resizing and moving.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "core/PlatformGeometry.h"
#include "graphics/CRegion.h"
#include "plat/ui/Application.h"
#include "plat/ui/Screen.h"
#include "plat/ui/Window.h"
#include "windows/CDesktop.h"
#include "windows/CWindow.h"
#include "windows/WindowIDs.h"

namespace Dravon {

namespace {

// Announcement values of a resize or move.
constexpr int kBegin = 6;
// Sent for bounds changes between begin and end. A visible window that changes three times during
// a resize sends 6, 7, 7, 7, 8, 2.
constexpr int kTracking = 7;
constexpr int kEnd = 8;
// Follows kEnd directly, as the last value of the run.
constexpr int kDone = 2;

// The style bits that full screen takes away and gives back.
constexpr unsigned int kFullScreenStyle = plat::ui::kWindowStyleTitled | plat::ui::kWindowStyleResizable;

using Wide = std::int64_t;

// Moves [start, end) to end at `high` when it goes past it, then to start
// at `low` when it begins before it; in 64 bits, as the caller keeps them.
void FitInto(Wide& start, Wide& end, Wide low, Wide high)
{
    // The high end is treated first, so the low end wins when the interval is longer than the
    // room. In 0 to 100, [90, 130) becomes [60, 100), while [-10, 120) first becomes [-30, 100)
    // and then [0, 130): the length is kept and the excess hangs over the high end.
    if (end > high) {
        start -= end - high;
        end = high;
    }
    if (start < low) {
        end += low - start;
        start = low;
    }
}

// A coordinate times the backing factor, truncated, in 64 bits (0 for a
// factor that is no number).
Wide Scaled(int value, double factor)
{
    // Truncation goes toward zero: 3 at factor 1.5 gives 4, -3 gives -4. The clamp to 2^62 keeps
    // the conversion to 64 bits defined and leaves room for the caller to add an offset.
    double const product = std::trunc(value * factor);
    return std::isfinite(product) ? Wide(std::clamp(product, -0x1p62, 0x1p62)) : 0;
}

CRectL Saturated(Wide left, Wide top, Wide right, Wide bottom)
{
    // Each edge is limited by itself, so a rectangle that reaches past the int range loses width
    // or height instead of wrapping round: a right edge of 3000000000 becomes 2147483647.
    return CRectL(SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(right), SaturateToInt32(bottom));
}

} // namespace

// -- Coordinates

CPointL CWindow::GetDesktopOrigin() const { return GetGlobalOrigin(); }

void CWindow::PortToDesktop(CPointL& point) const
{
    // The port coordinate is scaled first and the offset, already in desktop units, added after.
    // With factor 2 and offset 100, x = 10 gives 120.
    double const factor = GetBackingScaleFactor();
    CPointL const offset = PortToDesktopOffset();
    point.x = SaturateToInt32(Scaled(point.x, factor) + offset.x);
    point.y = SaturateToInt32(Scaled(point.y, factor) + offset.y);
}

void CWindow::PortToDesktop(CRectL& rect) const
{
    // Width and height are taken in 64 bits, as the difference of two ints can leave the int
    // range, and before rect is overwritten.
    Wide const width = Wide(rect.right) - rect.left;
    Wide const height = Wide(rect.bottom) - rect.top;
    CPointL topLeft(rect.left, rect.top);
    PortToDesktop(topLeft);
    rect = Saturated(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height);
}

void CWindow::PortToDesktop(CRegion& region) const
{
    CPointL const offset = PortToDesktopOffset();
    region.Offset(offset.x, offset.y);
}

void CWindow::DesktopToPort(CPointL& point) const
{
    CPointL const offset = PortToDesktopOffset();
    point.x = SaturateToInt32(Wide(point.x) - offset.x);
    point.y = SaturateToInt32(Wide(point.y) - offset.y);
}

void CWindow::DesktopToPort(CRectL& rect) const
{
    CPointL const offset = PortToDesktopOffset();
    rect = Saturated(Wide(rect.left) - offset.x, Wide(rect.top) - offset.y, Wide(rect.right) - offset.x,
                     Wide(rect.bottom) - offset.y);
}

void CWindow::DesktopToPort(CRegion& region) const
{
    CPointL const offset = PortToDesktopOffset();
    // The offset is negated in 64 bits, because the most negative int has no positive counterpart.
    region.Offset(SaturateToInt32(-Wide(offset.x)), SaturateToInt32(-Wide(offset.y)));
}

double CWindow::GetBackingScaleFactor() const
{
    // Without a platform window there is nothing to ask, and 1.0 leaves coordinates unscaled.
    if (!mOSWindow)
        return 1.0;
    plat::ui::Rect const frame = mOSWindow->frame();
    // A square of one unit in the middle of the frame is converted; the width it comes back with
    // is the factor, for example 2 where one unit covers two pixels.
    plat::ui::Rect const point{{frame.origin.x + frame.width / 2, frame.origin.y + frame.height / 2}, 1, 1};
    return mOSWindow->convertRectToBacking(point).width;
}

// -- Where the window is

void CWindow::GetScreenBounds(EMonitor monitor, CRectL& bounds) const
{
    bounds = CDesktop::Get(true)->FindMonitor(monitor, this)->GetWorkBounds();
}

void CWindow::GetMaxIntersectingScreenBounds(CRectL& bounds) const
{
    CRectL desktop;
    GetDesktopBounds(desktop);
    bounds = CDesktop::Get(true)->GetMaximumIntersectingMonitor(desktop)->GetWorkBounds();
}

void CWindow::GetGlobalFrame(CRectL& frame) const
{
    frame = mOSWindow ? TranslateScreenCGtoCRect(mOSWindow->frame()) : CRectL();
}

void CWindow::GetDesktopFrame(CRectL& frame) const { GetGlobalFrame(frame); }

void CWindow::GetDesktopBounds(CRectL& bounds) const { GetGlobalBounds(bounds); }

void CWindow::GetDefaultBounds(CRectL& bounds) const { mWindowState.GetDefaultBounds(*this, bounds); }

void CWindow::CalcFrameDelta() const
{
    // The delta is frame minus content for each edge. Content (100, 122, 500, 422) in a frame
    // (100, 100, 500, 422) gives (0, -22, 0, 0), so adding it turns content into frame and
    // subtracting it turns frame into content. When the measurement is refused below, the earlier
    // delta stays in force.
    CRectL frame;
    CRectL bounds;
    GetGlobalFrame(frame);
    GetDesktopBounds(bounds);
    // Bounds with a corner beyond -16383 are still used if they have a positive width and height;
    // only far-off empty bounds are refused.
    bool const placed = bounds.left >= -16383 && bounds.top >= -16383;
    // Coordinates that stopped at the ends of their range say nothing of
    // the frame: the delta from them would be wrong.
    auto const exact = [](CRectL const& r) {
        for (int const v : {r.left, r.top, r.right, r.bottom})
            if (v == INT32_MIN || v == INT32_MAX)
                return false;
        return true;
    };
    if ((placed || (bounds.right > bounds.left && bounds.bottom > bounds.top)) && exact(frame) && exact(bounds))
        mFrameDelta = Saturated(Wide(frame.left) - bounds.left, Wide(frame.top) - bounds.top,
                                Wide(frame.right) - bounds.right, Wide(frame.bottom) - bounds.bottom);
}

void CWindow::GetFrameDelta(CRectL& delta) const
{
    // The delta is measured afresh on each request, so the caller gets the stored one only when
    // the present bounds cannot be used.
    CalcFrameDelta();
    delta = mFrameDelta;
}

CPointL CWindow::GetFrameSize() const
{
    CRectL frame;
    GetGlobalFrame(frame);
    return CPointL(frame.Width(), frame.Height());
}

CPointL CWindow::GetBoundsSize() const
{
    CRectL bounds;
    GetDesktopBounds(bounds);
    return CPointL(bounds.Width(), bounds.Height());
}

bool CWindow::GetZoomBounds(CRectL& result)
{
    // The result is in content coordinates, and the return value tells whether the window already
    // stands there.
    CPointL const size = GetZoomSize();
    CalcFrameDelta();
    CRectL slop;
    GetZoomSlop(slop);
    CRectL current;
    GetDesktopBounds(current);
    CRectL area;
    GetZoomArea(area);
    // The area limits the frame, so the slop is taken off and the delta subtracted to get the
    // limits for the content. With an area top of 25, no slop and a delta of -22, the content may
    // begin at 47, which leaves the title bar its 22.
    Wide const left = Wide(area.left) + slop.left - mFrameDelta.left;
    Wide const top = Wide(area.top) + slop.top - mFrameDelta.top;
    Wide const right = Wide(area.right) - slop.right - mFrameDelta.right;
    Wide const bottom = Wide(area.bottom) - slop.bottom - mFrameDelta.bottom;
    Wide x = current.left;
    Wide y = current.top;
    // The window keeps its present corner and takes the zoom size, cut to the room there is; it is
    // shifted only as far as needed. With limits 0 to 1000, a left edge of 700 and a width of 500,
    // [700, 1200) becomes [500, 1000).
    Wide xEnd = x + std::min<Wide>(size.x, right - left);
    Wide yEnd = y + std::min<Wide>(size.y, bottom - top);
    FitInto(x, xEnd, left, right);
    FitInto(y, yEnd, top, bottom);
    result = Saturated(x, y, xEnd, yEnd);
    return result == current;
}

// -- Placement

void CWindow::ApplyWindowState()
{
    CRectL bounds;
    // State 4 restores the user bounds and 0 takes the defaults; any other value uses the last
    // bounds.
    int const state = static_cast<int>(mWindowState.GetState());
    if (state == 4) {
        bounds = mWindowState.UserBounds();
    } else if (state != 0) {
        bounds = mWindowState.LastBounds();
        // A window that can be moved but not sized takes only its place from the last bounds and
        // its size from the defaults. Last bounds (50, 60, 350, 260) with a default size of 400 by
        // 300 give (50, 60, 450, 360). Popups keep their last size.
        bool const movableFixedSize = (mFeatures.Get() & (kWin_CanMove | kWin_CanSize)) == kWin_CanMove;
        if (movableFixedSize && mWindowClass != kWin_Popup) {
            CRectL defaults;
            GetDefaultBounds(defaults);
            bounds = Saturated(bounds.left, bounds.top, Wide(bounds.left) + defaults.Width(),
                               Wide(bounds.top) + defaults.Height());
        }
    } else {
        GetDefaultBounds(bounds);
    }
    Position(bounds);
}

void CWindow::AutoPosition(int position)
{
    if (!mOSWindow)
        return;
    plat::ui::Rect frame = mOSWindow->frame();
    // Position 2 centres on the owner's frame, or on the main monitor's work area without an
    // owner. Position 1 uses the platform's own constraint and centring. Other values leave the
    // window where it is.
    if (position == 2) {
        CRectL area;
        if (mOSOwner)
            area = TranslateScreenCGtoCRect(mOSOwner->frame());
        else
            area = CDesktop::Get(true)->GetMainMonitor()->GetWorkBounds();
        Wide const width = TruncToInt32(frame.width);
        Wide const height = TruncToInt32(frame.height);
        // Both halves are integer divisions: in an area from 0 to 1000 a width of 301 gives a left
        // edge of 500 - 150 = 350.
        Wide const left = (Wide(area.left) + area.right) / 2 - width / 2;
        Wide const top = (Wide(area.top) + area.bottom) / 2 - height / 2;
        plat::ui::Rect const placed = TranslateScreenCRecttoCG(Saturated(left, top, left + width, top + height));
        // Only the origin is applied, so the truncated width and height used for centring do not
        // become the window's size.
        mOSWindow->setFrameOrigin(placed.origin);
    } else if (position == 1) {
        std::vector<plat::ui::Screen> const screens = plat::ui::Screen::screens();
        // Stays empty when the platform reports no screens.
        std::optional<plat::ui::Screen> first;
        if (!screens.empty())
            first = screens.front();
        mOSWindow->setFrame(mOSWindow->constrainFrameRect(frame, first), false);
        mOSWindow->center();
    }
}

void CWindow::ConfirmOnScreen(bool allowResize)
{
    // A collapsed or otherwise not normalized window is left alone; its place is not one to
    // correct.
    if (!IsNormalized())
        return;
    CDesktop* const desktop = CDesktop::Get(true);
    CRectL bounds;
    GetDesktopBounds(bounds);
    CRectL const work = desktop->GetMaximumIntersectingMonitor(bounds)->GetWorkBounds();
    CRectL frame;
    GetDesktopFrame(frame);
    // A frame already held by the work area is not touched, so the window does not shift without
    // need.
    if (desktop->WorkAreaHolds(frame))
        return;
    CalcFrameDelta();
    Wide left = frame.left;
    Wide top = frame.top;
    CPointL const minimum = GetMinSize();
    // The least size is that of the content, while this method works on the frame, so the frame's
    // share is added. A least height of 200 with deltas of -22 at the top and 0 at the bottom
    // gives 222.
    Wide const minWidth = Wide(minimum.x) + mFrameDelta.right - mFrameDelta.left;
    Wide const minHeight = Wide(minimum.y) + mFrameDelta.bottom - mFrameDelta.top;
    // The frame as it will be placed: never smaller than the window's least
    // size (a frame at the end of the range may have come back narrower).
    Wide right = left + std::max<Wide>(Wide(frame.right) - frame.left, minWidth);
    Wide bottom = top + std::max<Wide>(Wide(frame.bottom) - frame.top, minHeight);
    // With resizing allowed, the frame shrinks to the work area but not below the least size: 1500
    // wide in a work area of 1200 becomes 1200. Without it the size stays, and FitInto keeps the
    // top left corner in view when the frame is too large.
    if (allowResize) {
        right = left + std::min(right - left, std::max<Wide>(Wide(work.right) - work.left, minWidth));
        bottom = top + std::min(bottom - top, std::max<Wide>(Wide(work.bottom) - work.top, minHeight));
    }
    FitInto(left, right, work.left, work.right);
    FitInto(top, bottom, work.top, work.bottom);
    PositionFrame(Saturated(left, top, right, bottom));
}

void CWindow::ConfirmDimensions()
{
    if (!IsNormalized())
        return;
    CRectL view;
    GetView(view);
    CPointL const minimum = GetMinSize();
    CPointL const maximum = GetMaxSize();
    // std::clamp needs its low limit not to exceed the high one, so the upper limit is raised to
    // the minimum when it lies below. With a minimum of 200 and a maximum of 100 the width is 200.
    int const width = std::clamp(view.Width(), minimum.x, std::max(minimum.x, maximum.x));
    int const height = std::clamp(view.Height(), minimum.y, std::max(minimum.y, maximum.y));
    // Nothing is called when the size already fits, as SizeDelta ends in a new frame being set and
    // displayed.
    if (width != view.Width() || height != view.Height())
        SizeDelta(SaturateToInt32(Wide(width) - view.Width()), SaturateToInt32(Wide(height) - view.Height()));
}

void CWindow::Place(double fx, double fy)
{
    CRectL const work = CDesktop::Get(true)->GetMainMonitor()->GetWorkBounds();
    CPointL const frame = GetFrameSize();
    // The fractions divide the free space, not the work area: 0 puts the frame at the left, 1 at
    // the right edge. With a work area of 1000, a frame of 400 and fx 0.25, x lies 150 from the
    // left.
    double const x = work.left + RoundF(fx * (double(Wide(work.right) - work.left) - frame.x));
    double const y = work.top + RoundF(fy * (double(Wide(work.bottom) - work.top) - frame.y));
    MoveFrame(CPointL(TruncToInt32(x), TruncToInt32(y)));
}

void CWindow::Position(CRectL const& bounds)
{
    if (!mOSWindow)
        return;
    // Full screen is left before the old frame is read, because leaving it changes the frame.
    // NormalScreen calls back into this method, but clears its option first, so the nested call
    // does not go round again.
    NormalScreen();
    plat::ui::Rect const old = mOSWindow->frame();
    plat::ui::View const* const content = mOSWindow->contentView();
    // The title bar height is what the frame has beyond the content view; only without a content
    // view is the window asked for it.
    double const titleBar = content ? old.height - content->frame().height : mOSWindow->titleBarHeight();
    plat::ui::Rect frame = mOSWindow->frameRectForContentRect(TranslateScreenCRecttoCG(bounds));
    CPointL const minimum = GetMinSize();
    frame.width = std::max(frame.width, double(minimum.x));
    // The minimum height is meant for the content, so the title bar is added before it is compared
    // with the frame.
    frame.height = std::max(frame.height, minimum.y + titleBar);
    mOSWindow->setFrame(frame, true);
    // When the size is the same, FollowPortSize would find no difference to act on, so the views
    // are adjusted here with an empty change.
    if (frame.width == old.width && frame.height == old.height)
        AdjustView(CRectL());
    if (IsFillOnlyMode()) {
        InvalidateAll();
        FlushPortBuffer();
    }
}

void CWindow::PositionFrame(CRectL const& frame)
{
    // Leaving full screen may bring the title bar back, so it must come before the delta is
    // measured.
    NormalScreen();
    CalcFrameDelta();
    Position(Saturated(Wide(frame.left) - mFrameDelta.left, Wide(frame.top) - mFrameDelta.top,
                       Wide(frame.right) - mFrameDelta.right, Wide(frame.bottom) - mFrameDelta.bottom));
}

void CWindow::PositionDelta(CRectL const& delta)
{
    if (delta == CRectL())
        return;
    CRectL bounds;
    GetDesktopBounds(bounds);
    // Each edge gets its own part of the delta: (10, 0, 10, 0) moves the window by 10, while (0,
    // 0, 10, 0) widens it.
    Position(Saturated(Wide(bounds.left) + delta.left, Wide(bounds.top) + delta.top,
                       Wide(bounds.right) + delta.right, Wide(bounds.bottom) + delta.bottom));
}

void CWindow::Size(int width, int height)
{
    // Sizes of zero or less are ignored, not raised to the minimum.
    if (width <= 0 || height <= 0)
        return;
    CRectL bounds;
    GetDesktopBounds(bounds);
    Position(Saturated(bounds.left, bounds.top, Wide(bounds.left) + width, Wide(bounds.top) + height));
}

void CWindow::SizeDelta(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    CRectL bounds;
    GetDesktopBounds(bounds);
    Position(Saturated(bounds.left, bounds.top, Wide(bounds.right) + dx, Wide(bounds.bottom) + dy));
}

bool CWindow::FollowPortSize()
{
    CRectL port;
    GetPortBounds(port);
    CRectL view;
    GetView(view);
    if (port.Width() <= 0 || port.Height() <= 0)
        return false;
    // The view grows or shrinks by the difference to the port: a port of 500 by 300 and a view of
    // 480 by 300 give a change of (0, 0, 20, 0). An empty port or an equal size changes nothing
    // and returns false, so repeated calls do no further work once the view fits.
    Wide const dx = Wide(port.Width()) - view.Width();
    Wide const dy = Wide(port.Height()) - view.Height();
    if (dx == 0 && dy == 0)
        return false;
    AdjustView(CRectL(0, 0, SaturateToInt32(dx), SaturateToInt32(dy)));
    InvalidateAll();
    return true;
}

void CWindow::UpdateSize()
{
    if (FollowPortSize() && IsFillOnlyMode()) {
        InvalidateAll();
        FlushPortBuffer();
    }
}

void CWindow::Move(CPointL const& point)
{
    if (!mOSWindow)
        return;
    NormalScreen();
    // The view is read after NormalScreen, since leaving full screen restores another size.
    CRectL view;
    GetView(view);
    CalcFrameDelta();
    // The point is the content's top left corner; the view gives the size and the delta turns both
    // into a frame. The frame is set directly, so the minimum size that Position applies plays no
    // part here.
    Wide const left = point.x;
    Wide const top = point.y;
    CRectL const frame = Saturated(left + mFrameDelta.left, top + mFrameDelta.top,
                                   left + view.Width() + mFrameDelta.right, top + view.Height() + mFrameDelta.bottom);
    mOSWindow->setFrame(TranslateScreenCRecttoCG(frame), true);
}

void CWindow::MoveFrame(CPointL const& point)
{
    CalcFrameDelta();
    // The caller names the frame's corner, while Move takes the content's. With a delta of -22, a
    // frame top of 25 becomes 47 here, and Move adds the delta again to reach 25.
    Move(CPointL(SaturateToInt32(Wide(point.x) - mFrameDelta.left), SaturateToInt32(Wide(point.y) - mFrameDelta.top)));
}

void CWindow::MoveOffset(CPointL const& offset)
{
    CPointL const origin = GetDesktopOrigin();
    Move(CPointL(SaturateToInt32(Wide(origin.x) + offset.x), SaturateToInt32(Wide(origin.y) + offset.y)));
}

// -- Zoom, collapse, full screen

bool CWindow::IsZoomed() const { return mOSWindow && mOSWindow->isZoomed(); }

bool CWindow::IsCollapsed() const { return mOSWindow && mOSWindow->isMiniaturized(); }

bool CWindow::ExpandCollapsed()
{
    // IsCollapsed is false without a platform window, so the pointer can be used below. The result
    // tells the caller whether there was anything to expand.
    if (!IsCollapsed())
        return false;
    mOSWindow->deminiaturize();
    SetNormalized();
    return true;
}

void CWindow::Zoom()
{
    NormalScreen();
    if (!mOSWindow)
        return;
    ExpandCollapsed();
    // The platform's zoom switches back and forth, so calling it on a zoomed window would shrink
    // it.
    if (!IsZoomed())
        mOSWindow->zoom();
}

void CWindow::Collapse()
{
    NormalScreen();
    if (mOSWindow)
        mOSWindow->miniaturize();
}

void CWindow::Maximize()
{
    NormalScreen();
    Zoom();
}

void CWindow::Minimize()
{
    NormalScreen();
    Collapse();
}

void CWindow::Normalize()
{
    NormalScreen();
    // Expanding a collapsed window is all that one call does: if it was zoomed before, it comes
    // back zoomed and a second call is needed to undo that.
    if (!mOSWindow || ExpandCollapsed())
        return;
    if (IsZoomed()) {
        mOSWindow->zoom();
        // Must come before the two checks, which return at once for a window that is not
        // normalized.
        SetNormalized();
        ConfirmDimensions();
        ConfirmOnScreen(false);
    }
}

void CWindow::FullScreen(bool suppress)
{
    if (HasOption(kOptFullScreen | kOptNoFullScreen))
        return;
    // The bounds are kept before style and size change; NormalScreen returns the window to them.
    GetDesktopBounds(mNormalBounds);
    // Device bounds are used, not work bounds, so the window covers the whole monitor.
    CRectL const full = CDesktop::Get(true)->GetMaximumIntersectingMonitor(mNormalBounds)->GetDeviceBounds();
    // Remembers that the desktop was told to enter its full screen state, so that NormalScreen
    // makes the matching call to leave it just once.
    SetOption(kOptFullScreenState, true);
    CDesktop::Get(true)->EnterFullScreenState(suppress);
    if (mOSWindow && HasOption(kOptSizeBox)) {
        mOSWindow->setStyleMask(mOSWindow->styleMask() & ~kFullScreenStyle);
        RestartEditing();
        Size(full.Width(), full.Height());
    }
    Position(full);
    // Set last on purpose: Size and Position above both begin by leaving full screen, and with
    // this option already on they would undo the change halfway.
    SetOption(kOptFullScreen, true);
}

void CWindow::NormalScreen()
{
    if (!HasOption(kOptFullScreen))
        return;
    // Cleared before anything else, because Size and Position below call this method again and
    // would recurse without end while the option is on.
    SetOption(kOptFullScreen, false);
    if (mOSWindow && HasOption(kOptSizeBox)) {
        mOSWindow->setStyleMask(mOSWindow->styleMask() | kFullScreenStyle);
        RestartEditing();
        Size(mNormalBounds.Width(), mNormalBounds.Height());
        // The title is set again once the titled style has been given back.
        SetTitle(mTitle);
    }
    // Size keeps the present corner, so this call is what brings the window back to its old place;
    // windows without a size box get both place and size from it.
    Position(mNormalBounds);
    if (HasOption(kOptFullScreenState)) {
        SetOption(kOptFullScreenState, false);
        if (CDesktop* const desktop = CDesktop::Get(false))
            desktop->LeaveFullScreenState();
    }
}

void CWindow::ToggleScreen(bool suppress)
{
    if (IsFullScreen())
        NormalScreen();
    else
        FullScreen(suppress);
}

// -- Resizing and moving

bool CWindow::IsResizing() const { return HasOption(kOptResizing); }

bool CWindow::IsMoving() const { return HasOption(kOptMoving); }

void CWindow::SetResizing(bool resizing)
{
    // Setting the same value again announces nothing, so begins and ends stay paired.
    if (resizing == IsResizing())
        return;
    // The option changes before the announcement. On ending, the bounds check inside ResizeEnd
    // therefore finds resizing off and sends no late resize tracking value.
    SetOption(kOptResizing, resizing);
    if (resizing)
        ResizeBegin();
    else
        ResizeEnd();
}

void CWindow::SetMoving(bool moving)
{
    if (moving == IsMoving())
        return;
    // As for resizing, the option is switched first, so a listener that asks IsMoving gets the new
    // answer.
    SetOption(kOptMoving, moving);
    if (moving)
        MoveBegin();
    else
        MoveEnd();
}

void CWindow::Announce(CObjID id, int value) { ReceiveValue(CValueMessage(this, id, value)); }

void CWindow::ResizeBegin() { Announce(kMsg_WindowResize, kBegin); }

void CWindow::ResizeTracking() { Announce(kMsg_WindowResize, kTracking); }

void CWindow::AnnounceEnd(CObjID id)
{
    // The bounds handler is called directly, with the application's current event, so that the
    // view has its final size before listeners hear of the end. Its status is not needed.
    THandlerInfo info;
    info.event = plat::ui::Application::shared().currentEvent();
    HandleWindowBoundsChanged(info);
    Announce(id, kEnd);
    Announce(id, kDone);
}

void CWindow::ResizeEnd() { AnnounceEnd(kMsg_WindowResize); }

void CWindow::MoveBegin() { Announce(kMsg_WindowMove, kBegin); }

void CWindow::MoveTracking() { Announce(kMsg_WindowMove, kTracking); }

void CWindow::MoveEnd() { AnnounceEnd(kMsg_WindowMove); }

} // namespace Dravon
