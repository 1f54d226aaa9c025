#pragma once

// The plane kernels, as templates over the sample type and the horizontal
// operation; included by one source per instruction set (see
// pixels/ScaleRowOps.h for why the unnamed namespace). The builds with AVX2
// add fast paths for the horizontal operations:
//
//   8-bit shrink, 16-bit grow   in doubles, four destination samples a
//                               group (eight with AVX-512)
//   8-bit grow                  in integers, eight samples a group (16 with
//                               AVX-512)
//   16-bit and float shrink,    with AVX-512 only, lane by lane out of
//   float grow                  windows of the row, 8 or 16 samples a group
//
// and the vertical blend of 8-bit rows runs in 16-bit halves. Every fast path
// computes, lane by lane, the very operations of the portable formula, or
// where it says so operations proven to give the same number, so the builds
// agree to the bit.
//
// Work goes in vertical stripes of destination columns: a horizontal
// operation plans a stripe once and then reduces every source row of every
// plane through that plan. The planes and rows of one stripe are walked
// exactly as for the whole width; each destination sample depends only on
// its own column's hint, so the stripes do not change any result.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "pixels/CPixels.h"
#include "pixels/FScaleHint.h"
#include "pixels/RowPrefetch.h"
#include "pixels/ScalePlaneTable.h"
#include "pixels/ScaleRowOps.h"

namespace Dravon {
namespace {

// Destination columns planned at a time. A stripe as wide as the image
// writes each destination row in one run, which the processor streams to
// memory far better than runs a row apart (those wait on every line they
// write). The plan of a stripe lives in the operation, on the stack (at
// most about 200 KB, of which a stripe touches only what it plans), where
// the hot loops reach it without a pointer to load; a plan of this width
// stays in the level-2 cache. The pixmap scaler's cells fit in one stripe.
constexpr int kStripe = 4096;

template <class T>
T* RowOf(CPixels const& pixels, int plane, long y)
{
    return reinterpret_cast<T*>(pixels.GetPtr(plane) + y * pixels.GetRowBytes());
}

// ---------------------------------------------------------------------------
// Horizontal operations. Each one makes destination columns x0 to x1 of a
// row from a source row whose pointer is at the base sample (the first
// hint's `first`; column 0 for a copy):
//   Prepare(x0, x1)            plans the stripe before its rows come;
//   Prefetch(src)              asks for the stripe's run of a later row;
//   RowsAhead()                how many rows later;
//   Run(out, src, x0, x1)      writes out[0 .. x1 - x0);
//   Reduce(buf, src, x0, x1)   the reduced row's columns x0 .. x1: written
//                              to buf + x0, or the source itself for a copy.

template <class T>
struct XCopy {
    static constexpr int kStripeWidth = INT_MAX;
    void Prepare(int x0, int x1) { mPrefetch.Plan(x0 * static_cast<long>(sizeof(T)), x1 * static_cast<long>(sizeof(T))); }
    void Run(T* out, T const* src, int x0, int x1) const
    {
        std::memcpy(out, src + x0, static_cast<std::size_t>(x1 - x0) * sizeof(T));
    }
    T const* Reduce(T*, T const* src, int x0, int) const { return src + x0; }
    void Prefetch(T const* src) const { mPrefetch.Prefetch(src); }
    void PrefetchStart(T const* src, long step) const { mPrefetch.PrefetchStart(src, step); }
    int RowsAhead() const { return mPrefetch.RowsAhead(); }

    RowPrefetch mPrefetch;
};

enum class XKind { kShrink, kGrow };

// What an operation without a fast path plans: nothing.
struct NoPlan {
    NoPlan(FScaleHint const*, int) {}
    NoPlan(FScaleHint const*, int, XKind, int) {}
    void Prepare(int, int) {}
};

// The lowest and highest source index (relative to the base) the hints of a
// row name: every index between them lies inside the source row.
struct SourceSpan {
    SourceSpan(FScaleHint const* hints, int count)
    {
        int const base = hints[0].first;
        for (int x = 0; x < count; ++x) {
            lo = std::min({lo, hints[x].first - base, hints[x].last - base});
            hi = std::max({hi, hints[x].first - base, hints[x].last - base});
        }
    }
    int lo = 0;
    int hi = 0;
};

#if defined(__AVX2__)

// Four destination samples made from one 16-byte window of the source row.
// Byte shuffles pick each lane's samples out of the window, widened to 32
// bits (a zero where the pick byte has its top bit set):
//   pickA   lane i: the first sample of destination i;
//   pickB   the last sample (shrink) or the one after the first (grow);
//   pickM   shrink of 8-bit samples: up to four middle samples, one a byte.
// A lane that uses only its first sample gets weightB 0 and picks the first
// sample again, so no lane needs a branch.
struct alignas(32) SampleGroup {
    __m256d weightA;
    __m256d weightB;
    __m128i pickA;
    __m128i pickB;
    __m128i pickM;
    int window; // first sample of the window, relative to the base
    bool planned;
};

// Plans the groups of a stripe for samples of `bytes` bytes. A group is
// planned when its samples fit one window inside the row's span and, for an
// 8-bit shrink, when the fast arithmetic is exact for its hints (see
// ShrinkGroup8); the others, and the last count % 4 columns, take the
// portable path.
class GroupPlan {
public:
    GroupPlan(FScaleHint const* hints, int count, XKind kind, int bytes)
        : mHints(hints), mBase(hints[0].first), mSpan(hints, count), mKind(kind), mBytes(bytes)
    {
    }

    int Groups() const { return mGroups; }
    SampleGroup const& Group(int g) const { return mPlan[g]; }

    void Prepare(int x0, int x1)
    {
        mGroups = (x1 - x0) / 4;
        for (int g = 0; g < mGroups; ++g)
            PlanGroup(mPlan[g], mHints + x0 + 4 * g);
    }

private:
    // A window of 16 bytes, in samples.
    int WindowSamples() const { return 16 / mBytes; }

    void PlanGroup(SampleGroup& group, FScaleHint const* hints)
    {
        group.planned = false;
        int first[4], second[4], middle[4];
        double weightA[4], weightB[4];
        int lo = INT_MAX, hi = INT_MIN;
        for (int i = 0; i < 4; ++i) {
            FScaleHint const& hint = hints[i];
            first[i] = hint.first - mBase;
            bool const two = hint.first < hint.last;
            if (mKind == XKind::kShrink) {
                if (!ExactShrinkWeight(hint.firstWeight))
                    return;
                middle[i] = two ? hint.last - hint.first - 1 : 0;
                if (middle[i] > 4)
                    return;
                second[i] = two ? hint.last - mBase : first[i];
                weightA[i] = hint.firstWeight;
                weightB[i] = two ? hint.lastWeight : 0.0;
            } else {
                middle[i] = 0;
                second[i] = two ? first[i] + 1 : first[i];
                weightA[i] = two ? hint.firstWeight : 1.0;
                weightB[i] = two ? hint.lastWeight : 0.0;
            }
            lo = std::min(lo, first[i]);
            hi = std::max(hi, second[i]);
        }
        int const samples = WindowSamples();
        if (mSpan.hi - mSpan.lo + 1 < samples)
            return;
        int const window = std::min(lo, mSpan.hi - samples + 1);
        if (hi > window + samples - 1)
            return;

        alignas(16) signed char pickA[16], pickB[16], pickM[16];
        std::memset(pickA, -128, sizeof pickA);
        std::memset(pickB, -128, sizeof pickB);
        std::memset(pickM, -128, sizeof pickM);
        for (int i = 0; i < 4; ++i) {
            for (int b = 0; b < mBytes; ++b) {
                pickA[4 * i + b] = static_cast<signed char>((first[i] - window) * mBytes + b);
                pickB[4 * i + b] = static_cast<signed char>((second[i] - window) * mBytes + b);
            }
            for (int j = 0; j < middle[i]; ++j)
                pickM[4 * i + j] = static_cast<signed char>(first[i] + 1 + j - window);
        }
        group.pickA = _mm_load_si128(reinterpret_cast<__m128i const*>(pickA));
        group.pickB = _mm_load_si128(reinterpret_cast<__m128i const*>(pickB));
        group.pickM = _mm_load_si128(reinterpret_cast<__m128i const*>(pickM));
        group.weightA = _mm256_loadu_pd(weightA);
        group.weightB = _mm256_loadu_pd(weightB);
        group.window = window;
        group.planned = true;
    }

    // The fast 8-bit shrink sums the middle samples as integers and adds
    // them to firstWeight * first at once, where the formula adds them one
    // by one. Both give the same double when every partial sum is exact: a
    // first weight that is a whole number of 2^-24 (every weight the area
    // builder makes is) and below 2^16 keeps each sum on that grid and below
    // 2^26, well inside a double's 53 bits. The last product is added with
    // one rounding in both.
    static bool ExactShrinkWeight(float weight)
    {
        double const scaled = static_cast<double>(weight) * 16777216.0;
        return std::fabs(scaled) < 0x1p40 && scaled == std::trunc(scaled);
    }

    FScaleHint const* mHints;
    int mBase;
    SourceSpan mSpan;
    XKind mKind;
    int mBytes;
    int mGroups = 0;
    SampleGroup mPlan[kStripe / 4];
};

// The low 8 or 16 bits of four 32-bit lanes, packed.
inline __m128i PackLow(__m128i lanes, int bytes)
{
    __m128i const pick = bytes == 1 ? _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)
                                    : _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    return _mm_shuffle_epi8(lanes, pick);
}

// (weightA * first + middle) + weightB * last, times factor, + 0.5,
// truncated: the 8-bit area average of four destination samples, as 32-bit
// lanes whose low 8 bits are the samples.
inline __m128i ShrinkLanes8(unsigned char const* src, SampleGroup const& group, __m256d factor)
{
    __m128i const window = _mm_loadu_si128(reinterpret_cast<__m128i const*>(src + group.window));
    __m256d const a = _mm256_cvtepi32_pd(_mm_shuffle_epi8(window, group.pickA));
    __m256d const b = _mm256_cvtepi32_pd(_mm_shuffle_epi8(window, group.pickB));
    __m128i const pairs = _mm_maddubs_epi16(_mm_shuffle_epi8(window, group.pickM), _mm_set1_epi8(1));
    __m256d const middle = _mm256_cvtepi32_pd(_mm_madd_epi16(pairs, _mm_set1_epi16(1)));
    __m256d acc = _mm256_add_pd(_mm256_mul_pd(group.weightA, a), middle);
    acc = _mm256_add_pd(acc, _mm256_mul_pd(group.weightB, b));
    __m256d const v = _mm256_add_pd(_mm256_mul_pd(acc, factor), _mm256_set1_pd(0.5));
    return _mm256_cvttpd_epi32(v);
}

inline void ShrinkGroup8(unsigned char* out, unsigned char const* src, SampleGroup const& group, __m256d factor)
{
    int const packed = _mm_cvtsi128_si32(PackLow(ShrinkLanes8(src, group, factor), 1));
    std::memcpy(out, &packed, 4);
}

// (weightB * next + weightA * first) + 0.5, truncated: the 8- or 16-bit
// interpolation of four destination samples, as 32-bit lanes whose low bits
// are the samples.
template <class T>
__m128i GrowLanes(T const* src, SampleGroup const& group)
{
    __m128i const window = _mm_loadu_si128(reinterpret_cast<__m128i const*>(src + group.window));
    __m256d const a = _mm256_cvtepi32_pd(_mm_shuffle_epi8(window, group.pickA));
    __m256d const b = _mm256_cvtepi32_pd(_mm_shuffle_epi8(window, group.pickB));
    __m256d const sum = _mm256_add_pd(_mm256_mul_pd(group.weightB, b), _mm256_mul_pd(group.weightA, a));
    return _mm256_cvttpd_epi32(_mm256_add_pd(sum, _mm256_set1_pd(0.5)));
}

template <class T>
void GrowGroup(T* out, T const* src, SampleGroup const& group)
{
    __m128i const packed = PackLow(GrowLanes(src, group), sizeof(T));
    if constexpr (sizeof(T) == 1) {
        int const bytes = _mm_cvtsi128_si32(packed);
        std::memcpy(out, &bytes, 4);
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    }
}

#if defined(__AVX512F__)

// Two planned groups at once, eight lanes of doubles: the same operations as
// ShrinkGroup8 and GrowGroup, lane for lane.
inline __m256i Pair(__m128i low, __m128i high) { return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1); }

inline __m512d Pair(__m256d low, __m256d high) { return _mm512_insertf64x4(_mm512_castpd256_pd512(low), high, 1); }

// Two groups as one: their fields paired, the low group in the low half.
struct alignas(64) PairGroup {
    __m512d weightA;
    __m512d weightB;
    __m256i pickA;
    __m256i pickB;
    __m256i pickM;
    int window0;
    int window1;
};

inline PairGroup Paired(SampleGroup const& g0, SampleGroup const& g1)
{
    return {Pair(g0.weightA, g1.weightA), Pair(g0.weightB, g1.weightB), Pair(g0.pickA, g1.pickA),
            Pair(g0.pickB, g1.pickB),     Pair(g0.pickM, g1.pickM),     g0.window,
            g1.window};
}

inline __m256i PairWindow(unsigned char const* bytes, PairGroup const& pair, int size)
{
    return Pair(_mm_loadu_si128(reinterpret_cast<__m128i const*>(bytes + pair.window0 * size)),
                _mm_loadu_si128(reinterpret_cast<__m128i const*>(bytes + pair.window1 * size)));
}

inline __m256i ShrinkLanes8(unsigned char const* src, PairGroup const& pair, __m512d factor)
{
    __m256i const window = PairWindow(src, pair, 1);
    __m512d const a = _mm512_cvtepi32_pd(_mm256_shuffle_epi8(window, pair.pickA));
    __m512d const b = _mm512_cvtepi32_pd(_mm256_shuffle_epi8(window, pair.pickB));
    __m256i const pairs = _mm256_maddubs_epi16(_mm256_shuffle_epi8(window, pair.pickM), _mm256_set1_epi8(1));
    __m512d const middle = _mm512_cvtepi32_pd(_mm256_madd_epi16(pairs, _mm256_set1_epi16(1)));
    __m512d acc = _mm512_add_pd(_mm512_mul_pd(pair.weightA, a), middle);
    acc = _mm512_add_pd(acc, _mm512_mul_pd(pair.weightB, b));
    __m512d const v = _mm512_add_pd(_mm512_mul_pd(acc, factor), _mm512_set1_pd(0.5));
    return _mm512_cvttpd_epi32(v);
}

inline void ShrinkPair8(unsigned char* out, unsigned char const* src, SampleGroup const& g0, SampleGroup const& g1,
                        __m512d factor)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_cvtepi32_epi8(ShrinkLanes8(src, Paired(g0, g1), factor)));
}

template <class T>
__m256i GrowLanes(T const* src, PairGroup const& pair)
{
    __m256i const window = PairWindow(reinterpret_cast<unsigned char const*>(src), pair, sizeof(T));
    __m512d const a = _mm512_cvtepi32_pd(_mm256_shuffle_epi8(window, pair.pickA));
    __m512d const b = _mm512_cvtepi32_pd(_mm256_shuffle_epi8(window, pair.pickB));
    __m512d const sum = _mm512_add_pd(_mm512_mul_pd(pair.weightB, b), _mm512_mul_pd(pair.weightA, a));
    return _mm512_cvttpd_epi32(_mm512_add_pd(sum, _mm512_set1_pd(0.5)));
}

template <class T>
void GrowPair(T* out, T const* src, SampleGroup const& g0, SampleGroup const& g1)
{
    __m256i const lanes = GrowLanes(src, Paired(g0, g1));
    if constexpr (sizeof(T) == 1)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_cvtepi32_epi8(lanes));
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvtepi32_epi16(lanes));
}

#endif // __AVX512F__

// ---------------------------------------------------------------------------
// The 8-bit horizontal grow in integers: 16 destination samples a group with
// AVX-512, 8 with AVX2, one 32-bit lane each.
//
// Where a sample's two weights are whole multiples of 2^-G with G at most
// 43, the formula's double arithmetic is exact (each product has at most 8 +
// 24 significant bits, and the sum, below 512, at most 9 + 43), so its
// result is the integer (a WA + n WN + 2^(G-1)) >> G, with WA = wA 2^G and
// WN = wN 2^G. A float weight w in [2^e, 2^(e+1)) is a whole multiple of
// 2^(e-23), so G = max(31, 23 - e) for both weights serves. Cut into chunks
// of 15 bits, W = W2 2^30 + W1 2^15 + W0, each product a Wk fits a 16-bit
// multiply-add of the pair (a, n), and with S_k = a WA_k + n WN_k:
//
//   (S2 2^30 + S1 2^15 + S0 + 2^(G-1)) >> G
//     = (S2 + 2^(G-31) + ((S1 + (S0 >> 15)) >> 15)) >> (G - 30)
//
// every sum within 25 bits. A sample that repeats its first source sample
// takes weights 1 and 0. The weights of a sample sum to at most 2, which
// keeps the result below 512; its low 8 bits are stored, as the formula's
// conversion keeps them.

#if defined(__AVX512F__)
using GrowVector = __m512i;
#else
using GrowVector = __m256i;
#endif
constexpr int kGrowColumns = sizeof(GrowVector) / 4;

struct alignas(64) GrowGroup8 {
    // Per lane, the byte of its first sample and of the next in a 16-byte
    // window of the row, each widened to 16 bits by a zero byte: the pair
    // (a, n). The window is loaded into every 16-byte lane of the vector.
    GrowVector picks;
    GrowVector weights[3]; // chunk k of WA in the low 16 bits, of WN in the high
    GrowVector halves;     // 2^(G - 31)
    GrowVector shifts;     // G - 30
    int window;            // first sample of the window, relative to the base
    bool planned;
};

// The plans of the groups of a stripe, kColumns destination samples each,
// which Builder::PlanGroup makes; a group it leaves unplanned takes the
// portable path.
template <class Group, int kColumnsOf, class Builder>
class LanePlan {
public:
    static constexpr int kColumns = kColumnsOf;

    LanePlan(FScaleHint const* hints, int count)
        : mHints(hints), mBase(hints[0].first), mSpan(hints, count)
    {
    }

    int Groups() const { return mGroups; }
    bool Planned(int g) const { return mPlan[g].planned; }

    void Prepare(int x0, int x1)
    {
        mGroups = (x1 - x0) / kColumns;
        for (int g = 0; g < mGroups; ++g) {
            mPlan[g].planned = false;
            static_cast<Builder*>(this)->PlanGroup(mPlan[g], mHints + x0 + kColumns * g);
        }
    }

protected:
    FScaleHint const* mHints;
    int mBase;
    SourceSpan mSpan;
    int mGroups = 0;
    Group mPlan[kStripe / kColumns];
};

// The kGrowColumns samples of a planned group, in the low bytes.
inline __m128i GrowBytesInIntegers(unsigned char const* src, GrowGroup8 const& group)
{
    __m128i const window = _mm_loadu_si128(reinterpret_cast<__m128i const*>(src + group.window));
#if defined(__AVX512F__)
    __m512i const pairs = _mm512_shuffle_epi8(_mm512_broadcast_i32x4(window), group.picks);
    __m512i const s0 = _mm512_madd_epi16(pairs, group.weights[0]);
    __m512i const s1 = _mm512_madd_epi16(pairs, group.weights[1]);
    __m512i const s2 = _mm512_madd_epi16(pairs, group.weights[2]);
    __m512i const middle = _mm512_srli_epi32(_mm512_add_epi32(s1, _mm512_srli_epi32(s0, 15)), 15);
    __m512i const sum = _mm512_add_epi32(_mm512_add_epi32(s2, group.halves), middle);
    return _mm512_cvtepi32_epi8(_mm512_srlv_epi32(sum, group.shifts));
#else
    __m256i const pairs = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(window), group.picks);
    __m256i const s0 = _mm256_madd_epi16(pairs, group.weights[0]);
    __m256i const s1 = _mm256_madd_epi16(pairs, group.weights[1]);
    __m256i const s2 = _mm256_madd_epi16(pairs, group.weights[2]);
    __m256i const middle = _mm256_srli_epi32(_mm256_add_epi32(s1, _mm256_srli_epi32(s0, 15)), 15);
    __m256i const sum = _mm256_add_epi32(_mm256_add_epi32(s2, group.halves), middle);
    // The low byte of each lane, lanes in order.
    __m256i const bytes = _mm256_shuffle_epi8(_mm256_srlv_epi32(sum, group.shifts),
                                              _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                               -1, -1, 0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1,
                                                               -1, -1, -1, -1));
    return _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
#endif
}

inline void GrowGroupInIntegers(unsigned char* out, unsigned char const* src, GrowGroup8 const& group)
{
    __m128i const bytes = GrowBytesInIntegers(src, group);
#if defined(__AVX512F__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
#else
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
#endif
}

// Two planned groups, stored at once: the vertical blend reads the row back
// in runs of twice a group's samples, and a run written by two stores waits
// for both to retire before it can be read.
inline void GrowTwoGroupsInIntegers(unsigned char* out, unsigned char const* src, GrowGroup8 const& g0,
                                    GrowGroup8 const& g1)
{
    __m128i const low = GrowBytesInIntegers(src, g0);
    __m128i const high = GrowBytesInIntegers(src, g1);
#if defined(__AVX512F__)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1));
#else
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(low, high));
#endif
}

class GrowPlan8 : public LanePlan<GrowGroup8, kGrowColumns, GrowPlan8> {
public:
    using LanePlan::LanePlan;

    void Make(unsigned char* out, unsigned char const* src, int g, double) const
    {
        GrowGroupInIntegers(out, src, mPlan[g]);
    }

    // Groups g and g + 1, both planned.
    void MakeTwo(unsigned char* out, unsigned char const* src, int g) const
    {
        GrowTwoGroupsInIntegers(out, src, mPlan[g], mPlan[g + 1]);
    }

private:
    // G for a weight (0 answers the least), or 0 when no G up to 43 serves
    // or the weight is not a finite number in [0, 2].
    static int Shift(float weight)
    {
        if (weight == 0.0f)
            return 31;
        if (!(weight > 0.0f && weight <= 2.0f))
            return 0;
        std::uint32_t bits;
        std::memcpy(&bits, &weight, sizeof bits);
        int const biased = static_cast<int>(bits >> 23);
        int const shift = std::max(31, 23 - (biased - 127));
        return biased == 0 || shift > 43 ? 0 : shift;
    }

public:
    void PlanGroup(GrowGroup8& group, FScaleHint const* hints)
    {
        alignas(64) std::int8_t picks[kGrowColumns * 4];
        alignas(64) std::int32_t weights[3][kGrowColumns];
        alignas(64) std::int32_t halves[kGrowColumns];
        alignas(64) std::int32_t shifts[kGrowColumns];
        int first[kGrowColumns];
        int lo = INT_MAX, hi = INT_MIN;
        for (int i = 0; i < kGrowColumns; ++i) {
            FScaleHint const& hint = hints[i];
            bool const two = hint.first < hint.last;
            float const weightA = two ? hint.firstWeight : 1.0f;
            float const weightN = two ? hint.lastWeight : 0.0f;
            int const shiftA = Shift(weightA), shiftN = Shift(weightN);
            if (shiftA == 0 || shiftN == 0 || !(weightA + weightN <= 2.0f))
                return;
            int const shift = std::max(shiftA, shiftN);
            // Whole numbers, exactly: the scale is a power of two.
            double const scale = static_cast<double>(std::uint64_t {1} << shift);
            std::uint64_t const wA = static_cast<std::uint64_t>(static_cast<double>(weightA) * scale);
            std::uint64_t const wN = static_cast<std::uint64_t>(static_cast<double>(weightN) * scale);
            for (int k = 0; k < 3; ++k)
                weights[k][i] = static_cast<std::int32_t>((wA >> (15 * k) & 0x7FFF) | (wN >> (15 * k) & 0x7FFF) << 16);
            halves[i] = 1 << (shift - 31);
            shifts[i] = shift - 30;
            first[i] = hint.first - mBase;
            lo = std::min(lo, first[i]);
            hi = std::max(hi, first[i] + (two ? 1 : 0));
        }
        if (mSpan.hi - mSpan.lo + 1 < 16)
            return;
        int const window = std::min(lo, mSpan.hi - 15);
        if (hi > window + 15)
            return;
        for (int i = 0; i < kGrowColumns; ++i) {
            bool const two = hints[i].first < hints[i].last;
            picks[4 * i + 0] = static_cast<std::int8_t>(first[i] - window);
            picks[4 * i + 1] = -128;
            picks[4 * i + 2] = static_cast<std::int8_t>(first[i] + (two ? 1 : 0) - window);
            picks[4 * i + 3] = -128;
        }
        std::memcpy(&group.picks, picks, sizeof picks);
        for (int k = 0; k < 3; ++k)
            std::memcpy(&group.weights[k], weights[k], sizeof weights[k]);
        std::memcpy(&group.halves, halves, sizeof halves);
        std::memcpy(&group.shifts, shifts, sizeof shifts);
        group.window = window;
        group.planned = true;
    }
};

#if defined(__AVX512F__)
// ---------------------------------------------------------------------------
// Horizontal operations of 16-bit and float samples with AVX-512: each lane
// makes one destination sample, lane by lane the formula's very operations
// in its order, its source samples picked by permutes out of windows of the
// row. A window is loaded under a mask that keeps it inside the row's span,
// so no load reads outside the row. A group whose samples do not fit its
// windows takes the portable path.

// Of the `count` samples (at most 32) from `at` (relative to the base), the
// ones that lie in the span, a bit each: a window loaded under this mask
// reads nothing outside the row.
inline std::uint32_t InsideOf(int at, int count, SourceSpan const& span)
{
    auto const first = [](int n) { return n >= 32 ? ~std::uint32_t {0} : (std::uint32_t {1} << std::max(n, 0)) - 1; };
    int const from = std::max(at, span.lo), to = std::min(at + count - 1, span.hi);
    return to < from ? 0 : first(to - at + 1) & ~first(from - at);
}

// Float interpolation, 16 destination samples a group: the sample and the
// next, picked out of a window of 32, wN * n + wA * a in float; a sample
// that repeats its first source sample takes it as it is.
struct alignas(64) GrowGroupF32 {
    __m512i pickA;
    __m512i pickN;
    __m512 weightA;
    __m512 weightN;
    int window;
    __mmask16 inside[2]; // the samples of each half of the window in the span
    __mmask16 single;
    bool planned;
};

class GrowPlanF32 : public LanePlan<GrowGroupF32, 16, GrowPlanF32> {
public:
    using LanePlan::LanePlan;

    void Make(float* out, float const* src, int g, double) const
    {
        GrowGroupF32 const& group = mPlan[g];
        __m512 const low = _mm512_maskz_loadu_ps(group.inside[0], src + group.window);
        __m512 const high = _mm512_maskz_loadu_ps(group.inside[1], src + group.window + 16);
        __m512 const a = _mm512_permutex2var_ps(low, group.pickA, high);
        __m512 const n = _mm512_permutex2var_ps(low, group.pickN, high);
        __m512 const blend = _mm512_add_ps(_mm512_mul_ps(group.weightN, n), _mm512_mul_ps(group.weightA, a));
        _mm512_storeu_ps(out, _mm512_mask_blend_ps(group.single, blend, a));
    }

    void PlanGroup(GrowGroupF32& group, FScaleHint const* hints)
    {
        alignas(64) std::int32_t pickA[kColumns], pickN[kColumns];
        alignas(64) float weightA[kColumns], weightN[kColumns];
        int const window = hints[0].first - mBase;
        unsigned single = 0;
        for (int i = 0; i < kColumns; ++i) {
            FScaleHint const& hint = hints[i];
            bool const two = hint.first < hint.last;
            pickA[i] = hint.first - mBase - window;
            pickN[i] = pickA[i] + (two ? 1 : 0);
            if (pickA[i] < 0 || pickN[i] > 31)
                return;
            weightA[i] = hint.firstWeight;
            weightN[i] = hint.lastWeight;
            single |= two ? 0u : 1u << i;
        }
        group.pickA = _mm512_load_si512(pickA);
        group.pickN = _mm512_load_si512(pickN);
        group.weightA = _mm512_load_ps(weightA);
        group.weightN = _mm512_load_ps(weightN);
        group.window = window;
        for (int half = 0; half < 2; ++half)
            group.inside[half] = static_cast<__mmask16>(InsideOf(window + 16 * half, 16, mSpan));
        group.single = static_cast<__mmask16>(single);
        group.planned = true;
    }
};

// Area average of 16-bit or float samples, 8 destination samples a group,
// in doubles as the formula: the first sample's end product, then each
// middle sample in order, then the last sample's end product, times the
// factor. Lanes 0 to 3 pick from one window, lanes 4 to 7 from another
// (16-bit: 32 samples each; float: 16), and a lane with fewer middle samples
// than another leaves the later additions out.
template <class T>
struct alignas(64) ShrinkGroupWide {
    __m512i pickFirst; // 16-bit: word 2i the index of lane i; float: dword i
    __m512i pickLast;
    __m256i middles;   // per lane, last - first - 1 (or less than 0)
    __m512d weightFirst;
    __m512d weightLast;
    __m256 floatFirst; // the weights in float, for float's end products
    __m256 floatLast;
    int windows[2];
    // The samples of each window that lie in the row's span, as the load's
    // mask (16-bit: one bit a sample of 32; float: of 16).
    std::uint32_t inside[2];
    int most;          // the most middle samples of a lane
    __mmask8 two;      // lanes whose first sample is not their last
    bool planned;
};

template <class T>
class ShrinkPlanWide : public LanePlan<ShrinkGroupWide<T>, 8, ShrinkPlanWide<T>> {
    using Base = LanePlan<ShrinkGroupWide<T>, 8, ShrinkPlanWide<T>>;
    using Base::mBase, Base::mPlan, Base::mSpan;

public:
    using Base::kColumns;
    // Samples a half's window holds.
    static constexpr int kWindow = sizeof(T) == 2 ? 32 : 16;

    using Base::Base;

    void Make(T* out, T const* src, int g, double factor) const
    {
        ShrinkGroupWide<T> const& group = mPlan[g];
        // The row 2 KiB on asked for early, as the processor's prefetcher
        // stops at page boundaries; the address is formed as a number, as it
        // may lie past the row.
        for (int half = 0; half < 2; ++half)
            _mm_prefetch(reinterpret_cast<char const*>(reinterpret_cast<std::uintptr_t>(src + group.windows[half]) + 2048),
                         _MM_HINT_T0);
        auto const windows = std::pair(LoadWindow(src, group, 0), LoadWindow(src, group, 1));
        __m512d acc = EndProducts(windows, group.pickFirst, group.weightFirst, group.floatFirst);
        __m512i pick = group.pickFirst;
        for (int j = 1; j <= group.most; ++j) {
            pick = _mm512_add_epi32(pick, _mm512_set1_epi32(1));
            __mmask8 const lanes = _mm256_cmpge_epi32_mask(group.middles, _mm256_set1_epi32(j));
            acc = _mm512_mask_add_pd(acc, lanes, acc, Samples(windows, pick));
        }
        __m512d const last = EndProducts(windows, group.pickLast, group.weightLast, group.floatLast);
        acc = _mm512_mask_add_pd(acc, group.two, acc, last);
        __m512d const average = _mm512_mul_pd(acc, _mm512_set1_pd(factor));
        if constexpr (std::is_same_v<T, float>) {
            _mm256_storeu_ps(out, _mm512_cvtpd_ps(average));
        } else {
            __m256i const lanes = _mm512_cvttpd_epi32(_mm512_add_pd(average, _mm512_set1_pd(0.5)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvtepi32_epi16(lanes));
        }
    }

private:
    using Window = std::conditional_t<sizeof(T) == 2, __m512i, __m512>;
    using Windows = std::pair<Window, Window>;

    // The samples of a window that lie in the span, the others 0.
    static Window LoadWindow(T const* src, ShrinkGroupWide<T> const& group, int half)
    {
        T const* const at = src + group.windows[half];
        if constexpr (sizeof(T) == 2)
            return _mm512_maskz_loadu_epi16(group.inside[half], at);
        else
            return _mm512_maskz_loadu_ps(static_cast<__mmask16>(group.inside[half]), at);
    }



    // The picked samples as doubles, exactly.
    static __m512d Samples(Windows const& windows, __m512i pick)
    {
        if constexpr (sizeof(T) == 2) {
            __m512i const words = _mm512_maskz_permutex2var_epi16(0x55555555u, windows.first, pick, windows.second);
            return _mm512_cvtepi32_pd(_mm512_castsi512_si256(words));
        } else {
            __m512 const floats = _mm512_permutex2var_ps(windows.first, pick, windows.second);
            return _mm512_cvtps_pd(_mm512_castps512_ps256(floats));
        }
    }

    // The end products: weight times sample in double (16-bit), in float
    // and then widened (float).
    static __m512d EndProducts(Windows const& windows, __m512i pick, __m512d weights, __m256 floatWeights)
    {
        if constexpr (sizeof(T) == 2) {
            return _mm512_mul_pd(weights, Samples(windows, pick));
        } else {
            __m512 const floats = _mm512_permutex2var_ps(windows.first, pick, windows.second);
            return _mm512_cvtps_pd(_mm256_mul_ps(floatWeights, _mm512_castps512_ps256(floats)));
        }
    }

public:
    void PlanGroup(ShrinkGroupWide<T>& group, FScaleHint const* hints)
    {
        alignas(64) std::int32_t pickFirst[16] = {}, pickLast[16] = {};
        alignas(32) std::int32_t middles[kColumns];
        alignas(64) double weightFirst[kColumns], weightLast[kColumns];
        alignas(32) float floatFirst[kColumns], floatLast[kColumns];
        unsigned two = 0;
        int most = 0;
        for (int half = 0; half < 2; ++half) {
            FScaleHint const* const own = hints + 4 * half;
            int const window = own[0].first - mBase;
            for (int i = 0; i < 4; ++i) {
                FScaleHint const& hint = own[i];
                int const first = hint.first - mBase - window;
                int const last = hint.last - mBase - window;
                if (first < 0 || last >= kWindow || last < first)
                    return;
                int const lane = 4 * half + i;
                // A 16-bit pick names a word of the pair of windows, a
                // float pick a float of it; the second window follows the
                // first.
                int const offset = half * kWindow;
                if constexpr (sizeof(T) == 2) {
                    reinterpret_cast<std::int16_t*>(pickFirst)[2 * lane] = static_cast<std::int16_t>(first + offset);
                    reinterpret_cast<std::int16_t*>(pickLast)[2 * lane] = static_cast<std::int16_t>(last + offset);
                } else {
                    pickFirst[lane] = first + offset;
                    pickLast[lane] = last + offset;
                }
                middles[lane] = last - first - 1;
                most = std::max(most, middles[lane]);
                weightFirst[lane] = hint.firstWeight;
                weightLast[lane] = hint.lastWeight;
                floatFirst[lane] = hint.firstWeight;
                floatLast[lane] = hint.lastWeight;
                two |= last > first ? 1u << lane : 0u;
            }
            group.windows[half] = window;
            group.inside[half] = InsideOf(window, kWindow, mSpan);
        }
        group.pickFirst = _mm512_load_si512(pickFirst);
        group.pickLast = _mm512_load_si512(pickLast);
        group.middles = _mm256_load_si256(reinterpret_cast<__m256i const*>(middles));
        group.weightFirst = _mm512_load_pd(weightFirst);
        group.weightLast = _mm512_load_pd(weightLast);
        group.floatFirst = _mm256_load_ps(floatFirst);
        group.floatLast = _mm256_load_ps(floatLast);
        group.most = most;
        group.two = static_cast<__mmask8>(two);
        group.planned = true;
    }
};
#endif // __AVX512F__

// Whether a horizontal operation has a planned fast path for this sample.
template <XKind kind, class T>
constexpr bool kPlanned = (kind == XKind::kShrink && sizeof(T) == 1) ||
                          (kind == XKind::kGrow && (std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>));

// ---------------------------------------------------------------------------
// Rows of doubles in registers, for narrow stripes of a vertical shrink: a
// vector of kLanes doubles, and the operations of the accumulators on it.

#if defined(__AVX512F__)
using Doubles = __m512d;
using Lanes32 = __m256i;
constexpr int kLanes = 8;
inline Doubles Broadcast(double v) { return _mm512_set1_pd(v); }
inline Doubles Zeros() { return _mm512_setzero_pd(); }
inline Doubles Add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
inline Doubles Multiply(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
#else
using Doubles = __m256d;
using Lanes32 = __m128i;
constexpr int kLanes = 4;
inline Doubles Broadcast(double v) { return _mm256_set1_pd(v); }
inline Doubles Zeros() { return _mm256_setzero_pd(); }
inline Doubles Add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
inline Doubles Multiply(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
#endif

// The planned groups that make one vector of doubles.
#if defined(__AVX512F__)
using LaneGroup = PairGroup;
#else
using LaneGroup = SampleGroup;
#endif

// The most vectors, and so columns, a narrow stripe keeps in registers.
constexpr int kNarrowVectors = 8;
constexpr int kNarrowWidth = kNarrowVectors * kLanes;

// kLanes samples from memory, widened to doubles exactly (8-bit samples by
// conversion, which gives the table's values).
template <class T>
Doubles WidenLanes(T const* samples)
{
#if defined(__AVX512F__)
    if constexpr (sizeof(T) == 1)
        return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(samples))));
    else if constexpr (sizeof(T) == 2)
        return _mm512_cvtepi32_pd(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<__m128i const*>(samples))));
    else
        return _mm512_cvtps_pd(_mm256_loadu_ps(samples));
#else
    if constexpr (sizeof(T) == 1) {
        int bytes;
        std::memcpy(&bytes, samples, 4);
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
    } else if constexpr (sizeof(T) == 2) {
        return _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(samples))));
    } else {
        return _mm256_cvtps_pd(_mm_loadu_ps(samples));
    }
#endif
}

// The samples in the low 8 or 16 bits of 32-bit lanes, as doubles: what
// storing them as samples and widening them again gives.
template <class T>
Doubles WidenLow(Lanes32 lanes)
{
    int constexpr mask = sizeof(T) == 1 ? 0xFF : 0xFFFF;
#if defined(__AVX512F__)
    return _mm512_cvtepi32_pd(_mm256_and_si256(lanes, _mm256_set1_epi32(mask)));
#else
    return _mm256_cvtepi32_pd(_mm_and_si128(lanes, _mm_set1_epi32(mask)));
#endif
}

// Stores the first `count` (1 to kLanes) of the samples that `v` finishes
// to: + 0.5 and truncated, the low bits kept, for 8- and 16-bit samples;
// rounded to float for floats.
template <class T>
void FinishLanes(T* out, Doubles v, int count)
{
#if defined(__AVX512F__)
    __mmask8 const mask = static_cast<__mmask8>((1u << count) - 1);
    if constexpr (std::is_same_v<T, float>) {
        _mm256_mask_storeu_ps(out, mask, _mm512_cvtpd_ps(v));
    } else {
        __m256i const lanes = _mm512_cvttpd_epi32(_mm512_add_pd(v, _mm512_set1_pd(0.5)));
        if constexpr (sizeof(T) == 1)
            _mm_mask_storeu_epi8(out, mask, _mm256_cvtepi32_epi8(lanes));
        else
            _mm_mask_storeu_epi16(out, mask, _mm256_cvtepi32_epi16(lanes));
    }
#else
    __m128i samples;
    if constexpr (std::is_same_v<T, float>)
        samples = _mm_castps_si128(_mm256_cvtpd_ps(v));
    else
        samples = PackLow(_mm256_cvttpd_epi32(_mm256_add_pd(v, _mm256_set1_pd(0.5))), sizeof(T));
    alignas(16) unsigned char bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), samples);
    if (count == kLanes)
        std::memcpy(out, bytes, kLanes * sizeof(T));
    else
        std::memcpy(out, bytes, static_cast<std::size_t>(count) * sizeof(T));
#endif
}

#endif // __AVX2__

// Area average (kShrink) or interpolation (kGrow) along the row. With a
// fast path it works in stripes, which it plans; without, it takes whole
// rows. Either way it prefetches the runs its stripe reads.
template <class T, XKind kind>
class XScale {
public:
#if defined(__AVX2__)
    // The 8-bit grow runs in integers (GrowPlan8); with AVX-512 the float
    // grow and the 16-bit and float shrinks lane by lane out of windows
    // (GrowPlanF32, ShrinkPlanWide): plans of groups that each make a
    // vector's samples at once. The other planned kinds run in doubles,
    // four samples to a group (GroupPlan).
    static constexpr bool kIntegers = kind == XKind::kGrow && std::is_same_v<T, unsigned char>;
#if defined(__AVX512F__)
    static constexpr bool kWide = !std::is_same_v<T, unsigned char> &&
                                  (kind == XKind::kShrink || std::is_same_v<T, float>);
    using WidePlan = std::conditional_t<kind == XKind::kGrow, GrowPlanF32, ShrinkPlanWide<T>>;
#else
    static constexpr bool kWide = false;
    using WidePlan = NoPlan;
#endif
    static constexpr bool kGroups = kIntegers || kWide;
    static constexpr bool kFast = kPlanned<kind, T> && !kGroups;
    using Plan = std::conditional_t<kIntegers, GrowPlan8,
                                    std::conditional_t<kWide, WidePlan, std::conditional_t<kFast, GroupPlan, NoPlan>>>;
#else
    static constexpr bool kGroups = false;
    static constexpr bool kFast = false;
    using Plan = NoPlan;
#endif
    static constexpr int kStripeWidth = kFast || kGroups ? kStripe : INT_MAX;

    XScale(FScaleHint const* hints, double factor, int width)
        : mHints(hints), mBase(hints[0].first), mFactor(factor), mPlan(MakePlan(hints, width))
    {
    }

    void Prepare(int x0, int x1)
    {
        mPlan.Prepare(x0, x1);
        int lo = INT_MAX, hi = INT_MIN;
        for (int x = x0; x < x1; ++x) {
            lo = std::min(lo, mHints[x].first - mBase);
            hi = std::max(hi, mHints[x].last - mBase);
        }
        mPrefetch.Plan(lo * static_cast<long>(sizeof(T)), (hi + 1) * static_cast<long>(sizeof(T)));
    }

    // Asks for the stripe's run of a row that will be reduced soon.
    void Prefetch(T const* src) const { mPrefetch.Prefetch(src); }
    void PrefetchStart(T const* src, long step) const { mPrefetch.PrefetchStart(src, step); }
    int RowsAhead() const { return mPrefetch.RowsAhead(); }

    void Run(T* out, T const* src, int x0, int x1) const
    {
        int x = x0;
#if defined(__AVX2__)
        if constexpr (kGroups) {
            int g = 0;
            if constexpr (kIntegers) {
                for (; g + 1 < mPlan.Groups() && mPlan.Planned(g) && mPlan.Planned(g + 1);
                     g += 2, x += 2 * Plan::kColumns)
                    mPlan.MakeTwo(out + (x - x0), src, g);
            }
            for (; g < mPlan.Groups(); ++g, x += Plan::kColumns) {
                if (mPlan.Planned(g))
                    mPlan.Make(out + (x - x0), src, g, mFactor);
                else
                    Portable(out + (x - x0), src, x, x + Plan::kColumns);
            }
        } else if constexpr (kFast) {
            __m256d const factor = _mm256_set1_pd(mFactor);
            int g = 0;
#if defined(__AVX512F__)
            __m512d const factor8 = _mm512_set1_pd(mFactor);
            // Four groups at a time, stored at once: the vertical pass reads
            // the row back in runs of 16 samples, which a store of half as
            // many would make wait for both stores to retire.
            for (; g + 3 < mPlan.Groups() && Planned(g) && Planned(g + 2); g += 4, x += 16) {
                __m256i const low = PairLanes(src, g, factor8);
                __m256i const high = PairLanes(src, g + 2, factor8);
                __m512i const lanes = _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
                if constexpr (sizeof(T) == 1)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), _mm512_cvtepi32_epi8(lanes));
                else
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (x - x0)), _mm512_cvtepi32_epi16(lanes));
            }
            for (; g + 1 < mPlan.Groups() && mPlan.Group(g).planned && mPlan.Group(g + 1).planned; g += 2, x += 8) {
                if constexpr (kind == XKind::kShrink)
                    ShrinkPair8(out + (x - x0), src, mPlan.Group(g), mPlan.Group(g + 1), factor8);
                else
                    GrowPair(out + (x - x0), src, mPlan.Group(g), mPlan.Group(g + 1));
            }
#endif
            for (; g < mPlan.Groups(); ++g, x += 4) {
                SampleGroup const& group = mPlan.Group(g);
                if (!group.planned)
                    Portable(out + (x - x0), src, x, x + 4);
                else if constexpr (kind == XKind::kShrink)
                    ShrinkGroup8(out + (x - x0), src, group, factor);
                else
                    GrowGroup(out + (x - x0), src, group);
            }
        }
#endif
        Portable(out + (x - x0), src, x, x1);
    }

    T const* Reduce(T* buf, T const* src, int x0, int x1) const
    {
        Run(buf + x0, src, x0, x1);
        return buf + x0;
    }

#if defined(__AVX2__)
    // The planned groups of each vector of doubles of columns x0 to x1 (at
    // most N * kLanes), for FastLanes; false unless every vector is full and
    // planned.
    template <int N>
    bool LaneGroups(LaneGroup (&groups)[N], int x0, int x1) const
    {
        if constexpr (!kFast) {
            return false;
        } else {
            if (x1 - x0 != N * kLanes)
                return false;
            for (int i = 0; i < N; ++i) {
                int const g = i * kLanes / 4;
                if (!Planned(g))
                    return false;
#if defined(__AVX512F__)
                groups[i] = Paired(mPlan.Group(g), mPlan.Group(g + 1));
#else
                groups[i] = mPlan.Group(g);
#endif
            }
            return true;
        }
    }

    // The reduced samples of one vector of a stripe that LaneGroups
    // planned, widened to doubles.
    Doubles FastLanes(T const* src, LaneGroup const& group, Doubles factor) const
    {
        if constexpr (kind == XKind::kShrink)
            return WidenLow<T>(ShrinkLanes8(reinterpret_cast<unsigned char const*>(src), group, factor));
        else
            return WidenLow<T>(GrowLanes(src, group));
    }

    // Columns x0 to x1 (at most N * kLanes) of the reduced row, widened to
    // doubles, kLanes to a vector: the values that Reduce stores, read
    // back. `spill` holds N * kLanes samples whose entries past x1 - x0 are
    // 0 (they give the lanes past x1).
    template <int N>
    void Widened(Doubles (&out)[N], T const* src, int x0, int x1, T* spill) const
    {
        Run(spill, src, x0, x1);
        for (int i = 0; i < N; ++i)
            out[i] = WidenLanes(spill + i * kLanes);
    }

    double Factor() const { return mFactor; }
#endif

private:
#if defined(__AVX512F__)
    // The lanes of groups g and g + 1.
    __m256i PairLanes(T const* src, int g, __m512d factor) const
    {
        PairGroup const pair = Paired(mPlan.Group(g), mPlan.Group(g + 1));
        if constexpr (kind == XKind::kShrink)
            return ShrinkLanes8(reinterpret_cast<unsigned char const*>(src), pair, factor);
        else
            return GrowLanes(src, pair);
    }
#endif
#if defined(__AVX2__)
    // Whether the groups from g that make one vector are planned.
    bool Planned(int g) const
    {
        if constexpr (!kFast)
            return false;
        else if constexpr (kLanes == 8)
            return mPlan.Group(g).planned && mPlan.Group(g + 1).planned;
        else
            return mPlan.Group(g).planned;
    }
#endif

    static Plan MakePlan(FScaleHint const* hints, int width)
    {
        if constexpr (kGroups)
            return Plan(hints, width);
        else
            return Plan(hints, width, kind, sizeof(T));
    }

    void Portable(T* out, T const* src, int x0, int x1) const
    {
        if constexpr (kind == XKind::kShrink)
            XShrinkRow(out, src, mHints + x0, mBase, mFactor, x1 - x0);
        else
            XGrowRow(out, src, mHints + x0, mBase, x1 - x0);
    }

    FScaleHint const* mHints;
    int mBase;
    double mFactor;
    RowPrefetch mPrefetch;
    Plan mPlan;
};

template <class T>
using XShrink = XScale<T, XKind::kShrink>;
template <class T>
using XGrow = XScale<T, XKind::kGrow>;

// ---------------------------------------------------------------------------
// Vertical walks. Each runs stripe by stripe; within a stripe, plane by
// plane from the last down, rows from the top.

// Runs walk(plane, x0, x1) over every plane, from the last down, of every
// stripe, the stripe planned first.
template <class X, class Walk>
void ForStripesAndPlanes(CPixels const& dst, X& xop, Walk walk)
{
    int const width = dst.GetWidth();
    for (int x0 = 0; x0 < width;) {
        int const x1 = x0 + std::min(X::kStripeWidth, width - x0);
        xop.Prepare(x0, x1);
        for (int p = dst.GetPlaneCount() - 1; p >= 0; --p)
            walk(p, x0, x1);
        x0 = x1;
    }
}

// Reduces source row y, asking for the run of a row further down first.
template <class T, class X>
T const* Reduce(X const& xop, T* buffer, CPixels const& src, int plane, int y, int x0, int x1)
{
    xop.Prefetch(RowOf<T>(src, plane, y + xop.RowsAhead()));
    return xop.Reduce(buffer, RowOf<T>(src, plane, y), x0, x1);
}

// Asks for the runs of the rows a walk starting at row y reads before its
// own prefetches reach them.
template <class T, class X>
void PrefetchStart(X const& xop, CPixels const& src, int plane, int y)
{
    xop.PrefetchStart(RowOf<T>(src, plane, y), src.GetRowBytes());
}

// Destination row y from source row y.
template <class T, class X>
void WalkYCopy(CPixels& dst, CPixels const& src, X& xop)
{
    ForStripesAndPlanes(dst, xop, [&](int p, int x0, int x1) {
        PrefetchStart<T>(xop, src, p, 0);
        for (int y = 0; y < dst.GetHeight(); ++y) {
            xop.Prefetch(RowOf<T>(src, p, y + xop.RowsAhead()));
            xop.Run(RowOf<T>(dst, p, y) + x0, RowOf<T>(src, p, y), x0, x1);
        }
    });
}

#if defined(__AVX2__)
// A narrow stripe of one plane of WalkYShrink, its reduced row and its
// accumulators in N vectors of registers: the same walk and the same
// operations lane by lane as the accumulator rows in memory, without their
// loads, stores and loops, which a narrow stripe cannot amortise.
// The walk of WalkYShrink over one plane of a narrow stripe, with its
// reduced row and its accumulators in N vectors of registers: the same
// steps and, lane by lane, the same operations as the rows in memory,
// without their loads, stores and loops, which a narrow stripe cannot
// amortise. reduce(k, row) makes source row k's reduced row.
template <int N, class T, class Reduce>
void ShrinkLanes(T* dst, long dstRowBytes, int height, int width, FScaleHint const* yHints, double yFactor,
                 Reduce const& reduce)
{
    Doubles const factor = Broadcast(yFactor);
    Doubles const zero = Zeros();
    Doubles row[N], acc[N];
    int cur = yHints[0].first;
    reduce(cur, row);
    for (int y = 0; y < height; ++y, dst = reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(dst) + dstRowBytes)) {
        FScaleHint const& hint = yHints[y];
        if (hint.first > cur) {
            cur = hint.first;
            reduce(cur, row);
        }
        // StartRow, lane by lane.
        double const first = hint.firstWeight;
        if (!(first > 0)) {
            for (int i = 0; i < N; ++i)
                acc[i] = zero;
        } else if (first < 1) {
            Doubles const weight = Broadcast(first);
            for (int i = 0; i < N; ++i)
                acc[i] = Add(Multiply(row[i], weight), zero);
        } else {
            for (int i = 0; i < N; ++i)
                acc[i] = Add(row[i], zero);
        }
        for (int k = cur + 1; k <= hint.last; ++k) {
            reduce(k, row);
            // AccumulateRow, lane by lane.
            double const w = k < hint.last ? 1.0 : hint.lastWeight;
            if (w >= 1) {
                for (int i = 0; i < N; ++i)
                    acc[i] = Add(row[i], acc[i]);
            } else if (w > 0) {
                Doubles const weight = Broadcast(w);
                for (int i = 0; i < N; ++i)
                    acc[i] = Add(Multiply(row[i], weight), acc[i]);
            }
        }
        cur = std::max(cur, hint.last);
        for (int i = 0; i < N && i * kLanes < width; ++i)
            FinishLanes(dst + i * kLanes, Multiply(acc[i], factor), std::min(kLanes, width - i * kLanes));
    }
}

template <int N, class T, class X>
void WalkYShrinkNarrow(CPixels& dst, CPixels const& src, int p, int x0, int x1, FScaleHint const* yHints,
                       double yFactor, X const& xop)
{
    int const top = yHints[0].first;
    PrefetchStart<T>(xop, src, p, 0);
    unsigned char const* const base = src.GetPtr(p);
    long const rowBytes = src.GetRowBytes();
    int const ahead = xop.RowsAhead();
    auto rowAt = [&](int k) __attribute__((always_inline)) {
        return reinterpret_cast<T const*>(base + (k - top) * rowBytes);
    };
    T* const out = RowOf<T>(dst, p, 0) + x0;
    LaneGroup groups[N];
    if (xop.LaneGroups(groups, x0, x1)) {
        Doubles const xFactor = Broadcast(xop.Factor());
        ShrinkLanes<N>(out, dst.GetRowBytes(), dst.GetHeight(), x1 - x0, yHints, yFactor,
                       [&](int k, Doubles(&row)[N]) __attribute__((always_inline)) {
                           T const* const source = rowAt(k);
                           xop.Prefetch(rowAt(k + ahead));
                           for (int i = 0; i < N; ++i)
                               row[i] = xop.FastLanes(source, groups[i], xFactor);
                       });
    } else {
        // Room for one group of any fast path, whatever the stripe's width.
        alignas(64) T spill[std::max(N * kLanes, 16)] = {};
        ShrinkLanes<N>(out, dst.GetRowBytes(), dst.GetHeight(), x1 - x0, yHints, yFactor,
                       [&](int k, Doubles(&row)[N]) __attribute__((always_inline)) {
                           T const* const source = rowAt(k);
                           xop.Prefetch(rowAt(k + ahead));
                           xop.Widened(row, source, x0, x1, spill);
                       });
    }
}

// Runs WalkYShrinkNarrow when the stripe is narrow enough and the
// horizontal operation reduces into a buffer; answers whether it did.
template <class T, class X>
bool WalkYShrinkNarrow(CPixels& dst, CPixels const& src, int p, int x0, int x1, FScaleHint const* yHints,
                       double yFactor, X const& xop)
{
    if constexpr (std::is_same_v<X, XCopy<T>>) {
        return false;
    } else {
        int const vectors = (x1 - x0 + kLanes - 1) / kLanes;
        if (vectors <= 1)
            WalkYShrinkNarrow<1, T>(dst, src, p, x0, x1, yHints, yFactor, xop);
        else if (vectors <= 2)
            WalkYShrinkNarrow<2, T>(dst, src, p, x0, x1, yHints, yFactor, xop);
        else if (vectors <= 4)
            WalkYShrinkNarrow<4, T>(dst, src, p, x0, x1, yHints, yFactor, xop);
        else if (vectors <= kNarrowVectors)
            WalkYShrinkNarrow<kNarrowVectors, T>(dst, src, p, x0, x1, yHints, yFactor, xop);
        else
            return false;
        return true;
    }
}
#endif

// Area average down the columns. The walk stands on one source row at a
// time and only moves down; the row it stands on is reduced once, so a row
// shared by two destination rows counts in both with its two weights.
template <class T, class X>
void WalkYShrink(CPixels& dst, CPixels const& src, T* row, double* acc, FScaleHint const* yHints, double yFactor,
                 X& xop)
{
    int const top = yHints[0].first;
    ForStripesAndPlanes(dst, xop, [&](int p, int x0, int x1) {
#if defined(__AVX2__)
        if (WalkYShrinkNarrow<T>(dst, src, p, x0, x1, yHints, yFactor, xop))
            return;
#endif
        int const count = x1 - x0;
        double* const sums = acc + x0;
        auto reduce = [&](int k) { return Reduce(xop, row, src, p, k - top, x0, x1); };
        PrefetchStart<T>(xop, src, p, 0);
        int cur = top;
        T const* reduced = reduce(cur);
        for (int y = 0; y < dst.GetHeight(); ++y) {
            FScaleHint const& hint = yHints[y];
            if (hint.first > cur) {
                cur = hint.first;
                reduced = reduce(cur);
            }
            StartRow(sums, reduced, hint.firstWeight, count);
            if (cur < hint.last) {
                for (int k = cur + 1; k <= hint.last; ++k) {
                    reduced = reduce(k);
                    AccumulateRow(sums, reduced, k < hint.last ? 1.0 : hint.lastWeight, count);
                }
                cur = hint.last;
            }
            EmitRow(RowOf<T>(dst, p, y) + x0, sums, yFactor, count);
        }
    });
}

// Interpolation down the columns, between source row a = hint.first and
// b = a + 1 (or a alone). With a horizontal operation the reduced rows live
// in rowA and rowB: a buffer keeps its row until a row it does not hold is
// needed and it is not the partner of that row, so each source row is
// reduced once per plane however many destination rows lie between.
// The blends of the rows of a piece of at most this height are planned once
// for all its planes and stripes; taller ones plan each row as it comes.
constexpr int kPlannedBlends = 256;

template <class T, class X>
void WalkYGrow(CPixels& dst, CPixels const& src, T* rowA, T* rowB, FScaleHint const* yHints, X& xop)
{
    int const top = yHints[0].first;
    auto plan = [&](int y) {
        FScaleHint const& hint = yHints[y];
        return PlanBlend<T>(hint.firstWeight, hint.lastWeight, hint.first < hint.last);
    };
    BlendPlan plans[kPlannedBlends];
    bool const planned = dst.GetHeight() <= kPlannedBlends;
    if (planned)
        for (int y = 0; y < dst.GetHeight(); ++y)
            plans[y] = plan(y);
    ForStripesAndPlanes(dst, xop, [&](int p, int x0, int x1) {
        T* const buffers[2] = {rowA, rowB};
        int held[2] = {INT_MIN, INT_MIN};
        // Reduced row k; `keep` is the row the other buffer must hold on to.
        auto fetch = [&](int k, int keep) -> T const* {
            if constexpr (!std::is_same_v<X, XCopy<T>>) {
                for (int i = 0; i < 2; ++i)
                    if (held[i] == k)
                        return buffers[i] + x0;
            }
            int const i = held[0] == keep ? 1 : 0;
            held[i] = k;
            return Reduce(xop, buffers[i], src, p, k - top, x0, x1);
        };
        PrefetchStart<T>(xop, src, p, 0);
        fetch(top, INT_MIN);
        RowPrefetch written;
        written.Plan(x0 * static_cast<long>(sizeof(T)), x1 * static_cast<long>(sizeof(T)));
        written.PrefetchStartForWriting(RowOf<T>(dst, p, 0), dst.GetRowBytes());
        for (int y = 0; y < dst.GetHeight(); ++y) {
            written.PrefetchForWriting(RowOf<T>(dst, p, y + written.RowsAhead()));
            FScaleHint const& hint = yHints[y];
            bool const two = hint.first < hint.last;
            T const* const a = fetch(hint.first, two ? hint.first + 1 : INT_MIN);
            T const* const b = two ? fetch(hint.first + 1, hint.first) : a;
            // a and b are different rows exactly when the hint names two.
            BlendPlanned(RowOf<T>(dst, p, y) + x0, a, b, planned ? plans[y] : plan(y), x1 - x0);
        }
    });
}

// ---------------------------------------------------------------------------
// The 27 kernels. A destination without samples is left at once, before any
// hint is read: its hint arrays may well be empty.

inline bool NoSamples(CPixels const& dst)
{
    return dst.GetWidth() < 1 || dst.GetHeight() < 1 || dst.GetPlaneCount() < 1;
}

template <class T>
struct PlaneKernels {
    static void YCopyXCopy(CPixels& dst, CPixels const& src)
    {
        if (NoSamples(dst))
            return;
        XCopy<T> x;
        WalkYCopy<T>(dst, src, x);
    }
    static void YCopyXShrink(CPixels& dst, CPixels const& src, FScaleHint const* xHints, double xFactor)
    {
        if (NoSamples(dst))
            return;
        XShrink<T> x(xHints, xFactor, dst.GetWidth());
        WalkYCopy<T>(dst, src, x);
    }
    static void YCopyXGrow(CPixels& dst, CPixels const& src, FScaleHint const* xHints)
    {
        if (NoSamples(dst))
            return;
        XGrow<T> x(xHints, 0.0, dst.GetWidth());
        WalkYCopy<T>(dst, src, x);
    }
    static void YShrinkXCopy(CPixels& dst, CPixels const& src, double* acc, FScaleHint const* yHints, double yFactor)
    {
        if (NoSamples(dst))
            return;
        XCopy<T> x;
        WalkYShrink<T>(dst, src, nullptr, acc, yHints, yFactor, x);
    }
    static void YShrinkXShrink(CPixels& dst, CPixels const& src, T* row, double* acc, FScaleHint const* xHints,
                               FScaleHint const* yHints, double xFactor, double yFactor)
    {
        if (NoSamples(dst))
            return;
        XShrink<T> x(xHints, xFactor, dst.GetWidth());
        WalkYShrink<T>(dst, src, row, acc, yHints, yFactor, x);
    }
    static void YShrinkXGrow(CPixels& dst, CPixels const& src, T* row, double* acc, FScaleHint const* xHints,
                             FScaleHint const* yHints, double yFactor)
    {
        if (NoSamples(dst))
            return;
        XGrow<T> x(xHints, 0.0, dst.GetWidth());
        WalkYShrink<T>(dst, src, row, acc, yHints, yFactor, x);
    }
    static void YGrowXCopy(CPixels& dst, CPixels const& src, FScaleHint const* yHints)
    {
        if (NoSamples(dst))
            return;
        XCopy<T> x;
        WalkYGrow<T>(dst, src, nullptr, nullptr, yHints, x);
    }
    static void YGrowXShrink(CPixels& dst, CPixels const& src, T* rowA, T* rowB, FScaleHint const* xHints,
                             FScaleHint const* yHints, double xFactor)
    {
        if (NoSamples(dst))
            return;
        XShrink<T> x(xHints, xFactor, dst.GetWidth());
        WalkYGrow<T>(dst, src, rowA, rowB, yHints, x);
    }
    static void YGrowXGrow(CPixels& dst, CPixels const& src, T* rowA, T* rowB, FScaleHint const* xHints,
                           FScaleHint const* yHints)
    {
        if (NoSamples(dst))
            return;
        XGrow<T> x(xHints, 0.0, dst.GetWidth());
        WalkYGrow<T>(dst, src, rowA, rowB, yHints, x);
    }
};

template <class T>
constexpr CScalePlaneKernelsOf<T> PlaneKernelsOf()
{
    using K = PlaneKernels<T>;
    return {K::YCopyXCopy,   K::YCopyXShrink,   K::YCopyXGrow, K::YShrinkXCopy, K::YShrinkXShrink,
            K::YShrinkXGrow, K::YGrowXCopy,     K::YGrowXShrink, K::YGrowXGrow};
}

// The table of this build.
constexpr CScalePlaneKernels kScalePlaneKernels = {PlaneKernelsOf<unsigned char>(), PlaneKernelsOf<unsigned short>(),
                                                   PlaneKernelsOf<float>()};

} // namespace
} // namespace Dravon
