#include "plat/ui/View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/gfx/PixelFormat.h"
#include "plat/ui/Control.h"
#include "plat/ui/Window.h"

namespace plat::ui {

View::View(Rect frame, double backingScale) : m_frame(frame), m_scale(backingScale > 0 ? backingScale : 1.0) {}

View::~View() = default;

void View::setFrame(Rect frame)
{
    m_frame = frame;
    // The old raster goes; a new one is made when needed.
    m_made = false;
    m_backing = nullptr;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_bytesPerRow = 0;
    frameDidChange();
}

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

void View::makeBacking() const
{
    if (m_made)
        return;
    m_made = true;
    m_backing = nullptr;
    if (!(m_frame.width <= kLargestBackedSide && m_frame.height <= kLargestBackedSide)) {
        m_bytesPerRow = 0;
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        return;
    }
    std::size_t const width = static_cast<std::size_t>(std::max(0.0, std::ceil(m_frame.width * m_scale)));
    std::size_t const height = static_cast<std::size_t>(std::max(0.0, std::ceil(m_frame.height * m_scale)));
    m_bytesPerRow = width * 4;
    m_pixels.assign(m_bytesPerRow * height, 0);
    if (m_pixels.empty())
        return;
    gfx::Ref<gfx::ColorSpace> const space = gfx::ColorSpace::CreateDeviceRGB();
    // Cairo's own layout, so that drawing goes straight into the raster.
    m_backing = gfx::BitmapContext::Create(m_pixels.data(), width, height, 8, m_bytesPerRow, space.Get(),
                                           gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Host);
    if (m_backing)
        m_backing->ScaleCTM(m_scale, m_scale);
}

void View::displayRect(Rect rect)
{
    makeBacking();
    if (!m_backing)
        return;
    gfx::Context& context = *m_backing;
    context.SaveGState();
    context.TranslateCTM(0, m_frame.height);
    context.ScaleCTM(1, -1);
    context.ClipToRect(gfx::Standardized(rect));
    gfx::Ref<gfx::GraphicsContext> const graphics = gfx::GraphicsContext::Create(m_backing.Get(), true);
    {
        gfx::ScopedCurrentContext current(graphics.Get());
        if (m_window && m_window->backgroundColor()) {
            auto const& [r, g, b, a] = *m_window->backgroundColor();
            context.SaveGState();
            context.SetRGBFillColor(r, g, b, a);
            context.FillRect(gfx::Standardized(rect));
            context.RestoreGState();
        }
        drawRect(rect);
        if (m_window)
            drawControls(rect);
    }
    context.RestoreGState();
}

void View::drawControls(Rect rect)
{
    rect = gfx::Standardized(rect);
    gfx::Context& context = *m_backing;
    for (Control* const control : m_window->controls()) {
        if (control->isHidden())
            continue;
        Rect const frame = gfx::Standardized(control->frame());
        double const left = std::max(rect.origin.x, frame.origin.x);
        double const top = std::max(rect.origin.y, frame.origin.y);
        double const right = std::min(rect.origin.x + rect.width, frame.origin.x + frame.width);
        double const bottom = std::min(rect.origin.y + rect.height, frame.origin.y + frame.height);
        if (!(left < right && top < bottom))
            continue;
        context.SaveGState();
        context.ClipToRect({ { left, top }, right - left, bottom - top });
        context.TranslateCTM(frame.origin.x, frame.origin.y);
        control->drawRect({ { left - frame.origin.x, top - frame.origin.y }, right - left, bottom - top });
        context.RestoreGState();
    }
}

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
    long const right = std::clamp(std::lround((rect.origin.x + rect.width) * m_scale), left, rasterWidth);
    long const bottom = std::clamp(std::lround((rect.origin.y + rect.height) * m_scale), top, rasterHeight);
    long const dx = std::lround(delta.width * m_scale);
    long const dy = std::lround(delta.height * m_scale);
    // Where the moved pixels land, inside the rectangle.
    long const toLeft = std::max(left, left + dx), toRight = std::min(right, right + dx);
    long const toTop = std::max(top, top + dy), toBottom = std::min(bottom, bottom + dy);
    if (toLeft >= toRight || toTop >= toBottom)
        return;
    std::size_t const bytes = static_cast<std::size_t>(toRight - toLeft) * 4;
    auto row = [&](long y) {
        std::uint8_t* const to = m_pixels.data() + static_cast<std::size_t>(y) * m_bytesPerRow
            + static_cast<std::size_t>(toLeft) * 4;
        std::uint8_t const* const from = m_pixels.data() + static_cast<std::size_t>(y - dy) * m_bytesPerRow
            + static_cast<std::size_t>(toLeft - dx) * 4;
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
