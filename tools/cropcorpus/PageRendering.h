#pragma once

#include "ScanPage.h"
#include "crop/RotatedFRectangle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cropcorpus {

class PhotoShelf;

// Where a print lies on a drawn page, in samples: sample (x, y) sits at
// (x, y), so a side along x = 10 runs through the middle of sample 10.
struct TruthPrint {
    // Top-left, top-right, bottom-right, bottom-left before the turn (the
    // analysis's order): where the print runs off the page, what of it lies
    // on the page's samples, the smallest rectangle at its turn that holds
    // that (OnPage; an upright print clipped to the page).
    CropPhotos::RotatedFRectangle corners {};
    // The turn, and the size of what lies on the page, in samples.
    double degrees = 0.0;
    double width = 0.0;
    double height = 0.0;
    // A margin within 5 levels of the paper: a print no one can be asked to
    // find by its paper edge.
    bool faintMargin = false;
};

// A page drawn at a resolution: its samples, rows top down, and its truth.
// `grey` holds a grey page's samples, or a colour page's luminance as a scan
// read as grey takes it (Rec. 601 weights, rounded); `rgb` a colour page's
// red, green and blue, three samples a pixel, and is empty on a grey page.
struct RenderedPage {
    int width = 0;
    int height = 0;
    // The resolution it was drawn at, dots per inch; its PNG says so.
    double dpi = 0.0;
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> rgb;
    std::vector<TruthPrint> truth;
};

// Draws the page at `dpi` as a flat-bed scanner would see it, in grey or in
// colour as the page says: the prints antialiased on the paper, the light falling off towards the corners, the
// lid's band, specks, the scanner's blur and noise. The same page and
// resolution give the same samples on every platform.
RenderedPage Render(ScanPage const& page, double dpi, PhotoShelf& shelf);

// The page as a PNG file, grey or RGB as it was drawn, its resolution in it
// as a scanner writes it (pHYs; fast compression), in memory or on disk;
// WritePng answers false when the file cannot be written.
std::vector<std::uint8_t> EncodePng(RenderedPage const& page);
bool WritePng(RenderedPage const& page, std::string const& path);

// A PNG read back as a page without truth: a grey file into `grey`, a
// colour one into `rgb` and its luminance into `grey` (as a colour page
// holds them); false when it cannot be read.
bool DecodePng(std::vector<std::uint8_t> const& png, RenderedPage& page);

} // namespace cropcorpus
