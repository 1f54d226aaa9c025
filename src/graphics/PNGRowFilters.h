#pragma once

#include <cstddef>

namespace Dravon {

// The five filter types a PNG row may carry in its first byte.
enum EPNGFilter : unsigned char {
    kPNGFilterNone = 0,
    kPNGFilterSub = 1,
    kPNGFilterUp = 2,
    kPNGFilterAverage = 3,
    kPNGFilterPaeth = 4,
};

// Undoes the filter of one row in place. `row` holds the row's `length`
// bytes after its filter-type byte; `above` the decoded row above, or null
// for the first row of an image or pass (a row of zeros); `bpp` the bytes of
// one whole pixel, at least 1. Bytes left of the first pixel count as 0. A
// filter type above 4 leaves the row as it is.
void UnfilterPNGRow(unsigned int filter, unsigned char* row, unsigned char const* above, std::size_t length,
                    unsigned int bpp);

} // namespace Dravon
