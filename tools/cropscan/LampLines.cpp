#include "LampLines.h"

#include "EdgePoints.h"
#include "GapPaper.h"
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

// Whether sample `i` of the line from `from` along `along`, a sample
// apart, lies on the scan.
bool OnScan(SidePlanes const& planes, PtVec2 const& from, PtVec2 const& along, int i)
{
    double const x = from.x + i * along.x;
    double const y = from.y + i * along.y;
    return x >= -0.5 && y >= -0.5 && x < planes.width - 0.5 && y < planes.height - 0.5;
}

// The samples of the line of `samples` samples from `from` along `along`, a
// sample apart, that lie on the scan: a straight line crosses it once, so
// they run from `first` for `count`.
void OnScan(SidePlanes const& planes, PtVec2 const& from, PtVec2 const& along, int samples, int& first, int& count)
{
    int last = samples - 1;
    first = 0;
    while (first <= last && !OnScan(planes, from, along, first))
        ++first;
    while (last >= first && !OnScan(planes, from, along, last))
        --last;
    count = last - first + 1;
}

// The mean deviation along the line of `samples` samples from `from` along
// `along`, a sample apart, over its part on the scan; -1 when fewer than
// `least` of them lie on it (by default, when the line leaves the scan).
double LineMean(SidePlanes const& planes, PtVec2 const& from, PtVec2 const& along, int samples, int least = 0)
{
    int first = 0, count = 0;
    OnScan(planes, from, along, samples, first, count);
    if (count <= 0 || count < (least > 0 ? least : samples))
        return -1.0;
    // Summed as integers, which a double holds exactly: no add waits on the
    // one before as a floating one would.
    std::int64_t sum = 0;
    for (int i = first; i < first + count; ++i) {
        auto const x = std::ptrdiff_t(from.x + i * along.x + 0.5);
        auto const y = std::ptrdiff_t(from.y + i * along.y + 0.5);
        sum += planes.deviation[y * planes.width + x];
    }
    return double(sum) / count;
}

// Whether what stands off the paper by more than `pale` along the line of
// `samples` samples from `from` along `along`, a sample apart, is a hair
// lying over a pale part of the picture: however it runs, a hair is a few
// samples wide, and `far` lines out along `out` the line is pale again but
// where the hair crosses it steeply, a sample or two wide each time; and,
// lying along the side a while or across it, it takes up part of the line.
// Another print beyond, or a dark part of the picture, stands off the paper
// there too along its whole stretch: more than an eighth of the line's
// samples still off it is no hair. A band along the whole side, thin as it
// may be, is another print's edge: half the line's samples off the paper or
// more is no hair either. Samples off the scan count as off the paper.
bool HairAcross(SidePlanes const& planes, PtVec2 const& from, PtVec2 const& along, PtVec2 const& out, int samples,
                double pale, int far)
{
    auto off = [&](int i, int v) {
        double const x = from.x + i * along.x + v * out.x;
        double const y = from.y + i * along.y + v * out.y;
        if (x < -0.5 || y < -0.5 || x >= planes.width - 0.5 || y >= planes.height - 0.5)
            return true;
        return planes.deviation[std::ptrdiff_t(y + 0.5) * planes.width + std::ptrdiff_t(x + 0.5)] > pale;
    };
    int offLine = 0, wide = 0;
    for (int i = 0; i < samples; ++i) {
        if (!off(i, 0))
            continue;
        ++offLine;
        wide += off(i, far) ? 1 : 0;
    }
    return 2 * offLine < samples && 8 * wide <= samples;
}

// The least of `read`'s lines from `from` to `to`. A thin line beside a
// part of the picture that lies off the paper's tone the other way (a lit
// line beside a sky a little darker than the lid, a shadow beside a
// lighter one) reads off the paper with the other sign: between them the
// deviation falls through the paper's own, and the line stands out of that
// trough, its own side's, rather than of the picture past it, whose grain
// may read off the paper as far as a faint line does. Beside a part off
// the paper the same way, or the paper itself, the least line is the
// farthest one.
template <typename Read> double Trough(Read const& read, int from, int to)
{
    double least = read(from);
    for (int v = from + 1; v <= to; ++v)
        least = std::min(least, read(v));
    return least;
}

// Whether past the thin line `t` of `read`'s lines (of which there are
// `lines`) lies another print laid close, its own edge drawn by the lamp:
// a gap of paper past the line's blur or within it, `level` below the line,
// then a thin line standing out of that gap by `level` and of the lines
// past it by half that, those lines themselves `level` off the gap (a
// print, not the paper past a band across the print's own frame). The lamp
// draws one line along each edge, so the line before the gap is the
// print's own, not the other's outline a little off its picture. An edge
// rising far off the paper at once (a dark picture, a white margin on a
// grey lid) may show no line of its own, the lamp's line beside it lost in
// its blur: where the lines past the gap climb on from that rise, never
// falling back before they pass `pale` (past it the picture's grain swings
// as it will), to farther off the paper than `pale`, that print begins
// within a blur of the gap, which is no lid-toned frame of its (a frame is
// wider), and the line before the gap is this print's, so long as the part
// it bounds, `within` as read on average, stands off the gap's paper by
// half the level: a pale part of this print, not paper past its side
// already, on which the line may be anything (a hair, a crease in the lid).
// Two prints turned a little apart leave a gap that narrows towards one
// end, where it is blurred shut off the paper, and the lines along the
// whole side read its floor farther off the paper than a pale part: the
// gap's paper is read too where the gap is widest, along the quarter of
// the side whose floor lies nearest the paper, and `widest` is how far the
// part stands off it along that same quarter.
template <typename Read>
bool EdgeLinePast(Read const& read, int t, int blur, int lines, double level, double pale, double within,
                  double widest)
{
    if (t + 5 * blur + 8 >= lines)
        return false;
    int gap = t + 1;
    for (int u = t + 2; u <= t + 2 * blur + 3; ++u)
        gap = read(u) < read(gap) ? u : gap;
    if (read(t) - read(gap) < level)
        return false;
    int line = gap + 1;
    for (int u = gap + 2; u <= gap + blur + 2; ++u)
        line = read(u) > read(line) ? u : line;
    if (read(line) - read(gap) < level)
        return false;
    bool thin = true;
    bool climbs = true;
    double previous = read(line);
    for (int u = line + 1; u <= line + 2 * blur + 3; ++u) {
        if (u > line + blur)
            thin = thin && read(line) - read(u) >= level / 2.0 && read(u) - read(gap) >= level;
        climbs = climbs && (read(u) >= previous || (previous > pale && read(u) > pale));
        previous = read(u);
    }
    return thin || (climbs && previous > pale && std::max(within - read(gap), widest) >= level / 2.0);
}

PtVec2 At(PtVec2 const& p, PtVec2 const& along, double u, PtVec2 const& across, double v)
{
    return PtVec2 {p.x + u * along.x + v * across.x, p.y + u * along.y + v * across.y};
}

// The mean brightness off the paper, as read, along the line of `samples`
// samples from `from` along `along`, a sample apart, over its part on the
// scan; 0 where none of it lies on the scan.
double LineBrightness(SidePlanes const& planes, ReadDeviation const& read, PtVec2 const& from, PtVec2 const& along,
                      int samples)
{
    int first = 0, count = 0;
    OnScan(planes, from, along, samples, first, count);
    double sum = 0.0;
    for (int i = first; i < first + count; ++i)
        sum += read.Brightness(std::int32_t(from.x + i * along.x + 0.5), std::int32_t(from.y + i * along.y + 0.5));
    return count > 0 ? sum / count : 0.0;
}

// How far a thin line the lamp drew stands out where a neighbouring side
// goes on beyond the side being moved: lines along the neighbour's
// extension (from `corner`, `from` to `to` samples out along `out`), across
// it by `v` samples along its outward normal; the most any line just outside
// it stands out of the lines outside it and of its trough inside (above). A
// faint side (a frame's a few levels off the lid) may be fitted a sample or
// two out on the paper past its line: the lines just inside it are read the
// same way.
double NeighbourLine(SidePlanes const& planes, LampReach const& reach, PtVec2 const& corner, PtVec2 const& out,
                     PtVec2 const& normal, double from, double to)
{
    int const samples = int(std::floor(to - from));
    int const blur = int(std::ceil(reach.blur));
    // Each line across is read once, from the inside line of the shift
    // inwards to the outside line of the one outwards.
    int const inmost = -2 * blur - 3;
    std::vector<double> read(std::size_t(4 * blur + 7), -2.0);
    auto mean = [&](int v) {
        double& line = read[std::size_t(v - inmost)];
        if (line < -1.5)
            line = LineMean(planes, At(corner, out, from, normal, v), out, samples);
        return line;
    };
    double most = 0.0;
    for (int shift : {0, -blur - 1}) {
        // A neighbour laid closer than the outside line leaves only a gap
        // of paper a sample or two wide past the line: the least line from
        // past the line's blur out to the outside one is the paper beyond
        // it. A neighbour's edge running on with no gap leaves none. A
        // print laid near the glass's edge has the lines outside it run off
        // the scan: the paper is read on those that lie on it, the first
        // past the line's blur among them.
        double outside = mean(shift + blur + 1);
        for (int v = shift + blur + 2; v <= shift + 2 * blur + 3 && outside >= 0.0; ++v)
            if (double const line = mean(v); line >= 0.0)
                outside = std::min(outside, line);
        if (outside < 0.0)
            continue;
        for (int v = shift; v <= shift + blur; ++v) {
            double const peak = mean(v);
            double const inside = Trough(mean, shift - blur - 2, v - 1);
            if (peak >= 0.0 && inside >= 0.0)
                most = std::max(most, peak - std::max(inside, outside));
        }
    }
    return most;
}

// Whether the line `t` samples out from `start` along the side (`samples`
// long), or one next to it (the samples as read, not smoothed, may put it
// a line either way), stands out of the lines past the blur on either side
// of those in brightness by `level` or more, the same way: a shadow below
// both, a light above both.
bool StandsOutInBrightness(SidePlanes const& planes, ReadDeviation const& read, PtVec2 const& start,
                           RectangleSide const& side, int samples, int t, int blur, double level)
{
    auto line = [&](int v) {
        return LineBrightness(planes, read, At(start, side.along, 0.0, side.outward, v), side.along, samples);
    };
    double const inside = line(t - blur - 2);
    double const outside = line(t + blur + 2);
    for (int v : {t - 1, t, t + 1}) {
        double const here = line(v);
        if (std::min(here - inside, here - outside) >= level || std::max(here - inside, here - outside) <= -level)
            return true;
    }
    return false;
}

// How far beyond the side the thin line lies that ends the print, or 0;
// `own` is that depth before the neighbouring sides' lines up to it are
// asked for (0 when the side has no such line of its own).
double LampDepth(SidePlanes const& planes, LampReach const& reach, ReadDeviation const* read,
                 PtVec2 const (&corners)[4], double orientation, int k, double& own)
{
    own = 0.0;
    RectangleSide const side = SideOf(corners, orientation, k);
    RectangleSide const next = SideOf(corners, orientation, (k + 1) % 4);
    RectangleSide const previous = SideOf(corners, orientation, (k + 3) % 4);
    int const samples = int(std::floor(side.length - 2.0 * reach.gap));
    double const depth = next.length;
    // No farther than the print is deep already, nor longer than 2.5 : 1.
    double const farthest = std::min(depth, 2.5 * side.length - depth);
    int const blur = int(std::ceil(reach.blur));
    int const first = blur + 2;
    if (samples < 16 || farthest < first + 8)
        return 0.0;
    PtVec2 const start = At(side.a, side.along, reach.gap, side.outward, 0.0);
    // The lines out to the farthest are read every kSparse samples along
    // the side, which shows a part of a picture or a line standing out of
    // those beside it well enough; where one may, the lines about it are
    // read whole. A lamp's line across the print's depth costs a few lines,
    // not the print's area again.
    constexpr int kSparse = 4;
    // Each line is read when the search first asks for it: the search
    // stops at another print or a dark part of the picture, often well
    // short of the farthest line. A print laid near the glass's edge, a
    // little turned, has the lines beyond it run off the scan at one end
    // first, its line and the paper past it among them: each is read where
    // it lies on the scan, out to where less than three quarters of one
    // does.
    PtVec2 const sparseAlong {kSparse * side.along.x, kSparse * side.along.y};
    int const sparseSamples = (samples - 1) / kSparse + 1;
    int lines = 0;
    for (; lines <= int(farthest) + 2 * blur + 4; ++lines) {
        int from = 0, count = 0;
        OnScan(planes, At(start, side.along, 0.0, side.outward, lines), side.along, samples, from, count);
        if (4 * count < 3 * samples)
            break;
    }
    std::vector<double> sparseMeans(std::size_t(lines), -1.0);
    auto sparse = [&](int t) {
        double& mean = sparseMeans[std::size_t(t)];
        if (mean < 0.0)
            mean = LineMean(planes, At(start, side.along, 0.0, side.outward, t), sparseAlong, sparseSamples, 1);
        return mean;
    };
    std::vector<double> whole(std::size_t(lines), -1.0);
    auto means = [&](int t) {
        double& mean = whole[std::size_t(t)];
        if (mean < 0.0)
            mean = LineMean(planes, At(start, side.along, 0.0, side.outward, t), side.along, samples, 1);
        return mean;
    };
    // A print laid near the glass's edge may have its line a few samples
    // off the scan's border: the search runs on to where two lines past the
    // line's blur still lie on the scan, the paper read on those that do.
    int const last = std::min(int(farthest), lines - blur - 3);
    // The lines across a quarter of the side, the `q`th from its first
    // corner.
    int const quarter = samples / 4;
    auto quarterRead = [&](int q) {
        PtVec2 const from = At(start, side.along, q * quarter, side.outward, 0.0);
        return [&planes, from, &side, quarter](int v) {
            return LineMean(planes, At(from, side.along, 0.0, side.outward, v), side.along, quarter, 1);
        };
    };
    // The picture may reach a little past the side (hills under a sky);
    // past its pale part, another print or a dark part of the picture ends
    // the search.
    int paleFrom = 0;
    for (int t = first; t <= last; ++t) {
        if (sparse(t) > reach.pale) {
            // The lamp's light along a print's white cut edge may stand off
            // a tinted lid farther than a pale part does: a line no wider
            // than its blur, pale again past it, is read as any line is.
            bool thin = paleFrom > 0;
            for (int u = t + blur + 1; u <= std::min(t + 2 * blur + 3, lines - 1) && thin; ++u)
                thin = sparse(u) <= reach.pale;
            // A hair lying over the pale part lifts the lines it crosses
            // off it, and may run along the side for a third of its length
            // or more, curved: it is passed over as the search goes on.
            if (!thin) {
                if (paleFrom > 0
                    && !HairAcross(planes, At(start, side.along, 0.0, side.outward, t), sparseAlong, side.outward,
                                   sparseSamples, reach.pale, 2 * blur + 3))
                    return 0.0;
                continue;
            }
        }
        paleFrom = paleFrom > 0 ? paleFrom : t + blur;
        // The line read from its trough where the line inside it lies on
        // the picture's pale part, past the side's blur; nearer the side,
        // the trough may be the paper between the side's own edge (or its
        // line) and a speck past it.
        int const inside = t - blur - 1;
        auto below = [&](auto const& read) { return inside >= paleFrom ? Trough(read, inside, t - 1) : read(inside); };
        if (sparse(t) - below(sparse) < reach.level / 2.0)
            continue;
        double const here = means(t);
        bool const crest = here >= means(t - 1) && here >= means(t + 1);
        if (!crest)
            continue;
        // The deviation is a size, and smoothed: a shadow beside a pale part
        // a few levels darker than the lid stands out of that part by only
        // the little it lies farther off the paper, and the smoothing fills
        // the trough between a sky a little darker than the lid and a lit
        // line a sample or two wide beside it. The scan as read shows such
        // a line by its sign, darker than the lines on both sides of it or
        // lighter than both.
        if (here - below(means) < reach.level
            && (read == nullptr || !StandsOutInBrightness(planes, *read, start, side, samples, t, blur, reach.level)))
            continue;
        // Paper past it (the lines of it on the scan), or a gap of paper and
        // another print laid close with its own line (above).
        bool paper = true;
        for (int u = t + blur + 1; u <= std::min(t + 2 * blur + 3, lines - 1) && paper; ++u)
            paper = here - means(u) >= reach.level;
        // Else, the part between the side and the line, as read every
        // kSparse samples on the way out, past the blur of a line the lamp
        // drew along the side itself; none (a side the print ends at, paper
        // past its own line) reads as the paper.
        if (!paper) {
            int const from = paleFrom + blur + 1;
            auto partWithin = [&](auto const& read) {
                double mean = 0.0;
                for (int u = from; u <= inside; ++u)
                    mean += read(u) / (inside - from + 1);
                return mean;
            };
            double const within = partWithin(sparse);
            // The gap's floor along the quarter of the side where it reads
            // least, the gap widest, and the part within along that same
            // quarter: a hair across the lid between two prints laid side by
            // side lifts the whole side's average of that lid off the floor
            // of a quarter clear of it, though all of it is lid.
            double floor = std::numeric_limits<double>::infinity();
            int widest = -1;
            for (int q = 0; q < 4; ++q) {
                auto const read = quarterRead(q);
                for (int u = t + 1; u <= std::min(t + 2 * blur + 3, lines - 1); ++u)
                    if (double const line = read(u); line >= 0.0 && line < floor) {
                        floor = line;
                        widest = q;
                    }
            }
            double const widestOff = widest >= 0 ? partWithin(quarterRead(widest)) - floor : -floor;
            if (!EdgeLinePast(means, t, blur, lines, reach.level, reach.pale, within, widestOff))
                continue;
        }
        // Along three quarters of the side, out of its trough inside and of
        // the paper past it: the least line out to past its blur, as at the
        // narrow end of a gap to a print laid close, that print's edge
        // rises within the blur.
        int quarters = 0;
        for (int q = 0; q < 4; ++q) {
            auto const read = quarterRead(q);
            double const line = read(t);
            double const inner = below(read);
            double const outer = Trough(read, t + 1, t + blur + 1);
            bool const onScan = line >= 0.0 && inner >= 0.0 && outer >= 0.0;
            quarters += onScan && line - std::max(inner, outer) >= reach.level / 2.0 ? 1 : 0;
        }
        // A line along a quarter of the side or less is no outline: a hair
        // or a crease across the pale part, which goes on past it.
        if (quarters <= 1)
            continue;
        if (quarters < 3)
            return 0.0;
        // The lamp's line is a shadow or a light: it stands out of the lines
        // beside it in brightness too. A line in colour alone is a
        // compressed file's: it keeps the colour in blocks of 16 of the
        // scan's samples, and a print's edge rings in colour across its
        // block, out to the block's seam some samples past the edge, which
        // reads as a line along an upright side.
        if (read != nullptr && !StandsOutInBrightness(planes, *read, start, side, samples, t, blur, reach.level))
            return 0.0;
        own = t - 0.5;
        // The neighbouring sides go on to it as thin lines of their own, past
        // where the picture reached (a shadow drawn more plainly than the
        // lit edge across from it).
        double const to = t - blur - 1.0;
        double const before = NeighbourLine(planes, reach, side.a, side.outward, previous.outward, paleFrom, to);
        if (before < reach.level / 2.0)
            return 0.0;
        double const after = NeighbourLine(planes, reach, next.a, side.outward, next.outward, paleFrom, to);
        if (after < reach.level / 2.0 || before + after < 1.5 * reach.level)
            return 0.0;
        // The line lies just outside the print's edge.
        return t - 0.5;
    }
    return 0.0;
}

// A print found as its picture alone, its frame or washed-out part the
// lid's tone on two sides or more, has no side whose neighbours run on to
// a line yet: each side's line lies past where the others stand. The
// sides that each have a line of their own beyond them (all else of
// LampDepth holding) move out to them together, and the rectangle they
// make is the print's outline when a thin line runs along every one of
// its four sides, the moved ones and those that stayed (where three move,
// the fourth may go with them: below), just at it: by half the level each
// and by one and a half levels a pair on average, as for the neighbours
// above. It stays at most 2.5 times as long as wide.
// `depths` are the sides' own depths (LampDepth's `own`).
bool ExtendToOutline(SidePlanes const& planes, LampReach const& reach, PtVec2 (&corners)[4], double orientation,
                     double const (&depths)[4])
{
    int moving = 0;
    for (double depth : depths)
        moving += depth > 0.0 ? 1 : 0;
    if (moving < 2)
        return false;
    PtVec2 outline[4] = {corners[0], corners[1], corners[2], corners[3]};
    // A frame whose lit edge the lamp drew too faintly to show stands off
    // the lid all the same: where three sides move, the fourth goes as far
    // as the side across from it (a frame as wide on both) when every line
    // out to there, past the picture's blur, stands off the line past it
    // by the level.
    double moves[4] = {depths[0], depths[1], depths[2], depths[3]};
    int const blur = int(std::ceil(reach.blur));
    for (int k = 0; k < 4 && moving == 3; ++k) {
        double const across = depths[(k + 2) % 4];
        if (depths[k] > 0.0 || !(across > 0.0))
            continue;
        RectangleSide const side = SideOf(corners, orientation, k);
        int const samples = int(std::floor(side.length - 2.0 * reach.gap));
        PtVec2 const start = At(side.a, side.along, reach.gap, side.outward, 0.0);
        auto line = [&](int t) {
            return LineMean(planes, At(start, side.along, 0.0, side.outward, t), side.along, samples);
        };
        int const inner = int(across) - blur - 1;
        double const past = line(int(across) + blur + 1);
        bool frame = past >= 0.0 && inner > blur + 2;
        for (int t = blur + 2; t <= inner && frame; ++t)
            frame = line(t) - past >= reach.level;
        if (frame)
            moves[k] = across;
    }
    for (int k = 0; k < 4; ++k) {
        if (!(moves[k] > 0.0))
            continue;
        RectangleSide const side = SideOf(corners, orientation, k);
        for (int j : {k, (k + 1) % 4}) {
            outline[j].x += moves[k] * side.outward.x;
            outline[j].y += moves[k] * side.outward.y;
        }
    }
    double total = 0.0;
    double shortest = 0.0, longest = 0.0;
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(outline, orientation, k);
        shortest = k == 0 ? side.length : std::min(shortest, side.length);
        longest = std::max(longest, side.length);
        double const line = NeighbourLine(planes, reach, side.a, side.along, side.outward, reach.gap,
                                          side.length - reach.gap);
        if (line < reach.level / 2.0)
            return false;
        total += line;
    }
    if (total < 3.0 * reach.level || longest > 2.5 * shortest)
        return false;
    for (int k = 0; k < 4; ++k)
        corners[k] = outline[k];
    return true;
}

} // namespace

bool ExtendToLampLines(SidePlanes const& planes, LampReach const& reach, CropPhotos::RotatedFRectangle& rect,
                       ReadDeviation const* read)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    // A side's neighbours are read where they stand when it is tried: one
    // tried before a neighbour moved out to its own line looked for that
    // neighbour's line going on past it inside the print, where none runs.
    // A side that moved none is tried once more after a neighbour tried
    // later moves, so four tries more at most.
    int order[8] = {0, 1, 2, 3};
    int tries = 4;
    bool tried[4] = {}, outward[4] = {}, again[4] = {};
    bool moved = false;
    double own[4];
    for (int i = 0; i < tries; ++i) {
        int const k = order[i];
        double const depth = LampDepth(planes, reach, read, corners, orientation, k, own[k]);
        tried[k] = true;
        if (!(depth > 0.0))
            continue;
        RectangleSide const side = SideOf(corners, orientation, k);
        for (int j : {k, (k + 1) % 4}) {
            corners[j].x += depth * side.outward.x;
            corners[j].y += depth * side.outward.y;
        }
        moved = true;
        outward[k] = true;
        for (int j : {(k + 3) % 4, (k + 1) % 4}) {
            if (tried[j] && !outward[j] && !again[j]) {
                again[j] = true;
                order[tries++] = j;
            }
        }
    }
    if (!moved && !ExtendToOutline(planes, reach, corners, orientation, own))
        return false;
    CropPhotos::PtVec2RectToRotatedFRectangle(corners, rect);
    return true;
}

} // namespace cropscan
