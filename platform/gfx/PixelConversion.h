#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/gfx/PixelFormat.h"

// Rows of the stand-in's layouts to and from premultiplied ARGB32 words
// (alpha in the top byte, native byte order: Cairo's and pixman's a8r8g8b8).
// One routine per direction serves images, bitmap contexts and the test
// controls alike.
namespace plat::gfx::pixels {

std::size_t BytesPerPixel(PixelFormat format);

// `count` pixels of `format` at `source` into words.
void ReadRow(PixelFormat format, std::uint8_t const* source, std::uint32_t* words, std::size_t count);

// The words that differ from `before` into `format` at `target`; the other
// pixels keep their bytes. A null `before` writes every pixel.
void WriteRow(PixelFormat format, std::uint32_t const* words, std::uint32_t const* before, std::uint8_t* target,
              std::size_t count);

// Reverses the bytes of each of `count` words (source and target may be the
// same).
void SwapWords(std::uint8_t const* source, std::uint8_t* target, std::size_t count);

// Premultiplies one component by an alpha, to the nearest value.
inline std::uint32_t Premultiply(std::uint32_t component, std::uint32_t alpha)
{
    return (component * alpha + 127) / 255;
}

} // namespace plat::gfx::pixels
