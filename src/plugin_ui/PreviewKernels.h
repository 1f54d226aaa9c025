#pragma once

// The row kernels of the filter preview: blending the filtered samples into
// the preview's own by the selection's opacity, and magnifying a row by
// repeating its pixels.
//
// Samples are interleaved (each pixel holds its planes one after the other)
// and of three kinds: 8-bit, 16-bit (0 to 32768 in the host's images, any
// value here) and 32-bit floating point. For a preview sample d, a filtered
// sample f and an opacity m of 0 to 255:
//
//   8 bits    t = (255 - m) d + m f + 128,  (t + (t >> 8)) >> 8
//   16 bits   ((255 - m) d + m f + 127) / 255, dividing integers
//   float     (f - d) m / 255.0 + d, the product in single precision, the
//             quotient and the sum in double, rounded once to single
//
// m = 0 keeps d and m = 255 gives f exactly. The kernels work 16 bytes (or
// more, where the processor has AVX2) at a time with a scalar tail; they
// give exactly what the formulas give, sample for sample, on every row
// length and processor (no fused multiply-add; the 16-bit quotient is taken
// in single precision, which is exact for every sum the formula can make).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Project {

inline std::uint8_t BlendSample8(std::uint8_t d, std::uint8_t f, int m)
{
    unsigned const t = unsigned(255 - m) * d + unsigned(m) * f + 128;
    return std::uint8_t((t + (t >> 8)) >> 8);
}

inline std::uint16_t BlendSample16(std::uint16_t d, std::uint16_t f, int m)
{
    return std::uint16_t((unsigned(255 - m) * d + unsigned(m) * f + 127) / 255);
}

inline float BlendSample32(float d, float f, int m) { return float((f - d) * float(m) / 255.0 + d); }

// Each of the `pixels` pixels of `planes` samples of `proxy` blended with
// the pixel of `filtered` by the pixel's opacity in `mask` (one 8-bit
// sample a pixel).
void BlendMaskedRow8(std::uint8_t* proxy, std::uint8_t const* filtered, std::uint8_t const* mask, int pixels,
                     int planes);
void BlendMaskedRow16(std::uint16_t* proxy, std::uint16_t const* filtered, std::uint8_t const* mask, int pixels,
                      int planes);
void BlendMaskedRow32(float* proxy, float const* filtered, std::uint8_t const* mask, int pixels, int planes);
// `samples` samples blended by one opacity.
void BlendRow8(std::uint8_t* proxy, std::uint8_t const* filtered, int opacity, int samples);
void BlendRow16(std::uint16_t* proxy, std::uint16_t const* filtered, int opacity, int samples);
void BlendRow32(float* proxy, float const* filtered, int opacity, int samples);

// The same one sample at a time, as the formulas say: what the kernels
// above must equal.
namespace scalar {
void BlendMaskedRow8(std::uint8_t* proxy, std::uint8_t const* filtered, std::uint8_t const* mask, int pixels,
                     int planes);
void BlendMaskedRow16(std::uint16_t* proxy, std::uint16_t const* filtered, std::uint8_t const* mask, int pixels,
                      int planes);
void BlendMaskedRow32(float* proxy, float const* filtered, std::uint8_t const* mask, int pixels, int planes);
} // namespace scalar

// Magnifies rows of pixels of a fixed size by a whole factor: each pixel of
// the source is written `times` times in a row. The pattern of a pixel size
// and factor is worked out once, when the replication is made, so that a
// render replicates its many rows with it.
class RowReplication {
public:
    // Pixels of 1 byte or more, a factor of 1 or more.
    RowReplication(int pixelBytes, int times);

    int PixelBytes() const { return mPixelBytes; }
    int Times() const { return mTimes; }
    // `pixels` pixels of `source` into `pixels` x times pixels of
    // `destination`; the two do not overlap.
    void Replicate(void* destination, void const* source, int pixels) const;
    // The same one pixel at a time.
    void ReplicateScalar(void* destination, void const* source, int pixels) const;

private:
    // The output repeats every `period` bytes (made from `sourcePeriod`
    // source bytes), in blocks of 16 or 32 bytes; block k takes the 16
    // source bytes from offsets[k] (past the period's first source byte)
    // through the byte shuffle at shuffles[k x block]. None (period 0) when
    // a block would need more than 16 source bytes.
    struct Plan {
        int block = 0;
        int period = 0;
        int sourcePeriod = 0;
        std::vector<int> offsets;
        std::vector<std::uint8_t> shuffles;
    };
    static Plan MakePlan(int pixelBytes, int times, int block);

    int mPixelBytes;
    int mTimes;
    Plan mNarrow;
    Plan mWide;
};

} // namespace Project
