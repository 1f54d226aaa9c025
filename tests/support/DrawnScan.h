#pragma once

#include "crop/RotatedFRectangle.h"

#include <cstdint>
#include <vector>

namespace dravon_test {

class MemoryImage;

// A photo on a drawn scan: a width x height rectangle centred on (centreX,
// centreY), turned so that its bottom side runs at `degrees` (y down, the
// angle RotatedFRectangleAngleInDegrees measures).
struct DrawnPhoto {
    double centreX = 0.0;
    double centreY = 0.0;
    double width = 0.0;
    double height = 0.0;
    double degrees = 0.0;
    // The photo's mean grey.
    std::uint8_t tone = 110;
    // Photo-like content: a tonal slope and a few soft shapes well inside
    // the edges. Without it the photo is flat (plus the scan's noise).
    bool content = false;

    // The corners in the analysis's order: top-left, top-right,
    // bottom-right, bottom-left before the turn. Coordinates are those of
    // the samples: sample (x, y) sits at (x, y), so a side drawn along x = 10
    // gives sample 10 half the photo's tone.
    CropPhotos::RotatedFRectangle Corners() const;
};

// A flat-bed scan drawn with Cairo as the photo-crop analysis sees one:
// paper white with a little noise and photos laid on it, antialiased. The
// drawing is the ground truth (each photo's corners), and the gradient
// magnitude of the drawn page is the edge plane the analysis measures.
// Everything is deterministic for a given seed.
class DrawnScan {
public:
    DrawnScan(int width, int height, unsigned seed = 1);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Paper tone and noise amplitude (each sample moves by at most this
    // many levels); set before drawing.
    void SetPaper(std::uint8_t tone, int noise);
    void Add(DrawnPhoto const& photo);
    std::vector<DrawnPhoto> const& Photos() const { return mPhotos; }

    // The page's grey samples, rows top down, drawn when first asked for.
    std::vector<std::uint8_t> const& Grey();
    // The Sobel gradient magnitude of the page, a quarter of it (so that a
    // sharp step between two tones gives about their difference), clamped
    // to 255; samples at the page's border take their nearest neighbours.
    std::vector<std::uint8_t> EdgePlane();
    // How far each sample is from white (255 - grey): photos stand out of
    // the paper. (White itself is 0.)
    std::vector<std::uint8_t> Darkness();
    // The photo mask the analysis works on: the darkness with every sample
    // at or below `level` set to 0 (the analysis's threshold); the others
    // keep their values.
    std::vector<std::uint8_t> PhotoMask(std::uint8_t level);

    // A plane into one plane of an image of the page's size.
    static void Fill(MemoryImage& image, int plane, std::vector<std::uint8_t> const& samples);

private:
    void Draw();

    int mWidth;
    int mHeight;
    unsigned mSeed;
    std::uint8_t mPaper = 238;
    int mNoise = 3;
    std::vector<DrawnPhoto> mPhotos;
    std::vector<std::uint8_t> mGrey;
};

} // namespace dravon_test
