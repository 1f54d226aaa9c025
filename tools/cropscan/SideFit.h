#pragma once

#include "EdgePoints.h"
#include "crop/PtVec2.h"
#include "crop/RotatedFRectangle.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace cropscan {

// The planes a print's sides are measured on, all width x height, rows top
// down: the edge plane (its maxima across the edge marked 255) and the
// deviation from the paper.
struct SidePlanes {
    std::uint8_t const* edges;
    std::uint8_t const* deviation;
    std::int32_t width;
    std::int32_t height;
};

// The nearest whole sample to a coordinate on the planes, rounded half away
// from zero exactly as std::lround rounds it, without the call that the
// sampling loops would otherwise make for every sample: the whole part and
// the rest below 2^52, where the rest is exact; beyond that (and for NaN),
// std::lround itself.
inline long NearestSample(double v)
{
    if (!(std::fabs(v) < 4503599627370496.0))
        return std::lround(v);
    long const whole = long(v);
    double const rest = v - double(whole);
    return whole + long(rest >= 0.5) - long(rest <= -0.5);
}

// How near the scan's border a line lies on it, as far as the planes can
// tell, in samples: the smoothing and the blur there take in the border,
// and no edge shows.
constexpr double kOnBorder = 3.0;

// Whether the side from a to b runs along the scan's border: both ends
// within kOnBorder of one of its lines, or beyond it.
bool AlongBorder(SidePlanes const& planes, CropPhotos::PtVec2 const& a, CropPhotos::PtVec2 const& b);

// The least and greatest x and y of four corners.
void CornerBounds(CropPhotos::PtVec2 const (&q)[4], double& x0, double& y0, double& x1, double& y1);

// The rectangle's corners, and the sign that turns a side's direction
// (along) into its outward normal, (sign * along.y, -sign * along.x): the
// corners may run either way round. False when a corner is not finite.
bool OutwardCorners(CropPhotos::RotatedFRectangle const& rect, CropPhotos::PtVec2 (&corners)[4], double& sign);

// How far a fit looks: `reach` samples across each side either way, turns
// up to `turn` degrees either way in steps of `step`; the deviation is
// compared `probe` samples inside and outside an edge point. A line beyond
// a side's strongest is taken only where its points step down by `stand`
// levels or more on average (every line where 0); no line is taken within
// `ring` samples outside one that gathers half as many points as the best
// or more and steps down ten times as far (a compressed file's ring beside
// a sharp edge; no such test where 0), unless its points swing in the
// scallops of a deckled edge (`deckle`; none looked for where its depth is
// 0): a ring runs straight along the edge it rings about.
struct SideSearch {
    double reach;
    double turn;
    double step;
    double probe;
    double stand = 0.0;
    double ring = 0.0;
    DeckleShape deckle {};
};

// Moves a print's rectangle onto its own sides. The edge points along each
// side that face the print (the deviation from the paper higher inside than
// outside) vote for lines: every side turned by one common turn and moved
// across itself. The turn is the one whose lines gather the most points
// over all four sides, tried coarsely over the whole range and then finely
// about the best; each side then takes the outermost line that gathers at
// least half as many points as its best (a picture's own edges lie inside
// the print's) and, beyond its best, steps down by the search's `stand`,
// provided it gathers points along a third of the side. A
// side without such a line stays where it was, turned with the others, as
// does a side along the scan's border, which gathers nothing: no edge of
// the print's can show there, only its picture's, which would pull the
// turn.
// Answers whether any side moved onto its edge; `rect` is unchanged when
// none did. `weakest`, when given, is the least share of its length that a
// side's best line gathers points along (0 when nothing moved); `agreeing`,
// when given, the number of sides whose best line gathers a third of their
// length and more points on the turn taken than on the unturned side;
// `stayed`, when given, four flags, one a side: whether it took no line and
// stayed where it was;
// `bare`, when given, the number of sides off the scan's border without a
// line gathering a third of their length; `gathered`, when given, the
// points the best lines gather over the four sides at the turn taken;
// `beyond`, when given, where some side's best line gathers more points
// than the side is long and no side's best line holds two thirds of the
// points gathered about that side, the most points gathered over the four sides at
// turns past twice the search's turn, as far as the band still holds the
// longest side's line turned so, as a share of `gathered` (0 otherwise;
// both 0 when nothing moved).
bool FitToSides(SidePlanes const& planes, SideSearch const& search, CropPhotos::RotatedFRectangle& rect,
                double* weakest = nullptr, int* agreeing = nullptr, bool* stayed = nullptr, int* bare = nullptr,
                double* gathered = nullptr, double* beyond = nullptr);

// Whether `rect` lies close to a print's own edge all round: FitToSides
// with `fine` moves it onto lines that gather points along `along` of every
// side's length or more. `rect` is left as FitToSides leaves it.
bool FitsAlongEverySide(SidePlanes const& planes, SideSearch const& fine, CropPhotos::RotatedFRectangle& rect,
                        double along = 0.8);

// The search's rectangle of a print onto its sides, in two stages: the fine
// search alone when it finds every side along 0.8 of its length within its
// turn (unless lines turned past its reach gather a fifth more points, a
// side's line gathering more than the side is long, and the wide search,
// fitted finely, turns the print beyond the fine one's reach onto lines
// that gather a tenth more), else the wide search (far enough to take the search's error in
// place and turn) and the fine one about it, again and again the same way
// while it ends at its reach and two sides agree; a side the wide search
// leaves where it was, over lines of paper deeper than its reach (along
// the scan's border or off it too), is brought in to where the print
// begins and the wide search tried again from there, as is a side it took
// on a line that lines of paper part from the print within twice its reach
// (a lit line along a neighbour's side); when the wide search
// finds no side, it is tried again over three times its turn, as far
// across as that turn moves a side's ends, and taken only where no side
// leaves the picture running on past it along half its length (a
// rectangle fitted to straight lines within a round picture cuts through
// it); a print whose every side shows only the faint thin line the
// scanner's lamp draws along it, blurred into two parallel lines, is turned
// onto the turn that lines their points up most sharply where that turn
// gathers as many. Every print shows its own edge along some side: false,
// `rect` unchanged, when neither finds one, and the rectangle is no print.
// `bare`, when given, is the number of sides off the scan's border the last
// fit left without a line of their own, where the search's rectangle put
// them (none when the fine search alone found every side).
bool FitPrint(SidePlanes const& planes, SideSearch const& wide, SideSearch const& fine,
              CropPhotos::RotatedFRectangle& rect, int* bare = nullptr);

// FitPrint with the edge points of neighbouring prints left out: those
// within any of `neighbours` (their rectangles on their own sides) or `grow`
// samples about one, its sides' blur. A print packed against another, its
// own side faint (a pale frame or sky a few levels off the lid), is fitted
// to a line of its neighbour's a few samples past its own, the outermost
// along it; without them, the side comes back to its own edge where it
// shows one.
bool FitPrintBeside(SidePlanes const& planes, SideSearch const& wide, SideSearch const& fine,
                    std::vector<CropPhotos::RotatedFRectangle> const& neighbours, double grow,
                    CropPhotos::RotatedFRectangle& rect);

} // namespace cropscan
