#pragma once

#include <functional>
#include <string_view>

#include "plat/ui/Event.h"
#include "plat/ui/Rect.h"
#include "plat/ui/Responder.h"

namespace plat::ui {

class Window;

// A native control in a window's content: a frame in the content's
// coordinates (the content view's: y down from its top left), an enabled
// state, a tag and an action that the control sends when the user operates
// it. A window owns its controls (Window::addControl), hands them the events
// that reach them, resizes them by their autoresizing masks when its content
// changes size, and has them draw over its content view.
class Control : public Responder {
public:
    // Autoresizing mask bits, by the platform's numbers: which of the
    // margins and sizes take up a change of the content's size.
    enum : unsigned {
        kNotSizable = 0,
        kMinXMargin = 1,
        kWidthSizable = 2,
        kMaxXMargin = 4,
        kMinYMargin = 8,
        kHeightSizable = 16,
        kMaxYMargin = 32,
    };

    using Action = std::function<void(Control&)>;

    explicit Control(Rect frame);
    virtual ~Control();
    Control(Control const&) = delete;
    Control& operator=(Control const&) = delete;

    Rect frame() const { return m_frame; }
    void setFrame(Rect frame) { m_frame = frame; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    unsigned autoresizingMask() const { return m_autoresizing; }
    void setAutoresizingMask(unsigned mask) { m_autoresizing = mask; }
    // The content grew by (dx, dy): the frame follows the mask, the flexible
    // parts sharing the change equally, as the platform's views do.
    void resizeWithContentDelta(double dx, double dy);

    // Draws the control into the current graphics context, whose user
    // space is the control's own (origin at its frame's top left, y down)
    // and whose clip is the part of the frame being drawn; nothing here.
    virtual void drawRect(Rect dirty) {}

    // The window that holds the control; null before it is added.
    Window* window() const { return m_window; }

    void setAction(Action action) { m_action = std::move(action); }
    // Calls the action, when there is one. The action may delete the window
    // and with it the control: nothing of the control is touched afterwards.
    void sendAction();

    // The responder protocol (plat/ui/Responder.h): a control takes no
    // keyboard input unless it says so. Every key-down of the key window is
    // offered to its controls as a key equivalent before the first responder
    // sees it (a dialog's Return and Escape buttons).
    Window* responderWindow() const override { return m_window; }

private:
    friend class Window;

    Rect m_frame;
    bool m_enabled { true };
    int m_tag { 0 };
    unsigned m_autoresizing { kNotSizable };
    Window* m_window { nullptr };
    Action m_action;
};

} // namespace plat::ui
