#pragma once

#include <cstdint>
#include <vector>

namespace cropscan {

// The scanner's paper as a page shows it. The light of a flat-bed scanner
// falls off a little towards the corners, so the paper's grey is a smooth
// surface over the page rather than one level: measured block by block (each
// block's most common grey near the paper's about the page's edges), then
// fitted with a quadratic in x and y, blocks that stray from the fit (prints
// whose tone comes near the paper's) left out: first robustly to the blocks
// about the page's edges, so that a print lying along an edge, a stretch of it
// near the paper's tone, does not pull it, then to all. The blocks about the
// edges taken first are those near the paper's level there, or, under an
// uneven lid whose paper falls across the page by more than a few levels, near
// the plane through most of them; beside them, the scan's outermost rows and
// columns, where prints pushed into a corner hide the blocks along its edges
// (an edge's blocks that stand off the paper those rows show are a print's,
// and are taken with the rest of the page's blocks only); and where a print's
// margin runs off the scan and covers the border too, the border's blocks
// read round the page, whose runs between steps show the lid's and the
// prints' in turn, the prints' the fewer, are taken with the rest only.
// The fit to all is kept only where the edges' paper still lies on it, as
// a whole and, under an uneven lid, stretch by stretch about the corners.
// Noise is the spread of the paper's samples about that surface.
class PaperLevel {
public:
    // Measures the paper of a page of grey samples (rows top down); `block`
    // is the side of the blocks in samples.
    static PaperLevel Measure(std::uint8_t const* grey, std::int32_t width, std::int32_t height,
                              std::int32_t block);

    // The paper's grey where the page shows most of it, about its edges
    // (a band of a sixteenth of the shorter side): the mean of the samples
    // within a few levels of the most common grey there. Only samples whose
    // `alpha` is 255 count when `alpha` is given.
    static int FrameLevel(std::uint8_t const* grey, std::uint8_t const* alpha, std::int32_t width,
                          std::int32_t height);

    // The paper's grey at (x, y).
    double At(double x, double y) const;
    // The coefficients of row y: the paper's grey along it is
    // first + slope * x + curve * x * x.
    void Row(double y, double& first, double& slope, double& curve) const;
    // The paper's grey about the page's edges.
    int Mode() const { return mMode; }
    // How far a paper sample strays from the surface (a standard deviation
    // in levels), noise and the fit's error together.
    double Spread() const { return mSpread; }

private:
    // grey = c0 + c1 x + c2 y + c3 x^2 + c4 y^2 + c5 x y.
    double mCoefficients[6] = {0, 0, 0, 0, 0, 0};
    int mMode = 255;
    double mSpread = 0.0;
};

} // namespace cropscan
