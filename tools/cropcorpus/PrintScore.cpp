/*
 * Measures how well a photo finder's rectangles match the prints known to lie on a page. ScanOf
 * prepares the finder's input, Candidates flattens its answer into rectangles with split groups,
 * and Score compares those with the truth. Within Score the pairing has to come first, because the
 * tallies of found prints and extra rectangles read the marks it leaves. Split groups are then
 * judged by coverage alone, whatever the pairing decided.
 */
#include "PrintScore.h"

#include "RectangleOverlap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace cropcorpus {

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

constexpr double kPi = 3.14159265358979323846;

// The direction of the side from p0 to p1, in degrees.
double SideDegrees(RotatedFRectangle const& r) { return std::atan2(r.p1.y - r.p0.y, r.p1.x - r.p0.x) * 180.0 / kPi; }

// How much of `part` lies on `whole`.
double Covered(RotatedFRectangle const& part, RotatedFRectangle const& whole)
{
    double const area = Area(part);
    // Divides by the part's own area, so the measure is not symmetric: a small piece inside a
    // large print gives 1, the print on the piece far less.
    return area > 0.0 ? OverlapArea(part, whole) / area : 0.0;
}

} // namespace

cropscan::Scan ScanOf(RenderedPage const& page)
{
    cropscan::Scan scan;
    scan.width = page.width;
    scan.height = page.height;
    if (page.rgb.empty()) {
        scan.grey = page.grey;
        return scan;
    }
    std::size_t const samples = page.grey.size();
    scan.colour.resize(3 * samples);
    // Interleaved samples become three whole planes: on a page of 100 pixels, pixel 7's green
    // moves from rgb[22] to colour[107].
    for (std::size_t i = 0; i < samples; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            scan.colour[c * samples + i] = page.rgb[3 * i + c];
    return scan;
}

std::vector<Candidate> Candidates(std::vector<cropscan::FoundPhoto> const& photos)
{
    std::vector<Candidate> candidates;
    int group = -1;
    for (cropscan::FoundPhoto const& photo : photos) {
        switch (photo.kind) {
        case cropscan::FoundPhoto::Kind::kPhoto:
            candidates.push_back(Candidate {photo.rect, -1});
            break;
        case cropscan::FoundPhoto::Kind::kSplit:
            // The split's own rectangle is dropped. Pieces take the number of the latest split
            // before them, so the order of the finder's list matters; the first split gets group
            // 0.
            ++group;
            break;
        case cropscan::FoundPhoto::Kind::kPiece:
            candidates.push_back(Candidate {photo.rect, group});
            break;
        }
    }
    return candidates;
}

double TurnBetween(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    // Folding at 90 degrees treats nearly a quarter turn as nearly none: sides at 89.8 and 0.1
    // degrees differ by 89.7, which gives a turn of 0.3.
    double const difference = std::fmod(std::fabs(SideDegrees(a) - SideDegrees(b)), 90.0);
    return std::min(difference, 90.0 - difference);
}

double CornerDistance(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    FPoint const pa[4] = {a.p0, a.p1, a.p2, a.p3};
    FPoint const pb[4] = {b.p0, b.p1, b.p2, b.p3};
    double best = 1e300;
    // A step of 3 modulo 4 walks b's corners backwards, so both ways round are tried from each of
    // the four starting corners.
    for (int direction : {1, 3})
        for (int shift = 0; shift < 4; ++shift) {
            double worst = 0.0;
            for (int i = 0; i < 4; ++i) {
                FPoint const& q = pb[(shift + direction * i) % 4];
                worst = std::max(worst, std::hypot(pa[i].x - q.x, pa[i].y - q.y));
            }
            best = std::min(best, worst);
        }
    return best;
}

PageScore Score(std::vector<TruthPrint> const& truth, std::vector<Candidate> const& candidates)
{
    PageScore score;
    score.outcomes.resize(truth.size());
    // Every touching pair, the closest first.
    std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
    for (std::size_t t = 0; t < truth.size(); ++t)
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            double const iou = IntersectionOverUnion(truth[t].corners, candidates[c].rect);
            if (iou > 0.0)
                pairs.emplace_back(iou, t, c);
        }
    // With the largest overlap first, the single pass below gives each print the best rectangle
    // still free when its turn comes.
    std::sort(pairs.begin(), pairs.end(), [](auto const& x, auto const& y) { return std::get<0>(x) > std::get<0>(y); });
    std::vector<bool> printTaken(truth.size(), false);
    std::vector<bool> used(candidates.size(), false);
    for (auto const& [iou, t, c] : pairs) {
        if (printTaken[t] || used[c])
            continue;
        // The first free rectangle settles the print even when it misses the limits. A print that
        // no free rectangle touches keeps its outcome of zeros and counts as not found.
        printTaken[t] = true;
        PrintOutcome& outcome = score.outcomes[t];
        outcome.iou = iou;
        outcome.turnError = TurnBetween(truth[t].corners, candidates[c].rect);
        outcome.cornerError = CornerDistance(truth[t].corners, candidates[c].rect);
        // Both limits must hold: an overlap of 0.97 with a turn error of 0.8 degrees is a miss.
        outcome.found = iou >= kFoundIoU && outcome.turnError <= kFoundTurn;
        // A rectangle that finds nothing stays free, to be counted below.
        used[c] = outcome.found;
    }

    for (std::size_t t = 0; t < truth.size(); ++t) {
        PrintOutcome const& outcome = score.outcomes[t];
        (truth[t].faintMargin ? score.faintPrints : score.prints) += 1;
        (truth[t].faintMargin ? score.faintFound : score.found) += outcome.found ? 1 : 0;
        if (outcome.found) {
            score.worstCornerError = std::max(score.worstCornerError, outcome.cornerError);
            score.worstTurnError = std::max(score.worstTurnError, outcome.turnError);
        }
    }
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        if (used[c])
            continue;
        // A leftover rectangle is forgiven when at least 80% of its own area lies on a faint
        // print, so a small fragment inside such a print is no extra either.
        bool const onFaint = std::any_of(truth.begin(), truth.end(),
            [&](TruthPrint const& t) { return t.faintMargin && Covered(candidates[c].rect, t.corners) >= 0.8; });
        score.extras += onFaint ? 0 : 1;
    }

    // A split whose every piece lies mostly on the same print.
    std::map<int, std::vector<RotatedFRectangle>> splits;
    for (Candidate const& candidate : candidates)
        if (candidate.splitGroup >= 0)
            splits[candidate.splitGroup].push_back(candidate.rect);
    for (auto const& [group, pieces] : splits) {
        for (TruthPrint const& t : truth)
            if (std::all_of(pieces.begin(), pieces.end(),
                    [&](RotatedFRectangle const& piece) { return Covered(piece, t.corners) >= 0.8; })) {
                ++score.falseSplits;
                // Stopping at the first such print counts a split once, even where overlapping
                // prints both hold its pieces.
                break;
            }
    }
    return score;
}

} // namespace cropcorpus
