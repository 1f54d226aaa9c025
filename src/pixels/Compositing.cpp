/*
 * Mixes 8-bit planes under a mask or multiplies them by alpha, with a 256 x 256 byte table as the
 * multiplication: the level picks the row, the sample the column. The exported functions choose a
 * plane count and where foreground and background come from, and mostly lead to MixPlanes or
 * FromColour32; the grey matting functions use ProductRow. With SSE2, blocks of 16 pixels are
 * computed when the table is the blend table, and a scalar loop looks up the rest of the row, so
 * both ways must give the same bytes. Arguments that fail the opening checks leave the destination
 * untouched, with no error.
 */
#include "pixels/Compositing.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pixels/CBlendTable.h"
#include "pixels/PlaneRows.h"
#include "pixels/PlaneSources.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

// The blend table's products can be computed instead of looked up, and the
// vector loops below do so; any other table is looked up entry by entry.
bool IsBlendTable(Byte const* table)
{
    // Compares addresses, not contents: a caller's own copy of the blend table counts as any other
    // table and is looked up.
    CBlendTable const* const blend = CBlendTable::Get(false);
    return blend && table == blend->Data();
}

// Weighs f by m and b by 255 - m, all three in 0 to 255. With the blend table, m = 128, f = 200
// and b = 100 give 100 + 50 = 150. Another table's two entries may add up to more than 255, and
// the cast then keeps the sum modulo 256.
Byte Mix(unsigned int m, unsigned int f, unsigned int b, Byte const* table)
{
    // The ends bypass the table, so full and empty mask levels return a sample unchanged whatever
    // the table holds. The blend table agrees: (255 c + 127) / 255 is c, and its row 0 is 0.
    if (m == 255)
        return static_cast<Byte>(f);
    if (m == 0)
        return static_cast<Byte>(b);
    return static_cast<Byte>(table[m << 8 | f] + table[(255 - m) << 8 | b]);
}

#if defined(__SSE2__)
// The blend table's entry (a c + 127) / 255 for eight 16-bit lanes holding
// 0 to 255. With t = a c + 127 (at most 65152), t / 255 is (t · 0x8081) >> 23:
// 0x8081 / 2^23 exceeds 1 / 255 by 127 / (255 · 2^23), which adds less than
// 0.0039 for any t below 2^16, while t / 255 stays at least 1 / 255 below the
// next whole number.
__m128i Product(__m128i a, __m128i c)
{
    __m128i const t = _mm_add_epi16(_mm_mullo_epi16(a, c), _mm_set1_epi16(127));
    // The high half of the product is the shift by 16, and 7 more make 23. For a = 128 and c =
    // 200, t = 25727, the high half is 12914 and the result 100. The multiplier exceeds a signed
    // short, but the unsigned multiply reads the same bits as 0x8081.
    return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Unaligned loads and stores, since x starts at the left edge of a view, which need not fall on a
// 16-byte boundary.
__m128i Load(Byte const* p) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p)); }
void Store(Byte* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
__m128i Low(__m128i bytes) { return _mm_unpacklo_epi8(bytes, _mm_setzero_si128()); }
__m128i High(__m128i bytes) { return _mm_unpackhi_epi8(bytes, _mm_setzero_si128()); }
#endif

// Planes 0 to N - 1 of the destination = the mix of fg and bg under the mask
// (complemented when `invert`).
template <int N, class Fg, class Bg>
void MixPlanes(CPixels& dst, CPixels const& mask, bool invert, Fg const& fg, Bg const& bg, Byte const* table)
{
    // The table is tested here because the scalar loop reads it through Mix without a check.
    if (!table || !HasArea(dst) || !HasPlanes(dst, N) || !mask.GetPtr(0) || !fg.Has(N) || !bg.Has(N))
        return;
    bool const exact = IsBlendTable(table);
    // XOR with 255 is 255 - level, so an inverted 200 becomes 55; XOR with 0 changes nothing. One
    // loop thus serves both cases.
    Byte const flip = invert ? 255 : 0;
    int const width = dst.GetWidth();
    PlaneRows<> const masks = Plane(mask, 0);
    for (int y = 0; y < dst.GetHeight(); ++y) {
        Byte* out[N];
        for (int k = 0; k < N; ++k)
            out[k] = Plane(dst, k).At(y);
        Byte const* const m = masks.At(y);
        auto const f = fg.RowAt(y, N);
        auto const b = bg.RowAt(y, N);
        // Shared by both loops: the vector loop stops at the first pixel it cannot take in a full
        // block and the scalar loop goes on from there. A width of 35 is 32 pixels and then 3;
        // with another table the scalar loop does all 35.
        int x = 0;
#if defined(__SSE2__)
        // Without the short cuts, which give the same bytes with this table.
        if (exact) {
            __m128i const full = _mm_set1_epi16(255);
            __m128i const flips = _mm_set1_epi8(static_cast<char>(flip));
            for (; x + 16 <= width; x += 16) {
                // The level is read once, before any plane of the block is stored, and serves all
                // N planes.
                __m128i const level = _mm_xor_si128(Load(m + x), flips);
                __m128i const levelLow = Low(level);
                __m128i const levelHigh = High(level);
                __m128i const restLow = _mm_sub_epi16(full, levelLow);
                __m128i const restHigh = _mm_sub_epi16(full, levelHigh);
                for (int k = 0; k < N; ++k) {
                    // Front and back of plane k are loaded before plane k is stored, which lets
                    // the destination also be the background, as in the three-view Composite
                    // functions.
                    __m128i const front = f.Load(k, x);
                    __m128i const back = b.Load(k, x);
                    __m128i const low = _mm_add_epi16(Product(levelLow, Low(front)), Product(restLow, Low(back)));
                    __m128i const high =
                        _mm_add_epi16(Product(levelHigh, High(front)), Product(restHigh, High(back)));
                    // The two products add up to at most 255, because the weights sum to 255 and
                    // the roundings add less than 1; the saturating pack therefore changes
                    // nothing.
                    Store(out[k] + x, _mm_packus_epi16(low, high));
                }
            }
        }
#else
        (void)exact;
#endif
        for (; x < width; ++x) {
            unsigned int const level = m[x] ^ flip;
            for (int k = 0; k < N; ++k)
                out[k][x] = Mix(level, f.At(k, x), b.At(k, x), table);
        }
    }
}

// out[x] = T(a[x], c[x] ^ flip); `out` may be `c`.
void ProductRow(Byte* out, Byte const* a, Byte const* c, Byte flip, int width, Byte const* table, bool exact)
{
    int x = 0;
#if defined(__SSE2__)
    // Each block loads both inputs before it stores, which is what allows `out` to be `c`.
    if (exact) {
        __m128i const flips = _mm_set1_epi8(static_cast<char>(flip));
        for (; x + 16 <= width; x += 16) {
            __m128i const level = Load(a + x);
            __m128i const sample = _mm_xor_si128(Load(c + x), flips);
            Store(out + x, _mm_packus_epi16(Product(Low(level), Low(sample)), Product(High(level), High(sample))));
        }
    }
#else
    (void)exact;
#endif
    for (; x < width; ++x)
        out[x] = table[a[x] << 8 | (c[x] ^ flip)];
}

void CopyRow(Byte* out, Byte const* in, int width)
{
    // The rows may be one and the same, as when the alpha view is the destination's own alpha
    // plane; memmove also copes with rows that partly overlap.
    if (out != in)
        std::memmove(out, in, static_cast<std::size_t>(width));
}

// Planes 0-2 of the destination from bytes 1-3 of each 32-bit pixel, each
// matted through the table when `table` is given; plane 3 from the alpha.
void FromColour32(CPixels& dst, CPixels const& colour, CPixels const& alpha, Byte const* table)
{
    if (!HasArea(dst) || !HasPlanes(dst, 4) || !colour.GetPtr(0) || !alpha.GetPtr(0))
        return;
    // Without a table there is nothing to multiply, so the vector loop can serve that case as well
    // as the blend table.
    bool const computed = !table || IsBlendTable(table);
    int const width = dst.GetWidth();
    for (int y = 0; y < dst.GetHeight(); ++y) {
        Byte* const red = Plane(dst, 0).At(y);
        Byte* const green = Plane(dst, 1).At(y);
        Byte* const blue = Plane(dst, 2).At(y);
        Byte const* const pixels = Plane(colour, 0).At(y);
        Byte const* const a = Plane(alpha, 0).At(y);
        int x = 0;
#if defined(__SSE2__)
        if (computed) {
            // Sixteen pixels: each 32-bit lane holds one, byte 1 in bits 8
            // to 15 and so on; the lanes are narrowed to 16 bits, matted
            // there, and packed to bytes.
            __m128i const byteMask = _mm_set1_epi32(0xFF);
            for (; x + 16 <= width; x += 16) {
                __m128i channels[3][2];
                for (int half = 0; half < 2; ++half) {
                    // Sixteen pixels take 64 bytes: half 0 covers pixels 0 to 7 and half 1 pixels
                    // 8 to 15, in two loads of four pixels each.
                    __m128i const first = Load(pixels + 4 * x + 32 * half);
                    __m128i const second = Load(pixels + 4 * x + 32 * half + 16);
                    // The pack saturates as signed 16-bit, which is harmless as each lane holds at
                    // most 255.
                    channels[0][half] = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(first, 8), byteMask),
                                                        _mm_and_si128(_mm_srli_epi32(second, 8), byteMask));
                    channels[1][half] = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(first, 16), byteMask),
                                                        _mm_and_si128(_mm_srli_epi32(second, 16), byteMask));
                    // The logical shift by 24 leaves only byte 3, so no mask is needed.
                    channels[2][half] = _mm_packs_epi32(_mm_srli_epi32(first, 24), _mm_srli_epi32(second, 24));
                }
                __m128i const level = Load(a + x);
                Byte* const outs[3] = {red, green, blue};
                for (int k = 0; k < 3; ++k) {
                    if (table) {
                        // channels[k][0] holds pixels 0 to 7 and must be paired with the low eight
                        // levels, channels[k][1] with the high eight.
                        channels[k][0] = Product(Low(level), channels[k][0]);
                        channels[k][1] = Product(High(level), channels[k][1]);
                    }
                    Store(outs[k] + x, _mm_packus_epi16(channels[k][0], channels[k][1]));
                }
            }
        }
#else
        (void)computed;
#endif
        for (; x < width; ++x) {
            Byte const* const pixel = pixels + 4 * x;
            if (table) {
                // The alpha selects the table row; byte 0 of the pixel is not used.
                unsigned int const level = static_cast<unsigned int>(a[x]) << 8;
                red[x] = table[level | pixel[1]];
                green[x] = table[level | pixel[2]];
                blue[x] = table[level | pixel[3]];
            } else {
                red[x] = pixel[1];
                green[x] = pixel[2];
                blue[x] = pixel[3];
            }
        }
        // Plane 3 is written last, after the matting has read the whole alpha row.
        CopyRow(Plane(dst, 3).At(y), a, width);
    }
}

} // namespace

void Composite1_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* table)
{
    // The destination is passed again as the background, so the foreground is laid over what it
    // already holds.
    MixPlanes<1>(dst, mask, false, ViewPlanes(fg), ViewPlanes(dst), table);
}

void Composite2_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* table)
{
    MixPlanes<2>(dst, mask, false, ViewPlanes(fg), ViewPlanes(dst), table);
}

void Composite3_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* table)
{
    MixPlanes<3>(dst, mask, false, ViewPlanes(fg), ViewPlanes(dst), table);
}

void Composite4_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* table)
{
    MixPlanes<4>(dst, mask, false, ViewPlanes(fg), ViewPlanes(dst), table);
}

// Here the background comes before the foreground, while MixPlanes takes the foreground first;
// swapped arguments would compile, as both are views.
void Composite1_8(CPixels& dst, CPixels const& bg, CPixels const& fg, CPixels const& mask, unsigned char const* table)
{
    MixPlanes<1>(dst, mask, false, ViewPlanes(fg), ViewPlanes(bg), table);
}

void Composite2_8(CPixels& dst, CPixels const& bg, CPixels const& fg, CPixels const& mask, unsigned char const* table)
{
    MixPlanes<2>(dst, mask, false, ViewPlanes(fg), ViewPlanes(bg), table);
}

void Composite3_8(CPixels& dst, CPixels const& bg, CPixels const& fg, CPixels const& mask, unsigned char const* table)
{
    MixPlanes<3>(dst, mask, false, ViewPlanes(fg), ViewPlanes(bg), table);
}

void Composite4_8(CPixels& dst, CPixels const& bg, CPixels const& fg, CPixels const& mask, unsigned char const* table)
{
    MixPlanes<4>(dst, mask, false, ViewPlanes(fg), ViewPlanes(bg), table);
}

void CompositeOnSolid1_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* solid,
                         unsigned char const* table, bool invert)
{
    // With `invert`, a mask level of 0 shows the foreground and 255 the solid.
    MixPlanes<1>(dst, mask, invert, ViewPlanes(fg), SolidPlanes(solid), table);
}

void CompositeOnSolid2_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* solid,
                         unsigned char const* table, bool invert)
{
    MixPlanes<2>(dst, mask, invert, ViewPlanes(fg), SolidPlanes(solid), table);
}

void CompositeOnSolid3_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* solid,
                         unsigned char const* table, bool invert)
{
    MixPlanes<3>(dst, mask, invert, ViewPlanes(fg), SolidPlanes(solid), table);
}

void CompositeOnSolid4_8(CPixels& dst, CPixels const& fg, CPixels const& mask, unsigned char const* solid,
                         unsigned char const* table, bool invert)
{
    MixPlanes<4>(dst, mask, invert, ViewPlanes(fg), SolidPlanes(solid), table);
}

void CompositeSolids1_8(CPixels& dst, CPixels const& mask, unsigned char const* fg, unsigned char const* bg,
                        unsigned char const* table)
{
    // Foreground comes before background here, the reverse of the four-view Composite functions.
    MixPlanes<1>(dst, mask, false, SolidPlanes(fg), SolidPlanes(bg), table);
}

void CompositeSolids2_8(CPixels& dst, CPixels const& mask, unsigned char const* fg, unsigned char const* bg,
                        unsigned char const* table)
{
    MixPlanes<2>(dst, mask, false, SolidPlanes(fg), SolidPlanes(bg), table);
}

void CompositeSolids3_8(CPixels& dst, CPixels const& mask, unsigned char const* fg, unsigned char const* bg,
                        unsigned char const* table)
{
    MixPlanes<3>(dst, mask, false, SolidPlanes(fg), SolidPlanes(bg), table);
}

void CompositeSolids4_8(CPixels& dst, CPixels const& mask, unsigned char const* fg, unsigned char const* bg,
                        unsigned char const* table)
{
    MixPlanes<4>(dst, mask, false, SolidPlanes(fg), SolidPlanes(bg), table);
}

void Merge_RGBX8_Color32_X8(CPixels& dst, CPixels const& colour, CPixels const& alpha)
{
    // The null table selects the plain copy: bytes 1 to 3 go to planes 0 to 2 without being
    // multiplied by alpha.
    FromColour32(dst, colour, alpha, nullptr);
}

void BlackMat_RGBX8_Color32_X8(CPixels& dst, CPixels const& colour, CPixels const& alpha, unsigned char const* table)
{
    // FromColour32 reads a null table as a request for no matting, so without this test a missing
    // table would write unmatted colour instead of leaving the destination alone.
    if (table)
        FromColour32(dst, colour, alpha, table);
}

// A plain loop of complements, which the compiler runs 16 bytes at a time.
void Merge_MX8_Gray8_X8(CPixels& dst, CPixels const& grey, CPixels const& alpha)
{
    if (!HasArea(dst) || !HasPlanes(dst, 2) || !grey.GetPtr(0) || !alpha.GetPtr(0))
        return;
    int const width = dst.GetWidth();
    for (int y = 0; y < dst.GetHeight(); ++y) {
        Byte* const out = Plane(dst, 0).At(y);
        Byte const* const in = Plane(grey, 0).At(y);
        // The complement is worked out as an int and cut back to a byte: ~200 is -201, stored as
        // 55, which is 255 - 200.
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<Byte>(~in[x]);
        CopyRow(Plane(dst, 1).At(y), Plane(alpha, 0).At(y), width);
    }
}

void BlackMat_MX8_Gray8_X8(CPixels& dst, CPixels const& grey, CPixels const& alpha, unsigned char const* table)
{
    if (!table || !HasArea(dst) || !HasPlanes(dst, 2) || !grey.GetPtr(0) || !alpha.GetPtr(0))
        return;
    bool const exact = IsBlendTable(table);
    int const width = dst.GetWidth();
    for (int y = 0; y < dst.GetHeight(); ++y) {
        Byte const* const a = Plane(alpha, 0).At(y);
        // The flip of 255 complements the grey before it is multiplied: grey 55 under alpha 128
        // becomes 200 and then, with the blend table, 100.
        ProductRow(Plane(dst, 0).At(y), a, Plane(grey, 0).At(y), 255, width, table, exact);
        CopyRow(Plane(dst, 1).At(y), a, width);
    }
}

void BlackMat_MX8(CPixels& pix, unsigned char const* table)
{
    if (!table || !HasArea(pix) || !HasPlanes(pix, 2))
        return;
    bool const exact = IsBlendTable(table);
    for (int y = 0; y < pix.GetHeight(); ++y) {
        Byte* const grey = Plane(pix, 0).At(y);
        // The flip is 0 because plane 0 is taken as it stands, without the complement used for a
        // grey source. The result replaces its input, so a second call multiplies again: under
        // alpha 128 the blend table takes 200 to 100 and then to 50.
        ProductRow(grey, Plane(pix, 1).At(y), grey, 0, pix.GetWidth(), table, exact);
    }
}

} // namespace Dravon
