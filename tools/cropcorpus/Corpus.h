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

// A mixed page (as MixedPage(seed) lays it) scanned with trouble drawn
// from the seed: in colour, some prints in their photographs' colours, a
// tinted lid (white, yellowed, grey, cream or bluish), perhaps uneven by 15
// to 25 levels, sensor noise of 2 to 5 levels, perhaps a JPEG file at
// quality 60 to 85, perhaps the lamp's lines (10 to 40 levels, 1 to 2
// samples at 150 dpi), and prints rounded, deckled, or with a corner torn
// off or folded over.
ScanPage ScannerPage(unsigned seed);

// A shoebox emptied onto the glass: 6 to 8 prints of mixed sizes (wallets,
// 3.5 x 5, 3.5 x 3.5, 3 x 4, 4 x 6), grey and colour, some with white
// margins or faded, packed in rows from a corner with gaps of 5 to 40
// samples at 150 dpi, turned by hand up to 2.5 degrees (less where a
// neighbour lies close, never nearer than 5 samples); the scanner's
// trouble all at once (as ScannerPage, every kind there: the lid uneven, a
// JPEG file, the lamp's lines); and what else a shoebox brings: now and
// then an instant print, its frame 3 to 8 levels off the lid, burnt-out
// skies and snow 3 to 10 levels off it on some pictures, 1 to 3 hairs
// across gaps between neighbours and up to 3 hairs or scratches anywhere
// (1 to 3 samples wide, 50 to 300 long at 150 dpi, tones 35 to 110),
// specks, and sometimes a fingerprint over a print's side.
ScanPage ShoeboxPage(unsigned seed);

// A page of 1 to 4 prints, the first an instant print, each other one
// mostly so: classic, wide, small square and mini instant prints, their
// frames widest at the bottom, 3 to 8 levels lighter than the paper or
// darker, and prints of the usual sizes; each turned up to 10 degrees
// either way, sometimes laid on its side or upside down; at least a third
// of an inch apart, sometimes with the lid's band: all drawn from the seed.
ScanPage InstantPage(unsigned seed);

// A page of 1 to 4 prints of the usual sizes, laid as on an instant
// print's page, the first and about half of the others with a picture
// washed out along one edge: a burnt-out sky along its top or snow along
// its bottom, a fifth to nearly half the picture deep, its palest 3 to 10
// levels off the paper, lighter mostly: all drawn from the seed.
ScanPage WashedPage(unsigned seed);

} // namespace cropcorpus
