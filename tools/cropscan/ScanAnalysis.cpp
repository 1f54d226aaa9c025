#include "ScanAnalysis.h"

#include "CutEvidence.h"
#include "Failure.h"
#include "Gradient.h"
#include "PaperLevel.h"
#include "PlaneImage.h"
#include "ScanPlanes.h"
#include "SideFit.h"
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
#include <list>
#include <memory>
#include <new>
#include <string>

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
            CropPhotos::PtVec2 const n {-d.y, d.x};
            double const length = CropPhotos::Norm(n);
            if (!(length > 0.0))
                return false;
            double lowA = 1e300, highA = -1e300, lowB = 1e300, highB = -1e300;
            for (int i = 0; i < 4; ++i) {
                double const pa = CropPhotos::InnerProduct(qa[i], n) / length;
                double const pb = CropPhotos::InnerProduct(qb[i], n) / length;
                lowA = std::min(lowA, pa);
                highA = std::max(highA, pa);
                lowB = std::min(lowB, pb);
                highB = std::max(highB, pb);
            }
            if (std::min(highA, highB) - std::max(lowA, lowB) < depth)
                return false;
        }
    return true;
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

// Prints never lie on one another, but a faded one, whose picture comes
// near the paper's tone in places, falls apart into pieces whose rectangles
// overlap: they are taken together.
void MergeOverlapping(std::list<RotatedFRectangle>& photos)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (auto a = photos.begin(); a != photos.end() && !merged; ++a)
            for (auto b = std::next(a); b != photos.end() && !merged; ++b)
                if (Overlap(*a, *b, 2.0)) {
                    *a = Union(*a, *b);
                    photos.erase(b);
                    merged = true;
                }
    }
}

// The turns a split's cut is tried at and the moves across it, for every
// piece alike.
struct SplitTrials {
    TrialMatrix const& matrix;
    double threshold;
    double shortest;
    double longest;
};

// The print `photo` cut in two where the evidence says two prints meet, and
// each piece in turn, `depth` levels deep: the pieces, in order, fitted to
// their own sides, or nothing when the print is one.
void SplitWhereTwoMeet(PlaneImage& edges, RawImageStruct* buffer, std::int32_t tile, SidePlanes const& planes,
                       SideSearch const& polish, SplitTrials const& trials,
                       CropPhotos::PhotoConstraints const& constraints, RotatedFRectangle const& photo, int depth,
                       std::list<RotatedFRectangle>& pieces, char const* name)
{
    double width = 0.0;
    double height = 0.0;
    CropPhotos::RotatedFRectangleDims(photo, width, height);
    // Too short to hold two prints end to end.
    if (std::max(std::fabs(width), std::fabs(height)) < 2.0 * trials.shortest)
        return;
    std::list<RotatedFRectangle> halves;
    double fractions[] = {0.5, 0.25, 0.75, 1.0 / 3.0, 2.0 / 3.0, 0.5, 0.5};
    Check(CropPhotos::SplitPhoto(&edges, buffer, 0, 0, planes.width, planes.height, tile, tile,
                                 trials.matrix.AngleData(), trials.matrix.Angles(), trials.matrix.OffsetData(),
                                 trials.matrix.Offsets(), trials.matrix.Matrix(), photo, trials.threshold, 0.9,
                                 constraints, halves, 1, fractions, short(std::size(fractions)), nullptr),
          name, "the splitting");
    if (halves.size() != 2)
        return;
    for (RotatedFRectangle& half : halves)
        FitToSides(planes, polish, half);
    if (!PrintsMeet(planes, halves.front(), halves.back(), trials.shortest, trials.longest))
        return;
    for (RotatedFRectangle const& half : halves) {
        std::list<RotatedFRectangle> within;
        if (depth > 1)
            SplitWhereTwoMeet(edges, buffer, tile, planes, polish, trials, constraints, half, depth - 1, within,
                              name);
        if (within.empty())
            pieces.push_back(half);
        else
            pieces.splice(pieces.end(), within);
    }
}

} // namespace

std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name)
{
    std::int32_t const width = scan.width;
    std::int32_t const height = scan.height;
    std::int32_t const tile = settings.tile;
    double const dpi = settings.resolution;
    // Sizes in samples at 150 dpi scale with the resolution.
    double const s = dpi / 150.0;
    Buffer const first = MakeBuffer(tile + 2, tile + 2);
    Buffer const second = MakeBuffer(tile + 2, tile + 2);
    std::size_t const samples = std::size_t(width) * std::size_t(height);

    // What cannot be seen is paper: transparent samples take the paper's
    // grey.
    std::vector<std::uint8_t> grey = scan.grey;
    if (!scan.alpha.empty()) {
        PlaneImage alpha(width, height);
        alpha.Plane(0) = scan.alpha;
        bool transparent = false;
        Check(CropPhotos::IsThereTransparency(&alpha, 0, 0, width, height, first.get(), tile, tile, transparent,
                                              nullptr),
              name, "the transparency test");
        if (transparent) {
            int const paper = PaperLevel::FrameLevel(grey.data(), scan.alpha.data(), width, height);
            for (std::size_t i = 0; i < samples; ++i) {
                int const a = scan.alpha[i];
                grey[i] = std::uint8_t((grey[i] * a + paper * (255 - a) + 127) / 255);
            }
        }
    }

    // The planes: the grey smoothed, its deviation from the paper, the
    // gradient's magnitude (the edge plane) and direction (which, once the
    // edges' maxima are marked, becomes the fill plane of the search), and
    // the mask.
    PlaneImage smooth(width, height);
    Smooth(grey.data(), width, height, smooth.Plane(0).data());
    grey = {};
    PaperLevel const paper = PaperLevel::Measure(smooth.Plane(0).data(), width, height,
                                                 std::max(8, int(std::lround(dpi / 6.0))));
    PlaneImage deviation(width, height);
    Deviation(smooth.Plane(0).data(), width, height, paper, deviation.Plane(0).data());
    PlaneImage edges(width, height);
    PlaneImage fill(width, height);
    Gradient(smooth.Plane(0).data(), width, height, edges.Plane(0).data(), fill.Plane(0).data());
    // The mask's level stays below the 10 levels a print's white border may
    // differ from the paper by, and above the paper's noise.
    auto const maskLevel = std::uint8_t(std::clamp(int(std::lround(3.0 * paper.Spread() + 1.5)), 4, 8));
    auto const edgeLevel = std::uint8_t(std::clamp(int(std::lround(2.0 * paper.Spread() + 2.0)), 4, 10));
    PlaneImage& mask = smooth;
    Mask(deviation.Plane(0).data(), edges.Plane(0).data(), width, height, maskLevel, mask.Plane(0).data());
    Check(CropPhotos::ImagePlaneThreshold(&edges, first.get(), 0, 0, width, height, edgeLevel, tile, tile, &edges,
                                          second.get(), nullptr),
          name, "the edge plane");
    Check(CropPhotos::MarkGradientMagnitudeMaxima(&edges, first.get(), 0, 0, width, height, &fill, second.get(), tile,
                                                  tile, nullptr),
          name, "the edge plane");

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
    std::list<RotatedFRectangle> photos;
    Check(CropPhotos::TiledFindConnectedComps(&mask, bounds, first.get(), maskBuffer.get(), tile, tile,
                                              Defaults::kReachLevel, 2.0, constraints, &fill, fillBuffer.get(),
                                              components, photos, nullptr),
          name, "the search for photos");

    MergeOverlapping(photos);

    // Each print onto its own sides, in two stages: far enough to take the
    // search's error in place and turn, then finely about the first fit.
    SidePlanes const planes {edges.Plane(0).data(), deviation.Plane(0).data(), width, height};
    SideSearch const wide {std::max(6.0, 16.0 * s), 4.0, 0.05, std::max(2.0, 1.5 * s)};
    SideSearch const polish {std::max(3.0, 3.0 * s), 0.3, 0.025, std::max(2.0, 1.5 * s)};
    for (RotatedFRectangle& photo : photos) {
        RotatedFRectangle fitted = photo;
        if (FitToSides(planes, wide, fitted)) {
            FitToSides(planes, polish, fitted);
            if (CropPhotos::AcceptPhotoByDimensions(fitted, constraints))
                photo = fitted;
        }
    }

    // A print is cut in two only where two prints meet; its pieces follow
    // it.
    TrialMatrix const splitting(Trials(-0.5, 0.5, 0.125), Trials(std::round(-20 * s), std::round(20 * s), 1.0));
    SplitTrials const trials {splitting, 100.0, 1.5 * dpi, 2.5};
    std::vector<FoundPhoto> result;
    for (RotatedFRectangle const& photo : photos) {
        std::list<RotatedFRectangle> pieces;
        SplitWhereTwoMeet(edges, first.get(), tile, planes, polish, trials, constraints, photo, 3, pieces, name);
        std::list<RotatedFRectangle> adjusted {photo};
        Check(CropPhotos::AdjustBoundaryPhotos(adjusted, bounds, 3.0), name, "the boundary adjustment");
        Check(CropPhotos::AdjustBoundaryPhotos(pieces, bounds, 3.0), name, "the boundary adjustment");
        result.push_back(FoundPhoto {pieces.empty() ? FoundPhoto::Kind::kPhoto : FoundPhoto::Kind::kSplit,
                                     adjusted.front()});
        for (RotatedFRectangle const& piece : pieces)
            result.push_back(FoundPhoto {FoundPhoto::Kind::kPiece, piece});
    }
    return result;
}

} // namespace cropscan
