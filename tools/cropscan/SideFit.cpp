#include "SideFit.h"

#include "DeckledSides.h"
#include "EdgePoints.h"
#include "crop/EdgeLines.h"
#include "crop/PtVec2.h"
#include "crop/RotatedFRectangle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace cropscan {

namespace {

using CropPhotos::PtVec2;
using CropPhotos::detail::EdgeLine;
using CropPhotos::detail::TurnedSide;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// One side of the rectangle: its midpoint, direction, outward normal and
// length, and the edge points near it relative to the midpoint.
struct Side {
    PtVec2 a;
    PtVec2 b;
    PtVec2 middle;
    PtVec2 along;
    PtVec2 outward;
    double length;
    std::vector<PtVec2> points;
    // Each point's step: its deviation inside less its deviation outside.
    std::vector<std::uint8_t> steps;
};

std::uint8_t Sample(SidePlanes const& planes, std::uint8_t const* plane, double x, double y)
{
    long const ix = NearestSample(x);
    long const iy = NearestSample(y);
    if (ix < 0 || iy < 0 || ix >= planes.width || iy >= planes.height)
        return 0;
    return plane[std::ptrdiff_t(iy) * planes.width + ix];
}

// The edge points within `reach` across the side and within its length
// along it whose deviation is higher `probe` inside than outside.
void Gather(SidePlanes const& planes, SideSearch const& search, Side& side)
{
    side.points.clear();
    side.steps.clear();
    double const halfLength = side.length / 2.0;
    // The band's corners bound the rows and columns to visit.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (double u : {-halfLength, halfLength})
        for (double v : {-search.reach, search.reach}) {
            double const x = side.middle.x + u * side.along.x + v * side.outward.x;
            double const y = side.middle.y + u * side.along.y + v * side.outward.y;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    long const top = std::max(0L, long(std::floor(y0)));
    long const bottom = std::min(long(planes.height) - 1, long(std::ceil(y1)));
    long const leftmost = std::max(0L, long(std::floor(x0)));
    long const rightmost = std::min(long(planes.width) - 1, long(std::ceil(x1)));
    for (long y = top; y <= bottom; ++y) {
        double const ry = double(y) - side.middle.y;
        // The columns where both the along and the across coordinate stay
        // in the band: each is linear in x on the row.
        double from = double(leftmost);
        double to = double(rightmost);
        auto slab = [&](PtVec2 const& axis, double limit) {
            double const base = ry * axis.y - side.middle.x * axis.x;
            if (std::fabs(axis.x) < 1e-12) {
                if (std::fabs(base) > limit)
                    to = from - 1.0;
                return;
            }
            double const p = (-limit - base) / axis.x;
            double const q = (limit - base) / axis.x;
            from = std::max(from, std::min(p, q));
            to = std::min(to, std::max(p, q));
        };
        slab(side.along, halfLength);
        slab(side.outward, search.reach);
        std::uint8_t const* const row = planes.edges + std::ptrdiff_t(y) * planes.width;
        for (long x = long(std::ceil(from)); x <= long(std::floor(to)); ++x) {
            if (row[x] != 255)
                continue;
            double const px = double(x);
            double const py = double(y);
            std::uint8_t const inside = Sample(planes, planes.deviation, px - search.probe * side.outward.x,
                                               py - search.probe * side.outward.y);
            std::uint8_t const outside = Sample(planes, planes.deviation, px + search.probe * side.outward.x,
                                                py + search.probe * side.outward.y);
            if (inside > outside) {
                side.points.push_back(PtVec2 {px - side.middle.x, py - side.middle.y});
                side.steps.push_back(std::uint8_t(inside - outside));
            }
        }
    }
}

// The points' offsets across the side turned by `degrees`, one bin a
// sample, bin `reach` for the unmoved side, each point weighing
// `weight(i)`.
template <typename Weight>
void WeighedHistogram(Side const& side, double degrees, int reach, std::vector<double>& bins, Weight const& weight)
{
    double const theta = degrees * kRadiansPerDegree;
    double const c = std::cos(theta);
    double const s = std::sin(theta);
    PtVec2 const n {side.outward.x * c - side.outward.y * s, side.outward.x * s + side.outward.y * c};
    bins.assign(std::size_t(2 * reach + 2), 0.0);
    // Each point shared between the two bins about its offset, so that the
    // count of a line changes smoothly with the turn.
    for (std::size_t i = 0; i < side.points.size(); ++i) {
        PtVec2 const& p = side.points[i];
        double const at = p.x * n.x + p.y * n.y + reach;
        // Its floor within 0 to 2 * reach, taken as its whole part: no
        // call to floor for every point and turn, and through a signed
        // whole, which a single instruction converts each way.
        if (!(at >= 0.0 && at < 2.0 * reach + 1.0))
            continue;
        int const whole = int(at);
        double const share = at - double(whole);
        double const w = weight(i);
        auto const below = std::size_t(whole);
        bins[below] += (1.0 - share) * w;
        bins[below + 1] += share * w;
    }
}

// The points' offsets across the side turned by `degrees`, one bin a
// sample, bin `reach` for the unmoved side.
void Histogram(Side const& side, double degrees, int reach, std::vector<double>& bins)
{
    WeighedHistogram(side, degrees, reach, bins, [](std::size_t) { return 1.0; });
}

// A line's points: its bin and the next.
double Gathered(std::vector<double> const& bins, std::size_t j)
{
    return bins[j] + (j + 1 < bins.size() ? bins[j + 1] : 0.0);
}

double Best(std::vector<double> const& bins)
{
    double best = 0.0;
    for (std::size_t j = 0; j < bins.size(); ++j)
        best = std::max(best, Gathered(bins, j));
    return best;
}

// The turns tried on the four sides: each turn's points over the sides, and
// the sides' bins there, one after another. The fine pass runs through
// turns the coarse one tried, and the lines at the turn chosen are those
// it gathered: each is reckoned once.
class Tried {
public:
    // The points gathered over the sides at `degrees`.
    double Total(Side const (&sides)[4], double degrees, int reach) { return mTotals[Index(sides, degrees, reach)]; }

    // Side k's bins at `degrees`, as Histogram gives them.
    void Bins(Side const (&sides)[4], int k, double degrees, int reach, std::vector<double>& bins)
    {
        std::size_t const i = Index(sides, degrees, reach);
        std::size_t const per = std::size_t(2 * reach + 2);
        auto const from = mAll.begin() + std::ptrdiff_t((4 * i + std::size_t(k)) * per);
        bins.assign(from, from + std::ptrdiff_t(per));
    }

private:
    // Where `degrees` stands among the turns tried, reckoned if it is new.
    std::size_t Index(Side const (&sides)[4], double degrees, int reach)
    {
        for (std::size_t i = 0; i < mDegrees.size(); ++i)
            if (mDegrees[i] == degrees)
                return i;
        double total = 0.0;
        for (Side const& side : sides) {
            Histogram(side, degrees, reach, mBins);
            total += Best(mBins);
            mAll.insert(mAll.end(), mBins.begin(), mBins.end());
        }
        mDegrees.push_back(degrees);
        mTotals.push_back(total);
        return mDegrees.size() - 1;
    }

    std::vector<double> mDegrees;
    std::vector<double> mTotals;
    std::vector<double> mAll;
    std::vector<double> mBins;
};

// The turn among first, first + step, ... up to last whose lines gather the
// most points over the four sides.
double BestTurn(Side const (&sides)[4], double first, double last, double step, int reach, Tried& tried)
{
    double best = 0.0;
    double most = -1.0;
    int const n = int(std::floor((last - first) / step + 1e-9));
    for (int i = 0; i <= n; ++i) {
        double const degrees = first + i * step;
        double const total = tried.Total(sides, degrees, reach);
        // Ties go to the smaller turn.
        if (total > most || (total == most && std::fabs(degrees) < std::fabs(best))) {
            most = total;
            best = degrees;
        }
    }
    return best;
}

// Whether the line in bin `j` is a compressed file's ring about a sharp
// edge within `ring` bins inside it: a line there gathering half the best
// (`best`) or more, whose points step down to the paper ten times as far on
// average as the line's own (`steps`, each bin's points' steps added up).
bool Rings(std::vector<double> const& bins, std::vector<double> const& steps, std::size_t j, double best,
           double ring)
{
    double const own = Gathered(steps, j) / std::max(Gathered(bins, j), 1e-9);
    for (std::size_t i = j; i-- > 0 && double(j - i) <= ring;) {
        double const line = Gathered(bins, i);
        if (2.0 * line >= best && Gathered(steps, i) >= 10.0 * own * line)
            return true;
    }
    return false;
}

// Whether the side's edge about the line `offset` samples out from it,
// turned by `degrees`, swings in the scallops of a deckled edge, as
// EdgeAlong reads it within the shape's deepest of that line, the line
// among the scallops: not a sample or more past their tips, where a ring
// about a deckled edge runs. A deckled margin's edge steps down less on
// average than a straight one's, its points lying on the scallops' flanks,
// and beside a dark picture's edge it may step down by a tenth of that
// edge's step, as a compressed file's ring does.
bool Deckled(SidePlanes const& planes, SideSearch const& search, Side const& side, double degrees, double offset,
             double orientation)
{
    if (!(search.deckle.depth > 0.0))
        return false;
    EdgeLine const line = CropPhotos::detail::TurnSide(side.a, side.b, degrees).Shifted(orientation * offset);
    PtVec2 ends[4] = {line.a, line.b, line.b, line.a};
    RectangleSide const turned = SideOf(ends, orientation, 0);
    if (!(turned.length > 0.0))
        return false;
    EdgePoints const points = EdgeAlong(planes, turned, search.deckle.deepest, search.probe, search.deckle.deepest);
    std::optional<double> const tips = DeckleTips(points, search.deckle);
    return tips && *tips >= -1.0;
}

// Whether the picture runs on past a side of `rect`: along more than half
// of some side, the line twice `probe` samples beyond it (past its edge's
// blur) deviates from the paper as a picture does, not as a frame or a
// faded part of one might.
bool RunsOnPastASide(SidePlanes const& planes, CropPhotos::RotatedFRectangle const& rect, double probe)
{
    constexpr std::uint8_t kPicture = 16;
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(corners, orientation, k);
        int on = 0;
        int picture = 0;
        for (double u = 0.0; u <= side.length; u += 1.0) {
            double const x = side.a.x + u * side.along.x + 2.0 * probe * side.outward.x;
            double const y = side.a.y + u * side.along.y + 2.0 * probe * side.outward.y;
            if (!(x >= 0.0 && y >= 0.0 && x <= planes.width - 1.0 && y <= planes.height - 1.0))
                continue;
            ++on;
            picture += Sample(planes, planes.deviation, x, y) >= kPicture ? 1 : 0;
        }
        if (2 * picture > on)
            return true;
    }
    return false;
}

// The deviation at `u` along the line `t` samples inside `side`; -1 off the
// scan.
inline int DeviationInside(SidePlanes const& planes, RectangleSide const& side, int u, int t)
{
    long const x = NearestSample(side.a.x + u * side.along.x - t * side.outward.x);
    long const y = NearestSample(side.a.y + u * side.along.y - t * side.outward.y);
    if (x < 0 || y < 0 || x >= planes.width || y >= planes.height)
        return -1;
    return planes.deviation[std::ptrdiff_t(y) * planes.width + x];
}

// Whether the line `t` samples inside `side`, over its length from `from`
// to `to`, lies on the paper: at most one sample in twenty stands off it by
// more than `level`. `on` is left the number of its samples on the scan,
// `off` the number of those standing off.
bool OnPaper(SidePlanes const& planes, RectangleSide const& side, int t, int from, int to, double level, int& on,
             int& off)
{
    on = 0;
    off = 0;
    for (int u = from; u <= to; ++u) {
        int const deviation = DeviationInside(planes, side, u, t);
        if (deviation < 0)
            continue;
        ++on;
        off += deviation > level ? 1 : 0;
    }
    return 20 * off <= on;
}

// A side of a rectangle, the length of the sides across it, and the stretch
// of its length short of a reach at either end (the blur of the neighbouring
// sides) that lines inside it are read over, `from` to `to`.
struct InnerLines {
    RectangleSide side;
    double across;
    int from;
    int to;
};

// Whether the line `t` samples inside `side` is paper under a mark lying
// across a gap from the side's own line in: a fingerprint over the gap
// between two prints darkens it by a few levels to a few tens, over as much
// of its length in every line, and one line of its samples in twenty off the
// paper would take the gap for print. The samples off the paper that stand
// off by no more than a fingerprint does, and lie off it in every line from
// the side's own in, are the mark's: a third of the line at most, in one
// stretch along it but for the noise (a faded picture's specks lie
// scattered along the lines inside its side), and the rest on the paper but
// for one sample in twenty.
bool PaperUnderMark(SidePlanes const& planes, RectangleSide const& side, int t, int from, int to, double level,
                    int on)
{
    constexpr int kFingerprint = 30;
    int marked = 0;
    int off = 0;
    int first = to + 1;
    int last = from - 1;
    for (int u = from; u <= to; ++u) {
        int const here = DeviationInside(planes, side, u, t);
        if (here <= level)
            continue;
        bool across = here <= kFingerprint;
        for (int line = 0; across && line < t; ++line)
            across = DeviationInside(planes, side, u, line) > level;
        (across ? marked : off) += 1;
        if (3 * marked > on || 20 * off > on)
            return false;
        if (across) {
            first = std::min(first, u);
            last = std::max(last, u);
        }
    }
    return 4 * (last - first + 1) <= 5 * marked;
}

// Side k's lines inside `rect`. False where a corner is not finite or
// nothing of the side's length is left.
bool LinesInside(CropPhotos::RotatedFRectangle const& rect, int k, double reach, InnerLines& lines)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    lines.side = SideOf(corners, orientation, k);
    lines.across = SideOf(corners, orientation, (k + 1) % 4).length;
    lines.from = int(std::ceil(reach));
    lines.to = int(std::floor(lines.side.length - reach));
    return lines.to >= lines.from;
}

// How deep the paper lies inside side k of `rect`: the first line in from
// it, over its length short of `reach` at either end (the blur of the
// neighbouring sides), where more than one sample in twenty stands off the
// paper by more than `level`. 0 where no such line comes short of the
// rectangle's middle.
double PaperInside(SidePlanes const& planes, CropPhotos::RotatedFRectangle const& rect, int k, double reach,
                   double level)
{
    InnerLines lines {};
    if (!LinesInside(rect, k, reach, lines))
        return 0.0;
    for (int t = 0; 2.0 * t < lines.across; ++t) {
        int on = 0;
        int off = 0;
        bool const paper = OnPaper(planes, lines.side, t, lines.from, lines.to, level, on, off);
        if (on == 0)
            return 0.0;
        if (!paper)
            return t;
    }
    return 0.0;
}

// Where the print begins inside side k of `rect` when the side lies on a
// line apart from it: the side's own line stands off the paper, then two
// lines of paper or more, over the side's length short of `reach` at either
// end, part it from the print within twice `reach` of the side (past the
// wide fit's reach, where that fit cannot weigh the print's edge against
// the line); a line under a fingerprint across the gap is paper as well.
// 0 where no paper lies between. A print's side is its step
// from picture (or margin) to the paper; a lamp's lit line along the side
// of the print beyond, a few samples past this one's edge and turned with
// that print, steps down to the paper as a side does, and the search may
// take it in with this print. Paper farther in than `thin` lines is no
// gap past such a line but, past lines of the print's own, a pale band of
// its picture.
double PaperBetween(SidePlanes const& planes, CropPhotos::RotatedFRectangle const& rect, int k, double reach,
                    double level, int thin)
{
    InnerLines lines {};
    if (!LinesInside(rect, k, reach, lines))
        return 0.0;
    int paper = 0;
    bool underMark = false;
    for (int t = 0; t <= int(2.0 * reach); ++t) {
        int on = 0;
        int off = 0;
        bool onPaper = OnPaper(planes, lines.side, t, lines.from, lines.to, level, on, off);
        // A line off the paper along more than a third and a twentieth of
        // it holds more than a mark: no need to look where.
        bool const moreThanAMark = 60 * off > 23 * on;
        if (!onPaper && t > 0 && !moreThanAMark
            && PaperUnderMark(planes, lines.side, t, lines.from, lines.to, level, on))
            onPaper = underMark = true;
        if (on == 0 || (onPaper && t == 0) || (!onPaper && paper == 1) || (paper == 0 && t > thin))
            return 0.0;
        // A mark across a gap ends where the gap does, on the print's edge,
        // which stands off the paper along more of its line than a mark
        // covers. A line past lines under a mark that stands off along no
        // more than that is no edge: those lines were a print's own margin
        // at the paper's tone, a stretch of it a few levels off.
        if (!onPaper && paper >= 2 && underMark && !moreThanAMark)
            return 0.0;
        if (!onPaper && paper >= 2)
            return t;
        paper += onPaper ? 1 : 0;
    }
    return 0.0;
}

// Side k of `rect` brought in by `depth` and the sides fitted again with
// `search` from there: taken where that side then finds a line of its own,
// `stayed` left as that fit leaves it. Answers whether it was taken.
bool BringIn(SidePlanes const& planes, SideSearch const& search, int k, double depth,
             CropPhotos::RotatedFRectangle& rect, bool (&stayed)[4])
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    RectangleSide const side = SideOf(corners, orientation, k);
    for (int j : {k, (k + 1) % 4}) {
        corners[j].x -= depth * side.outward.x;
        corners[j].y -= depth * side.outward.y;
    }
    CropPhotos::RotatedFRectangle again = rect;
    CropPhotos::PtVec2RectToRotatedFRectangle(corners, again);
    bool still[4] = {false, false, false, false};
    if (!FitToSides(planes, search, again, nullptr, nullptr, still) || still[k])
        return false;
    rect = again;
    std::copy(still, still + 4, stayed);
    return true;
}

// The rectangle's four sides with the edge points each gathers within the
// search's reach, and the sign of their outward normals. False when a
// corner is not finite or a side is no longer than the band is wide, and,
// where `keep` is given, as soon as a side gathered fails it (the sides
// after it left ungathered).
bool GatherSides(SidePlanes const& planes, SideSearch const& search, CropPhotos::RotatedFRectangle const& rect,
                 Side (&sides)[4], double& orientation, bool (*keep)(Side const&, SideSearch const&) = nullptr)
{
    PtVec2 corners[4];
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    int const reach = std::max(1, int(std::lround(search.reach)));
    for (int k = 0; k < 4; ++k) {
        Side& side = sides[k];
        side.a = corners[k];
        side.b = corners[(k + 1) % 4];
        PtVec2 d;
        CropPhotos::Minus(side.b, side.a, d);
        side.length = CropPhotos::Norm(d);
        if (!(side.length > 2.0 * reach))
            return false;
        side.along = PtVec2 {d.x / side.length, d.y / side.length};
        side.outward = PtVec2 {orientation * side.along.y, -orientation * side.along.x};
        side.middle = PtVec2 {(side.a.x + side.b.x) / 2.0, (side.a.y + side.b.y) / 2.0};
        // Along the scan's border no edge of the print's can show, only
        // its picture's, which would pull the turn: such a side gathers
        // nothing and stays where it is, turned with the others.
        if (AlongBorder(planes, side.a, side.b))
            side.points.clear();
        else
            Gather(planes, search, side);
        if (keep != nullptr && !keep(side, search))
            return false;
    }
    return true;
}

// How sharply the sides' points line up at `degrees`: the squares of their
// bins added up over the four sides. A turn that crosses a bundle of
// parallel lines gathers a few points from each along the side, and its
// best line may hold as many as one of them does; its bins stay low and
// wide where the turn of the bundle heaps each line's points in a bin or
// two.
double Sharpness(Side const (&sides)[4], double degrees, int reach, std::vector<double>& bins)
{
    double sum = 0.0;
    for (Side const& side : sides) {
        Histogram(side, degrees, reach, bins);
        for (double v : bins)
            sum += v * v;
    }
    return sum;
}

// A faded print as pale as the paper shows its sides only by the thin line
// the scanner's lamp draws along each, which the scan, made smaller, blurs
// into two parallel lines a few samples apart, its two flanks. A turn a
// degree off theirs crosses both along a side and gathers about as many
// points on its best line as either flank does, more where a neighbour's
// edge or the picture's lines beside the side lie on that turn: the fit may
// take it. The flanks' own turn lines their points up far more sharply.
// Where a turn within half the wide stage's turn of `fitted`'s, beyond
// twice the fine stage's, heaps the points within the wide stage's reach
// of the sides a twentieth more sharply than `fitted`'s turn, and its best
// lines gather nineteen twentieths of the points or more, `fitted` is
// turned so and its sides fitted there, at that turn.
void TurnOntoSharperLines(SidePlanes const& planes, SideSearch const& wide, SideSearch const& fine,
                          CropPhotos::RotatedFRectangle& fitted)
{
    // Only where every side shows such faint lines all along it: points
    // along half its length or more, stepping down to the paper by less
    // than two and a half times the search's stand on average. A print's
    // own edge steps down farther, and a side short of points shows no
    // line of the lamp's along it. Most prints fail this on the first side
    // gathered, and the others are not gathered at all.
    auto const faint = [](Side const& side, SideSearch const& search) {
        double stepped = 0.0;
        for (std::uint8_t step : side.steps)
            stepped += step;
        return 2.0 * double(side.points.size()) >= side.length
            && stepped < 2.5 * search.stand * double(side.steps.size());
    };
    Side sides[4];
    double orientation = 1.0;
    if (!GatherSides(planes, wide, fitted, sides, orientation, faint))
        return;
    int const reach = std::max(1, int(std::lround(wide.reach)));
    std::vector<double> bins;
    double const here = Sharpness(sides, 0.0, reach, bins);
    Tried tried;
    double const gathered = tried.Total(sides, 0.0, reach);
    double sharpest = here;
    double turn = 0.0;
    double const range = wide.turn / 2.0;
    int const n = int(std::floor(range / fine.step + 1e-9));
    for (int i = -n; i <= n; ++i) {
        double const degrees = i * fine.step;
        double const sharpness = Sharpness(sides, degrees, reach, bins);
        if (sharpness > sharpest) {
            sharpest = sharpness;
            turn = degrees;
        }
    }
    if (!(std::fabs(turn) > 2.0 * fine.turn) || !(sharpest > 1.05 * here)
        || !(tried.Total(sides, turn, reach) >= 0.95 * gathered))
        return;
    EdgeLine lines[4];
    for (int k = 0; k < 4; ++k)
        lines[k] = CropPhotos::detail::TurnSide(sides[k].a, sides[k].b, turn).Shifted(0.0);
    PtVec2 turned[4];
    for (int k = 0; k < 4; ++k)
        if (!CropPhotos::detail::CrossingOfLines(lines[(k + 3) % 4], lines[k], turned[k]))
            return;
    CropPhotos::RotatedFRectangle again = fitted;
    CropPhotos::PtVec2RectToRotatedFRectangle(turned, again);
    SideSearch const held {fine.reach, fine.step, fine.step, fine.probe, fine.stand, fine.ring};
    if (FitToSides(planes, held, again))
        fitted = again;
}

// The wide stage and the fine one about it, as FitPrint takes them where
// the fine stage alone does not find every side: `fitted` from `rect`,
// false where no side shows an edge and the rectangle is no print.
bool FitFromAfar(SidePlanes const& planes, SideSearch const& wide, SideSearch const& fine,
                 CropPhotos::RotatedFRectangle const& rect, CropPhotos::RotatedFRectangle& fitted, int* bare)
{
    // A rectangle with no edge of its own anywhere near it was fitted to
    // something else: a band of the lid running off the scan on three
    // sides gives the search boundary points along its one inner edge
    // alone, and those, stepping between two columns, read as a turn of
    // degrees, so a rectangle turned across the band and the paper
    // beside it.
    fitted = rect;
    bool stayed[4] = {false, false, false, false};
    if (!FitToSides(planes, wide, fitted, nullptr, nullptr, stayed)) {
        // The search reads a turn from the steps of the component's
        // boundary, and where the print stands only a few levels off
        // the paper (a frame of its own paper, a faded print) the
        // noise moves that boundary by a sample here and there: it
        // may read a print turned by several degrees as upright. Its
        // sides then lie beyond the wide stage's turn, and as far
        // across the upright box's sides as the turn takes them at
        // their ends.
        double width = 0.0, height = 0.0;
        CropPhotos::RotatedFRectangleDims(rect, width, height);
        double const turn = 3.0 * wide.turn;
        SideSearch const wider {wide.reach + std::max(std::fabs(width), std::fabs(height)) / 2.0
                                    * std::sin(turn * kRadiansPerDegree),
                                turn, wide.step, wide.probe, wide.stand, wide.ring};
        fitted = rect;
        if (!FitToSides(planes, wider, fitted, nullptr, nullptr, stayed)
            || RunsOnPastASide(planes, fitted, wide.probe))
            return false;
    }
    // Two prints laid close, turned apart, may come out of the search
    // as one, the rectangle of one of them taking a side from the
    // other's points: that side lies out over the paper, past the wide
    // stage's reach of its own edge, and gathers nothing. Where the
    // lines inside a side that stayed are paper deeper than that reach
    // (a side the search set on the print's own points has them on its
    // line), the side is brought in to where the print begins and the
    // wide stage tried again from there, taken where that side then
    // finds its edge. So too a side the search's turn, misread, set
    // along the scan's border or past it over a print that ends short
    // of the border: the paper between them shows the print's own edge
    // lies inside the scan. A print that runs on to the border stands
    // off the paper in the lines inside that side, which are then no
    // paper. A side taken on a line that paper parts from the print
    // inside it is brought in to where the print begins the same way,
    // and so is a side that stayed on a line off the paper: the search may
    // set it past a gap narrower than twice the reach, over the corners of
    // the prints beyond, turned against this one, that reach into the
    // side's own line (a hair across the gap joins them), and the paper of
    // the gap parts it from the print's edge just past the reach.
    for (int k = 0; k < 4; ++k) {
        double depth = stayed[k] ? PaperInside(planes, fitted, k, wide.reach, wide.stand) : 0.0;
        if (stayed[k] && depth > 0.0 && !(depth > wide.reach))
            continue;
        if (depth == 0.0)
            depth = PaperBetween(planes, fitted, k, wide.reach, wide.stand, int(2.0 * wide.reach));
        if (depth > 0.0)
            BringIn(planes, wide, k, depth, fitted, stayed);
    }
    // The fine stage turns a rectangle by at most twice its turn. The
    // wide stage's turn is only as good as its steps and its sides'
    // wider bands, which take in a neighbour's blurred edge beside a
    // faint print's own: where the fine stage goes to the end of its
    // reach, the turn may lie beyond it, and the fine stage goes on
    // from there, further the same way, as far as the wide stage's
    // turn, while two sides or more, each on a line of its own, gather
    // more points on the turn it takes than on the one it starts from.
    // One side's points alone (a neighbour's edge the side has taken as
    // its outermost line) would walk it away from the others' edges; a
    // side without a line of its own has only its picture's points,
    // which would walk it away from the turn of the sides that show
    // their edge (a washed print's edge showing along one side alone).
    double const wideTurn = CropPhotos::RotatedFRectangleAngleInDegrees(fitted);
    FitToSides(planes, fine, fitted, nullptr, nullptr, nullptr, bare);
    double const end = 2.0 * fine.turn - fine.step / 2.0;
    double last = CropPhotos::RotatedFRectangleAngleInDegrees(fitted);
    double step = last - wideTurn;
    while (std::fabs(step) >= end) {
        CropPhotos::RotatedFRectangle next = fitted;
        int agreeing = 0;
        int nextBare = 0;
        if (!FitToSides(planes, fine, next, nullptr, &agreeing, nullptr, &nextBare) || agreeing < 2)
            break;
        double const at = CropPhotos::RotatedFRectangleAngleInDegrees(next);
        // A fit that turns back has passed the turn its sides agree
        // on: the farthest fit stays.
        if (std::fabs(at - wideTurn) > wide.turn || (at - last) * step <= 0.0)
            break;
        fitted = next;
        if (bare != nullptr)
            *bare = nextBare;
        step = at - last;
        last = at;
    }
    TurnOntoSharperLines(planes, wide, fine, fitted);
    return true;
}

} // namespace

bool AlongBorder(SidePlanes const& planes, PtVec2 const& a, PtVec2 const& b)
{
    double const right = planes.width - 1.0 - kOnBorder;
    double const bottom = planes.height - 1.0 - kOnBorder;
    return (a.x <= kOnBorder && b.x <= kOnBorder) || (a.y <= kOnBorder && b.y <= kOnBorder)
        || (a.x >= right && b.x >= right) || (a.y >= bottom && b.y >= bottom);
}

bool OutwardCorners(CropPhotos::RotatedFRectangle const& rect, PtVec2 (&corners)[4], double& sign)
{
    CropPhotos::PtVec2RectFromRotatedFRectangle(rect, corners);
    for (PtVec2 const& corner : corners)
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
            return false;
    // Corners clockwise on the image (y down) have their normals outward.
    PtVec2 first, second;
    CropPhotos::Minus(corners[1], corners[0], first);
    CropPhotos::Minus(corners[2], corners[1], second);
    sign = first.x * second.y - first.y * second.x >= 0.0 ? 1.0 : -1.0;
    return true;
}

bool FitToSides(SidePlanes const& planes, SideSearch const& search, CropPhotos::RotatedFRectangle& rect,
                double* weakest, int* agreeing, bool* stayed, int* bare, double* gathered, double* beyond)
{
    if (beyond != nullptr)
        *beyond = 0.0;
    if (gathered != nullptr)
        *gathered = 0.0;
    if (agreeing != nullptr)
        *agreeing = 0;
    if (bare != nullptr)
        *bare = 0;
    if (weakest != nullptr)
        *weakest = 0.0;
    double orientation = 1.0;
    int const reach = std::max(1, int(std::lround(search.reach)));
    Side sides[4];
    if (!GatherSides(planes, search, rect, sides, orientation))
        return false;
    // Coarsely over the whole range, then finely about the best.
    double const coarse = std::max(search.step, std::min(0.5, search.turn));
    Tried tried;
    double turn = BestTurn(sides, -search.turn, search.turn, coarse, reach, tried);
    turn = BestTurn(sides, turn - coarse, turn + coarse, search.step, reach, tried);

    EdgeLine lines[4];
    bool moved = false;
    double least = 1.0;
    double greatest = 0.0;
    double sharpest = 0.0;
    std::vector<double> bins;
    for (int k = 0; k < 4; ++k) {
        Side const& side = sides[k];
        bool const counts = agreeing != nullptr && !side.points.empty();
        double unturned = 0.0;
        if (counts) {
            tried.Bins(sides, k, 0.0, reach, bins);
            unturned = Best(bins);
        }
        tried.Bins(sides, k, turn, reach, bins);
        double const best = Best(bins);
        // Only a side with a line of its own says where its edge lies: the
        // points a bare side gathers are its picture's, which gather more
        // on one turn or another as they happen to lie.
        if (counts && best >= side.length / 3.0)
            *agreeing += best > unturned ? 1 : 0;
        double offset = 0.0;
        bool taken = false;
        least = std::min(least, best / side.length);
        greatest = std::max(greatest, best / side.length);
        if (!side.points.empty())
            sharpest = std::max(sharpest, best / double(side.points.size()));
        if (bare != nullptr && best < side.length / 3.0 && !AlongBorder(planes, side.a, side.b))
            ++*bare;
        if (best >= side.length / 3.0) {
            // The line that gathers the most, and the steps of the points
            // about each line, read when a line beyond it is weighed.
            std::size_t strongest = 0;
            for (std::size_t j = 0; j < bins.size(); ++j)
                strongest = Gathered(bins, j) > Gathered(bins, strongest) ? j : strongest;
            std::vector<double> steps;
            // The outermost line that gathers half the best, at its crest;
            // the offset the mean of the bins about it. Beyond the line
            // that gathers the most, a line whose points step down to the
            // paper by less than `stand` on average is no side of the
            // print's: a compressed file rings beside a sharp edge in
            // lines a few levels off the paper, parallel to it and as long,
            // a few samples out; a margin that near the paper's tone is
            // the margin step's to find. The ring beside a dark picture's
            // edge, as far out as the block its colour is kept in reaches
            // (`ring`), may stand farther off the paper than that, and
            // gather more points than the edge, its blur wider, but steps
            // down by less than a tenth of the edge it rings about.
            for (std::size_t j = bins.size(); j-- > 0;) {
                double const here = Gathered(bins, j);
                bool const crest = (j + 1 == bins.size() || here >= Gathered(bins, j + 1))
                    && (j == 0 || here >= Gathered(bins, j - 1));
                if (2.0 * here < best || !crest)
                    continue;
                if ((j > strongest + 1 && search.stand > 0.0) || search.ring > 0.0) {
                    if (steps.empty())
                        WeighedHistogram(side, turn, reach, steps,
                                         [&](std::size_t i) { return double(side.steps[i]); });
                    if (j > strongest + 1 && search.stand > 0.0 && Gathered(steps, j) < search.stand * here)
                        continue;
                    if (Rings(bins, steps, j, best, search.ring)
                        && !Deckled(planes, search, side, turn, double(j) - reach, orientation))
                        continue;
                }
                double sum = 0.0;
                double weight = 0.0;
                for (std::size_t i = j > 0 ? j - 1 : 0; i <= std::min(j + 2, bins.size() - 1); ++i) {
                    sum += bins[i] * (double(i) - reach);
                    weight += bins[i];
                }
                offset = weight > 0.0 ? sum / weight : double(j) - reach;
                moved = true;
                taken = true;
                break;
            }
        }
        if (stayed != nullptr)
            stayed[k] = !taken;
        TurnedSide const turned = CropPhotos::detail::TurnSide(side.a, side.b, turn);
        // TurnSide's normal points away from the photo for clockwise corners.
        lines[k] = turned.Shifted(orientation * offset);
    }
    if (!moved)
        return false;
    if (weakest != nullptr)
        *weakest = least;
    double const here = tried.Total(sides, turn, reach);
    if (gathered != nullptr)
        *gathered = here;
    // A line gathers one point a sample along a side's edge: one that
    // gathers more than the side is long counts two lines or more. A line
    // crossing a bundle of parallel ones turned a degree off it (a faint
    // print's edge blurred into two maxima, the lamp's thin line just
    // outside it) gathers a few points from each all along the side. The
    // band the points were gathered in holds such a bundle whole, and
    // lines turned past the search's turn, up to where the longest side's
    // turned line leaves the band at its ends, gather more there. A turn
    // misread so spreads every side's points over the lines across the
    // band, the side's length times the error's sine: no line holds two
    // thirds of a side's points, on any side. Where one side does, its
    // edge lies along the turn taken, and the lines past it are not
    // counted (a second line along a side, a neighbour's edge or the
    // lamp's, leaves the others sharp).
    if (beyond != nullptr && greatest > 1.0 && 3.0 * sharpest < 2.0 && here > 0.0) {
        double longest = 0.0;
        for (Side const& side : sides)
            longest = std::max(longest, side.length);
        double const limit = std::asin(std::min(1.0, 2.0 * reach / longest)) / kRadiansPerDegree;
        double past = 0.0;
        for (double d = 2.0 * search.turn; d <= limit; d += coarse)
            for (double sign : {-1.0, 1.0})
                past = std::max(past, tried.Total(sides, turn + sign * d, reach));
        *beyond = past / here;
    }
    PtVec2 fitted[4];
    for (int k = 0; k < 4; ++k)
        if (!CropPhotos::detail::CrossingOfLines(lines[(k + 3) % 4], lines[k], fitted[k]))
            return false;
    CropPhotos::PtVec2RectToRotatedFRectangle(fitted, rect);
    return true;
}

bool FitsAlongEverySide(SidePlanes const& planes, SideSearch const& fine, CropPhotos::RotatedFRectangle& rect,
                        double along)
{
    double weakest = 0.0;
    return FitToSides(planes, fine, rect, &weakest) && weakest >= along;
}

bool FitPrint(SidePlanes const& planes, SideSearch const& wide, SideSearch const& fine,
              CropPhotos::RotatedFRectangle& rect, int* bare)
{
    if (bare != nullptr)
        *bare = 0;
    // Most prints come out of the search close to their sides.
    CropPhotos::RotatedFRectangle fitted = rect;
    double weakest = 0.0;
    double beyond = 0.0;
    // A turn at the end of the fine stage's range may lie beyond it.
    bool const close = FitToSides(planes, fine, fitted, &weakest, nullptr, nullptr, nullptr, nullptr, &beyond)
        && weakest >= 0.8
        && std::fabs(CropPhotos::RotatedFRectangleAngleInDegrees(fitted)
                     - CropPhotos::RotatedFRectangleAngleInDegrees(rect))
            < fine.turn;
    // A print laid a little apart from a faint one (a frame a few levels
    // off the lid) may come out of the search with it, its side on the
    // lamp's lit line along that frame: the fine fit takes that line, past
    // its reach of the print's own edge. Where paper lies just inside such
    // a side, all along it, and the print past the paper, the side is
    // brought in to where the print begins, and taken where the fine fit
    // then finds its edge there.
    for (int k = 0; close && k < 4; ++k) {
        double const depth
            = PaperBetween(planes, fitted, k, wide.reach, wide.stand, int(std::ceil(2.0 * wide.probe)) + 1);
        bool still[4] = {false, false, false, false};
        if (depth > 0.0)
            BringIn(planes, fine, k, depth, fitted, still);
    }
    if (!close) {
        if (!FitFromAfar(planes, wide, fine, rect, fitted, bare))
            return false;
    } else if (beyond > 1.0) {
        // The fine stage, which turns by a tenth of a degree or so, holds a
        // turn the search misread a degree where a side's line crosses a
        // bundle of parallel lines: the lines past its turn gather more.
        // There the wide stage is tried as well, and taken where it turns
        // the print farther than the fine stage reaches and its lines,
        // fitted finely, gather a tenth more points than those about the
        // fine stage's turn: two turns a few tenths of a degree apart about
        // a print's true one gather within a few hundredths of each other,
        // its edge's points shared between neighbouring lines. Where the
        // lines past the turn gather less than a fifth more, the bundle may
        // be a pale print's edge beside the lamp's shadow line just outside
        // it, which steps off the paper farther: the wide stage takes the
        // shadow's outer flank for the side, a sample or two out, and the
        // turn is better left to the steps after the fit (the margin step
        // reads it off a margin's paper edge): there the wide stage is
        // taken only where its rectangle is no wider either way than the
        // fine stage's. The fine stage's sides, held at its turn across
        // the print's turned edges, cross them about their middles, as the
        // print's own sides do: the print turned onto its own sides is no
        // wider than that rectangle, and a wider one lies on lines past
        // its edges.
        CropPhotos::RotatedFRectangle afar = rect;
        int afarBare = 0;
        if (FitFromAfar(planes, wide, fine, rect, afar, &afarBare)
            && std::fabs(CropPhotos::RotatedFRectangleAngleInDegrees(afar)
                         - CropPhotos::RotatedFRectangleAngleInDegrees(fitted))
                > 2.0 * fine.turn) {
            double near = 0.0;
            double far = 0.0;
            CropPhotos::RotatedFRectangle again = fitted;
            FitToSides(planes, fine, again, nullptr, nullptr, nullptr, nullptr, &near);
            again = afar;
            FitToSides(planes, fine, again, nullptr, nullptr, nullptr, nullptr, &far);
            double width = 0.0, height = 0.0, afarWidth = 0.0, afarHeight = 0.0;
            CropPhotos::RotatedFRectangleDims(fitted, width, height);
            CropPhotos::RotatedFRectangleDims(afar, afarWidth, afarHeight);
            bool const within = std::fabs(afarWidth) <= std::fabs(width) && std::fabs(afarHeight) <= std::fabs(height);
            if (far > 1.1 * near && (beyond > 1.2 || within)) {
                fitted = afar;
                if (bare != nullptr)
                    *bare = afarBare;
            }
        }
    }
    rect = fitted;
    return true;
}

void CornerBounds(PtVec2 const (&q)[4], double& x0, double& y0, double& x1, double& y1)
{
    x0 = y0 = 1e300;
    x1 = y1 = -1e300;
    for (PtVec2 const& p : q) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
}

bool FitPrintBeside(SidePlanes const& planes, SideSearch const& wide, SideSearch const& fine,
                    std::vector<CropPhotos::RotatedFRectangle> const& neighbours, double grow,
                    CropPhotos::RotatedFRectangle& rect)
{
    std::size_t const samples = std::size_t(planes.width) * std::size_t(planes.height);
    std::vector<std::uint8_t> edges(planes.edges, planes.edges + samples);
    for (CropPhotos::RotatedFRectangle const& neighbour : neighbours) {
        PtVec2 q[4];
        CropPhotos::PtVec2RectFromRotatedFRectangle(neighbour, q);
        PtVec2 axes[2];
        double lengths[2];
        bool sized = true;
        for (int k = 0; k < 2; ++k) {
            CropPhotos::Minus(q[k + 1], q[k], axes[k]);
            lengths[k] = CropPhotos::Norm(axes[k]);
            sized = sized && lengths[k] > 0.0;
        }
        if (!sized)
            continue;
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        CornerBounds(q, x0, y0, x1, y1);
        long const top = std::max(0L, long(std::floor(y0 - grow)));
        long const bottom = std::min(long(planes.height) - 1, long(std::ceil(y1 + grow)));
        long const left = std::max(0L, long(std::floor(x0 - grow)));
        long const right = std::min(long(planes.width) - 1, long(std::ceil(x1 + grow)));
        for (long y = top; y <= bottom; ++y)
            for (long x = left; x <= right; ++x) {
                // Within the rectangle's extent along both its sides, grown.
                bool inside = true;
                for (int k = 0; k < 2 && inside; ++k) {
                    double const along
                        = ((double(x) - q[k].x) * axes[k].x + (double(y) - q[k].y) * axes[k].y) / lengths[k];
                    inside = along >= -grow && along <= lengths[k] + grow;
                }
                if (inside)
                    edges[std::size_t(y) * std::size_t(planes.width) + std::size_t(x)] = 0;
            }
    }
    return FitPrint(SidePlanes {edges.data(), planes.deviation, planes.width, planes.height}, wide, fine, rect);
}

} // namespace cropscan
