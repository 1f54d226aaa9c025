#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace plat::gfx {

class ColorSpace;

// The platform's bitmap information word: an alpha setting in the low bits,
// and a byte order. The default order (and 32-bit big-endian, the same thing)
// stores 16-bit pixels high byte first and 32-bit pixels in the memory order
// of their components. 32-bit little-endian words serve premultiplied alpha
// first only: memory B, G, R, A, the layout Cairo draws in on a little-endian
// machine. The host's 32-bit order is that layout wherever Cairo draws in it.
enum : std::uint32_t {
    kImageAlphaNone = 0,
    kImageAlphaPremultipliedLast = 1,
    kImageAlphaPremultipliedFirst = 2,
    kImageAlphaLast = 3,
    kImageAlphaFirst = 4,
    kImageAlphaNoneSkipLast = 5,
    kImageAlphaNoneSkipFirst = 6,
    kImageAlphaOnly = 7,

    kBitmapAlphaInfoMask = 0x1F,
    kBitmapByteOrderMask = 0x7000,
    kBitmapByteOrderDefault = 0,
    kBitmapByteOrder32Little = 0x2000,
    kBitmapByteOrder32Big = 0x4000,
    kBitmapByteOrder32Host = std::endian::native == std::endian::little ? kBitmapByteOrder32Little
                                                                        : kBitmapByteOrder32Big,
};

// The pixel layouts the stand-in reads and writes, in memory order:
//
//   Gray8        1 byte, grey                       grey space, 8/8,  alpha none
//   Gray16       2 bytes, grey, high byte first     grey space, 16/16, alpha none
//   RGB555       2 bytes, 0rrrrrgg gggbbbbb         RGB, 5/16, alpha none-skip-first
//   RGB24        R, G, B                            RGB, 8/24, alpha none
//   ARGB32Pre    A, R, G, B, colour premultiplied   RGB, 8/32, alpha premultiplied-first
//   ARGB32       A, R, G, B, colour not premultiplied  RGB, 8/32, alpha first (images only)
//   XRGB32       ignored byte, R, G, B              RGB, 8/32, alpha none-skip-first
//   BGRA32Pre    B, G, R, A, colour premultiplied   RGB, 8/32, premultiplied-first,
//                                                   32-bit little-endian
//
// (bits per component / bits per pixel). Anything else is refused: the
// factory that was asked answers null.
enum class PixelFormat {
    Gray8,
    Gray16,
    RGB555,
    RGB24,
    ARGB32Pre,
    ARGB32,
    XRGB32,
    BGRA32Pre,
};

// The layout of a description, or none. Bitmap contexts do not take
// ARGB32, as the platform draws only into premultiplied alpha.
std::optional<PixelFormat> PixelFormatFor(ColorSpace const* space, std::size_t bitsPerComponent,
                                          std::size_t bitsPerPixel, std::uint32_t bitmapInfo,
                                          bool forContext);

std::size_t BitsPerPixel(PixelFormat format);
std::size_t BitsPerComponent(PixelFormat format);
std::uint32_t AlphaInfo(PixelFormat format);
// The alpha setting and the byte order.
std::uint32_t BitmapInfo(PixelFormat format);

// The premultiplied 32-bit layout whose words are Cairo's own on this
// machine (A in the top byte of a native word): ARGB32Pre on a big-endian
// machine, BGRA32Pre on a little-endian one.
constexpr PixelFormat kNativeARGB32Pre =
    std::endian::native == std::endian::little ? PixelFormat::BGRA32Pre : PixelFormat::ARGB32Pre;

} // namespace plat::gfx
