#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/gfx/PixelFormat.h"

// Compositing done without a library where no library does it in one pass.
namespace plat::gfx::pixels {

// Porter-Duff over, in place, onto `count` premultiplied words with their
// bytes reversed from the native order (the store of a context whose
// layout is not Cairo's). The source is `count` pixels in `format`: native
// premultiplied words (kNativeARGB32Pre), or A, R, G, B bytes premultiplied
// (ARGB32Pre) or not (ARGB32), premultiplied first as ReadRow does. The
// arithmetic is pixman's, so the bytes are those pixman would give over the
// turned words: each component becomes s + d (255 - source alpha) / 255, the
// product to the nearest, the sum saturated.
void OverOntoReversed(PixelFormat format, std::uint8_t const* source, std::uint8_t* target, std::size_t count);
// Whether OverOntoReversed takes sources in `format` on this machine (a
// little-endian one, where the target is A, R, G, B in memory).
bool OverOntoReversedTakes(PixelFormat format);

} // namespace plat::gfx::pixels
