/*
 * Shows one document view through a window of its own size, moved down the document by a single
 * vertical offset. The document is shared, but it holds a plain pointer back to this view and a
 * window pointer copied from it, so both are kept in step whenever the document, the window or
 * this view's life changes. The content frame is the base for scrolling limits, hit tests and
 * drawing. Scroll requests end in one clamp, and drawing turns the offset into a translation and a
 * knob position.
 */
#include "plat/ui/ScrollView.h"

#include <algorithm>

#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"

namespace plat::ui {

ScrollView::ScrollView(Rect frame) : Control(frame) {}

ScrollView::~ScrollView()
{
    // The document is shared and may outlive this view, so its plain pointers must be cleared
    // here.
    if (m_document) {
        attach(*m_document, nullptr);
        m_document->m_scrollView = nullptr;
    }
}

void ScrollView::attach(View& document, Window* window)
{
    // The document already carries its new window when the old one is told to forget departed
    // responders.
    Window* const before = document.m_window;
    document.m_window = window;
    // A responder that leaves the window with the document is forgotten.
    if (before && before != window)
        before->forgetDeparted();
}

void ScrollView::setDocumentView(std::shared_ptr<View> document)
{
    if (document == m_document)
        return;
    // The old document is detached while m_document still holds it; the assignment below may
    // destroy it.
    if (m_document) {
        m_document->m_scrollView = nullptr;
        attach(*m_document, nullptr);
    }
    m_document = std::move(document);
    m_offset = 0;
    if (m_document) {
        m_document->m_scrollView = this;
        attach(*m_document, window());
    }
}

void ScrollView::viewDidMoveToWindow()
{
    if (m_document)
        attach(*m_document, window());
}

// The area left inside the border and beside the scroller, never negative. With a frame of 200 by
// 100, a border of 1 and a scroller of 15, it is 183 by 98 at (1, 1).
Rect ScrollView::contentFrame() const
{
    double const border = borderWidth();
    Rect const frame = gfx::Standardized(this->frame());
    double const width = std::max(0.0, frame.width - 2 * border - (m_vertical ? kScrollerWidth : 0.0));
    double const height = std::max(0.0, frame.height - 2 * border);
    return {{border, border}, width, height};
}

gfx::Size ScrollView::contentSize() const
{
    Rect const content = contentFrame();
    return {content.width, content.height};
}

Rect ScrollView::documentVisibleRect() const
{
    gfx::Size const size = contentSize();
    return {{0, m_offset}, size.width, size.height};
}

// A document 300 high in a content area 100 high allows offsets 0 to 200; one that fits, or no
// document, allows 0 alone.
void ScrollView::scrollToOffset(double offset)
{
    double const documentHeight = m_document ? m_document->frame().height : 0.0;
    double const most = std::max(0.0, documentHeight - contentSize().height);
    m_offset = std::clamp(offset, 0.0, most);
}

void ScrollView::scrollRectToVisible(Rect rect)
{
    rect = gfx::Standardized(rect);
    double const height = contentSize().height;
    double offset = m_offset;
    if (rect.origin.y + rect.height > offset + height)
        offset = rect.origin.y + rect.height - height;
    // The top edge is tested last, so a rectangle taller than the view shows its top. With a
    // height of 100 and offset 0, a rectangle at 50 that is 200 high first gives 150, then 50.
    if (rect.origin.y < offset)
        offset = rect.origin.y;
    scrollToOffset(offset);
}

Responder* ScrollView::hitTest(Point local)
{
    if (m_document && contentFrame().contains(local))
        return m_document.get();
    return Control::hitTest(local);
}

void ScrollView::drawRect(Rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    Rect const bounds{{}, frame().width, frame().height};
    Rect const content = contentFrame();
    if (m_border != kNoBorder) {
        context.SaveGState();
        context.SetRGBFillColor(0.5, 0.5, 0.5, 1.0);
        gfx::FrameRect(bounds);
        context.RestoreGState();
    }
    if (m_document) {
        context.SaveGState();
        // The clip is set before the translation because content is in this view's coordinates.
        // Afterwards the document's row m_offset falls on the content's top edge.
        context.ClipToRect(content);
        context.TranslateCTM(content.origin.x, content.origin.y - m_offset);
        m_document->drawRect(documentVisibleRect());
        context.RestoreGState();
    }
    if (m_vertical) {
        // The track, and a knob as tall as the part shown is of the whole.
        Rect const track{{content.origin.x + content.width, content.origin.y}, kScrollerWidth, content.height};
        // A document shorter than the content counts as the content's height, so its knob fills
        // the track. For a document of 400, content of 100 and offset of 300, the knob is 25 high
        // and starts 75 down, which is the end of the track.
        double const whole = m_document ? std::max(m_document->frame().height, content.height) : content.height;
        double const knobHeight = whole > 0 ? track.height * content.height / whole : track.height;
        double const knobTop = whole > 0 ? track.origin.y + track.height * m_offset / whole : track.origin.y;
        context.SaveGState();
        context.SetRGBFillColor(0.93, 0.93, 0.93, 1.0);
        context.FillRect(track);
        context.SetRGBFillColor(0.7, 0.7, 0.7, 1.0);
        context.FillRect({{track.origin.x + 3, knobTop + 1}, track.width - 6, std::max(0.0, knobHeight - 2)});
        context.RestoreGState();
    }
}

} // namespace plat::ui
