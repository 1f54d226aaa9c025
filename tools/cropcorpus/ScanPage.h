#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cropcorpus {

// A tone on the page: a grey level, or a colour, drawn as such on a colour
// page. Taken as a number it is its grey level, the luminance by Rec. 601
// weights rounded as a scan read as grey rounds it, which is what a grey
// page draws: a grey tone is its level in every channel.
struct Tone {
    constexpr Tone(std::uint8_t grey = 0) : red(grey), green(grey), blue(grey) { }
    constexpr Tone(std::uint8_t r, std::uint8_t g, std::uint8_t b) : red(r), green(g), blue(b) { }
    constexpr operator int() const { return (299 * red + 587 * green + 114 * blue + 500) / 1000; }
    // The channel 0 (red), 1 (green) or 2 (blue).
    constexpr std::uint8_t Channel(int channel) const { return channel == 0 ? red : channel == 1 ? green : blue; }

    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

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
    // The photograph's black and white as printed, in every channel: a
    // faded print spans a narrow range close to the paper's.
    std::uint8_t dark = 14;
    std::uint8_t light = 236;
    // A plain margin of the print's own paper, this wide, around the picture.
    double margin = 0.0;
    Tone marginTone = 250;
    // An instant print's frame: its own paper wider at the top than at the
    // sides, and wider still at the bottom. Widths not 0 take the place of
    // `margin` there.
    double marginTop = 0.0;
    double marginBottom = 0.0;
    // A dark band across the picture (a black bar, a shadowed foreground)
    // from bandTop to bandBottom, fractions of the picture's height; none
    // when they are equal.
    double bandTop = 0.0;
    double bandBottom = 0.0;
    Tone bandTone = 22;
    // The print's cut: corners rounded to this radius, or every side cut
    // deckled, in scallops this deep (inches; 0 for straight sides).
    double cornerRadius = 0.0;
    double deckle = 0.0;
    // A corner lost: torn off along a ragged line, or folded over onto the
    // print, its back showing, reaching `lossSize` inches along both sides
    // from the corner `lostCorner` (0 top-left, 1 top-right, 2 bottom-right,
    // 3 bottom-left, before the turn). The print's truth stays its whole
    // rectangle.
    enum class Loss { kNone, kTorn, kFolded };
    Loss loss = Loss::kNone;
    int lostCorner = 0;
    double lossSize = 0.0;
    Tone backTone = 248;
    // The scanner's lamp along the print's sides: a line `lampShadow`
    // levels darker than the paper outside its bottom and right sides (its
    // shadow), a lighter one outside its top and left sides (its cut edge
    // catching the light), `lampWidth` inches wide; none when 0.
    int lampShadow = 0;
    double lampWidth = 0.0;
    // A part of the picture washed out to a plain pale tone along one of
    // its edges: a burnt-out sky along the top, or snow along the bottom,
    // `washedDepth` of the picture's height deep (none at 0), `washedTone`
    // at its palest (a pale blue sky, a bluish white).
    enum class Washed { kSky, kSnow };
    Washed washed = Washed::kSky;
    double washedDepth = 0.0;
    Tone washedTone = 250;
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
    Tone tone = 60;
};

// A speck of dust anywhere on the glass, over a print or the paper.
struct Speck {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.005;
    Tone tone = 80;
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
    // Scanned in colour: red, green and blue samples, every tone drawn as
    // its colour and every print in its photograph's colours. A grey page
    // draws tones as their grey levels and photographs as their luminance.
    bool colour = false;
    double width = 8.27;
    double height = 11.69;
    // Noise, specks and the mixed pages' layouts come from it.
    unsigned seed = 1;
    // The scanner's white: the page away from prints, before the light
    // falls off towards the corners by `falloff` of it.
    Tone paper = 240;
    double falloff = 0.03;
    // Each sample moves by at most this many levels.
    int noise = 2;
    // The sensor's noise: a Gaussian of this deviation in levels on top,
    // each sample and channel its own.
    double grain = 0.0;
    // The scan saved as a JPEG at this quality (colour at half resolution in
    // its chroma, as cameras and scanners save) and decoded again; 0 for
    // none.
    int jpegQuality = 0;
    // An uneven lid: the paper darker by `paperFall` levels at one side of
    // the page than at the other, evenly across it, falling towards
    // `paperFallDegrees` (0 to the right, 90 down).
    double paperFall = 0.0;
    double paperFallDegrees = 0.0;
    // Dark specks of dust on the glass, off the prints.
    int specks = 6;
    LidEdge lid = LidEdge::kNone;
    double lidDepth = 0.25;
    Tone lidTone = 40;
    std::vector<LaidPrint> prints;
    // Hairs, scratches, dust and fingerprints, on prints and paper alike.
    GlassDirt dirt;
};

} // namespace cropcorpus
