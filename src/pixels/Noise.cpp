/*
 * Fills 8-bit planes with random bytes, or adds Gaussian or single-colour noise to them. The
 * public functions are thin: each picks the state to advance, the view or colour to read from and
 * the rule for a sample, then hands over to one of two traversals. Backward applies a sample rule
 * plane by plane, while SolidNoise makes one draw a position and applies it to its planes
 * together. Both draw through a Generator bound to the state by reference, so the order of the
 * loops is part of the result: changing it gives other pixels for the same seed.
 */
#include "pixels/Noise.h"

#include <cstdint>

#include "pixels/PlaneRows.h"
#include "pixels/PlaneSources.h"

namespace Dravon {

// Zero is a usable state too: the added constant moves it on to 12345.
unsigned int gRandomSeed = 1;

namespace {

using Byte = unsigned char;

class Generator {
public:
    explicit Generator(unsigned int& state) : mState(state) {}

    // Bits 23 to 30 of the new state. From state 1 the step gives 1103527590, so the byte is 131.
    Byte FillByte() { return static_cast<Byte>(Step() >> 23); }
    // Bits 16 to 30, so 0 to 32767; from state 1 the result is 16838.
    int Uniform() { return static_cast<int>((Step() >> 16) & 0x7FFF); }

private:
    unsigned int Step()
    {
        // Unsigned arithmetic wraps, which supplies the mod 2^32 without a mask.
        mState = mState * 1103515245u + 12345u;
        return mState;
    }

    unsigned int& mState;
};

// d = sample(generator, s) for every sample of every destination plane,
// planes from the last, rows from the bottom, samples from the right.
template <class Sample> void Backward(CPixels& dst, CPixels const& src, unsigned int& state, Sample sample)
{
    int const planes = dst.GetPlaneCount();
    // Checked before the first draw, so a rejected call leaves the state as it was. The source may
    // have more planes than the destination; the extra ones are ignored.
    if (planes < 1 || !HasArea(dst) || src.GetPlaneCount() < planes || !HasPlanes(dst, planes) ||
        !HasPlanes(src, planes))
        return;
    Generator generator(state);
    for (int k = planes - 1; k >= 0; --k) {
        PlaneRows<> const out = Plane(dst, k);
        PlaneRows<> const in = Plane(src, k);
        for (int y = dst.GetHeight() - 1; y >= 0; --y) {
            Byte* const d = out.At(y);
            Byte const* const s = in.At(y);
            for (int x = dst.GetWidth() - 1; x >= 0; --x)
                d[x] = sample(generator, s[x]);
        }
    }
}

// One step a position, rows from the bottom, samples from the right: a hit
// writes the colour into planes 0 to N - 1, a miss what `rest` holds there
// (a view, possibly the destination itself, or a background colour).
template <int N, class Rest>
void SolidNoise(CPixels& dst, Rest const& rest, Byte const* colour, int density, unsigned int& state)
{
    if (!colour || !HasArea(dst) || !HasPlanes(dst, N) || !rest.Has(N))
        return;
    Generator generator(state);
    for (int y = dst.GetHeight() - 1; y >= 0; --y) {
        Byte* out[N];
        for (int k = 0; k < N; ++k)
            out[k] = Plane(dst, k).At(y);
        auto const row = rest.RowAt(y, N);
        for (int x = dst.GetWidth() - 1; x >= 0; --x) {
            // Drawn once outside the plane loop, so the 1 and 3 forms hit the same positions for
            // equal state and size. A density of 0 or less never hits, 16384 hits for half of the
            // possible values, and 32768 or more always hits.
            bool const hit = generator.Uniform() < density;
            for (int k = 0; k < N; ++k)
                out[k][x] = hit ? colour[k] : row.At(k, x);
        }
    }
}

// A seed form works on a copy of the caller's seed and stores it back.
template <class Run> void Seeded(unsigned int& seed, Run run)
{
    unsigned int state = seed;
    run(state);
    seed = state;
}

auto FillSample()
{
    return [](Generator& generator, Byte) { return generator.FillByte(); };
}

// S × amount / 32767 in 64 bits: S is at most 196602 in size, so any int
// amount fits, and amounts up to 10923 give what 32 bits would.
auto GaussianSample(int amount)
{
    return [amount](Generator& generator, Byte sample) {
        // Twelve uniforms average 12 × 32767 / 2 = 196602, so starting there centres the sum on
        // zero.
        std::int64_t sum = -196602;
        for (int i = 0; i < 12; ++i)
            sum += generator.Uniform();
        // Multiplied before dividing, to keep the fraction until the end. With amount 10, a sum of
        // 50000 gives 500000 / 32767 = 15, so a sample of 250 becomes 265 and is clamped to 255.
        std::int64_t const value = sample + sum * amount / 32767;
        return static_cast<Byte>(value < 0 ? 0 : value > 255 ? 255 : value);
    };
}

} // namespace

void NoiseFill_8(CPixels& pix) { Backward(pix, pix, gRandomSeed, FillSample()); }

void NoiseSeedFill_8(CPixels& pix, unsigned int& seed)
{
    Seeded(seed, [&](unsigned int& state) { Backward(pix, pix, state, FillSample()); });
}

void AddGaussianNoise_8(CPixels& pix, int amount) { Backward(pix, pix, gRandomSeed, GaussianSample(amount)); }

void AddGaussianNoise_8(CPixels& dst, CPixels const& src, int amount)
{
    Backward(dst, src, gRandomSeed, GaussianSample(amount));
}

void AddGaussianNoiseSeed_8(CPixels& pix, int amount, unsigned int& seed)
{
    Seeded(seed, [&](unsigned int& state) { Backward(pix, pix, state, GaussianSample(amount)); });
}

void AddGaussianNoiseSeed_8(CPixels& dst, CPixels const& src, int amount, unsigned int& seed)
{
    Seeded(seed, [&](unsigned int& state) { Backward(dst, src, state, GaussianSample(amount)); });
}

void AddSolidNoise1_8(CPixels& pix, unsigned char const* colour, int density)
{
    // The view is its own `rest`, so a miss writes back the sample already there.
    SolidNoise<1>(pix, ViewPlanes(pix), colour, density, gRandomSeed);
}

void AddSolidNoise1_8(CPixels& dst, CPixels const& src, unsigned char const* colour, int density)
{
    SolidNoise<1>(dst, ViewPlanes(src), colour, density, gRandomSeed);
}

void AddSolidNoiseSeed1_8(CPixels& pix, unsigned char const* colour, int density, unsigned int& seed)
{
    Seeded(seed, [&](unsigned int& state) { SolidNoise<1>(pix, ViewPlanes(pix), colour, density, state); });
}

void AddSolidNoiseSeed1_8(CPixels& dst, CPixels const& src, unsigned char const* colour, int density,
                          unsigned int& seed)
{
    Seeded(seed, [&](unsigned int& state) { SolidNoise<1>(dst, ViewPlanes(src), colour, density, state); });
}

void AddSolidNoiseSeed1_8(CPixels& dst, unsigned char const* background, unsigned char const* colour, int density,
                          unsigned int& seed)
{
    Seeded(seed, [&](unsigned int& state) { SolidNoise<1>(dst, SolidPlanes(background), colour, density, state); });
}

void AddSolidNoise3_8(CPixels& pix, unsigned char const* colour, int density)
{
    SolidNoise<3>(pix, ViewPlanes(pix), colour, density, gRandomSeed);
}

void AddSolidNoise3_8(CPixels& dst, CPixels const& src, unsigned char const* colour, int density)
{
    SolidNoise<3>(dst, ViewPlanes(src), colour, density, gRandomSeed);
}

void AddSolidNoiseSeed3_8(CPixels& pix, unsigned char const* colour, int density, unsigned int& seed)
{
    Seeded(seed, [&](unsigned int& state) { SolidNoise<3>(pix, ViewPlanes(pix), colour, density, state); });
}

void AddSolidNoiseSeed3_8(CPixels& dst, CPixels const& src, unsigned char const* colour, int density,
                          unsigned int& seed)
{
    Seeded(seed, [&](unsigned int& state) { SolidNoise<3>(dst, ViewPlanes(src), colour, density, state); });
}

} // namespace Dravon
