#pragma once

#include <string_view>

#include "plat/ui/Event.h"

namespace plat::ui {

class Window;

// Whatever takes the user's input in a window: its content view, the field
// editor, its native controls. The window hands each event to the responder
// it belongs to (plat/ui/Window.h says which): key events to its first
// responder, a press and the drags and release that follow it to the
// responder under the pointer at the press, moves to the owners of the
// tracking areas the pointer crosses.
//
// A responder ignores what it does not override: the event goes no further.
// A view ends the chain as the platform does for a key nobody takes, with a
// beep (plat/ui/View.h).
class Responder {
public:
    virtual ~Responder() = default;

    // The window whose events reach the responder; null when in none.
    virtual Window* responderWindow() const = 0;

    // The first-responder protocol: whether the responder takes keyboard
    // input at all, and whether it agrees to take it (or give it up) now.
    virtual bool acceptsFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

    virtual void mouseDown(Event const&) {}
    virtual void mouseUp(Event const&) {}
    virtual void mouseDragged(Event const&) {}
    virtual void rightMouseDown(Event const&) {}
    virtual void rightMouseUp(Event const&) {}
    virtual void rightMouseDragged(Event const&) {}
    virtual void otherMouseDown(Event const&) {}
    virtual void otherMouseUp(Event const&) {}
    virtual void otherMouseDragged(Event const&) {}
    virtual void mouseMoved(Event const&) {}
    virtual void mouseEntered(Event const&) {}
    virtual void mouseExited(Event const&) {}
    virtual void scrollWheel(Event const&) {}
    virtual void magnifyWithEvent(Event const&) {}
    virtual void rotateWithEvent(Event const&) {}
    virtual void swipeWithEvent(Event const&) {}
    virtual void keyDown(Event const&) {}
    virtual void keyUp(Event const&) {}
    virtual void flagsChanged(Event const&) {}
    // Whether the responder, as the first responder, sees key-downs before
    // the window's key equivalents (one that edits text does): the window
    // then hands it each key-down through keyDownFirst, and offers its key
    // equivalents (the default button's Return, a cancel button's Escape)
    // only the keys it leaves; what they leave too reaches its keyDown.
    virtual bool takesKeysFirst() const { return false; }
    // A key-down for a responder that takes keys first; true when it used
    // the key, false when it leaves it to the window.
    virtual bool keyDownFirst(Event const& event)
    {
        keyDown(event);
        return true;
    }
    // A key-down offered before the first responder sees it (a key
    // equivalent); true when the responder used it.
    virtual bool performKeyEquivalent(Event const&) { return false; }
    // An action message sent by name ("cut:", "copy:", ...); whether the
    // responder performed it. None here.
    virtual bool tryToPerform(std::string_view) { return false; }
};

} // namespace plat::ui
