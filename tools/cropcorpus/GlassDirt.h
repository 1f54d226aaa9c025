#pragma once

#include "ScanPage.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace cropcorpus {

// The page's hairs, scratches and specks, antialiased, on the page's
// drawing (an alpha surface whose alpha is the grey level, drawn with the
// SOURCE operator, its user space in samples): each in its own tone, over
// prints and paper alike.
void DrawHairsAndSpecks(cairo_t* cr, ScanPage const& page, double dpi);

// The page's fingerprints over its samples (width x height, rows top down),
// before the light falls off and the scanner blurs them.
void Smear(ScanPage const& page, double dpi, int width, int height, std::vector<float>& samples);

} // namespace cropcorpus
