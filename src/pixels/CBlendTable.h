#pragma once

#include "core/CBlock.h"

namespace Dravon {

// The process-wide table of rounded products of two 8-bit values, so 8-bit
// kernels weight a sample by a level (an alpha, a dimming level, a mat
// opacity) with one look-up:
//
//   table[a << 8 | b] = (a * b + 127) / 255     (a * b / 255, rounded)
//
// Symmetric; row 0 is all 0 and row 255 the identity. The table is made on
// the first creating Get and held by a service until the framework shuts
// down; it never changes once built.
class CBlendTable : public CMemoryBlock {
public:
    static constexpr unsigned long kSize = 256 * 256;

    CBlendTable();

    // The table; made on first demand when `create` is true, else null when
    // there is none.
    static CBlendTable* Get(bool create);
};

} // namespace Dravon
