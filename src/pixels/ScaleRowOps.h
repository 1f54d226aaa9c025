#pragma once

// The arithmetic of the scale kernels, per sample type, shared by the row
// kernels and every build of the plane kernels. Each kernel source compiles
// its own copy for its instruction set, and the unnamed namespace keeps the
// copies apart (a shared inline definition would let the linker hand the
// portable build a copy compiled for a newer processor). The sources that
// include this header are compiled with floating-point contraction off: a
// fused multiply-add rounds once where these formulas round twice, which
// changes float results in their last bit and can carry an 8- or 16-bit
// result across a half.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "pixels/FScaleHint.h"
#include "pixels/ScaleRowKernels.h"

namespace Dravon {
namespace {

// Widen: a sample as a double, one at a time (8-bit samples through the
// table). EndProduct: an end sample of a horizontal average times its weight.
// Finish: a double back to a sample, + 0.5 and truncated, the low bits kept.
// Blend: the horizontal interpolation of a and the sample after it, n.
template <class T>
struct ScaleSample {
    static double Widen(T v)
    {
        if constexpr (sizeof(T) == 1)
            return gTable_unum8_To_floatT[v];
        else
            return v;
    }
    static double EndProduct(float weight, T v) { return static_cast<double>(weight) * Widen(v); }
    static T Finish(double v) { return static_cast<T>(static_cast<int>(v + 0.5)); }
    static T Blend(float weightA, float weightN, T a, T n)
    {
        return Finish(static_cast<double>(weightN) * Widen(n) + static_cast<double>(weightA) * Widen(a));
    }
};

// Float samples keep their fraction: no half is added, the end products and
// the interpolation stay in float.
template <>
struct ScaleSample<float> {
    static double Widen(float v) { return v; }
    static double EndProduct(float weight, float v) { return weight * v; }
    static float Finish(double v) { return static_cast<float>(v); }
    static float Blend(float weightA, float weightN, float a, float n) { return weightN * n + weightA * a; }
};

// One destination sample of a horizontal area average. `base` is the index
// of the sample src points at. The middle samples are added one at a time,
// in order, as the weighted sum is defined.
template <class T>
T ShrinkSample(T const* src, FScaleHint const& hint, int base, double factor)
{
    using S = ScaleSample<T>;
    double acc = S::EndProduct(hint.firstWeight, src[hint.first - base]);
    if (hint.first < hint.last) {
        for (int k = hint.first + 1; k < hint.last; ++k)
            acc += S::Widen(src[k - base]);
        acc += S::EndProduct(hint.lastWeight, src[hint.last - base]);
    }
    return S::Finish(acc * factor);
}

template <class T>
void XShrinkRow(T* dst, T const* src, FScaleHint const* hints, int base, double factor, int count)
{
    for (int x = 0; x < count; ++x)
        dst[x] = ShrinkSample(src, hints[x], base, factor);
}

template <class T>
T GrowSample(T const* src, FScaleHint const& hint, int base)
{
    T const* const a = src + (hint.first - base);
    return hint.first < hint.last ? ScaleSample<T>::Blend(hint.firstWeight, hint.lastWeight, a[0], a[1]) : a[0];
}

template <class T>
void XGrowRow(T* dst, T const* src, FScaleHint const* hints, int base, int count)
{
    for (int x = 0; x < count; ++x)
        dst[x] = GrowSample(src, hints[x], base);
}

// The vertical loops below run over whole rows and vectorise: every lane
// does the scalar formula. They widen 8-bit samples by conversion, which
// gives the table's values without a look-up per sample.

inline void ClearRow(double* acc, int count)
{
    for (int x = 0; x < count; ++x)
        acc[x] = 0.0;
}

// acc += src * weight, plainly for a weight of 1 or more, not at all for a
// weight of 0 or less (or NaN).
template <class T>
void AccumulateRow(double* acc, T const* src, double weight, int count)
{
    if (!(weight > 0))
        return;
    if (weight < 1) {
        for (int x = 0; x < count; ++x)
            acc[x] = static_cast<double>(src[x]) * weight + acc[x];
    } else {
        for (int x = 0; x < count; ++x)
            acc[x] = static_cast<double>(src[x]) + acc[x];
    }
}

// ClearRow, then AccumulateRow, in one pass: the same sums to the bit, the
// 0.0 added as the accumulation adds it (it turns a -0.0 into 0.0).
template <class T>
void StartRow(double* acc, T const* src, double weight, int count)
{
    if (!(weight > 0)) {
        ClearRow(acc, count);
    } else if (weight < 1) {
        for (int x = 0; x < count; ++x)
            acc[x] = static_cast<double>(src[x]) * weight + 0.0;
    } else {
        for (int x = 0; x < count; ++x)
            acc[x] = static_cast<double>(src[x]) + 0.0;
    }
}

template <class T>
void EmitRow(T* dst, double const* acc, double factor, int count)
{
    for (int x = 0; x < count; ++x)
        dst[x] = ScaleSample<T>::Finish(acc[x] * factor);
}

// The binary digits after the point of a finite w > 0: the least G with
// w * 2^G whole (negative for whole numbers with trailing zeros).
inline int FractionDigits(double w)
{
    std::uint64_t bits;
    std::memcpy(&bits, &w, sizeof bits);
    int const exponent = static_cast<int>(bits >> 52 & 0x7FF);
    std::uint64_t const mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (exponent ? std::uint64_t{1} << 52 : 0);
    return (exponent ? 1075 - exponent : 1074) - __builtin_ctzll(mantissa);
}

// The shift G when both weights of a vertical blend are whole multiples of
// 2^-G, G <= 32, with the multiples below 2^32; else 0. Then b * wB + a * wA
// + 0.5 is exact in double for 8- and 16-bit samples (at most 49 bits), and
// its truncation equals (a WA + b WB + 2^(G - 1)) >> G in integers, which
// runs several times faster. The interpolation builder's weights qualify but
// for positions very close to a source row.
inline int FixedPointShift(double weightA, double weightB)
{
    if (!(weightA >= 0 && weightB >= 0 && weightA < 0x1p31 && weightB < 0x1p31))
        return 0;
    int shift = 1;
    for (double const weight : {weightA, weightB})
        if (weight > 0)
            shift = std::max(shift, FractionDigits(weight));
    double const scale = static_cast<double>(std::uint64_t{1} << (shift > 32 ? 0 : shift));
    if (shift > 32 || weightA * scale >= 0x1p32 || weightB * scale >= 0x1p32)
        return 0;
    return shift;
}

// How a vertical blend of two rows with one pair of weights is made; the
// same for every row blended with those weights, so a walk may plan it once.
struct BlendPlan {
    enum Kind : int { kCopy, kDoubles, kFixed32, kFixed64 };
    Kind kind;
    int shift;          // kFixed32 and kFixed64
    std::uint32_t wA;   // the weights as whole multiples of 2^-shift
    std::uint32_t wB;
    double weightA;     // kDoubles
    double weightB;
    // A fixed-point plan of 8- or 16-bit samples in halves (BlendHalves),
    // where the weights as multiples of 2^-halvesShift, halvesShift =
    // max(shift, 16), are below 2^30 and sum to at most 2^(halvesShift + 1)
    // (8-bit) or 2^30 (16-bit).
    bool halves;
    int halvesShift;
    std::int16_t wAHigh; // the weights' bits from 15 up, and below 15
    std::int16_t wALow;
    std::int16_t wBHigh;
    std::int16_t wBLow;
};

// The plan of BlendRows for two different rows (twoRows) or one.
template <class T>
BlendPlan PlanBlend(double weightA, double weightB, bool twoRows)
{
    BlendPlan plan{BlendPlan::kCopy, 0, 0, 0, weightA, weightB, false, 0, 0, 0, 0, 0};
    if (!twoRows || !(weightA < 1))
        return plan;
    plan.kind = BlendPlan::kDoubles;
    if constexpr (!std::is_same_v<T, float>) {
        if (int const shift = FixedPointShift(weightA, weightB)) {
            double const scale = static_cast<double>(std::uint64_t{1} << shift);
            plan.shift = shift;
            plan.wA = static_cast<std::uint32_t>(weightA * scale);
            plan.wB = static_cast<std::uint32_t>(weightB * scale);
            // In 32 bits when the largest sum fits: twice the lanes.
            std::uint64_t const top = std::numeric_limits<T>::max();
            std::uint64_t const half = std::uint64_t{1} << (shift - 1);
            plan.kind = top * plan.wA + top * plan.wB + half <= 0xFFFFFFFFu ? BlendPlan::kFixed32 : BlendPlan::kFixed64;
            {
                int const halvesShift = std::max(shift, 16);
                std::uint64_t const wA = std::uint64_t{plan.wA} << (halvesShift - shift);
                std::uint64_t const wB = std::uint64_t{plan.wB} << (halvesShift - shift);
                std::uint64_t const most = sizeof(T) == 1 ? std::uint64_t{2} << halvesShift : std::uint64_t{1} << 30;
                if (halvesShift <= 30 && wA < (1u << 30) && wB < (1u << 30) && wA + wB <= most) {
                    plan.halves = true;
                    plan.halvesShift = halvesShift;
                    plan.wAHigh = static_cast<std::int16_t>(wA >> 15);
                    plan.wALow = static_cast<std::int16_t>(wA & 0x7FFF);
                    plan.wBHigh = static_cast<std::int16_t>(wB >> 15);
                    plan.wBLow = static_cast<std::int16_t>(wB & 0x7FFF);
                }
            }
        }
    }
    return plan;
}

#if defined(__AVX2__)
// The fixed-point blend of 8- or 16-bit rows with multiply-adds of 16-bit
// lanes, which take twice the samples of a 32-bit multiply and add both
// products at once. With S = halvesShift (at least the plan's shift: both
// sides of the division are scaled alike, which keeps its floor), weights
// W = H 2^15 + L and the half 2^(S-1) = 2^(S-16) 2^15:
//
//   (a WA + b WB + 2^(S-1)) >> S
//     = ((a HA + b HB + 2^(S-16)) + ((a LA + b LB) >> 15)) >> (S - 15)
//
// A 16-bit sample enters the signed multiply-add as a - 32768, and the
// row's 32768 (HA + HB) and 32768 (LA + LB) are added back; every sum then
// fits 32 bits unsigned (the plan's bound on the weights sees to it). The
// result is cut to the sample's low bits as the formula's conversion does.
// Answers how many samples it made, a whole number of steps; the caller
// makes the rest.
template <class T>
int BlendHalves(T* dst, T const* a, T const* b, BlendPlan const& plan, int count)
{
    constexpr bool kWords = sizeof(T) == 2;
    auto const pair = [](std::int16_t forA, std::int16_t forB) {
        return static_cast<int>(static_cast<std::uint16_t>(forA) | static_cast<std::uint32_t>(forB) << 16);
    };
    int const high = pair(plan.wAHigh, plan.wBHigh);
    int const low = pair(plan.wALow, plan.wBLow);
    // The half, and for 16-bit samples the bias taken back, of each sum.
    int const highAdd = static_cast<int>((1u << (plan.halvesShift - 16)) +
                                         (kWords ? 32768u * static_cast<std::uint32_t>(plan.wAHigh + plan.wBHigh) : 0u));
    int const lowAdd = kWords ? static_cast<int>(32768u * static_cast<std::uint32_t>(plan.wALow + plan.wBLow)) : 0;
    __m128i const shift = _mm_cvtsi32_si128(plan.halvesShift - 15);
    int x = 0;
#if defined(__AVX512BW__)
    __m512i const highs = _mm512_set1_epi32(high), lows = _mm512_set1_epi32(low);
    __m512i const highAdds = _mm512_set1_epi32(highAdd), lowAdds = _mm512_set1_epi32(lowAdd);
    __m512i const keep = _mm512_set1_epi32(kWords ? 0xFFFF : 0xFF);
    auto const blend = [&](__m512i pairs) {
        __m512i const sum = _mm512_add_epi32(_mm512_madd_epi16(pairs, highs), highAdds);
        __m512i const part = _mm512_srli_epi32(_mm512_add_epi32(_mm512_madd_epi16(pairs, lows), lowAdds), 15);
        return _mm512_and_si512(_mm512_srl_epi32(_mm512_add_epi32(sum, part), shift), keep);
    };
    for (; x + 32 <= count; x += 32) {
        __m512i wideA, wideB;
        if constexpr (kWords) {
            __m512i const bias = _mm512_set1_epi16(static_cast<short>(0x8000));
            wideA = _mm512_xor_si512(_mm512_loadu_si512(a + x), bias);
            wideB = _mm512_xor_si512(_mm512_loadu_si512(b + x), bias);
        } else {
            wideA = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(a + x)));
            wideB = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(b + x)));
        }
        // Packing the two halves back, lane by lane, restores the order.
        __m512i const words = _mm512_packus_epi32(blend(_mm512_unpacklo_epi16(wideA, wideB)),
                                                  blend(_mm512_unpackhi_epi16(wideA, wideB)));
        if constexpr (kWords)
            _mm512_storeu_si512(dst + x, words);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm512_cvtepi16_epi8(words));
    }
#else
    __m256i const highs = _mm256_set1_epi32(high), lows = _mm256_set1_epi32(low);
    __m256i const highAdds = _mm256_set1_epi32(highAdd), lowAdds = _mm256_set1_epi32(lowAdd);
    __m256i const keep = _mm256_set1_epi32(kWords ? 0xFFFF : 0xFF);
    auto const blend = [&](__m256i pairs) {
        __m256i const sum = _mm256_add_epi32(_mm256_madd_epi16(pairs, highs), highAdds);
        __m256i const part = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs, lows), lowAdds), 15);
        return _mm256_and_si256(_mm256_srl_epi32(_mm256_add_epi32(sum, part), shift), keep);
    };
    for (; x + 16 <= count; x += 16) {
        __m256i wideA, wideB;
        if constexpr (kWords) {
            __m256i const bias = _mm256_set1_epi16(static_cast<short>(0x8000));
            wideA = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(a + x)), bias);
            wideB = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(b + x)), bias);
        } else {
            wideA = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<__m128i const*>(a + x)));
            wideB = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<__m128i const*>(b + x)));
        }
        __m256i const words = _mm256_packus_epi32(blend(_mm256_unpacklo_epi16(wideA, wideB)),
                                                  blend(_mm256_unpackhi_epi16(wideA, wideB)));
        if constexpr (kWords) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), words);
        } else {
            __m256i const bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm256_castsi256_si128(bytes));
        }
    }
#endif
    return x;
}
#endif

// A fixed-point plan's blend in Word, which holds its largest sum.
template <class Word, class T>
void BlendFixed(T* dst, T const* a, T const* b, BlendPlan const& plan, int count)
{
    Word const wA = plan.wA, wB = plan.wB, half = Word{1} << (plan.shift - 1);
    int const shift = plan.shift;
    for (int x = 0; x < count; ++x)
        dst[x] = static_cast<T>((Word{a[x]} * wA + Word{b[x]} * wB + half) >> shift);
}

// BlendRows as planned; dst may be a itself.
template <class T>
void BlendPlanned(T* dst, T const* a, T const* b, BlendPlan const& plan, int count)
{
#if defined(__AVX2__)
    if constexpr (!std::is_same_v<T, float>) {
        if (plan.halves) {
            int const done = BlendHalves(dst, a, b, plan, count);
            dst += done, a += done, b += done, count -= done;
        }
    }
#endif
    switch (plan.kind) {
    case BlendPlan::kCopy:
        if (dst != a)
            std::memmove(dst, a, static_cast<std::size_t>(count) * sizeof(T));
        return;
    case BlendPlan::kDoubles:
        for (int x = 0; x < count; ++x)
            dst[x] = ScaleSample<T>::Finish(static_cast<double>(b[x]) * plan.weightB +
                                            static_cast<double>(a[x]) * plan.weightA);
        return;
    case BlendPlan::kFixed32:
        if constexpr (!std::is_same_v<T, float>)
            BlendFixed<std::uint32_t>(dst, a, b, plan, count);
        return;
    case BlendPlan::kFixed64:
        if constexpr (!std::is_same_v<T, float>)
            BlendFixed<std::uint64_t>(dst, a, b, plan, count);
        return;
    }
}

// dst = b * weightB + a * weightA, or a copied when a and b are one row or
// weightA is 1 or more. dst may be a itself.
template <class T>
void BlendRows(T* dst, T const* a, T const* b, double weightA, double weightB, int count)
{
    BlendPlanned(dst, a, b, PlanBlend<T>(weightA, weightB, a != b), count);
}

} // namespace
} // namespace Dravon
