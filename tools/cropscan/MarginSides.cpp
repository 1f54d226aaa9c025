#include "MarginSides.h"

#include "EdgePoints.h"
#include "PaperLevel.h"
#include "ScanBorder.h"
#include "SideFit.h"
#include "crop/PtVec2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace cropscan {

namespace {

using CropPhotos::PtVec2;

// How far the paper's fitted level may miss the paper beside a print.
constexpr double kPaperFit = 2.0;

// The lines across a stretch of one side, from `first` (inside the side,
// negative) to `last` samples beyond it: each line's mean difference from
// the paper (signed: a lighter margin is positive), its mean itself (the
// tone on the scan), how far its samples spread about that mean (their
// standard deviation), and how many samples a line holds.
struct Profile {
    int first = 0;
    int last = 0;
    int samples = 0;
    std::vector<double> means;
    std::vector<double> tones;
    std::vector<double> spreads;
    // Whether the lines ran off the scan before they reached paper.
    bool offScan = false;

    double Mean(int t) const { return means[std::size_t(t - first)]; }
    double Tone(int t) const { return tones[std::size_t(t - first)]; }
    double Spread(int t) const { return spreads[std::size_t(t - first)]; }
};

// One line across the stretch of the side from `from` along it, `steps`
// samples long, `t` samples beyond the side: its mean difference from the
// paper, its mean and its samples' standard deviation; false when it leaves
// the scan.
bool MeasureLine(MarginPlanes const& planes, RectangleSide const& side, double from, int steps, int t, double& mean,
                 double& grey, double& spread)
{
    // A straight line lies on the scan when both its ends do. The samples
    // nearest the line (rounded half up); the paper's level along so short
    // a line as good as straight.
    double const x0 = side.a.x + from * side.along.x + t * side.outward.x + 0.5;
    double const y0 = side.a.y + from * side.along.y + t * side.outward.y + 0.5;
    double const x1 = x0 + steps * side.along.x;
    double const y1 = y0 + steps * side.along.y;
    if (std::min(x0, x1) < 0.0 || std::min(y0, y1) < 0.0 || std::max(x0, x1) >= planes.width
        || std::max(y0, y1) >= planes.height)
        return false;
    int const n = steps + 1;
    std::int64_t sum = 0;
    std::int64_t squares = 0;
    for (int i = 0; i < n; ++i) {
        auto const x = std::ptrdiff_t(x0 + i * side.along.x);
        auto const y = std::ptrdiff_t(y0 + i * side.along.y);
        std::int64_t const g = planes.grey[y * planes.width + x];
        sum += g;
        squares += g * g;
    }
    double const paper
        = (planes.paper.At(std::floor(x0), std::floor(y0)) + planes.paper.At(std::floor(x1), std::floor(y1))) / 2.0;
    grey = double(sum) / n;
    mean = grey - paper;
    spread = std::sqrt(std::max(0.0, double(squares) / n - grey * grey));
    return true;
}

// The lines across the side's stretch from `from` to `to` along it that a
// margin's edge may lie among, at most `across` samples either way: out
// from the side until the blur and three lines more at the paper's level,
// and in from it until three lines of picture (spread more than the
// paper's lines, by half again and a level); a margin lies between the
// paper and the picture.
void Measure(MarginPlanes const& planes, RectangleSide const& side, double from, double to, int across, int blur,
             Profile& profile)
{
    int const steps = std::max(1, int(std::floor(to - from)));
    profile.samples = steps + 1;
    std::vector<double> outMeans, outTones, outSpreads, inMeans, inTones, inSpreads;
    double mean = 0.0;
    double grey = 0.0;
    double spread = 0.0;
    int papers = 0;
    double paperSpread = 0.0;
    int t = 0;
    profile.offScan = false;
    while (t < across && papers < blur + 3) {
        if (!MeasureLine(planes, side, from, steps, t + 1, mean, grey, spread)) {
            profile.offScan = true;
            break;
        }
        ++t;
        outMeans.push_back(mean);
        outTones.push_back(grey);
        outSpreads.push_back(spread);
        bool const paper = std::fabs(mean) <= kPaperFit;
        papers = paper ? papers + 1 : 0;
        paperSpread = paper ? spread : paperSpread;
    }
    profile.last = t;
    int pictures = 0;
    t = 1;
    while (t > -across && pictures < 3 && MeasureLine(planes, side, from, steps, t - 1, mean, grey, spread)) {
        --t;
        inMeans.push_back(mean);
        inTones.push_back(grey);
        inSpreads.push_back(spread);
        pictures = papers > 0 && spread > 1.5 * paperSpread + 1.0 ? pictures + 1 : 0;
    }
    profile.first = t;
    // Inside out, as the lines run.
    profile.means.assign(inMeans.rbegin(), inMeans.rend());
    profile.tones.assign(inTones.rbegin(), inTones.rend());
    profile.spreads.assign(inSpreads.rbegin(), inSpreads.rend());
    profile.means.insert(profile.means.end(), outMeans.begin(), outMeans.end());
    profile.tones.insert(profile.tones.end(), outTones.begin(), outTones.end());
    profile.spreads.insert(profile.spreads.end(), outSpreads.begin(), outSpreads.end());
}

// A margin's paper edge across one stretch: the margin's tone and the
// paper's beyond it (differences from the paper's level), and where the
// edge lies, in samples out from the side.
struct Margin {
    bool found = false;
    double tone = 0.0;
    double paper = 0.0;
    double edge = 0.0;
    // How far the band's samples spread along its lines.
    double spread = 0.0;
    // The band's own tone on the scan: a margin is printed in one tone,
    // where the lid beside it may grow lighter or darker across the page.
    double level = 0.0;
};

// The outermost plain band of two lines or more that steps, past the blur,
// to three lines of paper: all flat (each line near its own run's mean),
// the band no more spread than the paper, the step `reach.step` levels or
// more and the paper nearer the paper's level than the band is. The edge
// lies where the lines cross halfway from the band's tone to the paper's.
// The scanner's lamp may draw a thin line along a print's edge, a line or
// two lighter or darker than both the margin and the paper, blurred in
// turn (a compressed scan rings about it too): the step may then take that
// line's two lines and its blur either side more, where one of the lines
// between band and paper stands out of both tones by half the step or
// more, and the edge is where the last of them crosses halfway, the paper's
// side of the line. Such a line is no band of its own: two lines standing
// out of a plain line just inside them that lies nearer the paper's level,
// or of one within the blur inside them that lies well past it the other
// way (a light margin outlined by a dark line), are the lamp's line along
// the edge of the margin inside it.
Margin OutermostStep(Profile const& profile, MarginReach const& reach, int blur, double under)
{
    auto mean = [](auto const& value, int first, int last) {
        double sum = 0.0;
        for (int t = first; t <= last; ++t)
            sum += value(t);
        return sum / double(last - first + 1);
    };
    auto lineMean = [&](int t) { return profile.Mean(t); };
    auto lineSpread = [&](int t) { return profile.Spread(t); };
    // The lamp's thin line, two lines wide, with its blur either side.
    int const thinLine = 2 * blur + 2;
    for (int end = profile.last - blur - 3; end - 1 >= profile.first; --end) {
        double const tone = mean(lineMean, end - 1, end);
        for (int across = blur; across <= blur + thinLine; ++across) {
            int const paperFirst = end + across + 1;
            int const paperLast = paperFirst + 2;
            if (paperLast > profile.last)
                break;
            double const paper = mean(lineMean, paperFirst, paperLast);
            double const step = tone - paper;
            // The band steps to the paper's level (within what the paper's
            // fit may miss by, or by `under` the other way from the band),
            // not to another plain tone (a margin seen from the picture
            // inside it).
            double const miss = (paper > 0.0) != (step > 0.0) ? under : kPaperFit;
            if (std::fabs(step) < reach.step || std::fabs(paper) > std::min(miss, std::fabs(step) / 2.0))
                continue;
            // A line's mean strays from its run's by the noise over the
            // line's samples.
            double const spread = mean(lineSpread, paperFirst, paperLast);
            double const flat = std::max(3.0 * spread / std::sqrt(double(profile.samples)), std::fabs(step) / 6.0);
            double const plain = 1.5 * spread + 1.0;
            bool level = true;
            for (int t = end - 1; t <= end && level; ++t)
                level = std::fabs(profile.Mean(t) - tone) <= flat && profile.Spread(t) <= plain;
            for (int t = paperFirst; t <= paperLast && level; ++t)
                level = std::fabs(profile.Mean(t) - paper) <= flat;
            if (!level)
                continue;
            // The band the lamp's line, the margin inside it: a plain line
            // just inside it nearer the paper's level, or one within the
            // blur inside it standing off the paper the other way by half
            // the step or more (a light margin outlined by a dark line, a
            // dark one by a light line). The line inside strays from the
            // band by the noise of those lines themselves, which a hair or a
            // speck across the paper's lines beyond, spreading them, does not
            // add to.
            bool lampLine = end - 2 >= profile.first && profile.Spread(end - 2) <= plain
                && std::fabs(profile.Mean(end - 2) - paper)
                    < std::fabs(step)
                        - std::max(3.0 * mean(lineSpread, end - 2, end) / std::sqrt(double(profile.samples)),
                                   std::fabs(step) / 6.0);
            for (int t = end - 2; t >= std::max(profile.first, end - 2 - blur) && !lampLine; --t)
                lampLine = profile.Spread(t) <= plain && (profile.Mean(t) - paper > 0.0) != (step > 0.0)
                    && std::fabs(profile.Mean(t) - paper) >= std::fabs(step) / 2.0;
            if (lampLine)
                break;
            // A thin line between band and paper.
            bool thin = false;
            double const highest = std::max(tone, paper) + std::fabs(step) / 2.0;
            double const lowest = std::min(tone, paper) - std::fabs(step) / 2.0;
            for (int t = end + 1; t < paperFirst; ++t)
                thin = thin || profile.Mean(t) > highest || profile.Mean(t) < lowest;
            // Past a thin line, the band is the margin's own plain tone, not
            // a stretch of a tone falling slowly to the paper's, whatever
            // line ends it: the plain lines just inside it stand no farther
            // off the paper.
            bool slope = false;
            for (int t = std::max(profile.first, end - 3); t <= end - 2; ++t)
                slope = slope
                    || (profile.Spread(t) <= plain
                        && std::fabs(profile.Mean(t) - paper) - std::fabs(step) > flat);
            if (across > blur && !(thin && !slope))
                continue;
            double const half = (tone + paper) / 2.0;
            Margin found {false, tone, paper, 0.0, mean(lineSpread, end - 1, end),
                          (profile.Tone(end - 1) + profile.Tone(end)) / 2.0};
            for (int t = end; t < paperFirst && !(found.found && !thin); ++t) {
                double const before = profile.Mean(t) - half;
                double const after = profile.Mean(t + 1) - half;
                if ((before > 0.0) == (step > 0.0) && (after > 0.0) != (step > 0.0)) {
                    found.found = true;
                    found.edge = t + before / (before - after);
                }
            }
            if (found.found)
                return found;
        }
    }
    return Margin {};
}

// A margin that runs off the scan across one stretch: the lines out to the
// scan's border are one plain band, `reach.step` levels or more off the
// paper, each line near the band's mean by the noise over its samples;
// but for the last few, which the print's own edge may blur where it lies
// on the border. Its tone and spread; its paper is the paper's level and
// its edge is left to the scan's border.
Margin RunsOff(Profile const& profile, MarginReach const& reach, int blur)
{
    int const last = profile.last - blur;
    int const first = last - blur - 3;
    if (!profile.offScan || first < 1)
        return Margin {};
    double tone = 0.0;
    double spread = 0.0;
    double level = 0.0;
    for (int t = first; t <= last; ++t) {
        tone += profile.Mean(t);
        spread += profile.Spread(t);
        level += profile.Tone(t);
    }
    tone /= double(last - first + 1);
    spread /= double(last - first + 1);
    level /= double(last - first + 1);
    if (std::fabs(tone) < reach.step)
        return Margin {};
    double const flat = std::max(3.0 * spread / std::sqrt(double(profile.samples)), std::fabs(tone) / 6.0);
    for (int t = first; t <= last; ++t)
        if (std::fabs(profile.Mean(t) - tone) > flat)
            return Margin {};
    return Margin {true, tone, 0.0, 0.0, spread, level};
}

// The margin's paper edge along one side, stretch by stretch, with the
// step from the margin's tone to the paper's: not found unless most
// stretches show one margin along one straight edge.
struct SideMargin {
    bool found = false;
    double step = 0.0;
    EdgePoints points;
    // Whether, no edge found, the margin runs off the scan along most of
    // the side instead; `step` is then its tone off the paper.
    bool runsOff = false;
    // The most the band's samples spread along a stretch.
    double spread = 0.0;
    // The band's own tone on the scan (the stretches' median).
    double level = 0.0;
};

// Whether the margin's edge along the side lies past the blurs of the
// picture's edge and its own, on the whole: the side is a picture's inside
// its margin.
bool PastBlurs(SideMargin const& margin, int blur)
{
    double out = 0.0;
    for (PtVec2 const& point : margin.points)
        out += point.y;
    return out > 2.0 * blur * double(margin.points.size());
}

// Whether a side of the four shows its margin past the blurs, about a
// picture inside it. A print whose every side lies on its own edge already
// has nothing to move out to: its sides' points tell nothing but their
// noise, which would only turn it.
bool PictureInsideMargin(SideMargin const (&margins)[4], int blur)
{
    return std::any_of(std::begin(margins), std::end(margins),
                       [&](SideMargin const& margin) { return margin.found && PastBlurs(margin, blur); });
}

// Whether the points lie along both halves of their side, about its middle.
bool BothHalves(EdgePoints const& points)
{
    bool before = false, past = false;
    for (PtVec2 const& point : points) {
        before = before || point.x < 0.0;
        past = past || point.x > 0.0;
    }
    return before && past;
}

// The stretches a side is measured in: as many `reach.stretch` long as fit
// between the corners' gaps, three at least (else none), and the length of
// each.
struct Stretches {
    int count = 0;
    double each = 0.0;
};

Stretches StretchesAlong(RectangleSide const& side, MarginReach const& reach)
{
    double const usable = side.length - 2.0 * reach.gap;
    int const count = int(std::floor(usable / reach.stretch));
    return count < 3 ? Stretches {} : Stretches {count, usable / count};
}

SideMargin FitSide(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side, int blur,
                   Profile& profile, double settles, double under = kPaperFit, bool atSide = false)
{
    SideMargin fit;
    auto const [stretches, each] = StretchesAlong(side, reach);
    if (stretches == 0)
        return fit;
    // The fewest stretches that may show the margin's edge: most of them,
    // or the share `settles` of them where that settles it (below).
    int const fewest = settles > 0.0 ? int(std::ceil(settles * stretches)) : stretches / 2 + 1;
    int const across = int(std::ceil(reach.widest)) + blur + 3;
    std::vector<Margin> margins;
    std::vector<Margin> off;
    for (int j = 0; j < stretches; ++j) {
        double const from = reach.gap + j * each;
        Measure(planes, side, from, from + each, across, blur, profile);
        Margin const margin = OutermostStep(profile, reach, blur, under);
        Margin const running = margin.found ? Margin {} : RunsOff(profile, reach, blur);
        if (margin.found) {
            margins.push_back(margin);
            fit.points.push_back(PtVec2 {from + each / 2.0 - side.length / 2.0, margin.edge});
        } else if (running.found) {
            off.push_back(running);
        } else if (margins.empty() && off.empty()
                       ? j >= 2
                       : stretches - (j + 1 - int(margins.size() + off.size())) < fewest) {
            // Most prints have no margin: the first three stretches without
            // one settle it, or so many that too few are left to show it.
            return fit;
        }
    }
    // The stretches' steps off the paper all of one sign, about their
    // median, or their bands' own tones about theirs: a scanner's lamp
    // lights a margin and the paper beside it alike, but a lid may grow
    // lighter along a margin of one tone. A stretch that strays both ways (a
    // speck, a blur line taken for the band) is left out, and so is one off
    // the straight edge.
    auto median = [](std::vector<Margin> const& found, auto const& value) {
        std::vector<double> values;
        for (Margin const& margin : found)
            values.push_back(value(margin));
        return Median(std::move(values));
    };
    auto stepOf = [](Margin const& margin) { return margin.tone - margin.paper; };
    auto levelOf = [](Margin const& margin) { return margin.level; };
    auto agrees = [&](Margin const& margin, double step, double level) {
        double const within = std::max(1.5, std::fabs(step) / 4.0);
        return (stepOf(margin) > 0.0) == (step > 0.0)
            && (std::fabs(stepOf(margin) - step) <= within || std::fabs(margin.level - level) <= within);
    };
    if (!margins.empty()) {
        fit.step = median(margins, stepOf);
        fit.level = median(margins, levelOf);
        EdgePoints kept;
        for (std::size_t j = 0; j < margins.size(); ++j)
            if (agrees(margins[j], fit.step, fit.level)) {
                kept.push_back(fit.points[j]);
                fit.spread = std::max(fit.spread, margins[j].spread);
            }
        fit.points = std::move(kept);
        EdgePoints const shown = fit.points;
        fit.found = StraightEdgeOfStretches(fit.points, blur, std::size_t(stretches / 2 + 1));
        // Near the scan's border the paper beyond a margin may be too
        // narrow, or the lid's dark band along the border too near, for the
        // step to show in most stretches, and the side would go out to the
        // border instead; an instant print's wide frame, its other three
        // sides showing it, may show its step along half of it too, or
        // less (`settles` says where, and the share). A margin's edge on
        // one straight line in that share of them settles it there, where
        // it lies past the blurs of the picture's edge and its own (a
        // picture's inside its margin; a step at the side itself may be a
        // line along a print's own edge) and where the stretches showing it
        // lie along both halves of the side: a line through one half only
        // takes its turn from a few samples' scatter, and swings the other
        // end out or in. `atSide` asks for the edge at the side itself
        // instead, where the caller judges the step by the other sides'.
        if (!fit.found && settles > 0.0) {
            fit.points = shown;
            fit.found = StraightEdgeOfStretches(fit.points, blur, std::size_t(fewest))
                && PastBlurs(fit, blur) != atSide && BothHalves(fit.points);
        }
        if (fit.found)
            return fit;
    }
    // A side along which the margin runs off the scan, in more than half of
    // its stretches, at one tone.
    fit.points.clear();
    if (2 * off.size() <= std::size_t(stretches))
        return fit;
    fit.step = median(off, stepOf);
    fit.level = median(off, levelOf);
    fit.spread = 0.0;
    std::size_t agreeing = 0;
    for (Margin const& margin : off)
        if (agrees(margin, fit.step, fit.level)) {
            ++agreeing;
            fit.spread = std::max(fit.spread, margin.spread);
        }
    fit.runsOff = 2 * agreeing > std::size_t(stretches);
    return fit;
}

// Whether the margin runs off the scan along the side, where its step off
// the paper's level cannot tell: along a scan's border that a margin covers
// the paper's level is drawn from the margin itself, and the band reads
// within the paper's fit of it. The paper beside the print along the same
// border can: a line along the side's own line, past a neighbouring side's
// margin edge (`beyond[0]` samples before the side's first corner,
// `beyond[1]` past its second, negative where none shows), lies as far from
// the border as the band's line and is lit alike, so the band stands off it
// by the margin's `step` (within `within`). Most of the band's lines next
// to such paper must; and in most stretches every band line from past the
// picture's blur to short of the border's is plain (spread `plain` at
// most). Where along most of the side the border comes within the blurs of
// the picture's edge and its own, the picture `inside` its margin runs on
// to it: no band shows there, and the print runs off the scan as far as it
// can tell, but for what the stretches that do show a band say against it.
// `spread`: the most the band's plain lines spread.
//
// The margin may end short of the border all the same, where the paper's
// level near it misses the paper by as much as the margin stands off it (in
// a corner where the light falls off, the margin covering most of the paper
// the level is drawn from there, a strip of paper between it and the lid's
// dark band along the border): the band's lines stand off the paper
// beside them out from the picture's blur, and from some line on they are
// what lies beside the print along the border (nearer it than half the
// step), three lines at least one after another past the edge's blur (the
// lid's band beyond may blur a line apart from the band beside the print).
// The margin's edge then lies where they cross half the step: `edges`
// takes it, a point at each stretch beside such paper (none where a
// stretch beside paper shows the band on to the border).
bool RunsOffBesidePaper(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side, int blur,
                        int across, double const (&beyond)[2], double step, double within, double plain,
                        bool inside, double& spread, EdgePoints& edges)
{
    edges.clear();
    auto const [stretches, each] = StretchesAlong(side, reach);
    if (stretches == 0)
        return false;
    int const steps = std::max(1, int(std::floor(each)));
    // The stretches whose band lies past both blurs, and those of them
    // where it is plain: along a print turned a little the band may narrow
    // into the blurs towards one end, which tells nothing.
    int onBorder = 0;
    int judged = 0;
    int running = 0;
    int besides = 0;
    int agreeing = 0;
    // The band's lines out to the margin's edge where it ends short of the
    // border, and how many of them stand off the paper beside by the step.
    int besidesToEdge = 0;
    int agreeingToEdge = 0;
    bool runsOn = false;
    spread = 0.0;
    std::vector<double> tones;
    for (int j = 0; j < stretches; ++j) {
        double const from = reach.gap + j * each;
        tones.clear();
        double mean = 0.0, grey = 0.0, lineSpread = 0.0;
        bool plainBand = true;
        double most = 0.0;
        int t = 1;
        while (t <= across && MeasureLine(planes, side, from, steps, t, mean, grey, lineSpread)) {
            tones.push_back(grey);
            if (t > blur) {
                most = std::max(most, lineSpread);
                plainBand = plainBand && lineSpread <= plain;
            }
            ++t;
        }
        // The lines on the scan, t = 1 up to `lines`; the last few may be
        // the border's own blur.
        int const lines = t - 1;
        if (t <= across && lines - 2 * blur < 1) {
            ++onBorder;
            continue;
        }
        ++judged;
        if (t > across)
            continue;
        if (plainBand) {
            ++running;
            spread = std::max(spread, most);
        }
        int const end = j == 0 ? 0 : j == stretches - 1 ? 1 : -1;
        if (end < 0 || beyond[end] < 0.0)
            continue;
        double const paperFrom = end == 0 ? -beyond[end] - each : side.length + beyond[end];
        // Each line's tone off the paper beside it, out from the picture's
        // blur: how far the margin's lines run, where they cross half the
        // step, and how many lines past the edge's blur are the paper
        // beside's, one after another.
        int lastAgreeing = 0;
        bool leading = true;
        int previous = 0;
        double previousOff = 0.0;
        double edge = -1.0;
        int pastEdge = 0;
        int strip = 0;
        int stretchBesides = 0;
        int stretchAgreeing = 0;
        for (int u = blur + 1; u <= lines - blur; ++u) {
            if (!MeasureLine(planes, side, paperFrom, steps, u, mean, grey, lineSpread) || lineSpread > plain)
                continue;
            double const off = tones[std::size_t(u - 1)] - grey;
            bool const agrees = (off > 0.0) == (step > 0.0) && std::fabs(off - step) <= within;
            ++besides;
            agreeing += agrees ? 1 : 0;
            leading = leading && agrees;
            if (leading) {
                lastAgreeing = u;
                previous = u;
                previousOff = off;
                ++stretchBesides;
                ++stretchAgreeing;
                continue;
            }
            // The edge within the blur past the margin's last line.
            bool const crossed = (off - step / 2.0 > 0.0) != (step > 0.0);
            if (edge < 0.0 && crossed && lastAgreeing >= blur + 2 && u <= lastAgreeing + blur + 1)
                edge = previous + (u - previous) * (previousOff - step / 2.0) / (previousOff - off);
            previous = u;
            previousOff = off;
            if (u <= lastAgreeing + 2 * blur)
                ++stretchBesides;
            else if (strip == pastEdge && std::fabs(off) < std::fabs(step) / 2.0)
                strip = ++pastEdge;
            else
                ++pastEdge;
        }
        if (edge >= 0.0 && strip >= 3) {
            edges.push_back(PtVec2 {from + each / 2.0 - side.length / 2.0, edge});
            besidesToEdge += stretchBesides;
            agreeingToEdge += stretchAgreeing;
        } else if (stretchAgreeing > 0 && lastAgreeing + 2 * blur >= lines - blur) {
            runsOn = true;
        }
    }
    if (runsOn || !(judged >= 2 && 2 * running > judged && 2 * agreeingToEdge > besidesToEdge))
        edges.clear();
    if (!edges.empty())
        return true;
    if (inside && 2 * onBorder > stretches)
        return (judged == 0 || 2 * running > judged) && (besides == 0 || 2 * agreeing > besides);
    return judged >= 2 && 2 * running > judged && besides > 0 && 2 * agreeing > besides;
}

// Whether `value` lies within the span of the sorted values the sides show,
// or within `by` of it.
bool AmongShown(std::vector<double> const& shown, double value, double by)
{
    return value >= shown.front() - by && value <= shown.back() + by;
}

// Whether the scanner's lamp drew its thin line along the side itself, in
// the stretch from `from` along it, `steps` samples long: a plain line
// (spread `plain` at most) among those the picture's edge blurs over,
// standing out of the line just inside the blur and of the first two lines
// past it alike, the same way, by `lamp` levels or more. The side is the
// print's own edge there. A compressed scan breaks so thin a line into its
// blocks, spreading it by a part of its height: `ringing` of the least it
// stands out by may add to `plain`.
bool LampLineAtSide(MarginPlanes const& planes, RectangleSide const& side, double from, int steps, int blur,
                    double plain, double lamp, double ringing = 0.0)
{
    double mean = 0.0, grey = 0.0, spread = 0.0;
    double inner = 0.0, beyond = 0.0, farther = 0.0;
    if (!MeasureLine(planes, side, from, steps, -blur - 1, mean, inner, spread)
        || !MeasureLine(planes, side, from, steps, blur + 1, mean, beyond, spread)
        || !MeasureLine(planes, side, from, steps, blur + 2, mean, farther, spread))
        return false;
    for (int t = -blur; t <= blur && MeasureLine(planes, side, from, steps, t, mean, grey, spread); ++t) {
        double const out = grey - beyond;
        double const outFarther = grey - farther;
        double const in = grey - inner;
        double const least = std::min({std::fabs(out), std::fabs(outFarther), std::fabs(in)});
        if (spread <= plain + ringing * least && least >= lamp
            && (out > 0.0) == (in > 0.0) && (outFarther > 0.0) == (in > 0.0))
            return true;
    }
    return false;
}

// Whether the line `t` samples out, standing `out` levels off a band of
// tone `band` inside it, is the lamp's thin line along the print's edge:
// two lines wide at most, and its blur (a tone that stays off the band is
// something else). A shadow falls just outside a print's edge, a lit line
// just inside it: `edge` is before a darker line, past a lighter one. A
// darker line ends where the lines past it come back to the band's tone or
// to the paper's level: past a margin lighter than the paper, the paper
// itself lies darker than the band, as a shadow does, and may lie as far
// off it as half the shadow, so that the band's tone alone never ends it.
// Past a lit line no such paper ends it: the edge would go past the
// paper's lines.
bool LampLineEdge(MarginPlanes const& planes, RectangleSide const& side, double from, int steps, int blur, int t,
                  double band, double out, double& edge)
{
    bool thin = false;
    int ends = t;
    double lineMean = 0.0, lineGrey = 0.0, lineSpread = 0.0;
    for (int u = t + 1; u <= t + 2 + blur && !thin; ++u) {
        if (!MeasureLine(planes, side, from, steps, u, lineMean, lineGrey, lineSpread))
            break;
        bool const back = std::fabs(lineGrey - band) < std::fabs(out) / 2.0
            || (lineGrey - band > 0.0) != (out > 0.0) || (out < 0.0 && std::fabs(lineMean) < std::fabs(out) / 2.0);
        thin = back;
        ends = back ? ends : u;
    }
    edge = out < 0.0 ? t - 0.5 : ends + 0.5;
    return thin;
}

// The margin's paper edge along a side where no step to the paper shows,
// taken from the thin line the scanner's lamp draws along the print's edge.
// Past that line the paper may be no plain paper at all: a neighbouring
// print or the scan's border a few samples on, or a lid whose level is
// drawn from the margin itself, or lines ringing about the lamp's line in a
// compressed scan. The sides that show the margin's step tell its tone
// (`shownSteps` off the paper, `shownLevels` on the scan, sorted, either
// within `within`) and how plain it is (`plain`). The lamp may light a print
// unevenly, so that its margin stands a level or two nearer the paper along
// one side than along another: a tone within the span the sides show, or
// within `within` of it, is the margin's. The light falls off across a large
// print as across the lid about it, and a frame of one tone reads lighter on
// the scan along one side than along those that show its step: its tone on
// the scan may lie as far past theirs as half the spread of the paper's
// level over the print's corners (`lid`). In each stretch the lines out
// from the side, past the picture's blur, are that margin, plain, two lines
// or more, up to a line standing out of their mean by `lamp` levels or
// more; a compressed scan rings about the picture's edge, and the first
// lines past its blur may still be as ragged as the picture (none plain),
// so the band may begin up to a blur later. A shadow falls just outside a
// print's edge, a lit line just inside it, so the edge lies before a darker
// line and past a lighter one. Where that line runs along the side itself,
// among the lines the picture's edge blurs over, the side is the print's
// own edge: the band past it, two lines at least, is the paper between the
// print and a neighbour, whose line lies beyond (a line ringing about the
// picture's edge stands out of the line beside it, but not of the band
// beyond that). Most stretches must show the margin's edge, on one straight
// line.
SideMargin LampBounded(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side, int blur,
                       int across, std::vector<double> const& shownSteps, std::vector<double> const& shownLevels,
                       double within, double plain, double lamp, double lid)
{
    SideMargin fit;
    double const step = shownSteps[shownSteps.size() / 2];
    double const levelWithin = std::max(within, lid / 2.0);
    auto const [stretches, each] = StretchesAlong(side, reach);
    if (stretches == 0)
        return fit;
    int const steps = std::max(1, int(std::floor(each)));
    for (int j = 0; j < stretches; ++j) {
        double const from = reach.gap + j * each;
        if (LampLineAtSide(planes, side, from, steps, blur, plain, lamp))
            continue;
        double sum = 0.0;
        int lines = 0;
        double mean = 0.0, grey = 0.0, spread = 0.0;
        for (int t = blur + 1; t <= across && MeasureLine(planes, side, from, steps, t, mean, grey, spread); ++t) {
            double const band = lines > 0 ? sum / lines : 0.0;
            double const out = grey - band;
            if (lines >= 2 && std::fabs(out) >= lamp) {
                double edge = 0.0;
                if (LampLineEdge(planes, side, from, steps, blur, t, band, out, edge))
                    fit.points.push_back(PtVec2 {from + each / 2.0 - side.length / 2.0, edge});
                break;
            }
            bool const margin = spread <= plain
                && (((mean > 0.0) == (step > 0.0) && AmongShown(shownSteps, mean, within))
                    || AmongShown(shownLevels, grey, levelWithin));
            // Lines ringing about the picture's edge, still ragged.
            if (!margin && lines == 0 && t <= 2 * blur + 1 && spread > plain)
                continue;
            if (!margin)
                break;
            sum += grey;
            ++lines;
        }
    }
    fit.step = step;
    fit.level = shownLevels[shownLevels.size() / 2];
    fit.found = StraightEdgeOfStretches(fit.points, blur, std::size_t(stretches / 2 + 1));
    return fit;
}

// The steps off the paper a margin's sides show, and the margin's tones
// where its edge shows.
struct MarginSteps {
    double low = 1e300, high = -1e300, sum = 0.0;
    double lowLevel = 1e300, highLevel = -1e300;
    int lighter = 0;
    int count = 0;

    void Add(double step)
    {
        low = std::min(low, step);
        high = std::max(high, step);
        sum += std::fabs(step);
        lighter += step > 0.0 ? 1 : 0;
        ++count;
    }
    void Add(double step, double level)
    {
        Add(step);
        lowLevel = std::min(lowLevel, level);
        highLevel = std::max(highLevel, level);
    }
    // One margin all round: the same side of the paper, steps off it that
    // agree or one tone of its own. The lamp may light a print unevenly,
    // its margin's steps off the paper differing by up to half their mean;
    // a margin of one tone on a lid that grows `lid` lighter or darker
    // across the print steps off the lid by as much more on one side as on
    // the other.
    bool OneMargin(double lid) const
    {
        double const within = std::max(1.5, sum / (2.0 * std::max(1, count)));
        return (lighter == 0 || lighter == count)
            && !(high - low > std::max(within, lid) && highLevel - lowLevel > within);
    }
};

// Whether a margin's edge `edge` samples out from a side lies in the narrow
// gap to another print `neighbour` samples out: a sample short of it at
// least, and no farther from it than the blurs of the two edges and the
// three lines of paper a step to the paper would need.
bool InGapBefore(double edge, double neighbour, int blur)
{
    return edge + 1.0 <= neighbour && neighbour - edge <= 2.0 * blur + 3.0;
}

// Whether a margin's edge, ending before a neighbour, runs along the
// picture's side: its points lie within the blur of one another across
// it. Edges that slant off it follow a neighbour turned against the print,
// the lid between read as the margin.
bool AlongTheSide(EdgePoints const& points, int blur)
{
    auto const [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](PtVec2 const& a, PtVec2 const& b) { return a.y < b.y; });
    return high->y - low->y <= blur;
}

// The margin's paper edge along a side whose way out meets another print
// (one of `others`) too near for the step to the paper to show: the gap
// between them holds fewer lines at the paper's level than the blurs and
// three lines, or none but the lamp's shadow. In each stretch the lines out
// from the side, past the picture's blur, are the margin the other sides
// show (its step off the paper or its tone on the scan, as LampBounded
// takes them, `within` and `levelWithin`), plain, two lines or more, up to
// the first line that lies nearer the paper than half the band's step: the
// edge is where the lines cross that half, a sample short of the other
// print at least and no farther from it than the blurs of the two edges and
// the three lines of paper the step would need. Most stretches must show
// it, on one straight line. `ownEdge`, where given, is set to whether most
// stretches meet the neighbour with the margin inside the side instead:
// the side is on the print's own edge.
SideMargin MarginBeforeNeighbour(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side,
                                 int blur, std::vector<double> const& shownSteps,
                                 std::vector<double> const& shownLevels, double within, double levelWithin,
                                 double plain, std::vector<CropPhotos::RotatedFRectangle> const& others,
                                 bool* ownEdge = nullptr)
{
    SideMargin fit;
    double const step = shownSteps[shownSteps.size() / 2];
    auto const [stretches, each] = StretchesAlong(side, reach);
    if (stretches == 0 || others.empty())
        return fit;
    int const steps = std::max(1, int(std::floor(each)));
    int inside = 0;
    for (int j = 0; j < stretches; ++j) {
        double const from = reach.gap + j * each;
        double const neighbour = NearestBeyond(side, from, from + each, others);
        if (!(neighbour < double(blur + 1) + reach.widest))
            continue;
        double sum = 0.0;
        int lines = 0;
        double previous = 0.0;
        double mean = 0.0, grey = 0.0, spread = 0.0;
        auto marginLine = [&] {
            return spread <= plain
                && (((mean > 0.0) == (step > 0.0) && AmongShown(shownSteps, mean, within))
                    || AmongShown(shownLevels, grey, levelWithin));
        };
        // A side with the margin inside it past the blur is the print's own
        // edge already: what lies beyond is the lid between it and the
        // neighbour.
        if (!MeasureLine(planes, side, from, steps, -blur - 1, mean, grey, spread))
            continue;
        if (marginLine()) {
            ++inside;
            continue;
        }
        for (int t = blur + 1; t < neighbour && MeasureLine(planes, side, from, steps, t, mean, grey, spread); ++t) {
            bool const margin = marginLine();
            if (margin) {
                sum += mean;
                ++lines;
                previous = mean;
                continue;
            }
            // Lines ringing about the picture's edge, still ragged.
            if (lines == 0 && t <= 2 * blur + 1 && spread > plain)
                continue;
            double const half = lines > 0 ? sum / lines / 2.0 : 0.0;
            if (lines >= 2 && (mean - half > 0.0) != (step > 0.0)) {
                double const edge = t - 1 + (previous - half) / (previous - mean);
                if (InGapBefore(edge, neighbour, blur))
                    fit.points.push_back(PtVec2 {from + each / 2.0 - side.length / 2.0, edge});
            }
            break;
        }
    }
    fit.step = step;
    fit.level = shownLevels[shownLevels.size() / 2];
    fit.found = StraightEdgeOfStretches(fit.points, blur, std::size_t(stretches / 2 + 1))
        && AlongTheSide(fit.points, blur);
    if (ownEdge != nullptr)
        *ownEdge = inside > stretches / 2;
    return fit;
}

// The margin along a side that meets another print where no edge shows in
// the gap to it (a lamp's line running into the neighbour's shadow at one
// tone, lines ringing past the picture's edge in a compressed scan), as
// wide as the side across from it (`opposite`) shows it, past the blurs:
// found where one of
// `others` lies past that width along each of the side's stretches, a
// sample at least, and in most of them no farther than the blurs of the
// two edges and the three lines of paper a step to the paper would need.
SideMargin MarginAsAcross(SideMargin const& opposite, RectangleSide const& side, MarginReach const& reach, int blur,
                          std::vector<CropPhotos::RotatedFRectangle> const& others)
{
    SideMargin fit;
    auto const [stretches, each] = StretchesAlong(side, reach);
    if (!opposite.found || opposite.points.empty() || stretches == 0 || others.empty())
        return fit;
    double width = 0.0;
    for (PtVec2 const& point : opposite.points)
        width += point.y;
    width /= double(opposite.points.size());
    // A side across on the print's own edge tells nothing of a margin's
    // width: the picture lies inside its margin, past the blurs.
    if (width <= 2.0 * blur)
        return fit;
    int close = 0;
    for (int j = 0; j < stretches; ++j) {
        double const from = reach.gap + j * each;
        double const neighbour = NearestBeyond(side, from, from + each, others);
        if (neighbour < width + 1.0)
            return fit;
        close += neighbour <= width + 2.0 * blur + 3.0 ? 1 : 0;
        fit.points.push_back(PtVec2 {from + each / 2.0 - side.length / 2.0, width});
    }
    fit.found = 2 * close > stretches;
    if (!fit.found)
        fit.points.clear();
    fit.step = opposite.step;
    fit.level = opposite.level;
    return fit;
}

// The frame's edge along a side whose way out meets another print (one of
// `others`) across a gap too narrow for paper to show, where one side
// alone shows the frame's tone (`step` off the paper, `level` on the scan):
// in each stretch the lines out from the side, past the picture's blur
// (and the lines still ragged about it), up to the lamp's thin line, which
// stands `reach.step` levels or more off them, within the blurs of the two
// edges and the three lines of paper a step would need short of the other
// print. The chroma of a compressed scan strays by a few levels from line
// to line, and it rings across so narrow a gap about the neighbour's edge:
// the band's lines may spread by twice `plain`, and it is the band's mean,
// two lines or more, that must be the frame's: `frameTone` takes the band's
// mean step off the paper and its mean tone on the scan. Most stretches
// must show it, on one straight line along the side.
template <typename FrameTone>
SideMargin FrameToNeighbour(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side, int blur,
                            double plain, std::vector<CropPhotos::RotatedFRectangle> const& others,
                            FrameTone const& frameTone)
{
    SideMargin fit;
    auto const [stretches, each] = StretchesAlong(side, reach);
    int const samples = std::max(1, int(std::floor(each)));
    for (int j = 0; j < stretches; ++j) {
        double const from = reach.gap + j * each;
        // No print within the widest margin: paper lies past the side.
        double const neighbour = NearestBeyond(side, from, from + each, others);
        if (neighbour >= double(blur + 1) + reach.widest)
            continue;
        double sum = 0.0, sumGrey = 0.0;
        int lines = 0;
        double mean = 0.0, grey = 0.0, spread = 0.0;
        for (int t = blur + 1; t < neighbour && MeasureLine(planes, side, from, samples, t, mean, grey, spread);
             ++t) {
            double const band = lines > 0 ? sumGrey / lines : 0.0;
            double const out = grey - band;
            if (lines >= 2 && std::fabs(out) >= reach.step) {
                double edge = 0.0;
                double const bandStep = sum / lines;
                if (LampLineEdge(planes, side, from, samples, blur, t, band, out, edge)
                    && InGapBefore(edge, neighbour, blur) && frameTone(bandStep, band))
                    fit.points.push_back(PtVec2 {from + each / 2.0 - side.length / 2.0, edge});
                break;
            }
            if (spread > 2.0 * plain) {
                // Lines ringing about the picture's edge, still ragged.
                if (lines == 0 && t <= 2 * blur + 1)
                    continue;
                break;
            }
            sum += mean;
            sumGrey += grey;
            ++lines;
        }
    }
    fit.found = stretches > 0 && StraightEdgeOfStretches(fit.points, blur, std::size_t(stretches / 2 + 1));
    return fit;
}

// The margin along a side whose way out meets another print (one of
// `others`) across a gap too narrow for paper to show, where no side shows
// the step to the paper to tell the margin's tone: the band itself tells
// it. In each stretch with a print within the widest margin past the side,
// a line just past the picture's blur (and the lines still ragged about
// it) gives the band's tone; the stretches' median must stand off the paper
// by three times the least step or more (a plain band nearer the paper may
// be lid as well as margin), and the median spread of that line's samples
// sets how plain the band's lines must be. In each stretch the band is two
// plain lines or more at that tone (within a quarter of it), and within
// the blurs of its edge and a deckled edge's raggedness its lines fall past
// halfway to the paper, on to a line at the paper's level or beyond it by
// no more than the band stands off it (the gap's paper, or the shadow along
// the neighbour's edge), before the neighbour: the edge is where they cross
// halfway, a sample short of the other print at least and no farther from
// it than the blurs of the two edges and three lines. A side with the band
// inside it past the blur is the print's own edge already. Most stretches
// must show the edge, on one straight line along the side.
SideMargin BandToNeighbour(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side, int blur,
                           std::vector<CropPhotos::RotatedFRectangle> const& others)
{
    SideMargin fit;
    auto const [stretches, each] = StretchesAlong(side, reach);
    if (stretches == 0 || others.empty())
        return fit;
    int const steps = std::max(1, int(std::floor(each)));
    std::vector<double> means, tones, spreads;
    for (int j = 0; j < stretches; ++j) {
        double const from = reach.gap + j * each;
        if (!(NearestBeyond(side, from, from + each, others) < double(blur + 1) + reach.widest))
            continue;
        double mean = 0.0, grey = 0.0, spread = 0.0;
        if (!MeasureLine(planes, side, from, steps, 2 * blur + 2, mean, grey, spread))
            continue;
        means.push_back(mean);
        tones.push_back(grey);
        spreads.push_back(spread);
    }
    if (2 * means.size() <= std::size_t(stretches))
        return fit;
    fit.step = Median(std::move(means));
    fit.level = Median(std::move(tones));
    fit.spread = Median(std::move(spreads));
    if (std::fabs(fit.step) < 3.0 * reach.step)
        return fit;
    double const within = std::max(1.5, std::fabs(fit.step) / 4.0);
    double const plain = 1.5 * fit.spread + 1.0;
    double const half = fit.step / 2.0;
    for (int j = 0; j < stretches; ++j) {
        double const from = reach.gap + j * each;
        double const neighbour = NearestBeyond(side, from, from + each, others);
        if (!(neighbour < double(blur + 1) + reach.widest))
            continue;
        double mean = 0.0, grey = 0.0, spread = 0.0;
        auto band = [&] { return spread <= plain && std::fabs(mean - fit.step) <= within; };
        if (!MeasureLine(planes, side, from, steps, -blur - 1, mean, grey, spread) || band())
            continue;
        int lines = 0;
        int last = 0;
        double previous = 0.0;
        double edge = -1.0;
        for (int t = blur + 1; t < neighbour && MeasureLine(planes, side, from, steps, t, mean, grey, spread); ++t) {
            if (edge < 0.0 && band() && (lines == 0 || t == last + 1)) {
                ++lines;
                last = t;
                previous = mean;
                continue;
            }
            // Lines ringing about the picture's edge, still ragged.
            if (lines == 0 && t <= 2 * blur + 1 && spread > plain)
                continue;
            if (lines < 2)
                break;
            bool const crossed = (mean - half > 0.0) != (fit.step > 0.0);
            if (edge < 0.0) {
                // The band falls to halfway within the blurs, its lines
                // between the two tones.
                if (!crossed) {
                    if (t > last + 2 * blur || (mean > 0.0) != (fit.step > 0.0)
                        || std::fabs(mean) > std::fabs(fit.step) + within)
                        break;
                    previous = mean;
                    continue;
                }
                edge = t - 1 + (previous - half) / (previous - mean);
            }
            // On to the paper's level, or past it into a shadow no deeper
            // than the band stands off the paper, before the neighbour.
            if (std::fabs(mean) <= kPaperFit
                || ((mean > 0.0) != (fit.step > 0.0) && std::fabs(mean) <= std::fabs(fit.step))) {
                if (InGapBefore(edge, neighbour, blur))
                    fit.points.push_back(PtVec2 {from + each / 2.0 - side.length / 2.0, edge});
                break;
            }
            if (t > last + 2 * blur + 2)
                break;
        }
    }
    fit.found = StraightEdgeOfStretches(fit.points, blur, std::size_t(stretches / 2 + 1))
        && AlongTheSide(fit.points, blur);
    return fit;
}

// Whether the paper lies at its own level just past the side's blur in
// most of its stretches: in each, the lines out to the blur and three more,
// or to the scan's border, two at least, each within the paper's fit of its
// level.
bool PaperPastSide(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side, int blur)
{
    auto const [stretches, each] = StretchesAlong(side, reach);
    int const steps = std::max(1, int(std::floor(each)));
    int paperAt = 0;
    for (int j = 0; j < stretches; ++j) {
        int lines = 0;
        bool paper = true;
        double mean = 0.0, grey = 0.0, spread = 0.0;
        for (int t = blur + 1;
             t <= blur + 3 && paper && MeasureLine(planes, side, reach.gap + j * each, steps, t, mean, grey, spread);
             ++t) {
            paper = std::fabs(mean) <= kPaperFit;
            ++lines;
        }
        paperAt += paper && lines >= 2 ? 1 : 0;
    }
    return 2 * paperAt > stretches;
}

// Whether another print (one of `others`) or the scan's border lies within
// `across` samples beyond the side: no plain paper past it for a margin's
// step to show.
bool PackedBeyond(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side, int across,
                  std::vector<CropPhotos::RotatedFRectangle> const& others)
{
    return ScanBeyond(side, planes.width, planes.height) <= across
        || NearestBeyond(side, reach.gap, side.length - reach.gap, others) <= across;
}

// Whether the scanner's lamp drew its thin line along the side itself
// (LampLineAtSide, standing `reach.step` levels or more off the lines about
// it) in most of its stretches: the side is the print's own edge already.
bool LampLineAlongSide(MarginPlanes const& planes, MarginReach const& reach, RectangleSide const& side, int blur,
                       double plain)
{
    auto const [stretches, each] = StretchesAlong(side, reach);
    int const samples = std::max(1, int(std::floor(each)));
    int atSide = 0;
    for (int j = 0; j < stretches; ++j)
        atSide += LampLineAtSide(planes, side, reach.gap + j * each, samples, blur, plain, reach.step, 1.0 / 3.0) ? 1
                                                                                                                  : 0;
    return 2 * atSide > stretches;
}

// Whether the scanner's lamp drew its thin line along the side itself in
// most of its stretches (LampLineAlongSide) in the channel read or in any of
// the scan's `channels` (none for a grey scan), each as plain as its own
// paper: a white frame on a tinted lid stands off it in one channel alone
// (a yellowed lid's blue), where the lamp's shadow along the frame's edge
// blurs into the frame's offset, while in the others the frame is the lid's
// own tone and the line stands out of both.
bool LampLineAlongSideOfAny(MarginPlanes const& planes, std::vector<MarginPlanes> const& channels,
                            MarginReach const& reach, RectangleSide const& side, int blur)
{
    auto along = [&](MarginPlanes const& read) {
        return LampLineAlongSide(read, reach, side, blur, 1.5 * read.paper.Spread() + 1.0);
    };
    return along(planes) || std::any_of(channels.begin(), channels.end(), [&](MarginPlanes const& channel) {
               return channel.grey != planes.grey && along(channel);
           });
}

// The margin of a print packed among others, where one side alone shows
// its step to the paper (`shown`, past the blurs: an instant print's wide
// bottom frame) and no paper lies past the others for a step to show: each
// of them has another print (one of `others`) or the scan's border within
// `across` samples beyond it, and either the scanner's lamp drew its thin
// line along the side itself in most stretches (the side is the print's
// own edge already, the picture reaching it or its narrow frame taken with
// it), or the frame's tone runs out to the lamp's line in the narrow gap to
// the neighbour (FrameToNeighbour). Where the one side showed the margin
// by its band alone, no step to the paper anywhere (`paperEnds`), a side
// with the paper at its own level just past its blur in most stretches is
// the print's own edge too: a margin standing off the paper as that band
// does would have stepped to it there. The sides move onto the edges these
// show (`points`, none for a side that stays). False where a side shows
// none of these.
bool PackedAboutOneSide(MarginPlanes const& planes, MarginReach const& reach, PtVec2 const (&corners)[4],
                        double orientation, int blur, int across, double lid, SideMargin const (&margins)[4], int shown,
                        std::vector<CropPhotos::RotatedFRectangle> const& others, EdgePoints (&points)[4],
                        bool paperEnds = false)
{
    double const within = std::max(1.5, std::fabs(margins[shown].step) / 4.0);
    double const plain = 1.5 * margins[shown].spread + 1.0;
    for (int k = 0; k < 4; ++k) {
        points[k].clear();
        if (k == shown) {
            points[k] = margins[k].points;
            continue;
        }
        RectangleSide const side = SideOf(corners, orientation, k);
        if (StretchesAlong(side, reach).count == 0 || !PackedBeyond(planes, reach, side, across, others))
            return false;
        if (LampLineAlongSide(planes, reach, side, blur, plain)
            || (paperEnds && PaperPastSide(planes, reach, side, blur)))
            continue;
        double const step = margins[shown].step;
        double const level = margins[shown].level;
        double const levelWithin = std::max(within, lid / 2.0);
        SideMargin const gap
            = FrameToNeighbour(planes, reach, side, blur, plain, others, [&](double bandStep, double band) {
                  return ((bandStep > 0.0) == (step > 0.0) && std::fabs(bandStep - step) <= within)
                      || std::fabs(band - level) <= levelWithin;
              });
        if (!gap.found)
            return false;
        points[k] = gap.points;
    }
    return true;
}

// The frame of a print packed among others where no side shows a step to
// the paper: an instant print whose narrow frame sides the fit took with
// the print (the scanner's lamp drew its thin line along each of them, in
// most stretches, in this channel or another of the scan's `channels`: the
// print's own edge), and whose wide frame side, found by the picture
// inside it, meets another print (one of `others`) across a gap too narrow
// for paper to show. Each side has another print or the scan's border
// within `across` samples beyond it. Along the frame's side the band past
// the picture's blur runs out to the lamp's line in the gap
// (FrameToNeighbour), standing off the paper by `reach.step` levels or more
// in every stretch that shows it, the same way, and its edge lies past the
// blurs (the picture inside its frame). One side alone moves onto the edge
// it shows (`points`, none for a side that stays); `step` takes the band's
// median step off the paper. False where the sides show anything else.
bool PackedFrameWithoutStep(MarginPlanes const& planes, MarginReach const& reach, PtVec2 const (&corners)[4],
                            double orientation, int blur, int across,
                            std::vector<CropPhotos::RotatedFRectangle> const& others,
                            std::vector<MarginPlanes> const& channels, EdgePoints (&points)[4], double& step)
{
    if (others.empty())
        return false;
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(corners, orientation, k);
        if (StretchesAlong(side, reach).count == 0 || !PackedBeyond(planes, reach, side, across, others))
            return false;
    }
    double const plain = 1.5 * planes.paper.Spread() + 1.0;
    int frames = 0;
    for (int k = 0; k < 4; ++k) {
        points[k].clear();
        RectangleSide const side = SideOf(corners, orientation, k);
        if (LampLineAlongSideOfAny(planes, channels, reach, side, blur))
            continue;
        if (++frames > 1)
            return false;
        std::vector<double> bandSteps;
        SideMargin const gap = FrameToNeighbour(planes, reach, side, blur, plain, others, [&](double bandStep, double) {
            bool const off = std::fabs(bandStep) >= reach.step;
            if (off)
                bandSteps.push_back(bandStep);
            return off;
        });
        if (!gap.found || !PastBlurs(gap, blur)
            || !(std::all_of(bandSteps.begin(), bandSteps.end(), [](double one) { return one > 0.0; })
                 || std::all_of(bandSteps.begin(), bandSteps.end(), [](double one) { return one < 0.0; })))
            return false;
        step = Median(std::move(bandSteps));
        points[k] = gap.points;
    }
    return frames == 1;
}

} // namespace

bool ExtendToMargin(MarginPlanes const& planes, MarginReach const& reach, CropPhotos::RotatedFRectangle& rect,
                    double* step, std::vector<CropPhotos::RotatedFRectangle> const& others,
                    std::vector<MarginPlanes> const& channels)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    int const blur = std::max(1, int(std::lround(reach.blur)));
    EdgePoints points[4];
    Profile profile;
    MarginSteps steps;
    bool runsOff[4] = {false, false, false, false};
    int edges = 0;
    double edgeSpread = 0.0;
    double offSpread = 0.0;
    int const across = int(std::ceil(reach.widest)) + blur + 3;
    SideMargin margins[4];
    bool nearBorder[4] = {false, false, false, false};
    bool missing[4] = {false, false, false, false};
    int lacking = 0;
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(corners, orientation, k);
        if (!(side.length > 0.0))
            return false;
        bool const besideBorder = ScanBeyond(side, planes.width, planes.height) <= across;
        margins[k] = FitSide(planes, reach, side, blur, profile, besideBorder ? 0.5 : 0.0);
        if (margins[k].found || margins[k].runsOff)
            continue;
        // A side the scan's border runs within a margin's width of may
        // have its margin run off the scan, which its tone tells below.
        // Two other sides may lack the step to the paper, where the lamp's
        // line along them tells instead: a print packed in a row may have
        // neighbours close along two of its sides, the paper between them
        // too narrow to show a step past the lamp's lines and the blur. Most
        // prints have no margin, and three sides without one settle it,
        // but for a packed instant print none of whose sides steps to the
        // paper.
        missing[k] = true;
        nearBorder[k] = besideBorder;
        if (!nearBorder[k] && ++lacking > 2) {
            double bandStep = 0.0;
            bool const shows = std::any_of(margins, margins + k, [](SideMargin const& margin) {
                return margin.found || margin.runsOff;
            });
            if (shows
                || !PackedFrameWithoutStep(planes, reach, corners, orientation, blur, across, others, channels, points,
                                           bandStep))
                return false;
            if (step != nullptr)
                *step = bandStep;
            return MoveSidesOntoEdges(rect, points, 1.0);
        }
    }
    // How far the lid's tone spreads about the print.
    double lidLow = 1e300, lidHigh = -1e300;
    for (PtVec2 const& corner : corners) {
        double const lid = planes.paper.At(corner.x, corner.y);
        lidLow = std::min(lidLow, lid);
        lidHigh = std::max(lidHigh, lid);
    }
    double const lid = lidHigh - lidLow;
    // Where the margin runs off the scan no step to the paper lies past it,
    // and the step from a plain picture to the margin may read as one: the
    // picture's edge blurs into lines that, with the margin's beyond them,
    // read at the paper's level. Such a step lies at the side, where the
    // margin's edge on a picture inside its margin lies past the blurs, as
    // it does on two other sides at least, and it is the picture's tone off
    // the paper, not the margin's they show (a side already on the print's
    // own edge steps as they do: with them, one margin all round, its tone
    // or its steps agreeing as far as the lamp and the lid let them). A
    // side near the border that shows one is judged as a side the margin
    // may run off along, below.
    int pastBlurs = 0;
    double pastStep = 0.0;
    MarginSteps shownAll;
    for (int k = 0; k < 4; ++k)
        if (margins[k].found) {
            shownAll.Add(margins[k].step, margins[k].level);
            if (PastBlurs(margins[k], blur)) {
                ++pastBlurs;
                pastStep += margins[k].step;
            }
        }
    pastStep /= std::max(1, pastBlurs);
    for (int k = 0; k < 4; ++k) {
        if (!margins[k].found || PastBlurs(margins[k], blur) || pastBlurs < 2 || shownAll.OneMargin(lid)
            || ((margins[k].step > 0.0) == (pastStep > 0.0)
                && std::fabs(margins[k].step - pastStep) <= std::max(1.5, std::fabs(pastStep) / 4.0))
            || ScanBeyond(SideOf(corners, orientation, k), planes.width, planes.height) > across)
            continue;
        margins[k] = SideMargin {};
        missing[k] = true;
        nearBorder[k] = true;
    }
    // Where two sides or more show the margin's step, a side lacking it
    // (the paper beyond it a neighbour, the scan's border or lines ringing
    // about the lamp's) may show the margin's tone out to the lamp's line.
    std::vector<double> shownSteps, shownLevels;
    double shownSpread = 0.0;
    for (SideMargin const& margin : margins)
        if (margin.found) {
            shownSteps.push_back(margin.step);
            shownLevels.push_back(margin.level);
            shownSpread = std::max(shownSpread, margin.spread);
        }
    if (shownSteps.size() >= 2) {
        std::sort(shownSteps.begin(), shownSteps.end());
        std::sort(shownLevels.begin(), shownLevels.end());
        double const shownStep = shownSteps[shownSteps.size() / 2];
        double const within = std::max(1.5, std::fabs(shownStep) / 4.0);
        for (int k = 0; k < 4; ++k) {
            if (!missing[k])
                continue;
            // The sides' steps and tones agree as FitSide asks them to; a
            // lamp's line stands out of the margin by as much as the least
            // step a margin is found by.
            SideMargin const lamp = LampBounded(planes, reach, SideOf(corners, orientation, k), blur, across,
                                                shownSteps, shownLevels, within, 1.5 * shownSpread + 1.0, reach.step,
                                                lid);
            if (lamp.found) {
                margins[k] = lamp;
                margins[k].spread = shownSpread;
                nearBorder[k] = false;
                missing[k] = false;
            }
        }
        // The margin of a side that meets another print a few samples on,
        // ended in the narrow gap to it; `ownEdge`, where given, whether the
        // side is on the print's own edge instead.
        double const levelWithin = std::max(within, lid / 2.0);
        auto const beforeNeighbour = [&](RectangleSide const& side, bool* ownEdge = nullptr) {
            return MarginBeforeNeighbour(planes, reach, side, blur, shownSteps, shownLevels, within, levelWithin,
                                         1.5 * shownSpread + 1.0, others, ownEdge);
        };
        // A side on the print's own edge: its margin shown, where it stands.
        SideMargin const onOwnEdge {true, shownStep, {}, false, shownSpread, shownLevels[shownLevels.size() / 2]};
        for (int k = 0; k < 4; ++k) {
            // Where the other three sides show the margin (its step, or its
            // tone out to the lamp's line), a side showing its step in two
            // of every five of its stretches, on one line along both halves
            // of it past the blurs, is its edge where the step or the band's
            // tone lies among theirs, as for the lamp's line above: an
            // instant print's wide bottom frame covers so much of the paper
            // near it that the paper's level there is drawn partly from the
            // frame, which then reads at that level along more than half of
            // the side, and a frame of one tone on an uneven lid steps off it
            // by less along one side than along the one across from it.
            int const showing = int(std::count_if(std::begin(margins), std::end(margins), [](SideMargin const& margin) {
                return margin.found;
            }));
            if (!missing[k] || nearBorder[k] || showing < 2)
                continue;
            RectangleSide const side = SideOf(corners, orientation, k);
            if (showing == 2) {
                // Two sides show the margin and two lack it, neighbours too
                // near both for paper to show: where one of them is on the
                // print's own edge already (the margin inside it up to the
                // neighbour), that is a third side showing the margin, and
                // the other's margin ends in the narrow gap before its
                // neighbour. It stays where it is, the other moves out.
                int const other = missing[(k + 1) % 4] ? (k + 1) % 4 : (k + 3) % 4;
                if (!missing[other] || nearBorder[other])
                    continue;
                SideMargin const gap = beforeNeighbour(side);
                if (!gap.found || !PastBlurs(gap, blur))
                    continue;
                bool ownEdge = false;
                beforeNeighbour(SideOf(corners, orientation, other), &ownEdge);
                if (!ownEdge)
                    continue;
                margins[k] = gap;
                margins[k].spread = shownSpread;
                missing[k] = false;
                margins[other] = onOwnEdge;
                missing[other] = false;
                continue;
            }
            SideMargin const half = FitSide(planes, reach, side, blur, profile, 0.4);
            if (half.found && (half.step > 0.0) == (shownStep > 0.0)
                && (AmongShown(shownSteps, half.step, within)
                    || AmongShown(shownLevels, half.level, levelWithin))) {
                margins[k] = half;
                missing[k] = false;
                continue;
            }
            // A side whose way out meets another print a few samples on
            // has its margin end in the narrow gap to it, or, where no edge
            // shows there, as wide as the margin across from it. Where
            // neither holds and the margin lies inside the side up to the
            // neighbour, the side is on the print's own edge already and
            // stays where it is, as long as another side shows the margin
            // past the blurs, about a picture inside it.
            bool ownEdge = false;
            SideMargin gap = beforeNeighbour(side, &ownEdge);
            if (!gap.found)
                gap = MarginAsAcross(margins[(k + 2) % 4], side, reach, blur, others);
            if (!gap.found && ownEdge && PictureInsideMargin(margins, blur))
                gap = onOwnEdge;
            if (gap.found) {
                margins[k] = gap;
                margins[k].spread = shownSpread;
                missing[k] = false;
            }
        }
    }
    // No side shows the step to the paper: a print packed among others
    // whose margin along one side runs to the narrow gap before its
    // neighbour, its other sides on its own edge.
    bool banded = false;
    if (shownSteps.empty()) {
        for (int k = 0; k < 4; ++k) {
            if (nearBorder[k])
                continue;
            SideMargin const band = BandToNeighbour(planes, reach, SideOf(corners, orientation, k), blur, others);
            if (band.found && PastBlurs(band, blur)) {
                margins[k] = band;
                shownSteps.push_back(band.step);
                banded = true;
                break;
            }
        }
    }
    if (shownSteps.size() == 1) {
        int const shown = int(std::find_if(std::begin(margins), std::end(margins),
                                           [](SideMargin const& margin) { return margin.found; })
                              - std::begin(margins));
        if (!PastBlurs(margins[shown], blur)
            || !PackedAboutOneSide(planes, reach, corners, orientation, blur, across, lid, margins, shown, others,
                                   points, banded))
            return false;
        if (step != nullptr)
            *step = margins[shown].step;
        return MoveSidesOntoEdges(rect, points, 1.0);
    }
    // About a print whose wide margin covers much of the paper near it the
    // paper's fit is drawn partly from the margin, and lies between its
    // tone and the lid's: the lid past the margin's edge reads off the fit
    // the other way from the margin, by more than the fit misses elsewhere.
    // Where two sides or more show the margin and a side away from the
    // border still lacks it, the sides lacking it are read again with the
    // paper past their edge let stray so by twice the fit's miss.
    auto lacks = [&](int k) { return !margins[k].found && !margins[k].runsOff && !nearBorder[k]; };
    bool const unsettled = lacks(0) || lacks(1) || lacks(2) || lacks(3);
    bool reread = false;
    if (unsettled
        && std::count_if(std::begin(margins), std::end(margins), [](SideMargin const& margin) { return margin.found; })
            >= 2)
        for (int k = 0; k < 4; ++k) {
            if (margins[k].found || margins[k].runsOff)
                continue;
            SideMargin const under = FitSide(planes, reach, SideOf(corners, orientation, k), blur, profile,
                                             nearBorder[k] ? 0.5 : 0.0, 2.0 * kPaperFit);
            if (under.found) {
                margins[k] = under;
                nearBorder[k] = false;
                reread = true;
            }
        }
    // So read, the sides move a picture out to its margin's edge: a print
    // whose every side lies on its own edge already stays as it was, its
    // turn no better for the lines' noise.
    if (reread && !PictureInsideMargin(margins, blur))
        return false;
    for (int k = 0; k < 4; ++k)
        if (lacks(k))
            return false;
    for (int k = 0; k < 4; ++k) {
        if (nearBorder[k])
            continue;
        SideMargin const& margin = margins[k];
        points[k] = margin.points;
        runsOff[k] = margin.runsOff;
        edges += margin.found ? 1 : 0;
        double& spread = margin.found ? edgeSpread : offSpread;
        spread = std::max(spread, margin.spread);
        steps.Add(margin.step, margin.level);
    }
    // A side along the border whose band reads at the paper's level there:
    // where two sides show the margin's edge, the paper beside the print
    // along that border tells whether the band is the margin running off.
    // It counts with the mean step the others show.
    int const shown = 4 - int(std::count(std::begin(nearBorder), std::end(nearBorder), true));
    if (shown < 4 && edges < 2)
        return false;
    double const meanStep = shown > 0 ? (steps.lighter * 2 > shown ? steps.sum : -steps.sum) / double(shown) : 0.0;
    double const stepWithin = std::max(1.5, std::fabs(meanStep) / 4.0);
    // The rectangle is a picture inside its margin where the margin's edge
    // lies past the blurs on every side that shows it; one already on the
    // print's own edges (its margin's step at its sides) is the whole print,
    // and a side of it near the border is the print's, on the scan.
    bool inside = edges > 0;
    for (int k = 0; k < 4; ++k)
        inside = inside && (!margins[k].found || nearBorder[k] || PastBlurs(margins[k], blur));
    for (int k = 0; k < 4; ++k) {
        if (!nearBorder[k])
            continue;
        RectangleSide const side = SideOf(corners, orientation, k);
        // The neighbours' margin edges, out from them: the paper beyond the
        // side's ends begins past them and the blur.
        double beyond[2] = {-1.0, -1.0};
        for (int j : {(k + 1) % 4, (k + 3) % 4}) {
            if (!margins[j].found || nearBorder[j])
                continue;
            RectangleSide const neighbour = SideOf(corners, orientation, j);
            double farthest = 0.0;
            for (PtVec2 const& point : margins[j].points)
                farthest = std::max(farthest, point.y);
            int const end = neighbour.outward.x * side.along.x + neighbour.outward.y * side.along.y < 0.0 ? 0 : 1;
            beyond[end] = farthest + blur + 1.0;
        }
        double spread = 0.0;
        if (!RunsOffBesidePaper(planes, reach, side, blur, across, beyond, meanStep, stepWithin, 1.5 * edgeSpread + 1.0,
                                inside, spread, points[k])) {
            // The side may lie on the print's own edge already, the search
            // having taken in the frame along it where the lid beside it is
            // darker or lighter: too few lines of lid lie between it and the
            // border for the step to show in most stretches, but where half
            // of them show it at the side itself, on one straight line along
            // both halves, at the step or the tone the other sides show, the
            // side is the frame's edge and stays where it is, so long as
            // another side shows the margin past the blurs, about a picture
            // inside it.
            SideMargin const own = FitSide(planes, reach, side, blur, profile, 0.5, kPaperFit, true);
            if (own.found && PictureInsideMargin(margins, blur) && shownSteps.size() >= 2 && (own.step > 0.0) == (meanStep > 0.0)
                && (AmongShown(shownSteps, own.step, stepWithin) || AmongShown(shownLevels, own.level, stepWithin))) {
                points[k] = own.points;
                ++edges;
                edgeSpread = std::max(edgeSpread, own.spread);
                steps.Add(own.step, own.level);
                continue;
            }
            // The band ends short of the border, but a frame of one tone on
            // an uneven lid, nearer the frame's tone along this side than
            // across from it, may step off the lid there by less than the
            // least step: with the other three sides showing it about a
            // picture inside it, the band at their tone stepping to the
            // paper by two thirds of that, past the blurs, is its edge.
            // Only where they stand plainly off the lid, by twice that
            // step: a faint margin, a few levels off it all round, reads
            // so weak a step from the lid's shading near the border too.
            MarginReach fainter = reach;
            fainter.step = reach.step * 2.0 / 3.0;
            bool const plain = std::all_of(std::begin(margins), std::end(margins), [&](SideMargin const& margin) {
                return !margin.found || std::fabs(margin.step) >= 2.0 * fainter.step;
            });
            if (edges < 3 || !inside || !plain)
                return false;
            SideMargin const frame = FitSide(planes, fainter, side, blur, profile, 0.0);
            if (!frame.found || !PastBlurs(frame, blur) || (frame.step > 0.0) != (meanStep > 0.0)
                || !AmongShown(shownLevels, frame.level, stepWithin))
                return false;
            points[k] = frame.points;
            ++edges;
            edgeSpread = std::max(edgeSpread, frame.spread);
            steps.Add(frame.step, frame.level);
            continue;
        }
        runsOff[k] = points[k].empty();
        offSpread = std::max(offSpread, spread);
        steps.Add(meanStep);
    }
    // One margin all round; where it runs off the scan it is as plain as
    // where its edge shows, which two sides at least show: a picture's
    // plain part running off the scan is no margin.
    if (!steps.OneMargin(lid) || edges < 2 || offSpread > 1.5 * edgeSpread + 1.0)
        return false;
    if (step != nullptr)
        *step = (steps.lighter == 4 ? steps.sum : -steps.sum) / 4.0;
    if (edges == 4)
        return MoveSidesOntoEdges(rect, points, 1.0);
    CropPhotos::RotatedFRectangle moved = rect;
    MoveSidesOntoEdges(moved, points, 1.0);
    // The sides it runs off along go out to the scan's farthest point
    // between their neighbours.
    if (!OutwardCorners(moved, corners, orientation))
        return false;
    double depths[4] = {0.0, 0.0, 0.0, 0.0};
    PtVec2 outwards[4];
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(corners, orientation, k);
        outwards[k] = side.outward;
        if (runsOff[k])
            depths[k] = ScanBeyond(side, planes.width, planes.height);
    }
    for (int k = 0; k < 4; ++k)
        for (int j : {k, (k + 1) % 4}) {
            corners[j].x += depths[k] * outwards[k].x;
            corners[j].y += depths[k] * outwards[k].y;
        }
    PtVec2 before[4];
    CropPhotos::PtVec2RectFromRotatedFRectangle(rect, before);
    bool shifted = false;
    for (int k = 0; k < 4; ++k)
        shifted = shifted || std::hypot(corners[k].x - before[k].x, corners[k].y - before[k].y) > 1.0;
    if (shifted)
        CropPhotos::PtVec2RectToRotatedFRectangle(corners, rect);
    return shifted;
}

bool ExtendToMarginOfChannels(std::vector<MarginPlanes> const& channels, MarginReach const& reach,
                              CropPhotos::RotatedFRectangle& rect,
                              std::vector<CropPhotos::RotatedFRectangle> const& others)
{
    // A channel the margin stands nearer the paper in may read, along part
    // of a side, the edge of a neighbour a narrow gap away for the margin's,
    // where the margin's own edge lies within its noise: the stretches there
    // step out by the gap, and a line through all of them reads as the side
    // turned. The farthest channel's margin shows its edge plainest.
    CropPhotos::RotatedFRectangle farthest = rect;
    double farthestStep = 0.0;
    bool moves = false;
    for (MarginPlanes const& planes : channels) {
        CropPhotos::RotatedFRectangle tried = rect;
        double step = 0.0;
        bool const moved = ExtendToMargin(planes, reach, tried, &step, others, channels);
        if (std::fabs(step) > farthestStep) {
            farthest = tried;
            farthestStep = std::fabs(step);
            moves = moved;
        }
    }
    if (moves)
        rect = farthest;
    return moves;
}

} // namespace cropscan
