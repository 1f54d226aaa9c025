#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plat/ui/Event.h"
#include "plat/ui/Rect.h"
#include "plat/ui/View.h"

namespace plat::ui {

class Control;

// A headless window: a content rectangle on the screen, a title, shown or
// hidden, key or not, a content view with a backing raster (plat/ui/View.h)
// and the native controls of its content. Its frame adds a title bar of
// kTitleBarHeight points above the content.
//
// Keyboard routing, as the platform does it: a key-down goes to the key
// window, which first offers it to its controls as a key equivalent (a
// dialog's Return and Escape buttons), then to its first responder. Events
// sent while no dispatcher is installed in the application reach the windows
// this way (sendEventToWindows).
//
// A window numbers itself on creation (from 1; 0 is "no window" in an
// event) and leaves the list of windows when destroyed, giving up key status.
class Window {
public:
    Window(Rect contentRect, std::string title);
    virtual ~Window();
    Window(Window const&) = delete;
    Window& operator=(Window const&) = delete;

    int windowNumber() const { return m_number; }

    std::string const& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    Rect contentRect() const { return m_contentRect; }
    // Moves the content; the content view takes the new size.
    void setContentRect(Rect rect);
    Rect frame() const { return frameRectForContentRect(m_contentRect); }
    static constexpr double kTitleBarHeight = 22.0;
    static Rect frameRectForContentRect(Rect content);
    static Rect contentRectForFrameRect(Rect frame);
    // A point in the window's base coordinates (origin at the bottom left
    // of its frame, where its events' locations are) on the screen.
    Point convertBaseToScreen(Point base) const;
    Point convertScreenToBase(Point screen) const;

    // The view that fills the content, at (0, 0) in the window, its raster
    // at the main screen's backing scale; replacing it gives the window the
    // new view (null: none).
    View* contentView() const { return m_contentView.get(); }
    void setContentView(std::unique_ptr<View> view);

    bool isVisible() const { return m_visible; }
    // Shows the window (out of the dock) and makes it the key window.
    void makeKeyAndOrderFront();
    // Hides the window; a key window gives up key status.
    void orderOut();
    bool isKeyWindow() const { return keyWindow() == this; }

    // Collapses the window into the dock (a key window gives up key
    // status), and brings it back as it was.
    void miniaturize();
    void deminiaturize();
    bool isMiniaturized() const { return m_miniaturized; }

    // The key window; null when none.
    static Window* keyWindow();
    // The live window of this number; null when none.
    static Window* withNumber(int number);

    // Adds a control to the content; the window owns it. Controls are kept
    // in the order added. Answers the control.
    template <class C>
    C& add(std::unique_ptr<C> control)
    {
        C& added = *control;
        adopt(std::unique_ptr<Control>(std::move(control)));
        return added;
    }
    std::vector<Control*> controls() const;

    // The control that takes the keyboard; null when none.
    Control* firstResponder() const { return m_firstResponder; }
    // Makes a control of this window the first responder (null: none); a
    // control that does not accept it is refused with false.
    bool makeFirstResponder(Control* control);

    // Routes an event of this window (see above). Key-ups and other events
    // without a taker are dropped.
    void sendEvent(Event const& event);
    // Offers a key-down to the controls as a key equivalent; whether one
    // used it.
    bool performKeyEquivalent(Event const& event);

private:
    void adopt(std::unique_ptr<Control> control);

    int m_number;
    Rect m_contentRect;
    std::string m_title;
    bool m_visible { false };
    bool m_miniaturized { false };
    std::vector<std::unique_ptr<Control>> m_controls;
    Control* m_firstResponder { nullptr };
    std::unique_ptr<View> m_contentView;
};

// The platform's own routing of an application event to its window: key
// events to the key window, other events to the window of their window
// number; dropped when there is no such window.
void sendEventToWindows(Event const& event);

} // namespace plat::ui
