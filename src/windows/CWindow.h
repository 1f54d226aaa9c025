#pragma once

#include <memory>

#include "core/CExecutable.h"
#include "core/CLifeline.h"
#include "core/CLink.h"
#include "core/CList.h"
#include "core/CRectL.h"
#include "core/CString.h"
#include "plat/ui/ProcessManager.h"
#include "views/CContext.h"
#include "windows/CWindowState.h"

namespace plat::loop {
class Observer;
} // namespace plat::loop

namespace plat::ui {
struct Rect;
class View;
class Window;
} // namespace plat::ui

namespace Dravon {

class CButtonControl;
class CEditString;
class CExpressView;
class CKeyboardMessage;
class CMagnifyGesture;
class CPane;
class CPushButton;
class CRotateGesture;
class CSizeBox;
class CSwipeGesture;
class STRAVELLCocoaFieldEditor;
class STRAVELLCocoaWindowDelegate;
struct THandlerInfo;
template <class T>
class CWindowBuilder;

// The framework's window classes (the layout's "window_style"); the classes
// without a name (9, 10, 11, 13, 14) are overlays, simple and utility
// windows.
enum EWindowStyle : int {
    kWin_Document = 1,
    kWin_Alert = 2,
    kWin_Dialog = 3,
    kWin_Palette = 4,
    kWin_Toolbar = 5,
    kWin_Popup = 6,
    kWin_MDIFrame = 7,
    kWin_MDIDocument = 8,
    kWin_DocumentSeamless = 12,
};

// What a window may do (the layout's "window_features" and its keys).
enum EWindowFeature : unsigned int {
    kWin_NoFeatures = 0,
    kWin_CanClose = 0x1,
    kWin_CanMove = 0x2,
    kWin_CanSize = 0x4,
    kWin_HasSizeBox = 0x8,
    kWin_LiveResize = 0x10,
    kWin_CanZoom = 0x20,
    kWin_CanMaximize = 0x20,
    kWin_CanCollapse = 0x40,
    kWin_CanMinimize = 0x40,
    kWin_CanTarget = 0x80,
    kWin_CanBullseye = 0x100,
    kWin_CanTabStop = 0x200,
    kWin_OpenHidden = 0x400,
    kWin_AutoDelete = 0x800,
    kWin_DisableOwner = 0x1000,
    kWin_DropFiles = 0x2000,
    kWin_ResolutionIndependent = 0x4000,
    kWin_AllFeatures = 0x7F,
    kWin_AllTargeting = 0x380,
};

// The framework's top-level window: the root of a view tree (its
// CContext), an executable that is opened, run and closed, and a link of a
// list of windows, with one messenger identity. It owns one platform window
// (an STRAVELLCocoaWindow or -Panel, with its delegate and content view),
// made when the window is built and released when it is disposed.
//
// Class and features become option bits and a platform window in
// MakeWindow:
//
//   class 1..14 (else 7) + features --MakeWindow--> options, platform kind,
//   attributes, the window to order behind --MakeOSWindow--> the platform
//   window, its style, level and order
//
// Lifecycle: constructed (no platform window) -> built (BuildWindow:
// MakeWindow, ApplyWindowState, DoBuild; the platform window waits at
// (-32000, -32000) until the state places it) -> open and displayed
// (DoOpen, OpenDisplay: shown, selected, focused; not displayed with
// kWin_OpenHidden) -> running (RunExecute: the platform's modal loop for a
// modal window, the process's event loop for another) -> closing (SetClosing;
// a modal loop ends with code 1) -> DoClose disposes the platform window (a
// modal loop still running on it ends too) -> destroyed (DestructWindow from
// the destructor disposes what is left).
//
// Rectangles are global unless the platform's frame is meant: origin at the
// top left of the main screen, y down. The desktop bounds are the content on
// the desktop (the port's global bounds), the desktop (global) frame the
// platform window's frame; the frame delta is frame less bounds, per side.
// Showing a modal window takes one level of the desktop's modal state (once,
// however often it is shown) and hiding it gives the level back.
class CWindow : public CContext, public CExecutable, public CLink<CWindow> {
public:
    // Option bits, derived from class and features, and run-time state.
    enum EOption : unsigned int {
        kOptPopup = 0x1,
        kOptModal = 0x2,
        kOptFloating = 0x4,
        kOptUtility = 0x8,
        kOptCloseBox = 0x20,
        kOptMovable = 0x40,
        kOptResizable = 0x80,
        kOptSizeBox = 0x100,
        kOptLiveResize = 0x200,
        kOptZoomable = 0x400,
        kOptCollapsible = 0x800,
        kOptSelectClicks = 0x1000,
        kOptNoFullScreen = 0x2000,
        kOptDisablesOwner = 0x4000,
        kOptModalLevel = 0x8000,
        kOptResizing = 0x20000,
        kOptMoving = 0x40000,
        kOptSuspendHidden = 0x100000,
        kOptSuspendDeactivated = 0x200000,
        kOptFillOnly = 0x2000000,
        kOptDropFiles = 0x4000000,
        kOptFullScreen = 0x8000000,
        kOptFullScreenState = 0x10000000,
        kOptOverlay = 0x20000000,
    };

    // From a layout: the class from "window_style" (default 1), the
    // features from "window_features" and its keys, auto-open from
    // "window_auto_open", the id from "view_id", the window state and the
    // tips of the layout.
    CWindow(CExecutable* owner, CExpressView& view);
    // From a layout, with the class a subclass gives.
    CWindow(CExecutable* owner, int windowClass, CExpressView& view);
    // In code: no layout, no tips.
    CWindow(CExecutable* owner, int windowClass, CFlags<unsigned int> features, CWindowState const& state, CObjID id,
            bool autoOpen);
    // DestructWindow; a failure there ends the program.
    ~CWindow() override;

    // The builder that layout texts reach as "CWindow".
    static CWindowBuilder<CWindow>* GetBuilder();

    // -- Platform access

    // Tells, after a call that may have closed or deleted the window (a
    // key's handler may close its dialog outright), whether the window
    // still stands as the call found it. A window with a platform window is
    // watched through its content view, which goes when the window closes
    // or is deleted; one without, through its own lifeline.
    CLifeline::CWatch WatchStanding() const;

    plat::ui::Window* GetOSWindow() const override { return mOSWindow.get(); }
    plat::ui::Window* GetOSOwner() const { return mOSOwner; }
    // The content view of the platform window; null without one.
    plat::ui::View* GetOSFrameView() const;
    plat::ui::View* GetOSContentView() const;
    // The framework window of the platform owner; null when none.
    CWindow* GetOwnerWindow() const;
    // The framework window behind a platform window, through its delegate;
    // null for null, a window without a delegate or with another's.
    static CWindow* OSWinFindWindow(void* window);
    static CWindow* OSWinToWindow(void* window);
    static bool OSWinIsWindow(void* window);
    // The framework window under a global point: the first window on
    // screen, front to back, whose frame holds the point (truncated; edges
    // included) and that is a framework window; windows of others are
    // passed over. Null over none.
    static CWindow* WindowFromPoint(CPointD const& global);
    // In the application's list of windows: the window just before `window`
    // (with `visibleOnly` the last visible one before it), the first after
    // it (the first visible one); null when none. Whether `a` comes before
    // `b` (false when `b` does, or neither is there).
    static plat::ui::Window* MacWindowInFront(plat::ui::Window const* window, bool visibleOnly);
    static plat::ui::Window* MacWindowBehind(plat::ui::Window const* window, bool visibleOnly);
    static bool MacWindowIsInFront(plat::ui::Window const* a, plat::ui::Window const* b);
    // A rectangle of the content view's coordinates (y down) as the
    // platform's, and back, flipping within the content's height.
    static plat::ui::Rect TranslateDravonRectToCGRect(CRectL const& rect);
    CRectL TranslateCGRectToDravonRect(plat::ui::Rect const& rect) const;
    // The platform window when there is one, else the messenger's answer.
    plat::ui::Window* OSWindowTarget() const override;
    plat::ui::Window* OSWindowOwner() const override;
    CExecutable* DefaultWindowOwner() const override { return CExecutable::DefaultWindowOwner(); }

    CWindow* GetWindow() const override { return const_cast<CWindow*>(this); }
    CExecutable* GetExecutable() const override { return const_cast<CWindow*>(this); }

    // -- Data

    int GetWindowClass() const { return mWindowClass; }
    CFlags<unsigned int> GetFeatures() const { return mFeatures; }
    CFlags<unsigned int> GetOptions() const { return mOptions; }
    // Replaces the features (normalised): the size box comes or goes, the
    // platform style follows zoom and size box, and options 0x80, 0x100 and
    // 0x400 follow features 0x4, 0x8 and 0x20.
    virtual void SetFeatures(CFlags<unsigned int> features);
    // The theme's background brushes for the class, active and inactive.
    short GetActiveBrush() const { return mActiveBrush; }
    short GetInactiveBrush() const { return mInactiveBrush; }
    // Whether the platform window takes input while another runs modally.
    void SetWorksWhenModal(bool works) { mWorksWhenModal = works; }
    bool WorksWhenModal() const { return mWorksWhenModal; }
    bool IsDrawing() const override { return mDrawing; }
    void SetDrawing(bool drawing) { mDrawing = drawing; }
    bool IsDisplayOpened() const { return mDisplayOpened; }
    void SetShouldRespondToOSDPIChangeMessage(bool respond) { mRespondToDPIChange = respond; }
    bool ShouldRespondToOSDPIChangeMessage() const { return mRespondToDPIChange; }
    // The process that was in front when an alert opened.
    plat::ui::ProcessSerialNumber GetSavedFrontProcess() const { return mSavedFrontProcess; }

    // -- Behaviour

    // Floating, utility and reserved windows take clicks that select them.
    virtual bool WantsSelectClicks() const;
    // A window that is no popup, floating or utility window takes the
    // target when it activates.
    virtual bool TargetOnActivate() const;
    // Options 0x2 and 0x4000 together.
    virtual void SetModal(bool modal);
    bool IsModal() const { return (mOptions.Get() & kOptModal) != 0; }
    virtual bool IsFillOnlyMode() const;
    virtual void SetFillOnlyMode(bool fillOnly);
    virtual bool CanDropFiles() const;
    // Option 0x4000000, mirrored in feature 0x2000.
    virtual void SetDropFiles(bool drop);

    // -- Title

    // The platform window's title; empty without one.
    virtual void GetTitle(CString& title) const;
    CString Title() const;
    // Keeps the text and, with a platform window, shows it translated.
    virtual void SetTitle(CString const& title);
    virtual void ChangeHelpText(CString const& text) {}
    // The platform's gestures over the window; nothing here.
    virtual void GestureSwipe(CSwipeGesture const& gesture) {}
    virtual void GestureRotate(CRotateGesture const& gesture) {}
    virtual void GestureMagnify(CMagnifyGesture const& gesture) {}
    bool ConfirmClose() override;
    virtual void ShareActivation(bool active);

    // -- Coordinates (global: the desktop's)

    virtual CPointL GetDesktopOrigin() const;
    virtual CPointL PortToDesktopOffset() const { return GetDesktopOrigin(); }
    // A point is scaled by the backing factor (truncated) and moved by the
    // offset; a rectangle moves its top left so and keeps its size; a
    // region moves by the offset. Back to the port only the offset is
    // taken away.
    void PortToDesktop(CPointL& point) const;
    void PortToDesktop(CRectL& rect) const;
    void PortToDesktop(CRegion& region) const;
    void DesktopToPort(CPointL& point) const;
    void DesktopToPort(CRectL& rect) const;
    void DesktopToPort(CRegion& region) const;
    // 1 without a platform window; else the width in backing pixels of one
    // point at the middle of the frame.
    double GetBackingScaleFactor() const override;

    // -- Geometry and placement

    // The work bounds of the monitor the desktop finds for this window.
    virtual void GetScreenBounds(EMonitor monitor, CRectL& bounds) const;
    // The work bounds of the monitor that holds most of the desktop bounds.
    virtual void GetMaxIntersectingScreenBounds(CRectL& bounds) const;
    // The platform frame in global coordinates; zero without a window.
    virtual void GetGlobalFrame(CRectL& frame) const;
    virtual void GetDesktopFrame(CRectL& frame) const;
    virtual void GetDesktopBounds(CRectL& bounds) const;
    virtual void GetDefaultBounds(CRectL& bounds) const;
    virtual void GetFrameDelta(CRectL& delta) const;
    // The frame delta as last calculated, without calculating it again.
    CRectL FrameDelta() const { return mFrameDelta; }
    virtual CPointL GetFrameSize() const;
    virtual CPointL GetBoundsSize() const;
    virtual CPointL GetZoomSize() const { return GetMaxSize(); }
    virtual void GetZoomSlop(CRectL& slop) const { slop = CRectL(2, 2, 2, 2); }
    virtual void GetZoomArea(CRectL& area) const { GetMaxIntersectingScreenBounds(area); }
    // The bounds a zoom gives: the zoom area less the slop and the frame, as
    // far as the zoom size, moved into it from the present top left; true
    // when they are the present bounds.
    virtual bool GetZoomBounds(CRectL& bounds);
    virtual void GetWindowState(CWindowState& state) const { state = mWindowState; }
    virtual void SetWindowState(CWindowState const& state) { mWindowState = state; }
    // Positions the window by its state: the default bounds for state 0,
    // the user's for state 4, else the last ones (a movable window that
    // cannot be sized, unless a popup, keeps its default size).
    virtual void ApplyWindowState();
    // 2: centred on the owner's frame or the main monitor's work bounds;
    // 1: kept on the first screen and centred on its own.
    virtual void AutoPosition(int position);
    // A window in normal state whose frame is not wholly on the monitors'
    // work region comes back into the work bounds of the monitor that holds
    // most of it (made no larger than them first when allowed).
    virtual void ConfirmOnScreen(bool allowResize);
    // The content size kept between GetMinSize and GetMaxSize.
    virtual void ConfirmDimensions();
    // The frame at the fractions of the room left in the main monitor's
    // work bounds: (0.5, 0.5) centres it.
    virtual void Place(double fx, double fy);
    // The content to `bounds`, at least the minimum size (the title bar
    // added to the height).
    virtual void Position(CRectL const& bounds);
    virtual void PositionFrame(CRectL const& frame);
    virtual void PositionDelta(CRectL const& delta);
    // Sizes the content, its top left staying; nothing unless both sides
    // are positive.
    virtual void Size(int width, int height);
    virtual void SizeDelta(int dx, int dy);
    // The root view follows the port's size.
    virtual void UpdateSize();
    // The content's top left to the point, the frame's to the point, or by
    // the offset.
    virtual void Move(CPointL const& point);
    virtual void MoveFrame(CPointL const& point);
    virtual void MoveOffset(CPointL const& offset);
    virtual bool IsZoomed() const;
    virtual bool IsCollapsed() const;
    virtual void Zoom();
    virtual void Collapse();
    virtual void Maximize();
    virtual void Minimize();
    virtual void Normalize();
    // Back from full screen: style, size, title and bounds as they were.
    virtual void NormalScreen();
    // The content over the whole monitor that holds most of it, entering
    // the desktop's full-screen state (the argument says whether the menu
    // bar and dock are suppressed rather than hidden).
    virtual void FullScreen(bool suppress);
    virtual void ToggleScreen(bool suppress);
    bool IsFullScreen() const { return (mOptions.Get() & kOptFullScreen) != 0; }
    virtual bool IsResizing() const;
    virtual bool IsMoving() const;
    // Setting announces the begin or the end; the same value again does
    // nothing.
    virtual void SetResizing(bool resizing);
    virtual void SetMoving(bool moving);
    // Value messages kMsg_WindowResize (kMsg_WindowMove) from the window to
    // itself: 6 begin, 7 tracking, 8 end then 2 done.
    virtual void CalcFrameDelta() const;
    virtual void ResizeBegin();
    virtual void ResizeTracking();
    virtual void ResizeEnd();
    virtual void MoveBegin();
    virtual void MoveTracking();
    virtual void MoveEnd();

    CPointL GetMinSize() const override { return CPointL(16, 16); }
    CPointL GetMaxSize() const override { return CPointL(0x7fffffff, 0x7fffffff); }

    // -- Default buttons, hot keys and keys
    //
    // A key the focus leaves to its window goes, while the window is
    // visible, active and able, first to the buttons: an OK key (Return,
    // Enter) presses the default button, a cancel key (Escape,
    // command-period) the cancel button, any other key the first usable
    // pane whose hot key it is (never in a floating window, and only while
    // the window shows hot keys). Then tab navigation and the focus chain.
    //
    // "Usable" is visible, able and active. The lists are emptied when the
    // platform window is made or disposed.

    // The push buttons of the window's tree, in the order they came (not
    // owned): null is ignored; a button is appended, or its first entry
    // removed; a visible window then refreshes its default button.
    virtual void AddPushButton(CPushButton* button);
    virtual void RemovePushButton(CPushButton* button);
    // The first usable OK (cancel) button; null when none.
    virtual CButtonControl* GetOKButton() const;
    virtual CButtonControl* GetCancelButton() const;
    // FindDefaultButton(true).
    virtual CButtonControl* GetDefaultButton() const;
    // Makes the given button the only OK button, then refreshes the
    // default button.
    virtual void SetDefaultOKButton(CPushButton const* button);
    // Makes the given button the only cancel button.
    virtual void SetDefaultCancelButton(CPushButton const* button);
    // The focused push button unless it is the cancel button, else the
    // first OK button (with usableOnly, only usable buttons count); null
    // when none.
    virtual CPushButton* FindDefaultButton(bool usableOnly) const;
    // Shows the given button (or, for null, FindDefaultButton(false)) as
    // the default and every other one as not.
    virtual void HighlightDefaultButton(CPushButton const* button);
    virtual void UpdateDefaultButton();
    // The first OK and the first cancel button take each other's places
    // when they are two buttons.
    virtual void SwapOKCancelButtons();
    virtual void SwapOKCancelOnMacOS();
    virtual void SwapOKCancelOnWindows() {}

    // The panes of the window's tree that have hot keys, in the order they
    // came (not owned): null is ignored; a pane is appended, or its first
    // entry removed.
    virtual void AddHotKey(CPane* pane);
    virtual void RemoveHotKey(CPane* pane);
    // Whether the window shows (and answers) hot keys: a window that shows
    // them says so.
    virtual bool AreHotKeysShown() const { return false; }
    virtual void SetHotKeysShown(bool shown) {}
    virtual bool IsFocusShown() const { return true; }
    virtual void SetFocusShown(bool shown) {}
    // The first usable pane whose hot key the message is takes it.
    virtual bool HandleHotKeys(CKeyboardMessage const& message);
    bool HandleKeyboard(CKeyboardMessage const& message) override;

    // -- Building, opening, running, closing

    // Fills the window from a layout (unless built) and opens it.
    virtual void OpenFromDefinition(char const* text);
    virtual void OpenFromBlock(CBlock const& block);
    virtual void OpenFromResourceID(short id);
    virtual void OpenFromResourceName(char const* name);
    // MakeWindow, ApplyWindowState, DoBuild; nothing when built. What a
    // step throws disposes what was made and goes on.
    virtual void BuildWindow();
    // Takes the platform window down, ending the modal session that runs
    // on it (a window closed outright, not by SetClosing); nothing when
    // there is none.
    virtual void DisposeWindow();
    // Activate, Show, Select, then the focus to the first tab stop (or to
    // the window).
    virtual void OpenDisplay();
    // Records where the window is in its state (1, or 4 in full screen).
    virtual void SaveDisplay();
    void Show() override;
    void Hide() override;
    // Shows the window and makes it the key window unless it is selected.
    virtual void Select();
    void Activate() override;
    virtual void ActivateAndFocus();
    virtual bool IsSelected() const;
    virtual bool ShouldBeActive() const;
    virtual void UpdateMenuBar(bool first, bool second);
    bool HandleCommand(CCommandMessage const& message) override;

    // The executable's; a modal window being closed also ends its modal
    // loop with code 1.
    void SetClosing(bool closing) override;
    void RunExecute() override;
    virtual void DestructWindow();
    virtual void DisableOwner() {}
    virtual void EnableOwner() {}

    // -- Platform events
    //
    // The platform adapters hand the window every event and notification
    // of its platform window through these handlers, each given the event
    // (and, for a draw, the dirty rectangle) and answering 0 when handled
    // or kEventNotHandled (-9874) when not; a handler with nothing to do
    // answers HandleDefaultEvent's -9874.
    //
    //   content view --event--> HandleWindowEvent --tracker?--> tracker
    //                                  |
    //                                  +--by type--> HandleWindowHandleContentClick,
    //                                                HandleMouseUp, HandleRawKeyDown, ...
    //
    // No exception leaves HandleWindowEvent: it is reported and the event
    // counts as not handled.

    // The dirty rectangle of a draw is made invalid (and one unit around)
    // and updated at once. Answers 0.
    virtual int HandleWindowDrawContent(THandlerInfo& info);
    // The dispatcher: the current event-driven tracker first, then the
    // handler of the event's type (a key-down not handled as a key comes
    // again as text input, unless its handling closed the window).
    virtual int HandleWindowEvent(THandlerInfo& info);
    // The close-box command to the window's own messenger. Answers 0.
    virtual int HandleWindowClose(THandlerInfo& info);
    // Minimized (normalized), then a whole resize and a whole move
    // announced.
    virtual int HandleWindowCollapsed(THandlerInfo& info);
    virtual int HandleWindowExpanded(THandlerInfo& info);
    // The content view's whole frame made invalid.
    virtual void HandleUpdate();
    // Fills the area with the window's eraser, through a port over the
    // device and port given; the done region is emptied.
    virtual void PaintWindowContent(GDevice** device, void* port, CRegion& area, CRegion& done);
    // The platform's paint callback: PaintWindowContent for its window's
    // platform window only; a failure beeps. Answers 0.
    static int CWindowPaintProc(GDevice** device, void* port, void* osWindow, CRegion* area, CRegion* done,
                                CWindow* window);

    virtual int HandleWindowPaint(THandlerInfo& info);
    // The event's rectangle made invalid, then the whole window. Answers 0.
    virtual int HandleWindowUpdate(THandlerInfo& info);
    virtual int HandleWindowShown(THandlerInfo& info);
    virtual int HandleWindowHidden(THandlerInfo& info);
    // Activated, unless the desktop is dormant (then deactivated, and 0).
    virtual int HandleWindowActivated(THandlerInfo& info);
    virtual int HandleWindowDeactivated(THandlerInfo& info);
    virtual int HandleWindowGetClickActivation(THandlerInfo& info);
    // A window that targets on activating takes the target. Answers 0.
    virtual int HandleWindowFocusAcquired(THandlerInfo& info);
    // A utility window gives the target up while no popup is open.
    virtual int HandleWindowFocusRelinquish(THandlerInfo& info);
    virtual int HandleWindowCollapse(THandlerInfo& info);
    virtual int HandleWindowCollapseAll(THandlerInfo& info);
    virtual int HandleWindowExpand(THandlerInfo& info);
    virtual int HandleWindowExpandAll(THandlerInfo& info);
    virtual int HandleWindowClosed(THandlerInfo& info);
    virtual int HandleWindowCloseAll(THandlerInfo& info);
    virtual int HandleWindowZoom(THandlerInfo& info);
    virtual int HandleWindowZoomed(THandlerInfo& info);
    virtual int HandleWindowZoomAll(THandlerInfo& info);
    virtual int HandleWindowGetIdealSize(THandlerInfo& info);
    virtual int HandleWindowGetMinimumSize(THandlerInfo& info);
    virtual int HandleWindowGetMaximumSize(THandlerInfo& info);
    virtual int HandleWindowConstrain(THandlerInfo& info);
    virtual int HandleWindowBoundsChanging(THandlerInfo& info);
    // The root view follows the port's size; while visible, a resize or
    // move in progress hears of it. Answers the default.
    virtual int HandleWindowBoundsChanged(THandlerInfo& info);
    // The view tree sets the cursor for the mouse (an inactive window: the
    // arrow, and no mouse view). Answers 0.
    virtual int HandleWindowCursorChange(THandlerInfo& info);
    // A press in the visible region goes to the view tree. Answers 0.
    virtual int HandleWindowHandleContentClick(THandlerInfo& info);
    virtual int HandleWindowClickDragRgn(THandlerInfo& info);
    virtual int HandleWindowClickResizeRgn(THandlerInfo& info);
    virtual int HandleWindowClickCollapseRgn(THandlerInfo& info);
    virtual int HandleWindowClickCloseRgn(THandlerInfo& info);
    virtual int HandleWindowClickZoomRgn(THandlerInfo& info);
    virtual int HandleWindowClickContentRgn(THandlerInfo& info);
    virtual int HandleWindowClickProxyIconRgn(THandlerInfo& info);
    virtual int HandleWindowResizeStarted(THandlerInfo& info);
    virtual int HandleWindowResizeCompleted(THandlerInfo& info);
    virtual int HandleWindowDragStarted(THandlerInfo& info);
    virtual int HandleWindowDragCompleted(THandlerInfo& info);
    virtual int HandleWindowProxyBeginDrag(THandlerInfo& info);
    virtual int HandleWindowProxyEndDrag(THandlerInfo& info);
    virtual int HandleWindowContextualMenuSelect(THandlerInfo& info);
    virtual int HandleWindowPathSelect(THandlerInfo& info);
    // A key message of the event to the bullseye: 0 when it took it.
    virtual int HandleRawKeyDown(THandlerInfo& info);
    virtual int HandleRawKeyRepeat(THandlerInfo& info);
    virtual int HandleRawKeyUp(THandlerInfo& info);
    virtual int HandleRawKeyModifiersChanged(THandlerInfo& info);
    virtual int HandleHotKeyPressed(THandlerInfo& info);
    virtual int HandleHotKeyReleased(THandlerInfo& info);
    virtual int HandleMouseDown(THandlerInfo& info);
    // A release in the visible region goes to the view tree.
    virtual int HandleMouseUp(THandlerInfo& info);
    virtual int HandleMouseMoved(THandlerInfo& info);
    virtual int HandleMouseDragged(THandlerInfo& info);
    // The wheel to the view under the mouse (or the window), ten times
    // the event's delta along the larger axis (vertical on a tie).
    virtual int HandleMouseWheelMoved(THandlerInfo& info);
    virtual int HandleMouseScrollEvent(THandlerInfo& info);
    virtual int HandleTextInputUpdateActiveInputArea(THandlerInfo& info);
    // A character message of the event to the bullseye: 0 when it took it.
    virtual int HandleTextInputUnicodeForKeyEvent(THandlerInfo& info);
    virtual int HandleTextInputOffsetToPos(THandlerInfo& info);
    virtual int HandleTextInputPosToOffset(THandlerInfo& info);
    virtual int HandleTextInputShowHideBottomWindow(THandlerInfo& info);
    virtual int HandleTextInputGetSelectedText(THandlerInfo& info);
    virtual int HandleDefaultEvent(THandlerInfo& info);

    // -- Painting

    // Fill-only mode draws the content alone.
    void DrawView(CViewState const& state) override;
    // The root's invalidation, and while visible each rectangle of the
    // region to the content view as needing display.
    void InvalidateContext(CRegion const& region) override;
    // Each rectangle drawn at once through the content view.
    void UpdateNow(CRegion const& region) override;
    // Every visible window of the application is displayed whole at the
    // next display pass.
    static void UpdateAllWindows();
    // A one-shot observer of the main run loop, before it waits, that
    // calls HandleUpdate; one at a time.
    virtual void InstallObserver();
    bool HasObserver() const { return mObserver != nullptr; }
    CBrush GetEraser(CPointL* origin) const override;

    // -- Postponed updates
    //
    // While a window postpones its updates (between StartPostponeUpdates and
    // the last EndPostponeUpdates; they nest), its content view draws
    // nothing: each rectangle it is asked to draw is kept, and the last end
    // asks for them again in the order kept. Entries are kept by the
    // window's address: disposing the platform window drops its entry.
    static void StartPostponeUpdates(CWindow const* window);
    // Nothing for a window that never started, or has no platform window.
    static void EndPostponeUpdates(CWindow const* window);
    bool PostponeUpdates() const;
    // The content view's side: a rectangle it was asked to draw, kept
    // while postponing.
    void PostponeRect(void* view, plat::ui::Rect const& rect);

    // -- The field editor

    // The window's one field editor, made on first use; bound to the edit
    // field when asked.
    virtual STRAVELLCocoaFieldEditor* GetFieldEditor(CEditString* edit, bool bind);

    // -- Trackers and the mouse

    CTracker* GetCurrentTracker() const override { return mTracker; }
    void SetCurrentTracker(CTracker* tracker) override { mTracker = tracker; }
    void CaptureMouse() override { mCapturesMouse = true; }
    void ReleaseMouse() override { mCapturesMouse = false; }
    bool CapturesMouse() const { return mCapturesMouse; }

    // The views of the tree first, then the executables it owns.
    CMessenger* SubLocate(CObjID id) const override;

    // -- Platform windows by order

    // The first platform window of a list that matches: on-screen windows
    // front to back (`screenOrder`) or the application's hidden windows,
    // walked forwards or backwards (`frontToBack`); foreign windows when
    // `foreign`; framework windows by their options: popups, modals,
    // floaters, or those with none of the three (`plain`).
    static plat::ui::Window* FindMacWindow(bool frontToBack, bool screenOrder, bool foreign, bool popups,
                                           bool modals, bool floaters, bool plain);
    // The front-most framework window that is no popup or floater (modal
    // ones only when asked); null when none.
    static CWindow* GetTopNonFloater(bool modals);

protected:
    // Option bits, platform kind, attributes and the window to order behind
    // from the class and features; adds the size box; makes the platform
    // window; sets the targeting.
    virtual void MakeWindow(int windowClass, CFlags<unsigned int> features, CWindow* owner, bool behindOwner);
    // The platform window of a kind with attributes, ordered behind a window
    // (the value -1: in front of all).
    virtual void MakeOSWindow(unsigned int kind, unsigned int attributes, short reserved, void* behind);
    virtual void DisposeOSWindow();
    virtual void DoBuild() {}
    virtual void DoDispose() {}
    void DoOpen() override;
    void DoClose() override;
    void DoSuspend() override;
    void DoResume(bool flag) override;
    void DoEnable() override;
    void DoDisable() override;
    void DoActivate() override;
    void DoDeactivate() override;
    // The view's (messenger's) hook, then UpdateDefaultButton.
    void DoShow() override;
    void Target_Deactivate() override;
    void Bullseye_Changed() override;

    void SetOption(unsigned int bits, bool on);
    bool HasOption(unsigned int bits) const { return (mOptions.Get() & bits) != 0; }

private:
    void Initialize();
    void AddSizeBox(bool live);
    // Sends the value message of a resize or move announcement; the end
    // follows the bounds first, then says 8 and 2.
    void Announce(CObjID id, int value);
    void AnnounceEnd(CObjID id);
    // The root view takes the port's size; whether it changed.
    bool FollowPortSize();
    // The frame for the bounds (global) on the platform, as a platform
    // rectangle.
    void SetOSFrameForBounds(CRectL const& bounds, bool display);
    void RestartEditing();
    // A collapsed window comes back from the dock, in normal state; whether
    // it was collapsed.
    bool ExpandCollapsed();
    // The click's handling shared by presses and releases.
    void ClickInVisibleRegion(THandlerInfo const& info, bool press);
    int HandleMouseTurn(THandlerInfo& info, bool scroll);
    // Listeners see a whole resize and a whole move.
    void AnnounceWholeResizeAndMove();
    int SendKeyToBullseye(THandlerInfo const& info, bool asCharacter);
    // Ends the platform's modal session that runs on this window, if one
    // does, with code 1, also while another session runs inside it.
    void StopModalSession();
    static void RunLoopObserver(CWindow* window);
    void RemoveObserver();
    void ForgetPostponedUpdates();
    void ReleaseFieldEditor();

    std::unique_ptr<plat::ui::Window> mOSWindow;
    plat::ui::Window* mOSOwner = nullptr;
    int mWindowClass = kWin_Document;
    CFlags<unsigned int> mFeatures;
    CFlags<unsigned int> mOptions;
    CWindowState mWindowState;
    CRectL mNormalBounds;
    mutable CRectL mFrameDelta;
    CList<CPane> mHotKeys;
    CList<CPushButton> mPushButtons;
    void* mEventTarget = nullptr;
    void* mEventHandler = nullptr;
    short mActiveBrush = 15;
    short mInactiveBrush = 15;
    bool mFlag = false;
    plat::ui::ProcessSerialNumber mSavedFrontProcess;
    std::unique_ptr<STRAVELLCocoaFieldEditor> mFieldEditor;
    bool mWorksWhenModal = false;
    bool mDrawing = false;
    bool mDisplayOpened = false;
    CTracker* mTracker = nullptr;
    CString mTitle;
    bool mRespondToDPIChange = true;
    CView* mView = nullptr;
    std::shared_ptr<plat::loop::Observer> mObserver;
    bool mCapturesMouse = false;
    std::unique_ptr<STRAVELLCocoaWindowDelegate> mDelegate;
};

} // namespace Dravon
