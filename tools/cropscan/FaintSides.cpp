#include "FaintSides.h"

#include "EdgePoints.h"

#include "crop/PtVec2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace cropscan {

namespace {

using CropPhotos::PtVec2;

// A line parallel to a side, some samples beyond it, in its parts: the
// print's stretch between the neighbouring sides' bands, the bands just
// inside those sides and the bands beyond them.
struct Line {
    // Whether the line and its bands lie on the scan.
    bool onScan = false;
    // The mean deviation along the print's stretch, and the share of its
    // samples that deviate by the level or more.
    double mean = 0.0;
    double share = 0.0;
    // The mean with every sample held to four times the level, so that a
    // speck on the line, or a hair crossing it, moves it little: what tells
    // a line of paper from one of faint print.
    double held = 0.0;
    // The span of the stretch from its first sample past the held level to
    // its last: the share of the stretch it covers, its mean, and the held
    // mean of the samples outside it. Another print crossing the line reads
    // as one such span with paper beside it; a faint picture spreads along.
    double span = 0.0;
    double spanMean = 0.0;
    double rest = 0.0;
    // The mean deviation in the bands just inside the first and the last
    // neighbouring side, and in the bands beyond them; whether a band beyond
    // lies off the scan (a print laid against the glass's edge), so that
    // nothing is known there.
    double within[2] = {0.0, 0.0};
    double beyond[2] = {0.0, 0.0};
    bool off[2] = {false, false};
    // The samples read in each band beyond, and the sum of their squares:
    // how far the lid's level as read there can be trusted.
    double beyondSamples[2] = {0.0, 0.0};
    double beyondSquares[2] = {0.0, 0.0};
    // Whether the print's stretch itself runs off the scan at that end (a
    // turned print laid against the glass's edge), its band just inside
    // that side unread.
    bool cut[2] = {false, false};
};

// One side of the print: its first corner, its direction, its outward
// normal and its length, with the planes it is measured on.
struct SideLines {
    SidePlanes const& planes;
    FaintReach const& reach;
    PtVec2 a;
    PtVec2 along;
    PtVec2 outward;
    double length;
};

// The nearest whole sample to a coordinate of a point on the scan (so not
// below -0.5): rounded half up, as std::lround rounds it, without the call.
std::ptrdiff_t Nearest(double v) { return std::ptrdiff_t(v + 0.5); }

// The line `t` samples beyond the side.
Line LineBeyond(SideLines const& side, double t)
{
    Line line;
    SidePlanes const& planes = side.planes;
    double const x0 = side.a.x + t * side.outward.x;
    double const y0 = side.a.y + t * side.outward.y;
    // Whole samples along the line, from the far end of the band beyond the
    // first neighbouring side to the far end of the one beyond the last. The
    // print's stretch lies on the scan; a band beyond a neighbouring side
    // may run off it, and only its samples on the scan are read.
    double const gap = side.reach.gap;
    double const band = side.reach.band;
    double const length = side.length;
    double const first = -gap - band;
    double const last = length + gap + band;
    auto onScan = [&](double u) {
        long const x = NearestSample(x0 + u * side.along.x);
        long const y = NearestSample(y0 + u * side.along.y);
        return x >= 0 && y >= 0 && x < planes.width && y < planes.height;
    };
    // A turned print laid against the glass's edge runs off the scan at a
    // corner: the lines beyond its side leave the scan there one after
    // another. Its stretch is read where it lies on the scan, and nothing
    // is known beyond the end that runs off.
    bool const cut[2] = {!onScan(-gap), !onScan(length + gap)};
    double sum = 0.0;
    double count = 0.0;
    double reaching = 0.0;
    double held = 0.0;
    // Sums and counts up to the span's first sample and through its last.
    bool spanned = false;
    double heldBefore = 0.0;
    double countBefore = 0.0;
    double sumBefore = 0.0;
    double heldThrough = 0.0;
    double countThrough = 0.0;
    double sumThrough = 0.0;
    double withinSums[2] = {0.0, 0.0};
    double withinCounts[2] = {0.0, 0.0};
    double beyondSums[2] = {0.0, 0.0};
    double beyondCounts[2] = {0.0, 0.0};
    double beyondSquares[2] = {0.0, 0.0};
    int const steps = int(std::floor(last - first));
    for (int i = 0; i <= steps; ++i) {
        double const u = first + i;
        if ((cut[0] || cut[1] || u < -gap || u > length + gap) && !onScan(u))
            continue;
        double const d = planes.deviation[Nearest(y0 + u * side.along.y) * planes.width + Nearest(x0 + u * side.along.x)];
        int const end = u < length / 2.0 ? 0 : 1;
        if (u < -gap || u > length + gap) {
            beyondSums[end] += d;
            beyondCounts[end] += 1.0;
            beyondSquares[end] += d * d;
        } else if (u >= gap && u <= length - gap) {
            sum += d;
            count += 1.0;
            reaching += d >= side.reach.level ? 1.0 : 0.0;
            if (d > 4.0 * side.reach.level && !spanned) {
                spanned = true;
                heldBefore = held;
                countBefore = count - 1.0;
                sumBefore = sum - d;
            }
            held += std::min(d, 4.0 * side.reach.level);
            if (d > 4.0 * side.reach.level) {
                heldThrough = held;
                countThrough = count;
                sumThrough = sum;
            }
            if (u < gap + band || u > length - gap - band) {
                withinSums[end] += d;
                withinCounts[end] += 1.0;
            }
        }
    }
    if (count == 0.0 || (withinCounts[0] == 0.0 && !cut[0]) || (withinCounts[1] == 0.0 && !cut[1]))
        return line;
    line.onScan = true;
    line.mean = sum / count;
    line.share = reaching / count;
    line.held = held / count;
    line.rest = line.held;
    if (spanned) {
        double const inside = countThrough - countBefore;
        line.span = inside / count;
        line.spanMean = (sumThrough - sumBefore) / inside;
        line.rest = inside < count ? (held - heldThrough + heldBefore) / (count - inside) : 0.0;
    }
    for (int end = 0; end < 2; ++end) {
        line.cut[end] = cut[end];
        line.within[end] = line.cut[end] ? 0.0 : withinSums[end] / withinCounts[end];
        line.off[end] = line.cut[end] || beyondCounts[end] == 0.0;
        line.beyond[end] = line.off[end] ? 0.0 : beyondSums[end] / beyondCounts[end];
        line.beyondSamples[end] = line.off[end] ? 0.0 : beyondCounts[end];
        line.beyondSquares[end] = line.off[end] ? 0.0 : beyondSquares[end];
    }
    return line;
}

// The line `t` samples beyond the side along the print's stretch between
// the neighbouring sides' blurs, read for its picture: its mean deviation,
// and its grain, the mean step between neighbouring samples along it. A
// picture's texture steps by levels from sample to sample; paper, and a
// haze over the lid, step by their noise only, whatever their tone. False
// where the stretch leaves the scan.
bool LineGrain(SideLines const& side, double t, double& mean, double& grain)
{
    SidePlanes const& planes = side.planes;
    double const x0 = side.a.x + t * side.outward.x;
    double const y0 = side.a.y + t * side.outward.y;
    int const steps = int(std::floor(side.length - 2.0 * side.reach.gap));
    if (steps < 1)
        return false;
    double sum = 0.0;
    double stepped = 0.0;
    int previous = -1;
    for (int i = 0; i <= steps; ++i) {
        double const u = side.reach.gap + i;
        long const x = NearestSample(x0 + u * side.along.x);
        long const y = NearestSample(y0 + u * side.along.y);
        if (x < 0 || y < 0 || x >= planes.width || y >= planes.height)
            return false;
        int const d = planes.deviation[std::ptrdiff_t(y) * planes.width + x];
        sum += d;
        stepped += previous < 0 ? 0 : std::abs(d - previous);
        previous = d;
    }
    mean = sum / (steps + 1);
    grain = stepped / steps;
    return true;
}

// Whether an edge point lies within two samples across the side along two
// thirds of it or more.
bool EdgeAlongMost(SideLines const& side)
{
    int const steps = int(std::floor(side.length - 2.0 * side.reach.gap));
    if (steps < 0)
        return false;
    int const needed = (2 * (steps + 1) + 2) / 3;
    int marked = 0;
    for (int i = 0; i <= steps && marked < needed; ++i) {
        double const u = side.reach.gap + i;
        for (int v = -2; v <= 2; ++v) {
            long const x = NearestSample(side.a.x + u * side.along.x + v * side.outward.x);
            long const y = NearestSample(side.a.y + u * side.along.y + v * side.outward.y);
            if (x >= 0 && y >= 0 && x < side.planes.width && y < side.planes.height
                && side.planes.edges[std::ptrdiff_t(y) * side.planes.width + x] == 255) {
                ++marked;
                break;
            }
        }
    }
    return marked >= needed;
}

// Whether the lines `first` to `last` rise outward: the least-squares line
// through their means climbs by more than three of its standard errors, as
// the lines' own scatter about it gives them. Paper lies level, within its
// noise, however near or far its tone stands from the paper beside.
bool Climbs(std::vector<double> const& means, int first, int last)
{
    int const n = last - first + 1;
    if (n < 3)
        return false;
    double const centre = (first + last) / 2.0;
    double mean = 0.0;
    for (int t = first; t <= last; ++t)
        mean += means[std::size_t(t)];
    mean /= n;
    double spread = 0.0;
    double cross = 0.0;
    for (int t = first; t <= last; ++t) {
        spread += (t - centre) * (t - centre);
        cross += (t - centre) * (means[std::size_t(t)] - mean);
    }
    double const slope = cross / spread;
    double scatter = 0.0;
    for (int t = first; t <= last; ++t) {
        double const off = means[std::size_t(t)] - mean - slope * (t - centre);
        scatter += off * off;
    }
    return slope > 0.0 && slope * slope * spread * (n - 2) >= 9.0 * scatter;
}

// Whether the line `t` samples beyond the side lies along a boundary of a
// compressed file's blocks, `block` samples apart from the scan's origin:
// at both ends of the side, the same boundary across the axis the side
// faces along within a sample and a half (half a sample of the walk's
// rounding, a line of blur past the block's end).
bool OnBlockGrid(SideLines const& side, double t, double block)
{
    bool const across = std::abs(side.outward.x) >= std::abs(side.outward.y);
    double const from = across ? side.a.x + t * side.outward.x : side.a.y + t * side.outward.y;
    double const to = from + side.length * (across ? side.along.x : side.along.y);
    // Sample k's centre lies at k, so a boundary before sample k at k - 0.5.
    double const boundary = block * std::round((from + 0.5) / block);
    return std::abs(from + 0.5 - boundary) <= 1.5 && std::abs(to + 0.5 - boundary) <= 1.5;
}

// How many lines in a row, line `t` among them, are no print.
int FloorLines(std::vector<char> const& printed, int t)
{
    int from = t;
    while (from > 0 && !printed[std::size_t(from - 1)])
        --from;
    int to = t;
    while (to + 1 < int(printed.size()) && !printed[std::size_t(to + 1)])
        ++to;
    return to - from + 1;
}

// Whether a line past line `t` within `within` lines of it, and no farther
// than `last`, reads `to` or more.
bool RisesPast(std::vector<double> const& means, int t, int last, double within, double to)
{
    for (int k = t + 1; k <= last && k <= t + within; ++k)
        if (means[std::size_t(k)] >= to)
            return true;
    return false;
}

// The floor of a gap blurred short of the paper's tone before another print
// whose first line is `first`: the line nearest the paper within a side's
// blur short of it, below every line within a blur before it too, with that
// print standing farther off the paper than a pale part of a picture within
// a blur past its first line; or 0.
int GapFloor(std::vector<double> const& means, int first, FaintReach const& reach)
{
    int const last = int(means.size()) - 1;
    bool other = false;
    for (int k = first; k <= last && k <= first + reach.gap; ++k)
        other = other || means[std::size_t(k)] > reach.pale;
    if (!other)
        return 0;
    int floor = 0;
    for (int k = std::max(1, first - int(reach.gap)); k < first; ++k)
        floor = floor == 0 || means[std::size_t(k)] < means[std::size_t(floor)] ? k : floor;
    if (floor == 0 || floor - reach.gap < 1)
        return 0;
    for (int k = floor - int(reach.gap); k < floor; ++k)
        if (means[std::size_t(k)] <= means[std::size_t(floor)])
            return 0;
    return floor;
}

// Whether the lines walked from the side to the print's end, past the
// blurs of both, carry on the picture found just inside the side, paper
// past them: a print laid in a corner of others and the glass's border,
// where no neighbouring side shows print against paper beyond it, found
// short of a side where a pale stripe across its picture broke the mask.
// Each such line reads within half the level of the mean the lines inside
// the side read, past its blur, and with their grain or half of it, at
// least twice the grain of the paper lines the walk ends in: a haze over
// the lid beside a print, or a smudge, lies as plain as the paper, and the
// floor of a gap to another print dips towards the paper's tone.
bool CarriesPicture(SideLines const& side, std::vector<double> const& means, int firstPaper, int paperLines,
                    int lastPrint)
{
    FaintReach const& reach = side.reach;
    int const first = int(reach.gap) + 1;
    int const last = lastPrint - int(reach.gap);
    if (paperLines < 2 || last - first + 1 < reach.shortest)
        return false;
    double paperGrain = 0.0;
    for (int t = firstPaper; t < firstPaper + paperLines; ++t) {
        double mean = 0.0;
        double grain = 0.0;
        if (!LineGrain(side, t, mean, grain))
            return false;
        paperGrain += grain / paperLines;
    }
    double insideMean = 0.0;
    double insideGrain = 0.0;
    int const insideLines = int(reach.band);
    for (int t = -int(reach.gap) - 1; t >= -int(reach.gap) - insideLines; --t) {
        double mean = 0.0;
        double grain = 0.0;
        if (!LineGrain(side, t, mean, grain))
            return false;
        insideMean += mean / insideLines;
        insideGrain += grain / insideLines;
    }
    double const least = std::max(2.0 * paperGrain, insideGrain / 2.0);
    for (int t = first; t <= last; ++t) {
        double mean = 0.0;
        double grain = 0.0;
        if (!LineGrain(side, t, mean, grain) || std::abs(means[std::size_t(t)] - insideMean) >= reach.level / 2.0
            || grain < least)
            return false;
    }
    return true;
}

// Whether the faint part walked beyond the side runs along its whole
// length: in each quarter of the side, the lines from past the side's blur
// to the print's last read, held, a quarter of the level or more off the
// paper the walk ends in, which hundreds of samples show plainly. A
// fingerprint's smudge, an oval an inch across at most, darkens less than
// half a print's side, and leaves a quarter at one end or the other at the
// paper's level; a washed-out part of the picture (snow, a sky) lies along
// all of it, though it may fade towards one end.
bool AlongWholeSide(SideLines const& side, int lastPrint, double paper)
{
    FaintReach const& reach = side.reach;
    int const first = int(reach.gap) + 1;
    if (lastPrint < first)
        return false;
    double const quarter = side.length / 4.0;
    for (int q = 0; q < 4; ++q) {
        SideLines const part {side.planes, reach,
                              PtVec2 {side.a.x + q * quarter * side.along.x, side.a.y + q * quarter * side.along.y},
                              side.along, side.outward, quarter};
        double held = 0.0;
        for (int t = first; t <= lastPrint; ++t) {
            Line const line = LineBeyond(part, t);
            if (!line.onScan)
                return false;
            held += line.held;
        }
        if (held / (lastPrint - first + 1) < paper + reach.level / 4.0)
            return false;
    }
    return true;
}

// How far beyond the side from `a` to `b` the print goes on, or 0; where
// `acrossOthers`, a line crossed by another print is read by the paper beside
// that print (below), and `others` tells whether the walk met such a line
// that read as no paper. The walk ends short of the prints `whole` (below);
// `atGap` tells whether the print ended at the floor of a gap to another
// print laid close, `settled` whether it found paper within the side's blur,
// the print ending at the side itself. Where `lowerBand`, the paper is read
// by the lower of the bands beyond the neighbouring sides where they stand
// apart (below); `apart` tells whether they did.
double WalkedDepth(SidePlanes const& planes, FaintReach const& reach, PtVec2 const& a, PtVec2 const& b,
                   PtVec2 const& outward, std::vector<CropPhotos::RotatedFRectangle> const& whole, bool acrossOthers,
                   bool lowerBand, bool& others, bool& atGap, bool& settled, bool& apart)
{
    atGap = false;
    PtVec2 d;
    CropPhotos::Minus(b, a, d);
    double const length = CropPhotos::Norm(d);
    if (!(length > 2.0 * (reach.gap + reach.band)))
        return 0.0;
    SideLines const side {planes, reach, a, PtVec2 {d.x / length, d.y / length}, outward, length};
    // A side with an edge along most of it may be a level horizon under a
    // burnt-out sky, or the print's own side with another print laid close
    // beside it, the gap between them blurred short of the paper's tone:
    // from the line past the edge's own, lines near the paper (within half
    // a pale part's level) and then lines farther off it than a pale part
    // of a picture is are that other print. A gap a few samples wide lies
    // in the edge's blur, and may show in that one line only. A line whose
    // samples mostly stand off the paper by the level is no gap's floor,
    // however near the paper its mean comes: a dip in the picture's tone,
    // print on both sides of it, the gap to no other print. What goes on
    // past such a side is a part of the picture all along it, most samples
    // off the paper: a hair or a scratch along a stretch of the side moves
    // a line's mean alone, and is no print. A gap's floor lies within the
    // two prints' blurs, and that other print's edge rises off it by the
    // level within them too; lines near the paper for more than the two
    // blurs, climbing back more slowly than that, are the picture's own
    // tone dipping towards the paper's by its horizon, no gap's floor.
    bool const edged = EdgeAlongMost(side);
    double const neighbour
        = NearestBeyond(RectangleSide {a, side.along, outward, length}, reach.gap, length - reach.gap, whole);
    bool nearPaper = false;
    // The last line near the paper, how many such lines came in a row to
    // it, what it read, and whether a line past it rose off it as another
    // print's edge does.
    int floorAt = 0;
    int floorLines = 0;
    double floorMean = 0.0;
    bool rises = false;
    // Out from the side, line by line: print (most samples off the paper by
    // the level), paper (no more off it than the bands beyond the
    // neighbouring sides, which are paper all along), or faint between them
    // (where the picture's tone crosses the paper's). The walk ends in two
    // lines of paper (a faint line between them is the noise about the
    // paper's level, where a lamp's line along the side darkens the paper
    // beside it; print there is another print), or in one before a line
    // with something beside both
    // sides (the lid, another print): no print goes on there. Something
    // beside one side only is a speck there, or, when it lies beside that
    // side all along, the rest of the print: the rectangle is a piece of
    // it, and that side is no side of the print.
    std::vector<double> means {0.0};
    // Their means held as paper is told by them (a hair's few dark samples
    // held to a faint print's level).
    std::vector<double> helds {0.0};
    // Whether each line was print, or the one line of a horizon's blur that
    // reads as paper (below).
    std::vector<char> printed {1};
    // The lid beside each line, read as the paper's level is: its samples,
    // their sum and the sum of their squares, and beyond how many of the
    // neighbouring sides it was read.
    struct Lid {
        double samples = 0.0;
        double sum = 0.0;
        double squares = 0.0;
        int sides = 0;
    };
    std::vector<Lid> lids;
    double within[2] = {0.0, 0.0};
    int withinLines[2] = {0, 0};
    // The same past the side's own blur.
    double withinPast[2] = {0.0, 0.0};
    int pastLines[2] = {0, 0};
    double beyond[2] = {0.0, 0.0};
    int measured[2] = {0, 0};
    // The lines whose stretch ran off the scan at either end.
    int cutLines[2] = {0, 0};
    int blocked[2] = {0, 0};
    int besides = 0;
    // The first line of them.
    int firstBeside = 0;
    int printLines = 0;
    // Print lines past the side's blur farther off the paper than a pale
    // part of a picture lies.
    int strongLines = 0;
    int lastPrint = 0;
    int run = 0;
    // Of them, the lines past the side's own blur.
    int runPast = 0;
    bool previousPrint = false;
    bool crossed = false;
    // Whether the walk went on through a pale part fading to the paper's
    // tone (below).
    bool faded = false;
    int paperLines = 0;
    // What the paper lines the walk ends in read along the whole side: the
    // paper's own deviation, its noise.
    double paperRead = 0.0;
    int firstPaper = 0;
    // The last line read as paper, since which no print line came.
    int lastPaper = 0;
    bool ended = false;
    // Whether the bands beyond the neighbouring sides, as read along the way
    // out, stand more than the level apart; and each line's own bands so.
    auto bandsApart = [&] {
        return measured[0] > 0 && measured[1] > 0
            && std::abs(beyond[0] / measured[0] - beyond[1] / measured[1]) > reach.level;
    };
    std::vector<char> linesApart {0};
    // The paper as the bands beyond the neighbouring sides read it along
    // the way out; or, walking by the lower band where they stand apart,
    // as that band reads it.
    auto beyondPaper = [&] {
        if (lowerBand && bandsApart())
            return std::min(beyond[0] / measured[0], beyond[1] / measured[1]);
        return (beyond[0] + beyond[1]) / double(std::max(1, measured[0] + measured[1]));
    };
    // The print ends at the floor of a gap to another print laid close,
    // read as paper at the paper's level beside the way out: nothing past
    // it is this print's.
    auto endAtFloor = [&](int floor) {
        ended = true;
        paperLines = 1;
        paperRead = beyondPaper();
        firstPaper = floor;
        lastPaper = floor;
        lastPrint = std::min(lastPrint, floor - 1);
        means.resize(std::size_t(floor + 1));
        helds.resize(std::size_t(floor + 1));
        printed.resize(std::size_t(floor + 1));
        printed[std::size_t(floor)] = 0;
    };
    for (int t = 1; !ended; ++t) {
        // Another print found across the way out ends the walk short of
        // it: the gap to it may be too narrow, or slant too much beside a
        // turned print, for any line parallel to the side to read as paper.
        // The print ends at the gap's floor, the line walked nearest the
        // paper, and in the print lines before it.
        if (!edged && t >= neighbour) {
            if (paperLines == 0) {
                int floor = 0;
                for (int k = 1; k < t; ++k)
                    floor = floor == 0 || helds[std::size_t(k)] < helds[std::size_t(floor)] ? k : floor;
                if (floor == 0 || helds[std::size_t(floor)] >= beyondPaper() + reach.level)
                    return 0.0;
                endAtFloor(floor);
                printLines = 0;
                runPast = 0;
                for (int k = 1; k < floor; ++k) {
                    printLines += printed[std::size_t(k)] ? 1 : 0;
                    runPast += printed[std::size_t(k)] && k > reach.gap ? 1 : 0;
                    lastPrint = printed[std::size_t(k)] ? k : lastPrint;
                }
                run = printLines;
            }
            ended = true;
            break;
        }
        Line const line = LineBeyond(side, t);
        // The glass's edge more than a blur's width past a line of paper
        // ends the walk too: the lid between reads a level or so off the
        // paper's fit there, which bends at the scan's border, and print
        // going on past that paper would have read as print again. A line
        // of paper just short of the border is no more than the border's
        // own blur beyond a print laid against it.
        if (!line.onScan) {
            if (paperLines == 0 || t - firstPaper <= reach.gap)
                return 0.0;
            ended = true;
            break;
        }
        means.push_back(line.mean);
        helds.push_back(line.held);
        printed.push_back(1);
        bool const beside[2] = {line.beyond[0] >= 2.0 * reach.level, line.beyond[1] >= 2.0 * reach.level};
        if (beside[0] && beside[1]) {
            // Something beside both sides: past paper, where the print has
            // ended; else a speck, passed over, or more (the lid).
            ended = paperLines > 0;
            if (ended)
                break;
            firstBeside = besides == 0 ? t : firstBeside;
            if (++besides > reach.band) {
                // Another print laid across the way out closer than the two
                // prints' blurs leaves no line of paper between them: past
                // a faint part, the gap shows as the lines dipping towards
                // the paper's tone just short of that print, which stands
                // far off the paper within a blur of the first line beside
                // both sides, and on all along. The print ends at that
                // dip, the paper as read beside the way out. (Past an edge
                // along the side such lines are a horizon's sky: above.)
                int const floor = GapFloor(means, firstBeside, reach);
                if (!edged && floor > 0 && besides == t - firstBeside + 1
                    && helds[std::size_t(floor)] < beyondPaper() + reach.level) {
                    atGap = true;
                    endAtFloor(floor);
                }
                break;
            }
            continue;
        }
        Lid lid;
        for (int end = 0; end < 2; ++end) {
            cutLines[end] += line.cut[end] ? 1 : 0;
            if (beside[end] && paperLines == 0) {
                ++blocked[end];
            } else if (!beside[end] && !line.off[end]) {
                beyond[end] += line.beyond[end];
                ++measured[end];
                lid.samples += line.beyondSamples[end];
                lid.sum += line.beyond[end] * line.beyondSamples[end];
                lid.squares += line.beyondSquares[end];
                ++lid.sides;
            }
        }
        lids.push_back(lid);
        linesApart.resize(std::size_t(t + 1), 0);
        linesApart[std::size_t(t)] = !beside[0] && !beside[1] && !line.off[0] && !line.off[1]
            && std::abs(line.beyond[0] - line.beyond[1]) > reach.level;
        double const paper = beyondPaper();
        // The lid's tone drifts over the scan: in a narrow gap between
        // prints laid close it reads higher than in the open beside them,
        // and the floor of that gap reads as the lid beside it does, not as
        // the lid along the whole way out. A line is paper as near the lid
        // beside the last band's width of lines as a line of paper strays.
        // That lid rests on a few lines' samples, whose mean wanders by
        // their noise: it counts only as far as it stands certainly above
        // the lid along the way, twice its standard error (a pale sky's
        // lines, as near the lid along the way as a quarter level and a
        // little more, stay print). And it counts only where it is read
        // beyond both neighbouring sides on each of those lines: where
        // something lies beside one of them (a neighbour's corner), the
        // band beyond the other may read that neighbour's blur, no lid.
        Lid near;
        bool bothSides = true;
        for (std::size_t k = lids.size() - std::min(lids.size(), std::size_t(reach.band)); k < lids.size(); ++k) {
            near.samples += lids[k].samples;
            near.sum += lids[k].sum;
            near.squares += lids[k].squares;
            bothSides = bothSides && lids[k].sides == 2;
        }
        double lidNear = paper;
        if (bothSides && near.samples > 1.0 && !(lowerBand && bandsApart())) {
            double const mean = near.sum / near.samples;
            double const variance = std::max(0.0, near.squares / near.samples - mean * mean);
            lidNear = std::max(paper, mean - 2.0 * std::sqrt(variance / near.samples));
        }
        // Most samples off the paper by the level; or, too faint for the
        // samples, the line's mean off the paper's beside it by half the
        // level, which hundreds of samples show plainly (not past an edge:
        // above).
        auto printLine = [&](Line const& l) {
            return l.share >= 0.5 || (!edged && l.held >= paper + reach.level / 2.0);
        };
        // Another print crossing the line (a turned neighbour's side slanting
        // across it, or a neighbour's corner over its end) stands far off the
        // paper along one span of it, with paper all along the rest; a faint
        // picture spreads along the whole line.
        bool const crossing
            = line.span < 0.5 && line.spanMean > reach.pale && line.rest < lidNear + reach.level / 4.0;
        others = others || (crossing && (printLine(line) || line.held >= lidNear + reach.level / 4.0));
        bool const across = acrossOthers && crossing;
        if (across) {
            means.back() = line.rest;
            helds.back() = line.rest;
        }
        bool const print = !across && printLine(line);
        printed.back() = print ? 1 : 0;
        if (edged && t > 1) {
            if (line.mean <= reach.pale / 2.0 && !print) {
                nearPaper = true;
                floorLines = floorAt == t - 1 ? floorLines + 1 : 1;
                floorAt = t;
                floorMean = line.mean;
            } else {
                rises = rises || (nearPaper && line.mean >= floorMean + reach.level);
                if (nearPaper && !rises && floorLines > 2.0 * reach.gap && t > floorAt + 2.0 * reach.gap)
                    nearPaper = false;
                if (nearPaper && line.mean > reach.pale)
                    return 0.0;
            }
        }
        // A pale part of a print ends where another print, laid closer than
        // the two prints' blurs, rises from the gap's floor to farther off
        // the paper than a pale part of a picture lies: the scanner's lamp
        // shadows that gap along the pale print's side, its floor held off
        // the paper's tone by a few levels, most of its samples off it by
        // the level, but still near the paper (within half a pale part's
        // level) and dipping below the pale part's lines within a blur
        // before it by half the level or more. Lid lines a level off the
        // paper where the lid's own edge shades it, level all the way to a
        // dark band past them, dip to no floor. (Past an edge along the side
        // such lines are a horizon's sky: above.)
        if (print && !edged && paperLines == 0 && strongLines == 0 && line.mean > reach.pale) {
            int const floor = GapFloor(means, t, reach);
            // The highest of the lines within a blur before the floor.
            double before = 0.0;
            for (int k = std::max(1, floor - int(reach.gap)); k < floor; ++k)
                before = std::max(before, means[std::size_t(k)]);
            if (floor > 0 && means[std::size_t(floor)] <= reach.pale / 2.0
                && before >= means[std::size_t(floor)] + reach.level / 2.0) {
                atGap = true;
                endAtFloor(floor);
                break;
            }
        }
        if (print) {
            // Print again past paper is another print, or a picture with
            // the paper's tone across it: left alone. Print no wider than
            // a side's blur with paper again past it is a thin line along
            // the side, no print: the lighter line the scanner's lamp draws
            // beside a print's edge, or a hair; passed over. Print rising
            // within a side's blur past the paper to lines farther off it
            // than a pale part of a picture lies is another print laid
            // close, its gap to this one a line of paper wide: the print
            // has ended in that paper (past an edge along the side, such
            // lines past a line near the paper leave the side, above). One
            // line of paper nearer the lines beside it than the paper is no
            // gap's floor, which dips to the paper's tone between the two
            // prints' blurs: it is the noise of a pale sky lying a little
            // off the paper's tone, one of its lines crossing the line a
            // line of paper strays to, and the print goes on through it.
            bool const noise = paperLines == 1 && firstPaper > 1
                && helds[std::size_t(firstPaper)] - paper
                    > (helds[std::size_t(firstPaper - 1)] + helds[std::size_t(firstPaper + 1)]) / 2.0
                        - helds[std::size_t(firstPaper)];
            if (paperLines > 0 && !noise) {
                int past = t + 1;
                Line next = LineBeyond(side, past);
                bool other = line.mean > reach.pale;
                while (next.onScan && printLine(next) && past < t + int(reach.gap)) {
                    means.push_back(next.mean);
                    helds.push_back(next.held);
                    printed.push_back(1);
                    other = other || next.mean > reach.pale;
                    next = LineBeyond(side, ++past);
                }
                if (!edged && (other || (next.onScan && next.mean > reach.pale))) {
                    ended = true;
                    break;
                }
                if (!next.onScan || printLine(next) || next.held >= paper + reach.level / 4.0)
                    return 0.0;
                t = past - 1;
                continue;
            }
            if (noise) {
                printed[std::size_t(firstPaper)] = 1;
                lastPaper = 0;
                paperLines = 0;
                paperRead = 0.0;
                firstPaper = 0;
            }
            ++printLines;
            // Lines between two of print that are no paper are the tone
            // crossing the paper's (a lamp's dark line along a pale part's
            // edge, a pale sky lying a little off the paper's tone, of
            // whose lines about half the samples reach the level): the
            // band of print goes on through them.
            run = lastPaper < lastPrint ? run + 1 : 1;
            runPast = run == 1 ? 0 : runPast;
            runPast += t > reach.gap ? 1 : 0;
            lastPrint = t;
            for (int end = 0; end < 2; ++end) {
                if (line.cut[end])
                    continue;
                within[end] += line.within[end];
                ++withinLines[end];
                if (t > reach.gap) {
                    withinPast[end] += line.within[end];
                    ++pastLines[end];
                }
            }
            strongLines += t > reach.gap && line.mean > reach.pale ? 1 : 0;
        } else if (edged && !crossed && previousPrint && paperLines == 0 && t <= reach.gap
                   && line.mean < paper + reach.level / 4.0) {
            // Just past a level horizon, in the edge's own blur, a dark
            // picture rising to a sky lighter than the paper crosses the
            // paper's tone: one line there reads as paper, and is none.
            crossed = true;
            printed.back() = 1;
        } else if (across || line.held < lidNear + reach.level / 4.0) {
            // Paper, by the held mean: a hair lying along a gap between
            // two prints, or slanting across it, darkens a few of a line's
            // samples by tens of levels, and the line's plain mean by as
            // much as a faint picture does; held, no more than the noise.
            paperRead += helds.back();
            if (paperLines++ == 0)
                firstPaper = t;
            lastPaper = t;
            ended = paperLines == 2;
            // A pale part of a picture (a burnt-out sky) may fade to the
            // paper's very tone beside the darker picture it borders, and
            // grow lighter again towards the print's edge: paper no wider
            // than a side's blur, then lines rising off it slowly, over
            // more lines than a side's blur spans and without a line of
            // paper among them, to `shortest` lines of print, all of them
            // pale and nothing beside either neighbouring side, is that
            // sky; the walk goes on through it. Another print laid close
            // rises off the paper at its edge, within the edge's blur; or
            // it stands farther off the paper than a pale part does, or
            // reaches beside a neighbouring side. A sky that fades more
            // slowly lies near the paper's tone for more than a side's
            // blur, its lines crossing the paper's noise on the way up:
            // that is still the sky where those lines climb all along,
            // as a fit through them shows it past another blur's width,
            // while paper, and a gap's floor, lie level. The climb is read
            // past the blur of the side the walk set out from, and short
            // of the blur where the lines leave the paper's tone for good
            // (a print laid close beyond a gap rises there, off a level
            // floor).
            if (ended && !faded) {
                std::size_t const kept = means.size();
                int const climbFrom = std::max(firstPaper, int(reach.gap) + 1);
                int rise = 0;
                int printRun = 0;
                int risen = 0;
                int lastFloor = t;
                bool wide = false;
                int u = t + 1;
                for (; printRun < reach.shortest; ++u) {
                    Line const next = LineBeyond(side, u);
                    if (!next.onScan || next.beyond[0] >= 2.0 * reach.level || next.beyond[1] >= 2.0 * reach.level
                        || next.off[0] || next.off[1] || next.mean > reach.pale)
                        break;
                    means.push_back(next.mean);
                    helds.push_back(next.held);
                    if (next.held < paper + reach.level / 4.0) {
                        wide = wide || risen > 0 || u - firstPaper >= reach.gap;
                        if (wide && u - firstPaper >= 2.0 * reach.gap && !Climbs(helds, climbFrom, u))
                            break;
                        printed.push_back(1);
                        lastFloor = u;
                        printRun = 0;
                        continue;
                    }
                    risen = risen == 0 ? u : risen;
                    bool const again = printLine(next);
                    printed.push_back(again ? 1 : 0);
                    rise = again && printRun == 0 ? u : rise;
                    printRun = again ? printRun + 1 : 0;
                }
                bool const climbed = !wide || Climbs(helds, climbFrom, lastFloor - int(reach.gap));
                if (printRun >= reach.shortest && rise - risen > reach.gap && climbed) {
                    // Resumed at the first line of print past the fade.
                    means.resize(std::size_t(rise));
                    helds.resize(std::size_t(rise));
                    printed.resize(std::size_t(rise));
                    for (int k = firstPaper; k <= t; ++k)
                        printed[std::size_t(k)] = 1;
                    faded = true;
                    ended = false;
                    paperLines = 0;
                    paperRead = 0.0;
                    firstPaper = 0;
                    t = rise - 1;
                } else {
                    means.resize(kept);
                    helds.resize(kept);
                    printed.resize(kept);
                }
            }
        }
        previousPrint = print;
    }
    int const walked = int(means.size()) - 1;
    settled = ended && paperLines > 0 && firstPaper <= int(reach.gap) + 1;
    apart = bandsApart();
    // A washed-out ground about the lighter things of a picture (pale coins
    // on a pale cloth) may fade from the print lines to within half the
    // level of the paper and stay there for more than a side's blur: no
    // line of print by the level, yet each off the paper by more than a
    // line of paper strays, all the way out to it. The print goes on
    // through them. That paper is read beside the way out too: the lamp's
    // light line along the print's edge, cleared from the deviation as a
    // thin line is, reads below it in the lines the walk ends in. Not past
    // an edge along the side, where such lines are a horizon's sky or the
    // shaded gap to a print laid close.
    auto paperOut = [&] { return std::max(paperRead / paperLines, beyondPaper()); };
    bool washed = false;
    if (ended && !edged && run >= reach.shortest && firstPaper > lastPrint + 1 + int(reach.gap)) {
        double const ground = paperOut() + reach.level / 4.0;
        int k = lastPrint + 1;
        while (k < firstPaper && helds[std::size_t(k)] >= ground)
            ++k;
        washed = k == firstPaper;
        lastPrint = washed ? firstPaper - 1 : lastPrint;
    }
    // The print ends in a band of print lines `shortest` deep or more, then
    // paper past the edge's own line and its blur (where the scanner's lamp
    // draws a dark line beside the edge, the blur and that line: as deep
    // as a side's blur); most of the way is print; and along
    // all of it the print reaches one neighbouring side at least with paper
    // beyond it; beyond the other, paper too, or the rest of the print all
    // along, or the glass's edge, beyond which nothing is known.
    // Past an edge along the side, the lines in its own blur say nothing
    // of what goes on beyond it: the band of print is `shortest` deep past
    // them (a compressed file rings along a sharp edge for a block's width,
    // and a lamp's line runs along it, a few levels off the paper).
    if (!ended || run < reach.shortest || (edged && runPast < reach.shortest)
        || firstPaper > lastPrint + 1 + int(reach.gap) || 3 * printLines < lastPrint)
        return 0.0;
    // Walking by the lower band, the higher one is no paper only where it
    // stands apart beside most of the print: the lamp's light line, or the
    // blur, along a neighbouring side found inside the print, which runs as
    // far as the print does. A neighbour's blur or a shaded gap beside the
    // way comes and goes along it. And past the side's own blur the print is
    // `shortest` lines deep: no lamp's shadow along the side, fading out
    // over that blur.
    if (lowerBand) {
        int read = 0;
        int besideAll = 0;
        for (int t = 1; t <= lastPrint && t < int(linesApart.size()); ++t) {
            read += printed[std::size_t(t)] ? 1 : 0;
            besideAll += printed[std::size_t(t)] && linesApart[std::size_t(t)] ? 1 : 0;
        }
        if (runPast < reach.shortest || 2 * besideAll <= read)
            return 0.0;
    }
    // Past an edge along the side, what goes on is pale (a burnt-out sky
    // beyond a level horizon); lines mostly farther off the paper than a
    // pale part lies are another print laid close, its gap to this one
    // blurred short of the paper's tone so that no line near the paper
    // shows between them. So too where the way out ran off the scan at an
    // end: a neighbour laid against the same edge of the glass, its gap to
    // this one blurred, ends in the border's own blur, which reads as
    // paper; a pale part of this print's picture ends in the paper beside
    // it.
    if ((edged || cutLines[0] > 0 || cutLines[1] > 0) && 2 * strongLines > printLines)
        return 0.0;
    // Something beside a neighbouring side all along the way out is the
    // rest of the print only where the print goes on past that side within
    // the rectangle too: paper there makes that side the print's own, and
    // what lies beyond the way out another print laid close, its gap to
    // this one blurred short of the paper's tone.
    for (int end = 0; end < 2; ++end) {
        if (blocked[end] <= reach.band)
            continue;
        double inside = 0.0;
        int insideLines = 0;
        for (int t = -int(reach.gap) - 1; t >= -int(reach.gap + reach.band); --t) {
            Line const line = LineBeyond(side, t);
            if (line.onScan && !line.off[end]) {
                inside += line.beyond[end];
                ++insideLines;
            }
        }
        if (insideLines > 0 && inside / insideLines < reach.level / 2.0)
            return 0.0;
    }
    // Paper beyond a neighbouring side deviates from the paper's level by
    // less than half the level; or, where the noise leaves the paper's own
    // deviation above that (a mean of deviations never falls below the
    // noise's), by no more than the paper lines the print ends in read,
    // within the quarter of the level a line of paper strays by.
    double const paperEnd = washed ? paperOut() : paperRead / paperLines;
    double const paperLevel = std::max(reach.level / 2.0, paperEnd + reach.level / 4.0);
    int sides = 0;
    // The sides with paper beyond them within half the level.
    int nearSides = 0;
    // Where the way out runs off the scan at one end, nothing is known
    // beyond that side there: a side read on fewer lines than it ran off
    // on says nothing of paper beyond it (a walk from a turned print by the
    // glass's edge across a neighbour laid against the same edge reads the
    // paper beyond that side on its first lines only).
    for (int end = 0; end < 2; ++end) {
        double const beside = beyond[end] / std::max(1, measured[end]);
        bool const paperBeyond
            = measured[end] > cutLines[end] && blocked[end] <= reach.band && beside < paperLevel;
        bool const shows
            = paperBeyond && withinLines[end] > 0 && within[end] / withinLines[end] - beside >= reach.level / 2.0;
        sides += shows ? 1 : 0;
        nearSides += shows && beside < reach.level / 2.0 ? 1 : 0;
        // A faint part that stops short of a side, paper beyond it, past
        // the blur of the side it grows from, is no part of a rectangle: a
        // fingerprint's smudge over the print's side, not its picture
        // fading out. Short of it is at the paper's level within a quarter
        // of the level, as a band hundreds of samples long shows it: a
        // picture fading out towards that side (a pale sky lighter along
        // it) stands off the paper there by less than half the level, but
        // by more than that. A faint part along the whole side is no smudge
        // however near the paper it fades by that side (snow's drifts
        // lightening to the lid's tone), where no edge runs along the side:
        // the ragged border of a washed-out part the print was found short
        // at. Past a plain edge along it, the print's own side, what lies
        // along the whole side is the paper shaded in the gap to a print
        // laid close.
        if (paperBeyond && pastLines[end] > 0 && withinPast[end] / pastLines[end] - beside < reach.level / 4.0
            && (edged || !AlongWholeSide(side, lastPrint, paperEnd)))
            return 0.0;
    }
    if (sides == 0 && !CarriesPicture(side, means, firstPaper, paperLines, lastPrint))
        return 0.0;
    // Where the paper is known by what its lines read only, a line before
    // the print ends that is no print and reads as near that paper as a
    // line of paper strays is paper too: the floor of a gap to another
    // print laid close, the paper's noise keeping it off what the bands
    // beside read. That other print, as any the walk ends in, is `shortest`
    // lines of print deep or more past the floor; less print than that
    // between such a line and the next, or the print's end, is this print's
    // own: a pale sky fading towards its edge, where single lines come as
    // near the paper, and the lamp's dark line along the edge. Nor is a line
    // among more lines of no print in a row than the two sides' blurs span,
    // no line within those blurs past it standing off it by the level: that
    // other print's edge rises so off the floor, the picture's own tone
    // climbs back from a dip more slowly.
    if (nearSides == 0) {
        int deep = 0;
        for (int t = lastPrint; t >= 1; --t) {
            if (printed[std::size_t(t)]) {
                ++deep;
            } else if (helds[std::size_t(t)] < paperEnd + reach.level / 4.0
                       && (FloorLines(printed, t) <= 2.0 * reach.gap
                           || RisesPast(means, t, lastPrint, 2.0 * reach.gap, helds[std::size_t(t)] + reach.level))) {
                if (deep >= reach.shortest)
                    return 0.0;
                deep = 0;
            }
        }
    } else if (edged) {
        // Past an edge along the side, with paper beside the way out, a gap
        // a few samples wide to another print at the lid's own tone shows
        // in the edge's blur as one line, read short of the paper beside
        // (the blur of both prints' sides darkens it) but as the paper the
        // walk ends in past that print: the edge's blur dips to it by the
        // level, and the other print rises from it by the level again
        // within its own blur, `shortest` lines of print deep or more.
        // A sky's tone crossing the paper's at its horizon reads in that
        // line whatever the blend there comes to, not the far paper; a
        // pale part fading towards the paper's tone climbs back from it
        // more slowly than a print's blur.
        int floor = 1;
        while (floor <= lastPrint && printed[std::size_t(floor)])
            ++floor;
        if (floor > 1 && floor <= reach.gap && floor < lastPrint
            && std::abs(helds[std::size_t(floor)] - paperEnd) < reach.level / 4.0
            && means[std::size_t(floor - 1)] >= means[std::size_t(floor)] + reach.level
            && printed[std::size_t(floor + 1)]
            && RisesPast(means, floor, lastPrint, reach.gap, means[std::size_t(floor)] + reach.level)) {
            int deep = 0;
            for (int t = floor + 1; t <= lastPrint; ++t)
                deep += printed[std::size_t(t)] ? 1 : 0;
            if (deep >= reach.shortest)
                return 0.0;
        }
    }
    // A compressed file rings beyond a sharp edge as far as the block its
    // colour is kept in reaches (`reach.ring`): a band a few levels off the
    // paper, less than a tenth of the step it rings about, which ends in
    // paper as a faint part does, but on the file's grid of blocks, all
    // along the side. What ends within a block of an edge along the side,
    // past its blur as near the paper as that, on that grid (within a line's
    // rounding and a line of blur past it), is the ring; an instant print's
    // frame about a dark picture, as faint and as narrow, ends where the
    // print does, off the grid or across it along a turned side.
    if (edged && lastPrint <= reach.ring && OnBlockGrid(side, lastPrint + 0.5, reach.ring)) {
        double band = 0.0;
        for (int t = int(reach.gap) + 1; t <= lastPrint; ++t)
            band += means[std::size_t(t)];
        band = band / std::max(1, lastPrint - int(reach.gap)) - paperEnd;
        Line const inside = LineBeyond(side, -reach.gap);
        if (inside.onScan && inside.mean - paperEnd >= 10.0 * band)
            return 0.0;
    }
    // The side where the deviation falls to half the print's level before
    // the blur (the line before the last print line).
    double const crest = means[std::size_t(lastPrint - 1)] / 2.0;
    for (int k = lastPrint; k <= walked; ++k)
        if (means[std::size_t(k)] < crest)
            return k - 1 + (means[std::size_t(k - 1)] - crest) / (means[std::size_t(k - 1)] - means[std::size_t(k)]);
    return lastPrint + 0.5;
}

// How far beyond the side from `a` to `b` the print goes on, or 0. Where the
// walk out finds no end, having run on into another print that crosses its
// lines (a turned neighbour slanting across them, so that no whole line of
// paper shows between the two), the faint part ended where that print
// began: walked again, those lines are read by the paper beside it. Only
// then: a picture's own dark parts stand along a faint part's lines so too.
// `atGap` tells whether the print ended at the floor of a gap to another
// print laid close; `settled` whether the first walk found the print ending
// at the side.
double FaintDepth(SidePlanes const& planes, FaintReach const& reach, PtVec2 const& a, PtVec2 const& b,
                  PtVec2 const& outward, std::vector<CropPhotos::RotatedFRectangle> const& whole, bool& atGap,
                  bool& settled)
{
    bool others = false;
    bool apart = false;
    settled = false;
    double const depth = WalkedDepth(planes, reach, a, b, outward, whole, false, false, others, atGap, settled, apart);
    bool again = false;
    // Where the bands beyond the neighbouring sides stood apart, the paper
    // beside may be the lower one alone (below).
    if (depth == 0.0 && apart) {
        bool crossed = false;
        bool gap = false;
        double const lower = WalkedDepth(planes, reach, a, b, outward, whole, false, true, crossed, gap, again, apart);
        if (lower > 0.0) {
            atGap = gap;
            return lower;
        }
    }
    if (depth > 0.0 || !others)
        return depth;
    return WalkedDepth(planes, reach, a, b, outward, whole, true, false, others, atGap, again, apart);
}

// The print's edge across one stretch of a side, from `-window` to
// `window` samples out from it: the paper is the outermost lines' level,
// the print's edge the outermost line off it by the level, with print
// inside it too; the edge lies where the lines cross halfway between the
// print's level just inside and the paper's, or at the crest of a thin line
// there standing out of a pale print, or at a sharp edge's own step past
// the ring about it. Nothing (false) when the outermost lines are no paper
// or no print shows.
bool StretchEdge(SidePlanes const& planes, FaintReach const& reach, PtVec2 const& start, PtVec2 const& along,
                 PtVec2 const& outward, int samples, int window, std::vector<double>& means, double& edge)
{
    means.assign(std::size_t(2 * window + 1), 0.0);
    for (int t = -window; t <= window; ++t) {
        double const x0 = start.x + t * outward.x;
        double const y0 = start.y + t * outward.y;
        // A straight line lies on the scan when both its ends do.
        for (int i : {0, samples - 1}) {
            double const x = x0 + i * along.x;
            double const y = y0 + i * along.y;
            if (!(x >= -0.5 && y >= -0.5 && x < planes.width - 0.5 && y < planes.height - 0.5))
                return false;
        }
        // Summed as integers, which a double holds exactly.
        std::int64_t sum = 0;
        for (int i = 0; i < samples; ++i)
            sum += planes.deviation[Nearest(y0 + i * along.y) * planes.width + Nearest(x0 + i * along.x)];
        means[std::size_t(t + window)] = double(sum) / samples;
    }
    auto mean = [&](int t) { return means[std::size_t(t + window)]; };
    double const paper = (mean(window) + mean(window - 1) + mean(window - 2)) / 3.0;
    if (paper >= reach.level)
        return false;
    for (int t = window - 3; t - 3 >= -window; --t) {
        if (mean(t) < paper + reach.level)
            continue;
        // Print inside it too, not a speck.
        if (mean(t - 1) < paper + reach.level || mean(t - 2) < paper + reach.level)
            return false;
        // A compressed file rings beyond a sharp edge as far as the block its
        // colour is kept in reaches (`reach.ring`): a band a few levels off
        // the paper whose outer end reads as a faint print's edge, out past
        // the print's own. The ring stands off the paper by less than a
        // tenth of the step it rings about and dies out across the block,
        // up and down by more than the level; an instant print's frame
        // about a dark picture stands as faint but level all across, and a
        // faint part of a print runs on past a dark picture's edge farther
        // than a block. Past a ring the edge is that step's.
        double const band = (mean(t - 2) + mean(t - 3)) / 2.0 - paper;
        for (int k = t - 3; k >= t - reach.ring && k - 3 >= -window; --k)
            if (mean(k) - paper >= 10.0 * band) {
                // The band from past the step's blur to the outer end's.
                double low = mean(t - 2), high = mean(t - 2);
                for (int j = k + 2; j < t - 2; ++j) {
                    low = std::min(low, mean(j));
                    high = std::max(high, mean(j));
                }
                if (high - low > reach.level)
                    t = k;
                break;
            }
        // A thin line along the edge that stands out of a pale print just
        // inside it as far as the print stands off the paper, or farther
        // (the shadow the lamp draws beside a faded print, or a dark line
        // the picture ends in), sets the halfway crossing on its own outer
        // flank, a line or two out where the blur spreads it; and where the
        // line stands out along part of a side only, the edge measured so
        // bends there, which a fit through the stretches reads as a turn.
        // Such a line lies within half a sample of the edge, whether just
        // outside it or just inside: the edge is taken at its crest. The
        // print runs up to it, no line of paper between them (a line past
        // a gap is a hair's, or a neighbour's).
        int crest = t;
        for (int k = t - 1; k >= t - 3; --k)
            crest = mean(k) > mean(crest) ? k : crest;
        bool along = crest - 4 >= -window && mean(crest) >= mean(crest - 1);
        for (int k = crest - 1; k >= crest - 4 && along; --k)
            along = mean(k) > paper;
        double const inside = along ? (mean(crest - 3) + mean(crest - 4)) / 2.0 : 0.0;
        if (along && mean(crest) - inside >= std::max(reach.level, inside - paper)) {
            // The crest between samples, where a parabola through the lines
            // about it peaks.
            double const before = mean(crest - 1), at = mean(crest), after = mean(crest + 1);
            double const bend = before - 2.0 * at + after;
            edge = crest + (bend < 0.0 ? std::clamp(0.5 * (before - after) / bend, -0.5, 0.5) : 0.0);
            return true;
        }
        double const print = (mean(t - 2) + mean(t - 3)) / 2.0;
        double const half = (print + paper) / 2.0;
        for (int k = t - 2; k < window; ++k)
            if (mean(k) >= half && mean(k + 1) < half) {
                edge = k + (mean(k) - half) / (mean(k) - mean(k + 1));
                return true;
            }
        return false;
    }
    return false;
}

} // namespace

bool FitFaintSides(SidePlanes const& planes, FaintReach const& reach, double stretch, double turn,
                   CropPhotos::RotatedFRectangle& rect)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    EdgePoints points[4];
    std::vector<double> means;
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(corners, orientation, k);
        if (!(side.length > 0.0))
            return false;
        double const usable = side.length - 2.0 * reach.gap;
        int const stretches = int(std::floor(usable / stretch));
        if (stretches < 3)
            continue;
        double const each = usable / stretches;
        // Far enough across to take the turn at the side's ends.
        double const slope = std::tan(turn * 3.14159265358979323846 / 180.0);
        int const window = int(std::ceil(std::max(2.0 * reach.gap, slope * side.length / 2.0 + reach.gap)));
        for (int j = 0; j < stretches; ++j) {
            double const from = reach.gap + j * each;
            PtVec2 const start {side.a.x + from * side.along.x, side.a.y + from * side.along.y};
            double edge = 0.0;
            if (StretchEdge(planes, reach, start, side.along, side.outward, int(each), window, means, edge))
                points[k].push_back(PtVec2 {from + each / 2.0 - side.length / 2.0, edge});
        }
        // Half the side along one straight edge, or the side stays.
        if (!StraightEdgeOfStretches(points[k], 1.5, std::size_t(stretches / 2 + 1)))
            points[k].clear();
    }
    return MoveSidesOntoEdges(rect, points, 0.5);
}

bool ExtendFaintSides(SidePlanes const& planes, FaintReach const& reach, CropPhotos::RotatedFRectangle& rect,
                      std::vector<CropPhotos::RotatedFRectangle> const& whole)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    // A piece of a print grows side by side, as long as a side moves: each
    // side that moves opens the way for its neighbours. A side moved to the
    // floor of a gap to another print laid close stays there: walked again,
    // its lines start in that print's blur. A side the print was found to
    // end at, paper just past its blur, is the print's own and stays too:
    // walked again along the longer side a neighbour's move leaves, the blur
    // and the lamp's line beside it, read with the corner grown next to
    // another print, may pass for a faint band `shortest` deep.
    bool moved = false;
    bool atGap[4] = {false, false, false, false};
    bool settled[4] = {false, false, false, false};
    for (bool again = true; again;) {
        again = false;
        for (int k = 0; k < 4; ++k) {
            if (atGap[k] || settled[k])
                continue;
            PtVec2 const& a = corners[k];
            PtVec2 const& b = corners[(k + 1) % 4];
            PtVec2 d;
            CropPhotos::Minus(b, a, d);
            double const length = CropPhotos::Norm(d);
            if (!(length > 0.0))
                continue;
            PtVec2 const outward {orientation * d.y / length, -orientation * d.x / length};
            bool gap = false;
            double const depth = FaintDepth(planes, reach, a, b, outward, whole, gap, settled[k]);
            if (depth <= 0.0)
                continue;
            atGap[k] = gap;
            for (int j : {k, (k + 1) % 4}) {
                corners[j].x += depth * outward.x;
                corners[j].y += depth * outward.y;
            }
            moved = true;
            again = true;
        }
    }
    if (moved)
        CropPhotos::PtVec2RectToRotatedFRectangle(corners, rect);
    return moved;
}

} // namespace cropscan
