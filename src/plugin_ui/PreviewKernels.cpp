/*
 * Blends rows of filtered samples into a proxy row in place, and widens rows by repeating each
 * pixel. The blend functions go through two templates, Masked for an opacity per pixel and
 * Constant for one opacity per row, which run a vector routine over whole blocks and finish the
 * row sample by sample. Both kinds of code can meet within one row, so they must round alike or
 * the result would depend on a pixel's position. RowReplication works out its shuffle tables once,
 * in the constructor; Replicate only reads them, so one object serves any number of rows.
 */
#include "plugin_ui/PreviewKernels.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
// The vector paths need SSE4.1 (byte shuffles, 32-bit packing); the choice
// is made at run time, and a processor without it takes the scalar path.
#define DRAVON_PREVIEW_VECTORS 1
// Lets a single function use SSE4.1 while the rest is built for the baseline processor. A function
// marked this way may run only after HasVectors has returned true.
#define DRAVON_SSE41 __attribute__((target("sse4.1")))
#endif

namespace Project {

namespace scalar {

// Samples are interleaved, so proxy and filtered step once per sample while the mask steps once
// per pixel: the planes of a pixel share its opacity.
void BlendMaskedRow8(std::uint8_t* proxy, std::uint8_t const* filtered, std::uint8_t const* mask, int pixels,
                     int planes)
{
    for (int x = 0; x < pixels; ++x)
        for (int p = 0; p < planes; ++p, ++proxy, ++filtered)
            *proxy = BlendSample8(*proxy, *filtered, mask[x]);
}

void BlendMaskedRow16(std::uint16_t* proxy, std::uint16_t const* filtered, std::uint8_t const* mask, int pixels,
                      int planes)
{
    for (int x = 0; x < pixels; ++x)
        for (int p = 0; p < planes; ++p, ++proxy, ++filtered)
            *proxy = BlendSample16(*proxy, *filtered, mask[x]);
}

void BlendMaskedRow32(float* proxy, float const* filtered, std::uint8_t const* mask, int pixels, int planes)
{
    for (int x = 0; x < pixels; ++x)
        for (int p = 0; p < planes; ++p, ++proxy, ++filtered)
            *proxy = BlendSample32(*proxy, *filtered, mask[x]);
}

} // namespace scalar

namespace {

#if defined(DRAVON_PREVIEW_VECTORS)

bool HasVectors()
{
    // Asked once and kept, since the answer can't change while the process runs and the blends ask
    // again for each row.
    static bool const sse41 = __builtin_cpu_supports("sse4.1");
    return sse41;
}

bool HasWideVectors()
{
    // Only the replication uses the wider registers; the blends stay at 16 bytes.
    static bool const avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// The most planes the vector paths take; more go one sample at a time.
constexpr int kMostVectorPlanes = 64;

// Byte shuffles that spread the opacities of one block of pixels (one byte,
// two or four bytes each, as the sample kind wants them) over the samples of
// the block's `planes` vectors: vector k, lane j holds the opacity of pixel
// (k x lanes + j) / planes.
void MakeSpreads(std::uint8_t (*spreads)[16], int planes, int lanes, int laneBytes)
{
    for (int k = 0; k < planes; ++k)
        for (int j = 0; j < lanes; ++j) {
            // With 3 planes of 8-bit samples, vector 0 takes pixels 0,0,0,1,1,1 and so on up to 5,
            // and vector 1 goes on with 5,5,6,6,6. The highest pixel is lanes - 1, so an index
            // stays within 0 to 15 and never has the top bit set, which would make the shuffle
            // write a zero.
            int const pixel = (k * lanes + j) / planes;
            // A wider lane needs all its bytes moved together: with two bytes per lane, pixel 1 is
            // fetched as bytes 2 and 3.
            for (int b = 0; b < laneBytes; ++b)
                spreads[k][j * laneBytes + b] = std::uint8_t(pixel * laneBytes + b);
        }
}

// The unaligned forms are used because a row, or a block within it, may start at any address.
DRAVON_SSE41 inline __m128i Load(void const* at) { return _mm_loadu_si128(static_cast<__m128i const*>(at)); }
DRAVON_SSE41 inline void Store(void* at, __m128i value) { _mm_storeu_si128(static_cast<__m128i*>(at), value); }

// 16 samples of 8 bits, each with its opacity.
DRAVON_SSE41 inline __m128i Blend8(__m128i d, __m128i f, __m128i m)
{
    __m128i const zero = _mm_setzero_si128();
    __m128i const full = _mm_set1_epi16(255);
    __m128i const half = _mm_set1_epi16(128);
    auto const blend = [&](__m128i d16, __m128i f16, __m128i m16) {
        // The sum can't overflow its unsigned 16 bits: it is at most 255 x 255 + 128 = 65153, and
        // adding its own high byte below brings it to 65407.
        __m128i const t = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, m16)), _mm_mullo_epi16(f16, m16)), half);
        // Divides by 255 with rounding, without a division. For d = 100, f = 200, m = 128 the sum
        // is 12700 + 25600 + 128 = 38428; adding 38428 >> 8 = 150 gives 38578, and the last shift
        // yields 150, where the exact value is about 150.2.
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    __m128i const lo = blend(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(m, zero));
    __m128i const hi = blend(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(m, zero));
    return _mm_packus_epi16(lo, hi);
}

// 8 samples of 16 bits, each with its opacity (0 to 255 in 16-bit lanes).
// The sums reach 255 x 65535 + 127 < 2^24, so they and their quotient by
// 255 are exact in single precision, and truncating the quotient divides as
// integers do.
DRAVON_SSE41 inline __m128i Blend16(__m128i d, __m128i f, __m128i m)
{
    __m128i const inverse = _mm_sub_epi16(_mm_set1_epi16(255), m);
    // A product of two 16-bit numbers needs 32 bits, so its low and high halves are computed apart
    // and interleaved again below.
    __m128i const dLow = _mm_mullo_epi16(d, inverse);
    __m128i const dHigh = _mm_mulhi_epu16(d, inverse);
    __m128i const fLow = _mm_mullo_epi16(f, m);
    __m128i const fHigh = _mm_mulhi_epu16(f, m);
    __m128i const round = _mm_set1_epi32(127);
    __m128 const divisor = _mm_set1_ps(255.0f);
    auto const quotient = [&](__m128i a, __m128i b) {
        __m128i const sum = _mm_add_epi32(_mm_add_epi32(a, b), round);
        // Adding 127 before truncating rounds to the nearest value. For d = 0, f = 65535, m = 128
        // the sum is 8388480 + 127, and the quotient 32896.498 becomes 32896.
        return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(sum), divisor));
    };
    __m128i const lo = quotient(_mm_unpacklo_epi16(dLow, dHigh), _mm_unpacklo_epi16(fLow, fHigh));
    __m128i const hi = quotient(_mm_unpackhi_epi16(dLow, dHigh), _mm_unpackhi_epi16(fLow, fHigh));
    // The largest quotient is 65535, so the unsigned packing never has to saturate.
    return _mm_packus_epi32(lo, hi);
}

// 4 float samples, each with its opacity as a float.
DRAVON_SSE41 inline __m128 Blend32(__m128 d, __m128 f, __m128 m)
{
    __m128 const product = _mm_mul_ps(_mm_sub_ps(f, d), m);
    // The difference is scaled in single precision, but the division and the addition are done in
    // double and rounded to float once, at the end. A double register holds two lanes, hence the
    // two halves.
    __m128d const divisor = _mm_set1_pd(255.0);
    __m128d const lo = _mm_add_pd(_mm_div_pd(_mm_cvtps_pd(product), divisor), _mm_cvtps_pd(d));
    __m128d const hi
        = _mm_add_pd(_mm_div_pd(_mm_cvtps_pd(_mm_movehl_ps(product, product)), divisor), _mm_cvtps_pd(_mm_movehl_ps(d, d)));
    return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}

// Blocks of 16 pixels; returns the pixels done. A block whose opacities
// are all 0 stays, one whose opacities are all 255 takes the filtered
// samples as they are.
DRAVON_SSE41 int VectorMasked8(std::uint8_t* proxy, std::uint8_t const* filtered, std::uint8_t const* mask,
                               int pixels, int planes)
{
    // One row for each plane. Masked lets through 1 to 64 planes, which keeps MakeSpreads within
    // the table.
    alignas(16) std::uint8_t spreads[kMostVectorPlanes][16];
    MakeSpreads(spreads, planes, 16, 1);
    __m128i const none = _mm_setzero_si128();
    __m128i const all = _mm_set1_epi8(char(0xFF));
    int x = 0;
    for (; x + 16 <= pixels; x += 16) {
        __m128i const m = Load(mask + x);
        std::size_t const at = std::size_t(x) * std::size_t(planes);
        // This shortcut and the next only save work: Blend8 itself returns d at opacity 0 and f at
        // 255.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, none)) == 0xFFFF)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, all)) == 0xFFFF) {
            std::memcpy(proxy + at, filtered + at, std::size_t(planes) * 16);
            continue;
        }
        for (int k = 0; k < planes; ++k) {
            std::size_t const i = at + std::size_t(k) * 16;
            // With one plane, each opacity already sits over its sample, so no shuffle is needed.
            __m128i const spread = planes == 1 ? m : _mm_shuffle_epi8(m, Load(spreads[k]));
            Store(proxy + i, Blend8(Load(proxy + i), Load(filtered + i), spread));
        }
    }
    return x;
}

// Blocks of 8 pixels.
DRAVON_SSE41 int VectorMasked16(std::uint16_t* proxy, std::uint16_t const* filtered, std::uint8_t const* mask,
                                int pixels, int planes)
{
    alignas(16) std::uint8_t spreads[kMostVectorPlanes][16];
    MakeSpreads(spreads, planes, 8, 2);
    int x = 0;
    for (; x + 8 <= pixels; x += 8) {
        // Loads just the 8 opacities of this block, so the read doesn't run past the mask at the
        // end of the row, then widens them to 16 bits.
        __m128i const m = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(mask + x)));
        std::size_t const at = std::size_t(x) * std::size_t(planes);
        for (int k = 0; k < planes; ++k) {
            std::size_t const i = at + std::size_t(k) * 8;
            __m128i const spread = planes == 1 ? m : _mm_shuffle_epi8(m, Load(spreads[k]));
            Store(proxy + i, Blend16(Load(proxy + i), Load(filtered + i), spread));
        }
    }
    return x;
}

// Blocks of 4 pixels.
DRAVON_SSE41 int VectorMasked32(float* proxy, float const* filtered, std::uint8_t const* mask, int pixels,
                                int planes)
{
    alignas(16) std::uint8_t spreads[kMostVectorPlanes][16];
    MakeSpreads(spreads, planes, 4, 4);
    int x = 0;
    for (; x + 4 <= pixels; x += 4) {
        std::int32_t opacities;
        // Copies exactly 4 opacities, without asking for an aligned address or reading beyond the
        // block.
        std::memcpy(&opacities, mask + x, 4);
        __m128i const m = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(opacities));
        std::size_t const at = std::size_t(x) * std::size_t(planes);
        for (int k = 0; k < planes; ++k) {
            std::size_t const i = at + std::size_t(k) * 4;
            __m128i const spread = planes == 1 ? m : _mm_shuffle_epi8(m, Load(spreads[k]));
            _mm_storeu_ps(proxy + i, Blend32(_mm_loadu_ps(proxy + i), _mm_loadu_ps(filtered + i),
                                             _mm_cvtepi32_ps(spread)));
        }
    }
    return x;
}

DRAVON_SSE41 int VectorConstant8(std::uint8_t* proxy, std::uint8_t const* filtered, int opacity, int samples)
{
    // The opacity has to lie within 0 to 255. The cast keeps its bit pattern, and Blend8 reads the
    // byte as unsigned. As the planes share one value, the row can be treated as a plain run of
    // samples.
    __m128i const m = _mm_set1_epi8(char(opacity));
    int i = 0;
    for (; i + 16 <= samples; i += 16)
        Store(proxy + i, Blend8(Load(proxy + i), Load(filtered + i), m));
    return i;
}

DRAVON_SSE41 int VectorConstant16(std::uint16_t* proxy, std::uint16_t const* filtered, int opacity, int samples)
{
    __m128i const m = _mm_set1_epi16(short(opacity));
    int i = 0;
    for (; i + 8 <= samples; i += 8)
        Store(proxy + i, Blend16(Load(proxy + i), Load(filtered + i), m));
    return i;
}

DRAVON_SSE41 int VectorConstant32(float* proxy, float const* filtered, int opacity, int samples)
{
    __m128 const m = _mm_set1_ps(float(opacity));
    int i = 0;
    for (; i + 4 <= samples; i += 4)
        _mm_storeu_ps(proxy + i, Blend32(_mm_loadu_ps(proxy + i), _mm_loadu_ps(filtered + i), m));
    return i;
}

// Whole periods of the replication's pattern, while the last block's 16
// source bytes lie within the source; returns the source pixels done.
DRAVON_SSE41 int VectorReplicate(std::uint8_t* out, std::uint8_t const* in, int pixels, int pixelBytes, int period,
                                 int sourcePeriod, int const* offsets, std::uint8_t const* shuffles)
{
    int const blocks = period / 16;
    std::size_t const sourceBytes = std::size_t(pixels) * std::size_t(pixelBytes);
    // The offsets don't decrease from block to block, so the last block's window reaches furthest
    // into the source.
    int const reach = offsets[blocks - 1] + 16;
    std::size_t source = 0;
    // A period may read further than it advances. With 3-byte pixels doubled, the offsets are 0, 6
    // and 15, so it reads 31 bytes but advances 24. A row of 11 pixels, 33 bytes, gets one period,
    // and its last 3 pixels are left to the caller.
    while (source + std::size_t(std::max(reach, sourcePeriod)) <= sourceBytes) {
        for (int k = 0; k < blocks; ++k)
            Store(out + std::size_t(k) * 16,
                  _mm_shuffle_epi8(Load(in + source + std::size_t(offsets[k])), Load(shuffles + std::size_t(k) * 16)));
        source += std::size_t(sourcePeriod);
        out += period;
    }
    return int(source / std::size_t(pixelBytes));
}

// The same in blocks of 32 bytes, both halves shuffled from one 16-byte
// window, where the processor has AVX2.
__attribute__((target("avx2"))) int VectorReplicateWide(std::uint8_t* out, std::uint8_t const* in, int pixels,
                                                        int pixelBytes, int period, int sourcePeriod,
                                                        int const* offsets, std::uint8_t const* shuffles)
{
    int const blocks = period / 32;
    std::size_t const sourceBytes = std::size_t(pixels) * std::size_t(pixelBytes);
    int const reach = offsets[blocks - 1] + 16;
    std::size_t source = 0;
    while (source + std::size_t(std::max(reach, sourcePeriod)) <= sourceBytes) {
        for (int k = 0; k < blocks; ++k) {
            // The 256-bit shuffle works on each 16-byte half separately and can't fetch across
            // them. With the same window in both halves, an index from 0 to 15 means the same byte
            // in either.
            __m256i const window = _mm256_broadcastsi128_si256(
                _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + source + std::size_t(offsets[k]))));
            __m256i const shuffle
                = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(shuffles + std::size_t(k) * 32));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(k) * 32),
                                _mm256_shuffle_epi8(window, shuffle));
        }
        source += std::size_t(sourcePeriod);
        out += period;
    }
    return int(source / std::size_t(pixelBytes));
}

// Names the vector routine as a template argument, or nullptr where it isn't compiled. Masked and
// Constant call it only under the same condition, so the null pointer is never called.
#define VECTOR(routine) routine
#else
#define VECTOR(routine) nullptr
#endif

// A masked blend: blocks of the vector path where the processor has it,
// the rest (or all) one sample at a time.
template <class T, void (*Scalar)(T*, T const*, std::uint8_t const*, int, int),
          int (*Vector)(T*, T const*, std::uint8_t const*, int, int)>
void Masked(T* proxy, T const* filtered, std::uint8_t const* mask, int pixels, int planes)
{
    int done = 0;
#if defined(DRAVON_PREVIEW_VECTORS)
    // The upper limit is the size of the spread tables, and the lower one keeps a division by zero
    // out of MakeSpreads.
    if (HasVectors() && planes >= 1 && planes <= kMostVectorPlanes)
        done = Vector(proxy, filtered, mask, pixels, planes);
#endif
    // Clamped because a negative count would turn into a huge unsigned offset. For 21 pixels of 3
    // planes in 8 bits, the vector part does 16 pixels, and the scalar part starts at sample 48
    // and mask entry 16 for the other 5.
    std::size_t const at = std::size_t(done) * std::size_t(std::max(planes, 0));
    Scalar(proxy + at, filtered + at, mask + done, pixels - done, planes);
}

// A blend by one opacity, the same way.
template <class T, T (*Sample)(T, T, int), int (*Vector)(T*, T const*, int, int)>
void Constant(T* proxy, T const* filtered, int opacity, int samples)
{
    int i = 0;
#if defined(DRAVON_PREVIEW_VECTORS)
    if (HasVectors())
        i = Vector(proxy, filtered, opacity, samples);
#endif
    // Takes the samples short of a full block, or the whole row when there is no vector path.
    for (; i < samples; ++i)
        proxy[i] = Sample(proxy[i], filtered[i], opacity);
}

} // namespace

void BlendMaskedRow8(std::uint8_t* proxy, std::uint8_t const* filtered, std::uint8_t const* mask, int pixels,
                     int planes)
{
    Masked<std::uint8_t, scalar::BlendMaskedRow8, VECTOR(VectorMasked8)>(proxy, filtered, mask, pixels, planes);
}

void BlendMaskedRow16(std::uint16_t* proxy, std::uint16_t const* filtered, std::uint8_t const* mask, int pixels,
                      int planes)
{
    Masked<std::uint16_t, scalar::BlendMaskedRow16, VECTOR(VectorMasked16)>(proxy, filtered, mask, pixels, planes);
}

void BlendMaskedRow32(float* proxy, float const* filtered, std::uint8_t const* mask, int pixels, int planes)
{
    Masked<float, scalar::BlendMaskedRow32, VECTOR(VectorMasked32)>(proxy, filtered, mask, pixels, planes);
}

// Here the length counts samples, not pixels, so a caller with interleaved planes passes pixels
// times planes.
void BlendRow8(std::uint8_t* proxy, std::uint8_t const* filtered, int opacity, int samples)
{
    Constant<std::uint8_t, BlendSample8, VECTOR(VectorConstant8)>(proxy, filtered, opacity, samples);
}

void BlendRow16(std::uint16_t* proxy, std::uint16_t const* filtered, int opacity, int samples)
{
    Constant<std::uint16_t, BlendSample16, VECTOR(VectorConstant16)>(proxy, filtered, opacity, samples);
}

void BlendRow32(float* proxy, float const* filtered, int opacity, int samples)
{
    Constant<float, BlendSample32, VECTOR(VectorConstant32)>(proxy, filtered, opacity, samples);
}

// Replication -------------------------------------------------------------------

RowReplication::Plan RowReplication::MakePlan(int pixelBytes, int times, int block)
{
    Plan plan;
    int const span = pixelBytes * times; // output bytes of one source pixel
    // The least common multiple is the first point where a block edge and a pixel edge meet again,
    // after which the shuffles repeat. For 3-byte pixels doubled, the span is 6 and blocks of 16
    // give a period of 48: three blocks, made from 8 source pixels.
    int const period = std::lcm(block, span);
    // Past a few hundred blocks the table costs more than it saves.
    if (period / block > 256)
        return plan;
    plan.offsets.resize(static_cast<std::size_t>(period / block));
    plan.shuffles.resize(static_cast<std::size_t>(period));
    for (int k = 0; k < period / block; ++k) {
        // The window starts at the source pixel that holds the block's first output byte. In the
        // example, block 1 starts at output byte 16, within pixel 2, so its offset is 6.
        int const first = (block * k / span) * pixelBytes;
        plan.offsets[std::size_t(k)] = first;
        for (int j = 0; j < block; ++j) {
            int const o = block * k + j;
            // The first term finds the source pixel, the second the byte within it. Output byte 16
            // comes from byte 1 of pixel 2, source byte 7, which is 1 relative to the offset 6.
            int const source = (o / span) * pixelBytes + o % pixelBytes - first;
            // A shuffle sees only 16 source bytes, so a block that needs more has no plan. Blocks
            // of 32 already fail for 3-byte pixels doubled, as output byte 31 needs source byte
            // 16, while 4-byte pixels doubled end at 15 and fit.
            if (source >= 16)
                return Plan {};
            plan.shuffles[std::size_t(o)] = std::uint8_t(source);
        }
    }
    plan.block = block;
    plan.period = period;
    // A period is a whole number of spans, so this is a whole number of source pixels, in bytes.
    plan.sourcePeriod = period / times;
    return plan;
}

// Both values are raised to at least 1, so the span, which MakePlan divides by, can't be zero.
RowReplication::RowReplication(int pixelBytes, int times) : mPixelBytes(std::max(pixelBytes, 1)), mTimes(std::max(times, 1))
{
#if defined(DRAVON_PREVIEW_VECTORS)
    // Without repetition Replicate copies the row directly, so no tables are needed.
    if (mTimes == 1 || !HasVectors())
        return;
    mNarrow = MakePlan(mPixelBytes, mTimes, 16);
    // The narrow plan is made in either case, because the wide one can come back empty for a pixel
    // size that the narrow one handles.
    if (HasWideVectors())
        mWide = MakePlan(mPixelBytes, mTimes, 32);
#endif
}

namespace {

// One pixel at a time, the pixel's size known to the compiler where it is
// small, so that each copy is a store rather than a call.
template <std::size_t Bytes>
void RepeatPixels(std::uint8_t* out, std::uint8_t const* in, int pixels, int times, std::size_t bytes)
{
    std::size_t const size = Bytes != 0 ? Bytes : bytes;
    for (int x = 0; x < pixels; ++x, in += size)
        for (int t = 0; t < times; ++t, out += size)
            std::memcpy(out, in, size);
}

} // namespace

void RowReplication::ReplicateScalar(void* destination, void const* source, int pixels) const
{
    auto* const out = static_cast<std::uint8_t*>(destination);
    auto const* const in = static_cast<std::uint8_t const*>(source);
    switch (mPixelBytes) {
    case 1:
        return RepeatPixels<1>(out, in, pixels, mTimes, 1);
    case 2:
        return RepeatPixels<2>(out, in, pixels, mTimes, 2);
    case 3:
        return RepeatPixels<3>(out, in, pixels, mTimes, 3);
    case 4:
        return RepeatPixels<4>(out, in, pixels, mTimes, 4);
    default:
        // A template argument of 0 selects the size given at run time, so other pixel sizes work
        // too.
        return RepeatPixels<0>(out, in, pixels, mTimes, std::size_t(mPixelBytes));
    }
}

void RowReplication::Replicate(void* destination, void const* source, int pixels) const
{
    // Must come first: a negative count would become an enormous size in the conversions below.
    if (pixels <= 0)
        return;
    std::size_t const bytes = std::size_t(mPixelBytes);
    // A plain copy, so the two rows must not overlap.
    if (mTimes == 1) {
        std::memcpy(destination, source, std::size_t(pixels) * bytes);
        return;
    }
    int done = 0;
#if defined(DRAVON_PREVIEW_VECTORS)
    auto* const out = static_cast<std::uint8_t*>(destination);
    auto const* const in = static_cast<std::uint8_t const*>(source);
    // A period of 0 marks an empty plan. The wide plan is preferred, and with neither, done stays
    // 0 and the scalar code takes the whole row.
    if (mWide.period != 0)
        done = VectorReplicateWide(out, in, pixels, mPixelBytes, mWide.period, mWide.sourcePeriod,
                                   mWide.offsets.data(), mWide.shuffles.data());
    else if (mNarrow.period != 0)
        done = VectorReplicate(out, in, pixels, mPixelBytes, mNarrow.period, mNarrow.sourcePeriod,
                               mNarrow.offsets.data(), mNarrow.shuffles.data());
#endif
    // The output moves on by the repeat count as well. After 8 pixels of 3 bytes, doubled, the
    // source resumes at byte 24 and the destination at byte 48.
    ReplicateScalar(static_cast<std::uint8_t*>(destination) + std::size_t(done) * bytes * std::size_t(mTimes),
                    static_cast<std::uint8_t const*>(source) + std::size_t(done) * bytes, pixels - done);
}

} // namespace Project
