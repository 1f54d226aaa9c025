#pragma once

#include <cstdint>
#include <vector>

#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/Geometry.h"
#include "plat/ui/Rect.h"

namespace plat::ui {

class Window;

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
// As a window server keeps no backing store for a window larger than it
// can show, a view wider or taller than kLargestBackedSide points has no
// raster (no backing context, no pixels) and draws nothing.
class View {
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
    Window* window() const { return m_window; }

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

protected:
    // Draws into the current graphics context; nothing here.
    virtual void drawRect(Rect dirty) {}
    // The frame was set; nothing here.
    virtual void frameDidChange() {}

private:
    friend class Window;
    void makeBacking() const;
    void drawControls(Rect rect);

    Rect m_frame;
    double m_scale;
    Window* m_window = nullptr;
    mutable bool m_made = false;
    mutable std::vector<std::uint8_t> m_pixels;
    mutable std::size_t m_bytesPerRow = 0;
    mutable gfx::Ref<gfx::BitmapContext> m_backing;
};

} // namespace plat::ui
