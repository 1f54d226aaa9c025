#include "ScanBorder.h"

#include "EdgePoints.h"
#include "crop/PtVec2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace cropscan {

namespace {

using CropPhotos::PtVec2;

// How far across a side its own blur and the smoothing's reach.
constexpr int kBlur = int(kOnBorder);

// One side of the print, with the planes it is measured on.
struct BorderSide : RectangleSide {
    SidePlanes const& planes;
    BorderReach const& reach;

    PtVec2 At(double u, double t) const
    {
        return PtVec2 {a.x + u * along.x + t * outward.x, a.y + u * along.y + t * outward.y};
    }
    // The plane's sample nearest p, or -1 off the scan.
    int Sample(std::uint8_t const* plane, PtVec2 const& p) const
    {
        long const x = NearestSample(p.x);
        long const y = NearestSample(p.y);
        if (x < 0 || y < 0 || x >= planes.width || y >= planes.height)
            return -1;
        return plane[std::ptrdiff_t(y) * planes.width + x];
    }
};

// How many samples of a line lie on the scan, and how many of them hold
// print (off the paper by the level).
struct LineShare {
    int onScan = 0;
    int print = 0;
};

// The line `t` samples beyond the side, from `from` to `to` along it.
LineShare PrintAlong(BorderSide const& side, double t, int from, int to)
{
    LineShare share;
    for (int u = from; u <= to; ++u) {
        int const d = side.Sample(side.planes.deviation, side.At(u, t));
        if (d < 0)
            continue;
        ++share.onScan;
        share.print += d >= side.reach.level ? 1 : 0;
    }
    return share;
}

// Whether each line parallel to the side, a sample apart from three beyond
// it (past its own blur and the smoothing's: there a dark print still
// stands out of the paper, and a bright margin and a dark picture may mix
// to the paper's tone) out to `depth`, holds print: a quarter or more of
// its samples on the scan off the paper by the level.
bool PrintToBorder(BorderSide const& side, double depth)
{
    int const lines = int(std::floor(depth));
    int const steps = int(std::floor(side.length));
    for (int t = kBlur; t <= lines; ++t) {
        LineShare const line = PrintAlong(side, t, 0, steps);
        if (4 * line.print < line.onScan)
            return false;
    }
    return true;
}

// Edge points along the line across the side at `u` (0 or the side's
// length: a neighbouring side's line) from `from` to `to` samples beyond
// the side, as far as it stays on the scan: how many of its steps farther
// than reach from the border (along the border itself no edge shows,
// whatever lies there) have an edge point within reach across the line.
struct EdgeCount {
    int marked = 0;
    int walked = 0;
    // Along two thirds of the steps or more; false with none.
    bool Most() const { return walked > 0 && 3 * marked >= 2 * walked; }
};

EdgeCount EdgesAcross(BorderSide const& side, double u, int from, int to)
{
    int const across = std::max(1, int(std::lround(side.reach.across)));
    EdgeCount count;
    for (int t = from; t <= to; ++t) {
        PtVec2 const p = side.At(u, t);
        if (std::min(p.x, p.y) < kOnBorder || p.x > side.planes.width - 1 - kOnBorder
            || p.y > side.planes.height - 1 - kOnBorder)
            continue;
        ++count.walked;
        for (int v = -across; v <= across; ++v)
            if (side.Sample(side.planes.edges, side.At(u + v, t)) == 255) {
                ++count.marked;
                break;
            }
    }
    return count;
}

// The same along the line `t` samples beyond the side, from `from` to
// `to` along it.
EdgeCount EdgesAlong(BorderSide const& side, double t, int from, int to)
{
    int const across = std::max(1, int(std::lround(side.reach.across)));
    EdgeCount count;
    for (int u = from; u <= to; ++u) {
        if (side.Sample(side.planes.edges, side.At(u, t)) < 0)
            continue;
        ++count.walked;
        for (int v = -across; v <= across; ++v)
            if (side.Sample(side.planes.edges, side.At(u, t + v)) == 255) {
                ++count.marked;
                break;
            }
    }
    return count;
}

// Where a side wholly off the scan, `depth` samples beyond the scan's
// farthest point, has taken in the lid's dark band along the glass's edge:
// the band stands off the paper all along the border, on past the side's
// ends, and touches the print at a corner at most, a line of paper between
// them along the rest. The side then comes in to the innermost line of
// that paper, no farther than `deepest` in; nothing when the lines in from
// the border hold print that far, or the band ends with the print (a print
// running off the scan with a pale part of its own).
std::optional<double> PaperBeforeBand(BorderSide const& side, double depth, double deepest)
{
    int const length = int(std::floor(side.length));
    // The band's line past the border's blur, beyond the side's ends (past
    // a corner's blur, for a quarter of the side's length): print along
    // three quarters of it or more.
    double const band = depth - kBlur;
    LineShare const before = PrintAlong(side, band, -length / 4, -kBlur);
    LineShare const after = PrintAlong(side, band, length + kBlur, length + length / 4);
    int const onScan = before.onScan + after.onScan;
    if (onScan == 0 || 4 * (before.print + after.print) < 3 * onScan)
        return std::nullopt;
    std::optional<double> paper;
    for (double t = band; t >= depth - deepest; t -= 1.0) {
        LineShare const line = PrintAlong(side, t, 0, length);
        // A line mostly off the scan tells nothing. The strip of paper
        // narrows to nothing where the band touches the print, and the
        // blurs of both their edges reach into it: a third of a line's
        // samples paper is paper between them.
        if (2 * line.onScan < length)
            continue;
        if (3 * line.print < 2 * line.onScan)
            paper = t;
        else if (paper)
            break;
    }
    // The print shows its own edge along the paper, as a print's side.
    if (!paper || !EdgesAlong(side, *paper - 1.0, 0, length).Most())
        return std::nullopt;
    return paper;
}

// What the neighbouring side through the corner at `u` says of the print
// beyond the side: a neighbour that is an edge of the print (edge points
// along two thirds of it) goes on as one beyond the side, out to `depth`,
// along two thirds of the way, or it ends there; a neighbour without an
// edge of its own (one lying on the border, or where the print's tone nears
// the paper's) tells nothing, and so does one whose way beyond the side lies
// all within the border's blur.
enum class Neighbour { kEnds, kTellsNothing, kGoesOn };

Neighbour NeighbourBeyond(BorderSide const& side, double u, double neighbourLength, double depth)
{
    int const gap = std::max(1, int(std::lround(side.reach.across)));
    if (AlongBorder(side.planes, side.At(u, 0.0), side.At(u, -neighbourLength))
        || !EdgesAcross(side, u, -int(std::floor(neighbourLength)) + gap, -gap).Most())
        return Neighbour::kTellsNothing;
    EdgeCount const beyond = EdgesAcross(side, u, 1, int(std::floor(depth)));
    if (beyond.walked == 0)
        return Neighbour::kTellsNothing;
    return beyond.Most() ? Neighbour::kGoesOn : Neighbour::kEnds;
}

// Whether the neighbours let the side go out: neither ends at it, and one
// at least goes on beyond it. Where neither shows anything beyond the side
// (a print in the scan's corner, one end of the side on the next border
// and the other within this border's blur; or neighbours with no edge of
// their own) only the lines between the side and the border are left to go
// by, and a few samples of the lid in a corner packed with prints, its level
// there guessed from farther off, read as print as well as a print's own
// part would: such a side stays.
bool NeighboursGoOn(BorderSide const& side, double neighbourLength, double depth)
{
    Neighbour const first = NeighbourBeyond(side, 0.0, neighbourLength, depth);
    Neighbour const second = NeighbourBeyond(side, side.length, neighbourLength, depth);
    return first != Neighbour::kEnds && second != Neighbour::kEnds
        && (first == Neighbour::kGoesOn || second == Neighbour::kGoesOn);
}

} // namespace

double ScanBeyond(RectangleSide const& side, std::int32_t width, std::int32_t height)
{
    double const right = width - 1.0;
    double const bottom = height - 1.0;
    std::vector<PtVec2> polygon {{0.0, 0.0}, {right, 0.0}, {right, bottom}, {0.0, bottom}};
    // Sutherland-Hodgman: the part where `inside` is not negative.
    auto clip = [&polygon](auto const& inside) {
        std::vector<PtVec2> kept;
        for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
            PtVec2 const& p = polygon[i];
            PtVec2 const& q = polygon[(i + 1) % n];
            double const sp = inside(p);
            double const sq = inside(q);
            if (sp >= 0.0)
                kept.push_back(p);
            if ((sp >= 0.0) != (sq >= 0.0)) {
                double const t = sp / (sp - sq);
                kept.push_back(PtVec2 {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
        polygon.swap(kept);
    };
    clip([&](PtVec2 const& p) { return side.Along(p); });
    clip([&](PtVec2 const& p) { return side.length - side.Along(p); });
    double farthest = polygon.empty() ? 0.0 : -1e300;
    for (PtVec2 const& p : polygon)
        farthest = std::max(farthest, side.Across(p));
    return farthest;
}

bool ReachScanBorder(SidePlanes const& planes, BorderReach const& reach, CropPhotos::RotatedFRectangle& rect)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    // A side moved to the border may leave a neighbour of its own running
    // along the border, where no edge can show: that neighbour is looked
    // at again.
    bool moved = false;
    for (int pass = 0; pass < 4; ++pass) {
        double depths[4] = {0.0, 0.0, 0.0, 0.0};
        PtVec2 outwards[4] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
        bool any = false;
        for (int k = 0; k < 4; ++k) {
            BorderSide const side {SideOf(corners, orientation, k), planes, reach};
            if (!(side.length > 0.0))
                continue;
            outwards[k] = side.outward;
            double const depth = ScanBeyond(side, planes.width, planes.height);
            double const neighbourLength = SideOf(corners, orientation, (k + 1) % 4).length;
            // A side wholly off the scan passes through the print's last
            // point on it. A side within the blur of the border is on it,
            // as far as the planes can tell.
            if (depth < -1e-6) {
                depths[k] = PaperBeforeBand(side, depth, neighbourLength / 4.0).value_or(depth);
                any = true;
                continue;
            }
            if (depth < kBlur || !PrintToBorder(side, depth) || !NeighboursGoOn(side, neighbourLength, depth))
                continue;
            depths[k] = depth;
            any = true;
        }
        if (!any)
            break;
        // Each side from the rectangle as it was: moving one changes where
        // its neighbours end, not where they lie.
        for (int k = 0; k < 4; ++k)
            for (int j : {k, (k + 1) % 4}) {
                corners[j].x += depths[k] * outwards[k].x;
                corners[j].y += depths[k] * outwards[k].y;
            }
        moved = true;
    }
    if (moved)
        CropPhotos::PtVec2RectToRotatedFRectangle(corners, rect);
    return moved;
}

} // namespace cropscan
