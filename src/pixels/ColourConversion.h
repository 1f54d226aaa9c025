#pragma once

namespace Dravon {

class CPixels;

// Exact integer conversion between 8-bit red, green, blue and 8-bit hue,
// saturation, value. The hue circle is 0 to 255 in six sectors of 43 steps
// (red 0, yellow 43, green 85, cyan 128, blue 170, magenta 213). The two
// directions are not exact inverses: pure blue (0, 0, 255) gives
// (170, 255, 255), which converts back to (0, 10, 255).
//
// RGB to HSV (signed, "/" truncating):
//   max, min of r, g, b;  V = max;  d = max - min
//   max = 0:  H = S = 0
//   S = ((max >> 1) + 255 d) / max
//   d = 0: H = 0;  r = max: H = 43 (g - b) / d;  else g = max: 85 + 43 (b - r) / d;
//   else 170 + 43 (r - g) / d;  H is kept modulo 256
//
// HSV to RGB (unsigned): S = 0 gives grey V; else sector = H / 43,
// f = 6 (H mod 43), and with
//   p = ((255 - S) V) >> 8
//   q = ((65535 - f S) (V << 8)) >> 24
//   t = ((65535 - (255 - f) S) (V << 8)) >> 24
// red, green, blue are (V, t, p), (q, V, p), (p, V, t), (p, q, V), (t, p, V),
// (V, p, q) for sectors 0 to 5.

// One pixel, in place.
void RGBToHSV_8(unsigned char& red, unsigned char& green, unsigned char& blue);
void HSVToRGB_8(unsigned char& hue, unsigned char& saturation, unsigned char& value);

// Planes 0, 1 and 2 of 8-bit views: red or hue, green or saturation, blue
// or value. With two views the first is the destination; the width and
// height come from it, and each view steps by its own row bytes. Every
// pixel gets exactly the single-pixel result. A view without the three
// planes, or an empty destination, is left alone.
void RGBToHSV_8(CPixels& pix);
void RGBToHSV_8(CPixels& dst, CPixels const& src);
void HSVToRGB_8(CPixels& pix);
void HSVToRGB_8(CPixels& dst, CPixels const& src);

// Destination plane 0 = the largest of source planes 0 to 2.
void RGBToV_8(CPixels& dst, CPixels const& src);

} // namespace Dravon
