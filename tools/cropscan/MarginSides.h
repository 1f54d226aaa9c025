#pragma once

#include "crop/RotatedFRectangle.h"

#include <cstdint>
#include <vector>

namespace cropscan {

class PaperLevel;

// The page a print's margin is looked for on: its grey samples, width x
// height, rows top down, and the paper beneath them.
struct MarginPlanes {
    std::uint8_t const* grey;
    std::int32_t width;
    std::int32_t height;
    PaperLevel const& paper;
};

// How a margin is looked for, in samples and levels.
struct MarginReach {
    // The widest margin looked for beyond a side.
    double widest;
    // The lines either side of a step that its blur may reach.
    double blur;
    // The lines kept off each end of a side (the corners' blur), and the
    // length of the stretches a side is measured in.
    double gap;
    double stretch;
    // The least step, in levels, from the margin's tone to the paper's.
    double step;
};

// Moves the sides of a print found by its picture out to the paper edge of
// the print's own margin. A plain margin whose tone comes within a few
// levels of the paper's shows no edge a sample can tell from the paper's
// noise, but a line along a side averages many samples. Each side is
// measured in stretches `stretch` long, lines parallel to it from `widest`
// (and the blur) inside to as far beyond: the margin's edge in a stretch is
// the outermost plain band of two lines or more (lines flat within their
// noise and no more spread than the paper's) that steps within `blur`
// lines to three lines at the paper's level, by `step` levels or more
// lighter or darker, where the lines cross halfway; where the scanner's
// lamp drew a thin line along the print's edge, the step may take a few
// lines more past it. Only when most
// stretches of every side show such an edge, on one straight line a side,
// with one tone all round (steps off the paper that agree, as far as the
// lid's own change across the print allows, or, where the lid grows lighter
// or darker across the page, bands of one tone on the scan),
// do the sides move onto those lines, all turned alike (the picture's
// rectangle may be turned a little off the print's). Where two sides show
// it and no other way settles a side that does not, the sides lacking it
// are read again with the lid past their edge let lie farther off the
// paper's level the other way from the margin (about a print whose wide
// margin covers much of the paper near it, the level is drawn partly from
// the margin), and move where one side at least lies past the blurs (a
// picture inside its margin). Two sides may show no
// such step where no plain paper lies past them (a print packed against
// neighbours along two sides, lines ringing about the lamp's in a
// compressed scan): where two sides or more show the margin, such a side's
// margin is the band of their tone out to the thin line the scanner's lamp
// draws along the print's edge.
// The margin may be wider on one side than on the others (an instant
// print's frame). Along a side of a print laid against the glass's edge it
// runs off the scan: along most of such a side the band goes on at the
// margin's tone, plain, to the scan's border, or the picture itself reaches
// the border (within the blurs of its edge and the border's, no band
// between), and the side moves out to the scan's farthest point between
// its neighbours, provided two sides show the margin's edge (past the blurs:
// the picture lies inside it); a side near the border whose step lies at the
// picture's edge, unlike theirs (a plain picture blurred into the margin may
// read there as a step to the paper), is judged as one too. Where the margin
// covers the paper along that border, the paper's level there is drawn from
// the margin itself and the band reads as paper: the paper beside the print
// along the same border, as far from it and lit alike, tells instead, the
// band standing off it by the step the other sides show. Where the band's
// lines come to that paper's own tone short of the border (three lines of it
// past the edge's blur), the margin ends there, and the side moves onto that
// edge. Where the band ends short of the border with no step to the paper (a
// frame of one tone on a lid nearer its tone there), the other three sides
// showing the margin's edge past the blurs, a step of two thirds of `step` at
// their band's tone, past the blurs, is the side's edge. A slow change of tone
// (no step within the blur), a print with no plain band about it or sides that
// disagree leave the print as it was. A side whose way out meets one of the
// `others` (the other prints found on the page) a few samples past the margin's
// width across from it, the other three showing the margin, has its margin end
// at that width. A print packed among the `others` (an instant print whose wide
// bottom frame alone steps to the paper) moves onto that side's edge where
// each other side has a print or the scan's border within a margin's width
// past it and is either the print's own edge already (the lamp's line
// along it) or ends the frame's tone at the lamp's line in the narrow gap
// to its neighbour. Where no side shows the step to the paper at all, a
// side whose way out meets one of the `others` a few samples past a plain
// band standing well off the paper, which falls to the paper (or to the
// shadow along the neighbour's edge) in the narrow gap before it, shows the
// margin's tone itself, and is taken as that one side; the print's other
// sides may then also lie on its own edge where the paper shows just past
// them. Packed so, an instant print whose wide frame meets a neighbour
// across such a gap shows no step to the paper either: where every side but
// that one is the print's own edge (the lamp's line along it, in any of
// the scan's `channels`: a white frame on a tinted lid stands off it in one
// channel alone, where the lamp's shadow along its edge blurs into the
// frame's offset), and that side's band, off the paper, runs out to the
// lamp's line in the gap, that side alone moves onto it. Answers whether a
// corner moved more than a sample;
// `step`, when given, takes the margin's tone off the paper (the sides'
// mean, lighter positive) where one was found all round, the sides moved or
// not, or the one side's step where that side alone shows it.
bool ExtendToMargin(MarginPlanes const& planes, MarginReach const& reach, CropPhotos::RotatedFRectangle& rect,
                    double* step = nullptr, std::vector<CropPhotos::RotatedFRectangle> const& others = {},
                    std::vector<MarginPlanes> const& channels = {});

// ExtendToMargin on the channels of one scan, as the channel where the
// margin stands farthest off the paper shows it: where that channel shows
// the sides on the margin's edge already, they stay, whatever the channels
// nearer the paper read. Answers whether a corner moved more than a sample.
bool ExtendToMarginOfChannels(std::vector<MarginPlanes> const& channels, MarginReach const& reach,
                              CropPhotos::RotatedFRectangle& rect,
                              std::vector<CropPhotos::RotatedFRectangle> const& others = {});

} // namespace cropscan
