#pragma once

#include <cstdint>

namespace cropscan {

// Hairs, scratches and dust on the glass are no print, yet a dark line of
// one or two samples stands off the paper as plainly as a print does: lying
// across the gap between two prints it joins them into one component of
// the mask, and lying along a print's side its edge points draw the side to
// it. What of the mask (its non-zero samples) no square of 2 radius + 1
// samples lying wholly on the mask covers is thin (the opening takes it
// away): hairs, scratches and specks, and the fringes and strands of prints.
// A thin part that touches two or more large parts of the rest (`large`
// samples or more each) joins them across paper, and one that touches none
// lies on the paper on its own: both become paper in every plane (the mask,
// the edge points and the deviation from the paper), so that no later step
// takes them for print (the mask alone where `edges` and `deviation` are
// null). A thin part of one large part alone (a print's fringe, or the end of
// a hair lying over it) stays, unless it reaches farther off it than a fringe
// does and is dark as hair is, at least 3 `faint` on average (a hair lying on
// the paper with one end over the print; only where `faintDeviation` is
// given). A thin part that touches no large part, but meets one alone
// through the small parts the opening kept (the teeth of a deckled margin
// part its strip along a print's side into pieces), and lies within a
// fringe's reach of that part all along and of no other large part, is the
// part's, where it is lighter than the paper for the most part (`notLighter`
// zero: a white margin, where hair is darker; only where `notLighter` and
// `faintDeviation` are given).
// `faintDeviation`, when not null, is a copy of the deviation in
// which only a part that deviates from the paper by `faint` or more on
// average becomes paper: a faint expanse of a print near the mask's level (a
// pale sky) reaches the mask only in a mottle the noise parts into strands
// and islands, which are thin, yet its deviation is the print's, for the step
// that follows a print's faint parts, where hair is dark. A print's picture
// of fine texture near the paper's tone reaches the mask as a dense web of
// thin strands and islands (pieces up to two samples apart where it is
// paler), a square inch of it or more covering a quarter of its box or more,
// thin for half of it or more: that web stays whole, closed across the seams
// a sample wide that part it, but where a strand across the paper (no more
// runs than a hair's end, or runs all within a hair's end's stretch) joins
// it to a large part. A sparser web, thin for two thirds of it or more and
// covering a fifth or more of the stretch between its ends in each row (a
// faded picture's, a hair across it stretching its box), stays as well; on
// `coarseSamples` (coarser than 0.01 inch), where its lines a sample wide
// fall into pieces up to two samples apart, it is closed across those gaps
// as well. The planes are width x height samples, rows top down; parts are
// 4-connected, as the component search's are.
void ClearThinLines(std::uint8_t* mask, std::uint8_t* edges, std::uint8_t* deviation, std::int32_t width,
                    std::int32_t height, std::int32_t radius, std::int64_t large, double faint = 0.0,
                    std::uint8_t* faintDeviation = nullptr, std::uint8_t const* notLighter = nullptr,
                    bool coarseSamples = false);

} // namespace cropscan
