/*
 * Reads the active displays into an owned list of monitors, which the bounds, region and lookup
 * methods then walk. Platform drags enter by window: the view under the mouse is found anew on
 * entry, move and drop, and CView's shared drag view tells which view must hear a leave. The
 * modal, dormant and full-screen states are counters whose steps run at particular levels, with
 * dormant going through modal. The free functions at the end convert screen coordinates and keep
 * their own cached display unions, apart from the monitor list.
 */
#include "windows/CDesktop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/CService.h"
#include "core/CoordinateCast.h"
#include "core/PlatformGeometry.h"
#include "graphics/CRegion.h"
#include "plat/ui/Application.h"
#include "plat/ui/Cursor.h"
#include "plat/ui/Display.h"
#include "plat/ui/Menu.h"
#include "plat/ui/Screen.h"
#include "plat/ui/SystemUIMode.h"
#include "plat/ui/Window.h"
#include "windows/CDrop.h"
#include "windows/CMenuBar.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

constexpr std::uint32_t kDisplayListRoom = 100;
constexpr std::uint32_t kCachedDisplays = 24;
constexpr int kDropRefused = -1857;
constexpr double kScaleTolerance = 5e-05;

// The area two rectangles share; 0 when they do not overlap.
double OverlapArea(CRectL const& a, CRectL const& b)
{
    // Widened to 64 bits before subtracting, since the distance between two far coordinates can
    // exceed 32 bits. Spans 0 to 100 and 60 to 200 share 100 - 60 = 40; spans that only touch give
    // 0, spans apart a negative number.
    std::int64_t const w = std::int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    std::int64_t const h = std::int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    // Both extents are tested before multiplying, because two negative ones would give a positive
    // area.
    return w > 0 && h > 0 ? double(w) * double(h) : 0.0;
}

bool HoldsPoint(CRectL const& rect, CPointL const& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// What is left of the rectangles when `piece` is taken away from each: the
// parts above and below the common part, then those left and right of it.
std::vector<CRectL> Without(std::vector<CRectL> const& rects, CRectL const& piece)
{
    // Taking (50, 50, 200, 200) from (0, 0, 100, 100) has the common part (50, 50, 100, 100) and
    // leaves (0, 0, 100, 50) above and (0, 50, 50, 100) to the left; the parts below and right are
    // empty and dropped. The parts never overlap one another.
    std::vector<CRectL> left;
    for (CRectL const& rect : rects) {
        CRectL const common = Intersection(rect, piece);
        if (common.IsEmpty()) {
            left.push_back(rect);
            continue;
        }
        for (CRectL const& part : {CRectL(rect.left, rect.top, rect.right, common.top),
                                   CRectL(rect.left, common.bottom, rect.right, rect.bottom),
                                   CRectL(rect.left, common.top, common.left, common.bottom),
                                   CRectL(common.right, common.top, rect.right, common.bottom)})
            if (!part.IsEmpty())
                left.push_back(part);
    }
    return left;
}

// The union of the rectangles a monitor field gives, empty ones left out.
template <class Field>
CRectL UnionOf(CList<CMonitor> const& monitors, Field field)
{
    // Starts as no rectangle rather than a zero one, which would stretch the union to the origin
    // when all monitors lie away from it.
    std::optional<CRectL> all;
    for (unsigned long i = 0; i < monitors.Count(); ++i) {
        CRectL const& rect = (monitors[i]->*field)();
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            continue;
        all = all ? CRectL(std::min(all->left, rect.left), std::min(all->top, rect.top),
                           std::max(all->right, rect.right), std::max(all->bottom, rect.bottom))
                  : rect;
    }
    return all.value_or(CRectL());
}

// Works on origin and size, so it holds whichever way y runs. Unlike the monitor form it does not
// leave out empty rectangles: a zero one pulls the union to the origin.
plat::ui::Rect UnionOf(plat::ui::Rect const& a, plat::ui::Rect const& b)
{
    double const left = std::min(a.origin.x, b.origin.x);
    double const bottom = std::min(a.origin.y, b.origin.y);
    double const right = std::max(a.origin.x + a.width, b.origin.x + b.width);
    double const top = std::max(a.origin.y + a.height, b.origin.y + b.height);
    return {{left, bottom}, right - left, top - bottom};
}

std::optional<plat::ui::Rect>& FlippedDisplayCache()
{
    static std::optional<plat::ui::Rect> cache;
    return cache;
}

std::optional<plat::ui::Rect>& UnflippedScreenCache()
{
    static std::optional<plat::ui::Rect> cache;
    return cache;
}

} // namespace

CDesktop* CDesktop::Get(bool create)
{
    static CServiceT<CDesktop> holder;
    return holder.Get(create);
}

// A virtual call in a constructor runs this class's own version, so an override of UpdateMonitors
// in a derived class has no part in the first reading.
CDesktop::CDesktop() { UpdateMonitors(); }

CDesktop::~CDesktop()
{
    // Only unlinks the bar; the desktop does not delete it.
    RemoveMenuBar();
    DeleteMonitors();
}

// -- Monitors

void CDesktop::DeleteMonitors()
{
    while (!mMonitors.IsEmpty())
        delete mMonitors.RemoveAt(mMonitors.Count() - 1);
}

void CDesktop::UpdateMonitors()
{
    // The old monitors are deleted before the new ones are made, so a CMonitor pointer taken
    // earlier must not be used after this call.
    DeleteMonitors();
    std::uint32_t count = 0;
    // The first call only asks for the count, the second fills the list. The second writes the
    // count again, and the resize then drops entries it did not fill.
    plat::ui::getActiveDisplayList(kDisplayListRoom, nullptr, &count);
    std::vector<plat::ui::DirectDisplayID> ids(count);
    plat::ui::getActiveDisplayList(count, ids.data(), &count);
    ids.resize(count);
    // The main display's monitor first, then the others in the platform's
    // order.
    auto const main = std::find(ids.begin(), ids.end(), plat::ui::mainDisplayID());
    // Moves the main display to the front and keeps the order of the rest: A, B, M, C becomes M,
    // A, B, C. Without the main display in the list the order stays as it is.
    if (main != ids.end())
        std::rotate(ids.begin(), main, main + 1);
    try {
        for (plat::ui::DirectDisplayID const id : ids) {
            auto monitor = std::make_unique<CMonitor>(id);
            monitor->Update();
            // The list holds plain pointers, so the unique_ptr lets go only after Append has
            // succeeded; released earlier, the monitor would leak if Append threw.
            mMonitors.Append(monitor.get());
            monitor.release();
        }
        // The lookups fall back on the list's first monitor and some callers use the result
        // unchecked, so the list must not stay empty.
        if (mMonitors.IsEmpty()) {
            std::unique_ptr<CMonitor> primary(CMonitor::MakeFromPrimaryScreen());
            mMonitors.Append(primary.get());
            primary.release();
        }
    } catch (...) {
        // Needed above all for the constructor: when it throws, no destructor runs to delete the
        // monitors already in the list.
        DeleteMonitors();
        throw;
    }
}

void CDesktop::GetMonitorsBounds(CRectL& bounds) const { bounds = UnionOf(mMonitors, &CMonitor::GetDeviceBounds); }

void CDesktop::GetWorkBounds(CRectL& bounds) const { bounds = UnionOf(mMonitors, &CMonitor::GetWorkBounds); }

void CDesktop::GetDeskBounds(CRectL& bounds) const { bounds = UnionOf(mMonitors, &CMonitor::GetDeskBounds); }

void CDesktop::GetMonitorsRegion(CRegion& region) const
{
    region.SetEmpty();
    for (unsigned long i = 0; i < mMonitors.Count(); ++i)
        CRegion::UnionF(region, CRegion(mMonitors[i]->GetDeviceBounds()), region);
}

void CDesktop::GetWorkRegion(CRegion& region) const
{
    region.SetEmpty();
    for (unsigned long i = 0; i < mMonitors.Count(); ++i)
        CRegion::UnionF(region, CRegion(mMonitors[i]->GetWorkBounds()), region);
}

bool CDesktop::WorkAreaHolds(CRectL const& rect) const
{
    // Holds the parts of the rectangle not yet covered. A rectangle from x 500 to 1500 over work
    // areas 0 to 1000 and 1000 to 2000 of sufficient height leaves 1000 to 1500 after the first
    // and nothing after the second, so the answer is true.
    std::vector<CRectL> outside;
    if (!rect.IsEmpty())
        outside.push_back(rect);
    for (unsigned long i = 0; i < mMonitors.Count() && !outside.empty(); ++i)
        outside = Without(outside, mMonitors[i]->GetWorkBounds());
    return outside.empty();
}

CMonitor* CDesktop::GetMainMonitor() const
{
    for (unsigned long i = 0; i < mMonitors.Count(); ++i)
        if (mMonitors[i]->IsMain())
            return mMonitors[i];
    return mMonitors.First();
}

CMonitor* CDesktop::FindMonitor(EMonitor which, CWindow const* window) const
{
    // Without a window, or when its owner is not a framework window, the search goes straight to
    // the main monitor.
    if (which == EMonitor(9) && window) {
        if (CWindow const* const owner = CWindow::OSWinToWindow(window->GetOSOwner())) {
            CRectL bounds;
            owner->GetDesktopBounds(bounds);
            if (CMonitor* const monitor = GetMaximumIntersectingMonitor(bounds))
                return monitor;
        }
    }
    return GetMainMonitor();
}

unsigned int CDesktop::CountIntersectingMonitors(CRectL const& rect) const
{
    unsigned int count = 0;
    for (unsigned long i = 0; i < mMonitors.Count(); ++i)
        if (OverlapArea(mMonitors[i]->GetDeviceBounds(), rect) > 0)
            ++count;
    return count;
}

template <class Eligible>
CMonitor* CDesktop::MostOverlapping(CRectL const& rect, Eligible eligible) const
{
    CMonitor* best = nullptr;
    double bestArea = 0;
    for (unsigned long i = 0; i < mMonitors.Count(); ++i) {
        CMonitor* const monitor = mMonitors[i];
        if (!eligible(*monitor))
            continue;
        double const area = OverlapArea(monitor->GetDeviceBounds(), rect);
        // Starting from 0 with a strict comparison, a monitor that shares no area is never chosen.
        // On equal areas the main monitor displaces an earlier one; between two others the earlier
        // in the list stays.
        if (area > bestArea || (area > 0 && area == bestArea && monitor->IsMain())) {
            best = monitor;
            bestArea = area;
        }
    }
    // This fallback ignores `eligible`: asked for a scale that no overlapping monitor has, the
    // answer is the main monitor whatever its scale.
    return best ? best : GetMainMonitor();
}

CMonitor* CDesktop::GetMaximumIntersectingMonitor(CRectL const& rect) const
{
    return GetMaximumIntersectingMonitorForDeviceRect(rect);
}

CMonitor* CDesktop::GetMaximumIntersectingMonitor(CPointL const& origin, CPointL const& size) const
{
    // Added in 64 bits and then clamped, so an origin near the end of the range gives a cut-off
    // rectangle rather than one whose right edge has wrapped round to the left of the origin.
    std::int64_t const right = std::int64_t(origin.x) + size.x;
    std::int64_t const bottom = std::int64_t(origin.y) + size.y;
    return GetMaximumIntersectingMonitorForGlobalRect(
        CRectL(origin.x, origin.y, SaturateToInt32(right), SaturateToInt32(bottom)));
}

CMonitor* CDesktop::GetMaximumIntersectingMonitorForDeviceRect(CRectL const& rect) const
{
    return MostOverlapping(rect, [](CMonitor const&) { return true; });
}

CMonitor* CDesktop::GetMaximumIntersectingMonitorForGlobalRect(CRectL const& rect) const
{
    double scale = 1.0;
    ScaleFactorForGlobalBounds(rect, 1.0, scale);
    // The top left stays and only the size grows: at scale 2, (100, 100, 300, 200) becomes (100,
    // 100, 500, 300). The scale comes from the monitor the unscaled rectangle overlaps most, so
    // the larger one may belong to another monitor.
    CRectL scaled = rect;
    scaled.right = TruncToInt32(rect.left + double(std::int64_t(rect.right) - rect.left) * scale);
    scaled.bottom = TruncToInt32(rect.top + double(std::int64_t(rect.bottom) - rect.top) * scale);
    return GetMaximumIntersectingMonitorForDeviceRect(scaled);
}

CMonitor* CDesktop::GetMaximumIntersectingMonitorForDeviceRectWithScale(CRectL const& rect, double scale) const
{
    // Scales are compared within a tolerance because they are floating-point values, which need
    // not match exactly.
    return MostOverlapping(rect, [scale](CMonitor const& monitor) {
        return std::fabs(monitor.GetBackingScaleFactor() - scale) <= kScaleTolerance;
    });
}

CMonitor* CDesktop::GetLargestIntersectingMonitorForDeviceRect(CRectL const& rect) const
{
    return GetMaximumIntersectingMonitorForDeviceRect(rect);
}

CMonitor* CDesktop::GetDeepestIntersectingMonitorForDeviceRect(CRectL const& rect) const
{
    CMonitor* best = nullptr;
    for (unsigned long i = 0; i < mMonitors.Count(); ++i) {
        CMonitor* const monitor = mMonitors[i];
        if (OverlapArea(monitor->GetDeviceBounds(), rect) <= 0)
            continue;
        // Depth alone decides among the overlapping monitors, not the size of the overlap. At
        // equal depth the main monitor wins; between two others the earlier stays.
        if (!best || monitor->GetDepth() > best->GetDepth()
            || (monitor->GetDepth() == best->GetDepth() && monitor->IsMain()))
            best = monitor;
    }
    return best ? best : GetMainMonitor();
}

CMonitor* CDesktop::GetMonitorForPoint(CPointL const& point) const
{
    // With edges included, neighbours both hold their common edge: for monitors 0 to 1000 and 1000
    // to 2000, x 1000 goes to whichever comes first in the list.
    for (unsigned long i = 0; i < mMonitors.Count(); ++i)
        if (HoldsPoint(mMonitors[i]->GetDeviceBounds(), point))
            return mMonitors[i];
    return GetMainMonitor();
}

CMonitor* CDesktop::FindNearestDisplay(CList<CMonitor> const& monitors, CPointL const& point) const
{
    for (unsigned long i = 0; i < monitors.Count(); ++i)
        if (HoldsPoint(monitors[i]->GetDeviceBounds(), point))
            return monitors[i];
    return monitors.First();
}

bool CDesktop::ScaleFactorForGlobalBounds(CRectL const& rect, double, double& scale) const
{
    // Used without a null check, which relies on the list having at least one monitor. The default
    // scale passed in plays no part.
    scale = GetMaximumIntersectingMonitorForDeviceRect(rect)->GetBackingScaleFactor();
    return true;
}

double CDesktop::ScaleFactorForGlobalPoint(CPointL const& point) const
{
    GetMonitorForPoint(point);
    return 1.0;
}

// -- Menu bar

void CDesktop::UpdateMenuBar(bool first, bool second)
{
    if (mMenuBar != nullptr)
        mMenuBar->Update(first, second);
}

void CDesktop::InstallMenuBar(CMenuBar* bar)
{
    if (bar == mMenuBar)
        return;
    // The old bar loses its desktop before the new one gets it. The pointer RemoveMenuBar answers
    // is dropped here, so whoever owns the old bar must hold it elsewhere.
    RemoveMenuBar();
    mMenuBar = bar;
    if (!bar)
        return;
    bar->SetDesktop(this);
    for (unsigned int index = 0; index < bar->MenuCount(); ++index)
        bar->Insert(index, bar->GetMenu(index), false);
}

CMenuBar* CDesktop::RemoveMenuBar()
{
    CMenuBar* const removed = mMenuBar;
    // Cleared before the bar is told, so code reached from SetDesktop finds no bar installed.
    mMenuBar = nullptr;
    if (removed)
        removed->SetDesktop(nullptr);
    return removed;
}

void CDesktop::RedrawMenuBar(bool)
{
    // Goes to the application's main menu and not to mMenuBar, so it works without an installed
    // bar too.
    if (std::shared_ptr<plat::ui::Menu> const menu = plat::ui::Application::shared().mainMenu())
        menu->update();
}

int CDesktop::GetMainMenuBarHeight() const
{
    std::shared_ptr<plat::ui::Menu> const menu = plat::ui::Application::shared().mainMenu();
    return menu ? TruncToInt32(menu->menuBarHeight()) : 0;
}

// -- Drags from the platform

CView* CDesktop::TargetUnder(CWindow& window, CDrop& drop) const
{
    // The mouse is given in global coordinates and must be made local to the window before the
    // view search. The view found is not necessarily the target: its DragTarget names the view
    // that takes the drag, or none.
    CPointD point = drop.GetMouse().Where();
    window.GlobalToLocal(point);
    CView* const view = window.FindViewByLocation(point);
    return view ? view->DragTarget(drop) : nullptr;
}

unsigned int CDesktop::HandleDragEntered(CWindow* window, void* info)
{
    if (!window)
        return 0;
    CDrop drop(info);
    drop.SetDefaultAction(CDrop::kActionNone);
    CView* const target = TargetUnder(*window, drop);
    // Set even when there is no target, so that a drag view left from before is forgotten.
    CView::SetDragView(target);
    if (target) {
        target->DragEnter(drop);
        target->DragMove(drop);
    }
    return drop.GetDragOperation();
}

unsigned int CDesktop::HandleDragUpdated(CWindow* window, void* info)
{
    if (!window)
        return 0;
    CDrop drop(info);
    drop.SetDefaultAction(CDrop::kActionNone);
    CView* target = TargetUnder(*window, drop);
    CView* const previous = CView::GetDragView();
    if (previous && !target) {
        // A target that does not let the drag go for nothing keeps it while
        // it stays over its window.
        if (previous->GetWindow() == window && !previous->DragConfirmLeave(drop)) {
            // The default is set again after DragConfirmLeave has had the drop. If DragTarget then
            // answers null, the drag leaves the previous view after all.
            drop.SetDefaultAction(CDrop::kActionNone);
            target = previous->DragTarget(drop);
        }
    }
    // The shared drag view changes before either view is told, so a view that asks for it during
    // DragLeave or DragEnter sees the new one.
    CView::SetDragView(target);
    if (target != previous) {
        if (previous)
            previous->DragLeave(drop);
        if (target) {
            target->DragEnter(drop);
            target->DragMove(drop);
        } else {
            // With no view to choose an action, it is set to none here, so that the cursor and the
            // answer do not rest on a leftover one.
            drop.SetDropAction(CDrop::kActionNone);
        }
    } else if (target) {
        target->DragMove(drop);
    } else {
        drop.SetDropAction(CDrop::kActionNone);
    }
    SetDragCursor(static_cast<int>(drop.GetDropAction()));
    return drop.GetDragOperation();
}

void CDesktop::HandleDragExited(CWindow* window, void* info)
{
    if (window) {
        if (CView* const previous = CView::GetDragView()) {
            // Forgotten before DragLeave is sent, so a call that comes in meanwhile cannot send it
            // a second time.
            CView::SetDragView(nullptr);
            CDrop drop(info);
            previous->DragLeave(drop);
        }
    }
    // Cleared even when no window was given, whereas the drag view is then left alone.
    mExcludedWindow = nullptr;
}

int CDesktop::HandlePerformDragOperation(CWindow* window, void* info)
{
    if (!window)
        return kDropRefused;
    CDrop drop(info);
    drop.SetDefaultAction(CDrop::kActionNone);
    CView* const target = TargetUnder(*window, drop);
    if (!target)
        return kDropRefused;
    // The result is read from the drop's action, so a target accepts by leaving an action other
    // than none. The drag view stays set here; HandleConcludeDragOperation forgets it and sends
    // its DragLeave.
    target->DragDrop(drop);
    return drop.GetDropAction() != CDrop::kActionNone ? 0 : kDropRefused;
}

void CDesktop::HandleConcludeDragOperation(void* info)
{
    CView* const previous = CView::GetDragView();
    CView::SetDragView(nullptr);
    if (previous) {
        CDrop drop(info);
        previous->DragLeave(drop);
    }
}

void CDesktop::SetDragCursor(int action)
{
    switch (action) {
    case 0:
        plat::ui::Cursor::operationNotAllowedCursor()->set();
        break;
    case 2:
        plat::ui::Cursor::dragCopyCursor()->set();
        break;
    case 3:
        plat::ui::Cursor::dragLinkCursor()->set();
        break;
    case 4:
        plat::ui::Cursor::disappearingItemCursor()->set();
        break;
    default:
        plat::ui::Cursor::arrowCursor()->set();
        break;
    }
}

// -- Nesting states

void CDesktop::EnterModalState()
{
    // From 0 to 1 the state begins and the menu bar is updated; from 1 to 2 the front window is
    // lifted; deeper levels only count.
    if (++mModalDepth == 1) {
        BeginModalState();
        UpdateMenuBar(false, true);
    }
    if (mModalDepth == 2) {
        // The window in front that does not float goes to the floating
        // level while the second modal level lasts.
        if (CWindow* const top = CWindow::GetTopNonFloater(true)) {
            // A window without a platform window is not recorded, so the leave has nothing to put
            // back.
            if (plat::ui::Window* const native = top->GetOSWindow()) {
                mRaisedWindow = top;
                // The old level must be read before setLevel replaces it; LeaveModalState restores
                // this value.
                mRaisedLevel = native->level();
                native->setLevel(plat::ui::kFloatingWindowLevel);
                native->orderFront();
            }
        }
    }
}

void CDesktop::LeaveModalState()
{
    if (mModalDepth == 0)
        return;
    if (--mModalDepth == 0) {
        EndModalState();
        UpdateMenuBar(false, true);
    }
    // Reached on the way from 2 to 1; from 3 to 2 the window stays lifted. Nothing is recorded if
    // no window was lifted or VoidWindow has cleared it.
    if (mModalDepth == 1 && mRaisedWindow) {
        // Taken out of the member first, so GetRaisedWindow already answers null while the window
        // is being put back.
        CWindow* const raised = std::exchange(mRaisedWindow, nullptr);
        if (plat::ui::Window* const native = raised->GetOSWindow()) {
            native->setLevel(mRaisedLevel);
            native->orderFront();
        }
    }
}

// Dormant counts as one modal level. Entered while a modal state is on, it brings the modal depth
// from 1 to 2 and so lifts the front window.
void CDesktop::BeginDormantState() { EnterModalState(); }

void CDesktop::EndDormantState() { LeaveModalState(); }

void CDesktop::EnterDormantState()
{
    if (++mDormantDepth == 1)
        BeginDormantState();
}

void CDesktop::LeaveDormantState()
{
    if (mDormantDepth == 0)
        return;
    if (--mDormantDepth == 0)
        EndDormantState();
}

void CDesktop::EnterFullScreenState(bool suppress)
{
    // Inner levels do not change how the bar and dock are treated: their `suppress` is ignored
    // until the count has gone back to 0.
    if (++mFullScreenCount == 1) {
        mFullScreenSuppress = suppress;
        BeginFullScreenState();
    }
}

void CDesktop::LeaveFullScreenState()
{
    if (mFullScreenCount == 0)
        return;
    if (--mFullScreenCount == 0)
        EndFullScreenState();
}

void CDesktop::ToggleFullScreen(bool suppress)
{
    // Leaves only one level: at count 2 a toggle goes to 1 and full screen stays on.
    if (mFullScreenCount == 0)
        EnterFullScreenState(suppress);
    else
        LeaveFullScreenState();
}

void CDesktop::EnableFullScreen(bool enable)
{
    if (enable == mFullScreenEnabled)
        return;
    mFullScreenEnabled = enable;
    // The count goes on while full screen is disabled, so enabling it inside a full-screen state
    // activates it at once, and disabling it there turns it off without losing the levels.
    ActivateFullScreen(enable && mFullScreenCount > 0);
}

void CDesktop::BeginFullScreenState()
{
    if (mFullScreenEnabled)
        ActivateFullScreen(true);
}

void CDesktop::EndFullScreenState() { ActivateFullScreen(false); }

void CDesktop::ActivateFullScreen(bool on)
{
    // Lets callers ask for a state already in force, such as ending a full-screen state while
    // disabled, without setting the mode or reading the monitors again.
    if (on == mFullScreenActive)
        return;
    mFullScreenActive = on;
    unsigned int const mode =
        !on ? plat::ui::kUIModeNormal : mFullScreenSuppress ? plat::ui::kUIModeAllSuppressed : plat::ui::kUIModeAllHidden;
    plat::ui::setSystemUIMode(mode, 0);
    // Read again once the mode is set, since hiding the menu bar and dock can change the work
    // areas. This deletes the old monitors, so pointers to them do not survive the switch.
    UpdateMonitors();
}

void CDesktop::VoidWindow(CWindow const* window)
{
    // Must be called before the window is gone, or LeaveModalState would use a dead pointer. Only
    // addresses are compared, and the window's level is not restored.
    if (mRaisedWindow == window)
        mRaisedWindow = nullptr;
    if (mExcludedWindow == window)
        mExcludedWindow = nullptr;
}

// -- Coordinates

plat::ui::Rect PrimaryScreenRect()
{
    std::vector<plat::ui::Screen> const screens = plat::ui::Screen::screens();
    return screens.empty() ? plat::ui::Rect() : screens.front().frame;
}

void GetMainWindowRectMinusDock(CRectL& rect)
{
    std::vector<plat::ui::Screen> const screens = plat::ui::Screen::screens();
    // Without a screen a zero rectangle goes through the same conversion.
    rect = TranslateUnflippedNSRectToFlippedCRect(screens.empty() ? plat::ui::Rect() : screens.front().visibleFrame);
}

// The flip swaps the edges as well as the direction: with a primary height of 900, a rectangle at
// y 100 and 200 high has its top at 900 - (100 + 200) = 600.
CRectL TranslateUnflippedNSRectToFlippedCRect(plat::ui::Rect const& rect) { return TranslateScreenCGtoCRect(rect); }

plat::ui::Rect TranslateFlippedCRectToUnflippedNSRect(CRectL const& rect) { return TranslateScreenCRecttoCG(rect); }

plat::ui::Point TranslateFlippedCPointToUnflippedNSPoint(CPointL const& point)
{
    return TranslateScreenCPointToCG(point);
}

plat::ui::Point TranslateFlippedFloatPointToUnflippedNSPoint(CPointD const& point)
{
    return TranslateScreenCPointToCG(point);
}

CPointD TranslateUnflippedNSPointToFlippedFloatPoint(plat::ui::Point const& point)
{
    return TranslateScreenCGToCPointD(point);
}

CPointL TranslateUnflippedNSPointToFlippedCPoint(plat::ui::Point const& point)
{
    return TranslateScreenCGToCPoint(point);
}

plat::ui::Rect GetFlippedAllDisplayBounds()
{
    std::optional<plat::ui::Rect>& cache = FlippedDisplayCache();
    if (!cache) {
        // The main display starts the union, so with a count of 0 its bounds are still the answer;
        // meeting it again in the list changes nothing.
        plat::ui::Rect all = plat::ui::displayBounds(plat::ui::mainDisplayID());
        plat::ui::DirectDisplayID ids[kCachedDisplays];
        std::uint32_t count = 0;
        plat::ui::getActiveDisplayList(kCachedDisplays, ids, &count);
        for (std::uint32_t i = 0; i < count; ++i)
            all = UnionOf(all, plat::ui::displayBounds(ids[i]));
        cache = all;
    }
    return *cache;
}

plat::ui::Rect GetUnflippedAllDisplayBounds()
{
    std::optional<plat::ui::Rect>& cache = UnflippedScreenCache();
    if (!cache) {
        plat::ui::Rect all = plat::ui::Screen::mainScreen().frame;
        for (plat::ui::Screen const& screen : plat::ui::Screen::screens())
            all = UnionOf(all, screen.frame);
        cache = all;
    }
    return *cache;
}

void InvalidateDisplayBoundsCache()
{
    // Both go together, as they describe the same displays in two coordinate spaces.
    // UpdateMonitors does not do this, so a change of displays needs this call as well.
    FlippedDisplayCache().reset();
    UnflippedScreenCache().reset();
}

} // namespace Dravon
