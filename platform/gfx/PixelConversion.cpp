#include "gfx/PixelConversion.h"

#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "plat/gfx/ColorSpace.h"

namespace plat::gfx {
namespace {

#if defined(__SSE2__)
// Four words with the bytes of each reversed: the bytes of each half
// swapped, then the halves.
inline __m128i Reversed(__m128i v)
{
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    v = _mm_shufflelo_epi16(v, 0xB1);
    return _mm_shufflehi_epi16(v, 0xB1);
}
#endif

} // namespace

// The baseline x86-64 has no byte shuffle, so the compiler keeps the loop one
// word at a time; SSE2 turns four words at once.
void pixels::SwapWords(std::uint8_t const* source, std::uint8_t* target, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4 * i), Reversed(v));
    }
#endif
    for (; i < count; ++i) {
        std::uint32_t bytes;
        std::memcpy(&bytes, source + 4 * i, 4);
        bytes = __builtin_bswap32(bytes);
        std::memcpy(target + 4 * i, &bytes, 4);
    }
}

std::optional<PixelFormat> PixelFormatFor(ColorSpace const* space, std::size_t bitsPerComponent,
                                          std::size_t bitsPerPixel, std::uint32_t bitmapInfo, bool forContext)
{
    if (!space || (bitmapInfo & ~(kBitmapAlphaInfoMask | kBitmapByteOrderMask)) != 0)
        return std::nullopt;
    std::uint32_t const alpha = bitmapInfo & kBitmapAlphaInfoMask;
    std::uint32_t const order = bitmapInfo & kBitmapByteOrderMask;
    // Big-endian words keep the memory order of the components, as the
    // default does; little-endian ones only premultiplied alpha first.
    if (order == kBitmapByteOrder32Little) {
        if (space->GetModel() == ColorSpace::Model::Gray || bitsPerComponent != 8 || bitsPerPixel != 32
            || alpha != kImageAlphaPremultipliedFirst)
            return std::nullopt;
        return PixelFormat::BGRA32Pre;
    }
    if (order != kBitmapByteOrderDefault && !(order == kBitmapByteOrder32Big && bitsPerPixel == 32))
        return std::nullopt;
    if (space->GetModel() == ColorSpace::Model::Gray) {
        if (alpha != kImageAlphaNone || bitsPerComponent != bitsPerPixel)
            return std::nullopt;
        if (bitsPerPixel == 8)
            return PixelFormat::Gray8;
        if (bitsPerPixel == 16)
            return PixelFormat::Gray16;
        return std::nullopt;
    }
    if (bitsPerComponent == 5 && bitsPerPixel == 16 && alpha == kImageAlphaNoneSkipFirst)
        return PixelFormat::RGB555;
    if (bitsPerComponent != 8)
        return std::nullopt;
    if (bitsPerPixel == 24 && alpha == kImageAlphaNone)
        return PixelFormat::RGB24;
    if (bitsPerPixel != 32)
        return std::nullopt;
    switch (alpha) {
    case kImageAlphaPremultipliedFirst:
        return PixelFormat::ARGB32Pre;
    case kImageAlphaFirst:
        if (forContext)
            return std::nullopt;
        return PixelFormat::ARGB32;
    case kImageAlphaNoneSkipFirst:
        return PixelFormat::XRGB32;
    default:
        return std::nullopt;
    }
}

std::size_t BitsPerPixel(PixelFormat format) { return pixels::BytesPerPixel(format) * 8; }

std::size_t BitsPerComponent(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray16:
        return 16;
    case PixelFormat::RGB555:
        return 5;
    default:
        return 8;
    }
}

std::uint32_t AlphaInfo(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGB555:
    case PixelFormat::XRGB32:
        return kImageAlphaNoneSkipFirst;
    case PixelFormat::ARGB32Pre:
    case PixelFormat::BGRA32Pre:
        return kImageAlphaPremultipliedFirst;
    case PixelFormat::ARGB32:
        return kImageAlphaFirst;
    default:
        return kImageAlphaNone;
    }
}

std::uint32_t BitmapInfo(PixelFormat format)
{
    return AlphaInfo(format) | (format == PixelFormat::BGRA32Pre ? kBitmapByteOrder32Little : kBitmapByteOrderDefault);
}

namespace pixels {
namespace {

constexpr std::uint32_t Word(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Grey of a premultiplied word, 8 and 16 bits; the weights sum to 256, so a
// grey colour keeps its value exactly.
std::uint32_t Luma256(std::uint32_t w) { return 77 * (w >> 16 & 0xFF) + 150 * (w >> 8 & 0xFF) + 29 * (w & 0xFF); }

[[gnu::always_inline]] inline std::uint32_t ReadPixel(PixelFormat format, std::uint8_t const* p)
{
    switch (format) {
    case PixelFormat::Gray8:
        return Word(255, p[0], p[0], p[0]);
    case PixelFormat::Gray16: {
        std::uint32_t const g = ((p[0] << 8 | p[1]) * 255 + 32767) / 65535;
        return Word(255, g, g, g);
    }
    case PixelFormat::RGB555: {
        std::uint32_t const v = p[0] << 8 | p[1];
        auto grow = [](std::uint32_t c5) { return c5 << 3 | c5 >> 2; };
        return Word(255, grow(v >> 10 & 31), grow(v >> 5 & 31), grow(v & 31));
    }
    case PixelFormat::RGB24:
        return Word(255, p[0], p[1], p[2]);
    case PixelFormat::ARGB32Pre:
        return Word(p[0], p[1], p[2], p[3]);
    case PixelFormat::ARGB32:
        return Word(p[0], Premultiply(p[1], p[0]), Premultiply(p[2], p[0]), Premultiply(p[3], p[0]));
    case PixelFormat::XRGB32:
        return Word(255, p[1], p[2], p[3]);
    case PixelFormat::BGRA32Pre:
        return Word(p[3], p[2], p[1], p[0]);
    }
    return 0;
}

[[gnu::always_inline]] inline void WritePixel(PixelFormat format, std::uint32_t w, std::uint8_t* p)
{
    std::uint8_t const a = w >> 24, r = w >> 16 & 0xFF, g = w >> 8 & 0xFF, b = w & 0xFF;
    switch (format) {
    case PixelFormat::Gray8:
        p[0] = static_cast<std::uint8_t>((Luma256(w) + 128) >> 8);
        return;
    case PixelFormat::Gray16: {
        std::uint32_t const g16 = (Luma256(w) * 257 + 128) >> 8;
        p[0] = static_cast<std::uint8_t>(g16 >> 8);
        p[1] = static_cast<std::uint8_t>(g16);
        return;
    }
    case PixelFormat::RGB555: {
        std::uint32_t const v = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        p[0] = static_cast<std::uint8_t>(v >> 8);
        p[1] = static_cast<std::uint8_t>(v);
        return;
    }
    case PixelFormat::RGB24:
        p[0] = r, p[1] = g, p[2] = b;
        return;
    case PixelFormat::ARGB32Pre:
        p[0] = a, p[1] = r, p[2] = g, p[3] = b;
        return;
    case PixelFormat::ARGB32: {
        // Only images hold this layout; undo the premultiplication.
        auto un = [a](std::uint8_t c) { return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
        p[0] = a, p[1] = un(r), p[2] = un(g), p[3] = un(b);
        return;
    }
    case PixelFormat::XRGB32:
        p[0] = 255, p[1] = r, p[2] = g, p[3] = b;
        return;
    case PixelFormat::BGRA32Pre:
        p[0] = b, p[1] = g, p[2] = r, p[3] = a;
        return;
    }
}

} // namespace

std::size_t BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray8:
        return 1;
    case PixelFormat::Gray16:
    case PixelFormat::RGB555:
        return 2;
    case PixelFormat::RGB24:
        return 3;
    default:
        return 4;
    }
}

// The two premultiplied 32-bit layouts are a native word as it is, or with
// its bytes reversed, by far the most common layouts: copied or turned a
// block of words at a time.
namespace {

// Calls `body` with the format as a constant, so that each layout's row loop
// is compiled for it alone instead of choosing the layout at every pixel.
template <class Body>
void WithFormat(PixelFormat format, Body const& body)
{
    using F = PixelFormat;
    switch (format) {
    case F::Gray8:
        return body(std::integral_constant<F, F::Gray8>());
    case F::Gray16:
        return body(std::integral_constant<F, F::Gray16>());
    case F::RGB555:
        return body(std::integral_constant<F, F::RGB555>());
    case F::RGB24:
        return body(std::integral_constant<F, F::RGB24>());
    case F::ARGB32Pre:
        return body(std::integral_constant<F, F::ARGB32Pre>());
    case F::ARGB32:
        return body(std::integral_constant<F, F::ARGB32>());
    case F::XRGB32:
        return body(std::integral_constant<F, F::XRGB32>());
    case F::BGRA32Pre:
        return body(std::integral_constant<F, F::BGRA32Pre>());
    }
}

} // namespace

namespace {

// A, R, G, B bytes not premultiplied into premultiplied native words, four
// at a time with SSE2 on a little-endian machine: the words turned, widened
// to 16 bits a component and multiplied by their alpha (the alpha by 255),
// then divided by 255 to the nearest as (t + 128) * 257 >> 16, which is
// Premultiply's result for every product of two bytes.
void ReadUnpremultiplied(std::uint8_t const* source, std::uint32_t* words, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        __m128i const zero = _mm_setzero_si128();
        __m128i const colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        __m128i const opaque = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        __m128i const half = _mm_set1_epi16(0x80);
        __m128i const divide = _mm_set1_epi16(0x0101);
        auto premultiply = [&](__m128i v) {
            __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
            alpha = _mm_or_si128(_mm_and_si128(alpha, colour), opaque);
            __m128i const t = _mm_add_epi16(_mm_mullo_epi16(v, alpha), half);
            return _mm_mulhi_epu16(t, divide);
        };
        for (; i + 4 <= count; i += 4) {
            __m128i const v = Reversed(_mm_loadu_si128(reinterpret_cast<__m128i const*>(source + 4 * i)));
            __m128i const low = premultiply(_mm_unpacklo_epi8(v, zero));
            __m128i const high = premultiply(_mm_unpackhi_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; i < count; ++i)
        words[i] = ReadPixel(PixelFormat::ARGB32, source + 4 * i);
}

} // namespace

void ReadRow(PixelFormat format, std::uint8_t const* source, std::uint32_t* words, std::size_t count)
{
    if (format == PixelFormat::ARGB32) {
        ReadUnpremultiplied(source, words, count);
        return;
    }
    if (format == kNativeARGB32Pre) {
        std::memcpy(words, source, count * 4);
        return;
    }
    if (format == PixelFormat::ARGB32Pre || format == PixelFormat::BGRA32Pre) {
        SwapWords(source, reinterpret_cast<std::uint8_t*>(words), count);
        return;
    }
    WithFormat(format, [&](auto layout) {
        std::size_t const step = BytesPerPixel(layout);
        for (std::size_t i = 0; i < count; ++i)
            words[i] = ReadPixel(layout, source + i * step);
    });
}

void WriteRow(PixelFormat format, std::uint32_t const* words, std::uint32_t const* before, std::uint8_t* target,
              std::size_t count)
{
    if (format == kNativeARGB32Pre && !before) {
        std::memcpy(target, words, count * 4);
        return;
    }
    if ((format == PixelFormat::ARGB32Pre || format == PixelFormat::BGRA32Pre) && !before) {
        SwapWords(reinterpret_cast<std::uint8_t const*>(words), target, count);
        return;
    }
    WithFormat(format, [&](auto layout) {
        std::size_t const step = BytesPerPixel(layout);
        for (std::size_t i = 0; i < count; ++i) {
            if (!before || words[i] != before[i])
                WritePixel(layout, words[i], target + i * step);
        }
    });
}

} // namespace pixels
} // namespace plat::gfx
