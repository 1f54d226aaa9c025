#include "pixels/Kernels3x3.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixels/PlaneRows.h"
#include "pixels/PlaneSources.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

// The 3 × 3 samples around a centre; rows `step` bytes apart.
struct Neighbourhood {
    Byte const* centre;
    std::ptrdiff_t step;

    int At(int dx, int dy) const { return centre[dy * step + dx]; }
    int Cross() const { return At(0, -1) + At(0, 1) + At(-1, 0) + At(1, 0); } // U + D + L + R
};

struct Offset {
    int dx, dy;
};

struct Relief {
    Offset added[3];
    Offset subtracted[3];
};

constexpr Offset kUL{-1, -1}, kU{0, -1}, kUR{1, -1}, kL{-1, 0}, kR{1, 0}, kDL{-1, 1}, kD{0, 1}, kDR{1, 1};

// By direction value (see EDirection).
constexpr Relief kReliefs[8] = {
    {{kUR, kR, kDR}, {kUL, kL, kDL}}, // right
    {{kDL, kD, kDR}, {kUL, kU, kUR}}, // down
    {{kUL, kL, kDL}, {kUR, kR, kDR}}, // left
    {{kUL, kU, kUR}, {kDL, kD, kDR}}, // up
    {{kR, kDR, kD}, {kU, kUL, kL}},   // down-right
    {{kL, kDL, kD}, {kU, kUR, kR}},   // down-left
    {{kU, kUL, kL}, {kR, kDR, kD}},   // up-left
    {{kU, kUR, kR}, {kL, kDL, kD}},   // up-right
};

template <int Dir> std::int64_t Delta(Neighbourhood n, int const* G)
{
    constexpr Relief relief = kReliefs[Dir];
    int added = 0;
    int subtracted = 0;
    for (int i = 0; i < 3; ++i) {
        added += n.At(relief.added[i].dx, relief.added[i].dy);
        subtracted += n.At(relief.subtracted[i].dx, relief.subtracted[i].dy);
    }
    return std::int64_t{G[added]} - G[subtracted];
}

// Calls `body` with the direction as a constant, so that each direction
// gets a loop of its own with its offsets built in; values outside 0 to 7
// act as up-left.
template <class Body> void WithDirection(EDirection dir, Body body)
{
    switch (static_cast<unsigned int>(dir)) {
    case 0: return body(std::integral_constant<int, 0>());
    case 1: return body(std::integral_constant<int, 1>());
    case 2: return body(std::integral_constant<int, 2>());
    case 3: return body(std::integral_constant<int, 3>());
    case 4: return body(std::integral_constant<int, 4>());
    case 5: return body(std::integral_constant<int, 5>());
    case 7: return body(std::integral_constant<int, 7>());
    default: return body(std::integral_constant<int, 6>());
    }
}

Byte Clamp(std::int64_t value) { return static_cast<Byte>(value < 0 ? 0 : value > 255 ? 255 : value); }

// Every destination plane: out = sample(the source neighbourhood of the
// same plane centred one sample in and one row down).
template <class Sample> void Neighbourhoods(CPixels& dst, CPixels const& src, Sample sample)
{
    if (!HasArea(dst) || src.GetPlaneCount() < dst.GetPlaneCount())
        return;
    int const width = dst.GetWidth();
    for (int k = 0; k < dst.GetPlaneCount(); ++k) {
        if (!dst.GetPtr(k) || !src.GetPtr(k))
            continue;
        PlaneRows<> const in = Plane(src, k);
        PlaneRows<> const out = Plane(dst, k);
        for (int y = 0; y < dst.GetHeight(); ++y) {
            Byte* const row = out.At(y);
            Byte const* const centres = in.At(y + 1) + 1;
            for (int x = 0; x < width; ++x)
                row[x] = sample(Neighbourhood{centres + x, in.step});
        }
    }
}

// Planes 0 to N - 1 of the destination = base + the texture's relief, one
// Δ a position for all planes.
template <int N, class Base>
void Texturize(CPixels& dst, Base const& base, CPixels const& texture, int const* G, EDirection dir)
{
    if (!G || !HasArea(dst) || !HasPlanes(dst, N) || !texture.GetPtr(0) || !base.Has(N))
        return;
    int const width = dst.GetWidth();
    PlaneRows<> const relief = Plane(texture, 0);
    WithDirection(dir, [&](auto direction) {
        constexpr int kDirection = decltype(direction)::value;
        for (int y = 0; y < dst.GetHeight(); ++y) {
            Byte* out[N];
            for (int k = 0; k < N; ++k)
                out[k] = Plane(dst, k).At(y);
            auto const row = base.RowAt(y, N);
            Byte const* const centres = relief.At(y + 1) + 1;
            for (int x = 0; x < width; ++x) {
                std::int64_t const delta = Delta<kDirection>(Neighbourhood{centres + x, relief.step}, G);
                for (int k = 0; k < N; ++k)
                    out[k][x] = Clamp(row.At(k, x) + delta);
            }
        }
    });
}

} // namespace

void Sharp3x3Gain_8(CPixels& dst, CPixels const& src, int const* G)
{
    if (!G)
        return;
    Neighbourhoods(dst, src, [G](Neighbourhood n) {
        int const centre = n.At(0, 0);
        return Clamp(centre + std::int64_t{G[4 * centre]} - G[n.Cross()]);
    });
}

// A negative weight counts as 0: -4 would divide by zero, and the others
// would give no mean.
void Soften3x3Scale_8(CPixels& dst, CPixels const& src, int s)
{
    std::int64_t const weight = s < 0 ? 0 : s;
    Neighbourhoods(dst, src, [weight](Neighbourhood n) {
        return static_cast<Byte>((n.Cross() + weight * n.At(0, 0)) / (weight + 4));
    });
}

void Emboss3x3Gain_8(CPixels& dst, CPixels const& src, int const* G, EDirection dir)
{
    if (!G)
        return;
    WithDirection(dir, [&](auto direction) {
        constexpr int kDirection = decltype(direction)::value;
        Neighbourhoods(dst, src, [G](Neighbourhood n) { return Clamp(n.At(0, 0) + Delta<kDirection>(n, G)); });
    });
}

void Texturize1_8(CPixels& dst, CPixels const& image, CPixels const& texture, int const* G, EDirection dir)
{
    Texturize<1>(dst, ViewPlanes(image), texture, G, dir);
}

void Texturize3_8(CPixels& dst, CPixels const& image, CPixels const& texture, int const* G, EDirection dir)
{
    Texturize<3>(dst, ViewPlanes(image), texture, G, dir);
}

void TexturizeSolid1_8(CPixels& dst, CPixels const& texture, unsigned char const* colour, int const* G,
                       EDirection dir)
{
    Texturize<1>(dst, SolidPlanes(colour), texture, G, dir);
}

void TexturizeSolid3_8(CPixels& dst, CPixels const& texture, unsigned char const* colour, int const* G,
                       EDirection dir)
{
    Texturize<3>(dst, SolidPlanes(colour), texture, G, dir);
}

} // namespace Dravon
