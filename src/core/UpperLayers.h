#pragma once

#include <memory>

#include "core/CKeyCommand.h"
#include "core/CObjID.h"
#include "core/CString.h"
#include "core/CSystemTime.h"

namespace plat::ui {
struct Event;
struct Point;
class Window;
} // namespace plat::ui

namespace Dravon {

class CBrush;
class CDisplayPixmap;
class CImagePort;
class CKeyboardMessage;
class CMagnifyGesture;
class CMenu;
class CMenuBar;
class CMenuItem;
class CMessage;
class CPixBufPool;
class CPointL;
class CProcess;
class CRectL;
class CRotateGesture;
class CSwipeGesture;
class CSystemPort;
class CTracker;
class CView;
class CWindow;

// Calls from the core into the libraries above it.
//
// The core is the bottom of the framework and links none of the libraries
// above it (pixels, graphics, views, windows), yet a few of its operations
// reach into them: a menu message asks its menu item, the messenger sorts out
// keyboard messages, the process makes a pixel-buffer pool, clears the mouse
// view, drives mouse trackers. Each such call goes through the one interface
// below that belongs to the library called. The library derives from its
// interface and installs an instance of its own while it loads (a static
// registrar, with the library linked whole so the linker keeps it):
//
//   core:     WindowsLayer().MenuItemIsEnabled(item)
//                 |  CLayerHook<CWindowsLayer>: installed layer, or the base
//                 v
//   windows:  class Layer : CWindowsLayer { ... item.IsEnabled() ... }
//
// Until a library installs its layer the core uses the interface's own
// operations, which do what the core documents for "none": an item that is
// enabled and has no text, no keyboard messages, no pool, no mouse view.
template <class Layer>
class CLayerHook {
public:
    static Layer& Get()
    {
        static Layer absent;
        return sInstalled ? *sInstalled : absent;
    }

    // Answers the layer it replaces; null puts the base back.
    static Layer* Install(Layer* layer)
    {
        Layer* const previous = sInstalled;
        sInstalled = layer;
        return previous;
    }

private:
    static inline constinit Layer* sInstalled = nullptr;
};

// Pixel processing.
class CPixelsLayer {
public:
    virtual ~CPixelsLayer() = default;

    // A pixel-buffer pool whose buffers have the row alignment and block
    // granularity given; none here.
    virtual CPixBufPool* MakePixBufPool(int rowAlignment, unsigned int granularity) const { return nullptr; }
    virtual void DeletePixBufPool(CPixBufPool*) const {}
};

// Drawing and graphics.
class CGraphicsLayer {
public:
    virtual ~CGraphicsLayer() = default;

    // Makes the shared arrow cursor the current cursor.
    virtual void SetArrowCursor() const {}

    // Image ports, for the pixels library below this one (which links the
    // core but not graphics): the depth a display pixmap made for a port
    // takes, the pixmap the port holds, and handing the port a pixmap (null:
    // none). No port exists until this library is loaded.
    virtual int ImagePortDepth(CImagePort const&) const { return 0; }
    virtual CDisplayPixmap* ImagePortPixmap(CImagePort const&) const { return nullptr; }
    virtual void ImagePortSetPixmap(CImagePort&, CDisplayPixmap*) const {}
};

// Views and panes.
class CViewsLayer {
public:
    virtual ~CViewsLayer() = default;

    // The view under the mouse; null when there is none.
    virtual CView* GetMouseView() const { return nullptr; }
    virtual void ClearMouseView() const {}

    // For the widget skins (graphics): the view's eraser brush into
    // `eraser`, answering whether there is one; a point from the view's
    // local coordinates to its port's, in place.
    virtual bool ViewEraser(CView const&, CBrush& eraser) const { return false; }
    virtual void ViewLocalToPort(CView const&, CPointL& point) const {}
    // For the button graphics (graphics): whether the port is a view tree's
    // root, a context, which is also its drawing port; the bounds of the
    // view's visible part in its local coordinates into `bounds`, answering
    // whether the view has them (else `bounds` stays).
    virtual bool IsContextPort(CSystemPort const&) const { return false; }
    virtual bool ViewVisibleBounds(CView const&, CRectL& bounds) const { return false; }
};

// The static object through which a library installs its layer while it
// loads; it takes the layer back when the program ends.
template <class Base, class Layer>
class CLayerRegistrar {
public:
    CLayerRegistrar() { CLayerHook<Base>::Install(&mLayer); }
    ~CLayerRegistrar() { CLayerHook<Base>::Install(nullptr); }
    CLayerRegistrar(CLayerRegistrar const&) = delete;
    CLayerRegistrar& operator=(CLayerRegistrar const&) = delete;

private:
    Layer mLayer;
};

// Windows, menus and events.
class CWindowsLayer {
public:
    virtual ~CWindowsLayer() = default;

    // The message as a CKeyboardMessage; null for other kinds.
    virtual CKeyboardMessage const* AsKeyboardMessage(CMessage const&) const { return nullptr; }

    // Menu items, with the base behaviour of CMenuItem; the menu and index
    // say where the item sits.
    virtual CItemID MenuItemID(CMenuItem const&) const { return CItemID(); }
    virtual bool MenuItemIsEnabled(CMenuItem const&) const { return true; }
    virtual void MenuItemSetEnabled(CMenuItem&, bool, CMenu*, unsigned int) const {}
    virtual bool MenuItemIsChecked(CMenuItem const&) const { return false; }
    virtual void MenuItemSetChecked(CMenuItem&, bool, CMenu*, unsigned int) const {}
    virtual CString MenuItemText(CMenuItem const&) const { return CString(); }
    virtual void MenuItemSetText(CMenuItem&, CString const&, CMenu*, unsigned int) const {}
    virtual CItemID MenuItemRadio(CMenuItem const&) const { return CItemID(); }
    virtual void MenuItemSetRadio(CMenuItem&, CItemID, CMenu*, unsigned int) const {}
    // A text item's key command; false, leaving `command` alone, for other
    // items.
    virtual bool TextItemCommand(CMenuItem const&, CKeyCommand& command) const { return false; }
    virtual void TextItemSetCommand(CMenuItem&, CKeyCommand const&, CMenu*, unsigned int) const {}

    // The menu bar, the open menus, the popups and the desktop.
    virtual void UpdateMenuBar(CMenuBar&, bool, bool) const {}
    virtual void DeleteMenuBar(CMenuBar*) const {}
    virtual int OpenedMenuCount() const { return 0; }
    virtual void CloseAllPopups(bool) const {}
    virtual bool DesktopInModalState() const { return false; }
    // The desktop's installed menu bar (null when none), installing one in
    // its place, removing it, updating it.
    virtual CMenuBar* DesktopMenuBar() const { return nullptr; }
    virtual void DesktopInstallMenuBar(CMenuBar*) const {}
    virtual void DesktopRemoveMenuBar() const {}
    virtual void DesktopUpdateMenuBar(bool, bool) const {}
    // The desktop's modal state, which nests; and its monitors, read again
    // when the screens change.
    virtual void DesktopEnterModalState() const {}
    virtual void DesktopLeaveModalState() const {}
    virtual void DesktopUpdateMonitors() const {}
    // The desktop, made when missing, reads its monitors again; with
    // `bounds`, the union of their rectangles in screen coordinates goes
    // there (left alone without a windows layer).
    virtual void DesktopReadMonitors(CRectL* bounds) const {}

    // Keyboard: a native key event as a keyboard message (a character
    // message when asked) to the bullseye's ReceiveKeyboard; whether it was
    // handled.
    virtual bool SendKeyEvent(plat::ui::Event const&, bool asCharacter) const { return false; }
    // The process's handling of the OK key: a modeless window that is the
    // bullseye's gives the focus back to its owner window; whether it did.
    virtual bool HandleOKKey(CKeyboardMessage const&) const { return false; }

    // Mouse: a native mouse event no window took, as a mouse state to the
    // process's MouseEvent.
    virtual void ForwardMouseEvent(CProcess&, plat::ui::Event const&) const {}
    // Whether there is a mouse view in a window.
    virtual bool HasMouseViewWindow() const { return false; }
    // Moves the mouse in the mouse view's window when `location` lies in
    // that window's frame (the state made from `event`, or from the location
    // when there is no event); whether it did.
    virtual bool MoveMouseInMouseView(plat::ui::Event const* event, plat::ui::Point const& location) const
    {
        return false;
    }

    // Windows.
    // Brings back the system's frontmost native window when it is collapsed.
    virtual void ZoomFrontCollapsedWindow() const {}
    // A framework window's native window; whether it is collapsed into the
    // dock; bringing it back; showing it in front as the key window.
    virtual plat::ui::Window* WindowOSWindow(CWindow const&) const { return nullptr; }
    virtual bool WindowIsCollapsed(CWindow const&) const { return false; }
    virtual void NormalizeWindow(CWindow&) const {}
    virtual void SelectWindow(CWindow&) const {}
    virtual void ChangeHelpText(CString const&, CView*) const {}
    virtual void GestureSwipe(CSwipeGesture const&) const {}
    virtual void GestureRotate(CRotateGesture const&) const {}
    virtual void GestureMagnify(CMagnifyGesture const&) const {}

    // Mouse trackers.
    virtual std::shared_ptr<CTracker> NonPollingTracker() const { return nullptr; }
    // The tracker's flags: kTrackerTracking, kTrackerKeyEvents, ...
    virtual unsigned int TrackerFlags(CTracker const&) const { return 0; }
    virtual bool TrackerWantsKeyEvents(CTracker const&) const { return false; }
    virtual bool TrackerWouldAutoScroll(CTracker&, plat::ui::Point const&) const { return false; }
    // Whether a mouse-up event is of the tracker's button.
    virtual bool TrackerOwnsButton(CTracker const&, plat::ui::Event const&) const { return false; }
    virtual void TrackerHandleClick(CTracker&, plat::ui::Event const&) const {}
    virtual void TrackerMouseUp(CTracker&) const {}
    // The mouse state of the event to HandleMouse; whether it was handled.
    virtual bool TrackerHandleMouse(CTracker&, plat::ui::Event const&) const { return false; }
    // The same for the last native event while the mouse rests, after the
    // tracker's view has set the cursor; false when the event carries no
    // mouse position.
    virtual bool TrackerReplayMouse(CTracker&, plat::ui::Event const&) const { return false; }
    // A key-down goes to HandleKeyboard as a key-down and then as a
    // character message; a key-up once.
    virtual void TrackerHandleKeyboard(CTracker&, plat::ui::Event const&) const {}
    virtual void TrackerHandleIdle(CTracker&, CSystemTime const&) const {}
};

// Tracker flags, with the window layer's values.
enum : unsigned int {
    kTrackerTracking = 0x1,
    kTrackerKeyEvents = 0x100,
    kTrackerClickEvents = 0x200,
    kTrackerIdleEvents = 0x400,
};

inline CPixelsLayer& PixelsLayer() { return CLayerHook<CPixelsLayer>::Get(); }
inline CGraphicsLayer& GraphicsLayer() { return CLayerHook<CGraphicsLayer>::Get(); }
inline CViewsLayer& ViewsLayer() { return CLayerHook<CViewsLayer>::Get(); }
inline CWindowsLayer& WindowsLayer() { return CLayerHook<CWindowsLayer>::Get(); }

// Owning pointers of the core to objects of the libraries above, deleted by
// their own library.
struct CMenuBarDelete {
    void operator()(CMenuBar* bar) const { WindowsLayer().DeleteMenuBar(bar); }
};
struct CPixBufPoolDelete {
    void operator()(CPixBufPool* pool) const { PixelsLayer().DeletePixBufPool(pool); }
};
using CMenuBarPtr = std::unique_ptr<CMenuBar, CMenuBarDelete>;
using CPixBufPoolPtr = std::unique_ptr<CPixBufPool, CPixBufPoolDelete>;

} // namespace Dravon
