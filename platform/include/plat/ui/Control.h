#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "plat/ui/Event.h"
#include "plat/ui/Rect.h"
#include "plat/ui/Responder.h"

namespace plat::font {
class Font;
}

namespace plat::ui {

class Window;

// A native control in a window's content: a frame in the content's
// coordinates (the content view's: y down from its top left), an enabled
// state, a tag and an action that the control sends when the user operates
// it. A window owns its controls (Window::addControl), hands them the events
// that reach them, resizes them by their autoresizing masks when its content
// changes size, and has them draw over its content view. A window holds its
// controls by counted reference, as the platform's views hold their
// subviews: whoever keeps a reference of its own keeps the control alive
// after it leaves its window, or after its window has gone.
//
// A hidden control neither draws nor takes key equivalents, and nothing in
// it stays its window's first responder. Marking one as needing display
// asks for it to be drawn again; the stand-in has no display pass of its
// own, so displayIfNeededIgnoringOpacity draws it at once.
//
// Subviews. A control may hold other controls, as a platform view holds its
// subviews (a clip view its field, a scroll view its scroller): their frames
// lie in the holder's coordinates (origin at its top left, y down), they
// belong to the holder's window, draw after it clipped to its frame, take
// the presses that land on them before it, and hide with it. The holder
// keeps them by counted reference, in the order added; adding a control
// takes it out of wherever it was. When the holder's frame changes size its
// subviews follow their autoresizing masks.
class Control : public Responder {
public:
    // The focus ring types, by the platform's numbers.
    enum FocusRingType : int {
        kFocusRingTypeDefault = 0,
        kFocusRingTypeNone = 1,
        kFocusRingTypeExterior = 2,
    };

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
    virtual void setFrame(Rect frame);
    // The frame in the window content's coordinates: the frame moved by
    // the origins of the controls that hold it.
    Rect frameInContent() const;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    bool isHidden() const { return m_hidden; }
    // A control that hides takes the keyboard from whatever in it is its
    // window's first responder: asked to resign, it loses the keyboard
    // even when it refuses.
    virtual void setHidden(bool hidden);
    // Hidden itself or held by a hidden control.
    bool isHiddenOrHasHiddenAncestor() const;

    // The control sizes, by the platform's numbers.
    enum ControlSize : int {
        kRegularControlSize = 0,
        kSmallControlSize = 1,
        kMiniControlSize = 2,
    };
    ControlSize controlSize() const { return m_controlSize; }
    void setControlSize(ControlSize size) { m_controlSize = size; }

    // The font of the control's text; null: the system font.
    virtual font::Font const* font() const { return m_font; }
    virtual void setFont(font::Font const* font) { m_font = font; }

    // Whether the control draws into a layer of its own; kept for the
    // program to read, the control draws the same either way.
    bool wantsLayer() const { return m_wantsLayer; }
    void setWantsLayer(bool wants) { m_wantsLayer = wants; }
    FocusRingType focusRingType() const { return m_focusRing; }
    void setFocusRingType(FocusRingType type) { m_focusRing = type; }

    bool needsDisplay() const { return m_needsDisplay; }
    virtual void setNeedsDisplay(bool needs) { m_needsDisplay = needs; }
    // When the control needs display and stands visible in a window with a
    // content view, that view draws the control's frame now (what lies
    // below it, then the controls); the mark is cleared first.
    void displayIfNeededIgnoringOpacity();

    // Takes the control out of the control that holds it, or else out of
    // its window, which lets go of its reference; nothing when it is in
    // none. A responder of the window inside what leaves stops being its
    // first responder, unasked.
    void removeFromSuperview();

    // -- Subviews (see above)

    void addSubview(std::shared_ptr<Control> subview);
    std::vector<Control*> subviews() const;
    // The control that holds this one; null for one held by its window or
    // by nothing.
    Control* superview() const { return m_superview; }
    // What a press at `local` (the control's own coordinates, inside its
    // frame) reaches: the front-most shown subview under it that takes it,
    // else the control itself. Null: nothing of the control takes a press
    // there (a subclass that shows only a part of its frame answers so
    // elsewhere), and the press passes on to what lies behind it, as the
    // platform's views let it.
    virtual Responder* hitTest(Point local);
    // The control came into a window or left it (window() tells which).
    virtual void viewDidMoveToWindow() {}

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

    // A point of an event of the control's window (the window's base
    // coordinates) in the control's own coordinates (origin at the frame's
    // top left, y down); the point itself when the control is in no window.
    Point convertFromWindowBase(Point base) const;
    // Whether the event's point lies on the control's frame.
    bool isEventInside(Event const& event) const;

private:
    friend class Window;
    // Gives the control and everything it holds to the window (null: none).
    void moveToWindow(Window* window);

    Rect m_frame;
    bool m_enabled { true };
    int m_tag { 0 };
    bool m_hidden { false };
    bool m_needsDisplay { false };
    bool m_wantsLayer { false };
    FocusRingType m_focusRing { kFocusRingTypeDefault };
    ControlSize m_controlSize { kRegularControlSize };
    font::Font const* m_font { nullptr };
    unsigned m_autoresizing { kNotSizable };
    Window* m_window { nullptr };
    Control* m_superview { nullptr };
    std::vector<std::shared_ptr<Control>> m_subviews;
    Action m_action;
};

} // namespace plat::ui
