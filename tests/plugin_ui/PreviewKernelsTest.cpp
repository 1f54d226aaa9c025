// The preview's blends and replication against their formulas, and their
// vector paths against the same one sample at a time.

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "plugin_ui/PreviewKernels.h"
#include "support/GuardedPixels.h"

namespace Project {
namespace {

using dravon_test::GuardedPixels;

// The 8-bit blend rounds ((255 - m) d + m f) / 255 to the nearest integer:
// a sum is never half-way, 255 being odd.
TEST(PreviewKernels, EightBitBlendRoundsEveryTripleToTheNearest)
{
    // The index packs a pair of samples, d in its high byte and f in its low one, so a row of 256
    // x 256 holds each pair once: i = 0x11C8 is d 17 and f 200.
    std::vector<std::uint8_t> proxy(65536);
    std::vector<std::uint8_t> filtered(65536);
    std::vector<std::uint8_t> mask(65536);
    for (int m = 0; m < 256; ++m) {
        // The blend writes its result over the proxy, so the row has to be filled again before the
        // next opacity.
        for (int i = 0; i < 65536; ++i) {
            proxy[std::size_t(i)] = std::uint8_t(i >> 8);
            filtered[std::size_t(i)] = std::uint8_t(i);
        }
        std::fill(mask.begin(), mask.end(), std::uint8_t(m));
        BlendMaskedRow8(proxy.data(), filtered.data(), mask.data(), 65536, 1);
        for (int i = 0; i < 65536; ++i) {
            unsigned const sum = unsigned(255 - m) * unsigned(i >> 8) + unsigned(m) * unsigned(i & 0xFF);
            // Adding half the divisor before the truncating division rounds to the nearest, and
            // doubling both sides keeps that half whole. With d 17, f 200 and m 128 the sum is
            // 27759, or 108.86 times 255, and 55773 / 510 gives 109.
            ASSERT_EQ(proxy[std::size_t(i)], (2 * sum + 255) / 510) << "d " << (i >> 8) << " f " << (i & 0xFF) << " m " << m;
        }
    }
}

TEST(PreviewKernels, OpacityEndsKeepOrTakeAndTheMiddleMeets)
{
    // An opacity of 128 is a little over half of 255, so the two middle cases do not mirror each
    // other: the filtered sample weighs 128 and the proxy 127, which gives 128 towards white and
    // 127 towards black.
    struct Case {
        char const* name;
        int d;
        int f;
        int m;
        int blended;
    } const cases[] = {
        {"m = 0 keeps the proxy", 17, 200, 0, 17},
        {"m = 255 takes the filtered", 17, 200, 255, 200},
        {"black to white at 128", 0, 255, 128, 128},
        {"white to black at 128", 255, 0, 128, 127},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlendSample8(std::uint8_t(c.d), std::uint8_t(c.f), c.m), c.blended);
        // 16 bits: the ends exactly, whatever the samples.
        if (c.m == 0 || c.m == 255) {
            // At either end the weighted sum is 255 times one sample, so the division must give
            // that sample back without a rounding error: 200 * 128 returns as 25600.
            EXPECT_EQ(BlendSample16(std::uint16_t(c.d * 128), std::uint16_t(c.f * 128), c.m),
                      (c.m == 0 ? c.d : c.f) * 128);
        }
        // Floats keep the proxy at m = 0 exactly.
        if (c.m == 0)
            EXPECT_EQ(BlendSample32(float(c.d) / 255, float(c.f) / 255, c.m), float(c.d) / 255);
    }
}

TEST(PreviewKernels, SixteenBitRowsDivideAsIntegers)
{
    // The fixed seed makes the same samples on each run, so a failure can be repeated.
    std::mt19937 random(16);
    for (int planes : {1, 3, 4}) {
        // 257 pixels leave samples over after blocks of 8 or 16 at each plane count: 257, 771 and
        // 1028 samples leave 1, 3 and 4, so the end of a row is tested along with its blocks.
        int const pixels = 257;
        std::size_t const samples = std::size_t(pixels) * std::size_t(planes);
        std::vector<std::uint16_t> proxy(samples);
        std::vector<std::uint16_t> filtered(samples);
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(pixels));
        for (auto& s : proxy)
            s = std::uint16_t(random());
        for (auto& s : filtered)
            s = std::uint16_t(random());
        for (auto& m : mask)
            m = std::uint8_t(random());
        // The expected values need the samples from before the blend, which overwrites them.
        std::vector<std::uint16_t> const before = proxy;
        BlendMaskedRow16(proxy.data(), filtered.data(), mask.data(), pixels, planes);
        for (std::size_t i = 0; i < proxy.size(); ++i) {
            // The planes are interleaved and share one opacity for each pixel: with 3 planes,
            // samples 3, 4 and 5 use mask[1].
            unsigned const m = mask[i / std::size_t(planes)];
            // Adding 127 sends remainders up to 127 down and those from 128 up, which is the
            // nearest integer. The sum reaches at most 16711552, well within 32 bits.
            ASSERT_EQ(proxy[i], ((255 - m) * before[i] + m * filtered[i] + 127) / 255) << planes << " planes, " << i;
        }
    }
}

// The quotient the 16-bit vector path takes in single precision, truncated,
// is the integer quotient for every sum the formula can make.
TEST(PreviewKernels, SingleFloatQuotientByTwoFiftyFiveIsExactForEverySixteenBitSum)
{
    // The largest sum, 16711552, is below 2^24, so each converts to float exactly. The risk is a
    // sum just under a multiple of 255 rounding up to it: 16711424 / 255 is 65535 less 1/255, and
    // floats there lie 1/256 apart, just close enough to stay below 65535.
    for (std::uint32_t sum = 0; sum <= 255u * 65535u + 127u; ++sum)
        ASSERT_EQ(std::uint32_t(float(sum) / 255.0f), sum / 255) << sum;
}

// Rows against guard pages: the vector paths read and write nothing past
// them and equal the scalar formulas sample for sample, for every length
// of 0 to 67 pixels, one to five planes and 16, opacities at random and in
// blocks of all 0 and all 255.
template <class T>
void CompareMasked(void (*vector)(T*, T const*, std::uint8_t const*, int, int),
                   void (*scalar)(T*, T const*, std::uint8_t const*, int, int), T (*make)(std::mt19937&))
{
    std::mt19937 random(67);
    for (int planes : {1, 2, 3, 4, 5, 16}) {
        for (int pixels = 0; pixels <= 67; ++pixels) {
            int const samples = pixels * planes;
            int const bytes = std::max(samples * int(sizeof(T)), 1);
            // Row 0 goes through the vector path and row 1 through the scalar one. Both blend in
            // place, so they must start from the same samples.
            GuardedPixels proxy(1, bytes, 2);
            GuardedPixels filtered(1, bytes, 1);
            GuardedPixels mask(1, std::max(pixels, 1), 1);
            for (int i = 0; i < samples; ++i) {
                T const d = make(random);
                T const f = make(random);
                std::memcpy(proxy.Row(0, 0) + i * sizeof(T), &d, sizeof(T));
                std::memcpy(proxy.Row(0, 1) + i * sizeof(T), &d, sizeof(T));
                std::memcpy(filtered.Row(0, 0) + i * sizeof(T), &f, sizeof(T));
            }
            // A row of 40 pixels has 16 opacities of 0, 16 of 255 and 8 mixed ones, in which 255
            // is made more frequent so that it also turns up among others.
            for (int x = 0; x < pixels; ++x)
                mask.Row(0, 0)[x] = x < 16 ? 0 : x < 32 ? 255 : std::uint8_t(random() % 3 == 0 ? 255 : random());
            auto* const vectorRow = reinterpret_cast<T*>(proxy.Row(0, 0));
            auto* const scalarRow = reinterpret_cast<T*>(proxy.Row(0, 1));
            vector(vectorRow, reinterpret_cast<T const*>(filtered.Row(0, 0)), mask.Row(0, 0), pixels, planes);
            scalar(scalarRow, reinterpret_cast<T const*>(filtered.Row(0, 0)), mask.Row(0, 0), pixels, planes);
            // Comparing bytes holds floats to the same bits, so even 0 and -0 would differ.
            ASSERT_EQ(std::memcmp(proxy.Row(0, 0), proxy.Row(0, 1), std::size_t(samples) * sizeof(T)), 0)
                << pixels << " pixels of " << planes << " planes";
        }
    }
}

TEST(PreviewKernels, VectorBlendsEqualTheFormulas)
{
    // The sample type is spelled out because it cannot be deduced from a lambda, and the lambdas
    // must capture nothing to convert to the function pointer.
    CompareMasked<std::uint8_t>(BlendMaskedRow8, scalar::BlendMaskedRow8,
                                [](std::mt19937& r) { return std::uint8_t(r()); });
    CompareMasked<std::uint16_t>(BlendMaskedRow16, scalar::BlendMaskedRow16,
                                 [](std::mt19937& r) { return std::uint16_t(r()); });
    CompareMasked<float>(BlendMaskedRow32, scalar::BlendMaskedRow32, [](std::mt19937& r) {
        // Samples reach past 0 and 1 on both sides, so a path that clamped where the other did not
        // would show.
        return std::uniform_real_distribution<float>(-0.25f, 1.25f)(r);
    });
}

TEST(PreviewKernels, OneOpacityForARowEqualsTheFormulas)
{
    std::mt19937 random(5);
    for (int samples = 0; samples <= 67; ++samples) {
        int const opacity = int(random() % 256);
        std::size_t const n = static_cast<std::size_t>(samples);
        std::vector<std::uint8_t> d8(n), f8(n);
        std::vector<std::uint16_t> d16(n), f16(n);
        std::vector<float> d32(n), f32(n);
        for (int i = 0; i < samples; ++i) {
            d8[std::size_t(i)] = std::uint8_t(random());
            f8[std::size_t(i)] = std::uint8_t(random());
            d16[std::size_t(i)] = std::uint16_t(random());
            f16[std::size_t(i)] = std::uint16_t(random());
            // Dividing by 999 lets the samples reach both 0 and 1.
            d32[std::size_t(i)] = float(random() % 1000) / 999;
            f32[std::size_t(i)] = float(random() % 1000) / 999;
        }
        auto e8 = d8;
        auto e16 = d16;
        auto e32 = d32;
        // The expected rows must be worked out before the row calls below, which overwrite the
        // samples read here.
        for (int i = 0; i < samples; ++i) {
            e8[std::size_t(i)] = BlendSample8(d8[std::size_t(i)], f8[std::size_t(i)], opacity);
            e16[std::size_t(i)] = BlendSample16(d16[std::size_t(i)], f16[std::size_t(i)], opacity);
            e32[std::size_t(i)] = BlendSample32(d32[std::size_t(i)], f32[std::size_t(i)], opacity);
        }
        // Opacity comes before the sample count; both are ints, so swapping them would still
        // compile. The count is of samples, not pixels, since one opacity serves whatever the
        // planes.
        BlendRow8(d8.data(), f8.data(), opacity, samples);
        BlendRow16(d16.data(), f16.data(), opacity, samples);
        BlendRow32(d32.data(), f32.data(), opacity, samples);
        EXPECT_EQ(d8, e8) << samples;
        EXPECT_EQ(d16, e16) << samples;
        // Bit for bit.
        for (int i = 0; i < samples; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(d32[std::size_t(i)]), std::bit_cast<std::uint32_t>(e32[std::size_t(i)]))
                << samples << ", " << i;
    }
}

// Every pixel size of 1 to 16 bytes, factors 1 to 17, rows of 0 to 67 pixels against guard pages: each pixel written
// `times` times, as one pixel at a time writes it.
TEST(PreviewKernels, ReplicationRepeatsEachPixel)
{
    std::mt19937 random(2);
    for (int pixelBytes = 1; pixelBytes <= 16; ++pixelBytes)
        for (int times = 1; times <= 17; ++times) {
            RowReplication const replication(pixelBytes, times);
            // Lengths go up by 1 to 20 and then by 7, ending at 62, which keeps the number of
            // combinations down.
            for (int pixels = 0; pixels <= 67; pixels += pixels < 20 ? 1 : 7) {
                GuardedPixels source(1, std::max(pixels * pixelBytes, 1), 1);
                GuardedPixels out(1, std::max(pixels * pixelBytes * times, 1), 2);
                for (int i = 0; i < pixels * pixelBytes; ++i)
                    source.Row(0, 0)[i] = std::uint8_t(random());
                replication.Replicate(out.Row(0, 0), source.Row(0, 0), pixels);
                replication.ReplicateScalar(out.Row(0, 1), source.Row(0, 0), pixels);
                // x counts output pixels, and dividing by the factor finds the source pixel: at 3
                // times, outputs 3, 4 and 5 repeat source pixel 1.
                for (int x = 0; x < pixels * times; ++x)
                    ASSERT_EQ(std::memcmp(out.Row(0, 0) + x * pixelBytes, source.Row(0, 0) + (x / times) * pixelBytes,
                                          std::size_t(pixelBytes)),
                              0)
                        << pixelBytes << " bytes, " << times << " times, " << pixels << " pixels, at " << x;
                // The first row has just been checked against the source, so equality here proves
                // the scalar row as well.
                ASSERT_EQ(std::memcmp(out.Row(0, 0), out.Row(0, 1), std::size_t(pixels * pixelBytes * times)), 0);
            }
        }
}

} // namespace
} // namespace Project
