#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cropcorpus {

// A photograph printed and laid on the scanner's glass. Lengths are in
// inches, so that one page can be drawn at any resolution; positions are
// from the page's top-left corner.
struct LaidPrint {
    // The photograph (a name on the shelf) and the part of it printed: a
    // window in fractions of its width and height.
    std::string photo;
    double cropLeft = 0.0;
    double cropTop = 0.0;
    double cropRight = 1.0;
    double cropBottom = 1.0;
    // The print's centre, size and turn: its bottom side runs at `degrees`
    // (y down, as the analysis measures turns).
    double centreX = 0.0;
    double centreY = 0.0;
    double width = 0.0;
    double height = 0.0;
    double degrees = 0.0;
    // The photograph's black and white as printed: a faded print spans a
    // narrow range close to the paper's.
    std::uint8_t dark = 14;
    std::uint8_t light = 236;
    // A plain margin of the print's own paper, this wide, around the picture.
    double margin = 0.0;
    std::uint8_t marginTone = 250;
    // A dark band across the picture (a black bar, a shadowed foreground)
    // from bandTop to bandBottom, fractions of the picture's height; none
    // when they are equal.
    double bandTop = 0.0;
    double bandBottom = 0.0;
    std::uint8_t bandTone = 22;
};

// A hair or a scratch on the glass, as the scanner sees it: a thin dark
// curve of one tone (35 to 110 for a dark hair), drawn over paper and
// prints alike (a cubic curve
// through `from`, bent towards the two inner points; a straight scratch
// has them on the line between its ends). Points in inches from the page's
// top-left corner.
struct Hair {
    double fromX = 0.0;
    double fromY = 0.0;
    double bendX[2] = {0.0, 0.0};
    double bendY[2] = {0.0, 0.0};
    double toX = 0.0;
    double toY = 0.0;
    double width = 0.01;
    std::uint8_t tone = 60;
};

// A speck of dust anywhere on the glass, over a print or the paper.
struct Speck {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.005;
    std::uint8_t tone = 80;
};

// A fingerprint on the glass: an oval of greasy ridges that darkens
// whatever lies under it by up to `darkness` levels of the paper's white,
// most in its middle, fading out to its rim.
struct Smudge {
    double centreX = 0.0;
    double centreY = 0.0;
    double radiusX = 0.3;
    double radiusY = 0.4;
    double degrees = 0.0;
    // Ridge to ridge, in inches.
    double ridges = 0.02;
    int darkness = 10;
};

// What lies on the glass besides the prints.
struct GlassDirt {
    std::vector<Hair> hairs;
    std::vector<Speck> specks;
    std::vector<Smudge> smudges;
};

// The scanner's lid seen past the glass: a dark band along one edge.
enum class LidEdge { kNone, kTop, kBottom, kLeft, kRight };

// A flat-bed page: paper, light, dust, lid, and the prints on it.
struct ScanPage {
    std::string name;
    // The kind of trouble the page holds, for the tables ("turned",
    // "near pair", "mixed", ...).
    std::string kind;
    double width = 8.27;
    double height = 11.69;
    // Noise, specks and the mixed pages' layouts come from it.
    unsigned seed = 1;
    // The scanner's white: the page away from prints, before the light
    // falls off towards the corners by `falloff` of it.
    std::uint8_t paper = 240;
    double falloff = 0.03;
    // Each sample moves by at most this many levels.
    int noise = 2;
    // Dark specks of dust on the glass, off the prints.
    int specks = 6;
    LidEdge lid = LidEdge::kNone;
    double lidDepth = 0.25;
    std::uint8_t lidTone = 40;
    std::vector<LaidPrint> prints;
    // Hairs, scratches, dust and fingerprints, on prints and paper alike.
    GlassDirt dirt;
};

} // namespace cropcorpus
