#pragma once

#include "SideFit.h"
#include "crop/RotatedFRectangle.h"

namespace cropscan {

class ReadDeviation;

// How a print's outline drawn by the scanner's lamp is looked for, in
// samples and levels of the planes.
struct LampReach {
    // A thin line stands out of the lines beside it by this much (their
    // means over the line's length).
    double level;
    // A pale part of a picture lies within this many levels of the paper.
    double pale;
    // The lines across a side its own blur reaches, and the samples kept
    // off each end of a side (the corners' blur).
    double blur;
    double gap;
};

// Moves a side of a print out to its outline where nothing else shows the
// print goes on. A burnt-out sky or snow whose tone is the lid's own, in
// every channel, shows no step where the print ends; but the scanner's lamp
// draws a thin line along a print's sides, a shadow outside two of them and
// a light outside the other two, plain in the means of lines along a side
// though a few levels faint. So a side moves out to such a line when all of
// this holds: the lines beyond the side, past its blur and what of the
// picture reaches past it (hills under a sky), stay pale (within `pale` of
// the paper: the picture's washed-out part, no other print; but for a hair
// lying over it, a few samples across and along less than half of a line,
// however far off the paper) up to one that stands out of those beside it
// by `level` (itself farther off the paper than that where it is no wider
// than its blur, pale again past it: the lamp's light along a white cut
// edge on a tinted lid), and by half that along three quarters of the
// side, past which lies paper (two lines of it at least, on the scan, for
// a print laid near the glass's edge; on the print's side, out of
// the least line between it and the picture: a line lighter than the paper
// beside a picture a little darker, or the other way, reads off the paper the
// other way, with a trough between them), or a gap of paper a sample or two
// wide and then another print laid close whose edge has a thin line of its
// own (a line just off another print with none is taken for that print's
// outline, its frame the lid's tone), or whose edge climbs from that gap
// within a blur to farther off the paper than `pale`, no frame between,
// where the lines out to the line, past the side's own line, stand off that
// gap by half the level on average (a pale part, no paper already; the gap
// read where it is widest, as two prints turned a little apart leave one
// blurred shut at its narrow end); a line along no more than a quarter of
// the side is a hair or a crease across the pale part, passed over; the
// print goes no farther than it is deep already, and stays at most 2.5
// times as long as it is wide; and both
// neighbouring sides go on to that line as thin lines of their own, just
// outside where they run (the line across each along the way standing out of
// those outside it and of its trough inside, by half the level each and one
// and a half together: a lit edge is drawn fainter than a shadow; outside a
// print laid near the glass's edge, of those lines that lie on the scan).
// Side after side, each once; a side that moved none is tried once more
// after a neighbour tried later moved out (its neighbours' lines were read
// where that one stood, short of its line). Where no side moves so, because
// two sides or more each have such a line beyond them (a frame the lid's
// tone found as its picture), those move out together when a thin line runs
// along every side of the rectangle they make; where three do, the fourth
// goes with them as far as the side across from it where the lines out to
// there stand off the lid by `level` (a frame as wide, its lit edge drawn too
// faintly to show).
// Where `read` gives the scan as read, the line a side moves out to stands
// out of the lines beside it in brightness as well (a shadow or a light, not
// a compressed file's colour ringing out to its block's seam); one that does
// so by `level` stands out of its trough inside enough whatever the
// deviation shows there (a shadow beside a pale part a few levels darker
// than the lid is hardly farther off the paper than that part). Answers
// whether a side moved.
bool ExtendToLampLines(SidePlanes const& planes, LampReach const& reach, CropPhotos::RotatedFRectangle& rect,
                       ReadDeviation const* read = nullptr);

} // namespace cropscan
