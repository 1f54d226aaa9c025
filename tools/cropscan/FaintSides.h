#pragma once

#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

#include <vector>

namespace cropscan {

// How a faint part of a print is told from the paper beside it, in samples
// and levels of the planes.
struct FaintReach {
    // A line across the print is print when most of its samples deviate
    // from the paper by `level` or more, or its mean by half of it more
    // than the paper's beside it.
    double level;
    // The bands along the neighbouring sides: `gap` samples off each side
    // (the side's own blur), `band` samples wide, inside and beyond it.
    double gap;
    double band;
    // The least depth of print lines the faint part must end in.
    double shortest;
    // A pale part of a picture (a burnt-out sky, snow) lies within this many
    // levels of the paper.
    double pale = 12.0;
    // A compressed file rings beyond a sharp edge within this many samples:
    // the block its colour is kept in (none where 0).
    double ring = 0.0;
};

// Moves each side of a print outward over the part of the print whose tone
// comes so near the paper's that the mask left it out. A print's picture can
// fade into the paper's tone, but the print is still a rectangle, and what it
// leaves is this: beyond the side it was found to end at (where an edge may
// run all along it: a level horizon under a burnt-out sky, the lines beyond it
// then pale, most of their samples off the paper (a hair along the side moves
// a line's mean alone), never a line near the paper, from the one past the
// edge's own, within two sides' blurs of another or with a line within them
// past it standing off it by the level, followed by one farther off it than
// `pale`, nor mostly lines farther off it than that: another print laid
// close), lines parallel to it deviate from the paper by a few levels along
// their whole length (most samples by the level, or, too faint for any sample
// to show, the line's mean by half the level more than the paper's beside it,
// plain over hundreds of samples), with faint lines between where the
// picture's tone crosses the paper's; at least one neighbouring side continues
// along its own line, print just inside it and paper beyond (a speck there is
// passed over; within half the level of the paper, or, where the paper's noise
// reads more, within a quarter of it of the paper the print ends in, so that a
// print's own faint margin about its picture is no paper, and the picture's
// sides do not move into it one by one), while beyond the other lies paper
// too, the glass's edge (a print laid against it, nothing known beyond) or,
// when the rectangle is a piece of a faded print, the rest of the print (going
// on past that side within the rectangle too: where paper lies there, the side
// is the print's own, and what lies beyond both another print); where paper
// lies beyond a neighbouring side, the faint part reaches it past the side's
// own blur too (a fingerprint's smudge over the side, darker than the paper by
// a few levels, stops short of it: no part of a rectangle; where no edge runs
// along the side, a washed-out part along all of it may fade to the paper
// there); where no neighbouring side shows print against paper (a print in a
// corner of others and the lid), the lines out carry on the picture just
// inside the side instead, at its tone and grain, grainier than the paper they
// end in; and the print ends in at least `shortest` lines of print, then, past
// no more than a side's blur (a lamp's dark line beside the edge in it),
// paper. The side moves to where the deviation falls to half the print's, only
// when all of this holds on the scan. Print again past paper (another print,
// or paper tone across the picture; not a line along the side no wider than
// its blur with paper past it, the lamp's lighter line or a hair), something
// beside both sides (the lid, a neighbour) before the print has ended in
// paper, or too little print leave the side where it was; but where no edge
// runs along the side, print rising within a side's blur past a line of paper
// to lines farther off it than `pale` is another print laid close, a line of
// paper from this one, and the print ends in that paper; and where such a
// print lies across the way out beside both sides, closer than the two prints'
// blurs so that no line of paper shows, the print ends at the line nearest the
// paper within a blur short of it, below the lines within a blur before it and
// within a level of the paper beside the way out; past a pale part, where such
// a print rises within a blur of that line to farther off the paper than
// `pale`, the print ends there too while the line lies within half of `pale`
// of the paper and half the level below the lines within a blur before it (the
// lamp's shadow darkening the gap). The way out ends short of the other prints
// `whole` as found: where one lies across it, the print ends at the line
// walked nearest the paper before it, within a level of the paper beside the
// way out, whether or not that line reads as paper (the gap to a print turned
// a degree or two off this one is a wedge no line parallel to the side lies
// along). Side after side, as long as one moves, a side that ended at such a
// gap's floor staying there, and a side found to end in paper just past its
// blur too: a piece of a faded print grows to the whole. Answers whether a
// side moved.
bool ExtendFaintSides(SidePlanes const& planes, FaintReach const& reach, CropPhotos::RotatedFRectangle& rect,
                      std::vector<CropPhotos::RotatedFRectangle> const& whole = {});

// Moves the sides of a print grown over its faint parts onto its edges as the
// deviation from the paper shows them stretch by stretch (`stretch` samples
// long): the print's edge in each stretch is where the lines parallel to the
// side fall from the print's level just inside to the paper's, or, where a
// thin line along it stands out of a pale print (the lamp's shadow), that
// line's crest; beyond a sharp edge, past the ring a compressed file leaves
// about it (within `reach.ring`, a band a tenth of the step off the paper or
// less, up and down by more than the level, where an instant print's frame
// lies level), the edge's own step. A piece of a faded print, fitted on its
// own, may be turned by degrees; the whole print's sides set its turn: looked
// for as far across as `turn` degrees takes a side's ends, every side turned
// alike, and a side without half its stretches along one straight edge stays
// where it was at its middle. Answers whether a corner moved.
bool FitFaintSides(SidePlanes const& planes, FaintReach const& reach, double stretch, double turn,
                   CropPhotos::RotatedFRectangle& rect);

} // namespace cropscan
