#pragma once

#include <memory>
#include <optional>

#include "core/CLifeline.h"
#include "plat/ui/View.h"

namespace Dravon {

class CWindow;

// The content view of a framework window's platform window, and the one
// door through which the platform's mouse, keyboard, gesture, drag and
// drawing requests enter the framework: each becomes a call on its window
// (CWindow::HandleWindowEvent and its kin), on the desktop, on the popup
// stack or on the running tracker, and falls back to the platform view's
// own behaviour where the window did not handle it.
//
// The event gate (ignoreEvent) drops presses, keys and key equivalents of a
// window behind another window's modal session, unless the window works
// while others run modally, it is the modal window or one of its parents,
// or popups are open (the popup stack decides then):
//
//   mouseDown --gate--> clear the tip --popups open?--> CPopup::PassWindowClick
//                                                         | true
//                                                         v
//                                              HandleWindowEvent (else the base)
//
// The window is not owned, and may be null: the window detaches it before
// it goes (init(nullptr)).
//
// A key's handler may close the window outright (a dialog whose OK command
// calls Close, a slider whose step's value message does), and closing the
// window destroys this view. Key-downs (repeats too), key-ups and key
// equivalents reach the window through ForwardKey, which watches the view's
// lifeline: once the view went, nothing of it, of the window or of the
// platform view is touched again, and the key counts as used.
class STRAVELLCocoaContentView : public plat::ui::View {
public:
    // Mouse entered and exited, mouse moved, active in the active
    // application, in the visible rectangle.
    static constexpr unsigned int kTrackingOptions = 0x243;
    // Copy, link, generic, move and delete: not private.
    static constexpr unsigned int kDragSourceOperations = 55;

    STRAVELLCocoaContentView(plat::ui::Rect frame, double backingScale) : View(frame, backingScale) {}

    // Stores the window, makes the tracking area and takes drags of files
    // and URLs.
    void init(CWindow* window);
    CWindow* getDravonWindow() const { return mWindow; }
    // Tells, after a call that may have closed the window (and so destroyed
    // this view), whether the view still stands.
    CLifeline::CWatch Watch() const { return mLifeline.Watch(); }
    plat::ui::TrackingArea const* trackingArea() const { return mTrackingArea.get(); }

    // Whether the event must be dropped (see above).
    bool ignoreEvent(plat::ui::Event const& event) const;
    // The mouse-over state of the window follows the event.
    void doMouseEntered(plat::ui::Event const& event);
    // The tracking area made again, the window's size followed, the whole
    // view marked for display.
    void geometryChanged();

    bool isOpaque() const override;
    bool acceptsFirstMouse(plat::ui::Event const* event) override { return true; }
    bool acceptsFirstResponder() const override;
    bool becomeFirstResponder() override;
    void viewDidChangeBackingProperties() override;

    void mouseDown(plat::ui::Event const& event) override;
    void mouseUp(plat::ui::Event const& event) override;
    void rightMouseDown(plat::ui::Event const& event) override;
    void rightMouseUp(plat::ui::Event const& event) override;
    void otherMouseDown(plat::ui::Event const& event) override;
    void otherMouseUp(plat::ui::Event const& event) override;
    void mouseDragged(plat::ui::Event const& event) override;
    void mouseMoved(plat::ui::Event const& event) override;
    void mouseEntered(plat::ui::Event const& event) override;
    void mouseExited(plat::ui::Event const& event) override;
    void scrollWheel(plat::ui::Event const& event) override;
    void magnifyWithEvent(plat::ui::Event const& event) override;
    void rotateWithEvent(plat::ui::Event const& event) override;
    void swipeWithEvent(plat::ui::Event const& event) override;
    void keyDown(plat::ui::Event const& event) override;
    // While one of the window's fields is edited the content view, as the
    // first responder, gives each key-down to the field editor before the
    // window's buttons see it.
    bool takesKeysFirst() const override;
    bool keyDownFirst(plat::ui::Event const& event) override;
    void keyUp(plat::ui::Event const& event) override;
    void flagsChanged(plat::ui::Event const& event) override;
    bool performKeyEquivalent(plat::ui::Event const& event) override;

    // Drags over the window go to the desktop, which finds the views under
    // them; a drop the desktop does not take is concluded at once. As a
    // source the view allows every operation but the private one, and the
    // running drag hears where it ended.
    unsigned draggingEntered(plat::ui::DraggingInfo const& info) override;
    unsigned draggingUpdated(plat::ui::DraggingInfo const& info) override;
    void draggingExited(plat::ui::DraggingInfo const& info) override;
    bool prepareForDragOperation(plat::ui::DraggingInfo const&) override { return true; }
    bool performDragOperation(plat::ui::DraggingInfo const& info) override;
    void concludeDragOperation(plat::ui::DraggingInfo const& info) override;
    unsigned draggingSourceOperationMaskForLocal(bool) override { return kDragSourceOperations; }
    void draggedImageEndedAt(plat::gfx::Image* image, plat::ui::Point screenPoint, unsigned operation) override;

protected:
    void frameDidChange() override;
    void drawRect(plat::ui::Rect dirty) override;

private:
    // The window's handler with the event; whether it handled it.
    bool Forward(plat::ui::Event const& event);
    // A key event to the window's handler: whether it handled it, or none
    // when the handler closed the window, which destroyed this view.
    std::optional<bool> ForwardKey(plat::ui::Event const& event);
    void MakeTrackingArea();

    CWindow* mWindow = nullptr;
    std::shared_ptr<plat::ui::TrackingArea> mTrackingArea;
    CLifeline mLifeline;
};

} // namespace Dravon
