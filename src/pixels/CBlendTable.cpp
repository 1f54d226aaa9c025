#include "pixels/CBlendTable.h"

#include "core/CService.h"

namespace Dravon {

// Rows a and 255 - a are filled together: row a by dividing by 255 without
// a division (for t up to 65535, t / 255 == (t + 1 + (t >> 8)) >> 8), and
// row 255 - a as b - row a, since (255 - a) * b / 255 = b - a * b / 255 and
// the rounding of the two halves is complementary. Both loops vectorise.
CBlendTable::CBlendTable() : CMemoryBlock(kSize, 1ul)
{
    unsigned char* const table = Data();
    for (unsigned int a = 255; a >= 128; --a) {
        unsigned char* const row = table + (a << 8);
        unsigned char* const mirror = table + ((255 - a) << 8);
        for (unsigned int b = 0; b < 256; ++b) {
            unsigned int const t = a * b + 127;
            row[b] = static_cast<unsigned char>((t + 1 + (t >> 8)) >> 8);
        }
        for (unsigned int b = 0; b < 256; ++b)
            mirror[b] = static_cast<unsigned char>(b - row[b]);
    }
}

// A failure while building passes on, leaving the service without a table;
// the next creating Get tries again.
CBlendTable* CBlendTable::Get(bool create)
{
    static CServiceT<CBlendTable> holder;
    return holder.Get(create);
}

} // namespace Dravon
