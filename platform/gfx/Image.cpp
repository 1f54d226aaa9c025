/*
 * Describes rows of pixels that lie in a data provider, without copying them. Create settles the
 * format and proves that the provider is large enough, so the row arithmetic done later from
 * FirstRow stays within its bytes. A sub-image shares its source's provider, format and row length
 * and differs only in size and byte offset; it holds its own reference, so it may outlive the
 * source image.
 */
#include "plat/gfx/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gfx/PixelConversion.h"

namespace plat::gfx {

Image::Image(std::size_t width, std::size_t height, std::size_t bytesPerRow, PixelFormat format,
             Ref<ColorSpace> space, Ref<DataProvider> provider, std::size_t offset, bool interpolate)
    : Object(ObjectKind::Image), m_width(width), m_height(height), m_bytesPerRow(bytesPerRow), m_format(format),
      m_space(std::move(space)), m_provider(std::move(provider)), m_offset(offset), m_interpolate(interpolate)
{
}

Ref<Image> Image::Create(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                         std::size_t bitsPerPixel, std::size_t bytesPerRow, ColorSpace* space,
                         std::uint32_t bitmapInfo, DataProvider* provider, double const*, bool shouldInterpolate,
                         int)
{
    if (width == 0 || height == 0 || !provider)
        return nullptr;
    std::optional<PixelFormat> const format = PixelFormatFor(space, bitsPerComponent, bitsPerPixel, bitmapInfo, false);
    if (!format)
        return nullptr;
    // Sizes in 128 bits of headroom: a row of pixels, then every row.
    std::size_t const pixelBytes = pixels::BytesPerPixel(*format);
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    // Dividing first shows that width * pixelBytes can't overflow before it is multiplied out.
    // Passing this test also means bytesPerRow is not zero, which the next division relies on.
    if (width > kMax / pixelBytes || bytesPerRow < width * pixelBytes)
        return nullptr;
    // The last row needs its pixels but no padding: 3 rows of 16 bytes with 12 bytes of pixels
    // take 2 * 16 + 12 = 44 bytes. This check keeps that sum from wrapping before it is compared
    // with the provider's size.
    if (height - 1 > (kMax - width * pixelBytes) / bytesPerRow)
        return nullptr;
    if (provider->Size() < (height - 1) * bytesPerRow + width * pixelBytes)
        return nullptr;
    return Ref<Image>::Adopt(new Image(width, height, bytesPerRow, *format, Ref<ColorSpace>::RetainOf(space),
                                       Ref<DataProvider>::RetainOf(provider), 0, shouldInterpolate));
}

Ref<Image> Image::CreateWithImageInRect(Image* image, Rect rect)
{
    if (!image)
        return nullptr;
    // The rect is rounded outward to whole pixels and clipped to the image: x 1.5 with width 2
    // covers columns 1 to 3, as the right edge 3.5 becomes 4.
    double const left = std::max(0.0, std::floor(rect.origin.x));
    double const top = std::max(0.0, std::floor(rect.origin.y));
    double const right = std::min(static_cast<double>(image->m_width), std::ceil(rect.origin.x + rect.width));
    double const bottom = std::min(static_cast<double>(image->m_height), std::ceil(rect.origin.y + rect.height));
    // Catches empty rects and those wholly outside, such as left 10 in an image 8 wide, before the
    // subtraction of unsigned sizes below could wrap.
    if (!(left < right) || !(top < bottom))
        return nullptr;
    auto const x = static_cast<std::size_t>(left), y = static_cast<std::size_t>(top);
    // The source's own offset is included, so a crop of a crop still counts from the start of the
    // provider's data.
    std::size_t const offset = image->m_offset + y * image->m_bytesPerRow + x * pixels::BytesPerPixel(image->m_format);
    return Ref<Image>::Adopt(new Image(static_cast<std::size_t>(right) - x, static_cast<std::size_t>(bottom) - y,
                                       image->m_bytesPerRow, image->m_format, image->m_space, image->m_provider, offset,
                                       image->m_interpolate));
}

std::size_t Image::BitsPerComponent() const { return gfx::BitsPerComponent(m_format); }
std::size_t Image::BitsPerPixel() const { return gfx::BitsPerPixel(m_format); }
std::uint32_t Image::GetAlphaInfo() const { return AlphaInfo(m_format); }
std::uint32_t Image::GetBitmapInfo() const { return BitmapInfo(m_format); }

std::uint8_t const* Image::FirstRow() const
{
    return static_cast<std::uint8_t const*>(m_provider->Data()) + m_offset;
}

} // namespace plat::gfx
