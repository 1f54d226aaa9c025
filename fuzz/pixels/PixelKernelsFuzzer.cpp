// The colour, compositing, area, 3 × 3, noise and hypotenuse kernels on
// small views, with the arguments the kernels leave to their callers picked
// by the input: amounts, weights, ranks, bins, window and tile sizes, shears,
// directions, densities, tables, magnitudes. No argument may read or write
// outside the views (each plane is its own heap block of exactly its rows,
// so the sanitizer sees a step past the last row) or overflow.
//
// Input: [kernel][width][height][planes][arguments and samples...]; what
// runs out reads as zeros.
//
// Checked on the way: the view forms of the colour conversion give the
// single-pixel bytes; rank 1 and rank w × h are the window's minimum and
// maximum; the global-seed noise equals the seeded form from the same
// state; Hypot stays within a unit above and 1 + big / 256 below the true
// length for magnitudes under 2^12.

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/CRectL.h"
#include "pixels/AreaOperations.h"
#include "pixels/CBlendTable.h"
#include "pixels/CPixels.h"
#include "pixels/ColourConversion.h"
#include "pixels/Compositing.h"
#include "pixels/HypotTable.h"
#include "pixels/Kernels3x3.h"
#include "pixels/Noise.h"
#include "FuzzCheck.h"
#include "support/HarnessCode.h"

namespace {

using Byte = unsigned char;
using Dravon::CPixels;

DRAVON_HARNESS_CODE_BEGIN

// Planes of width × height samples of `sampleBytes` bytes, rows exactly a
// row of samples apart, each plane one heap block; the samples come from
// the input.
class Planes {
public:
    Planes(FuzzedDataProvider& input, int count, int width, int height, int sampleBytes = 1)
        : mWidth(width), mHeight(height), mSampleBytes(sampleBytes)
    {
        std::size_t const size = static_cast<std::size_t>(width) * height * sampleBytes;
        for (int k = 0; k < count; ++k) {
            mPlanes.emplace_back(new Byte[size ? size : 1]);
            std::vector<Byte> const bytes = input.ConsumeBytes<Byte>(size);
            std::memset(mPlanes.back().get(), 0, size);
            if (!bytes.empty())
                std::memcpy(mPlanes.back().get(), bytes.data(), bytes.size());
        }
    }

    CPixels View() const
    {
        CPixels view;
        view.SetBounds(Dravon::CRectL(0, 0, mWidth, mHeight));
        view.SetRowBytes(mWidth * mSampleBytes);
        view.SetColumnBytes(mSampleBytes);
        view.SetPlanes(0, static_cast<int>(mPlanes.size()));
        for (std::size_t k = 0; k < mPlanes.size(); ++k)
            view.SetPtr(static_cast<int>(k), mPlanes[k].get());
        return view;
    }

    Byte* Plane(int k) const { return mPlanes[k].get(); }

    // The samples of planes of the same shape.
    void Assign(Planes const& other)
    {
        std::size_t const size = static_cast<std::size_t>(mWidth) * mHeight * mSampleBytes;
        for (std::size_t k = 0; k < mPlanes.size(); ++k)
            std::memcpy(mPlanes[k].get(), other.mPlanes[k].get(), size);
    }
    std::vector<Byte> Bytes() const
    {
        std::vector<Byte> all;
        std::size_t const size = static_cast<std::size_t>(mWidth) * mHeight * mSampleBytes;
        for (auto const& plane : mPlanes)
            all.insert(all.end(), plane.get(), plane.get() + size);
        return all;
    }

private:
    int mWidth, mHeight, mSampleBytes;
    std::vector<std::unique_ptr<Byte[]>> mPlanes;
};

struct Shape {
    int width, height, planes;
};

DRAVON_HARNESS_CODE_END

void Colour(FuzzedDataProvider& input, Shape shape)
{
    Planes const source(input, shape.planes, shape.width, shape.height);
    Planes const destination(input, shape.planes, shape.width, shape.height);
    CPixels d = destination.View();
    CPixels in = source.View();
    bool const forward = input.ConsumeBool();
    if (forward)
        Dravon::RGBToHSV_8(d, in);
    else
        Dravon::HSVToRGB_8(d, in);
    if (shape.planes >= 3)
        for (int i = 0; i < shape.width * shape.height; ++i) {
            Byte a = source.Plane(0)[i], b = source.Plane(1)[i], c = source.Plane(2)[i];
            forward ? Dravon::RGBToHSV_8(a, b, c) : Dravon::HSVToRGB_8(a, b, c);
            Check(destination.Plane(0)[i] == a && destination.Plane(1)[i] == b && destination.Plane(2)[i] == c);
        }
    Dravon::RGBToHSV_8(in);
    Dravon::HSVToRGB_8(in);
    Dravon::RGBToV_8(d, in);
}

DRAVON_HARNESS_CODE_BEGIN

// A table of products that is not the blend table's, made from a seed in
// storage kept for the process.
Byte const* TableFrom(Byte seed)
{
    static Byte* const table = new Byte[Dravon::CBlendTable::kSize];
    for (unsigned int i = 0; i < Dravon::CBlendTable::kSize; ++i)
        table[i] = static_cast<Byte>(i * seed + (i >> 8));
    return table;
}

DRAVON_HARNESS_CODE_END

void Composite(FuzzedDataProvider& input, Shape shape)
{
    // The blend table (computed products) or a table from the input.
    Byte const* products = Dravon::CBlendTable::Get(true)->Data();
    if (input.ConsumeBool())
        products = TableFrom(input.ConsumeIntegral<Byte>());
    Byte const solid[4] = {input.ConsumeIntegral<Byte>(), input.ConsumeIntegral<Byte>(),
                           input.ConsumeIntegral<Byte>(), input.ConsumeIntegral<Byte>()};
    bool const invert = input.ConsumeBool();
    int const which = input.ConsumeIntegralInRange(0, 4);
    Planes const mask(input, 1, shape.width, shape.height);
    Planes const foreground(input, shape.planes, shape.width, shape.height);
    Planes const background(input, shape.planes, shape.width, shape.height);
    Planes const colour(input, 1, shape.width, shape.height, 4);
    Planes const destination(input, shape.planes, shape.width, shape.height);
    CPixels d = destination.View();
    CPixels const m = mask.View(), f = foreground.View(), b = background.View(), c = colour.View();
    switch (which) {
    case 0:
        Dravon::Composite1_8(d, b, f, m, products), Dravon::Composite2_8(d, f, m, products);
        Dravon::Composite3_8(d, b, f, m, products), Dravon::Composite4_8(d, f, m, products);
        break;
    case 1:
        Dravon::CompositeOnSolid1_8(d, f, m, solid, products, invert);
        Dravon::CompositeOnSolid4_8(d, f, m, solid, products, invert);
        Dravon::CompositeSolids3_8(d, m, solid, solid + 1, products);
        break;
    case 2:
        Dravon::Merge_RGBX8_Color32_X8(d, c, m);
        Dravon::BlackMat_RGBX8_Color32_X8(d, c, m, products);
        break;
    default:
        Dravon::Merge_MX8_Gray8_X8(d, f, m);
        Dravon::BlackMat_MX8_Gray8_X8(d, f, m, products);
        Dravon::BlackMat_MX8(d, products);
        break;
    }
}

void Area(FuzzedDataProvider& input, Shape shape)
{
    int const w = input.ConsumeIntegralInRange(-1, 6);
    int const h = input.ConsumeIntegralInRange(-1, 6);
    int const shear = input.ConsumeIntegral<int>();
    unsigned int const rank = input.ConsumeIntegral<unsigned int>();
    int const bins = input.ConsumeIntegralInRange(-2, 300);
    bool const rounding = input.ConsumeBool();
    // The source covers every window the sizes make.
    int const across = w >= 1 && h >= 1 ? w - 1 + (shear ? h - 1 : 0) : 0;
    int const down = w >= 1 && h >= 1 ? h - 1 : 0;
    Planes const source(input, shape.planes, shape.width + across, shape.height + down);
    Planes const source32(input, shape.planes, shape.width + across, shape.height + down, 4);
    Planes const destination(input, shape.planes, shape.width, shape.height);
    Planes const destination32(input, shape.planes, shape.width, shape.height, 4);
    CPixels d = destination.View(), d32 = destination32.View();
    CPixels const s = source.View(), s32 = source32.View();
    std::vector<unsigned int> histogram(bins > 0 ? bins : 1);

    Dravon::AreaBlur_8(d, s, w, h, shear, rounding);
    Dravon::AreaBlur_U32(d32, s32, w, h, shear, rounding);
    Dravon::AreaRank_U32(d32, s32, histogram.data(), bins, w, h, rank, shear);
    Dravon::AreaMode_8(d, s, w, h, shear);
    Dravon::AreaRank_8(d, s, w, h, rank, shear);
    Dravon::TileAve_8(d, s, w, h, rounding);
    if (shear != 0 || w < 1 || h < 1)
        return;
    // Rank 1 is the minimum and rank w × h the maximum.
    Planes const extreme(input, shape.planes, shape.width, shape.height);
    CPixels e = extreme.View();
    Dravon::AreaRank_8(d, s, w, h, 1, 0);
    Dravon::AreaMin_8(e, s, w, h);
    Check(destination.Bytes() == extreme.Bytes());
    Dravon::AreaRank_8(d, s, w, h, static_cast<unsigned int>(w * h), 0);
    Dravon::AreaMax_8(e, s, w, h);
    Check(destination.Bytes() == extreme.Bytes());
    Dravon::AreaDiff_8(e, s, w, h);
}

void Kernels(FuzzedDataProvider& input, Shape shape)
{
    auto const direction = static_cast<Dravon::EDirection>(input.ConsumeIntegral<int>());
    int const weight = input.ConsumeIntegral<int>();
    // A gain table of a few values from the input, repeated.
    std::vector<int> gains(1021);
    int const pattern[4] = {input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                            input.ConsumeIntegral<int>()};
    for (std::size_t i = 0; i < gains.size(); ++i)
        gains[i] = pattern[i % 4] ^ static_cast<int>(i);
    Byte const colour[3] = {input.ConsumeIntegral<Byte>(), input.ConsumeIntegral<Byte>(),
                            input.ConsumeIntegral<Byte>()};
    int const margin = shape.width > 0 && shape.height > 0 ? 2 : 0;
    Planes const source(input, shape.planes, shape.width + margin, shape.height + margin);
    Planes const image(input, shape.planes, shape.width, shape.height);
    Planes const destination(input, shape.planes, shape.width, shape.height);
    CPixels d = destination.View();
    CPixels const s = source.View(), i = image.View();
    Dravon::Sharp3x3Gain_8(d, s, gains.data());
    Dravon::Soften3x3Scale_8(d, s, weight);
    Dravon::Emboss3x3Gain_8(d, s, gains.data(), direction);
    Dravon::Texturize1_8(d, i, s, gains.data(), direction);
    Dravon::Texturize3_8(d, i, s, gains.data(), direction);
    Dravon::TexturizeSolid1_8(d, s, colour, gains.data(), direction);
    Dravon::TexturizeSolid3_8(d, s, colour, gains.data(), direction);
}

void Noise(FuzzedDataProvider& input, Shape shape)
{
    int const amount = input.ConsumeIntegral<int>();
    int const density = input.ConsumeIntegral<int>();
    unsigned int const start = input.ConsumeIntegral<unsigned int>();
    Byte const colour[3] = {input.ConsumeIntegral<Byte>(), input.ConsumeIntegral<Byte>(),
                            input.ConsumeIntegral<Byte>()};
    Planes const source(input, shape.planes, shape.width, shape.height);
    Planes const global(input, shape.planes, shape.width, shape.height);
    Planes seeded(input, shape.planes, shape.width, shape.height);
    seeded.Assign(global);
    CPixels g = global.View(), s = seeded.View();
    CPixels const in = source.View();

    Dravon::gRandomSeed = start;
    Dravon::AddGaussianNoise_8(g, in, amount);
    Dravon::AddSolidNoise3_8(g, in, colour, density);
    Dravon::AddSolidNoise1_8(g, colour, density);
    Dravon::NoiseFill_8(g);
    unsigned int seed = start;
    Dravon::AddGaussianNoiseSeed_8(s, in, amount, seed);
    Dravon::AddSolidNoiseSeed3_8(s, in, colour, density, seed);
    Dravon::AddSolidNoiseSeed1_8(s, colour, density, seed);
    Dravon::NoiseSeedFill_8(s, seed);
    Check(seed == Dravon::gRandomSeed);
    Check(global.Bytes() == seeded.Bytes());
    Dravon::AddGaussianNoise_8(g, amount);
    Dravon::AddSolidNoiseSeed1_8(s, colour, colour, density, seed);
    Dravon::AddSolidNoiseSeed3_8(s, colour, density, seed);
}

void Hypot(FuzzedDataProvider& input)
{
    unsigned short table[257];
    Dravon::InitHypotTable(table);
    int const dx = input.ConsumeIntegral<int>();
    int const dy = input.ConsumeIntegral<int>();
    unsigned int const length = Dravon::Hypot(table, dx, dy);
    double const a = std::fabs(static_cast<double>(dx)), b = std::fabs(static_cast<double>(dy));
    double const big = a > b ? a : b;
    if (big < 4096) {
        double const truth = std::hypot(a, b);
        Check(length <= truth + 1 && length >= truth - 1 - big / 256);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    int const kernel = input.ConsumeIntegralInRange(0, 5);
    Shape const shape{input.ConsumeIntegralInRange(0, 40), input.ConsumeIntegralInRange(0, 6),
                      input.ConsumeIntegralInRange(0, 4)};
    switch (kernel) {
    case 0: Colour(input, shape); break;
    case 1: Composite(input, shape); break;
    case 2: Area(input, shape); break;
    case 3: Kernels(input, shape); break;
    case 4: Noise(input, shape); break;
    default: Hypot(input); break;
    }
    return 0;
}
