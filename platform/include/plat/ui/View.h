#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/Geometry.h"
#include "plat/ui/Rect.h"
#include "plat/ui/Responder.h"

namespace plat::ui {

class Pasteboard;
class ScrollView;
class Window;
struct DraggingInfo;
struct Event;

// A rectangle of a view that reports the pointer to its owner: mouseEntered
// and mouseExited as the pointer crosses its edge, mouseMoved while it moves
// inside, as its options ask (the platform's values). The view keeps its
// areas (View::addTrackingArea); the owner is not owned.
class TrackingArea {
public:
    enum Options : unsigned int {
        kMouseEnteredAndExited = 0x1,
        kMouseMoved = 0x2,
        kCursorUpdate = 0x4,
        kActiveWhenFirstResponder = 0x10,
        kActiveInKeyWindow = 0x20,
        kActiveInActiveApp = 0x40,
        kActiveAlways = 0x80,
        kAssumeInside = 0x100,
        // The rectangle is the view's bounds, whatever its size.
        kInVisibleRect = 0x200,
        kEnabledDuringMouseDrag = 0x400,
    };

    static std::shared_ptr<TrackingArea> create(Rect rect, unsigned int options, Responder* owner);

    Rect rect() const { return m_rect; }
    unsigned int options() const { return m_options; }
    Responder* owner() const { return m_owner; }
    // Whether the pointer was inside when it last moved.
    bool isInside() const { return m_inside; }

private:
    friend struct TrackingAccess;
    TrackingArea(Rect rect, unsigned int options, Responder* owner);

    Rect m_rect;
    unsigned int m_options;
    Responder* m_owner;
    bool m_inside;
};

// A window's content view: a frame in the window (origin at the content's
// bottom left) and a backing raster the view draws into, one device pixel
// per point times the backing scale. The view is flipped: its own
// coordinates run from its top left, y down.
//
// displayRect draws synchronously: it makes a graphics context over the
// backing raster current, flipped so that user space is the view's
// coordinates (in points), clipped to the rectangle, fills it with the
// window's background colour when the window has one, calls drawRect, has
// the window's controls that meet the rectangle draw (Control::drawRect),
// and puts the previous current context back. scrollRect moves the pixels of a
// rectangle; what moves out of it is lost, what it leaves behind keeps its
// old pixels.
//
// Dirty rectangles and the display pass. setNeedsDisplayInRect marks a
// rectangle (within the bounds) as needing display; a rectangle inside one
// already marked adds nothing, one that holds marked ones replaces them.
// Each time a loop is about to wait, after the program's own observers,
// the display pass draws the marked rectangles of the content views of the
// windows on screen: once per view, clipped to the rectangles, drawRect
// given the smallest rectangle that holds them all and getRectsBeingDrawn
// the rectangles themselves. A window off the screen keeps its marks until
// it shows. displayRect draws at once and takes the marks it covers.
//
// The view is a responder (plat/ui/Responder.h) of its window: what its
// window hands it of the user's input goes to the overrides; a key-down
// that no override takes ends the chain with a beep, as on the platform.
//
// As a window server keeps no backing store for a window larger than it
// can show, a view wider or taller than kLargestBackedSide points has no
// raster (no backing context, no pixels) and draws nothing.
class View : public Responder {
public:
    static constexpr double kLargestBackedSide = 10000.0;

    explicit View(Rect frame, double backingScale = 1.0);
    virtual ~View();
    View(View const&) = delete;
    View& operator=(View const&) = delete;

    Rect frame() const { return m_frame; }
    // Resizes the backing raster, which starts over clear (or goes, for a
    // frame larger than kLargestBackedSide), then tells the view
    // (frameDidChange).
    void setFrame(Rect frame);
    bool isFlipped() const { return true; }
    double backingScaleFactor() const { return m_scale; }
    // The raster at another scale (its window moved to a screen of that
    // scale): it starts over clear, all of it to be drawn, and the view
    // hears viewDidChangeBackingProperties. Nothing for the same scale or
    // one that is not positive.
    void setBackingScaleFactor(double scale);
    Window* window() const { return m_window; }
    // The scroll view whose document the view is (it then belongs to the
    // scroll view's window and draws through it); null for none.
    ScrollView* enclosingScrollView() const { return m_scrollView; }

    // The raster is made when it is first needed (a view that is never
    // drawn or read costs no pixels), clear.
    // The raster's context (device space: y up, origin at the bottom left).
    gfx::BitmapContext* backing() const;
    // The raster's pixels: premultiplied words, alpha in the top byte, in the
    // host's byte order (gfx::kNativeARGB32Pre), which Cairo draws in where
    // they lie. plat::testing::PixelAt reads them whatever the layout.
    std::uint8_t const* pixels() const;
    std::size_t bytesPerRow() const;

    void displayRect(Rect rect);
    // Moves the pixels of `rect` (view coordinates) by `delta` (points),
    // within the rectangle.
    void scrollRect(Rect rect, gfx::Size delta);

    // -- Dirty rectangles (see above)

    void setNeedsDisplayInRect(Rect rect);
    // True marks the whole bounds; false takes every mark.
    void setNeedsDisplay(bool needs);
    bool needsDisplay() const { return !m_dirty.empty(); }
    std::vector<Rect> const& dirtyRects() const { return m_dirty; }
    // Draws the marked rectangles now, when there are any.
    void displayIfNeeded();
    // While drawRect runs, the rectangles it is to draw; else none.
    std::vector<Rect> const& getRectsBeingDrawn() const { return m_beingDrawn; }

    // -- Tracking areas

    void addTrackingArea(std::shared_ptr<TrackingArea> area);
    void removeTrackingArea(std::shared_ptr<TrackingArea> const& area);
    std::vector<std::shared_ptr<TrackingArea>> const& trackingAreas() const { return m_trackingAreas; }

    // -- Responder

    Window* responderWindow() const override { return m_window; }
    // The end of the chain: a beep.
    void keyDown(Event const& event) override;
    // Whether a click that makes the window key also reaches the view
    // (else it only brings the window forward); no here.
    virtual bool acceptsFirstMouse(Event const* event) { return false; }
    virtual bool isOpaque() const { return false; }
    // The backing scale of the view's window changed (it moved to a screen
    // of another scale); nothing here.
    virtual void viewDidChangeBackingProperties() {}

    // -- Drag and drop
    //
    // A drag passes over the view only when the view took one of the types
    // the drag's pasteboard offers. The view that starts a drag is its
    // source: it says which operations (plat/ui/DraggingInfo.h) it allows
    // and hears where the drag ended. While the drag runs, the view under
    // the pointer (the content view of the front-most window there) is told
    // that the drag entered, moved over and left it, or is asked to take
    // the drop; each answer names the operation it would do, none refusing.

    // The pasteboard types the view takes in a drag; registering again
    // replaces them.
    void registerForDraggedTypes(std::vector<std::string> types) { m_draggedTypes = std::move(types); }
    void unregisterDraggedTypes() { m_draggedTypes.clear(); }
    std::vector<std::string> const& registeredDraggedTypes() const { return m_draggedTypes; }

    // Runs a drag of the image with the pasteboard's data, as the user
    // moves it, and returns when it ends. The image's bottom left lies at
    // `at` (this view's coordinates; moved by `offset`), under the pointer
    // of the mouse-down `event`, and follows the pointer. The drag takes the
    // pointer's events: the mouse-drags and the release queued for the
    // application are its own. The operation is the one the view under the
    // pointer last answered, within what the source allows with the
    // modifiers held (option: copy only, control: link only, command:
    // generic only, command and option: copy or generic); a drop it does
    // not take (it answered none, or refused to perform), a drop over no
    // view and a cancel are none, and a drop on the trash is delete when
    // the source allows it. The source then hears of the end
    // (draggedImageEndedAt), with where the image was let go.
    //
    // The user's moves come from the scripted user (plat/testing/User.h);
    // under test a drag with no drag next in the script fails the test, and
    // with the real clock it ends at once with none.
    void dragImage(gfx::Image* image, Point at, gfx::Size offset, Event const& event, Pasteboard& pasteboard,
                   View* source, bool slideBack);

    // As a destination: the drag came over the view, moved over it, left
    // it; each answer is the operation the view would do (none here).
    virtual unsigned draggingEntered(DraggingInfo const& info) { return 0; }
    virtual unsigned draggingUpdated(DraggingInfo const& info) { return 0; }
    virtual void draggingExited(DraggingInfo const& info) {}
    // The drop: asked whether it will be taken, then to take it, then told
    // it was done; a refusal at either question drops nothing.
    virtual bool prepareForDragOperation(DraggingInfo const& info) { return true; }
    virtual bool performDragOperation(DraggingInfo const& info) { return false; }
    virtual void concludeDragOperation(DraggingInfo const& info) {}
    // As a source: the operations it allows within this program and to
    // others (copy here), and the end of its drag, with the image's bottom
    // left on the screen and the operation done.
    virtual unsigned draggingSourceOperationMaskForLocal(bool local) { return 1; }
    virtual void draggedImageEndedAt(gfx::Image* image, Point screenPoint, unsigned operation) {}

protected:
    // Draws into the current graphics context; nothing here.
    virtual void drawRect(Rect dirty) {}
    // The frame was set; nothing here.
    virtual void frameDidChange() {}

private:
    friend class Window;
    friend class ScrollView;
    void makeBacking() const;
    // The raster goes; the whole view is to be drawn.
    void dropBacking();
    void draw(std::vector<Rect> const& rects);
    void drawControls(Rect rect);

    Rect m_frame;
    double m_scale;
    Window* m_window = nullptr;
    ScrollView* m_scrollView = nullptr;
    mutable bool m_made = false;
    mutable std::vector<std::uint8_t> m_pixels;
    mutable std::size_t m_bytesPerRow = 0;
    mutable gfx::Ref<gfx::BitmapContext> m_backing;
    std::vector<Rect> m_dirty;
    std::vector<Rect> m_beingDrawn;
    std::vector<std::shared_ptr<TrackingArea>> m_trackingAreas;
    std::vector<std::string> m_draggedTypes;
};

} // namespace plat::ui
