/*
 * Keeps a view's pixels and redraws the parts marked as out of date. Marking a rectangle clips it
 * to the view, merges it with the marks it covers or is covered by, and schedules one run loop
 * observer that later walks the visible windows and draws what they have marked. Drawing creates
 * the raster on first use, flips the coordinates so that rows run from the top, and paints
 * background, content and then the window's controls. A new frame or scale throws the raster away
 * and marks the whole view, so pointers into the old pixels end there.
 */
#include "plat/ui/View.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/gfx/PixelFormat.h"
#include "plat/loop/Observer.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Beep.h"
#include "plat/ui/Control.h"
#include "plat/ui/Window.h"
#include "ui/DisplayPass.h"

namespace plat::ui {

namespace {

// After every observer the program may have: what those observers mark is
// drawn in the same pass.
constexpr int kDisplayOrder = 2000000;

// The display pass's observer, while one is scheduled; the test state's
// reset takes every observer away, and the next mark schedules a new one.
std::weak_ptr<loop::Observer> gDisplayObserver;

// Shared edges count as covered, so a rectangle covers itself and marking the same one twice keeps
// a single entry.
bool Covers(Rect const& outer, Rect const& inner)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y
        && inner.origin.x + inner.width <= outer.origin.x + outer.width
        && inner.origin.y + inner.height <= outer.origin.y + outer.height;
}

// The part of `r` within `within`; none when they do not meet.
bool Clipped(Rect r, Rect const& within, Rect& out)
{
    r = gfx::Standardized(r);
    double const left = std::max(r.origin.x, within.origin.x);
    double const top = std::max(r.origin.y, within.origin.y);
    double const right = std::min(r.origin.x + r.width, within.origin.x + within.width);
    double const bottom = std::min(r.origin.y + r.height, within.origin.y + within.height);
    // Rectangles that only touch do not meet. The negated form also turns away NaN edges, for
    // which each comparison is false.
    if (!(left < right && top < bottom))
        return false;
    out = {{left, top}, right - left, bottom - top};
    return true;
}

// The smallest rectangle around all of them; the list must not be empty. (0,0) 10 by 10 and (20,5)
// 10 by 10 give (0,0) 30 by 15.
Rect Enclosing(std::vector<Rect> const& rects)
{
    double left = rects.front().origin.x, top = rects.front().origin.y;
    double right = left + rects.front().width, bottom = top + rects.front().height;
    for (Rect const& r : rects) {
        left = std::min(left, r.origin.x);
        top = std::min(top, r.origin.y);
        right = std::max(right, r.origin.x + r.width);
        bottom = std::max(bottom, r.origin.y + r.height);
    }
    return {{left, top}, right - left, bottom - top};
}

} // namespace

std::shared_ptr<TrackingArea> TrackingArea::create(Rect rect, unsigned int options, Responder* owner)
{
    return std::shared_ptr<TrackingArea>(new TrackingArea(rect, options, owner));
}

// Whether the pointer counts as inside at the start comes from the kAssumeInside option.
TrackingArea::TrackingArea(Rect rect, unsigned int options, Responder* owner)
    : m_rect(rect), m_options(options), m_owner(owner), m_inside((options & kAssumeInside) != 0)
{
}

// A scale that is zero, negative or NaN becomes 1, so later sizes can be multiplied by it without
// a check.
View::View(Rect frame, double backingScale) : m_frame(frame), m_scale(backingScale > 0 ? backingScale : 1.0) {}

View::~View() = default;

// The raster is dropped even when only the origin changes. frameDidChange comes last and sees the
// new frame with the whole view marked.
void View::setFrame(Rect frame)
{
    m_frame = frame;
    dropBacking();
    frameDidChange();
}

void View::setBackingScaleFactor(double scale)
{
    // Turns away zero, negative and NaN scales; an unchanged scale keeps the raster.
    if (!(scale > 0) || scale == m_scale)
        return;
    m_scale = scale;
    dropBacking();
    viewDidChangeBackingProperties();
}

void View::dropBacking()
{
    // The old raster goes; a new one is made when needed.
    m_made = false;
    // The context draws into m_pixels, so it is let go before that storage is freed.
    m_backing = nullptr;
    m_pixels.clear();
    // clear alone keeps the capacity; this asks for the memory back.
    m_pixels.shrink_to_fit();
    m_bytesPerRow = 0;
    // All of the new raster is to be drawn.
    m_dirty.clear();
    setNeedsDisplay(true);
}

// Null when the view has no size, is larger than the backing limit or the context could not be
// made. The pointer holds until the next setFrame or change of scale.
gfx::BitmapContext* View::backing() const
{
    makeBacking();
    return m_backing.Get();
}

std::uint8_t const* View::pixels() const
{
    makeBacking();
    return m_pixels.data();
}

std::size_t View::bytesPerRow() const
{
    makeBacking();
    return m_bytesPerRow;
}

// Makes the raster on first use. m_made records the attempt rather than its success, so a view
// that cannot have one does not try again at every call.
void View::makeBacking() const
{
    if (m_made)
        return;
    m_made = true;
    m_backing = nullptr;
    // Written as a negated test so that NaN sides are refused along with those over the limit.
    if (!(m_frame.width <= kLargestBackedSide && m_frame.height <= kLargestBackedSide)) {
        m_bytesPerRow = 0;
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        return;
    }
    // Rounded up so that a partly covered pixel still has storage: 33.3 units at scale 1 need 34
    // pixels, and at four bytes each a row takes 136 bytes.
    std::size_t const width = static_cast<std::size_t>(std::max(0.0, std::ceil(m_frame.width * m_scale)));
    std::size_t const height = static_cast<std::size_t>(std::max(0.0, std::ceil(m_frame.height * m_scale)));
    m_bytesPerRow = width * 4;
    m_pixels.assign(m_bytesPerRow * height, 0);
    // A side of zero leaves no storage to draw into, and m_backing stays null.
    if (m_pixels.empty())
        return;
    gfx::Ref<gfx::ColorSpace> const space = gfx::ColorSpace::CreateDeviceRGB();
    // Cairo's own layout, so that drawing goes straight into the raster.
    m_backing = gfx::BitmapContext::Create(m_pixels.data(), width, height, 8, m_bytesPerRow, space.Get(),
                                           gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Host);
    // Callers draw in the view's units; this scale turns them into pixels.
    if (m_backing)
        m_backing->ScaleCTM(m_scale, m_scale);
}

// Draws at once, marked or not. Marks wholly inside the rectangle are dropped as done; those only
// partly inside remain for the next pass.
void View::displayRect(Rect rect)
{
    rect = gfx::Standardized(rect);
    std::erase_if(m_dirty, [&rect](Rect const& dirty) { return Covers(rect, dirty); });
    draw({rect});
}

void View::draw(std::vector<Rect> const& rects)
{
    makeBacking();
    if (!m_backing || rects.empty())
        return;
    Rect const whole = Enclosing(rects);
    gfx::Context& context = *m_backing;
    context.SaveGState();
    // Together with the scale below this puts the origin at the top: in a view 100 high, y 10
    // lands on 100 - 10 = 90 in the context's own upward axis.
    context.TranslateCTM(0, m_frame.height);
    context.ScaleCTM(1, -1);
    context.ClipToRects(rects.data(), rects.size());
    gfx::Ref<gfx::GraphicsContext> const graphics = gfx::GraphicsContext::Create(m_backing.Get(), true);
    // Drawing may draw again (a synchronous display from inside a draw):
    // each draw has its own rectangles.
    std::vector<Rect> const outer = std::exchange(m_beingDrawn, rects);
    // Puts back the rectangles of the draw this one interrupted, also when drawing throws.
    struct Back {
        std::vector<Rect>& drawn;
        std::vector<Rect> const& outer;
        ~Back() { drawn = outer; }
    } const back{m_beingDrawn, outer};
    {
        gfx::ScopedCurrentContext current(graphics.Get());
        if (m_window && m_window->backgroundColor()) {
            auto const& [r, g, b, a] = *m_window->backgroundColor();
            context.SaveGState();
            context.SetRGBFillColor(r, g, b, a);
            context.FillRect(whole);
            context.RestoreGState();
        }
        // Gets the enclosing rectangle, which may be larger than what was asked for; the clip
        // above keeps the paint inside the actual rectangles.
        drawRect(whole);
        if (m_window)
            drawControls(whole);
    }
    context.RestoreGState();
}

void View::setNeedsDisplayInRect(Rect rect)
{
    Rect within;
    if (!Clipped(rect, {{0, 0}, m_frame.width, m_frame.height}, within))
        return;
    for (Rect const& dirty : m_dirty)
        if (Covers(dirty, within))
            return;
    // Marks that merely overlap are both kept; only those wholly inside the new one go.
    std::erase_if(m_dirty, [&within](Rect const& dirty) { return Covers(within, dirty); });
    m_dirty.push_back(within);
    detail::scheduleDisplay();
}

// Passing false forgets the marks. A pass already scheduled still runs and finds nothing to draw
// here.
void View::setNeedsDisplay(bool needs)
{
    if (needs)
        setNeedsDisplayInRect({{0, 0}, m_frame.width, m_frame.height});
    else
        m_dirty.clear();
}

void View::displayIfNeeded()
{
    if (m_dirty.empty())
        return;
    // Taken before drawing, so what the drawing itself marks goes to a new list and is left for a
    // later pass.
    std::vector<Rect> const rects = std::move(m_dirty);
    m_dirty.clear();
    draw(rects);
}

// Null and an area already in the list are ignored, so removing an area once is enough.
void View::addTrackingArea(std::shared_ptr<TrackingArea> area)
{
    if (area && std::find(m_trackingAreas.begin(), m_trackingAreas.end(), area) == m_trackingAreas.end())
        m_trackingAreas.push_back(std::move(area));
}

void View::removeTrackingArea(std::shared_ptr<TrackingArea> const& area)
{
    std::erase(m_trackingAreas, area);
}

void View::keyDown(Event const&) { Beep(); }

namespace detail {

// Any number of marks share one valid observer.
void scheduleDisplay()
{
    if (std::shared_ptr<loop::Observer> const scheduled = gDisplayObserver.lock(); scheduled && scheduled->isValid())
        return;
    std::shared_ptr<loop::Observer> const observer
        = loop::Observer::create(loop::kActivityBeforeWaiting, true, kDisplayOrder,
                                 [](loop::Observer&, unsigned) { displayWindows(); });
    loop::RunLoop::main().addObserver(observer, loop::kCommonModes);
    // Held weakly, so this does not keep an observer alive once the loop has let go of it.
    gDisplayObserver = observer;
}

void displayWindows()
{
    // A draw may close windows or open others: the list is read again for
    // each window.
    for (int const number : Window::windowNumbersFrontToBack()) {
        // Null when an earlier draw in this pass destroyed the window.
        Window* const window = Window::withNumber(number);
        if (window && window->contentView())
            window->contentView()->displayIfNeeded();
    }
}

} // namespace detail

namespace {

// Draws the control over the part of `rect` (the holder's coordinates, the
// current user space) that its frame covers, then what it holds, each
// clipped to the control's frame.
void DrawControl(gfx::Context& context, Control& control, Rect rect)
{
    // Hiding a control also hides what it holds, since the subviews are not reached.
    if (control.isHidden())
        return;
    Rect const frame = gfx::Standardized(control.frame());
    double const left = std::max(rect.origin.x, frame.origin.x);
    double const top = std::max(rect.origin.y, frame.origin.y);
    double const right = std::min(rect.origin.x + rect.width, frame.origin.x + frame.width);
    double const bottom = std::min(rect.origin.y + rect.height, frame.origin.y + frame.height);
    if (!(left < right && top < bottom))
        return;
    context.SaveGState();
    context.ClipToRect({ { left, top }, right - left, bottom - top });
    context.TranslateCTM(frame.origin.x, frame.origin.y);
    // The visible part in the control's own coordinates. A frame at (20,10) of 50 by 30 and a rect
    // at (30,0) of 100 by 25 meet at (30,10), which gives (10,0) 40 by 15 inside.
    Rect const inside { { left - frame.origin.x, top - frame.origin.y }, right - left, bottom - top };
    control.drawRect(inside);
    // Drawn after the control and within its clip, so subviews lie on top of it and cannot paint
    // outside it.
    for (Control* const subview : control.subviews())
        DrawControl(context, *subview, inside);
    context.RestoreGState();
}

} // namespace

// Called from draw, which has set up the flipped space; both the window and the raster must exist.
void View::drawControls(Rect rect)
{
    rect = gfx::Standardized(rect);
    for (Control* const control : m_window->controls())
        DrawControl(*m_backing, *control, rect);
}

// Copies pixels already drawn and marks nothing, so the strip the move uncovers keeps its old
// pixels until something draws there.
void View::scrollRect(Rect rect, gfx::Size delta)
{
    makeBacking();
    if (m_pixels.empty())
        return;
    long const rasterWidth = static_cast<long>(m_bytesPerRow / 4);
    long const rasterHeight = static_cast<long>(m_pixels.size() / m_bytesPerRow);
    // The rectangle in raster pixels (rows from the top, as the view is
    // flipped), cut to the raster.
    rect = gfx::Standardized(rect);
    long const left = std::clamp(std::lround(rect.origin.x * m_scale), 0L, rasterWidth);
    long const top = std::clamp(std::lround(rect.origin.y * m_scale), 0L, rasterHeight);
    // The lower bound is `left`, so the width cannot come out negative even when the rectangle
    // lies outside the raster.
    long const right = std::clamp(std::lround((rect.origin.x + rect.width) * m_scale), left, rasterWidth);
    long const bottom = std::clamp(std::lround((rect.origin.y + rect.height) * m_scale), top, rasterHeight);
    long const dx = std::lround(delta.width * m_scale);
    long const dy = std::lround(delta.height * m_scale);
    // Where the moved pixels land, inside the rectangle.
    long const toLeft = std::max(left, left + dx), toRight = std::min(right, right + dx);
    // Rows 0 to 100 moved by 10 land on 10 to 100, read from 0 to 90; what would leave the
    // rectangle is cut off.
    long const toTop = std::max(top, top + dy), toBottom = std::min(bottom, bottom + dy);
    if (toLeft >= toRight || toTop >= toBottom)
        return;
    std::size_t const bytes = static_cast<std::size_t>(toRight - toLeft) * 4;
    auto row = [&](long y) {
        std::uint8_t* const to = m_pixels.data() + static_cast<std::size_t>(y) * m_bytesPerRow
            + static_cast<std::size_t>(toLeft) * 4;
        std::uint8_t const* const from = m_pixels.data() + static_cast<std::size_t>(y - dy) * m_bytesPerRow
            + static_cast<std::size_t>(toLeft - dx) * 4;
        // With no vertical move, source and target share a row and may overlap, which memcpy does
        // not allow.
        std::memmove(to, from, bytes);
    };
    // Rows are taken in the order that reads each before it is written.
    if (dy > 0)
        for (long y = toBottom - 1; y >= toTop; --y)
            row(y);
    else
        for (long y = toTop; y < toBottom; ++y)
            row(y);
}

} // namespace plat::ui
