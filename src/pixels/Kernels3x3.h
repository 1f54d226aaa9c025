#pragma once

namespace Dravon {

class CPixels;

// The side of a 3 × 3 neighbourhood whose three samples are added through
// the gain table; the three opposite are subtracted. In screen terms (rows
// grow downward), around the centre c:
//
//   UL U UR       value  added        subtracted
//   L  c  R       0      UR, R, DR    UL, L, DL     right
//   DL D DR       1      DL, D, DR    UL, U, UR     down
//                 2      UL, L, DL    UR, R, DR     left
//                 3      UL, U, UR    DL, D, DR     up
//                 4      R, DR, D     U, UL, L      down-right
//                 5      L, DL, D     U, UR, R      down-left
//                 6      U, UL, L     R, DR, D      up-left
//                 7      U, UR, R     L, DL, D      up-right
//
// Any other value, negative ones included, acts as 6 (up-left).
enum EDirection : int {
    kDirectionRight = 0,
    kDirectionDown = 1,
    kDirectionLeft = 2,
    kDirectionUp = 3,
    kDirectionDownRight = 4,
    kDirectionDownLeft = 5,
    kDirectionUpLeft = 6,
    kDirectionUpRight = 7,
};

// 8-bit 3 × 3 neighbourhood kernels. A view read as neighbourhoods (source,
// texture) has a margin of one sample: it spans the destination's width
// plus 2 and height plus 2, and destination sample (x, y) is centred on its
// sample (x + 1, y + 1). The image view of the texturize operations lines up
// with the destination (no margin). Each view steps by its own row bytes.
//
// G is a gain table of signed 32-bit entries indexed by a sum of samples:
// at least 766 entries for a sum of three (relief, texturize), 1,021 for a
// sum of four (sharpening). G[i] = g i gives the linear kernels. Results
// are formed in 64 bits, so no table makes them overflow.
//
// An empty destination does nothing; so does a view lacking a plane that is
// used.

// Every destination plane from the source plane of the same index.
//   Sharp3x3Gain_8:   clamp(c + G[4 c] - G[U + D + L + R], 0, 255)
//   Soften3x3Scale_8: (U + D + L + R + s c) / (s + 4), truncated; a
//                     negative s counts as 0
//   Emboss3x3Gain_8:  clamp(c + G[added] - G[subtracted], 0, 255)
void Sharp3x3Gain_8(CPixels& dst, CPixels const& src, int const* G);
void Soften3x3Scale_8(CPixels& dst, CPixels const& src, int s);
void Emboss3x3Gain_8(CPixels& dst, CPixels const& src, int const* G, EDirection dir);

// The relief of texture plane 0, Δ = G[added] - G[subtracted], added to the
// image (plane 0, or planes 0 to 2 with one Δ a position) or to a solid
// colour of one or three bytes, clamped to 0 and 255. These use fixed
// planes and do not consult plane counts.
void Texturize1_8(CPixels& dst, CPixels const& image, CPixels const& texture, int const* G, EDirection dir);
void Texturize3_8(CPixels& dst, CPixels const& image, CPixels const& texture, int const* G, EDirection dir);
void TexturizeSolid1_8(CPixels& dst, CPixels const& texture, unsigned char const* colour, int const* G,
                       EDirection dir);
void TexturizeSolid3_8(CPixels& dst, CPixels const& texture, unsigned char const* colour, int const* G,
                       EDirection dir);

} // namespace Dravon
