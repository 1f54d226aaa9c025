#include "PaperSeams.h"

#include "EdgePoints.h"
#include "PaperLevel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

namespace cropscan {

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x;
    double y;
};

// A seam across the rectangle: from `start` on one side, running along
// `run` (unit) for `length`; `normal` is across it.
struct Seam {
    Vec start;
    Vec run;
    double length;
    double offset; // where it crosses the rectangle's middle, across
    double paper;  // the share of its samples that are paper
    double own;    // the share of its samples that are paper themselves
};

// The least and most x and y of a rectangle's corners.
struct Bounds {
    double x0;
    double y0;
    double x1;
    double y1;
};

Bounds BoundsOf(RotatedFRectangle const& rect)
{
    Bounds b {1e300, 1e300, -1e300, -1e300};
    for (FPoint const& p : {rect.p0, rect.p1, rect.p2, rect.p3}) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Where the paper lies within a sample of each sample of a part of the page
// (a rectangle's bounds and a sample about them), at a sample or halfway
// from it to the next (`between`): a sample none of whose eight neighbours
// nor itself is so cannot be paper, nor have paper a sample beside it or
// halfway to it in any direction. Most lines tried as seams cross a
// picture and fail on such samples, which this says at one look; outside
// the part it says nothing.
class NearPaper {
public:
    NearPaper(std::uint8_t const* paper, std::uint8_t const* between, std::int32_t width, std::int32_t height,
              RotatedFRectangle const& rect)
    {
        auto const [x0, y0, x1, y1] = BoundsOf(rect);
        if (!(x0 <= x1 && y0 <= y1 && std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1)
              && std::isfinite(y1)))
            return;
        mLeft = std::max(0L, long(std::floor(x0)) - 1);
        mTop = std::max(0L, long(std::floor(y0)) - 1);
        long const right = std::min(long(width) - 1, long(std::ceil(x1)) + 1);
        long const bottom = std::min(long(height) - 1, long(std::ceil(y1)) + 1);
        if (mLeft > right || mTop > bottom)
            return;
        mWidth = right - mLeft + 1;
        mHeight = bottom - mTop + 1;
        // Across each row first (three samples), then down (three rows);
        // the rows above and below the page's read as no paper.
        std::size_t const w = std::size_t(mWidth);
        std::vector<std::uint8_t> across(w * std::size_t(mHeight + 2), 0);
        auto acrossRow = [&](long y) { return across.data() + std::size_t(y - mTop + 1) * w; };
        long const inner = std::max(mLeft, 1L), innerEnd = std::min(right, long(width) - 2);
        for (long y = std::max(0L, mTop - 1); y <= std::min(long(height) - 1, bottom + 1); ++y) {
            std::uint8_t const* const row = paper + std::size_t(y) * std::size_t(width);
            std::uint8_t const* const half = between + std::size_t(y) * std::size_t(width);
            auto near = [&](long x) { return std::uint8_t(row[x] | half[x]); };
            std::uint8_t* const out = acrossRow(y) - mLeft;
            for (long x = inner; x <= innerEnd; ++x)
                out[x] = std::uint8_t(near(x - 1) | near(x) | near(x + 1));
            for (long x : {mLeft, right})
                out[x] = std::uint8_t((x > 0 ? near(x - 1) : 0) | near(x) | (x + 1 < width ? near(x + 1) : 0));
        }
        mNear.resize(w * std::size_t(mHeight));
        for (long y = mTop; y <= bottom; ++y) {
            std::uint8_t const* const above = acrossRow(y - 1);
            std::uint8_t const* const here = acrossRow(y);
            std::uint8_t const* const below = acrossRow(y + 1);
            std::uint8_t* const out = mNear.data() + std::size_t(y - mTop) * w;
            for (std::size_t x = 0; x < w; ++x)
                out[x] = std::uint8_t(above[x] | here[x] | below[x]);
        }
    }

    // False where no paper lies within a sample of (px, py).
    bool May(long px, long py) const
    {
        long const x = px - mLeft, y = py - mTop;
        return x < 0 || y < 0 || x >= mWidth || y >= mHeight
            || mNear[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)] != 0;
    }

private:
    long mLeft = 0;
    long mTop = 0;
    long mWidth = 0;
    long mHeight = 0;
    std::vector<std::uint8_t> mNear;
};

// What EdgeBeside gives where no edge runs beside the seam.
constexpr double kNoEdge = -1.0;

// How far out from the seam's sample (x, y), on the side `sign` of it along
// the direction n, a print's edge runs beside it: an edge point of the edge
// plane across the paper there and within `beside` samples past its end;
// kNoEdge when none does. In a gap a sample or two wide the maximum across
// a print's blurred side, or across the dark line a scanner's lamp draws
// along it, may fall on the gap's last sample of paper, the seam's own:
// where the paper ends right past it on this side, that is this side's
// edge, 0 samples out.
double EdgeBeside(std::uint8_t const* paper, SidePlanes const& planes, SeamReach const& reach, double x, double y,
                  Vec n, double sign)
{
    auto sampleAt = [&](double d, std::size_t& at) {
        long const px = NearestSample(x + sign * d * n.x), py = NearestSample(y + sign * d * n.y);
        if (px < 0 || py < 0 || px >= planes.width || py >= planes.height)
            return false;
        at = std::size_t(py) * std::size_t(planes.width) + std::size_t(px);
        return true;
    };
    std::size_t at = 0;
    bool const ownEdge = sampleAt(0.0, at) && planes.edges[at] == 255;
    double paperEnds = reach.widest;
    for (double d = 1.0; d <= paperEnds + reach.beside; d += 1.0) {
        if (!sampleAt(d, at))
            return kNoEdge;
        if (d == 1.0 && ownEdge && paper[at] == 0)
            return 0.0;
        if (planes.edges[at] == 255)
            return d;
        if (paperEnds >= reach.widest && paper[at] == 0)
            paperEnds = d;
    }
    // Between a print darker than the paper and one lighter, the blur
    // across a gap no wider than `beside` is one ramp from the one's tone
    // through the paper's to the other's: its one maximum falls right past
    // the gap's paper on the darker print's side, and the lighter print
    // shows none of its own. Where the paper ends on this side within such
    // a gap, and that maximum lies right past its paper on the other side,
    // this side's edge is where its paper ends.
    if (paperEnds >= reach.widest)
        return kNoEdge;
    for (double d = 1.0; paperEnds + d - 1.0 <= reach.beside; d += 1.0) {
        if (!sampleAt(-d, at))
            return kNoEdge;
        if (paper[at] == 0)
            return planes.edges[at] == 255 ? paperEnds - 1.0 : kNoEdge;
    }
    return kNoEdge;
}

// The best seam across the rectangle whose sides from corner `a` to `b`
// (length `across`) it crosses between, running from that side to the
// opposite one (length `run` away along `v`), leaving `nearLeast` or more
// of the rectangle on the side of `origin` and `farLeast` or more on the
// other; false when none holds. Of seams with as much paper, the first
// found, or where `ownFirst`, the one whose own samples are paper most; of
// those within `slack` samples of paper of the one with the most, where
// `slack` is more than 0, the one whose own samples are paper most.
bool BestSeam(std::uint8_t const* paperPlane, std::uint8_t const* between, NearPaper const& near,
              SidePlanes const& planes, SeamReach const& reach, Vec origin, Vec u, Vec v, double across, double run,
              double nearLeast, double farLeast, bool ownFirst, double slack, Seam& best)
{
    double topShare = 0.0;
    if (slack > 0.0) {
        Seam top;
        if (!BestSeam(paperPlane, between, near, planes, reach, origin, u, v, across, run, nearLeast, farLeast, false,
                      0.0, top))
            return false;
        topShare = top.paper;
    }
    bool found = false;
    best.paper = 0.0;
    best.own = 0.0;
    int const turns = int(std::lround(reach.turn / reach.step));
    for (int k = -turns; k <= turns; ++k) {
        double const theta = k * reach.step * kPi / 180.0;
        // The seam's direction: v turned by theta towards u.
        Vec const dir {v.x * std::cos(theta) + u.x * std::sin(theta), v.y * std::cos(theta) + u.y * std::sin(theta)};
        Vec const normal {dir.y, -dir.x};
        double const length = run / std::cos(theta);
        // A wedge of a gap narrows to a sample of paper, or none, between
        // the blurred edges, and a straight line through it steps off that
        // sample where the gap's own line crosses between columns: a sample
        // beside the line's, across it, is the gap's too.
        // A sample beside the line lies within a sample of the line's own
        // but where the rectangle's sides are not quite square.
        bool const besideNear = std::fabs(normal.x) <= 1.0 && std::fabs(normal.y) <= 1.0;
        // Where the wedge narrows past its blur, between a print darker
        // than the paper and one lighter, no sample is paper: the paper's
        // tone lies between the sample on the line and one beside it
        // across.
        bool const acrossColumns = std::fabs(normal.x) >= std::fabs(normal.y);
        std::uint8_t const toNext = acrossColumns ? kPaperToNextAcross : kPaperToNextDown;
        std::size_t const back = acrossColumns ? 1 : std::size_t(planes.width);
        auto onPaper = [&](double x, double y, long onX, long onY, std::size_t at) {
            if (paperPlane[at] != 0)
                return true;
            if (besideNear && !near.May(onX, onY))
                return false;
            if ((between[at] & toNext) != 0
                || ((acrossColumns ? onX : onY) > 0 && (between[at - back] & toNext) != 0))
                return true;
            for (double side : {-1.0, 1.0}) {
                long const px = NearestSample(x + side * normal.x), py = NearestSample(y + side * normal.y);
                if (px >= 0 && py >= 0 && px < planes.width && py < planes.height
                    && paperPlane[std::size_t(py) * std::size_t(planes.width) + std::size_t(px)] != 0)
                    return true;
            }
            return false;
        };
        double const shift = run * std::tan(theta);
        // The most sparse samples off the paper a line may hold, were all
        // of them on the page (as below, stepping as `each` does).
        int sparseAll = 0;
        for (double s = 3.0; s <= length - 3.0; s += 8.0)
            ++sparseAll;
        double const sparseMost = (1.0 - reach.along + 0.1) * sparseAll + 1.0;
        for (double t = nearLeast; t <= across - farLeast; t += 1.0) {
            // Both ends inside the rectangle's sides.
            if (t + shift < nearLeast || t + shift > across - farLeast)
                continue;
            Vec const start {origin.x + t * u.x, origin.y + t * u.y};
            // A few samples off each end: the corners' blur. Paper first,
            // which most lines fail at once; then the edges beside it.
            // `sample` says whether to go on.
            auto each = [&](auto const& sample, double stride = 1.0) {
                for (double s = 3.0; s <= length - 3.0; s += stride) {
                    double const x = start.x + s * dir.x, y = start.y + s * dir.y;
                    long const px = NearestSample(x), py = NearestSample(y);
                    if (px >= 0 && py >= 0 && px < planes.width && py < planes.height
                        && !sample(x, y, px, py, std::size_t(py) * std::size_t(planes.width) + std::size_t(px)))
                        return;
                }
            };
            // A gap opening past the rectangle's sides: its ends first,
            // which the lines across a print's picture mostly fail.
            if (reach.openEnds) {
                bool open = true;
                for (double s : {3.0, 3.0 + std::floor(length - 6.0)}) {
                    double const x = start.x + s * dir.x, y = start.y + s * dir.y;
                    long const px = NearestSample(x), py = NearestSample(y);
                    open = open
                        && (px < 0 || py < 0 || px >= planes.width || py >= planes.height
                            || onPaper(x, y, px, py, std::size_t(py) * std::size_t(planes.width) + std::size_t(px)));
                }
                if (!open)
                    continue;
            }
            // Every eighth sample first: most lines cross a picture, and
            // fail at once. The line fails as soon as more are off than
            // it would allow were all its sparse samples on the page.
            int sparse = 0, sparseOff = 0;
            each([&](double x, double y, long px, long py, std::size_t at) {
                ++sparse;
                sparseOff += !onPaper(x, y, px, py, at);
                return sparseOff <= sparseMost;
            }, 8.0);
            if (sparseOff > (1.0 - reach.along + 0.1) * sparse + 1.0)
                continue;
            int samples = 0, paper = 0, off = 0, own = 0;
            int const most = int((1.0 - reach.along) * (length - 6.0)) + 1;
            each([&](double x, double y, long px, long py, std::size_t at) {
                ++samples;
                own += paperPlane[at] != 0;
                bool const on = onPaper(x, y, px, py, at);
                paper += on;
                off += !on;
                return off <= most;
            });
            if (samples < 8 || off > most)
                continue;
            double const share = double(paper) / samples;
            double const ownShare = double(own) / samples;
            if (share < reach.along)
                continue;
            if (slack > 0.0 ? paper + slack < topShare * samples || (found && ownShare <= best.own)
                            : share < best.paper || (share == best.paper && (!ownFirst || ownShare <= best.own)))
                continue;
            // The same samples again: the line fails as soon as the ones
            // left could no longer bring either side up to its share.
            int left = 0, right = 0, seen = 0;
            each([&](double x, double y, long, long, std::size_t) {
                left += EdgeBeside(paperPlane, planes, reach, x, y, normal, 1.0) != kNoEdge;
                right += EdgeBeside(paperPlane, planes, reach, x, y, normal, -1.0) != kNoEdge;
                int const rest = samples - ++seen;
                return left + rest >= reach.edged * samples && right + rest >= reach.edged * samples;
            });
            if (left < reach.edged * samples || right < reach.edged * samples)
                continue;
            best = Seam {start, dir, length, t + shift / 2.0, share, ownShare};
            found = true;
        }
    }
    return found;
}

// The least a seam leaves of a rectangle on each side of it: on the left
// and the right of one down it, above and below one across it; a direction
// with a least of 0 on either side is not tried.
struct Leaves {
    double left;
    double right;
    double top;
    double bottom;
};

// The seam with the most paper down the rectangle (cutting it left from
// right) or across it, its point `origin`, its sides along `u` (`width`
// long) and `v` (`height`), leaving `leaves` of it, ties as BestSeam takes
// them (`ownFirst`, `slack`); `byWidth` says it runs down. False when none
// holds.
bool SeamEitherWay(std::uint8_t const* paper, std::uint8_t const* between, NearPaper const& near,
                   SidePlanes const& planes, SeamReach const& reach, Vec origin, Vec u, Vec v, double width,
                   double height, Leaves const& leaves, bool ownFirst, double slack, Seam& seam, bool& byWidth)
{
    Seam down, across;
    bool const cutsAcrossWidth = leaves.left > 0.0 && leaves.right > 0.0
        && BestSeam(paper, between, near, planes, reach, origin, u, v, width, height, leaves.left, leaves.right,
                    ownFirst, slack, down);
    bool const cutsAcrossHeight = leaves.top > 0.0 && leaves.bottom > 0.0
        && BestSeam(paper, between, near, planes, reach, origin, v, u, height, width, leaves.top, leaves.bottom,
                    ownFirst, slack, across);
    if (!cutsAcrossWidth && !cutsAcrossHeight)
        return false;
    byWidth = cutsAcrossWidth && (!cutsAcrossHeight || down.paper >= across.paper);
    seam = byWidth ? down : across;
    return true;
}

Vec Sub(FPoint a, FPoint b) { return {a.x - b.x, a.y - b.y}; }

// A seam a rectangle was cut at: its piece lies where (x - start) . normal
// has the sign of `own`.
struct CutSide {
    Vec start;
    Vec normal;
    double own;
};

// How far apart two rectangles are turned, in degrees: a rectangle's turn
// says nothing of which of its sides is which.
double TurnedApart(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    double const apart = std::fmod(std::fabs(CropPhotos::RotatedFRectangleAngleInDegrees(a)
                                              - CropPhotos::RotatedFRectangleAngleInDegrees(b)),
                                   90.0);
    return std::min(apart, 90.0 - apart);
}

// The slope of an edge (`points` in order along it) that steps where the
// lamp's line along a print's side takes over from the print's own edge and
// back: the edge plane marks both flanks of that line, a sample or two
// apart, and the nearer one to the seam shows where the gap is wide enough
// for the paper to part it from the line's far flank. Each unbroken stretch
// (no step over `step` from one point to the next) of `shortest` points or
// more runs along the side; their one slope is fitted about each stretch's
// own mean, as sides of one rectangle are. False unless those stretches
// hold `least` points or more and each lies within `spread` of the line
// through all of them at that slope: a line's two flanks, not a picture's
// edges scattered across the band.
bool SteppedEdge(EdgePoints const& points, double step, std::size_t least, std::size_t shortest, double spread,
                 double& slope)
{
    struct Stretch {
        std::size_t from;
        std::size_t to;
    };
    std::vector<Stretch> stretches;
    std::size_t held = 0;
    for (std::size_t from = 0; from < points.size();) {
        std::size_t to = from + 1;
        while (to < points.size() && std::fabs(points[to].y - points[to - 1].y) <= step)
            ++to;
        if (to - from >= shortest) {
            stretches.push_back({from, to});
            held += to - from;
        }
        from = to;
    }
    if (held < std::max<std::size_t>(least, 2))
        return false;
    // Each stretch's mean, and the slope about them.
    std::vector<CropPhotos::PtVec2> means;
    double along = 0.0, across = 0.0;
    for (Stretch const& s : stretches) {
        CropPhotos::PtVec2 m {0.0, 0.0};
        for (std::size_t k = s.from; k < s.to; ++k) {
            m.x += points[k].x;
            m.y += points[k].y;
        }
        m.x /= double(s.to - s.from);
        m.y /= double(s.to - s.from);
        for (std::size_t k = s.from; k < s.to; ++k) {
            along += (points[k].x - m.x) * (points[k].x - m.x);
            across += (points[k].x - m.x) * (points[k].y - m.y);
        }
        means.push_back(m);
    }
    if (!(along > 0.0))
        return false;
    slope = across / along;
    // Each stretch's offset at that slope, and all of theirs.
    double all = 0.0;
    for (std::size_t k = 0; k < stretches.size(); ++k)
        all += (means[k].y - slope * means[k].x) * double(stretches[k].to - stretches[k].from);
    all /= double(held);
    return std::all_of(means.begin(), means.end(),
                       [&](CropPhotos::PtVec2 const& m) { return std::fabs(m.y - slope * m.x - all) <= spread; });
}

// Whether the edge beside the seam on the side `sign` of it runs along the
// side of `piece` (fitted to its own sides) that faces the seam, within
// `square` degrees, where that edge is straight. Between two prints it is
// the print's own side; a pale line within one print (the mortar between
// bricks, a road or a shore about the lid's tone) has edges on both sides
// too, but they run where the picture takes them, turned off the sides of
// a piece fitted to the print's other three.
bool SideAlongSeam(std::uint8_t const* paper, SidePlanes const& planes, SeamReach const& reach, Seam const& seam,
                   double sign, RotatedFRectangle const& piece)
{
    Vec const normal {seam.run.y, -seam.run.x};
    // The piece's sides: the pair nearer the seam's direction.
    Vec const first = Sub(piece.p1, piece.p0), second = Sub(piece.p3, piece.p0);
    double const firstLength = std::hypot(first.x, first.y), secondLength = std::hypot(second.x, second.y);
    if (!(firstLength > 0.0) || !(secondLength > 0.0))
        return true;
    bool const byFirst = std::fabs(first.x * seam.run.x + first.y * seam.run.y) / firstLength
        >= std::fabs(second.x * seam.run.x + second.y * seam.run.y) / secondLength;
    Vec const side = byFirst ? Vec {first.x / firstLength, first.y / firstLength}
                             : Vec {second.x / secondLength, second.y / secondLength};
    // The edge points along and across that side, from the seam's start.
    EdgePoints points;
    for (double s = 3.0; s <= seam.length - 3.0; s += 1.0) {
        double const x = seam.start.x + s * seam.run.x, y = seam.start.y + s * seam.run.y;
        double const d = EdgeBeside(paper, planes, reach, x, y, normal, sign);
        if (d != kNoEdge) {
            double const ex = s * seam.run.x + sign * d * normal.x, ey = s * seam.run.y + sign * d * normal.y;
            points.push_back({ex * side.x + ey * side.y, ey * side.x - ex * side.y});
        }
    }
    // An edge straight along most of the seam only: where two prints still
    // lie on one side, their sides beside it make no one line.
    double const within = 1.5;
    std::size_t const least = std::size_t(0.75 * (seam.length - 6.0)) + 1;
    double const most = std::tan(reach.square * kPi / 180.0);
    EdgePoints const found = points;
    double slope = 0.0;
    if (!StraightEdge(points, within, least, &slope) || std::fabs(slope) <= most)
        return true;
    // Along a wedge of a gap the edge steps across the lamp's line by the
    // print's side, and a line through all of it turns by those steps.
    double stepped = 0.0;
    return SteppedEdge(found, within, least, std::size_t(std::ceil(2.0 * reach.beside)), reach.beside, stepped)
        && std::fabs(stepped) <= most;
}

// PaperMarks' `paper` in one channel over the columns from `from` to `to`
// (not held) of a row (`in`) whose paper is `first` + (`slope` + `curve` x)
// x, into `out`; where `also`, kept only where it was set.
void PaperRow(std::uint8_t const* in, std::uint8_t* out, std::int32_t from, std::int32_t to, double first,
              double slope, double curve, double level, bool also)
{
    if (also)
        for (std::int32_t x = from; x < to; ++x)
            out[x] &= IsPaper(in[x], first, slope, curve, x, level) ? 1 : 0;
    else
        for (std::int32_t x = from; x < to; ++x)
            out[x] = IsPaper(in[x], first, slope, curve, x, level) ? 1 : 0;
}

// The marks halfway from the sample `x` of a row (`in`, its paper's level
// `p`) to the one `across` and to the one below (`next`, `q`), as
// MarkBetween.
inline std::uint8_t BetweenMarks(std::uint8_t const* in, std::uint8_t const* next, float const* p, float const* q,
                                 std::int32_t x, std::int32_t across, float twice, std::uint8_t downMark)
{
    // The tone passes the paper's level on the way from one sample to the
    // other: the level halfway lies between the two, or within the level
    // of the nearer (all twice over). Channels cross it at different
    // points in a gap between a dark print and a white border lighter
    // than the paper, their tone passed at no one sample nor halfway.
    auto passes = [&](float a, float b, float paper) {
        return 2.0f * std::max(a, b) - paper >= -twice && 2.0f * std::min(a, b) - paper <= twice;
    };
    return std::uint8_t((passes(in[x], in[across], p[x] + p[across]) ? kPaperToNextAcross : 0)
                        | (passes(in[x], next[x], p[x] + q[x]) ? downMark : 0));
}

// The same for the first `samples` of a row, each to the next across.
void BetweenRow(std::uint8_t const* in, std::uint8_t const* next, float const* p, float const* q, std::uint8_t* out,
                std::int32_t samples, float twice, std::uint8_t downMark, bool also)
{
    if (also)
        for (std::int32_t x = 0; x < samples; ++x)
            out[x] &= BetweenMarks(in, next, p, q, x, x + 1, twice, downMark);
    else
        for (std::int32_t x = 0; x < samples; ++x)
            out[x] = BetweenMarks(in, next, p, q, x, x + 1, twice, downMark);
}

} // namespace

PaperMarks::PaperMarks(std::vector<MarginPlanes> const& channels, double level, std::uint8_t* paper,
                       std::uint8_t* between)
    : channels_(channels), level_(level), paper_(paper), between_(between)
{
    if (!channels_.empty()) {
        width_ = std::max(0, channels_.front().width);
        height_ = std::max(0, channels_.front().height);
    }
    paperDone_.assign(std::size_t(height_), {0, 0});
    betweenDone_.assign(std::size_t(height_), {0, 0});
}

void PaperMarks::CoverPaper(long x0, long y0, long x1, long y1)
{
    Cover(paperDone_, x0, y0, x1, y1, &PaperMarks::MarkPaper);
}

void PaperMarks::CoverBetween(long x0, long y0, long x1, long y1)
{
    Cover(betweenDone_, x0, y0, x1, y1, &PaperMarks::MarkBetween);
}

void PaperMarks::Cover(Runs& done, long x0, long y0, long x1, long y1, Marks mark)
{
    long const from = std::max(x0, 0L), to = std::min(x1 + 1, long(width_));
    if (from >= to)
        return;
    // What was worked out before stays; the columns between it and the
    // ones asked for are worked out too, so that a row's stay one run.
    // Rows that need the same columns are worked out together.
    std::int32_t runTop = 0, runFrom = 0, runTo = 0;
    auto needs = [&](std::int32_t y, std::int32_t columnsFrom, std::int32_t columnsTo) {
        if (columnsFrom == runFrom && columnsTo == runTo)
            return;
        if (runFrom < runTo)
            (this->*mark)(runTop, y, runFrom, runTo);
        runTop = y;
        runFrom = columnsFrom;
        runTo = columnsTo;
    };
    std::int32_t const left = std::int32_t(from), right = std::int32_t(to);
    std::int32_t const top = std::int32_t(std::max(y0, 0L)), bottom = std::int32_t(std::min(y1 + 1, long(height_)));
    for (std::int32_t y = top; y < bottom; ++y) {
        std::pair<std::int32_t, std::int32_t>& row = done[std::size_t(y)];
        if (row.first >= row.second) {
            needs(y, left, right);
            row = {left, right};
            continue;
        }
        if (left < row.first && right > row.second)
            (this->*mark)(y, y + 1, left, row.first);
        if (right > row.second)
            needs(y, row.second, right);
        else if (left < row.first)
            needs(y, left, row.first);
        else
            needs(y, 0, 0);
        row = {std::min(row.first, left), std::max(row.second, right)};
    }
    needs(bottom, 0, 0);
}

void PaperMarks::MarkPaper(std::int32_t top, std::int32_t bottom, std::int32_t from, std::int32_t to)
{
    // The width held apart from the page: a store through `out` may alias
    // it, and reading it again each sample keeps the rows from being
    // vectorised.
    std::int32_t const width = width_;
    double const level = level_;
    for (std::int32_t y = top; y < bottom; ++y) {
        std::uint8_t* const out = paper_ + std::ptrdiff_t(y) * width;
        for (std::size_t c = 0; c < channels_.size(); ++c) {
            double first, slope, curve;
            channels_[c].paper.Row(y, first, slope, curve);
            PaperRow(channels_[c].grey + std::ptrdiff_t(y) * width, out, from, to, first, slope, curve, level, c > 0);
        }
    }
}

void PaperMarks::MarkBetween(std::int32_t top, std::int32_t bottom, std::int32_t from, std::int32_t to)
{
    // As MarkPaper; in single precision, two samples summed against twice
    // the level, so that the rows are vectorised.
    std::int32_t const width = width_;
    float const twice = float(2.0 * level_);
    // The last column has none across: its mark across is its own, then
    // cleared.
    bool const last = to == width;
    std::int32_t const end = last ? to - 1 : to;
    // The paper's level at each sample from `from` to `end` (the one
    // across from the last), of a row and of the row below, in each
    // channel: the row below is the next row's own.
    std::size_t const samples = std::size_t(end - from) + 1;
    std::size_t const channels = channels_.size();
    levels_.resize(2 * channels * samples);
    auto levelsOf = [&](std::size_t c, std::int32_t y) { return levels_.data() + (2 * c + (y & 1)) * samples; };
    auto paperRow = [&](std::size_t c, std::int32_t y) {
        double first, slope, curve;
        channels_[c].paper.Row(y, first, slope, curve);
        float* const row = levelsOf(c, y);
        for (std::int32_t x = from; x <= end; ++x)
            row[x - from] = float(first + (slope + curve * x) * x);
    };
    for (std::size_t c = 0; c < channels; ++c)
        paperRow(c, top);
    for (std::int32_t y = top; y < bottom; ++y) {
        // The last row has none below.
        bool const down = y + 1 < height_;
        std::uint8_t const downMark = down ? kPaperToNextDown : 0;
        std::uint8_t* const out = between_ + std::ptrdiff_t(y) * width;
        for (std::size_t c = 0; c < channels; ++c) {
            if (down)
                paperRow(c, y + 1);
            bool const also = c > 0;
            std::uint8_t const* const in = channels_[c].grey + std::ptrdiff_t(y) * width;
            std::uint8_t const* const next = down ? in + width : in;
            float const* const p = levelsOf(c, y);
            float const* const q = down ? levelsOf(c, y + 1) : p;
            BetweenRow(in + from, next + from, p, q, out + from, end - from, twice, downMark, also);
            if (last)
                out[end] = std::uint8_t((also ? out[end] : 0xff)
                                        & BetweenMarks(in + end, next + end, p + (end - from), q + (end - from), 0,
                                                       0, twice, downMark)
                                        & kPaperToNextDown);
        }
    }
}

namespace {

// The paper worked out about `rect` as far out as the cut reads it: the
// edges beside a seam are looked for `widest` and `beside` samples off it,
// and the strips past the rectangle's sides `widest` out; halfway to the
// next sample only on the seams and about them (NearPaper).
void CoverAbout(PaperMarks& marks, SeamReach const& reach, RotatedFRectangle const& rect)
{
    Bounds const b = BoundsOf(rect);
    // Where the rectangle is no rectangle on the page, the whole page.
    double const most = 1e9;
    if (!(b.x0 <= b.x1 && b.y0 <= b.y1 && std::fabs(b.x0) < most && std::fabs(b.y0) < most
          && std::fabs(b.x1) < most && std::fabs(b.y1) < most)) {
        marks.CoverPaper(0, 0, long(most), long(most));
        marks.CoverBetween(0, 0, long(most), long(most));
        return;
    }
    auto cover = [&](double out, void (PaperMarks::*part)(long, long, long, long)) {
        (marks.*part)(long(std::floor(b.x0 - out)), long(std::floor(b.y0 - out)), long(std::ceil(b.x1 + out)),
                      long(std::ceil(b.y1 + out)));
    };
    cover(std::ceil(std::max(reach.widest, 0.0) + std::max(reach.beside, 0.0)) + 3.0, &PaperMarks::CoverPaper);
    cover(3.0, &PaperMarks::CoverBetween);
}

std::vector<RotatedFRectangle> CutAtSeams(PaperMarks& marks, NearPaper const& near, SidePlanes const& planes,
                                          SeamReach const& reach, RotatedFRectangle const& rect,
                                          std::function<bool(SidePlanes const&, RotatedFRectangle&)> const& fit,
                                          std::function<bool(RotatedFRectangle const&, double)> const& print, int depth,
                                          std::vector<CutSide> const& cuts, std::vector<RotatedFRectangle>& strips);

// CutAtSeams with the seams' ties taken as BestSeam takes them (`ownFirst`,
// `slack`);
// `parted` says whether a seam leaving a print's size on both sides was
// found, whether or not the cut there stood.
std::vector<RotatedFRectangle> CutAtSeamsOnce(PaperMarks& marks, NearPaper const& near, SidePlanes const& planes,
                                              SeamReach const& reach, RotatedFRectangle const& rect,
                                              std::function<bool(SidePlanes const&, RotatedFRectangle&)> const& fit,
                                              std::function<bool(RotatedFRectangle const&, double)> const& print,
                                              int depth, std::vector<CutSide> const& cuts,
                                              std::vector<RotatedFRectangle>& strips, bool ownFirst, double slack,
                                              bool& parted)
{
    parted = false;
    if (depth <= 0)
        return {};
    CoverAbout(marks, reach, rect);
    std::uint8_t const* const paper = marks.Paper();
    std::uint8_t const* const between = marks.Between();
    Vec const side = Sub(rect.p1, rect.p0), down = Sub(rect.p3, rect.p0);
    double const width = std::hypot(side.x, side.y), height = std::hypot(down.x, down.y);
    if (!(width > 0.0) || !(height > 0.0))
        return {};
    Vec const u {side.x / width, side.y / width}, v {down.x / height, down.y / height};
    Vec const origin {rect.p0.x, rect.p0.y};
    // The rectangle's point `a` along its width and `b` along its height.
    auto at = [&](double a, double b) {
        return FPoint {origin.x + a * u.x + b * v.x, origin.y + a * u.y + b * v.y};
    };
    // Seams down the rectangle (cutting it left from right), leaving `left`
    // or more of it on the left and `right` or more on the right, and across
    // it, leaving `top` and `bottom`; a direction with a least of 0 on
    // either side is not tried.
    auto bestSeam = [&](double left, double right, double top, double bottom, Seam& seam, bool& byWidth) {
        return SeamEitherWay(paper, between, near, planes, reach, origin, u, v, width, height, {left, right, top, bottom},
                             ownFirst, slack, seam, byWidth);
    };
    // Whether the rectangle's side at `q` (`point(p, q)` its point `p`
    // along it, `length` long) cuts through a print: along a print's least
    // side or more, each line of the band past it (outward along `out`), as
    // wide as a strip's least width, is off the paper along most of it,
    // where past a print's own side lies the paper or a gap of it, paper
    // along nearly all of it (the line next to the side first, which most
    // sides fail at once); a picture's pale patches at the paper's tone (a
    // white cup's rim) cover stretches of it, more than a tenth of a
    // print's side at times. Off the page is no print: a line runs off it
    // along a little at most.
    auto crossesPrint = [&](double q, double out, double length, auto const& point) {
        std::size_t const window = std::size_t(std::ceil(reach.leastPiece));
        double const most = 0.5 * double(window);
        double const mostOff = (1.0 - reach.along) * double(window);
        std::vector<std::uint8_t> holds;
        // Each sample of a line: 1 where it is paper, 2 where it is off the
        // page.
        std::vector<std::uint8_t> on;
        for (double d = 1.0; d <= reach.widest; d += 1.0) {
            on.clear();
            for (double p = 3.0; p <= length - 3.0; p += 1.0) {
                FPoint const x = point(p, q + out * d);
                long const px = NearestSample(x.x), py = NearestSample(x.y);
                bool const off = px < 0 || py < 0 || px >= planes.width || py >= planes.height;
                on.push_back(off ? 2
                                 : paper[std::size_t(py) * std::size_t(planes.width) + std::size_t(px)] != 0 ? 1 : 0);
            }
            if (holds.empty())
                holds.assign(on.size(), 1);
            // Each window, by where it ends, that holds on every line so far.
            bool any = false;
            int inWindow = 0, offInWindow = 0;
            for (std::size_t k = 0; k < on.size(); ++k) {
                inWindow += (on[k] != 0) - (k >= window ? on[k - window] != 0 : 0);
                offInWindow += (on[k] == 2) - (k >= window ? on[k - window] == 2 : 0);
                holds[k] = std::uint8_t(holds[k] && k + 1 >= window && inWindow <= most && offInWindow <= mostOff);
                any = any || holds[k];
            }
            if (!any)
                return false;
        }
        return true;
    };
    // The search's box about a print may reach over a gap into a
    // neighbour, which it then cuts through: a strip of that print, too
    // narrow for a print, lies past a seam as plain as any between two
    // prints. Where no seam leaves a print's size on both sides, one that
    // leaves a strip on one side cuts it off (`strip`, the piece it lies
    // in: 0 the first, 1 the second; -1 none), but only a strip as wide as
    // the reach across which a print's edge is looked for beside the seam,
    // so that its own edge lies within it, and only where the rectangle's
    // side past it cuts through a print (its strip's own part of that side
    // too, below). Where no strip is cut off either, the search's box may
    // hold only the picture of a print whose margin is the lid's tone,
    // which the steps after the cut take out to the print's edge: a seam
    // that leaves less than a print on one side, but a print's picture,
    // cuts it where the rectangle's side past that piece cuts through no
    // print (the margin's paper lies past it; `picture`, as `strip`), and
    // the piece stays.
    Seam seam;
    bool byWidth = false;
    int strip = -1;
    int picture = -1;
    double const least = reach.leastPiece;
    // A side of the rectangle at `q` across, `p` along it, either way.
    auto const alongHeight = [&](double p, double q) { return at(q, p); };
    auto const alongWidth = [&](double p, double q) { return at(p, q); };
    parted = bestSeam(least, least, least, least, seam, byWidth);
    if (!parted) {
        auto stripBeside = [&](bool crosses) { return crosses ? reach.widest : 0.0; };
        double const left = stripBeside(crossesPrint(0.0, -1.0, height, alongHeight));
        double const right = stripBeside(crossesPrint(width, 1.0, height, alongHeight));
        double const top = stripBeside(crossesPrint(0.0, -1.0, width, alongWidth));
        double const bottom = stripBeside(crossesPrint(height, 1.0, width, alongWidth));
        Seam firstStrip, secondStrip;
        bool firstByWidth = false, secondByWidth = false;
        bool first = bestSeam(left, least, top, least, firstStrip, firstByWidth);
        bool second = bestSeam(least, right, least, bottom, secondStrip, secondByWidth);
        bool const stripped = first || second;
        if (!stripped) {
            // The seams that leave a print's size on both sides were tried
            // above: a picture's side holds less than a print.
            auto pictureBeside = [&](double stripLeast) { return stripLeast > 0.0 ? 0.0 : reach.leastPicture; };
            auto rest = [&](double across) { return std::max(least, across - least); };
            first = bestSeam(pictureBeside(left), rest(width), pictureBeside(top), rest(height), firstStrip,
                             firstByWidth);
            second = bestSeam(rest(width), pictureBeside(right), rest(height), pictureBeside(bottom), secondStrip,
                              secondByWidth);
        }
        if (first || second) {
            int const small = first && (!second || firstStrip.paper >= secondStrip.paper) ? 0 : 1;
            (stripped ? strip : picture) = small;
            seam = small == 0 ? firstStrip : secondStrip;
            byWidth = small == 0 ? firstByWidth : secondByWidth;
        } else {
            // A block of prints, two or more each way, laid by hand: the
            // gaps between a row's prints do not quite line up with the next
            // row's, and step where they meet, so that no straight seam
            // holds paper along nearly all of its length. One along most of
            // it parts the block, where it opens onto the paper past the
            // rectangle at both ends; each part is then cut at its own seams.
            if (width < 2.0 * least || height < 2.0 * least)
                return {};
            SeamReach block = reach;
            block.along -= 0.1;
            block.openEnds = true;
            if (!SeamEitherWay(paper, between, near, planes, block, origin, u, v, width, height,
                               {least, least, least, least}, ownFirst, slack, seam, byWidth))
                return {};
        }
    }
    double const cut = seam.offset;
    // A piece reaches as far along the seam as the longer of the prints
    // beside it: the shorter one's piece holds a band of paper past its
    // end, too wide for the fit to cross. Its sides across the seam move
    // in past the lines that are paper along `along` of their length (a
    // pale sky at the paper's tone goes with them, as on a print found
    // alone: the steps after the fit take it back). The same holds across
    // the gap: the seam is the line with the most paper, which in a gap
    // wider than the fit's reach may run along the other print's edge, and
    // the piece's side at the cut moves in to its own print's edge.
    // `point(p, q)` is the rectangle's point `p` along the seam's sides'
    // lines and `q` across.
    auto paperShare = [&](double p0, double p1, double q, auto const& point) {
        int samples = 0, on = 0;
        for (double p = p0 + 3.0; p <= p1 - 3.0; p += 1.0) {
            FPoint const x = point(p, q);
            long const px = NearestSample(x.x), py = NearestSample(x.y);
            if (px < 0 || py < 0 || px >= planes.width || py >= planes.height)
                continue;
            ++samples;
            on += paper[std::size_t(py) * std::size_t(planes.width) + std::size_t(px)] != 0;
        }
        return samples > 0 ? double(on) / samples : -1.0;
    };
    // A line wholly off the page holds no print: it is paper as well.
    auto paperLine = [&](double p0, double p1, double q, auto const& point) {
        double const share = paperShare(p0, p1, q, point);
        return share < 0.0 || share >= reach.along;
    };
    // A strip of a print that runs on past the rectangle's side from `p0`
    // to `p1` along the seam, the side at `q` (outward along `out`): each
    // line past it, as far out as the strip's least width, is off the paper
    // along most of it. A print's own side has the paper or a gap of it
    // past it there, paper along nearly all of a line; a strip read off a
    // print's border, the print's picture, whose pale patches at the
    // paper's tone (a white cup's rim) cover stretches of a line, more than
    // a tenth of it at times, as they do past a side that cuts through a
    // print (crossesPrint).
    auto runsOn = [&](double p0, double p1, double q, double out, auto const& point) {
        for (double d = 1.0; d <= reach.widest; d += 1.0) {
            double const share = paperShare(p0, p1, q + out * d, point);
            if (share < 0.0 || share > 0.5)
                return false;
        }
        return true;
    };
    // The side at `from` of a piece reaching to `inner`, moved in as far as
    // it must to lie on the piece's side of each seam the rectangle was cut
    // from a larger one at, over the piece's extent `p0` to `p1` along it.
    // The rectangle's side there lay where the seam crossed the larger
    // one's middle: a seam turned against it lies farther in towards one
    // end, and a side past it there reaches onto the print beyond, whose
    // edge the fit takes for the piece's. (The piece's own print lies on
    // its side of the seam, which runs through the paper between.)
    // `onSeam` says whether the side comes to lie on such a seam: within
    // `beside` of it at one end or both (a seam turned against it leaves
    // the other end farther in).
    auto withinCuts = [&](double from, double inner, double p0, double p1, auto const& point, bool& onSeam) {
        onSeam = false;
        double side = from;
        for (CutSide const& c : cuts) {
            // How far onto the piece's side of the seam a point lies.
            auto onto = [&](double p, double q) {
                FPoint const x = point(p, q);
                return c.own * ((x.x - c.start.x) * c.normal.x + (x.y - c.start.y) * c.normal.y);
            };
            // Each step in from the side goes that much farther onto it
            // (the same at both ends: the side and `inner` are parallel).
            // Only a seam along the side bounds it: one across it was cut
            // at the end of the piece's extent, where the side's end lies
            // on it within the blur, and the side moved in along it would
            // run far in before leaving it, past the piece's own print.
            double const step = (onto(p0, inner) - onto(p0, from)) / std::fabs(inner - from);
            if (!(step > std::sqrt(0.5)))
                continue;
            // A side past it by `beside` or less is left: the walk in
            // looks that far in from it for its paper.
            double const past = std::max(-onto(p0, side), -onto(p1, side));
            double const in = past / step;
            if (past > reach.beside && in < std::fabs(inner - side))
                side += inner < from ? -in : in;
            onSeam = onSeam || std::min(onto(p0, side), onto(p1, side)) <= reach.beside;
        }
        return side;
    };
    // The side at `from` of a piece reaching to `inner` (on either side of
    // it), walked in past the lines of paper over the piece's extent `p0`
    // to `p1` along it. A side the rectangle about two prints or more drew
    // along one's edge may lie on a neighbour's edge beside the piece's
    // own print, and one at the cut on the seam, which runs along the other
    // print's edge where a hair across the rest of the gap leaves it the
    // most paper: that print's blur, about a turned one's corner, reaches
    // over the lines just in from the side. The walk in starts at the first
    // line of paper within `beside` of it, as the edges beside a seam lie
    // within that of its paper.
    auto walkIn = [&](double from, double inner, double p0, double p1, auto const& point) {
        double const inward = inner < from ? -1.0 : 1.0;
        bool onSeam = false;
        from = withinCuts(from, inner, p0, p1, point, onSeam);
        double side = from;
        for (double in = 0.0; in <= reach.beside && std::fabs(from + in * inward - inner) > 2.0; in += 1.0)
            if (paperLine(p0, p1, from + (in + 0.5) * inward, point)) {
                side = from + in * inward;
                break;
            }
        // A hair lying along the side on the paper keeps a few lines short
        // of paper along a stretch of them, paper along most of each: the
        // walk goes on past it to the paper beyond, within `beside` of it.
        // So does the corner of a print turned a few degrees against a seam
        // the side lies on, reaching over it from the far side: its edges
        // cross the lines next to the side, from the first on, for as many
        // lines as the corner reaches in, as far as a seam's edges lie off
        // it. Past the first line of paper in from the side, a stretch of
        // lines short of it is the piece's own (its print's pale picture).
        // A print's edge along the side is off the paper along all of it.
        auto pastHair = [&]() {
            double const reachIn = onSeam && side == from ? reach.widest : reach.beside;
            for (double in = 0.0; in < reachIn && std::fabs(side + (in + 1.0) * inward - inner) > 2.0; in += 1.0) {
                double const share = paperShare(p0, p1, side + (in + 0.5) * inward, point);
                if (!(share > 0.5))
                    return false;
                if (paperLine(p0, p1, side + (in + 1.5) * inward, point)) {
                    side += (in + 1.0) * inward;
                    return true;
                }
            }
            return false;
        };
        while (std::fabs(side - inner) > 2.0
               && (paperLine(p0, p1, side + 0.5 * inward, point) ? (side += inward, true) : pastHair())) {
        }
        return side;
    };
    auto trimmed = [&](double p0, double p1, double& q0, double& q1, auto const& point) {
        q0 = walkIn(q0, q1, p0, p1, point);
        q1 = walkIn(q1, q0, p0, p1, point);
    };
    // The side at the cut of the piece from `outer` to `cut` (on either
    // side of it), over the piece's extent `q0` to `q1` along the seam.
    auto atCut = [&](double outer, double q0, double q1, auto const& point) {
        return walkIn(cut, outer, q0, q1, point);
    };
    RotatedFRectangle first, second;
    bool runs = false;
    if (byWidth) {
        auto point = [&](double p, double q) { return at(p, q); };
        auto across = [&](double p, double q) { return at(q, p); };
        double t0 = 0, t1 = height, b0 = 0, b1 = height;
        trimmed(0, cut, t0, t1, point);
        trimmed(cut, width, b0, b1, point);
        double const firstEnd = atCut(0, t0, t1, across), secondStart = atCut(width, b0, b1, across);
        first = {at(0, t0), at(firstEnd, t0), at(firstEnd, t1), at(0, t1)};
        second = {at(secondStart, b0), at(width, b0), at(width, b1), at(secondStart, b1)};
        runs = strip == 0 ? runsOn(t0, t1, 0.0, -1.0, across) : strip == 1 && runsOn(b0, b1, width, 1.0, across);
    } else {
        auto point = [&](double p, double q) { return at(q, p); };
        auto across = [&](double p, double q) { return at(p, q); };
        double l0 = 0, l1 = width, r0 = 0, r1 = width;
        trimmed(0, cut, l0, l1, point);
        trimmed(cut, height, r0, r1, point);
        double const firstEnd = atCut(0, l0, l1, across), secondStart = atCut(height, r0, r1, across);
        first = {at(l0, 0), at(l1, 0), at(l1, firstEnd), at(l0, firstEnd)};
        second = {at(r0, secondStart), at(r1, secondStart), at(r1, height), at(r0, height)};
        runs = strip == 0 ? runsOn(l0, l1, 0.0, -1.0, across) : strip == 1 && runsOn(r0, r1, height, 1.0, across);
    }
    if (strip >= 0 && !runs)
        return {};
    // Each piece is fitted to its own sides with the edges past the seam
    // left out: a neighbour's side a few samples off would draw its side
    // over the gap.
    Vec const normal {seam.run.y, -seam.run.x};
    std::vector<std::uint8_t> edges(std::size_t(planes.width) * std::size_t(planes.height));
    std::vector<RotatedFRectangle> pieces;
    // The strips cut off here and in the pieces, kept only where the cut
    // stands.
    std::vector<RotatedFRectangle> dropped;
    for (int k = 0; k < 2; ++k) {
        // A strip is its print's, found apart from it.
        if (k == strip) {
            dropped.push_back(k == 0 ? first : second);
            continue;
        }
        RotatedFRectangle piece = k == 0 ? first : second;
        // The piece's side of the seam: where its middle lies.
        FPoint const middle {(piece.p0.x + piece.p2.x) / 2, (piece.p0.y + piece.p2.y) / 2};
        auto beyond = [&](double x, double y) {
            return ((x - seam.start.x) * normal.x + (y - seam.start.y) * normal.y);
        };
        double const own = beyond(middle.x, middle.y) > 0.0 ? 1.0 : -1.0;
        std::vector<CutSide> within = cuts;
        within.push_back(CutSide {seam.start, normal, own});
        // Along a row, how far past the seam a sample lies only grows or
        // only shrinks, so the samples past it are a run at one end: found
        // by halving, that run is cleared and the rest copied, rather than
        // every sample of the page tested for every piece of a deep cut.
        bool const pastFirst = !(own * normal.x < 0.0);
        std::size_t const rowLength = std::size_t(planes.width);
        for (std::int32_t y = 0; y < planes.height; ++y) {
            std::int32_t from = 0, to = planes.width;
            while (from < to) {
                std::int32_t const x = from + (to - from) / 2;
                if ((own * beyond(x, y) < -0.5) == pastFirst)
                    from = x + 1;
                else
                    to = x;
            }
            std::size_t const split = std::size_t(from);
            std::uint8_t const* const in = planes.edges + std::size_t(y) * rowLength;
            std::uint8_t* const out = edges.data() + std::size_t(y) * rowLength;
            if (pastFirst) {
                std::fill(out, out + split, std::uint8_t(0));
                std::copy(in + split, in + rowLength, out + split);
            } else {
                std::copy(in, in + split, out);
                std::fill(out + split, out + rowLength, std::uint8_t(0));
            }
        }
        SidePlanes const apart {edges.data(), planes.deviation, planes.width, planes.height};
        if (!fit(apart, piece))
            return {};
        // A piece too long for one print (two laid end to end) holds a
        // seam of its own: it stands when that cuts it into prints. A piece
        // cut again holds prints turned apart, fitted between them: its side
        // says nothing of the edge beside the seam. One not cut again is a
        // print: a print's size (a print's picture, where the seam left
        // one), its side along the edge beside the seam.
        // A piece fitted between two prints turned apart takes one's turn,
        // and its sides run off the other's by as much as that print is long
        // times their difference: cut again, the other's piece starts from
        // sides farther off its edge than the fit reaches. Where the pieces
        // cut from it come out turned off its own turn, or are no prints,
        // it is cut again as first cut, before the fit turned it.
        std::vector<RotatedFRectangle> smallerStrips;
        std::vector<RotatedFRectangle> smaller
            = CutAtSeams(marks, near, planes, reach, piece, fit, print, depth - 1, within, smallerStrips);
        // A piece cut off a print's picture alone (`picture`), or one
        // narrower than a print where the search's box held only the
        // picture of a print past the cut, its frame or margin the lid's
        // tone beyond: the rectangle's side past the piece cuts through no
        // print, and the piece's side at the cut stays on the seam, on the
        // print's edge there, or a frame's width in from it: a print whose
        // frame or margin is the lid's tone all round is measured on its
        // picture, smaller than the print by its frame on each side, and
        // its side walks in from the seam past the frame (as wide as the
        // smallest print's beside its picture, half what that print spans
        // past it). A piece whose side walked in farther is a picture cut
        // short, no print. Between prints turned apart the gap is a wedge,
        // and the seam with the most paper runs along the other print's
        // edge: the piece's side meets it at one end, and leaves it towards
        // the other by as much as the turn between them carries it.
        auto pictureOnly = [&]() {
            if (k == picture)
                return true;
            if (picture >= 0 || strip >= 0)
                return false;
            double nearest = 1e300;
            for (FPoint const& p : {piece.p0, piece.p1, piece.p2, piece.p3})
                nearest = std::min(nearest, std::fabs(beyond(p.x, p.y)));
            double const frame = 0.5 * (reach.leastPiece - reach.leastPicture);
            if (!(nearest <= 2.0 * reach.beside + frame))
                return false;
            return byWidth ? !crossesPrint(k == 0 ? 0.0 : width, k == 0 ? -1.0 : 1.0, height, alongHeight)
                           : !crossesPrint(k == 0 ? 0.0 : height, k == 0 ? -1.0 : 1.0, width, alongWidth);
        };
        bool const alone = smaller.empty()
                           && (print(piece, least) || (pictureOnly() && print(piece, reach.leastPicture)))
                           && SideAlongSeam(paper, planes, reach, seam, own, piece);
        if (!alone
            && (smaller.empty() || std::any_of(smaller.begin(), smaller.end(), [&](RotatedFRectangle const& one) {
                   return TurnedApart(one, piece) > reach.square;
               }))) {
            std::vector<RotatedFRectangle> againStrips;
            std::vector<RotatedFRectangle> again = CutAtSeams(marks, near, planes, reach, k == 0 ? first : second,
                                                              fit, print, depth - 1, within, againStrips);
            if (!again.empty()) {
                smaller = std::move(again);
                smallerStrips = std::move(againStrips);
            }
        }
        if (!smaller.empty()) {
            pieces.insert(pieces.end(), smaller.begin(), smaller.end());
            dropped.insert(dropped.end(), smallerStrips.begin(), smallerStrips.end());
        } else if (alone)
            pieces.push_back(piece);
        else
            return {};
    }
    strips.insert(strips.end(), dropped.begin(), dropped.end());
    return pieces;
}

// CutAtPaperSeams on `rect`, `near` the paper about the rectangle first cut.
// Of seams with as much paper the first found is cut at; where the cut
// there does not stand, the one whose own samples are paper most. A white
// frame within the paper's reach of the lid is paper as far as it runs, and
// a line along a gap turned a little off it, running on through the frame
// past the gap's narrow end, reads as paper as fully as the gap's own: it
// crosses the dark line the lamp draws along the print's side there, which
// is paper only beside the line, not on it.
std::vector<RotatedFRectangle> CutAtSeams(PaperMarks& marks, NearPaper const& near, SidePlanes const& planes,
                                          SeamReach const& reach, RotatedFRectangle const& rect,
                                          std::function<bool(SidePlanes const&, RotatedFRectangle&)> const& fit,
                                          std::function<bool(RotatedFRectangle const&, double)> const& print, int depth,
                                          std::vector<CutSide> const& cuts, std::vector<RotatedFRectangle>& strips)
{
    bool parted = false;
    std::vector<RotatedFRectangle> pieces
        = CutAtSeamsOnce(marks, near, planes, reach, rect, fit, print, depth, cuts, strips, false, 0.0, parted);
    if (pieces.empty() && parted)
        pieces = CutAtSeamsOnce(marks, near, planes, reach, rect, fit, print, depth, cuts, strips, true, 0.0, parted);
    // A hair lying across the gap between two prints takes a sample or two
    // off the paper of the seam along it, and a seam turned to slip past
    // the hair through a pale print's picture, its tone read as paper, may
    // hold the most paper: its edges beside it run off the print's side
    // there, and the cut does not stand. A seam short of the most paper by
    // no more than a hair takes as much, and of those the one whose own
    // samples are paper most runs along the gap.
    if (pieces.empty() && parted && reach.hair > 0.0)
        pieces = CutAtSeamsOnce(marks, near, planes, reach, rect, fit, print, depth, cuts, strips, true, reach.hair,
                                parted);
    return pieces;
}

} // namespace

std::vector<RotatedFRectangle> CutAtPaperSeams(PaperMarks& paper, SidePlanes const& planes, SeamReach const& reach,
                                               RotatedFRectangle const& rect,
                                               std::function<bool(SidePlanes const&, RotatedFRectangle&)> const& fit,
                                               std::function<bool(RotatedFRectangle const&, double)> const& print,
                                               int depth, std::vector<RotatedFRectangle>* strips,
                                               std::vector<RotatedFRectangle> const& besides)
{
    if (depth <= 0)
        return {};
    CoverAbout(paper, reach, rect);
    NearPaper const near(paper.Paper(), paper.Between(), planes.width, planes.height, rect);
    std::vector<RotatedFRectangle> cutOff;
    // A print of `besides`, which the rectangle reaches over, bounds the
    // pieces as a seam they were cut at does, along its side the rectangle
    // reaches over the least: prints never lie on one another.
    std::vector<CutSide> cuts;
    CropPhotos::PtVec2 within[4], corners[4];
    double orientation = 1.0, sign = 1.0;
    if (OutwardCorners(rect, within, sign))
        for (RotatedFRectangle const& other : besides) {
            if (!OutwardCorners(other, corners, orientation))
                continue;
            std::optional<CutSide> least;
            double leastOver = std::numeric_limits<double>::infinity();
            for (int k = 0; k < 4; ++k) {
                RectangleSide const side = SideOf(corners, orientation, k);
                if (!(side.length > 0.0))
                    continue;
                double over = 0.0;
                for (CropPhotos::PtVec2 const& q : within)
                    over = std::max(over, -side.Across(q));
                if (over < leastOver) {
                    leastOver = over;
                    least = CutSide {Vec {side.a.x, side.a.y}, Vec {side.outward.x, side.outward.y}, 1.0};
                }
            }
            if (least && leastOver > 0.0)
                cuts.push_back(*least);
        }
    std::vector<RotatedFRectangle> pieces
        = CutAtSeams(paper, near, planes, reach, rect, fit, print, depth, cuts, cutOff);
    if (strips && !pieces.empty())
        strips->insert(strips->end(), cutOff.begin(), cutOff.end());
    return pieces;
}

bool SeamMayPartGrowth(PaperMarks& paper, SidePlanes const& planes, SeamReach const& reach,
                       RotatedFRectangle const& before, RotatedFRectangle const& grown)
{
    CropPhotos::PtVec2 corners[4], outer[4];
    double orientation = 1.0, outerOrientation = 1.0;
    if (!OutwardCorners(before, corners, orientation) || !OutwardCorners(grown, outer, outerOrientation))
        return true;
    // How far off the seam the edges beside it are looked for, as EdgeBeside
    // looks: past the paper beside it, and then its blur.
    long const within = long(std::ceil(std::max(reach.widest, 0.0) + std::max(reach.beside, 0.0)));
    double const slope = std::tan(reach.turn * kPi / 180.0);
    bool covered = false;
    std::vector<std::uint8_t> onPaper, onEdge;
    std::vector<long> nextEdges;
    std::vector<int> paperCount, nearCount, farCount;
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(corners, orientation, k);
        if (!(side.length > 6.0))
            continue;
        double depth = 0.0;
        for (CropPhotos::PtVec2 const& q : outer)
            depth = std::max(depth, side.Across(q));
        // The lines a seam may run along: from the side's blur inside it to
        // where the piece beyond is still a print's size, the seam's ends
        // turned as far as it may turn.
        long const first = -long(std::ceil(std::max(reach.beside, 0.0)));
        double const farthest = depth - reach.leastPiece + slope * side.length;
        if (!(farthest >= double(first)))
            continue;
        long const last = long(std::floor(farthest));
        if (!covered) {
            Bounds const b = BoundsOf(grown);
            double const out = double(within) + 2.0;
            long const x0 = long(std::floor(b.x0 - out)), y0 = long(std::floor(b.y0 - out));
            long const x1 = long(std::ceil(b.x1 + out)), y1 = long(std::ceil(b.y1 + out));
            paper.CoverPaper(x0, y0, x1, y1);
            paper.CoverBetween(x0, y0, x1, y1);
            covered = true;
        }
        // The lines read across the side, from `within` before the first a
        // seam may run along to `within` past the last, and a line more.
        long const from = first - within - 1, to = last + within + 1;
        std::size_t const lines = std::size_t(to - from + 1), seams = std::size_t(last - first + 1);
        onPaper.assign(lines, 0);
        onEdge.assign(lines, 0);
        nextEdges.assign(seams, 0);
        paperCount.assign(seams, 0);
        nearCount.assign(seams, 0);
        farCount.assign(seams, 0);
        int positions = 0;
        // A few samples off each end: the corners' blur.
        for (double u = 3.0; u <= side.length - 3.0; u += 1.0, ++positions) {
            for (long t = from; t <= to; ++t) {
                long const x = NearestSample(side.a.x + u * side.along.x + double(t) * side.outward.x);
                long const y = NearestSample(side.a.y + u * side.along.y + double(t) * side.outward.y);
                std::size_t const i = std::size_t(t - from);
                if (x < 0 || y < 0 || x >= planes.width || y >= planes.height) {
                    onPaper[i] = 0;
                    onEdge[i] = 0;
                    continue;
                }
                std::size_t const at = std::size_t(y) * std::size_t(planes.width) + std::size_t(x);
                // Between a print darker than the paper and one lighter, the
                // paper's tone passes between two samples, none of them
                // paper: to the next across or down, or from the one before.
                std::uint8_t const* const between = paper.Between();
                onPaper[i] = paper.Paper()[at] != 0 || between[at] != 0
                    || (x > 0 && (between[at - 1] & kPaperToNextAcross) != 0)
                    || (y > 0 && (between[at - std::size_t(planes.width)] & kPaperToNextDown) != 0);
                onEdge[i] = planes.edges[at] == 255;
            }
            // The nearest edge point at or past each line, and at or before.
            long nextEdge = to + within + 1;
            for (long t = to; t >= first; --t) {
                if (onEdge[std::size_t(t - from)])
                    nextEdge = t;
                if (t <= last)
                    nextEdges[std::size_t(t - first)] = nextEdge;
            }
            long lastEdge = from - within - 1;
            for (long t = from; t <= last; ++t) {
                std::size_t const i = std::size_t(t - from);
                if (onEdge[i])
                    lastEdge = t;
                if (t < first)
                    continue;
                std::size_t const j = std::size_t(t - first);
                paperCount[j] += (onPaper[i - 1] | onPaper[i] | onPaper[i + 1]) != 0;
                nearCount[j] += t - lastEdge <= within;
                farCount[j] += nextEdges[j] - t <= within;
            }
        }
        for (std::size_t j = 0; j < seams; ++j)
            if (paperCount[j] >= reach.along * positions && nearCount[j] >= reach.edged * positions
                && farCount[j] >= reach.edged * positions)
                return true;
    }
    return false;
}

bool PartAtSeam(std::uint8_t const* paper, std::uint8_t const* between, SidePlanes const& planes,
                SeamReach const& reach, RotatedFRectangle const& rect, RotatedFRectangle& first,
                RotatedFRectangle& second)
{
    Vec const side = Sub(rect.p1, rect.p0), down = Sub(rect.p3, rect.p0);
    double const width = std::hypot(side.x, side.y), height = std::hypot(down.x, down.y);
    if (!(width > 0.0) || !(height > 0.0))
        return false;
    Vec const u {side.x / width, side.y / width}, v {down.x / height, down.y / height};
    Vec const origin {rect.p0.x, rect.p0.y};
    NearPaper const near(paper, between, planes.width, planes.height, rect);
    double const least = reach.leastPiece;
    Seam seam;
    bool byWidth = false;
    if (!SeamEitherWay(paper, between, near, planes, reach, origin, u, v, width, height, {least, least, least, least},
                       false, 0.0, seam, byWidth))
        return false;
    auto at = [&](double a, double b) {
        return FPoint {origin.x + a * u.x + b * v.x, origin.y + a * u.y + b * v.y};
    };
    double const cut = seam.offset;
    if (byWidth) {
        first = {at(0, 0), at(cut, 0), at(cut, height), at(0, height)};
        second = {at(cut, 0), at(width, 0), at(width, height), at(cut, height)};
    } else {
        first = {at(0, 0), at(width, 0), at(width, cut), at(0, cut)};
        second = {at(0, cut), at(width, cut), at(width, height), at(0, height)};
    }
    return true;
}

} // namespace cropscan
