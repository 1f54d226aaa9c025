#include "FaintSides.h"

#include "crop/PtVec2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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
    // The mean deviation in the bands just inside the first and the last
    // neighbouring side, and in the bands beyond them.
    double within[2] = {0.0, 0.0};
    double beyond[2] = {0.0, 0.0};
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

// The line `t` samples beyond the side.
Line LineBeyond(SideLines const& side, double t)
{
    Line line;
    SidePlanes const& planes = side.planes;
    double const x0 = side.a.x + t * side.outward.x;
    double const y0 = side.a.y + t * side.outward.y;
    // Whole samples along the line, from the far end of the band beyond the
    // first neighbouring side to the far end of the one beyond the last.
    double const gap = side.reach.gap;
    double const band = side.reach.band;
    double const length = side.length;
    double const first = -gap - band;
    double const last = length + gap + band;
    for (double u : {first, last}) {
        long const x = std::lround(x0 + u * side.along.x);
        long const y = std::lround(y0 + u * side.along.y);
        if (x < 0 || y < 0 || x >= planes.width || y >= planes.height)
            return line;
    }
    double sum = 0.0;
    double count = 0.0;
    double reaching = 0.0;
    double withinSums[2] = {0.0, 0.0};
    double withinCounts[2] = {0.0, 0.0};
    double beyondSums[2] = {0.0, 0.0};
    double beyondCounts[2] = {0.0, 0.0};
    int const steps = int(std::floor(last - first));
    for (int i = 0; i <= steps; ++i) {
        double const u = first + i;
        long const x = std::lround(x0 + u * side.along.x);
        long const y = std::lround(y0 + u * side.along.y);
        double const d = planes.deviation[std::ptrdiff_t(y) * planes.width + x];
        int const end = u < length / 2.0 ? 0 : 1;
        if (u < -gap || u > length + gap) {
            beyondSums[end] += d;
            beyondCounts[end] += 1.0;
        } else if (u >= gap && u <= length - gap) {
            sum += d;
            count += 1.0;
            reaching += d >= side.reach.level ? 1.0 : 0.0;
            if (u < gap + band || u > length - gap - band) {
                withinSums[end] += d;
                withinCounts[end] += 1.0;
            }
        }
    }
    if (count == 0.0 || withinCounts[0] == 0.0 || withinCounts[1] == 0.0 || beyondCounts[0] == 0.0
        || beyondCounts[1] == 0.0)
        return line;
    line.onScan = true;
    line.mean = sum / count;
    line.share = reaching / count;
    for (int end = 0; end < 2; ++end) {
        line.within[end] = withinSums[end] / withinCounts[end];
        line.beyond[end] = beyondSums[end] / beyondCounts[end];
    }
    return line;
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
            long const x = std::lround(side.a.x + u * side.along.x + v * side.outward.x);
            long const y = std::lround(side.a.y + u * side.along.y + v * side.outward.y);
            if (x >= 0 && y >= 0 && x < side.planes.width && y < side.planes.height
                && side.planes.edges[std::ptrdiff_t(y) * side.planes.width + x] == 255) {
                ++marked;
                break;
            }
        }
    }
    return marked >= needed;
}

// How far beyond the side from `a` to `b` the print goes on (at most
// `deepest` samples), or 0.
double FaintDepth(SidePlanes const& planes, FaintReach const& reach, PtVec2 const& a, PtVec2 const& b,
                  PtVec2 const& outward, double deepest)
{
    PtVec2 d;
    CropPhotos::Minus(b, a, d);
    double const length = CropPhotos::Norm(d);
    if (!(length > 2.0 * (reach.gap + reach.band)))
        return 0.0;
    SideLines const side {planes, reach, a, PtVec2 {d.x / length, d.y / length}, outward, length};
    // A side with an edge along most of it is the print's own.
    if (EdgeAlongMost(side))
        return 0.0;
    // Out from the side, line by line: print (most samples off the paper by
    // the level), paper (no more off it than the bands beyond the
    // neighbouring sides, which are paper all along), or faint between them
    // (where the picture's tone crosses the paper's). The walk ends in two
    // lines of paper, or in one before a line with something beside the
    // sides too (the lid, a speck, another print): no print goes on there.
    std::vector<double> means {0.0};
    double within[2] = {0.0, 0.0};
    double beyond[2] = {0.0, 0.0};
    int measured = 0;
    int besides = 0;
    int printLines = 0;
    int lastPrint = 0;
    int run = 0;
    bool previousPrint = false;
    int paperLines = 0;
    int firstPaper = 0;
    bool ended = false;
    int const limit = int(std::floor(deepest));
    for (int t = 1; t <= limit && !ended; ++t) {
        Line const line = LineBeyond(side, t);
        if (!line.onScan)
            return 0.0;
        means.push_back(line.mean);
        if (line.beyond[0] >= 2.0 * reach.level || line.beyond[1] >= 2.0 * reach.level) {
            // Something beside the sides: past paper, where the print has
            // ended; else a speck, passed over, or more (the lid).
            ended = paperLines > 0;
            if (ended || ++besides > reach.band)
                break;
            continue;
        }
        beyond[0] += line.beyond[0];
        beyond[1] += line.beyond[1];
        ++measured;
        double const paper = (beyond[0] + beyond[1]) / (2.0 * measured);
        if (line.share >= 0.5) {
            // Print again past paper is another print, or a picture with
            // the paper's tone across it: left alone.
            if (paperLines > 0)
                return 0.0;
            ++printLines;
            run = previousPrint ? run + 1 : 1;
            lastPrint = t;
            within[0] += line.within[0];
            within[1] += line.within[1];
        } else if (line.mean < paper + reach.level / 4.0) {
            if (paperLines++ == 0)
                firstPaper = t;
            ended = paperLines == 2;
        } else if (paperLines > 0) {
            return 0.0;
        }
        previousPrint = line.share >= 0.5;
    }
    int const walked = int(means.size()) - 1;
    // The print ends in a band of print lines `shortest` deep or more, then
    // paper past a line or so of blur; most of the way is print; and along
    // all of it the print reaches its neighbouring sides with paper beyond
    // them.
    if (!ended || run < reach.shortest || firstPaper > lastPrint + 2 || 3 * printLines < lastPrint)
        return 0.0;
    for (int end = 0; end < 2; ++end) {
        double const beside = beyond[end] / measured;
        if (beside >= reach.level || within[end] / printLines - beside < reach.level / 2.0)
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

} // namespace

bool ExtendFaintSides(SidePlanes const& planes, FaintReach const& reach, CropPhotos::RotatedFRectangle& rect)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    bool moved = false;
    for (int k = 0; k < 4; ++k) {
        PtVec2 const& a = corners[k];
        PtVec2 const& b = corners[(k + 1) % 4];
        PtVec2 d, across;
        CropPhotos::Minus(b, a, d);
        CropPhotos::Minus(corners[(k + 2) % 4], b, across);
        double const length = CropPhotos::Norm(d);
        if (!(length > 0.0))
            continue;
        PtVec2 const outward {orientation * d.y / length, -orientation * d.x / length};
        double const depth = FaintDepth(planes, reach, a, b, outward, CropPhotos::Norm(across));
        if (depth <= 0.0)
            continue;
        for (int j : {k, (k + 1) % 4}) {
            corners[j].x += depth * outward.x;
            corners[j].y += depth * outward.y;
        }
        moved = true;
    }
    if (moved)
        CropPhotos::PtVec2RectToRotatedFRectangle(corners, rect);
    return moved;
}

} // namespace cropscan
