#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace plat::gfx {

class ColorSpace;

// The platform's bitmap information word: an alpha setting in the low bits,
// and a byte order, of which the stand-in knows only the default (big-endian
// words: 16-bit pixels are stored high byte first and 32-bit pixels in the
// memory order of their components).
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
};

// The layout of a description, or none. Bitmap contexts do not take
// ARGB32, as the platform draws only into premultiplied alpha.
std::optional<PixelFormat> PixelFormatFor(ColorSpace const* space, std::size_t bitsPerComponent,
                                          std::size_t bitsPerPixel, std::uint32_t bitmapInfo,
                                          bool forContext);

std::size_t BitsPerPixel(PixelFormat format);
std::size_t BitsPerComponent(PixelFormat format);
std::uint32_t AlphaInfo(PixelFormat format);

} // namespace plat::gfx
