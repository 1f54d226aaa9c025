#include "ScanAnalysis.h"

#include "CutEvidence.h"
#include "DeckledSides.h"
#include "Failure.h"
#include "FaintSides.h"
#include "GapPaper.h"
#include "Gradient.h"
#include "LampLines.h"
#include "MarginSides.h"
#include "PaperLevel.h"
#include "PaperSeams.h"
#include "PassedOver.h"
#include "PlaneImage.h"
#include "ScanBorder.h"
#include "ScanPlanes.h"
#include "ShrinkingRows.h"
#include "SideFit.h"
#include "Smudges.h"
#include "ThinLines.h"
#include "Workspace.h"
#include "crop/ComponentSearch.h"
#include "crop/GsComponent.h"
#include "crop/ImagePlaneOperations.h"
#include "crop/OffsetArrays.h"
#include "crop/PhotoConstraints.h"
#include "crop/PhotoSplitting.h"
#include "crop/PtVec2.h"
#include "crop/RawImageStruct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace cropscan {

namespace {

using CropPhotos::RawImageStruct;
using CropPhotos::RotatedFRectangle;
using imagefiles::Failure;

struct BufferDelete {
    void operator()(RawImageStruct* buffer) const { CropPhotos::DefaultBufferDelete(buffer, nullptr); }
};
using Buffer = std::unique_ptr<RawImageStruct, BufferDelete>;

Buffer MakeBuffer(std::int32_t width, std::int32_t height)
{
    Buffer buffer(CropPhotos::DefaultBufferCreate(width, height, 8, nullptr));
    if (buffer == nullptr)
        throw std::bad_alloc();
    return buffer;
}

// A print whose fitted turn is within this many degrees of upright is
// taken as upright where it runs off the scan: the fit measures a print's
// turn to a tenth of a degree or so, and a quarter of a degree along a
// print's side of 9 inches moves its end by 0.04 inch.
constexpr double kUprightWithin = 0.25;

// Trial angles or offsets from `first` by `step`, as many as stay within
// `last`.
std::vector<double> Trials(double first, double last, double step)
{
    std::vector<double> values;
    int const n = int(std::floor((last - first) / step + 1e-9));
    for (int i = 0; i <= n; ++i)
        values.push_back(first + i * step);
    return values;
}

// A line-integral matrix for these trials, freed with them.
class TrialMatrix {
public:
    TrialMatrix(std::vector<double> angles, std::vector<double> offsets)
        : mAngles(std::move(angles)), mOffsets(std::move(offsets)),
          mMatrix(CropPhotos::dmatrix_contiguous(0, Angles() - 1, 0, Offsets() - 1))
    {
        if (mMatrix == nullptr)
            throw std::bad_alloc();
    }
    ~TrialMatrix() { CropPhotos::free_dmatrix_contiguous(mMatrix, 0, Angles() - 1, 0, Offsets() - 1); }
    TrialMatrix(TrialMatrix const&) = delete;
    TrialMatrix& operator=(TrialMatrix const&) = delete;

    double const* AngleData() const { return mAngles.data(); }
    double const* OffsetData() const { return mOffsets.data(); }
    int Angles() const { return int(mAngles.size()); }
    int Offsets() const { return int(mOffsets.size()); }
    double** Matrix() const { return mMatrix; }

private:
    std::vector<double> mAngles;
    std::vector<double> mOffsets;
    double** mMatrix;
};

void Check(std::int32_t code, char const* name, char const* step)
{
    if (code == 5)
        throw std::bad_alloc();
    if (code != 0)
        throw Failure(std::string(name) + ": " + step + " failed (code " + std::to_string(code) + ")");
}

// The code of a routine a step runs on one print: its failure is the step's
// there (PrintSteps says which step).
void CheckOnPrint(std::int32_t code)
{
    if (code == 5)
        throw std::bad_alloc();
    if (code != 0)
        throw Failure("code " + std::to_string(code));
}

// The analysis's steps on one print at a time. A failure there (anything
// thrown but memory running out) costs that print only: it is given up
// where the step had it, with the step's name and what failed, and the
// steps go on with the other prints.
class PrintSteps {
public:
    using ToScan = std::function<RotatedFRectangle(RotatedFRectangle const&)>;

    PrintSteps(Settings const& settings, ToScan toScan) : mSettings(settings), mToScan(std::move(toScan)) { }

    // Runs `work` as `step` on `print`: false when it failed there.
    template <typename Work>
    bool Run(char const* step, RotatedFRectangle const& print, Work const& work)
    {
        try {
            if (mSettings.beforeStep)
                mSettings.beforeStep(step, mToScan(print));
            work();
            return true;
        } catch (std::bad_alloc const&) {
            throw;
        } catch (std::exception const& failure) {
            GiveUp(print, std::string(step) + " failed (" + failure.what() + ")");
            return false;
        }
    }

    // Gives up on what lies at `where`, at the working resolution.
    void GiveUp(RotatedFRectangle const& where, std::string why)
    {
        mGivenUp.push_back(GivenUp {mToScan(where), std::move(why)});
        mWhere.push_back(where);
    }

    // Where the parts given up lie, at the working resolution.
    std::list<RotatedFRectangle> const& Where() const { return mWhere; }
    std::vector<GivenUp> TakeGivenUp() { return std::move(mGivenUp); }

private:
    Settings const& mSettings;
    ToScan mToScan;
    std::vector<GivenUp> mGivenUp;
    std::list<RotatedFRectangle> mWhere;
};

// The extents of two rectangles' corners (qa, qb) along the direction
// `d`: a's from lowA to highA, b's from lowB to highB. False when d has no
// length.
struct Extents {
    double lowA = 1e300, highA = -1e300, lowB = 1e300, highB = -1e300;
};
bool ExtentsAlong(CropPhotos::PtVec2 const (&qa)[4], CropPhotos::PtVec2 const (&qb)[4], CropPhotos::PtVec2 const& d,
                  Extents& e)
{
    double const length = CropPhotos::Norm(d);
    if (!(length > 0.0))
        return false;
    e = Extents {};
    for (int i = 0; i < 4; ++i) {
        double const pa = CropPhotos::InnerProduct(qa[i], d) / length;
        double const pb = CropPhotos::InnerProduct(qb[i], d) / length;
        e.lowA = std::min(e.lowA, pa);
        e.highA = std::max(e.highA, pa);
        e.lowB = std::min(e.lowB, pb);
        e.highB = std::max(e.highB, pb);
    }
    return true;
}

// Whether two rectangles overlap by `depth` samples or more: no side of
// either separates them (their extents along each side's normal overlap).
bool Overlap(RotatedFRectangle const& a, RotatedFRectangle const& b, double depth)
{
    CropPhotos::PtVec2 qa[4];
    CropPhotos::PtVec2 qb[4];
    CropPhotos::PtVec2RectFromRotatedFRectangle(a, qa);
    CropPhotos::PtVec2RectFromRotatedFRectangle(b, qb);
    for (CropPhotos::PtVec2 const* q : {qa, qb})
        for (int k = 0; k < 2; ++k) {
            CropPhotos::PtVec2 d;
            CropPhotos::Minus(q[k + 1], q[k], d);
            Extents e;
            if (!ExtentsAlong(qa, qb, CropPhotos::PtVec2 {-d.y, d.x}, e))
                return false;
            if (std::min(e.highA, e.highB) - std::max(e.lowA, e.lowB) < depth)
                return false;
        }
    return true;
}

// Whether the ends of two rectangles clear of each other, along the sides
// that face each other, lie more than `most` samples apart at either end.
// Along each of a's sides in turn: how far apart the two lie, and how far
// their ends lie apart. The gap runs along the side across which they lie
// farther apart; their ends lie along it.
bool EndsApart(RotatedFRectangle const& a, RotatedFRectangle const& b, double most)
{
    CropPhotos::PtVec2 qa[4];
    CropPhotos::PtVec2 qb[4];
    CropPhotos::PtVec2RectFromRotatedFRectangle(a, qa);
    CropPhotos::PtVec2RectFromRotatedFRectangle(b, qb);
    double gap[2], ends[2];
    for (int k = 0; k < 2; ++k) {
        CropPhotos::PtVec2 d;
        CropPhotos::Minus(qa[k + 1], qa[k], d);
        Extents e;
        if (!ExtentsAlong(qa, qb, d, e))
            return false;
        gap[k] = std::max(e.lowA, e.lowB) - std::min(e.highA, e.highB);
        ends[k] = std::max(std::fabs(e.lowA - e.lowB), std::fabs(e.highA - e.highB));
    }
    return ends[gap[0] > gap[1] ? 1 : 0] > most;
}

// How much of `part` lies on `whole`: the share of a grid of points over
// `part` that fall within `whole`.
double ShareOn(RotatedFRectangle const& part, RotatedFRectangle const& whole)
{
    CropPhotos::PtVec2 corners[4];
    CropPhotos::PtVec2 points[4];
    CropPhotos::PtVec2RectFromRotatedFRectangle(whole, corners);
    CropPhotos::PtVec2RectFromRotatedFRectangle(part, points);
    CropPhotos::PtVec2 axes[2];
    double lengths[2];
    for (int k = 0; k < 2; ++k) {
        CropPhotos::Minus(corners[k + 1], corners[k], axes[k]);
        lengths[k] = CropPhotos::Norm(axes[k]);
        if (!(lengths[k] > 0.0))
            return 0.0;
    }
    constexpr int kSteps = 10;
    int on = 0;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            // The middles of a grid of cells over the part.
            double const u = (i + 0.5) / kSteps;
            double const v = (j + 0.5) / kSteps;
            CropPhotos::PtVec2 const p {points[0].x + u * (points[1].x - points[0].x) + v * (points[3].x - points[0].x),
                                        points[0].y + u * (points[1].y - points[0].y) + v * (points[3].y - points[0].y)};
            bool inside = true;
            for (int k = 0; k < 2 && inside; ++k) {
                CropPhotos::PtVec2 d;
                CropPhotos::Minus(p, corners[k], d);
                double const along = CropPhotos::InnerProduct(d, axes[k]) / lengths[k];
                inside = along >= 0.0 && along <= lengths[k];
            }
            on += inside ? 1 : 0;
        }
    return double(on) / (kSteps * kSteps);
}

// `print` grown out over `strip`, a strip of it cut off another print's
// rectangle, on its own sides: where the strip lies across one of its sides
// (along its length, within `reach` of its ends) and reaches it, within
// `reach`, that side moves out to the strip's far side. The strip, as cut,
// ends where the paper begins, past the blur of its print's edge and a
// deckled edge's teeth, where the print's fitted sides lie on the edge's
// line; the fit again about the grown rectangle, as far as `reach`, takes
// the difference back. Nothing where the strip lies elsewhere or adds
// nothing.
std::optional<RotatedFRectangle> GrownOverStrip(RotatedFRectangle const& print, RotatedFRectangle const& strip,
                                                double touching, double reach)
{
    double const ux = print.p1.x - print.p0.x, uy = print.p1.y - print.p0.y;
    double const vx = print.p3.x - print.p0.x, vy = print.p3.y - print.p0.y;
    double const width = std::hypot(ux, uy), height = std::hypot(vx, vy);
    if (!(width > 0.0) || !(height > 0.0))
        return std::nullopt;
    // The strip's extent along the print's sides, from its first corner.
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    for (CropPhotos::FPoint const& p : {strip.p0, strip.p1, strip.p2, strip.p3}) {
        double const along[2] = {((p.x - print.p0.x) * ux + (p.y - print.p0.y) * uy) / width,
                                 ((p.x - print.p0.x) * vx + (p.y - print.p0.y) * vy) / height};
        for (int k = 0; k < 2; ++k) {
            low[k] = std::min(low[k], along[k]);
            high[k] = std::max(high[k], along[k]);
        }
    }
    double const length[2] = {width, height};
    for (int k = 0; k < 2; ++k) {
        int const other = 1 - k;
        if (low[other] < -reach || high[other] > length[other] + reach)
            continue;
        double from = 0.0, to = length[k];
        if (low[k] < -touching && high[k] >= -reach)
            from = low[k];
        else if (high[k] > length[k] + touching && low[k] <= length[k] + reach)
            to = high[k];
        else
            continue;
        auto at = [&](double a, double b) {
            double const x = k == 0 ? a : b, y = k == 0 ? b : a;
            return CropPhotos::FPoint {print.p0.x + x * ux / width + y * vx / height,
                                       print.p0.y + x * uy / width + y * vy / height};
        };
        double const w = length[other];
        return k == 0 ? RotatedFRectangle {at(from, 0), at(to, 0), at(to, w), at(from, w)}
                      : RotatedFRectangle {at(from, 0), at(from, w), at(to, w), at(to, 0)};
    }
    return std::nullopt;
}

// The rectangle about both, turned as the larger one.
RotatedFRectangle Union(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    RotatedFRectangle const& larger
        = CropPhotos::RotatedFRectangleArea(a) >= CropPhotos::RotatedFRectangleArea(b) ? a : b;
    double const theta = CropPhotos::RotatedFRectangleAngleInRadians(larger);
    double const c = std::cos(theta);
    double const sn = std::sin(theta);
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (RotatedFRectangle const* r : {&a, &b})
        for (CropPhotos::FPoint const& p : {r->p0, r->p1, r->p2, r->p3}) {
            double const u = p.x * c + p.y * sn;
            double const v = -p.x * sn + p.y * c;
            left = std::min(left, u);
            right = std::max(right, u);
            top = std::min(top, v);
            bottom = std::max(bottom, v);
        }
    auto corner = [&](double u, double v) { return CropPhotos::FPoint {u * c - v * sn, u * sn + v * c}; };
    return RotatedFRectangle {corner(left, top), corner(right, top), corner(right, bottom), corner(left, bottom)};
}

// Whether `piece` lies within the band between two opposite sides of
// `larger` drawn on past its corners, within `slack` of them.
bool WithinBand(RotatedFRectangle const& larger, RotatedFRectangle const& piece, double slack)
{
    CropPhotos::PtVec2 q[4];
    CropPhotos::PtVec2RectFromRotatedFRectangle(larger, q);
    for (int k = 0; k < 2; ++k) {
        CropPhotos::PtVec2 d;
        CropPhotos::Minus(q[k + 1], q[k], d);
        double const length = CropPhotos::Norm(d);
        if (!(length > 0.0))
            return false;
        CropPhotos::PtVec2 const axis {d.x / length, d.y / length};
        auto at = [&](CropPhotos::FPoint const& p) { return p.x * axis.x + p.y * axis.y; };
        double const from = std::min(at(larger.p0), at(larger.p2)) - slack;
        double const to = std::max(at(larger.p0), at(larger.p2)) + slack;
        bool within = true;
        for (CropPhotos::FPoint const& p : {piece.p0, piece.p1, piece.p2, piece.p3})
            within = within && at(p) >= from && at(p) <= to;
        if (within)
            return true;
    }
    return false;
}

// A rectangle the search found, and the same moved onto its print's own
// sides; `own` is false when no side of its own was found near it, `failed`
// when the fit failed on it and it was given up; `bare`, the sides off the
// scan's border the fit left without a line of their own, where the
// search's rectangle put them (-1 where not counted).
struct Found {
    RotatedFRectangle rect;
    RotatedFRectangle fitted;
    bool own;
    bool failed;
    int bare = -1;
    // Where two prints' fits that overlapped by a sliver alone were merged
    // into this one, the rectangles as they were before that merge and
    // every merge after it; else none.
    std::vector<Found> parts;
};

// Prints never lie on one another, but a faded one, whose picture comes
// near the paper's tone in places, falls apart into pieces whose rectangles
// overlap: they are taken together, and the rectangle about them, each on
// its own sides, is fitted by `fit`. A piece without a side of its own (a
// pale sky, its turn misread, found in an upright box that reaches past
// the print) tells nothing of where the print ends: the piece that has
// sides stays as it is, and its faint sides reach over the other later.
// Prints laid in a tight group lie a few samples apart, and the search's
// rectangles of two of them, a degree or two off in turn, reach
// over the gap into each other; each moved onto its own sides, they lie
// apart again, and stay two. A faded print whose picture holds a line of
// the paper's tone from side to side (a pale seam) falls apart along it:
// its pieces' rectangles lie side by side, their own sides no more than
// `touching` samples apart, and are pieces too. A rectangle about two that
// the fit fails on is given up, and both with it.
// A print packed against another, its own side faint (a pale frame or sky
// a few levels off the lid), is fitted to the stronger side of its
// neighbour a few samples past its own, as the outermost line along it:
// the two rectangles then overlap along that side, with no paper between
// them. `beside(x, others)` fits x again with the edges of the prints in
// `others` (y and the rest clear of x) left out, or gives nothing; where
// that leaves x clear of y with paper between them, they are two prints
// and x takes the fit. So too where the search found them
// apart, x's fit reached into y's rectangle and x fitted again lies clear
// of it, each a print's size (`sized`): x's side was drawn onto a line of
// its neighbour's over a gap too narrow to show its paper (a lamp's line
// along a side fills it). Of two such fits, the one that gives up less of
// its rectangle is the print that reached over. `whole(x)` says whether x
// shows its own edge straight along every side; `turns` is how far in
// degrees the fit turns a rectangle onto its print's sides. `pieces` is
// `prints` for two rectangles that may be less than a print's size;
// `paper(a, b)` says whether paper lies along the gap between a and b,
// whatever their size.
template <typename Fit, typename Apart, typename Pieces, typename Paper, typename Beside, typename Sized,
          typename Whole>
void MergeOverlapping(std::list<Found>& photos, double touching, double turns, Fit const& fit, Apart const& prints,
                      Pieces const& pieces, Paper const& paper, Beside const& beside, Sized const& sized,
                      Whole const& whole)
{
    // Two rectangles each a print's size on its own sides and clear of the
    // other, whose ends along the sides that face each other lie more than
    // three times `touching` apart at either end: the pieces of a print
    // parted by a pale seam both reach its sides across the seam, and
    // their ends line up. Where the search's rectangles overlap is no
    // matter: the search reads a print's turn from its boundary's steps,
    // and a degree misread carries a long side's end several samples over
    // a gap narrower than that.
    auto offset = [&](Found const& a, Found const& b) {
        return !Overlap(a.fitted, b.fitted, 0.0) && sized(a.fitted) && sized(b.fitted)
            && EndsApart(a.fitted, b.fitted, 3.0 * touching);
    };
    // A piece smaller than a print, fitted on its own sides clear of a
    // print that shows its own edge straight along every side (a whole
    // print, not a faded one found short of a faint side) and turned off
    // it by more than `turns` degrees, is no piece of that print: the
    // pieces of a print lie along its sides, at its turn, and a print's
    // own sides lie within a fit's reach of it. Only the search's box, its
    // turn misread on a small ragged part of another print (pale mortar
    // between bricks), reached over.
    auto aside = [&](Found const& a, Found const& piece) {
        double const off = std::remainder(CropPhotos::RotatedFRectangleAngleInDegrees(a.fitted)
                                              - CropPhotos::RotatedFRectangleAngleInDegrees(piece.fitted),
                                          90.0);
        return std::fabs(off) > turns && !Overlap(a.fitted, piece.fitted, 0.0) && sized(a.fitted)
            && !sized(piece.fitted) && whole(a.fitted);
    };
    // A piece found short of a washed-out band, fitted on its own sides
    // clear of the other and turned off it by more than the half degree a
    // print's pieces lean by, with paper along the wedge between them, is
    // no piece of it: the pieces of a print lie at its turn. Only the
    // search's box about it, its turn misread along the ragged band,
    // reached over the gap.
    auto leaning = [&](Found const& a, Found const& b) {
        double const off = std::remainder(CropPhotos::RotatedFRectangleAngleInDegrees(a.fitted)
                                              - CropPhotos::RotatedFRectangleAngleInDegrees(b.fitted),
                                          90.0);
        return std::fabs(off) > 0.5 && !Overlap(a.fitted, b.fitted, 0.0) && pieces(a.fitted, b.fitted);
    };
    auto apart = [&](Found const& a, Found const& b) {
        return a.own && b.own
            && (prints(a.fitted, b.fitted) || offset(a, b) || aside(a, b) || aside(b, a) || leaning(a, b));
    };
    // A piece smaller than a print lying in line with a print, at its
    // turn, their ends lined up across the gap, with no paper along the gap
    // between them, is a piece of that print however wide the gap: a pale
    // band of its picture a few levels off the paper (a sky towards its
    // top) leaves the search's mask in blobs, and the search one piece on
    // each side of it. So long as the rectangle about both stays a print's
    // size and reaches no other print.
    auto inLine = [&](Found const& a, Found const& b) {
        if (!a.own || !b.own || sized(a.fitted) == sized(b.fitted) || Overlap(a.fitted, b.fitted, 0.0))
            return false;
        double const off = std::remainder(CropPhotos::RotatedFRectangleAngleInDegrees(a.fitted)
                                              - CropPhotos::RotatedFRectangleAngleInDegrees(b.fitted),
                                          90.0);
        if (std::fabs(off) > turns || EndsApart(a.fitted, b.fitted, 3.0 * touching))
            return false;
        RotatedFRectangle const both = Union(a.fitted, b.fitted);
        if (!sized(both) || paper(a.fitted, b.fitted))
            return false;
        return std::none_of(photos.begin(), photos.end(), [&](Found const& other) {
            return &other != &a && &other != &b && other.own && Overlap(other.fitted, both, 0.0);
        });
    };
    auto meet = [&](Found const& a, Found const& b) {
        return Overlap(a.rect, b.rect, 2.0) || (a.own && b.own && Overlap(a.fitted, b.fitted, -touching))
            || inLine(a, b);
    };
    // x fitted again clear of y, or nothing; what it gives up of its area.
    // Every other print fitted on its own sides is left out with y, but
    // those reaching into x's rectangle from the search, which may be
    // pieces of x: a print packed among several may have been drawn onto a
    // line of another neighbour's as well, and fitted again without y's
    // edges alone it would move onto that one.
    std::vector<RotatedFRectangle> leftOut;
    auto clearOf = [&](Found const& x, Found const& y, double& lost) -> std::optional<RotatedFRectangle> {
        leftOut.assign(1, y.fitted);
        for (Found const& z : photos)
            if (&z != &x && &z != &y && z.own && !Overlap(z.fitted, x.rect, 0.0))
                leftOut.push_back(z.fitted);
        std::optional<RotatedFRectangle> again = beside(x.rect, leftOut);
        if (!again || Overlap(*again, y.fitted, 0.0))
            return std::nullopt;
        bool const drawnOver = !Overlap(x.rect, y.rect, 0.0) && Overlap(x.fitted, y.rect, 0.0)
            && !Overlap(*again, y.rect, 0.0) && sized(*again) && sized(y.fitted);
        if (!drawnOver && !prints(*again, y.fitted))
            return std::nullopt;
        lost = CropPhotos::RotatedFRectangleArea(x.fitted) - CropPhotos::RotatedFRectangleArea(*again);
        return again;
    };
    auto separate = [&](Found& a, Found& b) {
        if (!a.own || !b.own || !Overlap(a.fitted, b.fitted, 0.0))
            return false;
        double lostA = 0.0, lostB = 0.0;
        std::optional<RotatedFRectangle> const againA = clearOf(a, b, lostA);
        std::optional<RotatedFRectangle> const againB = clearOf(b, a, lostB);
        if (againA && (!againB || lostA <= lostB))
            a.fitted = *againA;
        else if (againB)
            b.fitted = *againB;
        return againA || againB;
    };
    // Two fits that cross are fitted again clear of each other first: a
    // print placed without its neighbour's edges lies better than one
    // drawn onto them. Only where that parts neither are they read as they
    // lie, for the wedge of paper between two prints turned apart.
    // After each merge the search starts again: the grown rectangle may now
    // overlap one it was tried against before.
    // A fit that found its print's own edge along one side alone, the
    // others left where the search's rectangle put them (its turn misread
    // by degrees), says little of where its print lies; a print whose fit
    // found its own edge along every side says where that one lies. Where
    // the rectangle about both, turned as the misread one, shows no side
    // of its own, the print stays as it is, and the other goes, as a
    // rectangle without a side of its own goes: the rectangle about both
    // would go with the print.
    auto oneSided = [](Found const& x) { return x.bare >= 3; };
    auto allSides = [](Found const& x) { return x.bare == 0; };
    auto merge = [&](Found const& a, Found const& b) {
        if (a.own != b.own)
            return a.own ? a : b;
        Found const both = fit(Union(a.fitted, b.fitted));
        if (both.failed || both.own)
            return both;
        return oneSided(a) && allSides(b) ? b : oneSided(b) && allSides(a) ? a : both;
    };
    // Two fits, each a print's size, that overlap by less than three
    // times `touching` along the sides that face each other, their ends
    // apart: a box the search drew about two prints of a tight block laid a
    // little out of line has the side of the one that stands out, and
    // reaches that far past the other's edge onto the print beside it. They
    // are merged all the same, for pieces of a print overlap so too; what
    // they were is kept, for where no seam parts the merged rectangle
    // (below).
    auto sliver = [&](Found const& a, Found const& b) {
        return a.own && b.own && !Overlap(a.fitted, b.fitted, 3.0 * touching) && sized(a.fitted)
            && sized(b.fitted) && EndsApart(a.fitted, b.fitted, 3.0 * touching);
    };
    auto partsOf = [](Found const& x, std::vector<Found>& parts) {
        if (!x.parts.empty())
            parts.insert(parts.end(), x.parts.begin(), x.parts.end());
        else if (x.own)
            parts.push_back(x);
    };
    // A print found whole (on its own sides all round, a print's size)
    // and a box of the search that met it, fitted to its own edge along
    // every side, whose rectangle merged would lie over nine tenths or more
    // of another print found whole, clear of both: the pieces of a print lie
    // about it, never about another print, and a whole print has no pieces
    // to gather. The rectangle about both would swallow the print it lies
    // over and those about it, and the cuts along the seams of paper may not
    // part them all again where a print's picture fades to the paper's tone
    // by a seam. The two are kept apart instead. A rectangle that earlier
    // merges grew about what met it is not kept apart so: it may reach over
    // the whole print's edge with what it gathered, and kept apart, the cuts
    // along its own seams leave the strip over that edge to the print beside
    // it, where merged, the seams part them all.
    auto wholePrint = [&](Found const& x) { return x.own && sized(x.fitted) && whole(x.fitted); };
    auto besideWhole = [&](Found const& a, Found const& b, Found const& merged) {
        if (merged.failed)
            return false;
        bool const overAnother = std::any_of(photos.begin(), photos.end(), [&](Found const& c) {
            return &c != &a && &c != &b && ShareOn(c.fitted, merged.fitted) > 0.9 && !Overlap(c.fitted, a.fitted, 0.0)
                && !Overlap(c.fitted, b.fitted, 0.0) && wholePrint(c);
        });
        return overAnother && ((wholePrint(a) && allSides(b)) || (wholePrint(b) && allSides(a)));
    };
    auto mergeOnePair = [&] {
        for (auto a = photos.begin(); a != photos.end(); ++a)
            for (auto b = std::next(a); b != photos.end(); ++b)
                if (meet(*a, *b) && !separate(*a, *b) && !apart(*a, *b)) {
                    Found merged = merge(*a, *b);
                    if (besideWhole(*a, *b, merged))
                        continue;
                    if (!merged.failed && (sliver(*a, *b) || !a->parts.empty() || !b->parts.empty())) {
                        std::vector<Found> parts;
                        partsOf(*a, parts);
                        partsOf(*b, parts);
                        merged.parts = std::move(parts);
                    }
                    photos.erase(b);
                    if (merged.failed)
                        photos.erase(a);
                    else
                        *a = merged;
                    return true;
                }
        return false;
    };
    while (mergeOnePair()) {
    }
}

// The turns a split's cut is tried at and the moves across it, for every
// piece alike.
struct SplitTrials {
    TrialMatrix const& matrix;
    double threshold;
    double shortest;
    double longest;
    // A piece nine in ten of whose samples lie within this many levels of
    // the paper is a pale expanse.
    double pale;
};

// The print `photo` cut in two where the evidence says two prints meet, and
// each piece in turn, `depth` levels deep: the pieces, in order, fitted to
// their own sides, or nothing when the print is one.
void SplitWhereTwoMeet(PlaneImage& edges, RawImageStruct* buffer, std::int32_t tile, SidePlanes const& planes,
                       SideSearch const& wide, SideSearch const& polish, SplitTrials const& trials,
                       CropPhotos::PhotoConstraints const& constraints, RotatedFRectangle const& photo, int depth,
                       std::list<RotatedFRectangle>& pieces)
{
    if (!MayHoldCut(planes, photo, trials.shortest))
        return;
    std::list<RotatedFRectangle> halves;
    double fractions[] = {0.5, 0.25, 0.75, 1.0 / 3.0, 2.0 / 3.0, 0.5, 0.5};
    CheckOnPrint(CropPhotos::SplitPhoto(&edges, buffer, 0, 0, planes.width, planes.height, tile, tile,
                                        trials.matrix.AngleData(), trials.matrix.Angles(), trials.matrix.OffsetData(),
                                        trials.matrix.Offsets(), trials.matrix.Matrix(), photo, trials.threshold, 0.9,
                                        constraints, halves, 1, fractions, short(std::size(fractions)), nullptr));
    if (halves.size() != 2)
        return;
    // Each piece onto its own sides as any print: the fine fit alone keeps
    // it within a fraction of a degree of the whole's turn, and a print laid
    // at a turn of its own beside one upright is found with the pair. Where
    // the two meet close, the side along the cut reaches the other's edge
    // as well as its own, and the wide fit may take that one, or the
    // picture beyond it: prints never lie on one another, so a piece whose
    // fit reaches over the other's fine fit by more than the fine reach
    // keeps its own fine fit. Whether the two meet is judged on the fine
    // fits, along the cut as found: a piece fitted as a whole print may
    // stand off its cut by its own blur.
    RotatedFRectangle fine[2] = {halves.front(), halves.back()};
    for (RotatedFRectangle& half : fine)
        FitToSides(planes, polish, half);
    if (!PrintsMeet(planes, fine[0], fine[1], trials.shortest, trials.longest))
        return;
    int piece = 0;
    for (RotatedFRectangle& half : halves) {
        RotatedFRectangle fitted = half;
        bool const own = FitPrint(planes, wide, polish, fitted) && !Overlap(fitted, fine[1 - piece], polish.reach);
        half = own ? fitted : fine[piece];
        ++piece;
    }
    // A cut along a level horizon under a burnt-out sky, or above snow,
    // leaves a piece of nothing but that.
    for (RotatedFRectangle const& half : halves)
        if (Pale(planes, half, trials.pale, 0.9))
            return;
    for (RotatedFRectangle const& half : halves) {
        std::list<RotatedFRectangle> within;
        if (depth > 1)
            SplitWhereTwoMeet(edges, buffer, tile, planes, wide, polish, trials, constraints, half, depth - 1,
                              within);
        if (within.empty())
            pieces.push_back(half);
        else
            pieces.splice(pieces.end(), within);
    }
}

// The prints on a page at `dpi`, of grey samples or of red, green and blue
// planes (`channels`, each width x height samples, rows top down): the
// planes, the search, the fit to the sides and the splitting; each print
// followed by its pieces when two or more prints meet in it; each sample
// stands for `factor` x `factor` of the scan's. The steps on one print at
// a time run through `steps`, which holds what was given up.
std::vector<FoundPhoto> Analyse(std::vector<std::uint8_t const*> const& channels, std::int32_t width,
                                std::int32_t height, double dpi, std::int32_t factor, std::int32_t tile,
                                char const* name, PrintSteps& steps, Workspace& workspace)
{
    // Sizes in samples at 150 dpi scale with the resolution.
    double const s = dpi / 150.0;
    Buffer const first = MakeBuffer(tile + 2, tile + 2);
    std::size_t const samples = std::size_t(width) * std::size_t(height);
    // The planes: each channel smoothed and its paper measured; the
    // deviation from the paper and the edge plane, each the largest over
    // the channels, so that a print stands out of the paper in whichever
    // channel it does (a pale blue sky on a warm white lid is as bright as
    // the lid); the mask and the fill plane of the search. The paper's
    // noise is the noisiest channel's.
    // The deviation, where no channel is lighter than the paper (a
    // fingerprint only darkens), the smoothed channels and the deviations
    // the faint-side and lamp-line steps read (below) lie in one piece
    // of memory, large enough on a colour page to be had in large pages,
    // set up at once rather than one fault at a time.
    PlaneImage& measured = workspace.Planes(Workspace::Slot::kMeasured, width, height, 4 + int(channels.size()));
    std::uint8_t* const deviation = measured.Plane(0);
    std::uint8_t* const notLighter = measured.Plane(1);
    std::uint8_t* const faintDeviation = measured.Plane(2 + int(channels.size()));
    std::uint8_t* const lampDeviation = measured.Plane(3 + int(channels.size()));
    auto smooth = [&](std::size_t c) { return measured.Plane(2 + int(c)); };
    PlaneImage& edges = workspace.Planes(Workspace::Slot::kEdges, width, height);
    PlaneImage& mask = workspace.Planes(Workspace::Slot::kMask, width, height, 2);
    PlaneImage& fill = workspace.Planes(Workspace::Slot::kFill, width, height);
    std::vector<PaperLevel> papers;
    double spread = 0.0;
    {
        for (std::size_t c = 0; c < channels.size(); ++c) {
            Smooth(channels[c], width, height, smooth(c));
            papers.push_back(PaperLevel::Measure(smooth(c), width, height,
                                                 std::clamp(int(std::lround(dpi / 3.0)), 8, 256)));
            spread = std::max(spread, papers.back().Spread());
        }
        auto const edgeLevel = std::uint8_t(std::clamp(int(std::lround(2.0 * spread + 2.0)), 4, 10));
        for (std::size_t c = 0; c < channels.size(); ++c) {
            Deviation(smooth(c), width, height, papers[c], deviation, c > 0, notLighter);
            EdgePlane(smooth(c), width, height, edgeLevel, edges.Plane(0), c > 0);
        }
    }
    // Two prints are each 2.25 inches across or more, at most 2.5 times as
    // long as they are wide, where the analysis tells two from one; the
    // smallest print of all, a mini instant print, is 2.1 across.
    double const leastAcross = 2.25 * dpi;
    double const mostAspect = 2.5;
    double const smallest = 2.1 * dpi;
    // The mask's level stays above the paper's noise; a white border
    // nearer the paper's tone than that is found by the margin step below.
    auto const maskLevel = std::uint8_t(std::clamp(int(std::lround(3.0 * spread + 1.5)), 4, 8));
    // Prints laid a sample or two apart at the working resolution leave a
    // gap the smoothing closes, more so where a channel sets print and lid
    // farther apart than the grey does (a white print on a cream lid in
    // blue); the gap's paper shows in the samples as read. Their deviation,
    // the largest over the channels, read about the blur of the edges and
    // in the valleys the smoothing left alone, marks it (in the fill plane,
    // which the search sets afterwards), and the mask opens where the gaps
    // part prints. A gap's floor, a mean along it, lies up to four times
    // the mask's level off the paper where a lamp's line, the blur of a
    // dark print's edge and a compressed file's ringing about it fill it.
    GapLevels const gapLevels {maskLevel, 4 * maskLevel, 2 * maskLevel, 4 * maskLevel};
    ReadDeviation const asRead(channels, papers, width, height);
    MarkGapPaperBy(asRead, deviation, width, height, gapLevels, fill.Plane(0));
    Mask(deviation, edges.Plane(0), width, height, maskLevel, mask.Plane(0));
    // A fingerprint darkens the paper by 30 levels at most; the blur of a
    // print's edge reaches 0.04 inch into the paper. Where one lies over a
    // gap too narrow for its floor to show past the blur, the floor is
    // marked as a gap's paper, for the gaps to open where they part prints.
    ClearSmudges(mask.Plane(0), deviation, notLighter, width, height, 36,
                 std::max(2, int(std::lround(dpi / 25.0))), std::int32_t(std::lround(1.2 * dpi)),
                 std::int64_t((dpi / 10.0) * (dpi / 10.0)), fill.Plane(0));
    // A hair of 3 samples at 150 dpi, dark as hair is, leaves a line of the
    // mask up to 6 samples wide: no square of 7 samples lies on it. A hair
    // across an open gap no longer joins the prints on both sides. A hair
    // slanting across a gap narrower than the blur of an edge (0.04 inch)
    // hides its floor for a quarter of an inch or less.
    std::int32_t const hairRadius = std::max(1, int(std::lround(6.0 * s)));
    auto const large = std::int64_t((dpi / 2.0) * (dpi / 2.0));
    // A faded picture's sparse web of thin lines (a brick wall's mortar)
    // holds together on samples 0.01 inch or finer; coarser, it falls into
    // pieces two samples apart, which are closed for the search to find the
    // web whole rather than strips of it as prints.
    bool const coarseSamples = dpi < 100.0;
    OpenGapsBetweenPrints(
        mask.Plane(0), fill.Plane(0), width, height,
        [&](std::uint8_t* open) {
            ClearThinLines(open, nullptr, nullptr, width, height, hairRadius, large, 0.0, nullptr, nullptr,
                           coarseSamples);
        },
        smallest, large,
        GapBreaks {std::max(2, int(std::lround(dpi / 25.0))), 2 * hairRadius + 1,
                   std::int32_t(std::lround(dpi / 4.0))});
    // Where the noise parts a faint expanse of a print into a mottle about
    // the mask's level, its deviation stays for the faint-side step: a thin
    // part that passes the mask's level by less than half of it on average
    // is such a mottle, where hair, dark as it is, stands far off.
    // The lamp-line step reads the deviation with every thin line kept:
    // the lines a scanner's lamp draws along a print's sides are thin
    // and, on a fine scan, as dark or light as hair.
    // Both copies are made in one pass over the deviation.
    for (std::size_t i = 0; i < samples; ++i) {
        faintDeviation[i] = deviation[i];
        lampDeviation[i] = deviation[i];
    }
    ClearThinLines(mask.Plane(0), edges.Plane(0), deviation, width, height, hairRadius, large, 1.5 * maskLevel,
                   faintDeviation, notLighter, coarseSamples);

    CropPhotos::IRect32 const bounds {0, 0, height, width};
    CropPhotos::PhotoConstraints constraints {};
    constraints.resolution = dpi;
    constraints.maxAspect = 10.0;
    constraints.minArea = (dpi / 2.0) * (dpi / 2.0);
    // The seed fill's tiles with their ring; long enough besides for the
    // boundary curves to take a row or a column of any component.
    std::int32_t const longest = std::max(width, height);
    std::int32_t const bufferRows = std::max(tile + 2, (longest + tile + 1) / (tile + 2));
    Buffer const maskBuffer = MakeBuffer(tile + 2, bufferRows);
    Buffer const fillBuffer = MakeBuffer(tile + 2, bufferRows);
    std::list<CropPhotos::GsComponent> components;
    std::list<RotatedFRectangle> searched;
    // The search clears the mask as it goes: the passed-over step reads
    // a copy of it, cleaned as the search's is (the gaps between prints
    // opened, smudges and hair cleared).
    std::copy(mask.Plane(0), mask.Plane(0) + samples, mask.Plane(1));
    Check(CropPhotos::TiledFindConnectedComps(&mask, bounds, first.get(), maskBuffer.get(), tile, tile,
                                              Defaults::kReachLevel, 2.0, constraints, &fill, fillBuffer.get(),
                                              components, searched, nullptr),
          name, "the search for photos");

    // A print whose turn the search misread comes out of it as no print's
    // shape and is dropped: its part of the mask, that no rectangle of the
    // search's holds, gives it a rectangle. The mask as the search had it:
    // a faint band along a print's side that its cleaning took off would
    // carry the box out past the print.
    std::size_t const ofSearch = searched.size();
    for (RotatedFRectangle const& rect :
         PassedOver(mask.Plane(1), width, height, 0, searched, smallest, mostAspect, fill.Plane(0)))
        searched.push_back(rect);

    // Each print onto its own sides, in two stages: far enough to take the
    // search's error in place and turn, then finely about the first fit. A
    // rectangle without a side of its own is dropped.
    SidePlanes const planes {edges.Plane(0), deviation, width, height};
    // A line beyond a side's strongest steps down to the paper by the
    // mask's level or more where it is the print's: a margin nearer the
    // paper's tone than that is the margin step's (below).
    // A scanner's compressed file keeps its colour at half the samples each
    // way, in blocks of 8: 16 of the scan's samples. A grey file keeps its
    // tone whole, and rings no farther than the stand holds; a narrow plain
    // margin about a dark picture steps down to the paper as little as a
    // colour ring does, and is the print's side.
    double const ring = 16.0 / factor;
    double const colourRing = channels.size() > 1 ? ring : 0.0;
    // A deckled print's scallops: 0.015 to 0.06 inch deep, their tips 0.08
    // to 0.5 inch apart; the edge of a print cut straight swings by its
    // noise alone.
    DeckleShape const deckle {std::max(1.5, 0.015 * dpi), 0.06 * dpi, 0.08 * dpi, 0.5 * dpi};
    SideSearch const wide {std::max(6.0, 16.0 * s), 4.0, 0.1, std::max(2.0, 1.5 * s), double(maskLevel), colourRing,
                           deckle};
    SideSearch const polish {std::max(3.0, 3.0 * s), 0.15, 0.025, std::max(2.0, 1.5 * s), double(maskLevel),
                             colourRing, deckle};
    // The deviation from the paper shows where a faint print ends: a side of
    // a print a line of faint print steps down to the paper from, where the
    // paper deviates less (below).
    double const faintLevel = std::max(1.5, 2.0 * spread + 0.5);
    FaintReach faint {faintLevel, std::max(3.0, 6.0 * s), std::max(4.0, 12.0 * s), std::max(4.0, 8.0 * s)};
    faint.ring = ring;
    // A side that shows no edge of its own within the fit's reach stays
    // where the search's rectangle put it, turned with the others: a turn
    // the search misread by degrees leaves that rectangle's sides out over
    // the paper by as much as the turn carries the print's corners, farther
    // than the fit reaches. It goes where the deviation from the paper shows
    // the print ends, provided the turn stays the one the fit read off the
    // edges it found: where the deviation turns the print, its side is a
    // faint part's that the faint-side step reads (below). But a turn
    // misread by more than the wide stage turns leaves every side but one
    // or two bare, fitted to lines of a textured picture crossing the box
    // at that turn: where the deviation turns the print, and the fine fit
    // about it then finds the print's own edge along more sides than the
    // fit did, the edges bear the new turn out, and the print is taken
    // there. `bare` says whether to look (the pieces of a faded print
    // taken together are placed so in any case).
    auto fit = [&](RotatedFRectangle const& rect, bool bare) {
        Found found {rect, rect, false, false};
        found.failed = !steps.Run("the fit to the sides", rect, [&] {
            int sides = 0;
            found.own = FitPrint(planes, wide, polish, found.fitted, bare ? &sides : nullptr);
            found.bare = found.own && bare ? sides : -1;
            RotatedFRectangle placed = found.fitted;
            if (!found.own || sides == 0 || !FitFaintSides(planes, faint, 0.3 * dpi, wide.turn, placed))
                return;
            if (std::fabs(std::remainder(CropPhotos::RotatedFRectangleAngleInDegrees(placed)
                                             - CropPhotos::RotatedFRectangleAngleInDegrees(found.fitted),
                                         90.0))
                < polish.turn) {
                found.fitted = placed;
                return;
            }
            RotatedFRectangle onEdges = placed;
            int left = 0;
            if (FitToSides(planes, polish, onEdges, nullptr, nullptr, nullptr, &left) && left < sides) {
                found.fitted = onEdges;
                found.bare = left;
            }
        });
        return found;
    };
    // The rectangles the faint search keeps off: the search's own that the
    // fit placed, and those the passed-over step drew that the fit found a
    // side of its own in (or gave up on). A box drawn about the blobs a
    // faded print leaves in the mask may reach across a gap into its
    // neighbour and over the next faded print's picture: with no side of
    // its own it holds no print, and the faded prints it lies over are
    // looked for as anywhere else. A part the search found whole stands off
    // the paper plainly, no faded print, where the fit placed it. But the
    // search takes a faded print's blobs together too, at a turn read off
    // them that may lie degrees past what the wide stage turns: the fit
    // finds no side of its own in that box, or leaves three sides or more
    // bare, and the faded print under it (`unplaced`) is looked for as well.
    // What else stands off the paper plainly there, a round disc or a blob
    // of a picture, the faint search finds too. Its box about a faded print
    // lies within the print, its sides moved in off the blur, and the fit to
    // the print's own sides holds it whole: a print found under a box left
    // unplaced is taken only where its fit covers 0.85 of the faint search's
    // box or more. Where one is not, the box is kept off after all and the
    // faint search run again, and what lies there stays as the search's box
    // has it. A box of the search whose turn it misread by degrees, the fit
    // finding its print's own edge along one side alone, that reaches over
    // a print whose fit found its own edge along every side, holds no print:
    // prints never lie on one another, and it goes where the two are merged
    // (below). The faded print whose blobs the search read at that turn is
    // looked for under it as anywhere else, and is not taken for lying on a
    // print.
    std::list<Found> found;
    std::list<RotatedFRectangle> onSides;
    std::vector<Found> fits;
    for (RotatedFRectangle const& rect : searched)
        fits.push_back(fit(rect, true));
    auto misread = [&](Found const& one) {
        return one.own && one.bare >= 3 && std::any_of(fits.begin(), fits.end(), [&](Found const& other) {
            return other.own && other.bare == 0 && Overlap(one.fitted, other.fitted, 0.0);
        });
    };
    std::vector<RotatedFRectangle> unplaced;
    for (std::size_t k = 0; k < fits.size(); ++k) {
        Found const& one = fits[k];
        if (k < ofSearch && !one.failed && (!one.own || one.bare >= 3) && !misread(one))
            unplaced.push_back(one.rect);
        else if ((k < ofSearch || one.failed || one.own) && !misread(one))
            onSides.push_back(one.rect);
        if (!one.failed)
            found.push_back(one);
    }
    // A faded print's sides are faint, and a print laid close beside it
    // shows a strong edge within the fit's reach: the prints fitted on
    // their own sides are left out of its fit. Prints never lie on one
    // another: a fit that reaches over one of them a print's size is no
    // faded print's but the lid's about them, a few levels off its fit
    // there (pieces smaller than a print, found of the faded print's
    // darker parts, lie on it).
    std::vector<RotatedFRectangle> fitted;
    for (Found const& one : found)
        if (one.own && !misread(one))
            fitted.push_back(one.fitted);
    // Prints laid a few samples apart, their gaps closed as the scan was
    // made smaller, are cut apart along straight seams of paper with a
    // print's edge on both sides, each piece a print's size on its own
    // sides: the smallest print, a mini instant print, among them. A print's
    // sides stand at right angles, and a piece fitted to them is turned
    // within a tenth of a degree or so: an edge beside the seam a degree off
    // the piece's side is its picture's, not its own. A mini instant print's
    // picture is 1.8 inches across in its frame, less a sample or two the
    // fit to its blurred sides may take. A hair of 3 samples at 150 dpi
    // slanting across a seam takes up to twice that off its paper.
    SeamReach const seams {smallest, 1.75 * dpi, 3.0, 0.25, 0.9, std::max(3.0, 4.0 * s), 0.5, 0.3 * dpi, 1.0,
                           std::max(2.0, 6.0 * s)};
    // A faded print whose picture comes within the mask's level of the
    // paper over half its samples leaves the mask only blobs, and the
    // search nothing; its picture stands off the paper by a steady few
    // levels all the same, plain in the mean over a window of 0.08 inch
    // about each sample, where the paper's noise averages out to well under
    // twice its spread. The window keeps 0.04 inch or more, the blur of a
    // print's edge, off the prints already found. Faded prints laid closer
    // than the window are parted at the seams of paper between them. The
    // other pieces of the part a piece was cut from are left out of its fit
    // as well: their sides lie across the gap, within the fit's reach.
    // Where a part the faint search finds under a box left unplaced is no
    // print on its own sides, that box is kept off and the search run again
    // (above).
    std::vector<Found> faintFound;
    for (bool again = true; again;) {
        std::vector<std::size_t> partOf;
        std::vector<RotatedFRectangle> const faded
            = FaintPassedOver(deviation, width, height, 2.0 * spread, std::max(2, int(std::lround(0.08 * dpi))),
                              std::max(2, int(std::lround(0.04 * dpi))), onSides, smallest, mostAspect, planes,
                              seams, &partOf);
        faintFound.clear();
        std::vector<bool> keptOff(unplaced.size(), false);
        for (std::size_t k = 0; k < faded.size(); ++k) {
            RotatedFRectangle const& rect = faded[k];
            std::vector<RotatedFRectangle> others = fitted;
            for (std::size_t j = 0; j < faded.size(); ++j)
                if (j != k && partOf[j] == partOf[k])
                    others.push_back(faded[j]);
            Found one {rect, rect, false, false};
            one.failed = !steps.Run("the fit to the sides", rect, [&] {
                one.own = FitPrintBeside(planes, wide, polish, others, 1.0, one.fitted);
            });
            bool const over
                = one.own && std::any_of(fitted.begin(), fitted.end(), [&](RotatedFRectangle const& other) {
                      double w = 0.0, h = 0.0;
                      CropPhotos::RotatedFRectangleDims(other, w, h);
                      w = std::fabs(w);
                      h = std::fabs(h);
                      bool const sized = std::min(w, h) >= smallest && std::max(w, h) <= mostAspect * std::min(w, h);
                      return sized && Overlap(one.fitted, other, 0.0);
                  });
            bool const kept = !one.failed && !over;
            bool const placed = kept && one.own && ShareOn(rect, one.fitted) >= 0.85;
            bool under = false;
            for (std::size_t u = 0; u < unplaced.size(); ++u)
                if (Overlap(rect, unplaced[u], 0.0)) {
                    under = true;
                    keptOff[u] = keptOff[u] || (!one.failed && !placed);
                }
            if (kept && (!under || placed))
                faintFound.push_back(one);
        }
        again = std::find(keptOff.begin(), keptOff.end(), true) != keptOff.end();
        std::vector<RotatedFRectangle> still;
        for (std::size_t u = 0; u < unplaced.size(); ++u) {
            if (keptOff[u])
                onSides.push_back(unplaced[u]);
            else
                still.push_back(unplaced[u]);
        }
        unplaced = still;
    }
    found.insert(found.end(), faintFound.begin(), faintFound.end());

    // Overlapping rectangles, or rectangles whose own sides lie 0.03 inch
    // apart or less, are one print's pieces but where, on their own sides,
    // they are two prints with paper between them, each a print's size
    // (above); the paper deviates from its level by less than a line of
    // faint print does.
    // The pieces taken together are fitted to their sides; a side that
    // shows no edge of its own there (a pale sky's) stays where a piece's
    // box left it, which a turn the search misread leaves off the print:
    // it goes where the deviation from the paper shows the print ends.
    auto fitPieces = [&](RotatedFRectangle const& rect) {
        Found whole = fit(rect, false);
        if (whole.own)
            FitFaintSides(planes, faint, 0.3 * dpi, wide.turn, whole.fitted);
        return whole;
    };
    // Where the scan as read is paper, in every channel: for the prints laid
    // close together and the rectangles that may hold two prints or more.
    double const paperReach = std::max(8.0, 4.0 * spread);
    std::vector<MarginPlanes> pages;
    for (std::size_t c = 0; c < channels.size(); ++c)
        pages.push_back(MarginPlanes {channels[c], width, height, papers[c]});
    std::optional<PaperMarks> paperMarks;
    auto paperMarked = [&]() -> PaperMarks& {
        if (!paperMarks) {
            PlaneImage& paper = workspace.Planes(Workspace::Slot::kPaper, width, height, 2);
            paperMarks.emplace(pages, paperReach, paper.Plane(0), paper.Plane(1));
        }
        return *paperMarks;
    };
    // Two prints laid a sample or two apart show the paper between them in
    // the samples as read, where the smoothed deviation is their blurred
    // edges; and the smallest print, a mini instant print, is a print too.
    // The few samples along the gap are read one at a time, the colour a
    // compressed file bleeds into a narrow gap allowed for.
    auto paperAsRead = [&](long x, long y) { return asRead.Paper(std::int32_t(x), std::int32_t(y), paperReach); };
    // A print's size: the smallest print, a mini instant print, among them
    // (`least` across or more, for its picture alone).
    auto printSizedAcross = [&](RotatedFRectangle const& r, double least) {
        double w = 0.0, h = 0.0;
        CropPhotos::RotatedFRectangleDims(r, w, h);
        w = std::fabs(w);
        h = std::fabs(h);
        return std::min(w, h) >= least && std::max(w, h) <= mostAspect * std::min(w, h);
    };
    auto printSized = [&](RotatedFRectangle const& r) { return printSizedAcross(r, smallest); };
    // A print fitted again from the search's rectangle with its
    // neighbours' edges left out, and a sample about them.
    auto beside = [&](RotatedFRectangle const& x,
                      std::vector<RotatedFRectangle> const& others) -> std::optional<RotatedFRectangle> {
        RotatedFRectangle again = x;
        if (!FitPrintBeside(planes, wide, polish, others, 1.0, again))
            return std::nullopt;
        return again;
    };
    // A whole print on its own sides: the fine fit about it finds its edge
    // all round, as it takes a print found close to its sides.
    auto wholeOnOwnSides = [&](RotatedFRectangle const& r) {
        RotatedFRectangle again = r;
        return FitsAlongEverySide(planes, polish, again);
    };
    // A print on its own sides but for a corner folded over or torn off,
    // which takes a third of a side at most: the fine fit finds its edge
    // along half of every side or more. A piece that a band washed out to
    // the paper's tone parts from the rest of its print shows no edge
    // along the side facing the band.
    auto edgedAllRound = [&](RotatedFRectangle const& r) {
        RotatedFRectangle again = r;
        return FitsAlongEverySide(planes, polish, again, 0.5);
    };
    // Two prints with paper between them, each a print's size on its own
    // sides (`least` across in the deviation, `asRead` in the samples as
    // read), or their edges' steps down to the paper seen across the gap.
    auto paperBetween = [&](RotatedFRectangle const& a, RotatedFRectangle const& b, double least, double asRead) {
        return PrintsApart(planes, a, b, least, mostAspect, faintLevel)
            || PrintsApart(width, height, paperAsRead, a, b, asRead, mostAspect);
    };
    auto twoPrints = [&](RotatedFRectangle const& a, RotatedFRectangle const& b) {
        return paperBetween(a, b, leastAcross, smallest);
    };
    // Rectangles this near each other touch; pieces of one print parted by
    // a pale seam line up across it to within three times as much.
    double const touching = 0.03 * dpi;
    // Two pieces with paper between them, each half the smallest print
    // across or more and as long as the smallest print's side: a fit reads
    // a smaller piece's turn off by a degree.
    auto longAs = [&](RotatedFRectangle const& r) {
        double w = 0.0, h = 0.0;
        CropPhotos::RotatedFRectangleDims(r, w, h);
        return std::max(std::fabs(w), std::fabs(h)) >= smallest;
    };
    auto twoPieces = [&](RotatedFRectangle const& a, RotatedFRectangle const& b) {
        return longAs(a) && longAs(b) && paperBetween(a, b, smallest / 2.0, smallest / 2.0);
    };
    // Paper along the gap between two rectangles of any size, in the
    // deviation: a gap wider than a print's blur shows the paper's own
    // level there, where a pale sky a few levels off it is within the
    // reach the samples as read are taken as paper by.
    auto paperAlongGap = [&](RotatedFRectangle const& a, RotatedFRectangle const& b) {
        return PrintsApart(planes, a, b, 0.0, std::numeric_limits<double>::infinity(), faintLevel);
    };
    MergeOverlapping(found, touching, wide.turn, fitPieces, twoPrints, twoPieces, paperAlongGap, beside,
                     printSized, wholeOnOwnSides);
    std::list<RotatedFRectangle> photos;
    auto asFound = [&](Found const& one) {
        return CropPhotos::AcceptPhotoByDimensions(one.fitted, constraints) ? one.fitted : one.rect;
    };
    // The rectangles merged from fits that overlapped by a sliver alone,
    // each with what it was merged from.
    std::vector<std::pair<RotatedFRectangle, std::vector<RotatedFRectangle>>> mergedOverSliver;
    // Those of them taken apart again, each with the others it reaches over
    // by a sliver.
    std::vector<std::pair<RotatedFRectangle, std::vector<RotatedFRectangle>>> reachesOver;
    auto same = [](RotatedFRectangle const& a, RotatedFRectangle const& b) {
        return a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p2.x == b.p2.x && a.p2.y == b.p2.y;
    };
    for (Found const& one : found)
        if (one.own) {
            photos.push_back(asFound(one));
            if (one.parts.empty())
                continue;
            std::vector<RotatedFRectangle> parts;
            for (Found const& part : one.parts)
                parts.push_back(asFound(part));
            mergedOverSliver.emplace_back(photos.back(), std::move(parts));
        }

    // Prints laid a few samples apart, their gaps closed as the scan was
    // made smaller, are cut apart along straight seams of paper with a
    // print's edge on both sides (`seams`, above), each piece a print's
    // size on its own sides.
    auto fitPiece = [&](SidePlanes const& apart, RotatedFRectangle& r) { return FitPrint(apart, wide, polish, r); };
    // The strips cut off, each with the pieces of its cut.
    std::vector<std::pair<RotatedFRectangle, std::vector<RotatedFRectangle>>> strips;
    // A rectangle long enough to hold two prints, the smallest laid end to
    // end.
    auto holdsTwo = [&](RotatedFRectangle const& r) {
        double w = 0.0, h = 0.0;
        CropPhotos::RotatedFRectangleDims(r, w, h);
        return std::max(std::fabs(w), std::fabs(h)) >= 2 * smallest;
    };
    for (auto photo = photos.begin(); photo != photos.end();) {
        if (!holdsTwo(*photo)) {
            ++photo;
            continue;
        }
        // Each cut parts the prints on one side of a seam from those on the
        // other, in the order of the seams' paper, which may take a row or a
        // column off at a time: a rectangle holding n of the smallest print
        // across and m down may take n + m - 2 cuts deep to part them all.
        double w = 0.0, h = 0.0;
        CropPhotos::RotatedFRectangleDims(*photo, w, h);
        double const across = std::floor(std::fabs(w) / smallest), down = std::floor(std::fabs(h) / smallest);
        int const depth = std::max(3, int(across + down) - 2);
        PaperMarks& paper = paperMarked();
        std::vector<RotatedFRectangle> pieces;
        std::vector<RotatedFRectangle> cutOff;
        auto const over = std::find_if(reachesOver.begin(), reachesOver.end(),
                                       [&](auto const& r) { return same(r.first, *photo); });
        std::vector<RotatedFRectangle> const besides
            = over != reachesOver.end() ? over->second : std::vector<RotatedFRectangle> {};
        if (!steps.Run("the seams step", *photo, [&] {
                pieces = CutAtPaperSeams(paper, planes, seams, *photo, fitPiece, printSizedAcross, depth, &cutOff,
                                         besides);
            })) {
            photo = photos.erase(photo);
            continue;
        }
        if (pieces.empty()) {
            // Where no seam parts a rectangle merged from fits that
            // overlapped by a sliver, they were prints of their own that
            // reached onto each other: each is taken apart again, and cut at
            // its own seams in turn. The gaps of a tight block of four step
            // where they meet, and no straight seam crosses the whole.
            auto const merged = std::find_if(mergedOverSliver.begin(), mergedOverSliver.end(),
                                             [&](auto const& m) { return same(m.first, *photo); });
            if (merged == mergedOverSliver.end()) {
                ++photo;
                continue;
            }
            std::vector<RotatedFRectangle> const parts = std::move(merged->second);
            mergedOverSliver.erase(merged);
            // A part that reaches over another by a sliver keeps its pieces
            // off that one: its side there is the neighbour's of one of its
            // prints, which stands out of line.
            for (RotatedFRectangle const& part : parts) {
                std::vector<RotatedFRectangle> over;
                for (RotatedFRectangle const& other : parts)
                    if (&other != &part && printSized(other) && Overlap(part, other, 0.0)
                        && !Overlap(part, other, 3.0 * touching))
                        over.push_back(other);
                if (!over.empty())
                    reachesOver.emplace_back(part, std::move(over));
            }
            photo = photos.erase(photo);
            photo = photos.insert(photo, parts.begin(), parts.end());
            continue;
        }
        for (RotatedFRectangle const& strip : cutOff)
            strips.emplace_back(strip, pieces);
        photo = photos.erase(photo);
        photos.insert(photo, pieces.begin(), pieces.end());
    }

    // A print moves onto a larger rectangle found for it only where that
    // stays a print's size and reaches no other print; other pieces of the
    // same print, lying mostly on it, go with it. A print's size that shows
    // its own edge all round is a whole print, no piece, however much of it
    // the larger rectangle covers: a side grown over a neighbour laid close,
    // their gap blurred short of the paper's tone, reaches that print. Nor
    // is a print's size with paper between it and the print that moves,
    // however faint its sides facing the lid (a pale sky at the lid's
    // tone): a faint side walked on over the gap, or along a hair lying
    // across it, reached the print beyond. Where their ends line up
    // across the gap, though, they are a washed-out print's pieces, parted
    // by a band washed out to the paper's tone, both reaching its sides;
    // but not where the print beyond shows its own edge along every side,
    // a corner lost at most: laid in line with the print that moves, it
    // is a print of its own.
    auto moveOnto = [&](std::list<RotatedFRectangle>::iterator photo, RotatedFRectangle const& larger) {
        if (!CropPhotos::AcceptPhotoByDimensions(larger, constraints))
            return false;
        std::vector<std::list<RotatedFRectangle>::iterator> pieces;
        for (auto other = photos.begin(); other != photos.end(); ++other) {
            if (other == photo || !Overlap(larger, *other, 0.0))
                continue;
            if (ShareOn(*other, larger) < 0.75
                || (printSized(*other)
                    && (wholeOnOwnSides(*other)
                        || (twoPrints(*photo, *other)
                            && (EndsApart(*photo, *other, 3.0 * touching) || edgedAllRound(*other))))))
                return false;
            pieces.push_back(other);
        }
        *photo = larger;
        for (auto const& other : pieces)
            photos.erase(other);
        return true;
    };

    // A strip cut off at a seam is a piece of the print found apart past
    // it, which the search's box reached into (no piece of the same cut,
    // the seam between them): that print's rectangle, drawn from what the
    // search left of it, stops where the box began, and moves out over the
    // strip, fitted again on its own sides with its neighbours' edges left
    // out. Its fit from the search's box may have taken a line of its
    // picture for the side there, the edge cut off with the strip: the
    // strip reaches it within the fit's reach.
    for (auto const& [strip, cut] : strips)
        for (auto photo = photos.begin(); photo != photos.end(); ++photo) {
            if (std::any_of(cut.begin(), cut.end(), [&](RotatedFRectangle const& piece) { return same(piece, *photo); }))
                continue;
            std::optional<RotatedFRectangle> grown = GrownOverStrip(*photo, strip, touching, wide.reach);
            if (!grown)
                continue;
            std::vector<RotatedFRectangle> others;
            for (auto other = photos.begin(); other != photos.end(); ++other)
                if (other != photo)
                    others.push_back(*other);
            std::optional<RotatedFRectangle> fitted;
            if (!steps.Run("the seams step", *photo, [&] { fitted = beside(*grown, others); }))
                photos.erase(photo);
            else if (fitted && printSized(*fitted) && ShareOn(*photo, *fitted) >= 0.9)
                moveOnto(photo, *fitted);
            break;
        }

    // A print whose own plain margin comes within a few levels of the
    // paper's shows no edge there, and is fitted to its picture: its sides
    // move out to the margin's paper edge, which lines along the sides show
    // plainly, in the channel where the margin stands farthest off the
    // paper.
    MarginReach const margin {1.0 * dpi, 2.0, std::max(3.0, 6.0 * s), 0.3 * dpi, 3.0};
    // Each print in turn through one step that may move it onto a larger
    // rectangle: a print the step fails on is given up. A step may find the
    // larger rectangle holds two prints or more (`parted`, its prints): the
    // print moves onto it as onto any, and then falls apart into them.
    std::vector<RotatedFRectangle> parted;
    auto eachPrint = [&](char const* step, auto const& larger) {
        for (auto photo = photos.begin(); photo != photos.end();) {
            RotatedFRectangle extended = *photo;
            bool moves = false;
            parted.clear();
            if (!steps.Run(step, *photo, [&] { moves = larger(extended); })) {
                photo = photos.erase(photo);
                continue;
            }
            if (moves && moveOnto(photo, extended) && !parted.empty()) {
                photos.insert(photo, parted.begin(), parted.end());
                photo = photos.erase(photo);
                continue;
            }
            ++photo;
        }
    };
    // The other prints found bound a side's margin where one lies too near
    // for paper to show between.
    eachPrint("the margin step", [&](RotatedFRectangle& extended) {
        std::vector<RotatedFRectangle> others;
        for (RotatedFRectangle const& other : photos)
            if (ShareOn(extended, other) < 0.5 && printSized(other))
                others.push_back(other);
        return ExtendToMarginOfChannels(pages, margin, extended, others);
    });

    // A faded print whose picture fades into the paper's tone towards a
    // side is found short of it, or in pieces: its sides move out over the
    // faint part where the evidence holds. The level a line's samples must
    // mostly reach lies well above the paper's noise, but below the mask's,
    // as a line of hundreds of samples shows it plainly. A piece, fitted on
    // its own, may be turned a little: the whole print's sides then set
    // its turn, and its faint sides follow. The step reads the deviation
    // with the mottle of a faint expanse the thin-line step took out of the
    // mask kept in it.
    SidePlanes const faintPlanes {edges.Plane(0), faintDeviation, width, height};
    // A side walked on over the narrow gap to a print laid close, the gap's
    // floor blurred a few levels off the paper as the scan was made smaller
    // (the print beyond pale, or the gap read as faint print), takes that
    // print for a faint part: the gap's paper still shows in the samples as
    // read. Where the grown rectangle holds a seam the seams step cuts at,
    // the print as it was lying on one piece, the side grew onto another
    // print, and the print stays as it was. The seams step is tried only
    // where a line along a grown side is paper with an edge on both sides
    // of it, as a seam is: a washed-out sky or a faded half grown over is
    // paper line after line with no edge beyond, and the step, dear over
    // such a stretch, is spared there.
    // Where the print as it was lies across the seam, a tenth of it or more
    // on each of two pieces, it was two prints already: a piece of a pale
    // print, found by its darker part alone, was taken with the print laid
    // close beside it, the gap too narrow for its paper to show along a
    // piece shorter than a print. Grown over the rest of the pale print,
    // the rectangle is long enough to cut, and falls apart into the prints
    // the seams step finds.
    // A print grown over its faint parts: its sides moved out, set on the
    // edges the deviation shows, and moved out again from there. Whether
    // it grew. The other prints as found so far, of a print's size and
    // turned half a degree or more off this one, end the way out: prints
    // never lie on one another, and the faint part ends short of them. A
    // piece of this print found on its own (a strip, or a washed-out part
    // beyond a band at the lid's tone) lies at its turn, and is none of them.
    auto growFaint = [&](RotatedFRectangle& rect) {
        double const turned = CropPhotos::RotatedFRectangleAngleInDegrees(rect);
        std::vector<RotatedFRectangle> whole;
        for (RotatedFRectangle const& other : photos)
            if (ShareOn(rect, other) < 0.5 && printSized(other)
                && std::fabs(std::remainder(CropPhotos::RotatedFRectangleAngleInDegrees(other) - turned, 90.0)) >= 0.5)
                whole.push_back(other);
        if (!ExtendFaintSides(faintPlanes, faint, rect, whole))
            return false;
        if (FitFaintSides(faintPlanes, faint, 0.3 * dpi, wide.turn, rect))
            ExtendFaintSides(faintPlanes, faint, rect, whole);
        return true;
    };
    eachPrint("the faint-side step", [&](RotatedFRectangle& extended) {
        RotatedFRectangle const before = extended;
        if (!growFaint(extended))
            return false;
        if (!holdsTwo(extended))
            return true;
        if (!SeamMayPartGrowth(paperMarked(), planes, seams, before, extended))
            return true;
        std::vector<RotatedFRectangle> const pieces
            = CutAtPaperSeams(paperMarked(), planes, seams, extended, fitPiece, printSizedAcross, 3);
        if (std::any_of(pieces.begin(), pieces.end(),
                        [&](RotatedFRectangle const& piece) { return ShareOn(before, piece) >= 0.9; }))
            return false;
        if (std::count_if(pieces.begin(), pieces.end(),
                          [&](RotatedFRectangle const& piece) { return ShareOn(before, piece) >= 0.1; })
            >= 2)
            parted = pieces;
        return true;
    });

    // A faded print whose picture holds several lines of the paper's tone
    // from side to side (the pale mortar between columns of bricks) may be
    // left in pieces that no faint side joins: each walk out ends in such a
    // line, and a piece lying within the print has its picture beside both
    // neighbouring sides, no paper. Two pieces each smaller than a print,
    // lying side by side at the same turn (within the half degree a print's
    // pieces lean by), the smaller within the band of the larger's sides,
    // with no paper along the middle of the gap between them, the rectangle
    // about both a print's size and reaching no other print, are one
    // print's: taken together, its faint sides go out again from there.
    auto joinable = [&](RotatedFRectangle const& a, RotatedFRectangle const& b) {
        if (printSized(a) || printSized(b) || Overlap(a, b, 0.0))
            return false;
        double const lean = std::remainder(
            CropPhotos::RotatedFRectangleAngleInDegrees(a) - CropPhotos::RotatedFRectangleAngleInDegrees(b), 90.0);
        if (std::fabs(lean) > 0.5)
            return false;
        bool const aLarger = CropPhotos::RotatedFRectangleArea(a) >= CropPhotos::RotatedFRectangleArea(b);
        if (!WithinBand(aLarger ? a : b, aLarger ? b : a, touching) || paperAlongGap(a, b))
            return false;
        RotatedFRectangle const both = Union(a, b);
        return printSized(both) && CropPhotos::AcceptPhotoByDimensions(both, constraints);
    };
    auto joinOnePair = [&] {
        for (auto a = photos.begin(); a != photos.end(); ++a)
            for (auto b = std::next(a); b != photos.end(); ++b) {
                if (!joinable(*a, *b))
                    continue;
                RotatedFRectangle joined = Union(*a, *b);
                if (std::any_of(photos.begin(), photos.end(), [&](RotatedFRectangle const& other) {
                        return &other != &*a && &other != &*b && Overlap(joined, other, 0.0);
                    }))
                    continue;
                photos.erase(b);
                if (steps.Run("the faint-side step", joined, [&] { growFaint(joined); }))
                    *a = joined;
                else
                    photos.erase(a);
                return true;
            }
        return false;
    };
    while (joinOnePair()) {
    }

    // A print whose washed-out part is the lid's very tone shows where it
    // ends only by the thin lines the scanner's lamp draws along its sides.
    LampReach const lamp {faintLevel / 2.0, faint.pale, 2.0, std::max(3.0, 6.0 * s)};
    SidePlanes const lampPlanes {edges.Plane(0), lampDeviation, width, height};
    eachPrint("the lamp-line step",
              [&](RotatedFRectangle& extended) { return ExtendToLampLines(lampPlanes, lamp, extended, &asRead); });

    // A print laid against the scanner's edge runs off the scan there
    // without an edge: its side goes out to the border where the print runs
    // on to it. What the search left of such a print may be a strip of it,
    // its other sides fitted along a short stretch: they are fitted again
    // along their whole length, and the border reached once more.
    BorderReach const border {double(maskLevel), 2.0};
    eachPrint("the scan-border step", [&](RotatedFRectangle& reached) {
        if (!ReachScanBorder(planes, border, reached))
            return false;
        RotatedFRectangle refitted = reached;
        if (FitPrint(planes, wide, polish, refitted)) {
            reached = refitted;
            ReachScanBorder(planes, border, reached);
        }
        return true;
    });

    // A deckled print's paper reaches its scallops' tips; the fit set its
    // sides on the line their edge points crowd about, between the tips and
    // the valleys.
    for (auto photo = photos.begin(); photo != photos.end();) {
        if (!steps.Run("the deckle step", *photo,
                       [&] { ReachDeckleTips(planes, deckle, polish.probe, margin.gap, *photo); }))
            photo = photos.erase(photo);
        else
            ++photo;
    }
    // A print is cut in two only where two prints meet; its pieces follow
    // it.
    TrialMatrix const splitting(Trials(-0.5, 0.5, 0.125), Trials(std::round(-20 * s), std::round(20 * s), 1.0));
    SplitTrials const trials {splitting, 100.0, leastAcross, mostAspect, faint.pale};
    std::vector<FoundPhoto> result;
    std::list<RotatedFRectangle> held;
    for (RotatedFRectangle const& photo : photos) {
        std::list<RotatedFRectangle> pieces;
        if (!steps.Run("the splitting", photo, [&] {
                SplitWhereTwoMeet(edges, first.get(), tile, planes, wide, polish, trials, constraints, photo, 3,
                                  pieces);
            }))
            continue;
        held.push_back(photo);
        result.push_back(FoundPhoto {pieces.empty() ? FoundPhoto::Kind::kPhoto : FoundPhoto::Kind::kSplit, photo});
        for (RotatedFRectangle const& piece : pieces)
            result.push_back(FoundPhoto {FoundPhoto::Kind::kPiece, piece});
    }

    // A part of the page that stands off the paper, a print's size, that no
    // photo found (and no print given up) holds: the search or the fit gave
    // up on a print there, which must not go unsaid. The photos lie on
    // their sides, the blur of their edges about them. Such a part may be a
    // whole print all the same, lost on the way: its picture taken into the
    // search's box about prints laid close beside it, and cut off as a strip
    // where that box was cut at its seams, with nothing of it found apart to
    // grow over the strip. Fitted as the search's boxes are, its faint sides
    // grown and fitted again, it is a photo where it is a print's size on its
    // own sides, one side bare at most, lying on nothing held already. A step
    // that fails there gives up that part alone.
    held.insert(held.end(), steps.Where().begin(), steps.Where().end());
    for (RotatedFRectangle const& part : PassedOver(deviation, width, height, maskLevel, held, leastAcross,
                                                    constraints.maxAspect, fill.Plane(0), int(kOnBorder))) {
        Found one = fit(part, true);
        if (one.failed)
            continue;
        RotatedFRectangle grown = one.fitted;
        if (!steps.Run("the faint-side step", part, [&] { growFaint(grown); }))
            continue;
        one = fit(grown, true);
        if (one.failed)
            continue;
        if (one.own && one.bare <= 1 && printSized(one.fitted)
            && std::none_of(held.begin(), held.end(),
                            [&](RotatedFRectangle const& other) { return Overlap(one.fitted, other, 0.0); })) {
            held.push_back(one.fitted);
            result.push_back(FoundPhoto {FoundPhoto::Kind::kPhoto, one.fitted});
        } else {
            steps.GiveUp(part, "no photo found on it");
        }
    }
    return result;
}

} // namespace

std::int32_t WorkingFactor(double resolution, std::int32_t width, std::int32_t height)
{
    std::int32_t const factor = std::clamp(int(resolution / 75.0), 1, 4);
    return width / factor >= 1 && height / factor >= 1 ? factor : 1;
}

std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name,
                                   std::vector<GivenUp>& givenUp, Workspace& workspace)
{
    std::int32_t const width = scan.width;
    std::int32_t const height = scan.height;
    std::int32_t const tile = settings.tile;
    double const dpi = settings.resolution;
    std::size_t const samples = std::size_t(width) * std::size_t(height);

    // The planes the analysis reads: the grey, or the red, green and blue.
    int const count = scan.Channels();
    std::vector<std::uint8_t const*> channels;
    for (int c = 0; c < count; ++c)
        channels.push_back(scan.Channel(c));

    // What cannot be seen is paper: transparent samples take the paper's
    // tone in each channel.
    std::vector<std::uint8_t> composite;
    if (!scan.alpha.empty()) {
        Buffer const first = MakeBuffer(tile + 2, tile + 2);
        PlaneImage alpha(width, height);
        std::copy(scan.alpha.begin(), scan.alpha.end(), alpha.Plane(0));
        bool transparent = false;
        Check(CropPhotos::IsThereTransparency(&alpha, 0, 0, width, height, first.get(), tile, tile, transparent,
                                              nullptr),
              name, "the transparency test");
        if (transparent) {
            composite.resize(samples * std::size_t(count));
            for (int c = 0; c < count; ++c) {
                std::uint8_t const* const plane = channels[std::size_t(c)];
                std::uint8_t* const out = composite.data() + std::size_t(c) * samples;
                int const paper = PaperLevel::FrameLevel(plane, scan.alpha.data(), width, height);
                for (std::size_t i = 0; i < samples; ++i) {
                    int const a = scan.alpha[i];
                    out[i] = std::uint8_t((plane[i] * a + paper * (255 - a) + 127) / 255);
                }
                channels[std::size_t(c)] = out;
            }
        }
    }

    // Prints are found on the page made smaller, about 75 dpi, each working
    // sample the mean of a block of the scan's: a print's side is still tens
    // of samples long, the fit to the sides places it to a fraction of one,
    // and every step costs a quarter or less. Coarse scans are taken as
    // they are; a scan read made smaller already is taken at that size.
    std::int32_t const factor = scan.factor > 1 ? scan.factor : WorkingFactor(dpi, width, height);
    std::int32_t const smallWidth = width / factor;
    std::int32_t const smallHeight = height / factor;
    // A working sample stands for the middle of its block; those on the
    // border for the scan's border.
    double const half = (factor - 1) / 2.0;
    auto scale = [&](double v, std::int32_t last, std::int32_t scanLast) {
        return v <= 0.0 ? v * factor : v >= last ? scanLast + (v - last) * factor : v * factor + half;
    };
    auto toScan = [&](RotatedFRectangle rect) {
        if (factor > 1)
            for (CropPhotos::FPoint* p : {&rect.p0, &rect.p1, &rect.p2, &rect.p3}) {
                p->x = scale(p->x, smallWidth - 1, width - 1);
                p->y = scale(p->y, smallHeight - 1, height - 1);
            }
        return rect;
    };
    PrintSteps steps(settings, toScan);
    std::vector<FoundPhoto> found;
    if (factor == 1) {
        found = Analyse(channels, width, height, dpi, 1, tile, name, steps, workspace);
    } else {
        std::optional<PlaneImage> small;
        if (scan.factor == 1) {
            small.emplace(smallWidth, smallHeight, count);
            for (int c = 0; c < count; ++c) {
                ShrinkingRows rows(width, height, factor, small->Plane(c));
                for (std::int32_t y = 0; y < smallHeight * factor; ++y)
                    rows.Add(channels[std::size_t(c)] + std::ptrdiff_t(y) * width);
                channels[std::size_t(c)] = small->Plane(c);
            }
            composite = {};
        }
        found = Analyse(channels, smallWidth, smallHeight, dpi / factor, factor, tile, name, steps, workspace);
        for (FoundPhoto& photo : found)
            photo.rect = toScan(photo.rect);
    }
    givenUp = steps.TakeGivenUp();
    // Prints off the scan's edge and upright, as far as the fit to their
    // sides can tell, are made exactly upright; a turned one keeps its turn.
    CropPhotos::IRect32 const bounds {0, 0, height, width};
    std::list<RotatedFRectangle> rectangles;
    for (FoundPhoto const& photo : found)
        rectangles.push_back(photo.rect);
    Check(CropPhotos::AdjustBoundaryPhotos(rectangles, bounds, kUprightWithin), name, "the boundary adjustment");
    auto adjusted = rectangles.begin();
    for (FoundPhoto& photo : found)
        photo.rect = *adjusted++;
    return found;
}

std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name,
                                   std::vector<GivenUp>& givenUp)
{
    Workspace workspace;
    return FindPhotos(scan, settings, name, givenUp, workspace);
}

std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name,
                                   Workspace& workspace)
{
    std::vector<GivenUp> givenUp;
    std::vector<FoundPhoto> found = FindPhotos(scan, settings, name, givenUp, workspace);
    if (!givenUp.empty())
        throw Failure(std::string(name) + ": " + DescribeGivenUp(givenUp));
    return found;
}

std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name)
{
    Workspace workspace;
    return FindPhotos(scan, settings, name, workspace);
}

std::string DescribeGivenUp(std::vector<GivenUp> const& givenUp)
{
    std::string text = "the analysis gave up on " + std::to_string(givenUp.size())
        + (givenUp.size() == 1 ? " part" : " parts") + " of the scan: ";
    for (std::size_t i = 0; i < givenUp.size(); ++i) {
        RotatedFRectangle const& r = givenUp[i].where;
        char corners[160];
        std::snprintf(corners, sizeof corners, "(%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f) (%.1f, %.1f)", r.p0.x, r.p0.y,
                      r.p1.x, r.p1.y, r.p2.x, r.p2.y, r.p3.x, r.p3.y);
        text += (i > 0 ? "; " : "") + std::string(corners) + ": " + givenUp[i].why;
    }
    return text;
}

} // namespace cropscan
