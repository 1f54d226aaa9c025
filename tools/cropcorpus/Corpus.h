#pragma once

#include "ScanPage.h"

#include <vector>

namespace cropcorpus {

// Paper sizes in inches.
constexpr double kA4Width = 8.27;
constexpr double kA4Height = 11.69;
constexpr double kLetterWidth = 8.5;
constexpr double kLetterHeight = 11.0;

// The corpus: pages that each hold one kind of trouble for a photo finder
// (a print turned by degrees, a tight block, an upright wallet beside
// another print, pictures with long straight edges, two prints 12 samples
// apart at 150 dpi, faded prints, prints with margins of their own, empty
// pages, prints running off the page, upright and large prints), then mixed
// pages laid out from their seeds, one of them with the lid's band down the
// right edge beside a print, then faded prints half near the paper's tone,
// prints with margins 5 to 9 levels off the paper, tight groups of prints,
// turned prints pushed into the glass's corners and prints laid along its
// edges, colour pages, and hairs, scratches, dust and fingerprints on the
// glass (DirtPages). The same list every time.
std::vector<ScanPage> Corpus();

// A page of 0 to 4 prints of real sizes (2.5 x 3.5 to 7 x 9 inches) turned
// up to 10 degrees either way, at least a third of an inch apart, on A4 or
// letter paper, sometimes with the lid's band: all drawn from the seed.
ScanPage MixedPage(unsigned seed);

// A tight group of prints of one size in rows and columns, as people lay
// prints to scan many at once: 2 x 2 prints of 3.5 x 5 inches, 2 rows of 3
// wallets (2.5 x 3.5) or 3 rows of 2 wallets laid landscape. Each is turned
// by hand, up to 2.5 degrees either way, so gaps between neighbours are
// wedges: 2 to 5 mm where they come closest. A4 or letter paper; all drawn
// from the seed.
ScanPage GroupPage(unsigned seed);

// A page of 1 to 3 prints laid as people push them against the glass: the
// first into one of its corners (its box against both edges, its own corner
// on the glass's, or a little past both edges) turned up to 2.5 degrees
// either way or upright, or along one of its edges, upright or turned up to
// 1.5 degrees, against it or up to 0.4 inch past it, sometimes with a white
// margin of its own (12 levels off the paper, or a wide one 3 or 4 levels
// off); the others along an edge or anywhere, turned up to 10 degrees,
// sometimes faded; at least a third of an inch apart, on A4 or letter
// paper, sometimes with the lid's band along an edge no print lies
// against: all drawn from the seed.
ScanPage EdgePage(unsigned seed);

} // namespace cropcorpus
