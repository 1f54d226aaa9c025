#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/Geometry.h"
#include "plat/gfx/Object.h"
#include "plat/gfx/PixelFormat.h"

namespace plat::gfx {

// An immutable image: pixels in one of the stand-in's layouts
// (plat/gfx/PixelFormat.h) read from a data provider. An image made over the
// caller's memory copies nothing, and whenever it is drawn it shows the bytes
// the provider holds at that moment. Images that own their pixels (snapshots
// of bitmap contexts) hold them in a provider of their own. Counted.
//
// Drawing converts the pixels into a surface the drawing library takes, once:
// the image keeps it for its life, and an image over the caller's memory
// converts again only when the bytes are no longer those it converted. (Drawn
// the first time straight into A, R, G, B memory, an image over the caller's
// memory is read where it lies and converts nothing.)
//
// Drawing picks the sample of each device pixel by nearest neighbour when the
// image lands on the device at a whole-number scale (1, 2, 3... in each
// direction, flips included) or does not ask for interpolation, so icons
// drawn at 1x and 2x are exact; at any other scale an interpolating image is
// sampled bilinearly. An image more than 32767 pixels wide or high is made,
// and draws nothing.
class Image : public Object {
public:
    // An image over a provider's bytes; the image retains the provider and the
    // colour space. Null for an empty size, a null space or provider, a layout
    // the stand-in does not know, a row length shorter than a row's pixels, or
    // a provider that does not hold every row. The decode array and the
    // rendering intent are accepted and not used.
    static Ref<Image> Create(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                             std::size_t bitsPerPixel, std::size_t bytesPerRow, ColorSpace* space,
                             std::uint32_t bitmapInfo, DataProvider* provider, double const* decode,
                             bool shouldInterpolate, int intent);

    // The part of an image inside `rect`, in the image's pixel coordinates
    // (x to the right and y down from the first row), rounded out to whole
    // pixels and cut to the image; it reads the same bytes. Null when nothing
    // is left or the image is null.
    static Ref<Image> CreateWithImageInRect(Image* image, Rect rect);

    std::size_t Width() const { return m_width; }
    std::size_t Height() const { return m_height; }
    std::size_t BitsPerComponent() const;
    std::size_t BitsPerPixel() const;
    std::size_t BytesPerRow() const { return m_bytesPerRow; }
    std::uint32_t GetAlphaInfo() const;
    // The alpha setting and the byte order.
    std::uint32_t GetBitmapInfo() const;
    ColorSpace* GetColorSpace() const { return m_space.Get(); }
    DataProvider* GetDataProvider() const { return m_provider.Get(); }
    bool ShouldInterpolate() const { return m_interpolate; }

    PixelFormat Format() const { return m_format; }
    // The first byte of the first row.
    std::uint8_t const* FirstRow() const;

private:
    friend struct ImageAccess;
    struct Surfaces; // platform/gfx/ImageSurfaces.cpp
    struct DropSurfaces {
        void operator()(Surfaces* surfaces) const;
    };

    Image(std::size_t width, std::size_t height, std::size_t bytesPerRow, PixelFormat format,
          Ref<ColorSpace> space, Ref<DataProvider> provider, std::size_t offset, bool interpolate);

    std::size_t m_width;
    std::size_t m_height;
    std::size_t m_bytesPerRow;
    PixelFormat m_format;
    Ref<ColorSpace> m_space;
    Ref<DataProvider> m_provider;
    std::size_t m_offset; // of the first row in the provider's bytes
    bool m_interpolate;
    mutable std::unique_ptr<Surfaces, DropSurfaces> m_surfaces;
};

} // namespace plat::gfx
