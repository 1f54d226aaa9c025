#pragma once

namespace Dravon {

// The length of a vector (dx, dy) with one table look-up and one
// multiplication, without a square root. The table has 257 entries:
//
//   t[i] = round(16384 × √(1 + (i / 256)²)),  i = 0 to 256
//
// (16384, 16384, 16384, 16385, ..., 18318 at 128, ..., 23170 at 256). With
// big and small the larger and smaller of |dx| and |dy|:
//
//   Hypot = (t[small × 256 / big] × big) >> 14        (0 when big is 0)
//
// Both steps truncate, so a short vector comes out short ((1, 1) gives 1),
// and the table's rounding can put a long one a unit or two above its true
// length. Every int is accepted: the products are formed in 64 bits.

// Writes the 257 entries into the caller's array (514 bytes).
void InitHypotTable(unsigned short* table);

unsigned int Hypot(unsigned short* table, int dx, int dy);

} // namespace Dravon
