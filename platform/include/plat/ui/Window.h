#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/Geometry.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/ui/Event.h"
#include "plat/ui/Rect.h"
#include "plat/ui/Responder.h"
#include "plat/ui/Screen.h"
#include "plat/ui/View.h"

namespace plat::ui {

class Button;
class Control;
class Window;

// The style bits of a window, with the platform's values.
enum WindowStyle : unsigned int {
    kWindowStyleBorderless = 0,
    kWindowStyleTitled = 0x1,
    kWindowStyleClosable = 0x2,
    kWindowStyleMiniaturizable = 0x4,
    kWindowStyleResizable = 0x8,
    kWindowStyleUtility = 0x10,
};

// Window levels, with the platform's values: a window is always in front of
// every window of a lower level.
enum WindowLevel : int {
    kNormalWindowLevel = 0,
    kFloatingWindowLevel = 3,
    kModalPanelWindowLevel = 8,
    kStatusWindowLevel = 25,
    kPopUpMenuWindowLevel = 101,
};

// How orderWindow places a window against another.
enum WindowOrderingMode : int {
    kWindowAbove = 1,
    kWindowOut = 0,
    kWindowBelow = -1,
};

// What a window tells the object it is given as its delegate (not owned), at
// once, from inside the call that caused it. The answers let the delegate
// decide: whether the window may close or zoom, the frame a zoom goes to,
// the size a resize by the user ends at.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;

    virtual bool windowShouldClose(Window&) { return true; }
    virtual void windowWillClose(Window&) {}
    virtual bool windowShouldZoom(Window&, Rect /*toFrame*/) { return true; }
    virtual Rect windowWillUseStandardFrame(Window&, Rect defaultFrame) { return defaultFrame; }
    virtual gfx::Size windowWillResize(Window&, gfx::Size proposed) { return proposed; }
    virtual void windowDidResize(Window&) {}
    virtual void windowWillMove(Window&) {}
    virtual void windowDidMove(Window&) {}
    virtual void windowDidBecomeKey(Window&) {}
    virtual void windowDidResignKey(Window&) {}
    virtual void windowDidBecomeMain(Window&) {}
    virtual void windowDidResignMain(Window&) {}
    virtual void windowDidMiniaturize(Window&) {}
    virtual void windowDidDeminiaturize(Window&) {}
};

// A headless window: a frame on the screen (screen coordinates, y up), a
// style, a level, a title, a content view with a backing raster
// (plat/ui/View.h) that fills the content, and the native controls of its
// content.
//
// What the window server would composite (level, opacity, alpha, shadow) is
// kept for the tests to see. The background colour, when one is set, fills
// the content before the content view draws, and the controls draw over
// the content view (plat/ui/View.h).
//
// Frame and content. A titled window's frame adds a title bar above its
// content: kTitleBarHeight points, or kUtilityTitleBarHeight for a utility
// window; a borderless window is its content. Changing the style keeps the
// frame. Whenever the frame's size changes the content view takes the new
// content size (and a new, clear raster) and the controls follow by their
// autoresizing masks; the delegate hears of a change of size
// (windowDidResize) and of origin (windowDidMove).
//
// Order. The windows on screen form one list, front to back, in which a
// window of a higher level always stands before one of a lower level. A
// window ordered front goes before every window of its level, ordered back
// behind them; ordered against another window of its level it goes just in
// front of or behind it, and against a window of another level, or one that
// is not on screen (or window number 0), to the front (above) or the back
// (below) of its own level. Child windows follow their parent: they stand
// just in front of it, at its level (taken when attached and whenever the
// parent's level changes, so a parent lifted to a higher level does not
// leave its children behind), leave the screen with it and come back with
// it. A collapsed (miniaturised) window is not on screen.
//
// Key and main. One window is key (it takes the keyboard) and one is main;
// a window becomes either only when it may (canBecomeKeyWindow,
// canBecomeMainWindow: by default a window with a title bar or a resizable
// frame, and a panel never becomes main). A key or main window that leaves
// the screen, collapses or goes away gives its status up, and the platform
// hands it on at once: key status to the main window when that may take
// it, else to the front-most window on screen that may; main status to the
// front-most window on screen that may take it. So the window a modal one
// came over has the keyboard again when that one goes.
//
// Zoom. The standard frame is the visible frame of the window's screen (the
// main screen when it is on none), or what the delegate makes of it. A
// window at its standard frame is zoomed; zooming it goes back to the frame
// it had before its last zoom, zooming any other goes to the standard frame,
// unless the delegate refuses. Whether a window is zoomed is told against
// the screen's visible frame alone.
//
// Event routing, as the platform does it. Events sent while no dispatcher
// is installed in the application reach the windows through
// sendEventToWindows, which stands for the window server: it gives each
// event its window (the event's window number, and its location in that
// window's base coordinates):
//   - key-downs, key-ups and modifier changes: the key window;
//   - a press, the wheel and gestures: the front-most window on screen
//     under the pointer; the drags and the release that follow a press go
//     to the window that had it;
//   - moves: every window on screen, for its tracking areas.
// A window then hands the event to a responder (plat/ui/Responder.h):
//   - a key-down is first offered to its controls as a key equivalent (a
//     dialog's Return and Escape buttons), then goes to the first
//     responder; but a first responder that takes keys first (one editing
//     text) sees it before them: they get only the keys it leaves, and
//     its keyDown what they leave too;
//     key-ups and modifier changes go to the first responder;
//   - a press in the title bar is the window's own: in the close box (a
//     closable window) it closes the window as performClose does once the
//     button comes up there; elsewhere the drags move the window (the
//     delegate hears windowWillMove first). A press in the bottom right
//     corner of a resizable window (kResizeCornerSize points square) sizes
//     it by the drags, the top left staying, each size first offered to
//     the delegate (windowWillResize);
//   - any other press goes to the control under the pointer (the one it
//     holds there, plat/ui/Control.h; a control that lets the press pass
//     there leaves it to those behind it), else to the content view, after the window is made key and brought to the front
//     when it may become key (a window that was not key hears the click
//     only when its content view accepts the first mouse); that
//     responder takes the drags and the release;
//   - the wheel and gestures go to the content view;
//   - a move reaches the owners of the content view's tracking areas: the
//     pointer crossing an area's edge gives mouseEntered or mouseExited,
//     moving inside mouseMoved, as the area's options ask. Only the
//     front-most window under the pointer has the pointer inside; areas
//     are active while their window is on screen (and key, or the
//     application active, as asked), and follow drags only when asked.
// Modal sessions do not filter: windows decide for themselves whether they
// take input while another runs modally (worksWhenModal says whether they
// should).
//
// A window numbers itself on creation (from 1; 0 is "no window" in an
// event) and leaves the lists of windows when destroyed, giving up its
// status and its parent and children.
class Window {
public:
    // Style mask bits, by the platform's numbers (WindowStyle has them all).
    enum : unsigned {
        kBorderlessWindowMask = kWindowStyleBorderless,
        kTitledWindowMask = kWindowStyleTitled,
    };

    static constexpr double kTitleBarHeight = 22.0;
    static constexpr double kUtilityTitleBarHeight = 16.0;
    // The close box is a square this big at kCloseBoxInset from the title
    // bar's left, centred in its height.
    static constexpr double kCloseBoxSize = 12.0;
    static constexpr double kCloseBoxInset = 7.0;
    static constexpr double kResizeCornerSize = 15.0;

    // A titled window.
    Window(Rect contentRect, std::string title);
    // A window of the style at this content rectangle.
    Window(Rect contentRect, unsigned int styleMask, std::string title = {});
    virtual ~Window();
    Window(Window const&) = delete;
    Window& operator=(Window const&) = delete;

    int windowNumber() const { return m_number; }

    std::string const& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    unsigned int styleMask() const { return m_styleMask; }
    void setStyleMask(unsigned int styleMask);
    // The title bar's height for the style (0 without a title bar).
    double titleBarHeight() const;

    Rect frame() const { return m_frame; }
    void setFrame(Rect frame, bool display = true);
    // Moves the frame's bottom left there, the size kept.
    void setFrameOrigin(Point origin);
    Rect contentRect() const { return contentRectForFrameRect(m_frame); }
    // Moves and sizes the frame so that its content is `rect`.
    void setContentRect(Rect rect);
    // Resizes the content, the frame's bottom left staying where it is.
    void setContentSize(double width, double height);
    Rect frameRectForContentRect(Rect content) const;
    Rect contentRectForFrameRect(Rect frame) const;
    // The frame moved so that its top edge lies within the screen's visible
    // frame, height for height: down below the visible top, up above the
    // visible bottom. Unchanged without a screen.
    Rect constrainFrameRect(Rect frame, std::optional<Screen> const& screen) const;
    // Puts the frame in the middle of its screen's visible frame (the main
    // screen's when it is on none) across, and a third of the room left
    // below the top of it.
    void center();

    // A point in the window's base coordinates (origin at the bottom left
    // of its frame, where its events' locations are) on the screen.
    Point convertBaseToScreen(Point base) const;
    Point convertScreenToBase(Point screen) const;
    // The screen that holds the largest part of the frame; a window of no
    // size, the screen its origin lies on; none when the frame lies on no
    // screen.
    std::optional<Screen> screen() const;
    // The backing scale of its screen, else the main screen's (1 without
    // any screen).
    double backingScaleFactor() const;
    // The rectangle in backing pixels: every value times the factor.
    Rect convertRectToBacking(Rect rect) const;

    // The view that fills the content, at (0, 0) in the window, its raster
    // at the main screen's backing scale; replacing it gives the window the
    // new view (null: none).
    View* contentView() const { return m_contentView.get(); }
    void setContentView(std::unique_ptr<View> view);
    // A graphics context drawing into the content view's raster, in its
    // device space; null without a raster.
    gfx::Ref<gfx::GraphicsContext> graphicsContext() const;

    WindowDelegate* delegate() const { return m_delegate; }
    void setDelegate(WindowDelegate* delegate) { m_delegate = delegate; }

    int level() const { return m_level; }
    void setLevel(int level);

    // On screen, and not collapsed.
    bool isVisible() const;
    void orderFront();
    void orderBack();
    // Takes the window (and its children) off the screen.
    void orderOut();
    // Orders the window against the window of that number (see above).
    void orderWindow(WindowOrderingMode mode, int relativeTo);
    // Shows the window in front (out of the dock) and makes it the key and,
    // when it may be, the main window.
    void makeKeyAndOrderFront();
    void makeKeyWindow();
    void makeMainWindow();
    bool isKeyWindow() const { return keyWindow() == this; }
    bool isMainWindow() const { return mainWindow() == this; }
    virtual bool canBecomeKeyWindow() const;
    virtual bool canBecomeMainWindow() const;

    // Collapses the window into the dock and brings it back as it was; the
    // delegate hears of each change.
    void miniaturize();
    void deminiaturize();
    bool isMiniaturized() const { return m_miniaturized; }
    void zoom();
    bool isZoomed() const;

    // A child window stands just in front of its parent, at its level, and
    // follows it; a window has at most one parent.
    void addChildWindow(Window* child, WindowOrderingMode mode);
    void removeChildWindow(Window* child);
    std::vector<Window*> const& childWindows() const { return m_children; }
    Window* parentWindow() const { return m_parent; }

    // Asks nothing: tells the delegate the window will close, takes it off
    // the screen and marks it closed.
    void close();
    bool isClosed() const { return m_closed; }
    // As the close box does: a window that has one closes when its
    // delegate agrees (windowShouldClose); without a close box, nothing.
    void performClose();
    // The close box on the screen (screen coordinates); none without one.
    std::optional<Rect> closeBoxFrame() const;
    // The corner that sizes the window (screen coordinates); none unless
    // it is resizable.
    std::optional<Rect> resizeCornerFrame() const;

    // The cursor rectangles of the window's views, which set the cursor as
    // the pointer moves over them: on until turned off.
    bool areCursorRectsEnabled() const { return m_cursorRectsEnabled; }
    void enableCursorRects() { m_cursorRectsEnabled = true; }
    void disableCursorRects() { m_cursorRectsEnabled = false; }

    // The colour space the window's contents are matched to; none until
    // set.
    gfx::ColorSpace* colorSpace() const { return m_colorSpace.Get(); }
    void setColorSpace(gfx::Ref<gfx::ColorSpace> space) { m_colorSpace = std::move(space); }

    // A window with a title bar has a shadow until told otherwise.
    bool hasShadow() const { return m_hasShadow; }
    void setHasShadow(bool shadow) { m_hasShadow = shadow; }
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha) { m_alpha = alpha; }
    // Red, green, blue and alpha; none until set.
    std::optional<std::array<double, 4>> const& backgroundColor() const { return m_background; }
    void setBackgroundColor(std::array<double, 4> rgba) { m_background = rgba; }
    bool acceptsMouseMovedEvents() const { return m_acceptsMouseMoved; }
    void setAcceptsMouseMovedEvents(bool accepts) { m_acceptsMouseMoved = accepts; }
    bool isReleasedWhenClosed() const { return m_releasedWhenClosed; }
    void setReleasedWhenClosed(bool released) { m_releasedWhenClosed = released; }
    bool hidesOnDeactivate() const { return m_hidesOnDeactivate; }
    void setHidesOnDeactivate(bool hides) { m_hidesOnDeactivate = hides; }
    // Whether the window takes input while another window runs modally.
    bool worksWhenModal() const { return m_worksWhenModal; }
    void setWorksWhenModal(bool works) { m_worksWhenModal = works; }
    bool viewsNeedDisplay() const { return m_viewsNeedDisplay; }
    void setViewsNeedDisplay(bool need) { m_viewsNeedDisplay = need; }
    // Whether the window keeps its key-view loop (the order Tab visits
    // native views in) up to date by itself; off until set. Here Tab is
    // routed through the framework's tab stops, so the setting is kept for
    // those who ask and changes no routing.
    bool autorecalculatesKeyViewLoop() const { return m_autorecalculatesKeyViewLoop; }
    void setAutorecalculatesKeyViewLoop(bool on) { m_autorecalculatesKeyViewLoop = on; }

    // Draws the whole content at once.
    void display();

    // The key and the main window; null when none.
    static Window* keyWindow();
    static Window* mainWindow();
    // The live window of this number; null when none.
    static Window* withNumber(int number);
    // The numbers of the windows on screen, front to back.
    static std::vector<int> windowNumbersFrontToBack();
    // Every live window, in the order they were made.
    static std::vector<Window*> const& allWindows();

    // Adds a control to the content, holding a reference to it. Controls
    // are kept in the order added. Answers the control.
    template <class C>
    C& add(std::shared_ptr<C> control)
    {
        C& added = *control;
        adopt(std::shared_ptr<Control>(std::move(control)));
        return added;
    }
    template <class C>
    C& add(std::unique_ptr<C> control)
    {
        return add(std::shared_ptr<C>(std::move(control)));
    }
    // Takes the control out (Control::removeFromSuperview): it is no longer
    // the first responder or the default button, and the window lets go of
    // its reference.
    void remove(Control& control);
    std::vector<Control*> controls() const;

    // The button that Return presses (null: none). Making one the default
    // gives it Return as its key equivalent and takes Return from the
    // button that was; a button of another window is refused.
    Button* defaultButtonCell() const { return m_defaultButton; }
    void setDefaultButtonCell(Button* button);

    // The responder that takes the keyboard; null when none.
    Responder* firstResponder() const { return m_firstResponder; }
    // Makes a responder of this window (its content view, one of its
    // controls, a view it holds) the first responder, null for none: the
    // one there is asked to resign, the new one to become it. False when
    // one of them refuses (nothing changes then), or when the responder is
    // another window's. Whether a responder accepts the keyboard at all
    // (acceptsFirstResponder) is asked by whoever moves the keyboard for
    // the user, as a press in the window does, not here: a program that
    // names its first responder gets it. Either answer may close the window
    // (a field whose delegate ends its entry, and the entry's handler closes
    // the window): nothing of the window is touched then, and the answer is
    // false.
    bool makeFirstResponder(Responder* responder);

    // Routes an event of this window (see above); events without a taker
    // are dropped.
    void sendEvent(Event const& event);
    // Offers a key-down as a key equivalent: to the controls, then to the
    // content view; whether one used it.
    bool performKeyEquivalent(Event const& event);

private:
    friend struct WindowRouting;
    friend class Control;
    friend class ScrollView;

    // What a press in the window started, until its button comes up.
    enum class Press { None, Content, CloseBox, Move, Resize };

    void adopt(std::shared_ptr<Control> control);
    bool controlsTakeKeyEquivalent(Event const& event);
    void mouseDownEvent(Event const& event);
    void mouseDraggedEvent(Event const& event);
    void mouseUpEvent(Event const& event);
    void forgetResponder(Responder const* responder);
    // Forgets, unasked, the first responder, the pressed responder and the
    // default button when they have left the window with what held them.
    void forgetDeparted();
    // A first responder that is hidden, or in a hidden control, is asked to
    // resign, and loses the keyboard (a text field its editor) even when
    // it refuses.
    void letHiddenResponderGo();
    void setFrameQuietly(Rect frame);
    void placeOnScreen(std::size_t at);
    void takeOffScreen();
    void placeChildren();
    Rect standardFrame();
    void resignStatus();

    int m_number;
    std::string m_title;
    unsigned int m_styleMask;
    Rect m_frame;
    int m_level { kNormalWindowLevel };
    bool m_miniaturized { false };
    bool m_closed { false };
    bool m_hasShadow;
    bool m_opaque { true };
    double m_alpha { 1.0 };
    bool m_acceptsMouseMoved { false };
    bool m_releasedWhenClosed { true };
    bool m_hidesOnDeactivate { false };
    bool m_worksWhenModal { false };
    bool m_autorecalculatesKeyViewLoop { false };
    bool m_viewsNeedDisplay { true };
    std::optional<Rect> m_userFrame;
    std::optional<std::array<double, 4>> m_background;
    WindowDelegate* m_delegate { nullptr };
    Window* m_parent { nullptr };
    std::vector<Window*> m_children;
    std::vector<std::shared_ptr<Control>> m_controls;
    Responder* m_firstResponder { nullptr };
    Button* m_defaultButton { nullptr };
    std::unique_ptr<View> m_contentView;
    bool m_cursorRectsEnabled { true };
    gfx::Ref<gfx::ColorSpace> m_colorSpace;
    // The press under way: what it started, the responder that took it,
    // and the pointer (screen) and frame when it was made.
    Press m_press { Press::None };
    Responder* m_pressResponder { nullptr };
    Point m_pressPoint;
    Rect m_pressFrame;
    bool m_willMoveSent { false };
};

// A panel: a window that never becomes main, hides while the application is
// in the background unless told otherwise, and, as a floating panel, stands
// at the floating level.
class Panel : public Window {
public:
    Panel(Rect contentRect, unsigned int styleMask, std::string title = {});

    bool isFloatingPanel() const { return m_floating; }
    // Floating: the floating level; not floating: the normal level.
    void setFloatingPanel(bool floating);
    bool canBecomeMainWindow() const override { return false; }

private:
    bool m_floating { false };
};

// The platform's own routing of an application event to its window: key
// events to the key window, other events to the window of their window
// number; dropped when there is no such window.
void sendEventToWindows(Event const& event);

} // namespace plat::ui
