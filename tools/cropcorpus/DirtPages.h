#pragma once

#include "ScanPage.h"

#include <vector>

namespace cropcorpus {

// A hair of `tone` centred on (x, y), `length` long along `degrees` (y
// down) and `width` wide, in inches: bent by `bend` of
// its length to one side a third of the way along it and by `twist` two
// thirds of the way (equal for an arc, opposite for an S, 0 for a straight
// scratch).
Hair HairAt(double x, double y, double degrees, double length, double width, std::uint8_t tone, double bend,
    double twist);

// A hair across the gap between two prints: through the middle of the gap
// where a line straight out of `from`'s side facing `to`, `along` of the
// way along it, meets `to`, slanted `slant` degrees off that line, its
// middle in the gap.
Hair HairAcross(LaidPrint const& from, LaidPrint const& to, double along, double slant, double length, double width,
    std::uint8_t tone, double bend, double twist);

// The pages of hairs, scratches, dust and fingerprints on the glass: hairs
// across gaps between prints, across prints and on the paper, straight
// scratches, specks on prints and in gaps, fingerprints over prints' edges,
// and a shoebox of eight prints packed 5 to 40 samples apart at 150 dpi, one
// hair running from one print across a gap of 38 samples onto the next.
std::vector<ScanPage> DirtPages();

// A page of 2 to 8 prints of mixed sizes turned up to 2.5 degrees either
// way, packed in rows 5 to 40 samples apart at 150 dpi or laid a third of
// an inch apart or more, with hairs and scratches 1 to 3 samples wide and
// 50 to 300 long at 150 dpi, of tones 35 to 110, across the
// gaps, across prints and on the paper, specks anywhere, and sometimes a
// fingerprint over a print's edge: all drawn from the seed.
ScanPage DirtPage(unsigned seed);

} // namespace cropcorpus
