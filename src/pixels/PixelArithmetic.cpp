#include "pixels/PixelArithmetic.h"

#include <cassert>
#include <cstddef>
#include <utility>

#include "pixels/CPixels.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

// One plane of a view, row by row.
struct PlaneRows {
    Byte* base;
    std::ptrdiff_t step;

    Byte* At(int y) const { return base + y * step; }
};

PlaneRows Plane(CPixels const& pixels, int k) { return {pixels.GetPtr(k), pixels.GetRowBytes()}; }

bool HasArea(CPixels const& dst) { return dst.GetWidth() >= 1 && dst.GetHeight() >= 1; }

// Calls `row` with the row pointers of every plane, row after row. The
// per-row loops are plain loops over raw pointers, which the compiler
// vectorises (with a run-time overlap check, since views may alias).
template <class Row, class... Planes> void ForRows(int height, Row row, Planes... planes)
{
    for (int y = 0; y < height; ++y)
        row(planes.At(y)...);
}

// d = sample(d, s...) over every plane of the destination, plane k of each
// source going with plane k of the destination.
template <class Sample, class... Sources> void PerPlane(CPixels& dst, Sample sample, Sources const&... sources)
{
    int const planes = dst.GetPlaneCount();
    int const width = dst.GetWidth();
    if (planes < 1 || !HasArea(dst) || ((sources.GetPlaneCount() < planes) || ...))
        return;
    for (int k = 0; k < planes; ++k) {
        if (!dst.GetPtr(k) || (!sources.GetPtr(k) || ...))
            continue;
        ForRows(
            dst.GetHeight(),
            [&](Byte* d, auto const*... s) {
                for (int x = 0; x < width; ++x)
                    d[x] = static_cast<Byte>(sample(d[x], s[x]...));
            },
            Plane(dst, k), Plane(sources, k)...);
    }
}

// Destination plane 0 = sample(source planes 0 to N - 1). The plane counts
// are not read: the planes named must be there (a null pointer is not).
template <class Sample, std::size_t... K>
void Combine(CPixels& dst, CPixels const& src, Sample sample, std::index_sequence<K...>)
{
    int const width = dst.GetWidth();
    if (!HasArea(dst) || !dst.GetPtr(0) || (!src.GetPtr(K) || ...))
        return;
    ForRows(
        dst.GetHeight(),
        [&](Byte* d, auto const*... s) {
            for (int x = 0; x < width; ++x)
                d[x] = static_cast<Byte>(sample(s[x]...));
        },
        Plane(dst, 0), Plane(src, K)...);
}

// Destination planes 0 to N - 1 = source plane 0. Writing a destination
// plane that is the source plane itself writes the same values, so the
// order of the planes does not matter.
template <int N> void Replicate(CPixels& dst, CPixels const& src)
{
    int const width = dst.GetWidth();
    if (!HasArea(dst) || !src.GetPtr(0))
        return;
    for (int k = 0; k < N; ++k)
        if (!dst.GetPtr(k))
            return;
    for (int k = 0; k < N; ++k)
        ForRows(
            dst.GetHeight(),
            [&](Byte* d, Byte const* s) {
                for (int x = 0; x < width; ++x)
                    d[x] = s[x];
            },
            Plane(dst, k), Plane(src, 0));
}

unsigned int Clamp255(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

} // namespace

void MapLUT_8(CPixels& pix, unsigned char const* lut)
{
    PerPlane(pix, [lut](unsigned int p) { return lut[p]; });
}

void MapLUT_8(CPixels& dst, CPixels const& a, unsigned char const* lut)
{
    PerPlane(
        dst, [lut](unsigned int, unsigned int s) { return lut[s]; }, a);
}

void DimPix_8(CPixels& pix, unsigned char const* table, unsigned int level)
{
    assert(level < 256);
    unsigned char const* const row = table + (level << 8);
    PerPlane(pix, [row](unsigned int p) { return row[p]; });
}

void AddMod_8(CPixels& dst, CPixels const& a)
{
    PerPlane(
        dst, [](unsigned int d, unsigned int s) { return d + s; }, a);
}

void AddMod_8(CPixels& dst, CPixels const& a, CPixels const& b)
{
    PerPlane(
        dst, [](unsigned int, unsigned int s, unsigned int t) { return s + t; }, a, b);
}

void AddPin_8(CPixels& dst, CPixels const& a)
{
    PerPlane(
        dst,
        [](unsigned int d, unsigned int s) {
            unsigned int const sum = d + s;
            return sum > 255 ? 255u : sum;
        },
        a);
}

void AddPin_8(CPixels& dst, CPixels const& a, CPixels const& b)
{
    PerPlane(
        dst,
        [](unsigned int, unsigned int s, unsigned int t) {
            unsigned int const sum = s + t;
            return sum > 255 ? 255u : sum;
        },
        a, b);
}

void AddMap_8(CPixels& dst, CPixels const& a, int const* map)
{
    PerPlane(
        dst, [map](unsigned int d, unsigned int s) { return Clamp255(static_cast<int>(d) + map[s]); }, a);
}

void AddMap_8(CPixels& dst, CPixels const& a, CPixels const& b, int const* map)
{
    PerPlane(
        dst, [map](unsigned int, unsigned int s, unsigned int t) { return Clamp255(static_cast<int>(s) + map[t]); }, a,
        b);
}

void SubMod_8(CPixels& dst, CPixels const& a)
{
    PerPlane(
        dst, [](unsigned int d, unsigned int s) { return d - s; }, a);
}

void SubMod_8(CPixels& dst, CPixels const& a, CPixels const& b)
{
    PerPlane(
        dst, [](unsigned int, unsigned int s, unsigned int t) { return s - t; }, a, b);
}

void SubPin_8(CPixels& dst, CPixels const& a)
{
    PerPlane(
        dst, [](unsigned int d, unsigned int s) { return d > s ? d - s : 0u; }, a);
}

void SubPin_8(CPixels& dst, CPixels const& a, CPixels const& b)
{
    PerPlane(
        dst, [](unsigned int, unsigned int s, unsigned int t) { return s > t ? s - t : 0u; }, a, b);
}

void Average_8(CPixels& dst, CPixels const& a)
{
    PerPlane(
        dst, [](unsigned int d, unsigned int s) { return (d + s) >> 1; }, a);
}

void SumAve2_8(CPixels& dst, CPixels const& a)
{
    Combine(
        dst, a, [](unsigned int s0, unsigned int s1) { return (s0 + s1 + 1) >> 1; }, std::make_index_sequence<2>());
}

// (sum + 2) / 3 as a multiplication: for every value up to 767 the quotient
// equals (value * 0xAAAB) >> 17, which vectorises where a division does not.
void SumAve3_8(CPixels& dst, CPixels const& a)
{
    Combine(
        dst, a, [](unsigned int s0, unsigned int s1, unsigned int s2) { return ((s0 + s1 + s2 + 2) * 0xAAABu) >> 17; },
        std::make_index_sequence<3>());
}

void SumAve4_8(CPixels& dst, CPixels const& a)
{
    Combine(
        dst, a,
        [](unsigned int s0, unsigned int s1, unsigned int s2, unsigned int s3) { return (s0 + s1 + s2 + s3 + 2) >> 2; },
        std::make_index_sequence<4>());
}

void Replicate2_8(CPixels& dst, CPixels const& a) { Replicate<2>(dst, a); }
void Replicate3_8(CPixels& dst, CPixels const& a) { Replicate<3>(dst, a); }
void Replicate4_8(CPixels& dst, CPixels const& a) { Replicate<4>(dst, a); }

} // namespace Dravon
