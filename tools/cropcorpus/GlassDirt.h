#pragma once

#include "ScanPage.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace cropcorpus {

// How a drawing takes a tone as its source: a grey page's level, or a colour
// page's colour.
using ToneSetter = void (*)(cairo_t* cr, Tone tone, bool colour);

// The page's hairs, scratches and specks, antialiased, on the page's
// drawing (drawn with the SOURCE operator, its user space in samples): each
// in its own tone, over prints and paper alike.
void DrawHairsAndSpecks(cairo_t* cr, ScanPage const& page, double dpi, ToneSetter setTone);

// The page's fingerprints over one plane of its samples (width x height,
// rows top down, a grey page's or one channel of a colour page's), before
// the light falls off and the scanner blurs them.
void Smear(ScanPage const& page, double dpi, int width, int height, std::vector<float>& samples);

} // namespace cropcorpus
