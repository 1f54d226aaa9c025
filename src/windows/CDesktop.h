#pragma once

#include "core/CList.h"
#include "core/CPointD.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "plat/ui/Point.h"
#include "plat/ui/Rect.h"
#include "windows/CMonitor.h"
#include "windows/CWindowState.h"

namespace Dravon {

class CDrop;
class CMenuBar;
class CRegion;
class CView;
class CWindow;

// The desktop: one monitor per active display (the main display first,
// then the others in the platform's order), the lookups of the monitor a
// rectangle or point belongs to, the nesting modal, dormant and full-screen
// states, the installed menu bar, and the entry of the platform's drags into
// the view tree. A service, made by the first window.
//
// The three states nest: only the first enter and the last leave act, and
// a leave at 0 does nothing. The modal state's second level lifts the front
// window that floats not to the floating level until the level is left.
//
// A desktop always has a monitor: with no active display it keeps one for
// the primary screen (1024 x 768 without one).
class CDesktop {
public:
    CDesktop();
    // An installed menu bar is left without a desktop.
    virtual ~CDesktop();
    CDesktop(CDesktop const&) = delete;
    CDesktop& operator=(CDesktop const&) = delete;

    // The service; with `create`, made when missing, else null then.
    static CDesktop* Get(bool create);

    // -- Monitors

    // Reads the active displays again (count first, with room for 100).
    virtual void UpdateMonitors();
    // The union of the monitors' device (work, desk) bounds, empty ones
    // left out; all 0 when none is left.
    virtual void GetMonitorsBounds(CRectL& bounds) const;
    virtual void GetWorkBounds(CRectL& bounds) const;
    virtual void GetDeskBounds(CRectL& bounds) const;
    // The region of the monitors' device (work) rectangles; the desk form
    // leaves the region as it is.
    virtual void GetMonitorsRegion(CRegion& region) const;
    virtual void GetWorkRegion(CRegion& region) const;
    virtual void GetDeskRegion(CRegion& region) const {}
    // Whether the rectangle lies wholly in the monitors' work rectangles
    // together (an empty one does). Worked on the rectangles themselves,
    // so that it holds anywhere in the coordinate range, where a region's
    // finer units would stop short.
    bool WorkAreaHolds(CRectL const& rect) const;
    virtual unsigned int MonitorCount() const { return static_cast<unsigned int>(mMonitors.Count()); }
    // Takes an index below MonitorCount.
    virtual CMonitor* GetMonitor(unsigned int index) const { return mMonitors[index]; }
    // The first monitor flagged main, else the first.
    virtual CMonitor* GetMainMonitor() const;
    // Monitor 9: the one under the owner's framework window; any other, or
    // none found: the main monitor.
    virtual CMonitor* FindMonitor(EMonitor which, CWindow const* window) const;
    // How many monitors overlap the rectangle with a positive area.
    virtual unsigned int CountIntersectingMonitors(CRectL const& rect) const;
    // The monitor sharing the largest area with the rectangle; on equal
    // areas, and when none overlaps, the main monitor.
    virtual CMonitor* GetMaximumIntersectingMonitor(CRectL const& rect) const;
    virtual CMonitor* GetMaximumIntersectingMonitor(CPointL const& origin, CPointL const& size) const;
    virtual CMonitor* GetMaximumIntersectingMonitorForDeviceRect(CRectL const& rect) const;
    // The rectangle's size scaled by ScaleFactorForGlobalBounds first.
    virtual CMonitor* GetMaximumIntersectingMonitorForGlobalRect(CRectL const& rect) const;
    // Only monitors of that backing scale (within 5e-5) take part.
    virtual CMonitor* GetMaximumIntersectingMonitorForDeviceRectWithScale(CRectL const& rect, double scale) const;
    virtual CMonitor* GetLargestIntersectingMonitorForDeviceRect(CRectL const& rect) const;
    // Among the monitors overlapping, the deepest; ties and none: the main
    // monitor.
    virtual CMonitor* GetDeepestIntersectingMonitorForDeviceRect(CRectL const& rect) const;
    // The first monitor holding the point, edges included on all sides;
    // else the main monitor.
    virtual CMonitor* GetMonitorForPoint(CPointL const& point) const;
    // The first monitor of the list holding the point (edges included);
    // else the list's first (the list must not be empty).
    virtual CMonitor* FindNearestDisplay(CList<CMonitor> const& monitors, CPointL const& point) const;
    // The backing scale of the monitor the rectangle overlaps most; true.
    virtual bool ScaleFactorForGlobalBounds(CRectL const& rect, double defaultScale, double& scale) const;
    virtual double ScaleFactorForGlobalPoint(CPointL const& point) const;
    CList<CMonitor> const& Monitors() const { return mMonitors; }

    // -- Menu bar

    // Passes both to the installed bar's Update; nothing without one.
    virtual void UpdateMenuBar(bool first, bool second);
    // Installs the bar (nothing when it is installed): the one before goes,
    // the bar learns its desktop, and its menus go in again each at its
    // index. Null only takes the old bar away.
    virtual void InstallMenuBar(CMenuBar* bar);
    // Forgets the installed bar, which forgets its desktop; answers it
    // (null when none was).
    virtual CMenuBar* RemoveMenuBar();
    CMenuBar* GetMenuBar() const { return mMenuBar; }
    // Brings the application's main menu up to date (the flag is not
    // used).
    virtual void RedrawMenuBar(bool flag);
    // The main menu's bar height, truncated.
    int GetMainMenuBarHeight() const;

    // -- Drags from the platform, into a window's views

    // A CDrop from the platform's dragging information, with the default
    // action; the drag view under the point becomes the framework's drag
    // view and hears DragEnter and DragMove. Answers the drop's operation
    // (0 without a window).
    virtual unsigned int HandleDragEntered(CWindow* window, void* info);
    // The drag view follows the mouse: the old one hears DragLeave, the new
    // one DragEnter and DragMove (or DragMove alone when it stays), and a
    // target that does not confirm leaving for nothing stays the target.
    // The cursor follows the drop's action.
    virtual unsigned int HandleDragUpdated(CWindow* window, void* info);
    // The drag view hears DragLeave and is forgotten; the excluded window
    // too.
    virtual void HandleDragExited(CWindow* window, void* info);
    // The target under the point gets DragDrop: 0 when the drop has an
    // action, else -1857.
    virtual int HandlePerformDragOperation(CWindow* window, void* info);
    virtual void HandleConcludeDragOperation(void* info);
    // The cursor for a drop action: 0 not allowed, 1 arrow, 2 copy, 3 link,
    // 4 disappearing item; the arrow for any other.
    static void SetDragCursor(int action);
    // The window that hears neither mouse-over nor drags (none at start).
    CWindow* GetExcludedWindow() const { return mExcludedWindow; }
    void SetExcludedWindow(CWindow* window) { mExcludedWindow = window; }

    // -- Nesting states

    void EnterModalState();
    void LeaveModalState();
    bool InModalState() const { return mModalDepth > 0; }
    int ModalDepth() const { return mModalDepth; }
    // The window the second modal level lifted; null when none.
    CWindow* GetRaisedWindow() const { return mRaisedWindow; }
    void EnterDormantState();
    void LeaveDormantState();
    bool InDormantState() const { return mDormantDepth > 0; }
    // The argument of the first level says whether the menu bar and dock
    // are suppressed (rather than hidden).
    void EnterFullScreenState(bool suppress);
    void LeaveFullScreenState();
    void ToggleFullScreen(bool suppress);
    void EnableFullScreen(bool enable);
    bool InFullScreenState() const { return mFullScreenCount > 0; }
    bool IsFullScreenActive() const { return mFullScreenActive; }
    // The system's presentation mode for full screen on or off; the
    // monitors are read again.
    virtual void ActivateFullScreen(bool on);

    // A window that goes is no longer the lifted or the excluded one.
    void VoidWindow(CWindow const* window);

protected:
    virtual void BeginModalState() {}
    virtual void EndModalState() {}
    // The steps of entering (leaving) the modal state.
    virtual void BeginDormantState();
    virtual void EndDormantState();
    // Activates full screen when it is enabled (deactivates).
    virtual void BeginFullScreenState();
    virtual void EndFullScreenState();

private:
    void DeleteMonitors();
    // The monitor whose device bounds share the most area with the
    // rectangle among those `eligible` admits; the main one on ties and
    // when none overlaps.
    template <class Eligible>
    CMonitor* MostOverlapping(CRectL const& rect, Eligible eligible) const;
    // The view under the drop's point in the window and its drag target.
    CView* TargetUnder(CWindow& window, CDrop& drop) const;

    CList<CMonitor> mMonitors;
    int mModalDepth = 0;
    int mDormantDepth = 0;
    int mFullScreenCount = 0;
    bool mFullScreenEnabled = true;
    bool mFullScreenActive = false;
    bool mFullScreenSuppress = true;
    CMenuBar* mMenuBar = nullptr;
    CWindow* mRaisedWindow = nullptr;
    int mRaisedLevel = 0;
    CWindow* mExcludedWindow = nullptr;
};

// Between the platform's screen coordinates (origin at the bottom left of
// the primary screen, the first of the screen list, y up) and the global
// ones (its top left, y down), through the system's one flip
// (core/PlatformGeometry.h); with no screen the primary height counts as 0.

// The primary screen's frame; zero without one.
plat::ui::Rect PrimaryScreenRect();
// The primary screen's visible frame in global coordinates.
void GetMainWindowRectMinusDock(CRectL& rect);
CRectL TranslateUnflippedNSRectToFlippedCRect(plat::ui::Rect const& rect);
plat::ui::Rect TranslateFlippedCRectToUnflippedNSRect(CRectL const& rect);
plat::ui::Point TranslateFlippedCPointToUnflippedNSPoint(CPointL const& point);
plat::ui::Point TranslateFlippedFloatPointToUnflippedNSPoint(CPointD const& point);
CPointD TranslateUnflippedNSPointToFlippedFloatPoint(plat::ui::Point const& point);
CPointL TranslateUnflippedNSPointToFlippedCPoint(plat::ui::Point const& point);
// The union of the main display's bounds and those of up to 24 active
// displays (display space), and the union of the main screen's frame and
// every screen's (screen space); each computed once and kept until
// InvalidateDisplayBoundsCache.
plat::ui::Rect GetFlippedAllDisplayBounds();
plat::ui::Rect GetUnflippedAllDisplayBounds();
void InvalidateDisplayBoundsCache();

} // namespace Dravon
