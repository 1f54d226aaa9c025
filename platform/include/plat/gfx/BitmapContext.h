#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/Image.h"
#include "plat/gfx/PixelFormat.h"

namespace plat::gfx {

// A context that draws into the caller's memory, in one of the stand-in's
// layouts (plat/gfx/PixelFormat.h; every one but non-premultiplied ARGB32).
// When a call returns the caller's bytes are the store, and the caller may
// change them between calls.
//
// Memory in Cairo's own layout (kNativeARGB32Pre: premultiplied alpha first
// in the host's 32-bit byte order), with rows on word boundaries, is drawn in
// where it lies: no shadow, no conversion. The stand-in's window rasters take
// it. For any other memory Cairo draws into a shadow raster (premultiplied
// ARGB32, one word a pixel) of the same size: around every painting call the
// shadow is converted from the caller's bytes over the area the call may
// change, the call draws, and the pixels it did change are converted back.
// Pixels the call left alone keep their bytes exactly, even where the shadow
// holds less precision than the layout (16-bit grey). Simple paints into
// either 32-bit premultiplied layout skip Cairo and go to the memory
// directly (plat/gfx/Context.h).
//
// Colours reach the layouts without colour matching: grey from RGB is
// (77 R + 150 G + 29 B + 128) / 256 (16-bit grey the same, scaled to 65535);
// 5-bit components are the top five bits of 8 and grow back by repeating
// their top bits; layouts without alpha take the premultiplied colour, which
// is the colour composited on black.
//
// The first row in memory is the top of the device space (the largest y).
class BitmapContext : public Context {
public:
    // Null for null data, an empty size, a size Cairo cannot draw (over
    // 32767 pixels a side), a null space, a layout the context does not take
    // or a row length shorter than a row's pixels. The caller's memory must
    // hold height rows and outlive the context.
    static Ref<BitmapContext> Create(void* data, std::size_t width, std::size_t height,
                                     std::size_t bitsPerComponent, std::size_t bytesPerRow,
                                     ColorSpace* space, std::uint32_t bitmapInfo);

    void* GetData() const { return m_data; }
    std::size_t GetWidth() const { return RasterWidth(); }
    std::size_t GetHeight() const { return RasterHeight(); }
    std::size_t GetBytesPerRow() const { return m_bytesPerRow; }
    std::size_t GetBitsPerComponent() const;
    std::size_t GetBitsPerPixel() const;
    std::uint32_t GetAlphaInfo() const;
    // The alpha setting and the byte order.
    std::uint32_t GetBitmapInfo() const;
    ColorSpace* GetColorSpace() const { return m_space.Get(); }
    PixelFormat Format() const { return m_format; }

    // An image of the context's pixels as they are now, in the context's
    // layout, owning a copy of them.
    Ref<Image> CreateImage() const;

private:
    BitmapContext(std::uint8_t* data, std::size_t width, std::size_t height, std::size_t bytesPerRow,
                  PixelFormat format, Ref<ColorSpace> space);

    void WillPaint(Area const& area) override;
    void DidPaint(Area const& area) override;

    std::uint8_t* m_data;
    std::size_t m_bytesPerRow;
    PixelFormat m_format;
    Ref<ColorSpace> m_space;
    // The shadow over the area before the call; grown as needed, never
    // cleared, as every word is written before it is read.
    std::unique_ptr<std::uint32_t[]> m_before;
    std::size_t m_beforeCapacity = 0;
};

} // namespace plat::gfx
