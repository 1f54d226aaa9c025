#include "EdgePoints.h"

#include "SideFit.h"
#include "crop/EdgeLines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace cropscan {

using CropPhotos::PtVec2;

RectangleSide SideOf(PtVec2 const (&corners)[4], double orientation, int k)
{
    RectangleSide side {corners[k], {0.0, 0.0}, {0.0, 0.0}, 0.0};
    PtVec2 d;
    CropPhotos::Minus(corners[(k + 1) % 4], side.a, d);
    side.length = CropPhotos::Norm(d);
    if (side.length > 0.0) {
        side.along = PtVec2 {d.x / side.length, d.y / side.length};
        side.outward = PtVec2 {orientation * side.along.y, -orientation * side.along.x};
    }
    return side;
}

double NearestBeyond(RectangleSide const& side, double from, double to,
                     std::vector<CropPhotos::RotatedFRectangle> const& others)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (CropPhotos::RotatedFRectangle const& other : others) {
        // The rectangle in the side's terms (along it, out from it), cut to
        // the stretch one edge at a time: the least distance out lies at a
        // corner of what is left.
        std::vector<PtVec2> polygon;
        for (CropPhotos::FPoint const& p : {other.p0, other.p1, other.p2, other.p3}) {
            double const dx = p.x - side.a.x;
            double const dy = p.y - side.a.y;
            polygon.push_back(PtVec2 {dx * side.along.x + dy * side.along.y, dx * side.outward.x + dy * side.outward.y});
        }
        for (double const sign : {1.0, -1.0}) {
            double const bound = sign > 0.0 ? from : to;
            std::vector<PtVec2> kept;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                PtVec2 const& p = polygon[i];
                PtVec2 const& q = polygon[(i + 1) % polygon.size()];
                double const dp = sign * (p.x - bound);
                double const dq = sign * (q.x - bound);
                if (dp >= 0.0)
                    kept.push_back(p);
                if ((dp >= 0.0) != (dq >= 0.0)) {
                    double const f = dp / (dp - dq);
                    kept.push_back(PtVec2 {p.x + f * (q.x - p.x), p.y + f * (q.y - p.y)});
                }
            }
            polygon = kept;
        }
        double least = std::numeric_limits<double>::infinity();
        for (PtVec2 const& p : polygon)
            least = std::min(least, p.y);
        // A rectangle over the side itself is no neighbour beyond it.
        if (least > 0.0)
            nearest = std::min(nearest, least);
    }
    return nearest;
}

namespace {

// The least-squares line through the points: false where they stand at
// one place along the side.
bool FitLine(EdgePoints const& points, double& slope, double& edge)
{
    double su = 0.0, se = 0.0, suu = 0.0, sue = 0.0;
    for (PtVec2 const& p : points) {
        su += p.x;
        se += p.y;
        suu += p.x * p.x;
        sue += p.x * p.y;
    }
    double const n = double(points.size());
    double const spread = suu - su * su / n;
    if (!(spread > 0.0))
        return false;
    slope = (sue - su * se / n) / spread;
    edge = (se - slope * su) / n;
    return true;
}

} // namespace

double Median(std::vector<double> values)
{
    auto const middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

bool StraightEdge(EdgePoints& points, double within, std::size_t least, double* slopeOut)
{
    EdgePoints kept = points;
    double line = 0.0;
    for (int round = 0; round < 2; ++round) {
        double slope = 0.0, edge = 0.0;
        if (kept.size() < std::max<std::size_t>(least, 2) || !FitLine(kept, slope, edge))
            return false;
        line = slope;
        EdgePoints on;
        for (PtVec2 const& p : kept)
            if (std::fabs(p.y - edge - slope * p.x) <= within)
                on.push_back(p);
        kept = std::move(on);
    }
    if (kept.size() < least)
        return false;
    points = std::move(kept);
    if (slopeOut != nullptr)
        *slopeOut = line;
    return true;
}

bool StraightEdgeOfStretches(EdgePoints& points, double within, std::size_t least)
{
    // A stretch whose edge strays far (a speck, a line of the picture taken
    // for the edge) pulls a least-squares line through a few stretches off
    // all the others, and a cut about that line would throw them out with
    // it: the point farthest off the line goes, one at a time, and the line
    // is fitted again without it.
    EdgePoints kept = points;
    for (;;) {
        double slope = 0.0, edge = 0.0;
        if (kept.size() < std::max<std::size_t>(least, 2) || !FitLine(kept, slope, edge))
            return false;
        auto const off = [&](PtVec2 const& p) { return std::fabs(p.y - edge - slope * p.x); };
        auto const farthest = std::max_element(kept.begin(), kept.end(),
                                               [&](PtVec2 const& a, PtVec2 const& b) { return off(a) < off(b); });
        if (off(*farthest) <= within)
            break;
        kept.erase(farthest);
    }
    points = std::move(kept);
    return true;
}

bool MoveSidesOntoEdges(CropPhotos::RotatedFRectangle& rect, EdgePoints const (&points)[4], double still)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    // The slope from every side's points about that side's own mean.
    double products = 0.0, squares = 0.0;
    double meanAlong[4] = {0.0, 0.0, 0.0, 0.0};
    double meanEdge[4] = {0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < 4; ++k) {
        if (points[k].empty())
            continue;
        for (PtVec2 const& p : points[k]) {
            meanAlong[k] += p.x;
            meanEdge[k] += p.y;
        }
        meanAlong[k] /= double(points[k].size());
        meanEdge[k] /= double(points[k].size());
        for (PtVec2 const& p : points[k]) {
            products += (p.x - meanAlong[k]) * (p.y - meanEdge[k]);
            squares += (p.x - meanAlong[k]) * (p.x - meanAlong[k]);
        }
    }
    if (!(squares > 0.0))
        return false;
    double slope = products / squares;
    // The edge of one side alone, the others showing none, sets the turn
    // only where it is straight: a faint part's edge lies where the print's
    // own tone just inside it sets the halfway crossing, and beside the
    // picture's sharp edge it may lie a sample or more farther out, a step
    // along the side that a line through all its points reads as a turn.
    // Such an edge turns in one half of the side, or in neither, where a
    // straight one turns in each half as it does over its whole length;
    // else the turn the print was fitted at holds.
    int withPoints = 0;
    for (EdgePoints const& side : points)
        withPoints += side.empty() ? 0 : 1;
    if (withPoints == 1) {
        EdgePoints alone;
        for (EdgePoints const& side : points)
            alone.insert(alone.end(), side.begin(), side.end());
        std::sort(alone.begin(), alone.end(), [](PtVec2 const& a, PtVec2 const& b) { return a.x < b.x; });
        auto const middle = alone.begin() + std::ptrdiff_t(alone.size() / 2);
        auto const turnsAlike = [&](EdgePoints const& half) {
            double turn = 0.0, edge = 0.0;
            return FitLine(half, turn, edge) && std::fabs(turn - slope) <= std::fabs(slope) / 2.0;
        };
        // A turn that moves the side by less than a sample over the length
        // its points cover is within their noise, and tells nothing either
        // way: its halves may well differ by more than half of it.
        bool const withinNoise = std::fabs(slope) * (alone.back().x - alone.front().x) < 1.0;
        if (!withinNoise
            && (!turnsAlike(EdgePoints(alone.begin(), middle)) || !turnsAlike(EdgePoints(middle, alone.end()))))
            slope = 0.0;
    }
    CropPhotos::detail::EdgeLine lines[4];
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(corners, orientation, k);
        if (!(side.length > 0.0))
            return false;
        // The side's offset at its middle.
        double const offset = points[k].empty() ? 0.0 : meanEdge[k] - slope * meanAlong[k];
        double const half = side.length / 2.0;
        for (auto [end, u] : {std::pair {&lines[k].a, -half}, std::pair {&lines[k].b, half}}) {
            double const across = offset + slope * u;
            *end = PtVec2 {side.a.x + (u + half) * side.along.x + across * side.outward.x,
                           side.a.y + (u + half) * side.along.y + across * side.outward.y};
        }
    }
    PtVec2 fitted[4];
    bool moved = false;
    for (int k = 0; k < 4; ++k) {
        if (!CropPhotos::detail::CrossingOfLines(lines[(k + 3) % 4], lines[k], fitted[k]))
            return false;
        moved = moved || std::hypot(fitted[k].x - corners[k].x, fitted[k].y - corners[k].y) > still;
    }
    if (!moved)
        return false;
    CropPhotos::PtVec2RectToRotatedFRectangle(fitted, rect);
    return true;
}

std::optional<double> DeckleTips(EdgePoints const& points, DeckleShape const& shape)
{
    if (points.size() < 3)
        return std::nullopt;
    // The points' line, which a slight turn of the side off its edge tilts.
    double slope = 0.0, mean = 0.0;
    if (!FitLine(points, slope, mean))
        return std::nullopt;
    // The swings about the line, in turn above and below it by more than
    // the samples' noise: each swing above, its highest point (a tip);
    // each below, its lowest (a valley).
    constexpr double kNoise = 0.5;
    struct Swing {
        std::size_t at;
        bool above;
    };
    std::vector<Swing> swings;
    for (std::size_t i = 0; i < points.size(); ++i) {
        PtVec2 const& p = points[i];
        double const off = p.y - mean - slope * p.x;
        if (std::fabs(off) < kNoise)
            continue;
        bool const above = off > 0.0;
        if (swings.empty() || swings.back().above != above)
            swings.push_back(Swing {i, above});
        else if (above ? p.y > points[swings.back().at].y : p.y < points[swings.back().at].y)
            swings.back().at = i;
    }
    // How high the edge climbs from the valley at `from` towards the point
    // at `to` along a scallop's flank: a flank rises a sample or so for each
    // sample along, and never leaps across twice that between neighbouring
    // places, where the edge read on a line beside it (the lamp's, the
    // picture's) here and there does.
    auto const climbs = [&](std::size_t from, std::size_t to) {
        double highest = points[from].y;
        for (std::size_t i = from; i != to;) {
            std::size_t const j = to > from ? i + 1 : i - 1;
            if (std::fabs(points[j].y - points[i].y) > 2.0 * std::max(1.0, std::fabs(points[j].x - points[i].x)))
                break;
            highest = std::max(highest, points[j].y);
            i = j;
        }
        return highest;
    };
    // Scallops: a tip, the valley after it, whose flanks climb as deep as
    // the shape's from it towards both, and the next tip, at a spacing
    // within the shape's.
    std::vector<double> tips;
    std::vector<double> spacings;
    for (std::size_t i = 0; i + 2 < swings.size(); ++i) {
        PtVec2 const& tip = points[swings[i].at];
        PtVec2 const& valley = points[swings[i + 1].at];
        PtVec2 const& next = points[swings[i + 2].at];
        if (!swings[i].above
            || std::min(climbs(swings[i + 1].at, swings[i].at), climbs(swings[i + 1].at, swings[i + 2].at)) - valley.y
                < shape.depth)
            continue;
        double const spacing = next.x - tip.x;
        if (spacing < shape.spacing || spacing > shape.widest)
            continue;
        tips.push_back(tip.y);
        spacings.push_back(spacing);
    }
    if (spacings.size() < 3)
        return std::nullopt;
    // Alike all along the side: most spacings within a third of their
    // median, and as many scallops as that spacing fits in two thirds of the
    // length the points cover.
    double const usual = Median(spacings);
    std::size_t const alike = std::size_t(std::count_if(spacings.begin(), spacings.end(), [&](double s) {
        return std::fabs(s - usual) <= usual / 3.0;
    }));
    double const covered = points.back().x - points.front().x;
    if (4 * alike < 3 * spacings.size() || 3.0 * double(spacings.size() + 1) * usual < 2.0 * covered)
        return std::nullopt;
    return Median(tips);
}

} // namespace cropscan
