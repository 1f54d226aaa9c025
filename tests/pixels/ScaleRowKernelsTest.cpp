/*
 * Checks the kernels that scale one row of samples, for bytes, 16-bit integers and floats, first
 * on small hand-worked rows and then on random rows against the model functions. The horizontal
 * kernels take one hint per destination sample, built by FCalcAveScaleHints for shrinking or
 * FCalcIntScaleHints for growing; the vertical ones take plain weights. Vertical shrinking runs
 * over several calls that share a caller-owned array of double accumulators, so the order of
 * clear, add and emit matters.
 */
#include "pixels/ScaleRowKernels.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CBlock.h"
#include "pixels/FScaleHint.h"
#include "pixels/ScaleModel.h"

namespace Dravon {
namespace {

using dravon_test::ModelGrow;
using dravon_test::ModelShrink;

// The row kernels of one sample type, so one test covers all three.
template <class T>
struct RowKernels;

// The primary template has no body, so a sample type without a specialisation fails to compile.
template <>
struct RowKernels<unsigned char> {
    static constexpr auto XShrink = Scale_XShrink_8;
    static constexpr auto XGrow = Scale_XGrow_8;
    static constexpr auto YShrink = Scale_YShrink_8;
    static constexpr auto YGrow = Scale_YGrow_8;
};

template <>
struct RowKernels<unsigned short> {
    static constexpr auto XShrink = Scale_XShrink_16;
    static constexpr auto XGrow = Scale_XGrow_16;
    static constexpr auto YShrink = Scale_YShrink_16;
    static constexpr auto YGrow = Scale_YGrow_16;
};

template <>
struct RowKernels<float> {
    static constexpr auto XShrink = Scale_XShrink_F32;
    static constexpr auto XGrow = Scale_XGrow_F32;
    static constexpr auto YShrink = Scale_YShrink_F32;
    static constexpr auto YGrow = Scale_YGrow_F32;
};

// Takes the destination length n before the source length m, so (2, 5) means five samples shrunk
// to two. The hints are copied into a vector because the CArray ends with this function; a null
// factor pointer drops the factor.
std::vector<FScaleHint> AreaHints(int n, int m, float* factor = nullptr, int start = 0)
{
    CArray<FScaleHint, CMemoryBlock> hints;
    float const f = FCalcAveScaleHints(hints, n, m, start);
    if (factor)
        *factor = f;
    return {hints.Data(), hints.Data() + hints.Count()};
}

std::vector<FScaleHint> InterpolationHints(int n, int m, int start = 0)
{
    CArray<FScaleHint, CMemoryBlock> hints;
    FCalcIntScaleHints(hints, n, m, start);
    return {hints.Data(), hints.Data() + hints.Count()};
}

template <class T>
class ScaleRowKernels : public testing::Test {};

using SampleTypes = testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(ScaleRowKernels, SampleTypes);

TEST(ScaleRowKernelsTable, WidensEachByteToItsValue)
{
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(gTable_unum8_To_floatT[i], static_cast<double>(i)) << i;
}

// 10 + 20 + 15 = 45, 45 x 0.4 = 18; 15 + 40 + 50 = 105, x 0.4 = 42: the
// 8- and 16-bit kernels add 0.5 and truncate, the float kernel rounds.
TYPED_TEST(ScaleRowKernels, ShrinksFiveSamplesToTwo)
{
    using T = TypeParam;
    float factor = 0;
    // The ratio is 2.5 source samples per destination sample, so 30 is split, 15 to each side, and
    // the factor is 1 / 2.5 = 0.4.
    std::vector<FScaleHint> const hints = AreaHints(2, 5, &factor);
    T const src[] = {10, 20, 30, 40, 50};
    T dst[3] = {7, 7, 7};
    RowKernels<T>::XShrink(dst, src, hints.data(), factor, 2);
    EXPECT_EQ(dst[0], T(18));
    EXPECT_EQ(dst[1], T(42));
    EXPECT_EQ(dst[2], T(7)) << "wrote past the count";
}

// 0.25 x 255 + 0.5 = 64.25, 0.5 x 255 + 0.5 = 128, 0.75 x 255 + 0.5 =
// 191.75: truncated after the half is added.
TEST(ScaleRowKernelsTable, GrowsTwoBytesToFive)
{
    std::vector<FScaleHint> const hints = InterpolationHints(5, 2);
    unsigned char const src[] = {0, 255};
    unsigned char dst[5] = {};
    Scale_XGrow_8(dst, src, hints.data(), 5);
    EXPECT_EQ(std::vector<int>(dst, dst + 5), (std::vector<int>{0, 64, 128, 191, 255}));

    // At 16 bits a quarter gives 16383.75 + 0.5 = 16384.25, hence 16384, and three quarters
    // 49151.25 + 0.5 = 49151.75, hence 49151.
    unsigned short const wide[] = {0, 65535};
    unsigned short out[5] = {};
    Scale_XGrow_16(out, wide, hints.data(), 5);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{0, 16384, 32768, 49151, 65535}));
}

TEST(ScaleRowKernelsTable, FloatGrowBlendsInFloatExactly)
{
    // A hand-made hint: two weights, then the indices of the samples they apply to. 0.75 x 0 +
    // 0.25 x 1 needs no rounding in float.
    FScaleHint const hint = {0.75f, 0.25f, 0, 1};
    float const src[] = {0.0f, 1.0f};
    float dst = -1;
    Scale_XGrow_F32(&dst, src, &hint, 1);
    EXPECT_EQ(dst, 0.25f);
}

// An accumulated 2.5 at factor 1.
TYPED_TEST(ScaleRowKernels, HalfwayRoundsUpExceptForFloats)
{
    using T = TypeParam;
    T const src[] = {5, 1};
    double acc[2] = {99, 99};
    T dst[2] = {};
    // The accumulators start at 99, so the expected 5 x 0.5 = 2.5 and 1 x 0.5 = 0.5 come out only
    // if the clear takes effect before the add. The integer kernels then truncate 2.5 + 0.5 = 3.
    RowKernels<T>::YShrink(dst, src, acc, 0.5, 1.0, 2, true, true);
    EXPECT_EQ(dst[0], dravon_test::kFloat<T> ? T(2.5) : T(3));
    EXPECT_EQ(acc[0], 2.5);
    EXPECT_EQ(acc[1], 0.5);
}

TYPED_TEST(ScaleRowKernels, VerticalShrinkClearsAddsAndEmitsOnRequest)
{
    using T = TypeParam;
    using K = RowKernels<T>;
    T const first[] = {10, 200, 3};
    T const second[] = {4, 100, 5};
    double acc[3] = {1.5, 2, 3};
    T dst[3] = {9, 9, 9};

    // Weight 0 adds nothing; emit alone writes the accumulators out.
    K::YShrink(dst, first, acc, 0.0, 1.0, 3, false, true);
    EXPECT_EQ((std::vector<double>(acc, acc + 3)), (std::vector<double>{1.5, 2, 3}));
    EXPECT_EQ(dst[0], dravon_test::kFloat<T> ? T(1.5) : T(2));

    // Clear and emit at weight 1 and factor 1 copy the row.
    K::YShrink(dst, first, acc, 1.0, 1.0, 3, true, true);
    EXPECT_EQ((std::vector<T>(dst, dst + 3)), (std::vector<T>(first, first + 3)));

    // The accumulators survive the emit: the next row adds to them, a
    // negative weight adds nothing, and without emit dst stays.
    K::YShrink(dst, second, acc, 1.0, 0.5, 3, false, false);
    K::YShrink(dst, second, acc, -2.0, 0.5, 3, false, false);
    EXPECT_EQ((std::vector<T>(dst, dst + 3)), (std::vector<T>(first, first + 3)));
    K::YShrink(dst, second, acc, 0.0, 0.5, 3, false, true);
    // The sums are 10 + 4, 200 + 100 and 3 + 5, halved to 7, 150 and 4. The 300 does not fit a
    // byte, so it must stay in the double until the factor is applied.
    EXPECT_EQ((std::vector<T>(dst, dst + 3)), (std::vector<T>{7, 150, 4}));
}

TYPED_TEST(ScaleRowKernels, VerticalGrowBlendsDifferentRowsOnly)
{
    using T = TypeParam;
    using K = RowKernels<T>;
    T const a[] = {0, 100};
    T const b[] = {100, 0};
    T dst[2] = {};
    K::YGrow(dst, a, b, 0.75, 0.25, 2);
    EXPECT_EQ((std::vector<T>(dst, dst + 2)), (std::vector<T>{25, 75}));
    // The same row twice, though the weights would blend: a copy.
    K::YGrow(dst, b, b, 0.25, 0.25, 2);
    // A blend would give 0.25 x 100 + 0.25 x 100 = 50 in the first column, not 100.
    EXPECT_EQ((std::vector<T>(dst, dst + 2)), (std::vector<T>(b, b + 2)));
    // A first weight of 1 copies row A whatever row B holds.
    K::YGrow(dst, a, b, 1.0, 0.5, 2);
    // Adding half of row B would turn the first column from 0 into 50.
    EXPECT_EQ((std::vector<T>(dst, dst + 2)), (std::vector<T>(a, a + 2)));
}

// Integer samples keep the low bits of the generator's output and so cover the type's whole range;
// floats run from -1 to 2. The generator is passed by reference, so successive calls go on along
// one sequence.
template <class T>
std::vector<T> RandomSamples(int count, std::mt19937& random)
{
    std::vector<T> samples(static_cast<std::size_t>(count));
    for (T& sample : samples) {
        if constexpr (dravon_test::kFloat<T>)
            sample = std::uniform_real_distribution<float>(-1.0f, 2.0f)(random);
        else
            sample = static_cast<T>(random());
    }
    return samples;
}

// No destination sample: the hints are not read.
TYPED_TEST(ScaleRowKernels, HorizontalKernelsOfNoSampleReadNothing)
{
    using T = TypeParam;
    T dst = 3;
    RowKernels<T>::XShrink(&dst, nullptr, nullptr, 1.0, 0);
    RowKernels<T>::XGrow(&dst, nullptr, nullptr, 0);
    EXPECT_EQ(dst, T(3));
}

// Horizontal kernels against the model, for whole rows and for rows that
// start inside the hint array (the source pointer then at that hint's
// first), as the plane kernels call them.
TYPED_TEST(ScaleRowKernels, HorizontalKernelsMatchTheModel)
{
    using T = TypeParam;
    std::mt19937 random(31);
    struct Shape {
        int dst, src;
    };
    Shape const shapes[] = {{2, 5}, {1, 9}, {20, 74}, {25, 100}, {99, 100}, {5, 2}, {17, 3}, {101, 100}, {9, 1}};
    for (Shape const& shape : shapes) {
        std::vector<T> const src = RandomSamples<T>(shape.src, random);
        float factor = 1;
        bool const shrink = shape.dst < shape.src;
        std::vector<FScaleHint> const hints =
            shrink ? AreaHints(shape.dst, shape.src, &factor) : InterpolationHints(shape.dst, shape.src);
        // For 100 to 25 the second pass starts at column 8 and makes 17 samples. Below three
        // destination samples dst / 3 is 0, which repeats the whole row.
        for (int from : {0, shape.dst / 3}) {
            SCOPED_TRACE(testing::Message() << (shrink ? "shrink " : "grow ") << shape.src << " to " << shape.dst
                                            << " from column " << from);
            int const count = shape.dst - from;
            FScaleHint const* const h = hints.data() + from;
            // Hint indices count from the start of the whole row, so the kernel has to take them
            // relative to its first hint: with h[0].first at 32, s[0] is src[32]. The model looks
            // up src by the full index, without this offset.
            T const* const s = src.data() + h[0].first;
            std::vector<T> dst(static_cast<std::size_t>(count));
            if (shrink)
                RowKernels<T>::XShrink(dst.data(), s, h, factor, count);
            else
                RowKernels<T>::XGrow(dst.data(), s, h, count);
            auto at = [&](int k) { return src[static_cast<std::size_t>(k)]; };
            for (int x = 0; x < count; ++x) {
                T const expected = shrink ? ModelShrink<T>(at, h[x], factor) : ModelGrow<T>(at, h[x]);
                // Comparing bytes is stricter than == for floats, as it tells -0.0 from 0.0. The
                // unary plus prints byte samples as numbers, not characters.
                ASSERT_EQ(std::memcmp(&dst[x], &expected, sizeof(T)), 0)
                    << "column " << from + x << ": " << +dst[x] << ", expected " << +expected;
            }
        }
    }
}

// Vertical kernels against the model, with weights as the builders make
// them and weights of any double.
TYPED_TEST(ScaleRowKernels, VerticalKernelsMatchTheModel)
{
    using T = TypeParam;
    std::mt19937 random(8);
    int const count = 77;
    // Some pairs do not sum to 1. 1 - 2^-40 is below 1 as a double but would round to 1 as a float
    // and turn the blend into a copy. With 2.5 the grow kernel copies row a, while the shrink
    // kernel still uses both weights.
    double const weights[][2] = {{0.75, 0.25},           {0.5, 0.5},   {1.0f / 3, 2.0f / 3}, {0.9983305f, 0.0016694f},
                                 {0.1, 0.9},             {1e-12, 1.0}, {0.0, 1.0},           {0.3, 0.7000001},
                                 {1 - 0x1p-40, 0x1p-40}, {2.5, 0.4}};
    for (auto const& w : weights) {
        SCOPED_TRACE(testing::Message() << "weights " << w[0] << ", " << w[1]);
        std::vector<T> const a = RandomSamples<T>(count, random), b = RandomSamples<T>(count, random);
        std::vector<T> blended(count), averaged(count);
        std::vector<double> acc(count);
        RowKernels<T>::YGrow(blended.data(), a.data(), b.data(), w[0], w[1], count);
        // Two calls make one average: the first clears and adds row a without writing, the second
        // adds row b and writes. The first call's factor must not affect the result; 0.37 comes
        // with the emit.
        RowKernels<T>::YShrink(averaged.data(), a.data(), acc.data(), w[0], 1.0, count, true, false);
        RowKernels<T>::YShrink(averaged.data(), b.data(), acc.data(), w[1], 0.37, count, false, true);
        for (int x = 0; x < count; ++x) {
            T const blend = w[0] < 1 ? dravon_test::ModelBlend(a[x], b[x], w[0], w[1]) : a[x];
            double sum = 0.0;
            dravon_test::ModelAdd(sum, a[x], w[0]);
            dravon_test::ModelAdd(sum, b[x], w[1]);
            T const average = dravon_test::ModelOut<T>(sum * 0.37);
            ASSERT_EQ(std::memcmp(&blended[x], &blend, sizeof(T)), 0) << "blend at " << x;
            ASSERT_EQ(std::memcmp(&averaged[x], &average, sizeof(T)), 0) << "average at " << x;
        }
    }
}

} // namespace
} // namespace Dravon
