/*
 * Measures names and reduces their bytes to a bucket index.
 */
#include "core/CSymbolTable.h"

#include <cstdint>

namespace Dravon {

unsigned int SymbolLength(char const* name) { return name ? static_cast<unsigned int>(std::strlen(name)) : 0; }

unsigned int HashIndex(void const* bytes, unsigned int length, unsigned int buckets)
{
    assert(buckets != 0);
    if (!bytes || length == 0)
        return 0;
    auto const* b = static_cast<unsigned char const*>(bytes);
    std::uint32_t h = 0;
    // With 1021 buckets, "ab" gives 97, then (97 * 256 + 98) % 1021 = 426.
    for (unsigned int i = 0; i < length; ++i)
        h = ((h << 8) | b[i]) % buckets;
    return h;
}

} // namespace Dravon
