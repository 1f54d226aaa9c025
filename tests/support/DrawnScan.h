#pragma once

#include "crop/RotatedFRectangle.h"

#include <cstdint>
#include <string>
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
    // A white border this many samples wide inside the photo's edge, the
    // tone and content within it.
    double border = 0.0;
    // The border's grey.
    std::uint8_t borderTone = 252;
    // How far the content strays from the tone: 1 as drawn, 0.3 for a
    // faded print whose samples stay near its tone.
    double contrast = 1.0;
    // Content as photographs have it: fine detail up to the edges (a few
    // hundred small patches of their own tones, from the seed) and one long
    // straight edge across the whole photo, parallel to its short sides (a
    // horizon or a wall): darker below it.
    bool texture = false;
    // A wider border along the bottom, this many samples (an instant
    // print's frame), when more than `border`.
    double borderBottom = 0.0;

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

    // A flat-bed page of 8.5 x 11.69 inches at `dpi` (2550 x 3508 samples at
    // 300): tinted paper with scanner noise and four photos with content,
    // their turns drawn from the seed between -10 and 10 degrees:
    //   0  one with a white border, near the top;
    //   1  and 2, of one height and one turn, touching along a short side
    //      (1 on the left), in the middle;
    //   3  one upright, running off the left edge, near the bottom;
    // and a few specks of dust on the paper, well away from the photos.
    // Photos stay at least 80 samples (at 300 dpi) apart whatever their
    // turns.
    static DrawnScan Page(int dpi, unsigned seed);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Paper tone and noise amplitude (each sample moves by at most this
    // many levels); set before drawing.
    void SetPaper(std::uint8_t tone, int noise);
    // The scanner's light falling off towards the page's corners, where the
    // paper is this many levels darker than in the middle (quadratically).
    void SetFalloff(double levels);
    // The scanner's blur: the drawing averaged over 3 x 3 samples this many
    // times (before the noise).
    void SetBlur(int passes);
    void Add(DrawnPhoto const& photo);
    // A dark round speck (of the given radius in samples) on the paper.
    void AddSpeck(double x, double y, double radius);
    std::vector<DrawnPhoto> const& Photos() const { return mPhotos; }
    // What of each photo lies on the page: its corners with every
    // coordinate clipped to the page's samples (exact for upright photos).
    std::vector<CropPhotos::RotatedFRectangle> Truth() const;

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
    // The page as a grey PNG or PAM file; false when it cannot be written.
    bool WritePng(std::string const& path);
    bool WritePam(std::string const& path);

private:
    void Draw();

    int mWidth;
    int mHeight;
    unsigned mSeed;
    std::uint8_t mPaper = 238;
    int mNoise = 3;
    double mFalloff = 0.0;
    int mBlur = 0;
    std::vector<DrawnPhoto> mPhotos;
    struct Speck {
        double x, y, radius;
    };
    std::vector<Speck> mSpecks;
    std::vector<std::uint8_t> mGrey;
};

} // namespace dravon_test
