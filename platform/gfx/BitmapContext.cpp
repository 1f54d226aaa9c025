/*
 * Lets drawing land in pixel memory supplied by the caller, in whichever supported format it has.
 * When the context cannot draw there directly, it paints on a 32-bit shadow surface: WillPaint
 * loads an area from the caller's pixels, and DidPaint writes it back. The two must therefore run
 * as a pair around each paint, with the same area, since they share the copy kept in `m_before`.
 * Images are made from a copy of the caller's memory, so later drawing does not alter them.
 */
#include "plat/gfx/BitmapContext.h"

#include <cstdlib>
#include <cstring>

#include "gfx/ContextImpl.h"
#include "gfx/ImageSurfaces.h"
#include "gfx/PixelConversion.h"

namespace plat::gfx {
namespace {

// Cairo's image surfaces hold at most this many pixels a side.
constexpr std::size_t kMaxSide = 32767;

// Bits per pixel of a context, as the platform derives them: the space's
// components and the alpha's (or the skipped byte's), 5-bit components in a
// 16-bit pixel.
std::size_t ContextBitsPerPixel(ColorSpace const& space, std::size_t bitsPerComponent, std::uint32_t bitmapInfo)
{
    if (bitsPerComponent == 5)
        return 16;
    // Three components of 8 bits give 24 without alpha and 8 * (3 + 1) = 32 with it; a skipped
    // byte counts just as alpha does.
    bool const extra = (bitmapInfo & kBitmapAlphaInfoMask) != kImageAlphaNone;
    return bitsPerComponent * (space.NumberOfComponents() + (extra ? 1 : 0));
}

} // namespace

BitmapContext::BitmapContext(std::uint8_t* data, std::size_t width, std::size_t height, std::size_t bytesPerRow,
                             PixelFormat format, Ref<ColorSpace> space)
    : Context(width, height, data, bytesPerRow, format), m_data(data), m_bytesPerRow(bytesPerRow), m_format(format),
      m_space(std::move(space))
{
    // A shadow starts as the caller's pixels.
    WillPaint({ 0, 0, static_cast<int>(width), static_cast<int>(height) });
    // No paint follows this first load, so its full-size copy can go. The capacity must be cleared
    // with it, or the next WillPaint would skip the allocation and copy to a null pointer.
    m_before.reset();
    m_beforeCapacity = 0;
}

Ref<BitmapContext> BitmapContext::Create(void* data, std::size_t width, std::size_t height,
                                         std::size_t bitsPerComponent, std::size_t bytesPerRow, ColorSpace* space,
                                         std::uint32_t bitmapInfo)
{
    // Refusing a zero height here also keeps `height - 1` in CreateImage from wrapping round.
    if (!data || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || !space)
        return nullptr;
    std::size_t const bitsPerPixel = ContextBitsPerPixel(*space, bitsPerComponent, bitmapInfo);
    std::optional<PixelFormat> const format = PixelFormatFor(space, bitsPerComponent, bitsPerPixel, bitmapInfo, true);
    // Rows may be padded but not short: 10 pixels of 4 bytes need at least 40. The format is
    // tested first because the size depends on it.
    if (!format || bytesPerRow < width * pixels::BytesPerPixel(*format))
        return nullptr;
    return Ref<BitmapContext>::Adopt(new BitmapContext(static_cast<std::uint8_t*>(data), width, height, bytesPerRow,
                                                       *format, Ref<ColorSpace>::RetainOf(space)));
}

std::size_t BitmapContext::GetBitsPerComponent() const { return gfx::BitsPerComponent(m_format); }
std::size_t BitmapContext::GetBitsPerPixel() const { return gfx::BitsPerPixel(m_format); }
std::uint32_t BitmapContext::GetAlphaInfo() const { return AlphaInfo(m_format); }
std::uint32_t BitmapContext::GetBitmapInfo() const { return BitmapInfo(m_format); }

void BitmapContext::WillPaint(Area const& area)
{
    if (DrawsInPlace())
        return;
    Impl& impl = Internals();
    // Cairo asks for a flush before its pixels are touched from outside, and for the changed area
    // to be marked dirty afterwards, as is done at the end.
    cairo_surface_flush(impl.surface);
    auto* shadow = cairo_image_surface_get_data(impl.surface);
    auto const stride = static_cast<std::size_t>(cairo_image_surface_get_stride(impl.surface));
    std::size_t const pixelBytes = pixels::BytesPerPixel(m_format);
    auto const w = static_cast<std::size_t>(area.width);
    // Premultiplied A, R, G, B goes to the shadow and back without loss, so
    // writing back a pixel the call left alone gives its bytes again: no
    // copy of the area is needed to tell them apart.
    bool const keepBefore = m_format != PixelFormat::ARGB32Pre;
    std::size_t const words = keepBefore ? w * static_cast<std::size_t>(area.height) : 0;
    // The buffer only grows, so repeated paints reuse it. Old contents need not be carried over,
    // as the rows below fill what this area uses.
    if (words > m_beforeCapacity) {
        m_before.reset(new std::uint32_t[words]);
        m_beforeCapacity = words;
    }
    for (int row = 0; row < area.height; ++row) {
        std::size_t const y = static_cast<std::size_t>(area.y + row);
        // The stride counts bytes but `area.x` counts pixels, so it is added after the cast: a
        // stride of 400, `y` 2 and `x` 3 give byte 800 + 12 = 812. The area must lie within the
        // raster, as nothing here clips it.
        auto* shadowRow = reinterpret_cast<std::uint32_t*>(shadow + y * stride) + area.x;
        pixels::ReadRow(m_format, m_data + y * m_bytesPerRow + static_cast<std::size_t>(area.x) * pixelBytes, shadowRow,
                        w);
        if (keepBefore)
            std::memcpy(m_before.get() + static_cast<std::size_t>(row) * w, shadowRow, w * sizeof(std::uint32_t));
    }
    cairo_surface_mark_dirty_rectangle(impl.surface, area.x, area.y, area.width, area.height);
}

void BitmapContext::DidPaint(Area const& area)
{
    if (DrawsInPlace())
        return;
    Impl& impl = Internals();
    // Completes any pending drawing, so that the rows read below hold the finished pixels.
    cairo_surface_flush(impl.surface);
    auto const* shadow = cairo_image_surface_get_data(impl.surface);
    auto const stride = static_cast<std::size_t>(cairo_image_surface_get_stride(impl.surface));
    std::size_t const pixelBytes = pixels::BytesPerPixel(m_format);
    auto const w = static_cast<std::size_t>(area.width);
    // Must be the same test as in WillPaint, which makes no copy for this format.
    bool const keepBefore = m_format != PixelFormat::ARGB32Pre;
    for (int row = 0; row < area.height; ++row) {
        std::size_t const y = static_cast<std::size_t>(area.y + row);
        auto const* words = reinterpret_cast<std::uint32_t const*>(shadow + y * stride) + area.x;
        // The copy is packed without padding, so its rows start at multiples of the area's width
        // and not of the surface's stride.
        pixels::WriteRow(m_format, words, keepBefore ? m_before.get() + static_cast<std::size_t>(row) * w : nullptr,
                         m_data + y * m_bytesPerRow + static_cast<std::size_t>(area.x) * pixelBytes, w);
    }
}

Ref<Image> BitmapContext::CreateImage() const
{
    std::size_t const height = RasterHeight();
    // The last row counts only up to its last pixel, because the caller's memory may end there: 3
    // rows of 48 bytes with 10 pixels of 4 bytes give 2 * 48 + 40 = 136, not 144.
    std::size_t const size = (height - 1) * m_bytesPerRow + RasterWidth() * pixels::BytesPerPixel(m_format);
    void* copy = std::malloc(size);
    if (!copy)
        return nullptr;
    std::memcpy(copy, m_data, size);
    Ref<DataProvider> provider = DataProviderAccess::AdoptCopy(copy, size);
    return Image::Create(RasterWidth(), height, GetBitsPerComponent(), GetBitsPerPixel(), m_bytesPerRow,
                         m_space.Get(), GetBitmapInfo(), provider.Get(), nullptr, true, 0);
}

} // namespace plat::gfx
