#pragma once

#include "crop/PtVec2.h"
#include "crop/RotatedFRectangle.h"

#include <optional>
#include <vector>

namespace cropscan {

// Side k of a rectangle, from corner k to corner k + 1 of the corners
// OutwardCorners gives with its `orientation`: the first corner, the
// side's direction and outward normal, and its length (0, and no
// direction, for a side of no length).
struct RectangleSide {
    CropPhotos::PtVec2 a;
    CropPhotos::PtVec2 along;
    CropPhotos::PtVec2 outward;
    double length;

    // How far p lies across and along the side from its first corner.
    double Across(CropPhotos::PtVec2 const& p) const { return (p.x - a.x) * outward.x + (p.y - a.y) * outward.y; }
    double Along(CropPhotos::PtVec2 const& p) const { return (p.x - a.x) * along.x + (p.y - a.y) * along.y; }
};
RectangleSide SideOf(CropPhotos::PtVec2 const (&corners)[4], double orientation, int k);

// How far beyond the side the nearest of `others` lies where it crosses
// the stretch of the side from `from` to `to` along it: the least distance
// out from the side of the part of each within that stretch, or infinity
// where none lies there beyond the side.
double NearestBeyond(RectangleSide const& side, double from, double to,
                     std::vector<CropPhotos::RotatedFRectangle> const& others);

// Where a print's edge lies along one side, measured stretch by stretch:
// each point's x is the middle of its stretch along the side, from the
// side's middle, and its y how far out from the side the edge lies there.
using EdgePoints = std::vector<CropPhotos::PtVec2>;

// The median of `values`, the upper of the two middle ones where they are
// even in number; `values` holds one at least.
double Median(std::vector<double> values);

// The points that lie on one straight edge: a line through them by least
// squares, and again without those more than `within` off it. False, and
// the points as they were, unless `least` or more stay on the line; else
// `slope`, when given, is the line's (how far out per sample along).
bool StraightEdge(EdgePoints& points, double within, std::size_t least, double* slope = nullptr);

// The same for an edge measured in a few stretches, where one stray
// stretch would pull the line off all the others: the line is fitted again
// without the point farthest off it, one at a time, while that lies more
// than `within` off. False, and the points as they were, unless `least` or
// more stay on the line.
bool StraightEdgeOfStretches(EdgePoints& points, double within, std::size_t least);

// The scallops a deckled edge is cut in, in samples: tips at least
// `spacing` and at most `widest` apart, the valleys between them `depth` or
// more below both, and no more than `deepest` (the band about a side they
// are looked for in).
struct DeckleShape {
    double depth;
    double deepest;
    double spacing;
    double widest;
};

// Where the tips of a deckled edge lie across a side, from one edge point
// at each place along it (x along, y out, in order along the side): the
// median of the tips' offsets, or nothing where the points scatter no more
// than a straight edge's do. A deckled edge is cut in scallops, one after
// another all along the side at a steady spacing, and its points rise to
// each tip and fall to each valley between, a swing deeper than the
// samples' noise (half a sample either way of their line), climbing its
// flanks without leaps; a straight edge's points stay on their line but for
// the odd stray, or a line beside it read here and there, leapt to. Only
// where such swings run along most of the side, their tips spaced alike, is
// the edge deckled.
std::optional<double> DeckleTips(EdgePoints const& points, DeckleShape const& shape);

// A rectangle's sides moved onto their edge points, all turned alike (a
// turn moves every side's edge by the same slope along it): the slope
// fitted to all the sides' points about each side's own mean, each side
// then through its points' mean at that slope. A side without points stays
// where it was at its middle, turned with the others. Where one side alone
// has points, they turn the rectangle only where each half of them turns
// as all of them do (a straight edge), or where the turn moves that side by
// less than a sample over their length; else the sides keep their turn and
// that side moves to its points' mean. Answers whether any corner moved by
// more than `still` samples; `rect` is unchanged when none did or no side
// has points.
bool MoveSidesOntoEdges(CropPhotos::RotatedFRectangle& rect, EdgePoints const (&points)[4], double still);

} // namespace cropscan
